#pragma once
// What a scenario, an option or the runner asks of the simulated phone, as
// a user would do it: fingers on the screen at the centre of what is shown
// there, keys, and the phone's own state changing at a time.
#include <functional>
#include <optional>
#include <string>

#include "platform/core/math.h"
#include "platform/device/Device.h"

namespace orolume::platform {
class Transform;
}  // namespace orolume::platform

namespace orolume::app {

class Timeline;

// The answers a permission takes by name: granted, denied, ask, never.
std::optional<platform::device::PermissionAnswer> PermissionAnswerNamed(const std::string& name);
// The gallery's answer to a save by name (granted, denied, ask), as the
// phone's number for it.
std::optional<int> StorageAnswerNamed(const std::string& name);
// The ads' answers: allow, refuse, error, fail.
bool AdsAnswerNamed(const std::string& name);
// The ad network's texts for its error codes.
std::string AdErrorMessage(int code);

class PhoneActions {
 public:
  PhoneActions(platform::device::Device& device, Timeline& timeline, int screenWidth)
      : device_(device), timeline_(timeline), screenWidth_(screenWidth) {}

  platform::device::Device& device() { return device_; }
  void At(double seconds, std::function<void(platform::device::Device&)> event) {
    device_.At(seconds, std::move(event));
  }

  void Tap(double seconds, platform::Vector2 at);
  void Drag(double seconds, platform::Vector2 from, platform::Vector2 to, double length);
  void BackKey(double seconds) { device_.BackKey(seconds); }
  // A tap at the centre of the photo button, of the active object of that
  // name or path, or of a peak's label, as each lies on the screen then.
  void PressPhotoButton(double seconds);
  void PressNamed(double seconds, const std::string& name);
  void PressPeak(double seconds, int id);
  // A finger from the centre of the named object, moved by `by` over `length` s.
  void Slide(double seconds, const std::string& name, platform::Vector2 by, double length);
  // Several fingers down at once in a row about `about`, lifted `hold` s later.
  void Fingers(double seconds, int count, platform::Vector2 about, double hold);
  // Says so on the timeline when the app is in the background at `seconds`,
  // where the user's `what` cannot reach it.
  void NoteIfAway(double seconds, std::string what);
  // The user's consent to ads, a failing update or load, or the SDK's own refresh.
  void Ads(double seconds, const std::string& answer, int code);

 private:
  using Find = std::function<const platform::Transform*()>;
  using Touch = std::function<void(platform::device::Device&, platform::Vector2)>;
  // `what` names the object in the report; `purpose` what the finger would do.
  void TouchAt(double seconds, std::string what, std::string purpose, Find find, Touch touch);
  void PressAt(double seconds, int finger, const std::string& what, Find find);

  platform::device::Device& device_;
  Timeline& timeline_;
  int screenWidth_;
};

}  // namespace orolume::app
