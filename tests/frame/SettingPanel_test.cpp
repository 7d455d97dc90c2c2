// The settings panel on the real main scene: opened by the header's button,
// driven by taps and drags at its controls' centres through the simulated
// screen, laid out for the screen, closed by the mask and the back key.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "frame/Performance.h"
#include "frame/Setting.h"
#include "frame/SettingSlider.h"
#include "frame/SettingSwitch.h"
#include "frame/StaticCoroutine.h"
#include "frame/UI.h"
#include "platform/render/material.h"
#include "platform/services/settings.h"
#include "platform/ui/controls.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "platform/world/terrain.h"
#include "tests/support/MainScene.h"
#include "tests/support/Rects.h"
#include "view/geo/Map.h"
#include "view/peaks/PeakPoint.h"
#include "view/peaks/PresentPeak.h"

namespace orolume {
namespace {

using namespace platform;

constexpr const char* kContent = "Canvas/Setting/Pivot/Panel/Content/";
constexpr double kFrame = 1.0 / 60;
constexpr float kMaskAlpha = 75.0f / 255.0f;

class SettingPanelTest : public testing::MainSceneTest {
 protected:
  SettingPanelTest() { device.app.dataFolder = folder + "/data"; }

  static Setting* Panel() { return FindObjectOfType<Setting>(true); }

  static RectTransform* RectAt(const std::string& path) {
    GameObject* g = GameObject::Find(path);
    EXPECT_NE(g, nullptr) << path;
    return g ? static_cast<RectTransform*>(g->transform()) : nullptr;
  }
  static Vector2 Centre(const std::string& path) {
    RectTransform* rect = RectAt(path);
    return rect ? rect->ScreenRect().center() : Vector2{-1, -1};
  }

  void OpenPanel() {
    TapAt(Centre("Canvas/Header/Setting"));
    ASSERT_TRUE(Setting::open);
    ASSERT_EQ(Panel()->openRate, 1);
  }

