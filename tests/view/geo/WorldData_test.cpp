/*
 * Checks the readers of the world's tile and catalogue files, then the default world those files
 * describe. The reader tests write good and damaged files into temporary folders, and expect
 * either the exact contents or a message naming the place, with the caller's output left as it
 * was. The later tests load the tiles into a height model of their own and compare the catalogue's
 * summits with the ground under them. The world folder is global state, so the tests that change
 * it put the former value back at their end.
 */
#include "view/geo/WorldData.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/text.h"
#include "platform/device/Device.h"
#include "tests/support/TempFolder.h"
#include "view/geo/Map.h"

namespace orolume {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// One tile's side in metres. The default tiles have 1025 vertices along it, so 1024 steps of 80 m.
constexpr float kTileSide = 81920;
constexpr const auto& kRealTiles = Map::kRealTiles;

using orolume::testing::TempFolder;

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// before a reader opens it.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// ---- tile files ------------------------------------------------------------

struct TileFields {
  std::string magic = "OROTILE1";
  std::int32_t tile = 7;
  std::int32_t resolution = 3;
  float size = kTileSide;
  float heightScale = 0.5f;
  std::vector<std::uint16_t> units = {0, 1, 2, 3, 4, 5, 6, 7, 65535};
};

// Writes the lowest byte first whatever the byte order of the host.
void Put32(std::string& out, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<char>(v >> (8 * k)));
}

// The file as the format lays it out, written independently of the generator.
std::string TileBytes(const TileFields& f) {
  std::string b = f.magic;
  Put32(b, static_cast<std::uint32_t>(f.tile));
  Put32(b, static_cast<std::uint32_t>(f.resolution));
  Put32(b, std::bit_cast<std::uint32_t>(f.size));
  Put32(b, std::bit_cast<std::uint32_t>(f.heightScale));
  for (std::uint16_t u : f.units) {
    b.push_back(static_cast<char>(u & 0xFF));
    b.push_back(static_cast<char>(u >> 8));
  }
  // 64-bit FNV-1a over all the bytes so far, header included. The cast to unsigned char matters
  // where char is signed: a byte such as 0xFF would otherwise be sign-extended and disturb the
  // upper bits of the hash.
  std::uint64_t h = 0xCBF29CE484222325ull;
  for (char c : b) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
  Put32(b, static_cast<std::uint32_t>(h));
  Put32(b, static_cast<std::uint32_t>(h >> 32));
  return b;
}

TEST(ReadTile, RoundTripsEveryFieldAndScalesTheHeights) {
  TempFolder folder{"world"};
  const std::string path = folder / "tile_7.bin";
  WriteFile(path, TileBytes({}));
  TileHeights out;
  ASSERT_EQ(ReadTile(path, out), std::nullopt);
  EXPECT_EQ(out.tile, 7);
  EXPECT_EQ(out.resolution, 3);
  EXPECT_EQ(out.size, kTileSide);
  // Each height is its unit times the scale, so 65535 at 0.5 gives 32767.5, the largest this scale
  // can hold.
  EXPECT_THAT(out.heights, ::testing::ElementsAre(0, 0.5f, 1, 1.5f, 2, 2.5f, 3, 3.5f, 32767.5f));
}

TEST(ReadTile, RefusesEachKindOfBadFileAndKeepsTheOldResult) {
  struct Case {
    const char* name;
    std::string file;  // "" writes nothing
    std::string fileName;
    const char* what;
  };
  // Changes one field of a valid file and computes the checksum afterwards, so the reader has to
  // object to the field itself and not to a stale checksum.
  auto with = [](std::function<void(TileFields&)> change) {
    TileFields f;
    change(f);
    return TileBytes(f);
  };
  const std::string good = TileBytes({});
  std::string flippedHeight = good;
  // Byte 29 is the upper half of the third height, which turns 2 into 4098. The old checksum stays
  // in place, and the file is otherwise plausible.
  flippedHeight[24 + 5] ^= 0x10;
  std::string flippedSum = good;
  flippedSum.back() ^= 0x01;
  // The cases also pin the order and edges of the checks. Resolution 8194 keeps only nine heights,
  // so the range must be tested before the length. The cut files end inside the header at 20
  // bytes, one byte short of the heights at 41, and right after them at 42. The next float above
  // 81920 is about 0.008 higher and already refused, so the side must match exactly.
  const Case cases[] = {
      {"missing", "", "tile_7.bin", "cannot be opened"},
      {"magic", with([](TileFields& f) { f.magic = "OROTILE2"; }), "tile_7.bin", "wrong magic"},
      {"other tile", with([](TileFields& f) { f.tile = 8; }), "tile_7.bin", "holds tile 8, not 7"},
      {"resolution 1", with([](TileFields& f) { f.resolution = 1; f.units = {0}; }), "tile_7.bin", "resolution 1 is outside 2..8193"},
      {"resolution 8194", with([](TileFields& f) { f.resolution = 8194; }), "tile_7.bin", "resolution 8194 is outside"},
      {"size 0", with([](TileFields& f) { f.size = 0; }), "tile_7.bin", "size 0 m is not the grid's tile side of 81920 m"},
      {"size negative", with([](TileFields& f) { f.size = -kTileSide; }), "tile_7.bin", "size -81920 m is not"},
      {"size NaN", with([](TileFields& f) { f.size = std::nanf(""); }), "tile_7.bin", "size NaN m is not"},
      {"size infinite", with([](TileFields& f) { f.size = INFINITY; }), "tile_7.bin", "size Infinity m is not"},
      {"size of a small tile", with([](TileFields& f) { f.size = 160; }), "tile_7.bin", "size 160 m is not the grid's"},
      {"size a step over", with([](TileFields& f) { f.size = std::nextafter(kTileSide, 1e6f); }), "tile_7.bin",
       "size 81920.01 m is not"},
      {"height scale 0", with([](TileFields& f) { f.heightScale = 0; }), "tile_7.bin", "height scale 0 is not"},
      {"heights overflow", with([](TileFields& f) { f.heightScale = 3e38f; }), "tile_7.bin",
       "heights are not finite: 65535 units at height scale 3E+38 overflow"},
      {"short header", good.substr(0, 20), "tile_7.bin", "truncated"},
      {"short heights", good.substr(0, good.size() - 9), "tile_7.bin", "truncated"},
      {"no checksum", good.substr(0, good.size() - 8), "tile_7.bin", "truncated"},
      {"trailing bytes", good + "x", "tile_7.bin", "too large: 51 bytes, the header makes it 50 (file damaged)"},
      {"flipped height", flippedHeight, "tile_7.bin", "checksum does not match (file damaged)"},
      {"flipped checksum", flippedSum, "tile_7.bin", "checksum does not match (file damaged)"},
      {"placeholder tile", with([](TileFields& f) { f.tile = 13; }), "tile_13.bin", "no tile 13"},
  };
  for (const Case& c : cases) {
    TempFolder folder{"world"};
    const std::string path = folder / c.fileName;
    if (!c.file.empty()) WriteFile(path, c.file);
    TileHeights out;
    // Values no good file here would yield, so a reader that fills the output before its checks
    // are done is caught.
    out.tile = -1;
    out.heights = {42};
    const auto error = ReadTile(path, out);
    ASSERT_TRUE(error) << c.name;
    // Drops the five characters of "tile_" and the four of ".bin", so tile_13.bin leaves 13.
    const std::string tile = c.fileName.substr(5, c.fileName.size() - 9);
    EXPECT_THAT(*error, StartsWith("tile " + tile + ": " + path + ": ")) << c.name;
    EXPECT_THAT(*error, HasSubstr(c.what)) << c.name;
    EXPECT_EQ(out.tile, -1) << c.name;
    EXPECT_EQ(out.heights, std::vector<float>{42}) << c.name;
  }
}

