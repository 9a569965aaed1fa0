// The input router of the running program: the bar controller as its host (settings, the
// interaction bindings of the group membership settings and of user groups, item lookups, the
// render coordinator's item views, the bar panel), the live verbs over the desktop, the Qt menus
// and alerts, and the applications' own commands read on a small pool of workers. The controller
// makes it when it becomes its host; the render coordination reaches it through the controller.
#pragma once

#include "Hosting/Interaction/DocumentWorkspace.h"
#include "Hosting/Verbs/ApplicationVerbBehavior.h"
#include "Platform/Applications/ApplicationDirectory.h"
#include "Platform/Desktop/MenuBarAccess.h"
#include "Platform/Desktop/Workspace.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Worker.h"
#include "Platform/UI/Alerts.h"
#include "Platform/UI/Menus.h"
#include "Vorlane/Controller/BarController.h"
#include "Vorlane/Controller/RouterInputRouting.h"
#include "Vorlane/Input/InputPorts.h"
#include "Vorlane/Input/RouterCoordination.h"
#include "Vorlane/Render/RenderCoordinator.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vorlane::input {

// What the program's router is made over besides the controller. The worker and the executor
// must outlive the controller.
struct ProgramInputServices {
    // Never null.
    std::shared_ptr<ApplicationVerbBehavior> applications;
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
    // Opens documents with an application and reveals files (may be null: no such rows).
    std::shared_ptr<DocumentWorkspace> documents;
    // The recent document URLs of an application, most recent first (may be empty: none).
    std::function<std::vector<std::string>(const std::string& bundleID)> recentDocumentURLs;
    // Brings this program forward before it shows an alert (may be empty).
    std::function<void()> activateSelf;
};

// The bar controller as the router's host, held weakly: without it every reading answers its
// empty value and every change does nothing.
class ControllerInputHost final : public InputRouterHost {
public:
    explicit ControllerInputHost(std::weak_ptr<BarController> controller)
        : controller_(std::move(controller)) {}

    std::optional<std::string> setting(const std::string& owner,
                                       const std::string& key) const override;
    bool isVertical() const override;
    bool groupedActive() const override;
    // The group membership settings' slot (the shipped binding when it stores none), with the
    // user group's click override from its knobs.
    std::optional<InteractionAction>
    resolveInteractionAction(InteractionScope scope, InteractionVector vector,
                             const std::optional<std::string>& groupToken) override;
    platform::Task<std::optional<SourceItem>>
    sourceItem(ItemIdentity identity, std::optional<ItemIdentity> container) override;
    platform::Task<std::optional<SourceItem>> resolvedSourceItem(ItemIdentity identity) override;
    platform::Task<std::set<std::string>> resolvedTitlesForBundleID(std::string bundleID) override;

    std::shared_ptr<platform::View> contentContainer() const override;
    std::optional<std::uint64_t> contentWindowNumber() const override;
    std::vector<std::shared_ptr<platform::View>> itemViews() const override;
    // The expanded group's and the expanded window set's members kept under the identity.
    std::vector<std::vector<SourceItem>>
    expandedMemberLists(const ItemIdentity& container) override;
    platform::Task<bool> refresh() override;
    bool isDragActive() const override;

    // The rows hidden by the host's "itemMenuRow." settings, by the application commands'
    // "show." settings and by their "show.keepOnBar", read afresh.
    ItemMenuRowVisibility itemMenuRowVisibility() const override;
    void setApplicationMenuUnreadable(bool unreadable) override {
        applicationMenuUnreadable_ = unreadable;
    }
    bool applicationMenuUnreadable() const { return applicationMenuUnreadable_; }
    // The settings coordinator keeps no steps yet: nothing to step back or forward to.
    SettingsStepPresentation barStepPresentation() const override { return {}; }

    // User groups, straight on the user group store; each change asks for a save and a refresh.
    std::optional<std::string> userGroupName(const std::string& groupToken) const override;
    void renameUserGroup(const std::string& groupToken, const std::string& name) override;
    void ungroupUserGroup(const std::string& groupToken) override;
    std::function<platform::Task<void>()>
    removeUserGroupMember(const std::string& groupToken, const std::string& memberToken) override;

    // There is no item look editor yet: nothing opens.
    void openCustomizeItem(const std::string&, const ItemIdentity&) override {}

private:
    std::shared_ptr<BarController> controller() const { return controller_.lock(); }
    // The render coordinator behind the controller's adapter; null when it is another one.
    RenderCoordinator* render() const;
    void changedUserGroups(BarController& controller);

    std::weak_ptr<BarController> controller_;
    bool applicationMenuUnreadable_ = false;
};

// The controller's input coordinator for the program: the router is made when the controller
// becomes its host.
std::shared_ptr<RouterInputRouting> makeProgramInputRouting(ProgramInputServices services,
                                                            platform::Executor& executor);

// The render coordination's port to the router the controller holds, found at each call; before
// there is one it keeps its own apply tickets and sees no drag.
std::shared_ptr<RouterRenderDrag> programRenderDrag(std::weak_ptr<BarController> controller);

} // namespace vorlane::input
