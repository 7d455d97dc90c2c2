/*
 * Lays three items edge to edge on a sliding strip and turns drags and releases into a choice of
 * ruler. Layout measures the items and stores their centres as fractions of the strip's length;
 * indexRate moves in those same units. Drags write indexRate directly, a release tweens it to an
 * item through SetItem, and UpdateSite turns it back into pixels. Until the first complete layout
 * length is 0, and drags and releases change nothing.
 */
#include "view/control/RulerSelector.h"

#include <cstddef>

#include "frame/UI.h"
#include "platform/core/math.h"
#include "platform/services/settings.h"

namespace orolume {

using namespace platform;

namespace {

constexpr float kHintArtHeight = 128;  // the highlight's artwork height, in its own units
constexpr float kHintInsetUnits = 6;   // the highlight is this much narrower than the items
constexpr float kFlickGain = 0.5f;
constexpr float kMaxFlick = 0.3f;  // of the strip's length

std::size_t At(int index) { return static_cast<std::size_t>(index); }

}  // namespace

// A stored index outside 0 to 2 is clamped, so 7 selects item 2. Marking its ruler as default
// keeps that ruler's first Resize from hiding it.
void Mode::Start() {
  targetIndex = Mathf::Clamp(PlayerPrefs::GetInt("mode", 1), 0, kItems - 1);
  if (RulerSlider* shown = slider[At(targetIndex)].get()) shown->isDefault = true;
}

void Mode::Update() {
  if (UI::dpiScale != dpiScale) Layout();
}

void Mode::Layout() {
  const float d = UI::dpiScale;
  if (auto* self = dynamic_cast<RectTransform*>(transform())) self->sizeDelta.y = (height + 2 * padding) * d;

  bool sized = true;
  float right = 0;
  for (int i = 0; i < kItems; ++i) {
    RectTransform* item = items[At(i)].get();
    const Rect r = item ? item->rect() : Rect{};
    if (r.width <= 0 || r.height <= 0) {
      sized = false;
      continue;
    }
    const float s = height * d / r.height;
    item->SetLocalScale({s, s, 1});
    const float e = r.width * s / 2;
    const float centre = i == 0 ? 0 : right + e;
    item->anchoredPosition = {centre, 0};
    itemSite[At(i)] = centre;
    right = centre + e;
  }
  // Items sized by the layout pass have no size in the first frame; try again next frame.
  if (!sized) return;

  // Stored only after a complete pass: Update calls Layout again for as long as the two densities
  // differ.
  dpiScale = d;
  if (block) {
    block->anchoredPosition = {-DisplayedWidth(0) / 2, 0};
    block->sizeDelta.x = DisplayedWidth(0) + DisplayedWidth(1) + DisplayedWidth(2);
  }
  length = itemSite[At(kItems - 1)];
  for (float& site : itemSite) site /= length;
  // Only the first layout takes the position from the chosen item; a later density change keeps
  // the strip's place.
  if (indexRate < 0) indexRate = itemSite[At(targetIndex)];
  UpdateSite();
}

void Mode::OnPointerDown(PointerEventData& eventData) {
  tween.Kill();
  pressButton = -1;
  dragging = false;
  GameObject* hit = eventData.pointerCurrentRaycast.get();
  for (int i = 0; i < kItems; ++i) {
    if (hit && items[At(i)] && items[At(i)]->gameObject() == hit) pressButton = i;
  }
}

void Mode::OnDrag(PointerEventData& eventData) {
  const float x = eventData.position.x;
  if (!dragging) {
    dragging = true;
    tween.Kill();
    startDragSite = x;
    startDragRate = indexRate;
    lastDragTime = previousDragTime = UI::GetTime();
    lastDragSite = previousDragSite = x;
    return;
  }
  // The strip has no length before the first layout: such a drag moves nothing.
  if (length <= 0) return;
  indexRate = startDragRate + (startDragSite - x) / length;
  // Moving the anchor at an end lets the strip answer at once when the finger turns back. With
  // length 100 and a start at 0.9, 30 pixels left give 1.2, held at 1; 10 pixels back then give
  // 0.9.
  if (indexRate < 0 || indexRate > 1) {
    indexRate = Mathf::Clamp01(indexRate);
    startDragSite = x;
    startDragRate = indexRate;
  }
  UpdateSite();
  NoteDrag(x);
}

void Mode::NoteDrag(float x) {
  const double now = UI::GetTime();
  // Events with equal times replace only the last sample, so the previous one keeps a different
  // time to measure from.
  if (now != lastDragTime) {
    previousDragTime = lastDragTime;
    previousDragSite = lastDragSite;
  }
  lastDragTime = now;
  lastDragSite = x;
}

void Mode::OnPointerUp(PointerEventData& eventData) {
  if (!dragging && pressButton >= 0) {
    SetItem(pressButton);
  } else if (length > 0) {
    const double now = UI::GetTime();
    double dt = now - lastDragTime;
    float from = lastDragSite;
    // The pointer pass hands the release frame's last move over as a drag
    // event just before the release; the finger's speed at the release is
    // then measured from the drag event of the frame before.
    if (dragging && dt <= 0) {
      dt = now - previousDragTime;
      from = previousDragSite;
    }
    float r = indexRate;
    if (dt > 0) {
      // Leftward movement makes v negative and so raises the rate: at density 2, 2 pixels left in
      // 10 ms turn 0.5 into 0.7.
      const float v = static_cast<float>((eventData.position.x - from) * UI::dpiScale / dt * kFlickGain);
      r = indexRate - Mathf::Clamp(v, -kMaxFlick, kMaxFlick);
    }
    SetItem(SnapItem(r));
  }
  dragging = false;
}

// The limits are the inner edges of the outer items. Displayed widths 40, 60 and 50 put the
// centres at 0, 50 and 105, so rates below 0.19 give item 0 and rates from 0.762 give item 2. A
// flick may push r outside 0 to 1, which still picks an end item. The length must be above 0.
int Mode::SnapItem(float r) const {
  if (r < DisplayedWidth(0) / 2 / length) return 0;
  if (r >= 1 - DisplayedWidth(kItems - 1) / 2 / length) return kItems - 1;
  return 1;
}

void Mode::SetItem(int index) {
  if (length <= 0) return;
  tween.Kill();
  // Started even when the item stays the same, so that a short drag slides back to its centre.
  tween = Tween::To(
              this, [this] { return indexRate; }, [this](float v) { indexRate = v; }, itemSite[At(index)],
              kSnapSeconds)
              .SetEase(Ease::OutQuart)
              .OnUpdate([this] { UpdateSite(); });
  if (index == targetIndex) return;

  if (RulerSlider* shown = slider[At(targetIndex)].get()) shown->gameObject()->SetActive(false);
  targetIndex = index;
  if (RulerSlider* next = slider[At(targetIndex)].get()) next->gameObject()->SetActive(true);
  for (const Ref<RulerSlider>& ruler : slider) {
    if (ruler) ruler->Resize();
  }
  PlayerPrefs::SetInt("mode", targetIndex);
  PlayerPrefs::Save();
}

void Mode::UpdateSite() {
  if (panel) panel->anchoredPosition = {-length * indexRate, 0};
  RectTransform* first = items[0].get();
  if (!hint || !first) return;
  const float s1 = itemSite[1];
  const float s2 = itemSite[2];
  float wa = 0, wb = 0, t = 0;
  if (indexRate < s1) {
    wa = items[0]->rect().width;
    wb = items[1] ? items[1]->rect().width : 0;
    t = indexRate / s1;
  } else {
    wa = items[1] ? items[1]->rect().width : 0;
    wb = items[2] ? items[2]->rect().width : 0;
    t = (indexRate - s1) / (s2 - s1);
  }
  const float h = first->rect().height;
  if (h <= 0) return;
  const float scale = h * first->localScale().y / kHintArtHeight;
  hint->SetLocalScale({scale, scale, 1});
  // Once scaled, the width is the blended item width on screen less 6 density units. The blend
  // uses item 0's height and scale, so the items need a common native height.
  hint->sizeDelta = {kHintArtHeight * (wa + t * (wb - wa)) / h - kHintInsetUnits * dpiScale / scale, kHintArtHeight};
}

float Mode::DisplayedWidth(int index) const {
  const RectTransform* item = items[At(index)].get();
  return item ? item->rect().width * item->localScale().x : 0;
}

}  // namespace orolume
