// The input router of the running program: its host made over the narrow parts it reads (the
// settings and user group stores, the render pass's item views, the bar panel, the
// controller's item lookups), the live verbs over the desktop, the Qt menus and alerts, and the
// applications' own commands read on a small pool of workers. It is made when the controller links
// the input coordinator; the render coordination reaches it through the controller.
#pragma once

#include "Engine/Configuration/SettingsStore.h"
#include "Hosting/Interaction/DocumentWorkspace.h"
#include "Platform/Applications/ApplicationDirectory.h"
#include "Platform/Desktop/MenuBarAccess.h"
#include "Platform/Desktop/Workspace.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Worker.h"
#include "Platform/UI/Alerts.h"
#include "Platform/UI/Menus.h"
#include "Sources/Composition/UserGroupStore.h"
#include "Vorlane/Controller/BarControllerServices.h"
#include "Vorlane/Input/InputPorts.h"
#include "Vorlane/Input/RouterCoordination.h"
#include "Vorlane/Render/RenderPassPort.h"
#include "Vorlane/Surface/BarPanelSubstrate.h"
#include "Vorlane/Wiring/ProgramCustomizeItem.h"
#include "Vorlane/Wiring/ProgramDragPorts.h"
#include "Vorlane/Wiring/RouterInputRouting.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::input {

// What the program's router is made over besides the controller. The worker and the executor
// must outlive the controller.
struct ProgramInputServices {
    // Never null.
    std::shared_ptr<platform::Workspace> workspace;
    std::shared_ptr<platform::MenuPresenter> menuPresenter;
    std::shared_ptr<platform::AlertPresenter> alertPresenter;
    // Where the applications' own commands come from: their desktop entries' actions (the
    // directory) and their menu bars (the menus); a null directory gives no such rows, null
    // menus read every menu bar as unreadable.
    std::shared_ptr<platform::ApplicationDirectory> applicationDirectory;
    std::shared_ptr<platform::MenuBarAccess> menuBars;
    // Runs the reads of other applications' menus, so a hung application never holds the main
    // thread. Never null.
    platform::Worker* menuWorker = nullptr;
    // Reads the icon theme's names for the chooser of the Customize Item window, so a theme's
    // files (a damaged cache of one too) never hold the main thread. Never null.
    platform::Worker* iconWorker = nullptr;
    // Opens documents with an application and reveals files (may be null: no such rows).
    std::shared_ptr<DocumentWorkspace> documents;
    // The recent document URLs of an application, most recent first (may be empty: none).
    std::function<std::vector<std::string>(const std::string& bundleID)> recentDocumentURLs;
    // Brings this program forward before it shows an alert (may be empty).
    std::function<void()> activateSelf;
    // The applications registered to open a file (its path), by identifier; empty (the
    // default) when none can be asked, and then no application item takes dropped files.
    std::function<std::vector<std::string>(const std::string& path)> applicationsForFile;
};

// What the router reads of the bar controller itself: its orientation and grouping, a refresh,
// its item lookups, and the user group edits it carries out. The program's answers hold the
// controller weakly; once it is gone every reading answers its empty value and every edit does
// nothing.
class InputBarQueries : public BarControl, public ItemLookup {
public:
    virtual void renameUserGroup(const std::string& groupToken, const std::string& name) = 0;
    virtual void ungroupUserGroup(const std::string& groupToken) = 0;
    // Removes the member; the follow-up seats what left, and is empty when nothing changed.
    virtual std::function<platform::Task<void>()>
    removeUserGroupMember(const std::string& groupToken, const ItemIdentity& member) = 0;
    virtual std::optional<InteractionAction>
    resolveInteractionAction(InteractionScope scope, InteractionVector vector,
                             const std::optional<std::string>& containerToken) = 0;
    virtual bool invertsScrollDirection() const = 0;
};

// The parts the router's host ports are made over, each held weakly (the controller's answers
// hold the controller weakly): the settings and user group stores, the render pass's port (its
// content container, item views and expanded members), the bar's panel (its window) and the
// controller's own answers.
struct InputHostPorts {
    std::weak_ptr<SettingsStore> settings;
    std::weak_ptr<UserGroupStore> userGroups;
    std::weak_ptr<RenderPassPort> render;
    std::weak_ptr<const BarPanelSubstrate> panel;
    // The settings coordinator, whose undo history the menus' step rows present.
    std::weak_ptr<const SettingsCoordinating> settingsSteps;
    // Holds the bar's input port weakly itself.
    std::shared_ptr<InputBarQueries> bar;
};

// The ports of the program's host over the parts the controller hands its input maker (its stores,
// its panel when it is the live one), the coordinators the input coordinator is linked to (the
// render coordinator when it is the program's, the settings coordinator) and the bar's answers
// through its input port.
InputHostPorts programInputHostPorts(const InputParts& parts, const InputCoordinatorLinks& links);

// The settings store's readings as plain values, and the bar's answers on what a click or a
// scroll does.
class StoredInputSettings final : public InputSettings {
public:
    StoredInputSettings(std::weak_ptr<SettingsStore> settings, std::shared_ptr<InputBarQueries> bar)
        : settings_(std::move(settings)), bar_(std::move(bar)) {}
    std::optional<std::string> setting(const std::string& owner,
                                       const std::string& key) const override;
    std::optional<InteractionAction>
    resolveInteractionAction(InteractionScope scope, InteractionVector vector,
                             const std::optional<std::string>& groupToken) override;
    bool invertsScrollDirection() const override;

private:
    std::weak_ptr<SettingsStore> settings_;
    std::shared_ptr<InputBarQueries> bar_;
};

