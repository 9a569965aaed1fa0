// Every probe selector of the program, in order: the gate table of the probes selected by a
// named scenario (a frame), the router's dispatch table, start-up's own chain, and the hooks that
// start probes beside the running bar. A row names its probe's entry; the entries of probes not
// built yet have no function and report UNMEASURED with exit status 2.
#pragma once

#include "Probes/Kit/ProbeRun.h"
#include "Probes/Support/ProbeGateValidation.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

enum class ProbeSelector {
    // The variable is present, whatever its value (the empty one included).
    set,
    // The variable is present and carries one of its gate row's frames, which becomes the
    // entry's argument.
    frame,
    // The variable is present, or the argument "--probe-search-live" is on the command line.
    setOrSearchLiveArgument,
};

enum class ProbeStart {
    // A task on the main executor, after start-up has returned.
    task,
    // Called at once, inside start-up.
    call,
};

struct ProbeDispatchRow {
    int order = 0;
    std::string_view variable;
    ProbeSelector selector = ProbeSelector::set;
    // 1-based row of the gate table whose frames a frame row accepts; 0 for the others.
    int gateRow = 0;
    ProbeStart start = ProbeStart::task;
    ProbeEntry entry;
    // A probe with two entries starts the alternate one for this frame.
    std::string_view alternateFrame;
    ProbeEntry alternate;
};

enum class LaunchChainMode {
    task,
    // Called at once; the probe ends the process with its verdict.
    callEnds,
    // Called at once; the probe returns and leaves the process running for the work it queued.
    callReturns,
};

struct LaunchChainRow {
    std::string_view variable;
    LaunchChainMode mode = LaunchChainMode::task;
    ProbeEntry entry;
};

struct LiveProbeHookRow {
    std::string_view variable;
    ProbeEntry entry;
};

// The 24 gate declarations, built afresh on every call. VORLANE_PROBE_DRAG is declared twice:
// the gate accepts both lists, the dispatch table splits them between two probes.
std::vector<ProbeGateDeclaration> probeGateTable();
// The frames of one gate row (1-based); empty outside the table.
const std::vector<std::string_view>& probeGateFrames(int gateRow);

// The router's 218 rows; the first whose selector holds takes the launch.
const std::array<ProbeDispatchRow, 218>& probeDispatchTable();
// Start-up's own chain, asked after the router declined: the first present variable wins.
const std::array<LaunchChainRow, 42>& launchProbeChain();
// The hooks that start probes beside the started bar, in order: every hook whose variable is
// present starts its probe.
const std::array<LiveProbeHookRow, 13>& liveProbeHooks();

} // namespace vorlane::probes
