// orolume_worldgen <out-folder>: writes the default world, tile_<n>.bin for
// every real tile and peaks.csv, the same bytes on every run.
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/text.h"
#include "tools/worldgen/worldgen.h"
#include "view/geo/CoordinateTransform.h"
#include "view/geo/Map.h"
#include "view/geo/WorldData.h"

namespace orolume::worldgen {
namespace {

// The app's default custom position; a summit stands on it.
constexpr double kHomeLat = 23.47009;
constexpr double kHomeLon = 120.95732;
constexpr float kHomeLowest = 2100;
constexpr float kHomeHighest = 2900;
// The scan leaves out a border of kHomeDisc, so a summit can come from at most 60 − 6 = 54
// vertices away on either axis.
constexpr int kHomeSearch = 60;  // vertices around it to look for a summit
constexpr int kHomeDisc = 6;     // vertices; the summit tops this disc
constexpr double kHomeInner = 600;
constexpr double kHomeOuter = 3000;
constexpr double kHomeRise = 800;
constexpr double kHomeRiseRadius = 2000;
// Catalogue entries are kept this far outside a reshaped summit, where the
// terrain is as generated.
constexpr double kClearance = 300;
// Far more than two reshaped sites with their clearance need together (950 + 300 m each), so one
// stamp does not touch ground already checked for another.
constexpr double kSpecialSeparation = 8000;
// One more than the highest special id, so that entries[1634] exists.
constexpr std::size_t kMinimumPeaks = 1635;
constexpr int kListLength = 100;
constexpr float kLowerList = 2000;  // the small list's summits stay below this

// One summit to reshape. The table must stay in rising id order: Run pairs sites[k] with
// kSpecials[k] and inserts in this order, so that a later insertion leaves the earlier ids in
// place.
struct Special {
  std::size_t id;
  Top shape;
  double inner;
  double outer;
  const char* what;
};
// Ids the app treats specially: 52's rounded top hides its own summit point
// from close by; 54 and 1634 are wide enough to stand on away from the point.
constexpr Special kSpecials[] = {
    {52, Top::kRounded, 400, 900, "rounded top"},
    {54, Top::kFlat, 450, 950, "flat top, 280 m"},
    {1634, Top::kWideFlat, 450, 950, "flat top, 300 m"},
};

// One catalogue line. Coordinates are kept as the text that will be written, so the checks test
// the very digits the app will parse. A list place of 0 means not on that list.
struct Entry {
  Summit summit;
  std::string lat;
  std::string lon;
  float ele = 0;
  int group = 0;
  int hundred = 0;
  int smallHundred = 0;
};

int Fail(const std::string& message) {
  std::fprintf(stderr, "orolume_worldgen: %s\n", message.c_str());
  return 1;
}

// A vertex on a shared edge counts for the tile with the higher column or row: gi = kCells gives
// column 1. The clamp keeps the last vertex, gi = kColumns × kCells, in the last column.
int CellTile(int gi, int gj) { return TileOfCell(std::min(gi / kCells, kColumns - 1), std::min(gj / kCells, kRows - 1)); }

double Metres(int di, int dj) { return std::hypot(di, dj) * kSpacing; }

double Parse(const std::string& text) {
  double v = 0;
  std::from_chars(text.data(), text.data() + text.size(), v);
  return v;
}

// Latitude and longitude text for a vertex, checked the way the app reads
// it back: within a millimetre through the projection, within half a metre
// through the scene's single-precision placement, and on the same tile.
std::optional<Entry> Place(Map& map, const Summit& s) {
  double lon = 0, lat = 0;
  if (!InvertProjection(VertexX(s.gi), VertexZ(s.gj), lon, lat)) return std::nullopt;
  Entry e;
  e.summit = s;
  e.lat = platform::DoubleText(lat);
  e.lon = platform::DoubleText(lon);
  e.ele = s.ele;
  e.group = CellTile(s.gi, s.gj);
  double easting = 0, northing = 0;
  CoordinateTransform().Project(Parse(e.lon), Parse(e.lat), easting, northing);
  // The vertex's scene position becomes a projected one by taking off the map's minimum and adding
  // the projected minimum, so both sides are in the same coordinates.
  if (std::hypot(easting - (VertexX(s.gi) - map.minX + map.baseMinX), northing - (VertexZ(s.gj) - map.minY + map.baseMinY)) >
      1e-3) {
    return std::nullopt;
  }
  const platform::Vector3 p = map.GetLocationValue(Parse(e.lon), Parse(e.lat), false);
  if (std::hypot(p.x - VertexX(s.gi), p.z - VertexZ(s.gj)) > 0.5) return std::nullopt;
  // On a tile edge, the single-precision placement can round a vertex across to the neighbour.
  // Such a summit is dropped, as its group would not match.
  if (map.GetTerrain(map.CellColumn(p.x), map.CellRow(p.z)) != e.group) return std::nullopt;
  return e;
}

// The low byte goes first whatever the machine's own order: 0x01020304 becomes 04 03 02 01.
void PutLe32(std::string& out, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<char>(v >> (8 * k) & 0xFF));
}

// Through a side file and a rename, so that a reader never sees half a file.
std::optional<std::string> WriteFile(const std::string& path, const std::string& bytes) {
  // The side file lies in the target's folder, so the rename stays on one file system. A returned
  // text describes the failure; no value means success.
  const std::string part = path + ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) return part + ": cannot be written";
  }
  std::error_code error;
  std::filesystem::rename(part, path, error);
  if (error) return path + ": " + error.message();
  return std::nullopt;
}

