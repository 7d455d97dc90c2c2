/*
 * Draws one peak's label from data the search hands over once and a placement the layout renews
 * before each rendered frame. Texts and font sizes determine the plate's size. The layout reads
 * that size through GetThickness and GetLength, then answers with SetHeight or Hide, both of which
 * end in Set, where line, plate and alpha are written. Tweens move the sideways offset, the raise
 * and the cluster dot between layouts, and Set picks up their current values. Methods that touch
 * scene parts first ask Ready, which also saves the template's colours before anything overwrites
 * them.
 */
#include "view/peaks/PeakPoint.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <initializer_list>
#include <string_view>

#include "frame/Setting.h"
#include "frame/UI.h"
#include "platform/core/utf8.h"
#include "view/control/TakePicture.h"

namespace orolume {

// Zero until the first UpdateUI, which then writes at least 1; UpdateFontSize must therefore cope
// with a zero limit.
float Peak::maxLabelHeight = 0;

using namespace platform;

namespace {

constexpr float kSqrt2 = 1.41421356f;
constexpr float kPointScale = 0.3f;
constexpr float kLabelScale = 0.144f;
constexpr float kAltitudeFontRate = 0.8f;
// Plate units beside the name: the plate's margins, and the gap before the
// altitude.
constexpr int kPlateMargins = 60;
constexpr int kAltitudeGap = 12;
constexpr float kLineWidth = 5;
constexpr float kRad2Deg = 57.29578f;
constexpr float kPlateTurn = 45;
constexpr float kOffsetSeconds = 0.5f;
constexpr float kRaiseSeconds = 0.5f;
constexpr float kSelectPointSeconds = 1;
// A raised member's plate at this alpha can already be pressed.
constexpr float kPressableRaisedAlpha = 0.3f;

int CountCharacters(std::string_view s) { return static_cast<int>(CharacterCount(s)); }

// Pieces of `size` characters joined by line breaks; a character's bytes
// always stay together.
std::string CutIntoLines(std::string_view s, int size) {
  // The break is written before the next character, not after a full piece, so the text never ends
  // in an empty line: 7 characters at size 3 give 3, 3 and 1.
  std::string out;
  int inPiece = 0;
  for (std::size_t i = 0; i < s.size();) {
    if (inPiece == size) {
      out += '\n';
      inPiece = 0;
    }
    ++inPiece;
    const std::size_t length = CharacterLength(s, i);
    out += s.substr(i, length);
    i += length;
  }
  return out;
}

// The empty string means "no altitude", and UpdateFontSize and SetAltitude test for it; 0.4 gives
// an empty text, 812.6 gives "813".
std::string AltitudeText(float ele) {
  // Written so that NaN has no altitude either; huge values saturate instead of being undefined.
  if (!(ele >= 0.5f)) return "";
  return std::to_string(Mathf::RoundToInt(static_cast<double>(ele)));
}

void Show(Component* part, bool shown) { part->gameObject()->SetActive(shown); }

}  // namespace

// Succeeds only when all parts and both rect transforms exist; until then each call tries again.
// The captured colours and sprite stay true defaults because SetInfoColor changes them only after
// a success.
bool PeakPoint::Ready() {
  if (captured_) return true;
  if (!point || !defaultPoint || !selectPoint || !cameraPoint || !line || !lineGroup || !lineColor || !labelGroup ||
      !label || !nameGroup || !border || !title || !altitude || !altitude2) {
    return false;
  }
  defaultLabelColor = label->color;
  defaultColor = defaultPoint->color;
  defaultSelect = selectPoint->sprite;
  rectTransform = dynamic_cast<RectTransform*>(transform());
  labelRectTransform = label->rectTransform();
  captured_ = rectTransform && labelRectTransform;
  return captured_;
}

void PeakPoint::Awake() { Ready(); }

void PeakPoint::Update() { SetDisplay(); }

void PeakPoint::OnDestroy() {
  // The tween callbacks capture this, so none may run once the label is gone.
  offsetTween.Kill();
  heightTween.Kill();
  selectPointTween.Kill();
}

void PeakPoint::SetInfo(int peakId, const Peak::PeakData& entry) {
  // The data is stored before the Ready check, so a label without its parts still knows its peak.
  // The altitude texts must be set before SetFontSize, which measures them to decide on wrapping.
  id = peakId;
  peakName = entry.name;
  hundred = entry.hundred;
  smallHundred = entry.smallHundred;
  if (!Ready()) return;
  const std::string text = AltitudeText(entry.ele);
  altitude->text = text;
  altitude2->text = text;
  SetVisibleOnly();
  SetDisplayPeakPoint();
  SetInfoColor();
  SetFontSize();
}

// ---- measures ---------------------------------------------------------------

float PeakPoint::GetThickness() {
  // A plate of height h turned 45 degrees covers h times the square root of 2 along the row: 100
  // units give 141.4, or about 20.4 pixels at scale 0.144. A height of 0 keeps the previous
  // measure.
  if (Ready()) {
    const float h = labelRectTransform->rect().height;
    if (h != 0 && h != labelHeight) {
      labelHeight = h;
      thickness = h * kSqrt2;
    }
  }
  return thickness * labelScale;
}

float PeakPoint::GetLength() {
  if (Ready()) {
    const Rect r = labelRectTransform->rect();
    const Vector2 size{r.width, r.height};
    if (size.y != 0 && (size - labelSize).sqrMagnitude() >= 1e-10f) {
      labelSize = size;
      // The far corner of the turned plate lies (width + height / 2) / sqrt(2) from the middle of
      // its near short side: 300 by 100 gives 350 / 1.414, about 247.5 units before scaling.
      const float reach = size.x + size.y / 2;
      length = std::sqrt(reach * reach * 0.5f);
    }
  }
  return length * labelScale;
}

void PeakPoint::Resize() {
  if (!Ready()) return;
  // The scale comes before the text update because UpdateFontSize multiplies by labelScale. Both
  // steps run only on a change, as the layout calls this for each on-screen label in every run.
  if (UI::dpiScale != dpiScale) {
    dpiScale = UI::dpiScale;
    const float p = kPointScale * dpiScale;
    const float s = kLabelScale * dpiScale;
    point->SetLocalScale({p, p, p});
    labelRectTransform->SetLocalScale({s, s, s});
    labelScale = labelRectTransform->localScale().x;
  }
  if (Peak::maxLabelHeight != maxLabelHeight) {
    UpdateFontSize();
    maxLabelHeight = Peak::maxLabelHeight;
  }
}

// ---- texts ------------------------------------------------------------------

void PeakPoint::SetFontSize() {
  if (!Ready()) return;
  title->fontSize = Setting::fontSize;
  const int small = Mathf::FloatToInt(static_cast<float>(Setting::fontSize) * kAltitudeFontRate);
  altitude->fontSize = small;
  altitude2->fontSize = small;
  UpdateFontSize();
}

void PeakPoint::UpdateFontSize() {
  if (!Ready()) return;
  if (!peakName.empty()) {
    const int n = CountCharacters(peakName);
    const int f = title->fontSize;
    const float h = Peak::maxLabelHeight;
    const std::string& altitudeText = altitude->text;
    const int a = Setting::altitude && !altitudeText.empty()
                      ? CountCharacters(altitudeText) * altitude->fontSize + kAltitudeGap
                      : 0;
    // Each character counts as one font size wide. Ten characters at 30 with a four-digit altitude
    // at 24 need 300 + 60 + 108 = 468 units, 67.4 pixels at scale 0.144. With a limit of 60 the
    // altitude moves below, though the name alone (51.8) still fits on one line.
    wrap = static_cast<float>(n * f + kPlateMargins + a) * labelScale > h;

    const float quotient = static_cast<float>(n * f + kPlateMargins) * labelScale / h;
    // Before the first layout the limit is 0: the name stays on one line.
    const int lines = std::isfinite(quotient) ? Mathf::CeilToInt(quotient) : INT_MIN;
    // The line count stays within 1 and n, so the division below is never by zero. With a limit of
    // 20 the same name gives 51.84 / 20, rounded up to 3 lines, and (10 + 2) / 3 = 4 characters
    // each: 4, 4 and 2.
    const int d = lines < 1 ? 1 : std::min(lines, n);
    int c = (n + d - 1) / d;
    // No line is planned shorter than two characters unless the name itself has only one.
    c = c < 2 ? 2 : std::min(c, n);
    title->text = CutIntoLines(peakName, c);
  }
  // Must come last, since wrap decides which of the two altitude texts is shown.
  SetAltitude();
}

void PeakPoint::SetAltitude() {
  if (!Ready()) return;
  const bool shown = Setting::altitude && !altitude->text.empty();
  Show(altitude.get(), shown && !wrap);
  Show(altitude2.get(), shown && wrap);
}

// ---- placement and drawing -------------------------------------------------------

void PeakPoint::SetHeight(bool bottom, float distance, float cut, float targetCut, float sideways, bool forceHide) {
  if (!Ready()) return;
  isBottom = bottom;
  tall = distance;
  currentCut = cut;
  finalCut = targetCut;
  SetOffset(sideways);
  // The peak must lie beyond the row depth both now and at the end of the depth animation. With
  // tall 300, a current depth of 200 and a target of 320, the label goes at once instead of
  // shrinking to nothing on the way.
  if (tall - finalCut > 0 && tall - currentCut > 0 && !forceHide) {
    visible = true;
    // Draw order follows the order of these calls, which is why the layout places its rows from
    // back to front.
    transform()->SetAsLastSibling();
  } else {
    visible = false;
    SetOffset(0);
  }
  Set();
  SetDisplay();
}

void PeakPoint::Hide() {
  if (!Ready()) return;
  // The last tall and cut values are kept, so a former cluster member can still sink from where it
  // stood.
  visible = false;
  SetOffset(0);
  Set();
}

void PeakPoint::SetOffset(float value) {
  // lastOffset is the tween's target, not the current position. An unchanged target lets the
  // running tween finish, although the layout repeats the call each frame.
  if (value == lastOffset) return;
  offsetTween.Kill();
  offsetTween = Tween::To(
                    this, [this] { return offset; }, [this](float v) { offset = v; }, value, kOffsetSeconds)
                    .SetEase(Ease::OutQuart);
  lastOffset = value;
}

void PeakPoint::Set() {
  if (!Ready()) return;
  GameObject* plate = labelGroup->gameObject();
  // A label that sinks back from a raise keeps drawing until it is down.
  if (!visible && (heightRate <= 0 || selected)) {
    line->gameObject()->SetActive(false);
    plate->SetActive(false);
    return;
  }
  line->gameObject()->SetActive(true);
  plate->SetActive(true);
  // Bottom labels have neither slant nor raise, so both animations are cut off here before they
  // can affect the drawing.
  if (isBottom) {
    if (offset != 0) {
      offsetTween.Kill();
      offset = 0;
    }
    if (heightRate > 0) {
      heightTween.Kill();
      heightRate = 0;
    }
  }

  // Signed leader length, positive towards the user's top: tall 300 and cut 200 give 100 in the
  // top row and -100 in the bottom row.
  float x = isBottom ? currentCut - tall : tall - currentCut;
  float alpha = 1;
  // Halfway through a raise the label stands at half height with alpha 0.25. A new member whose
  // raise has not yet moved gets alpha 0, so it does not flash at full height first.
  if (heightRate > 0) {
    x *= heightRate;
    alpha = heightRate * heightRate;
  } else {
    alpha = selected ? 0 : 1;
  }
  lineGroup->alpha = alpha;
  labelGroup->alpha = alpha;

  const bool slanted = x > 0 && offset != 0;
  // An offset of 30 and a height of 40 give a leader 50 long, turned by -36.9 degrees, so that its
  // end meets the plate placed at (30, 40).
  const float leader = slanted ? std::sqrt(offset * offset + x * x) : x;
  line->sizeDelta = {kLineWidth, std::abs(leader)};
  // A size cannot point downwards, so a negative leader keeps its absolute length and is mirrored
  // by the scale.
  line->SetLocalScale({1, leader < 0 ? -1.0f : 1.0f, 1});
  line->SetLocalEulerAngles({0, 0, slanted ? -std::atan2(offset, x) * kRad2Deg : 0});

  labelRectTransform->anchoredPosition = {offset, x};
  labelRectTransform->SetLocalEulerAngles({0, 0, x > 0 ? kPlateTurn : -kPlateTurn});
  // The widget's up axis is the user's up.
  transform()->SetLocalEulerAngles({0, 0, -90.0f * static_cast<float>(UI::orientation)});
}

// ---- cluster and selection ----------------------------------------------------------

void PeakPoint::Select(bool select) {
  // The layout selects its cluster members every frame; without this return the tweens would
  // restart each time and never finish.
  if (!Ready() || select == selected) return;
  selected = select;
  Show(defaultPoint.get(), !selected);

  selectPointTween.Kill();
  // While swelling, the drawn scale differs from the rate: at rate 0.5 the dot is drawn at 2.
  // Shrinking starts from the drawn scale to avoid a jump.
  if (!select) selectPointRate = selectPoint->transform()->localScale().x;
  Show(selectPoint.get(), true);
  selectPointTween = Tween::To(
                         this, [this] { return selectPointRate; }, [this](float v) { selectPointRate = v; },
                         select ? 1.0f : 0.0f, kSelectPointSeconds)
                         .SetEase(Ease::OutQuart)
                         .OnUpdate([this] {
                           const float r = selectPointRate;
                           // A new member's dot swells to twice its size and settles; a
                           // leaving one shrinks away.
                           float s = r;
                           // Rates 0.25, 0.5, 0.75 and 1 give scales 1, 2, 1.5 and 1; both
                           // branches meet at 2.
                           if (selected) s = r < 0.5f ? 4 * r : (1 - r) * 2 + 1;
                           selectPoint->transform()->SetLocalScale({s, s, s});
                         })
                         .OnComplete([this] { Show(selectPoint.get(), selected); });

  heightTween.Kill();
  heightTween = Tween::To(
                    this, [this] { return heightRate; }, [this](float v) { heightRate = v; },
                    select ? 1.0f : 0.0f, kRaiseSeconds)
                    .SetEase(select ? Ease::OutQuart : Ease::OutCubic);
}

int PeakPoint::CanPressLabel() const {
  const float alpha = labelGroup ? labelGroup->alpha : 0;
  // Alpha is the square of the raise, so a member becomes pressable at a raise of about 0.55.
  // Other labels need full alpha, which excludes those sinking back.
  return (selected && alpha >= kPressableRaisedAlpha) || alpha >= 1 ? id : -1;
}

void PeakPoint::SelectLabel(bool select) {
  if (!Ready()) return;
  Show(border.get(), select);
  SetSelectLabelBackground();
}

void PeakPoint::SetSelectLabelBackground() {
  if (!Ready()) return;
  // Active means the peak is selected; enabled is switched off while a photo is taken. The plate
  // turns black only when the frame is really drawn.
  const bool framed = border->gameObject()->activeSelf() && border->enabled();
  label->color = framed ? Color::black() : defaultLabelColor;
}

// ---- display settings ----------------------------------------------------------------

void PeakPoint::SetDisplay() {
  if (!Ready()) return;
  bool shown = false;
  switch (Setting::setting3) {
    case 0:
    case 1:
      shown = true;
      break;
    case 2:
      shown = !isBottom;
      break;
    case 3:
      // A former member keeps its name until it has sunk completely.
      shown = !isBottom && (selected || (heightRate > 0 && heightRate < 1));
      break;
    default:
      break;
  }
  // Unmeasured, the plate would show where the layout has not put it yet.
  if (thickness == 0) shown = false;
  if (shown == lastDisplay) return;
  lastDisplay = shown;
  nameGroup->alpha = shown ? 1.0f : 0.0f;
  // A plate with an invisible name must not catch presses either.
  label->raycastTarget = shown;
}

void PeakPoint::SetInfoColor() {
  if (!Ready()) return;
  if (Setting::hundred && (hundred > 0 || smallHundred > 0)) {
    // A peak on both lists takes the small list's colour.
    const bool small = smallHundred > 0;
    const Color c = small ? smallHundredColor : hundredColor;
    for (Graphic* g : std::initializer_list<Graphic*>{defaultPoint.get(), cameraPoint.get(), lineColor.get(),
                                                      altitude.get(), altitude2.get(), title.get(), border.get()}) {
      g->color = c;
    }
    selectPoint->sprite = small ? smallHundredSelect : hundredSelect;
    return;
  }
  for (Graphic* g : std::initializer_list<Graphic*>{lineColor.get(), altitude.get(), altitude2.get(), title.get(),
                                                    border.get()}) {
    g->color = Color::white();
  }
  // Undoes an earlier list colouring, since the setting can be switched off while the label
  // exists.
  defaultPoint->color = defaultColor;
  cameraPoint->color = defaultColor;
  selectPoint->sprite = defaultSelect;
}

void PeakPoint::SetDisplayPeakPoint() {
  if (!Ready()) return;
  point->gameObject()->SetActive(Setting::displayPeak);
}

void PeakPoint::SetVisibleOnly() {
  if (!Ready()) return;
  // A photo shows the peaks, not the controls: no cluster dot, no frame.
  const bool taking = TakePicture::taking;
  // Only the enabled flags change here; the active flags belong to Select and SelectLabel, so
  // cluster and selection survive the photo.
  defaultPoint->SetEnabled(!taking);
  selectPoint->SetEnabled(!taking);
  border->SetEnabled(!taking);
  SetSelectLabelBackground();
  Show(cameraPoint.get(), taking && line->gameObject()->activeSelf());
}

}  // namespace orolume
