// Every test starts from the app's statics as a new run of the app finds
// them. The app keeps its global state in statics that live for the whole
// run, as on the phone; ctest runs each test in a process of its own, but the
// test binary run by hand runs them all in one, and without this a test
// would see what the tests before it left behind.
//
// The values are taken once, before the first test, from the statics
// themselves, so their initial values stay defined in one place: beside
// each class. A static added to the app belongs in the list below.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "frame/Footer.h"
#include "frame/Header.h"
#include "frame/Setting.h"
#include "frame/StaticCoroutine.h"
#include "frame/StatusBar.h"
#include "frame/UI.h"
#include "startup/About.h"
#include "startup/Advertisement.h"
#include "startup/CameraPermission.h"
#include "startup/Loading.h"
#include "startup/Tracking.h"
#include "startup/TrackingInfo.h"
#include "view/control/CompassBar.h"
#include "view/control/Controller.h"
#include "view/control/FOVSlider.h"
#include "view/control/HeightBar.h"
#include "view/control/HorizontalSlider.h"
#include "view/control/InfoPanel.h"
#include "view/control/Locking.h"
#include "view/control/RollBar.h"
#include "view/control/TakePicture.h"
#include "view/control/VisibilitySlider.h"
#include "view/geo/GPS.h"
#include "view/geo/GPSInfo.h"
#include "view/geo/LoadingTerrain.h"
#include "view/geo/Map.h"
#include "view/geo/OutOfRange.h"
#include "view/geo/WorldData.h"
#include "view/peaks/Detail.h"
#include "view/peaks/Peak.h"
#include "view/peaks/PresentPeak.h"

namespace orolume::testing {
namespace {

class FreshStatics : public ::testing::EmptyTestEventListener {
 public:
  void OnTestProgramStart(const ::testing::UnitTest&) override {
    // The screen hub and the window protocol.
    Keep(UI::dpiScale, UI::lastDpi, UI::width, UI::height, UI::paddingTop, UI::realPaddingBottom, UI::flat,
         UI::paddingBottom, UI::innerHeight, UI::innerOffset, UI::orientation, UI::rotation, UI::landscape,
         UI::flip, UI::toast, UI::centerToast, UI::canBackIndex, UI::windowCloseTime, UI::doubleClickTime,
         UI::click, UI::clickCallback, UI::clickCallbackTime, UI::startupOpen, UI::startupInstallAsked,
         UI::outOfRangeOpen);
    KeepArray(UI::backOpen);
    Keep(Footer::height, Header::navHeight, Header::height, Header::gap, Header::sidePadding, StatusBar::show,
         StaticCoroutine::m_instance);
    // The display settings.
    Keep(Setting::fontSize, Setting::quality, Setting::setting3, Setting::holdDisplay, Setting::displayPeak,
         Setting::altitude, Setting::hundred, Setting::displayCompass, Setting::displayGrid, Setting::showLine,
         Setting::lineRateTween, Setting::lineRate, Setting::postprocessMaterial2, Setting::open);
    // The peak view.
    Keep(Peak::selectId, Peak::maxLabelHeight, PresentPeak::id, PresentPeak::landscapeHeight,
         PresentPeak::portraitHeight, Detail::open);
    Keep(GPS::alreadySuccess, GPS::errorLatitude, GPS::errorLongitude, GPS::lastLong, GPS::lastLat, GPS::lastAlt,
         GPS::custom, GPS::canCheckAccuracy, GPS::accuracy, GPS::minLatitude, GPS::maxLatitude, GPS::minLongitude,
         GPS::maxLongitude, GPS::clipLat, GPS::clipLon, GPS::slope, GPS::isEnabledByUser, GPS::staticLatitude,
         GPS::staticLongitude);
    Keep(LoadingTerrain::open, LoadingTerrain::finish, GPSInfo::open, GPSInfo::custom, GPSInfo::defaultLat,
         GPSInfo::defaultLong, GPSInfo::latitude, GPSInfo::longitude, Map::usedTerrain, OutOfRange::open);
    Keep(InfoPanel::gpsWarning, InfoPanel::outOfAccuracy, CompassBar::height, CompassBar::landscapeHeight,
         VisibilitySlider::value, HorizontalSlider::value, FOVSlider::value, RollBar::siteRate, Controller::yaw,
         Controller::speed, HeightBar::altitude, HeightBar::direction, HeightBar::rigRoot, Locking::paused,
         Locking::waitting, Locking::arCameraPausedAngle, TakePicture::taking);
    // The start-up screens, the help panels and the advert.
    Keep(Advertisement::adUnitId, Tracking::open, Tracking::type, Tracking::onReady, Tracking::canCheckTracking,
         Tracking::canCheckGPS, Tracking::canCheckGPSEnabled, About::open, TrackingInfo::open, Loading::open,
         Loading::loadMapStep, Loading::supported, CameraPermission::open);
    // Where the world's files are read from.
    const std::string world = WorldFolder();
    restores_.push_back([world] { SetWorldFolder(world); });
  }

  void OnTestStart(const ::testing::TestInfo&) override {
    for (const auto& restore : restores_) restore();
  }

 private:
  template <typename... T>
  void Keep(T&... values) {
    (restores_.push_back([&values, initial = values] { values = initial; }), ...);
  }

  template <typename T, std::size_t N>
  void KeepArray(T (&values)[N]) {
    std::array<T, N> initial;
    std::copy(std::begin(values), std::end(values), initial.begin());
    restores_.push_back([&values, initial] { std::copy(initial.begin(), initial.end(), std::begin(values)); });
  }

  std::vector<std::function<void()>> restores_;
};

// Appended before main runs, so that it sees the program start.
const bool kRegistered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStatics);
  return true;
}();

}  // namespace
}  // namespace orolume::testing
