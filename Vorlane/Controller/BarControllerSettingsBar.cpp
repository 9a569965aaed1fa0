// The settings window's port on the running bar: made by the controller over its public face and
// the few parts of its own the window reads, all held weakly; every member answers as a bar
// without that part once the controller is gone.
#include "Vorlane/Controller/BarController.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/Interaction/CompactionPipelineStore.h"
#include "Hosting/Interaction/GroupAppearanceStrategy.h"
#include "Platform/Scheduling/Cancellation.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Vorlane/Controller/BarKeyboardAccessController.h"
#include "Vorlane/Controller/FocusModeController.h"
#include "Vorlane/Controller/UserGroupEditor.h"
#include "Vorlane/Input/BarShortcuts.h"
#include "Vorlane/Input/ItemMenuRowCatalogue.h"
#include "Vorlane/Input/VerbRouter.h"

#include <optional>
#include <utility>

namespace vorlane {
namespace {

// What the port reads of the controller beyond its public members: the declared panes, the
// commands, keyboard access, the compaction pipeline, the user groups and the badge kinds, the
// shortcuts, and the resolution host and verbs the item menus are built from.
struct SettingsBarParts {
    // The gate for the fields below: except for focus mode, which is asked of the bar itself, they
    // are reached through part(), which gives null once this pointer has expired.
    std::weak_ptr<BarController> bar;
    std::weak_ptr<DeclaredSettingsPaneRegistry> panes;
    std::weak_ptr<CommandRegistryHost> commands;
    std::weak_ptr<BarKeyboardAccessController> keyboardAccess;
    std::weak_ptr<CompactionPipelineStore> compaction;
    std::weak_ptr<UserGroupEditor> userGroups;
    std::weak_ptr<BadgeKindUnionRegistry> badgeKinds;
    std::weak_ptr<input::BarShortcuts> shortcuts;
    std::weak_ptr<ResolutionHost> resolution;
    std::weak_ptr<input::VerbRouter> verbs;
};

// Holds no settings of its own: each call locks the part it needs, forwards to it and lets go.
// Queries fall back to an empty list, false or no value, and setters do nothing, so callers cannot
// tell a missing part from one with nothing to report.
class ProgramSettingsBar final : public shell::SettingsBarPort {
public:
    explicit ProgramSettingsBar(SettingsBarParts parts) : parts_(std::move(parts)) {}

    std::shared_ptr<const DeclaredSettingsPaneRegistry> panes() const override {
        // The local strong pointer keeps the controller alive while the registry is looked up. The
        // caller then shares ownership of the registry, but not of the controller.
        const auto bar = parts_.bar.lock();
        return bar ? part(parts_.panes) : nullptr;
    }

    void dispatchSettingsUndo() override { dispatch(builtin::settingsUndoCommand); }
    void dispatchSettingsRedo() override { dispatch(builtin::settingsRedoCommand); }

    std::vector<DeclaredCommand> declaredCommands() const override {
        const auto commands = part(parts_.commands);
        return commands ? commands->declaredCommands() : std::vector<DeclaredCommand>{};
    }
    bool handleKeymapKeyDown(const platform::Event& event) override {
        const auto shortcuts = part(parts_.shortcuts);
        // False also covers missing shortcuts, so the key event then counts as not handled.
        return shortcuts && shortcuts->handleKeyDown(event);
    }
    bool shortcutHeldElsewhere(const std::string& comboText) override {
        const auto shortcuts = part(parts_.shortcuts);
        return shortcuts && shortcuts->heldElsewhere(comboText);
    }
    void setKeyboardAccessEnabled(bool enabled) override {
        if (const auto keyboard = part(parts_.keyboardAccess)) {
            keyboard->setEnabled(enabled);
        }
    }

    std::vector<CompactionStrategyRow> compactionRows() const override {
        const auto compaction = part(parts_.compaction);
        return compaction ? compaction->rows() : std::vector<CompactionStrategyRow>{};
    }
    std::vector<CompactionStrategyRow>
    reorderCompaction(const std::vector<std::string>& ids) override {
        const auto compaction = part(parts_.compaction);
        // The rows come from the store's own answer to the reorder, so the caller can show them
        // without a second call to compactionRows().
        return compaction ? compaction->reorderSteps(ids) : std::vector<CompactionStrategyRow>{};
    }
    void setCompactionEnabled(const std::string& id, bool enabled) override {
        if (const auto compaction = part(parts_.compaction)) {
            compaction->setStepEnabled(id, enabled);
        }
    }

