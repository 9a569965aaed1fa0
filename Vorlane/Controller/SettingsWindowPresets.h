// The presets, the retained versions and the history steps as the settings window reaches them:
// a port made over the preset coordinator and the history store of a bar, all held weakly, so the
// window never keeps the bar alive; every member answers as a bar without presets once the bar
// (or either part) is gone.
#pragma once

#include "Hosting/History/HistoryEntry.h"
#include "Hosting/History/HistoryPage.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

class HistoryStore;
class PresetCoordinating;

class SettingsWindowPresets {
public:
    virtual ~SettingsWindowPresets() = default;

    // Presets: 0 is Berth, 1 Keel, 2 Spar.
    virtual void applyShippedPreset(int) {}
    virtual std::optional<std::string> activePresetName() const { return std::nullopt; }
    // One named undo step: the arrangement alone, or every setting too.
    virtual void resetConfiguration(bool) {}
    // The save and load commands of preset files, each with its panel and its report.
    virtual void savePreset() {}
    virtual void loadPreset() {}

    // Retained versions, named by their identifiers (in any case), and their preview.
    virtual std::vector<HistoryEntry> historyEntries() const { return {}; }
    virtual bool previewHistoryVersion(const std::string&) { return false; }
    virtual bool commitHistoryVersion(const std::string&) { return false; }
    // Applies the configuration from before the preview again; nothing without a preview.
    virtual void revertHistoryPreview() {}
    virtual std::optional<std::string> previewedHistoryVersionID() const { return std::nullopt; }

    // The step header's way through the retained versions: what it can step to, back and
    // forward from the version shown (back from the live configuration shows the newest), the
    // version shown kept, and the preview ended.
    virtual HistoryStepPresentation historyStepStatus() const {
        return HistoryStepPresentation::unavailable();
    }
    virtual void stepHistoryBack() {}
    virtual void stepHistoryForward() {}
    virtual void applyHistoryStep() {}
    virtual void cancelHistoryStep() {}
    // Told after each change of the history preview.
    virtual void setOnHistoryPreviewChange(std::function<void()>) {}
};

std::shared_ptr<SettingsWindowPresets>
makeSettingsWindowPresets(std::weak_ptr<const void> bar, std::weak_ptr<PresetCoordinating> presets,
                          std::weak_ptr<HistoryStore> history);

} // namespace vorlane
