/*
 * Drives the panel for a typed position on a simulated phone and follows that position from the
 * input fields to the map and the stored settings. Phone writes the settings, resets the statics
 * and, in Boot, builds the scene; StartView also waits for the location start and the first tile.
 * A confirm changes the GPSInfo statics and the store, and reaches the map at once or with the
 * first tile, depending on Loading::loadMapStep. The settings store and the statics belong to the
 * process, so GPSInfoTest keeps one Phone alive at a time.
 */
#include "view/geo/GPSInfo.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame/SettingSwitch.h"
#include "frame/UI.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/device/Device.h"
#include "platform/services/settings.h"
#include "platform/ui/controls.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "scenes/Builder.h"
#include "scenes/GPSInfoOutOfRangeAndGPSButtonTrees.h"
#include "startup/Loading.h"
#include "tests/support/TempFolder.h"
#include "view/geo/GPS.h"
#include "view/geo/Map.h"
#include "view/geo/OutOfRange.h"

namespace orolume {
namespace {

using namespace platform;
namespace fs = std::filesystem;

// Floats widened to double, which are not the same numbers as the double literals 23.47009 and
// 120.95732. A position parsed from the default texts therefore differs slightly from these
// constants, and the creation cases tell the two apart.
const double kDefaultLatitude = static_cast<double>(23.47009f);
const double kDefaultLongitude = static_cast<double>(120.95732f);
// The fix of the simulated phone, inside the covered region.
constexpr float kFixLatitude = 23.5f;
constexpr float kFixLongitude = 121.0f;

// What the store holds before the scene wakes: integers and texts by key.
struct Stored {
  std::map<std::string, int> ints;
  std::map<std::string, std::string> texts;
};

// One scene around the panel: the hub, a canvas with the main view's button,
// the panel and the notice, the location service with its terrain world on
// small tiles, and a bare start-up screen that runs the start-up road (GPS
// start, first load, custom position at the centre tile).
class Phone {
 public:
  // Prepares the folder and the statics but builds no scene. With nothing to store, the store is
  // not touched, so a second Phone on the same folder finds what the first one left there.
  explicit Phone(const std::string& folder, const Stored& stored = {}) {
    device.app.dataFolder = folder;
    device.location.SetFix(kFixLatitude, kFixLongitude, 0, 5, 8);
    if (!stored.ints.empty() || !stored.texts.empty()) {
      EXPECT_TRUE(PlayerPrefs::Open(folder)) << PlayerPrefs::LastError();
      for (const auto& [key, value] : stored.ints) PlayerPrefs::SetInt(key, value);
      for (const auto& [key, value] : stored.texts) PlayerPrefs::SetString(key, value);
      // Closed again so that the scene starts from the file's contents and not from a store left
      // open by the test.
      PlayerPrefs::Close();
    }
    // Statics live for the process; a phone starts from their initial values.
    GPSInfo::open = GPSInfo::custom = false;
    GPSInfo::latitude = kDefaultLatitude;
    GPSInfo::longitude = kDefaultLongitude;
    GPS::alreadySuccess = GPS::custom = false;
    Loading::open = true;
    // 0 means that no load has begun, 1 that the first load is running, and 2 that the first tile
    // is in place.
    Loading::loadMapStep = 0;
    OutOfRange::open = false;
  }
  // Runs before the members are destroyed, so the store closes while the engine and the device
  // still exist.
  ~Phone() { PlayerPrefs::Close(); }

  void Boot() {
    // Eighteen scenes named 1 to 18, each holding a single node, serve as the small tiles. The
    // lambda copies n because it runs after the loop has moved on.
    for (int n = 1; n <= 18; ++n) {
      SceneManager::Register(std::to_string(n), [n](Scene&) { scenes::Node(std::to_string(n)); });
    }
    // The function keeps this and fills the pointers below when the scene is built, so they are
    // null until Boot, and the Phone must stay at its address.
    SceneManager::Register("CustomTest", [this](Scene&) {
      scenes::Node("UI")->AddComponent<UI>();
      GameObject* world = scenes::Node("Map");
      map = world->AddComponent<Map>();
      map->emptyTerrain = scenes::Inactive(scenes::Node("EmptyTerrain", world));
      gps = scenes::Node("GPS")->AddComponent<GPS>();
      gps->map = map;
      // Map and GPS refer to each other, so the second link can only be set once both exist.
      map->gps = gps;
      loading = scenes::Node("Loading")->AddComponent<Loading>();
      loading->gps = gps;
      GameObject* canvas = scenes::Panel("Canvas");
      canvas->AddComponent<Canvas>();
      // The panel is made before its button, so the button comes first: under it.
      GameObject* view = scenes::Panel("View", canvas);
      // Built before the panel exists, so its link to the panel is set afterwards; the same goes
      // for the button below.
      notice = scenes::BuildOutOfRangeTree(canvas, nullptr);
      info = scenes::BuildGPSInfoTree(canvas, gps, loading);
      notice->gpsInfo = info;
      gpsButton = scenes::BuildGPSButtonTree(view, nullptr);
      gpsButton->gpsInfo = info;
      gps->outOfRange = notice;
    });
    engine.Boot("CustomTest");
  }

