#pragma once
#include <functional>
#include <string>

#include "frame/Toast.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"

namespace orolume {

// The static screen hub of "Map": the metrics by which every panel, bar and
// label lays itself out, computed once at creation and then first thing in
// every frame, so that all readers of one frame see the same values.
class UI : public platform::Component {
  static constexpr int kMainViewBackSlots = 8;

 public:
  // Pixels per density unit (dots per inch / 96); 0 until first computed.
  static float dpiScale;
  // Density units per panel unit, the unit that the panels, the warning
  // banner, the toasts and the detail panel are designed in.
  static constexpr float kPanelUnit = 0.14f;
  static float lastDpi;
  static float width;
  static float height;
  static float paddingTop;
  static float realPaddingBottom;
  static bool flat;
  static float paddingBottom;
  static float innerHeight;
  static float innerOffset;
  static int orientation;
  static int rotation;
  static bool landscape;
  static bool flip;
  static platform::Ref<::orolume::Toast> toast;
  static platform::Ref<::orolume::Toast> centerToast;

  // Back key, confirmed taps and the quit rule.
  static int canBackIndex;            // 0 until computed in this frame
  static double windowCloseTime;      // ms when the last window began to close
  static double doubleClickTime;      // ms of the last press that showed the leave prompt
  static bool click;                  // the full-screen button saw a completed click
  static std::function<void()> clickCallback;
  static float clickCallbackTime;     // fixed-step seconds when the action was parked
  static const bool* backOpen[kMainViewBackSlots];
  static const bool* startupOpen;
  static const bool* startupInstallAsked;
  static const bool* outOfRangeOpen;

  static const std::string appName;
  static const platform::Color themeColor;
  static const platform::Color buttonColor;

  // Scene references.
  platform::Ref<platform::GameObject> arCamera;
  platform::Ref<platform::RectTransform> advertisement;

  void Awake() override;
  void Start() override;
  void Update() override;
  // The invisible full-screen button that confirms taps.
  void OnGUI() override;

  // The density scale, flat test, screen size and safe-area insets; needs no
  // hub object, so the permission screen calls it too.
  static void CalculatScale();
  // CalculatScale, then the advert-raised insets and the UI orientation.
  void Calculat();
  // Milliseconds of the local wall clock since 1970-01-01 00:00.
  static double GetTime();

  // True for exactly one caller per back-key release: the first open window
  // in the fixed order, else the main view (8).
  static bool CanBack(int index);
  static void WindowBeginClose();
  // Runs the action once the full-screen button confirms the tap.
  static void IsClick(std::function<void()> callback);
  // The main view's back key with nothing to clear.
  static void Quit();
  static void Toast(const std::string& info, bool error);
  static void QuitToast(const std::string& info);

  // The windows above the frame publish their open flags here when they wake,
  // so the back-key order and the quit rule need nothing from those layers.
  // Back-key places run from 3 (about panel) to 7 (settings panel).
  static constexpr int kFirstWindowBack = 3;
  static constexpr int kMainViewBack = 8;
  static void RegisterBack(int index, const bool* open);
  // The start-up screen: showing, and whether an install of the AR service was asked.
  static void RegisterStartup(const bool* open, const bool* installAsked);
  static void RegisterOutOfRange(const bool* open);

 private:
  void TapStep();
};

}  // namespace orolume
