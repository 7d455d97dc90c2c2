#pragma once
#include <array>
#include <climits>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/tween.h"
#include "platform/render/camera.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "view/peaks/Peak.h"

namespace orolume {

// The record of the selected peak: name, altitude, distance, list number and
// coordinates, with the name and the coordinates rows copying themselves to
// the clipboard on a tap. The selection opens, fills and closes it; the view
// controller routes presses on its rows here.
class Detail : public platform::Component {
 public:
  static constexpr int kRows = 4;  // altitude, distance, list number, coordinates

  static bool open;

  // Scene references.
  platform::Ref<platform::Camera> viewCamera;  // the viewer's eye for the distance
  platform::Ref<platform::Text> peakName;
  platform::Ref<platform::Image> peakNameImage;  // highlight behind the name row
  platform::Ref<platform::Image> gpsImage;       // highlight behind the coordinates row
  platform::Ref<platform::RectTransform> panel;  // turned and placed by the layout, scaled by the open rate
  platform::Ref<platform::CanvasGroup> panelGroup;
  std::vector<platform::Ref<platform::HorizontalLayoutGroup>> item;  // the rows, in kRows order
  platform::Ref<platform::RectTransform> line;                       // the divider

  // Filled at start.
  platform::Ref<platform::RectTransform> rect;  // carries the layout scale
  std::array<platform::Ref<platform::Text>, kRows> title;
  std::array<platform::Ref<platform::RectTransform>, kRows> icon;
  platform::Color peakNameColor{1, 1, 1, 1};
  platform::Color gpsColor{1, 1, 1, 1};

  // The record shown.
  platform::Vector3 location;
  std::string gps;  // latitude "," longitude, as copied

  float rate = 0;
  platform::Tween tween;
  float clickRate = 0;
  platform::Tween clickTween;
  float clickGpsRate = 0;
  platform::Tween clickGpsTween;

  // The row height last applied to the icons and indents; 0 until the first layout.
  float size = 0;
  // What the layout last fitted the panel to.
  float dpiScale = -1;
  float screenWidth_ = -1;
  float panelWidth = -1;
  float panelHeight = -1;
  int rotation = INT_MIN;
  float innerHeight = -1;
  float innerOffset = -1;

  void Start() override;
  void Update() override;

  void Open();
  void Close();
  // Scale and alpha from the open rate.
  void UpdateTween();
  void Set(const Peak::PeakData& data);
  // The distance row, from the viewer's eye as it stands now.
  void GetDistance();

  void Press();
  void PressGps();
  void Release();
  void ReleaseGps();
  void ResetNameItem();
  void ResetGpsItem();

  void Copy();
  void CopyGps();
  // Confirms with an Android toast at once and writes the clipboard 0.3 s later.
  static void Copy(const std::string& content, const std::string& message);

 private:
  void Layout();
  void RowMetrics(float h);
};

inline bool Detail::open = false;

}  // namespace orolume
