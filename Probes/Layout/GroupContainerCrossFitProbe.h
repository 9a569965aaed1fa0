// A user group made on a bar crowded enough that compaction shrinks the icons: its container's
// frame across the bar is the box it reports, its member views fit inside that frame across the
// bar, and its members are scaled below the item size. The crowded fixture, the pressure reading
// and the group's creation are shared with the group creation probe, which measures the same
// group along the bar. One verdict line tagged GROUP-CROSS-FIT-1.
#pragma once

#include "Platform/Geometry/Geometry.h"
#include "Platform/Scheduling/Task.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeRun.h"
#include "Probes/Seam/BarHandle.h"
#include "Probes/Seam/BarReadings.h"
#include "Sources/Composition/UserGroupRecord.h"
#include "Sources/Windows/WindowInfo.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

// What both group pressure probes share: the crowded fixture and its readings.
namespace GroupPressure {

inline constexpr int plainWindowCount = 220;
// A member counts as scaled only below the item size by more than this.
inline constexpr double scaleSlack = 0.001;

// 220 plain windows "p0" … "p219" titled "Plain <i>", then "x" ("GroupMemberX") and "y"
// ("GroupMemberY"), each of its own application.
std::vector<WindowInfo> fixtureWindows();

// Each degradation's icon side in the map's order, the item size for one that has none.
std::vector<double> degradedIconSides(const std::map<std::int64_t, ItemDegradation>& degradations,
                                      double itemSize);
// At least one side is smaller than the item size.
bool pressureIsReal(const std::vector<double>& sides, double itemSize);
// At least one length is below the item size less the slack.
bool anyScaledBelow(const std::vector<double>& lengths, double itemSize);

// The first of the granted container box, the fold host's footprint and the declared container
// footprint that is set; a zero size when none is.
platform::Size reportedBox(const std::optional<platform::Size>& granted,
                           const std::optional<platform::Size>& foldHost,
                           const std::optional<platform::Size>& declared);
platform::Size reportedBox(const BoxItemView& view);

// "fixture group did not render items=<top-level item views>".
std::string groupDidNotRenderDetail(std::size_t topLevelItems);

// The crowded bar with its group made, as both probes read it.
struct StagedGroup {
    // Null when the bar could not be staged.
    std::shared_ptr<BarController> bar;
    // Read before the group existed.
    bool pressureIsReal = false;
    // The roster's first record and the top-level view carrying its token; either may be
    // missing.
    std::optional<UserGroupRecord> record;
    std::optional<inspection::ItemViewReading> groupView;
};

// Builds the fixture bar without carrying groups over, refreshes twice, reads the pressure,
// groups "x" and "y", refreshes `refreshesAfterCreate` times and finds the group. The bar is
// left running for the caller to finish.
platform::Task<StagedGroup> stageGroupUnderPressure(int refreshesAfterCreate, ProbeBarStage stage);

// A probe's judgement of the staged group: whether it holds and the verdict's detail.
struct StagedVerdict {
    bool passed = false;
    std::string detail;
};
using StagedJudge = StagedVerdict (*)(const StagedGroup&);

// Stages the group on the program's bar, judges it once it rendered, and finishes the probe with
// one verdict line tagged `tag`; a group that did not render fails with its top-level item count.
platform::Task<void> runStagedGroupCheck(ProbeRun run, std::string tag, int refreshesAfterCreate,
                                         StagedJudge judge);

// The member plan's arrangement frames for the identity; empty without a plan.
std::vector<platform::Rect> memberPlanFrames(const BarController& bar,
                                             const ItemIdentity& identity);

} // namespace GroupPressure

namespace GroupCrossFit {

inline constexpr std::string_view tag = "GROUP-CROSS-FIT-1";
inline constexpr double frameSlack = 0.5;

struct Reading {
    bool pressureIsReal = false;
    bool memberScaled = false;
    double reportedCross = 0.0;
    double containerFrameCross = 0.0;
    // The largest cross extent among the member views; 0.0 without one.
    double maxMemberCross = 0.0;
    int memberViews = 0;
};

bool frameMatchesReported(const Reading& reading);
bool membersFitFrame(const Reading& reading);
// Every reading holds, and at least one member view was measured.
bool passed(const Reading& reading);
std::string detail(const Reading& reading);

// The readings of a staged group that has its record and its view.
Reading read(const GroupPressure::StagedGroup& staged);

} // namespace GroupCrossFit

// The probe's entry; the run ends the process.
void runGroupCrossFitProbe(const ProbeRun& run);

} // namespace vorlane::probes
