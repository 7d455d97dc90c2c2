#include "platform/world/physics.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace orolume::platform {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// A block is skipped only when the segment clears it by this much, far more
// than the rounding of the cell test, so skipping never changes a verdict.
constexpr double kClearance = 1e-3;
// Closer than this counts as touching: rounding in double stays far below it
// at tile scale, so a segment that meets the surface in a single point, such
// as a ridge line, cannot slip past it.
constexpr double kTouch = 1e-6;

std::vector<Ref<TerrainCollider>>& Live() {
  static std::vector<Ref<TerrainCollider>> live;
  return live;
}

// Counts the changes to the live list.
std::uint64_t& LiveVersion() {
  static std::uint64_t version = 0;
  return version;
}

bool& HierarchyOn() {
  static bool on = true;
  return on;
}

void Unregister(TerrainCollider* collider) {
  ++LiveVersion();
  auto& live = Live();
  live.erase(std::remove_if(live.begin(), live.end(), [&](const Ref<TerrainCollider>& r) { return !r || r == collider; }),
             live.end());
}

// One tile's share of a cast, in the tile's frame (origin at its south-west
// corner). The segment is o + t d; t is the caller's parameter.
//
// The walk is a grid traversal driven by boundary events: crossing vertex
// column i happens at Tx(i), crossing vertex row j at Tz(j), and when both
// fall at the same t the column goes first. Coarse levels jump a whole block
// and then count the events of the other axis that the fine walk would have
// taken, so both walks pass through exactly the same cells.
class TileWalk {
 public:
  TileWalk(const TerrainData& data, double ox, double oy, double oz, double dx, double dy, double dz)
      : d_(data), n_(data.cells()), sp_(data.spacing()), invSp_(1.0 / data.spacing()),
        ox_(ox), oy_(oy), oz_(oz), dx_(dx), dy_(dy), dz_(dz),
        invDx_(dx != 0 ? 1.0 / dx : 0), invDz_(dz != 0 ? 1.0 / dz : 0),
        stepX_(dx > 0 ? 1 : dx < 0 ? -1 : 0), stepZ_(dz > 0 ? 1 : dz < 0 ? -1 : 0) {}

  // Narrows [t0, t1] to the tile's box, heights included; false when the
  // segment misses the box.
  bool Clip(double& t0, double& t1) const {
    if (!ClipAxis(stepX_, ox_, Tx(0), Tx(n_), t0, t1)) return false;
    if (!ClipAxis(stepZ_, oz_, Tz(0), Tz(n_), t0, t1)) return false;
    const double lo = d_.minHeight() - kClearance, hi = d_.maxHeight() + kClearance;
    if (dy_ == 0) return oy_ >= lo && oy_ <= hi;
    const double a = (lo - oy_) / dy_, b = (hi - oy_) / dy_;
    t0 = std::max(t0, std::min(a, b));
    t1 = std::min(t1, std::max(a, b));
    return t0 <= t1;
  }

