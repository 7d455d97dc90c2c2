#pragma once
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "view/peaks/Peak.h"

namespace orolume::platform {
class Image;
class Text;
class HorizontalLayoutGroup;
class RectTransform;
}  // namespace orolume::platform

namespace orolume {

// The bar that names the peak the viewer stands on, coloured like a label,
// framed when that peak is selected; it publishes its height for the label
// rows and the height bar.
class PresentPeak : public platform::Component {
 public:
  static int id;                 // −2 until the first report, so that a first −1 counts
  static float landscapeHeight;  // pixels; 0 until the bar is laid out
  static float portraitHeight;

  // Scene parts.
  platform::Ref<platform::Text> title;
  platform::Ref<platform::Text> altitude;
  platform::Ref<platform::GameObject> location;  // the location icon
  platform::Ref<platform::Image> border;         // the selection frame
  platform::Color smallHundredColor = platform::Color::white();
  platform::Color hundredColor = platform::Color::white();

  // Captured when it starts.
  platform::Ref<platform::RectTransform> rect;
  platform::Ref<platform::HorizontalLayoutGroup> layoutGroup;
  platform::Ref<platform::Image> image;
  platform::Color defaultLabelColor = platform::Color::white();

  int hundred = 0;
  int smallHundred = 0;
  float lastHeight = -1;
  float thickness = 0;
  bool takingPicture = false;

  void Start() override;
  void Update() override;

  void SetInfo(int peakId, const Peak::PeakData* entry);
  void CheckSelect(bool forceFalse);
  void TakePicture(bool start);
  void SetAltitude();
  void SetInfoColor();
  void SetFontSize();
  void Resize();
  void UpdateSite();
};

}  // namespace orolume
