#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace orolume {

// Once the screen reports a top inset (a status bar or a notch), takes the
// app out of full screen, has Android show the status bar with a clear
// background and sets the app's recent-tasks entry; once per run, after
// which the component removes itself.
class StatusBar : public platform::Component {
 public:
  static bool show;  // the theming has been done in this run

  void Awake() override;
  void Update() override;

  // Leaves full screen and posts the theming to the Android UI thread; no
  // label stands for the app's product name. Raises when the request cannot
  // be prepared or posted.
  static void SetupAndroidTheme(std::uint32_t primaryARGB, std::uint32_t darkARGB,
                                std::optional<std::string> label = std::nullopt);
  // The colour as Android's colour integer: alpha, red, green, blue, eight
  // bits each from the top.
  static std::uint32_t ToARGB(platform::Color color);

 private:
  void Check();
};

}  // namespace orolume
