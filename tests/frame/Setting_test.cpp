/*
 * Boots a small scene around the settings panel and checks three paths: stored integers becoming
 * static display flags, material properties and highlight positions at load; changes being applied
 * and written back; and the outline fade running over time. A case first writes its stored values
 * to a temporary folder and closes the store, then boots, because the values are read while the
 * scene wakes. Time advances by stepping engine frames, so durations are checked by counting
 * frames. Stored results are read after closing and reopening the store, which shows what reached
 * the file.
 */
#include "frame/Setting.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/device/Device.h"
#include "platform/render/material.h"
#include "platform/services/settings.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "scenes/Builder.h"
#include "scenes/HeaderFooterToastAndPresentPeakTrees.h"
#include "scenes/Scenes.h"
#include "scenes/SettingAndLayerButtonTrees.h"
#include "tests/support/TempFolder.h"
#include "view/peaks/Peak.h"
#include "view/peaks/PresentPeak.h"

namespace orolume {
namespace {

using namespace platform;
namespace fs = std::filesystem;

using Stored = std::vector<std::pair<std::string, int>>;

// The keys that must stay absent when nothing has been changed, whether after a plain load or
// after a rejected switch type.
const char* const kDisplayKeys[] = {"hold", "peak", "altitude", "hundred", "compass", "grid",
                                    "contrast", "font", "shadow", "name", "quality"};
// Lies outside the 0 and 1 the load cases expect, so a property that loading skips fails its
// comparison.
constexpr float kUnset = -1;  // what the material holds before loading writes it
// Durations in whole frames let a test stop one frame short, see the motion still unfinished, then
// step once more and expect the exact end value.
constexpr int kSlideFrames = 18;      // 0.3 s at 60 frames a second
constexpr int kShowFrames = 30;       // 0.5 s
constexpr int kHideFrames = 60;       // 1 s

// Binary mode prevents newline translation, so two reads compare byte for byte. A file that cannot
// be opened yields an empty string rather than an error.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The scene "SettingTest": a canvas with a touch surface that holds the
// present-peak bar, the scene's Peak, and the settings panel with its grid
// on the surface, as "Map" has them.
class SettingTest : public ::testing::Test {
 protected:
  SettingTest() {
    // Prefill and Has open this same folder directly, so the scene loads what a case wrote and the
    // case reads what the scene stored.
    device.app.dataFolder = folder;
    // Statics live for the whole process; every case starts from their initial values.
    Setting::fontSize = 60;
    // Differs from the 5 expected after loading an empty store, so that check passes only if
    // loading assigns the quality.
    Setting::quality = 1;
    Setting::setting3 = 0;
    Setting::holdDisplay = false;
    Setting::displayPeak = Setting::altitude = Setting::hundred = Setting::displayCompass = true;
    Setting::displayGrid = false;
    Setting::showLine = true;
    Setting::lineRateTween = Tween();
    Setting::lineRate = 1;
    // Drops the previous case's material, so finding this fixture's material here after loading
    // proves that loading assigned it.
    Setting::postprocessMaterial2 = nullptr;
    material->SetFloat("_Alpha", kUnset);
    material->SetFloat("_Shadow", kUnset);
    material->SetFloat("_Contrast", kUnset);
  }
  // A destructor body runs before the members are destroyed, so the store is closed while the
  // temporary folder object still exists.
  ~SettingTest() override { PlayerPrefs::Close(); }

  // Must run before Boot. The store is closed again so that the scene starts from the file. A
  // failed open ends this helper only, not the calling test.
  void Prefill(const Stored& stored) {
    ASSERT_TRUE(PlayerPrefs::Open(folder)) << PlayerPrefs::LastError();
    for (const auto& [key, value] : stored) PlayerPrefs::SetInt(key, value);
    PlayerPrefs::Close();
  }

