// The render pass's dirty gate on a real bar controller, seen through leaf measurement: a pass
// over an unchanged item set in an unchanged measuring context measures nothing, a changed item
// set measures again, and so does a changed measuring context (the bar's orientation flipped)
// over the same items. Fixture items go straight into the render pass; no source produces them.
#pragma once

#include "Engine/Geometry/ScreenMetrics.h"
#include "Engine/Resolution/SourceItem.h"
#include "Probes/Kit/ProbeRun.h"
#include "Sources/Windows/AppService.h"
#include "Sources/Windows/SpaceService.h"
#include "Sources/Windows/WindowService.h"
#include "Vorlane/Wiring/ProgramBarBase.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view dirtyGateVariable = "VORLANE_PROBE_DIRTYGATE";
inline constexpr std::string_view dirtyGateProgressLine =
    "dirty-gate probe: building a live controller and driving an unchanged tick then two real "
    "changes";
// The symbol every fixture item shows: a generic window.
inline constexpr std::string_view dirtyGateFixtureSymbol = "window";

// An icon item in the primary section at its start, with no capabilities and no traits, whose
// source id and identity token are both `id`.
SourceItem makeDirtyGateFixtureItem(std::string id, std::string symbol, std::string title);

// The leaf measurements of the clean tick (A), the item change (B) and the orientation flip (C).
struct DirtyGateDeltas {
    std::int64_t clean = 0;
    std::int64_t itemChange = 0;
    std::int64_t contextChange = 0;
};

struct DirtyGateVerdict {
    std::string line;
    int status = 1;
};

inline constexpr std::string_view dirtyGateDeltasPrefix = "dirty-gate: deltas ";
// "dirty-gate: deltas A=<a> B=<b> C=<c>".
std::string dirtyGateDeltasLine(const DirtyGateDeltas& deltas);

// Leg A's failure wins over B's and C's; every failing line carries all three deltas.
DirtyGateVerdict dirtyGateVerdict(const DirtyGateDeltas& deltas);

// What the bar is built over: the program's base, its screen and the three services.
struct DirtyGateStage {
    ProgramBarBase base;
    ScreenMetrics screen;
    std::shared_ptr<WindowService> windows;
    std::shared_ptr<SpaceService> spaces;
    std::shared_ptr<AppService> apps;
};

// Builds and starts the controller, runs the four passes (two items, the same two, three, the
// same three with the orientation flipped), stops it. Synchronous: nothing else runs between
// the passes. None when no controller could be built.
std::optional<DirtyGateDeltas> measureDirtyGate(DirtyGateStage stage);

void runDirtyGateProbe(const ProbeRun& run);

} // namespace vorlane::probes
