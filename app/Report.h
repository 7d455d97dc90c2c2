#pragma once
// The run's closing report: the labels of the last frame, where the view
// points, the screen metrics, and the screenshot when one was asked for.
#include <ostream>
#include <string>

#include "app/observers/Observer.h"

namespace orolume::app {

// The labels as the last frame laid them out.
void PrintLabels(const Peak& peak, std::ostream& out);
// The report after the last frame.
void PrintReport(const AppView& app, std::ostream& out);
// Writes the screen as the phone's display shows it now, as a PNG; returns
// an error text when it cannot.
std::optional<std::string> WriteScreenshot(const std::string& path);

}  // namespace orolume::app
