#pragma once
// What the options and the scenario's events share: how a number is read,
// and the bounds that both put on times, drags, altitudes and accuracies.
#include <string>

namespace orolume::app {

// The latest time an option or an event may name: a day of game time.
constexpr double kMaxSeconds = 86400;
// The longest drag; each of its frames is a timed move.
constexpr double kMaxDragSeconds = 600;
constexpr double kMinAltitude = -1000;  // metres
constexpr double kMaxAltitude = 10000;  // metres
constexpr double kMaxAccuracy = 10000;  // metres

// The whole text as a number, or false; a double must also be finite.
bool ParseInt(const std::string& text, int& value);
bool ParseDouble(const std::string& text, double& value);

// "X from 0 to W and Y from 0 to H", for a message about a touch off the screen.
std::string ScreenBounds(int width, int height);

}  // namespace orolume::app
