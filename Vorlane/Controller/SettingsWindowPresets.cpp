#include "Vorlane/Controller/SettingsWindowPresets.h"

#include "Hosting/History/HistoryStore.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/Controller/ControllerPorts.h"
#include "Vorlane/Controller/SettingsStepActions.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace vorlane {
namespace {

class ProgramWindowPresets final : public SettingsWindowPresets {
public:
    ProgramWindowPresets(std::weak_ptr<const void> bar, std::weak_ptr<PresetCoordinating> presets,
                         std::weak_ptr<HistoryStore> history)
        : bar_(std::move(bar)), presets_(std::move(presets)), history_(std::move(history)) {}

    void applyShippedPreset(int index) override {
        if (const auto presets = livePresets()) {
            (void)presets->applyFlagshipPreset(index, true);
        }
    }
    std::optional<std::string> activePresetName() const override {
        const auto presets = livePresets();
        return presets ? presets->activePresetName() : std::nullopt;
    }
    void resetConfiguration(bool allSettings) override {
        if (const auto presets = livePresets()) {
            presets->resetConfiguration(allSettings ? BarResetScope::allSettings
                                                    : BarResetScope::arrangement);
        }
    }
    void savePreset() override {
        if (const auto presets = livePresets()) {
            presets->savePresetThroughPanel();
        }
    }
    void loadPreset() override {
        if (const auto presets = livePresets()) {
            presets->loadPresetThroughPanel();
        }
    }

    std::vector<HistoryEntry> historyEntries() const override {
        const auto history = liveHistory();
        return history ? history->loadIndex().entries : std::vector<HistoryEntry>{};
    }
    bool previewHistoryVersion(const std::string& versionID) override {
        const auto presets = livePresets();
        const auto entry = presets ? retainedVersion(versionID) : std::nullopt;
        return entry && presets->previewRetainedVersion(*entry);
    }
    bool commitHistoryVersion(const std::string& versionID) override {
        const auto presets = livePresets();
        const auto entry = presets ? retainedVersion(versionID) : std::nullopt;
        return entry && presets->commitRetainedVersion(*entry);
    }
    void revertHistoryPreview() override {
        const auto presets = livePresets();
        if (!presets) {
            return;
        }
        auto& preview = presets->historyPreview();
        if (!preview.baseline) {
            return;
        }
        const PresetEnvelope baseline = std::move(*preview.baseline);
        preview.baseline.reset();
        preview.entries.reset();
        preview.position.reset();
        presets->applySnapshot(baseline);
        presets->historyPreview().dropWarnings.clear();
        if (const auto onChange = presets->historyPreview().onChange) {
            onChange();
        }
    }
    std::optional<std::string> previewedHistoryVersionID() const override {
        const auto presets = livePresets();
        const auto shown = presets ? previewEntry(presets->historyPreview(), 0) : std::nullopt;
        return shown ? std::optional<std::string>(shown->id) : std::nullopt;
    }

