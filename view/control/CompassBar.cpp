/*
 * Draws a compass strip by projecting points on a large circle through the view camera, and reads
 * the heading from the mark nearest the strip's middle. Start clones one mark per step and the 16
 * names, then hooks UpdateUI into the before-render callback. Update handles what changes slowly:
 * the text size once it can be measured, the edge the strip lies on, and its visibility. Each
 * UpdateUI takes one SiteFrame snapshot, sends every mark and name through SetSite with it, and
 * lets a HeadingPass watch the marks in order.
 */
#include "view/control/CompassBar.h"

#include <cmath>
#include <numbers>
#include <string>

#include "frame/Header.h"
#include "frame/Setting.h"
#include "frame/UI.h"
#include "platform/core/text.h"
#include "platform/services/application.h"
#include "platform/services/screen.h"

namespace orolume {

using namespace platform;

float CompassBar::height = 0;
float CompassBar::landscapeHeight = 0;

const char* const CompassBar::kNameTexts[kNames] = {
    "北", "北北東", "東北", "東北東", "東", "東南東", "東南", "南南東",
    "南", "南南西", "西南", "西南西", "西", "西北西", "西北", "北北西",
};

namespace {

constexpr float kRadius = 10000;  // metres from the compass parent to every mark
constexpr float kThicknessUnits = 6;
constexpr float kPointerStretch = 1.05f;
constexpr float kBackgroundHeights = 6;
constexpr float kHalfTickShare = 0.75f;
constexpr float kMinorTickShare = 0.5f;
constexpr float kMarkEdge = 1;  // pixels beyond either end where a mark still shows
constexpr float kLandscapeRotation = -90;
constexpr float kLandscapeFlipRotation = 90;
// The view pitch bands, in degrees, in which the strip hides.
constexpr float kHideDownFrom = 45, kHideDownTo = 135;
constexpr float kHideUpFrom = 225, kHideUpTo = 315;

// Step 0 lies on +z and the steps turn towards +x: step 90 of 360 gives about (10000, 0, 0). Name
// 4 of 16 gives the same point, so 東 sits exactly on mark 90.
Vector3 OnCircle(int step, int steps) {
  const double a = 2 * std::numbers::pi * step / steps;
  return {static_cast<float>(kRadius * std::sin(a)), 0, static_cast<float>(kRadius * std::cos(a))};
}

float TanDegrees(float degrees) { return std::tan(degrees * Mathf::kDeg2Rad); }

void Show(RectTransform* rect, bool show) {
  if (rect) rect->gameObject()->SetActive(show);
}

}  // namespace

const bool* CompassBar::trackingOpen = nullptr;

void CompassBar::Start() {
  rectTransform = dynamic_cast<RectTransform*>(transform());
  canvasGroup = GetComponent<CanvasGroup>();

  site.resize(static_cast<std::size_t>(count));
  scaleList.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    // The point is stored even when no mark can be cloned, and the mark's slot then stays null.
    // Index i therefore keeps meaning the same step in both lists.
    site[static_cast<std::size_t>(i)] = OnCircle(i, count);
    if (!scale) continue;
    GameObject* mark = GameObject::Instantiate(scale.get(), gameObject());
    if (!mark) continue;
    mark->SetActive(true);
    scaleList[static_cast<std::size_t>(i)] = dynamic_cast<RectTransform*>(mark->transform());
    if (i % 10 == 0) continue;
    if (Transform* tick = mark->transform()->Find("Scale")) {
      // Marks 0, 10, 20 keep the template's full tick, 5 and 15 get 0.75 of it, and the rest, such
      // as 7, get half.
      const float share = i % 5 == 0 ? kHalfTickShare : kMinorTickShare;
      tick->SetLocalScale({1, share, 1});
    }
  }

  scaleNameSite.resize(kNames);
  scaleName.resize(kNames);
  for (int k = 0; k < kNames; ++k) {
    scaleNameSite[static_cast<std::size_t>(k)] = OnCircle(k, kNames);
    if (!scaleText) continue;
    GameObject* name = GameObject::Instantiate(scaleText.get(), gameObject());
    if (!name) continue;
    name->SetActive(true);
    scaleName[static_cast<std::size_t>(k)] = dynamic_cast<RectTransform*>(name->transform());
    if (Transform* label = name->transform()->Find("Text")) {
      if (auto* words = label->GetComponent<Text>()) words->text = kNameTexts[k];
    }
  }

  Ref<CompassBar> self(this);
  Application::AddBeforeRender(this, [self] {
    if (self) self->UpdateUI();
  });
}

