#pragma once
// The simulated phone. It answers every question the engine's services ask,
// from state that the runner's options, a scenario's timed events and tests
// set, and it records what the app asked of it.
#include <functional>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/math.h"
#include "platform/rect.h"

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
};

struct GyroState {
  bool enabled = false;
  // Held upright in portrait: the screen normal lies level.
  Quaternion attitude = Quaternion::Euler(90, 0, 0);
};

struct AppState {
  std::string productName = "Orolume";
  std::string dataFolder;       // the app's persistent data folder
  int targetFrameRate = -1;     // as last set by the app; -1 = platform default
  int sleepTimeout = -2;        // -1 never sleep, -2 system setting
  bool hasFocus = true;
  bool quitRequested = false;
};

struct TouchEvent {
  enum class Kind { Down, Move, Up };
  Kind kind;
  int fingerId;
  Vector2 position;
};

struct LogEntry {
  LogLevel level;
  std::string text;
};

class Device {
 public:
  Device();

  ScreenState screen;
  ArState ar;
  GyroState gyro;
  AppState app;

  // Host timing: the length of one frame, and the frames an additive scene
  // load takes before its objects exist.
  double frameSeconds = 1.0 / 60.0;
  int sceneLoadFrames = 2;

  // The local wall clock at boot, in milliseconds since 1970-01-01 00:00 of
  // local time; it then runs with game time, plus any offset a test adds
  // (time spent in the background, say).
  double wallClockStartMillis;
  double wallClockOffsetMillis = 0;

  // Input, taken by the engine at the start of the next frame.
  void PressBack() { backPending_ = true; }
  void TouchDown(int fingerId, Vector2 position) { touchEvents_.push_back({TouchEvent::Kind::Down, fingerId, position}); }
  void TouchMove(int fingerId, Vector2 position) { touchEvents_.push_back({TouchEvent::Kind::Move, fingerId, position}); }
  void TouchUp(int fingerId, Vector2 position) { touchEvents_.push_back({TouchEvent::Kind::Up, fingerId, position}); }

  // A scenario event: runs at the start of the first frame whose game time
  // has reached `seconds`. Events due at the same time run in the order given.
  void At(double seconds, std::function<void(Device&)> event);

  // What the app asked of the device.
  std::vector<LogEntry> log;
  // Android bridge calls, as "object.method(arguments)", in order.
  std::vector<std::string> bridgeCalls;
  // Bridge methods that fail when called (by method name).
  std::vector<std::string> failingBridgeMethods;
  std::vector<std::string> Lines(LogLevel level) const;

  // Engine side.
  void RunDueEvents(double seconds);
  bool TakeBackPress();
  std::vector<TouchEvent> TakeTouchEvents();

 private:
  struct Timed {
    double seconds;
    long order;
    std::function<void(Device&)> event;
  };
  std::vector<Timed> timeline_;
  long nextOrder_ = 0;
  bool backPending_ = false;
  std::vector<TouchEvent> touchEvents_;
};

}  // namespace orolume::platform::device
