#include "view/geo/OutOfRange.h"

#include <algorithm>

#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "view/geo/GPS.h"
#include "view/geo/GPSInfo.h"

namespace orolume {

using namespace platform;

namespace {

constexpr float kOpenSeconds = 0.3f;
constexpr float kCloseSeconds = 0.4f;
constexpr float kPressedScale = 0.97f;
// Density units.
constexpr float kInfoFont = 15;
constexpr float kMessageFont = 10;
constexpr float kPositionFont = 8;
constexpr float kIconSide = 70;
constexpr float kMargin = 10;
constexpr float kTextWidth = 174;
// Converts the button's own units to pixels, per unit of dpiScale.
constexpr float kButtonScale = 0.1f;
constexpr float kMaxBlockGap = 40;

// Gives null for a missing component and for one whose transform is no RectTransform; callers test
// for both at once.
RectTransform* RectOf(const Component* component) {
  return component ? dynamic_cast<RectTransform*>(component->transform()) : nullptr;
}

}  // namespace

void OutOfRange::Start() {
  if (iconGroup) iconGroup->alpha = 0;
  if (textGroup) textGroup->alpha = 0;
  if (image) imageColor = image->color;
}

void OutOfRange::Update() { Resize(); }

// The parent, where there is one, is switched on and off, so everything beneath it follows the
// notice.
GameObject* OutOfRange::Root() const {
  GameObject* parent = gameObject()->parent();
  return parent ? parent : gameObject();
}

void OutOfRange::Open(bool fast) {
  // Without a started location service there is no position to be out of range.
  if (!GPS::alreadySuccess || open) return;
  open = true;
  Root()->SetActive(true);
  tween.Kill();
  if (image) image->raycastTarget = true;
  if (fast) {
    rate = 1;
    if (buttonBorder) buttonBorder->raycastTarget = true;
    // No tween runs in the fast case, so the new rate has to be applied by hand.
    UpdateTween();
  } else {
    tween = Tween::To(this, [this] { return rate; }, [this](float v) { rate = v; }, 1, kOpenSeconds)
                .SetEase(Ease::OutQuart)
                .OnUpdate([this] { UpdateTween(); })
                .OnComplete([this] {
                  // An opening that interrupts a close finds the button's target still off,
                  // because the killed tween never reached its completion.
                  if (buttonBorder) buttonBorder->raycastTarget = true;
                });
  }
  Resize();
}

void OutOfRange::Close() {
  if (!open) return;
  open = false;
  // Touch targets go off as the fade begins, so the vanishing notice no longer takes taps.
  if (buttonBorder) buttonBorder->raycastTarget = false;
  if (image) image->raycastTarget = false;
  tween.Kill();
  tween = Tween::To(this, [this] { return rate; }, [this](float v) { rate = v; }, 0, kCloseSeconds)
              .SetEase(Ease::OutQuart)
              .OnUpdate([this] { UpdateTween(); })
              .OnComplete([this] {
                // Ready for the next opening, which may be a fast one.
                if (buttonBorder) buttonBorder->raycastTarget = true;
                Root()->SetActive(false);
              });
}

void OutOfRange::Set(const std::string& text) {
  if (gps) gps->text = text;
}

void OutOfRange::UpdateTween() {
  imageColor.a = rate;
  if (iconGroup) iconGroup->alpha = rate;
  if (textGroup) textGroup->alpha = rate;
  // The backdrop's own alpha is not kept: open, it is opaque.
  if (image) image->color = Color(imageColor.r, imageColor.g, imageColor.b, rate);
}

void OutOfRange::Resize() {
  RectTransform* iconRect = RectOf(iconPanel.get());
  RectTransform* textRect = RectOf(panel.get());
  // Nothing to go by before the first layout pass.
  if (!iconRect || !textRect || !(iconRect->rect().height > 0)) return;

  // Laid out again only when the screen or the blocks' heights changed.
  const float d = UI::dpiScale;
  const float screenWidth = UI::width;
  const float h = UI::height;
  const float pt = UI::paddingTop;
  const float pb = UI::realPaddingBottom;
  const float hI = iconRect->rect().height;
  const float hT = textRect->rect().height;
  // The stored inputs start as NaN, which equals nothing, so the first pass always gets through.
  if (h == screenHeight && d == dpiScale && pt == paddingTop && pb == paddingBottom && hI == iconPanelHeight &&
      hT == panelHeight) {
    return;
  }
  screenHeight = h;
  dpiScale = d;
  paddingTop = pt;
  paddingBottom = pb;
  iconPanelHeight = hI;
  panelHeight = hT;

  // Fonts, icon and margins follow the density.
  if (info) info->fontSize = Mathf::RoundToInt(kInfoFont * d);
  if (message) message->fontSize = Mathf::RoundToInt(kMessageFont * d);
  if (gps) gps->fontSize = Mathf::RoundToInt(kPositionFont * d);
  if (icon) icon->sizeDelta = {kIconSide * d, kIconSide * d};
  const int m = Mathf::FloatToInt(kMargin * d);
  panel->padding.left = panel->padding.right = panel->padding.top = m;
  iconPanel->padding.top = m;

  // The text block is centred, no wider than its design width.
  const float w = std::min(kTextWidth * d, screenWidth);
  // At density 3 and a width of 1080 the text is 522 wide with 279 free on each side; on a screen
  // narrower than the text, side is 0.
  const float side = (screenWidth - w) / 2;
  textRect->SetOffsetMin({side, textRect->offsetMin().y});
  textRect->SetOffsetMax({-side, textRect->offsetMax().y});

  // The button hangs in the text block's bottom margin.
  float b = 0;
  if (button) {
    const float buttonScale = kButtonScale * d;
    button->SetLocalScale({buttonScale, buttonScale, buttonScale});
    // The rect's height leaves out the scale, so it is multiplied in to get pixels.
    b = button->rect().height * button->localScale().y;
  }
  // With a margin of 20 and b = 80 the bottom padding is 100, the text spacing 40 and the icon
  // spacing 20.
  panel->padding.bottom = panel->padding.top + Mathf::FloatToInt(b);
  panel->spacing = b / 2;
  iconPanel->spacing = panel->spacing / 2;

  // The icon block shrinks into the height the text block leaves. A screen shorter
  // than the text block alone would give it a negative scale, and turn it upside
  // down instead of hiding it: the scale stops at 0.
  const float s = std::max(0.0f, std::min(1.0f, (h - pt - pb - hT) / hI));
  // The icon block shrinks to the height the text leaves: 300 free for a 400-high block gives
  // 0.75. It never grows beyond 1, and hI is above zero after the early return.
  iconRect->SetLocalScale({s, s, s});

  // Of the height left over, the gap between the blocks takes up to half, and no
  // more than its cap; the rest is shared above and below them.
  const float r = std::max(0.0f, h - pt - pb - textRect->rect().height - iconRect->rect().height);
  // Half the free height, at most 40 density units, stays between the blocks, and the rest is
  // shared equally above and below. At density 2, r = 300 keeps 80 between and gives e = 110.
  const float e = (r - std::min(r / 2, kMaxBlockGap * d)) / 2;
  textRect->anchoredPosition = {0, pb + e};
  iconRect->anchoredPosition = {0, -pt - e};

  // The first layout also hides a notice that is not open.
  if (!alreadyResize) {
    // The root must stay active until now, because the block heights come from a layout pass.
    alreadyResize = true;
    if (!open) Root()->SetActive(false);
  }
}

// Scales the label and border rather than the button itself, whose scale belongs to Resize.
void OutOfRange::ScaleButton(float scale) {
  const Vector3 s{scale, scale, scale};
  if (buttonText) buttonText->transform()->SetLocalScale(s);
  if (buttonBorder) buttonBorder->transform()->SetLocalScale(s);
}

void OutOfRange::OnPointerDown(PointerEventData&) { ScaleButton(kPressedScale); }

void OutOfRange::OnPointerUp(PointerEventData&) { ScaleButton(1); }

void OutOfRange::OnPointerClick(PointerEventData&) {
  // The notice is not closed here; it stays open behind this call.
  if (gpsInfo) gpsInfo->Open(true);
}

}  // namespace orolume
