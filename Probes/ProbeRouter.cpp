// The probe router.
#include "Probes/ProbeRouter.h"

#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Simulated/SimulatedDesktop.h"
#include "Platform/Simulated/SimulatedDesktopStage.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeScratch.h"
#include "Probes/Support/ProbeGateValidation.h"
#include "Probes/Support/ProbeText.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace vorlane::probes {

namespace {

constexpr std::string_view notBuilt = "this probe is not built yet";

bool selectorHolds(const ProbeDispatchRow& row, const ProbeLaunch& launch,
                   std::optional<std::string>& frame) {
    switch (row.selector) {
    case ProbeSelector::set:
        return launch.has(row.variable);
    case ProbeSelector::setOrSearchLiveArgument:
        return launch.has(row.variable) || launch.hasArgument(searchLiveArgument);
    case ProbeSelector::frame: {
        const auto value = launch.variable(row.variable);
        if (!value) {
            return false;
        }
        const auto& frames = probeGateFrames(row.gateRow);
        if (std::find(frames.begin(), frames.end(), *value) == frames.end()) {
            return false;
        }
        frame = *value;
        return true;
    }
    }
    return false;
}

} // namespace

std::optional<std::string> probeLaunchRefusal(const ProbeLaunch& launch) {
    if (auto gate = ProbeGateValidation::rejection(probeGateTable(), launch.environment)) {
        return gate;
    }
    std::string lines;
    for (const auto& [name, value] : launch.environment) {
        if (!isProbeVariable(name) || !name.ends_with("_DIR") ||
            (!value.empty() && std::filesystem::path(value).is_absolute())) {
            continue;
        }
        if (!lines.empty()) {
            lines += "\n";
        }
        lines += "Vorlane refused to launch: " + escapeProbeText(name) + " is \"" +
                 escapeProbeText(value) +
                 "\", which is not an absolute folder, so the process stops here before "
                 "anything is written or deleted.";
    }
    // A probe staged on a desktop that could not be staged would measure an empty one.
    if (auto stage = launch.variable("VORLANE_DESKTOP_STAGE")) {
        std::string problem;
        if (stage->empty()) {
            problem = "names no file";
        } else {
            try {
                platform::SimulatedDesktopStage::readFile(*stage);
            } catch (const std::exception& error) {
                problem = error.what();
            }
        }
        if (!problem.empty()) {
            if (!lines.empty()) {
                lines += "\n";
            }
            lines += "Vorlane refused to launch: the desktop stage \"" + escapeProbeText(*stage) +
                     "\" cannot be staged (" + escapeProbeText(problem) +
                     "), so the process stops here before anything is written or deleted.";
        }
    }
    if (lines.empty()) {
        return std::nullopt;
    }
    return lines;
}

std::optional<int> prepareProbeLaunch(const ProbeLaunch& launch, std::ostream& out,
                                      const ProbeIsolationInputs& isolation) {
    if (auto refusal = probeLaunchRefusal(launch)) {
        out << *refusal << '\n';
        out.flush();
        return 2;
    }
    const auto isolated = isolateProbeLaunchStores(isolation);
    if (isolated.outcome == ProbeIsolation::Outcome::refused) {
        out << isolated.refusal << '\n';
        out.flush();
        return 2;
    }
    return std::nullopt;
}

std::optional<ProbeSelection> selectProbe(const ProbeLaunch& launch) {
    const auto& table = probeDispatchTable();
    for (std::size_t index = 0; index < table.size(); ++index) {
        const auto& row = table[index];
        std::optional<std::string> frame;
        if (!selectorHolds(row, launch, frame)) {
            continue;
        }
        ProbeSelection selection{index, frame, row.entry};
        if (!row.alternateFrame.empty() && frame == row.alternateFrame) {
            selection.entry = row.alternate;
        }
        return selection;
    }
    return std::nullopt;
}

std::optional<std::size_t> selectLaunchChainProbe(const ProbeLaunch& launch) {
    const auto& chain = launchProbeChain();
    for (std::size_t index = 0; index < chain.size(); ++index) {
        if (launch.has(chain[index].variable)) {
            return index;
        }
    }
    return std::nullopt;
}

