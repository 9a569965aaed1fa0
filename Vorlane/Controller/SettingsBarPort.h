// What the settings window's actions reach of a running bar that no coordinator's port gives:
// the declared pages, the undo and redo commands, keyboard access, compaction, focus mode's
// exclusions, groups, badges and item menus. The shell holds the bar weakly and asks for this port
// on every call; each member's default is the answer of a bar that has no such part yet (nothing
// done, nothing listed), so a bar built without a part still serves the rest.
#pragma once

#include "Engine/Commands/DeclaredCommand.h"
#include "Engine/Configuration/DeclaredSettingsPaneRegistry.h"
#include "Engine/Configuration/SettingsControls.h"
#include "Engine/Contributions/BadgeKindDescriptor.h"
#include "Hosting/Interaction/CompactionStrategyRegistry.h"
#include "Hosting/Interaction/GroupSettingsProjection.h"
#include "Hosting/Interaction/ItemMenuRowVisibility.h"
#include "Hosting/Settings/SettingsListRow.h"
#include "Platform/UI/Events.h"
#include "Vorlane/Controller/ControllerPorts.h"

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

    // The undo and redo commands of the step header, dispatched on a later turn.
    virtual void dispatchSettingsUndo() {}
    virtual void dispatchSettingsRedo() {}

    // Commands and keys.
    virtual std::vector<DeclaredCommand> declaredCommands() const { return {}; }
    // True when the key press is one of the bar's key combinations; its command runs later.
    virtual bool handleKeymapKeyDown(const platform::Event&) { return false; }
    virtual bool shortcutHeldElsewhere(const std::string&) { return false; }
    virtual void setKeyboardAccessEnabled(bool) {}

    // Compaction.
    virtual std::vector<CompactionStrategyRow> compactionRows() const { return {}; }
    virtual std::vector<CompactionStrategyRow> reorderCompaction(const std::vector<std::string>&) {
        return {};
    }
    virtual void setCompactionEnabled(const std::string&, bool) {}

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
};

// What the Library list's "Remove…" runs (its row asks the settings port the window is handed,
// as this does): the file goes unless the bar wears it (the library asks again when the removal
// runs, since the pin may move first). The rows as they stand; the removal lands on a later turn.
inline std::vector<SettingsListRow> deleteLibraryEntryUnlessWorn(const std::string& hash,
                                                                 SettingsWindowSettings& settings) {
    return settings.deleteMediaAsset(hash);
}

} // namespace vorlane::shell
