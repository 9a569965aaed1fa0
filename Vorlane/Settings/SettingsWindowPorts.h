// The ports the settings window reaches the bar through, handed to the window when it is made:
// the settings coordinator's own (a setting's text and its write, the step controls, the sections
// and the background media), the presets with the retained versions, and the installed
// extensions. Pure interfaces over value records, so the window holds them without knowing the
// controller that makes the program's answers; each member's default is the answer of a bar
// without that part.
#pragma once

#include "Hosting/Extensions/InstalledExtension.h"
#include "Hosting/History/HistoryEntry.h"
#include "Hosting/History/HistoryPage.h"
#include "Hosting/Media/AssetLibraryText.h"
#include "Hosting/Media/BarMediaFormats.h"
#include "Hosting/Settings/OwnedSettingsSection.h"
#include "Hosting/Settings/SectionOverview.h"
#include "Hosting/Settings/SettingsListRow.h"
#include "Hosting/Settings/SettingsStepPresentation.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

// What the settings window's pages and step header reach of the settings coordinator, which is
// this port itself: a setting's stored text and the write recorded as an undo step and applied
// live, the step controls, the observers the window sets, the bar's sections and the background
// media. Each member's default is the answer of a bar without that part.
class SettingsWindowSettings {
public:
    virtual ~SettingsWindowSettings() = default;
    virtual std::optional<std::string> settingText(const std::string& /*extensionID*/,
                                                   const std::string& /*key*/) const {
        return std::nullopt;
    }
    // Records the change as one settings undo step and applies it live.
    virtual void writeSetting(const std::string& extensionID, const std::string& key,
                              const std::string& value) = 0;
    // The step controls as the undo history and the live keymap present them now.
    virtual SettingsStepPresentation stepPresentation() const = 0;

    // Told after each change of the settings undo history.
    virtual void setOnUndoHistoryChange(std::function<void()>) {}
    // Told after every change of a stored setting, whatever made it: the extension and the key,
    // or no key for the extension's settings as a whole. From inside the change, which it may
    // read; whoever acts on it does so on a later turn.
    virtual void setOnSettingsChange(
        std::function<void(const std::string&, const std::optional<std::string>&)>) {}
    // Told when what the bar's background media summary says may have changed (its media
    // measured, a canvas failing or resumed).
    virtual void setOnBackgroundSummaryChange(std::function<void()>) {}
    // Where the coordinator reads the sections the window declares, whose labels name the steps.
    virtual void setDeclaredSectionsRead(std::function<std::vector<OwnedSettingsSection>()>) {}

    // The bar's sections: the overview rows, a new order (the rows as they then stand), the
    // stored order dropped, and whether a section gives way when the bar compacts.
    virtual std::vector<SectionOverviewRow> sectionOverviewRows() const { return {}; }
    virtual std::vector<SectionOverviewRow> arrangeSections(const std::vector<std::string>&) {
        return {};
    }
    virtual void resetSectionOrder() {}
    virtual void setSectionCompacts(const std::string& /*affinity*/, bool /*compacts*/) {}

    // The media the user picked for the background: what the bar draws of it, the pick through
    // the open panel (a refusal shown; `done` gets the summary afterwards), and the library of
    // stored files with its leftovers. A bar without stored media answers as one that holds none.
    virtual BarMediaSummary backgroundCanvasKind() const {
        return BarMediaSummary::nothingChosen();
    }
    virtual void chooseBarMedia(std::function<void(BarMediaSummary)> done,
                                std::function<void(double)> /*progress*/) {
        if (done) {
            done(backgroundCanvasKind());
        }
    }
    // Stops a pick under way; nothing when none runs.
    virtual void cancelBarMediaPick() {}
    virtual std::vector<SettingsListRow> mediaLibraryRows() const { return {}; }
    virtual std::vector<SettingsListRow> deleteMediaAsset(const std::string&) { return {}; }
    virtual AssetSweepStatus mediaSweepStatus() const {
        return AssetSweepStatus::nothingToReclaim();
    }
    virtual void reclaimUnusedMedia(std::function<void(AssetSweepStatus)> done) {
        if (done) {
            done(AssetSweepStatus::nothingToReclaim());
        }
    }
};

// The presets, the retained versions and the history steps. The program's port is made over the
// preset coordinator and the history store of a bar, all held weakly, so the window never keeps
// the bar alive; every member answers as a bar without presets once the bar (or either part) is
// gone.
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

// The installed extensions as the Extensions page reaches them. The program's port is made over
// the extension scanner and the runner host of a bar, all held weakly; every member answers as a
// bar without extensions once the bar (or the part) is gone.
class SettingsWindowExtensions {
public:
    virtual ~SettingsWindowExtensions() = default;
    // Each verb ends with a fresh look at the extensions folder.
    virtual std::vector<InstalledExtension> installedExtensions() const { return {}; }
    virtual void setExtensionEnabled(bool, const std::string&) {}
    virtual void consentExtension(const std::string&) {}
    virtual void removeExtension(const std::string&) {}
    // Told when what the extensions folder holds changes, and when an extension running in a
    // runner changes how it fares (set up, failed, quarantined), which its row shows.
    virtual void setOnExtensionStatusChange(std::function<void()>) {}
};

// The three ports as the settings window is handed them when it is made: the settings
// coordinator's held weakly (the window never keeps it alive), the presets and the extensions as
// made over the bar, which they hold weakly themselves. A port not handed, or the coordinator once
// it is gone, reads as the port of a bar without that part: nothing done, nothing listed.
struct SettingsWindowPorts {
    std::weak_ptr<SettingsWindowSettings> settings;
    std::shared_ptr<SettingsWindowPresets> presets;
    std::shared_ptr<SettingsWindowExtensions> extensions;

    std::shared_ptr<SettingsWindowSettings> settingsOrNone() const;
    SettingsWindowPresets& presetsOrNone() const;
    SettingsWindowExtensions& extensionsOrNone() const;
};

} // namespace vorlane
