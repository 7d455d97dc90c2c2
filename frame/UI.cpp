/*
 * Refreshes the screen metrics, insets and quarter-turn orientation that layouts read from
 * statics, and settles the back key, confirmed taps and leaving the app through the same shared
 * state. Each Update recomputes the metrics, then TapStep consumes the click that OnGUI recorded
 * and clears the back-key winner, which CanBack picks again on demand. Windows take part through
 * pointers to their open flags, and the moment one begins to close delays both the back key and
 * one case of Quit.
 */
#include "frame/UI.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "frame/Setting.h"
#include "platform/core/time.h"
#include "platform/services/android.h"
#include "platform/services/application.h"
#include "platform/services/ar.h"
#include "platform/services/input.h"
#include "platform/services/screen.h"
#include "platform/services/sensors.h"
#include "platform/ui/gui.h"

namespace orolume {

using namespace platform;

float UI::dpiScale = 0;
float UI::lastDpi = 0;
float UI::width = 0;
float UI::height = 0;
float UI::paddingTop = 0;
float UI::realPaddingBottom = 0;
bool UI::flat = false;
float UI::paddingBottom = 0;
float UI::innerHeight = 0;
float UI::innerOffset = 0;
int UI::orientation = 0;
int UI::rotation = 0;
bool UI::landscape = false;
bool UI::flip = false;
Ref<Toast> UI::toast;
Ref<Toast> UI::centerToast;
int UI::canBackIndex = 0;
// Double, because milliseconds since 1970 run to about 1.7e12, where neighbouring float values lie
// over two minutes apart.
double UI::windowCloseTime = 0;
double UI::doubleClickTime = 0;
bool UI::click = false;
std::function<void()> UI::clickCallback;
float UI::clickCallbackTime = 0;
// The settings panel lives in this layer and needs no registration.
const bool* UI::backOpen[kMainViewBackSlots] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &Setting::open};
const bool* UI::startupOpen = nullptr;
const bool* UI::startupInstallAsked = nullptr;
const bool* UI::outOfRangeOpen = nullptr;

const std::string UI::appName = "Orolume";
const Color UI::themeColor = Color::FromBytes(126, 188, 50);
const Color UI::buttonColor = Color::FromBytes(221, 221, 221);

namespace {

constexpr float kDensityUnitDpi = 96.0f;
constexpr int kTargetFrameRate = 60;
constexpr float kFlatLimit = 90.0f;  // z of (0, 0, 180) turned by the attitude: within 60° of flat
constexpr int kRotationByOrientation[] = {0, -90, 180, 90};
constexpr double kBackAfterCloseMillis = 200;
constexpr double kQuitAgainMillis = 2500;
constexpr double kOutOfRangeCloseMillis = 600;
constexpr float kClickWaitSeconds = 0.5f;
const char* const kLeavePrompt = "再按一次離開";

// The pitch bands within 30° of looking straight down or up hold the orientation.
bool NearVertical(float pitch) { return (pitch > 60 && pitch < 120) || (pitch > 240 && pitch < 300); }

Toast* TakeToast(const char* name) {
  GameObject* object = GameObject::Find(name);
  if (!object) return nullptr;
  Toast* t = object->GetComponent<Toast>();
  object->SetActive(false);
  return t;
}

bool IsSet(const bool* flag) { return flag && *flag; }

}  // namespace

void UI::Awake() { Calculat(); }

void UI::Start() {
  Application::SetTargetFrameRate(kTargetFrameRate);
  Screen::SetSleepTimeout(Screen::kNeverSleep);
  toast = TakeToast("Toast");
  centerToast = TakeToast("CenterToast");
}

void UI::Update() {
  Calculat();
  TapStep();
}

void UI::OnGUI() {
  if (GUI::Button(Rect{0, 0, width, height})) click = true;
}

void UI::TapStep() {
  canBackIndex = 0;
  if (clickCallback) {
    if (click) {
      // Taken out first: the action may park a new one.
      auto action = std::exchange(clickCallback, nullptr);
      action();
    } else if (Time::fixedTime() - clickCallbackTime > kClickWaitSeconds) {
      clickCallback = nullptr;
    }
  }
  // Cleared even when no action waited, so an old click cannot confirm an action parked later.
  click = false;
}

bool UI::CanBack(int index) {
  if (!Input::BackKeyUp()) return false;
  // A release within 200 ms of a window starting to close is ignored, so the press that closed it
  // does not also act on what lies beneath.
  if (GetTime() - windowCloseTime < kBackAfterCloseMillis) return false;
  // The first caller after a release fixes the winner until the next TapStep, so a handler that
  // closes its window does not pass the key on. With flags 4 and 7 open, 4 wins and the caller
  // with 7 gets false.
  if (canBackIndex <= 0) {
    canBackIndex = kMainViewBack;
    for (int i = kFirstWindowBack; i < kMainViewBack; ++i) {
      if (IsSet(backOpen[i])) {
        canBackIndex = i;
        break;
      }
    }
  }
  return index == canBackIndex;
}

