#pragma once
// The run's closing report: the labels of the last frame, where the view
// points, the screen metrics, and the screenshot when one was asked for.
#include <optional>
#include <ostream>
#include <string>

#include "app/observers/Observer.h"

namespace orolume::app {

// The labels inside the screen as the last frame laid them out, and how
// many lie beyond its edges; returns the number inside.
int PrintLabels(const Peak& peak, std::ostream& out);
// The report after the last frame; returns the number of labels inside the
// screen. A verbose report adds the scene's coordinates.
int PrintReport(const AppView& app, std::ostream& out, bool verbose);
// The screen hub's metrics, for developers.
void PrintMetrics(std::ostream& out);
// Writes the screen as the phone's display shows it now, as a PNG; returns
// an error text when it cannot.
std::optional<std::string> WriteScreenshot(const std::string& path);

}  // namespace orolume::app