void CompassBar::Update() {
  // The names scale by the measured template, which has no size until the
  // first layout pass.
  if (!alreadyResizeText && baseText && baseText->rect().width > 0) {
    alreadyResizeText = true;
    Resize();
  }
  RectTransform* rect = rectTransform.get();
  if (alreadyResizeText && rect) {
    const bool portrait = !UI::landscape;
    // landscape starts at -1, which equals neither 0 nor 1, so the first measured frame always
    // runs this layout.
    if (static_cast<int>(UI::landscape) != landscape || UI::flip != flip) {
      landscape = UI::landscape ? 1 : 0;
      flip = UI::flip;
      Transform* bar = header ? header->transform() : nullptr;
      if (bar && bar->parent() == rect->parent()) {
        // Portrait puts the strip just after the header, landscape just before it. With the strip
        // at 2 and the header at 5, removal moves the header to 4: index 5 then lands after it,
        // while index 4 pushes it back to 5. The indices only compare because both share a parent.
        const int at = bar->GetSiblingIndex();
        const bool before = rect->GetSiblingIndex() < at;
        // Taking the strip out first moves the header up by one when the strip lay before it.
        if (portrait) {
          rect->SetSiblingIndex(before ? at : at + 1);
        } else {
          rect->SetSiblingIndex(before ? at - 1 : at);
        }
      }
      if (background) background->sizeDelta = {background->sizeDelta.x, portrait ? 0 : kBackgroundHeights * height};
      Show(line.get(), portrait);
      Show(arrow.get(), portrait);
      Show(pointerH.get(), !portrait);
      const float angle = portrait ? 0 : (UI::flip ? kLandscapeFlipRotation : kLandscapeRotation);
      rect->SetLocalEulerAngles({0, 0, angle});
    }
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    // The screen's width and height do not swap in landscape; the strip itself is turned and takes
    // the height as its length. Unflipped, it starts at the top of the right edge and runs down;
    // flipped, it starts at the bottom of the left edge and runs up.
    const float x0 = UI::landscape && !UI::flip ? w : 0;
    float y0 = -Header::navHeight;
    if (UI::landscape) y0 = UI::flip ? -h : 0;
    rect->anchoredPosition = {x0, y0};
    rect->sizeDelta = {UI::landscape ? h : w, thickness};
  }

  if (canvasGroup) {
    // The bands expect angles from 0 to 360, so looking up by 60 degrees reads as 300 and hides
    // the strip, as 60 does. Only the alpha changes: UpdateUI goes on and the heading stays
    // current.
    const float pitch = viewCamera ? viewCamera->transform()->eulerAngles().x : 0;
    const bool steep = (pitch > kHideDownFrom && pitch < kHideDownTo) || (pitch > kHideUpFrom && pitch < kHideUpTo);
    canvasGroup->alpha = Setting::displayCompass && !(trackingOpen && *trackingOpen) && !steep ? 1 : 0;
  }
}

void CompassBar::Resize() {
  // Thickness and height are set before the early return, so the strip has a published height even
  // while the text is unmeasured. A density of 3 gives 18 and 36 pixels.
  thickness = kThicknessUnits * UI::dpiScale;
  height = 2 * thickness;
  if (pointerH) pointerH->sizeDelta = {0, 2 * thickness * kPointerStretch};
  if (!alreadyResizeText || !baseText) return;
  const Rect base = baseText->rect();
  // Scales the text to the strip's thickness: a template 40 high and 200 wide at thickness 18
  // gives s = 0.45 and edgeX = 45, half a scaled name.
  const float s = base.height > 0 ? thickness / base.height : 0;
  const Vector3 scaled{s, s, 1};
  for (const Ref<RectTransform>& name : scaleName) {
    if (name) name->SetLocalScale(scaled);
  }
  if (arrow) arrow->SetLocalScale(scaled);
  if (degree) degree->SetLocalScale(scaled);
  edgeX = s * base.width / 2;
  landscapeHeight = (pointerH ? pointerH->rect().height : 0) + s * (degree ? degree->rect().height : 0);
}

float CompassBar::StripLength() const {
  return static_cast<float>(UI::landscape ? Screen::height() : Screen::width());
}

