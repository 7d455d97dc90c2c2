/*
 * Builds peak labels from the real template and checks how each one wraps its name, colours
 * itself, draws its leader and plate, and answers presses. A label gets its record first and is
 * then activated; SetHeight places it against the cuts of its row, and Select starts the
 * animations that the engine's frames carry on. Settings, the length limit and the density are
 * static values shared by the labels. Several of them take effect only when the matching method is
 * called, so the tests change a value first and then call that method.
 */
#include "view/peaks/PeakPoint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>

#include "frame/Setting.h"
#include "frame/UI.h"
#include "platform/core/engine.h"
#include "platform/device/Device.h"
#include "platform/ui/ui.h"
#include "scenes/PeakPointTree.h"
#include "view/control/TakePicture.h"

namespace orolume {
namespace {

using namespace platform;

constexpr float kTolerance = 1e-3f;

// Labels made from the real template under a canvas, as the search makes
// them and the layout wakes them.
class PeakPointTest : public ::testing::Test {
 protected:
  PeakPointTest() {
    canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<Canvas>();
    templ = scenes::BuildPeakPointTree(canvas);
  }

  // The record goes in before the label is activated, so the code that runs on activation already
  // finds a name and an altitude. Ids count up from 0 within one test.
  PeakPoint* Make(const std::string& name, float ele = 0, int hundred = 0, int smallHundred = 0) {
    Peak::PeakData entry;
    entry.name = name;
    entry.ele = ele;
    entry.hundred = hundred;
    entry.smallHundred = smallHundred;
    GameObject* g = GameObject::Instantiate(templ, canvas);
    auto* label = g->GetComponent<PeakPoint>();
    label->SetInfo(nextId++, entry);
    g->SetActive(true);
    return label;
  }
  // A label placed in the top row with its plate 200 pixels above its point.
  PeakPoint* Placed(const std::string& name = "玉山") {
    PeakPoint* label = Make(name, 3952);
    // The height of 300 less the cut of 100 puts the plate 200 above the point, with no sideways
    // offset.
    label->SetHeight(false, 300, 100, 100, 0, false);
    return label;
  }
  const PeakPoint& Template() const { return *templ->GetComponent<PeakPoint>(); }

  static bool Shown(const Component* part) { return part->gameObject()->activeSelf(); }
  // Leader and plate have to be on together; the dot is left out because it stays when a label is
  // hidden.
  static bool Drawn(const PeakPoint* label) {
    return Shown(label->line.get()) && Shown(label->labelGroup.get());
  }