  // The start-up road to a successful start, with the first tile in place.
  void StartView() {
    // ASSERT only works in functions that return nothing, and a failure here leaves StartView but
    // not the test that called it.
    Boot();
    engine.Advance(2.5);
    ASSERT_TRUE(GPS::alreadySuccess);
    ASSERT_EQ(Loading::loadMapStep, 2);
  }

  // Sets the texts directly, without focus or keyboard. They are judged at the confirm, not here.
  void Fill(const std::string& latitude, const std::string& longitude) {
    info->latitudeInput->SetText(latitude);
    info->longitudeInput->SetText(longitude);
  }
  // The user flips the switch.
  void Toggle(bool on) {
    // Switch flips the current state, hence the check first: a call for the state already shown
    // does nothing. The false lets the panel hear of the change, so the fields are enabled or
    // disabled with it.
    if (info->settingSwitch->on != on) info->settingSwitch->Switch(false);
  }
  // The switch shows `on` without telling the panel.
  void SetSwitch(bool on) {
    // The true keeps the flip silent. Tests use it to put the switch in the wrong position, so
    // that only the panel's own opening can correct it.
    if (info->settingSwitch->on != on) info->settingSwitch->Switch(true);
  }
  bool SwitchShown() const { return info->settingSwitch->gameObject()->activeSelf(); }
  bool MessageShown() const { return info->message->gameObject()->activeSelf(); }
  // In screen pixels, so the result can go straight to TapAt.
  Vector2 Centre(const Component* c) const {
    return static_cast<RectTransform*>(c->transform())->ScreenRect().center();
  }
  double Now() const { return static_cast<double>(engine.nanos()) / 1e9; }
  // The time after the tap lets the press and the release both pass through the frames before the
  // test goes on.
  void TapAt(Vector2 point) {
    device.Tap(Now(), 0, point);
    engine.Advance(0.2);
  }

  device::Device device;
  Engine engine{device};
  Map* map = nullptr;
  GPS* gps = nullptr;
  Loading* loading = nullptr;
  GPSInfo* info = nullptr;
  OutOfRange* notice = nullptr;
  GPSButton* gpsButton = nullptr;
};

class GPSInfoTest : public ::testing::Test {
 protected:
  // The store is closed a second time because Text and Int open it on their own; after the kill
  // test there is no Phone in this process whose destructor would do it.
  ~GPSInfoTest() override {
    phone.reset();
    PlayerPrefs::Close();
  }

  Phone& Make(const Stored& stored = {}) {
    // The old phone must go first. In a plain assignment the new one would be built while the old
    // still lives, and the old destructor would then close the store under the new phone.
    phone.reset();
    phone = std::make_unique<Phone>(folder, stored);
    return *phone;
  }

  // What the file holds, read through a fresh open.
  std::optional<std::string> Text(const std::string& key) {
    // Closing and opening again makes the answer come from the file and not from values in memory.
    // The store is left open, so a scene that is still running can go on using it.
    PlayerPrefs::Close();
    EXPECT_TRUE(PlayerPrefs::Open(folder));
    // Keeps a missing key apart from a stored empty text.
    if (!PlayerPrefs::HasKey(key)) return std::nullopt;
    return PlayerPrefs::GetString(key, "");
  }
  std::optional<int> Int(const std::string& key) {
    PlayerPrefs::Close();
    EXPECT_TRUE(PlayerPrefs::Open(folder));
    if (!PlayerPrefs::HasKey(key)) return std::nullopt;
    return PlayerPrefs::GetInt(key, -100);
  }

