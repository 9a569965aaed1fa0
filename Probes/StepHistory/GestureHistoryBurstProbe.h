// The gesture history burst probe: real bar gestures (an order pinned, a group made, a group
// renamed) on a fixture bar of four windows, read back from the settings undo stack. A burst of
// edits closer together than the gesture settle is one step named for its most significant
// change, two settled bursts are two steps, a reposition that changes nothing is none, a rename
// alone is one, and no gesture step adds a retained version to the history index. The run keeps
// its history in a scratch folder of its own; its teardown, shared with the Customize Item live
// apply probe, puts that folder and the fixture bar away.
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Probes/Kit/ProbeRun.h"
#include "Sources/Composition/UserGroupRecord.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {
class BarController;
}

namespace vorlane::probes {

inline constexpr std::string_view gestureHistoryBurstVariable =
    "VORLANE_PROBE_GESTURE_HISTORY_BURST";

// The history folder a probe run points the history store at, and the redirection in force
// before it, which the teardown puts back (never none: that would be the user's own versions).
struct HistoryProbeScratch {
    std::filesystem::path folder;
    std::optional<std::filesystem::path> previous;
};

// A new private folder "<prefix>XXXXXX" in the temporary folder, which the history store's
// redirection is pointed at. When none can be made the probe refuses (status 2), the folder is
// empty and the history stays where it was. Main thread only.
HistoryProbeScratch pointHistoryAtScratch(std::string_view prefix);

// In this order: the bar stopped (null stops nothing), the fixture bar's store redirections put
// back, the history redirection put back to what it was before the scratch folder, and the
// scratch folder removed (errors ignored). Prints nothing and ends nothing. Main thread only.
void tearDownHistoryProbeFixture(const HistoryProbeScratch& scratch,
                                 const std::shared_ptr<BarController>& controller);

// The names of the settled steps of the bar's settings undo stack, newest first (the next to
// step back first). Empty when the bar's settings coordinator is not the program's.
std::vector<std::string> settledStepNames(const BarController& bar);
// The steps of `now` (a reading as above) that settled after those of `earlier`, an older
// reading whose steps are still beneath them: newest first. All of `now` when the older steps
// are no longer beneath it.
std::vector<std::string> stepsSettledSince(const std::vector<std::string>& earlier,
                                           const std::vector<std::string>& now);
// The number of steps the bar's settings undo stack holds, settled and taken back; 0 without
// the program's settings coordinator.
std::size_t recordedStepCount(const BarController& bar);

// One group as the seeded check names it: its token, ":", its member count and "members".
std::string seededGroupEntry(const UserGroupRecord& record);

// The seeded check over the stored groups and the fixture identities: none when there is no
// group to judge (nothing was seeded); otherwise whether every group has more than one member
// and none holds a fixture.
std::optional<bool> seededGroupsHold(const std::vector<UserGroupRecord>& records,
                                     const std::vector<ItemIdentity>& fixtures);

// The names a full drain must give after the run's edits, newest first.
const std::vector<std::string>& settledSequenceNames();

// The probe's entry: starts the run on the launch's executor; the run ends the process.
void runGestureHistoryBurstProbe(const ProbeRun& run);

} // namespace vorlane::probes
