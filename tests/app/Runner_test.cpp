/*
 * Tests the command-line runner at two levels. The in-process tests call ParseOptions,
 * ReadScenario, Printable and Quoted directly and look for a piece of the expected message. The
 * process tests start the built binary through RunRunner and judge it by its exit code, its
 * printed text and the files it leaves; where order matters, each message is searched for from the
 * place of the one before. Runs on one data folder share what the app stored there, so some tests
 * delete it in between, while the settings test depends on the carry-over. Phone time advances 60
 * frames a second, so 8 s is 480 frames.
 */
#include "app/Runner.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace orolume::app {
namespace {

// `exitCode` is -1 when the command did not end by a normal exit, so such an end cannot pass for
// one of the runner's own codes.
struct Result {
  int exitCode;
  std::string output;
};

// Runs the built runner with stderr folded into the output; a run that has
// not ended after `limitSeconds` is stopped, and exits with 124.
Result RunRunner(const std::string& args, int limitSeconds = 0) {
  // The limit is in real seconds, enforced by the `timeout` command in front of the runner; with 0
  // the prefix is empty and the run may take as long as it likes.
  const std::string limit = limitSeconds > 0 ? "timeout " + std::to_string(limitSeconds) + " " : "";
  // The string goes through the shell, which splits `args` at spaces. Paths put into it must
  // therefore hold no spaces or shell characters, and an argument cannot be passed as an empty
  // string without quotes.
  const std::string command = limit + std::string(OROLUME_RUNNER) + " " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  std::array<char, 4096> buffer;
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
  // Called only after the output has been read to its end: a child that fills the pipe would
  // otherwise block on its write while this side waits for it to exit.
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

using orolume::testing::TempFolder;

TEST(RunnerOptions, BadOptionsAreRefusedWithAReason) {
  // A folder that surely exists, for the case where the screenshot path names a folder instead of
  // a file.
  const std::string tmp = std::filesystem::temp_directory_path().string();
  struct Case {
    std::vector<std::string> args;
    // Only a piece of the message, so the wording around it may change. Several cases repeat just
    // the start of a message that another case checks in full.
    std::string says;
  } cases[] = {
      {{"--frobnicate"}, "unknown option '--frobnicate'"},
      {{"--width"}, "--width needs a value"},
      {{"--width", "wide"}, "--width needs a whole number"},
      {{"--height", "0"}, "--height needs a whole number"},
      {{"--width", "12.5"}, "--width needs a whole number"},
      {{"--dpi", "-1"}, "--dpi needs a number"},
      {{"--dpi", "nan"}, "--dpi needs a number"},
      {{"--safe-area", "0,0,100"}, "--safe-area needs X,Y,W,H"},
      {{"--safe-area", "0,0,100,100,5"}, "--safe-area needs X,Y,W,H"},
      {{"--safe-area", "0,0,2000,100"}, "inside the screen"},
      {{"--safe-area", "0,0,1080,2340,"}, "--safe-area needs X,Y,W,H"},
      {{"--safe-area", "1,,3,4"}, "--safe-area needs X,Y,W,H"},
      {{"--safe-area", "0,0,1,1"}, "--safe-area must leave the interface at least half"},
      {{"--safe-area", "0,0,1080,1000"}, "--safe-area must leave the interface at least half"},
      {{"--drag", "700,1200,300,1200,3.5,0.25,"}, "--drag needs X1,Y1,X2,Y2,T,S"},
      {{"--dpi", "0.01"}, "--dpi 0.01 makes the screen 257720.8 inches across"},
      {{"--dpi", "5000"}, "phones and tablets have 1 to 40"},
      {{"--frames", "-3"}, "--frames needs a whole number"},
      {{"--seconds", "soon"}, "--seconds needs a number"},
      {{"--data", ""}, "--data needs a folder"},
      // Times and lengths bounded as --back is, before they become step counts.
      {{"--drag", "700,1200,300,1200,2,1e12"}, "--drag needs T from 0 to 86400 s and S above 0 and at most 600 s"},
      {{"--drag", "700,1200,300,1200,1e300,0.25"}, "--drag needs T from 0 to 86400 s"},
      {{"--drag", "700,1200,300,1200,2,0"}, "--drag needs T from 0 to 86400 s"},
      {{"--back", "1e12"}, "--back needs seconds from 0 to 86400"},
      {{"--photo", "-1"}, "--photo needs seconds from 0 to 86400"},
      {{"--roll", "400"}, "--roll needs degrees from -360 to 360"},
      {{"--ar-fov", "10"}, "--ar-fov needs degrees from 20 to 120"},
      {{"--ar-yaw-offset", "nan"}, "--ar-yaw-offset needs degrees from -360 to 360"},
      {{"--camera", "coarse"}, "--camera needs granted, denied, ask or never, got 'coarse'"},
      {{"--location", "yes"}, "--location needs granted, denied, ask or never or coarse, got 'yes'"},
      {{"--ads", "maybe"}, "--ads needs allow, refuse, error or fail, got 'maybe'"},
      {{"--clock", "2026-06-01 09:00:00"}, "--clock needs a local date and time YYYY-MM-DDTHH:MM:SS"},
      {{"--clock", "2026-02-29T09:00:00"}, "--clock needs a local date"},
      {{"--clock", "2026-06-01T24:00:00"}, "--clock needs a local date"},
      {{"--clock", "1969-12-31T23:59:59"}, "--clock needs a local date"},
      {{"--clock", "2026-06-01T09:00:-1"}, "--clock needs a local date"},
      {{"--storage", "never"}, "--storage needs granted, denied or ask, got 'never'"},
      {{"--accuracy", "0"}, "--accuracy needs metres above 0 and at most 10000"},
      {{"--accuracy", "1e5"}, "--accuracy needs metres"},
      {{"--ad-unit", "unit?x=1"}, "--ad-unit needs letters, digits and -_.:/~"},
      {{"--ad-unit", std::string(201, 'a')}, "--ad-unit needs letters"},
      // Touches off the screen could not take effect.
      {{"--drag", "700,1200,300,2341,2,0.25"}, "--drag must lie on the screen, X from 0 to 1080 and Y from 0 to 2340"},
      {{"--drag", "1e39,1200,300,1200,2,0.25"}, "--drag must lie on the screen"},
      {{"--width", "720", "--drag", "700,1200,800,1200,2,0.25"}, "X from 0 to 720"},
      {{"--alt", "1e39"}, "--alt needs metres from -1000 to 10000"},
      {{"--safe-area", "0,0,1e300,100"}, "--safe-area needs X,Y,W,H"},
      // No phone has these screens; the largest would need gigabytes.
      {{"--width", "99"}, "--width needs a whole number of pixels from 100 to 8192"},
      {{"--height", "8193"}, "--height needs a whole number of pixels from 100 to 8192"},
      {{"--width", "16384", "--height", "16384"}, "--width needs a whole number of pixels from 100 to 8192"},
      {{"--width", "8192", "--height", "8192"}, "8192 x 8192 px, more than the 40 megapixels"},
      // A screenshot that could not be written is refused before the run.
      {{"--screenshot", "/nonexistent-folder/shot.png"}, "its folder /nonexistent-folder does not exist"},
      {{"--screenshot", tmp}, "is a folder"},
      {{"--screenshot", "/etc/passwd/shot.png"}, "/etc/passwd is not a folder"},
      {{"--screenshots", ""}, "--screenshots needs a folder"},
      {{"--screenshots", "/etc/passwd"}, "--screenshots: /etc/passwd: is not a folder"},
      // An echoed value is cut short and shows no control characters.
      {{"--width", std::string(100000, '9')}, "got '" + std::string(40, '9') + "…'"},
      {{"--frobnicate\x1b[2J"}, "unknown option '--frobnicate[2J'"},
  };
  for (const Case& c : cases) {
    // Fresh for each case, so that values taken over before an error cannot reach the next one.
    Options o;
    const auto error = ParseOptions(c.args, o);
    // Has to stop the test on failure, as the next lines dereference the error.
    ASSERT_TRUE(error.has_value()) << c.args[0];
    EXPECT_NE(error->find(c.says), std::string::npos) << *error;
    // Holds for the value of 100000 digits as well, which proves that an echoed value is cut
    // before it enters the message.
    EXPECT_LT(error->size(), 200u) << *error;
  }
}

// ParseOptions returns an error or nothing, so a false result means success. The safe area fits
// the screen it comes with: 48 + 1500 = 1548 of 1600 px, and it is more than half as high.
TEST(RunnerOptions, GoodOptionsDescribeTheDevice) {
  Options o;
  ASSERT_FALSE(ParseOptions({"--width", "720", "--height", "1600", "--dpi", "320", "--safe-area", "0,48,720,1500",
                             "--seconds", "2.5", "--data", "/tmp/x"},
                            o));
  EXPECT_EQ(o.width, 720);
  EXPECT_EQ(o.height, 1600);
  EXPECT_EQ(o.dpi, 320.0f);
  ASSERT_TRUE(o.safeArea);
  EXPECT_EQ(o.safeArea->y, 48.0f);
  EXPECT_EQ(o.seconds, 2.5);
  EXPECT_EQ(o.dataFolder, "/tmp/x");
  // Neither option was given, so this line and the next pin the defaults: a returning user who
  // grants the camera.
  EXPECT_FALSE(o.newUser);
  EXPECT_EQ(o.camera, platform::device::PermissionAnswer::Granted);

  Options p;
  // "never" stands for a refusal for good, and "coarse" sets two fields at once: the precise
  // permission counts as denied, and coarseOnly records that the approximate one was given.
  ASSERT_FALSE(ParseOptions({"--new-user", "--camera", "never", "--location", "coarse"}, p));
  EXPECT_TRUE(p.newUser);
  EXPECT_EQ(p.camera, platform::device::PermissionAnswer::DeniedForGood);
  EXPECT_EQ(p.location, platform::device::PermissionAnswer::Denied) << "precise location refused";
  EXPECT_TRUE(p.coarseOnly);
}

// The accepted side of the limits that the bad options cross. 8192 × 4880 is 39,976,960 pixels,
// just below the 40 million. The drag from corner to corner shows that the screen's edges, the
// latest start and the longest duration are all inclusive.
TEST(RunnerOptions, ScreensOfPhonesAndTabletsInEitherHoldAreTaken) {
  const std::vector<std::vector<std::string>> cases = {
      {"--width", "2340", "--height", "1080"},  // a phone held sideways
      {"--width", "2048", "--height", "2732"},  // a large tablet
      {"--width", "2732", "--height", "2048"},
      {"--width", "100", "--height", "100"},
      {"--width", "8192", "--height", "4880"},  // the widest, just under the pixel cap
      {"--height", "720", "--drag", "0,0,1080,720,86400,600"},  // a drag from corner to corner, at the bounds
  };
  for (const auto& args : cases) {
    Options o;
    const auto error = ParseOptions(args, o);
    // The message names the list by its second element, so each list needs at least two. `*error`
    // is evaluated only when the check fails, which is when there is an error to read.
    EXPECT_FALSE(error) << args[1] << ": " << *error;
  }
}

TEST(RunnerOptions, TheScreenshotMayReplaceAWritableFile) {
  const TempFolder temp{"shot"};
  const std::string path = temp / "shot.png";
  // The stream is a temporary: it closes at the end of the statement, so the file is complete on
  // disk before it is used. The scenario files below are written the same way.
  std::ofstream(path) << "old";
  Options o;
  EXPECT_FALSE(ParseOptions({"--screenshot", path}, o));
  EXPECT_EQ(o.screenshot, path);
}

// What the runner prints from files and the app reaches a terminal without
// its escape sequences, and names in Chinese stay as they are.
TEST(RunnerText, PrintableDropsControlCharactersAndKeepsUtf8) {
  // The inputs are strings with a length, as one holds a zero byte. Literals are split after a hex
  // escape where the next letter would otherwise be read as another hex digit.
  struct Case {
    std::string in, out;
  } cases[] = {
      {"望松嶺", "望松嶺"},
      {"Mt. Jade 🏔", "Mt. Jade 🏔"},
      {"\x1b[2J\x1b]0;title\x07望", "[2J]0;title望"},
      {"a\tb\nc\rd", "abcd"},
      {std::string("a\0b", 3), "ab"},
      {"a\x7f" "b", "ab"},
      {"a\xc2\x9b" "31mb\xc2\x85", "a31mb"},   // C1 controls, as UTF-8
      {"a\xc2\xa0" "b", "a\xc2\xa0" "b"},      // U+00A0 is no control
      {"a\x9b" "b", "a\uFFFD" "b"},              // a raw C1 byte is no UTF-8
      {"\xc0\xaf", "\uFFFD\uFFFD"},             // overlong
      {"\xed\xa0\x80", "\uFFFD\uFFFD\uFFFD"},  // a surrogate
      {"\xe6\x9c", "\uFFFD\uFFFD"},             // cut short
  };
  for (const Case& c : cases) EXPECT_EQ(Printable(c.in), c.out) << c.in;
}

// The limit counts characters, not bytes: each "嶺" takes three bytes, so a cut by bytes would
// leave 13 of them and a broken one. The ellipsis appears only when something was cut; exactly 40
// characters stay whole.
TEST(RunnerText, QuotedCutsAtFortyCharacters) {
  std::string chinese;
  for (int i = 0; i < 50; ++i) chinese += "嶺";
  std::string forty;
  for (int i = 0; i < 40; ++i) forty += "嶺";
  EXPECT_EQ(Quoted("short"), "'short'");
  EXPECT_EQ(Quoted(std::string(40, 'x')), "'" + std::string(40, 'x') + "'");
  EXPECT_EQ(Quoted(std::string(41, 'x')), "'" + std::string(40, 'x') + "…'");
  EXPECT_EQ(Quoted(chinese), "'" + forty + "…'");
  // A megabyte comes down to 45 bytes: 40 characters, two quotes and the three bytes of the
  // ellipsis.
  EXPECT_EQ(Quoted(std::string(1 << 20, 'x')).size(), 40u + 2 + std::string("…").size());
}

// A sample of the options, not the full list; an option added to the runner does not have to be
// added here.
TEST(RunnerProcess, HelpListsTheOptions) {
  const Result r = RunRunner("--help");
  EXPECT_EQ(r.exitCode, 0);
  for (const char* option : {"--width", "--height", "--dpi", "--safe-area", "--frames", "--seconds", "--data"}) {
    EXPECT_NE(r.output.find(option), std::string::npos) << option;
  }
}

TEST(RunnerProcess, BadOptionExitsNonZeroWithAMessage) {
  const Result r = RunRunner("--dpi lots");
  EXPECT_NE(r.exitCode, 0);
  // The process puts its own name in front of the message that ParseOptions gives.
  EXPECT_NE(r.output.find("orolume: --dpi needs a number"), std::string::npos) << r.output;
}

// Reads a PNG as packed RGB, three bytes a pixel, through libpng's simplified interface. The
// result is empty when the file cannot be opened or decoded. `width` and `height` are set once the
// header has been read, so they keep the caller's values if that step fails.
std::vector<unsigned char> ReadPng(const std::string& path, int& width, int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  std::vector<unsigned char> pixels;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return pixels;
  // Must come after the header is read, which fills in the file's own format, and before the size
  // is computed, which depends on it. A 108 × 234 image takes 108 × 234 × 3 = 75,816 bytes.
  image.format = PNG_FORMAT_RGB;
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  pixels.resize(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means rows without padding, which is the layout the buffer was sized for.
  // Pixels of a decode that broke off are thrown away, so a caller never compares half an image.
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) pixels.clear();
  return pixels;
}

// The screenshot is the screen at the end of the run, not the last frame
// that happened to be drawn: a photo earlier on draws its own frame, without
// the bars. The default run ends once the photo's white shutter has faded.
TEST(RunnerProcess, TheDefaultScreenshotShowsTheLastFrameAfterThePhotosShutterFaded) {
  const TempFolder temp{"shot"};
  const std::filesystem::path dir = temp.path();
  // A tenth of the default screen in width, height and density, so the interface keeps its
  // proportions while the images stay small. The density follows from the 440 used for the drag
  // below.
  const std::string common = "--width 108 --height 234 --dpi 44 --data " + (dir / "data").string() +
                             " --pictures " + (dir / "pictures").string();
  const Result plain = RunRunner(common + " --photo none --screenshot " + (dir / "plain.png").string());
  const Result photo = RunRunner(common + " --screenshot " + (dir / "photo.png").string());
  ASSERT_EQ(plain.exitCode, 0) << plain.output;
  ASSERT_EQ(photo.exitCode, 0) << photo.output;
  // Without this check a run that took no photo would match the plain one and prove nothing.
  ASSERT_NE(photo.output.find("photo saved"), std::string::npos) << photo.output;
  int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
  const auto a = ReadPng((dir / "plain.png").string(), w1, h1);
  const auto b = ReadPng((dir / "photo.png").string(), w2, h2);
  ASSERT_EQ(w1, 108);
  ASSERT_EQ(h1, 234);
  // The comparison indexes both images by the length of the first, so equal sizes have to be
  // certain before it starts.
  ASSERT_EQ(a.size(), b.size());
  std::size_t differing = 0;
  // Counts colour channels, not pixels, and lets each differ by up to 8 of 255. The bytes are
  // promoted to int before the subtraction, so a negative difference does not wrap.
  for (std::size_t i = 0; i < a.size(); ++i) differing += std::abs(a[i] - b[i]) > 8;
  EXPECT_EQ(differing, 0u) << "once the shutter has faded, a run with a photo ends on the same screen";
}

// Exit code 2 marks input that was refused before the app started; a run that starts and then
// fails ends with 1, as the tests of the blocked debug folder and of the catalogue show.
TEST(RunnerProcess, BadInputExitsWithCode2BeforeTheRun) {
  const std::string folder = std::filesystem::temp_directory_path().string();
  const TempFolder temp{"big"};
  const std::string big = temp / "big";
  {
    // The inner scope closes the stream before the runner opens the file. 5 MiB of '#' and a line
    // end exceed the 4 MiB limit, though the text itself is only one long comment.
    std::ofstream out(big);
    out << std::string(5 << 20, '#') << "\n";
  }
  struct Case {
    std::string args;
    std::string says;
  } cases[] = {
      {"--screenshot /nonexistent-folder/shot.png", "orolume: --screenshot: /nonexistent-folder/shot.png: its folder"},
      {"--screenshot " + folder, "is a folder"},
      {"--width 16384 --height 16384", "orolume: --width needs a whole number of pixels from 100 to 8192"},
      {"--width 50", "--width needs a whole number of pixels"},
      {"--scenario " + folder, "is a folder, not a scenario file"},
      {"--scenario /dev/zero", "/dev/zero: is not a regular file"},
      {"--scenario " + big, "is larger than 4 MiB"},
      {"--drag 700,1200,300,1200,2.2,1e12", "--drag needs T from 0 to 86400 s"},
  };
  for (const Case& c : cases) {
    const Result r = RunRunner(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    // The closing report begins with "after N frames", so the word alone shows that frames were
    // run. The refusal messages of these cases must not contain it.
    EXPECT_EQ(r.output.find("after"), std::string::npos) << "no frame ran: " << r.output;
  }
}

// A small phone and few frames keep these runs short.
constexpr const char* kSmallPhone = "--width 108 --height 234 --dpi 44";

// Step 2 is the value of Loading::loadMapStep once the first tile is in place, so the position
// must have been found and the map loaded within 1.5 s, or 90 frames.
TEST(RunnerProcess, AGpsWaitOf0FindsTheFixAtOnce) {
  const TempFolder temp{"gps-wait"};
  const std::string data = temp.path();
  const Result r = RunRunner(std::string(kSmallPhone) + " --gps-wait 0 --photo none --seconds 1.5 --data " + data);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("first map load step 2"), std::string::npos) << r.output;
}

// The AR session starts facing anywhere; north alignment finds its offset,
// and the compass strip then reads the phone's heading, in either hold.
TEST(RunnerProcess, TheCompassStripReadsThePhonesHeadingWhateverTheSessionsStart) {
  struct Case {
    const char* args;
    int heading;
  } cases[] = {
      {"--heading 123 --ar-yaw-offset 40", 123},
      {"--heading 300 --ar-yaw-offset -75", 300},
      {"--heading 45 --ar-yaw-offset 200 --roll 90 --width 234 --height 108", 45},
      {"--heading 200 --ar-yaw-offset 10 --roll 270 --width 234 --height 108", 200},
  };
  // All four runs use one data folder.
  const TempFolder temp{"strip-heading"};
  const std::string data = temp.path();
  for (const Case& c : cases) {
    const Result r = RunRunner(std::string(kSmallPhone) + " " + c.args + " --photo none --seconds 3 --data " + data);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    const std::size_t at = r.output.find("compass strip heading ");
    ASSERT_NE(at, std::string::npos) << r.output;
    // 22 is the length of the searched text, so the number starts right behind it; atoi stops at
    // the degree sign.
    const int shown = std::atoi(r.output.c_str() + at + 22);
    // A plain difference that does not wrap at 360. A new case needs a heading a little away from
    // north, or 359 against 0 would count as 359 degrees off.
    EXPECT_LE(std::abs(shown - c.heading), 1) << c.args << "\n" << r.output.substr(at, 40);
  }
}

// The photo button is pressed by a tap at its centre through the screen: it
// takes a photo once nothing lies over the button, and none while the
// start-up screen still covers it.
TEST(RunnerProcess, ThePhotoButtonIsTappedThroughTheScreen) {
  const TempFolder temp{"photo-tap"};
  const std::string dir = temp.path();
  const std::string scenario = dir + "/photo.txt";
  std::ofstream(scenario) << "3.2 photo\n";
  struct Case {
    std::string args;
    bool saved;
  } cases[] = {
      {"--photo 3", true},
      {"--photo none --scenario " + scenario, true},
      {"--photo 1.5", false},  // the start-up screen takes the tap
  };
  for (const Case& c : cases) {
    const Result r = RunRunner(std::string(kSmallPhone) + " --seconds 3.5 --data " + dir + "/data --pictures " + dir +
                               "/pictures " + c.args);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // Compares two truths, so the case with `saved` false also fails if a photo does appear.
    EXPECT_EQ(r.output.find("photo saved") != std::string::npos, c.saved) << c.args << "\n" << r.output;
  }
}

// Three fingers show the overlay only where the data folder holds "debug";
// its button then writes a screenshot into the folder the runner names.
TEST(RunnerProcess, TheDeveloperOverlayIsThereOnlyWithItsFolder) {
  const TempFolder temp{"debug"};
  const std::string dir = temp.path();
  const std::string scenario = dir + "/debug.txt";
  // Three fingers rest on the centre of the 108 × 234 screen from 3.2 s to 3.4 s; the button is
  // pressed 0.2 s later, when the overlay is up.
  std::ofstream(scenario) << "3.2 fingers 3 54 117 0.2\n3.6 press DebugCanvas/Content/TakePicture\n";
  struct Case {
    std::string args;
    bool overlay;
  } cases[] = {{"--debug", true}, {"", false}};
  for (const Case& c : cases) {
    // Each case has a data folder of its own, since a "debug" folder left by the first run would
    // open the overlay in the second.
    const std::string data = dir + "/data" + (c.overlay ? "-debug" : "");
    const Result r = RunRunner(std::string(kSmallPhone) + " --clock 2026-06-01T09:00:00 --seconds 4 --photo none --data " + data +
                               " --screenshots " + dir + "/shots --scenario " + scenario + " " + c.args);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(std::filesystem::is_directory(data + "/debug"), c.overlay);
    EXPECT_EQ(r.output.find("developer overlay available") != std::string::npos, c.overlay) << r.output;
    EXPECT_EQ(r.output.find("developer overlay shows") != std::string::npos, c.overlay) << r.output;
    // The clock starts at 09:00:00 and the press comes at 3.6 s, so the name begins with that
    // minute. The seconds are left out of the check, which then does not depend on the frame in
    // which the file is written.
    const std::string saved = "screenshot saved: " + dir + "/shots/20260601_0900";
    EXPECT_EQ(r.output.find(saved) != std::string::npos, c.overlay) << r.output;
    if (!c.overlay) {
      EXPECT_NE(r.output.find("no 'DebugCanvas/Content/TakePicture' to press"), std::string::npos) << r.output;
    }
  }
  int width = 0, height = 0;
  std::vector<std::string> shots;
  for (const auto& entry : std::filesystem::directory_iterator(dir + "/shots")) shots.push_back(entry.path());
  // Both runs were given the same folder, so exactly one file also proves that the run without the
  // overlay wrote none. It has to hold before the first entry is read.
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_FALSE(ReadPng(shots[0], width, height).empty());
  // The picture covers the phone's whole screen in its own pixels.
  EXPECT_EQ(width, 108);
  EXPECT_EQ(height, 234);

  // A file in the way of the folder.
  std::filesystem::create_directories(dir + "/blocked");
  // A regular file already has the name of the folder that --debug needs, so making the folder
  // fails. This comes to light after the options were accepted and ends with 1, not 2.
  std::ofstream(dir + "/blocked/debug") << "a file";
  const Result blocked = RunRunner(std::string(kSmallPhone) + " --frames 2 --debug --data " + dir + "/blocked");
  EXPECT_EQ(blocked.exitCode, 1) << blocked.output;
  EXPECT_NE(blocked.output.find("--debug: cannot make the folder " + dir + "/blocked/debug"), std::string::npos)
      << blocked.output;
}

// Where the closing report says how far the user turned the view by hand.
constexpr const char* kTurnedBy = "the view turned by hand ";

// The README's swipe, late enough that the start-up screen has gone.
TEST(RunnerProcess, TheReadmeDragTurnsTheView) {
  const TempFolder temp{"drag"};
  const std::string data = temp.path();
  const Result r = RunRunner("--photo none --drag 700,1200,300,1200,3.5,0.25 --data " + data);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::size_t before = r.output.find("before the drag:");
  // The default run lasts 8 s at 60 frames a second, which makes 480 frames. A change to the
  // default length changes this text.
  const std::size_t after = r.output.find("after 480 frames");
  ASSERT_NE(before, std::string::npos) << r.output;
  ASSERT_NE(after, std::string::npos) << r.output;
  // The label lines of a list, without its closing count.
  const auto labels = [&r](std::size_t heading) {
    const std::size_t first = r.output.find('\n', heading) + 1;
    const std::size_t count = r.output.find("labels inside the screen", first);
    return r.output.substr(first, r.output.rfind('\n', count) - first);
  };
  EXPECT_NE(labels(before), labels(after));
  EXPECT_NE(labels(before), "");

  // The turn is the drag's, plus the fling of the view controller's formula
  // for a finger that lifts one touch sample after its last move.
  constexpr double kDpiScale = 440.0 / 96, kDegreesPerUnit = 0.2, kFrame = 1.0 / 60;
  constexpr int kSteps = 15;  // one move a frame over 0.25 s
  // 400 px in 15 moves is 26.67 px a move, or about 5.82 density units at 440 / 96.
  const double step = 400.0 / kSteps / kDpiScale;  // density units
  // Fourteen moves of 5.82 units at 0.2° each come to about 16.3°.
  const double dragTurn = (kSteps - 1) * step * kDegreesPerUnit;  // the first move only starts the drag
  const double v = step / kFrame;
  // The fling starts at 0.7 of the last move's speed. With v about 349 units a second, that is
  // some 244.
  double speed = 0.7 * v;
  // The slowing depends on the speed of the drag and is kept between 500 and 1500. Here 1500 -
  // (1000 - 349) × 1000 / 900 is about 777, well inside the range, so neither limit applies.
  const double acceleration = std::clamp(1500 - (1000 - v) * 1000 / 900, 500.0, 1500.0);
  // Each frame first takes off 777 / 60, about 12.9, and then turns by the speed that is left. The
  // speed stays above zero for 18 frames, which add about 7.3°, for a total near 23.6°. Turning
  // before slowing would add one more step at full speed and miss the tolerance.
  double flingTurn = 0;
  while ((speed -= kFrame * acceleration) > 0) flingTurn += kFrame * speed * kDegreesPerUnit;
  const std::size_t yaw = r.output.find(kTurnedBy);
  ASSERT_NE(yaw, std::string::npos) << r.output;
  // atof reads the number and stops at the degree sign. The printed value is rounded, so the
  // tolerance covers that as well as small differences in the app's float arithmetic.
  EXPECT_NEAR(std::atof(r.output.c_str() + yaw + std::strlen(kTurnedBy)), dragTurn + flingTurn, 0.2)
      << "a drag of " << dragTurn << "° and a fling of " << flingTurn << "°";
}

// The README's back presses: the second leaves the app, which is then paused
// and gets no touch, so the photo at 3 s is not taken and the runner says why.
// Photos are named by the phone's clock: the machine's local time, unless a
// run fixes it so that it repeats.
TEST(RunnerProcess, ThePhonesClockIsTheMachinesUnlessFixed) {
  const TempFolder temp{"clock"};
  const std::string dir = temp.path();
  const std::string common = "--seconds 3.5 --data " + dir + "/data --pictures " + dir + "/pictures";
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // Eight digits, an underscore and the terminating zero take 10 of the 16 bytes.
  char today[16];
  std::strftime(today, sizeof today, "%Y%m%d_", &local);
  const Result machine = RunRunner(common);
  // Only the date is compared on the machine's clock, as the time of day moves on during the run.
  EXPECT_NE(machine.output.find(std::string("/Orolume/") + today), std::string::npos) << machine.output;
  const Result fixed = RunRunner(common + " --clock 2030-12-31T23:00:00");
  // The photo is taken 3 s into the run, so a clock fixed at 23:00:00 names it 230003: the fixed
  // clock starts at the given time and then advances with the run.
  EXPECT_NE(fixed.output.find("/Orolume/20301231_230003_"), std::string::npos) << fixed.output;
}

// The first run stays in the background after the second back press; the second run repeats it
// with a scenario that brings the app back at 3.5 s and takes the photo at 4 s.
TEST(RunnerProcess, AnAppInTheBackgroundGetsNoTouchesUntilTheUserReturns) {
  const TempFolder temp{"away"};
  const std::string dir = temp.path();
  const std::string common = "--back 2.5 --back 2.8 --seconds 5 --data " + dir + "/data --pictures " + dir + "/pictures";
  const Result away = RunRunner(common);
  EXPECT_EQ(away.exitCode, 0) << away.output;
  std::size_t at = 0;
  // The search for the second message starts where the first was found, so the refused press has
  // to be reported after the app has left.
  for (const char* says : {"the app moves to the background",
                           "the app is in the background: the press on the photo button does not reach it"}) {
    at = away.output.find(says, at);
    ASSERT_NE(at, std::string::npos) << says << "\n" << away.output;
  }
  // The consent form is not expected either, since an app that is paused does not go on with its
  // start-up work.
  for (const char* never : {"photo saved", "ads: consent form shows"}) {
    EXPECT_EQ(away.output.find(never), std::string::npos) << never << "\n" << away.output;
  }

  const std::string scenario = dir + "/return.txt";
  std::ofstream(scenario) << "3.5 return\n4 photo\n";
  // --photo none switches off the default photo at 3 s, so the one that is saved can only come
  // from the scenario after the return.
  const Result back = RunRunner(common + " --photo none --scenario " + scenario);
  EXPECT_NE(back.output.find("the app is in front again"), std::string::npos) << back.output;
  EXPECT_NE(back.output.find("photo saved"), std::string::npos) << back.output;
}

// Both ways of quitting end the run there, with what a fixed frame count or
// time would have run still to come: the start-up screen's close button, and
// the back key once an install of the AR service was refused.
TEST(RunnerProcess, AnAppThatQuitsEndsTheRunThere) {
  const TempFolder temp{"quit"};
  const std::string dir = temp.path();
  const std::string closed = dir + "/close.txt";
  std::ofstream(closed) << "0.1 ar unsupported\n1 press Loading/Panel/Button\n";
  struct Case {
    std::string args;
    std::string ends;
  } cases[] = {
      {"--seconds 30 --scenario " + closed, "after 63 frames"},
      {"--frames 1000 --scenario " + std::string(OROLUME_SOURCE_DIR) + "/examples/quit.txt", "after 240 frames"},
  };
  for (const Case& c : cases) {
    // A run that hung would never end; the limit makes it a failure.
    const Result r = RunRunner("--photo none --data " + dir + "/data " + c.args, 60);
    EXPECT_EQ(r.exitCode, 0) << c.args << "\n" << r.output;
    const std::size_t quits = r.output.find("the app quits; the run ends here");
    ASSERT_NE(quits, std::string::npos) << r.output;
    // Searched from the quit message on, so the closing report has to follow it.
    EXPECT_NE(r.output.find(c.ends, quits), std::string::npos) << r.output;
  }
}

// Refusals and states of the Parts that only the phone's answers produce:
// the gallery refusing a save, a poor GPS accuracy, and a tracking loss whose
// reason changes while the banner shows.
TEST(RunnerProcess, EveryRefusalOfThePhoneIsReachable) {
  const TempFolder temp{"refusals"};
  const std::string dir = temp.path();
  const std::string reasons = dir + "/reasons.txt";
  std::ofstream(reasons) << "4 tracking lost motion\n8.5 tracking lost light\n";
  const std::string examples = std::string(OROLUME_SOURCE_DIR) + "/examples/";
  struct Case {
    std::string args;
    std::vector<std::string> says;  // in this order
    // Texts that must be absent from the whole output. Pairs of cases mirror each other: what one
    // storage answer or accuracy must show, another must not.
    std::vector<std::string> never;
  } cases[] = {
      {"--storage denied --seconds 4", {"storage-permission panel opens"}, {"photo saved"}},
      {"--storage ask --seconds 4", {"toast \"尚未允許儲存裝置權限，無法儲存照片\""}, {"photo saved", "storage-permission panel"}},
      {"--storage granted --seconds 4", {"photo saved"}, {"storage-permission panel"}},
      {"--storage denied --seconds 7.5 --scenario " + examples + "storage.txt",
       {"storage-permission panel opens", "the app-details page opens", "the app is in front again", "photo saved"},
       {}},
      {"--accuracy 40 --photo none --seconds 15", {"GPS warning", "tracking banner \"無法取得精確的 GPS 位置\""}, {}},
      {"--accuracy 10 --photo none --seconds 15", {}, {"GPS warning", "tracking banner"}},
      {"--photo none --seconds 10 --scenario " + reasons,
       {"tracking banner \"手機移動速度過快\"", "tracking banner \"畫面太暗，光線不足\""}, {}},
  };
  for (const Case& c : cases) {
    // Gives each case the state of a first start, so that nothing stored after one refusal can
    // change how the next is handled.
    std::filesystem::remove_all(dir + "/data");
    const Result r = RunRunner("--data " + dir + "/data --pictures " + dir + "/pictures " + c.args);
    EXPECT_EQ(r.exitCode, 0) << c.args << "\n" << r.output;
    std::size_t at = 0;
    for (const std::string& says : c.says) {
      at = r.output.find(says, at);
      ASSERT_NE(at, std::string::npos) << c.args << ": " << says << "\n" << r.output;
    }
    for (const std::string& never : c.never) {
      EXPECT_EQ(r.output.find(never), std::string::npos) << c.args << ": " << never << "\n" << r.output;
    }
  }
}

// A drag made while the start-up screen still fades lands on that screen,
// which takes it; the runner says where it went.
TEST(RunnerProcess, ADragOnTheFadingStartUpScreenIsReported) {
  const TempFolder temp{"early-drag"};
  const std::string data = temp.path();
  const Result early = RunRunner("--photo none --drag 700,1200,300,1200,2,0.25 --seconds 3 --data " + data);
  const Result late = RunRunner("--photo none --drag 700,1200,300,1200,3.5,0.25 --seconds 4 --data " + data);
  EXPECT_NE(early.output.find("the drag from (700, 1200) lands on the start-up screen, which takes it"),
            std::string::npos)
      << early.output;
  EXPECT_NE(early.output.find("the view turned by hand 0.0°"), std::string::npos) << early.output;
  EXPECT_EQ(late.output.find("lands on the start-up screen"), std::string::npos) << late.output;
  EXPECT_EQ(late.output.find("the view turned by hand 0.0°"), std::string::npos) << late.output;
}

// A second press on the photo button whose release comes while the first
// photo is being taken is ignored by the button, and the runner says so.
TEST(RunnerProcess, APhotoPressWhileAPhotoIsTakenIsReportedAsIgnored) {
  const TempFolder temp{"photo-twice"};
  const std::string dir = temp.path();
  struct Case {
    const char* second;
    bool ignored;
  } cases[] = {{"3.01", true}, {"3.1", false}};
  for (const Case& c : cases) {
    const std::string scenario = dir + "/twice.txt";
    // Opening the file for writing empties it, so the second case replaces the scenario of the
    // first.
    std::ofstream(scenario) << "3 photo\n" << c.second << " press Photo\n";
    const Result r = RunRunner("--photo none --seconds 4 --data " + dir + "/data --pictures " + dir +
                               "/pictures --scenario " + scenario);
    EXPECT_EQ(r.output.find("the press is ignored") != std::string::npos, c.ignored) << c.second << "\n" << r.output;
    // The count confirms the message: an ignored press must also leave one photo fewer. The
    // wording changes between singular and plural.
    EXPECT_NE(r.output.find(c.ignored ? "1 photo saved" : "2 photos saved"), std::string::npos) << r.output;
  }
}

// A press on a label that is laid out but lies off the screen cannot reach
// it, and the runner says so, as for a label that is not there at all.
TEST(RunnerProcess, APressOnALabelOffTheScreenIsReported) {
  const TempFolder temp{"peak-off"};
  const std::string dir = temp.path();
  const std::string scenario = dir + "/peaks.txt";
  std::ofstream(scenario) << "3.5 peak 0\n4 peak 54\n";
  const Result r = RunRunner("--photo none --seconds 4.5 --data " + dir + "/data --scenario " + scenario);
  // Two different answers for two different causes: peak 0 has no label at all, while peak 54 has
  // one whose place is outside the screen. The text ends at the bracket, so the position itself is
  // not fixed by this test.
  EXPECT_NE(r.output.find("no label of peak 0 to press"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("the label of peak 54 lies off the screen, at ("), std::string::npos) << r.output;
}

// The permission screen as a user meets it: a refusal explained, the
// app-details page, and a return that goes on to the labelled view; a
// refused camera stops there; a new user's screen waits for a tap.
TEST(RunnerProcess, ThePermissionScreenExplainsARefusalAndGoesOnOnceGranted) {
  const std::string examples = std::string(OROLUME_SOURCE_DIR) + "/examples/";
  const TempFolder temp{"permission"};
  const std::string data = temp.path();
  const Result refused = RunRunner("--location denied --photo none --seconds 9 --data " + data + " --scenario " +
                                   examples + "permission.txt");
  EXPECT_EQ(refused.exitCode, 0) << refused.output;
  std::size_t at = 0;
  // The order is the point here: the request, the explanation, the details page, the return, and
  // only then the scene, its peaks and its labels.
  for (const char* says :
       {"the phone asks for android.permission.ACCESS_FINE_LOCATION", "permission screen shows, button \"前往應用程式資訊頁面\"",
        "permission screen \"無法取得位置權限，請前往「應用程式資訊」頁面，並提供位置權限\"", "permission screen \"請稍後...\"",
        "the app-details page opens for package:org.orolume.app", "the app is in front again", "scene Map loads",
        " peaks in sight", "labels inside the screen"}) {
    at = refused.output.find(says, at);
    ASSERT_NE(at, std::string::npos) << says << "\n" << refused.output;
  }
  // Removed so that the next run begins without the answers and settings of this one; the run
  // after the camera's does the same.
  std::filesystem::remove_all(data);

  const Result camera = RunRunner("--camera denied --photo none --seconds 2 --data " + data);
  std::filesystem::remove_all(data);
  EXPECT_EQ(camera.exitCode, 0) << camera.output;
  EXPECT_NE(camera.output.find("permission screen \"無法取得相機權限，請前往「應用程式資訊」頁面，並提供相機權限\""),
            std::string::npos)
      << camera.output;
  EXPECT_EQ(camera.output.find("scene Map loads"), std::string::npos) << camera.output;

  // A new user sees the button but does not tap it in this run, so neither a request nor the scene
  // may follow.
  const Result first = RunRunner("--new-user --photo none --seconds 2 --data " + data);
  EXPECT_NE(first.output.find("permission screen shows, button \"開始使用\""), std::string::npos) << first.output;
  EXPECT_EQ(first.output.find("the phone asks for"), std::string::npos) << "nothing before the tap: " << first.output;
  EXPECT_EQ(first.output.find("scene Map loads"), std::string::npos) << first.output;
}

// The messages fix the order of the flow: the centre tile first, then the form, the consent, the
// SDK's start, the request, and the banner. The height of the loaded banner comes back as
// paddingBottom, which shows that the layout makes room for exactly that much.
TEST(RunnerProcess, TheAdvertShowsWithConsentAndSaysWhyNotWithout) {
  const TempFolder temp{"ads"};
  const std::string data = temp.path();
  const Result allowed = RunRunner("--verbose --photo none --seconds 8 --data " + data);
  // The consent given in the first run must not carry over to the run that refuses it.
  std::filesystem::remove_all(data);
  EXPECT_EQ(allowed.exitCode, 0) << allowed.output;
  std::size_t at = 0;
  for (const char* says : {"tile 4 loaded", "ads: consent form shows", "ads: consent given", "ads: ads SDK initialised",
                           "ads: banner load requested", "ads: banner loaded, 229 px high",
                           "banner advert shows, 229 px high", "paddingBottom 229"}) {
    at = allowed.output.find(says, at);
    ASSERT_NE(at, std::string::npos) << says << "\n" << allowed.output;
  }

  const Result refused = RunRunner("--verbose --ads refuse --photo none --seconds 8 --data " + data);
  EXPECT_EQ(refused.exitCode, 0) << refused.output;
  EXPECT_NE(refused.output.find("ads: consent refused"), std::string::npos) << refused.output;
  EXPECT_NE(refused.output.find("no advert: the user refused consent to ads, so none is requested"), std::string::npos)
      << refused.output;
  // A refusal has to stop the flow before any request goes out, not just hide the banner; with no
  // banner, the space kept at the bottom stays 0.
  EXPECT_EQ(refused.output.find("banner load requested"), std::string::npos) << refused.output;
  EXPECT_NE(refused.output.find("paddingBottom 0"), std::string::npos) << refused.output;
}

// Consent that changes after the flow: withdrawn, the banner goes and the
// SDK's own refresh brings none back; given later, a banner loads.
TEST(RunnerProcess, ConsentChangedLaterIsFollowed) {
  const TempFolder temp{"consent"};
  const std::string dir = temp.path();
  const std::string withdraw = dir + "/withdraw.txt", allow = dir + "/allow.txt";
  std::ofstream(withdraw) << "7 ads refuse\n8 ads refresh\n";
  std::ofstream(allow) << "8 ads allow\n";
  const Result withdrawn = RunRunner("--photo none --seconds 9 --data " + dir + "/a --scenario " + withdraw);
  const std::size_t hidden = withdrawn.output.find("banner advert hidden");
  ASSERT_NE(hidden, std::string::npos) << withdrawn.output;
  // Searched only behind the place where the banner was hidden, since the same messages appear
  // rightly before it.
  EXPECT_EQ(withdrawn.output.find("banner loaded", hidden), std::string::npos) << withdrawn.output;
  EXPECT_EQ(withdrawn.output.find("banner advert shows", hidden), std::string::npos) << withdrawn.output;
  const Result given = RunRunner("--ads refuse --photo none --seconds 14 --data " + dir + "/b --scenario " + allow);
  std::size_t at = 0;
  for (const char* says : {"no advert: the user refused consent", "ads: banner load requested", "banner advert shows"}) {
    at = given.output.find(says, at);
    ASSERT_NE(at, std::string::npos) << says << "\n" << given.output;
  }
}

// The order matches TrackingInfo::Confirm(true): it disarms the warning and closes the panel, the
// next Watch of the banner finds nothing to show and closes it, and the session is reset 0.4 s
// after the press. Closing the panel through its dim mask would leave the warning armed until the
// session tracks again.
TEST(RunnerProcess, TheTrackingExampleWarnsExplainsAndStartsTheSessionOver) {
  const TempFolder temp{"tracking"};
  const std::string data = temp.path();
  const Result r = RunRunner("--photo none --seconds 13 --data " + data + " --scenario " +
                             std::string(OROLUME_SOURCE_DIR) + "/examples/tracking.txt");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  std::size_t at = 0;
  for (const char* says : {"tracking banner \"手機移動速度過快\"", "tracking help panel opens", "tracking help panel closes",
                           "tracking banner closes", "the AR session starts over"}) {
    at = r.output.find(says, at);
    ASSERT_NE(at, std::string::npos) << says << "\n" << r.output;
  }
}

// The settings example: the panel opens from the header, the altitude switch
// goes off, the labels lose their altitudes, and a second run on the same
// data folder starts with it off.
TEST(RunnerProcess, TheSettingsExampleSwitchesTheAltitudesOffForGood) {
  const TempFolder temp{"settings"};
  const std::string data = temp.path();
  const Result r = RunRunner("--photo none --seconds 7 --data " + data + " --scenario " +
                             std::string(OROLUME_SOURCE_DIR) + "/examples/settings.txt");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  std::size_t at = 0;
  for (const char* says : {"altitudes on", "settings panel opens", "setting altitudes off",
                           "settings panel closes", "after "}) {
    at = r.output.find(says, at);
    ASSERT_NE(at, std::string::npos) << says << "\n" << r.output;
  }
  // `at` now stands at the closing report, so this line and the next look only at the labels as
  // they are at the end. Earlier in the run, before the switch, altitudes may be listed.
  EXPECT_NE(r.output.find("name shown", at), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("altitude \"", at), std::string::npos) << "no label writes an altitude: " << r.output;

  // No scenario this time: the altitudes can be off only because the data folder says so.
  const Result again = RunRunner("--photo none --seconds 3 --data " + data);
  std::filesystem::remove_all(data);
  EXPECT_NE(again.output.find("altitudes off"), std::string::npos) << again.output;
  EXPECT_EQ(again.output.find("altitude \""), std::string::npos) << again.output;

  const Result fresh = RunRunner("--photo none --seconds 3 --data " + data);
  EXPECT_NE(fresh.output.find("altitude \""), std::string::npos) << "a fresh phone shows them: " << fresh.output;
}

// The about example: the header's button opens the panel, a tap on its first
// link opens the address that the link shows, and the back key closes it.
TEST(RunnerProcess, TheAboutExampleOpensThePanelAndItsFirstLink) {
  const TempFolder temp{"about"};
  const std::string data = temp.path();
  const Result r = RunRunner("--photo none --seconds 7 --data " + data + " --scenario " +
                             std::string(OROLUME_SOURCE_DIR) + "/examples/about.txt");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  std::size_t at = 0;
  for (const char* says : {"about panel opens", "the phone opens \"https://orolume.example\"", "about panel closes",
                           "after "}) {
    at = r.output.find(says, at);
    ASSERT_NE(at, std::string::npos) << says << "\n" << r.output;
  }
  // The device can refuse an address that it does not accept; the link must not be among those.
  EXPECT_EQ(r.output.find("address refused"), std::string::npos) << r.output;
}

// The README's two scenario examples show what it says they show.
TEST(RunnerProcess, TheReadmeScenariosShowACustomPositionAndAPeaksDetail) {
  const std::string examples = std::string(OROLUME_SOURCE_DIR) + "/examples/";
  const TempFolder temp{"examples"};
  const std::string data = temp.path();
  const Result outside = RunRunner("--lat 35 --lon 139 --photo none --seconds 8 --data " + data + " --scenario " +
                                   examples + "outside.txt");
  EXPECT_EQ(outside.exitCode, 0) << outside.output;
  for (const char* says : {"out-of-range notice opens", "custom-location panel opens", "out-of-range notice closes",
                           "custom position applied: 24.33602 N, 121.24952 E"}) {
    EXPECT_NE(outside.output.find(says), std::string::npos) << says << "\n" << outside.output;
  }
  const std::size_t last = outside.output.rfind(" peaks in sight");
  // The position typed by hand must give a view with peaks. The first count may be zero, as the
  // run starts outside the region, so the last one is read.
  ASSERT_NE(last, std::string::npos) << outside.output;
  // The number stands between the last space before it and the text that was found, so the search
  // goes backwards from there. For "121 peaks in sight" it yields the place of the first digit.
  const std::size_t number = outside.output.rfind(' ', last - 1) + 1;
  EXPECT_GT(std::atoi(outside.output.c_str() + number), 0) << "peaks in sight from the typed position";
  std::filesystem::remove_all(data);

  const Result detail =
      RunRunner("--photo none --seconds 7 --data " + data + " --scenario " + examples + "detail.txt");
  EXPECT_EQ(detail.exitCode, 0) << detail.output;
  for (const char* says : {"detail panel shows \"青湖尖\", \"海拔 3455m\", \"距離 16.400km\"",
                           "Android toast \"已將「青湖尖」複製到剪貼簿\"", "clipboard holds \"青湖尖\"",
                           "Android toast \"已將座標複製到剪貼簿\""}) {
    EXPECT_NE(detail.output.find(says), std::string::npos) << says << "\n" << detail.output;
  }
}

// The README's adjuster examples: a distance of 20 km thins the labels, a
// viewpoint 100 m higher sees more peaks, and a frozen view keeps its frame
// while the phone turns away.
TEST(RunnerProcess, TheReadmeAdjusterScenariosShowTheirEffect) {
  const std::string examples = std::string(OROLUME_SOURCE_DIR) + "/examples/";
  const TempFolder temp{"adjusters"};
  const std::string data = temp.path();
  // Starts on an empty data folder, so that an adjustment from one run cannot be stored and alter
  // the next.
  const auto run = [&](const std::string& args) {
    std::filesystem::remove_all(data);
    return RunRunner("--photo none --heading 180 " + args + " --data " + data);
  };
  // Reads the number that ends just before `end`, where the searched text begins with its space.
  // The text must have been found: the callers pass the result of the search straight in.
  const auto number = [](const std::string& text, std::size_t end) {
    return std::atof(text.c_str() + text.rfind(' ', end - 1) + 1);
  };
  const Result plain = run("--seconds 7");
  const Result near = run("--seconds 7 --scenario " + examples + "distance.txt");
  ASSERT_NE(near.output.find("viewing distance 20.0"), std::string::npos) << near.output;
  EXPECT_LT(number(near.output, near.output.rfind(" labels inside the screen")),
            number(plain.output, plain.output.rfind(" labels inside the screen")));
  const Result raised = run("--seconds 6 --scenario " + examples + "raise.txt");
  const std::size_t offset = raised.output.find("height offset ");
  ASSERT_NE(offset, std::string::npos) << raised.output;
  // 14 is the length of "height offset ". The value comes from a ruler dragged by the scenario,
  // hence the tolerance of 5 m.
  EXPECT_NEAR(std::atof(raised.output.c_str() + offset + 14), 100, 5);
  EXPECT_GT(number(raised.output, raised.output.rfind(" peaks in sight")),
            number(plain.output, plain.output.find(" peaks in sight")));
  // Not made with `run`, which would add --heading 180: this case expects the strip to stay at
  // heading 0 while the phone turns.
  const Result frozen = RunRunner("--photo none --seconds 6 --data " + data + " --scenario " + examples + "freeze.txt");
  EXPECT_NE(frozen.output.find("view frozen"), std::string::npos) << frozen.output;
  EXPECT_NE(frozen.output.find("compass strip heading 0°"), std::string::npos)
      << "the held attitude, though the phone turned to 120";
}

// Names from the catalogue reach the terminal without their escape
// sequences; a world folder of the generated tiles and a doctored catalogue.
TEST(RunnerProcess, CatalogueTextReachesTheTerminalWithoutControlCharacters) {
  namespace fs = std::filesystem;
  const TempFolder temp{"escapes"};
  const fs::path world = temp.path();
  const fs::path generated = fs::path(OROLUME_BINARY_DIR) / "world";
  for (const auto& entry : fs::directory_iterator(generated)) {
    // Links instead of copies, and only for the tiles: the catalogue is written anew below, and a
    // link would let that change the generated one.
    if (entry.path().extension() == ".bin") fs::create_symlink(entry.path(), world / entry.path().filename());
  }
  {
    std::ifstream in(generated / "peaks.csv");
    std::ofstream out(world / "peaks.csv");
    std::string line;
    std::getline(in, line);
    // The heading stays as it was, so that the file is still recognised as a catalogue.
    out << line << "\n";
    while (std::getline(in, line)) out << "\x1b[31m\xc2\x9b" << line << "\n";
  }
  const Result r = RunRunner(std::string(kSmallPhone) + " --photo none --seconds 3 --data " + (world / "data").string() +
                             " --world " + world.string());
  // Proves that the altered text did reach the output, with just its ESC removed. Otherwise the
  // loop below could pass on a run that printed no names.
  EXPECT_NE(r.output.find("[31m"), std::string::npos) << "the names, or the error quoting one, are shown: " << r.output;
  for (std::size_t i = 0; i < r.output.size(); ++i) {
    // char may be signed, in which case bytes from 0x80 up would be negative and count as below
    // 0x20.
    const auto c = static_cast<unsigned char>(r.output[i]);
    // In UTF-8 the controls U+0080 to U+009F are 0xC2 and a byte from 0x80 to 0x9F. A second byte
    // of 0xA0 or more is a printable character, such as the "°" in the report.
    const bool c1 = c == 0xC2 && i + 1 < r.output.size() && static_cast<unsigned char>(r.output[i + 1]) < 0xA0;
    // A line end is the only control character allowed. The message shows the text from up to 40
    // bytes before the find, with care not to start before the output does.
    ASSERT_FALSE((c < 0x20 && c != '\n') || c == 0x7F || c1) << "a control character at " << i << ": "
                                                              << r.output.substr(i > 40 ? i - 40 : 0, 80);
  }
}

// Without its catalogue the run names no peaks, says why, and fails.
TEST(RunnerProcess, ACatalogueThatDidNotLoadIsReportedAndFailsTheRun) {
  namespace fs = std::filesystem;
  const TempFolder temp{"no-catalogue"};
  const fs::path world = temp.path();
  fs::create_directories(world / "empty");
  fs::create_directories(world / "bad");
  std::ofstream(world / "bad" / "peaks.csv") << "not,a,catalogue\n";
  struct Case {
    std::string world;
    std::string says;
  } cases[] = {
      {(world / "missing").string(), "catalogue not loaded: " + (world / "missing").string()},
      {(world / "empty").string(), "catalogue not loaded: " + (world / "empty" / "peaks.csv").string()},
      {(world / "bad").string(), "catalogue not loaded: " + (world / "bad" / "peaks.csv").string()},
  };
  for (const Case& c : cases) {
    const Result r = RunRunner(std::string(kSmallPhone) + " --photo none --frames 6 --data " + (world / "data").string() +
                               " --world " + c.world);
    // The options were acceptable, so the run starts and only its result is a failure: 1 and not
    // 2.
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find(" peaks\n"), std::string::npos) << "no count of empty slots: " << r.output;
  }
}

// What the runner prints is what a person needs to follow the run: lines
// stamped in seconds, numbers rounded to what they mean, each list once and
// then its changes, what each angle is, and a closing summary; the
// developer's figures only when asked for.
TEST(RunnerProcess, TheOutputReadsFromTopToBottom) {
  namespace fs = std::filesystem;
  const TempFolder temp{"readable"};
  const fs::path dir = temp.path();
  fs::create_directories(dir / "world");
  for (const auto& entry : fs::directory_iterator(fs::path(OROLUME_BINARY_DIR) / "world")) {
    // The world is complete but for tile 8. One case uses it and expects the error and the empty
    // cell; the others run on the runner's own world.
    if (entry.path().filename() != "tile_8.bin") fs::create_symlink(entry.path(), dir / "world" / entry.path().filename());
  }
  const std::string examples = std::string(OROLUME_SOURCE_DIR) + "/examples/";
  const std::string typo = (dir / "typo.txt").string();
  // Opens the panel for a custom position, types a latitude that is no number and confirms, to
  // bring up the panel's error text.
  std::ofstream(typo) << "4 press OutOfRange/Notice/TextPanel/Button\n4.6 press LatitudeInput\n4.9 type x\n"
                         "5.8 press GPSInfo/Panel/Confirm\n";
  struct Case {
    std::string args;
    std::vector<std::string> says;  // in this order
    std::vector<std::string> never;
  } cases[] = {
      {"--lat 35 --lon 139 --seconds 7 --photo none --scenario " + typo,
       {"custom-location panel opens", "custom-location panel says \"座標格式錯誤\""}, {}},
      {"--seconds 8",
       {"   0.07 s  scene Map loads", "settings: font size 60, shading 1 (shaded)", "contrast on", " peaks in sight\n",
        "photo saved", "labels inside the screen, 4 placed beyond its edges",
        "the view turned by hand 0.0°, tilted by hand 0.0°", "compass strip heading 0°",
        "summary: the app is in front; 6 labels inside the screen; 1 photo saved; exit code 0\n"},
       {"dpiScale", "E-0", "frame "}},
      {"--verbose --photo none --seconds 3", {"frame 4: scene Map loads", "viewer at scene (", "dpiScale"}, {}},
      {"--photo none --drag 700,1200,300,1200,3.5,0.25", {"before the drag:"}, {"drag hint gone"}},
      {"--camera denied --photo none --seconds 2",
       {"the app is still on the permission screen", "summary: the app is in front; 0 labels"},
       {"centre tile", "compass strip heading"}},
      {"--photo none --seconds 3 --world " + (dir / "world").string(),
       {"error: tile 8: ", "tile 8 is missing or damaged; its cell stays empty"}, {"tile 8 loaded"}},
      {"--photo none --seconds 7 --scenario " + examples + "detail.txt",
       {"detail panel opens", "peak selected: 180 青湖尖"}, {}},
      {"--heading 180 --seconds 7 --photo none --scenario " + examples + "distance.txt",
       {"121 peaks in sight\n", "viewing distance 20.0 km", " peaks in sight: 0 more, 6 fewer"}, {"20.00"}},
      {"--lat 35 --lon 139 --seconds 8 --photo none --scenario " + examples + "outside.txt",
       {"custom position applied", "\"  1317m\", custom position", "viewer at 1318 m"}, {}},
  };
  for (const Case& c : cases) {
    // Only the data folder is cleared; the pictures may pile up, since the count in the summary is
    // that of the run.
    fs::remove_all(dir / "data");
    const Result r = RunRunner("--data " + (dir / "data").string() + " --pictures " + (dir / "pictures").string() +
                               " " + c.args);
    std::size_t at = 0;
    for (const std::string& says : c.says) {
      at = r.output.find(says, at);
      ASSERT_NE(at, std::string::npos) << c.args << ": " << says << "\n" << r.output;
    }
    for (const std::string& never : c.never) {
      EXPECT_EQ(r.output.find(never), std::string::npos) << c.args << ": " << never << "\n" << r.output;
    }
  }
  const Result distance = RunRunner("--heading 180 --seconds 7 --photo none --data " + (dir / "data").string() +
                                    " --scenario " + examples + "distance.txt");
  // A cap on the length of the whole report. It would be passed if the list of peaks or labels
  // were printed again at each step of the ruler instead of only its changes.
  EXPECT_LT(std::count(distance.output.begin(), distance.output.end(), '\n'), 120) << distance.output;
}

// The safe area starts 100 px above the bottom and is 2100 px high, which leaves 2340 - 100 - 2100
// = 140 at the top. Its centre lies (100 - 140) / 2 = 20 px below the screen's, hence the offset
// of -20. The density scale is 192 / 96 = 2.
TEST(RunnerProcess, PrintsTheHubMetrics) {
  const TempFolder temp{"runner"};
  const std::string data = temp.path();
  const Result r = RunRunner("--verbose --dpi 192 --safe-area 0,100,1080,2100 --frames 6 --data " + data);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("after 6 frames"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("dpiScale 2\n"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("paddingTop 140, realPaddingBottom 100"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("innerHeight 2100, innerOffset -20"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace orolume::app

namespace orolume::app {
namespace {

// The first case is one good file with the kinds of events in use, among them a comment, an empty
// line, a CR and trailing spaces. Each of the others holds one bad line. The number in a message
// counts lines of the file from 1, so "0 back" followed by "1 jump" is reported as :2:.
TEST(RunnerScenario, ReadsEventsAndNamesTheBadLine) {
  const TempFolder temp{"scenario"};
  const std::string path = temp / "scenario";
  struct Case {
    std::string text;
    std::string says;  // empty: accepted
  } cases[] = {
      {"# comment only\n\n0.3 ar 5\n2 back\n3 tap 10 20  # a tap\n4 drag 1 2 3 4 0.2\n5 gps off\n6 fix 23.5 121 10\n"
       "7 pose 200 -10 90\n8 noise 3\n9 focus off\n10 clipboard 23.5, 121  \n11 type 24.5\r\n12 key enter\n"
       "13 press GPSInfo/Confirm\n14 peak 12\n15 clipboard\n16 slide HeightBar 0 -120 0.5\n"
       "17 permission location never\n18 return\n19 tracking lost motion\n20 tracking ok\n21 tracking lost 7\n"
       "22 fps 20\n23 fingers 3 540 1170 0.3\n24 ads refuse\n25 ads fail 3\n26 ads refresh\n27 ads fail\n",
       ""},
      {"1 ads\n", ":1: ads takes allow, refuse, error, fail"},
      {"1 ads maybe\n", ":1: ads takes allow"},
      {"1 ads fail 100\n", ":1: ads takes allow"},
      {"1 ads allow 3\n", ":1: ads takes allow"},
      {"soon back\n", ":1: a line starts with its time"},
      {"1\n", ":1: the event is missing"},
      {"0 back\n1 jump\n", ":2: unknown event 'jump'"},
      {"1 tap 10\n", ":1: tap takes 2 numbers"},
      {"1 ar 9\n", ":1: an AR state is a whole number"},
      {"1 gps maybe\n", ":1: gps takes on or off"},
      {"1 focus\n", ":1: focus takes on or off"},
      {"1 pose 10 0\n", ":1: pose takes 3 numbers"},
      {"1 pose 10 0 1e39\n", ":1: a pose's heading, pitch and roll are from -360 to 360 degrees"},
      {"1 noise -1\n", ":1: the compass noise is from 0 to 45 degrees"},
      {"1 type\n", ":1: type takes the text to type"},
      {"1 clipboard " + std::string(1001, 'x') + "\n", ":1: clipboard takes at most 1000 bytes of text"},
      {"1 key tab\n", ":1: key takes enter or backspace"},
      {"1 press\n", ":1: press takes the name of the object to tap"},
      {"1 press a b\n", ":1: press takes the name"},
      {"1 peak 2.5\n", ":1: a peak is named by its whole-number id"},
      {"1 peak -1\n", ":1: a peak is named"},
      {"1 slide\n", ":1: slide takes the name of the object, DX, DY and S"},
      {"1 slide Ruler 10 0\n", ":1: slide takes 3 numbers"},
      {"1 slide Ruler 1e9 0 1\n", ":1: a slide moves at most 8192 px each way"},
      {"1 slide Ruler 10 0 0\n", ":1: a slide lasts more than 0 s and at most 600 s"},
      {"1 drag 1 2 3 4 0\n", ":1: a drag lasts more than 0 s"},
      {"1 fix 23 x 0\n", ":1: not a number: 'x'"},
      {"1 permission storage granted\n", ":1: permission takes camera, location or coarse, then granted"},
      {"1 permission camera maybe\n", ":1: permission takes camera"},
      {"1 permission camera\n", ":1: permission takes camera"},
      {"1 return 5\n", ":1: return takes 0 numbers"},
      {"1 tracking lost\n", ":1: tracking takes ok, or lost and a reason"},
      {"1 tracking lost 8\n", ":1: tracking takes ok"},
      {"1 tracking lost dark\n", ":1: tracking takes ok"},
      {"1 tracking ok 3\n", ":1: tracking takes ok"},
      {"1 fps 0\n", ":1: fps takes frames per second from 1 to 60"},
      {"1 fps 61\n", ":1: fps takes frames per second"},
      {"1 fps\n", ":1: fps takes 1 number"},
      {"1 fingers 3 540 1170\n", ":1: fingers takes 4 numbers"},
      {"1 fingers 0 540 1170 0.3\n", ":1: fingers takes a whole number of fingers from 1 to 10"},
      {"1 fingers 11 540 1170 0.3\n", ":1: fingers takes a whole number"},
      {"1 fingers 2.5 540 1170 0.3\n", ":1: fingers takes a whole number"},
      {"1 fingers 3 540 2341 0.3\n", ":1: a touch lies on the screen, X from 0 to 1080 and Y from 0 to 2340"},
      {"1 fingers 3 540 1170 0\n", ":1: a touch lasts more than 0 s and at most 600 s"},
      // Events that could not take effect.
      {"1e300 back\n", ":1: a line starts with its time in seconds from 0 to 86400, got '1e300'"},
      {"86401 photo\n", ":1: a line starts with its time"},
      {"1 tap 1081 20\n", ":1: a tap lies on the screen, X from 0 to 1080 and Y from 0 to 2340"},
      {"1 tap 10 -1\n", ":1: a tap lies on the screen"},
      {"1 drag 1 2 3 2341 0.2\n", ":1: a drag lies on the screen"},
      {"1 drag -5 2 3 4 0.2\n", ":1: a drag lies on the screen"},
      {"1 drag 1 2 3 4 1e12\n", ":1: a drag lasts more than 0 s and at most 600 s"},
      {"1 fix 1e39 121 0\n", ":1: a fix's latitude is from -90 to 90 degrees"},
      {"1 fix 90.5 121 0\n", ":1: a fix's latitude"},
      {"1 fix 23 -181 0\n", ":1: a fix's longitude is from -180 to 180 degrees"},
      {"1 fix 23 121 1e39\n", ":1: a fix's altitude is from -1000 to 10000 m"},
      {"1 fix 23 121 inf\n", ":1: not a number: 'inf'"},
      {"1 fix 23 121 0 0\n", ":1: a fix's accuracy is above 0 and at most 10000 m"},
      {"1 fix 23 121 0 5 6\n", ":1: fix takes 3 or 4 numbers"},
      {"1 fix 23 121\n", ":1: fix takes 3 or 4 numbers"},
      {"1 storage never\n", ":1: storage takes granted, denied or ask"},
      // What a message quotes is short and shows no control characters.
      {"0 back\n1 tap " + std::string(1 << 20, '7') + "x 5\n", ":2: not a number: '" + std::string(40, '7') + "…'"},
      {"1 jump\x1b[2J\n", ":1: unknown event 'jump[2J'"},
      {"1 back\n\xEF\xBB\xBF" "2 back\n", ":2: a line starts with its time"},  // a mark only at the start
  };
  for (const Case& c : cases) {
    {
      std::ofstream out(path);
      out << c.text;
    }
    // Starts empty for each case, which the last check of the loop relies on.
    std::vector<ScenarioEvent> events;
    const auto error = ReadScenario(path, events, 1080, 2340);
    if (c.says.empty()) {
      EXPECT_FALSE(error) << *error;
      // The times run from 0.3 and 2 up to 27, one event each; the comment and the empty line add
      // none. The size must be right before the events are read by index.
      ASSERT_EQ(events.size(), 27u);
      EXPECT_EQ(events[0].kind, "ar");
      EXPECT_EQ(events[4].kind, "gps");
      EXPECT_FALSE(events[4].on);
      EXPECT_EQ(events[5].args, (std::vector<double>{23.5, 121, 10}));
      EXPECT_EQ(events[6].args, (std::vector<double>{200, -10, 90}));
      EXPECT_EQ(events[8].kind, "focus");
      EXPECT_FALSE(events[8].on);
      // Text taken over by `clipboard` keeps its trailing spaces, so that the app's own trimming
      // can be tested with it.
      EXPECT_EQ(events[9].text, "23.5, 121  ") << "the rest of the line, as copied";
      EXPECT_EQ(events[10].text, "24.5") << "without the line's CR";
      EXPECT_EQ(events[11].text, "enter");
      EXPECT_EQ(events[12].text, "GPSInfo/Confirm");
      EXPECT_EQ(events[13].args, std::vector<double>{12});
      EXPECT_EQ(events[14].text, "") << "an empty clipboard";
      EXPECT_EQ(events[15].text, "HeightBar");
      EXPECT_EQ(events[15].args, (std::vector<double>{0, -120, 0.5}));
      // The short name in the file becomes Android's name of the permission, and the answer is
      // stored as the number of its enum value, since `args` holds only doubles.
      EXPECT_EQ(events[16].text, "android.permission.ACCESS_FINE_LOCATION");
      EXPECT_EQ(events[16].args,
                std::vector<double>{static_cast<double>(platform::device::PermissionAnswer::DeniedForGood)});
      EXPECT_EQ(events[17].kind, "return");
      // A reason may be given as a word or as its number: "motion" becomes 5, while the 7 two
      // events later stays as written. 0 stands for "ok", so a lost session needs a reason other
      // than 0.
      EXPECT_EQ(events[18].args, std::vector<double>{5}) << "excessive motion";
      EXPECT_EQ(events[19].args, std::vector<double>{0}) << "tracking again";
      EXPECT_EQ(events[20].args, std::vector<double>{7});
      EXPECT_EQ(events[21].args, std::vector<double>{20});
      EXPECT_EQ(events[22].args, (std::vector<double>{3, 540, 1170, 0.3}));
      EXPECT_EQ(events[23].text, "refuse");
      EXPECT_EQ(events[24].text, "fail");
      EXPECT_EQ(events[24].args, std::vector<double>{3});
      EXPECT_EQ(events[25].text, "refresh");
      EXPECT_EQ(events[26].args, std::vector<double>{0}) << "a failure of code 0 unless given";
    } else {
      // The text is cut for the failure message because one case is a megabyte long.
      ASSERT_TRUE(error) << c.text.substr(0, 80);
      EXPECT_NE(error->find(c.says), std::string::npos) << *error;
      // The limit includes the file's path, and it holds for the token of a megabyte too, of which
      // only 40 characters are quoted.
      EXPECT_LT(error->size(), 200u) << *error;
      // Holds also when good lines come before the bad one, as in "0 back" and "1 jump": the
      // events are handed over only once the whole file has been read.
      EXPECT_TRUE(events.empty()) << "a bad file adds no events";
    }
  }
}

// A byte-order mark at the start of the file, as some editors write, is read
// past.
TEST(RunnerScenario, AByteOrderMarkAtTheStartIsReadPast) {
  const TempFolder temp{"bom-scenario"};
  const std::string path = temp / "bom-scenario";
  // The literal is split because "\xBF1" would be read as a single hex escape. Left in place, the
  // mark would make the first line start with something that is not a time.
  std::ofstream(path) << "\xEF\xBB\xBF" "1 back\n2 photo\n";
  std::vector<ScenarioEvent> events;
  const auto error = ReadScenario(path, events, 1080, 2340);
  ASSERT_FALSE(error) << *error;
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, "back");
  EXPECT_EQ(events[0].seconds, 1);
}

// A folder or a device opens as a stream as well, and reads as nothing or
// without end.
TEST(RunnerScenario, OnlyARegularFileOfAFewMiBIsRead) {
  const TempFolder temp{"big-scenario"};
  const std::string big = temp / "big-scenario";
  {
    std::ofstream out(big);
    // 17 bytes × 300,000 lines are 5,100,000, above the limit of 4,194,304. Each line is a valid
    // event, so only the size can be the reason for the refusal.
    for (int i = 0; i < 300'000; ++i) out << "1 back # padding\n";  // 5.1 MB
  }
  // /dev/null would pass for an empty scenario and /dev/zero would be read without end, so the
  // kind of file has to be checked before its content.
  struct Case {
    std::string path;
    std::string says;
  } cases[] = {
      {"/nonexistent/scenario.txt", "--scenario: /nonexistent/scenario.txt: cannot be opened"},
      {std::filesystem::temp_directory_path().string(), "is a folder, not a scenario file"},
      {"/dev/zero", "--scenario: /dev/zero: is not a regular file"},
      {"/dev/null", "is not a regular file"},
      {big, "is larger than 4 MiB"},
  };
  for (const Case& c : cases) {
    std::vector<ScenarioEvent> events;
    const auto error = ReadScenario(c.path, events, 1080, 2340);
    ASSERT_TRUE(error) << c.path;
    EXPECT_NE(error->find(c.says), std::string::npos) << *error;
  }
}

// Taps are checked against the screen the options end up with, whatever
// their order.
TEST(RunnerScenario, TapsAreCheckedAgainstTheScreenOfTheOptions) {
  const TempFolder temp{"tap-scenario"};
  const std::string path = temp / "tap-scenario";
  // 1500 lies beyond the default width of 1080 but on a screen 2340 wide.
  std::ofstream(path) << "1 tap 1500 100\n";
  Options wide;
  // The scenario comes before the size on purpose: its taps can be checked only after all options
  // have been read.
  EXPECT_FALSE(ParseOptions({"--scenario", path, "--width", "2340", "--height", "1080"}, wide));
  ASSERT_EQ(wide.scenario.size(), 1u);
  Options narrow;
  const auto error = ParseOptions({"--scenario", path}, narrow);
  ASSERT_TRUE(error);
  // The same file is refused on the default screen, and the error carries the file's path and line
  // through ParseOptions.
  EXPECT_NE(error->find(path + ":1: a tap lies on the screen"), std::string::npos) << *error;
}

}  // namespace
}  // namespace orolume::app
