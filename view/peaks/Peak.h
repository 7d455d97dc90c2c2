#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/tween.h"
#include "platform/render/camera.h"
#include "view/peaks/IdTable.h"

namespace orolume {

class Detail;
class PeakPoint;
class PresentPeak;

// The peak catalogue and the incremental visibility search: each frame it
// examines the activated peaks in id order, at most 50 terrain line casts a
// frame, gives a label to each peak in clear sight and takes it from each
// peak that is not, and picks the peak the viewer stands on at each pass end.
// It also holds the selection state and the main view's back key. The label
// layout is in Peak_layout.cpp.
class Peak : public platform::Component {
 public:
  // One catalogue entry; its index is the peak's id everywhere.
  struct PeakData {
    std::string name;
    double lat = 0;
    double lon = 0;
    float ele = 0;
    int hundred = 0;
    int smallHundred = 0;
    int group = 0;
    platform::Vector3 location;  // the summit in scene coordinates
  };

  // A tap candidate of one layout run.
  struct SelectPeak {
    int index;
    float site;      // along the user's rightward direction
    float distance;  // pixels from the tap
  };

  // An activated peak.
  struct PeakSite {
    platform::Vector3 position;
    platform::Vector2 site;  // the label's place on screen, written by the layout
    float width = 0;         // the label's extent along its row, written by the layout
    platform::Ref<platform::GameObject> hint;
    platform::Ref<PeakPoint> point;
  };

  static constexpr int kCastsPerFrame = 50;
  static constexpr int kLayerMask = 1 << 8;

  // The selected peak, whose detail panel is open.
  static int selectId;
  static float maxLabelHeight;  // how long a name plate may grow before its name wraps, pixels

  // The catalogue; the scene supplies the real one.
  std::vector<PeakData> data = std::vector<PeakData>(5450);
  // Why `data` holds no real catalogue (a refused file, a missing world
  // folder); none once the scene's catalogue has loaded. The empty slots
  // above are not a catalogue.
  std::optional<std::string> catalogueError = std::string("no catalogue loaded");
  IdTable<PeakSite> availablePeak;
  int loadPeakIndex = 0;
  int lastLoadPeakIndex = 0;
  platform::Vector3 lastViewCameraPosition{0, -1000000, 0};
  float maxViewDistance = 100000;
  float lastMaxViewDistance = 0;
  int searchIndex = 0;
  std::vector<int> visiblePeak;
  int layerMask = kLayerMask;
  int minDistancePeak = -1;
  float minDistance = 0;
  int minDistanceHiddenPeak = -1;

  // The two rows' animated depths from the user's top and bottom edges.
  float topDistValue = 0;
  float bottomDistValue = 0;
  float lastTopDist = -1;
  float lastBottomDist = -1;
  platform::Tween topTween;
  platform::Tween bottomTween;

  int pressId = -1;
  platform::Vector2 selectPoint{-1, -1};
  std::vector<int> selectPeak;

  // Scene references.
  platform::Ref<platform::Camera> viewCamera;
  platform::Ref<platform::GameObject> peakPoint;  // label template
  platform::Ref<platform::GameObject> canvas;     // parent of the labels
  platform::Ref<platform::GameObject> point;      // optional marker template
  platform::Ref<PresentPeak> presentPeak;
  platform::Ref<Detail> detail;

  void Update() override;

  void SetPeakRange(int group);
  void GetVisiblePeak();
  void ShowOrHidePeak(int i, bool show);
  void PressLabel(int id) { pressId = id; }
  bool CheckSelectLabel();
  bool SelectLabel(bool select, bool show);

  // Display settings, handed on to the labels and the bar.
  void SetAltitude();
  void SetInfoColor();
  void SetFontSize();
  void SetDisplayPeakPoint();
  void SetVisibleOnly();

  // The label layout, before each rendered frame.
  void UpdateUI();
  // A tap for the next layout to turn into the tap cluster.
  void Select(platform::Vector2 position) { selectPoint = position; }
  // Distance of a label's place to the user's top (or bottom) edge.
  float GetTopDist(platform::Vector2 site, bool isBottom) const;

  // Metres by which the line of sight to peak `id` is raised above its
  // summit, at horizontal distance d with the summit dy above the viewpoint.
  static float Lift(int id, float d, float dy);
  // The horizontal radius within which peak `id` counts as the one stood on.
  static float PresentRadius(int id);

 private:
  void PassEnd();
  // ShowOrHidePeak for a record already found.
  void ShowOrHide(int i, PeakSite& site, bool show);
  static float RowCoordinate(const PeakSite& site, bool landscape);
  static bool CheckOverlap(const std::vector<PeakSite*>& displayPeak, const PeakSite& checkPeak, bool landscape,
                           float gap);
  bool GetPeakSite(PeakSite& site, float edgeX, float edgeY, platform::Vector3& projected);
  void AnimateDepth(float& current, float& last, platform::Tween& tween, float target);
  PeakPoint* LabelOf(int id);
  void ForEachLabel(void (PeakPoint::*operation)());
};

}  // namespace orolume
