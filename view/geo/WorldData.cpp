#include "view/geo/WorldData.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/text.h"
#include "view/geo/Map.h"

#ifndef OROLUME_WORLD_DIR
#error "OROLUME_WORLD_DIR names the folder the build generates the default world into"
#endif

namespace orolume {
namespace {

constexpr std::string_view kMagic = "OROTILE1";
constexpr std::size_t kHeaderBytes = 8 + 4 + 4 + 4 + 4;
constexpr std::size_t kChecksumBytes = 8;
constexpr int kMinResolution = 2;
constexpr int kMaxResolution = 8193;
constexpr int kPlaceholder = 13;
// Ids 52, 54 and 1634 carry constants of their own in the app.
constexpr std::size_t kRequiredPeaks = 1635;
constexpr std::string_view kHeader = "name,lat,lon,ele,hundred,smallHundred,group";
constexpr std::size_t kFields = 7;
// The real catalogue is some 100 kB; anything past this is not one.
constexpr std::size_t kMaxCatalogueBytes = std::size_t{16} << 20;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Heights a summit can have: below the lowest dry land (the Dead Sea's shore,
// about -430 m) or above the highest summit (8,849 m) the number is a mistake.
constexpr double kLowestSummitMetres = -500;
constexpr double kHighestSummitMetres = 9000;

// Where a summit lies, for a message: the placeholder's number stands for
// every empty cell and every place off the grid, so it names none of them.
std::string Placement(const Map& map, float x, float z) {
  const int column = map.CellColumn(x);
  const int row = map.CellRow(z);
  if (column < 0 || row < 0 || column >= map.terrainColumn || row > map.terrainRaw) return "outside the grid";
  const int cell = row * map.terrainColumn + column + 1;
  if (map.GetTerrain(column, row) == kPlaceholder) return "in cell " + std::to_string(cell) + ", which has no tile";
  return "on tile " + std::to_string(cell);
}

std::uint64_t Fnv1a64(const unsigned char* data, std::size_t count) {
  std::uint64_t h = 14695981039346656037ull;
  for (std::size_t i = 0; i < count; ++i) {
    h ^= data[i];
    h *= 1099511628211ull;
  }
  return h;
}

std::uint32_t Le32(const unsigned char* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

std::uint64_t Le64(const unsigned char* p) { return std::uint64_t{Le32(p)} | std::uint64_t{Le32(p + 4)} << 32; }

float LeFloat(const unsigned char* p) {
  const std::uint32_t bits = Le32(p);
  float v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// The tile a file name promises: tile_<n>.bin.
std::optional<int> TileOfName(const std::string& path) {
  const std::string name = std::filesystem::path(path).filename().string();
  constexpr std::string_view kPrefix = "tile_";
  constexpr std::string_view kSuffix = ".bin";
  if (name.size() <= kPrefix.size() + kSuffix.size() || !name.starts_with(kPrefix) || !name.ends_with(kSuffix)) {
    return std::nullopt;
  }
  const char* first = name.data() + kPrefix.size();
  const char* last = name.data() + name.size() - kSuffix.size();
  int n = 0;
  auto [ptr, ec] = std::from_chars(first, last, n);
  if (ec != std::errc() || ptr != last) return std::nullopt;
  return n;
}

std::string NotARegularFile(mode_t mode) {
  if (S_ISDIR(mode)) return "is a folder, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a regular file";
  if (S_ISFIFO(mode)) return "is a pipe, not a regular file";
  if (S_ISSOCK(mode)) return "is a socket, not a regular file";
  return "is not a regular file";
}

// A regular file open for reading, and its size when opened.
class InputFile {
 public:
  InputFile() = default;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile() {
    if (fd_ >= 0) ::close(fd_);
  }

  // Refuses anything but a regular file before reading a byte of it: a
  // folder, a device or a pipe named like a world file is never read, and
  // opening never waits on a pipe.
  std::optional<std::string> Open(const std::string& path) {
    struct stat named {};
    if (::stat(path.c_str(), &named) != 0) return std::string("cannot be opened (") + std::strerror(errno) + ")";
    if (!S_ISREG(named.st_mode)) return NotARegularFile(named.st_mode);
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd_ < 0) return std::string("cannot be opened (") + std::strerror(errno) + ")";
    // It may have been swapped since the look above.
    struct stat opened {};
    if (::fstat(fd_, &opened) != 0) return std::string("cannot be read (") + std::strerror(errno) + ")";
    if (!S_ISREG(opened.st_mode)) return NotARegularFile(opened.st_mode);
    size_ = static_cast<std::uint64_t>(opened.st_size);
    return std::nullopt;
  }

  std::uint64_t size() const { return size_; }

  // Reads up to `count` bytes into `out`, fewer only at the end of the file.
  std::optional<std::string> Read(unsigned char* out, std::size_t count, std::size_t& got) {
    got = 0;
    while (got < count) {
      const ssize_t n = ::read(fd_, out + got, count - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return std::string("cannot be read (") + std::strerror(errno) + ")";
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
    }
    return std::nullopt;
  }

  // The rest of the file into `out`, but never more than `limit` + 1 bytes,
  // so that an overlong file is told apart without being read whole.
  std::optional<std::string> ReadAtMost(std::size_t limit, std::string& out) {
    constexpr std::size_t kChunk = std::size_t{1} << 16;
    out.clear();
    out.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(size_, limit)) + 1);
    while (out.size() <= limit) {
      const std::size_t at = out.size();
      out.resize(at + std::min(kChunk, limit + 1 - at));
      std::size_t got = 0;
      auto error = Read(reinterpret_cast<unsigned char*>(out.data() + at), out.size() - at, got);
      out.resize(at + got);
      if (error) return error;
      if (got == 0) break;
    }
    return std::nullopt;
  }

  // Whether any byte follows what was read.
  std::optional<std::string> AtEnd(bool& atEnd) {
    unsigned char extra = 0;
    std::size_t got = 0;
    if (auto error = Read(&extra, 1, got)) return error;
    atEnd = got == 0;
    return std::nullopt;
  }

 private:
  int fd_ = -1;
  std::uint64_t size_ = 0;
};

// A text for a message: control characters are spelt out, so that a stray
// carriage return or escape cannot garble the line it is printed on.
std::string Quoted(std::string_view s) {
  std::string out = "'";
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      constexpr char kHex[] = "0123456789ABCDEF";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out += ch;
    }
  }
  return out + "'";
}

template <class T>
bool ParseNumber(std::string_view text, T& value) {
  const char* last = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), last, value);
  return ec == std::errc() && ptr == last;
}