  // The first contact within [t0, t1], a range inside the tile's box.
  bool Run(double t0, double t1, bool hierarchy, double& tHit) const {
    const int top = hierarchy ? d_.levels() - 1 : 0;
    int level = top;
    int cx = CellOf(ox_ + t0 * dx_), cz = CellOf(oz_ + t0 * dz_);
    double tIn = t0;
    Edge entry = Edge::Inside;
    while (true) {
      const int shift = level * TerrainData::kLevelShift;
      const int bx = cx >> shift, bz = cz >> shift;
      int iX = 0, iZ = 0;
      double tX = kInf, tZ = kInf;
      if (stepX_ != 0) {
        iX = stepX_ > 0 ? std::min((bx + 1) << shift, n_) : bx << shift;
        tX = Tx(iX);
      }
      if (stepZ_ != 0) {
        iZ = stepZ_ > 0 ? std::min((bz + 1) << shift, n_) : bz << shift;
        tZ = Tz(iZ);
      }
      const bool exitX = tX <= tZ;
      const double tOut = exitX ? tX : tZ;
      const double lowest = std::min(Y(tIn), Y(std::min(tOut, t1)));
      if (lowest <= d_.blockMax(level, bx, bz) + kClearance) {
        if (level > 0) {
          --level;
          continue;
        }
        if (TestCell(cx, cz, tIn, entry, tOut, exitX ? Edge::Column : Edge::Row, t1, tHit)) return true;
      }
      if (tOut > t1) return false;

      const int oldX = cx, oldZ = cz;
      if (exitX) {
        if (level > 0 && stepZ_ != 0) cz = RowAt(tX, cz, iZ);
        cx = stepX_ > 0 ? iX : iX - 1;
        if (cx < 0 || cx >= n_) return false;
        entry = Edge::Column;
      } else {
        if (level > 0 && stepX_ != 0) cx = ColAt(tZ, cx, iX);
        cz = stepZ_ > 0 ? iZ : iZ - 1;
        if (cz < 0 || cz >= n_) return false;
        entry = Edge::Row;
      }
      tIn = tOut;
      while (level < top) {
        const int up = (level + 1) * TerrainData::kLevelShift;
        if ((cx >> up) == (oldX >> up) && (cz >> up) == (oldZ >> up)) break;
        ++level;
      }
    }
  }

 private:
  // Where a cell's stretch of the segment starts or ends: inside the cell
  // (at an end of the segment), on a vertex column or on a vertex row.
  enum class Edge { Inside, Column, Row };

  // A still axis has no events; its coordinate must lie on the tile.
  bool ClipAxis(int step, double o, double tLo, double tHi, double& t0, double& t1) const {
    if (step == 0) return o >= 0 && o <= n_ * sp_;
    t0 = std::max(t0, std::min(tLo, tHi));
    t1 = std::min(t1, std::max(tLo, tHi));
    return t0 <= t1;
  }

  double Tx(int i) const { return (i * sp_ - ox_) * invDx_; }
  double Tz(int j) const { return (j * sp_ - oz_) * invDz_; }
  double Y(double t) const { return oy_ + t * dy_; }
  float H(int c, int r) const { return d_.height(c, r); }

  int CellOf(double v) const {
    const double cell = std::floor(v * invSp_);
    if (!(cell > 0)) return 0;
    if (cell >= n_ - 1) return n_ - 1;
    return static_cast<int>(cell);
  }

  // The row the fine walk is in right after the column event at t, starting
  // from row `row` inside a block whose row exit is boundary `exitRow`: it
  // has taken every row event strictly before t.
  int RowAt(double t, int row, int exitRow) const {
    const int guess = CellOf(oz_ + t * dz_);
    if (stepZ_ > 0) {
      int g = std::clamp(guess, row, exitRow - 1);
      while (g + 1 < exitRow && Tz(g + 1) < t) ++g;
      while (g > row && Tz(g) >= t) --g;
      return g;
    }
    int g = std::clamp(guess, exitRow, row);
    while (g > exitRow && Tz(g) < t) --g;
    while (g < row && Tz(g + 1) >= t) ++g;
    return g;
  }

  // The column right after the row event at t: column events at t or before
  // come first.
  int ColAt(double t, int col, int exitCol) const {
    const int guess = CellOf(ox_ + t * dx_);
    if (stepX_ > 0) {
      int g = std::clamp(guess, col, exitCol - 1);
      while (g + 1 < exitCol && Tx(g + 1) <= t) ++g;
      while (g > col && Tx(g) > t) --g;
      return g;
    }
    int g = std::clamp(guess, exitCol, col);
    while (g > exitCol && Tx(g) <= t) --g;
    while (g < col && Tx(g + 1) > t) ++g;
    return g;
  }

