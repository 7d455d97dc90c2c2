/*
 * Drives the compass strip through the fixture's engine and compares the marks, names, heading,
 * visibility and layout with worked values. The fixture sets the simulated screen and the density
 * scale, builds the strip on a canvas between its neighbours, and leaves the tests to turn the two
 * cameras and run frames. What the strip shows then depends on the cameras' angles and on statics
 * of UI, Header, Setting and Tracking. Tests that need the layout or the width of a name first run
 * two frames through Measured(); heading and visibility answer after one. Two tests go below the
 * frame loop and call SetSite and HeadingPass::Step directly.
 */
#include "view/control/CompassBar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/Header.h"
#include "frame/Setting.h"
#include "frame/UI.h"
#include "platform/core/engine.h"
#include "platform/device/Device.h"
#include "platform/render/camera.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "scenes/Builder.h"
#include "scenes/CompassBarTree.h"
#include "startup/Tracking.h"

namespace orolume {
namespace {

using namespace platform;

// Powers of two, so that chosen points project to exact pixels.
constexpr int kWidth = 1024;
constexpr int kHeight = 2048;
constexpr float kDpi = 192;  // two pixels per density unit
// In portrait the strip is expected right under this height, at y = -100.
constexpr float kNavHeight = 100;

// The strip between a touch surface and a footer, with the header before it;
// the view camera, the AR camera and the compass parent are bare nodes at the
// origin, so that the view camera's angles are the view's world angles.
class CompassBarTest : public ::testing::Test {
 protected:
  // The screen is set before CalculatScale, which derives the density scale from it. The strip is
  // built after the header and before the footer, so the canvas holds TouchSurface, Header, strip,
  // Footer, and the sibling indices checked later rest on that order. The fixture puts no static
  // back: the listener in FreshStatics.cpp does so before this constructor runs, so navHeight set
  // here lasts through the test.
  CompassBarTest() {
    device.screen = {kWidth, kHeight, kDpi, Rect{0, 0, kWidth, kHeight}};
    UI::CalculatScale();
    Header::navHeight = kNavHeight;
    canvas = scenes::Panel("Canvas");
    canvas->AddComponent<Canvas>();
    scenes::Panel("TouchSurface", canvas);
    header = scenes::Panel("Header", canvas);
    arCamera = GameObject::Create("AR Camera")->transform();
    viewCamera = GameObject::Create("View Camera")->AddComponent<Camera>();
    compassParent = GameObject::Create("Compass Parent")->transform();
    bar = scenes::BuildCompassBarTree(canvas, header, arCamera, viewCamera, compassParent);
    scenes::Panel("Footer", canvas);
  }

  // The rig as the view controller leaves it: the view camera carries the
  // AR camera's roll.
  void Look(float yaw, float pitch = 0, float roll = 0) {
    // The roll goes to both cameras because SetSite projects through the view camera but slides
    // the result by the AR camera's roll. With a roll on one alone, the marks would shift along
    // the strip.
    arCamera->SetLocalEulerAngles({0, 0, roll});
    viewCamera->transform()->SetLocalEulerAngles({pitch, yaw, roll});
  }

  // Sets the statics alone and turns no camera: a test in landscape also passes Look a roll near
  // 90, or near 270 when flipped. The strip takes the change up at the next frame, or at the next
  // direct SetSite.
  void Orient(bool landscape, bool flip) {
    UI::landscape = landscape;
    UI::flip = flip;
  }

  // The names are measured by the first layout pass and scaled at the next frame.
  void Measured() {
    engine.Frames(2);
    ASSERT_TRUE(bar->alreadyResizeText);
  }

  RectTransform* Strip() const { return static_cast<RectTransform*>(bar->transform()); }
  // A hidden strip has alpha 0 while its heading and marks go on being updated, so the tests read
  // the group's alpha and not activeSelf.
  float Alpha() const { return bar->GetComponent<CanvasGroup>()->alpha; }

