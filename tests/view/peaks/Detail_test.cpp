/*
 * Runs the peak detail panel on a simulated device and engine and checks its texts, its opening
 * and closing, its row highlights, the copy actions, the presses and the fit to the screen. The
 * fixture sets the screen metrics, builds the panel and lets it close itself; a test then opens
 * it, gives it a record with Set and steps the engine, because animation, layout and the delayed
 * clipboard move on with the frames. The open flag, the close time and the UI metrics are static
 * and outlive a panel, so the fixture sets them again for each test.
 */
#include "view/peaks/Detail.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "frame/UI.h"
#include "platform/core/engine.h"
#include "platform/device/Device.h"
#include "platform/render/camera.h"
#include "platform/ui/layout.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "scenes/DetailTree.h"

namespace orolume {
namespace {

using namespace platform;

// One simulated frame, added to a wait that ends right on a deadline so that rounding cannot leave
// the event one frame away.
constexpr double kFrame = 1.0 / 60;
constexpr float kPressAlpha = 1.0f / 15;

// The panel as the main scene builds it, on a phone held upright, with the
// hub's metrics set by hand so that each test can turn and inset the screen.
class DetailTest : public ::testing::Test {
 protected:
  // Three frames cover the two in which the panel measures its rows and switches itself off, so a
  // settled test starts from a closed panel. The loading test passes false to step through those
  // frames itself.
  explicit DetailTest(bool settle = true) {
    Detail::open = false;
    UI::windowCloseTime = 0;
    SetScreen(1080, 2340, 440);
    GameObject* canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<Canvas>();
    camera = GameObject::Create("View Camera")->AddComponent<Camera>();
    detail = scenes::BuildDetailTree(canvas, camera);
    if (settle) engine.Frames(3);
  }

  // Call this before Turn: it ends by setting the UI upright, so an orientation chosen earlier is
  // lost. The safe area is measured from the bottom; a height of 900 with insets of 150 and 50
  // leaves 700, starting at y 50.
  void SetScreen(int width, int height, float dpi, float topInset = 0, float bottomInset = 0) {
    device.screen.width = width;
    device.screen.height = height;
    device.screen.dpi = dpi;
    device.screen.safeArea = {0, bottomInset, static_cast<float>(width),
                              static_cast<float>(height) - topInset - bottomInset};
    UI::CalculatScale();
    UI::paddingBottom = UI::realPaddingBottom;
    UI::innerHeight = UI::height - UI::paddingTop - UI::paddingBottom;
    // Half the difference of the paddings moves the centre: 120 at the top and 80 at the bottom
    // give -20, which is downwards.
    UI::innerOffset = (UI::paddingBottom - UI::paddingTop) / 2;
    Turn(0);
  }

  // The UI orientation: 0 upright, 1 and 3 landscape, 2 upside down.
  static void Turn(int orientation) {
    // Orientation 1 is stored as -90, not 270, so a comparison with Euler angles from 0 to 360 has
    // to wrap it first.
    static constexpr int kRotation[] = {0, -90, 180, 90};
    UI::orientation = orientation;
    UI::rotation = kRotation[orientation];
    UI::landscape = orientation % 2 == 1;
    UI::flip = orientation >= 2;
  }

  // Opened and left to stand open, so that the panel has its full size.
  void OpenFully() {
    // 0.35 s is longer than the opening takes, so rate, scale and alpha have reached 1 on return.
    detail->Open();
    engine.Advance(0.35);
  }

  // The legs of 300 and 400 make the horizontal distance from the origin exactly 500 m, and the
  // height of 2,500 would spoil that figure if it were counted.
  static Peak::PeakData Entry() {
    Peak::PeakData e;
    e.name = "雪見山";
    e.lat = 23.47009;
    e.lon = 120.95732;
    e.ele = 3952;
    e.hundred = 5;
    e.smallHundred = 0;
    e.location = {300, 2500, 400};
    return e;
  }

  GameObject* Row(int i) const { return detail->item[static_cast<std::size_t>(i)]->gameObject(); }
  std::string Title(int i) const { return detail->title[static_cast<std::size_t>(i)]->text; }
  RectTransform* Panel() const { return detail->panel.get(); }