  // A finger put down at `from`, moved to `to` in `steps` frames, and lifted
  // only when `release` says so.
  void Slide(Vector2 from, Vector2 to, int steps) {
    device.TouchDown(0, from);
    engine.Frame();
    for (int i = 1; i <= steps; ++i) {
      device.TouchMove(0, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
      engine.Frame();
    }
  }
  void Lift(Vector2 at) {
    device.TouchUp(0, at);
    engine.Frame();
  }

  // Pixels along the screen from one step of a slider to the next.
  static float StepPixels(const SettingSlider& slider) {
    const float travel = (slider.transform() ? static_cast<RectTransform*>(slider.transform())->rect().width : 0) -
                         slider.handle->rect().width;
    return travel * slider.scale / static_cast<float>(slider.count);
  }
};

TEST_F(SettingPanelTest, TheHeaderButtonOpensThePanelOverTheDimmedView) {
  StartView();
  Setting* setting = Panel();
  ASSERT_NE(setting, nullptr);
  EXPECT_FALSE(setting->gameObject()->activeSelf()) << "hidden after its first layout";
  EXPECT_FALSE(Setting::open);

  device.Tap(Now(), 0, Centre("Canvas/Header/Setting"));
  engine.Advance(0.1);
  EXPECT_TRUE(Setting::open);
  EXPECT_TRUE(setting->gameObject()->activeSelf());
  EXPECT_TRUE(setting->mask->gameObject()->activeSelf());
  EXPECT_GT(setting->openRate, 0);
  EXPECT_LT(setting->openRate, 1);
  engine.Advance(0.3);
  EXPECT_EQ(setting->openRate, 1);
  EXPECT_EQ(setting->group->alpha, 1);
  EXPECT_FLOAT_EQ(setting->mask->color.a, kMaskAlpha);
  // Every control of the portrait panel is on the screen and takes a tap.
  for (const char* name : {"AltitudeSwitch", "ContrastSwitch", "Setting1/Options/Option2", "Setting3/Options/Option6",
                           "Quality/QualityRow/QualitySlider", "QualityTitleRow/QualityTitle/QualityIcon"}) {
    const Vector2 at = Centre(std::string(kContent) + name);
    EXPECT_TRUE(at.x > 0 && at.x < kWidth && at.y > 0 && at.y < kHeight) << name;
    GameObject* hit = ui::Raycast(at);
    ASSERT_NE(hit, nullptr) << name;
    EXPECT_TRUE(ui::IsInSubtree(hit, GameObject::Find(std::string(kContent) + name))) << name << ": " << hit->name;
  }
}

// Each switch starts as loaded from the empty store and flips at a tap.
TEST_F(SettingPanelTest, EachSwitchTappedReachesTheSettingAndTheStore) {
  StartView();
  OpenPanel();
  Setting* setting = Panel();
  const struct Case {
    const char* name;
    const char* key;
    int stored;                   // after the tap
    std::function<bool()> value;  // the setting in force, as on or off
  } cases[] = {
      {"AltitudeSwitch", "altitude", 0, [] { return Setting::altitude; }},
      {"HundredSwitch", "hundred", 0, [] { return Setting::hundred; }},
      {"PeakPointSwitch", "peak", 0, [] { return Setting::displayPeak; }},
      {"HoldDisplaySwitch", "hold", 1, [] { return Setting::holdDisplay; }},
      {"CompassSwitch", "compass", 0, [] { return Setting::displayCompass; }},
      {"GridSwitch", "grid", 1, [] { return Setting::displayGrid; }},
      {"ContrastSwitch", "contrast", 0, [setting] { return setting->postprocessMaterial->GetFloat("_Contrast") == 1; }},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(c.value(), c.stored == 0) << c.name << " as loaded";
    ASSERT_FALSE(PlayerPrefs::HasKey(c.key)) << c.key;
    TapAt(Centre(std::string(kContent) + c.name));
    EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), c.stored) << c.name;
    EXPECT_EQ(c.value(), c.stored == 1) << c.name;
    auto* settingSwitch = GameObject::Find(std::string(kContent) + c.name)->GetComponent<SettingSwitch>();
    EXPECT_EQ(settingSwitch->on, c.stored == 1) << c.name;
  }
  EXPECT_TRUE(setting->grid->activeSelf()) << "the grid shows";
}

TEST_F(SettingPanelTest, TheOptionRowsChooseAndSlideTheirHighlights) {
  StartView();
  OpenPanel();
  Setting* setting = Panel();
  const struct Case {
    const char* option;
    const char* key;
    int stored;
    RectTransform* highlight;
    float x;
  } cases[] = {
      {"Setting1/Options/Option2", "shadow", 2, setting->select1.get(), 340},
      {"Setting3/Options/Option6", "name", 3, setting->select3.get(), 680},
      {"Setting3/Options/Option5", "name", 2, setting->select3.get(), 340},
      {"Setting1/Options/Option1", "shadow", 1, setting->select1.get(), 0},
  };
  for (const Case& c : cases) {
    TapAt(Centre(std::string(kContent) + c.option));
    EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), c.stored) << c.option;
    EXPECT_EQ(c.highlight->anchoredPosition.x, c.x) << c.option;
  }
  EXPECT_EQ(setting->setting1, 1);
  EXPECT_EQ(setting->postprocessMaterial->GetFloat("_Shadow"), 1);
  EXPECT_EQ(Setting::setting3, 2);
  TapAt(Centre(std::string(kContent) + "Setting1/Options/Option2"));
  EXPECT_EQ(setting->postprocessMaterial->GetFloat("_Shadow"), 0);
}

TEST_F(SettingPanelTest, TheFontSliderResizesTheLabelsAsItMovesAndStoresAtTheRelease) {
  StartView();
  OpenPanel();
  SettingSlider* slider = Panel()->settingSlider.get();
  const Vector2 from = Centre(std::string(kContent) + "FontRow/FontSlider/HandleArea/Handle");
  const Vector2 to = from + Vector2{2 * StepPixels(*slider), 0};
  Slide(from, to, 4);
  EXPECT_EQ(slider->Value(), 4);
  EXPECT_EQ(Setting::fontSize, 84);
  std::vector<PeakPoint*> labels = FindObjectsOfType<PeakPoint>();
  ASSERT_FALSE(labels.empty());
  for (PeakPoint* label : labels) EXPECT_EQ(label->title->fontSize, 84);
  EXPECT_EQ(FindObjectOfType<PresentPeak>()->title->fontSize, 84);
  EXPECT_FALSE(PlayerPrefs::HasKey("font")) << "stored at the release";
  Lift(to);
  EXPECT_EQ(PlayerPrefs::GetInt("font", -1), 4);
}

