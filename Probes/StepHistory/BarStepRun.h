// What one run of the bar step probe holds while it goes through its phases, and the phases
// themselves: the gesture legs, step order and mixed history, the menus' step entries, the Space
// change and stored state, and the settings window's header with the fresh run.
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Hosting/Settings/SettingsHostModel.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeRun.h"
#include "Probes/StepHistory/BarStepRoutines.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
class BarController;
} // namespace vorlane

namespace vorlane::probes {

inline constexpr std::string_view barStepTag = "BAR-STEP";

struct BarStepRun {
    explicit BarStepRun(ProbeRun probe) : probe(std::move(probe)), report(this->probe.output) {}

    ProbeRun probe;
    ProbeReport report;
    platform::Executor* executor = nullptr;
    std::filesystem::path scratch;
    // The history's redirection before the run pointed it at the scratch folder.
    std::optional<std::filesystem::path> historyBefore;
    std::shared_ptr<DragProbeWindowService> windows;
    std::shared_ptr<DragProbeSpaceService> spaces;
    std::shared_ptr<BarController> bar;
    ItemIdentity a, b, c, d, e;
    std::optional<BarStepSettingsSubject> subject;

    std::vector<ItemIdentity> fixtures() const { return {a, b, c, d, e}; }
};

// Waits for the bar's steps to settle after a gesture or a settings write, within the 900 ms the
// settle is given; with `landed`, also for what the gesture or write was to change.
platform::Task<bool> settleBarStep(std::shared_ptr<BarStepRun> run);
platform::Task<bool> settleBarStepUntil(std::shared_ptr<BarStepRun> run,
                                        std::function<bool()> landed);
// Steps back (or forward) the way a key press does, then waits for the bar's steps to settle on
// `landed`, within the 500 ms after a step and the 900 ms settle after it.
platform::Task<bool> stepBarBackUntil(std::shared_ptr<BarStepRun> run,
                                      std::function<bool()> landed);
platform::Task<bool> stepBarForwardUntil(std::shared_ptr<BarStepRun> run,
                                         std::function<bool()> landed);
// Steps back the way a key press does and waits out the whole 500 ms after it and the 900 ms
// settle: for a check that judges that the step did not do something, which no event announces.
platform::Task<void> stepBarBackForTheWholeWait(std::shared_ptr<BarStepRun> run);

// What a wait can end on: the bar's state is `state` (or is no longer `state`); the subject
// field's stored value is `value`; a host setting's stored value is `value`.
std::function<bool()> barStateIs(std::shared_ptr<BarStepRun> run, BarState state);
std::function<bool()> barStateIsNot(std::shared_ptr<BarStepRun> run, BarState state);
std::function<bool()> subjectValueIs(std::shared_ptr<BarStepRun> run,
                                     std::optional<std::string> value);
std::function<bool()> hostSettingIs(std::shared_ptr<BarStepRun> run, std::string key,
                                    std::string value);
// Both conditions.
std::function<bool()> bothHold(std::function<bool()> first, std::function<bool()> second);
// Makes the group of C and D, as a user does from an item's menu.
void makeBarStepGroup(BarStepRun& run);
// The subject field's stored value.
std::optional<std::string> subjectValue(const BarStepRun& run);
// A setting written through the settings coordinator, as the window's controls write it.
void writeBarStepSetting(BarStepRun& run, const std::string& owner, const std::string& key,
                         const std::string& value);
// The window put away, its stores restored and the scratch folder removed, the bar stopped.
void tearDownBarStepFixture(BarStepRun& run);

// The ten gesture legs, each reporting "ac1-" and its gesture's name.
platform::Task<void> runBarStepGestureLegs(std::shared_ptr<BarStepRun> run);
// Criteria 11 to 16 and the set-up of the menu phase; false when no picker qualifies as the
// settings subject (nothing reported past criterion 14 then).
platform::Task<bool> runBarStepOrderPhase(std::shared_ptr<BarStepRun> run);
platform::Task<void> runBarStepMenuPhase(std::shared_ptr<BarStepRun> run);
platform::Task<void> runBarStepStoredStatePhase(std::shared_ptr<BarStepRun> run);
// Ends with the first bar stopped and a fresh one in `run.bar`.
platform::Task<void> runBarStepHeaderPhase(std::shared_ptr<BarStepRun> run);

} // namespace vorlane::probes
