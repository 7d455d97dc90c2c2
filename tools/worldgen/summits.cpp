// Summits: vertices higher than everything within a few hundred metres,
// thinned so that the catalogue names mountains rather than every bump, with
// a few lesser tops kept beside high ones.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/worldgen/worldgen.h"

namespace orolume::worldgen {
namespace {

// The counts are ceilings, not targets: where fewer tops pass the tests, the lists are simply
// shorter. Spacings and heights are in metres.
constexpr int kMountainPeaks = 1450;
constexpr double kMountainSpacing = 1000;
constexpr int kHillPeaks = 210;
constexpr double kHillSpacing = 2500;
constexpr double kHillLow = 150;
constexpr double kHillHigh = 1400;
constexpr double kLowestSummit = 100;
constexpr int kSummitDisc = 6;  // vertices; a summit tops this disc
constexpr int kSubPeakParents = 400;
constexpr int kSubPeaks = 40;
constexpr double kSubPeakNear = 200;
constexpr double kSubPeakFar = 550;
constexpr double kSubPeakBelow = 150;  // at most this far below its neighbour
constexpr double kSubPeakSaddle = 20;  // the ground between dips at least this much

// A vertex on a multiple of 1024 belongs to two tiles at once: gi = 1024 ends column 0 and starts
// column 1.
bool OnTileEdge(int gi, int gj) { return gi % kCells == 0 || gj % kCells == 0; }

bool OnRealTile(int gi, int gj) {
  // The last vertices need the clamp: gi = 3072 divides to column 3, but the columns end at 2.
  return IsRealTile(TileOfCell(std::min(gi / kCells, kColumns - 1), std::min(gj / kCells, kRows - 1)));
}

// An equal neighbour also disqualifies, so a flat top of equal units yields no summit. There is no
// bounds check: callers must stay one vertex inside the grid.
bool TopsNeighbours(const Grid& grid, int gi, int gj) {
  const std::uint16_t u = grid.at(gi, gj);
  for (int dj = -1; dj <= 1; ++dj) {
    for (int di = -1; di <= 1; ++di) {
      if ((di || dj) && grid.at(gi + di, gj + dj) >= u) return false;
    }
  }
  return true;
}

double Distance(const Summit& a, const Summit& b) { return std::hypot(a.gi - b.gi, a.gj - b.gj) * kSpacing; }

// Ties go to the more southerly, then the more westerly vertex, so the order is total and the
// picks do not depend on how std::sort treats equals.
bool Higher(const Summit& a, const Summit& b) {
  if (a.ele != b.ele) return a.ele > b.ele;
  return a.gj != b.gj ? a.gj < b.gj : a.gi < b.gi;
}

// Accepted summits in buckets a little larger than the widest spacing, so
// that a spacing test looks at the 3 × 3 buckets around a point only.
class Buckets {
 public:
  // Must not drop below the largest distance passed to AnyWithin (2500 m now), or a close summit
  // could lie outside the 3 × 3 buckets.
  static constexpr double kSide = 2560;
  // The extra column and row take the far border: x = 245760 m divides to bucket 96, the 97th.
  Buckets() : columns_(static_cast<int>(kColumns * kTileSize / kSide) + 1), cells_(columns_ * (static_cast<int>(kRows * kTileSize / kSide) + 1)) {}

  void Add(const Summit& s) { cells_[Index(s)].push_back(s); }
  bool AnyWithin(const Summit& s, double metres) const {
    const int c = Column(s);
    const int r = Row(s);
    for (int dr = -1; dr <= 1; ++dr) {
      for (int dc = -1; dc <= 1; ++dc) {
        const int cc = c + dc;
        const int rr = r + dr;
        if (cc < 0 || cc >= columns_ || rr < 0 || rr * columns_ >= static_cast<int>(cells_.size())) continue;
        for (const Summit& o : cells_[static_cast<std::size_t>(rr * columns_ + cc)]) {
          // Strictly nearer, so two summits exactly the spacing apart may both stay.
          if (Distance(s, o) < metres) return true;
        }
      }
    }
    return false;
  }

 private:
  static int Column(const Summit& s) { return static_cast<int>(s.gi * kSpacing / kSide); }
  static int Row(const Summit& s) { return static_cast<int>(s.gj * kSpacing / kSide); }
  std::size_t Index(const Summit& s) const { return static_cast<std::size_t>(Row(s) * columns_ + Column(s)); }

