// What the settings coordinator reaches beyond its own stores: the bar controller's state, the
// preset coordinator's save, version and reset steps, the live bar and the chrome it brings in
// line with a written value; and the one port the settings window edits the settings through.
// Each is a narrow port handed over once the bar is built; the program's answers hold the
// controller weakly, and tests pass recording doubles.
#pragma once

#include "Engine/Commands/DeclaredCommand.h"
#include "Engine/Configuration/BarMaterial.h"
#include "Engine/Layout/MainAlign.h"
#include "Engine/Resolution/SectionModel.h"
#include "Hosting/Interaction/SectionEntry.h"
#include "Hosting/Settings/BarRestorePoint.h"
#include "Platform/Scheduling/Task.h"
#include "Sources/Composition/UserGroupStore.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

// The bar controller's own state. Main thread only.
class SettingsBarHost {
public:
    virtual ~SettingsBarHost() = default;
    // The live configuration is no longer exactly a shipped preset.
    virtual void clearActivePresetName() = 0;
    virtual bool groupedActive() const = 0;
    // The window source, or the grouping source when the grouping settings ask for one, loaded
    // afresh and gated by its section declaration.
    virtual void reloadSourceExtensions() = 0;
    // Section registrants by their display names.
    virtual std::map<std::string, std::string> sectionProviderNames() const = 0;
    virtual std::vector<DeclaredCommand> declaredCommands() const = 0;
    // The material the user pinned over the materials settings; nullopt when none is.
    virtual std::optional<BarMaterial> pinnedMaterial() const = 0;
    virtual void setPinnedMaterial(std::optional<BarMaterial> material) = 0;
};

// The preset coordinator's steps that settings writes and undo steps take.
class SettingsPresetSteps {
public:
    virtual ~SettingsPresetSteps() = default;
    // One save serves every request made before it runs.
    virtual void scheduleConfigurationPersist() = 0;
    // An automatic, deduplicated retained version of the live configuration.
    virtual void mintAutomaticVersion() = 0;
    // The undo history is about to get its first step (nothing before it can be undone).
    virtual void noteUndoHistoryBegins() {}
    virtual platform::Task<void> applyRestorePoint(BarRestorePoint point) = 0;
    virtual platform::Task<void> applyReset(BarResetScope scope) = 0;
};

// The running bar as a written value changes it: render passes, the chrome's extension and
// presence, towers, keys and focus.
class SettingsLiveBar {
public:
    virtual ~SettingsLiveBar() = default;
    // A coalesced refresh of the bar.
    virtual void requestRefresh() = 0;
    // The next pass treats every item as changed.
    virtual void resetDirtyGate() = 0;
    // Item views that show an active indicator band take the band of the chrome now.
    virtual void relayoutActiveIndicators() = 0;
    virtual void loadChromeExtension() = 0;
    virtual void applyPresence() = 0;
    virtual void showRegionPreview() = 0;
    // The controller's chrome change callback.
    virtual void chromeChanged() = 0;
    virtual void dismissTower() = 0;
    virtual void installPointerMoveMonitors() = 0;
    // Takes the live keymap again and replaces the key monitor.
    virtual void installKeymapMonitor() = 0;
    // Loads focus mode again with its peek monitors.
    virtual void reloadFocus() = 0;
    // Ends focus mode and shows again what it hid.
    virtual void disableFocus() = 0;
    // Applies focus mode to the frontmost application.
    virtual void applyFocus() = 0;
};

// The chrome coordinator as a written chrome value reaches it: the panel's frame, corners, shadow
// and surface laid again from the chrome in force, a frame change gliding over `duration` seconds
// when given; true when the panel took a new frame.
class SettingsChrome {
public:
    virtual ~SettingsChrome() = default;
    virtual bool applyChrome(std::optional<double> duration) = 0;
};

// The settings as the settings window edits them, a port the settings coordinator is itself: a
// setting's stored text, and a person's edit of it, recorded in the open undo window and stored
// before the call returns; the live bar takes it on the next turn, once for however many edits
// that turn brings, and the save is asked for.
class SettingsEditing {
public:
    virtual ~SettingsEditing() = default;
    virtual std::optional<std::string> settingText(const std::string& extensionID,
                                                   const std::string& key) const = 0;
    virtual void editSetting(const std::string& extensionID, const std::string& key,
                             const std::string& value) = 0;
};

// The registered sections of the bar.
class SettingsSectionSource {
public:
    virtual ~SettingsSectionSource() = default;
    virtual SectionModel assemble(const std::vector<std::string>& storedOrder,
                                  MainAlign justify) const = 0;
    virtual std::vector<SectionEntry> entries() const = 0;
};

// Absent (or expired) links act as a bar that is gone.
struct SettingsLinks {
    std::weak_ptr<SettingsBarHost> bar;
    std::weak_ptr<SettingsPresetSteps> preset;
    std::weak_ptr<SettingsLiveBar> live;
    std::weak_ptr<UserGroupStore> userGroups;
    std::weak_ptr<SettingsChrome> chrome;
};

} // namespace vorlane