TEST_F(SettingPanelTest, TheQualitySliderReachesEveryLoadedTerrainAtOnceAndEndsTheWatch) {
  StartView();
  ASSERT_FALSE(Map::usedTerrain.empty());
  for (const Ref<Terrain>& t : Map::usedTerrain) ASSERT_EQ(t->heightmapPixelError, 5);
  OpenPanel();
  Setting* setting = Panel();
  Performance* watch = setting->performance.get();
  ASSERT_TRUE(watch->gameObject()->activeSelf());
  SettingSlider* slider = setting->qualitySlider.get();
  const Vector2 from = Centre(std::string(kContent) + "Quality/QualityRow/QualitySlider/HandleArea/Handle");
  const Vector2 to = from + Vector2{4 * StepPixels(*slider), 0};
  Slide(from, to, 4);
  EXPECT_EQ(setting->sliderQuality, 5);
  EXPECT_EQ(Setting::quality, 17);
  for (const Ref<Terrain>& t : Map::usedTerrain) EXPECT_EQ(t->heightmapPixelError, 17);
  EXPECT_TRUE(watch->disabled);
  EXPECT_FALSE(watch->gameObject()->activeSelf());
  EXPECT_EQ(PlayerPrefs::GetInt("performance", -1), 0) << "at the first change";
  EXPECT_FALSE(PlayerPrefs::HasKey("quality")) << "stored at the release";
  Lift(to);
  EXPECT_EQ(PlayerPrefs::GetInt("quality", -1), 5);
}

TEST_F(SettingPanelTest, ATapOnTheQualityStepInForceStillEndsTheWatch) {
  StartView();
  OpenPanel();
  Setting* setting = Panel();
  TapAt(Centre(std::string(kContent) + "Quality/QualityRow/QualitySlider/HandleArea/Handle"));
  EXPECT_EQ(Setting::quality, 5);
  EXPECT_TRUE(setting->performance->disabled);
  EXPECT_EQ(PlayerPrefs::GetInt("performance", -1), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("quality", -1), 1);
}

TEST_F(SettingPanelTest, TheQualityPictureIsDrawnAtTheFirstOpeningAndShowsTheStepInForce) {
  StartView();
  Setting* setting = Panel();
  EXPECT_FALSE(setting->qualityImages[0]) << "not drawn before the panel opens";
  // Five pictures told apart, in place of the drawn ones.
  std::vector<std::shared_ptr<const Sprite>> pictures;
  for (int i = 0; i < Setting::kQualitySteps; ++i) pictures.push_back(std::make_shared<Sprite>());
  int draws = 0;
  setting->makeQualityImages = [&] {
    ++draws;
    return pictures;
  };
  OpenPanel();
  EXPECT_EQ(draws, 1);
  EXPECT_EQ(setting->qualityImage->sprite, pictures[0]);
  const Vector2 handle = Centre(std::string(kContent) + "Quality/QualityRow/QualitySlider/HandleArea/Handle");
  const Vector2 to = handle + Vector2{3 * StepPixels(*setting->qualitySlider), 0};
  Slide(handle, to, 3);
  Lift(to);
  EXPECT_EQ(setting->qualityImage->sprite, pictures[3]);
  device.PressBack();
  engine.Advance(0.6);
  OpenPanel();
  EXPECT_EQ(draws, 1) << "drawn once";
  EXPECT_EQ(setting->qualityImage->sprite, pictures[3]);
}

