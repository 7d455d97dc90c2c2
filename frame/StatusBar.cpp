#include "frame/StatusBar.h"

#include <exception>
#include <memory>
#include <utility>

#include "platform/core/log.h"
#include "platform/services/android.h"
#include "platform/services/application.h"
#include "platform/services/screen.h"

namespace orolume {

using namespace platform;

bool StatusBar::show = false;

namespace {

constexpr const char* kLayoutParamsClass = "android.view.WindowManager$LayoutParams";
constexpr const char* kVersionClass = "android.os.Build$VERSION";
constexpr const char* kTaskDescriptionClass = "android.app.ActivityManager$TaskDescription";
// The status-bar colour and the task description need API level 22 here.
constexpr int kThemeApiLevel = 22;
constexpr float kChannelMax = 255;

std::uint32_t Channel(float value) {
  return static_cast<std::uint32_t>(Mathf::RoundToInt(Mathf::Clamp01(value) * kChannelMax));
}

}  // namespace

void StatusBar::Awake() { Check(); }

void StatusBar::Update() { Check(); }

void StatusBar::Check() {
  if (show) return;
  const Rect safe = Screen::safeArea();
  // The safe area is measured from the bottom edge, so what is left above it is the inset: height
  // 2400 with a safe area from 0 to 2300 leaves 100 and goes on, while a full-height one waits for
  // the next frame.
  if (static_cast<float>(Screen::height()) - (safe.y + safe.height) <= 0) return;
  show = true;
  const std::uint32_t clear = ToARGB(Color::clear());
  try {
    SetupAndroidTheme(clear, clear);
  } catch (const std::exception&) {
    // The app keeps the look it had.
  }
  Destroy(this);
}

void StatusBar::SetupAndroidTheme(std::uint32_t primaryARGB, std::uint32_t darkARGB, std::optional<std::string> label) {
  // The recent-tasks entry is labelled with the app's name unless told otherwise.
  const std::string text = label ? *label : Application::productName();
  // The status bar shows only outside full screen.
  Screen::SetFullScreen(false);
  // 3.
  auto activity = std::make_shared<AndroidJavaObject>();
  {
    AndroidJavaClass player(AndroidBridge::kPlayerClass);
    *activity = player.GetStatic("currentActivity");
  }
  // Java ints carry the colours' bits as they are.
  const int primary = static_cast<int>(primaryARGB);
  const int dark = static_cast<int>(darkARGB);
  // The closure may run after this method has returned, so it holds its own copies of the colours
  // and text and a share of the activity object.
  activity->Call("runOnUiThread", {AndroidJavaRunnable{[activity, primary, dark, text] {
                   // Nothing on the main thread waits for this: a failing step
                   // leaves the rest undone and is only reported.
                   try {
                     AndroidJavaClass params(kLayoutParamsClass);
                     const int fullscreen = params.GetStaticInt("FLAG_FULLSCREEN");
                     const int forceNotFullscreen = params.GetStaticInt("FLAG_FORCE_NOT_FULLSCREEN");
                     // Android honours setStatusBarColor only when the window has this flag, so it
                     // is added before the colour is set.
                     const int drawsBars = params.GetStaticInt("FLAG_DRAWS_SYSTEM_BAR_BACKGROUNDS");
                     AndroidJavaObject window = activity->Call("getWindow");
                     window.Call("clearFlags", {fullscreen});
                     window.Call("addFlags", {forceNotFullscreen});
                     window.Call("addFlags", {drawsBars});
                     // Older systems keep the flag changes made above but get neither the bar
                     // colour nor the task entry.
                     if (AndroidJavaClass(kVersionClass).GetStaticInt("SDK_INT") < kThemeApiLevel) return;
                     window.Call("setStatusBarColor", {dark});
                     const std::string package = activity->CallString("getPackageName");
                     AndroidJavaObject icon = activity->Call("getPackageManager").Call("getApplicationIcon", {package});
                     AndroidJavaObject bitmap = icon.Call("getBitmap");
                     AndroidJavaObject task(kTaskDescriptionClass, {text, &bitmap, primary});
                     activity->Call("setTaskDescription", {&task});
                   } catch (const std::exception& e) {
                     Debug::LogWarning(std::string("status bar: the theming stopped: ") + e.what());
                   }
                 }}});
}

// Opaque red becomes 0xFFFF0000 and the clear colour, with alpha 0, has a zero top byte.
std::uint32_t StatusBar::ToARGB(Color color) {
  // Packed unsigned: alpha 128 and above sets the top bit, which a signed
  // int's arithmetic would overflow.
  return Channel(color.a) << 24 | Channel(color.r) << 16 | Channel(color.g) << 8 | Channel(color.b);
}

}  // namespace orolume