// The records of a CSV text by the usual rules: fields split at commas and
// records at line ends (LF or CRLF); a field that starts with a quote is
// quoted, may hold commas, line ends and doubled quotes, and ends at its
// closing quote. A quote anywhere else is an error.
class CsvRecords {
 public:
  explicit CsvRecords(std::string_view text) : text_(text) {}

  // The next record into `fields`; false at the end of the text or on an
  // error (then `error` says what is wrong, without the place).
  bool Next(std::vector<std::string>& fields, std::string& error) {
    fields.clear();
    error.clear();
    if (pos_ >= text_.size()) return false;
    recordLine_ = line_;
    for (;;) {
      std::string& field = fields.emplace_back();
      if (pos_ < text_.size() && text_[pos_] == '"') {
        if (!ReadQuoted(field, fields.size(), error)) return false;
      } else {
        const std::size_t end = text_.find_first_of(",\n", pos_);
        std::string_view raw = text_.substr(pos_, end == std::string_view::npos ? std::string_view::npos : end - pos_);
        pos_ += raw.size();
        if (raw.ends_with('\r') && (pos_ >= text_.size() || text_[pos_] == '\n')) raw.remove_suffix(1);
        if (raw.find('"') != std::string_view::npos) {
          error = "stray quote in field " + std::to_string(fields.size()) + " " + Quoted(raw) +
                  "; a field with quotes must be quoted whole, each quote inside doubled";
          return false;
        }
        field = raw;
      }
      if (pos_ >= text_.size()) return true;
      if (text_[pos_] == ',') {
        ++pos_;
        continue;
      }
      // A line end, LF or CRLF.
      if (text_[pos_] == '\r') ++pos_;
      ++pos_;
      ++line_;
      return true;
    }
  }

  // The line the last record started on, 1 based.
  int recordLine() const { return recordLine_; }
  // The line the reader stopped on (where an error was found).
  int line() const { return line_; }
  bool AtEnd() const { return pos_ >= text_.size(); }

 private:
  // A quoted field from the opening quote at pos_ on.
  bool ReadQuoted(std::string& field, std::size_t number, std::string& error) {
    ++pos_;
    for (;;) {
      const std::size_t quote = text_.find('"', pos_);
      if (quote == std::string_view::npos) {
        line_ = recordLine_;
        error = "quoted field " + std::to_string(number) + " is not closed";
        return false;
      }
      const std::string_view part = text_.substr(pos_, quote - pos_);
      field += part;
      for (const char c : part) line_ += c == '\n';
      pos_ = quote + 1;
      if (pos_ < text_.size() && text_[pos_] == '"') {
        field += '"';
        ++pos_;
        continue;
      }
      break;
    }
    const bool ends = pos_ >= text_.size() || text_[pos_] == ',' || text_[pos_] == '\n' ||
                      (text_[pos_] == '\r' && (pos_ + 1 >= text_.size() || text_[pos_ + 1] == '\n'));
    if (!ends) {
      error = "text after the closing quote of field " + std::to_string(number) +
              "; a quote inside a quoted field is doubled";
      return false;
    }
    return true;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 1;
  int recordLine_ = 1;
};

std::string g_worldFolder = OROLUME_WORLD_DIR;

}  // namespace