TEST(ReadTile, RefusesAFileNameThatNamesNoTile) {
  TempFolder folder{"world"};
  const std::string path = folder / "tile_seven.bin";
  WriteFile(path, TileBytes({}));
  TileHeights out;
  const auto error = ReadTile(path, out);
  ASSERT_TRUE(error);
  // With no number to be had from the name, the message starts with the path and has no "tile N"
  // in front.
  EXPECT_THAT(*error, StartsWith(path + ": not a tile file name"));
}

// What may stand at a world file's path in place of a good file: each is
// refused for what it is, without reading it whole (or, for a pipe, waiting
// on it).
struct StandIn {
  const char* name;
  // Receives the good bytes as well, because the oversized file has to begin like a valid one.
  std::function<void(const std::string& path, const std::string& good)> make;
  std::string what;
};

// 2 to the power 33, the 8589934592 bytes that the expected messages quote.
constexpr std::uintmax_t kSparseBytes = std::uintmax_t{8} << 30;

// Takes the size message from the caller because the limits differ: a tile's size follows from its
// header, a catalogue's is a fixed maximum.
std::vector<StandIn> StandIns(const std::string& tooLarge) {
  return {
      {"folder", [](const std::string& path, const std::string&) { std::filesystem::create_directory(path); },
       "is a folder, not a file"},
      {"link to a device",
       [](const std::string& path, const std::string&) { std::filesystem::create_symlink("/dev/zero", path); },
       "is a device, not a regular file"},
      {"pipe", [](const std::string& path, const std::string&) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
       "is a pipe, not a regular file"},
      {"sparse 8 GiB",
       [](const std::string& path, const std::string& good) {
         // The good bytes come first so that the header can still be read and its expected size of
         // 50 reported. Enlarging the file afterwards adds zeros without writing them out.
         WriteFile(path, good);
         std::filesystem::resize_file(path, kSparseBytes);
       },
       tooLarge},
  };
}

TEST(ReadTile, RefusesWhatIsNotATileFileWithoutReadingIt) {
  for (const StandIn& c : StandIns("too large: 8589934592 bytes, the header makes it 50 (file damaged)")) {
    TempFolder folder{"world"};
    const std::string path = folder / "tile_7.bin";
    c.make(path, TileBytes({}));
    TileHeights out;
    const auto error = ReadTile(path, out);
    ASSERT_TRUE(error) << c.name;
    // The whole message is compared, so the reason must be the kind of object found and not some
    // later failure to parse it.
    EXPECT_EQ(*error, "tile 7: " + path + ": " + c.what) << c.name;
    EXPECT_EQ(out.tile, 0) << c.name;
  }
}

// ---- catalogue files -------------------------------------------------------

const char kHeader[] = "name,lat,lon,ele,hundred,smallHundred,group";

// A point near the middle of the cell of `tile`: about 0.74° of latitude and
// 0.80° of longitude to a cell, from the middle of tile 8.
struct Spot {
  double lat, lon;
};
// Tiles count from 1, west to east in rows of three and then northwards. Tile 8 gives column 1 and
// row 2, so no offset; tile 13 gives column 0 and row 4, so 25.0794 and 120.2129. It answers for
// cells without a tile too, which the refusal tests use.
Spot Middle(int tile) {
  const int column = (tile - 1) % 3;
  const int row = (tile - 1) / 3;
  return {23.5994 + 0.74 * (row - 2), 121.0129 + 0.8 * (column - 1)};
}

// Used in both directions: to write a catalogue, and to turn a parsed peak back into text that
// must equal the line it came from. Names are not quoted here, so one with a comma or quote needs
// its quoting added by the caller.
std::string Line(const std::string& name, Spot s, float ele, int hundred, int smallHundred, int group) {
  return name + "," + platform::DoubleText(s.lat) + "," + platform::DoubleText(s.lon) + "," + platform::FloatText(ele) +
         "," + std::to_string(hundred) + "," + std::to_string(smallHundred) + "," + std::to_string(group);
}

