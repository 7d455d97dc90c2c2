/*
 * Checks how far peak labels stand from their summits, first by arithmetic on hand-made cameras
 * and labels, then in the running app. Compare turns one dot and one summit into degrees and
 * pixels, Of gathers labels into a median and a worst, and Line words the result. The fixture
 * boots the app on a simulated device, steps its engine by hand and measures against the device's
 * true camera rather than the app's own view. The last test depends on its order: stored field of
 * view, frames, first measurement, ruler to zero, frames, second measurement.
 */
#include "app/Alignment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <vector>

#include "app/SimulatedWorld.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/device/Device.h"
#include "platform/services/settings.h"
#include "tests/support/MainView.h"
#include "view/control/FOVSlider.h"
#include "view/control/OutlinesPostprocessed.h"
#include "view/peaks/Peak.h"

namespace orolume::app {
namespace {

using platform::Quaternion;
using platform::Vector2;
using platform::Vector3;

constexpr int kWidth = 1080, kHeight = 2340;
constexpr float kDeg = platform::Mathf::kDeg2Rad;

float Degrees(double radians) { return static_cast<float>(radians / kDeg); }

// Half the phone's lens across, at unit distance: 60° high on a 1080 × 2340 screen.
float HalfAcross() { return std::tan(30 * kDeg) * kWidth / kHeight; }

// With the 60° lens, 2° east is tan 2° / 0.2665 of the half width, about 70.8 px of 540. A dot 100
// px above the centre is 100/1170 of the half height, about 2.8°.
TEST(AlignmentCompare, AnglesAndPixelsBetweenTheDotAndTheSummit) {
  platform::device::CameraView north;  // at the origin, looking north
  platform::device::CameraView turned;
  turned.position = {100, 50, -200};
  turned.rotation = Quaternion::Euler(10, 90, 0);
  const Vector2 centre{kWidth / 2.0f, kHeight / 2.0f};
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    // A reference, so both cameras must outlive the array.
    const platform::device::CameraView& camera;
    Vector2 dot;
    Vector3 summit;
    float degrees, pixels;
  } cases[] = {
      {"on the summit", north, centre, {0, 0, 10000}, 0, 0},
      {"summit 2° east of the dot", north, centre, {10000 * std::tan(2 * kDeg), 0, 10000}, 2,
       std::tan(2 * kDeg) / HalfAcross() * kWidth / 2},
      {"dot 100 px above the summit", north, centre + Vector2{0, 100}, {0, 0, 5000},
       Degrees(std::atan(100.0 / (kHeight / 2) * std::tan(30 * kDeg))), 100},
      {"summit behind the camera", north, centre, {0, 0, -1000}, 180, inf},
      {"a turned camera on its summit", turned, centre,
       turned.position + turned.rotation * Vector3{0, 0, 3000}, 0, 0},
  };
  for (const Case& c : cases) {
    const Alignment::Label l = Alignment::Compare(c.camera, kWidth, kHeight, 7, c.dot, c.summit);
    EXPECT_NEAR(l.degrees, c.degrees, 1e-3f) << c.what;
    // Infinity has a branch of its own because EXPECT_NEAR would subtract two infinities, get NaN
    // and fail.
    if (std::isinf(c.pixels)) {
      EXPECT_TRUE(std::isinf(l.pixels)) << c.what;
      EXPECT_FALSE(l.summitInFront) << c.what;
    } else {
      EXPECT_NEAR(l.pixels, c.pixels, 0.05f) << c.what;
    }
  }
}

// An even count takes the mean of the middle two: 0.25, 0.5, 1.5 and 3 give (0.5 + 1.5) / 2 =
// 1.00. The pixels are those of the label that is worst in degrees. 3.25 lies exactly halfway and
// has to print as 3.3, so halves round up.
TEST(AlignmentLine, MedianWorstAndItsPixels) {
  const auto label = [](float degrees, float pixels) {
    Alignment::Label l;
    l.degrees = degrees;
    l.pixels = pixels;
    return l;
  };
  EXPECT_EQ(Alignment::Of({label(0.5f, 2), label(3, 12.5f), label(0.25f, 1), label(1.5f, 6)}).Line(),
            "labels off their summits: median 1.00°, worst 3.00° (12.5 px), over 4 labels");
  EXPECT_EQ(Alignment::Of({label(0.04f, 1), label(0.02f, 0.5f), label(0.1f, 3.25f)}).Line(),
            "labels off their summits: median 0.04°, worst 0.10° (3.3 px), over 3 labels");
  EXPECT_EQ(Alignment::Of({label(170, std::numeric_limits<float>::infinity())}).Line(),
            "labels off their summits: median 170.00°, worst 170.00° (behind the camera), over 1 label");
  EXPECT_EQ(Alignment::Of({}).Line(), "labels off their summits: no label on screen");
}

// The app on the default world, from the default summit, looking north; the
// phone sees the world that the runner hands it.
class AlignedViewTest : public ::testing::Test {
 protected:
  // Static, since it runs in the initializer of `view`, before the fixture is complete.
  static testing::MainPhone Phone() {
    testing::MainPhone phone;
    phone.width = kWidth;
    phone.height = kHeight;
    phone.more = [](platform::device::Device& d) {
      d.SetPose({0, 0, 0});
      SimulatedWorld::HandTo(d);
    };
    return phone;
  }

