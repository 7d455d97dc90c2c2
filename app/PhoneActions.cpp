#include "app/PhoneActions.h"

#include <algorithm>

#include "app/Terminal.h"
#include "app/Timeline.h"
#include "platform/core/object.h"
#include "platform/core/text.h"
#include "platform/core/time.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui.h"
#include "view/control/TakePicture.h"
#include "view/peaks/Peak.h"
#include "view/peaks/PeakPoint.h"

namespace orolume::app {
namespace {

constexpr int kFramesPerSecond = 60;
// The photo button's press has a finger of its own, so that it never lifts
// a scripted drag's finger.
constexpr int kPhotoFinger = 1;
// A touch of several fingers uses ids of its own from here on, so that it
// lifts neither a tap's nor the photo button's finger.
constexpr int kFirstExtraFinger = 10;
constexpr float kFingerSpacing = 40;  // pixels between neighbouring fingers
constexpr const char* kStartupScreen = "Loading";  // the start-up screen's root
constexpr double kTapHoldSeconds = 0.05;  // a tap's finger rests this long, as the phone's taps do

// The steps of a drag: one a frame, at least two.
int DragSteps(double seconds) { return std::max(2, platform::Mathf::FloatToInt(seconds * kFramesPerSecond)); }

const platform::Transform* Named(const std::string& name) {
  const platform::GameObject* g = platform::GameObject::Find(name);
  return g ? g->transform() : nullptr;
}

// The label of a peak in sight: the part of it that takes the tap.
const platform::Transform* PeakLabel(int id) {
  const Peak* peak = platform::FindObjectOfType<Peak>();
  if (!peak) return nullptr;
  const auto it = peak->availablePeak.find(id);
  if (it == peak->availablePeak.end() || !it->second.point) return nullptr;
  const platform::Transform* found = nullptr;
  const std::function<void(const platform::Transform&)> walk = [&](const platform::Transform& t) {
    if (found) return;
    if (t.gameObject()->name == "Label" && t.gameObject()->activeInHierarchy()) {
      found = &t;
      return;
    }
    for (int i = 0; i < t.childCount(); ++i) walk(*t.GetChild(i));
  };
  walk(*it->second.point->transform());
  return found;
}

}  // namespace

std::optional<platform::device::PermissionAnswer> PermissionAnswerNamed(const std::string& name) {
  using platform::device::PermissionAnswer;
  if (name == "granted") return PermissionAnswer::Granted;
  if (name == "denied") return PermissionAnswer::Denied;
  if (name == "ask") return PermissionAnswer::ShouldAsk;
  if (name == "never") return PermissionAnswer::DeniedForGood;
  return std::nullopt;
}

std::optional<int> StorageAnswerNamed(const std::string& name) {
  // The platform's numbers: denied 0, granted 1, should ask 2.
  if (name == "denied") return 0;
  if (name == "granted") return 1;
  if (name == "ask") return 2;
  return std::nullopt;
}

bool AdsAnswerNamed(const std::string& name) {
  return name == "allow" || name == "refuse" || name == "error" || name == "fail";
}

std::string AdErrorMessage(int code) {
  switch (code) {
    case 0:
      return "Internal error";
    case 1:
      return "Invalid request";
    case 2:
      return "Network error";
    case 3:
      return "No fill";
    default:
      return "Error " + std::to_string(code);
  }
}

void PhoneActions::Tap(double seconds, platform::Vector2 at) { device_.Tap(seconds, 0, at); }

void PhoneActions::Drag(double seconds, platform::Vector2 from, platform::Vector2 to, double length) {
  // The start-up screen takes every touch until it has faded out; a drag
  // that lands there turns nothing, and the report says where it went.
  Timeline& timeline = timeline_;
  device_.At(seconds, [from, &timeline](platform::device::Device& d) {
    if (d.app.inBackground) return;
    const platform::GameObject* hit = platform::ui::Raycast(from);
    for (const platform::GameObject* g = hit; g; g = g->parent()) {
      if (g->name != kStartupScreen) continue;
      timeline.Line() << "the drag from (" << platform::TextF0(from.x) << ", " << platform::TextF0(from.y)
                      << ") lands on the start-up screen, which takes it: the view does not turn\n";
      return;
    }
  });
  device_.Drag(seconds, 0, from, to, length, DragSteps(length));
}

void PhoneActions::PressPhotoButton(double seconds) {
  PressAt(seconds, kPhotoFinger, "photo button", [] {
    const TakePicture* button = platform::FindObjectOfType<TakePicture>();
    return button ? button->transform() : nullptr;
  });
}

void PhoneActions::PressNamed(double seconds, const std::string& name) {
  PressAt(seconds, 0, Quoted(name), [name] { return Named(name); });
}

void PhoneActions::PressPeak(double seconds, int id) {
  PressAt(seconds, 0, "label of peak " + std::to_string(id), [id] { return PeakLabel(id); });
}

void PhoneActions::Slide(double seconds, const std::string& name, platform::Vector2 by, double length) {
  TouchAt(seconds, Quoted(name), "slide on", [name] { return Named(name); },
          [by, seconds, length](platform::device::Device& d, platform::Vector2 from) {
            d.Drag(seconds, 0, from, from + by, length, DragSteps(length));
          });
}

void PhoneActions::Fingers(double seconds, int count, platform::Vector2 about, double hold) {
  // In a row about the point, each kept on the screen.
  std::vector<platform::Vector2> at;
  for (int i = 0; i < count; ++i) {
    const double x = about.x + (i - (count - 1) / 2.0) * kFingerSpacing;
    at.push_back({static_cast<float>(std::clamp(x, 0.0, static_cast<double>(screenWidth_))), about.y});
  }
  device_.Touches(seconds, kFirstExtraFinger, std::move(at), hold);
}

void PhoneActions::Ads(double seconds, const std::string& answer, int code) {
  device_.At(seconds, [answer, code](platform::device::Device& d) {
    using Consent = platform::device::AdsState::Consent;
    platform::device::AdsState& ads = d.ads;
    if (answer == "allow" || answer == "refuse") {
      // As in the app's privacy options: an answer already given changes too.
      ads.userConsents = answer == "allow";
      if (ads.consent == Consent::Obtained || ads.consent == Consent::Refused) {
        ads.consent = ads.userConsents ? Consent::Obtained : Consent::Refused;
      }
    } else if (answer == "error") {
      ads.updateFails = true;
    } else if (answer == "fail") {
      ads.failures.push_back({code, AdErrorMessage(code)});
    } else if (answer == "refresh" && ads.refresh) {
      ads.refresh();
    }
  });
}

void PhoneActions::NoteIfAway(double seconds, std::string what) {
  Timeline& timeline = timeline_;
  device_.At(seconds, [what, &timeline](platform::device::Device& d) {
    if (d.app.inBackground) timeline.Line() << "the app is in the background: the " << what << " does not reach it\n";
  });
}

// Touches something on the screen as a finger would: from the centre of its
// rectangle as it lies on the screen at that moment. `what` names it in the
// report when nothing of the kind is shown then.
void PhoneActions::TouchAt(double seconds, std::string what, std::string purpose, Find find, Touch touch) {
  Timeline& timeline = timeline_;
  device_.At(seconds, [what, purpose, find, touch, &timeline](platform::device::Device& d) {
    const auto* rect = dynamic_cast<const platform::RectTransform*>(find());
    if (!rect || !rect->gameObject()->activeInHierarchy()) {
      timeline.Line() << "no " << what << " to " << purpose << "\n";
      return;
    }
    const platform::Vector2 centre = rect->ScreenRect().center();
    // Laid out, but where no finger reaches it.
    if (!(centre.x >= 0 && centre.x <= d.screen.width && centre.y >= 0 && centre.y <= d.screen.height)) {
      timeline.Line() << "the " << what << " lies off the screen, at (" << platform::TextF0(centre.x) << ", "
                      << platform::TextF0(centre.y) << "), where no finger reaches it\n";
      return;
    }
    touch(d, centre);
  });
}

void PhoneActions::PressAt(double seconds, int finger, const std::string& what, Find find) {
  Timeline& timeline = timeline_;
  const auto press = [seconds, finger, find, &timeline](platform::device::Device& d, platform::Vector2 centre) {
    const platform::Transform* target = find();
    const bool photoButton = target && target->gameObject()->GetComponent<TakePicture>();
    d.TouchDown(finger, centre);
    d.At(seconds + kTapHoldSeconds, [finger, centre, photoButton, &timeline](platform::device::Device& phone) {
      // The button acts on the release, in this frame, and ignores a press
      // while a photo is being taken.
      if (photoButton && TakePicture::taking && !phone.app.inBackground) {
        timeline.Line() << "the photo button is pressed while a photo is being taken: the press is ignored\n";
      }
      phone.TouchUp(finger, centre);
    });
  };
  TouchAt(seconds, what, "press", find, press);
}

}  // namespace orolume::app
