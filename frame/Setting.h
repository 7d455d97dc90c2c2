#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/tween.h"

namespace orolume::platform {
class CanvasGroup;
class Image;
class Material;
class RectTransform;
class ScrollRect;
struct Sprite;
class Terrain;
class Text;
class VerticalLayoutGroup;
}  // namespace orolume::platform

namespace orolume {

class Peak;
class Performance;
class SettingSlider;
class SettingSwitch;

// The display settings and the panel that shows them: loaded from the stored
// settings when the panel is created in "Map", published as statics for the
// labels, the bars and newly loaded tiles, and changed and stored by the
// panel's widgets. The panel grows out of a point near the top-right corner,
// turns with the UI and scrolls when its content does not fit.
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

  // The view layer above: the terrains loaded so far, which take a new
  // quality at once, and how the labels re-read the display statics after a
  // switch and after a font step. It sets these as the program starts;
  // without it there are no terrains and no labels.
  static const std::vector<platform::Ref<platform::Terrain>>* loadedTerrains;
  static void (*relabel)(const platform::Ref<Peak>& peak);
  static void (*resizeLabels)(const platform::Ref<Peak>& peak);

  static constexpr int kQualitySteps = 5;
  // A step's terrain pixel error: step × 3 + 2.
  static constexpr int kQualityStepPixels = 3, kQualityBasePixels = 2;

  // Scene references: the settings.
  platform::Ref<Peak> peak;
  std::shared_ptr<platform::Material> postprocessMaterial;  // the outline pass's material
  platform::Ref<platform::GameObject> grid;
  platform::Ref<platform::RectTransform> select1;  // highlight behind the shading option
  platform::Ref<platform::RectTransform> select3;  // highlight behind the name mode
  platform::Ref<SettingSwitch> altitudeSwitch;     // type 1
  platform::Ref<SettingSwitch> hundredSwitch;      // 2
  platform::Ref<SettingSwitch> peakPointSwitch;    // 3
  platform::Ref<SettingSwitch> holdDisplaySwitch;  // 4
  platform::Ref<SettingSwitch> compassSwitch;      // 5
  platform::Ref<SettingSwitch> gridSwitch;         // 6
  platform::Ref<SettingSwitch> contrastSwitch;     // 7
  platform::Ref<SettingSlider> settingSlider;      // the font size
  platform::Ref<SettingSlider> qualitySlider;
  platform::Ref<Performance> performance;          // the frame-rate watch
  platform::Ref<platform::Image> qualityImage;

  // Scene references: the panel.
  platform::Ref<platform::RectTransform> pivotTransform;  // the anchor point; its scale is the open rate
  platform::Ref<platform::RectTransform> panel;           // the visible panel, a scroll view
  platform::Ref<platform::ScrollRect> scrollRect;
  platform::Ref<platform::RectTransform> scaleTransform;  // the scroll content, in panel units
  platform::Ref<platform::CanvasGroup> group;             // the panel's alpha
  platform::Ref<platform::Image> mask;                    // the dim mask behind the panel
  platform::Ref<platform::RectTransform> background;
  platform::Ref<platform::RectTransform> line1;
  platform::Ref<platform::RectTransform> line2;
  platform::Ref<platform::RectTransform> line3;
  platform::Ref<platform::RectTransform> line4;
  platform::Ref<platform::RectTransform> qualityTitleTransform;
  platform::Ref<platform::RectTransform> qualityIconTransform;  // the question mark
  platform::Ref<platform::Text> qualityInfoText;
  platform::Ref<platform::VerticalLayoutGroup> qualityLayout;

  // The five quality pictures, one per step; empty until they are drawn.
  std::vector<std::shared_ptr<const platform::Sprite>> qualityImages =
      std::vector<std::shared_ptr<const platform::Sprite>>(kQualitySteps);
  // Draws them; the scene hands it over and the panel runs it once, when it
  // first opens.
  std::function<std::vector<std::shared_ptr<const platform::Sprite>>()> makeQualityImages;

  float setting1Site = 0;  // panel units
  float setting3Site = 0;
  platform::Tween setting1Tween;
  platform::Tween setting3Tween;
  int setting1 = 0;        // shading option in force, 1 or 2
  int sliderFontSize = 0;  // font step in force, 1 to 5
  int sliderQuality = 1;   // quality step in force, 1 to 5

  bool showQualityInfo = false;
  platform::Tween openTween;
  float openRate = 0;  // 0 closed to 1 open
  // The screen of the last layout.
  float screenWidth = 0;
  float screenHeight = 0;
  int rotation = 0;
  float dpiScale = 0;
  float paddingTop = 0;
  float paddingBottom = 0;
  float lastScaleHeight = -1;  // −1 forces the first layout

  // Loads every stored display setting; the builder has set the references.
  void Awake() override;
  // The layout, then the panel hides itself once closed.
  void Update() override;

  void Open();
  void Close();
  // Places, turns and sizes the panel for the screen.
  void Resize();
  // Shows the quality explanation or the question mark that opens it.
  void UpdateQualityInfo();
  // The panel's scale and alpha and the mask's dimming from the open rate.
  void ApplyRate();

  // One of the seven on/off settings, by type 1 to 7.
  void Switch(int type, bool on);
  // A shading option (types 1, 2) or a label name mode (types 4 to 6).
  void Select(int type);
  void SetSetting1(int type, bool fast);
  void SetSetting3(int type, bool fast);
  void SetFontSize(int step);
  // Applies a quality step, 1 to 5, to every loaded terrain.
  void SetQuality(int step);
  // The frame-rate watch's choice: taken only when coarser than the step in force.
  void AutoSetQuality(int step);

  // The font slider's callbacks: each change, and each release.
  void OnFontSizeChange(float value);
  void OnFontSizeChanged(float value);
  // The quality slider's.
  void OnQualityChange(float value);
  void OnQualityChanged(float value);

  // Asks for the terrain outlines while the user touches the view; without
  // the hold setting a request to hide them is ignored.
  static void ShowLine(bool show);
  static void UpdateLine();

 private:
  platform::Tween TweenRate(float target, float seconds);
  void ShowQualityImage();

  // Owner of the outline fade, so that it stops with the scene.
  static platform::Ref<Setting> fadeOwner_;
};

}  // namespace orolume
