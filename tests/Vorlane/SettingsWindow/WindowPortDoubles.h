// The settings window's three ports as a test scripts them: each member answers through the
// function the test set, or as the port of a bar without that part when it set none.
#pragma once

#include "Vorlane/Settings/SettingsWindowPorts.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

class ScriptedWindowSettings : public SettingsWindowSettings {
public:
    std::function<std::optional<std::string>(const std::string&, const std::string&)> text;
    std::function<void(const std::string&, const std::string&, const std::string&)> write;
    std::function<std::vector<SectionOverviewRow>()> sections;
    std::function<std::vector<SectionOverviewRow>(const std::vector<std::string>&)> arrange;
    std::function<void()> resetOrder;
    std::function<void(const std::string&, bool)> compacts;
    std::function<BarMediaSummary()> summary;
    std::function<void(std::function<void(BarMediaSummary)>, std::function<void(double)>)> choose;
    std::function<void()> cancelPick;
    std::function<std::vector<SettingsListRow>()> library;
    std::function<std::vector<SettingsListRow>(const std::string&)> deleteAsset;
    std::function<AssetSweepStatus()> sweepStatus;
    std::function<void(std::function<void(AssetSweepStatus)>)> reclaim;

    std::optional<std::string> settingText(const std::string& extensionID,
                                           const std::string& key) const override {
        return text ? text(extensionID, key) : std::nullopt;
    }
    void writeSetting(const std::string& extensionID, const std::string& key,
                      const std::string& value) override {
        if (write) {
            write(extensionID, key, value);
        }
    }
    SettingsStepPresentation stepPresentation() const override { return {}; }
    std::vector<SectionOverviewRow> sectionOverviewRows() const override {
        return sections ? sections() : std::vector<SectionOverviewRow>{};
    }
    std::vector<SectionOverviewRow> arrangeSections(const std::vector<std::string>& ids) override {
        return arrange ? arrange(ids) : std::vector<SectionOverviewRow>{};
    }
    void resetSectionOrder() override {
        if (resetOrder) {
            resetOrder();
        }
    }
    void setSectionCompacts(const std::string& affinity, bool on) override {
        if (compacts) {
            compacts(affinity, on);
        }
    }
    BarMediaSummary backgroundCanvasKind() const override {
        return summary ? summary() : BarMediaSummary::nothingChosen();
    }
    void chooseBarMedia(std::function<void(BarMediaSummary)> done,
                        std::function<void(double)> progress) override {
        if (choose) {
            choose(std::move(done), std::move(progress));
        }
    }
    void cancelBarMediaPick() override {
        if (cancelPick) {
            cancelPick();
        }
    }
    std::vector<SettingsListRow> mediaLibraryRows() const override {
        return library ? library() : std::vector<SettingsListRow>{};
    }
    std::vector<SettingsListRow> deleteMediaAsset(const std::string& id) override {
        return deleteAsset ? deleteAsset(id) : std::vector<SettingsListRow>{};
    }
    AssetSweepStatus mediaSweepStatus() const override {
        return sweepStatus ? sweepStatus() : AssetSweepStatus::nothingToReclaim();
    }
    void reclaimUnusedMedia(std::function<void(AssetSweepStatus)> done) override {
        if (reclaim) {
            reclaim(std::move(done));
        }
    }
};

class ScriptedWindowPresets : public SettingsWindowPresets {
public:
    std::function<void(int)> applyShipped;
    std::function<std::optional<std::string>()> activePreset;
    std::function<void(bool)> reset;
    std::function<void()> save;
    std::function<void()> load;
    std::function<std::vector<HistoryEntry>()> entries;
    std::function<bool(const std::string&)> preview;
    std::function<bool(const std::string&)> commit;
    std::function<void()> revert;
    std::function<std::optional<std::string>()> previewedID;

    void applyShippedPreset(int index) override {
        if (applyShipped) {
            applyShipped(index);
        }
    }
    std::optional<std::string> activePresetName() const override {
        return activePreset ? activePreset() : std::nullopt;
    }
    void resetConfiguration(bool everySetting) override {
        if (reset) {
            reset(everySetting);
        }
    }
    void savePreset() override {
        if (save) {
            save();
        }
    }
    void loadPreset() override {
        if (load) {
            load();
        }
    }
    std::vector<HistoryEntry> historyEntries() const override {
        return entries ? entries() : std::vector<HistoryEntry>{};
    }
    bool previewHistoryVersion(const std::string& id) override { return preview && preview(id); }
    bool commitHistoryVersion(const std::string& id) override { return commit && commit(id); }
    void revertHistoryPreview() override {
        if (revert) {
            revert();
        }
    }
    std::optional<std::string> previewedHistoryVersionID() const override {
        return previewedID ? previewedID() : std::nullopt;
    }
};

class ScriptedWindowExtensions : public SettingsWindowExtensions {
public:
    std::function<std::vector<InstalledExtension>()> installed;
    std::function<void(bool, const std::string&)> setEnabled;
    std::function<void(const std::string&)> consent;
    std::function<void(const std::string&)> remove;

    std::vector<InstalledExtension> installedExtensions() const override {
        return installed ? installed() : std::vector<InstalledExtension>{};
    }
    void setExtensionEnabled(bool enabled, const std::string& id) override {
        if (setEnabled) {
            setEnabled(enabled, id);
        }
    }
    void consentExtension(const std::string& id) override {
        if (consent) {
            consent(id);
        }
    }
    void removeExtension(const std::string& id) override {
        if (remove) {
            remove(id);
        }
    }
};

} // namespace vorlane