  // Declared ahead of the engine, which takes it in its constructor.
  device::Device device;
  Engine engine{device};
  GameObject* canvas = nullptr;
  GameObject* templ = nullptr;
  int nextId = 0;
};

// The estimated length decides the number of lines, and the characters are then shared out evenly,
// rounded up: seven over two lines split 4 and 3, ten over three lines split 4, 4 and 2.
// Characters are counted, not bytes, as a Chinese character takes three bytes in UTF-8. A wrapped
// label moves its altitude from the first text to the second, even when the name itself stays on
// one line.
TEST_F(PeakPointTest, NameWrapsToTheLengthLimit) {
  struct Case {
    const char* name;
    float ele;
    bool altitudeOn;
    float limit;  // Peak::maxLabelHeight
    const char* title;
    bool wrap, altitude, altitude2;
  } cases[] = {
      // The plate scale is 0.36: (n × 60 + 60 + altitude) × 0.36 against the limit.
      {"玉", 3952, true, 10, "玉", true, false, true},                  // c clamps to 2
      {"玉山", 3952, true, 1000, "玉山", false, true, false},
      {"北大武山主峰", 0, true, 100, "北大武\n山主峰", true, false, false},  // 151.2: two lines
      {"南湖大山東北峰", 0, true, 100, "南湖大山\n東北峰", true, false, false},
      {"Mount Jade", 0, true, 100, "Moun\nt Ja\nde", true, false, false},  // 237.6: three lines
      // The altitude's 4 × 48 + 12 makes 138.24 > 136, yet the name alone fits one line.
      {"玉山", 3952, true, 136, "玉山", true, false, true},
      {"玉山", 3952, false, 136, "玉山", false, false, false},
      // Before the first layout the limit is 0.
      {"北大武山主峰", 3092, true, 0, "北大武山主峰", true, false, true},
  };
  // Fixes the plate scale at 0.36, on which the sums in the table rest; the assertion in the loop
  // confirms it before the texts are compared.
  UI::dpiScale = 2.5f;
  for (const Case& c : cases) {
    Setting::altitude = c.altitudeOn;
    Peak::maxLabelHeight = c.limit;
    PeakPoint* label = Make(c.name, c.ele);
    label->Resize();
    ASSERT_FLOAT_EQ(label->labelScale, 0.36f);
    EXPECT_EQ(label->title->text, c.title) << c.name << " at " << c.limit;
    EXPECT_EQ(label->wrap, c.wrap) << c.name << " at " << c.limit;
    EXPECT_EQ(Shown(label->altitude.get()), c.altitude) << c.name << " at " << c.limit;
    EXPECT_EQ(Shown(label->altitude2.get()), c.altitude2) << c.name << " at " << c.limit;
  }
}

// Storing a new limit leaves the labels as they are, and Resize applies it: 420 against 300 takes
// two lines. SetFontSize wraps again on its own, and 6 × 36 + 60 = 276 fits on one.
TEST_F(PeakPointTest, ANewLimitRewrapsAtTheNextLayoutStep) {
  PeakPoint* label = Make("北大武山主峰");
  EXPECT_EQ(label->title->text, "北大武山主峰");
  Peak::maxLabelHeight = 300;  // (6 × 60 + 60) against 300: two lines
  EXPECT_EQ(label->title->text, "北大武山主峰") << "only the layout step looks at the limit";
  label->Resize();
  EXPECT_EQ(label->title->text, "北大武\n山主峰");
  Setting::fontSize = 36;
  label->SetFontSize();
  EXPECT_EQ(label->title->text, "北大武山主峰") << "(6 × 36 + 60) fits";
}

// The altitude is set at four fifths of the name's size. Only 36 tells cutting from rounding,
// since 28.8 would round to 29 while 67.2 gives 67 either way.
TEST_F(PeakPointTest, FontSizes) {
  struct Case {
    int setting, altitude;
  } cases[] = {{36, 28}, {60, 48}, {84, 67}};  // 28.8 and 67.2 are cut, not rounded
  PeakPoint* label = Make("玉山", 3952);
  for (const Case& c : cases) {
    Setting::fontSize = c.setting;
    label->SetFontSize();
    EXPECT_EQ(label->title->fontSize, c.setting);
    EXPECT_EQ(label->altitude->fontSize, c.altitude) << c.setting;
    EXPECT_EQ(label->altitude2->fontSize, c.altitude) << c.setting;
  }
}

// The text starts at 0.5, not at the first value that rounds to 1: 0.5 rounds to the even 0 and is
// written, while 0.4 leaves the text empty. Infinity stops at the largest 32-bit integer.
TEST_F(PeakPointTest, AltitudeIsRoundedHalfToEven) {
  struct Case {
    float ele;
    const char* text;
  } cases[] = {{0.4f, ""},
               {0.5f, "0"},
               {1.5f, "2"},
               {2.5f, "2"},
               {3.5f, "4"},
               {3952, "3952"},
               {-20, ""},
               // Outside the catalogue's checks: no altitude, or a saturated one.
               {std::numeric_limits<float>::quiet_NaN(), ""},
               {std::numeric_limits<float>::infinity(), "2147483647"}};
  for (const Case& c : cases) {
    PeakPoint* label = Make("山", c.ele);
    EXPECT_EQ(label->altitude->text, c.text) << c.ele;
    EXPECT_EQ(label->altitude2->text, c.text) << c.ele;
  }
  EXPECT_FALSE(Shown(Make("山", 0.4f)->altitude.get())) << "no text, no altitude";
}

// A peak on both lists takes the smallHundred look here, the reverse of the detail panel's text,
// where hundred comes first. With colouring off, the dots return to the template's colour and the
// other parts to white.
TEST_F(PeakPointTest, ListColourPrecedence) {
  enum Look { kPlain, kHundred, kSmall };
  struct Case {
    bool colouring;
    int hundred, smallHundred;
    Look look;
  } cases[] = {
      {true, 3, 0, kHundred},  {true, 0, 7, kSmall},  {true, 3, 7, kSmall},  {true, 0, 0, kPlain},
      {false, 3, 0, kPlain},   {false, 0, 7, kPlain}, {false, 3, 7, kPlain}, {false, 0, 0, kPlain},
  };
  const PeakPoint& t = Template();
  const Color dot = t.defaultPoint->color;
  // If these colours were equal, the checks below could not tell one look from another.
  ASSERT_NE(t.hundredColor, t.smallHundredColor);
  ASSERT_NE(t.hundredColor, Color::white());
  for (const Case& c : cases) {
    // The label is made with colouring on and switched afterwards, so the plain cases prove that
    // SetInfoColor removes a tint already applied.
    Setting::hundred = true;
    PeakPoint* label = Make("山", 0, c.hundred, c.smallHundred);
    Setting::hundred = c.colouring;
    label->SetInfoColor();

    const Color list = c.look == kSmall ? t.smallHundredColor : t.hundredColor;
    const Color part = c.look == kPlain ? Color::white() : list;
    const Color dots = c.look == kPlain ? dot : list;
    const auto& sprite = c.look == kPlain ? t.selectPoint->sprite
                         : c.look == kSmall ? t.smallHundredSelect
                                            : t.hundredSelect;
    const std::string what = std::to_string(c.colouring) + " " + std::to_string(c.hundred) + "/" +
                             std::to_string(c.smallHundred);
    EXPECT_EQ(label->defaultPoint->color, dots) << what;
    EXPECT_EQ(label->cameraPoint->color, dots) << what;
    EXPECT_EQ(label->selectPoint->sprite, sprite) << what;
    for (const Graphic* g : std::initializer_list<const Graphic*>{label->lineColor.get(), label->title.get(),
                                                                  label->altitude.get(), label->altitude2.get(),
                                                                  label->border.get()}) {
      EXPECT_EQ(g->color, part) << what << " " << g->name();
    }
  }
}

// A raised label can be pressed from an alpha of 0.3 upwards, that value included; one that is not
// raised needs the full 1. The answer is the label's id or -1. Alpha is set by hand and no frame
// follows, so no animation can overwrite it.
TEST_F(PeakPointTest, APressNeedsAFullPlateOrARaisedOne) {
  struct Case {
    bool raised;
    float alpha;
    bool pressable;
  } cases[] = {{true, 0.5f, true}, {false, 0.5f, false}, {false, 1, true},
               {true, 0.3f, true}, {true, 0.29f, false}};
  for (const Case& c : cases) {
    PeakPoint* label = Placed();
    label->Select(c.raised);
    label->labelGroup->alpha = c.alpha;
    EXPECT_EQ(label->CanPressLabel(), c.pressable ? label->id : -1) << c.raised << " " << c.alpha;
  }
}

// Both comparisons are strict: a height of 300 against a cut of 300 stays hidden, whichever of the
// two cuts it is.
TEST_F(PeakPointTest, SetHeightShowsTheLabelOnlyBeyondBothCuts) {
  struct Case {
    float tall, currentCut, finalCut;
    bool forceHide, visible;
  } cases[] = {
      {300, 100, 120, false, true},  {300, 300, 100, false, false}, {300, 100, 300, false, false},
      {300, 100, 100, true, false},  {50, 100, 100, false, false},
  };
  for (const Case& c : cases) {
    PeakPoint* label = Make("玉山");
    // A later sibling keeps the tested label from being last already, so the index check proves
    // that a visible label moves to the end.
    Make("雪山");
    label->SetHeight(false, c.tall, c.currentCut, c.finalCut, 0, c.forceHide);
    const std::string what = std::to_string(c.tall) + " " + std::to_string(c.currentCut) + " " +
                             std::to_string(c.finalCut) + " " + std::to_string(c.forceHide);
    EXPECT_EQ(label->visible, c.visible) << what;
    EXPECT_EQ(Drawn(label), c.visible) << what;
    EXPECT_TRUE(Shown(label->point.get())) << "the dot always stays; " << what;
    const bool last = label->transform()->GetSiblingIndex() == static_cast<int>(canvas->children().size()) - 1;
    EXPECT_EQ(last, c.visible) << "a visible label is drawn over the ones before it; " << what;
  }
}

// With a height of 130, a cut of 100 and an offset of 40 the leader runs to (40, 30): its length
// is 50, and it leans atan(40/30) = 53.13 degrees clockwise, read as 306.87. In the bottom row 500
// - 200 gives 300 downwards, and the plate tilts the other way, 315 for -45.
TEST_F(PeakPointTest, LeaderAndPlateFollowTheRowAndTheOrientation) {
  PeakPoint* top = Make("玉山");
  top->SetHeight(false, 130, 100, 100, 40, false);
  EXPECT_EQ(top->offset, 0) << "the offset animates";
  engine.Advance(0.5);
  // The same call again redraws the leader and plate with the offset that the animation has
  // reached by now.
  top->SetHeight(false, 130, 100, 100, 40, false);
  EXPECT_FLOAT_EQ(top->offset, 40);
  EXPECT_NEAR(top->line->sizeDelta.x, 5, kTolerance);
  EXPECT_NEAR(top->line->sizeDelta.y, 50, kTolerance) << "from the point to (40, 30)";
  EXPECT_NEAR(top->line->localEulerAngles().z, 360 - 53.1301f, kTolerance);
  EXPECT_EQ(top->labelRectTransform->anchoredPosition, (Vector2{40, 30}));
  EXPECT_NEAR(top->labelRectTransform->localEulerAngles().z, 45, kTolerance);

  UI::orientation = 1;
  PeakPoint* bottom = Make("雪山");
  bottom->SetHeight(true, 500, 200, 200, 0, false);
  EXPECT_NEAR(bottom->line->sizeDelta.y, 300, kTolerance);
  EXPECT_EQ(bottom->line->localScale().y, -1) << "the leader runs down to the bottom row";
  EXPECT_NEAR(bottom->line->localEulerAngles().z, 0, kTolerance);
  EXPECT_EQ(bottom->labelRectTransform->anchoredPosition, (Vector2{0, -300}));
  EXPECT_NEAR(bottom->labelRectTransform->localEulerAngles().z, 315, kTolerance);
  EXPECT_NEAR(bottom->transform()->localEulerAngles().z, 270, kTolerance) << "the user's up";
}

// Catches the label halfway, with both the sideways offset and the raise still above zero, and
// moves it to the bottom row. The final wait shows that the running animations were stopped, since
// a surviving one would write its value back.
TEST_F(PeakPointTest, ABottomRowLabelDropsItsOffsetAndRaiseAtOnce) {
  PeakPoint* label = Make("玉山");
  label->Select(true);
  label->SetHeight(false, 300, 100, 100, 40, false);
  engine.Advance(0.2);
  label->Select(false);
  engine.Frame();
  ASSERT_GT(label->heightRate, 0);
  ASSERT_GT(label->offset, 0);

  label->SetHeight(true, 500, 200, 200, 0, false);
  EXPECT_EQ(label->offset, 0);
  EXPECT_EQ(label->heightRate, 0);
  EXPECT_EQ(label->labelGroup->alpha, 1);
  EXPECT_NEAR(label->line->sizeDelta.y, 300, kTolerance) << "the whole leader at once";
  engine.Advance(0.5);
  EXPECT_EQ(label->offset, 0) << "no animation brings them back";
  EXPECT_EQ(label->heightRate, 0);
}

// Hide is called after each frame, as a layout that keeps rejecting the label would do. Lowering,
// the plate fades with the square of the rate while the leader shrinks in proportion: at 0.5 the
// alpha is 0.25 and the leader 100 long. A label still selected gets no such grace and goes off at
// once.
TEST_F(PeakPointTest, ALabelHiddenWhileItIsLoweredKeepsDrawingUntilItIsDown) {
  PeakPoint* label = Placed();
  label->Select(true);
  engine.Advance(0.6);
  ASSERT_EQ(label->heightRate, 1);

  label->Select(false);
  int frames = 0;
  for (; frames < 60; ++frames) {
    engine.Frame();
    label->Hide();
    if (label->heightRate <= 0) break;
    EXPECT_TRUE(Drawn(label)) << "frame " << frames;
    EXPECT_FLOAT_EQ(label->labelGroup->alpha, label->heightRate * label->heightRate);
    EXPECT_NEAR(label->line->sizeDelta.y, 200 * label->heightRate, kTolerance);
  }
  EXPECT_GT(frames, 20) << "the lowering takes half a second";
  EXPECT_FALSE(Drawn(label)) << "down, it is off";
  EXPECT_TRUE(Shown(label->point.get()));

  PeakPoint* raised = Placed("雪山");
  raised->Select(true);
  engine.Advance(0.2);
  raised->Hide();
  EXPECT_FALSE(Drawn(raised)) << "a raised member outside its row is off at once";
  EXPECT_TRUE(Shown(raised->point.get()));
}

TEST_F(PeakPointTest, SelectRaisesTheMemberAndSwellsItsClusterDot) {
  PeakPoint* label = Placed();
  label->Select(true);
  EXPECT_FALSE(Shown(label->defaultPoint.get()));
  EXPECT_TRUE(Shown(label->selectPoint.get()));
  // Sampled frame by frame because the dot swells to nearly twice its size and is back at 1 by the
  // end, so a look at the final scale alone would miss it.
  float largest = 0;
  for (int i = 0; i < 60; ++i) {
    engine.Frame();
    largest = std::max(largest, label->selectPoint->transform()->localScale().x);
  }
  EXPECT_GT(largest, 1.8f);
  EXPECT_LE(largest, 2.0f);
  EXPECT_FLOAT_EQ(label->selectPoint->transform()->localScale().x, 1);
  EXPECT_EQ(label->heightRate, 1);

  // The default dot returns at once, while the selected one stays on until it has shrunk, hence
  // the wait before it is checked.
  label->Select(false);
  EXPECT_TRUE(Shown(label->defaultPoint.get()));
  engine.Advance(1);
  EXPECT_FALSE(Shown(label->selectPoint.get()));
  EXPECT_EQ(label->heightRate, 0);

  label->Select(true);
  engine.Advance(0.2);
  const float swollen = label->selectPoint->transform()->localScale().x;
  ASSERT_GT(swollen, 1.5f);
  label->Select(false);
  engine.Frame();
  const float shrinking = label->selectPoint->transform()->localScale().x;
  EXPECT_LT(shrinking, swollen);
  EXPECT_GT(shrinking, 1.5f) << "a dot lowered mid-swell shrinks from the size it has";
}

// Modes 0 and 1 show the name even in the bottom row, and 2 drops it there. Mode 3 shows it in the
// top row for a selected label, or for a deselected one partway down: a rate of 0.5 shows it,
// while 0 and 1 do not. Mode 4 hides it, and so does the unknown -1.
TEST_F(PeakPointTest, NameModes) {
  struct Case {
    int mode;
    bool bottom, selected;
    float heightRate;
    bool shown;
  } cases[] = {
      {0, true, false, 0, true},    {1, true, false, 0, true},   {2, false, false, 0, true},
      {2, true, false, 0, false},   {3, false, false, 0, false}, {3, false, true, 1, true},
      {3, false, false, 0.5f, true}, {3, false, false, 1, false}, {3, true, true, 1, false},
      {4, false, true, 1, false},   {-1, false, false, 0, false},
  };
  PeakPoint* label = Placed();
  label->SetDisplay();
  EXPECT_EQ(label->nameGroup->alpha, 0) << "hidden until the plate is measured";
  engine.Frame();
  // More than a check: the name stays hidden until the plate has been measured, so without this
  // call after a layout the shown cases would fail.
  ASSERT_GT(label->GetThickness(), 0);
  for (const Case& c : cases) {
    Setting::setting3 = c.mode;
    // The state is written straight into the fields, and no frame runs in the loop that could
    // animate heightRate away from the case.
    label->isBottom = c.bottom;
    label->selected = c.selected;
    label->heightRate = c.heightRate;
    label->SetDisplay();
    EXPECT_EQ(label->nameGroup->alpha, c.shown ? 1 : 0) << c.mode << " " << c.bottom << " " << c.selected;
    EXPECT_EQ(label->label->raycastTarget, c.shown) << c.mode << " " << c.bottom << " " << c.selected;
  }
}

// The ray hits the plate, not the widget, so a press handler has to climb two parents to reach the
// label's component. Changing the depth of the template's tree would break that path.
TEST_F(PeakPointTest, APressOnThePlateFindsTheWidgetTwoLevelsUp) {
  UI::dpiScale = 2.75f;
  PeakPoint* label = Placed();
  label->rectTransform->anchoredPosition = {500, -1500};
  label->Resize();
  engine.Frame();
  // Called for its effect, not its result: SetDisplay keeps an unmeasured plate hidden, and a
  // hidden plate takes no press.
  label->GetThickness();
  label->SetDisplay();
  const auto corners = label->labelRectTransform->GetWorldCorners();
  // Corners 0 and 2 lie opposite each other, so their midpoint is the centre even though the plate
  // is tilted.
  const Vector2 centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};