// The question mark opens the explanation; the quality block's top padding
// makes room for it and the panel grows at the next frame. A new opening
// hides it again.
TEST_F(SettingPanelTest, TheQuestionMarkOpensTheExplanationUntilThePanelOpensAgain) {
  StartView();
  OpenPanel();
  Setting* setting = Panel();
  ASSERT_EQ(setting->qualityLayout->padding.top, 20);
  EXPECT_EQ(setting->qualityInfoText->color.a, 0);
  const float before = setting->scaleTransform->rect().height;
  const float panelBefore = setting->panel->rect().height;
  TapAt(Centre(std::string(kContent) + "QualityTitleRow/QualityTitle/QualityIcon"));
  EXPECT_TRUE(setting->showQualityInfo);
  EXPECT_FALSE(setting->qualityIconTransform->gameObject()->activeSelf());
  const float info = setting->qualityInfoText->rectTransform()->rect().height;
  ASSERT_GT(info, 0);
  EXPECT_EQ(setting->qualityLayout->padding.top, static_cast<int>(info + 40));
  EXPECT_EQ(setting->qualityInfoText->color.a, 1);
  EXPECT_FLOAT_EQ(setting->scaleTransform->rect().height, before + static_cast<float>(static_cast<int>(info + 40) - 20));
  EXPECT_GT(setting->panel->rect().height, panelBefore) << "laid out again";

  device.PressBack();
  engine.Advance(0.6);
  ASSERT_FALSE(setting->gameObject()->activeSelf());
  OpenPanel();
  EXPECT_FALSE(setting->showQualityInfo);
  EXPECT_TRUE(setting->qualityIconTransform->gameObject()->activeSelf());
  EXPECT_EQ(setting->qualityLayout->padding.top, 20);
  EXPECT_EQ(setting->qualityInfoText->color.a, 0);
}

TEST_F(SettingPanelTest, TheBackKeyAndATapOnTheMaskCloseItButADragAcrossTheMaskDoesNot) {
  StartView();
  Setting* setting = Panel();
  const Vector2 outside{kWidth * 0.2f, kHeight * 0.1f};
  const struct Case {
    const char* name;
    std::function<void()> act;
    bool closes;
  } cases[] = {
      {"back key", [this] { device.PressBack(); engine.Frame(); }, true},
      {"tap on the mask", [&] { TapAt(outside); }, true},
      {"ten-unit drag", [&] {
         Slide(outside, outside + Vector2{10 * UI::dpiScale, 0}, 3);
         Lift(outside + Vector2{10 * UI::dpiScale, 0});
         engine.Advance(0.6);
       }, false},
  };
  for (const Case& c : cases) {
    OpenPanel();
    ASSERT_EQ(ui::Raycast(outside), setting->mask->gameObject()) << c.name;
    c.act();
    EXPECT_EQ(Setting::open, !c.closes) << c.name;
    engine.Advance(0.5);
    EXPECT_EQ(setting->gameObject()->activeSelf(), !c.closes) << c.name;
    if (Setting::open) {
      device.PressBack();
      engine.Advance(0.6);
    }
    ASSERT_FALSE(setting->gameObject()->activeSelf());
  }
}

// A header tap that lands in the frame after the close tween ended, when the
// rate is exactly 0 and the panel would hide itself; and a back press in the
// frame of the opening tap.
TEST_F(SettingPanelTest, OpeningAndClosingAtOnceEndInOneState) {
  StartView();
  Setting* setting = Panel();
  const Vector2 button = Centre("Canvas/Header/Setting");

  OpenPanel();
  device.PressBack();
  engine.Frame();
  ASSERT_FALSE(Setting::open);
  // The close tween takes 24 frames from the next one; the finger lifts in the one after.
  constexpr double kHold = 0.05;
  device.Tap(Now() + 25 * kFrame - kHold - 0.001, 0, button, kHold);
  engine.Advance(24 * kFrame);
  ASSERT_EQ(setting->openRate, 0);
  ASSERT_TRUE(setting->gameObject()->activeSelf());
  engine.Frame();
  EXPECT_TRUE(Setting::open);
  EXPECT_TRUE(setting->gameObject()->activeSelf()) << "opened, not hidden";
  engine.Advance(0.4);
  EXPECT_EQ(setting->openRate, 1);
  device.PressBack();
  engine.Advance(0.5);
  EXPECT_FALSE(Setting::open) << "the back key still reaches it";
  EXPECT_FALSE(setting->gameObject()->activeSelf());

  // Opened and closed in one frame: closed, and it opens again at a tap.
  device.Tap(Now(), 0, button, kHold);
  device.BackKey(Now() + kHold);
  engine.Advance(0.6);
  EXPECT_FALSE(Setting::open);
  EXPECT_FALSE(setting->gameObject()->activeSelf());
  EXPECT_FALSE(setting->mask->gameObject()->activeInHierarchy());
  OpenPanel();
  EXPECT_TRUE(setting->gameObject()->activeSelf());
}

