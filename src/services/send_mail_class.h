// The feedback mail: opens the device's mail application with the address from the profile and a fixed
// subject and body.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/world.h"

namespace pv {

class SendMailClass : public Component {
public:
    static constexpr const char* kSubject = "Feedback about Pelvoran";
    static constexpr const char* kBody = "Tell us the problems that you are facing?";

    // Opens "mailto:<emailCSKH>?subject=...&body=..." through the device; nothing when the profile's
    // address is missing or is not a plain mail address.
    static void SendEmail(World& world);

    // UTF-8 form-style URL encoding with every space as "%20" (mail programs show a "+" as it is).
    static std::string MyEscapeURL(const std::string& text);
    // The mail link for `address`; empty when the address is not a plain mail address.
    static std::string MailLink(const std::string& address);
};

}  // namespace pv