  // Height of the segment above the surface (negative below). On a vertex
  // column or row it depends on that edge alone, so the two cells that share
  // the edge see the same value and no crossing slips between them.
  double AboveOnColumn(int i, int r, double t) const {
    const double fz = (oz_ - r * sp_ + t * dz_) * invSp_;
    const double h0 = H(i, r), h1 = H(i, r + 1);
    return Y(t) - (h0 + fz * (h1 - h0));
  }
  double AboveOnRow(int j, int c, double t) const {
    const double fx = (ox_ - c * sp_ + t * dx_) * invSp_;
    const double h0 = H(c, j), h1 = H(c + 1, j);
    return Y(t) - (h0 + fx * (h1 - h0));
  }
  double AboveInCell(int c, int r, double t) const {
    const double fx = (ox_ - c * sp_ + t * dx_) * invSp_;
    const double fz = (oz_ - r * sp_ + t * dz_) * invSp_;
    const double h00 = H(c, r), h11 = H(c + 1, r + 1);
    if (fx >= fz) {
      const double h10 = H(c + 1, r);
      return Y(t) - (h00 + fx * (h10 - h00) + fz * (h11 - h10));
    }
    const double h01 = H(c, r + 1);
    return Y(t) - (h00 + fz * (h01 - h00) + fx * (h11 - h01));
  }
  double Above(Edge edge, bool leaving, int c, int r, double t) const {
    switch (edge) {
      case Edge::Column: return AboveOnColumn((stepX_ > 0) == leaving ? c + 1 : c, r, t);
      case Edge::Row: return AboveOnRow((stepZ_ > 0) == leaving ? r + 1 : r, c, t);
      case Edge::Inside: break;
    }
    return AboveInCell(c, r, t);
  }

  // A crossing between two samples, or contact at the later one.
  static bool Meets(double ta, double da, double tb, double db, double& tHit) {
    if ((da < 0) != (db < 0) && db != 0) {
      tHit = ta + (tb - ta) * (da / (da - db));
      return true;
    }
    if (std::fabs(db) <= kTouch) {
      tHit = tb;
      return true;
    }
    return false;
  }

  // Along the cell the surface under the segment is linear on each side of
  // the diagonal, so the segment's height above it at the entry, at the
  // diagonal and at the exit decides the first contact.
  bool TestCell(int c, int r, double tIn, Edge in, double tOut, Edge out, double t1, double& tHit) const {
    double ta = tIn;
    double da = Above(in, false, c, r, tIn);
    if (std::fabs(da) <= kTouch) {
      tHit = ta;
      return true;
    }
    double tb = tOut;
    if (tOut > t1) {
      tb = t1;
      out = Edge::Inside;
    }
    const double across = dx_ - dz_;
    if (across != 0) {
      const double tDiag = ((oz_ - r * sp_) - (ox_ - c * sp_)) / across;
      if (tDiag > ta && tDiag < tb) {
        const double f = (ox_ - c * sp_ + tDiag * dx_) * invSp_;
        const double h00 = H(c, r), h11 = H(c + 1, r + 1);
        const double dd = Y(tDiag) - (h00 + f * (h11 - h00));
        if (Meets(ta, da, tDiag, dd, tHit)) return true;
        ta = tDiag;
        da = dd;
      }
    }
    return Meets(ta, da, tb, Above(out, true, c, r, tb), tHit);
  }

  const TerrainData& d_;
  int n_;
  double sp_, invSp_;
  double ox_, oy_, oz_, dx_, dy_, dz_;
  double invDx_, invDz_;
  int stepX_, stepZ_;
};

struct Candidate {
  TerrainCollider* collider;
  const TerrainData* data;
  double ox, oy, oz;  // tile origin
  double t0, t1;
};

// The live colliders in buckets of a square grid over their tiles, so that
// a cast looks only at the tiles its ground track can reach. It is made
// again when a collider comes or goes, a component is added or destroyed,
// or a transform whose world place it read has moved; a tile whose height
// data was swapped since is caught when the cast looks at it.
class TileIndex {
 public:
  struct Entry {
    TerrainCollider* collider;
    const Terrain* terrain;
    const TerrainData* data;
    Vector3 origin;
  };