TEST_F(SettingPanelTest, TheRateScalesThePanelFadesItSquaredAndDimsTheMask) {
  StartView();
  OpenPanel();
  Setting* setting = Panel();
  const float open = setting->panel->ScreenRect().width;
  setting->openRate = 0.5f;
  setting->ApplyRate();
  EXPECT_FLOAT_EQ(setting->panel->ScreenRect().width, open / 2);
  EXPECT_FLOAT_EQ(setting->group->alpha, 0.25f);
  EXPECT_FLOAT_EQ(setting->mask->color.a, 0.5f * kMaskAlpha);
}

// The panel's place and size at a density scale of 3 with a top inset.
class SettingPanelLayoutTest : public SettingPanelTest {
 protected:
  static constexpr float kTopInset = 90;
  SettingPanelLayoutTest() {
    device.screen = {kWidth, kHeight, 288, Rect{0, kBottomInset, kWidth, kHeight - kBottomInset - kTopInset}};
  }
};

TEST_F(SettingPanelLayoutTest, AtDensityThreeItHangsNinetyPixelsFromTheRightAndFifteenBelowTheInset) {
  StartView();
  ASSERT_EQ(UI::dpiScale, 3);
  OpenPanel();
  Setting* setting = Panel();
  testing::ExpectPoint(setting->pivotTransform->position(), {kWidth - 90, kHeight - 15 - kTopInset});
  const Rect panel = setting->panel->ScreenRect();
  EXPECT_NEAR(panel.width, 483, 1e-3f) << "161 density units";
  EXPECT_NEAR(panel.x + panel.width, kWidth - 90, 1e-3f);
  EXPECT_NEAR(panel.y + panel.height, kHeight - 15 - kTopInset, 1e-3f);
  EXPECT_FALSE(setting->scrollRect->enabled()) << "it fits";
  // Lines stay as thick in pixels as the scene draws them in units.
  const float s = setting->scaleTransform->localScale().x;
  EXPECT_NEAR(setting->line1->ScreenRect().height, 2, 1e-3f);
  EXPECT_NEAR(setting->line1->localScale().y, 1 / s, 1e-6f);
  EXPECT_EQ(setting->settingSlider->scale, s);
  EXPECT_EQ(setting->qualitySlider->scale, s);
}

// Turned to landscape, or on a small screen, the panel is as tall as the
// room and scrolls; back in portrait it fits again and its content returns
// to the top.
TEST_F(SettingPanelTest, ItScrollsWhereItDoesNotFitAndReturnsToTheTopWhereItDoes) {
  StartView();
  OpenPanel();
  Setting* setting = Panel();
  const float g = 5 * UI::dpiScale, m = 25 * UI::dpiScale;
  const struct Case {
    const char* name;
    int width, height;
    float roll;
    bool scrolls;
    float roomHeight;  // pixels along the panel's height
    Vector2 up;        // the content's up on the screen
  } cases[] = {
      {"portrait", kWidth, kHeight, 0, false, 0, {0, 1}},
      {"landscape", kWidth, kHeight, 90, true, kWidth - 2 * g - m, {1, 0}},
      {"portrait again", kWidth, kHeight, 0, false, 0, {0, 1}},
      {"small", 720, 1280, 0, true, 1280 - 2 * g - kBottomInset, {0, 1}},
      {"flipped landscape", kWidth, kHeight, 270, true, kWidth - 2 * g - m, {-1, 0}},
      {"back", kWidth, kHeight, 0, false, 0, {0, 1}},
  };
  for (const Case& c : cases) {
    device.screen = {c.width, c.height, kDpi,
                     Rect{0, kBottomInset, static_cast<float>(c.width), c.height - kBottomInset}};
    device.SetPose({0, 0, c.roll});
    engine.Advance(0.2);
    const float s = setting->scaleTransform->localScale().x;
    const float contentHeight = s * setting->scaleTransform->rect().height;
    EXPECT_EQ(setting->scrollRect->enabled(), c.scrolls) << c.name;
    if (c.scrolls) {
      // Upright, the banner advert's area raises the panel's room above the inset too.
      const float advert = c.roll == 0 ? UI::paddingBottom - kBottomInset : 0;
      EXPECT_NEAR(setting->panel->rect().height, c.roomHeight - advert, 1e-2f) << c.name;
      EXPECT_GT(contentHeight, c.roomHeight - advert) << c.name;
      // The content beyond the panel's lower edge is clipped: a tap there
      // reaches the mask.
      const Rect r = setting->panel->ScreenRect();
      const float half = c.up.y != 0 ? r.height / 2 : r.width / 2;
      const Vector2 beyond = r.center() - c.up * (half + 5);
      EXPECT_EQ(ui::Raycast(beyond), setting->mask->gameObject()) << c.name;
      // A drag along the panel moves its content up, towards its end.
      const Vector2 from = r.center();
      Slide(from, from + c.up * 300, 5);
      Lift(from + c.up * 300);
      EXPECT_GT(setting->scaleTransform->anchoredPosition.y, 100) << c.name;
    } else {
      EXPECT_NEAR(setting->panel->rect().height, contentHeight, 1e-2f) << c.name;
      EXPECT_EQ(setting->scaleTransform->anchoredPosition, Vector2(0, 0)) << c.name;
    }
    // The panel stays on the screen.
    const Rect r = setting->panel->ScreenRect();
    EXPECT_GE(r.x, -0.5f) << c.name;
    EXPECT_GE(r.y, -0.5f) << c.name;
    EXPECT_LE(r.x + r.width, static_cast<float>(c.width) + 0.5f) << c.name;
    EXPECT_LE(r.y + r.height, static_cast<float>(c.height) + 0.5f) << c.name;
  }
}

