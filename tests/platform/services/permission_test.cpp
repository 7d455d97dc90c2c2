/*
 * Asks the simulated phone for permissions and checks which answer comes back, when, and whether a
 * dialog was shown. The answer arrives through a callback in a later frame: after about a frame
 * when no dialog is needed, and after about half a second when one is. It is settled when the
 * dialog closes, not when the request is made.
 */
#include "platform/services/permission.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/device/Device.h"

namespace orolume::platform {
namespace {

using device::PermissionAnswer;

class PermissionTest : public ::testing::Test {
 protected:
  double Now() const { return static_cast<double>(engine.nanos()) / 1e9; }
  void RunTo(double seconds) { engine.Advance(seconds - Now()); }

  device::Device device;
  Engine engine{device};
};

TEST_F(PermissionTest, ARequestAnswersAsTheUserLeftThePermission) {
  // One permission setting, with the answer it should give, whether the user sees a dialog, and
  // whether the permission is held afterwards.
  struct Case {
    PermissionAnswer set;
    int answer;
    bool dialog;
    bool heldAfter;
  };
  const Case cases[] = {
      {PermissionAnswer::Granted, Permission::kGranted, false, true},
      {PermissionAnswer::Denied, Permission::kDenied, true, false},
      {PermissionAnswer::ShouldAsk, Permission::kShouldAsk, true, false},
      {PermissionAnswer::DeniedForGood, Permission::kDenied, false, false},
  };
  for (const Case& c : cases) {
    // Each case has its own phone and engine, and the static Permission calls must reach this pair
    // although the fixture's engine is alive too.
    device::Device phone;
    Engine run(phone);
    phone.permissions.Set(Permission::kCamera, c.set);
    // Stays empty until the callback runs, which tells "no answer yet" from an answer of any
    // value.
    std::optional<int> answer;
    Permission::RequestUserPermission(Permission::kCamera, [&](int a) { answer = a; });
    EXPECT_FALSE(answer) << "never within the asking frame";
    // With a dialog there must be no answer yet at 0.45 s; the further 0.1 s brings the total to
    // 0.55 s, by when it has closed. Without one, 0.02 s is enough for the next frame.
    run.Advance(c.dialog ? 0.45 : 0.02);
    EXPECT_EQ(answer.has_value(), !c.dialog) << static_cast<int>(c.set);
    run.Advance(0.1);
    ASSERT_TRUE(answer) << static_cast<int>(c.set);
    EXPECT_EQ(*answer, c.answer);
    EXPECT_EQ(phone.permissions.dialogs.size(), c.dialog ? 1u : 0u);
    EXPECT_EQ(Permission::HasUserAuthorizedPermission(Permission::kCamera), c.heldAfter);
    EXPECT_TRUE(Permission::HasUserAuthorizedPermission(Permission::kFineLocation)) << "not set: held";
  }
}

TEST_F(PermissionTest, TheAnswerIsTheOneStandingWhenTheDialogCloses) {
  device.permissions.Set(Permission::kFineLocation, PermissionAnswer::Denied);
  // A list and not a single value, so that a callback run twice would show.
  std::vector<int> answers;
  Permission::RequestUserPermission(Permission::kFineLocation, [&](int a) { answers.push_back(a); });
  // Falls while the dialog is still open, so the user's change from denied to granted decides the
  // answer.
  device.At(0.2, [](device::Device& d) { d.permissions.Set(Permission::kFineLocation, PermissionAnswer::Granted); });
  RunTo(1);
  EXPECT_EQ(answers, std::vector<int>{Permission::kGranted});
  EXPECT_TRUE(Permission::HasUserAuthorizedPermission(Permission::kFineLocation));
}

}  // namespace
}  // namespace orolume::platform