  // Where SetSite puts `position` along the strip, and whether it shows it.
  struct Placed {
    bool inFront = false;
    float x = 0;
    bool shown = false;
  };
  // SetSite reports through the callback, while showing or hiding is left on the object itself, so
  // `shown` is read after the call. `edge` is how many pixels past either end the object may lie
  // and still show: 1 for a mark, bar->edgeX for a name.
  Placed Place(RectTransform* obj, Vector3 position, float edge) {
    Placed placed;
    bar->SetSite(obj, position, edge, [&](bool inFront, float x) {
      placed.inFront = inFront;
      placed.x = x;
    });
    placed.shown = obj->gameObject()->activeSelf();
    return placed;
  }

  // The device comes before the engine because members are made in this order and the engine is
  // constructed on the device; they go in reverse, so the device outlives the engine.
  device::Device device;
  Engine engine{device};
  GameObject* canvas = nullptr;
  GameObject* header = nullptr;
  Transform* arCamera = nullptr;
  Camera* viewCamera = nullptr;
  Transform* compassParent = nullptr;
  CompassBar* bar = nullptr;
};

TEST_F(CompassBarTest, BuildsAMarkPerDegreeAndTheSixteenNames) {
  engine.Frame();
  ASSERT_EQ(bar->scaleList.size(), 360u);
  ASSERT_EQ(bar->site.size(), 360u);
  struct Tick {
    int mark;
    float length;
  } ticks[] = {{0, 1}, {10, 1}, {350, 1}, {5, 0.75f}, {95, 0.75f}, {1, 0.5f}, {359, 0.5f}, {44, 0.5f}};
  // The length is the tick's y scale: 1 at multiples of ten, 0.75 at the other multiples of five,
  // 0.5 elsewhere. So 350 is full, 95 three quarters and 44 half.
  for (const Tick& t : ticks) {
    Transform* tick = bar->scaleList[static_cast<std::size_t>(t.mark)]->Find("Scale");
    ASSERT_NE(tick, nullptr) << t.mark;
    EXPECT_EQ(tick->localScale(), (Vector3{1, t.length, 1})) << "mark " << t.mark;
  }
  // Clockwise from north on a circle of 10 km.
  EXPECT_NEAR(bar->site[0].z, 10000, 1e-3);
  EXPECT_NEAR(bar->site[90].x, 10000, 1e-3);
  // The cosine of 90 degrees is not quite zero in floating point and the radius magnifies the
  // rest, hence the wider tolerance.
  EXPECT_NEAR(bar->site[90].z, 0, 1e-2);
  EXPECT_NEAR(bar->site[270].x, -10000, 1e-3);

  const std::vector<std::string> names = {"北", "北北東", "東北", "東北東", "東", "東南東", "東南", "南南東",
                                          "南", "南南西", "西南", "西南西", "西", "西北西", "西北", "北北西"};
  ASSERT_EQ(bar->scaleName.size(), names.size());
  for (std::size_t k = 0; k < names.size(); ++k) {
    Transform* label = bar->scaleName[k]->Find("Text");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetComponent<Text>()->text, names[k]) << "name " << k;
  }
  // Sixteen names stand 22.5 degrees apart, so name k lies at 22.5 * k: name 4 at 90 degrees, and
  // name 2 at 45, where x equals z.
  EXPECT_NEAR(bar->scaleNameSite[4].x, 10000, 1e-3);  // east
  EXPECT_NEAR(bar->scaleNameSite[2].x, bar->scaleNameSite[2].z, 1e-2);  // north-east
}

TEST_F(CompassBarTest, TheHeadingIsTheMarkNearestTheStripsCentre) {
  struct Case {
    bool landscape, flip;
    float yaw, pitch, roll;
    int heading;
  } cases[] = {
      {false, false, 0, 0, 0, 0},
      {false, false, 37.4f, 0, 0, 37},
      {false, false, 37.6f, 0, 0, 38},
      {false, false, 180, 0, 0, 180},
      // Across north: mark 0 nearer, then mark 359.
      {false, false, 359.7f, 0, 0, 0},
      {false, false, 359.3f, 0, 0, 359},
      {false, false, 250.2f, 20, 0, 250},
      {true, false, 123.4f, 0, 90, 123},
      {true, true, 200.6f, 0, 270, 201},
      {true, true, 359.6f, 0, 270, 0},
  };
  // The heading rounds to the nearest whole degree and wraps: 37.4 gives 37, 37.6 gives 38, and
  // 359.7 is nearer to 360, which reads 0. The rolls of 90 and 270 match the two landscape
  // orientations.
  for (const Case& c : cases) {
    SCOPED_TRACE("yaw " + std::to_string(c.yaw) + (c.landscape ? " landscape" : " portrait") +
                 (c.flip ? " flipped" : ""));
    Orient(c.landscape, c.flip);
    Look(c.yaw, c.pitch, c.roll);
    engine.Frame();
    EXPECT_EQ(bar->heading, c.heading);
    EXPECT_EQ(bar->text->text, std::to_string(c.heading));
    EXPECT_EQ(bar->textH->text, std::to_string(c.heading));
  }
}

// Step looks for two successive marks, both in front, whose positions enclose the centre, and
// takes the nearer. With 0 at 535 and 1 at 550 the distances to 540 are 5 and 10, so 0 wins; at
// 530 and 550 they tie and the later mark wins. Mark 360 is mark 0 come round again, which closes
// the gap after 359.
TEST_F(CompassBarTest, TheHeadingStepTakesTheNearerOfTheTwoMarksAboutTheCentre) {
  constexpr float kCentre = 540;
  struct Mark {
    int i;
    bool inFront;
    float x;
  };
  struct Case {
    const char* what;
    std::vector<Mark> marks;
    bool found;
    int heading;
  } cases[] = {
      {"a tie goes to the later mark", {{0, true, 530}, {1, true, 550}}, true, 1},
      {"the earlier mark nearer", {{0, true, 535}, {1, true, 550}}, true, 0},
      {"the later mark nearer", {{0, true, 530}, {1, true, 545}}, true, 1},
      {"a mark on the centre", {{0, true, 540}, {1, true, 550}}, true, 0},
      {"positions falling along the strip", {{0, true, 550}, {1, true, 530}}, true, 1},
      {"359 and 0 equally near", {{359, true, 530}, {360, true, 550}}, true, 0},
      {"359 nearer", {{359, true, 535}, {360, true, 550}}, true, 359},
      {"0 nearer", {{359, true, 525}, {360, true, 545}}, true, 0},
      {"a mark behind the camera breaks the pair", {{10, true, 530}, {11, false, 0}, {12, true, 550}}, false, 0},
      {"a pair away from the centre", {{20, true, 100}, {21, true, 130}}, false, 0},
      {"the first pair found holds", {{0, true, 535}, {1, true, 550}, {2, true, 530}, {3, true, 541}}, true, 0},
  };
  for (const Case& c : cases) {
    // A new pass for each case, since it carries the previous mark and the found heading from one
    // Step to the next. The marks must go in by rising index, as only neighbours form a pair.
    CompassBar::HeadingPass pass;
    for (const Mark& m : c.marks) pass.Step(m.i, m.inFront, m.x, kCentre);
    EXPECT_EQ(pass.found, c.found) << c.what;
    // Without a pair the heading means nothing; the 0 in those rows is a filler.
    if (c.found) {
      EXPECT_EQ(pass.heading, c.heading) << c.what;
    }
  }
}

TEST_F(CompassBarTest, TheHeadingTextsKeepTheirLastValueWhenNoPairEnclosesTheCentre) {
  Look(90);
  engine.Frame();
  // Makes sure that 90 was really reached, or the later check for an unchanged 90 would prove
  // nothing.
  ASSERT_EQ(bar->text->text, "90");
  // Straight down, no mark lies in front of the camera.
  Look(90, 90);
  engine.Frame();
  EXPECT_EQ(bar->heading, 90);
  EXPECT_EQ(bar->text->text, "90");
}

// Pitch counts downwards and wraps at 360, so 315 is 45 degrees up and 314 is 46 up. Both limits
// are inclusive: 45 and 315 still show, 45.5 and 314 do not.
TEST_F(CompassBarTest, TheStripHidesWhileTheViewLooksMoreThan45DegreesDownOrUp) {
  struct Case {
    float pitch;
    float alpha;
  } cases[] = {{0, 1}, {45, 1}, {45.5f, 0}, {89, 0}, {315, 1}, {314, 0}, {271, 0}, {330, 1}};
  for (const Case& c : cases) {
    Look(10, c.pitch);
    engine.Frame();
    EXPECT_EQ(Alpha(), c.alpha) << "pitch " << c.pitch;
  }
}

TEST_F(CompassBarTest, TheSettingAndTheTrackingBannerHideTheStripButTheHeadingGoesOn) {
  Look(90);
  engine.Frame();
  EXPECT_EQ(Alpha(), 1);
  // The two causes are tried one at a time, the setting being turned back on before the banner
  // opens. The yaw also changes at each hiding, from 90 to 45 to 60, so a heading that had stopped
  // would be noticed.
  Setting::displayCompass = false;
  Look(45);
  engine.Frame();
  EXPECT_EQ(Alpha(), 0);
  EXPECT_EQ(bar->heading, 45);
  EXPECT_EQ(bar->text->text, "45");
  EXPECT_TRUE(bar->scaleList[45]->gameObject()->activeSelf()) << "the marks are still placed";
  Setting::displayCompass = true;
  Tracking::open = true;
  Look(60);
  engine.Frame();
  EXPECT_EQ(Alpha(), 0);
  EXPECT_EQ(bar->heading, 60);
  Tracking::open = false;
  engine.Frame();
  EXPECT_EQ(Alpha(), 1);
}

TEST_F(CompassBarTest, AMarkShowsUpToOnePixelBeyondEitherEndANameUpToHalfItsWidth) {
  Measured();
  // x and y come out as the point's x / z and y / z, so the pixels are exact.
  Matrix4x4 projection;
  projection.m(0, 0) = 1;
  projection.m(1, 1) = 1;
  projection.m(2, 2) = -1;
  projection.m(2, 3) = -0.6f;
  // The camera looks along its negative z, so this makes the divisor the distance in front of it.
  // The third row gives depth only and has no part in x or y.
  projection.m(3, 2) = -1;
  viewCamera->SetProjectionMatrix(projection);
  RectTransform* mark = bar->scaleList[0].get();

  // In portrait x is (p.x / p.z + 1) * 512: -513 / 512 gives -1, still shown, and -1027 / 1024
  // gives -1.5, hidden. In landscape it is 2048 - (p.y / p.z + 1) * 1024, so 1025 / 1024 gives
  // 2048 - 2049 = -1.
  struct Case {
    bool landscape;
    Vector3 position;
    float x;
    bool shown;
  } cases[] = {
      {false, {-513, 0, 512}, -1, true},
      {false, {-1027, 0, 1024}, -1.5f, false},
      {false, {513, 0, 512}, kWidth + 1, true},
      {false, {1027, 0, 1024}, kWidth + 1.5f, false},
      // In landscape the strip runs down the screen's height from the top.
      {true, {0, 1025, 1024}, -1, true},
      {true, {0, 2051, 2048}, -1.5f, false},
      {true, {0, -1025, 1024}, kHeight + 1, true},
      {true, {0, -2051, 2048}, kHeight + 1.5f, false},
  };
  for (const Case& c : cases) {
    Orient(c.landscape, false);
    // Only the AR camera's roll enters the slide; the view camera stays upright.
    arCamera->SetLocalEulerAngles({0, 0, c.landscape ? 90.0f : 0.0f});
    const Placed placed = Place(mark, c.position, 1);
    EXPECT_TRUE(placed.inFront);
    EXPECT_EQ(placed.x, c.x) << (c.landscape ? "landscape" : "portrait");
    EXPECT_EQ(placed.shown, c.shown) << "at " << c.x;
    if (c.shown) {
      EXPECT_EQ(mark->anchoredPosition, (Vector2{c.x, 0}));
    }
  }

  Orient(false, false);
  arCamera->SetLocalEulerAngles({0, 0, 0});
  const float edge = bar->edgeX;
  // A name's limit must be wider than a mark's, or the checks below could not tell the two apart.
  ASSERT_GT(edge, 1);
  RectTransform* name = bar->scaleName[0].get();
  constexpr float kDepth = 1000;
  // Turns a pixel back into a point at kDepth: pixel 0 gives x = -1000, which projects to -1 and
  // so to pixel 0 again. The result may be rounded, so the checks stay a quarter pixel inside the
  // limit and half a pixel outside it.
  const auto at = [&](float x) { return Vector3{(x - kWidth / 2.0f) / (kWidth / 2.0f) * kDepth, 0, kDepth}; };
  EXPECT_TRUE(Place(name, at(-edge + 0.25f), edge).shown);
  EXPECT_FALSE(Place(name, at(-edge - 0.5f), edge).shown);
  EXPECT_TRUE(Place(name, at(kWidth + edge - 0.25f), edge).shown);
  EXPECT_FALSE(Place(name, at(kWidth + edge + 0.5f), edge).shown);

  // With x = 0 the division would still give the middle of the strip, so it is the test for lying
  // in front that hides this mark.
  const Placed behind = Place(mark, {0, 0, -512}, 1);
  EXPECT_FALSE(behind.inFront);
  EXPECT_FALSE(behind.shown);
}

TEST_F(CompassBarTest, TheRollSlidesAWorldVerticalOntoOnePlaceAlongTheStrip) {
  Measured();
  struct Case {
    bool landscape, flip;
    float roll;
  } cases[] = {{false, false, 0}, {false, false, 12}, {false, false, 340},
               {true, false, 90}, {true, false, 100}, {true, true, 270}, {true, true, 255}};
  RectTransform* mark = bar->scaleList[0].get();
  for (const Case& c : cases) {
    Orient(c.landscape, c.flip);
    // Pitch stays 0, because a tilted camera makes world verticals converge, and the two heights
    // would then differ even without roll.
    Look(5, 0, c.roll);
    // The edge is wide enough that neither point is dropped for lying off the strip; only the
    // places of the two heights are compared.
    const Placed low = Place(mark, {500, -1500, 10000}, 1e6f);
    const Placed high = Place(mark, {500, 2500, 10000}, 1e6f);
    EXPECT_NEAR(low.x, high.x, 0.05f) << "roll " << c.roll;
  }
}

TEST_F(CompassBarTest, TheStripTurnsAndMovesWithTheOrientation) {
  Measured();
  const auto index = [](GameObject* g) { return g->transform()->GetSiblingIndex(); };
  struct Case {
    bool landscape, flip;
    float rotation;
    Vector2 anchor, size;
  } cases[] = {
      {false, false, 0, {0, -kNavHeight}, {kWidth, 12}},
      {true, false, 270, {kWidth, 0}, {kHeight, 12}},
      // Landscape to landscape upside down, with no portrait between.
      {true, true, 90, {0, -kHeight}, {kHeight, 12}},
      {true, false, 270, {kWidth, 0}, {kHeight, 12}},
      {true, true, 90, {0, -kHeight}, {kHeight, 12}},
      {false, true, 0, {0, -kNavHeight}, {kWidth, 12}},
      {false, false, 0, {0, -kNavHeight}, {kWidth, 12}},
  };
  // The rows run in turn on one strip, so each also tests the change from the row before, and
  // their order matters. At 270 the strip runs down from the top right corner, at 90 up from the
  // bottom left. Flip makes no difference in portrait.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.landscape ? "landscape" : "portrait") + (c.flip ? " flipped" : ""));
    Orient(c.landscape, c.flip);
    engine.Frame();
    EXPECT_EQ(Strip()->localEulerAngles().z, c.rotation);
    EXPECT_EQ(Strip()->anchoredPosition, c.anchor);
    EXPECT_EQ(Strip()->sizeDelta, c.size);
    // The strip moves past the header, whose own index shifts too: portrait has the header at 1
    // and the strip at 2, landscape the strip at 1 and the header at 2.
    EXPECT_EQ(index(bar->gameObject()), index(header) + (c.landscape ? -1 : 1));
    EXPECT_EQ(bar->line->gameObject()->activeSelf(), !c.landscape);
    EXPECT_EQ(bar->arrow->gameObject()->activeSelf(), !c.landscape);
    EXPECT_EQ(bar->pointerH->gameObject()->activeSelf(), c.landscape);
    EXPECT_EQ(bar->background->sizeDelta.y, c.landscape ? 6 * CompassBar::height : 0);
  }
  EXPECT_EQ(canvas->children().back()->name, "Footer") << "the strip stays between its neighbours";
}