void runProbeEntry(const ProbeEntry& entry, const ProbeRun& run) {
    // The kit's staging refuses for the probe when it cannot make a private scratch folder.
    setProbeScratchRefusal(
        [output = run.output, tag = std::string(entry.tag)](std::string_view reason) {
            ProbeReport(output).finishUnmeasured(tag, reason);
        });
    // Planted: the row is taken as one whose probe is not built, so the lane's harness entries
    // keep a route to the not-built ending once every row has its probe. The reporting's claimed
    // pass is planted on that ending too, where nothing at all is measured.
    const bool leftUnbuilt =
        platform::plantedFault("probe-row-left-unbuilt") || platform::plantedFault(claimsPassFault);
    if (entry.run != nullptr && !leftUnbuilt) {
        entry.run(run);
        return;
    }
    ProbeReport(run.output).finishUnmeasured(entry.tag, notBuilt);
}

ProbeRouter::ProbeRouter(ProbeLaunch launch, ProbeServices services,
                         std::function<ProbeIsolationInputs()> isolation, bool prepared)
    : launch_(std::move(launch)), services_(std::move(services)), isolation_(std::move(isolation)),
      prepared_(prepared) {}

ProbeRun ProbeRouter::runFor(const ProbeEntry& entry, std::optional<std::string> frame) const {
    ProbeRun run;
    run.launch = launch_;
    run.output = probeOutputFor(services_.output, services_.endProcess);
    run.executor = services_.executor;
    run.desktop = services_.desktop;
    run.applications = services_.applications;
    run.launchingThroughDesktop = services_.launchingThroughDesktop;
    run.responsiveness = services_.responsiveness;
    run.tag = std::string(entry.tag);
    run.frame = std::move(frame);
    return run;
}

void ProbeRouter::start(const ProbeEntry& entry, ProbeRun run, bool asTask) {
    if (asTask && services_.executor != nullptr) {
        services_.executor->post([entry, run = std::move(run)] { runProbeEntry(entry, run); });
    } else {
        runProbeEntry(entry, run);
    }
}

bool ProbeRouter::takesLaunch() {
    platform::assertMainThread("ProbeRouter.takesLaunch");
    if (!prepared_) {
        prepared_ = true;
        std::ostringstream refusal;
        const auto inputs = isolation_ ? isolation_() : ProbeIsolationInputs{};
        if (auto status = prepareProbeLaunch(launch_, refusal, inputs)) {
            // The refusal's lines are written as they are (each was escaped where it was made).
            if (services_.output.out != nullptr) {
                *services_.output.out << refusal.str();
                services_.output.out->flush();
            }
            if (services_.output.endProcess) {
                services_.output.endProcess(*status);
            }
            return true;
        }
    }
    const auto selection = selectProbe(launch_);
    if (!selection) {
        return false;
    }
    const auto& row = probeDispatchTable()[selection->row];
    start(selection->entry, runFor(selection->entry, selection->frame),
          row.start == ProbeStart::task);
    return true;
}

bool ProbeRouter::runLaunchChain() {
    platform::assertMainThread("ProbeRouter.runLaunchChain");
    const auto selected = selectLaunchChainProbe(launch_);
    if (!selected) {
        return false;
    }
    const auto& row = launchProbeChain()[*selected];
    start(row.entry, runFor(row.entry, std::nullopt), row.mode == LaunchChainMode::task);
    return true;
}

void ProbeRouter::startLiveHooks(std::shared_ptr<BarController> bar, LiveSettingsVerbs settings) {
    platform::assertMainThread("ProbeRouter.startLiveHooks");
    for (const auto& hook : liveProbeHooks()) {
        if (!launch_.has(hook.variable)) {
            continue;
        }
        auto run = runFor(hook.entry, std::nullopt);
        run.bar = bar;
        run.openSettings = settings.openSettings;
        start(hook.entry, std::move(run), true);
    }
}

} // namespace vorlane::probes
