// The program's probe stage over a scratch defaults suite, and a check's start over it.
#include "Probes/SharedConfig/SuiteBackedStage.h"

#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "Probes/Seam/BarLife.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace vorlane::probes {

// Lets a check run a bar on its own defaults suite and takes everything down again afterwards. The
// stage wraps the program's base maker and swaps the suite in on each call, in the services and in
// the background inputs alike, since either one left alone would still use the launch's suite.
// startSuiteBackedFixture opens the scratch, builds the bar over such a stage and hands both to
// the caller, who passes them to endSuiteBackedRun.
ProbeBarStage stageOverDefaultsSuite(std::shared_ptr<platform::UserDefaults> defaults) {
    auto stage = ProbeBarStage::program();
    stage.base = [inner = std::move(stage.base),
                  defaults = std::move(defaults)]() -> std::optional<ProgramBarBase> {
        auto base = inner ? inner() : std::nullopt;
        if (base) {
            base->services.defaults = defaults;
            base->inputs.background.defaults = defaults;
        }
        return base;
    };
    return stage;
}

void discardSuiteBackedScratch(const SharedConfigScratch& scratch) {
    clearProbeStoreOverrides();
    removeScratchDefaults(scratch);
    std::error_code error;
    // The error is dropped, so a folder that cannot be removed does not change the verdict.
    std::filesystem::remove_all(scratch.folder, error);
}

void endSuiteBackedRun(const std::shared_ptr<BarController>& bar,
                       const SharedConfigScratch& scratch, ProbeReport& report,
                       const std::string& name, const std::optional<std::string>& stoppedFor) {
    // The bar stops before the redirection is lifted, so that it cannot save into the restored
    // stores.
    probeBarStopper(bar)();
    discardSuiteBackedScratch(scratch);
    // A reason for stopping early outranks the criteria, whose failures are then not listed.
    if (stoppedFor) {
        report.endWith("PROBE " + name + ": FAIL (" + *stoppedFor + ")", 1);
        return;
    }
    const auto& failures = report.failures();
    report.endWith(
        "PROBE " + name + ": " +
            (failures.empty() ? std::string("OK") : "FAIL (" + quotedTexts(failures) + ")"),
        failures.empty() ? 0 : 1);
}

platform::Task<std::optional<SuiteBackedFixture>>
startSuiteBackedFixture(const ProbeRun& probe, ProbeReport& report, const std::string& name,
                        std::string_view scratchToken, std::string_view spaceID,
                        const std::string& noConfigurationReason, platform::Duration settle,
                        StoredArrangement arrangement) {
    auto scratch = openSharedConfigScratch(scratchToken);
    if (scratch.folder.empty()) {
        // Returns before the helper below exists, as there is no scratch to discard yet.
        report.endWith("PROBE " + name + ": UNMEASURED (no scratch store could be made)", 2);
        co_return std::nullopt;
    }
    // Holds the scratch by reference, so it must not be called once the scratch has been moved
    // into the result.
    const auto end = [&](const std::string& reason, int status) {
        discardSuiteBackedScratch(scratch);
        report.endWith(
            "PROBE " + name + (status == 2 ? ": UNMEASURED (" : ": FAIL (") + reason + ")", status);
    };
    if (!scratch.developerConfiguration || scratch.developerConfiguration->empty()) {
        end(noConfigurationReason, 2);
        co_return std::nullopt;
    }
    if (scratch.defaultsInMemory) {
        // What the check keeps in the suite is judged on the suite as it persists.
        end("the scratch defaults suite could not be opened", 1);
        co_return std::nullopt;
    }
    auto stage = stageOverDefaultsSuite(scratch.defaults);
    // Set before the build, which takes the stage with its arrangement.
    stage.arrangement = std::move(arrangement);
    auto fixture = buildSharedConfigFixture(stage, std::string(spaceID));
    if (!fixture.bar) {
        end("the fixture bar could not be built", 1);
        co_return std::nullopt;
    }
    driving::startBar(*fixture.bar);
    // The report and the probe are used across this suspension, so the caller has to keep both
    // alive until the task ends.
    co_await probePause(*probe.executor, settle);
    report.precondition("the-fixture-bar-started");
    co_return SuiteBackedFixture{std::move(scratch), std::move(fixture)};
}

} // namespace vorlane::probes
