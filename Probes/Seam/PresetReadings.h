// What a running bar's configuration keeping holds now, read as values: whether a save waits,
// the shipped preset the live configuration still is, and the end of the newest apply. Main
// thread only; a bar without a preset coordinator answers as one with nothing pending.
#pragma once

#include "Platform/Scheduling/Task.h"

#include <optional>
#include <string>

namespace vorlane {

class BarController;

namespace inspection {

// True while a coalesced save of the configuration and the bar state waits for its turn.
bool saveScheduled(const BarController& bar);
// The shipped preset last applied, while the live configuration is still exactly it.
std::optional<std::string> activePresetName(const BarController& bar);
// Ends when the newest configuration apply has finished, however it ended; at once when none
// runs.
platform::Task<void> applyFinished(const BarController& bar);

} // namespace inspection

} // namespace vorlane