// Tiles are numbered from 1, row by row, so tile kColumns + 1 starts row 1. The file holds an
// 8-byte mark, four 32-bit values, the 16-bit heights from west to east and south to north, and a
// 64-bit hash, low half first.
std::optional<std::string> WriteTile(const Grid& grid, int tile, const std::string& path) {
  const int column = (tile - 1) % kColumns;
  const int row = (tile - 1) / kColumns;
  std::string bytes = "OROTILE1";
  PutLe32(bytes, static_cast<std::uint32_t>(tile));
  PutLe32(bytes, kResolution);
  PutLe32(bytes, std::bit_cast<std::uint32_t>(kTileSize));
  PutLe32(bytes, std::bit_cast<std::uint32_t>(kHeightScale));
  for (int j = 0; j < kResolution; ++j) {
    for (int i = 0; i < kResolution; ++i) {
      const std::uint16_t u = grid.at(column * kCells + i, row * kCells + j);
      bytes.push_back(static_cast<char>(u & 0xFF));
      bytes.push_back(static_cast<char>(u >> 8));
    }
  }
  // FNV-1a over all the bytes so far, header included, so it must run before its own halves are
  // appended. The cast keeps a byte of 0x80 or more from being sign-extended into the upper bits.
  std::uint64_t h = 14695981039346656037ull;
  for (const char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  PutLe32(bytes, static_cast<std::uint32_t>(h));
  PutLe32(bytes, static_cast<std::uint32_t>(h >> 32));
  return WriteFile(path, bytes);
}

// The ground around vertex (hi, hj), moved so that the nearest summit of
// the risen terrain stands on it.
std::optional<Home> HomeGround(int hi, int hj) {
  // Starts unshifted, with di and dj 0, and samples a square of 121 by 121 vertices. Heights are
  // compared in the 16-bit steps the grid stores, so ties show up here too.
  Home home{hi, hj, kHomeRise, kHomeRiseRadius, 0, 0, kHomeInner, kHomeOuter};
  constexpr int kSide = 2 * kHomeSearch + 1;
  std::vector<std::uint16_t> around(kSide * kSide);
  auto at = [&](int i, int j) -> std::uint16_t& { return around[static_cast<std::size_t>(j * kSide + i)]; };
  for (int j = 0; j < kSide; ++j) {
    for (int i = 0; i < kSide; ++i) at(i, j) = Quantize(home.Height(VertexX(hi - kHomeSearch + i), VertexZ(hj - kHomeSearch + j)));
  }
  std::optional<Home> best;
  double bestDistance = 0;
  for (int j = kHomeDisc; j < kSide - kHomeDisc; ++j) {
    for (int i = kHomeDisc; i < kSide - kHomeDisc; ++i) {
      const float h = static_cast<float>(at(i, j)) * kHeightScale;
      if (h < kHomeLowest || h > kHomeHighest) continue;
      // A summit must be strictly higher than its whole disc; an equal neighbour rules it out. The
      // offset (3, 5) is tested, as 9 + 25 = 34 is within 36, while (5, 5) with 50 is not.
      bool tops = true;
      for (int dj = -kHomeDisc; dj <= kHomeDisc && tops; ++dj) {
        for (int di = -kHomeDisc; di <= kHomeDisc && tops; ++di) {
          if ((di || dj) && di * di + dj * dj <= kHomeDisc * kHomeDisc && at(i + di, j + dj) >= at(i, j)) tops = false;
        }
      }
      const double d = Metres(i - kHomeSearch, j - kHomeSearch);
      if (!tops || (best && d >= bestDistance)) continue;
      best = home;
      // The shift leads from the summit back to the middle: a summit at i = 70 gives di = 60 − 70
      // = −10.
      best->di = kHomeSearch - i;
      best->dj = kHomeSearch - j;
      bestDistance = d;
    }
  }
  return best;
}

// Returns the exit code: 0, or 1 at the first failure. An entry's position in the list is its id,
// so the list is built from highest to lowest, the special summits are put at their ids, and only
// then are list places and names given out.
int Run(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return Fail(folder + ": " + error.message());

  Map map;
  const platform::Vector3 home = map.GetLocationValue(kHomeLon, kHomeLat, false);
  const int hi = static_cast<int>(std::lround((home.x - kWest) / kSpacing));
  const int hj = static_cast<int>(std::lround((home.z - kSouth) / kSpacing));
  const std::optional<Home> ground = HomeGround(hi, hj);
  if (!ground) return Fail("no summit of " + platform::FloatText(kHomeLowest) + " to " + platform::FloatText(kHomeHighest) +
                          " m near the default position");
  Grid grid;
  GenerateTerrain(grid, static_cast<int>(std::max(1u, std::thread::hardware_concurrency())), *ground);
  std::printf("world: the summit %s m from the default position moved onto it\n",
              platform::FloatText(static_cast<float>(Metres(ground->di, ground->dj))).c_str());
  if (!TopsDisc(grid, hi, hj, kHomeDisc)) return Fail("the summit did not move onto the default position");

  std::vector<Summit> summits = PickSummits(grid);
  auto near = [](const Summit& s, int gi, int gj, double metres) { return Metres(s.gi - gi, s.gj - gj) < metres; };
  // This also removes a summit on the default position itself; it comes back below as homePeak,
  // with the exact default coordinates.
  std::erase_if(summits, [&](const Summit& s) { return near(s, hi, hj, kHomeInner); });

  std::vector<Summit> sites;
  for (const Special& special : kSpecials) {
    const int reach = static_cast<int>(std::ceil((special.outer + kClearance) / kSpacing));
    bool placed = false;
    for (std::size_t k = special.id; k < summits.size() && !placed; ++k) {
      const Summit s = summits[k];
      if (s.subPeak || near(s, hi, hj, kSpecialSeparation)) continue;
      if (std::any_of(sites.begin(), sites.end(), [&](const Summit& o) { return near(s, o.gi, o.gj, kSpecialSeparation); })) {
        continue;
      }
      // The window covers the stamp and its clearance. If the reshaped summit does not top its
      // surroundings, the old ground is put back before the next one is tried.
      const Grid::Window saved = grid.Save(s.gi - reach, s.gj - reach, 2 * reach + 1);
      StampSummit(grid, s.gi, s.gj, s.ele, special.shape, special.inner, special.outer);
      if (TopsDisc(grid, s.gi, s.gj, reach)) {
        sites.push_back(s);
        placed = true;
      } else {
        grid.Restore(saved);
      }
    }
    if (!placed) return Fail("no summit takes the " + std::string(special.what) + " of id " + std::to_string(special.id));
  }
  for (std::size_t k = 0; k < sites.size(); ++k) {
    const Summit site = sites[k];
    // Takes out the site as well as its neighbours within 1,200 m (id 52) or 1,250 m; the site
    // returns below under its fixed id.
    std::erase_if(summits, [&](const Summit& s) { return near(s, site.gi, site.gj, kSpecials[k].outer + kClearance); });
  }

  std::vector<Entry> entries;
  std::size_t dropped = 0;
  for (const Summit& s : summits) {
    if (std::optional<Entry> e = Place(map, s)) {
      entries.push_back(std::move(*e));
    } else {
      ++dropped;
    }
  }

  Entry homePeak;
  homePeak.lat = platform::DoubleText(kHomeLat);
  homePeak.lon = platform::DoubleText(kHomeLon);
  homePeak.ele = static_cast<float>(grid.Surface(home.x, home.z));
  homePeak.summit = {hi, hj, homePeak.ele, false};
  homePeak.group = map.GetTerrain(map.CellColumn(home.x), map.CellRow(home.z));
  if (homePeak.ele < 2000 || homePeak.ele > 3000) return Fail("the default position's summit is not 2,000 to 3,000 m");
  // Goes before the first lower entry, or at the end if there is none, which keeps the heights
  // falling.
  entries.insert(std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.ele < homePeak.ele; }),
                 homePeak);

  for (std::size_t k = 0; k < sites.size(); ++k) {
    std::optional<Entry> e = Place(map, sites[k]);
    if (!e) return Fail("id " + std::to_string(kSpecials[k].id) + " does not land on its own vertex");
    if (entries.size() < kSpecials[k].id) return Fail("too few summits for id " + std::to_string(kSpecials[k].id));
    // Ids go in as 52, 54 and 1634, so an insertion moves only later entries. The size check
    // allows one at the very end but not past it.
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(kSpecials[k].id), std::move(*e));
  }
  // The insertions may have moved the home entry, so its id is looked up only now.
  const auto homeId = static_cast<std::size_t>(
      std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.lat == homePeak.lat; }) - entries.begin());
  if (entries.size() < kMinimumPeaks) {
    return Fail(std::to_string(entries.size()) + " peaks, fewer than " + std::to_string(kMinimumPeaks));
  }

  int hundred = 0;
  // These point into entries, which must not grow or shrink while they are in use.
  std::vector<Entry*> lower;
  for (Entry& e : entries) {
    if (e.summit.subPeak) continue;
    if (hundred < kListLength) {
      e.hundred = ++hundred;
    } else if (e.ele < kLowerList) {
      lower.push_back(&e);
    }
  }
  if (lower.size() < kListLength) return Fail("too few low summits for the small list");
  for (int k = 0; k < kListLength; ++k) {
    // Spreads the list evenly over the low summits: with 250 of them, places 1, 2, 3 and 100 go to
    // indices 0, 2, 5 and 247. Having at least 100 keeps the indices distinct.
    lower[static_cast<std::size_t>(k) * lower.size() / kListLength]->smallHundred = k + 1;
  }

  for (int k = 0; k < kTileCount; ++k) {
    if (auto failure = WriteTile(grid, kRealTiles[k], folder + "/tile_" + std::to_string(kRealTiles[k]) + ".bin")) {
      return Fail(*failure);
    }
  }
  const std::vector<std::string> names = MakeNames(entries.size());
  std::string csv = "name,lat,lon,ele,hundred,smallHundred,group\n";
  for (std::size_t k = 0; k < entries.size(); ++k) {
    const Entry& e = entries[k];
    csv += names[k] + "," + e.lat + "," + e.lon + "," + platform::FloatText(e.ele) + "," + std::to_string(e.hundred) +
           "," + std::to_string(e.smallHundred) + "," + std::to_string(e.group) + "\n";
  }
  const std::string cataloguePath = folder + "/peaks.csv";
  if (auto failure = WriteFile(cataloguePath, csv)) return Fail(*failure);

  // Read everything back as the app will, so a world it would refuse never
  // leaves the build.
  for (int tile : kRealTiles) {
    TileHeights read;
    if (auto failure = ReadTile(folder + "/tile_" + std::to_string(tile) + ".bin", read)) return Fail(*failure);
  }
  std::vector<Peak::PeakData> peaks;
  if (auto failure = ReadCatalogue(cataloguePath, peaks)) return Fail(*failure);

  std::printf("world: %zu peaks (%zu dropped off their vertex); highest %s, %s m\n", entries.size(), dropped,
              names[0].c_str(), platform::FloatText(entries[0].ele).c_str());
  std::printf("world: id %zu %s stands on the default position, %s m\n", homeId, names[homeId].c_str(),
              platform::FloatText(homePeak.ele).c_str());
  for (const Special& special : kSpecials) {
    const Entry& e = entries[special.id];
    std::printf("world: id %zu %s (%s), %s N %s E, %s m\n", special.id, names[special.id].c_str(), special.what,
                e.lat.c_str(), e.lon.c_str(), platform::FloatText(e.ele).c_str());
  }
  return 0;
}

}  // namespace
}  // namespace orolume::worldgen

// Exit code 2 marks wrong usage, apart from the 1 that Run returns for a failure.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: orolume_worldgen <out-folder>\n");
    return 2;
  }
  return orolume::worldgen::Run(argv[1]);
}
