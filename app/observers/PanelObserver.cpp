/*
 * Reports the panels by comparing their static open flags with the copies kept from the last
 * check. It then looks closer at two of them: the texts of the detail panel and the message of the
 * custom-location panel. Last comes the custom position, which is followed whether or not its
 * panel is open.
 */
#include "app/observers/PanelObserver.h"

#include <algorithm>

#include "app/Terminal.h"
#include "app/Timeline.h"
#include "frame/Setting.h"
#include "platform/core/text.h"
#include "platform/ui/text.h"
#include "startup/About.h"
#include "startup/CameraPermission.h"
#include "startup/TrackingInfo.h"
#include "view/geo/GPS.h"
#include "view/geo/GPSInfo.h"
#include "view/geo/OutOfRange.h"
#include "view/peaks/Detail.h"

namespace orolume::app {
namespace {

// Updates the caller's copy through the reference, so each panel needs a flag of its own.
void Note(Timeline& timeline, const char* what, bool open, bool& was) {
  if (open != was) timeline.Line() << what << (open ? " opens" : " closes") << "\n";
  was = open;
}

std::string DetailTexts() {
  const Detail* detail = platform::FindObjectOfType<Detail>();
  if (!detail) return {};
  std::string texts = "\"" + Printable(detail->peakName ? detail->peakName->text : "") + "\"";
  for (const auto& title : detail->title) {
    if (!title || !title->gameObject()->activeInHierarchy()) continue;
    std::string line = title->text;
    // Done before Printable, which drops control characters: a line break left in would join the
    // words on either side of it.
    std::replace(line.begin(), line.end(), '\n', ' ');
    texts += ", \"" + Printable(line) + "\"";
  }
  return texts;
}

}  // namespace

void PanelObserver::Check(AppView& app) {
  Timeline& t = app.timeline;
  Note(t, "detail panel", Detail::open, detail_);
  Note(t, "custom-location panel", GPSInfo::open, custom_);
  Note(t, "out-of-range notice", OutOfRange::open, notice_);
  Note(t, "tracking help panel", TrackingInfo::open, help_);
  Note(t, "settings panel", Setting::open, settings_);
  Note(t, "storage-permission panel", CameraPermission::open, storage_);
  Note(t, "about panel", About::open, about_);
  if (Detail::open) {
    const std::string texts = DetailTexts();
    if (texts != detailTexts_) {
      detailTexts_ = texts;
      t.Line() << "detail panel shows " << texts << "\n";
    }
  } else {
    // Forgotten on closing, so that reopening the panel prints its texts again even if they are
    // the same.
    detailTexts_.clear();
  }
  const GPSInfo* custom = GPSInfo::open ? platform::FindObjectOfType<GPSInfo>() : nullptr;
  const std::string message =
      custom && custom->message && custom->message->gameObject()->activeInHierarchy() ? custom->message->text : "";
  if (message != customMessage_ && !message.empty()) {
    t.Line() << "custom-location panel says \"" << Printable(message) << "\"\n";
  }
  // An empty message is stored too, so the same message is reported again if it comes back after
  // vanishing.
  customMessage_ = message;
  const bool inForce = GPS::custom;
  const std::pair<double, double> at{GPSInfo::latitude, GPSInfo::longitude};
  // Reported when the position comes into force and when its coordinates change while in force.
  // Coordinates that change out of force are only remembered.
  if (inForce && (!customInForce_ || at != customAt_)) {
    t.Line() << "custom position applied: " << platform::DoubleText(at.first) << " N, "
             << platform::DoubleText(at.second) << " E\n";
  } else if (!inForce && customInForce_) {
    t.Line() << "back on the GPS position\n";
  }
  customInForce_ = inForce;
  customAt_ = at;
}

}  // namespace orolume::app
