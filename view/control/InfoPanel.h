#pragma once
#include <string>

#include "platform/core/object.h"
#include "platform/core/tween.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui.h"

namespace orolume::platform {
class HorizontalLayoutGroup;
class Text;
}  // namespace orolume::platform

namespace orolume {

// The status strip of the main view: one row with the viewer's position and
// height and four small icons (moving, lock, warning, edit) on a block. The
// location side feeds it; from the GPS accuracy it decides whether to raise
// the GPS warning, which the tracking banner reads.
class InfoPanel : public platform::Component {
 public:
  static constexpr float kPoorAccuracyMetres = 30;

  // Raised while the accuracy is poor and no custom position is on.
  static bool gpsWarning;
  // The accuracy is poor, custom position or not.
  static bool outOfAccuracy;

  // Scene references.
  platform::Ref<platform::RectTransform> row;  // its design size is the reference for scaling
  platform::Ref<platform::HorizontalLayoutGroup> layout;  // its side padding makes room for the icons
  platform::Ref<platform::Text> info;          // the position text
  platform::Ref<platform::Text> altitudeInfo;  // the height text
  platform::Ref<platform::Graphic> siteIcon;   // the moving icon
  platform::Ref<platform::Graphic> lockIcon;
  platform::Ref<platform::Graphic> warningIcon;
  platform::Ref<platform::Graphic> editIcon;
  platform::Ref<platform::RectTransform> block;

  // Found at start.
  platform::Ref<platform::RectTransform> rect;

  // In density units: the row's height and the strip's padding above and below it.
  float height = 9.6f;
  float padding = 4.5f;
  float dpiScale = 0;  // the density of the last layout
  float rate = 0;      // 0 still, 1 moving
  platform::Tween tween;
  float sparkTime = 0;  // the lock icon's blink phase, 0 to 2

  void Start() override;
  void Update() override;

  // Shows the position text; `isLock` while a custom position is on.
  void Set(const std::string& msg, bool isLock);
  // Fades between the moving icon and the warning icon.
  void Moving(bool isMoving);
  void SetAltitude(const std::string& msg);

 private:
  void ApplyRate();
};

}  // namespace orolume