  // Builds the scene and wakes it: the settings load from the file.
  void Boot(bool gridActive = true) {
    // The closure keeps this fixture's address and fills its raw pointers when Boot runs it, so it
    // is valid only as long as the fixture lives.
    SceneManager::Register("SettingTest", [this, gridActive](Scene&) {
      GameObject* canvas = scenes::Panel("Canvas");
      canvas->AddComponent<Canvas>();
      surface = scenes::Panel("TouchSurface", canvas);
      // Alpha 0 keeps the surface invisible, yet the grid test still expects raycasts to land on
      // it.
      surface->AddComponent<Image>()->color = Color(0, 0, 0, 0);
      bar = scenes::BuildPresentPeakTree(surface);
      peak = scenes::Node("Map")->AddComponent<Peak>();
      // The settings tree is handed the peak but not the bar, so the link is set first and the
      // peak arrives already carrying it.
      peak->presentPeak = bar;
      setting = scenes::BuildSettingTree(canvas, surface, peak, material);
      // Hidden during building, before the settings load, so a case can tell whether loading a
      // stored 1 switches the grid on.
      if (!gridActive) setting->grid->SetActive(false);
    });
    engine.Boot("SettingTest");
  }

  void Load(const Stored& stored = {}, bool gridActive = true) {
    Prefill(stored);
    Boot(gridActive);
  }

  // What the file holds, read through a fresh open.
  bool Has(const std::string& key) {
    // Closing first means the answer comes from the file and not from values still in memory. The
    // store is left open, so Read can fetch from it straight away.
    PlayerPrefs::Close();
    EXPECT_TRUE(PlayerPrefs::Open(folder));
    return PlayerPrefs::HasKey(key);
  }
  // A missing key is reported by Has without stopping the test. The fallback of -100 matches no
  // value expected here, so the caller's comparison fails too.
  int Read(const std::string& key) {
    EXPECT_TRUE(Has(key)) << key;
    return PlayerPrefs::GetInt(key, -100);
  }

  float Alpha() const { return material->GetFloat("_Alpha"); }

