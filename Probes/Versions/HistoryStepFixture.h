// What the two history step probes share: a fixture bar over private stores with its retained
// versions beside them, one mint of a shipped preset at a chosen icon size, the live item size,
// and the teardown (the bar stopped, then the stores given back).
#pragma once

#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Versions/HistoryStepCriteria.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace vorlane {
class BarController;
} // namespace vorlane

namespace vorlane::probes::history_step {

// After each action on the settings window over a fixture bar, the bar's own work (chrome
// application, saves, previews) lands before the next measurement.
inline constexpr platform::Duration stepWait = std::chrono::milliseconds(900);

struct FixtureBarIdentity {
    std::string windowIdentity;
    std::string bundleIdentifier;
    std::string spaceIdentifier;
};

// Isolates the stores (`keepBarState` as isolation takes it), points the retained versions at
// "History" beside the scratch configuration, builds the bar over one window titled "Probe" on
// one Space, off-screen unless the stage allows on-screen running, starts it and waits. Null when
// the stage has no base or no bar could be built; the isolation is undone then.
platform::Task<std::shared_ptr<BarController>>
buildFixtureBar(ProbeBarStage stage, bool keepBarState, FixtureBarIdentity identity);

// The live item size of the configuration snapshot the preset coordinator builds now; none
// without a preset coordinator.
Size liveItemSize(const BarController& bar);

// Sets the live configuration to a shipped preset (0, 1, 2) at a whole icon size, written
// through the settings store's writer (so no settings undo step is recorded), the chrome
// reloaded and applied, and saved; with the waits after the apply and the save.
platform::Task<void> settleFlagshipAt(platform::Executor* executor,
                                      std::shared_ptr<BarController> bar, int presetIndex,
                                      double iconSize);
// The same, then a deduplicating automatic retained version with no applied parts: the live item
// size when one was kept, none otherwise.
platform::Task<Size> mintFlagshipVersion(platform::Executor* executor,
                                         std::shared_ptr<BarController> bar, int presetIndex,
                                         double iconSize);

// The identifier the shipped preset of that index goes by ("berth", "keel", "spar").
std::string flagshipIdentifier(int presetIndex);

// Saves the live configuration and bar state now, as the preset coordinator does.
void persistConfiguration(BarController& bar);

// The bar stopped when there is one, then every store's redirection given back (the history's
// with them) and the scratch folder removed.
void tearDown(BarController* bar);

} // namespace vorlane::probes::history_step
