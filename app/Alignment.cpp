/*
 * Measures how far each visible label's dot lies from its summit, as an angle seen from the camera
 * and as pixels on the screen. Measure gathers the labels that are shown and on the screen,
 * Compare works out one label's error, and Of reduces the set to a median and a worst case, which
 * Line turns into text. Nothing is cached, so a result describes just the peak and camera passed
 * in.
 */
#include "app/Alignment.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

#include "platform/core/text.h"
#include "view/peaks/Peak.h"
#include "view/peaks/PeakPoint.h"

namespace orolume::app {

namespace {

using platform::Vector2;
using platform::Vector3;

constexpr int kDegreeDecimals = 2;
constexpr int kPixelDecimals = 1;

// Half the lens's extent at unit distance: vertically, and across.
struct Lens {
  // Across is computed from up, and members initialise in declaration order, so up must stay
  // first. For 60 degrees on 1080 x 2340, up is 0.577 and across 0.577 * 1080 / 2340 = 0.266.
  float up, across;
  Lens(float fieldOfView, int width, int height)
      : up(std::tan(fieldOfView * platform::Mathf::kDeg2Rad / 2)),
        across(up * static_cast<float>(width) / static_cast<float>(height)) {}
};

}  // namespace

Alignment::Label Alignment::Compare(const platform::device::CameraView& camera, int width, int height, int id,
                                    Vector2 dot, Vector3 summit) {
  const Lens lens(camera.fieldOfView, width, height);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  Label label;
  label.id = id;
  label.dot = dot;
  // The ray through the dot's pixel, in the camera's axes: x right, y up, z ahead.
  const Vector3 ray{(2 * dot.x / w - 1) * lens.across, (2 * dot.y / h - 1) * lens.up, 1};
  const Vector3 toSummit = platform::Quaternion::Inverse(camera.rotation) * (summit - camera.position);
  // From the cross and dot products, in double: an arc cosine of a float
  // cannot tell angles below a few hundredths of a degree apart.
  const double ax = ray.x, ay = ray.y, az = ray.z, bx = toSummit.x, by = toSummit.y, bz = toSummit.z;
  const double cross = std::hypot(ay * bz - az * by, az * bx - ax * bz, ax * by - ay * bx);
  // The arc tangent needs neither vector normalised and gives 0 to 180 degrees, so a summit behind
  // the camera still gets an angle.
  label.degrees = static_cast<float>(std::atan2(cross, ax * bx + ay * by + az * bz) * 180 / std::numbers::pi);
  label.summitInFront = toSummit.z > 0;
  if (label.summitInFront) {
    // Inverts the ray's mapping: x / z equal to across lands on w, and 0 on w / 2. The division
    // needs z above 0.
    label.summit = {(toSummit.x / toSummit.z / lens.across + 1) * w / 2, (toSummit.y / toSummit.z / lens.up + 1) * h / 2};
    label.pixels = (label.summit - dot).magnitude();
  } else {
    label.pixels = std::numeric_limits<float>::infinity();
  }
  return label;
}

Alignment Alignment::Measure(const Peak& peak, const platform::device::CameraView& camera, int width, int height,
                             const Projection& project) {
  std::vector<Label> labels;
  if (width <= 0 || height <= 0 || !project) return {};
  for (int id : peak.visiblePeak) {
    const auto it = peak.availablePeak.find(id);
    if (it == peak.availablePeak.end() || !it->second.point || !it->second.point->gameObject()->activeSelf()) continue;
    // The layout keeps a label's site relative to the screen's top.
    const Vector2 dot{it->second.site.x, it->second.site.y + static_cast<float>(height)};
    // Written as a negation so that a NaN coordinate is skipped too.
    if (!(dot.x >= 0 && dot.x <= width && dot.y >= 0 && dot.y <= height)) continue;
    const Peak::PeakData& p = peak.data[static_cast<std::size_t>(id)];
    const std::optional<Vector2> at = project(p.lat, p.lon);
    if (!at) continue;
    // The projection's y is the scene's z; the altitude becomes the height.
    labels.push_back(Compare(camera, width, height, id, dot, {at->x, p.ele, at->y}));
  }
  return Of(std::move(labels));
}

Alignment Alignment::Of(std::vector<Label> labels) {
  Alignment a;
  a.labels = std::move(labels);
  std::vector<float> degrees;
  // A copy is sorted, so the labels keep their order.
  for (const Label& l : a.labels) degrees.push_back(l.degrees);
  if (degrees.empty()) return a;
  std::sort(degrees.begin(), degrees.end());
  const std::size_t n = degrees.size();
  // With 0.2, 0.4, 1.0 and 3.0 the median is (0.4 + 1.0) / 2 = 0.7.
  a.medianDegrees = n % 2 ? degrees[n / 2] : (degrees[n / 2 - 1] + degrees[n / 2]) / 2;
  const auto worst = std::max_element(a.labels.begin(), a.labels.end(),
                                      [](const Label& x, const Label& y) { return x.degrees < y.degrees; });
  a.worstDegrees = worst->degrees;
  // Infinite when that summit is behind the camera, which Line tests before formatting.
  a.worstPixels = worst->pixels;
  return a;
}

std::string Alignment::Line() const {
  using platform::FixedText;
  if (labels.empty()) return "labels off their summits: no label on screen";
  const std::string px = std::isfinite(worstPixels) ? FixedText(worstPixels, kPixelDecimals) + " px"
                                                    : std::string("behind the camera");
  return "labels off their summits: median " + FixedText(medianDegrees, kDegreeDecimals) + "°, worst " +
         FixedText(worstDegrees, kDegreeDecimals) + "° (" + px + "), over " + std::to_string(labels.size()) +
         (labels.size() == 1 ? " label" : " labels");
}

}  // namespace orolume::app
