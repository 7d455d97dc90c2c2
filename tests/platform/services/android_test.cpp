/*
 * Checks calls into Java through the bridge wrappers, and the clipboard, against a simulated
 * phone. Each test acts through the platform API and then reads what the device recorded: bridge
 * calls, toasts, UI thread failures and the count of live Java references. Work posted to the UI
 * thread waits for the next engine.Frame(), so the toast tests look at the device before and after
 * a frame.
 */
#include "platform/services/android.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/device/Device.h"
#include "platform/services/clipboard.h"

namespace orolume::platform {
namespace {

class AndroidTest : public ::testing::Test {
 protected:
  // The toast sequence as the app posts it: the activity from the engine's
  // class, the toast made and shown on the UI thread.
  void PostToast(const std::string& message) {
    AndroidJavaClass player(AndroidBridge::kPlayerClass);
    auto activity = std::make_shared<AndroidJavaObject>(player.GetStatic("currentActivity"));
    player.Dispose();
    auto toast = std::make_shared<AndroidJavaClass>("android.widget.Toast");
    // The runnable copies both shared pointers, so the activity and the toast class outlive this
    // function and are released once the runnable is gone. Capturing by reference would leave it
    // with dangling locals by the time the frame runs.
    activity->Call("runOnUiThread", {AndroidJavaRunnable{[activity, toast, message] {
                     toast->CallStatic("makeText", {activity.get(), message, toast->GetStaticInt("LENGTH_LONG")})
                         .Call("show");
                   }}});
  }

  device::Device device;
  // Members are built in order and destroyed in reverse, so the device exists before the engine
  // that takes it and outlives it.
  Engine engine{device};
};

TEST_F(AndroidTest, APostedToastShowsOnTheNextFrameAndLeavesNoReference) {
  PostToast("已將座標複製到剪貼簿");
  EXPECT_TRUE(device.android.toasts.empty()) << "the UI thread has not run yet";
  EXPECT_EQ(device.android.liveReferences, 2) << "the runnable holds the activity and the class";
  engine.Frame();
  ASSERT_EQ(device.android.toasts.size(), 1u);
  EXPECT_EQ(device.android.toasts[0], "已將座標複製到剪貼簿");
  EXPECT_EQ(device.android.liveReferences, 0);
  EXPECT_EQ(device.bridgeCalls.back(), "toast.show()");
  EXPECT_EQ(device.bridgeCalls[device.bridgeCalls.size() - 2],
            "Toast.makeText(currentActivity, \"已將座標複製到剪貼簿\", 1)");
}

TEST_F(AndroidTest, FailuresRaiseWhereTheyHappenAndReferencesAreStillReleased) {
  struct Case {
    const char* failing;
    bool raisesAtPost;  // else on the UI thread
  };
  for (const Case c : {Case{"runOnUiThread", true}, Case{"currentActivity", true}, Case{"makeText", false},
                       Case{"show", false}}) {
    device.failingBridgeMethods = {c.failing};
    device.android.toasts.clear();
    // The failure counter runs on across the cases, so each one compares against its value
    // beforehand.
    const int uiFailures = device.android.uiThreadFailures;
    bool raised = false;
    try {
      PostToast("x");
    } catch (const AndroidJavaException&) {
      raised = true;
    }
    EXPECT_EQ(raised, c.raisesAtPost) << c.failing;
    // Run a frame even when the post itself raised, to show that no half-posted toast was left in
    // the queue.
    engine.Frame();
    EXPECT_TRUE(device.android.toasts.empty()) << c.failing;
    EXPECT_EQ(device.android.uiThreadFailures - uiFailures, c.raisesAtPost ? 0 : 1) << c.failing;
    EXPECT_EQ(device.android.liveReferences, 0) << c.failing;
  }
}

TEST_F(AndroidTest, UnknownClassesMembersAndBadArgumentsRaise) {
  EXPECT_THROW(AndroidJavaClass("android.widget.Nothing"), AndroidJavaException);
  AndroidJavaClass toast("android.widget.Toast");
  EXPECT_THROW(toast.GetStaticInt("LENGTH_FOREVER"), AndroidJavaException);
  EXPECT_THROW(toast.CallStatic("makeText", {nullptr, std::string("x"), 1}), AndroidJavaException);
  EXPECT_THROW(AndroidJavaObject().Call("show"), AndroidJavaException) << "a call on null";
  // The one left is `toast`, still in scope; the failed calls added none.
  EXPECT_EQ(device.android.liveReferences, 1);
}

TEST_F(AndroidTest, MovingToTheBackgroundGoesThroughTheActivity) {
  EXPECT_TRUE(AndroidBridge::MoveTaskToBack(true));
  EXPECT_FALSE(device.app.hasFocus);
  EXPECT_EQ(device.bridgeCalls, std::vector<std::string>{"currentActivity.moveTaskToBack(true)"});
  EXPECT_EQ(device.android.liveReferences, 0);
}

TEST_F(AndroidTest, TheClipboardKeepsTheLastTextAndRecordsEveryWrite) {
  EXPECT_EQ(Clipboard::GetText(), "");
  Clipboard::SetText("23.5,121");
  Clipboard::SetText("玉山");
  EXPECT_EQ(Clipboard::GetText(), "玉山");
  EXPECT_EQ(device.clipboard.writes, (std::vector<std::string>{"23.5,121", "玉山"}));
  device.clipboard.unreadable = true;
  // An unreadable clipboard gives the same empty string as one never written, though a text was
  // stored before.
  EXPECT_EQ(Clipboard::GetText(), "");
}

}  // namespace
}  // namespace orolume::platform