void CompassBar::UpdateUI() {
  HeadingPass pass;
  pass.marks = count;
  const float centre = StripLength() / 2;
  int index = 0;
  // The callback reads index by reference, so it sees the loop's current value while SetSite runs.
  const std::function<void(bool, float)> step = [&pass, &index, centre](bool inFront, float x) {
    pass.Step(index, inFront, x, centre);
  };
  // Nothing moves the camera or the circle while the marks are placed.
  const SiteFrame frame = MakeSiteFrame();
  // Mark 0 comes again last, so the pair 359, 0 is looked at too.
  for (index = 0; index <= count; ++index) {
    const auto mark = static_cast<std::size_t>(index % count);
    // site is resized together with scaleList, so this one test covers both.
    if (mark >= scaleList.size()) break;
    SetSite(frame, scaleList[mark].get(), site[mark], kMarkEdge, step);
  }
  const std::function<void(bool, float)> noCallback;
  // When no pair of marks spans the centre, the previous heading and its text stay.
  if (pass.found) {
    heading = pass.heading;
    const std::string words = IntText(heading);
    if (text) text->text = words;
    if (textH) textH->text = words;
  }
  for (std::size_t k = 0; k < scaleName.size(); ++k) {
    SetSite(frame, scaleName[k].get(), scaleNameSite[k], edgeX, noCallback);
  }
}

void CompassBar::SetSite(RectTransform* obj, Vector3 position, float edge,
                         const std::function<void(bool, float)>& callback) {
  if (!obj || !compassPoint || !viewCamera) return;
  SetSite(MakeSiteFrame(), obj, position, edge, callback);
}

CompassBar::SiteFrame CompassBar::MakeSiteFrame() const {
  SiteFrame frame;
  if (viewCamera) frame.projection = viewCamera->screenProjection();
  if (compassPoint) {
    if (const Transform* parent = compassPoint->parent()) {
      frame.circleHasParent = true;
      frame.circleToWorld = parent->localToWorldMatrix();
    }
  }
  // The slope is zero when the roll matches the strip's edge: 0 in portrait, 90 in landscape, -90
  // when flipped.
  const float r = arCamera ? arCamera->localEulerAngles().z : 0;
  if (!UI::landscape) {
    frame.slope = TanDegrees(r);
  } else if (UI::flip) {
    frame.slope = TanDegrees(r + 90);
  } else {
    frame.slope = TanDegrees(r - 90);
  }
  frame.width = static_cast<float>(Screen::width());
  frame.height = static_cast<float>(Screen::height());
  frame.length = StripLength();
  return frame;
}

void CompassBar::SetSite(const SiteFrame& frame, RectTransform* obj, Vector3 position, float edge,
                         const std::function<void(bool, float)>& callback) {
  if (!obj || !compassPoint || !viewCamera) return;
  compassPoint->SetLocalPosition(position);
  // The projection uses the snapshot's matrix, not compassPoint, which is merely left at the last
  // point placed. Without a parent, local and world positions are the same.
  const Vector3 world = frame.circleHasParent ? frame.circleToWorld.MultiplyPoint3x4(position) : position;
  const Vector3 p = frame.projection.WorldToScreenPoint(world);
  // A point behind the camera would project to a mirrored place on the screen, so it is hidden and
  // reported as not in front.
  if (p.z <= 0) {
    obj->gameObject()->SetActive(false);
    if (callback) callback(false, 0);
    return;
  }
  const float w = frame.width;
  const float h = frame.height;
  float x = 0;
  if (!UI::landscape) {
    // Slides the point to the strip along the rolled vertical. At a roll of 10 degrees, a point
    // 500 pixels below the strip shifts by 500 · tan 10°, about 88 pixels. The landscape cases do
    // the same with the distance to their side edge.
    x = p.x + frame.slope * (h - p.y - Header::navHeight);
  } else if (UI::flip) {
    x = p.y + p.x * frame.slope;
  } else {
    x = (h - p.y) + frame.slope * (w - p.x);
  }
  if (x >= -edge && x <= frame.length + edge) {
    obj->gameObject()->SetActive(true);
    obj->anchoredPosition = {x, 0};
  } else {
    obj->gameObject()->SetActive(false);
  }
  // Hidden marks beyond the ends report x too, since the two marks around the centre may both lie
  // off the strip when they are far apart.
  if (callback) callback(true, x);
}

// Looks for the first two neighbouring marks with the centre between them, in either direction.
// With the centre at 540, mark 90 at 530 and mark 91 at 545, the heading is 91. The last pair has
// i = 360, which becomes 0 or, if mark 359 is nearer, 359.
void CompassBar::HeadingPass::Step(int i, bool inFront, float x, float centre) {
  if (found) return;
  if (!inFront) {
    // Breaks the pair, so marks on either side of a gap behind the camera are not compared.
    previousInFront = false;
    return;
  }
  if (previousInFront && ((x <= centre && centre <= previous) || (x >= centre && centre >= previous))) {
    // Ties go to the later mark.
    heading = std::abs(x - centre) > std::abs(previous - centre) ? i - 1 : i % marks;
    found = true;
    return;
  }
  previous = x;
  previousInFront = true;
}

}  // namespace orolume