  // The entries, in the live list's order, whose square lies within
  // reach of the box [xLo, xHi] x [zLo, zHi]; with `bounded` false, all.
  // False when the index no longer holds and the caller must walk the
  // live list itself.
  bool Gather(bool bounded, double xLo, double xHi, double zLo, double zHi, std::vector<const Entry*>& out) {
    out.clear();
    if (!Current()) Build();
    for (const Entry& e : entries_) {
      // Swapped height data may change a tile's reach.
      if (e.terrain->terrainData.get() != e.data) return false;
    }
    if (!bounded || cell_ <= 0) {
      for (const Entry& e : entries_) out.push_back(&e);
      return true;
    }
    for (const int i : unplaced_) out.push_back(&entries_[static_cast<std::size_t>(i)]);
    const int c0 = CellOf(xLo - kMargin, x0_, columns_), c1 = CellOf(xHi + kMargin, x0_, columns_);
    const int r0 = CellOf(zLo - kMargin, z0_, rows_), r1 = CellOf(zHi + kMargin, z0_, rows_);
    if (c0 <= c1 && r0 <= r1 && c1 >= 0 && r1 >= 0 && c0 < columns_ && r0 < rows_) {
      ++stamp_;
      for (int r = std::max(r0, 0); r <= std::min(r1, rows_ - 1); ++r) {
        for (int c = std::max(c0, 0); c <= std::min(c1, columns_ - 1); ++c) {
          for (const int i : buckets_[static_cast<std::size_t>(r) * columns_ + c]) {
            if (seen_[static_cast<std::size_t>(i)] == stamp_) continue;
            seen_[static_cast<std::size_t>(i)] = stamp_;
            out.push_back(&entries_[static_cast<std::size_t>(i)]);
          }
        }
      }
    }
    // Tiles are tried in the live list's order, as a walk of the list has it.
    std::sort(out.begin(), out.end());
    return true;
  }

 private:
  // Wider than any rounding of the clip, so a tile left out could not be
  // reached.
  static constexpr double kMargin = 1;
  static constexpr int kMostCellsASide = 64;

  bool Current() const {
    return built_ && liveVersion_ == LiveVersion() && componentSet_ == GameObject::componentSetVersion() &&
           worldChanges_ == Transform::worldChanges();
  }

  // The bucket of v along one axis, or -1 / `cells` beyond the grid.
  int CellOf(double v, double origin, int cells) const {
    const double f = std::floor((v - origin) / cell_);
    if (!(f >= 0)) return f < 0 ? -1 : cells;
    return f >= cells ? cells : static_cast<int>(f);
  }

