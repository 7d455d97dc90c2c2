/*
 * Builds a list of setting names and values at each check and compares it with the previous one.
 * The first list is printed whole, later ones only where a value differs.
 */
#include "app/observers/SettingsObserver.h"

#include <algorithm>

#include "app/Timeline.h"
#include "frame/Setting.h"
#include "platform/render/material.h"
#include "platform/ui/text.h"

namespace orolume::app {
namespace {

std::string OnOff(bool on) { return on ? "on" : "off"; }

}  // namespace

void SettingsObserver::Check(AppView& app) {
  // Loaded with the main scene.
  if (!app.map) return;
  const Setting* setting = platform::FindObjectOfType<Setting>();
  // The order is fixed, since entries are compared by index. Without a Setting object, shading
  // reads as shaded and contrast as on. A quality of 11 gives step (11 - 2) / 3 = 3.
  const std::vector<std::pair<const char*, std::string>> now = {
      {"font size", std::to_string(Setting::fontSize)},
      {"shading", setting && setting->setting1 == 2 ? "2 (none)" : "1 (shaded)"},
      {"name mode", std::to_string(std::max(1, Setting::setting3))},
      {"outlines only while touching", OnOff(Setting::holdDisplay)},
      {"peak dots", OnOff(Setting::displayPeak)},
      {"altitudes", OnOff(Setting::altitude)},
      {"list colouring", OnOff(Setting::hundred)},
      {"compass strip", OnOff(Setting::displayCompass)},
      {"grid", OnOff(Setting::displayGrid)},
      {"contrast", OnOff(!setting || !setting->postprocessMaterial ||
                         setting->postprocessMaterial->GetFloat("_Contrast") != 0)},
      // Loading sets the step, so the pixel error is always 3 × step + 2.
      {"quality step",
       std::to_string((Setting::quality - 2) / 3) + " (pixel error " + std::to_string(Setting::quality) + ")"},
  };
  if (last_.empty()) {
    // All of them on one line when the main view loads.
    std::ostream& line = app.timeline.Line() << "settings:";
    for (std::size_t i = 0; i < now.size(); ++i) line << (i ? ", " : " ") << now[i].first << " " << now[i].second;
    line << "\n";
  }
  // On the first check last_ is still empty here, which keeps the settings just listed from being
  // compared with entries that do not exist.
  for (std::size_t i = 0; i < now.size() && !last_.empty(); ++i) {
    if (now[i].second == last_[i].second) continue;
    app.timeline.Line() << "setting " << now[i].first << " " << now[i].second << "\n";
  }
  last_ = now;
}

}  // namespace orolume::app