  // Must stay declared before the engine, which is constructed from it; members are built in this
  // order and destroyed in reverse.
  device::Device device;
  Engine engine{device};
  Camera* camera = nullptr;
  Detail* detail = nullptr;
};

class DetailLoadTest : public DetailTest {
 protected:
  DetailLoadTest() : DetailTest(false) {}
};

// The first frame has to leave the panel active, since rows get their height from a layout, and
// alpha 0 keeps it unseen meanwhile. By the end of the second frame the row height is known, icons
// and paddings are sized from it and the panel is off.
TEST_F(DetailLoadTest, StartsTransparentAndClosesItselfAfterItsFirstLayout) {
  engine.Frame();
  EXPECT_TRUE(detail->gameObject()->activeSelf()) << "the rows have no height before the first layout";
  EXPECT_EQ(detail->panelGroup->alpha, 0.0f);
  EXPECT_EQ(detail->size, 0.0f);
  engine.Frame();
  EXPECT_FALSE(detail->gameObject()->activeSelf());
  EXPECT_FALSE(Detail::open);

  const float h = detail->size;
  ASSERT_GT(h, 0.0f);
  EXPECT_EQ(h, detail->title[0]->rectTransform()->rect().height);
  for (const auto& icon : detail->icon) {
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->sizeDelta, (Vector2{h, h})) << "a square of the row height";
  }
  // The padding leaves room for the icon and is cut to a whole number: a row height of 41 gives 20
  // + 61.5 = 81.5, so 81.
  for (const auto& row : detail->item) EXPECT_EQ(row->padding.left, static_cast<int>(20 + 1.5f * h));
  EXPECT_EQ(detail->peakNameImage->color.a, 0.0f) << "highlights start off";
  EXPECT_EQ(detail->gpsImage->color.a, 0.0f);
}

// The altitude row goes by the raw value, not by the text: 0.3 shows as 0m, while 0 hides the row.
// The text is rounded half to even, hence 2.5 gives 2 and 3.5 gives 4. In the list row a positive
// hundred wins over smallHundred, and zero or a negative number counts as no entry.
TEST_F(DetailTest, TextsOfARecord) {
  struct Case {
    float ele;
    int hundred, smallHundred;
    bool altitudeShown;
    const char* altitude;
    bool listShown;
    const char* list;  // only when shown
  } cases[] = {
      {0, 5, 12, false, "海拔 0m", true, "百岳 No.5"},
      {-1, 0, 12, false, "海拔 -1m", true, "小百岳 No.12"},
      {0.3f, 0, 0, true, "海拔 0m", false, nullptr},
      {2.5f, -1, -3, true, "海拔 2m", false, nullptr},
      {3.5f, 0, 1, true, "海拔 4m", true, "小百岳 No.1"},
      {3952, 100, 0, true, "海拔 3952m", true, "百岳 No.100"},
  };
  OpenFully();
  for (const Case& c : cases) {
    Peak::PeakData e = Entry();
    e.ele = c.ele;
    e.hundred = c.hundred;
    e.smallHundred = c.smallHundred;
    // No frame runs before the checks, so texts and rows must change inside this call.
    detail->Set(e);
    const std::string at = "ele " + std::to_string(c.ele) + ", lists " + std::to_string(c.hundred) + "/" +
                           std::to_string(c.smallHundred);
    EXPECT_EQ(Title(0), c.altitude) << at << ": written even when hidden";
    EXPECT_EQ(Row(0)->activeSelf(), c.altitudeShown) << at;
    EXPECT_EQ(Row(2)->activeSelf(), c.listShown) << at;
    // The list text is null in the hidden cases, and comparing a string with a null pointer is
    // undefined.
    if (c.listShown) {
      EXPECT_EQ(Title(2), c.list) << at;
    }
    EXPECT_TRUE(Row(1)->activeSelf() && Row(3)->activeSelf()) << at << ": distance and coordinates always show";
  }
  EXPECT_EQ(detail->peakName->text, "雪見山");
  EXPECT_EQ(Title(3), "23.47009°N\n120.95732°E");
  EXPECT_EQ(detail->gps, "23.47009,120.95732");
}

// From (-6000, -8000) the peak is 6,300 and 8,400 away, which makes 10,500 m. The eye at (300,
// -80, 400) is straight below the summit and reads zero, so height plays no part.
TEST_F(DetailTest, DistanceIsHorizontalWithThreeDecimalsAndFollowsTheViewer) {
  struct Case {
    Vector3 eye;
    const char* text;
  } cases[] = {
      {{0, 0, 0}, "距離 0.500km"},      // 300, 400 away, 2,500 m below the summit
      {{0, 2500, 0}, "距離 0.500km"},   // level with it
      {{300, -80, 400}, "距離 0.000km"},
      {{-6000, 0, -8000}, "距離 10.500km"},
  };
  OpenFully();
  detail->Set(Entry());
  for (const Case& c : cases) {
    camera->transform()->SetPosition(c.eye);
    engine.Frame();
    EXPECT_EQ(Title(1), c.text) << c.eye.x << ", " << c.eye.y << ", " << c.eye.z;
  }
  camera->transform()->SetPosition({0, 0, 0});
  // The camera moves after Close, so the new text can only come from a refresh made while the
  // closing animation runs.
  detail->Close();
  engine.Frame();
  camera->transform()->SetPosition({300, 0, 400});
  engine.Frame();
  EXPECT_EQ(Title(1), "距離 0.000km") << "still refreshed while closing";
}

// A distance refreshed only once per frame would still read 0.500km after the second Set, as no
// frame passes in between.
TEST_F(DetailTest, SetRefreshesTheDistanceAtOnce) {
  OpenFully();
  detail->Set(Entry());
  EXPECT_EQ(Title(1), "距離 0.500km");
  Peak::PeakData other = Entry();
  other.location = {0, 0, -1234};
  detail->Set(other);
  EXPECT_EQ(Title(1), "距離 1.234km");
}

// One rate drives both the scale and the alpha. A linear rise over a third of a second would stand
// at 0.45 after 0.15 s, so the bound of 0.5 also demands a curve that is fast at the start.
TEST_F(DetailTest, OpenGrowsAndShowsThePanelOverAThirdOfASecond) {
  detail->Open();
  EXPECT_TRUE(Detail::open) << "at once";
  EXPECT_TRUE(detail->gameObject()->activeSelf());
  engine.Advance(0.15);
  EXPECT_GT(detail->rate, 0.5f);
  EXPECT_LT(detail->rate, 1.0f);
  EXPECT_EQ(Panel()->localScale(), (Vector3{detail->rate, detail->rate, detail->rate}));
  EXPECT_EQ(detail->panelGroup->alpha, detail->rate);
  engine.Advance(0.2);
  EXPECT_EQ(detail->rate, 1.0f);
  EXPECT_EQ(detail->panelGroup->alpha, 1.0f);
}

// Closing has to start from the rate reached, not from 1, or the panel would jump to full size
// first. The waits add up to 1/60 + 0.35 s, still inside the 0.4 s, and then to about 0.43 s, just
// past it.
TEST_F(DetailTest, CloseWhileOpeningReversesFromWhereItStands) {
  detail->Open();
  engine.Advance(0.1);
  const float reached = detail->rate;
  ASSERT_GT(reached, 0.0f);
  ASSERT_LT(reached, 1.0f);
  const double closing = UI::GetTime();
  detail->Close();
  EXPECT_FALSE(Detail::open) << "at once";
  EXPECT_EQ(UI::windowCloseTime, closing) << "the back key rests after it";
  engine.Frame();
  EXPECT_LT(detail->rate, reached);
  EXPECT_GT(detail->rate, 0.0f);
  engine.Advance(0.35);
  EXPECT_TRUE(detail->gameObject()->activeSelf()) << "the closing takes 0.4 s";
  engine.Advance(0.05 + kFrame);
  EXPECT_EQ(detail->rate, 0.0f);
  EXPECT_FALSE(detail->gameObject()->activeSelf());
}

// The wait of a second runs far beyond the moment when the interrupted closing would have switched
// the panel off, so a deactivation left pending would show.
TEST_F(DetailTest, OpenWhileClosingCancelsTheDeactivation) {
  OpenFully();
  detail->Close();
  engine.Advance(0.2);
  const float reached = detail->rate;
  ASSERT_GT(reached, 0.0f);
  detail->Open();
  engine.Frame();
  EXPECT_GT(detail->rate, reached);
  engine.Advance(1);
  EXPECT_TRUE(detail->gameObject()->activeSelf());
  EXPECT_TRUE(Detail::open);
  EXPECT_EQ(detail->rate, 1.0f);
}

// Open on an open panel and Close on a closing one must leave animation, highlight and time stamp
// alone. The stamp can be compared with 0 at first because the fixture cleared it.
TEST_F(DetailTest, RepeatedOpenAndCloseDoNothing) {
  detail->Close();
  EXPECT_EQ(UI::windowCloseTime, 0) << "a closed panel stamps no close";

  OpenFully();
  detail->Set(Entry());
  detail->Press();
  Peak::PeakData other = Entry();
  other.name = "南湖大山";
  // Switching peaks: no new animation, the highlight stays, every text changes.
  detail->Open();
  detail->Set(other);
  engine.Frame();
  EXPECT_EQ(detail->rate, 1.0f);
  EXPECT_EQ(detail->peakNameImage->color.a, kPressAlpha);
  EXPECT_EQ(detail->peakName->text, "南湖大山");

  detail->Close();
  const double stamped = UI::windowCloseTime;
  engine.Advance(0.2);
  detail->Close();
  EXPECT_EQ(UI::windowCloseTime, stamped);
  // About 0.43 s have passed since the first Close. Had the second one started the animation over,
  // the panel would stay active until 0.6 s.
  engine.Advance(0.2 + 2 * kFrame);
  EXPECT_FALSE(detail->gameObject()->activeSelf()) << "the closing went on, not over again";
}

// The two rows fade independently: only the name row is released, so the coordinates row must keep
// its full press alpha throughout.
TEST_F(DetailTest, RowHighlightsLightOnPressAndFadeOverASecond) {
  OpenFully();
  const Color nameColor = detail->peakNameColor;
  detail->Press();
  detail->PressGps();
  EXPECT_EQ(detail->peakNameImage->color, (Color{nameColor.r, nameColor.g, nameColor.b, kPressAlpha}));
  EXPECT_EQ(detail->gpsImage->color.a, kPressAlpha);
  detail->Release();
  engine.Advance(0.5);
  EXPECT_GT(detail->peakNameImage->color.a, 0.0f);
  EXPECT_LT(detail->peakNameImage->color.a, kPressAlpha);
  EXPECT_EQ(detail->gpsImage->color.a, kPressAlpha) << "the other row is still held";
  engine.Advance(0.5 + kFrame);
  EXPECT_EQ(detail->peakNameImage->color.a, 0.0f);
  EXPECT_EQ(detail->clickRate, 0.0f);

  // Reopening clears a row that was left lit.
  detail->Close();
  // Long enough for the 0.4 s closing to end, so the next Open is a real reopening, which clears
  // highlights, unlike Open on a panel that is already open.
  engine.Advance(0.5);
  detail->Open();
  EXPECT_EQ(detail->gpsImage->color.a, 0.0f);
  EXPECT_EQ(detail->clickGpsRate, 0.0f);
}

// The copy's Java side: the toast goes out on the UI thread, which runs at
// the start of the next frame, and the clipboard follows 0.3 s later.
class DetailCopyTest : public DetailTest {
 protected:
  DetailCopyTest() {
    OpenFully();
    detail->Set(Entry());
    // Counted after the setup and before any copy, so the tests look for handles left over by a
    // copy and do not assume that the count starts at zero.
    references = device.android.liveReferences;
  }

