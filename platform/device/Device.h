#pragma once
// The simulated phone. It answers every question the engine's services ask,
// from state that the runner's options, a scenario's timed events and tests
// set, and it records what the app asked of it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/services/ar.h"
#include "platform/services/location.h"
#include "platform/ui/rect.h"
#include "platform/world/terrain.h"

namespace orolume::platform::device {

struct ScreenState {
  int width = 1080;
  int height = 2340;
  float dpi = 440.0f;           // 0 or less: the platform reports no density
  Rect safeArea{0, 0, 1080, 2340};  // pixels, origin at the bottom-left corner
};

struct ArState {
  int state = 7;                // 0 none ... 7 session tracking
  int notTrackingReason = 0;
  Vector3 cameraPosition = Vector3::zero();
  Quaternion cameraRotation = Quaternion::identity();
  // The camera's vertical field of view, degrees: a common phone camera's.
  float fieldOfView = 60;
  // How long an enabled session takes from ready to initialising, and from
  // there to tracking; infinity never gets there.
  double initialisingSeconds = 0.5;
  double trackingSeconds = 0.5;
  // The app switched a running session off: the session falls back to ready,
  // and the camera's image and pose stand at their last frame until it is
  // switched on again.
  bool sessionPaused = false;
  // An install request: answered after `installSeconds` with `installOutcome`
  // as the new state (5 ready, or 1 unsupported).
  double installSeconds = 2.0;
  int installOutcome = 5;
  // The session measures yaw from the direction it started in, not from
  // north: the camera's yaw is the phone's heading less this many degrees.
  float yawOffset = 0;
  // What the app asked.
  int installRequests = 0;
  int sessionEnables = 0;
  int resets = 0;
  // A scripted loss of tracking (0: none): while it lasts, a running session
  // stays at initialising with this not-tracking reason.
  int lostReason = 0;
};

struct GyroState {
  bool enabled = false;
  // Held upright in portrait: the screen normal lies level.
  Quaternion attitude = Quaternion::Euler(90, 0, 0);
};

// One step of what a location start goes through: `status` for `seconds`.
// The last step lasts for good; a step of 0 seconds before it passes at once.
struct LocationStep {
  LocationServiceStatus status;
  double seconds;
};

class LocationState {
 public:
  bool enabledByUser = true;

  // Where the phone is, as last set, whether or not the service runs.
  const LocationInfo& fix() const { return fix_; }

  // What the app asked.
  int startCount = 0;
  float desiredAccuracy = 0;  // metres, of the latest Start
  float updateDistance = 0;   // metres, of the latest Start
  bool stopped = false;       // Stop came after the latest Start

  // The steps that the next start plays, timed on game time from the Start.
  // Until set: initializing for 1 s, then running. No steps: a start never
  // leaves Stopped.
  void StartSequence(std::vector<LocationStep> steps) { sequence_ = std::move(steps); }
  // The current fix; the app sees it while the service runs.
  void SetFix(float latitude, float longitude, float altitude, float horizontalAccuracy, float verticalAccuracy);
  float fixAccuracy() const { return fix_.horizontalAccuracy; }

  // Engine side.
  void Start(float desiredAccuracyInMeters, float updateDistanceInMeters);
  void Stop();
  LocationServiceStatus status() const { return Phase().status; }
  // The fix while running, stamped with the game time it was taken (set, or
  // first seen by the running service, whichever is later); zeros otherwise.
  LocationInfo Reading() const;

 private:
  friend class Device;
  struct PhaseNow {
    LocationServiceStatus status;
    double since;  // game time this status began
  };
  PhaseNow Phase() const;

