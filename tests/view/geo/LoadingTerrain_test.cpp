/*
 * Drives the loading spinner through opening, holding, fading and hiding, with time advanced by
 * hand. Open and Close are called from inside a frame; a close that runs to its end hides the
 * object and calls the advert, while an open in the middle of the fade cancels both. The remaining
 * tests check the spinner's size and its turning speed.
 */
#include "view/geo/LoadingTerrain.h"

#include <gtest/gtest.h>

#include "frame/UI.h"
#include "platform/core/engine.h"
#include "platform/device/Device.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui.h"
#include "startup/Advertisement.h"

namespace orolume {
namespace {

using namespace platform;

// Counts the calls that a finished close makes into the advert.
class CountingAdvert : public Advertisement {
 public:
  int opens = 0;
  // Does not call the base class, so a finished close leaves nothing behind but the count.
  void Open() override { ++opens; }
};

class LoadingTerrainTest : public ::testing::Test {
 protected:
  LoadingTerrainTest() {
    // The screen has to be set before the scale is calculated from it. The scale of 4 would make
    // the image 400 wide, but half of the shorter side, 720 / 2 = 360, is smaller and wins.
    device.screen = {720, 1280, 384, Rect{0, 0, 720, 1280}};  // density scale 4
    UI::CalculatScale();
    GameObject* canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* object = GameObject::CreateUI("LoadingTerrain", canvas);
    spinner = object->AddComponent<LoadingTerrain>();
    spinner->group = object->AddComponent<CanvasGroup>();
    spinner->image = static_cast<RectTransform*>(GameObject::CreateUI("Image", object)->transform());
    advert = GameObject::Create("Advertisement")->AddComponent<CountingAdvert>();
    spinner->advertisement = advert;
    engine.Frame();
  }

  // Calls made from inside a frame, as the tile chain makes them.
  void During(std::function<void()> call) {
    // Scheduling at the current time makes the call run within the very next frame.
    device.At(engine.nanos() / 1e9, [call](device::Device&) { call(); });
    engine.Frame();
  }

  device::Device device;
  Engine engine{device};
  LoadingTerrain* spinner = nullptr;
  CountingAdvert* advert = nullptr;
};

TEST_F(LoadingTerrainTest, StartsHiddenAndACloseBeforeAnyOpenDoesNothing) {
  EXPECT_FALSE(spinner->gameObject()->activeSelf());
  During([this] { spinner->Close(); });
  EXPECT_FALSE(LoadingTerrain::finish);
  EXPECT_EQ(advert->opens, 0);
}

TEST_F(LoadingTerrainTest, EveryFinishedCloseCallsTheAdvertAndTheFirstSetsFinish) {
  for (int round = 1; round <= 2; ++round) {
    During([this] { spinner->Open(); });
    EXPECT_TRUE(LoadingTerrain::open);
    engine.Advance(0.5);
    During([this] { spinner->Close(); });
    EXPECT_TRUE(LoadingTerrain::finish);
    // Still inside the hold, so the rate must be untouched; the 0.5 s that follow cover the rest
    // of the hold and the whole fade.
    engine.Advance(0.15);
    EXPECT_FLOAT_EQ(spinner->rate, 1) << "held for 0.2 s";
    engine.Advance(0.5);
    EXPECT_FALSE(spinner->gameObject()->activeSelf());
    EXPECT_EQ(advert->opens, round);
  }
}

TEST_F(LoadingTerrainTest, AnOpenDuringTheFadeComesBackWithoutHiding) {
  During([this] { spinner->Open(); });
  engine.Advance(0.5);
  During([this] { spinner->Close(); });
  // Later than the 0.2 s hold but before the fade ends; the ASSERT below makes sure of that, since
  // otherwise the reopening would not be tested.
  engine.Advance(0.35);  // fading out
  ASSERT_LT(spinner->rate, 1);
  During([this] { spinner->Open(); });
  engine.Advance(1);
  EXPECT_TRUE(spinner->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(spinner->rate, 1);
  EXPECT_EQ(advert->opens, 0);
}

TEST_F(LoadingTerrainTest, SizeIsCappedByHalfTheShorterSide) {
  During([this] { spinner->Open(); });
  EXPECT_FLOAT_EQ(spinner->image->sizeDelta.x, 360);  // not 100 × 4
  EXPECT_FLOAT_EQ(spinner->image->sizeDelta.y, 360);
}

TEST_F(LoadingTerrainTest, TurnsAtTheSameSpeedWhateverTheFrameRate) {
  During([this] { spinner->Open(); });
  for (double frame : {1.0 / 60, 1.0 / 20}) {
    const float before = spinner->rotation;
    engine.Frame(frame);
    float turned = spinner->rotation - before;
    // The angle wraps at 360, so a frame that crosses the wrap gives a negative difference.
    if (turned < 0) turned += 360;
    // At 500 degrees a second, a frame of 1/20 s turns 25 degrees.
    EXPECT_NEAR(turned, 500 * frame, 1e-3) << frame;
  }
  // Each frame turns 35 degrees, so 100 frames pass the wrap nine times.
  for (int i = 0; i < 100; ++i) {
    engine.Frame(0.07);
    ASSERT_GE(spinner->rotation, 0);
    ASSERT_LT(spinner->rotation, 360);
  }
}

}  // namespace
}  // namespace orolume
