/*
 * Turns drags, saved settings and incoming values into one clamped value and slides the strip of
 * ticks under the pointer to match. Drags, SetValue and SetOffset end in UpdateSite, which passes
 * the value on to the kind's OnChange; a finished drag also reaches OnChanged, where the
 * field-of-view and distance kinds store it. Resize runs every frame but redoes the geometry only
 * when the density changes. SetValue and SetOffset do nothing until the first such layout has set
 * onReady, so an earlier call is lost.
 */
#include "view/control/RulerSlider.h"

#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "frame/Setting.h"
#include "frame/UI.h"
#include "platform/core/math.h"
#include "platform/core/number.h"
#include "platform/core/text.h"
#include "platform/services/settings.h"
#include "view/control/FOVSlider.h"
#include "view/control/HorizontalSlider.h"
#include "view/control/VisibilitySlider.h"
#include "view/peaks/Peak.h"

namespace orolume {

using namespace platform;

namespace {

constexpr float kTickUnits = 2;         // density units between neighbouring ticks
// At 2 units a tick, about 35 ticks show on either side of the pointer.
constexpr float kFadeUnits = 70;        // ticks this far from the pointer are gone
// The high power keeps nearby ticks almost opaque: halfway out, at 35 units, the alpha is 1 -
// 0.5^3.5, about 0.91.
constexpr float kFadePower = 3.5f;
constexpr float kHalfTickShare = 0.75f;
constexpr float kMinorTickShare = 0.5f;
constexpr float kBlockUnits = 180;
constexpr float kResetPerTextHeight = 1.8f;
constexpr float kMetresPerKm = 1000;
constexpr float kKmPerDistance = 170;  // km per unit of the outline material's "_Distance"

// Gives null when `from` is null or the path is not found, so callers test the result before use.
// Transform types are cast directly; other types are looked up as components.
template <class T>
Ref<T> Child(Transform* from, const char* path) {
  Transform* t = from ? from->Find(path) : nullptr;
  if (!t) return nullptr;
  if constexpr (std::is_base_of_v<Transform, T>) {
    return dynamic_cast<T*>(t);
  } else {
    return t->GetComponent<T>();
  }
}

void SetText(const Ref<Text>& text, std::string words) {
  if (text) text->text = std::move(words);
}

}  // namespace

// ---- RulerSlider -------------------------------------------------------------------

void RulerSlider::Start() {
  ruler = Child<RectTransform>(transform(), "Ruler");
  pointer = Child<RectTransform>(transform(), "Pointer");
  infoPanel = Child<RectTransform>(transform(), "InfoPanel");
  Transform* info = infoPanel.get();
  text = Child<Text>(info, "Value");
  textLeft = Child<Text>(info, "Left");
  textRight = Child<Text>(info, "Right");
  reset = Child<RectTransform>(info, "Reset");
  // Init has to run before the ticks are made and the start value is clamped, because the kinds
  // set count, addGap, the range and the default there.
  Init();

  scaleList.clear();
  if (scale && ruler) {
    for (int k = 0; k < count; ++k) {
      GameObject* tick = GameObject::Instantiate(scale.get(), ruler->gameObject());
      if (!tick) continue;
      tick->SetActive(true);
      scaleList.emplace_back(dynamic_cast<RectTransform*>(tick->transform()));
      // Every tenth mark keeps the template's full height, the other fifths get 0.75 of it and the
      // rest 0.5. addGap shifts the count for a ruler that starts off a multiple of ten: with 1,
      // the tick at k = 9 stands for 10 and is full height.
      const int j = k + addGap;
      if (j % 10 == 0) continue;
      if (Transform* mark = tick->transform()->Find("Scale")) {
        mark->SetLocalScale({1, j % 5 == 0 ? kHalfTickShare : kMinorTickShare, 1});
      }
    }
  }

  // Only stored here; the first geometry layout applies it through UpdateSite.
  value = Mathf::Clamp(defaultValue, min - offset, max - offset);
}

void RulerSlider::Update() { Resize(); }

void RulerSlider::OnPointerDown(PointerEventData&) {
  dragging = false;
  OnTouchStart();
  Setting::ShowLine(true);
}

void RulerSlider::OnDrag(PointerEventData& eventData) {
  const float x = eventData.position.x;
  // The first drag event just sets the anchor, so the strip does not jump by the distance the
  // pointer covered before the drag began.
  if (!dragging) {
    dragging = true;
    startDragSite = x;
    startBarRate = Rate();
    return;
  }
  const float w = Length();
  // The strip has no length before the first layout: such a drag moves nothing.
  if (w <= 0) return;
  // Dragging left raises the value. For -10 to 10 with 201 ticks at density 3, w is 1200 pixels,
  // so 60 pixels to the left add 0.05 to the rate and 1 to the value.
  float r = startBarRate - (x - startDragSite) / w;
  if (r < 0 || r > 1) {
    startDragSite = x;
    startBarRate = Rate();
    r = Mathf::Clamp01(r);
  }
  value = min + r * (max - min) - offset;
  UpdateSite();
}

void RulerSlider::OnPointerUp(PointerEventData&) {
  if (dragging) {
    dragging = false;
    OnChanged(value);
  }
  Setting::ShowLine(false);
}

void RulerSlider::ToZero() { SetValue(0); }

void RulerSlider::SetValue(float v) {
  if (!onReady) return;
  // The range limits value + offset, the figure the strip shows, which keeps Rate within 0 to 1.
  value = Mathf::Clamp(v, min - offset, max - offset);
  UpdateSite();
}

void RulerSlider::SetOffset(float o) {
  if (!onReady) return;
  offset = o;
  value = Mathf::Clamp(value, min - offset, max - offset);
  UpdateSite();
}

float RulerSlider::Rate() const { return (value + offset - min) / (max - min); }

float RulerSlider::Length() const { return kTickUnits * dpiScale * static_cast<float>(count - 1); }

void RulerSlider::UpdateSite() {
  if (reset) reset->gameObject()->SetActive(value != 0);
  const float p = Rate();
  // The field of view is handed on every frame, shown or not: the ticks are
  // faded only while they can be seen, and again when the ruler shows.
  const bool seen = gameObject()->activeInHierarchy();
  if (ruler && (!seen || p == fadedRate_)) {
    // The pivot moves the strip: its point at rate p comes to lie on the ruler's anchored
    // position.
    ruler->pivot = {p, 1};
  } else if (ruler) {
    fadedRate_ = p;
    ruler->pivot = {p, 1};
    const float width = ruler->rect().width;
    const float rulerX = ruler->anchoredPosition.x;
    const float fade = kFadeUnits * dpiScale;
    for (const Ref<RectTransform>& tick : scaleList) {
      if (!tick) continue;
      const float a = std::fabs(tick->anchoredPosition.x - width * p - rulerX);
      const float alpha = 1 - std::pow(Mathf::Clamp01(fade > 0 ? a / fade : 1), kFadePower);
      if (auto* group = tick->GetComponent<CanvasGroup>()) group->alpha = alpha;
      tick->gameObject()->SetActive(alpha > 0);
    }
  }
  // Reached for a hidden ruler and an unchanged rate too, so whatever the value drives keeps
  // following it.
  OnChange(value);
}

void RulerSlider::OnEnable() {
  if (!onReady) return;
  // Rates lie within 0 to 1, so -1 matches none and forces a new fade; while hidden, only the
  // pivot was kept up to date.
  fadedRate_ = -1;
  UpdateSite();
}

void RulerSlider::Resize() {
  const float d = UI::dpiScale;
  if (d != dpiScale) {
    dpiScale = d;
    // The tick spacing changes even if the rate does not, so the old fade no longer fits.
    fadedRate_ = -1;
    if (auto* self = dynamic_cast<RectTransform*>(transform())) {
      self->sizeDelta.y = (rulerHeight + paddingTop + textHeight + textPadding + 2 * rulerPadding) * d;
    }
    for (std::size_t k = 0; k < scaleList.size(); ++k) {
      if (scaleList[k]) scaleList[k]->anchoredPosition = {kTickUnits * d * static_cast<float>(k), 0};
    }
    if (ruler) {
      ruler->sizeDelta = {kTickUnits * d * static_cast<float>(count - 1), rulerHeight * d};
      ruler->anchoredPosition = {0, -(paddingTop + textHeight + textPadding + rulerPadding) * d};
    }
    UpdateSite();
    if (infoPanel) infoPanel->anchoredPosition = {0, -paddingTop * d};
    if (pointer) {
      pointer->SetOffsetMax({pointer->offsetMax().x, -(paddingTop + textHeight + textPadding + pointerPadding) * d});
      pointer->SetOffsetMin({pointer->offsetMin().x, pointerPadding * d});
    }
    if (block) block->sizeDelta.x = kBlockUnits * d;
    onReady = true;
  }

  // Scaled by the measured value text, which has a height only after a layout
  // pass; before the first geometry layout there is nothing to show yet.
  const float h = text ? text->rectTransform()->rect().height : 0;
  if (!onReady || h <= 0) return;
  // Text measured 40 pixels high at density 3 gives 10 * 3 / 40 = 0.75. The reset button is a
  // child of the scaled panel, so its size and place below use the unscaled height.
  const float s = textHeight * dpiScale / h;
  if (infoPanel) infoPanel->SetLocalScale({s, s, 1});
  if (reset) {
    RectTransform* words = text->rectTransform();
    reset->sizeDelta = {kResetPerTextHeight * h, kResetPerTextHeight * h};
    reset->anchoredPosition = {words->anchoredPosition.x + words->rect().width / 2 + h / 2, 0};
  }
  // Every ruler lays itself out and applies its start value once; all but
  // the one the selector shows then hide.
  if (!isDefault) {
    isDefault = true;
    gameObject()->SetActive(false);
  }
}

// ---- FOVSlider -------------------------------------------------------------------

void FOVSlider::Init() {
  min = -5;
  max = 5;
  count = 101;
  // Zero means no saved angle; UpdateFOV applies a positive one only.
  saveFOV = PlayerPrefs::GetFloat("fov", 0);
}

void FOVSlider::ToZero() {
  // Clears saveFOV, or the next UpdateFOV would put the saved angle back over the zero.
  OnTouchStart();
  PlayerPrefs::DeleteKey("fov");
  PlayerPrefs::Save();
  SetValue(0);
}

void FOVSlider::OnChange(float v) {
  value = v;
  SetText(text, TextF1(static_cast<float>(fov) + offset + v) + "°");
}

void FOVSlider::OnTouchStart() { saveFOV = 0; }

void FOVSlider::OnChanged(float v) {
  PlayerPrefs::SetFloat("fov", offset + static_cast<float>(fov) + v);
  PlayerPrefs::Save();
}

// The fraction of the angle becomes the strip's offset, set first because SetValue clamps with it.
// With 60.3 coming in and 62 saved, fov is 60, offset 0.3 and value 1.7, and the text is made from
// 60 + 0.3 + 1.7 = 62. The saved angle is reapplied on each call until a touch clears saveFOV.
void FOVSlider::UpdateFOV(float arFov) {
  fov = Mathf::FloorToInt(arFov);
  SetOffset(arFov - static_cast<float>(fov));
  if (saveFOV > 0) SetValue(saveFOV - arFov);
}

// ---- HorizontalSlider ------------------------------------------------------------

void HorizontalSlider::OnChange(float v) {
  value = v;
  const std::string s = TextF1(v);
  // The sign is judged from the text as shown, not from v, so a value that rounds to zero there
  // gets no plus.
  const double shown = ParseNumber(s).value_or(0);
  if (shown > 0) {
    SetText(text, "+" + s + "°");
    SetText(textRight, "+");
  } else if (shown < 0) {
    SetText(text, s + "°");
    SetText(textRight, "-");
  } else {
    SetText(text, s + "°");
    SetText(textRight, "");
  }
}

// ---- VisibilitySlider ------------------------------------------------------------

void VisibilitySlider::Init() {
  min = 1;
  max = 100;
  count = 100;
  addGap = 1;
  defaultValue = PlayerPrefs::GetFloat("distance", max);
  // A NaN would pass the clamp and leave the peaks without a limit.
  if (std::isnan(defaultValue) || defaultValue <= 0) defaultValue = max;
}

void VisibilitySlider::OnChange(float v) {
  // Sets the class's static km figure; the base's own value, which Rate reads, was set by the
  // caller.
  value = v;
  if (peak) peak->maxViewDistance = v * kMetresPerKm;
  if (postprocessMaterial) postprocessMaterial->SetFloat("_Distance", v / kKmPerDistance);
  SetText(text, TextF0(v) + " km");
}

void VisibilitySlider::OnChanged(float v) {
  PlayerPrefs::SetFloat("distance", v);
  PlayerPrefs::Save();
}

// ---- ResetButton -----------------------------------------------------------------

void ResetButton::Awake() {
  if (!rectTransform) rectTransform = dynamic_cast<RectTransform*>(transform());
}

void ResetButton::OnPointerDown(PointerEventData&) {
  if (rectTransform) rectTransform->SetLocalScale({kPressedScale, kPressedScale, 1});
}

void ResetButton::OnPointerUp(PointerEventData&) {
  if (rectTransform) rectTransform->SetLocalScale({1, 1, 1});
}

void ResetButton::OnPointerClick(PointerEventData&) {
  // ToZero is virtual: on the field-of-view ruler a click also deletes the stored angle.
  if (rulerSlider) rulerSlider->ToZero();
}

}  // namespace orolume
