#pragma once
#include <functional>
#include <vector>

#include "frame/HeaderStrip.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"

namespace orolume {

// The compass strip under the header's button row in portrait, along the
// side edge in landscape: a mark per degree and the 16 direction names, each
// a point on a circle about the compass parent, projected through the view
// camera and slid along the strip against the phone's roll. The mark nearest
// the strip's centre is the heading.
class CompassBar : public HeaderStrip {
 public:
  static float height;           // pixels the strip adds to the header
  static float landscapeHeight;  // depth of the landscape pointer and heading from the edge

  static constexpr int kNames = 16;
  static const char* const kNameTexts[kNames];

  // The tracking banner's open flag: the strip hides meanwhile. The banner
  // lives in the start-up layer above, which points this at its flag as the
  // program starts; without it no banner shows.
  static const bool* trackingOpen;

  // Scene references.
  platform::Ref<platform::Transform> arCamera;
  platform::Ref<platform::Camera> viewCamera;
  platform::Ref<platform::Transform> compassPoint;
  platform::Ref<platform::GameObject> scale;
  platform::Ref<platform::GameObject> scaleText;
  platform::Ref<platform::RectTransform> arrow;
  platform::Ref<platform::RectTransform> pointerH;
  platform::Ref<platform::RectTransform> degree;
  platform::Ref<platform::Text> text;
  platform::Ref<platform::Text> textH;
  platform::Ref<platform::RectTransform> baseText;
  platform::Ref<platform::RectTransform> line;
  platform::Ref<platform::RectTransform> background;
  platform::Ref<platform::GameObject> header;

  platform::Ref<platform::RectTransform> rectTransform;
  platform::Ref<platform::CanvasGroup> canvasGroup;
  int count = 360;
  std::vector<platform::Ref<platform::RectTransform>> scaleList;
  std::vector<platform::Vector3> site;
  std::vector<platform::Ref<platform::RectTransform>> scaleName;
  std::vector<platform::Vector3> scaleNameSite;
  float thickness = 0;
  float edgeX = 40;
  bool alreadyResizeText = false;
  int landscape = -1;
  bool flip = false;
  // The heading that the last pass found, in whole degrees.
  int heading = 0;

  void Start() override;
  void Update() override;

  void Resize() override;
  float PublishedHeight() const override { return height; }

  void UpdateUI();
  // Places one mark or name; `callback`, when given, hears whether the point
  // lay in front of the camera and where along the strip it fell.
  void SetSite(platform::RectTransform* obj, platform::Vector3 position, float edge,
               const std::function<void(bool, float)>& callback);

  // The heading step of one pass over the marks, in loop order.
  struct HeadingPass {
    int marks = 360;
    bool previousInFront = false;
    float previous = 0;
    bool found = false;
    int heading = 0;

    // Mark of loop index `i` (0 to 360) at `x`; `centre` is the strip's middle.
    void Step(int i, bool inFront, float x, float centre);
  };

 private:
  // What stays the same over the marks of one pass: the view camera's
  // projection, where the circle's centre stands, the roll and the screen.
  struct SiteFrame {
    platform::Camera::ScreenProjection projection;
    bool circleHasParent = false;
    platform::Matrix4x4 circleToWorld;
    float slope = 0;  // the tangent of the roll turned to the strip's edge
    float width = 0, height = 0, length = 0;
  };
  SiteFrame MakeSiteFrame() const;
  void SetSite(const SiteFrame& frame, platform::RectTransform* obj, platform::Vector3 position, float edge,
               const std::function<void(bool, float)>& callback);
  float StripLength() const;
};

}  // namespace orolume
