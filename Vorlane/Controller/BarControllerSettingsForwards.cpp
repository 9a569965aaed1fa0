// What the settings reach of the running bar through the controller: its state as the
// bar-state file holds it, coalesced saves of the configuration, the previews setting the towers
// ask, and the compaction pipeline with its stored form.
#include "Vorlane/Controller/BarController.h"

#include "Engine/Common/JsonCoding.h"
#include "Engine/Configuration/ConfigurationSerializer.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Platform/Json/JsonReader.h"
#include "Platform/Scheduling/MainThread.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <map>

namespace vorlane {
namespace {

// The stored pipeline: a JSON array of entries, or nothing when the text is not one.
std::optional<std::vector<CompactionPipelineEntry>> decodePipeline(const std::string& text) {
    try {
        const nlohmann::json document = platform::JsonReader::parse(text);
        return decodeArray<CompactionPipelineEntry>(platform::JsonReader(document));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

BarState BarController::currentBarState() const {
    return BarState::make(
        userGroupStore_->records(),
        ConfigSerializer::presetOverrides(resolution_->overrides(), builtin::primarySection),
        ConfigSerializer::membershipOverrides(*membershipStore_),
        ConfigSerializer::renderOverrides(*renderOverrideStore_),
        ConfigSerializer::itemPreferenceOverrides(*itemPreferenceStore_));
}

void BarController::scheduleConfigurationPersist() {
    platform::assertMainThread("BarController.scheduleConfigurationPersist");
    // The write that waits for the refresh writes this change too.
    if (saveAwaitsRefresh_ || presetCoordinator_->persistScheduled()) {
        return;
    }
    presetCoordinator_->setPersistScheduled(true);
    const std::weak_ptr<PresetCoordinating> weakPreset = presetCoordinator_;
    services_.executor->post([weakPreset] {
        if (auto preset = weakPreset.lock()) {
            preset->persistNow();
        }
    });
}

bool BarController::keepLiveWithManyWindows() const {
    return settings_->reader(builtin::previews)
        ->boolValue(std::string(builtin::keepLiveManyWindowsKey))
        .value_or(false);
}

bool BarController::previewHistoryVersion(const std::string& versionID) {
    return settingsWindowPresets()->previewHistoryVersion(versionID);
}

bool BarController::commitHistoryVersion(const std::string& versionID) {
    return settingsWindowPresets()->commitHistoryVersion(versionID);
}

void BarController::revertHistoryPreview() {
    settingsWindowPresets()->revertHistoryPreview();
}

void BarController::cancelHistoryScrub() {
    settingsWindowPresets()->cancelHistoryStep();
}

std::optional<std::string> BarController::previewedHistoryVersionID() const {
    return settingsWindowPresets()->previewedHistoryVersionID();
}

std::vector<CompactionPipelineEntry> BarController::defaultCompactionOrder() {
    return {{"app.vorlane.compaction.overlap", true},
            {"app.vorlane.compaction.shrink-icons", true},
            {"app.vorlane.compaction.remove-labels", true},
            {"app.vorlane.compaction.hard-item-cap", false}};
}

std::vector<CompactionPipelineEntry> BarController::compactionPipeline() const {
    std::vector<std::string> registered;
    for (const auto& row : compaction_->registeredRows()) {
        registered.push_back(row.id);
    }
    const auto stored = settings_->reader(builtin::compaction)
                            ->textValue(std::string(builtin::compactionPipelineKey));
    if (stored) {
        if (auto decoded = decodePipeline(*stored)) {
            return CompactionPipeline::reconciled(CompactionPipeline{std::move(*decoded)},
                                                  registered,
                                                  CompactionPipeline{defaultCompactionOrder()})
                .entries;
        }
    }
    return defaultCompactionOrder();
}

void BarController::setCompactionStepEnabled(const std::string& strategyID, bool enabled) {
    auto pipeline = compactionPipeline();
    for (auto& entry : pipeline) {
        if (entry.strategyID == strategyID) {
            entry.enabled = enabled;
            storeCompactionPipeline(pipeline);
            return;
        }
    }
}

std::vector<CompactionStrategyRow>
BarController::reorderCompactionSteps(const std::vector<std::string>& orderedIDs) {
    std::map<std::string, bool> flags;
    for (const auto& entry : compactionPipeline()) {
        flags[entry.strategyID] = entry.enabled;
    }
    std::vector<CompactionPipelineEntry> reordered;
    for (const auto& id : orderedIDs) {
        const auto flag = flags.find(id);
        reordered.push_back({id, flag == flags.end() ? true : flag->second});
    }
    storeCompactionPipeline(reordered);
    return CompactionSettingsRows::rows(CompactionPipeline{reordered}, *compaction_);
}

void BarController::storeCompactionPipeline(const std::vector<CompactionPipelineEntry>& entries) {
    std::string text;
    try {
        nlohmann::json array = nlohmann::json::array();
        for (const auto& entry : entries) {
            array.push_back(toJson(entry));
        }
        text = array.dump();
    } catch (const std::exception&) {
        return;
    }
    settingsCoordinator_->writeSetting(builtin::compaction,
                                       std::string(builtin::compactionPipelineKey), text);
}

} // namespace vorlane

namespace vorlane {

shell::SettingsWindowAccess BarController::settingsWindowAccess() {
    platform::assertMainThread("BarController::settingsWindowAccess");
    const std::weak_ptr<BarController> weak = weak_from_this();
    shell::SettingsWindowAccess access;
    access.panes = paneRegistry_;
    access.configRead = [weak](const std::string& extensionID,
                               const std::string& key) -> std::optional<std::string> {
        const auto self = weak.lock();
        if (!self || !self->settings_) {
            return std::nullopt;
        }
        return self->settings_->reader(extensionID)->string(key);
    };
    access.configWrite = [weak](const std::string& extensionID, const std::string& key,
                                const std::string& value) {
        if (const auto self = weak.lock(); self && self->settingsCoordinator_) {
            self->settingsCoordinator_->writeSetting(extensionID, key, value);
        }
    };
    return access;
}

} // namespace vorlane
