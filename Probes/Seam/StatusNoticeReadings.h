// The notices the status menu shows of a running bar's settings, read as text. Main thread only.
#pragma once

#include <optional>
#include <string>

namespace vorlane {

class BarController;

namespace inspection {

// The notice of the last settings step that left something out; none when the last step left
// nothing out, or the bar has no settings coordinator.
std::optional<std::string> lastStepNotice(const BarController& bar);

} // namespace inspection

} // namespace vorlane