// The smallest catalogue the app takes: ids 0 to 1634, spread over tiles.
std::vector<std::string> ValidLines() {
  std::vector<std::string> lines;
  for (int k = 0; k < 1635; ++k) {
    // Walks through the 15 real tiles in turn. Each full round moves the points 0.0001 degrees
    // further north and west, at most 0.0108 after 108 rounds, so every point stays well inside
    // its cell.
    const int tile = kRealTiles[k % 15];
    const Spot m = Middle(tile);
    // Ids 0 to 99 carry the numbers 1 to 100 of one list and ids 1000 to 1099 those of the other,
    // so no peak is on both. Heights rise in steps of 1.25 m, which a float holds exactly, so
    // their text survives the round trip.
    lines.push_back(Line("測試山" + std::to_string(k), {m.lat + 1e-4 * (k / 15), m.lon - 1e-4 * (k / 15)},
                         100.0f + static_cast<float>(k) * 1.25f, k < 100 ? k + 1 : 0, k >= 1000 && k < 1100 ? k - 999 : 0,
                         tile));
  }
  return lines;
}

// Puts a line end after every line, the last included. Line k of the list is therefore line k + 2
// of the file, as long as no earlier field contains a line break.
std::string Join(const std::vector<std::string>& lines) {
  std::string text = std::string(kHeader) + "\n";
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

TEST(ReadCatalogue, RoundTripsEveryFieldAndPlacesEachSummitOnItsTile) {
  TempFolder folder{"world"};
  const std::string path = folder / "peaks.csv";
  const std::vector<std::string> lines = ValidLines();
  WriteFile(path, Join(lines));
  std::vector<Peak::PeakData> out;
  ASSERT_EQ(ReadCatalogue(path, out), std::nullopt);
  ASSERT_EQ(out.size(), lines.size());
  for (std::size_t k = 0; k < out.size(); ++k) {
    const Peak::PeakData& p = out[k];
    // Comparing rebuilt text checks all seven fields at once, including that the coordinates lose
    // no digits.
    EXPECT_EQ(Line(p.name, {p.lat, p.lon}, p.ele, p.hundred, p.smallHundred, p.group), lines[k]);
    EXPECT_EQ(p.location.y, p.ele);
    // The cell of tile n spans 81,920 m from its south-west corner.
    const int column = (p.group - 1) % 3;
    const int row = (p.group - 1) / 3;
    // Tile 8 is centred on the origin and runs from -40960 to 40960 both ways; column 0 starts at
    // -122880. The location must fall inside the cell that the group names.
    const float west = kTileSide * static_cast<float>(column - 1) - kTileSide / 2;
    const float south = kTileSide * static_cast<float>(row - 2) - kTileSide / 2;
    EXPECT_GT(p.location.x, west) << k;
    EXPECT_LT(p.location.x, west + kTileSide) << k;
    EXPECT_GT(p.location.z, south) << k;
    EXPECT_LT(p.location.z, south + kTileSide) << k;
  }
  EXPECT_EQ(out[3].name, "測試山3");
}

TEST(ReadCatalogue, RefusesAMalformedOrContractBreakingLineAndReturnsNothing) {
  struct Case {
    const char* name;
    std::string line;
    const char* what;
  };
  // Three kinds of place: a cell with a tile, a grid cell without one, and a point more than eight
  // cells north of tile 8, beyond the grid.
  const Spot eight = Middle(8);
  const Spot emptyCell = Middle(13);
  const Spot offGrid{30.0, 121.0};
  const std::string name = "雲嶺山";
  const std::string latText = platform::DoubleText(eight.lat);
  const std::string lonText = platform::DoubleText(eight.lon);
  // Rows whose bad value is not a number, or must keep its exact spelling, are put together by
  // hand, since Line takes typed values. The others go through Line and are well-formed text with
  // a wrong meaning.
  const Case cases[] = {
      {"six fields", name + "," + latText + "," + lonText + ",3000,0,0", "expected 7 fields (name,lat,lon,ele,hundred,smallHundred,group), found 6"},
      {"eight fields", Line(name, eight, 3000, 0, 0, 8) + ",1", "found 8"},
      {"blank line", "", "found 1"},
      {"empty name", Line("", eight, 3000, 0, 0, 8), "empty name"},
      {"lat text", name + ",north," + lonText + ",3000,0,0,8", "lat 'north' is not a number"},
      {"lat tail", name + "," + latText + "x," + lonText + ",3000,0,0,8", "is not a number"},
      {"lon NaN", name + "," + latText + ",NaN,3000,0,0,8", "lon 'NaN' is not a finite number"},
      {"ele NaN", name + "," + latText + "," + lonText + ",NaN,0,0,8", "ele 'NaN' is not a finite number"},
      {"ele infinite", name + "," + latText + "," + lonText + ",inf,0,0,8", "ele 'inf' is not a finite number"},
      {"hundred fraction", name + "," + latText + "," + lonText + ",3000,1.5,0,8", "hundred '1.5' is not a whole number"},
      {"group empty", name + "," + latText + "," + lonText + ",3000,0,0,", "group '' is not a whole number"},
      {"wrong group", Line(name, eight, 3000, 0, 0, 9), "group 9 but the summit lies on tile 8"},
      {"placeholder group", Line(name, eight, 3000, 0, 0, 13), "group 13 is the empty placeholder"},
      {"in an empty cell", Line(name, emptyCell, 3000, 0, 0, 13), "group 13 is the empty placeholder"},
      {"off the grid", Line(name, offGrid, 3000, 0, 0, 18), "group 18 but the summit lies outside the grid"},
      {"in an empty cell", Line(name, Middle(16), 3000, 0, 0, 15), "group 15 but the summit lies in cell 16, which has no tile"},
      {"ele above any summit", name + "," + latText + "," + lonText + ",3e38,0,0,8",
       "ele '3e38' m is not the height of a summit (-500 to 9000 m)"},
      {"ele below any summit", name + "," + latText + "," + lonText + ",-1000,0,0,8",
       "ele '-1000' m is not the height of a summit"},
  };
  for (const Case& c : cases) {
    // First, middle and last peak: the line number must be right everywhere, and an error on the
    // last line must still discard the 1634 good ones before it.
    for (const std::size_t at : {std::size_t{0}, std::size_t{700}, std::size_t{1634}}) {
      // A blank last line closes the file; see the accepted forms below.
      if (c.line.empty() && at == 1634) continue;
      TempFolder folder{"world"};
      const std::string path = folder / "peaks.csv";
      std::vector<std::string> lines = ValidLines();
      lines[at] = c.line;
      WriteFile(path, Join(lines));
      std::vector<Peak::PeakData> out(1);
      // Marks the output as used, so both clearing it and appending to it would show.
      out[0].name = "kept";
      const auto error = ReadCatalogue(path, out);
      ASSERT_TRUE(error) << c.name << " at " << at;
      EXPECT_THAT(*error, StartsWith(path + ":" + std::to_string(at + 2) + ": ")) << c.name;
      EXPECT_THAT(*error, HasSubstr(c.what)) << c.name;
      ASSERT_EQ(out.size(), 1u) << c.name;
      EXPECT_EQ(out[0].name, "kept") << c.name;
    }
  }
}

TEST(ReadCatalogue, RefusesABadFileAsAWhole) {
  struct Case {
    const char* name;
    std::string text;  // "-" writes nothing
    // What follows the path in the message: a line number where one line is to blame, none where
    // the fault is the file's as a whole.
    std::string where;
    const char* what;
  };
  std::vector<std::string> tooFew = ValidLines();
  tooFew.pop_back();
  const Case cases[] = {
      {"missing", "-", ": ", "cannot be opened"},
      {"empty", "", ":1: ", "missing the header"},
      {"other header", "name,lat,lon,ele,group\n", ":1: ", "header is 'name,lat,lon,ele,group'"},
      {"byte-order mark twice", "\xEF\xBB\xBF\xEF\xBB\xBF" + Join(ValidLines()), ":1: ", "expected 'name,lat,lon"},
      {"two blank last lines", Join(ValidLines()) + "\n\n", ":1637: ", "found 1"},
      {"only 1634 peaks", Join(tooFew), ": ", "1634 peaks, at least 1635 needed"},
  };
  for (const Case& c : cases) {
    TempFolder folder{"world"};
    const std::string path = folder / "peaks.csv";
    if (c.text != "-") WriteFile(path, c.text);
    std::vector<Peak::PeakData> out;
    const auto error = ReadCatalogue(path, out);
    ASSERT_TRUE(error) << c.name;
    EXPECT_THAT(*error, StartsWith(path + c.where)) << c.name;
    EXPECT_THAT(*error, HasSubstr(c.what)) << c.name;
    EXPECT_TRUE(out.empty()) << c.name;
  }
}

// The same catalogue in each form a CSV writer may give it reads the same.
TEST(ReadCatalogue, TakesLineEndsByteOrderMarkBlankLastLineAndQuotedFields) {
  const std::vector<std::string> lines = ValidLines();
  // Converts every line feed, also those inside quoted names, which is why the expected name of id
  // 8 differs in the CRLF case.
  auto crlf = [](const std::string& text) {
    std::string out;
    for (const char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
  };
  // All of a line after the name, starting with the comma, so that a new name can be put in front.
  auto tail = [&](std::size_t id) { return lines[id].substr(lines[id].find(',')); };
  std::string noFinalNewline = Join(lines);
  noFinalNewline.pop_back();
  // Every field of line 5 quoted; a doubled quote, a comma and a line break
  // inside the quoted names of 6 to 8.
  std::vector<std::string> quotedLines = lines;
  quotedLines[5].clear();
  // Goes from comma to comma and wraps each field in quotes. The last field finds no further
  // comma: substr then takes the rest of the line, and the condition ends the loop before the
  // wrapped-around start is used.
  for (std::size_t start = 0, comma = 0; comma != std::string::npos; start = comma + 1) {
    comma = lines[5].find(',', start);
    quotedLines[5] += (start ? ",\"" : "\"") + lines[5].substr(start, comma - start) + "\"";
  }
  quotedLines[6] = "\"雲\"\"頂\"\"山\"" + tail(6);
  quotedLines[7] = "\"北峰,南峰\"" + tail(7);
  quotedLines[8] = "\"上\n下\"" + tail(8);
  std::map<std::size_t, std::string> quotedNames = {{6, "雲\"頂\"山"}, {7, "北峰,南峰"}, {8, "上\n下"}};
  std::map<std::size_t, std::string> quotedNamesCrlf = quotedNames;
  quotedNamesCrlf[8] = "上\r\n下";  // kept as it stands inside the quotes

  struct Case {
    const char* name;
    std::string text;
    std::map<std::size_t, std::string> names;  // ids whose name differs from ValidLines()
  };
  const Case cases[] = {
      {"LF", Join(lines), {}},
      {"CRLF", crlf(Join(lines)), {}},
      {"byte-order mark", "\xEF\xBB\xBF" + Join(lines), {}},
      {"blank last line", Join(lines) + "\n", {}},
      {"CRLF, byte-order mark and blank last line", "\xEF\xBB\xBF" + crlf(Join(lines) + "\n"), {}},
      {"no final line end", noFinalNewline, {}},
      {"quoted fields", Join(quotedLines), quotedNames},
      {"quoted fields with CRLF", crlf(Join(quotedLines)), quotedNamesCrlf},
  };
  for (const Case& c : cases) {
    TempFolder folder{"world"};
    const std::string path = folder / "peaks.csv";
    WriteFile(path, c.text);
    std::vector<Peak::PeakData> out;
    ASSERT_EQ(ReadCatalogue(path, out), std::nullopt) << c.name;
    ASSERT_EQ(out.size(), lines.size()) << c.name;
    for (std::size_t k = 0; k < out.size(); ++k) {
      const Peak::PeakData& p = out[k];
      const auto renamed = c.names.find(k);
      // Only the name may differ from the plain catalogue; the other six fields must come out the
      // same in every form.
      const std::string expected = renamed == c.names.end() ? lines[k] : renamed->second + tail(k);
      ASSERT_EQ(Line(p.name, {p.lat, p.lon}, p.ele, p.hundred, p.smallHundred, p.group), expected) << c.name;
    }
  }
}

// Quotes out of place, and what a message quotes, by the line they are on:
// after a quoted line break the lines still count from the file's start.
TEST(ReadCatalogue, RefusesMisplacedQuotesAtTheirLine) {
  struct Case {
    const char* name;
    std::string line;
    // A quoted name with a line break makes its peak take up two file lines, 702 and 703, so the
    // damaged peak after it is on 704, an offset of 2.
    int lineOffset;  // lines before the damaged one's own number
    const char* what;
  };
  // Starts at the comma after the name. Searching it again from index 1 finds the comma after the
  // latitude, which lets a case replace the latitude and keep the rest.
  const std::string rest = ValidLines()[700].substr(ValidLines()[700].find(','));
  const Case cases[] = {
      {"stray quote", "雲\"嶺山" + rest, 0, "stray quote in field 1 '雲\"嶺山'"},
      {"stray quote in a number", "雲嶺山,23\"5" + rest.substr(rest.find(',', 1)), 0, "stray quote in field 2"},
      {"text after the closing quote", "\"雲嶺\"山" + rest, 0, "text after the closing quote of field 1"},
      {"quote not closed", "\"雲嶺山" + rest, 0, "quoted field 1 is not closed"},
      {"after a quoted line break", "\"上\n下\"" + rest + "\n雲\"嶺山" + rest, 2, "stray quote in field 1"},
      {"carriage return in a field", "雲嶺山,23\r.5" + rest.substr(rest.find(',', 1)), 0, "lat '23\\r.5' is not a number"},
  };
  for (const Case& c : cases) {
    TempFolder folder{"world"};
    const std::string path = folder / "peaks.csv";
    std::vector<std::string> lines = ValidLines();
    lines[700] = c.line;
    WriteFile(path, Join(lines));
    std::vector<Peak::PeakData> out;
    const auto error = ReadCatalogue(path, out);
    ASSERT_TRUE(error) << c.name;
    EXPECT_THAT(*error, StartsWith(path + ":" + std::to_string(702 + c.lineOffset) + ": ")) << c.name;
    EXPECT_THAT(*error, HasSubstr(c.what)) << c.name;
    // The carriage return has to appear as the two characters \r; written raw it could make a
    // terminal or log overwrite the start of the line.
    EXPECT_EQ(error->find('\r'), std::string::npos) << c.name << ": a raw carriage return in the message";
    EXPECT_TRUE(out.empty()) << c.name;
  }
}

TEST(ReadCatalogue, RefusesWhatIsNotACatalogueFileWithoutReadingIt) {
  // The limit of 16777216 bytes, 16 MiB, belongs to the reader and does not depend on the
  // contents, so the valid lines at the start of the sparse file make no difference.
  for (const StandIn& c : StandIns("too large: 8589934592 bytes, at most 16777216")) {
    TempFolder folder{"world"};
    const std::string path = folder / "peaks.csv";
    c.make(path, Join(ValidLines()));
    std::vector<Peak::PeakData> out;
    const auto error = ReadCatalogue(path, out);
    ASSERT_TRUE(error) << c.name;
    EXPECT_EQ(*error, path + ": " + c.what) << c.name;
    EXPECT_TRUE(out.empty()) << c.name;
  }
}

// The scene's loader says whether the catalogue is there, and why not.
TEST(LoadCatalogue, TellsWhetherTheCatalogueLoadedAndWhyNot) {
  platform::device::Device device;
  platform::Engine engine{device};
  // Remembered because the folder is shared by the whole process and the default-world tests need
  // it again.
  const std::string built = WorldFolder();
  TempFolder folder{"world"};
  struct Case {
    const char* name;
    std::string world;
    std::string catalogue;  // "-" writes none
    // The start of the expected message; empty means the load must succeed. The "cannot be opened"
    // text stops early, before the rest of the system's wording.
    std::optional<std::string> error;
  };
  const Case cases[] = {
      {"good", folder / "good", Join(ValidLines()), std::nullopt},
      {"damaged", folder / "damaged", "name,lat\n", (folder / "damaged") + "/peaks.csv:1: header is 'name,lat'"},
      {"no catalogue", folder / "none", "-", (folder / "none") + "/peaks.csv: cannot be opened (No such file"},
      {"no world folder", folder / "missing", "", (folder / "missing") + ": the world folder does not exist"},
  };
  for (const Case& c : cases) {
    if (c.name != std::string("no world folder")) std::filesystem::create_directories(c.world);
    if (c.catalogue != "-" && c.name != std::string("no world folder")) WriteFile(c.world + "/peaks.csv", c.catalogue);
    // A new component for each case, so that it starts in the "no catalogue loaded" state and
    // nothing carries over from the case before.
    auto* peak = platform::GameObject::Create("Map")->AddComponent<Peak>();
    ASSERT_EQ(peak->catalogueError, "no catalogue loaded");
    SetWorldFolder(c.world);
    LoadCatalogue(*peak);
    if (!c.error) {
      EXPECT_EQ(peak->catalogueError, std::nullopt) << c.name;
      EXPECT_EQ(peak->data.size(), 1635u) << c.name;
      continue;
    }
    ASSERT_TRUE(peak->catalogueError) << c.name;
    EXPECT_THAT(*peak->catalogueError, StartsWith(*c.error)) << c.name;
    // After a failed load the list is not empty but holds 5450 entries, the first of them
    // nameless, so its length does not tell whether a catalogue loaded. Only catalogueError does.
    EXPECT_EQ(peak->data.size(), 5450u) << c.name;
    EXPECT_TRUE(peak->data[0].name.empty()) << c.name;
    // The reason must reach the error log as well as the field. Each case has a folder of its own
    // in its message, so a line logged by an earlier case cannot match.
    EXPECT_THAT(device.Lines(platform::LogLevel::Error), ::testing::Contains(HasSubstr(*c.error))) << c.name;
  }
  SetWorldFolder(built);
}

TEST(WorldFolder, NamesTheFilesInsideTheFolderItIsSetTo) {
  const std::string built = WorldFolder();
  EXPECT_FALSE(built.empty());
  SetWorldFolder("/elsewhere");
  EXPECT_EQ(WorldFolder(), "/elsewhere");
  EXPECT_EQ(TilePath(14), "/elsewhere/tile_14.bin");
  EXPECT_EQ(CataloguePath(), "/elsewhere/peaks.csv");
  SetWorldFolder(built);
}

// ---- the default world ------------------------------------------------------

// Every tile of the default world, sampled on the engine's triangles.
class World {
 public:
  // Collects the errors instead of stopping at the first, so a broken world is reported with all
  // its unreadable tiles at once. A tile that fails is left out of the map, and Height would treat
  // its cell as sea.
  World() {
    for (int n : kRealTiles) {
      TileHeights t;
      if (auto error = ReadTile(TilePath(n), t)) {
        errors.push_back(*error);
      } else {
        tiles[n] = std::move(t);
      }
    }
  }

  std::vector<std::string> errors;
  std::map<int, TileHeights> tiles;

  // The origin lies in the middle of column 1, hence the added 1.5: x = -40960 gives 1 and x =
  // 40960 gives 2. It needs floor, because a cast alone rounds towards zero and would put x =
  // -130000, just west of the grid, in column 0.
  static int Column(double x) { return static_cast<int>(std::floor(x / kTileSide + 1.5)); }
  // The same with row 2 around the origin, so z = 0 gives 2.
  static int Row(double z) { return static_cast<int>(std::floor(z / kTileSide + 2.5)); }

  // Sea outside the real tiles.
  double Height(double x, double z) const {
    const int column = Column(x);
    const int row = Row(z);
    const auto found = tiles.find(row * 3 + column + 1);
    // The column needs a check of its own because the tile number wraps: column 3 of row 1 would
    // give 7, a real tile in the next row. Rows outside the grid give numbers that are not in the
    // map.
    if (column < 0 || column > 2 || found == tiles.end()) return 0;
    const TileHeights& t = found->second;
    const double cell = t.size / (t.resolution - 1);
    // Position counted in cells from the tile's south-west corner; the whole part picks the cell
    // and the fraction the place within it.
    const double fx = (x - (kTileSide * (column - 1) - kTileSide / 2)) / cell;
    const double fz = (z - (kTileSide * (row - 2) - kTileSide / 2)) / cell;
    // The upper limit is one less than the last vertex, so that c + 1 and r + 1 remain valid
    // indices even if the division rounds up to the tile's edge.
    const int c = std::clamp(static_cast<int>(fx), 0, t.resolution - 2);
    const int r = std::clamp(static_cast<int>(fz), 0, t.resolution - 2);
    const double tx = fx - c;
    const double tz = fz - r;
    auto h = [&](int cc, int rr) { return double{t.heights[static_cast<std::size_t>(rr) * t.resolution + cc]}; };
    // Each cell is two triangles, split along the diagonal from its south-west to its north-east
    // corner, and this is the south-eastern one. With corners 0 (SW), 10 (SE) and 40 (NE), tx =
    // 0.5 and tz = 0.25 give 5 + 7.5 = 12.5. On the diagonal both formulas agree, so the surface
    // has no step.
    if (tx >= tz) return h(c, r) + tx * (h(c + 1, r) - h(c, r)) + tz * (h(c + 1, r + 1) - h(c + 1, r));
    return h(c, r) + tz * (h(c, r + 1) - h(c, r)) + tx * (h(c + 1, r + 1) - h(c, r + 1));
  }

  // The vertex nearest to (x, z) and its eight neighbours, as heights.
  std::array<double, 9> AroundVertex(double x, double z) const {
    // Vertices fall on multiples of 80 m throughout the world, because the tile corners at odd
    // multiples of 40960 are such multiples too. Neighbours may therefore lie on the next tile,
    // which Height looks up by itself.
    const double vx = std::round(x / 80) * 80;
    const double vz = std::round(z / 80) * 80;
    std::array<double, 9> around{};
    int k = 0;
    for (int dz = -1; dz <= 1; ++dz) {
      // Filled row by row from the south-west, which puts the vertex itself at index 4.
      for (int dx = -1; dx <= 1; ++dx) around[static_cast<std::size_t>(k++)] = Height(vx + 80 * dx, vz + 80 * dz);
    }
    return around;
  }
  bool VertexTopsItsNeighbours(double x, double z) const {
    const auto around = AroundVertex(x, z);
    for (std::size_t k = 0; k < 9; ++k) {
      // An equal neighbour counts against it, so a vertex on level ground is not a top.
      if (k != 4 && around[k] >= around[4]) return false;
    }
    return true;
  }

  // How far the straight line from `from` to `to` dips below the ground at
  // worst, in metres; negative when it clears everything.
  double Obstruction(platform::Vector3 from, platform::Vector3 to) const {
    const double length = std::hypot(to.x - from.x, to.z - from.z);
    // Samples about every 10 m, eight to a terrain cell, and at least once however short the line
    // is.
    const int steps = std::max(2, static_cast<int>(length / 10));
    double worst = -1e9;
    // Both ends are left out: a target standing on the ground would give about 0 there and hide
    // that the rest of the line is clear.
    for (int k = 1; k < steps; ++k) {
      const double t = static_cast<double>(k) / steps;
      const double x = from.x + t * (to.x - from.x);
      const double z = from.z + t * (to.z - from.z);
      worst = std::max(worst, Height(x, z) - (from.y + t * (to.y - from.y)));
    }
    return worst;
  }
};

class DefaultWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fixture's world is already loaded when this runs. A fatal failure here keeps the test
    // body from running, so the tests can use the tiles and peaks without checking them again.
    ASSERT_THAT(world.errors, ::testing::IsEmpty());
    const auto error = ReadCatalogue(CataloguePath(), peaks);
    ASSERT_EQ(error, std::nullopt);
  }
  World world;
  std::vector<Peak::PeakData> peaks;
};