  GameObject* hit = ui::Raycast(centre);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->name, "Label");
  EXPECT_EQ(hit->parent()->parent()->GetComponent<PeakPoint>(), label);

  Setting::setting3 = 4;
  label->SetDisplay();
  EXPECT_EQ(ui::Raycast(centre), nullptr) << "a plate without its name takes no press";
}

// At 45 degrees a band of height h covers h × √2 along the row, which is the thickness. With a
// plate of 384 by 80 at scale 0.36 that gives about 40.7, and (384 + 40) / √2 × 0.36 gives a
// length of about 107.9.
TEST_F(PeakPointTest, MeasuresFollowThePlateAndTheDensity) {
  UI::dpiScale = 2.5f;
  Peak::maxLabelHeight = 1000;
  PeakPoint* label = Placed();
  label->Resize();
  // The expected width adds name and altitude side by side, which holds only on a plate that is
  // not wrapped.
  ASSERT_FALSE(label->wrap);
  EXPECT_FLOAT_EQ(label->point->localScale().x, 0.75f);
  EXPECT_FLOAT_EQ(label->labelRectTransform->localScale().y, 0.36f);
  engine.Frame();

  const Rect plate = label->labelRectTransform->rect();
  EXPECT_NEAR(plate.width, 60 + label->title->preferredWidth() + 12 + label->altitude->preferredWidth(), kTolerance)
      << "the margins and the gap that the wrapping counts";
  EXPECT_NEAR(label->GetThickness(), plate.height * std::sqrt(2.0f) * 0.36f, kTolerance);
  EXPECT_NEAR(label->GetLength(), (plate.width + plate.height / 2) / std::sqrt(2.0f) * 0.36f, kTolerance);

  const float thickness = label->GetThickness();
  const float length = label->GetLength();
  label->labelRectTransform->sizeDelta = {0, 0};
  EXPECT_EQ(label->GetThickness(), thickness) << "an empty plate keeps the last measures";
  EXPECT_EQ(label->GetLength(), length);
}

