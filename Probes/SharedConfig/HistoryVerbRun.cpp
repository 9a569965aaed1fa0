// The history verbs a shared-configuration check drives.
#include "Probes/SharedConfig/HistoryVerbRun.h"

#include "Hosting/History/HistoryStore.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarHandle.h"
#include "Probes/Seam/BarPartsReadings.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/PresetActs.h"

namespace vorlane::probes {

namespace {

std::optional<ConfigSnapshot> historyVerbLiveSnapshot(const BarController& bar) {
    const auto live = inspection::liveConfiguration(bar);
    return live ? std::optional(live->config) : std::nullopt;
}

} // namespace

int HistoryVerbRun::verbsLanded() const {
    return (previewAccepted && previewLanded ? 1 : 0) + (revertLanded ? 1 : 0) +
           (commitAccepted && commitLanded ? 1 : 0);
}

std::string HistoryVerbRun::detail() const {
    return "preview=" + truthText(previewAccepted && previewLanded) +
           " revert=" + truthText(revertLanded) +
           " commit=" + truthText(commitAccepted && commitLanded);
}

platform::Task<HistoryVerbRun> runHistoryVerbs(std::shared_ptr<BarController> bar,
                                               platform::Executor& executor,
                                               platform::Duration pause) {
    HistoryVerbRun run;
    const HistoryStore history;
    const auto live = historyVerbLiveSnapshot(*bar);
    std::optional<HistoryEntry> chosen;
    std::optional<ConfigSnapshot> entryConfig;
    const auto entries = history.loadIndex().entries;
    for (auto it = entries.rbegin(); it != entries.rend() && !chosen; ++it) {
        const auto decoded = history.readEnvelope(it->id);
        if (decoded && live && decoded->envelope.config != *live) {
            chosen = *it;
            entryConfig = decoded->envelope.config;
        }
    }
    if (!inspection::keepsConfiguration(*bar) || !chosen || !live) {
        co_return run;
    }
    run.entryID = chosen->id;
    run.previewAccepted = driving::previewVersion(*bar, *chosen);
    co_await probePause(executor, pause);
    run.previewLanded = historyVerbLiveSnapshot(*bar) == entryConfig;
    driving::revertVersionPreview(*bar);
    co_await probePause(executor, pause);
    run.revertLanded = historyVerbLiveSnapshot(*bar) == live;
    run.commitAccepted =
        driving::previewVersion(*bar, *chosen) && driving::restoreVersion(*bar, *chosen);
    co_await probePause(executor, pause);
    run.commitLanded = historyVerbLiveSnapshot(*bar) == entryConfig;
    co_return run;
}

} // namespace vorlane::probes