TEST_F(DefaultWorld, TilesShareTheirEdgesAndStayBelowTheRayStart) {
  ASSERT_EQ(world.tiles.size(), 15u);
  float highest = 0;
  for (const auto& [n, t] : world.tiles) {
    // The resolution is fixed here because the edge checks below and the 80 m spacing in World are
    // written for 1025 vertices.
    ASSERT_EQ(t.resolution, 1025) << n;
    ASSERT_EQ(t.size, kTileSide) << n;
    const auto [low, high] = std::minmax_element(t.heights.begin(), t.heights.end());
    EXPECT_GE(*low, 0.0f) << n;
    EXPECT_LT(*high, 4000.0f) << n;
    highest = std::max(highest, *high);
  }
  EXPECT_GT(highest, 3800.0f);

  const int last = 1024;
  // Heights are stored row by row, columns from west to east and rows from south to north.
  auto at = [&](int n, int col, int row) { return world.tiles.at(n).heights[static_cast<std::size_t>(row) * 1025 + col]; };
  int shared = 0;
  for (int n : kRealTiles) {
    const int column = (n - 1) % 3;
    const int east = n + 1;
    const int north = n + 3;
    // Without the column test, tile 3 would be compared with tile 4, which has the next number but
    // lies at the far end of the next row.
    if (column < 2 && world.tiles.count(east)) {
      ++shared;
      // Exact equality, since the two tiles hold separate copies of the same vertices and any
      // difference would open a crack along the seam.
      for (int k = 0; k <= last; ++k) ASSERT_EQ(at(n, last, k), at(east, 0, k)) << n << " east, row " << k;
    }
    if (world.tiles.count(north)) {
      ++shared;
      for (int k = 0; k <= last; ++k) ASSERT_EQ(at(n, k, last), at(north, k, 0)) << n << " north, column " << k;
    }
  }
  // Nine seams run between east and west neighbours and twelve between north and south ones. The
  // count makes sure that the comparisons above were not skipped.
  EXPECT_EQ(shared, 21);

  // Sea all along the outer west and east edges and in the far corners.
  for (int n : {1, 4, 7, 10}) {
    for (int k = 0; k <= last; ++k) ASSERT_EQ(at(n, 0, k), 0.0f) << n;
  }
  for (int n : {3, 6, 9, 12, 15, 18}) {
    for (int k = 0; k <= last; ++k) ASSERT_EQ(at(n, last, k), 0.0f) << n;
  }
  EXPECT_EQ(at(1, 0, 0), 0.0f);
  EXPECT_EQ(at(3, last, 0), 0.0f);
  EXPECT_EQ(at(18, last, last), 0.0f);
}

