#include "platform/world/physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/device/Device.h"
#include "platform/world/terrain.h"

namespace orolume::platform {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
// In metres, for points and distances only; hit or miss must agree exactly. Around x = 150000
// floats step by 1/64 m, far coarser than this, so the tests out there use points a float holds
// exactly.
constexpr float kPointTolerance = 1e-4f;

// ---- the brute-force reference -------------------------------------------

struct D3 {
  double x, y, z;
};
D3 operator-(D3 a, D3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
D3 operator+(D3 a, D3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
D3 operator*(D3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
D3 Cross(D3 a, D3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Dot(D3 a, D3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Six times the signed volume of the tetrahedron abcd: the sign tells which side of plane abc
// holds d, and zero means d lies in the plane.
double Orient(D3 a, D3 b, D3 c, D3 d) { return Dot(Cross(b - a, c - a), d - a); }
double Cross2(D3 a, D3 b) { return a.x * b.z - a.z * b.x; }  // in the x-z plane
D3 ToD3(Vector3 v) { return {v.x, v.y, v.z}; }

// First contact of the segment s + t (e - s), t in [0, 1], with triangle abc.
std::optional<double> SegmentTriangle(D3 s, D3 e, D3 a, D3 b, D3 c) {
  const double ds = Orient(a, b, c, s), de = Orient(a, b, c, e);
  // Only ends strictly on the same side rule out contact. An end exactly on the plane gives zero
  // and goes on, so touching counts as a hit.
  if ((ds > 0 && de > 0) || (ds < 0 && de < 0)) return std::nullopt;
  if (ds == 0 && de == 0) {
    // In the triangle's plane: where its ground track enters the triangle's.
    double lo = 0, hi = 1;
    const D3 corners[3] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
      const D3 p = corners[i], q = corners[(i + 1) % 3], k = corners[(i + 2) % 3];
      // Makes the inside of each edge positive whichever way the triangle winds, judged by the
      // corner opposite the edge.
      const double side = Cross2(q - p, k - p) > 0 ? 1 : -1;
      // The point at t is inside this edge while f0 + t * f1 >= 0. For an edge from (0, 0) to (8,
      // 0) with the triangle north of it, a segment from z = -4 to z = 4 gives f0 = -32 and f1 =
      // 64, so it enters at t = 0.5.
      const double f0 = side * Cross2(q - p, s - p), f1 = side * Cross2(q - p, e - s);
      // Parallel to the edge, or vertical: t changes nothing, so the start decides, and the
      // divisions below never see a zero.
      if (f1 == 0) {
        if (f0 < 0) return std::nullopt;
      } else if (f1 > 0) {
        lo = std::max(lo, -f0 / f1);
      } else {
        hi = std::min(hi, -f0 / f1);
      }
    }
    // Equal bounds remain a hit: the segment touches the triangle in a single point, such as a
    // corner.
    if (lo > hi) return std::nullopt;
    return lo;
  }
  // Each value tells on which side the segment's line passes one edge. Three signs that agree put
  // the line through the triangle; both signs are accepted because the segment may come from above
  // or below, and zeros let edges and corners count.
  const double o1 = Orient(s, e, a, b), o2 = Orient(s, e, b, c), o3 = Orient(s, e, c, a);
  const bool inside = (o1 >= 0 && o2 >= 0 && o3 >= 0) || (o1 <= 0 && o2 <= 0 && o3 <= 0);
  if (!inside) return std::nullopt;
  // The ends are on opposite sides or just one is on the plane, so the divisor is never zero. With
  // ds = 30 and de = -10 the contact is at t = 0.75.
  return ds / (ds - de);
}

// The data is borrowed from the tile's Terrain, so a RefTile must not outlive the terrain's hold
// on it.
struct RefTile {
  D3 origin;
  const TerrainData* data;
};

// The segment against every triangle of every tile, split along the
// south-west to north-east diagonal.
std::optional<double> BruteForce(const std::vector<RefTile>& tiles, D3 s, D3 e) {
  // Stays empty until a triangle is hit, then holds the smallest t, which is the contact nearest
  // the start.
  std::optional<double> best;
  for (const RefTile& tile : tiles) {
    const TerrainData& d = *tile.data;
    // Columns run along x and rows along z. Indices go up to and including cells(), since a grid
    // has one more vertex than cells on each side.
    auto vertex = [&](int c, int r) {
      return tile.origin + D3{c * d.spacing(), double{d.height(c, r)}, r * d.spacing()};
    };
    for (int r = 0; r < d.cells(); ++r) {
      for (int c = 0; c < d.cells(); ++c) {
        const D3 sw = vertex(c, r), se = vertex(c + 1, r), nw = vertex(c, r + 1), ne = vertex(c + 1, r + 1);
        // Both triangles contain the edge from sw to ne. Splitting along the other diagonal would
        // change the surface inside every cell whose corners are not in one plane.
        for (auto t : {SegmentTriangle(s, e, sw, se, ne), SegmentTriangle(s, e, sw, ne, nw)}) {
          if (t && (!best || *t < *best)) best = t;
        }
      }
    }
  }
  return best;
}

// ---- fixtures ---------------------------------------------------------------

// 9 x 9 vertices 8 m apart, flat at 0 but for a spike of 100 m at vertex
// (2, 2), a wall of 40 m along vertex column 6 and a ridge of 20 m along
// vertex row 6 over columns 0 to 3.
constexpr float kSpacing = 8;
// The flanks fall to 0 within one cell, which gives the expected points below. The wall climbs 40
// m from x = 40 to x = 48, so height 10 is met at x = 42; the ridge climbs 20 m from z = 40 to z =
// 48, so height 5 is met at z = 42.
std::shared_ptr<const TerrainData> Features() {
  std::vector<float> h(81, 0);
  auto at = [&](int c, int r) -> float& { return h[static_cast<std::size_t>(r * 9 + c)]; };
  at(2, 2) = 100;
  for (int r = 0; r < 9; ++r) at(6, r) = 40;
  for (int c = 0; c <= 3; ++c) at(c, 6) = 20;
  return TerrainData::Create(9, 8 * kSpacing, std::move(h));
}

class PhysicsTest : public ::testing::Test {
 protected:
  // Leaves the hierarchy on for whichever test runs next in the same process.
  ~PhysicsTest() override { detail::SetCastHierarchy(true); }

  // The origin is a world position, also under a parent: TilesMoveWithTheirRoot passes the same
  // coordinates for tile and root and expects the tile there, not at their sum.
  GameObject* AddTile(Vector3 origin, std::shared_ptr<const TerrainData> data, int layer = 0,
                      GameObject* parent = nullptr) {
    GameObject* go = GameObject::Create("Tile", parent);
    go->layer = layer;
    go->transform()->SetPosition(origin);
    go->AddComponent<Terrain>()->terrainData = std::move(data);
    go->AddComponent<TerrainCollider>();
    tiles_.push_back(go);
    return go;
  }

  std::vector<RefTile> ReferenceTiles() const {
    std::vector<RefTile> out;
    // Positions are read at each call, so a moved tile is followed. Active state, enabled state
    // and layer are ignored, so the reference is valid only while every added tile takes part in
    // the casts.
    for (GameObject* go : tiles_) {
      out.push_back({ToD3(go->transform()->position()), go->GetComponent<Terrain>()->terrainData.get()});
    }
    return out;
  }

  // Casts the segment every way (nearest hit, any hit, plain cell walk) and
  // compares each with the reference; empty when the reference misses.
  std::optional<RaycastHit> Check(Vector3 start, Vector3 end, const std::string& label) {
    const D3 s = ToD3(start), e = ToD3(end);
    const std::optional<double> expected = BruteForce(ReferenceTiles(), s, e);
    RaycastHit hit;
    const bool got = Physics::Linecast(start, end, hit);
    EXPECT_EQ(got, expected.has_value()) << label;
    EXPECT_EQ(Physics::Linecast(start, end), got) << label;
    // Off for this one cast only; every other cast here has to run with the hierarchy.
    detail::SetCastHierarchy(false);
    RaycastHit plain;
    const bool gotPlain = Physics::Linecast(start, end, plain);
    detail::SetCastHierarchy(true);
    EXPECT_EQ(gotPlain, got) << label << ": the plain cell walk disagrees";
    if (!got || !expected) return std::nullopt;
    // Exact equality, not a tolerance: skipping blocks may save steps but must not change which
    // cell is hit or how the point is computed.
    EXPECT_EQ(plain.point, hit.point) << label;
    // The reference returns a fraction of the segment, turned here into a point and, below, into a
    // distance in metres.
    const D3 p = s + (e - s) * *expected;
    EXPECT_NEAR(hit.point.x, p.x, kPointTolerance) << label;
    EXPECT_NEAR(hit.point.y, p.y, kPointTolerance) << label;
    EXPECT_NEAR(hit.point.z, p.z, kPointTolerance) << label;
    EXPECT_NEAR(hit.distance, std::sqrt(Dot(p - s, p - s)), kPointTolerance) << label;
    return hit;
  }

  // Must be declared before the engine, which is constructed from it; members are also destroyed
  // in reverse order, so the device outlives the engine.
  device::Device device;
  Engine engine{device};
  // Raw pointers that are not removed on Destroy, so Check must not be used once a tile added here
  // has been destroyed.
  std::vector<GameObject*> tiles_;
};

void ExpectPoint(const RaycastHit& hit, Vector3 expected, const std::string& label) {
  EXPECT_NEAR(hit.point.x, expected.x, kPointTolerance) << label;
  EXPECT_NEAR(hit.point.y, expected.y, kPointTolerance) << label;
  EXPECT_NEAR(hit.point.z, expected.z, kPointTolerance) << label;
}

// ---- shapes -----------------------------------------------------------------

TEST_F(PhysicsTest, LinecastsMatchTheReferenceOnShapedTerrain) {
  AddTile({0, 0, 0}, Features());
  // Where no point is given, only the reference judges the place. The rising segment, for one,
  // starts 10 m under the wall's flank, which is 20 m high at x = 44, and comes out a sixth of the
  // way along.
  struct Case {
    const char* what;
    Vector3 start, end;
    bool hits;
    std::optional<Vector3> at;
  } cases[] = {
      {"wall", {8, 10, 36}, {60, 10, 36}, true, Vector3{42, 10, 36}},
      {"spike flank", {0, 50, 12}, {40, 50, 12}, true, std::nullopt},
      {"along vertex column 3", {24, 5, 0}, {24, 5, 64}, true, Vector3{24, 5, 42}},
      {"along vertex row 2", {0, 50, 16}, {64, 50, 16}, true, Vector3{12, 50, 16}},
      {"along the cell diagonals", {0, 50, 0}, {64, 50, 64}, true, Vector3{12, 50, 12}},
      // Across a cell whose diagonal runs the other way: the surface kinks at
      // the cell centre, where it reads the mean of the south-west and
      // north-east corners (0), and climbs to the spike only after it.
      {"across the diagonals", {0, 50, 32}, {32, 50, 0}, true, Vector3{14, 50, 18}},
      {"starting below, rising through", {44, 10, 36}, {36, 30, 36}, true, std::nullopt},
      {"below throughout", {44, 10, 36}, {46, 15, 36}, false, std::nullopt},
      {"ending on the surface", {30, 30, 30}, {30, 0, 30}, true, Vector3{30, 0, 30}},
      {"lying on a flat face", {58, 0, 4}, {62, 0, 12}, true, Vector3{58, 0, 4}},
      {"vertical, down", {36, 500, 20}, {36, -10, 20}, true, Vector3{36, 0, 20}},
      {"outside the tile", {-40, 5, -40}, {-8, -5, -8}, false, std::nullopt},
      {"beside the tile, below its ground", {70, -10, 0}, {70, -10, 64}, false, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<RaycastHit> hit = Check(c.start, c.end, c.what);
    // Has to stop the test on a mismatch, as the next line dereferences the hit.
    ASSERT_EQ(hit.has_value(), c.hits) << c.what;
    if (c.at) ExpectPoint(*hit, *c.at, c.what);
  }
}

// Touching counts as a hit; a millimetre of clearance does not.
TEST_F(PhysicsTest, GrazingTheSurfaceIsAHit) {
  AddTile({0, 0, 0}, Features());
  // A millimetre is hundreds of times the rounding step of a float at 20 or 100 m, so the misses
  // test the verdict and not the rounding.
  struct Case {
    const char* what;
    Vector3 start, end;
    std::optional<Vector3> hit;
  } cases[] = {
      {"ridge line at its height", {12, 20, 32}, {12, 20, 64}, Vector3{12, 20, 48}},
      {"ridge line 1 mm above", {12, 20.001f, 32}, {12, 20.001f, 64}, std::nullopt},
      {"spike tip at its height", {0, 100, 16}, {40, 100, 16}, Vector3{16, 100, 16}},
      {"spike tip 1 mm above", {0, 100.001f, 16}, {40, 100.001f, 16}, std::nullopt},
      {"wall crest along its line", {48, 40, 4}, {48, 40, 60}, Vector3{48, 40, 4}},
      {"wall crest, diagonally over it", {40, 40, 8}, {56, 40, 24}, Vector3{48, 40, 16}},
  };
  for (const Case& c : cases) {
    const std::optional<RaycastHit> hit = Check(c.start, c.end, c.what);
    EXPECT_EQ(hit.has_value(), c.hit.has_value()) << c.what;
    if (hit && c.hit) ExpectPoint(*hit, *c.hit, c.what);
  }
}

TEST_F(PhysicsTest, RaycastsRunUnlimitedOrToTheirLength) {
  AddTile({0, 0, 0}, Features());
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({16, 4000, 16}, {0, -1, 0}, hit));
  ExpectPoint(hit, {16, 100, 16}, "straight down onto the spike");
  // From 4000 m down to the spike's tip at 100 m.
  EXPECT_FLOAT_EQ(hit.distance, 3900);

  ASSERT_TRUE(Physics::Raycast({20, -50, 28}, {0, 3, 0}, hit)) << "a direction need not be unit length";
  ExpectPoint(hit, {20, 0, 28}, "straight up from below");
  // Distances are in metres, not in multiples of the direction: 50, although the direction has
  // length 3. The hit also shows that the ground can be struck from below.
  EXPECT_FLOAT_EQ(hit.distance, 50);

  ASSERT_TRUE(Physics::Raycast({-1000, 30, 36}, {2, 0, 0}, hit));
  ExpectPoint(hit, {46, 30, 36}, "from far off the tile into the wall");
  EXPECT_FLOAT_EQ(hit.distance, 1046);
  // The wall is 1046 m away, so a limit of 1045.9 falls just short, while the limit of exactly
  // 1046 below still reaches it.
  EXPECT_FALSE(Physics::Raycast({-1000, 30, 36}, {2, 0, 0}, hit, 1045.9f));
  // The same variable held the wall hit from the cast before, so the miss must have cleared it.
  EXPECT_EQ(hit.collider, nullptr) << "a miss leaves no hit behind";
  EXPECT_TRUE(Physics::Raycast({-1000, 30, 36}, {2, 0, 0}, hit, 1046));
  EXPECT_FALSE(Physics::Raycast({16, 4000, 16}, {0, 1, 0}, hit)) << "pointing away";
  EXPECT_FALSE(Physics::Raycast({16, 4000, 16}, {0, 0, 0}, hit)) << "no direction";
  EXPECT_FALSE(Physics::Linecast({30, 0, 30}, {30, 0, 30})) << "no length";
}

// ---- tiles --------------------------------------------------------------------

TEST_F(PhysicsTest, CastsContinueIntoTheNeighbouringTile) {
  const auto data = Features();
  GameObject* west = AddTile({0, 0, 0}, data);
  // Eight cells of 8 m make a tile 64 m wide, so this tile's first vertex column lies on the last
  // one of the west tile.
  GameObject* east = AddTile({64, 0, 0}, data);
  const std::optional<RaycastHit> wall = Check({60, 10, 36}, {120, 10, 36}, "into the east tile's wall");
  ASSERT_TRUE(wall);
  ExpectPoint(*wall, {106, 10, 36}, "east wall");
  EXPECT_EQ(wall->collider, east->GetComponent<TerrainCollider>());

  // The segment drops from 10 to -10 over 8 m and meets the ground at exactly x = 64. Both tiles
  // own that edge, so no collider is expected in particular.
  const std::optional<RaycastHit> seam = Check({60, 10, 36}, {68, -10, 36}, "through the shared edge");
  ASSERT_TRUE(seam);
  ExpectPoint(*seam, {64, 0, 36}, "shared edge");

  // Falling 1 m in 4, it is at 48 m over the east wall's crest of 40 m, but down to 32 m at x =
  // 48, so the west wall stops it.
  const std::optional<RaycastHit> back = Check({120, 50, 36}, {40, 30, 36}, "westward over the east tile");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->collider, west->GetComponent<TerrainCollider>());

  east->SetActive(false);
  EXPECT_FALSE(Physics::Linecast({60, 10, 36}, {120, 10, 36})) << "nothing east once that tile is gone";
}

TEST_F(PhysicsTest, LayerMasksPickTheColliders) {
  const auto data = Features();
  GameObject* upper = AddTile({0, 0, 0}, data, 1);
  // Layer 31 is the sign bit of the mask, which makes 1 << 31 negative: layers must be picked by
  // testing bits, not by comparing values.
  GameObject* lower = AddTile({0, -200, 0}, data, 31);
  struct Case {
    int mask;
    GameObject* hits;  // null: a miss
  } cases[] = {
      {-1, upper}, {1 << 1, upper}, {(1 << 1) | (1 << 31), upper}, {1 << 31, lower},
      {~(1 << 1), lower}, {1 << 0, nullptr}, {0, nullptr},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    // The ray passes over flat ground on both tiles. A mask without layer 1 has to let it through
    // the upper tile to the one 200 m below.
    const bool got = Physics::Raycast({36, 500, 20}, {0, -1, 0}, hit, kInf, c.mask);
    EXPECT_EQ(got, c.hits != nullptr) << c.mask;
    EXPECT_EQ(Physics::Linecast({36, 500, 20}, {36, -500, 20}, c.mask), got) << c.mask;
    if (got && c.hits) {
      EXPECT_EQ(hit.collider, c.hits->GetComponent<TerrainCollider>()) << c.mask;
      EXPECT_FLOAT_EQ(hit.point.y, c.hits->transform()->position().y) << c.mask;
    }
  }
}

TEST_F(PhysicsTest, OnlyLiveCollidersTakePart) {
  GameObject* root = GameObject::Create("Root");
  GameObject* tile = AddTile({0, 0, 0}, Features(), 0, root);
  auto* collider = tile->GetComponent<TerrainCollider>();
  // A vertical segment through flat ground, so each result depends only on whether the collider
  // takes part.
  const Vector3 a{36, 500, 20}, b{36, -500, 20};
  ASSERT_TRUE(Physics::Linecast(a, b));

  tile->SetActive(false);
  EXPECT_FALSE(Physics::Linecast(a, b)) << "inactive object";
  tile->SetActive(true);
  EXPECT_TRUE(Physics::Linecast(a, b));
  root->SetActive(false);
  EXPECT_FALSE(Physics::Linecast(a, b)) << "inactive parent";
  root->SetActive(true);
  collider->SetEnabled(false);
  EXPECT_FALSE(Physics::Linecast(a, b)) << "disabled collider";
  collider->SetEnabled(true);
  EXPECT_TRUE(Physics::Linecast(a, b));

  Destroy(tile->GetComponent<Terrain>());
  // Each Destroy in this test is followed by a frame before its effect is checked.
  engine.Frame();
  EXPECT_FALSE(Physics::Linecast(a, b)) << "a collider without its terrain";
  // The collider stays the same one: it has to find the new terrain on its object without being
  // added again.
  tile->AddComponent<Terrain>()->terrainData = Features();
  EXPECT_TRUE(Physics::Linecast(a, b)) << "a new terrain on the object";

  Destroy(collider);
  engine.Frame();
  EXPECT_FALSE(Physics::Linecast(a, b)) << "destroyed collider";

  GameObject* other = AddTile({0, 0, 0}, Features());
  ASSERT_TRUE(Physics::Linecast(a, b));
  Destroy(other);
  engine.Frame();
  EXPECT_FALSE(Physics::Linecast(a, b)) << "destroyed object";
}

TEST_F(PhysicsTest, TilesMoveWithTheirRoot) {
  GameObject* world = GameObject::Create("World");
  world->transform()->SetPosition({150000, 0, -150000});
  AddTile({150000, 0, -150000}, Features(), 0, world);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({150016, 4000, -149984}, {0, -1, 0}, hit));
  ExpectPoint(hit, {150016, 100, -149984}, "far from the scene origin");
  EXPECT_TRUE(Check({150008, 10, -149964}, {150060, 10, -149964}, "wall, far out"));

  // Moves only the root, by 64 m east and 7 m up. The spike's tip must follow from (150016, 100)
  // to (150080, 107) in x and y.
  world->transform()->SetPosition({150064, 7, -150000});
  ASSERT_TRUE(Physics::Raycast({150080, 4000, -149984}, {0, -1, 0}, hit));
  ExpectPoint(hit, {150080, 107, -149984}, "after the move");
  EXPECT_FALSE(Physics::Raycast({150016, 4000, -149984}, {0, -1, 0}, hit, kInf)) << "the old place is empty";
  const std::optional<RaycastHit> wall = Check({150072, 17, -149964}, {150124, 17, -149964}, "wall, moved");
  ASSERT_TRUE(wall);
  ExpectPoint(*wall, {150106, 17, -149964}, "wall, moved");
}

// A cast looks only at the tiles its ground track can reach, as an index of
// them has it; every change that moves a tile or swaps its grid must reach
// that index before the next cast.
TEST_F(PhysicsTest, CastsFindTheirTilesAfterMovesSwapsAndNewParents) {
  GameObject* a = AddTile({0, 0, 0}, Features());
  GameObject* b = AddTile({1000, 0, 0}, Features());
  GameObject* parent = GameObject::Create("Parent");
  // A grid twice as wide, with the wall of Features() at vertex column 14.
  std::vector<float> wide(17 * 17, 0);
  for (int r = 0; r < 17; ++r) wide[static_cast<std::size_t>(r * 17 + 14)] = 40;
  const std::shared_ptr<const TerrainData> wider = TerrainData::Create(17, 16 * kSpacing, std::move(wide));
  struct Step {
    const char* change;
    std::function<void()> apply;
    Vector3 wallOfB;  // where b's wall stands now, x and z of its tile's corner
    Vector3 formerB;  // where it stood before, now empty
  } steps[] = {
      {"at first", [] {}, {1000, 0, 0}, {-9000, 0, -9000}},
      {"b moved far", [&] { b->transform()->SetPosition({-5000, 0, 3000}); }, {-5000, 0, 3000}, {1000, 0, 0}},
      {"b under a parent that moves",
       [&] {
         b->transform()->SetParent(parent->transform(), true);
         parent->transform()->SetPosition({200, 0, 200});
       },
       {-4800, 0, 3200}, {-5000, 0, 3000}},
      {"b moved twice between casts",
       [&] {
         b->transform()->SetLocalPosition({100, 0, 100});
         b->transform()->SetLocalPosition({300, 0, -700});
       },
       {500, 0, -500}, {-4800, 0, 3200}},
  };
  for (const Step& step : steps) {
    step.apply();
    const Vector3 at = step.wallOfB, was = step.formerB;
    EXPECT_TRUE(Check({at.x + 40, 10, at.z + 20}, {at.x + 60, 10, at.z + 20}, std::string(step.change) + ": b's wall"));
    EXPECT_FALSE(Check({was.x + 40, 10, was.z + 20}, {was.x + 60, 10, was.z + 20},
                       std::string(step.change) + ": b's former place"));
    EXPECT_TRUE(Check({40, 10, 20}, {60, 10, 20}, std::string(step.change) + ": a's wall"));
  }

  // Beyond the old grid's east edge, within the wider one's.
  const Vector3 from{100, 10, 20}, to{120, 10, 20};
  EXPECT_FALSE(Check(from, to, "before the swap"));
  a->GetComponent<Terrain>()->terrainData = wider;
  EXPECT_TRUE(Check(from, to, "a's grid swapped for a wider one"));
  a->layer = 3;
  EXPECT_FALSE(Physics::Linecast(from, to, 1)) << "a's layer left out";
  EXPECT_TRUE(Physics::Linecast(from, to, 1 << 3)) << "a's layer asked for";
}

// ---- random segments ------------------------------------------------------------

// Random heights on a grid, with the given west column (a neighbour's east
// column) when there is one.
std::shared_ptr<const TerrainData> RandomGrid(std::mt19937& rng, int resolution, float size, float maxHeight,
                                              bool integral, const TerrainData* west = nullptr) {
  std::uniform_real_distribution<float> height(0, maxHeight);
  std::vector<float> h(static_cast<std::size_t>(resolution) * resolution);
  for (int r = 0; r < resolution; ++r) {
    for (int c = 0; c < resolution; ++c) {
      // Drawn even where the west column replaces it, so the random sequence does not depend on
      // whether there is a neighbour.
      float v = height(rng);
      if (integral) v = std::floor(v);
      // Equal heights along the seam leave no step between the tiles. The neighbour must have at
      // least as many rows as this grid, and the same spacing for its vertices to line up.
      if (west && c == 0) v = west->height(resolution - 1, r);
      h[static_cast<std::size_t>(r) * resolution + c] = v;
    }
  }
  return TerrainData::Create(resolution, size, std::move(h));
}

struct SegmentMaker {
  // A reference, so copies of the maker go on drawing from the caller's one generator.
  std::mt19937& rng;
  float xLo, xHi, zLo, zHi, yLo, yHi;
  float grid;  // when above zero, endpoints snap to multiples of it

  float Pick(float lo, float hi) {
    const float v = std::uniform_real_distribution<float>(lo, hi)(rng);
    // With a grid of 2, a draw of 5.3 becomes 6.
    return grid > 0 ? std::round(v / grid) * grid : v;
  }
  std::pair<Vector3, Vector3> operator()() {
    // Braces evaluate their elements from left to right, which fixes the order of the draws and so
    // the segments a seed gives.
    Vector3 s{Pick(xLo, xHi), Pick(yLo, yHi), Pick(zLo, zHi)};
    Vector3 e{Pick(xLo, xHi), Pick(yLo, yHi), Pick(zLo, zHi)};
    // Half the segments stay as drawn; a sixth each become vertical, east-west and north-south,
    // directions that unsnapped random ends would hardly ever give.
    switch (std::uniform_int_distribution<int>(0, 5)(rng)) {
      case 0: e.x = s.x; e.z = s.z; break;  // vertical
      case 1: e.z = s.z; break;             // east-west
      case 2: e.x = s.x; break;             // north-south
      default: break;
    }
    if (s == e) return (*this)();  // a point is no segment
    return {s, e};
  }
};

class RandomPhysicsTest : public PhysicsTest {
 protected:
  // Casts every segment every way, and an unlimited ray along it, and
  // compares the verdicts; every `referenceEvery`-th one is checked against
  // the reference too. Reports the first few that disagree.
  void CompareWithReference(SegmentMaker make, int count, int referenceEvery = 1) {
    // Collected once, so the tiles must not move or change while the segments run.
    const std::vector<RefTile> tiles = ReferenceTiles();
    int wrong = 0, hits = 0;
    std::ostringstream first;
    // Between hierarchy and plain walk everything must be identical, down to the collider; the
    // tolerance in near is only for the reference.
    auto same = [](const RaycastHit& a, const RaycastHit& b) {
      return a.point == b.point && a.distance == b.distance && a.collider == b.collider;
    };
    auto near = [](const RaycastHit& hit, D3 s, D3 p) {
      return std::fabs(hit.point.x - p.x) <= kPointTolerance && std::fabs(hit.point.y - p.y) <= kPointTolerance &&
             std::fabs(hit.point.z - p.z) <= kPointTolerance &&
             std::fabs(hit.distance - std::sqrt(Dot(p - s, p - s))) <= kPointTolerance;
    };
    for (int i = 0; i < count; ++i) {
      const auto [start, end] = make();
      const Vector3 direction = end - start;
      const D3 s = ToD3(start), e = ToD3(end);
      RaycastHit hit, plain, ray, rayPlain;
      const bool got = Physics::Linecast(start, end, hit);
      const bool any = Physics::Linecast(start, end);
      const bool gotRay = Physics::Raycast(start, direction, ray);
      detail::SetCastHierarchy(false);
      const bool gotPlain = Physics::Linecast(start, end, plain);
      const bool gotRayPlain = Physics::Raycast(start, direction, rayPlain);
      detail::SetCastHierarchy(true);
      // Points are compared only after a hit. The verdicts themselves must agree in every case.
      bool ok = any == got && gotPlain == got && (!got || same(plain, hit)) && gotRayPlain == gotRay &&
                (!gotRay || same(rayPlain, ray));
      std::optional<double> expected;
      // The reference tries every triangle, so large grids run it on a sample; the comparison of
      // hierarchy and plain walk covers every segment.
      if (i % referenceEvery == 0) {
        expected = BruteForce(tiles, s, e);
        ok = ok && got == expected.has_value() && (!got || near(hit, s, s + (e - s) * *expected));
        // 100 km or more on along the ray is far past every tile; a power of
        // two keeps the far end exact, so grazes stay exact for the reference.
        const D3 far = s + ToD3(direction) * std::exp2(std::ceil(std::log2(1e5 / direction.magnitude())));
        // For a direction 300 m long the factor is 512, the next power of two above 333.3, and the
        // far end lies 153.6 km out. The result is a fraction of that longer segment, so the point
        // is rebuilt from far and not from e.
        const std::optional<double> onRay = BruteForce(tiles, s, far);
        ok = ok && gotRay == onRay.has_value() && (!gotRay || near(ray, s, s + (far - s) * *onRay));
      }
      if (got) ++hits;
      // Counts every failure but describes only the first three.
      if (!ok && ++wrong <= 3) {
        first << "\n(" << start.x << ", " << start.y << ", " << start.z << ") -> (" << end.x << ", " << end.y
              << ", " << end.z << "): reference " << (expected ? "hits at t=" + std::to_string(*expected) : "misses")
              << ", cast " << (got ? "hits" : "misses") << " at (" << hit.point.x << ", " << hit.point.y << ", "
              << hit.point.z << "), any " << any << ", plain " << gotPlain << ", ray " << gotRay << " at ("
              << ray.point.x << ", " << ray.point.y << ", " << ray.point.z << ")";
      }
    }
    EXPECT_EQ(wrong, 0) << first.str();
    // Both verdicts must be well represented for the comparison to mean much.
    EXPECT_GT(hits, count / 10);
    EXPECT_LT(hits, count - count / 10);
  }
};

TEST_F(RandomPhysicsTest, RandomSegmentsOverTwoSmallTilesMatchTheReference) {
  std::mt19937 rng(20240611);
  // Cells of 5 m; the second tile starts at x = 60 and takes over this one's east column.
  const auto west = RandomGrid(rng, 13, 60, 30, false);
  AddTile({0, 0, 0}, west);
  AddTile({60, 0, 0}, RandomGrid(rng, 13, 60, 30, false, west.get()));
  // The ends reach 10 m past the tiles on every side, so some segments enter or leave over the
  // border. The final 0 turns snapping off.
  CompareWithReference({rng, -10, 130, -10, 70, -5, 45, 0}, 3000);
}

// Endpoints on a lattice of half cells over whole-metre heights: the casts
// run along edges and diagonals, through vertices and exactly along faces,
// and cross block corners exactly.
TEST_F(RandomPhysicsTest, LatticeSegmentsWithTiesAndGrazesMatchTheReference) {
  std::mt19937 rng(7);
  // 72 cells over 288 m are 4 m each, so the snap of 2 m in the cast below is half a cell.
  const auto west = RandomGrid(rng, 73, 288, 9, true);
  AddTile({0, 0, 0}, west);
  AddTile({288, 0, 0}, RandomGrid(rng, 73, 288, 9, true, west.get()));
  // One in three goes to the reference, which has 20736 triangles to try for each segment and as
  // many again for its ray.
  CompareWithReference({rng, -8, 584, -8, 296, -2, 24, 2}, 4500, 3);
}

// A grid of 140 cells a side has three levels of blocks over its cells, the
// last block of each level partial. Rough hills with scattered spikes, and casts from high over them
// steeply down, make the walk jump blocks and then land right beside steep
// cells, where a jump to the wrong cell would show.
TEST_F(RandomPhysicsTest, BlockSkippingOnALargerGridMatchesTheReference) {
  std::mt19937 rng(99);
  std::vector<float> h(141 * 141);
  std::uniform_real_distribution<float> noise(0, 20);
  std::uniform_int_distribution<int> spike(0, 40);
  for (int r = 0; r <= 140; ++r) {
    for (int c = 0; c <= 140; ++c) {
      // The hills and the noise lie between 5 and 75 m, and about one vertex in 41 stands 60 m
      // higher, mostly as a lone spike with steep cells around it.
      h[static_cast<std::size_t>(r) * 141 + c] = 30 + 25 * std::sin(c * 0.07f) * std::cos(r * 0.05f) + noise(rng) +
                                                  (spike(rng) == 0 ? 60.0f : 0.0f);
    }
  }
  // An origin away from zero on both axes shows up any mix-up of world and tile coordinates. Cells
  // are 2 m wide.
  AddTile({-100, 0, 50}, TerrainData::Create(141, 280, std::move(h)));
  // Covers the tile and 20 m around it, with ends up to 150 m high. The reference checks 600 of
  // the 30000; the rest compare the hierarchy with the plain walk.
  CompareWithReference({rng, -120, 200, 30, 350, 0, 150, 0}, 30000, 50);
}

}  // namespace
}  // namespace orolume::platform
