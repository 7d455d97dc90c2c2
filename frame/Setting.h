#pragma once
#include <memory>

#include "platform/core/object.h"
#include "platform/core/tween.h"

namespace orolume::platform {
class CanvasGroup;
class Image;
class Material;
class RectTransform;
}  // namespace orolume::platform

namespace orolume {

class Peak;

// The display settings: loaded from the stored settings when the settings
// panel is created in "Map", published as statics for the labels, the bars
// and newly loaded tiles, and changed and stored by the panel's widgets.
class Setting : public platform::Component {
 public:
  static int fontSize;     // label font size: 12 × font step + 36
  static int quality;      // terrain pixel error: quality step × 3 + 2
  static int setting3;     // label name mode 1 to 3; 0 counts as 1
  static bool holdDisplay;  // outlines only while the user touches the view
  static bool displayPeak;
  static bool altitude;
  static bool hundred;
  static bool displayCompass;
  static bool displayGrid;
  static bool showLine;  // direction of the last outline request
  // The outline fade; kept once it has ended, as a sign that one ran.
  static platform::Tween lineRateTween;
  static float lineRate;  // outline opacity 0 to 1
  static std::shared_ptr<platform::Material> postprocessMaterial2;
  static bool open;

  // Scene references.
  platform::Ref<Peak> peak;
  std::shared_ptr<platform::Material> postprocessMaterial;  // the outline pass's material
  platform::Ref<platform::GameObject> grid;
  platform::Ref<platform::RectTransform> select1;  // highlight behind the shading option
  platform::Ref<platform::RectTransform> select3;  // highlight behind the name mode
  platform::Ref<platform::Image> mask;             // the dim mask behind the panel
  platform::Ref<platform::CanvasGroup> group;      // the panel's alpha

  float setting1Site = 0;  // panel units
  float setting3Site = 0;
  platform::Tween setting1Tween;
  platform::Tween setting3Tween;
  int setting1 = 0;        // shading option in force, 1 or 2
  int sliderFontSize = 0;  // font step in force, 1 to 5

  // Loads every stored display setting; the builder has set the references.
  void Awake() override;

  // One of the seven on/off settings, by type 1 to 7.
  void Switch(int type, bool on);
  // A shading option (types 1, 2) or a label name mode (types 4 to 6).
  void Select(int type);
  void SetSetting1(int type, bool fast);
  void SetSetting3(int type, bool fast);
  void SetFontSize(int step);
  void SetQuality(int step);

  // The font slider's callbacks: each change, and each release.
  void OnFontSizeChange(float value);
  void OnFontSizeChanged(float value);

  // Asks for the terrain outlines while the user touches the view; without
  // the hold setting a request to hide them is ignored.
  static void ShowLine(bool show);
  static void UpdateLine();

 private:
  // Owner of the outline fade, so that it stops with the scene.
  static platform::Ref<Setting> fadeOwner_;
};

}  // namespace orolume
