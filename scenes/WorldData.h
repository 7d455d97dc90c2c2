#pragma once
// The default world on disk: one height file per real tile and the peak
// catalogue, written at build time by orolume_worldgen.
//
// tile_<n>.bin, little-endian: "OROTILE1", int32 tile, int32 resolution,
// float32 size (metres), float32 heightScale (metres per unit), then uint16
// heights[resolution * resolution] row-major (row north, col east), then the
// FNV-1a 64 of every byte before it.
//
// peaks.csv, UTF-8: the header "name,lat,lon,ele,hundred,smallHundred,group",
// then one peak per line in id order; no quoting.
#include <optional>
#include <string>
#include <vector>

#include "view/peaks/Peak.h"

namespace orolume::scenes {

struct TileHeights {
  int tile = 0;
  int resolution = 0;
  float size = 0;
  std::vector<float> heights;  // metres, index row * resolution + col
};

// Each returns std::nullopt on success, else a message naming the file and
// what is wrong with it; `out` is left alone on failure.
std::optional<std::string> ReadTile(const std::string& path, TileHeights& out);
// Also places every summit in the scene and refuses a catalogue that breaks
// what the app relies on: each group is the tile under its summit, no group
// is the placeholder, and ids up to 1634 exist.
std::optional<std::string> ReadCatalogue(const std::string& path, std::vector<Peak::PeakData>& out);

// The folder of the default world: OROLUME_WORLD_DIR unless set.
std::string WorldFolder();
void SetWorldFolder(std::string folder);
std::string TilePath(int tile);
std::string CataloguePath();

}  // namespace orolume::scenes
