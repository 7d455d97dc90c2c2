#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/object.h"
#include "platform/core/tween.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "view/peaks/Peak.h"

namespace orolume {

// The label of one peak: a dot on the peak's projected point, a leader line
// and a name plate turned 45 degrees. The layout measures it, places it in a
// row and raises it into the tap cluster; the search fills it in and frames
// the selected peak. A bare component without its scene parts keeps its
// peak's data and draws nothing.
class PeakPoint : public platform::Component {
 public:
  // Scene parts.
  platform::Ref<platform::RectTransform> point;  // dot container
  platform::Ref<platform::Image> defaultPoint;
  platform::Ref<platform::Image> selectPoint;    // the cluster dot
  platform::Ref<platform::Image> cameraPoint;    // the dot in photos
  platform::Ref<platform::RectTransform> line;
  platform::Ref<platform::CanvasGroup> lineGroup;
  platform::Ref<platform::Image> lineColor;
  platform::Ref<platform::CanvasGroup> labelGroup;  // the plate's alpha
  platform::Ref<platform::Image> label;             // on "Label": the plate and its press target
  platform::Ref<platform::CanvasGroup> nameGroup;
  platform::Ref<platform::Image> border;            // the selection frame
  platform::Ref<platform::Text> title;
  platform::Ref<platform::Text> altitude;   // beside a name that does not wrap
  platform::Ref<platform::Text> altitude2;  // below a wrapped name
  platform::Color hundredColor = platform::Color::white();
  platform::Color smallHundredColor = platform::Color::white();
  std::shared_ptr<const platform::Sprite> hundredSelect;
  std::shared_ptr<const platform::Sprite> smallHundredSelect;

  // Taken from the parts when the widget is made.
  platform::Color defaultLabelColor;
  platform::Color defaultColor;
  std::shared_ptr<const platform::Sprite> defaultSelect;
  platform::Ref<platform::RectTransform> rectTransform;
  platform::Ref<platform::RectTransform> labelRectTransform;

  std::int32_t id = -1;
  std::string peakName;
  std::int32_t hundred = 0;
  std::int32_t smallHundred = 0;

  float labelScale = 1;
  float dpiScale = 0;
  float maxLabelHeight = 0;
  bool wrap = false;

  // Measures, unscaled, and the plate size they were taken from.
  float length = 0;
  platform::Vector2 labelSize{0, 0};
  float thickness = 0;
  float labelHeight = 0;

  // Placement in a row, in pixels.
  bool isBottom = false;
  float tall = 0;
  float currentCut = 0;
  float finalCut = 0;
  bool visible = false;

  float offset = 0;
  float lastOffset = 0;
  platform::Tween offsetTween;
  float heightRate = 0;  // 0..1, the raise into the cluster
  platform::Tween heightTween;
  float selectPointRate = 0;
  platform::Tween selectPointTween;
  bool selected = false;  // member of the tap cluster
  bool lastDisplay = true;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void SetInfo(int peakId, const Peak::PeakData& entry);
  void Resize();
  float GetThickness();
  float GetLength();
  void SetHeight(bool bottom, float distance, float cut, float targetCut, float sideways, bool forceHide);
  void Hide();
  void Select(bool select);
  void SelectLabel(bool select);
  int CanPressLabel() const;

  void SetVisibleOnly();
  void SetDisplayPeakPoint();
  void SetInfoColor();
  void SetAltitude();
  void SetFontSize();

  void UpdateFontSize();
  void SetOffset(float value);
  void Set();
  void SetDisplay();
  void SetSelectLabelBackground();

 private:
  // Takes the creation values on first use: a label is made from an
  // inactive template and filled in before it first wakes.
  bool Ready();
  bool captured_ = false;
};

}  // namespace orolume
