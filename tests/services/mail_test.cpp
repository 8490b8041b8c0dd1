// The feedback mail link: form-style escaping with "%20" for spaces, and the address check.
#include "platform/device/device_module.h"
#include "services/send_mail_class.h"
#include "services_fixture.h"

namespace pv::test {
namespace {

// Letters, "-", "_", "." and "*" pass through unchanged; every other byte in the table becomes "%"
// and two upper-case hex digits. Multi-byte UTF-8 is escaped byte by byte, so C3 A9 gives
// "%C3%A9".
TEST(FeedbackMail, EscapesLikeAFormButSpacesAsPercent20) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"Feedback about Pelvoran", "Feedback%20about%20Pelvoran"},
        {"a+b c", "a%2Bb%20c"},
        {"why?&x=1", "why%3F%26x%3D1"},
        {"caf\xC3\xA9", "caf%C3%A9"},
        {"keep-_.*", "keep-_.*"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SendMailClass::MyEscapeURL(c.in), c.out) << c.in;
}

TEST(FeedbackMail, OpensTheMailLinkForTheProfileAddress) {
    ServicesWorld s;
    PrefManager* pref = s.AddProfile();
    pref->emailCSKH = "help.desk@example.com";
    SendMailClass::SendEmail(*s.world);
    auto urls = s.Lines("open_url");
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0]["url"],
              "mailto:help.desk@example.com?subject=Feedback%20about%20Pelvoran"
              "&body=Tell%20us%20the%20problems%20that%20you%20are%20facing%3F");
    // In a mailto link "+" is a literal plus sign, not a space, so a form-style space would show
    // up in the subject line.
    EXPECT_EQ(std::string(urls[0]["url"]).find('+'), std::string::npos);
}

TEST(FeedbackMail, RefusesAnythingButAPlainAddress) {
    // The addresses include ones that would add their own header fields to the link, such as
    // "?cc=" and "&body=".
    for (const char* address : {"", "nobody", "a@b@c", "x@example.com?cc=other@example.com", "x@exa mple.com",
                                "x@example.com&body=spam", "@example.com", "x@"}) {
        // A new world per address keeps one case's recorded lines from satisfying the next case's
        // checks.
        ServicesWorld s;
        s.AddProfile()->emailCSKH = address;
        SendMailClass::SendEmail(*s.world);
        EXPECT_TRUE(s.Lines("open_url").empty()) << address;
        EXPECT_TRUE(s.Logged("feedback mail:")) << address;
    }
}

}  // namespace
}  // namespace pv::test