TEST_F(DefaultWorld, EverySummitIsAVertexTopOnTheTerrainUnderIt) {
  ASSERT_GE(peaks.size(), 1635u);
  std::set<std::string> names;
  for (std::size_t id = 0; id < peaks.size(); ++id) {
    const Peak::PeakData& p = peaks[id];
    EXPECT_TRUE(names.insert(p.name).second) << "name " << p.name << " twice";
    EXPECT_NEAR(world.Height(p.location.x, p.location.z), p.ele, 1.0) << "id " << id;
    // This peak is on an exact position instead of a vertex, so the vertex checks do not apply;
    // the next test covers it with a tighter height tolerance.
    if (p.lat == 23.47009 && p.lon == 120.95732) continue;  // stands between vertices
    EXPECT_TRUE(world.VertexTopsItsNeighbours(p.location.x, p.location.z)) << "id " << id;
    // Half a metre allows for the rounding of latitude and longitude on the way to a location.
    EXPECT_NEAR(p.location.x, std::round(p.location.x / 80) * 80, 0.5) << "id " << id;
    EXPECT_NEAR(p.location.z, std::round(p.location.z / 80) * 80, 0.5) << "id " << id;
  }
}

TEST_F(DefaultWorld, APeakStandsOnTheDefaultPosition) {
  const auto home = std::find_if(peaks.begin(), peaks.end(),
                                 [](const Peak::PeakData& p) { return p.lat == 23.47009 && p.lon == 120.95732; });
  ASSERT_NE(home, peaks.end());
  const auto id = home - peaks.begin();
  // The ids 52, 54 and 1634 have terrain of special shape that later tests rely on, so the default
  // position must belong to some other peak.
  EXPECT_NE(id, 52);
  EXPECT_NE(id, 54);
  EXPECT_NE(id, 1634);
  EXPECT_NEAR(world.Height(home->location.x, home->location.z), home->ele, 0.01);
  EXPECT_GE(home->ele, 2000.0f);
  EXPECT_LE(home->ele, 3000.0f);
  // Holds although the summit is between vertices, because the check starts from the vertex
  // nearest to it.
  EXPECT_TRUE(world.VertexTopsItsNeighbours(home->location.x, home->location.z));
}

