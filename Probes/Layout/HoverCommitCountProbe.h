// The hover commit count probe's selection and its fixture bar. The probe counts the layout
// commits the bar makes while the pointer sweeps over it and settles; its variable picks one of
// two legs. Both stand on one fixture bar of three windows. The sweeps and their counts are not
// built yet: each leg stages its bar, checks the three items are drawn, reports its criterion as
// unmeasured and ends with status 2.
#pragma once

#include "Platform/Scheduling/Task.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeRun.h"
#include "Sources/Windows/WindowInfo.h"
#include "Vorlane/Controller/BarController.h"
#include "Vorlane/Shell/ProbeLaunch.h"

#include <array>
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

// The fixture identities the bar draws no top-level view for, in fixture order.
std::vector<std::string> undrawnFixtures(const std::vector<WindowInfo>& windows,
                                         const std::vector<std::string>& drawn);

} // namespace HoverCommitCountProbe

// The entries of the two legs; each receives its accepted value as the criterion it reports
// under, and ends the process.
void runHoverCommitShiftLeg(const ProbeRun& run);
void runHoverCommitDraftLeg(const ProbeRun& run);

} // namespace vorlane::probes