std::optional<std::string> ReadTile(const std::string& path, TileHeights& out) {
  const std::optional<int> named = TileOfName(path);
  if (!named) return path + ": not a tile file name (tile_<n>.bin)";
  const std::string where = "tile " + std::to_string(*named) + ": " + path + ": ";
  if (!Map::IsRealTile(*named)) return where + "no tile " + std::to_string(*named) + " in the grid";

  InputFile file;
  if (auto error = file.Open(path)) return where + *error;
  std::vector<unsigned char> bytes(kHeaderBytes);
  std::size_t got = 0;
  if (auto error = file.Read(bytes.data(), kHeaderBytes, got)) return where + *error;
  if (got < kHeaderBytes) return where + "truncated: " + std::to_string(got) + " bytes, shorter than the header";
  if (std::string_view(reinterpret_cast<const char*>(bytes.data()), kMagic.size()) != kMagic) {
    return where + "wrong magic, not an OROTILE1 file";
  }
  const auto tile = static_cast<std::int32_t>(Le32(&bytes[8]));
  const auto resolution = static_cast<std::int32_t>(Le32(&bytes[12]));
  const float size = LeFloat(&bytes[16]);
  const float heightScale = LeFloat(&bytes[20]);
  if (tile != *named) return where + "holds tile " + std::to_string(tile) + ", not " + std::to_string(*named);
  if (resolution < kMinResolution || resolution > kMaxResolution) {
    return where + "resolution " + std::to_string(resolution) + " is outside " + std::to_string(kMinResolution) +
           ".." + std::to_string(kMaxResolution);
  }
  // Tiles are placed on the grid by their number alone, so each must span one cell.
  const float side = Map().size;
  if (size != side) {
    return where + "size " + platform::FloatText(size) + " m is not the grid's tile side of " +
           platform::FloatText(side) + " m";
  }
  if (!(heightScale > 0) || !std::isfinite(heightScale)) {
    return where + "height scale " + platform::FloatText(heightScale) + " is not a positive number";
  }
  const std::size_t count = static_cast<std::size_t>(resolution) * static_cast<std::size_t>(resolution);
  const std::size_t expected = kHeaderBytes + count * 2 + kChecksumBytes;
  // The header says how much to read; a larger file (a sparse one, say) is
  // refused before any of the rest is read.
  if (file.size() > expected) {
    return where + "too large: " + std::to_string(file.size()) + " bytes, the header makes it " +
           std::to_string(expected) + " (file damaged)";
  }
  bytes.resize(expected);
  if (auto error = file.Read(bytes.data() + kHeaderBytes, expected - kHeaderBytes, got)) return where + *error;
  if (kHeaderBytes + got < expected) {
    return where + "truncated: " + std::to_string(kHeaderBytes + got) + " bytes, expected " + std::to_string(expected);
  }
  bool atEnd = false;
  if (auto error = file.AtEnd(atEnd)) return where + *error;
  if (!atEnd) {
    return where + "too large: more than the " + std::to_string(expected) + " bytes the header makes it (file damaged)";
  }
  if (Fnv1a64(bytes.data(), expected - kChecksumBytes) != Le64(&bytes[expected - kChecksumBytes])) {
    return where + "checksum does not match (file damaged)";
  }

  const unsigned char* h = &bytes[kHeaderBytes];
  auto units = [h](std::size_t i) { return static_cast<std::uint16_t>(h[2 * i] | h[2 * i + 1] << 8); };
  std::uint16_t highest = 0;
  for (std::size_t i = 0; i < count; ++i) highest = std::max(highest, units(i));
  // Scaling is monotonic, so the highest unit tells whether any height overflows.
  if (!std::isfinite(static_cast<float>(highest) * heightScale)) {
    return where + "heights are not finite: " + std::to_string(highest) + " units at height scale " +
           platform::FloatText(heightScale) + " overflow";
  }
  TileHeights result;
  result.tile = tile;
  result.resolution = resolution;
  result.size = size;
  result.heights.resize(count);
  for (std::size_t i = 0; i < count; ++i) result.heights[i] = static_cast<float>(units(i)) * heightScale;
  out = std::move(result);
  return std::nullopt;
}