// What the panel changed is read back by a second run on the same data
// folder, and the widgets show it.
TEST_F(SettingPanelTest, SettingsSurviveASecondRunOnTheSameDataFolder) {
  StartView();
  OpenPanel();
  Setting* setting = Panel();
  TapAt(Centre(std::string(kContent) + "AltitudeSwitch"));
  TapAt(Centre(std::string(kContent) + "GridSwitch"));
  TapAt(Centre(std::string(kContent) + "Setting1/Options/Option2"));
  TapAt(Centre(std::string(kContent) + "Setting3/Options/Option6"));
  const Vector2 font = Centre(std::string(kContent) + "FontRow/FontSlider/HandleArea/Handle");
  Slide(font, font + Vector2{2 * StepPixels(*setting->settingSlider), 0}, 3);
  Lift(font + Vector2{2 * StepPixels(*setting->settingSlider), 0});
  const Vector2 quality = Centre(std::string(kContent) + "Quality/QualityRow/QualitySlider/HandleArea/Handle");
  Slide(quality, quality + Vector2{2 * StepPixels(*setting->qualitySlider), 0}, 3);
  Lift(quality + Vector2{2 * StepPixels(*setting->qualitySlider), 0});
  ASSERT_EQ(Setting::quality, 11);

  // A new process starts from the statics' initial values.
  Setting::fontSize = 60;
  Setting::quality = 1;
  Setting::setting3 = 0;
  Setting::altitude = true;
  Setting::displayGrid = false;
  Setting::open = false;
  // The static routines' host lives in the first run's scene.
  StaticCoroutine::m_instance = nullptr;
  platform::device::Device second;
  Configure(second, folder);
  second.app.dataFolder = device.app.dataFolder;
  Engine run{second};
  run.Boot("Map");
  run.Advance(3);
  Setting* again = Panel();
  ASSERT_NE(again, setting);
  EXPECT_FALSE(Setting::altitude);
  EXPECT_FALSE(again->altitudeSwitch->on);
  EXPECT_EQ(again->altitudeSwitch->rate, 0);
  EXPECT_TRUE(Setting::displayGrid);
  EXPECT_TRUE(again->gridSwitch->on);
  EXPECT_EQ(again->setting1, 2);
  EXPECT_EQ(again->select1->anchoredPosition.x, 340);
  EXPECT_EQ(Setting::setting3, 3);
  EXPECT_EQ(Setting::fontSize, 84);
  EXPECT_EQ(again->settingSlider->Value(), 4);
  EXPECT_EQ(Setting::quality, 11);
  EXPECT_EQ(again->qualitySlider->Value(), 3);
  EXPECT_FALSE(again->performance->gameObject()->activeSelf()) << "the watch stays off";
}

}  // namespace
}  // namespace orolume
