// Names and coordinates of the catalogue's summits.
#include <cmath>
#include <cstdint>
#include <set>

#include "tools/worldgen/worldgen.h"
#include "view/geo/CoordinateTransform.h"
#include "view/geo/Map.h"

namespace orolume::worldgen {
namespace {

// splitmix64: small, and the same sequence on every machine.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  // The state only moves on by a fixed step, wrapping at 64 bits, which unsigned arithmetic
  // allows. The shifts and multiplications work on a copy, so they shape the output without
  // affecting later states.
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  template <std::size_t N>
  const char* Pick(const char* const (&from)[N]) {
    return from[Next() % N];
  }

 private:
  std::uint64_t state_;
};

const char* const kFirst[] = {"玉", "雪", "南", "北", "東", "西", "大", "小", "霞", "雲", "白", "青",
                              "翠", "碧", "紫", "丹", "金", "銀", "松", "竹", "梅", "楓", "鹿", "鷹",
                              "鶴", "龍", "虎", "鳳", "月", "星", "風", "霧", "雷", "清", "朝", "夕",
                              "春", "秋", "寒", "泉", "溪", "望", "高", "長"};
const char* const kSecond[] = {"嶺", "霞", "雲", "屏", "谷", "池", "臺", "坪", "原",
                               "光", "影", "門", "崖", "湖", "泉", "松", "月", "峽"};
const char* const kEnd[] = {"山", "峰", "尖", "嶺", "岳"};

}  // namespace

// The seed is fixed, so the names for a small count are the first names for a larger one; a change
// to the tables or to the order of draws renames the summits. The count must not exceed the 3,891
// names that exist: 44 * 18 * 5 = 3,960, less 25 with first equal to second and 44 with second
// equal to end.
std::vector<std::string> MakeNames(std::size_t count) {
  Random random(0x4F524F4C554D45ull);
  std::set<std::string> used;
  std::vector<std::string> names;
  while (names.size() < count) {
    // Three statements rather than one expression, because C++ leaves the order in which operands
    // are evaluated open and the draws must come in a fixed order.
    const std::string first = random.Pick(kFirst);
    const std::string second = random.Pick(kSecond);
    const std::string end = random.Pick(kEnd);
    if (first == second || second == end) continue;
    std::string name = first + second + end;
    if (used.insert(name).second) names.push_back(std::move(name));
  }
  return names;
}

// Finds the longitude and latitude of a scene point by Newton's method on the forward projection.
// The start treats a degree as 111 km both ways; the loop then corrects it until the point is met
// within 1e-7 m. On false, lon and lat hold the last attempt.
bool InvertProjection(double x, double z, double& lon, double& lat) {
  const Map map;
  const double easting = x - map.minX + map.baseMinX;
  const double northing = z - map.minY + map.baseMinY;
  const CoordinateTransform projection;
  constexpr double kMetresPerDegree = 111000;
  constexpr double kStep = 1e-6;  // degrees, for the slopes
  lon = 121 + (easting - projection.dx) / kMetresPerDegree;
  lat = northing / kMetresPerDegree;
  for (int iteration = 0; iteration < 20; ++iteration) {
    double px = 0, py = 0, ex = 0, ey = 0, nx = 0, ny = 0;
    projection.Project(lon, lat, px, py);
    const double dx = easting - px;
    const double dy = northing - py;
    if (std::fabs(dx) < 1e-7 && std::fabs(dy) < 1e-7) return true;
    projection.Project(lon + kStep, lat, ex, ey);
    projection.Project(lon, lat + kStep, nx, ny);
    // a and b are the slopes of the easting by longitude and latitude, c and d those of the
    // northing. The two updates below solve this 2 by 2 system for the step that cancels dx and
    // dy.
    const double a = (ex - px) / kStep, b = (nx - px) / kStep;
    const double c = (ey - py) / kStep, d = (ny - py) / kStep;
    const double det = a * d - b * c;
    lon += (d * dx - b * dy) / det;
    lat += (a * dy - c * dx) / det;
  }
  // The last step has not been measured yet. Missing 1e-7 m is still accepted here if the result
  // is within 1e-4 m.
  double px = 0, py = 0;
  projection.Project(lon, lat, px, py);
  return std::fabs(easting - px) < 1e-4 && std::fabs(northing - py) < 1e-4;
}

}  // namespace orolume::worldgen