  double now_ = 0;  // game time of the current frame, kept by the device
  std::vector<LocationStep> sequence_{{LocationServiceStatus::Initializing, 1.0}, {LocationServiceStatus::Running, 0}};
  std::vector<LocationStep> run_;  // the steps of the current start
  bool started_ = false;
  bool refused_ = false;  // started while the user had location turned off
  double startedAt_ = 0;
  LocationInfo fix_;
  double fixAt_ = 0;
};

struct CompassState {
  bool enabled = false;                  // as last set by the app
  Vector3 rawVector = Vector3::zero();   // microtesla, device axes
  float magneticHeading = 0;             // degrees clockwise from magnetic north
  // The earth's field where the phone is: its strength, and how far below
  // the horizon it points (about Taiwan's). Magnetic north is grid north.
  float fieldMicrotesla = 45;
  float dipDegrees = 35;
  // Each frame the field reads turned about the vertical by a fresh amount
  // within ±noiseDegrees, as a real sensor wavers.
  float noiseDegrees = 0;
};

// How the phone is held. Heading: where its camera points, degrees clockwise
// from grid north. Pitch: how far the camera looks down (negative: up).
// Roll: the turn about the camera's axis, counter-clockwise as the user sees
// the screen; 0 portrait, 90 landscape, 180 upside down, 270 the other
// landscape. A pitch of 90 lies the phone flat, screen up.
struct Pose {
  float heading = 0;
  float pitch = 0;
  float roll = 0;
};

// The simulated world that the phone's camera sees. The device knows no map
// projection: whoever builds the world hands in where a fix lies on it and
// which of its tiles lie around a place.
struct CameraWorld {
  using Tile = ARCameraView::Tile;
  // A fix's latitude and longitude as scene x (east) and z (north); none
  // where the world has no place for it.
  std::function<std::optional<Vector2>(double latitude, double longitude)> project;
  // The tiles around a scene point (x, z): what the camera can see from there.
  std::function<std::vector<Tile>(Vector2 at)> tilesAround;
};

// The phone's own camera, as it truly stands; the AR service hands it to the
// engine.
using CameraView = ARCameraView;

struct AppState {
  std::string productName = "Orolume";
  std::string dataFolder;       // the app's persistent data folder
  std::string picturesFolder;   // the shared pictures folder; empty: none, saves fail
  int targetFrameRate = -1;     // as last set by the app; -1 = platform default
  int sleepTimeout = -2;        // -1 never sleep, -2 system setting
  bool fullScreen = true;       // the engine's full-screen flag, as last set by the app
  bool hasFocus = true;
  // The user left the app for another app or a system page: the app is
  // paused, gets no touches, keys or focus, until the user comes back.
  bool inBackground = false;
  bool quitRequested = false;
  // The addresses the phone opened, and those it was asked to open and
  // refused, in order.
  std::vector<std::string> openedURLs;
  std::vector<std::string> refusedURLs;
};

struct GalleryState {
  // The answer to a request to save into the gallery: 0 denied, 1 granted,
  // 2 should ask again with an explanation.
  int permission = 1;
  // A granted save fails while writing, as on a full disk.
  bool failSave = false;
  // What the app saved: the final path of every photo written.
  std::vector<std::string> saved;
};

// Where the developer overlay's screenshots go: PNG files in one folder.
struct ScreenshotState {
  std::string folder;  // empty: none, saves fail
  // What the app wrote: the final path of every screenshot, in order.
  std::vector<std::string> saved;
};

// The ads service and its consent module: what the phone's user and the ad
// network answer, and what the app asked.
struct AdsState {
  // The consent-information update fails (no network, say) with this text.
  bool updateFails = false;
  std::string updateError = "the consent information could not be fetched";
  // Whether the user's region needs a consent form, and the user's answer in
  // it; the answer may change later, as from the app's privacy options.
  bool formRequired = true;
  bool userConsents = true;
  // What the consent module knows: nothing until an update succeeded.
  enum class Consent { Unknown, NotRequired, Required, Obtained, Refused };
  Consent consent = Consent::Unknown;
  bool CanRequestAds() const { return consent == Consent::NotRequired || consent == Consent::Obtained; }

  // How long each step takes, seconds of game time.
  double updateSeconds = 0.2;
  double formSeconds = 0.5;  // the user reads the form and answers
  double initSeconds = 0.2;
  double loadSeconds = 0.5;

  // The ad network: the next loads fail with these, first to last; after
  // them every load fills.
  struct Failure {
    int code = 0;
    std::string message;
  };
  std::vector<Failure> failures;
  // The banner's height on this phone, density units (pixels per unit: the
  // screen's dpi / 96).
  float bannerUnits = 50;

  // What the app asked.
  bool eventsOnMainThread = false;
  int consentUpdates = 0;
  int formsShown = 0;
  int initialisations = 0;
  int loadRequests = 0;
  int requestsWithoutConsent = 0;  // loads asked while ads might not be requested
  struct Banner {
    bool exists = false;
    std::string adUnitId;
    bool loaded = false;
    bool visible = false;  // shown by the app; drawn once loaded
    float heightPixels = 0;
  } banner;
  // What the service went through, one line a step, for the runner to print.
  std::vector<std::string> progress;
  // Loads the banner again without being asked, as the SDK's own refresh
  // does; set by the service while a banner view lives.
  std::function<void()> refresh;
};

// A runtime permission as the user has left it: held, or what the next
// request answers. A permission denied for good is answered "denied" at once,
// without a dialog, as the platform does once the user has said so.
enum class PermissionAnswer { Granted, Denied, ShouldAsk, DeniedForGood };

class PermissionState {
 public:
  // The dialog stays up this long before the user's answer comes.
  double dialogSeconds = 0.5;
  // Names of the permissions whose dialog the app opened, in order.
  std::vector<std::string> dialogs;