TEST_F(CompassBarTest, TheLayoutWaitsForTheNamesToBeMeasuredTheVisibilityDoesNot) {
  // Pitch 60 is past the 45 degree limit, so alpha 0 after one frame shows that the visibility has
  // run while the zero size shows that the layout has not.
  Look(0, 60);
  engine.Frame();
  EXPECT_FALSE(bar->alreadyResizeText);
  EXPECT_EQ(Strip()->sizeDelta, (Vector2{0, 0})) << "not laid out yet";
  EXPECT_EQ(Alpha(), 0);
  EXPECT_EQ(CompassBar::landscapeHeight, 0);
  engine.Frame();
  EXPECT_TRUE(bar->alreadyResizeText);
  EXPECT_EQ(Strip()->sizeDelta, (Vector2{kWidth, 12}));
}

TEST_F(CompassBarTest, ResizePublishesTheStripsHeights) {
  Measured();
  const Rect base = bar->baseText->rect();
  ASSERT_GT(base.height, 0);
  // One factor scales the names, arrow and degree sign: it brings the measured base text to the
  // strip's thickness of 12, so a text 24 high would give 0.5.
  const float s = 12 / base.height;
  EXPECT_EQ(bar->thickness, 12);
  EXPECT_EQ(CompassBar::height, 24) << "12 density units";
  EXPECT_EQ(bar->PublishedHeight(), 24);
  EXPECT_FLOAT_EQ(bar->pointerH->sizeDelta.y, 25.2f);
  EXPECT_EQ(bar->pointerH->sizeDelta.x, 0);
  EXPECT_FLOAT_EQ(CompassBar::landscapeHeight, 25.2f + s * bar->degree->rect().height);
  EXPECT_FLOAT_EQ(bar->edgeX, s * base.width / 2);
  EXPECT_FLOAT_EQ(bar->scaleName[3]->localScale().x, s);
  EXPECT_FLOAT_EQ(bar->arrow->localScale().y, s);
  EXPECT_FLOAT_EQ(bar->degree->localScale().x, s);

  // As the header calls it when the density changes.
  device.screen.dpi = 288;
  // The scale is recomputed first, since Resize works from it. Density 288 gives three pixels per
  // unit instead of two, so 12 units become 36 and the thickness, half of that, 18. The expected
  // edge uses the rectangle measured before the change, so the base text must keep its measure.
  UI::CalculatScale();
  bar->Resize();
  EXPECT_EQ(CompassBar::height, 36);
  EXPECT_FLOAT_EQ(bar->edgeX, 18 / base.height * base.width / 2);
}

}  // namespace
}  // namespace orolume