  // Counts the engine's own clock, not real time, and may overshoot by part of a frame.
  void RunFor(double seconds) {
    const auto until = engine.nanos() + static_cast<std::int64_t>(seconds * 1e9);
    while (engine.nanos() < until) engine.Frame();
  }
  // Keyed by peak id so that two measurements can be matched. Without a Peak or a camera the map
  // is empty and `a` keeps its old value.
  std::map<int, Alignment::Label> Measure(Alignment& a) {
    const Peak* peak = platform::FindObjectOfType<Peak>();
    const std::optional<platform::device::CameraView> camera = device.TrueCamera();
    if (!peak || !camera) return {};
    a = Alignment::Measure(*peak, *camera, kWidth, kHeight, device.world.project);
    std::map<int, Alignment::Label> byId;
    for (const Alignment::Label& l : a.labels) byId[l.id] = l;
    return byId;
  }

  // Must stay above the two references, which bind to its members in declaration order.
  testing::MainView view{Phone()};
  platform::device::Device& device = view.device;
  platform::Engine& engine = view.engine;
};

TEST_F(AlignedViewTest, AWiderFieldOfViewDrawsTheLabelsNearerTheCentreWhileTheSummitsStay) {
  engine.Boot("Map");
  // The user set the field of view 3° wider than the lens on an earlier day.
  platform::PlayerPrefs::SetFloat("fov", 63);
  RunFor(6);
  // The slider holds the difference from the lens: 63 stored, less 60, is 3.
  ASSERT_NEAR(FOVSlider::value, 3, 1e-4f);
  Alignment wide;
  const std::map<int, Alignment::Label> widened = Measure(wide);

  // Its ruler is hidden behind the distance ruler; the outline pass holds it.
  const auto* outlines = platform::FindObjectOfType<OutlinesPostprocessed>();
  ASSERT_TRUE(outlines && outlines->fovSlider);
  outlines->fovSlider->ToZero();
  RunFor(1);
  Alignment right;
  const std::map<int, Alignment::Label> plain = Measure(right);
  ASSERT_GE(plain.size(), 3u);
  EXPECT_LT(right.medianDegrees, 0.1f) << right.Line();
  EXPECT_GT(wide.worstDegrees, 0.5f) << wide.Line();

  const Vector2 centre{kWidth / 2.0f, kHeight / 2.0f};
  int compared = 0;
  for (const auto& [id, l] : plain) {
    const auto it = widened.find(id);
    // A label on screen in only one of the two measurements has no partner; the count after the
    // loop makes sure that enough pairs were left.
    if (it == widened.end()) continue;
    ++compared;
    EXPECT_LT((it->second.dot - centre).magnitude(), (l.dot - centre).magnitude()) << "peak " << id;
    // The summits are projected through the phone's lens, which the ruler does not change, so they
    // may differ only by rounding.
    EXPECT_NEAR(it->second.summit.x, l.summit.x, 0.01f) << "peak " << id;
    EXPECT_NEAR(it->second.summit.y, l.summit.y, 0.01f) << "peak " << id;
  }
  EXPECT_GE(compared, 3);
}

}  // namespace
}  // namespace orolume::app
