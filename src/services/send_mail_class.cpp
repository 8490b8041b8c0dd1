// The feedback mail link. The address comes from scene data but ends up inside a URL, so it is checked to
// be a plain address: anything that could add its own query ("?", "&") or break the link is refused.
#include "services/send_mail_class.h"

#include "platform/core/log.h"
#include "platform/device/device_module.h"
#include "progress/pref_manager.h"

namespace pv {
namespace {

bool IsAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool IsPlainAddress(const std::string& a) {
    auto at = a.find('@');
    if (a.empty() || a.size() > 254 || at == std::string::npos || at == 0 || at + 1 == a.size() ||
        a.find('@', at + 1) != std::string::npos)
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (i == at || IsAlnum(c) || c == '.' || c == '-') continue;
        if (i < at && (c == '_' || c == '+')) continue;
        return false;
    }
    return true;
}

}  // namespace

std::string SendMailClass::MyEscapeURL(const std::string& text) {
    static const char* kHex = "0123456789ABCDEF";
    std::string form;
    for (unsigned char c : text) {
        if (IsAlnum(static_cast<char>(c)) || c == '-' || c == '_' || c == '.' || c == '*') {
            form += static_cast<char>(c);
        } else if (c == ' ') {
            form += '+';
        } else {
            form += '%';
            form += kHex[c >> 4];
            form += kHex[c & 0xF];
        }
    }
    // Form encoding turns only spaces into "+" (a real "+" became "%2B"), so this touches spaces alone.
    std::string out;
    for (char c : form)
        out += c == '+' ? std::string("%20") : std::string(1, c);
    return out;
}

std::string SendMailClass::MailLink(const std::string& address) {
    if (!IsPlainAddress(address)) return "";
    return "mailto:" + address + "?subject=" + MyEscapeURL(kSubject) + "&body=" + MyEscapeURL(kBody);
}

void SendMailClass::SendEmail(World& world) {
    std::string address = PrefManager::pref ? PrefManager::pref->emailCSKH : "";
    std::string link = MailLink(address);
    if (link.empty()) {
        LogWarn(Format("feedback mail: \"{}\" is not a mail address; no mail opened", address));
        return;
    }
    auto* device = world.GetModule<DeviceModule>();
    if (!device) {
        LogWarn("feedback mail: no device services; no mail opened");
        return;
    }
    device->OpenURL(link);
}

}  // namespace pv
