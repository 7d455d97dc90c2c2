#include "app/Report.h"

#include <optional>

#include "app/Terminal.h"
#include "platform/ui/ui_text.h"
#include "frame/UI.h"
#include "platform/core/object.h"
#include "platform/core/text.h"
#include "platform/core/time.h"
#include "platform/render/image_io.h"
#include "platform/render/render.h"
#include "platform/ui/ui_draw.h"
#include "view/control/Compass.h"
#include "view/control/CompassBar.h"
#include "view/control/Controller.h"
#include "view/geo/GPS.h"
#include "view/geo/Map.h"
#include "view/peaks/Peak.h"
#include "view/peaks/PeakPoint.h"

namespace orolume::app {

// The labels as the last frame laid them out.
void PrintLabels(const Peak& peak, std::ostream& out) {
  using platform::FloatText;
  int onScreen = 0;
  for (int id : peak.visiblePeak) {
    const auto it = peak.availablePeak.find(id);
    if (it == peak.availablePeak.end() || !it->second.point) continue;
    const PeakPoint& label = *it->second.point;
    if (!label.gameObject()->activeSelf()) continue;
    ++onScreen;
    const platform::Vector2 at{it->second.site.x, it->second.site.y + UI::height};
    const char* row = !label.visible ? "dot only" : label.isBottom ? "bottom row" : "top row";
    out << "    " << id << " " << Printable(peak.data[static_cast<std::size_t>(id)].name) << ": " << row << " at ("
        << FloatText(platform::Mathf::RoundToEven(at.x)) << ", " << FloatText(platform::Mathf::RoundToEven(at.y))
        << ")" << (label.visible ? (label.lastDisplay ? ", name shown" : ", name hidden") : "");
    // The altitude as the label writes it, when it shows one.
    for (const auto* text : {label.altitude.get(), label.altitude2.get()}) {
      if (label.visible && text && text->gameObject()->activeInHierarchy() && !text->text.empty()) {
        out << ", altitude \"" << Printable(PlainText(text->text)) << "\"";
        break;
      }
    }
    out << "\n";
  }
  out << "  " << onScreen << " labels on screen\n";
}

void PrintReport(const AppView& app, std::ostream& out) {
  using platform::FloatText;
  out << "after " << platform::Time::frameCount() << " frames (" << FloatText(platform::Time::time()) << " s):\n";
  if (app.peak) PrintLabels(*app.peak, out);
  if (app.placed && app.map && app.gps) {
    const platform::Vector3 at = app.map->location;
    out << "  viewer at scene (" << FloatText(at.x) << ", " << FloatText(at.y) << ", " << FloatText(at.z)
        << "), ground " << FloatText(app.gps->terrainAltitude) << " m; view yaw " << FloatText(Controller::yaw)
        << "°, pitch " << FloatText(platform::FindObjectOfType<Controller>()->pitch) << "°\n";
    if (const Compass* compass = platform::FindObjectOfType<Compass>()) {
      out << "  north offset " << FloatText(compass->rotationOffset) << "°, north lock "
          << (compass->active ? "on" : "off") << "\n";
    }
    if (const CompassBar* strip = platform::FindObjectOfType<CompassBar>()) {
      const bool shown = strip->canvasGroup && strip->canvasGroup->alpha > 0;
      out << "  compass strip heading " << strip->heading << "°" << (shown ? "" : " (hidden)") << "\n";
    }
  } else {
    out << "  the centre tile is not in place yet\n";
  }
  out << "  dpiScale " << FloatText(UI::dpiScale) << "\n"
      << "  width " << FloatText(UI::width) << ", height " << FloatText(UI::height) << "\n"
      << "  paddingTop " << FloatText(UI::paddingTop) << ", realPaddingBottom " << FloatText(UI::realPaddingBottom)
      << ", paddingBottom " << FloatText(UI::paddingBottom) << "\n"
      << "  innerHeight " << FloatText(UI::innerHeight) << ", innerOffset " << FloatText(UI::innerOffset) << "\n"
      << "  orientation " << UI::orientation << ", rotation " << UI::rotation << ", landscape "
      << (UI::landscape ? "true" : "false") << ", flip " << (UI::flip ? "true" : "false") << ", flat "
      << (UI::flat ? "true" : "false") << "\n";
}

std::optional<std::string> WriteScreenshot(const std::string& path) {
  std::string error;
  // Headless frames draw only when read back, so the last one drawn may be
  // an earlier frame's (a photo's); the screen of this state is drawn now.
  platform::Renderer::Render();
  // What the phone's display shows: the app's frame with the system's views over it.
  platform::Texture2D shown = platform::Renderer::ReadScreen();
  platform::ui::DrawOverlays(shown);
  if (!platform::WritePng(shown, path, &error)) return error;
  return std::nullopt;
}

}  // namespace orolume::app