    std::vector<SettingsListRow> focusExclusionRows() const override {
        // Focus mode is not among the stored parts, so it is asked of the live bar at each call.
        // The bar may exist without it, hence both tests, and the lock holds the controller
        // through the repeated focusMode() calls.
        const auto bar = parts_.bar.lock();
        return bar && bar->focusMode() ? bar->focusMode()->exclusionRows()
                                       : std::vector<SettingsListRow>{};
    }
    void setFocusExcluded(const std::string& bundleID, bool excluded) override {
        const auto bar = parts_.bar.lock();
        if (bar && bar->focusMode()) {
            bar->focusMode()->setExclusion(bundleID, excluded);
        }
    }

    std::vector<GroupSettingsProjection::Row> groupRows() const override {
        const auto groups = part(parts_.userGroups);
        return groups ? groups->userGroupSettingsRows()
                      : std::vector<GroupSettingsProjection::Row>{};
    }
    std::optional<std::string> groupSurfaceChoice(const std::string& token) const override {
        const auto groups = part(parts_.userGroups);
        // The nullopt branch makes this an optional in either case, so a missing editor and an
        // unknown token both end in the single test below.
        const auto group = groups ? groups->userGroup(token) : std::nullopt;
        if (!group) {
            return std::nullopt;
        }
        // Looks the key up without inserting it. A group that has never stored a surface choice
        // therefore gives no value, the same answer as an unknown group.
        const auto value = group->knobs.values.find(std::string(GroupSurfaceKnob::choiceKey));
        return value == group->knobs.values.end() ? std::nullopt : value->second.asText();
    }
    void setGroupSurfaceChoice(const std::string& token,
                               const std::optional<std::string>& choice) override {
        if (const auto groups = part(parts_.userGroups)) {
            // The choice is passed on as it is, an empty one included; what that means is left to
            // the editor.
            groups->setUserGroupSurface(token, choice);
        }
    }
    void deleteGroup(const std::string& token) override {
        if (const auto groups = part(parts_.userGroups)) {
            groups->ungroupUserGroup(token);
        }
    }
    std::vector<BadgeKindDescriptor> badgeKinds() const override {
        const auto badges = part(parts_.badgeKinds);
        return badges ? badges->ordered() : std::vector<BadgeKindDescriptor>{};
    }
    std::vector<ItemMenuRowDescriptor> itemMenuRows() const override {
        const auto resolution = part(parts_.resolution);
        const auto verbs = part(parts_.verbs);
        // The catalogue takes both by reference, so one without the other gives no rows, and the
        // two local strong pointers keep them alive during the call.
        return resolution && verbs ? input::itemMenuRowCatalogue(*resolution, *verbs)
                                   : std::vector<ItemMenuRowDescriptor>{};
    }

private:
    // A part of the controller while the controller lives.
    template <class T> std::shared_ptr<T> part(const std::weak_ptr<T>& weak) const {
        // The bar is tested first because a part may have another owner and outlive it. For
        // example, if a second owner still holds the registry after the controller is destroyed,
        // weak.lock() alone would return it, while this returns null. The result keeps only the
        // part alive, not the controller.
        return parts_.bar.expired() ? nullptr : weak.lock();
    }
    // On a later turn, like a key press of the command; a failed dispatch is dropped.
    void dispatch(const std::string& commandID) {
        // Undo and redo travel through the shortcuts object, so without it the request is silently
        // dropped.
        if (const auto shortcuts = part(parts_.shortcuts)) {
            shortcuts->dispatchLater(commandID);
        }
    }

    // Set in the constructor and not reassigned. As it holds only weak pointers, keeping the port
    // for long does not prolong the controller's life.
    SettingsBarParts parts_;
};

} // namespace

std::shared_ptr<shell::SettingsBarPort> BarController::settingsBarPort() {
    platform::assertMainThread("BarController::settingsBarPort");
    // Each call makes a new port, and the members' strong pointers become weak ones here. The
    // initializer is positional, so its order must follow the fields of SettingsBarParts. The
    // controller must already be owned by a shared pointer: otherwise weak_from_this() is empty
    // and the port answers as if the bar were gone.
    return std::make_shared<ProgramSettingsBar>(
        SettingsBarParts{weak_from_this(), paneRegistry_, commands_, keyboardAccessController_,
                         compactionPipelineStore_, userGroupEditor_, badgeKindRegistry_, shortcuts_,
                         resolution_, verbs_});
}

std::shared_ptr<SettingsWindowExtensions> BarController::settingsWindowExtensions() const {
    // In a const method weak_from_this() yields a weak pointer to a const controller, so the maker
    // cannot change the bar through it.
    return makeSettingsWindowExtensions(weak_from_this(), scanner_, runnerHost_);
}

std::shared_ptr<SettingsWindowPresets> BarController::settingsWindowPresets() const {
    return makeSettingsWindowPresets(weak_from_this(), presetCoordinator_, history_);
}

} // namespace vorlane
