// The hover commit count probe: a drag that hovers still over the bar must commit its preview
// once, as it arrives and settles, and then leave it alone while the pointer keeps reporting moves
// at the same place; the bar's placed frames must not move meanwhile. Its variable picks one of
// two legs over one fixture bar of three windows: a file drag over the middle item, counting the
// changes of the drop-gap layout that opens the gap, and a drag of the first item to the far end
// of the last, counting the changes of the drag's draft, which must be installed at the end.
#pragma once

#include "Platform/Scheduling/Task.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeRun.h"
#include "Probes/Seam/BarHandle.h"
#include "Sources/Windows/WindowInfo.h"
#include "Vorlane/Shell/ProbeLaunch.h"

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view hoverCommitVariable = "VORLANE_PROBE_HOVER_COMMIT";
inline constexpr std::string_view hoverCommitShiftLeg = "HOVER-COMMIT-SHIFT";
inline constexpr std::string_view hoverCommitDraftLeg = "HOVER-COMMIT-DRAFT";
inline constexpr std::array<std::string_view, 2> hoverCommitValues{hoverCommitShiftLeg,
                                                                   hoverCommitDraftLeg};

namespace HoverCommitCountProbe {

// The variable's value when it is present and one of the two accepted values; none otherwise.
std::optional<std::string> requestedValue(const ProbeLaunch& launch);

// Windows "a", "b" and "c", titled "A", "B" and "C", in that order.
std::vector<WindowInfo> fixtureWindows();

struct FixtureBar {
    // Null when no bar could be staged.
    std::shared_ptr<BarController> controller;
    std::vector<WindowInfo> windows;
};

// The started fixture bar over the three windows, its stores isolated.
platform::Task<FixtureBar> makeFixtureBar(ProbeBarStage stage = ProbeBarStage::program());

// How often a drag's committed state changed: while it entered and made its first move (settle),
// and over the still moves after that (sweep). A state is a snapshot that may be absent; two
// snapshots differ when one is absent and the other present, or both are present and unequal.
template <class Snapshot> struct CommitTally {
    int settleCommits = 0;
    int sweepCommits = 0;
    std::optional<Snapshot> previous;

    // The snapshots before the enter, after it and after the first move.
    void settle(const std::optional<Snapshot>& beforeEnter,
                const std::optional<Snapshot>& afterEnter,
                const std::optional<Snapshot>& afterFirstMove) {
        settleCommits =
            (afterEnter != beforeEnter ? 1 : 0) + (afterFirstMove != afterEnter ? 1 : 0);
        previous = afterFirstMove;
        sweepCommits = 0;
    }
    // The snapshot after one still move: a change counts once and becomes the one compared next.
    void sweep(const std::optional<Snapshot>& snapshot) {
        if (snapshot != previous) {
            ++sweepCommits;
            previous = snapshot;
        }
    }
};

inline constexpr int sweepLength = 8;
inline constexpr std::string_view hoverFileURL = "/tmp/vorlane-probe-hover.txt";

struct LegReading {
    int settleCommits = 0;
    int sweepCommits = 0;
    bool geometryStill = false;
    // Only the draft leg reads it.
    std::optional<bool> draftInstalled;
    std::size_t placed = 0;
};

// The leg holds when the drag committed while settling, never during the still sweep, the placed
// frames stayed where they were and (draft leg) a draft stood at the end.
bool legPasses(const LegReading& reading);
// "sweep=8 sweepCommits=<n> settleCommits=<n> geometryStill=<b>[ draftInstalled=<b>]
// placed=<n>".
std::string legDetail(const LegReading& reading);

// The fixture identities the bar draws no top-level view for, in fixture order.
std::vector<std::string> undrawnFixtures(const std::vector<WindowInfo>& windows,
                                         const std::vector<std::string>& drawn);

} // namespace HoverCommitCountProbe

// The entries of the two legs; each names its lines by its accepted value, prints one criterion
// line per condition and the verdict, and ends the process (0 held, 1 failed).
void runHoverCommitShiftLeg(const ProbeRun& run);
void runHoverCommitDraftLeg(const ProbeRun& run);

} // namespace vorlane::probes