std::optional<std::string> ReadCatalogue(const std::string& path, std::vector<Peak::PeakData>& out) {
  InputFile file;
  if (auto error = file.Open(path)) return path + ": " + *error;
  if (file.size() > kMaxCatalogueBytes) {
    return path + ": too large: " + std::to_string(file.size()) + " bytes, at most " +
           std::to_string(kMaxCatalogueBytes);
  }
  std::string text;
  if (auto error = file.ReadAtMost(kMaxCatalogueBytes, text)) return path + ": " + *error;
  if (text.size() > kMaxCatalogueBytes) {
    return path + ": too large: more than " + std::to_string(kMaxCatalogueBytes) + " bytes";
  }
  std::string_view rest(text);
  if (rest.starts_with(kByteOrderMark)) rest.remove_prefix(kByteOrderMark.size());

  CsvRecords records(rest);
  std::vector<std::string> fields;
  std::string problem;
  if (!records.Next(fields, problem)) {
    if (!problem.empty()) return path + ":1: " + problem;
    return path + ":1: missing the header " + Quoted(kHeader);
  }
  std::string header;
  for (std::size_t k = 0; k < fields.size(); ++k) header += (k ? "," : "") + fields[k];
  if (header != kHeader) return path + ":1: header is " + Quoted(header) + ", expected " + Quoted(kHeader);

  Map map;
  std::vector<Peak::PeakData> peaks;
  while (records.Next(fields, problem)) {
    const std::string where = path + ":" + std::to_string(records.recordLine()) + ": ";
    // One blank line may close the file.
    if (fields.size() == 1 && fields[0].empty() && records.AtEnd()) break;
    if (fields.size() != kFields) {
      return where + "expected 7 fields (" + std::string(kHeader) + "), found " + std::to_string(fields.size());
    }

    Peak::PeakData p;
    if (fields[0].empty()) return where + "empty name";
    p.name = fields[0];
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
      if (!std::isfinite(r.value)) return where + r.name + " " + Quoted(r.text) + " is not a finite number";
    }
    if (p.ele < kLowestSummitMetres || p.ele > kHighestSummitMetres) {
      return where + "ele " + Quoted(fields[3]) + " m is not the height of a summit (" +
             platform::DoubleText(kLowestSummitMetres) + " to " + platform::DoubleText(kHighestSummitMetres) + " m)";
    }
    struct Whole {
      const char* name;
      std::string_view text;
      int& value;
    };
    const Whole wholes[] = {{"hundred", fields[4], p.hundred},
                            {"smallHundred", fields[5], p.smallHundred},
                            {"group", fields[6], p.group}};
    for (const Whole& w : wholes) {
      if (!ParseNumber(w.text, w.value)) return where + w.name + " " + Quoted(w.text) + " is not a whole number";
    }

    p.location = map.GetLocationValue(p.lon, p.lat, false);
    p.location.y = p.ele;
    if (p.group == kPlaceholder) return where + "group 13 is the empty placeholder, not a tile";
    const int under = map.GetTerrain(map.CellColumn(p.location.x), map.CellRow(p.location.z));
    if (p.group != under) {
      return where + "group " + std::to_string(p.group) + " but the summit lies " +
             Placement(map, p.location.x, p.location.z);
    }
    peaks.push_back(std::move(p));
  }
  if (!problem.empty()) return path + ":" + std::to_string(records.line()) + ": " + problem;
  if (peaks.size() < kRequiredPeaks) {
    return path + ": " + std::to_string(peaks.size()) + " peaks, at least " + std::to_string(kRequiredPeaks) +
           " needed (ids 52, 54 and 1634 must exist)";
  }
  out = std::move(peaks);
  return std::nullopt;
}

void LoadCatalogue(Peak& peak) {
  std::optional<std::string> error;
  const std::string folder = WorldFolder();
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    error = folder + (std::filesystem::exists(folder, ec) ? ": the world folder is not a folder"
                                                          : ": the world folder does not exist");
  } else {
    error = ReadCatalogue(CataloguePath(), peak.data);
  }
  if (error) platform::Debug::LogError(*error);
  peak.catalogueError = std::move(error);
}

std::string WorldFolder() { return g_worldFolder; }
void SetWorldFolder(std::string folder) { g_worldFolder = std::move(folder); }
std::string TilePath(int tile) { return WorldFolder() + "/tile_" + std::to_string(tile) + ".bin"; }
std::string CataloguePath() { return WorldFolder() + "/peaks.csv"; }

}  // namespace orolume
