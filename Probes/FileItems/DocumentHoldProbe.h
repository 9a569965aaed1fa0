// The held document probe: a text file dropped between the two fixture items is pinned by the
// document source at the drop's place, draws as a bar item, is saved in the bar state and never
// in the configuration, shows as missing while its file is gone, opens in the Fixture Editor when
// activated, and leaves and comes back, pin untouched, when the documents feature is switched
// off and on. The editor instance it opened is ended before the verdict.
#pragma once

#include "Platform/Desktop/Workspace.h"
#include "Platform/Scheduling/Clock.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"
#include "Probes/Kit/ProbeRun.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view documentHoldVariable = "VORLANE_PROBE_DOCUMENT_HOLD";
inline constexpr std::string_view documentHoldDirVariable = "VORLANE_PROBE_DOCUMENT_HOLD_DIR";
inline constexpr std::string_view documentHoldTag = "DOCUMENT-HOLD-1";
inline constexpr int documentHoldProbeNumber = 819;

// How long the editor's window is waited for after the activation, and how often looked for.
inline constexpr platform::Duration editorWindowDeadline = std::chrono::seconds(12);
inline constexpr platform::Duration editorWindowPoll = std::chrono::milliseconds(250);

// Ends every process of `pids` that still runs as the workspace first saw it: a polite quit, up
// to 2 s, then a forced one and up to 2 s more. An identifier that no longer names the process it
// named when this began is never signalled.
platform::Task<void> endProcesses(std::shared_ptr<platform::Workspace> workspace,
                                  std::vector<std::int32_t> pids, platform::Executor* executor);

// The probe's entry: starts the run on the main executor; the run ends the process.
void runDocumentHoldProbe(const ProbeRun& run);

} // namespace vorlane::probes
