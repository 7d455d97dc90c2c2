#pragma once
// The default world on disk: one height file per real tile and the peak
// catalogue, written at build time by orolume_worldgen.
//
// tile_<n>.bin, little-endian: "OROTILE1", int32 tile, int32 resolution,
// float32 size (metres; one grid cell, 81,920), float32 heightScale (metres
// per unit), then uint16 heights[resolution * resolution] row-major (row
// north, col east), then the FNV-1a 64 of every byte before it.
//
// peaks.csv, UTF-8 (a byte-order mark is skipped): the header
// "name,lat,lon,ele,hundred,smallHundred,group", then one peak per record in
// id order. Records follow the usual CSV rules: LF or CRLF line ends, one
// blank line allowed at the end, and a field with commas or quotes quoted
// whole, with each quote inside doubled.
#include <optional>
#include <string>
#include <vector>

#include "view/peaks/Peak.h"

namespace orolume {

struct TileHeights {
  int tile = 0;
  int resolution = 0;
  float size = 0;
  std::vector<float> heights;  // metres, index row * resolution + col
};

// Each returns std::nullopt on success, else a message naming the file and
// what is wrong with it; `out` is left alone on failure. Only regular files
// are read, and never more than their format allows.
// A tile must span one grid cell and its heights must all be finite.
std::optional<std::string> ReadTile(const std::string& path, TileHeights& out);
// Also places every summit in the scene and refuses a catalogue that breaks
// what the app relies on: each group is the tile under its summit, no group
// is the placeholder, and ids up to 1634 exist.
std::optional<std::string> ReadCatalogue(const std::string& path, std::vector<Peak::PeakData>& out);

// The world folder's catalogue into `peak.data`. On failure the reason is
// logged and kept in `peak.catalogueError`, and `data` keeps what it held.
void LoadCatalogue(Peak& peak);

// The folder of the default world: OROLUME_WORLD_DIR unless set.
std::string WorldFolder();
void SetWorldFolder(std::string folder);
std::string TilePath(int tile);
std::string CataloguePath();

}  // namespace orolume
