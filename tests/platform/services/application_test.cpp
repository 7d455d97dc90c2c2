/*
 * Feeds a table of addresses to Application::OpenURL and checks where each one ends up on the
 * simulated device. An accepted address is listed as opened without a warning; a refused one is
 * listed as refused with one warning that quotes it. Near misses such as an empty host, a leading
 * space or an embedded newline count as refusals.
 */
#include "platform/services/application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/device/Device.h"

namespace orolume::platform {
namespace {

// Only web and mail addresses reach the phone; the scheme in any case.
TEST(ApplicationTest, OpenURLOpensOnlyWebAndMailAddresses) {
  struct Case {
    const char* url;
    bool opens;
  };
  const Case cases[] = {
      {"https://orolume.example", true},
      {"http://orolume.example/a?b=c#d", true},
      {"mailto:hello@orolume.example", true},
      {"HTTPS://OROLUME.EXAMPLE", true},
      {"Http://orolume.example", true},
      {"MailTo:hello@orolume.example", true},
      {"https://山.example/路", true},
      {"", false},
      {"orolume.example", false},
      {"www.orolume.example/privacy", false},
      {"//orolume.example", false},
      {"javascript:alert(1)", false},
      {"JAVASCRIPT:alert(1)", false},
      {"file:///etc/passwd", false},
      {"intent://scan/#Intent;scheme=zxing;package=com.example;end", false},
      {"content://settings/system", false},
      {"tel:0912345678", false},
      {"data:text/html,<script>alert(1)</script>", false},
      {"https:", false},
      {"https://", false},
      {"https:orolume.example", false},
      {"http:///etc/passwd", false},
      {"mailto:", false},
      {" https://orolume.example", false},
      {"https://orolume.example\nintent://x", false},
      {"https://orolume.example/a b", false},
  };
  for (const Case& c : cases) {
    // A new device and engine for each address, so the lists and the log hold the outcome of this
    // one alone.
    device::Device device;
    Engine engine{device};
    Application::OpenURL(c.url);
    const std::vector<std::string> none;
    // The address must arrive unchanged, capitals included, and in exactly one of the two lists:
    // where one expects `just`, the other expects `none`.
    const std::vector<std::string> just{c.url};
    EXPECT_EQ(device.app.openedURLs, c.opens ? just : none) << c.url;
    EXPECT_EQ(device.app.refusedURLs, c.opens ? none : just) << c.url;
    const std::vector<std::string> warnings = device.Lines(LogLevel::Warning);
    if (c.opens) {
      EXPECT_TRUE(warnings.empty()) << c.url;
    } else {
      EXPECT_EQ(warnings.size(), 1u) << c.url;
      // EXPECT_EQ does not end the test on a mismatch, so this guard keeps warnings[0] from
      // reading an empty vector.
      if (!warnings.empty()) {
        // The quotes make the check meaningful for the empty address too: it looks for a pair of
        // quotes, not for an empty string, which would match anything.
        EXPECT_NE(warnings[0].find(std::string("\"") + c.url + "\""), std::string::npos) << warnings[0];
      }
    }
  }
}

}  // namespace
}  // namespace orolume::platform
