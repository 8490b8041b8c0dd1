// Phone services over SDL, recorded as event lines in headless runs.
#include "platform/device/device_module.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/core/log.h"

namespace pv {

// Takes its overrides from the settings once, at construction, and later answers queries from its
// own state. Links and clipboard text go to SDL, or become world events in headless runs; an SDL
// failure is logged and not reported to the caller. A toast is kept as text plus an end time,
// which CurrentToast compares with the clock.
DeviceModule::DeviceModule(World& world, bool headless, const nlohmann::json& settings)
    : world_(world), headless_(headless), platform_(SDL_GetPlatform()) {
    if (!settings.is_object()) return;
    if (auto it = settings.find("online"); it != settings.end() && it->is_boolean())
        online_ = it->get<bool>();
    if (auto it = settings.find("platform"); it != settings.end() && it->is_string())
        platform_ = it->get<std::string>();
    if (auto it = settings.find("date"); it != settings.end() && it->is_string()) {
        DeviceDate d;
        if (std::sscanf(it->get<std::string>().c_str(), "%d-%d-%d", &d.year, &d.month, &d.day) == 3 &&
            d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= 31)
            fixedDate_ = it->get<std::string>();
        else
            LogWarn("device.date: expected YYYY-MM-DD");
    }
    if (auto it = settings.find("safeArea"); it != settings.end()) {
        bool ok = it->is_array() && it->size() == 4;
        // Starting from the array and length check, ok stops the loop before a value of another
        // shape is indexed.
        for (size_t i = 0; ok && i < 4; ++i)
            ok = (*it)[i].is_number();
        if (ok && (*it)[2].get<float>() >= 0 && (*it)[3].get<float>() >= 0) {
            safeArea_ = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(),
                         (*it)[3].get<float>()};
            hasSafeArea_ = true;
        } else {
            LogWarn("device.safeArea: expected [x, y, width, height] in pixels");
        }
    }
}

void DeviceModule::OpenURL(const std::string& url) {
    if (headless_) {
        world_.events().Emit("open_url", {{"url", url}});
        return;
    }
    if (SDL_OpenURL(url.c_str()) != 0) LogWarn(Format("cannot open a link: {}", SDL_GetError()));
}

void DeviceModule::SetClipboardText(const std::string& text) {
    // Kept before either branch, so clipboardText() works in headless runs and after an SDL
    // failure.
    clipboard_ = text;
    if (headless_) {
        world_.events().Emit("clipboard", {{"text", text}});
        return;
    }
    if (SDL_SetClipboardText(text.c_str()) != 0)
        LogWarn(Format("cannot write the clipboard: {}", SDL_GetError()));
}

void DeviceModule::ShowToast(const std::string& text, double seconds) {
    toast_ = text;
    // Shown at 10.0 for 2 seconds, a toast reads as empty from 12.0 on; a newer one replaces it at
    // once.
    toastUntil_ = world_.time().unscaledTime + seconds;
    world_.events().Emit("toast", {{"text", text}});
}

const std::string& DeviceModule::CurrentToast() const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string kNone;
    return world_.time().unscaledTime < toastUntil_ ? toast_ : kNone;
}

DeviceDate DeviceModule::Today() const {
    DeviceDate d;
    if (!fixedDate_.empty()) {
        // The constructor stores only text that parsed, so the result needs no check here.
        std::sscanf(fixedDate_.c_str(), "%d-%d-%d", &d.year, &d.month, &d.day);
        return d;
    }
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0: 124 and 0 give 2024 and 1.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

ScreenRect DeviceModule::safeArea() const {
    if (hasSafeArea_) return safeArea_;
    // Worked out on each call, so it follows later SetScreenSize calls.
    return {0, 0, screenW_, screenH_};
}

}  // namespace pv
