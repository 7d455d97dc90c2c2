// The label layout of Peak: before each rendered frame, every labelled peak is
// projected and its label placed in the top row, the bottom row or neither;
// a tap that selected nothing gathers the tap cluster.
#include <algorithm>
#include <cmath>

#include "frame/Footer.h"
#include "frame/Header.h"
#include "frame/Setting.h"
#include "frame/UI.h"
#include "platform/core/tween.h"
#include "platform/ui/rect_transform.h"
#include "view/control/CompassBar.h"
#include "view/peaks/Peak.h"
#include "view/peaks/PeakPoint.h"
#include "view/peaks/PresentPeak.h"

namespace orolume {

using namespace platform;

namespace {

constexpr float kMaxLabelShare = 0.4f;   // of the free length, before a name wraps
constexpr float kRowDepthShare = 0.25f;  // of the free length, the rows' least depth
constexpr float kMarginScale = 0.144f;
constexpr float kTapReach = 15;          // density units
constexpr std::size_t kClusterSize = 10;
constexpr float kDepthSeconds = 1;

}  // namespace

// Position along the row: the rows run along screen x in portrait and along screen y in landscape.
float Peak::RowCoordinate(const PeakSite& site, bool landscape) { return landscape ? site.site.y : site.site.x; }

float Peak::GetTopDist(Vector2 site, bool isBottom) const {
  const float w = UI::width;
  const float h = UI::height;
  float top = 0;
  float bottom = 0;
  // GetPeakSite stores y relative to the top edge, so it is negative on screen. In portrait at
  // height 2000, y = -500 is 500 from the top and 1500 from the bottom; flip swaps the two.
  if (!UI::landscape) {
    top = UI::flip ? h + site.y : -site.y;
    bottom = UI::flip ? -site.y : h + site.y;
  } else {
    top = UI::flip ? site.x : w - site.x;
    bottom = UI::flip ? w - site.x : site.x;
  }
  return isBottom ? bottom : top;
}

bool Peak::CheckOverlap(const std::vector<PeakSite*>& displayPeak, const PeakSite& checkPeak, bool landscape,
                        float gap) {
  const float a = RowCoordinate(checkPeak, landscape);
  for (const PeakSite* p : displayPeak) {
    // Widths 20 and 30 with a gap of 2 need centres at least 27 apart; exactly 27 is accepted.
    if (std::abs(RowCoordinate(*p, landscape) - a) < gap + (p->width + checkPeak.width) / 2) return true;
  }
  return false;
}

bool Peak::GetPeakSite(PeakSite& site, float edgeX, float edgeY, Vector3& projected) {
  PeakPoint* label = site.point.get();
  if (!label || !viewCamera) return false;
  const Vector3 s = viewCamera->WorldToScreenPoint(site.position);
  const float w = UI::width;
  const float h = UI::height;
  // A point behind the camera can still project into the screen, hence the test on z. Written as a
  // negated whole, the condition also turns away NaN coordinates.
  if (!(s.z > 0 && -edgeX < s.x && s.x < w + edgeX && -edgeY < s.y && s.y < h + edgeY)) {
    label->gameObject()->SetActive(false);
    return false;
  }
  label->gameObject()->SetActive(true);
  // The measure below depends on the label's scale, so Resize has to run first.
  label->Resize();
  if (auto* rect = dynamic_cast<RectTransform*>(label->transform())) rect->anchoredPosition = {s.x, s.y - h};
  site.site = {s.x, s.y - h};
  site.width = label->GetThickness();
  // The caller gets the unshifted screen point, which is what a tap is compared with; site.site
  // has the height subtracted.
  projected = s;
  return true;
}

void Peak::UpdateUI() {
  const bool landscape = UI::landscape;
  const bool flip = UI::flip;
  const float length = landscape ? UI::width : UI::height;
  float lableTop = 0;
  float lableBottom = 0;
  if (landscape) {
    lableTop = CompassBar::landscapeHeight;
    lableBottom = PresentPeak::landscapeHeight;
  } else {
    const float footer = Footer::height + PresentPeak::portraitHeight;
    lableTop = flip ? footer : Header::height;
    lableBottom = flip ? Header::height : footer;
  }
  const float free = length - lableTop - lableBottom;
  // Set before any label is resized, so that this run already wraps names to the new limit. The
  // floor of 1 keeps the limit positive when the bars leave no room.
  maxLabelHeight = std::max(1.0f, kMaxLabelShare * free);
  const float margin = static_cast<float>(Setting::fontSize * 13 + 60) * kMarginScale * UI::dpiScale;
  // The margin extends the screen only along the row, so a label whose dot is just past the side
  // edge does not vanish at once.
  const float edgeX = landscape ? 0 : margin;
  const float edgeY = landscape ? margin : 0;
  const float labelGap = UI::dpiScale;

  std::vector<PeakSite*> displayPeakTop;
  std::vector<PeakSite*> displayPeakBottom;
  std::vector<PeakSite*> displaySelectPeak;
  float maxTopLength = 0;
  float maxBottomLength = 0;

  // Cluster: members side by side, each the gap plus two half widths apart.
  std::vector<float> selectPeakSite;
  float maxSelectPeakSite = 0;
  float lastPeakThickness = 0;
  float halfStartPeakThickness = -1;
  float halfEndPeakThickness = 0;
  // The cluster is measured before the rows because they must keep clear of it. Members off screen
  // are skipped for this frame but stay in selectPeak.
  for (int id : selectPeak) {
    auto it = availablePeak.find(id);
    if (it == availablePeak.end() || !it->second.point) continue;
    PeakSite& site = it->second;
    Vector3 projected;
    if (!GetPeakSite(site, edgeX, edgeY, projected)) continue;
    const float w = site.width;
    maxTopLength = std::max(maxTopLength, site.point->GetLength() + lableTop);
    // Widths 20, 30 and 20 with a gap of 2 put the members at 0, 27 and 54, so the span is 54. The
    // first member adds nothing.
    if (lastPeakThickness > 0) maxSelectPeakSite += labelGap + (lastPeakThickness + w) / 2;
    selectPeakSite.push_back(maxSelectPeakSite);
    lastPeakThickness = w;
    displaySelectPeak.push_back(&site);
    site.point->Select(true);
    if (halfStartPeakThickness < 0) halfStartPeakThickness = w / 2;
    halfEndPeakThickness = w / 2;
  }
  const float span = maxSelectPeakSite;
  const float middle =
      displaySelectPeak.empty()
          ? 0
          : (RowCoordinate(*displaySelectPeak.front(), landscape) + RowCoordinate(*displaySelectPeak.back(), landscape)) / 2;
  // Members are ordered by the user's rightward direction, which runs against the row coordinate
  // in flipped portrait and unflipped landscape. There the first member is at the high end, so the
  // half widths swap.
  const bool reversed = landscape != flip;  // the cluster runs against the row axis
  const float halfLow = reversed ? halfEndPeakThickness : halfStartPeakThickness;
  const float halfHigh = reversed ? halfStartPeakThickness : halfEndPeakThickness;

  // Rows, in id priority.
  const bool tapPending = selectPoint.x >= 0 && selectPoint.y >= 0;
  const float tapReach = kTapReach * UI::dpiScale;
  std::vector<SelectPeak> select;
  for (int id : visiblePeak) {
    auto it = availablePeak.find(id);
    if (it == availablePeak.end() || !it->second.point) continue;
    PeakSite& site = it->second;
    Vector3 p;
    if (!GetPeakSite(site, edgeX, edgeY, p)) continue;
    const float a = RowCoordinate(site, landscape);
    const float w = site.width;
    if (tapPending) {
      const float dx = p.x - selectPoint.x;
      const float dy = p.y - selectPoint.y;
      const float distance = std::sqrt(dx * dx + dy * dy);
      if (distance <= tapReach) {
        // Turns the screen position into one that grows to the user's right; the sign changes in
        // the same cases as for reversed.
        float k = landscape ? -p.y : p.x;
        if (flip) k = -k;
        select.push_back({id, k, distance});
      }
    }
    // Comes after the tap test, so a current member can be gathered again by a new tap, but it
    // takes no place in a row.
    if (std::find(selectPeak.begin(), selectPeak.end(), id) != selectPeak.end()) continue;
    bool refused = false;
    if (!displaySelectPeak.empty()) {
      // With middle 500, span 54, end halves of 10, width 20 and gap 2, centres between 451 and
      // 549 are refused. This bars only the top row; the label may still go to the bottom one.
      const float lo = middle - span / 2 - halfLow - w / 2 - labelGap;
      const float hi = middle + span / 2 + halfHigh + w / 2 + labelGap;
      refused = lo < a && a < hi;
    }
    // Earlier ids keep their place: a later label that collides tries the bottom row and is hidden
    // if that is taken too.
    if (!refused && !CheckOverlap(displayPeakTop, site, landscape, labelGap)) {
      displayPeakTop.push_back(&site);
      maxTopLength = std::max(maxTopLength, site.point->GetLength() + lableTop);
    } else if (!CheckOverlap(displayPeakBottom, site, landscape, labelGap)) {
      displayPeakBottom.push_back(&site);
      maxBottomLength = std::max(maxBottomLength, site.point->GetLength() + lableBottom);
    } else {
      site.point->Hide();
    }
  }

  // Row depths follow their content over a second; the first frame jumps.
  const float least = kRowDepthShare * free;
  const float topTarget = std::max(maxTopLength, lableTop + least);
  const float bottomTarget = std::max(maxBottomLength, lableBottom + least);
  AnimateDepth(topDistValue, lastTopDist, topTween, topTarget);
  AnimateDepth(bottomDistValue, lastBottomDist, bottomTween, bottomTarget);

  // Later placements come to the front: cluster over top row over bottom row.
  for (PeakSite* site : displayPeakBottom) {
    // A row so deep that it reaches the opposite bar is hidden: length 2000, target 1750 and width
    // 40 leave 240, which is less than a bar of 250.
    site->point->SetHeight(true, GetTopDist(site->site, true), bottomDistValue, bottomTarget, 0,
                           length - bottomTarget - site->width / 4 < lableTop);
  }
  for (PeakSite* site : displayPeakTop) {
    site->point->SetHeight(false, GetTopDist(site->site, false), topDistValue, topTarget, 0,
                           length - topTarget - site->width / 4 < lableBottom);
  }
  for (std::size_t i = 0; i < displaySelectPeak.size(); ++i) {
    PeakSite* site = displaySelectPeak[i];
    const float a = RowCoordinate(*site, landscape);
    // With middle 500 and span 54, the slots are 473, 500 and 527. A member at 480 bound for 473
    // gets offset -7; on a reversed axis the sign flips, because the label draws offsets in the
    // user's direction.
    const float slot = reversed ? middle + span / 2 - selectPeakSite[i] : middle - span / 2 + selectPeakSite[i];
    const float offset = reversed ? a - slot : slot - a;
    site->point->SetHeight(false, GetTopDist(site->site, false), topDistValue, topTarget, offset,
                           length - topTarget - site->width / 4 < lableBottom);
  }

  // Handled after placement, so the new cluster appears in the next run. A tap with no peak in
  // reach just dissolves the old one.
  if (selectPoint.x >= 0) {
    for (int id : selectPeak) {
      auto it = availablePeak.find(id);
      if (it != availablePeak.end() && it->second.point) it->second.point->Select(false);
    }
    selectPeak.clear();
    selectPoint = {-1, -1};
    // Nearest first to choose whom to keep, then left to right for the slots. Stable sorting
    // leaves equal distances in visiblePeak order.
    std::stable_sort(select.begin(), select.end(),
                     [](const SelectPeak& x, const SelectPeak& y) { return x.distance < y.distance; });
    if (select.size() > kClusterSize) select.resize(kClusterSize);
    std::stable_sort(select.begin(), select.end(), [](const SelectPeak& x, const SelectPeak& y) { return x.site < y.site; });
    for (const SelectPeak& s : select) selectPeak.push_back(s.index);
  }
}

void Peak::AnimateDepth(float& current, float& last, Tween& tween, float target) {
  // A negative last marks the first run; the depth is set directly and the next test returns
  // without a tween.
  if (last < 0) {
    current = target;
    last = target;
  }
  if (last == target) return;
  // A changed target starts a new tween from the depth reached so far; the old one must stop, or
  // both would write the same value.
  tween.Kill();
  float* value = &current;
  tween = Tween::To(
              this, [value] { return *value; }, [value](float v) { *value = v; }, target, kDepthSeconds)
              .SetEase(Ease::OutQuart);
  last = target;
}

}  // namespace orolume
