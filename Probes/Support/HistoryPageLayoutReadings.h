// The History page's views as a self-check lays them out and pictures them without a window:
// sized to fit at the origin, a widget's place inside one of its ancestors, and the view let go.
#pragma once

#include "Probes/Support/SettingsViewTreeReadings.h"

#include <cstdint>
#include <optional>
#include <vector>

class QWidget;

namespace vorlane::HistoryPageLayoutReadings {

using ToolkitFrame = SettingsViewTreeReadings::ToolkitFrame;

// Gives the view its fitting size at the origin and lays its whole subtree out; its frame now.
ToolkitFrame fitAtOrigin(QWidget* view);

// Where `widget` lies in `ancestor`'s coordinates (origin top left, y down); none when it is not
// inside `ancestor`.
std::optional<ToolkitFrame> frameIn(QWidget* widget, QWidget* ancestor);

// Ends a parentless view and all it holds, now.
void release(QWidget* view);

} // namespace vorlane::HistoryPageLayoutReadings
