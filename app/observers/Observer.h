#pragma once
// An observer reports one part of the app: after each frame it compares
// what that part shows with what it last reported, and writes the change
// on the timeline.
#include "platform/device/Device.h"

namespace orolume {
class GPS;
class Loading;
class Map;
class Peak;
}  // namespace orolume

namespace orolume::app {

struct Options;
class Timeline;

// What the observers look at: the phone, the options of the run, and the
// main scene's objects once the permission screen has loaded it.
struct AppView {
  platform::device::Device& device;
  Timeline& timeline;
  const Options& options;
  Map* map = nullptr;
  const Peak* peak = nullptr;
  GPS* gps = nullptr;
  Loading* loading = nullptr;
  bool catalogued = false;
  bool placed = false;  // the first map load has put the centre tile in place
};

class Observer {
 public:
  virtual ~Observer() = default;
  virtual void Check(AppView& app) = 0;
};

}  // namespace orolume::app
