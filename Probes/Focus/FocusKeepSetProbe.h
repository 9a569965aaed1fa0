// Focus mode's keep set, measured on a focus behaviour of the probe's own (no bar) with two
// disposable editor instances standing for two applications: keeping one hides the other,
// widening the keep set to both brings the newcomer back without disturbing the first, and
// disabling shows again every application it hid and empties its ledger. While it runs the
// behaviour hides every other regular application too, and shows them again when disabled.
#pragma once

#include "Platform/Desktop/Workspace.h"
#include "Platform/Scheduling/Clock.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"
#include "Probes/Focus/FocusHelperApplications.h"
#include "Probes/Focus/FocusProbeLines.h"
#include "Probes/Kit/ProbeRun.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view focusKeepSetVariable = "VORLANE_PROBE_KEEPSET";

inline constexpr platform::Duration keepSetPoll = std::chrono::milliseconds(50);
inline constexpr platform::Duration keepSetPollLimit = std::chrono::seconds(3);

// One reading of a helper's hidden state: absent when no application runs under its identifier.
using HiddenReading = std::function<std::optional<bool>()>;

// Whether a reading shows the helper hidden, or shown (running and not hidden): a helper that
// quit is neither.
bool readsHidden(const std::optional<bool>& reading);
bool readsShown(const std::optional<bool>& reading);

// Reads at once, then after every `keepSetPoll` until `holds` is true of a reading or
// `keepSetPollLimit` has passed since the first; whether the last reading held.
platform::Task<bool> pollHelper(platform::Executor& executor, HiddenReading read,
                                std::function<bool(const std::optional<bool>&)> holds);

// The probe's entry: starts the run on the main executor; the run ends the process.
void runFocusKeepSetProbe(const ProbeRun& run);

// The run itself, which ends through the services' output.
platform::Task<void> focusKeepSetRun(FocusHelperServices services);

} // namespace vorlane::probes
