/*
 * Reads the height tiles and the peak list from disk and turns each failed check into a message.
 * ReadTile judges the file name first, then loads the whole file through ReadAll and tests it step
 * by step before it decodes a height. ReadCatalogue goes line by line and compares each peak's
 * group with the tile that the Map gives for its place. Both build their result in a local and
 * move it to `out` at the end, so a refusal leaves the caller's data as it was. The path functions
 * share one folder string, so SetWorldFolder affects only paths built after it.
 */
#include "scenes/WorldData.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>

#include "platform/core/text.h"
#include "view/geo/Map.h"

#ifndef OROLUME_WORLD_DIR
#error "OROLUME_WORLD_DIR names the folder the build generates the default world into"
#endif

namespace orolume::scenes {
namespace {

constexpr std::string_view kMagic = "OROTILE1";
// Magic, tile, resolution, size and height scale make 24 bytes, so the heights start at offset 24.
// The fixed offsets 8, 12, 16 and 20 in ReadTile must change together with this sum.
constexpr std::size_t kHeaderBytes = 8 + 4 + 4 + 4 + 4;
constexpr std::size_t kChecksumBytes = 8;
constexpr int kMinResolution = 2;
// The upper bound also limits the size arithmetic: 8193 * 8193 heights of two bytes are
// 134,250,498 bytes, which fits even a 32-bit size_t.
constexpr int kMaxResolution = 8193;
constexpr int kPlaceholder = 13;
// Ids 52, 54 and 1634 carry constants of their own in the app.
constexpr std::size_t kRequiredPeaks = 1635;
// Compared byte for byte with the first line, so a byte order mark or a space after a comma is
// refused.
constexpr std::string_view kHeader = "name,lat,lon,ele,hundred,smallHundred,group";

bool IsRealTile(int n) { return n >= 1 && n <= 18 && n != 13 && n != 16 && n != 17; }

// FNV-1a takes the xor before the multiplication; the other order gives a different hash. The
// product wraps modulo 2^64, which is well defined for unsigned types.
std::uint64_t Fnv1a64(const unsigned char* data, std::size_t count) {
  std::uint64_t h = 14695981039346656037ull;
  for (std::size_t i = 0; i < count; ++i) {
    h ^= data[i];
    h *= 1099511628211ull;
  }
  return h;
}

// Built from shifts, so the result doesn't depend on the host's byte order. Each byte is widened
// to 32 unsigned bits first, because a shift by 24 on a promoted int could reach the sign bit.
std::uint32_t Le32(const unsigned char* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

std::uint64_t Le64(const unsigned char* p) { return std::uint64_t{Le32(p)} | std::uint64_t{Le32(p + 4)} << 32; }

float LeFloat(const unsigned char* p) {
  const std::uint32_t bits = Le32(p);
  float v;
  // The copy moves the bit pattern without reading an integer through a float pointer, which the
  // aliasing rules forbid.
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// The tile a file name promises: tile_<n>.bin.
std::optional<int> TileOfName(const std::string& path) {
  const std::string name = std::filesystem::path(path).filename().string();
  constexpr std::string_view kPrefix = "tile_";
  constexpr std::string_view kSuffix = ".bin";
  // With `<=`, at least one character must stand between prefix and suffix: "tile_.bin" has 9
  // characters, just the sum of both, and is refused.
  if (name.size() <= kPrefix.size() + kSuffix.size() || !name.starts_with(kPrefix) || !name.ends_with(kSuffix)) {
    return std::nullopt;
  }
  const char* first = name.data() + kPrefix.size();
  const char* last = name.data() + name.size() - kSuffix.size();
  int n = 0;
  auto [ptr, ec] = std::from_chars(first, last, n);
  // The number must fill the whole gap, so "tile_7a.bin" fails here. "tile_-3.bin" does parse, and
  // ReadTile refuses it through IsRealTile.
  if (ec != std::errc() || ptr != last) return std::nullopt;
  return n;
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Returns the error text, or nullopt on success. The bytes are appended, so the caller passes an
// empty vector.
std::optional<std::string> ReadAll(const std::string& path, std::vector<unsigned char>& bytes) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return std::string("cannot be opened (") + std::strerror(errno) + ")";
  std::array<unsigned char, 1 << 16> chunk;
  for (;;) {
    const std::size_t n = std::fread(chunk.data(), 1, chunk.size(), file.get());
    bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(n));
    // A short read means the end or an error, and ferror below tells which. A file of exactly
    // 65536 bytes takes a second read that returns 0.
    if (n < chunk.size()) break;
  }
  if (std::ferror(file.get())) return std::string("cannot be read");
  return std::nullopt;
}

std::string Quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

// True only if the whole text is a number: "12x" and an empty field both fail. After a failure
// `value` may still have been written, as 12 in the first case, so callers must go by the result.
template <class T>
bool ParseNumber(std::string_view text, T& value) {
  const char* last = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), last, value);
  return ec == std::errc() && ptr == last;
}

std::string g_worldFolder = OROLUME_WORLD_DIR;

}  // namespace

