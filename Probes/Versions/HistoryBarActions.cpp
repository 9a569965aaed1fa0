#include "Probes/Versions/HistoryBarActions.h"

#include "Hosting/History/HistoryStore.h"
#include "Hosting/History/RunningVersion.h"

#include <string>

namespace vorlane::probes {

void addBarHistoryActions(SettingsHostActions& actions, const std::weak_ptr<BarController>& bar) {
    actions.historyEntriesRead = [] { return HistoryStore().loadIndex().entries; };
    actions.runningBuildRead = [] { return RunningVersion::current(); };
    actions.previewHistoryEntry = [bar](const std::string& id) {
        const auto live = bar.lock();
        return live && live->previewHistoryVersion(id);
    };
    actions.commitHistoryPreview = [bar](const std::string& id) {
        const auto live = bar.lock();
        return live && live->commitHistoryVersion(id);
    };
    actions.revertHistoryPreview = [bar] {
        if (const auto live = bar.lock()) {
            live->revertHistoryPreview();
        }
    };
}

} // namespace vorlane::probes