  // Members are destroyed in reverse order, so the phone is gone before the temporary folder it
  // writes to.
  testing::TempFolder temp{"gpsinfo"};
  const std::string folder = temp.path();
  std::unique_ptr<Phone> phone;
};

// ---- validation -------------------------------------------------------------

TEST_F(GPSInfoTest, EachRefusedConfirmShowsItsMessageATenthOfASecondLaterAndKeepsThePosition) {
  Phone& p = Make();
  p.device.location.enabledByUser = false;  // no start, no load: only the panel acts
  p.Boot();
  p.engine.Frame();
  p.info->Open(false);
  p.engine.Advance(0.4);
  // What creation read from the default texts.
  const double latitude = GPSInfo::latitude, longitude = GPSInfo::longitude;
  // The rows follow the order of the checks. Empty fields come first, so an empty latitude beside
  // "abc" asks for the latitude and does not complain about the format. Then come format and the
  // limits of 90 and 180, which share one message, and last the covered region.
  struct Case {
    const char* latitude;
    const char* longitude;
    const char* message;
  } cases[] = {
      {"", "", "請輸入緯度和經度"},
      {"", "121", "請輸入緯度"},
      {"23.5", "", "請輸入經度"},
      {"", "abc", "請輸入緯度"},
      {"abc", "", "請輸入經度"},
      {"24,5", "121", "座標格式錯誤"},
      {" 23.5", "121", "座標格式錯誤"},
      {"91", "121", "座標格式錯誤"},
      {"23.5", "181", "座標格式錯誤"},
      {"35", "139", "座標超出使用範圍"},
      {"-90", "180", "座標超出使用範圍"},  // within both ranges, outside the region
  };
  for (const Case& c : cases) {
    p.Fill(c.latitude, c.longitude);
    p.info->Confirm();
    EXPECT_EQ(p.info->message->text, c.message) << c.latitude << ", " << c.longitude;
    // From the second row on, the previous message was still showing, so this also proves that a
    // confirm hides the old one at once.
    EXPECT_FALSE(p.MessageShown()) << c.latitude << ", " << c.longitude;
    p.engine.Advance(0.07);  // whole frames: 0.083 s
    EXPECT_FALSE(p.MessageShown()) << c.latitude << ", " << c.longitude;
    // Two more whole frames bring the time to about 0.117 s, past the tenth of a second.
    p.engine.Advance(0.03);
    EXPECT_TRUE(p.MessageShown()) << c.latitude << ", " << c.longitude;
    EXPECT_TRUE(GPSInfo::open) << c.latitude << ", " << c.longitude;
    EXPECT_FALSE(GPSInfo::custom);
    EXPECT_EQ(GPSInfo::latitude, latitude);
    EXPECT_EQ(GPSInfo::longitude, longitude);
  }
  // No refused confirm may have started the first load.
  EXPECT_EQ(Loading::loadMapStep, 0);
  EXPECT_EQ(Int("custom"), std::nullopt) << "nothing stored";

  p.Fill("23.5", "121");
  p.info->Confirm();
  EXPECT_EQ(p.info->message->text, "");
  EXPECT_FALSE(p.MessageShown()) << "the next confirm hides the message";
  EXPECT_FALSE(GPSInfo::open);
  EXPECT_TRUE(GPSInfo::custom);
  EXPECT_EQ(GPSInfo::latitude, 23.5);
  EXPECT_EQ(GPSInfo::longitude, 121.0);
}

TEST_F(GPSInfoTest, AFailedConfirmAfterAnAcceptedOneLeavesThePositionInUse) {
  // Accepted before any load: the first load starts at it.
  Phone& p = Make();
  // With the location service off, nothing but a confirm can start the first load.
  p.device.location.enabledByUser = false;
  p.Boot();
  p.engine.Frame();
  p.info->Open(false);
  p.Fill("23.6", "121.1");
  p.info->Confirm();
  ASSERT_EQ(Loading::loadMapStep, 1);
  // Refused while that load runs: the centre tile must still bring the accepted one.
  p.info->Open(false);
  // Only the latitude is wrong, so a panel that took over one field before checking the other
  // would show here.
  p.Fill("abc", "121.1");
  p.info->Confirm();
  EXPECT_TRUE(GPSInfo::open);
  EXPECT_TRUE(GPSInfo::custom) << "a refused confirm leaves the choice as it was";
  p.info->Close(false);
  // Enough for the running load to finish and for the centre tile to apply the position.
  p.engine.Advance(1);
  ASSERT_EQ(Loading::loadMapStep, 2);
  EXPECT_TRUE(GPS::custom);
  EXPECT_EQ(p.map->lastLatitude, 23.6);
  EXPECT_EQ(p.map->lastLongitude, 121.1);
  // GPS hands out floats while the map keeps doubles, hence 23.6f here and 23.6 above.
  EXPECT_EQ(GPS::GetLatitude(), 23.6f);

  // Refused while the custom position is in force: it stays where it was.
  p.info->Open(false);
  p.Fill("35", "139");
  p.info->Confirm();
  p.info->Close(false);
  p.engine.Advance(0.5);
  EXPECT_EQ(GPS::GetLatitude(), 23.6f);
  EXPECT_EQ(GPS::GetLongitude(), 121.1f);
  // Applies the panel's statics once more. Had the refused confirm overwritten them, the map would
  // now move to 35, 139.
  p.gps->SetCustomLocation();
  EXPECT_EQ(p.map->lastLatitude, 23.6);
  EXPECT_EQ(Text("latitude"), "23.6");
  EXPECT_EQ(Text("longitude"), "121.1");
}

// ---- confirming ---------------------------------------------------------------

TEST_F(GPSInfoTest, TypedOnTheStartUpScreenAConfirmStartsTheFirstLoadThereAndStoresTheTexts) {
  Phone& p = Make();
  p.device.location.enabledByUser = false;
  p.Boot();
  p.engine.Frame();
  // Turned off silently first, so that finding it on after the opening proves the panel forced it.
  p.SetSwitch(false);
  p.info->Open(false);  // what the start-up screen's button does
  EXPECT_FALSE(p.SwitchShown()) << "before a successful start the switch is forced on and hidden";
  EXPECT_TRUE(p.info->settingSwitch->on);
  p.engine.Advance(0.35);
  EXPECT_EQ(p.info->latitudeInput->text(), "23.47009");
  EXPECT_EQ(p.info->longitudeInput->text(), "120.9573");

  // As a person: tap the field, clear it, type, and on to the next.
  p.TapAt(p.Centre(p.info->latitudeInput.get()));
  ASSERT_TRUE(p.info->latitudeInput->isFocused());
  // Both default texts, 23.47009 and 120.9573, are eight characters long, so eight presses empty
  // either field.
  for (int i = 0; i < 8; ++i) p.device.PressBackspace();
  p.device.Type("23.60");
  // Enter ends the editing, so the shown text carries no caret. The longitude field is not ended
  // this way and still shows its caret as a trailing bar.
  p.device.PressEnter();
  p.engine.Frame();
  EXPECT_EQ(p.info->latitudeInputText->text, "23.60");
  p.TapAt(p.Centre(p.info->longitudeInput.get()));
  for (int i = 0; i < 8; ++i) p.device.PressBackspace();
  p.device.Type("+121.1");
  p.engine.Frame();
  EXPECT_EQ(p.info->longitudeInputText->text, "+121.1|");
  // Tapped while the longitude field still has the focus, so text from an unfinished edit must
  // count as well.
  p.TapAt(p.Centre(p.info->button.get()));

  EXPECT_FALSE(GPSInfo::open);
  EXPECT_TRUE(GPSInfo::custom);
  // At least 1, because the tap helper has already run 0.2 s and the load may have finished in
  // that time.
  EXPECT_GE(Loading::loadMapStep, 1);
  p.engine.Advance(1);
  ASSERT_EQ(Loading::loadMapStep, 2);
  // The map gets the parsed number, while the store below keeps the text: 23.60 moves the map to
  // 23.6 but stays 23.60 in the file.
  EXPECT_EQ(p.map->lastLatitude, 23.6);
  EXPECT_EQ(p.map->lastLongitude, 121.1);
  EXPECT_EQ(Int("custom"), 1);
  EXPECT_EQ(Text("latitude"), "23.60") << "as typed";
  EXPECT_EQ(Text("longitude"), "+121.1");
}

TEST_F(GPSInfoTest, DuringTheFirstLoadAConfirmOnlyStoresAndTheCentreTileBringsIt) {
  Phone& p = Make();
  p.device.location.enabledByUser = false;
  p.Boot();
  p.engine.Frame();
  p.info->Open(false);
  p.Fill("23.6", "121.1");
  p.info->Confirm();
  ASSERT_EQ(Loading::loadMapStep, 1);
  p.info->Open(false);
  p.Fill("23.7", "121.2");
  p.info->Confirm();
  // Still 1: the second confirm neither starts another load nor moves the map; its position is
  // stored and waits for the tile.
  EXPECT_EQ(Loading::loadMapStep, 1);
  EXPECT_FALSE(GPSInfo::open);
  EXPECT_FALSE(GPS::custom) << "not applied yet";
  EXPECT_EQ(Text("latitude"), "23.7");
  p.engine.Advance(1);
  ASSERT_EQ(Loading::loadMapStep, 2);
  // The newer position wins, because the tile reads the statics when it arrives and not when the
  // load began.
  EXPECT_EQ(p.map->lastLatitude, 23.7);
  EXPECT_EQ(p.map->lastLongitude, 121.2);
}

// The location service never started, but the first load is done: the
// panel reads the start-up screen's step and moves at once.
TEST_F(GPSInfoTest, WithTheFirstTileInPlaceAConfirmMovesAtOnceThoughTheGpsNeverStarted) {
  Phone& p = Make();
  p.device.location.enabledByUser = false;
  p.Boot();
  p.engine.Frame();
  p.info->Open(false);
  p.Fill("23.6", "121.1");
  p.info->Confirm();
  p.engine.Advance(1);
  ASSERT_EQ(Loading::loadMapStep, 2);
  // Rules out the location start as the reason for the direct move below.
  ASSERT_FALSE(GPS::alreadySuccess);
  p.info->Open(false);
  p.Fill("23.7", "121.2");
  p.info->Confirm();
  // Checked without running a frame, so the confirm itself must have moved the map.
  EXPECT_EQ(p.map->lastLatitude, 23.7);
  EXPECT_EQ(p.map->lastLongitude, 121.2);
}

TEST_F(GPSInfoTest, AfterAStartAConfirmMovesAtOnceAndTheSwitchOffGoesBackToTheGPS) {
  Phone& p = Make();
  p.StartView();
  // The map receives the fix as a float widened to double, so the expected value is built the same
  // way.
  EXPECT_EQ(p.map->lastLatitude, static_cast<double>(kFixLatitude));
  p.info->Open(false);
  EXPECT_TRUE(p.SwitchShown());
  EXPECT_FALSE(p.info->settingSwitch->on) << "it shows the choice: off";
  // While the switch is off the fields cannot be edited, and their text and background take the
  // disabled colours.
  EXPECT_FALSE(p.info->latitudeInput->interactable);
  EXPECT_EQ(p.info->latitudeInputText->color, p.info->inputDisabledColor);
  EXPECT_EQ(p.info->longitudeInputBackground->color, p.info->inputBackgroundDisabledColor);
  p.Toggle(true);
  EXPECT_TRUE(p.info->latitudeInput->interactable);
  EXPECT_EQ(p.info->latitudeInputText->color, p.info->inputEnebledColor);
  p.Fill("23.8", "120.9");
  p.info->Confirm();
  EXPECT_TRUE(GPS::custom);
  EXPECT_EQ(p.map->lastLatitude, 23.8) << "in the same frame";
  EXPECT_EQ(Int("custom"), 1);

  // Lets the closing finish before the panel is opened again.
  p.engine.Advance(0.5);
  p.info->Open(false);
  EXPECT_TRUE(p.info->settingSwitch->on) << "it shows the choice: on";
  p.Toggle(false);
  p.info->Confirm();
  EXPECT_FALSE(GPSInfo::custom);
  EXPECT_FALSE(GPS::custom);
  // Read directly after the confirm, with no frame between, so the return to the phone's fix does
  // not wait for the next poll.
  EXPECT_EQ(p.map->lastLatitude, static_cast<double>(kFixLatitude)) << "the poll ran at once";
  EXPECT_EQ(Int("custom"), 0);
  EXPECT_EQ(Text("latitude"), "23.8") << "the texts stay for the next time";
  p.device.location.SetFix(23.55f, kFixLongitude, 0, 5, 8);
  // Slightly more than the one-second interval, so at least one poll sees the new fix.
  p.engine.Advance(1.1);
  EXPECT_EQ(p.map->lastLatitude, static_cast<double>(23.55f)) << "and once a second";
}

// The confirm's three keys are one change: a kill at any point of its save
// leaves the position stored before it, and only a save that went through
// leaves the typed one. Never the typed latitude with the old longitude.
TEST_F(GPSInfoTest, AConfirmKilledAtAnyPointOfItsSaveLeavesOneWholePosition) {
  // The three keys are optional and compared together, so a missing key counts as a difference,
  // and so does a mix of old and new values.
  struct Position {
    std::optional<int> custom;
    std::optional<std::string> latitude, longitude;
    bool operator==(const Position&) const = default;
  };
  const Position before{0, "23.5", "121"};
  const Position typed{1, "24.33602", "121.24952"};
  constexpr int kNoKill = -1;
  // The child returns 1 if it got through the confirm without the position being accepted, so the
  // codes keep the three endings apart.
  constexpr int kKilled = 0, kSaved = 3;  // exit codes of the child
  // The last entry equals no point, so the hook lets the whole save through and the typed position
  // has to be found.
  for (const int killAt : {0, 1, 2, 3, kNoKill}) {
    SCOPED_TRACE(killAt == kNoKill ? std::string("no kill") : "killed at point " + std::to_string(killAt));
    // The parent must hold neither a phone nor an open store when it forks, because the child
    // would inherit both.
    phone.reset();
    PlayerPrefs::Close();
    fs::remove_all(folder);
    fs::create_directories(folder);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      // Writes the earlier position to the file through Phone's constructor, so a complete old
      // state is on disk before the confirm.
      Phone& p = Make({{{"custom", *before.custom}}, {{"latitude", *before.latitude}, {"longitude", *before.longitude}}});
      p.StartView();
      p.info->Open(false);
      p.Toggle(true);
      p.Fill(*typed.latitude, *typed.longitude);
      // Set after the scene is up and the fields are filled, so only the save made by the confirm
      // can be cut short.
      PlayerPrefs::SetFailureHook([killAt](int point) {
        // No exit handlers and no Close: the process just stops, as under kill -9.
        if (point == killAt) _exit(kKilled);
        return false;
      });
      p.info->Confirm();
      // Ends without destructors, since the child's copy of the fixture would otherwise delete the
      // temporary folder that the parent is about to read.
      _exit(GPSInfo::custom ? kSaved : 1);
    }
    int status = 0;
    // The file is read only after the child has ended, so no write can still be under way.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // A point that the save never reaches would let the child finish with kSaved and fail here, so
    // the test also proves that points 0 to 3 all occur.
    ASSERT_EQ(WEXITSTATUS(status), killAt == kNoKill ? kSaved : kKilled);
    const Position stored{Int("custom"), Text("latitude"), Text("longitude")};
    const Position& expected = killAt == kNoKill ? typed : before;
    EXPECT_EQ(stored, expected) << "stored: " << stored.custom.value_or(-1) << ", "
                                << stored.latitude.value_or("none") << ", " << stored.longitude.value_or("none");
  }
}

// ---- creation ---------------------------------------------------------------

TEST_F(GPSInfoTest, CreationTakesAValidStoredPositionAndResetsAFailingOne) {
  // Fields and statics are reset differently. With a bad latitude and a good longitude of 121,
  // only the latitude text is replaced, in the field and in the store, yet both statics return to
  // the default, so no position is half default. A stored choice of 1 becomes 0, a missing one
  // stays missing, and an empty store is not written to.
  struct Case {
    const char* name;
    Stored stored;
    bool custom;
    double latitude, longitude;              // the statics after creation
    const char* latitudeField;
    const char* longitudeField;
    std::optional<int> storedCustom;         // after creation
    std::optional<std::string> storedLatitude, storedLongitude;
  } cases[] = {
      {"empty store", {}, false, 23.47009, 120.9573, "23.47009", "120.9573", std::nullopt, std::nullopt,
       std::nullopt},
      {"valid and on", {{{"custom", 1}}, {{"latitude", "23.5"}, {"longitude", "121"}}}, true, 23.5, 121, "23.5",
       "121", 1, "23.5", "121"},
      {"on only when exactly 1", {{{"custom", 2}}, {{"latitude", "23.5"}, {"longitude", "121"}}}, false, 23.5, 121,
       "23.5", "121", 2, "23.5", "121"},
      {"bad latitude", {{{"custom", 1}}, {{"latitude", "abc"}, {"longitude", "121"}}}, false, kDefaultLatitude,
       kDefaultLongitude, "23.47009", "121", 0, "23.47009", "121"},
      {"outside the region", {{{"custom", 1}}, {{"latitude", "35"}, {"longitude", "139"}}}, false, kDefaultLatitude,
       kDefaultLongitude, "23.47009", "120.9573", 0, "23.47009", "120.9573"},
      {"missing longitude, off", {{}, {{"latitude", "23.5"}, {"longitude", ""}}}, false, kDefaultLatitude,
       kDefaultLongitude, "23.5", "120.9573", std::nullopt, "23.5", "120.9573"},
  };
  for (const Case& c : cases) {
    // Starts each case from an empty folder with the store closed, because keys left from the case
    // before would change what creation finds.
    phone.reset();
    PlayerPrefs::Close();
    fs::remove_all(folder);
    fs::create_directories(folder);
    Phone& p = Make(c.stored);
    p.device.location.enabledByUser = false;
    p.Boot();
    EXPECT_EQ(GPSInfo::custom, c.custom) << c.name;
    EXPECT_EQ(GPSInfo::latitude, c.latitude) << c.name;
    EXPECT_EQ(GPSInfo::longitude, c.longitude) << c.name;
    EXPECT_EQ(p.info->latitudeInput->text(), c.latitudeField) << c.name;
    EXPECT_EQ(p.info->longitudeInput->text(), c.longitudeField) << c.name;
    EXPECT_TRUE(p.info->gameObject()->activeSelf()) << c.name << ": active through its first frame";
    // The panel closes itself at the end of this frame, so the active state is checked on both
    // sides of it.
    p.engine.Frame();
    EXPECT_FALSE(p.info->gameObject()->activeSelf()) << c.name << ": closed at its end";
    EXPECT_EQ(p.info->panel->localScale().x, 0.0f) << c.name;
    // Reads the file while the scene is still alive, so the reset must have been saved during
    // creation or the first frame and not on shutdown.
    EXPECT_EQ(Int("custom"), c.storedCustom) << c.name;
    EXPECT_EQ(Text("latitude"), c.storedLatitude) << c.name;
    EXPECT_EQ(Text("longitude"), c.storedLongitude) << c.name;
  }
}

// ---- opening ----------------------------------------------------------------

TEST_F(GPSInfoTest, FromTheNoticeTheSwitchIsForcedOnAndAConfirmClosesTheNotice) {
  Phone& p = Make();
  // Latitude 30 lies outside the covered region, so the start ends in the notice instead of the
  // view.
  p.device.location.SetFix(30, 121, 0, 5, 8);
  p.Boot();
  p.engine.Advance(2.5);
  ASSERT_TRUE(OutOfRange::open);
  p.engine.Advance(0.5);
  // Silently set to off, so that the checks below show the notice's button forcing it on.
  p.SetSwitch(false);
  p.TapAt(p.Centre(p.notice->buttonBorder.get()));
  ASSERT_TRUE(GPSInfo::open);
  EXPECT_FALSE(p.SwitchShown());
  EXPECT_TRUE(p.info->settingSwitch->on);
  p.Fill("23.5", "121");
  p.info->Confirm();
  EXPECT_FALSE(OutOfRange::open);
  // Closing the notice is not enough: the map must also have taken the typed position.
  EXPECT_EQ(p.map->lastLatitude, 23.5);
}

TEST_F(GPSInfoTest, TheMainViewsButtonOpensItWithTheSwitchShowingTheChoice) {
  for (const bool custom : {true, false}) {
    // Stores the choice without any texts. The folder is shared by both rounds, so the key is
    // written in each one and replaces the value left there.
    Phone& p = Make({{{"custom", custom ? 1 : 0}}, {}});
    p.StartView();
    // Set silently to the opposite of the stored choice, so the opening has to correct it in both
    // rounds.
    p.SetSwitch(!custom);
    p.TapAt(p.Centre(p.gpsButton));
    ASSERT_TRUE(GPSInfo::open) << custom;
    EXPECT_TRUE(p.SwitchShown()) << custom;
    EXPECT_EQ(p.info->settingSwitch->on, custom);
    EXPECT_EQ(p.gpsButton->group->alpha, 1.0f) << "released";
  }
}

TEST_F(GPSInfoTest, TheClipboardFillsTheFieldsOncePerTextAndOnlyWithTwoCoordinates) {
  Phone& p = Make();
  p.device.location.enabledByUser = false;
  p.Boot();
  p.engine.Frame();
  // The rows run in order on one panel, so each expected pair builds on the fields and the
  // clipboard text left by the rows before it. After the edit to 24 the refused texts must change
  // neither field: three parts, a latitude of 95, a word, a space after the comma, and an
  // unreadable clipboard.
  struct Case {
    const char* clipboard;
    bool unreadable;
    const char* edit;  // typed into the latitude field once open; null: none
    const char* latitude;
    const char* longitude;
  } cases[] = {
      {"23.5,121", false, nullptr, "23.5", "121"},
      {"23.5,121", false, "24", "24", "121"},
      {"23.5,121", false, nullptr, "24", "121"},  // the same text again: the edit survives
      {"23.5,121,5", false, nullptr, "24", "121"},
      {"95,121", false, nullptr, "24", "121"},
      {"23.5,abc", false, nullptr, "24", "121"},
      {"23.5, 121", false, nullptr, "24", "121"},
      {"23.6,121.1", true, nullptr, "24", "121"},
      {"-90,180", false, nullptr, "-90", "180"},  // the bounds hold; the region is the confirm's
  };
  for (const Case& c : cases) {
    p.device.clipboard.text = c.clipboard;
    p.device.clipboard.unreadable = c.unreadable;
    p.info->Open(false);
    // Typed after the opening, so it overwrites what the clipboard has just filled in; the next
    // row then shows whether opening with the same text brings the old value back.
    if (c.edit) p.info->latitudeInput->SetText(c.edit);
    EXPECT_EQ(p.info->latitudeInput->text(), c.latitude) << c.clipboard;
    EXPECT_EQ(p.info->longitudeInput->text(), c.longitude) << c.clipboard;
    p.info->Close(false);
    p.engine.Advance(0.5);
  }
}

TEST_F(GPSInfoTest, TheBackKeyAndATapOnTheMaskCloseIt) {
  Phone& p = Make();
  p.StartView();
  p.engine.Advance(1.5);
  p.info->Open(false);
  p.engine.Advance(0.5);
  p.device.PressBack();
  p.engine.Frame();
  EXPECT_FALSE(GPSInfo::open);
  // Closing has to record its time as well, not just clear the open flag.
  EXPECT_GT(UI::windowCloseTime, 0);
  // The flag clears at once, but the object stays active until the closing has run its course.
  p.engine.Advance(0.45);
  EXPECT_FALSE(p.info->gameObject()->activeSelf());

  p.info->Open(false);
  p.engine.Advance(0.5);
  p.TapAt({20, 20});  // a corner, on the mask
  EXPECT_FALSE(GPSInfo::open);
}

// ---- layout -------------------------------------------------------------------

TEST_F(GPSInfoTest, TheWidthCapsAtItsMaximumKeepsItsMinimumAndTheHeightFits) {
  // At 440 dpi the density is about 4.58, so a margin of 10 units is about 46 pixels. The phone
  // case needs 986 × 0.14 × 4.58, about 633 of 1080 pixels, and keeps the full scale. The narrow
  // case would need about 478 of its 400 pixels even at the minimum of 745 units, so the scale has
  // to shrink.
  struct Case {
    const char* name;
    int width, height;
    float panelWidth;  // design units
  } cases[] = {
      {"phone", 1080, 2340, 986},
      {"narrow", 400, 2340, 745},
      {"short", 1080, 500, 986},
  };
  for (const Case& c : cases) {
    Phone& p = Make();
    // Set between Make and Boot, so the scene is built for this screen from the start.
    p.device.screen = {c.width, c.height, 440, platform::Rect{0, 0, static_cast<float>(c.width),
                                                                static_cast<float>(c.height)}};
    p.device.location.enabledByUser = false;
    p.Boot();
    p.engine.Frame();
    p.info->Open(false);
    p.engine.Advance(0.5);
    const float d = UI::dpiScale;
    EXPECT_FLOAT_EQ(p.info->panel->sizeDelta.x, c.panelWidth) << c.name;
    const Rect onScreen = p.info->panel->ScreenRect();
    EXPECT_LE(onScreen.width, c.width - 10 * d + 0.01f) << c.name;
    EXPECT_LE(onScreen.height, c.height - 10 * d + 0.01f) << c.name;
    // The largest scale allowed; the panel may be made smaller to fit, but never larger.
    const float full = 0.14f * d;
    const float scale = p.info->transform()->localScale().x;
    if (c.panelWidth == 745) {
      EXPECT_FLOAT_EQ(onScreen.width, c.width - 10 * d) << c.name << ": 745 units fill the width";
    } else if (c.height < 1000) {
      EXPECT_FLOAT_EQ(onScreen.height, c.height - 10 * d) << c.name << ": the height fills the screen";
    } else {
      EXPECT_FLOAT_EQ(scale, full) << c.name;
    }
    EXPECT_LE(scale, full) << c.name;
    // The mask still covers the screen, and the line stays one unit of the screen thin.
    const Rect mask = p.info->mask->rectTransform()->ScreenRect();
    EXPECT_NEAR(mask.width, static_cast<float>(c.width), 0.01f) << c.name;
    EXPECT_NEAR(mask.height, static_cast<float>(c.height), 0.01f) << c.name;
    // The line's own scale is the inverse of the panel's: at a scale of about 0.64 it is about
    // 1.56, and the product stays 1.
    EXPECT_FLOAT_EQ(p.info->line->localScale().y * scale, 1.0f) << c.name;
  }
}

}  // namespace
}  // namespace orolume
