#include "app/Report.h"

#include <optional>

#include "app/Alignment.h"
#include "app/Terminal.h"
#include "frame/UI.h"
#include "platform/core/object.h"
#include "platform/core/text.h"
#include "platform/core/time.h"
#include "platform/render/image_io.h"
#include "platform/render/render.h"
#include "platform/ui/draw.h"
#include "platform/ui/text.h"
#include "view/control/Compass.h"
#include "view/control/CompassBar.h"
#include "view/control/Controller.h"
#include "view/geo/GPS.h"
#include "view/geo/Map.h"
#include "view/peaks/Peak.h"
#include "view/peaks/PeakPoint.h"

namespace orolume::app {

// The labels as the last frame laid them out.
int PrintLabels(const Peak& peak, std::ostream& out) {
  using platform::TextF0;
  int inside = 0, beyond = 0;
  for (int id : peak.visiblePeak) {
    const auto it = peak.availablePeak.find(id);
    if (it == peak.availablePeak.end() || !it->second.point) continue;
    const PeakPoint& label = *it->second.point;
    if (!label.gameObject()->activeSelf()) continue;
    const platform::Vector2 at{it->second.site.x, it->second.site.y + UI::height};
    // Labels are laid out past the edges too, where no one sees them.
    if (at.x < 0 || at.x > UI::width || at.y < 0 || at.y > UI::height) {
      ++beyond;
      continue;
    }
    ++inside;
    const char* row = !label.visible ? "dot only" : label.isBottom ? "bottom row" : "top row";
    out << "             " << id << " " << Printable(peak.data[static_cast<std::size_t>(id)].name) << ": " << row
        << " at (" << TextF0(platform::Mathf::RoundToEven(at.x)) << ", "
        << TextF0(platform::Mathf::RoundToEven(at.y)) << ")"
        << (label.visible ? (label.lastDisplay ? ", name shown" : ", name hidden") : "");
    // The altitude as the label writes it, when it shows one.
    for (const auto* text : {label.altitude.get(), label.altitude2.get()}) {
      if (label.visible && text && text->gameObject()->activeInHierarchy() && !text->text.empty()) {
        out << ", altitude \"" << Printable(PlainText(text->text)) << "\"";
        break;
      }
    }
    out << "\n";
  }
  out << "           " << inside << " labels inside the screen, " << beyond << " placed beyond its edges\n";
  return inside;
}

int PrintReport(const AppView& app, std::ostream& out, bool verbose) {
  using platform::TextF0;
  using platform::TextF1;
  out << "after " << platform::Time::frameCount() << " frames (" << platform::FixedText(platform::Time::time(), 2)
      << " s):\n";
  if (!app.map) {
    out << "  the app is still on the permission screen\n";
    return 0;
  }
  const int inside = app.peak ? PrintLabels(*app.peak, out) : 0;
  if (!app.placed || !app.gps) {
    out << "  the centre tile is not in place yet\n";
    return inside;
  }
  const Controller* controller = platform::FindObjectOfType<Controller>();
  out << "  viewer at " << TextF0(app.map->location.y) << " m; the view turned by hand " << TextF1(Controller::yaw)
      << "°, tilted by hand " << TextF1(controller ? controller->pitch + 0.0f : 0.0f) << "°\n";
  if (const Compass* compass = platform::FindObjectOfType<Compass>()) {
    out << "  north offset " << TextF1(compass->rotationOffset) << "°, north lock " << (compass->active ? "on" : "off")
        << "\n";
  }
  if (const CompassBar* strip = platform::FindObjectOfType<CompassBar>()) {
    const bool shown = strip->canvasGroup && strip->canvasGroup->alpha > 0;
    out << "  compass strip heading " << strip->heading << "°" << (shown ? "" : " (hidden)") << "\n";
  }
  // How far the names stand from the peaks in the phone's own image; a
  // frozen view shows the frame the phone took when it froze.
  if (app.peak) {
    const auto camera = platform::Renderer::HeldPhoneCamera() ? platform::Renderer::HeldPhoneCamera()
                                                              : app.device.TrueCamera();
    if (camera) {
      out << "  " << Alignment::Measure(*app.peak, *camera, app.device.screen.width, app.device.screen.height,
                                        app.device.world.project)
                         .Line()
          << "\n";
    }
  }
  if (verbose) {
    const platform::Vector3 at = app.map->location;
    out << "  viewer at scene (" << TextF1(at.x) << ", " << TextF1(at.y) << ", " << TextF1(at.z) << "), ground "
        << TextF1(app.gps->terrainAltitude) << " m\n";
  }
  return inside;
}

void PrintMetrics(std::ostream& out) {
  using platform::FloatText;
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