TEST_F(DefaultWorld, BothListsNumberOneToAHundredOnDifferentPeaks) {
  std::vector<int> hundred, small;
  float lowestOfHundred = 1e9f, highestOfSmall = 0;
  for (const Peak::PeakData& p : peaks) {
    // A zero means that the peak is not on that list.
    EXPECT_FALSE(p.hundred && p.smallHundred) << p.name;
    if (p.hundred) {
      hundred.push_back(p.hundred);
      lowestOfHundred = std::min(lowestOfHundred, p.ele);
    }
    if (p.smallHundred) {
      small.push_back(p.smallHundred);
      highestOfSmall = std::max(highestOfSmall, p.ele);
    }
  }
  std::vector<int> oneToHundred(100);
  for (int k = 0; k < 100; ++k) oneToHundred[static_cast<std::size_t>(k)] = k + 1;
  std::sort(hundred.begin(), hundred.end());
  std::sort(small.begin(), small.end());
  // Comparing the sorted numbers with 1 to 100 catches a gap, a duplicate and a number out of
  // range in one go.
  EXPECT_EQ(hundred, oneToHundred);
  EXPECT_EQ(small, oneToHundred);
  EXPECT_LT(highestOfSmall, lowestOfHundred);
}

// A viewer this far from the summit point of a flat top still stands within
// a few metres of it, and nothing there is higher than the summit.
TEST_F(DefaultWorld, FlatTopsHoldAViewerAwayFromTheSummitPoint) {
  // Each id comes with the radius in metres up to which its top must stay flat.
  for (const auto& [id, reach] : {std::pair{54, 150.0}, std::pair{1634, 260.0}}) {
    const Peak::PeakData& p = peaks[static_cast<std::size_t>(id)];
    for (double r = 10; r <= reach; r += 10) {
      for (int k = 0; k < 36; ++k) {
        // Steps of 10 degrees, so 36 points on each ring.
        const double a = k * 3.14159265358979 / 18;
        const double h = world.Height(p.location.x + r * std::cos(a), p.location.z + r * std::sin(a));
        ASSERT_GT(h, p.ele - 4.0) << "id " << id << " at " << r << " m";
        // One centimetre allows for rounding in the interpolation and is not meant as real height.
        ASSERT_LE(h, p.ele + 0.01) << "id " << id << " at " << r << " m";
      }
    }
  }
}

