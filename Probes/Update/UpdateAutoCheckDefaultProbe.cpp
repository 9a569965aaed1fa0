/*
 * Builds an updater for the running copy and asks it, without starting it, whether it checks on
 * its own. The copy must be a per-user install with a readable configuration; otherwise the run
 * ends as unmeasured before an updater exists. The answer is printed as a fact and then decides
 * the verdict.
 */
#include "Probes/Update/UpdateAutoCheckDefaultProbe.h"

#include "Platform/Scheduling/MainThread.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Update/UpdateProbeCopy.h"

#include <memory>
#include <string>

namespace vorlane::probes {

namespace {

namespace update = platform::update;

// The updater lives until the process ends, as the program's own does.
std::unique_ptr<update::Updater>& autoCheckUpdaterSlot() {
    static std::unique_ptr<update::Updater> slot;
    return slot;
}

} // namespace

void runUpdateAutoCheckDefaultProbe(const ProbeRun& run) {
    platform::assertMainThread("runUpdateAutoCheckDefaultProbe");
    ProbeReport report(run.output);
    const auto copy = runningUpdateCopy();
    if (copy.kind != update::CopyKind::perUserInstall || !copy.configuration) {
        // A configuration error explains more than the kind of copy does, so it is named first.
        const std::string why =
            copy.configurationError
                ? "its update.json does not read: " + updateErrorChainText(*copy.configurationError)
                : "it runs from " + copyKindText(copy.kind);
        report.endWith("UNMEASURED: this copy ships no update.json to read automaticChecks from (" +
                           why + "); install a throwaway copy with scripts/install and run that",
                       2);
        return;
    }
    report.precondition("update-json-read", (copy.versionDir / "update.json").string() +
                                                " version=" + copy.configuration->version);
    // Static because the updater is handed both objects and outlives this call. They are built
    // before the slot is first used, so at exit the slot and its updater are destroyed first.
    static update::UpdaterDelegate delegate;
    static SilentUpdaterUserInterface ui;
    update::UpdaterEnvironment environment;
    environment.copy = copy;
    environment.defaults = standardUpdateDefaults();
    autoCheckUpdaterSlot() = std::make_unique<update::Updater>(environment, delegate, ui);
    const bool on = autoCheckUpdaterSlot()->automaticallyChecksForUpdates();
    report.fact(std::string(update::Updater::automaticChecksKey) + "=" + truthText(on));
    if (on) {
        report.endWith("FAIL: expected off, got on", 1);
        return;
    }
    report.endWith("OK: ships off, matching update.json automaticChecks", 0);
}

} // namespace vorlane::probes