  // Declared before cells_, because the constructor uses it to size cells_.
  int columns_;
  std::vector<std::vector<Summit>> cells_;
};

// The lowest ground on the straight line between two summits.
double Saddle(const Grid& grid, const Summit& a, const Summit& b) {
  const double d = Distance(a, b);
  // Keeps samples under 20 m apart: 400 m gives 21 steps and 20 inner samples. The ends are not
  // sampled, and the result never exceeds a.ele.
  const int steps = static_cast<int>(d / 20) + 1;
  double low = a.ele;
  for (int k = 1; k < steps; ++k) {
    const double t = static_cast<double>(k) / steps;
    low = std::min(low, grid.Surface(VertexX(a.gi) + t * (VertexX(b.gi) - VertexX(a.gi)),
                                     VertexZ(a.gj) + t * (VertexZ(b.gj) - VertexZ(a.gj))));
  }
  return low;
}

}  // namespace

bool TopsDisc(const Grid& grid, int gi, int gj, int radius) {
  const std::uint16_t u = grid.at(gi, gj);
  for (int dj = -radius; dj <= radius; ++dj) {
    const int j = gj + dj;
    // Vertices beyond the grid are skipped, so near a border only the part of the disc inside it
    // has to be lower.
    if (j < 0 || j >= kHeight) continue;
    for (int di = -radius; di <= radius; ++di) {
      const int i = gi + di;
      if ((!di && !dj) || i < 0 || i >= kWidth || di * di + dj * dj > radius * radius) continue;
      if (grid.at(i, j) >= u) return false;
    }
  }
  return true;
}

std::vector<Summit> PickSummits(const Grid& grid) {
  // Compared in stored units, which spares a conversion per vertex: 100 m becomes unit 1638.
  const std::uint16_t lowest = Quantize(kLowestSummit);
  std::vector<Summit> candidates;
  for (int gj = 1; gj < kHeight - 1; ++gj) {
    for (int gi = 1; gi < kWidth - 1; ++gi) {
      if (grid.at(gi, gj) < lowest || OnTileEdge(gi, gj) || !OnRealTile(gi, gj)) continue;
      // The disc test already covers the eight neighbours; asking them first cheaply rejects most
      // vertices before up to 112 are read.
      if (!TopsNeighbours(grid, gi, gj) || !TopsDisc(grid, gi, gj, kSummitDisc)) continue;
      candidates.push_back({gi, gj, grid.height(gi, gj), false});
    }
  }
  std::sort(candidates.begin(), candidates.end(), Higher);

  std::vector<Summit> picked;
  Buckets taken;
  // Greedy from the highest down: each accepted top shuts out the lower ones within 1000 m, so the
  // candidates must be sorted first.
  for (const Summit& s : candidates) {
    if (static_cast<int>(picked.size()) == kMountainPeaks) break;
    if (taken.AnyWithin(s, kMountainSpacing)) continue;
    taken.Add(s);
    picked.push_back(s);
  }
  // Entries of picked before this index are mountains, highest first; the search for lesser tops
  // relies on that.
  const std::size_t mountains = picked.size();
  // Hills of every height, not only those just below the mountains.
  std::vector<Summit> hills;
  for (const Summit& s : candidates) {
    // A mountain already picked is rejected here too, being at distance 0 from itself in taken.
    if (s.ele < kHillLow || s.ele >= kHillHigh || taken.AnyWithin(s, kHillSpacing)) continue;
    taken.Add(s);
    hills.push_back(s);
  }
  const std::size_t hillCount = std::min<std::size_t>(hills.size(), kHillPeaks);
  // Takes evenly spaced entries of the height-sorted list: with 500 hills and 210 places the
  // indices run 0, 2, 4, 7 up to 497. With no hills the loop never runs, so nothing is divided by
  // zero.
  for (std::size_t k = 0; k < hillCount; ++k) picked.push_back(hills[k * hills.size() / hillCount]);

  // Lesser tops next to the high summits: local maxima a few hundred metres
  // away with a real dip between.
  const int reach = static_cast<int>(kSubPeakFar / kSpacing) + 1;
  int subPeaks = 0;
  for (std::size_t p = 0; p < std::min<std::size_t>(mountains, kSubPeakParents) && subPeaks < kSubPeaks; ++p) {
    // A copy, since the push_back below may reallocate picked.
    const Summit parent = picked[p];
    Summit best;
    bool found = false;
    for (int dj = -reach; dj <= reach; ++dj) {
      for (int di = -reach; di <= reach; ++di) {
        const int gi = parent.gi + di;
        const int gj = parent.gj + dj;
        if (gi < 1 || gi >= kWidth - 1 || gj < 1 || gj >= kHeight - 1) continue;
        const Summit s{gi, gj, grid.height(gi, gj), true};
        const double d = Distance(parent, s);
        if (d < kSubPeakNear || d > kSubPeakFar || s.ele < parent.ele - kSubPeakBelow) continue;
        // TopsDisc is not asked here: a higher parent within 480 m would fail every lesser top.
        if (OnTileEdge(gi, gj) || !OnRealTile(gi, gj) || !TopsNeighbours(grid, gi, gj)) continue;
        // The saddle walk is the costly test, so it runs only for a top that would replace the
        // best so far. A top of 1900 m needs ground at 1880 m or lower on the way.
        if (found && !Higher(s, best)) continue;
        if (Saddle(grid, parent, s) > s.ele - kSubPeakSaddle) continue;
        best = s;
        found = true;
      }
    }
    if (found) {
      picked.push_back(best);
      ++subPeaks;
    }
  }
  // Merges the three groups into one descending order; from here on, position no longer tells a
  // mountain from a hill.
  std::sort(picked.begin(), picked.end(), Higher);
  std::printf("world: %zu summits (%zu mountains, %zu hills, %d lesser tops) from %zu candidates\n", picked.size(),
              mountains, hillCount, subPeaks, candidates.size());
  return picked;
}

}  // namespace orolume::worldgen