// The render coordinator's drawn views, in the bar panel's window.
class RenderBarViews final : public BarViews {
public:
    RenderBarViews(std::weak_ptr<RenderPassPort> render,
                   std::weak_ptr<const BarPanelSubstrate> panel)
        : render_(std::move(render)), panel_(std::move(panel)) {}
    std::shared_ptr<platform::View> contentContainer() const override;
    std::optional<std::uint64_t> contentWindowNumber() const override;
    std::vector<std::shared_ptr<platform::View>> itemViews() const override;
    // The expanded group's and the expanded window set's members kept under the identity.
    std::vector<std::vector<SourceItem>>
    expandedMemberLists(const ItemIdentity& container) override;

private:
    std::weak_ptr<RenderPassPort> render_;
    std::weak_ptr<const BarPanelSubstrate> panel_;
};

// The menus' settings readings from the settings store, and the step rows from the settings
// coordinator's undo history.
class StoredMenuReadings final : public MenuReadings {
public:
    StoredMenuReadings(std::weak_ptr<SettingsStore> settings,
                       std::weak_ptr<const SettingsCoordinating> steps)
        : settings_(std::move(settings)), steps_(std::move(steps)) {}
    // The rows hidden by the host's "itemMenuRow." settings, by the application commands'
    // "show." settings and by their "show.keepOnBar", read afresh.
    ItemMenuRowVisibility itemMenuRowVisibility() const override;
    void setApplicationMenuUnreadable(bool unreadable) override {
        applicationMenuUnreadable_ = unreadable;
    }
    bool applicationMenuUnreadable() const { return applicationMenuUnreadable_; }
    // Nothing to step back or forward to without a settings coordinator.
    SettingsStepPresentation barStepPresentation() const override {
        const auto steps = steps_.lock();
        return steps ? steps->stepPresentation() : SettingsStepPresentation{};
    }
    // Opens the Customize Item window; nothing opens before the router's maker gives it one.
    void openCustomizeItem(const std::string& sourceID, const ItemIdentity& identity) override {
        if (customizeItem_) {
            customizeItem_->open(sourceID, identity);
        }
    }
    void setCustomizeItem(std::shared_ptr<ProgramCustomizeItem> customizeItem) {
        customizeItem_ = std::move(customizeItem);
    }
    const std::shared_ptr<ProgramCustomizeItem>& customizeItem() const { return customizeItem_; }
    CustomizeItemInspectorController* customizeInspector() const override {
        return customizeItem_ ? customizeItem_->inspector() : nullptr;
    }

private:
    std::weak_ptr<SettingsStore> settings_;
    std::weak_ptr<const SettingsCoordinating> steps_;
    std::shared_ptr<ProgramCustomizeItem> customizeItem_;
    bool applicationMenuUnreadable_ = false;
};

// User groups: names read from the user group store (its overlay while a drag shows one), edits
// carried out by the bar, which saves, persists, seats and settles them.
class StoredUserGroups final : public UserGroupEditing {
public:
    StoredUserGroups(std::weak_ptr<UserGroupStore> userGroups, std::shared_ptr<InputBarQueries> bar)
        : userGroups_(std::move(userGroups)), bar_(std::move(bar)) {}
    std::optional<std::string> userGroupName(const std::string& groupToken) const override;
    void renameUserGroup(const std::string& groupToken, const std::string& name) override;
    void ungroupUserGroup(const std::string& groupToken) override;
    std::function<platform::Task<void>()>
    removeUserGroupMember(const std::string& groupToken, const std::string& memberToken) override;

private:
    std::weak_ptr<UserGroupStore> userGroups_;
    std::shared_ptr<InputBarQueries> bar_;
};

// The program's router host: one port per part, each over its owner; a part that is gone answers
// its empty value, and a change to it does nothing. The router holds them weakly, so whoever
// makes the router keeps this.
struct ProgramInputHost {
    explicit ProgramInputHost(const InputHostPorts& parts);

    RouterHostPorts ports() const {
        return RouterHostPorts{settings, bar, bar, views, menus, userGroups, drafts, drags, hover};
    }

    std::shared_ptr<StoredInputSettings> settings;
    // Null without the controller's answers.
    std::shared_ptr<InputBarQueries> bar;
    std::shared_ptr<RenderBarViews> views;
    std::shared_ptr<StoredMenuReadings> menus;
    std::shared_ptr<StoredUserGroups> userGroups;
    // A bar drag's draft and routing over the render pass, the stores and the bar; null
    // until the router's maker makes them.
    std::shared_ptr<ProgramDragDraftPort> drafts;
    std::shared_ptr<ProgramDragHosting> drags;
    // The overlap hover over the render pass, the panel and the bar.
    std::shared_ptr<OverlapHoverHost> hover;
};

// The controller's input coordinator for the program over the parts the controller hands its
// input maker: the router is made when the controller links it.
std::shared_ptr<RouterInputRouting> makeProgramInputRouting(ProgramInputServices services,
                                                            InputParts parts,
                                                            platform::Executor& executor);

// The render coordination's port to the router the input maker left in the slot, found at each
// call; before there is one it keeps its own apply tickets and sees no drag.
std::shared_ptr<RouterRenderDrag> programRenderDrag(std::shared_ptr<const InputRouterSlot> slot);

} // namespace vorlane::input
