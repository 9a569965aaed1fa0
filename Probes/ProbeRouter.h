// The probe router: whether a launch starts the bar or hands itself to one probe. Every launch
// passes the gate check (a gated variable naming a frame no probe runs, or an evidence folder
// that is not an absolute path, ends it with status 2 before anything is written); a probe
// launch then runs on a scratch copy of the stores; the first selector of the dispatch table that
// holds starts its probe, as a task on the main executor or by a direct call. Start-up's own
// chain and the hooks beside the running bar are asked here too.
#pragma once

#include "Platform/Desktop/DesktopServices.h"
#include "Probes/Kit/ProbeRun.h"
#include "Probes/Kit/ProbeStoreIsolation.h"
#include "Probes/ProbeTable.h"
#include "Vorlane/Shell/ProbeLaunch.h"
#include "Vorlane/Shell/ProbeRouterPort.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace vorlane::platform {
class Executor;
}

namespace vorlane::probes {

// Nothing when the launch may go on; else the refusal text: the gate refusal, or the lines of
// probe evidence folders ("..._DIR") set to an empty or relative path and of a simulated
// desktop stage (VORLANE_DESKTOP_STAGE) that cannot be read.
std::optional<std::string> probeLaunchRefusal(const ProbeLaunch& launch);

// The gate check, the evidence folder check and the store isolation of a probe launch, in that
// order. Absent: the launch goes on. A status (2): the refusal text was written to `out` and
// nothing was written or deleted; the caller ends the process with it. Runs before anything
// resolves a per-user folder or starts a thread, since isolation changes the environment.
std::optional<int> prepareProbeLaunch(const ProbeLaunch& launch, std::ostream& out,
                                      const ProbeIsolationInputs& isolation);

// Which dispatch row a launch selects.
struct ProbeSelection {
    std::size_t row = 0;
    std::optional<std::string> frame;
    // The row's entry, or its alternate for the alternate frame.
    ProbeEntry entry;
};
// The first row, in table order, whose selector holds.
std::optional<ProbeSelection> selectProbe(const ProbeLaunch& launch);
// The first chain row whose variable is present.
std::optional<std::size_t> selectLaunchChainProbe(const ProbeLaunch& launch);

// Runs one entry with its run; an entry not built yet prints its UNMEASURED line and ends with
// status 2.
void runProbeEntry(const ProbeEntry& entry, const ProbeRun& run);

// The application delegate's settings verb as the hooks beside the running bar are handed it
// (ProbeRun's openSettings).
struct LiveSettingsVerbs {
    std::function<void()> openSettings;
};

// Main thread only.
class ProbeRouter final : public shell::ProbeRouterPort {
public:
    // `isolation`: the inputs of the store isolation. `prepared`: prepareProbeLaunch already ran
    // at program entry.
    ProbeRouter(ProbeLaunch launch, ProbeServices services,
                std::function<ProbeIsolationInputs()> isolation, bool prepared);

    // Routes the launch: the gate check and isolation unless they ran already (a refusal prints
    // its text and ends with status 2), then the dispatch table. True when a probe took the
    // launch: at once for a task row, after the entry returns for a call row.
    bool takesLaunch() override;

    // Start-up's own chain, after the router declined: true when one of its probes took the
    // launch.
    bool runLaunchChain();

    // The hooks beside the running bar: every hook whose variable is present starts its probe
    // as a task, given the controller and the delegate's settings verbs.
    void startLiveHooks(std::shared_ptr<BarController> bar, LiveSettingsVerbs settings = {});

    const ProbeLaunch& launch() const { return launch_; }

private:
    ProbeRun runFor(const ProbeEntry& entry, std::optional<std::string> frame) const;
    void start(const ProbeEntry& entry, ProbeRun run, bool asTask);

    ProbeLaunch launch_;
    ProbeServices services_;
    std::function<ProbeIsolationInputs()> isolation_;
    bool prepared_ = false;
};

} // namespace vorlane::probes
