#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/math.h"
#include "platform/object.h"

namespace orolume {

class Detail;
class PeakPoint;
class PresentPeak;

// The peak catalogue and the incremental visibility search: each frame it
// examines the activated peaks in id order, at most 50 terrain line casts a
// frame, gives a label to each peak in clear sight and takes it from each
// peak that is not, and picks the peak the viewer stands on at each pass end.
// It also holds the selection state and the main view's back key.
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

  // The catalogue; the scene supplies the real one.
  std::vector<PeakData> data = std::vector<PeakData>(5450);
  std::map<int, PeakSite> availablePeak;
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

  // The label layout before each rendered frame, and a tap handed to it;
  // they arrive with the label layout.
  void UpdateUI() {}
  void Select(platform::Vector2 position) { (void)position; }

  // Metres by which the line of sight to peak `id` is raised above its
  // summit, at horizontal distance d with the summit dy above the viewpoint.
  static float Lift(int id, float d, float dy);
  // The horizontal radius within which peak `id` counts as the one stood on.
  static float PresentRadius(int id);

 private:
  void PassEnd();
  PeakPoint* LabelOf(int id);
};

}  // namespace orolume