// Photo mode switches components off through enabled and leaves the frame's object active, so the
// selection survives the photo and the plate can turn black again afterwards. The flag is read
// when SetVisibleOnly runs, so that call must follow each change of it.
TEST_F(PeakPointTest, TheFrameTurnsThePlateBlackExceptInPhotos) {
  PeakPoint* label = Placed();
  const Color plate = Template().label->color;
  label->SelectLabel(true);
  EXPECT_TRUE(Shown(label->border.get()));
  EXPECT_EQ(label->label->color, Color::black());

  TakePicture::taking = true;
  label->SetVisibleOnly();
  EXPECT_EQ(label->label->color, plate);
  EXPECT_FALSE(label->border->enabled());
  EXPECT_FALSE(label->defaultPoint->enabled());
  EXPECT_FALSE(label->selectPoint->enabled());
  EXPECT_TRUE(Shown(label->cameraPoint.get())) << "its leader is shown";
  // A label without a leader must stay out of the photo altogether, dot included.
  PeakPoint* dotOnly = Make("雪山");
  dotOnly->Hide();
  dotOnly->SetVisibleOnly();
  EXPECT_FALSE(Shown(dotOnly->cameraPoint.get())) << "no leader, no photo dot";

  TakePicture::taking = false;
  label->SetVisibleOnly();
  EXPECT_EQ(label->label->color, Color::black());
  EXPECT_TRUE(label->border->enabled());
  EXPECT_FALSE(Shown(label->cameraPoint.get()));
  label->SelectLabel(false);
  EXPECT_FALSE(Shown(label->border.get()));
  EXPECT_EQ(label->label->color, plate);
}

// The setting is read when the label wakes and again in SetDisplayPeakPoint, so labels that
// already exist need that call after a change.
TEST_F(PeakPointTest, TheDotContainerFollowsTheSetting) {
  Setting::displayPeak = false;
  PeakPoint* label = Make("玉山");
  EXPECT_FALSE(Shown(label->point.get())) << "from the start";
  Setting::displayPeak = true;
  label->SetDisplayPeakPoint();
  EXPECT_TRUE(Shown(label->point.get()));
  Setting::displayPeak = false;
  label->SetDisplayPeakPoint();
  EXPECT_FALSE(Shown(label->point.get()));
}

}  // namespace
}  // namespace orolume