// Keeps the pointer, not the value, so the flag must outlive its place here. Other indices are
// ignored, which also keeps the write inside the array.
void UI::RegisterBack(int index, const bool* open) {
  if (index >= kFirstWindowBack && index < kMainViewBack) backOpen[index] = open;
}

void UI::RegisterStartup(const bool* open, const bool* installAsked) {
  startupOpen = open;
  startupInstallAsked = installAsked;
}

void UI::RegisterOutOfRange(const bool* open) { outOfRangeOpen = open; }

void UI::WindowBeginClose() { windowCloseTime = GetTime(); }

void UI::IsClick(std::function<void()> callback) {
  if (!callback) return;
  // A click still pending confirms at once and drops any waiting action; otherwise the new action
  // replaces the parked one and restarts its half-second wait.
  if (click) {
    clickCallback = nullptr;
    callback();
    return;
  }
  clickCallback = std::move(callback);
  clickCallbackTime = Time::fixedTime();
}

void UI::Quit() {
  const double t = GetTime();
  bool leave = false;
  if (IsSet(startupOpen)) {
    leave = true;
  } else if (IsSet(outOfRangeOpen)) {
    leave = t - windowCloseTime > kOutOfRangeCloseMillis;
  } else {
    // Presses at 10000 and 12000 ms leave; at 10000 and 12500 the second only prompts again and
    // restarts the wait.
    leave = t - doubleClickTime < kQuitAgainMillis;
  }
  if (!leave) {
    doubleClickTime = t;
    QuitToast(kLeavePrompt);
    return;
  }
  if (IsSet(startupInstallAsked) && ARSession::state() == kArUnsupported) {
    Application::Quit();
    return;
  }
  // Forgets the last press, since the process lives on in the background and the first press after
  // a return must prompt again.
  doubleClickTime = 0;
  AndroidBridge::MoveTaskToBack(true);
  if (toast) toast->Clear();
  if (centerToast) centerToast->Clear();
}

void UI::Toast(const std::string& info, bool error) {
  if (toast) toast->Set(info, error);
}

void UI::QuitToast(const std::string& info) {
  if (centerToast) centerToast->Set(info, false);
}

void UI::CalculatScale() {
  float dpi = Screen::dpi();
  if (dpi <= 0) dpi = kDensityUnitDpi;
  if (dpi != lastDpi) {
    lastDpi = dpi;
    dpiScale = dpi / kDensityUnitDpi;
  }

  const Vector3 v = Gyroscope::attitude() * Vector3{0, 0, 180};
  flat = v.z > kFlatLimit || v.z < -kFlatLimit;

  width = static_cast<float>(Screen::width());
  height = static_cast<float>(Screen::height());
  const Rect safe = Screen::safeArea();
  // The safe area is measured from the bottom: height 2400 with y 60 and safe height 2240 leaves
  // 100 on top and 60 below.
  paddingTop = height - (safe.y + safe.height);
  realPaddingBottom = safe.y;
}

void UI::Calculat() {
  CalculatScale();

  paddingBottom = realPaddingBottom;
  if (advertisement && advertisement->gameObject()->activeSelf()) {
    paddingBottom = std::max(realPaddingBottom, advertisement->rect().height);
  }
  // The content centre's shift from the screen centre, positive upwards: insets of 100 above and
  // 60 below give -20.
  innerOffset = (paddingBottom - paddingTop) * 0.5f;
  innerHeight = height - paddingTop - paddingBottom;

  if (!arCamera) return;
  const Vector3 angles = arCamera->transform()->localEulerAngles();
  // Near the vertical the roll is unsteady, so this return, like the one on the session state,
  // keeps the last orientation.
  if (NearVertical(angles.x)) return;
  const int state = ARSession::state();
  if (state != kArNone && state != kArSessionTracking) return;
  // Adding 45 centres each quarter on its axis: roll 350 gives 35 and orientation 0, roll 60 gives
  // 105 and orientation 1. fmod keeps the sign, so roll -100 gives -55, raised to 305 and
  // orientation 3.
  float c = std::fmod(angles.z + 45.0f, 360.0f);
  if (c < 0) c += 360.0f;
  // A roll that is not a number (from the sensors) gives orientation 0, not undefined behaviour.
  orientation = std::clamp(Mathf::FloorToInt(c / 90.0f), 0, 3);
  landscape = orientation == 1 || orientation == 3;
  flip = orientation == 2 || orientation == 3;
  rotation = kRotationByOrientation[orientation];
}

double UI::GetTime() { return WallClock::LocalMillis(); }

}  // namespace orolume