  void Build() {
    entries_.clear();
    unplaced_.clear();
    for (const Ref<TerrainCollider>& ref : Live()) {
      TerrainCollider* collider = ref.get();
      if (!collider) continue;
      const Terrain* terrain = collider->terrain();
      if (!terrain || !terrain->terrainData) continue;
      // Asked for, the world matrix is kept, so a later move of it counts.
      (void)collider->transform()->localToWorldMatrix();
      entries_.push_back({collider, terrain, terrain->terrainData.get(), collider->transform()->position()});
    }
    double xMin = kInf, zMin = kInf, xMax = -kInf, zMax = -kInf, widest = 0;
    for (const Entry& e : entries_) {
      const double extent = e.data->cells() * e.data->spacing();
      if (!std::isfinite(e.origin.x + extent) || !std::isfinite(e.origin.z + extent)) continue;
      xMin = std::min(xMin, double{e.origin.x});
      zMin = std::min(zMin, double{e.origin.z});
      xMax = std::max(xMax, e.origin.x + extent);
      zMax = std::max(zMax, e.origin.z + extent);
      widest = std::max(widest, extent);
    }
    cell_ = 0;
    buckets_.clear();
    if (widest > 0) {
      cell_ = std::max({widest, (xMax - xMin) / kMostCellsASide, (zMax - zMin) / kMostCellsASide});
      x0_ = xMin;
      z0_ = zMin;
      columns_ = std::max(1, static_cast<int>(std::ceil((xMax - xMin) / cell_)));
      rows_ = std::max(1, static_cast<int>(std::ceil((zMax - zMin) / cell_)));
      buckets_.assign(static_cast<std::size_t>(columns_) * rows_, {});
    }
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      const Entry& e = entries_[i];
      const double extent = e.data->cells() * e.data->spacing();
      if (cell_ <= 0 || !std::isfinite(e.origin.x + extent) || !std::isfinite(e.origin.z + extent)) {
        unplaced_.push_back(static_cast<int>(i));
        continue;
      }
      // A square that ends on a bucket's edge stays out of the bucket beyond:
      // a cast near that edge reaches back across it by the margin.
      const int c0 = std::clamp(CellOf(e.origin.x, x0_, columns_), 0, columns_ - 1);
      const int c1 = std::clamp(CellOf(e.origin.x + extent - kMargin / 2, x0_, columns_), c0, columns_ - 1);
      const int r0 = std::clamp(CellOf(e.origin.z, z0_, rows_), 0, rows_ - 1);
      const int r1 = std::clamp(CellOf(e.origin.z + extent - kMargin / 2, z0_, rows_), r0, rows_ - 1);
      for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) buckets_[static_cast<std::size_t>(r) * columns_ + c].push_back(static_cast<int>(i));
      }
    }
    seen_.assign(entries_.size(), 0);
    stamp_ = 0;
    liveVersion_ = LiveVersion();
    componentSet_ = GameObject::componentSetVersion();
    worldChanges_ = Transform::worldChanges();
    built_ = true;
  }

  bool built_ = false;
  std::uint64_t liveVersion_ = 0, componentSet_ = 0, worldChanges_ = 0;
  std::vector<Entry> entries_;
  std::vector<int> unplaced_;
  std::vector<std::vector<int>> buckets_;
  std::vector<std::uint64_t> seen_;
  std::uint64_t stamp_ = 0;
  double cell_ = 0, x0_ = 0, z0_ = 0;
  int columns_ = 0, rows_ = 0;
};

TileIndex& Index() {
  static TileIndex index;
  return index;
}

// The cast o + t d for t in [0, tMax], against every live collider on the
// mask. With `any`, the first hit found ends it; otherwise the nearest wins.
bool Cast(const double o[3], const double d[3], double tMax, int layerMask, bool any, double& tHit,
          TerrainCollider*& hitCollider) {
  thread_local std::vector<Candidate> candidates;
  candidates.clear();
  // The ground track's bound, to pass over tiles it cannot reach before
  // anything else is looked at; a ray without end has none.
  const bool bounded = std::isfinite(tMax * d[0]) && std::isfinite(tMax * d[2]);
  const double xLo = o[0] + std::min(0.0, tMax * d[0]), xHi = o[0] + std::max(0.0, tMax * d[0]);
  const double zLo = o[2] + std::min(0.0, tMax * d[2]), zHi = o[2] + std::max(0.0, tMax * d[2]);
  const auto consider = [&](TerrainCollider* collider, const TerrainData& data, Vector3 origin) {
    if (bounded) {
      // Well clear of the tile's square, the clip below would refuse it too.
      const double extent = data.cells() * data.spacing();
      if (xHi < origin.x - kClearance || xLo > origin.x + extent + kClearance || zHi < origin.z - kClearance ||
          zLo > origin.z + extent + kClearance) {
        return;
      }
    }
    if (!collider->isActiveAndEnabled()) return;
    const int layer = collider->gameObject()->layer;
    if (layer < 0 || layer > 31 || ((1u << layer) & static_cast<unsigned>(layerMask)) == 0) return;
    if (data.levels() == 0) return;
    Candidate c{collider, &data, origin.x, origin.y, origin.z, 0, tMax};
    const TileWalk walk(*c.data, o[0] - c.ox, o[1] - c.oy, o[2] - c.oz, d[0], d[1], d[2]);
    if (walk.Clip(c.t0, c.t1)) candidates.push_back(c);
  };
  thread_local std::vector<const TileIndex::Entry*> near;
  if (Index().Gather(bounded, xLo, xHi, zLo, zHi, near)) {
    for (const TileIndex::Entry* e : near) consider(e->collider, *e->data, e->origin);
  } else {
    for (const Ref<TerrainCollider>& ref : Live()) {
      TerrainCollider* collider = ref.get();
      if (!collider) continue;
      const Terrain* terrain = collider->terrain();
      if (!terrain || !terrain->terrainData) continue;
      consider(collider, *terrain->terrainData, collider->transform()->position());
    }
  }
  std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) { return a.t0 < b.t0; });

  const bool hierarchy = HierarchyOn();
  bool found = false;
  tHit = kInf;
  for (const Candidate& c : candidates) {
    if (c.t0 > tHit) break;
    const TileWalk walk(*c.data, o[0] - c.ox, o[1] - c.oy, o[2] - c.oz, d[0], d[1], d[2]);
    double t = 0;
    if (walk.Run(c.t0, std::min(c.t1, tHit), hierarchy, t) && t < tHit) {
      tHit = t;
      hitCollider = c.collider;
      found = true;
      if (any) break;
    }
  }
  return found;
}

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The segment from `start` along `delta` for t in [0, tMax]; `unit` is the
// length in metres of one step of t.
bool CastSegment(Vector3 start, const double delta[3], double tMax, double unit, int layerMask, bool any,
                 RaycastHit* hit) {
  if (hit) *hit = RaycastHit{};
  if (!(unit > 0) || !std::isfinite(unit) || !(tMax >= 0)) return false;
  const double o[3] = {start.x, start.y, start.z};
  double t = 0;
  TerrainCollider* collider = nullptr;
  if (!Cast(o, delta, tMax, layerMask, any, t, collider)) return false;
  if (hit) {
    hit->point = {static_cast<float>(o[0] + t * delta[0]), static_cast<float>(o[1] + t * delta[1]),
                  static_cast<float>(o[2] + t * delta[2])};
    hit->distance = static_cast<float>(t * unit);
    hit->collider = collider;
  }
  return true;
}