  // Every permission not set here is held.
  void Set(const std::string& name, PermissionAnswer answer);
  PermissionAnswer Get(const std::string& name) const;
  bool IsGranted(const std::string& name) const { return Get(name) == PermissionAnswer::Granted; }

 private:
  std::vector<std::pair<std::string, PermissionAnswer>> answers_;
};

// A page of the system that the app opened with an intent.
struct StartedActivity {
  std::string action;
  std::string data;  // the intent's URI, as text
  std::vector<std::string> categories;
  int flags = 0;
};

// The app's entry in the system's list of recent tasks, as the app set it.
struct TaskDescription {
  std::string label;
  std::string icon;  // whose icon: the package it was read from
  int primaryColor = 0;
};

struct LogEntry {
  LogLevel level;
  std::string text;
};

// The system clipboard.
struct ClipboardState {
  std::string text;
  std::vector<std::string> writes;  // every text the app put there, in order
  bool unreadable = false;          // reads give nothing, as when another app holds it
};

// Keys of the on-screen keyboard.
struct KeyEvent {
  enum class Kind { Text, Enter, Backspace };
  Kind kind;
  std::string text;  // for Text
};

// The Java side that the app reaches through the bridge: the host activity
// and its window, android.widget.Toast and the engine's own class. Each handle the app holds
// is one live reference; the UI thread runs what was posted to it at the
// start of the next frame.
class AndroidState {
 public:
  int liveReferences = 0;
  std::vector<std::string> toasts;  // texts of the toasts shown, in order
  int uiThreadFailures = 0;         // posted bodies that raised on the UI thread

  // Engine side: a reference to a new or known object, and its release.
  struct Object {
    std::string className;
    bool isClass = false;
    std::string text;  // a toast's text; a URI's text
    StartedActivity intent;  // an intent's contents
    TaskDescription task;    // a task description's contents
  };
  // The system pages that the app started; each sends the app to the background.
  std::vector<StartedActivity> startedActivities;
  std::string packageName = "org.orolume.app";
  // The platform's API level (Build.VERSION.SDK_INT).
  int sdkInt = 34;
  // The host window: its layout flags (full screen at launch), the status
  // bar's colour and the recent-tasks entry, each once the app set it.
  static constexpr int kFlagFullscreen = 0x400;
  static constexpr int kFlagForceNotFullscreen = 0x800;
  static constexpr int kFlagDrawsSystemBarBackgrounds = static_cast<int>(0x80000000u);
  int windowFlags = kFlagFullscreen;
  std::optional<int> statusBarColor;
  std::optional<TaskDescription> taskDescription;

  long NewReference(Object object);
  const Object* Find(long reference) const;
  Object* Find(long reference);
  void Release(long reference);
  void Post(std::function<void()> body) { uiThread_.push_back(std::move(body)); }
  // Runs what was posted, each in a guard: an exception there would end a
  // real app, here it is counted and logged.
  void RunUiThread(std::vector<LogEntry>& log);

 private:
  long nextReference_ = 1;
  std::vector<std::pair<long, Object>> references_;
  std::vector<std::function<void()>> uiThread_;
};

struct TouchEvent {
  enum class Kind { Down, Move, Up };
  Kind kind;
  int fingerId;
  Vector2 position;
};

class Device {
 public:
  // A phone's touch panel reports the finger once a display frame; a finger
  // lifts at least one report after its last move.
  static constexpr double kTouchSampleSeconds = 1.0 / 60.0;

  Device();

  ScreenState screen;
  ArState ar;
  GyroState gyro;
  CompassState compass;
  LocationState location;
  AppState app;
  GalleryState gallery;
  ScreenshotState screenshots;
  ClipboardState clipboard;
  AndroidState android;
  PermissionState permissions;
  AdsState ads;

  // Host timing: the shortest frame the phone can draw (a frame lasts the
  // longer of this and the app's target rate), and the frames an additive
  // scene load takes before its objects exist.
  double frameSeconds = 1.0 / 60.0;
  int sceneLoadFrames = 2;

  // The local wall clock at boot, in milliseconds since 1970-01-01 00:00 of
  // local time; it then runs with game time, plus any offset a test adds
  // (time spent in the background, say).
  double wallClockStartMillis;
  double wallClockOffsetMillis = 0;

  // Holds the phone in `pose`: the AR camera (its yaw apart by
  // ar.yawOffset), the gyroscope's attitude and the magnetometer's field
  // follow, as a real phone's would.
  void SetPose(Pose pose);
  const Pose& pose() const { return pose_; }
  // The magnetometer's reading in the device's axes (x to the screen's right,
  // y to its top, z out of the screen) for a phone held in `pose`, with the
  // field turned `noiseDegrees` about the vertical.
  static Vector3 FieldInDeviceAxes(const CompassState& compass, const Pose& pose, float noiseDegrees = 0);

