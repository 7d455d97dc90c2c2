#include "frame/Toast.h"

#include <algorithm>

#include "frame/Timeout.h"
#include "frame/UI.h"
#include "platform/core/utf8.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"

namespace orolume {

using namespace platform;

namespace {

constexpr float kFadeInSeconds = 0.5f;
constexpr float kFadeOutSeconds = 1;
constexpr float kMinShowSeconds = 2;
constexpr float kSecondsPerUnit = 0.26f;
constexpr float kSideMargin = 10;     // density units kept free across the content
constexpr float kBottomMargin = 17;   // density units from the content's bottom edge
constexpr char32_t kLastBasicPlaneCodepoint = 0xFFFF;

// Length in UTF-16 code units: characters beyond the basic plane count twice.
int Utf16Length(const std::string& s) {
  int units = 0;
  for (std::size_t i = 0; i < s.size();) units += NextCodepoint(s, i) > kLastBasicPlaneCodepoint ? 2 : 1;
  return units;
}

}  // namespace

float Toast::DisplaySeconds(const std::string& value) {
  return std::max(kMinShowSeconds, static_cast<float>(Utf16Length(value)) * kSecondsPerUnit);
}

void Toast::Awake() {
  // Taken at creation: a message set before the first Start would otherwise
  // leave its error colour to be taken as the scene's.
  if (image && !colorTaken_) {
    defaultColor = image->color;
    colorTaken_ = true;
  }
}

void Toast::Start() { ApplyRate(); }

void Toast::Update() { Resize(); }

void Toast::ApplyRate() {
  if (group) group->alpha = rate;
}

void Toast::Set(const std::string& value, bool error) {
  if (!colorTaken_) Awake();
  if (text) text->text = value;
  if (image) image->color = error ? errorColor : defaultColor;
  gameObject()->SetActive(true);

  tween.Kill();
  // The fade's first step comes a frame later; until then the strip shows at
  // its current rate, not at whatever alpha the group was left with.
  ApplyRate();
  tween = Tween::To(this, [this] { return rate; }, [this](float v) { rate = v; }, 1, kFadeInSeconds)
              .SetEase(Ease::OutSine)
              .OnUpdate([this] { ApplyRate(); });

  StopCoroutine(timeout);
  Ref<Toast> self(this);
  timeout = StartCoroutine(Timeout::SetTimeout(
      [self] {
        if (self) self->Hide();
      },
      DisplaySeconds(value)));
  Resize();
}

void Toast::Hide() {
  tween.Kill();
  tween = Tween::To(this, [this] { return rate; }, [this](float v) { rate = v; }, 0, kFadeOutSeconds)
              .SetEase(Ease::OutSine)
              .OnUpdate([this] { ApplyRate(); })
              .OnComplete([this] { gameObject()->SetActive(false); });
}

void Toast::Clear() {
  tween.Kill();
  tween = Tween();
  StopCoroutine(timeout);
  timeout = Coroutine();
  gameObject()->SetActive(false);
  rate = 0;
  ApplyRate();
}

void Toast::Resize() {
  auto* rect = dynamic_cast<RectTransform*>(transform());
  if (!rect) return;
  const float side = UI::landscape ? UI::height : UI::width;
  const float width = rect->rect().width;
  float s = UI::kPanelUnit * UI::dpiScale;  // a toast unit is a panel unit
  if (width > 0) s = std::min(s, (side - kSideMargin * UI::dpiScale) / width);
  rect->SetLocalScale({s, s, s});
  rect->SetLocalEulerAngles({0, 0, static_cast<float>(UI::rotation)});
  const float m = rect->rect().height * s * 0.5f + kBottomMargin * UI::dpiScale;
  const float w = UI::width;
  const float h = UI::height;
  if (isCenter) {
    rect->anchoredPosition = {0, 0};
  } else if (UI::landscape) {
    rect->anchoredPosition = {UI::flip ? w / 2 - m : -(w / 2 - m), 0};
  } else if (!UI::flip) {
    rect->anchoredPosition = {0, -(h / 2 - m - UI::realPaddingBottom)};
  } else {
    rect->anchoredPosition = {0, h / 2 - m - UI::paddingTop};
  }
}

}  // namespace orolume