bool CastLine(Vector3 start, Vector3 end, int layerMask, bool any, RaycastHit* hit) {
  if (!Finite(start) || !Finite(end)) {
    if (hit) *hit = RaycastHit{};
    return false;
  }
  // In double: the difference of two far-off floats is exact there.
  const double delta[3] = {double{end.x} - start.x, double{end.y} - start.y, double{end.z} - start.z};
  return CastSegment(start, delta, 1.0, std::hypot(delta[0], delta[1], delta[2]), layerMask, any, hit);
}

}  // namespace

// ---- TerrainCollider ------------------------------------------------------

void TerrainCollider::OnEnable() {
  Unregister(this);
  Live().emplace_back(this);
}

void TerrainCollider::OnDisable() { Unregister(this); }
void TerrainCollider::OnDestroy() { Unregister(this); }

Terrain* TerrainCollider::terrain() const {
  Terrain* cached = terrain_.get();
  if (!cached || cached->gameObject() != gameObject()) {
    cached = gameObject()->GetComponent<Terrain>();
    terrain_ = cached;
  }
  return cached;
}

// ---- Physics --------------------------------------------------------------

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask) {
  if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance)) {
    hit = RaycastHit{};
    return false;
  }
  const double d[3] = {direction.x, direction.y, direction.z};
  const double length = std::hypot(d[0], d[1], d[2]);
  // Distances run along the unit direction, but the walk keeps the given
  // one, whose components are often exact.
  const double tMax = length > 0 ? maxDistance / length : 0;
  return CastSegment(origin, d, tMax, length, layerMask, false, &hit);
}

bool Physics::Linecast(Vector3 start, Vector3 end, int layerMask) {
  return CastLine(start, end, layerMask, true, nullptr);
}

bool Physics::Linecast(Vector3 start, Vector3 end, RaycastHit& hit, int layerMask) {
  return CastLine(start, end, layerMask, false, &hit);
}

void detail::SetCastHierarchy(bool enabled) { HierarchyOn() = enabled; }

}  // namespace orolume::platform
