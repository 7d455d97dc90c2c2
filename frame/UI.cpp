#include "frame/UI.h"

#include <algorithm>
#include <cmath>

#include "platform/application.h"
#include "platform/ar.h"
#include "platform/screen.h"
#include "platform/sensors.h"
#include "platform/time.h"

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

const std::string UI::appName = "Orolume";
const Color UI::themeColor = Color::FromBytes(126, 188, 50);
const Color UI::buttonColor = Color::FromBytes(221, 221, 221);

namespace {

constexpr float kDensityUnitDpi = 96.0f;
constexpr int kTargetFrameRate = 60;
constexpr float kFlatLimit = 90.0f;  // z of (0, 0, 180) turned by the attitude: within 60° of flat
constexpr int kRotationByOrientation[] = {0, -90, 180, 90};

// The pitch bands within 30° of looking straight down or up hold the orientation.
bool NearVertical(float pitch) { return (pitch > 60 && pitch < 120) || (pitch > 240 && pitch < 300); }

Toast* TakeToast(const char* name) {
  GameObject* object = GameObject::Find(name);
  if (!object) return nullptr;
  Toast* t = object->GetComponent<Toast>();
  object->SetActive(false);
  return t;
}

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
  // The tap step follows here once the window protocol lands.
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
  paddingTop = height - (safe.y + safe.height);
  realPaddingBottom = safe.y;
}

void UI::Calculat() {
  CalculatScale();

  paddingBottom = realPaddingBottom;
  if (advertisement && advertisement->gameObject()->activeSelf()) {
    paddingBottom = std::max(realPaddingBottom, advertisement->rect().height);
  }
  innerOffset = (paddingBottom - paddingTop) * 0.5f;
  innerHeight = height - paddingTop - paddingBottom;

  if (!arCamera) return;
  const Vector3 angles = arCamera->transform()->localEulerAngles();
  if (NearVertical(angles.x)) return;
  const int state = ARSession::state();
  if (state != kArNone && state != kArSessionTracking) return;
  float c = std::fmod(angles.z + 45.0f, 360.0f);
  if (c < 0) c += 360.0f;
  orientation = std::clamp(static_cast<int>(std::floor(c / 90.0f)), 0, 3);
  landscape = orientation == 1 || orientation == 3;
  flip = orientation == 2 || orientation == 3;
  rotation = kRotationByOrientation[orientation];
}

double UI::GetTime() { return WallClock::LocalMillis(); }

}  // namespace orolume
