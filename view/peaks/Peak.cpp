/*
 * Decides which activated peaks carry a label and which one is selected. A visibility pass walks
 * the ids in ascending order, spread over frames by a limit on line casts, and measures from the
 * camera position stored when it began. The nearest peak the viewer practically stands on loses
 * its label and goes to presentPeak when the pass ends. Selection runs through selectId, which
 * ties the label, presentPeak and the detail panel together and outlives the label itself.
 */
#include "view/peaks/Peak.h"

#include <algorithm>
#include <cmath>

#include "frame/Setting.h"
#include "frame/UI.h"
#include "platform/services/application.h"
#include "platform/world/physics.h"
#include "view/peaks/Detail.h"
#include "view/peaks/PeakPoint.h"
#include "view/peaks/PresentPeak.h"

namespace orolume {

using namespace platform;

// -1 means no selection; no site can have that id, so look-ups with it simply fail.
int Peak::selectId = -1;

namespace {

constexpr float kPassMoveMetres = 1;
constexpr float kPresentHeightMetres = 150;
constexpr float kPresentRadiusMetres = 60;
constexpr float kPresentRadius54 = 150;    // a broad summit
constexpr float kPresentRadius1634 = 260;  // a broader one still
constexpr float kBaseLift = 25;
constexpr float kLiftRangeMetres = 5000;
constexpr float kLiftPer = 25;             // metres of height per metre of extra lift
constexpr float kLift52 = 20;              // its rounded top hides the summit from close by
constexpr float kLift52RangeMetres = 200;
constexpr float kEyeRise = 2;
constexpr float kMarkerScale = 100;
constexpr int kMainViewBackIndex = 8;

// The settings panel, in the frame layer below, has the labels re-read what
// it changed.
[[maybe_unused]] const bool kSettingsReachTheLabels = (Setting::relabel = [](const Ref<Peak>& peak) {
                                                         if (!peak) return;
                                                         peak->SetDisplayPeakPoint();
                                                         peak->SetAltitude();
                                                         peak->SetInfoColor();
                                                       },
                                                       Setting::resizeLabels = [](const Ref<Peak>& peak) {
                                                         if (peak) peak->SetFontSize();
                                                       },
                                                       true);

}  // namespace

void Peak::Update() {
  if (!availablePeak.empty()) GetVisiblePeak();

  if (UI::CanBack(kMainViewBackIndex)) {
    // Each back press undoes one step: first the selection with its detail panel, then the open
    // cluster, and only then does the app quit.
    if (SelectLabel(false, false)) return;
    if (!selectPeak.empty()) {
      // A tap that lies nowhere: the next layout empties the cluster.
      selectPoint = {0, -1};
      return;
    }
    UI::Quit();
  }
}

void Peak::SetPeakRange(int group) {
  // Only the first call registers the callback, so UpdateUI runs once per render however many
  // groups load.
  if (loadPeakIndex == 0) {
    Ref<Peak> self(this);
    Application::AddBeforeRender(this, [self] {
      if (self) self->UpdateUI();
    });
  }
  // The changed count makes the next pass run even if the camera stands still.
  ++loadPeakIndex;
  for (int i = 0; i < static_cast<int>(data.size()); ++i) {
    if (data[static_cast<std::size_t>(i)].group != group) continue;
    // A second activation of a peak would give it a second marker and label.
    if (availablePeak.count(i)) continue;
    PeakSite site;
    site.position = data[static_cast<std::size_t>(i)].location;
    if (point) {
      GameObject* marker = GameObject::Instantiate(point.get(), gameObject());
      marker->transform()->SetLocalScale({kMarkerScale, kMarkerScale, kMarkerScale});
      marker->transform()->SetPosition(site.position);
      site.hint = marker;
    }
    availablePeak.emplace(i, std::move(site));
  }
}

float Peak::PresentRadius(int id) {
  if (id == 54) return kPresentRadius54;
  if (id == 1634) return kPresentRadius1634;
  return kPresentRadiusMetres;
}

// Height above the summit at which the sight line ends, so that the summit's own ground is less
// likely to block it. A peak 500 m higher at 1000 m away gets 25 + 20 * 0.8 = 41; one at or below
// eye level, or 5000 m away or more, gets 25.
float Peak::Lift(int id, float d, float dy) {
  float lift = kBaseLift;
  if (dy > 0 && d < kLiftRangeMetres) lift = kBaseLift + (dy / kLiftPer) * (1 - d / kLiftRangeMetres);
  if (id == 52 && d < kLift52RangeMetres) lift += kLift52;
  return lift;
}

void Peak::GetVisiblePeak() {
  // Inputs are taken only between passes. A pass under way keeps its camera position and range, so
  // all its distances compare with one another.
  if (searchIndex == 0) {
    const Vector3 p = viewCamera ? viewCamera->transform()->position() : Vector3::zero();
    if (maxViewDistance == lastMaxViewDistance && Vector3::Distance(p, lastViewCameraPosition) < kPassMoveMetres &&
        loadPeakIndex == lastLoadPeakIndex) {
      return;
    }
    lastViewCameraPosition = p;
    lastMaxViewDistance = maxViewDistance;
    lastLoadPeakIndex = loadPeakIndex;
  }

  const Vector3 c = lastViewCameraPosition;
  const float range = lastMaxViewDistance;
  const int count = static_cast<int>(data.size());
  int casts = 0;
  while (searchIndex < count) {
    const int id = searchIndex;
    PeakSite* site = availablePeak.Get(id);
    if (!site) {
      ++searchIndex;
      continue;
    }
    const Vector3 r = site->position;
    const float dx = r.x - c.x;
    const float dz = r.z - c.z;
    const float d2 = dx * dx + dz * dz;
    // Out of range costs no cast, so any number of such peaks can be passed over in one frame.
    if (d2 > range * range) {
      ShowOrHide(id, *site, false);
      ++searchIndex;
      continue;
    }
    const float d = std::sqrt(d2);
    const float dy = r.y - c.y;
    // minDistance is 0 at the start of a pass, so the first candidate is accepted by the id test;
    // after that only a strictly nearer one replaces it.
    if (std::abs(dy) <= kPresentHeightMetres && d <= PresentRadius(id) &&
        (minDistancePeak < 0 || d < minDistance)) {
      minDistancePeak = id;
      minDistance = d;
      // Say peak 10 at 40 m gave up its label and peak 20 turns up at 30 m: 10 is no longer the
      // nearest and gets its label back. minDistancePeak must already hold 20, or ShowOrHide would
      // hide 10 again.
      if (minDistanceHiddenPeak >= 0) {
        const int former = minDistanceHiddenPeak;
        minDistanceHiddenPeak = -1;
        ShowOrHidePeak(former, true);
      }
    }
    const float lift = Lift(id, d, dy);
    const bool blocked = Physics::Linecast({c.x, c.y + kEyeRise, c.z}, {r.x, r.y + lift, r.z}, layerMask);
    ++casts;
    ShowOrHide(id, *site, !blocked);
    ++searchIndex;
    // The index has already moved on, so the next frame resumes with the following peak.
    if (casts == kCastsPerFrame) break;
  }
  if (searchIndex >= count) PassEnd();
  // Labels that come and go leave the order as it was, so most steps have
  // nothing to sort.
  if (!std::is_sorted(visiblePeak.begin(), visiblePeak.end())) std::sort(visiblePeak.begin(), visiblePeak.end());
}

// Hands over the result before clearing it; -1 with null tells presentPeak that no peak is near
// enough.
void Peak::PassEnd() {
  searchIndex = 0;
  if (presentPeak) {
    if (minDistancePeak >= 0) {
      presentPeak->SetInfo(minDistancePeak, &data[static_cast<std::size_t>(minDistancePeak)]);
    } else {
      presentPeak->SetInfo(-1, nullptr);
    }
  }
  minDistance = 0;
  minDistancePeak = -1;
  minDistanceHiddenPeak = -1;
}

void Peak::ShowOrHidePeak(int i, bool show) {
  if (PeakSite* site = availablePeak.Get(i)) ShowOrHide(i, *site, show);
}

void Peak::ShowOrHide(int i, PeakSite& site, bool show) {
  // Reached only by a peak with a clear sight line, so the one remembered here is fit to be shown
  // again. Falling through to the hiding branch also removes a label left from an earlier pass.
  if (show && i == minDistancePeak) {
    // The present peak never keeps a label in the pass that picked it.
    minDistanceHiddenPeak = i;
    show = false;
  }
  if (show) {
    // A peak that already has its label stops here, which keeps its id from entering visiblePeak
    // twice.
    if (site.point || !peakPoint) return;
    GameObject* label = GameObject::Instantiate(peakPoint.get(), canvas.get());
    PeakPoint* widget = label->GetComponent<PeakPoint>();
    site.point = widget;
    if (widget) widget->SetInfo(i, data[static_cast<std::size_t>(i)]);
    // A selected peak whose label went away and came back is marked again. site.point must be set
    // by now, since SelectLabel finds the label through it.
    if (i == selectId) SelectLabel(true, false);
    label->SetActive(false);
    visiblePeak.push_back(i);
    return;
  }
  if (!site.point) return;
  Destroy(site.point->gameObject());
  site.point = nullptr;
  visiblePeak.erase(std::remove(visiblePeak.begin(), visiblePeak.end(), i), visiblePeak.end());
}

PeakPoint* Peak::LabelOf(int id) {
  const PeakSite* site = availablePeak.Get(id);
  return site ? site->point.get() : nullptr;
}

// With select true, only marks the label of selectId. With select false it clears the selection,
// and show tells whether another follows: true leaves the detail panel open for the next peak,
// false closes it. Returns false when nothing is selected.
bool Peak::SelectLabel(bool select, bool show) {
  if (!availablePeak.count(selectId)) return false;
  if (PeakPoint* label = LabelOf(selectId)) label->SelectLabel(select);
  if (select) return true;
  selectId = -1;
  if (!show) {
    if (detail) detail->Close();
    if (presentPeak) presentPeak->CheckSelect(false);
  }
  return true;
}

bool Peak::CheckSelectLabel() {
  if (!availablePeak.count(pressId)) return false;
  // A peak without a label can still be chosen if it is the present peak.
  if (!LabelOf(pressId) && pressId != PresentPeak::id) return false;
  if (pressId == selectId) return true;
  // Must run before selectId changes, because it unmarks the label of the old id.
  SelectLabel(false, true);
  selectId = pressId;
  if (PeakPoint* label = LabelOf(selectId)) label->SelectLabel(true);
  if (detail) {
    // Does nothing if the panel is already open, so moving from one peak to another just refills
    // it.
    detail->Open();
    detail->Set(data[static_cast<std::size_t>(selectId)]);
  }
  if (presentPeak) presentPeak->CheckSelect(false);
  return true;
}

// The operation must not add or remove labels, as that would change visiblePeak during the loop.
void Peak::ForEachLabel(void (PeakPoint::*operation)()) {
  for (int id : visiblePeak) {
    if (PeakPoint* label = LabelOf(id)) (label->*operation)();
  }
}

void Peak::SetAltitude() {
  ForEachLabel(&PeakPoint::SetAltitude);
  if (presentPeak) presentPeak->SetAltitude();
}

void Peak::SetInfoColor() {
  ForEachLabel(&PeakPoint::SetInfoColor);
  if (presentPeak) presentPeak->SetInfoColor();
}

void Peak::SetFontSize() {
  ForEachLabel(&PeakPoint::SetFontSize);
  if (presentPeak) presentPeak->SetFontSize();
}

void Peak::SetDisplayPeakPoint() { ForEachLabel(&PeakPoint::SetDisplayPeakPoint); }

void Peak::SetVisibleOnly() { ForEachLabel(&PeakPoint::SetVisibleOnly); }

}  // namespace orolume