  // Declaration order matters: folder is initialised from temp, and engine from device, so neither
  // pair may be swapped.
  testing::TempFolder temp{"setting"};
  const std::string folder = temp.path();
  device::Device device;
  Engine engine{device};
  std::shared_ptr<Material> material = std::make_shared<Material>();
  // Null until Boot has run the scene builder.
  GameObject* surface = nullptr;
  PresentPeak* bar = nullptr;
  Peak* peak = nullptr;
  Setting* setting = nullptr;
};

// ---- loading ------------------------------------------------------------

struct Loaded {
  // The defaults describe what an empty store loads, so a case names only the fields its key
  // changes. Font size is 12 × step + 36: step 2 gives 60.
  int fontSize = 60;
  int fontStep = 2;
  int option = 1;
  float shadow = 1;
  // Highlights sit 340 apart: option 1 at 0, option 2 at 340, option 3 at 680.
  float select1X = 0;
  int mode = 1;
  float select3X = 0;
  bool hold = false;
  // Follows hold: with hold stored as 1 the outlines load already faded out, at 0.
  float alpha = 1;
  bool peak = true;
  bool altitude = true;
  bool hundred = true;
  bool compass = true;
  float contrast = 1;
};

// The name becomes the suffix of the generated test name, so it must be unique within its suite
// and hold only letters and digits.
struct LoadCase {
  const char* name;
  Stored stored;
  Loaded loaded;
};

// GoogleTest finds this overload through the type's namespace and prints the case name instead of
// a raw dump of the struct's bytes.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class SettingLoadTest : public SettingTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(SettingLoadTest, ReadsEachKeyWithItsAbsentValueAndClamping) {
  const LoadCase& c = GetParam();
  Load(c.stored);
  const Loaded& e = c.loaded;
  EXPECT_EQ(Setting::fontSize, e.fontSize);
  EXPECT_EQ(setting->sliderFontSize, e.fontStep);
  EXPECT_EQ(bar->title->fontSize, e.fontSize) << "the bar is given the font size";
  EXPECT_EQ(setting->setting1, e.option);
  EXPECT_EQ(material->GetFloat("_Shadow"), e.shadow);
  EXPECT_EQ(setting->select1->anchoredPosition.x, e.select1X);
  EXPECT_EQ(setting->setting1Site, e.select1X);
  EXPECT_EQ(Setting::setting3, e.mode);
  EXPECT_EQ(setting->select3->anchoredPosition.x, e.select3X);
  EXPECT_EQ(Setting::holdDisplay, e.hold);
  EXPECT_EQ(Setting::lineRate, e.alpha);
  EXPECT_EQ(Alpha(), e.alpha);
  EXPECT_EQ(Setting::displayPeak, e.peak);
  EXPECT_EQ(Setting::altitude, e.altitude);
  EXPECT_EQ(Setting::hundred, e.hundred);
  EXPECT_EQ(Setting::displayCompass, e.compass);
  EXPECT_EQ(material->GetFloat("_Contrast"), e.contrast);
}

// Out-of-range numbers are pulled to the nearest option: font 9 becomes step 5, so 12 × 5 + 36 =
// 96, and font -3 becomes step 1, so 48. Shadow 7 becomes option 2, and name 8 becomes mode 3.
// Flags treat a stray 2 differently: peak stays on, since only 0 turns it off, while hold stays
// off, since it needs exactly 1.
INSTANTIATE_TEST_SUITE_P(
    Keys, SettingLoadTest,
    ::testing::Values(LoadCase{"Empty", {}, {}},
                      LoadCase{"Font9", {{"font", 9}}, {.fontSize = 96, .fontStep = 5}},
                      LoadCase{"FontMinus3", {{"font", -3}}, {.fontSize = 48, .fontStep = 1}},
                      LoadCase{"Font4", {{"font", 4}}, {.fontSize = 84, .fontStep = 4}},
                      LoadCase{"Shadow7", {{"shadow", 7}}, {.option = 2, .shadow = 0, .select1X = 340}},
                      LoadCase{"Shadow1", {{"shadow", 1}}, {}},
                      LoadCase{"Name0", {{"name", 0}}, {}},
                      LoadCase{"Name1", {{"name", 1}}, {}},
                      LoadCase{"Name2", {{"name", 2}}, {.mode = 2, .select3X = 340}},
                      LoadCase{"Name8", {{"name", 8}}, {.mode = 3, .select3X = 680}},
                      LoadCase{"Peak2", {{"peak", 2}}, {}},
                      LoadCase{"Peak0", {{"peak", 0}}, {.peak = false}},
                      LoadCase{"Hold2", {{"hold", 2}}, {}},
                      LoadCase{"Hold1", {{"hold", 1}}, {.hold = true, .alpha = 0}},
                      LoadCase{"Altitude0", {{"altitude", 0}}, {.altitude = false}},
                      LoadCase{"Hundred0", {{"hundred", 0}}, {.hundred = false}},
                      LoadCase{"Compass0", {{"compass", 0}}, {.compass = false}},
                      LoadCase{"Compass5", {{"compass", 5}}, {}},
                      LoadCase{"Contrast0", {{"contrast", 0}}, {.contrast = 0}},
                      LoadCase{"Contrast5", {{"contrast", 5}}, {}}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

TEST_F(SettingTest, AnEmptyStoreLoadsTheDefaultsClosedAndWritesNoKey) {
  Load();
  EXPECT_EQ(Setting::quality, 5) << "quality step 1";
  EXPECT_FALSE(Setting::displayGrid);
  EXPECT_FALSE(setting->grid->activeSelf());
  EXPECT_EQ(Setting::postprocessMaterial2, material);
  EXPECT_FALSE(Setting::lineRateTween) << "loading starts no fade";
  EXPECT_FALSE(setting->setting1Tween);
  EXPECT_FALSE(setting->setting3Tween);
  EXPECT_FALSE(setting->mask->gameObject()->activeSelf());
  EXPECT_EQ(setting->group->alpha, 0);
  // Mask and group already hide the panel right after loading; the object itself is checked only
  // after two frames.
  engine.Frames(2);
  EXPECT_FALSE(setting->gameObject()->activeSelf()) << "hidden once laid out";
  for (const char* key : kDisplayKeys) EXPECT_FALSE(Has(key)) << key;
}

TEST_F(SettingTest, LoadingLeavesTheFileAsItWas) {
  // Most of these values are out of range, so writing a corrected one back would alter the file:
  // font 9 loads as step 5 but must still be stored as 9.
  Prefill({{"hold", 2}, {"peak", 0}, {"grid", 3}, {"contrast", 0}, {"font", 9}, {"shadow", 7}, {"name", 8},
           {"quality", -4}});
  const std::string path = (fs::path(folder) / PlayerPrefs::kFileName).string();
  const std::string before = ReadBytes(path);
  // Without this guard, two failed reads would both be empty and compare equal.
  ASSERT_FALSE(before.empty());
  Boot();
  // The frames give any delayed write time to happen, and closing the store before the second read
  // lets it reach the file.
  engine.Frames(40);
  PlayerPrefs::Close();
  EXPECT_EQ(ReadBytes(path), before);
}

// Keeps the object's visibility apart from the flag, because they can disagree: a stored 1 with
// the grid inactive in the scene sets the flag but leaves the object hidden.
struct GridCase {
  const char* name;
  Stored stored;
  bool sceneActive;
  bool shown;
  bool displayGrid;
};

void PrintTo(const GridCase& c, std::ostream* os) { *os << c.name; }

class SettingGridTest : public SettingTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(SettingGridTest, OnlyAStoredOneLeavesTheGridAsTheSceneHasIt) {
  const GridCase& c = GetParam();
  Load(c.stored, c.sceneActive);
  EXPECT_EQ(setting->grid->activeSelf(), c.shown);
  EXPECT_EQ(Setting::displayGrid, c.displayGrid);
}

INSTANTIATE_TEST_SUITE_P(GridKey, SettingGridTest,
                         ::testing::Values(GridCase{"Absent", {}, true, false, false},
                                           GridCase{"Zero", {{"grid", 0}}, true, false, false},
                                           GridCase{"Two", {{"grid", 2}}, true, false, false},
                                           GridCase{"OneShown", {{"grid", 1}}, true, true, true},
                                           GridCase{"OneHidden", {{"grid", 1}}, false, false, true}),
                         [](const ::testing::TestParamInfo<GridCase>& info) { return std::string(info.param.name); });

TEST_F(SettingTest, TheGridLiesUnderTheViewsContentAndTakesNoTouch) {
  Load({{"grid", 1}});
  engine.Frame();
  ASSERT_TRUE(setting->grid->activeInHierarchy());
  EXPECT_EQ(setting->grid->parent(), surface);
  // Siblings are drawn in order, so index 0 puts the grid beneath the bar on the same surface.
  EXPECT_EQ(setting->grid->transform()->GetSiblingIndex(), 0);
  // On the lines a third and two thirds across and up the 1080 × 2340 screen.
  for (Vector2 point : {Vector2{360, 1000}, Vector2{720, 1000}, Vector2{500, 780}, Vector2{500, 1560}}) {
    EXPECT_EQ(ui::Raycast(point), surface) << point.x << ", " << point.y;
  }
}

// ---- the outline fade ---------------------------------------------------

TEST_F(SettingTest, AHideRequestWithoutHoldLeavesTheOutlines) {
  Load();
  // While holdDisplay is false a hide request is dropped: no tween is created and showLine stays
  // true.
  Setting::ShowLine(false);
  EXPECT_FALSE(Setting::lineRateTween);
  // Runs past the full length of a hide, so a fade started by mistake would have changed the rate
  // by now.
  engine.Frames(kHideFrames + 5);
  EXPECT_TRUE(Setting::showLine);
  EXPECT_EQ(Setting::lineRate, 1);
  EXPECT_EQ(Alpha(), 1);
}

// Quart ease-out covers 1 − (1 − t)⁴ of the way. Showing takes 15 + 14 + 1 = 30 frames, and at
// half way the rate is 0.9375. Hiding takes 30 + 29 + 1 = 60 frames, and at half way 0.0625 is
// left.
TEST_F(SettingTest, FadesInOverHalfASecondAndOutOverOneEasingOutQuart) {
  Load({{"hold", 1}});
  ASSERT_EQ(Alpha(), 0);
  struct Step {
    bool request;  // ask for a direction first
    bool show;
    int frames;
    // A negative rate skips the value check for that step and leaves only the completion check.
    float rate;  // after the frames
    bool done;
  } steps[] = {
      {true, true, 15, 1 - 0.0625f, false},  // half way: 1 − 0.5⁴
      {false, true, 14, -1, false},
      {false, true, 1, 1, true},
      {true, false, 30, 0.0625f, false},
      {false, false, 29, -1, false},
      {false, false, 1, 0, true},
  };
  for (const Step& s : steps) {
    if (s.request) Setting::ShowLine(s.show);
    engine.Frames(s.frames);
    EXPECT_EQ(Setting::lineRateTween.IsComplete(), s.done);
    if (s.rate >= 0) {
      EXPECT_NEAR(Setting::lineRate, s.rate, 1e-4f);
      // Compared exactly, because the material must receive the same number as lineRate; only the
      // eased value itself needs a tolerance.
      EXPECT_EQ(Alpha(), Setting::lineRate);
    }
  }
}

TEST_F(SettingTest, ARepeatedShowRequestStartsNoSecondFade) {
  Load({{"hold", 1}});
  Setting::ShowLine(true);
  engine.Frames(kShowFrames / 2);
  // A restart here, at frame 15, would need 30 more frames and still be running when the next 15
  // have passed.
  Setting::ShowLine(true);
  engine.Frames(kShowFrames / 2);
  EXPECT_TRUE(Setting::lineRateTween.IsComplete()) << "the first fade ran to its end";
  EXPECT_EQ(Alpha(), 1);
  // Once a fade has run, the request that matches its direction stays ignored.
  Setting::ShowLine(true);
  // A newly started fade would report itself incomplete, so a finished tween shows that none was
  // created.
  EXPECT_TRUE(Setting::lineRateTween.IsComplete());
}

TEST_F(SettingTest, TheHoldSwitchFadesTheOutlinesOutAndBackIn) {
  Load();
  // Type 4 is the hold switch. It must start the fade itself, as no ShowLine call is made here.
  setting->Switch(4, true);
  engine.Frames(kHideFrames - 1);
  // One frame before the end only (1/60)⁴ of the fade is left, about 0.00000008, so the check is a
  // strict comparison with no tolerance.
  EXPECT_GT(Setting::lineRate, 0);
  engine.Frame();
  EXPECT_EQ(Alpha(), 0);
  setting->Switch(4, false);
  engine.Frames(kShowFrames - 1);
  EXPECT_LT(Setting::lineRate, 1);
  engine.Frame();
  EXPECT_EQ(Alpha(), 1);
}

// ---- changes and their storing -------------------------------------------

TEST_F(SettingTest, SwitchStoresOneOrZeroAndAppliesIt) {
  Load();
  struct Case {
    int type;
    const char* key;
    // Null for contrast, which has no static flag here and is checked through the material below.
    bool* flag;
  } cases[] = {
      {1, "altitude", &Setting::altitude},    {2, "hundred", &Setting::hundred},
      {3, "peak", &Setting::displayPeak},     {4, "hold", &Setting::holdDisplay},
      {5, "compass", &Setting::displayCompass}, {6, "grid", &Setting::displayGrid},
      {7, "contrast", nullptr},
  };
  for (const Case& c : cases) {
    // Off, on, off exercises both directions whatever the flag's starting value, including an off
    // request for a flag that is already off, which must still be stored.
    for (bool on : {false, true, false}) {
      setting->Switch(c.type, on);
      EXPECT_EQ(Read(c.key), on ? 1 : 0) << c.key;
      if (c.flag) {
        EXPECT_EQ(*c.flag, on) << c.key;
      }
    }
  }
  setting->Switch(6, true);
  EXPECT_TRUE(setting->grid->activeSelf());
  setting->Switch(6, false);
  EXPECT_FALSE(setting->grid->activeSelf());
  setting->Switch(7, true);
  EXPECT_EQ(material->GetFloat("_Contrast"), 1);
  setting->Switch(7, false);
  EXPECT_EQ(material->GetFloat("_Contrast"), 0);
}

// The values 0 and 8 sit just outside the valid types 1 to 7. Passing false would visibly clear
// the flags that are on by default, as well as the contrast.
TEST_F(SettingTest, ASwitchOutsideTheTypesChangesNothing) {
  Load();
  for (int type : {0, 8, -1}) setting->Switch(type, false);
  for (const char* key : kDisplayKeys) EXPECT_FALSE(Has(key)) << key;
  EXPECT_TRUE(Setting::altitude && Setting::hundred && Setting::displayPeak && Setting::displayCompass);
  EXPECT_FALSE(Setting::holdDisplay || Setting::displayGrid);
  EXPECT_EQ(material->GetFloat("_Contrast"), 1);
}

TEST_F(SettingTest, EverySwitchRefreshesTheBar) {
  Load();
  engine.Frame();
  Peak::PeakData entry;
  entry.name = "玉山";
  entry.ele = 3952;
  bar->SetInfo(0, &entry);
  ASSERT_TRUE(bar->altitude->gameObject()->activeSelf());
  setting->Switch(1, false);
  EXPECT_FALSE(bar->altitude->gameObject()->activeSelf());
  // The bar re-reads the statics whichever type changed.
  Setting::altitude = true;
  // Altitude was set directly, without its own switch, so the row can reappear only if the compass
  // switch refreshes the whole bar.
  setting->Switch(5, true);
  EXPECT_TRUE(bar->altitude->gameObject()->activeSelf());
}

TEST_F(SettingTest, SelectSlidesTheHighlightAndStoresEvenWithoutAChange) {
  Load();
  // Types with no option store nothing.
  for (int type : {3, 0, 7}) setting->Select(type);
  EXPECT_FALSE(Has("shadow"));
  EXPECT_FALSE(Has("name"));

  // The option in force: nothing moves, "_Shadow" stays, the choice is stored.
  material->SetFloat("_Shadow", 0.5f);
  // The material was set to 0.5, which neither option writes, so finding it unchanged proves that
  // reselecting the current option skips the material while still storing the choice.
  setting->Select(1);
  EXPECT_FALSE(setting->setting1Tween);
  EXPECT_EQ(material->GetFloat("_Shadow"), 0.5f);
  EXPECT_EQ(Read("shadow"), 1);

  // Name types are stored as type minus 3, so type 6 stores 3 and slides to 680. The rows are
  // ordered so that each one changes its group's current option, and both groups end back at
  // option 1.
  struct Case {
    int type;
    const char* key;
    int stored;
    RectTransform* highlight;
    float x;
  } cases[] = {
      {2, "shadow", 2, setting->select1.get(), 340},
      {5, "name", 2, setting->select3.get(), 340},
      {6, "name", 3, setting->select3.get(), 680},
      {4, "name", 1, setting->select3.get(), 0},
      {1, "shadow", 1, setting->select1.get(), 0},
  };
  for (const Case& c : cases) {
    // Read before selecting, so a highlight that jumps at once is told apart from one that starts
    // sliding on the next frame.
    const float from = c.highlight->anchoredPosition.x;
    setting->Select(c.type);
    EXPECT_EQ(Read(c.key), c.stored) << c.type;
    EXPECT_EQ(c.highlight->anchoredPosition.x, from) << "the slide starts at the next frame";
    engine.Frames(kSlideFrames - 1);
    EXPECT_NE(c.highlight->anchoredPosition.x, c.x) << c.type;
    engine.Frame();
    EXPECT_EQ(c.highlight->anchoredPosition.x, c.x) << c.type;
  }
  EXPECT_EQ(setting->setting1, 1);
  EXPECT_EQ(material->GetFloat("_Shadow"), 1);
  EXPECT_EQ(Setting::setting3, 1);
}

TEST_F(SettingTest, TheFontSliderAppliesOnChangeAndStoresOnEveryRelease) {
  Load();
  // OnFontSizeChanged handles the release and stores; OnFontSizeChange, one letter shorter,
  // applies a value during the drag. Step 2 is already in force here.
  setting->OnFontSizeChanged(2);
  EXPECT_EQ(Read("font"), 2) << "a release without a change still stores";

  // Fractions are cut off before the step is limited to 1 to 5: 4.9 becomes 4 and size 84, while
  // 0.5 becomes 0 and is raised to 1, giving 48.
  struct Case {
    float value;
    int step;
  } cases[] = {{4.9f, 4}, {9, 5}, {0.5f, 1}, {3, 3}};
  for (const Case& c : cases) {
    setting->OnFontSizeChange(c.value);
    EXPECT_EQ(setting->sliderFontSize, c.step) << c.value;
    EXPECT_EQ(Setting::fontSize, 12 * c.step + 36) << c.value;
    EXPECT_EQ(bar->title->fontSize, Setting::fontSize) << c.value;
    EXPECT_EQ(Read("font"), 2) << "a change alone stores nothing";
  }
  // The release converts its raw value by the same rule before storing, so 4.9 is stored as 4 and
  // -7 as 1.
  setting->OnFontSizeChanged(4.9f);
  EXPECT_EQ(Read("font"), 4);
  setting->OnFontSizeChanged(-7);
  EXPECT_EQ(Read("font"), 1);
}

}  // namespace
}  // namespace orolume