  // The world the camera sees; without one, the engine draws the camera
  // image from the app's own AR camera.
  CameraWorld world;
  // How far above the ground a hand holds the phone.
  static constexpr float kHandHeightMetres = 1.5f;
  // The camera at the location fix, the hand's height above the world's
  // ground there, turned by the pose, with the AR camera's lens. None
  // without a world, or at a fix off it.
  std::optional<CameraView> TrueCamera() const;

  // Input, taken by the engine at the start of the next frame. An app in the
  // background gets none of it: the phone shows something else.
  void PressBack() { backPending_ = !app.inBackground; }
  void TouchDown(int fingerId, Vector2 position) { Touch({TouchEvent::Kind::Down, fingerId, position}); }
  void TouchMove(int fingerId, Vector2 position) { Touch({TouchEvent::Kind::Move, fingerId, position}); }
  void TouchUp(int fingerId, Vector2 position) { Touch({TouchEvent::Kind::Up, fingerId, position}); }
  // Typing on the keyboard: goes to the focused text field.
  void Type(std::string text) { Key({KeyEvent::Kind::Text, std::move(text)}); }
  void PressEnter() { Key({KeyEvent::Kind::Enter, {}}); }
  void PressBackspace() { Key({KeyEvent::Kind::Backspace, {}}); }
  // The app's window gains or loses focus; one in the background gains none.
  void SetFocus(bool on) { app.hasFocus = on && !app.inBackground; }
  // The app leaves for the background, or the user comes back to it.
  void MoveToBackground();
  void ReturnToApp();

  // A scenario event: runs at the start of the first frame whose game time
  // has reached `seconds`. Events due at the same time run in the order given.
  // A time that is not a number never comes.
  void At(double seconds, std::function<void(Device&)> event);

  // Scripted input and focus, as timed events.
  void Tap(double seconds, int fingerId, Vector2 position, double holdSeconds = 0.05);
  // Several fingers down in one frame at `seconds`, with the ids from
  // `firstFingerId` on, and all lifted together `holdSeconds` later.
  void Touches(double seconds, int firstFingerId, std::vector<Vector2> positions, double holdSeconds);
  // Down at `seconds`, `steps` evenly timed moves that reach `to` at the end,
  // and the release there one touch sample later, as a finger lifts.
  void Drag(double seconds, int fingerId, Vector2 from, Vector2 to, double durationSeconds, int steps);
  void BackKey(double seconds);
  // The app goes to the background at `seconds` and returns `awaySeconds`
  // later. Frames keep running meanwhile, so the wall clock covers the absence.
  void LoseFocusFor(double seconds, double awaySeconds);
  // Tracking is lost at `seconds` for `reason` (the not-tracking reason), or
  // comes back with reason 0: a session that was tracking falls to
  // initialising, and one that was held there tracks again.
  void LoseTracking(double seconds, int reason);

  // What the app asked of the device.
  std::vector<LogEntry> log;
  // Android bridge calls, as "object.method(arguments)", in order.
  std::vector<std::string> bridgeCalls;
  // Bridge methods that fail when called (by method name; "<init>" for every
  // constructor).
  std::vector<std::string> failingBridgeMethods;
  std::vector<std::string> Lines(LogLevel level) const;

  // Engine side.
  void RunDueEvents(double seconds);
  bool TakeBackPress();
  std::vector<TouchEvent> TakeTouchEvents();
  std::vector<KeyEvent> TakeKeyEvents();

 private:
  struct Timed {
    double seconds;
    long order;
    std::function<void(Device&)> event;
  };
  // The heap's order: the top is the earliest, and the first given among equals.
  static bool Later(const Timed& a, const Timed& b) {
    return a.seconds != b.seconds ? a.seconds > b.seconds : a.order > b.order;
  }
  void ReadCompass();
  void Touch(TouchEvent event) {
    if (!app.inBackground) touchEvents_.push_back(event);
  }
  void Key(KeyEvent event) {
    if (!app.inBackground) keyEvents_.push_back(std::move(event));
  }

  std::vector<Timed> timeline_;  // a heap by Later, so scheduling and running stay logarithmic
  Pose pose_;
  bool posed_ = false;  // the sensors follow the pose once one is set
  float noise_ = 0;
  std::minstd_rand noiseRandom_{12345};  // the same waver in every run
  long nextOrder_ = 0;
  bool backPending_ = false;
  std::vector<TouchEvent> touchEvents_;
  std::vector<KeyEvent> keyEvents_;
};

}  // namespace orolume::platform::device
