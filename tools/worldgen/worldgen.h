#pragma once
// The default world's generator: one height grid over the whole 3 × 6 cell
// layout, cut into tiles that therefore share their edge vertices, and a
// catalogue of summits picked from that grid.
#include <cstdint>
#include <string>
#include <vector>

#include "view/geo/Map.h"

namespace orolume::worldgen {

constexpr int kCells = 1024;  // cells per tile side
constexpr int kResolution = kCells + 1;
constexpr float kTileSize = 81920;
constexpr double kSpacing = kTileSize / kCells;  // 80 m
constexpr int kColumns = 3;
constexpr int kRows = 6;
constexpr int kWidth = kColumns * kCells + 1;  // vertices west to east
constexpr int kHeight = kRows * kCells + 1;    // vertices south to north
// Scene position of vertex (0, 0): the south-west corner of cell (0, 0).
constexpr double kWest = -1.5 * kTileSize;
constexpr double kSouth = -2.5 * kTileSize;
// Metres per height unit; 65535 units stay clear of the app's 4,000 m ray start.
constexpr float kHeightScale = 4000.0f / 65535.0f;
// The app's own list, so the world has a file for every tile the app loads.
inline constexpr const auto& kRealTiles = Map::kRealTiles;
constexpr int kTileCount = static_cast<int>(std::size(kRealTiles));

inline int TileOfCell(int column, int row) { return row * kColumns + column + 1; }
inline bool IsRealTile(int n) { return Map::IsRealTile(n); }
inline double VertexX(int gi) { return kWest + kSpacing * gi; }
inline double VertexZ(int gj) { return kSouth + kSpacing * gj; }

struct Grid {
  std::vector<std::uint16_t> units = std::vector<std::uint16_t>(std::size_t{kWidth} * kHeight);

  std::uint16_t& at(int gi, int gj) { return units[static_cast<std::size_t>(gj) * kWidth + gi]; }
  std::uint16_t at(int gi, int gj) const { return units[static_cast<std::size_t>(gj) * kWidth + gi]; }
  float height(int gi, int gj) const { return static_cast<float>(at(gi, gj)) * kHeightScale; }
  // The surface the engine draws: each cell split along its south-west to
  // north-east diagonal.
  double Surface(double x, double z) const;

  // A square of vertices kept aside, to undo a trial reshaping.
  struct Window {
    int gi = 0, gj = 0, side = 0;
    std::vector<std::uint16_t> units;
  };
  Window Save(int gi, int gj, int side) const;
  void Restore(const Window& w);
};

std::uint16_t Quantize(double metres);

// The generated terrain at a scene point, in metres, with `lift` metres
// added on land.
double TerrainHeight(double x, double z, double lift = 0);

// The ground around the default position: a broad rise, so that summits of
// a modest mountain stand there, then a move of the terrain by (di, dj)
// vertices, unchanged within `inner` metres of vertex (gi, gj) and fading
// out at `outer`. The move brings the nearest such summit onto the vertex
// without changing its shape.
struct Home {
  int gi = 0, gj = 0;
  double rise = 0, radius = 1;
  int di = 0, dj = 0;
  double inner = 0, outer = 0;

  // The risen terrain before the move.
  double Height(double x, double z) const;
};

// Fills the cells of the real tiles, one tile after another.
void GenerateTerrain(Grid& grid, int threads, const Home& home);

// Summit shapes: a dome curved enough that from 150 to 200 m off its own
// top hides the summit point by a few metres; and plateaus that stay within
// 3 m of the top out to 280 and 300 m.
enum class Top { kRounded, kFlat, kWideFlat };
// Reshapes the top of a summit centred on vertex (gi, gj) to height `top`:
// inside `inner` the shape alone, blended into the terrain out to `outer`.
void StampSummit(Grid& grid, int gi, int gj, double top, Top shape, double inner, double outer);

struct Summit {
  int gi = 0;
  int gj = 0;
  float ele = 0;
  bool subPeak = false;  // a lesser top a few hundred metres from a higher one
};

// Whether vertex (gi, gj) is higher than every other vertex within `radius`
// vertices.
bool TopsDisc(const Grid& grid, int gi, int gj, int radius);

// Every summit the catalogue may hold, highest first.
std::vector<Summit> PickSummits(const Grid& grid);

// Unique made-up names, drawn in a fixed order.
std::vector<std::string> MakeNames(std::size_t count);

// Longitude and latitude whose projection lands on the scene point, found by
// Newton steps on the projection.
bool InvertProjection(double x, double z, double& lon, double& lat);

}  // namespace orolume::worldgen
