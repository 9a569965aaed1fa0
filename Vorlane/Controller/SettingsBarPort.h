// What the settings window's actions reach of a running bar: its presets and retained versions,
// its settings and their undo steps, sections, compaction, groups, badges, item menus, keyboard
// access and extensions. The shell holds the bar weakly and asks for this port on every call;
// each member's default is the answer of a bar that has no such part yet (nothing done, nothing
// listed), so a bar built without a part still serves the rest.
#pragma once

#include "Engine/Commands/DeclaredCommand.h"
#include "Engine/Configuration/DeclaredSettingsPaneRegistry.h"
#include "Engine/Configuration/SettingsControls.h"
#include "Engine/Contributions/BadgeKindDescriptor.h"
#include "Hosting/Extensions/InstalledExtension.h"
#include "Hosting/History/HistoryEntry.h"
#include "Hosting/History/HistoryPage.h"
#include "Hosting/Interaction/CompactionStrategyRegistry.h"
#include "Hosting/Interaction/GroupSettingsProjection.h"
#include "Hosting/Interaction/ItemMenuRowVisibility.h"
#include "Hosting/Media/AssetLibraryText.h"
#include "Hosting/Media/BarMediaFormats.h"
#include "Hosting/Settings/OwnedSettingsSection.h"
#include "Hosting/Settings/SectionOverview.h"
#include "Hosting/Settings/SettingsListRow.h"
#include "Hosting/Settings/SettingsStepPresentation.h"
#include "Platform/UI/Events.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::shell {

class SettingsBarPort {
public:
    virtual ~SettingsBarPort() = default;

    // The settings pages the extensions declared.
    virtual std::shared_ptr<const DeclaredSettingsPaneRegistry> panes() const { return nullptr; }
    // A setting's stored text, and the write recorded as an undo step and applied live.
    virtual std::optional<std::string> settingText(const std::string&, const std::string&) const {
        return std::nullopt;
    }
    virtual void writeSetting(const std::string&, const std::string&, const std::string&) {}

    // Presets: 0 is Berth, 1 Keel, 2 Spar.
    virtual void applyShippedPreset(int) {}
    virtual std::optional<std::string> activePresetName() const { return std::nullopt; }
    // One named undo step: the arrangement alone, or every setting too.
    virtual void resetConfiguration(bool) {}
    // The save and load commands of preset files, each with its panel and its report.
    virtual void savePreset() {}
    virtual void loadPreset() {}

    // Retained versions and their preview.
    virtual std::vector<HistoryEntry> historyEntries() const { return {}; }
    virtual bool previewHistoryVersion(const std::string&) { return false; }
    virtual bool commitHistoryVersion(const std::string&) { return false; }
    virtual void revertHistoryPreview() {}
    virtual std::optional<std::string> previewedHistoryVersionID() const { return std::nullopt; }

    // The step header: the undo stack as it stands, the undo and redo commands (dispatched on a
    // later turn), and stepping through the retained versions.
    virtual SettingsStepPresentation stepPresentation() const { return {}; }
    virtual void dispatchSettingsUndo() {}
    virtual void dispatchSettingsRedo() {}
    virtual HistoryStepPresentation historyStepStatus() const {
        return HistoryStepPresentation::unavailable();
    }
    virtual void stepHistoryBack() {}
    virtual void stepHistoryForward() {}
    virtual void applyHistoryStep() {}
    virtual void cancelHistoryStep() {}
    // Told after each change of the settings undo history, and of the history preview.
    virtual void setOnUndoHistoryChange(std::function<void()>) {}
    virtual void setOnHistoryPreviewChange(std::function<void()>) {}
    // Told after every change of a stored setting, whatever made it: the extension and the key,
    // or no key for the extension's settings as a whole. From inside the change, which it may
    // read; whoever acts on it does so on a later turn.
    virtual void setOnSettingsChange(
        std::function<void(const std::string&, const std::optional<std::string>&)>) {}
    // Told when an extension running in a runner changes how it fares (set up, failed,
    // quarantined), which its row on the Extensions page shows.
    virtual void setOnExtensionStatusChange(std::function<void()>) {}
    // Told when the background media summary the Background page shows may read otherwise.
    virtual void setOnBackgroundSummaryChange(std::function<void()>) {}
    // Where the settings coordinator reads the sections the window declares.
    virtual void setDeclaredSectionsRead(std::function<std::vector<OwnedSettingsSection>()>) {}

    // Commands and keys.
    virtual std::vector<DeclaredCommand> declaredCommands() const { return {}; }
    // True when the key press is one of the bar's key combinations; its command runs later.
    virtual bool handleKeymapKeyDown(const platform::Event&) { return false; }
    virtual bool shortcutHeldElsewhere(const std::string&) { return false; }
    virtual void setKeyboardAccessEnabled(bool) {}

    // Sections and compaction.
    virtual std::vector<SectionOverviewRow> sectionOverviewRows() const { return {}; }
    virtual std::vector<SectionOverviewRow> arrangeSections(const std::vector<std::string>&) {
        return {};
    }
    virtual void resetSectionOrder() {}
    virtual void setSectionCompacts(const std::string&, bool) {}
    virtual std::vector<CompactionStrategyRow> compactionRows() const { return {}; }
    virtual std::vector<CompactionStrategyRow> reorderCompaction(const std::vector<std::string>&) {
        return {};
    }
    virtual void setCompactionEnabled(const std::string&, bool) {}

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
    // Focus mode's never-hide list.
    virtual std::vector<SettingsListRow> focusExclusionRows() const { return {}; }
    virtual void setFocusExcluded(const std::string&, bool) {}

    // Groups, badges and item menus.
    virtual std::vector<GroupSettingsProjection::Row> groupRows() const { return {}; }
    virtual std::optional<std::string> groupSurfaceChoice(const std::string&) const {
        return std::nullopt;
    }
    virtual void setGroupSurfaceChoice(const std::string&, const std::optional<std::string>&) {}
    virtual void deleteGroup(const std::string&) {}
    virtual std::vector<BadgeKindDescriptor> badgeKinds() const { return {}; }
    virtual std::vector<ItemMenuRowDescriptor> itemMenuRows() const { return {}; }

    // Extensions: each verb ends with a fresh look at the extensions folder.
    virtual std::vector<InstalledExtension> installedExtensions() const { return {}; }
    virtual void setExtensionEnabled(bool, const std::string&) {}
    virtual void consentExtension(const std::string&) {}
    virtual void removeExtension(const std::string&) {}
};

// What the Library list's "Remove…" runs, and the one way anything removes a library entry: the
// file goes unless the bar wears it (the library asks again when the removal runs, since the pin
// may move first). The rows as they stand; the removal lands on a later turn.
inline std::vector<SettingsListRow> deleteLibraryEntryUnlessWorn(const std::string& hash,
                                                                 SettingsBarPort& bar) {
    return bar.deleteMediaAsset(hash);
}

} // namespace vorlane::shell