// From 150 to 200 m off, the rounded top of id 52 stands between a viewer's
// eyes and the summit point; the same sight line lifted 20 m clears it.
TEST_F(DefaultWorld, RoundedTopHidesItsSummitPointFromCloseBy) {
  const Peak::PeakData& p = peaks[52];
  constexpr float kEye = 1.6f;
  for (const double r : {150.0, 200.0}) {
    for (int k = 0; k < 16; ++k) {
      const double a = k * 3.14159265358979 / 8;
      const float x = p.location.x + static_cast<float>(r * std::cos(a));
      const float z = p.location.z + static_cast<float>(r * std::sin(a));
      const platform::Vector3 eye{x, static_cast<float>(world.Height(x, z)) + kEye, z};
      const platform::Vector3 lift{0, 20, 0};
      // The eye stands on the ground at its own spot, so it is the curve of the top in between
      // that must rise at least half a metre above the line.
      EXPECT_GT(world.Obstruction(eye, p.location), 0.5) << r << " m, direction " << k;
      // Both ends are raised by the same amount, which keeps the line parallel. It shows that the
      // rounded top is the only obstacle and is less than 20 m in the way.
      EXPECT_LT(world.Obstruction(eye + lift, p.location + lift), 0) << r << " m, direction " << k;
    }
  }
}

