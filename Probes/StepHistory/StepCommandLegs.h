// What the step command probe's legs share while it runs: the fixture bar and its coordinators,
// the settings window opened over it and its step header, the two slider subjects, the isolated
// files and the report; and the readings every leg takes of them. Main thread only.
#pragma once

#include "Hosting/Stores/BarState.h"
#include "Platform/Scheduling/Task.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeRun.h"
#include "Probes/StepHistory/StepCommandProbe.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
class BarController;
} // namespace vorlane

namespace vorlane::probes {

using StepCommandBytes = std::optional<std::vector<std::uint8_t>>;

struct StepCommandRun {
    ProbeRun probe;
    std::shared_ptr<ProbeReport> report;
    std::shared_ptr<BarController> bar;
    StepCommandSliderSubject a;
    StepCommandSliderSubject b;
    std::filesystem::path configURL;
    std::filesystem::path stateURL;

    // The waits, on the executor's clock; a cancelled wait counts as one that ran out.
    platform::Task<void> pause(std::chrono::milliseconds delay) const;

    // What the header says a step back or forward reaches.
    std::string stepBackCaption() const;
    std::string stepForwardCaption() const;
    std::string spokenStepBackLabel() const;
    bool stepBackEnabled() const;
    bool canStepBack() const;

    // The text stored for the subject's setting; absent when unset.
    std::optional<std::string> storedText(const StepCommandSliderSubject& subject) const;
    // A write the way the slider makes it: recorded on the undo stack and applied live.
    void write(const StepCommandSliderSubject& subject, const std::string& text) const;
    void stepBack() const;
    void stepForward() const;

    // The two isolated files, absent when unreadable.
    StepCommandBytes configBytes() const;
    StepCommandBytes stateBytes() const;

    BarState snapshot() const;
    // The number of retained versions the probe's history folder lists.
    std::size_t historyCount() const;
    // The panel is not slid off its screen edge.
    bool panelKeepsDrawing() const;
    // The identity tokens of the user groups, in the store's order.
    std::vector<std::string> userGroupTokens() const;
};

// What a leg waits after a write for it to land, and after a step for the bar to show it.
inline constexpr std::chrono::milliseconds stepCommandWriteSettle{900};
inline constexpr std::chrono::milliseconds stepCommandStepSettle{350};

// The placement identities of a bar state, in order.
std::vector<std::string> placementIdentities(const BarState& state);

// The step header's evidence image, when the launch names a folder for it; nothing otherwise,
// and a failed write is ignored.
void saveStepHeaderImage(const StepCommandRun& run);

// Legs 1 to 4 (naming, drag, never set, settings step), in order.
platform::Task<void> runStepCommandEditLegs(std::shared_ptr<StepCommandRun> run);
// Legs 5 to 8 (arrangement reset, reset of all settings, departed targets). The refusal reason
// when a leg had no subject and the run must stop; none when the legs ran to their end.
platform::Task<std::optional<std::string>>
runStepCommandResetLegs(std::shared_ptr<StepCommandRun> run);

} // namespace vorlane::probes