  int references = 0;
};

// One frame plus 0.25 s makes about 0.27 s, short of the delay; the last wait brings it to about
// 0.33 s.
TEST_F(DetailCopyTest, TheNameToastsAtOnceAndReachesTheClipboardLater) {
  detail->Copy();
  engine.Frame();
  ASSERT_EQ(device.android.toasts.size(), 1u);
  EXPECT_EQ(device.android.toasts[0], "已將「雪見山」複製到剪貼簿");
  EXPECT_EQ(device.android.liveReferences, references) << "every handle released once the toast ran";
  EXPECT_TRUE(device.clipboard.writes.empty());
  engine.Advance(0.25);
  EXPECT_TRUE(device.clipboard.writes.empty()) << "not before 0.3 s";
  engine.Advance(0.05 + kFrame);
  EXPECT_EQ(device.clipboard.text, "雪見山");
  EXPECT_EQ(device.clipboard.writes.size(), 1u);
}

// The writes fall due at 0.3 s and 0.4 s, so both are waiting at the same time. The second copy
// must neither cancel the first nor overtake it.
TEST_F(DetailCopyTest, TwoCopiesToastAndWriteInOrder) {
  detail->CopyGps();
  engine.Advance(0.1);
  detail->Copy();
  engine.Advance(0.5);
  EXPECT_EQ(device.android.toasts, (std::vector<std::string>{"已將座標複製到剪貼簿", "已將「雪見山」複製到剪貼簿"}));
  EXPECT_EQ(device.clipboard.writes, (std::vector<std::string>{"23.47009,120.95732", "雪見山"}));
  EXPECT_EQ(device.clipboard.text, "雪見山") << "the last one wins";
  EXPECT_EQ(device.android.liveReferences, references);
}

// Breaks one step of the toast at a time. The clipboard write must not depend on the toast, and
// handles taken before the failing step still have to be released, which is why the reference
// count is compared in each round.
TEST_F(DetailCopyTest, AFailingBridgeShowsNoToastYetStillWritesTheClipboard) {
  for (const char* failing : {"currentActivity", "runOnUiThread", "makeText", "LENGTH_LONG", "show"}) {
    device.failingBridgeMethods = {failing};
    device.android.toasts.clear();
    device.clipboard.writes.clear();
    detail->CopyGps();
    engine.Advance(0.3 + kFrame);
    EXPECT_TRUE(device.android.toasts.empty()) << failing;
    EXPECT_EQ(device.clipboard.writes, (std::vector<std::string>{"23.47009,120.95732"})) << failing;
    EXPECT_EQ(device.android.uiThreadFailures, 0) << failing << ": nothing escapes the UI thread's body";
    EXPECT_EQ(device.android.liveReferences, references) << failing;
  }
}

TEST_F(DetailTest, OnlyTheBackdropAndTheTwoCopyRowsTakePresses) {
  OpenFully();
  detail->Set(Entry());
  engine.Frame();
  // Presses the centre of a part's screen rectangle and names whatever takes it. A miss becomes a
  // word, so a failed check prints a name and no null pointer is followed.
  const auto hitAt = [](const Component* c) {
    const Rect r = dynamic_cast<RectTransform*>(c->transform())->ScreenRect();
    GameObject* hit = ui::Raycast({r.x + r.width / 2, r.y + r.height / 2});
    return hit ? hit->name : std::string("nothing");
  };
  EXPECT_EQ(hitAt(detail->peakName.get()), "NameItem");
  EXPECT_EQ(hitAt(detail->title[3].get()), "GpsItem");
  EXPECT_EQ(hitAt(detail->icon[3].get()), "GpsItem");
  EXPECT_EQ(hitAt(detail->title[1].get()), "DetailPanel");
  EXPECT_EQ(hitAt(detail->icon[0].get()), "DetailPanel");
  EXPECT_EQ(hitAt(detail->line.get()), "DetailPanel");
}

// Where the panel lies on the screen once it stands open.
TEST_F(DetailTest, TheFitNeverExceedsItsCapAndKeepsTheMarginsInEveryOrientation) {
  struct Case {
    int width, height;
    float dpi, topInset, bottomInset;
    int orientation;
  } cases[] = {
      {1080, 2340, 440, 0, 0, 0},     // the cap: room to spare
      {1080, 2340, 96, 0, 0, 0},      // a low density: the cap again, smaller
      {500, 2340, 440, 0, 0, 0},      // narrow: the width fits
      {1080, 700, 440, 0, 0, 0},      // short: the height fits
      {1080, 900, 440, 150, 50, 0},   // and the insets take from it
      {1080, 2340, 440, 120, 80, 1},  // landscape: turned, the width is the panel's height
      {700, 2340, 440, 0, 0, 3},
      {1080, 2340, 440, 120, 80, 2},  // upside down
  };
  OpenFully();
  detail->Set(Entry());
  for (const Case& c : cases) {
    SetScreen(c.width, c.height, c.dpi, c.topInset, c.bottomInset);
    // Has to come after SetScreen, which turns the UI upright.
    Turn(c.orientation);
    engine.Frame();
    const std::string at = std::to_string(c.width) + "x" + std::to_string(c.height) + " at " +
                           std::to_string(c.dpi) + ", orientation " + std::to_string(c.orientation);
    const float s = detail->rect->localScale().x;
    const float cap = 0.14f * UI::dpiScale;
    EXPECT_LE(s, cap) << at;
    EXPECT_EQ(Panel()->localEulerAngles().z, static_cast<float>((UI::rotation + 360) % 360)) << at;

    // Within the screen less 5 density units a side, between the insets, and
    // touching that margin whenever the cap does not hold it smaller.
    const Rect r = Panel()->ScreenRect();
    const float margin = 5 * UI::dpiScale;
    const float top = UI::height - UI::paddingTop, bottom = UI::paddingBottom;
    const float tolerance = 0.01f;
    EXPECT_GE(r.x, margin - tolerance) << at;
    EXPECT_LE(r.x + r.width, UI::width - margin + tolerance) << at;
    EXPECT_GE(r.y, bottom + margin - tolerance) << at;
    EXPECT_LE(r.y + r.height, top - margin + tolerance) << at;
    EXPECT_NEAR(r.x + r.width / 2, UI::width / 2, tolerance) << at;
    EXPECT_NEAR(r.y + r.height / 2, (top + bottom) / 2, tolerance) << at << ": centred between the insets";
    // Checking the left and bottom margins is enough, because the panel is centred and the
    // opposite margins are therefore equal.
    const bool touches = std::abs(r.x - margin) < tolerance || std::abs(r.y - bottom - margin) < tolerance;
    EXPECT_TRUE(s == cap || touches) << at;
    // Turned a quarter, the panel's long side runs across the screen.
    const float panelWide = Panel()->rect().width, panelTall = Panel()->rect().height;
    // The screen rectangle is aligned to the screen, so a quarter turn swaps its sides: the
    // panel's height then appears as width.
    EXPECT_NEAR(UI::landscape ? r.height : r.width, panelWide * s, 0.05f) << at;
    EXPECT_NEAR(UI::landscape ? r.width : r.height, panelTall * s, 0.05f) << at;
  }
}

// The panel's scale changes with the density, so the line has to undo it: under a panel scale of
// 0.5 it needs a factor of 2 to keep its thickness. The first density only supplies the value that
// the others are compared with.
TEST_F(DetailTest, TheDividerKeepsItsThicknessInPixelsAtAnyScale) {
  OpenFully();
  float thickness = -1;
  for (float dpi : {96.0f, 440.0f, 640.0f}) {
    SetScreen(1080, 2340, dpi);
    engine.Frame();
    const float h = detail->line->ScreenRect().height;
    if (thickness < 0) thickness = h;
    EXPECT_NEAR(h, thickness, 1e-3f) << dpi;
  }
  EXPECT_NEAR(thickness, detail->line->rect().height, 1e-3f) << "its design height";
}

TEST_F(DetailTest, HidingARowRefitsThePanel) {
  // On this short screen the height limits the scale. With room to spare the cap would hold both
  // panels at the same size and the comparison would show nothing.
  SetScreen(1080, 700, 440);
  OpenFully();
  detail->Set(Entry());
  engine.Frames(2);
  const float withAltitude = detail->rect->localScale().x;
  Peak::PeakData low = Entry();
  low.ele = 0;
  detail->Set(low);
  engine.Frames(2);
  EXPECT_GT(detail->rect->localScale().x, withAltitude) << "a shorter panel fits larger";
}

}  // namespace
}  // namespace orolume