TEST_F(DefaultWorld, SomePeaksStandCloseTogetherAndSomeHideBehindRidges) {
  int closePairs = 0;
  for (std::size_t a = 0; a < peaks.size(); ++a) {
    // Starting at a + 1 counts each pair once and never pairs a peak with itself. The distance is
    // horizontal, so a difference in height does not separate two peaks.
    for (std::size_t b = a + 1; b < peaks.size(); ++b) {
      const double d = std::hypot(peaks[a].location.x - peaks[b].location.x, peaks[a].location.z - peaks[b].location.z);
      if (d < 600) ++closePairs;
    }
  }
  EXPECT_GE(closePairs, 10);

  // From the default position, some peaks within 25 km lie well behind
  // higher ground and some stand clear.
  const auto home = std::find_if(peaks.begin(), peaks.end(),
                                 [](const Peak::PeakData& p) { return p.lat == 23.47009 && p.lon == 120.95732; });
  ASSERT_NE(home, peaks.end());
  const platform::Vector3 eye = home->location + platform::Vector3{0, 1.6f, 0};
  int hidden = 0, seen = 0;
  for (const Peak::PeakData& p : peaks) {
    // The home peak is skipped by address, since the line from the eye down to its own summit says
    // nothing about ridges.
    if (&p == &*home || std::hypot(p.location.x - eye.x, p.location.z - eye.z) > 25000) continue;
    const double o = world.Obstruction(eye, p.location);
    // Results from 0 to 50 m count for neither side, so a peak that is only just covered cannot
    // tip either total.
    if (o > 50) ++hidden;
    if (o < 0) ++seen;
  }
  EXPECT_GE(hidden, 5);
  EXPECT_GE(seen, 5);
}

}  // namespace
}  // namespace orolume