    HistoryStepPresentation historyStepStatus() const override {
        const auto presets = livePresets();
        if (!presets) {
            return HistoryStepPresentation::unavailable();
        }
        const auto& preview = presets->historyPreview();
        const auto versions = preview.entries ? *preview.entries : historyEntries();
        const auto from = preview.position ? *preview.position : reachFromLive(*presets, versions);
        HistoryStepPresentation status;
        status.canStepBack =
            !versions.empty() && (from > 0 || platform::plantedFault(historyBackAtOldestFault));
        status.canStepForward =
            preview.entries && preview.position &&
            *preview.position < static_cast<std::int64_t>(preview.entries->size()) - 1;
        status.isActive = preview.position.has_value();
        return status;
    }
    void stepHistoryBack() override {
        const auto presets = livePresets();
        if (!presets) {
            return;
        }
        const auto& preview = presets->historyPreview();
        const auto versions = preview.entries ? *preview.entries : historyEntries();
        const auto count = static_cast<std::int64_t>(versions.size());
        const auto position =
            (preview.position ? *preview.position : reachFromLive(*presets, versions)) - 1;
        if (position < 0 || position >= count) {
            return;
        }
        (void)presets->previewRetainedVersion(versions[static_cast<std::size_t>(position)]);
    }
    void stepHistoryForward() override {
        const auto presets = livePresets();
        if (!presets) {
            return;
        }
        if (const auto next = previewEntry(presets->historyPreview(), 1)) {
            (void)presets->previewRetainedVersion(*next);
        }
    }
    void applyHistoryStep() override {
        const auto presets = livePresets();
        if (!presets) {
            return;
        }
        if (const auto shown = previewEntry(presets->historyPreview(), 0)) {
            (void)presets->commitRetainedVersion(*shown);
        }
    }
    void cancelHistoryStep() override {
        const auto presets = livePresets();
        if (presets && presets->historyPreview().position) {
            revertHistoryPreview();
        }
    }
    void setOnHistoryPreviewChange(std::function<void()> callback) override {
        if (const auto presets = livePresets()) {
            presets->historyPreview().onChange = std::move(callback);
        }
    }

private:
    // How far back from the live configuration the header steps: the first step shows the
    // version just below this place. Versions kept since the settings undo history began, or
    // since the last Apply of a version, are states that history reaches itself (the newest is
    // the state its undos just took back) or the applied one, and a version that holds the live
    // configuration (as a restart leaves the newest) would show nothing new; both are passed
    // over, so stepping back only ever goes to older states.
    std::int64_t reachFromLive(PresetCoordinating& presets,
                               const std::vector<HistoryEntry>& versions) const {
        const auto& preview = presets.historyPreview();
        auto reach = static_cast<std::int64_t>(versions.size());
        if (preview.undoHistoryBegan) {
            const auto before =
                preview.newestBeforeUndoHistory
                    ? std::find_if(versions.begin(), versions.end(),
                                   [&](const HistoryEntry& entry) {
                                       return entry.id == *preview.newestBeforeUndoHistory;
                                   })
                    : versions.end();
            reach = before == versions.end() ? 0 : (before - versions.begin()) + 1;
        }
        const auto history = liveHistory();
        const auto live = presets.liveConfiguration();
        while (reach > 0 && history && live) {
            const auto held =
                history->readEnvelope(versions[static_cast<std::size_t>(reach - 1)].id);
            if (!held || !(held->envelope.config == *live)) {
                break;
            }
            --reach;
        }
        return reach;
    }

    // The bar's parts while the bar lives.
    std::shared_ptr<PresetCoordinating> livePresets() const {
        return bar_.expired() ? nullptr : presets_.lock();
    }
    std::shared_ptr<HistoryStore> liveHistory() const {
        return bar_.expired() ? nullptr : history_.lock();
    }
    // The retained version of that identifier, its letters compared without case.
    std::optional<HistoryEntry> retainedVersion(const std::string& versionID) const {
        const auto history = liveHistory();
        if (!history) {
            return std::nullopt;
        }
        const auto sameLetters = [](const std::string& a, const std::string& b) {
            return a.size() == b.size() &&
                   std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                       return std::toupper(static_cast<unsigned char>(x)) ==
                              std::toupper(static_cast<unsigned char>(y));
                   });
        };
        for (const auto& entry : history->loadIndex().entries) {
            platform::assertMainThread("SettingsWindowPresets.retainedVersion");
            if (sameLetters(entry.id, versionID)) {
                return entry;
            }
        }
        return std::nullopt;
    }
    // The retained version `offset` places after the one previewed, copied since stepping changes
    // the preview it came from; none without a preview or past its end.
    static std::optional<HistoryEntry> previewEntry(const HistoryPreviewState& preview,
                                                    std::int64_t offset) {
        if (!preview.entries || !preview.position || *preview.position < 0) {
            return std::nullopt;
        }
        const std::int64_t index = *preview.position + offset;
        if (index >= static_cast<std::int64_t>(preview.entries->size())) {
            return std::nullopt;
        }
        return (*preview.entries)[static_cast<std::size_t>(index)];
    }

    std::weak_ptr<const void> bar_;
    std::weak_ptr<PresetCoordinating> presets_;
    std::weak_ptr<HistoryStore> history_;
};

} // namespace

std::shared_ptr<SettingsWindowPresets>
makeSettingsWindowPresets(std::weak_ptr<const void> bar, std::weak_ptr<PresetCoordinating> presets,
                          std::weak_ptr<HistoryStore> history) {
    return std::make_shared<ProgramWindowPresets>(std::move(bar), std::move(presets),
                                                  std::move(history));
}

} // namespace vorlane