std::optional<std::string> ReadTile(const std::string& path, TileHeights& out) {
  const std::optional<int> named = TileOfName(path);
  if (!named) return path + ": not a tile file name (tile_<n>.bin)";
  const std::string where = "tile " + std::to_string(*named) + ": " + path + ": ";
  if (!IsRealTile(*named)) return where + "no tile " + std::to_string(*named) + " in the grid";

  std::vector<unsigned char> bytes;
  if (auto error = ReadAll(path, bytes)) return where + *error;
  // Must come before the fixed offsets are read, since a shorter file has no bytes there.
  if (bytes.size() < kHeaderBytes) {
    return where + "truncated: " + std::to_string(bytes.size()) + " bytes, shorter than the header";
  }
  if (std::string_view(reinterpret_cast<const char*>(bytes.data()), kMagic.size()) != kMagic) {
    return where + "wrong magic, not an OROTILE1 file";
  }
  const auto tile = static_cast<std::int32_t>(Le32(&bytes[8]));
  const auto resolution = static_cast<std::int32_t>(Le32(&bytes[12]));
  const float size = LeFloat(&bytes[16]);
  const float heightScale = LeFloat(&bytes[20]);
  if (tile != *named) return where + "holds tile " + std::to_string(tile) + ", not " + std::to_string(*named);
  // The range is tested while the value is still signed; a negative one would turn into a huge
  // count in the cast to size_t below.
  if (resolution < kMinResolution || resolution > kMaxResolution) {
    return where + "resolution " + std::to_string(resolution) + " is outside " + std::to_string(kMinResolution) +
           ".." + std::to_string(kMaxResolution);
  }
  // Written as !(size > 0) so that NaN, for which each comparison is false, is refused too;
  // isfinite then catches infinity.
  if (!(size > 0) || !std::isfinite(size)) return where + "size " + platform::FloatText(size) + " is not a positive number";
  if (!(heightScale > 0) || !std::isfinite(heightScale)) {
    return where + "height scale " + platform::FloatText(heightScale) + " is not a positive number";
  }
  const std::size_t count = static_cast<std::size_t>(resolution) * static_cast<std::size_t>(resolution);
  // For resolution 2 this is 24 + 4 * 2 + 8 = 40 bytes. The file must match exactly, which also
  // keeps the checksum and height reads below inside the buffer.
  const std::size_t expected = kHeaderBytes + count * 2 + kChecksumBytes;
  if (bytes.size() < expected) {
    return where + "truncated: " + std::to_string(bytes.size()) + " bytes, expected " + std::to_string(expected);
  }
  if (bytes.size() > expected) {
    return where + std::to_string(bytes.size() - expected) + " bytes after the checksum (file damaged)";
  }
  // The hash covers header and heights but not the stored checksum itself, hence the subtraction.
  if (Fnv1a64(bytes.data(), expected - kChecksumBytes) != Le64(&bytes[expected - kChecksumBytes])) {
    return where + "checksum does not match (file damaged)";
  }

  TileHeights result;
  result.tile = tile;
  result.resolution = resolution;
  result.size = size;
  result.heights.resize(count);
  const unsigned char* h = &bytes[kHeaderBytes];
  for (std::size_t i = 0; i < count; ++i) {
    // Low byte first: the bytes 0x10 0x27 give 16 + 39 * 256 = 10000 units, which at a scale of
    // 0.1 is a height of 1000 metres.
    const auto units = static_cast<std::uint16_t>(h[2 * i] | h[2 * i + 1] << 8);
    result.heights[i] = static_cast<float>(units) * heightScale;
  }
  out = std::move(result);
  return std::nullopt;
}

std::optional<std::string> ReadCatalogue(const std::string& path, std::vector<Peak::PeakData>& out) {
  // Binary mode leaves a carriage return in the line, so a file with CRLF line ends already fails
  // at the header.
  std::ifstream in(path, std::ios::binary);
  if (!in) return path + ": cannot be opened (" + std::strerror(errno) + ")";

  std::string line;
  if (!std::getline(in, line)) return path + ":1: missing the header " + Quoted(kHeader);
  if (line != kHeader) return path + ":1: header is " + Quoted(line) + ", expected " + Quoted(kHeader);

  Map map;
  std::vector<Peak::PeakData> peaks;
  for (int number = 2; std::getline(in, line); ++number) {
    const std::string where = path + ":" + std::to_string(number) + ": ";
    std::vector<std::string_view> fields;
    std::string_view rest(line);
    // Without a comma, substr takes the whole rest, so the last field is stored before the break.
    // A trailing comma yields an empty last field. The views point into `line` and hold until the
    // next getline.
    for (;;) {
      const std::size_t comma = rest.find(',');
      fields.push_back(rest.substr(0, comma));
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
    if (fields.size() != 7) {
      return where + "expected 7 fields (" + std::string(kHeader) + "), found " + std::to_string(fields.size());
    }

    Peak::PeakData p;
    if (fields[0].empty()) return where + "empty name";
    p.name = fields[0];
    // Parsed before the table below is built, because the table copies the values.
    const bool latOk = ParseNumber(fields[1], p.lat);
    const bool lonOk = ParseNumber(fields[2], p.lon);
    const bool eleOk = ParseNumber(fields[3], p.ele);
    const struct {
      const char* name;
      std::string_view text;
      bool parsed;
      double value;
    } reals[] = {{"lat", fields[1], latOk, p.lat}, {"lon", fields[2], lonOk, p.lon}, {"ele", fields[3], eleOk, p.ele}};
    for (const auto& r : reals) {
      if (!r.parsed) return where + r.name + " " + Quoted(r.text) + " is not a number";
      // from_chars also accepts "inf" and "nan", so a parsed number can still be unusable as a
      // coordinate.
      if (!std::isfinite(r.value)) return where + r.name + " " + Quoted(r.text) + " is not a finite number";
    }
    struct Whole {
      const char* name;
      std::string_view text;
      // A reference into `p`, unlike the copies above: the loop's ParseNumber writes straight into
      // the peak.
      int& value;
    };
    const Whole wholes[] = {{"hundred", fields[4], p.hundred},
                            {"smallHundred", fields[5], p.smallHundred},
                            {"group", fields[6], p.group}};
    for (const Whole& w : wholes) {
      if (!ParseNumber(w.text, w.value)) return where + w.name + " " + Quoted(w.text) + " is not a whole number";
    }

    // Longitude goes first in this call, although the file lists latitude first. The height is
    // then set from the elevation; the tile lookup uses only x and z.
    p.location = map.GetLocationValue(p.lon, p.lat, false);
    p.location.y = p.ele;
    if (p.group == kPlaceholder) return where + "group 13 is the empty placeholder, not a tile";
    const int under = map.GetTerrain(map.CellColumn(p.location.x), map.CellRow(p.location.z));
    if (p.group != under) {
      return where + "group " + std::to_string(p.group) + " but the summit lies on tile " + std::to_string(under);
    }
    peaks.push_back(std::move(p));
  }
  // The loop ends in the same way at the end of the file and on a read error, and bad() tells them
  // apart.
  if (in.bad()) return path + ": cannot be read";
  if (peaks.size() < kRequiredPeaks) {
    return path + ": " + std::to_string(peaks.size()) + " peaks, at least " + std::to_string(kRequiredPeaks) +
           " needed (ids 52, 54 and 1634 must exist)";
  }
  out = std::move(peaks);
  return std::nullopt;
}

std::string WorldFolder() { return g_worldFolder; }
void SetWorldFolder(std::string folder) { g_worldFolder = std::move(folder); }
// The name matches what TileOfName expects: with the folder "world", tile 7 gives
// "world/tile_7.bin". The number isn't checked here but in ReadTile.
std::string TilePath(int tile) { return WorldFolder() + "/tile_" + std::to_string(tile) + ".bin"; }
std::string CataloguePath() { return WorldFolder() + "/peaks.csv"; }

}  // namespace orolume::scenes
