// What every part of the input router reads: the services it is built with, the ports of its
// host, a few helpers over them, and the router's lifetime. The router owns one and hands it to
// each of its parts by reference; a part's handlers and tasks hold the part through that
// lifetime, weakly, so they do nothing once the router is gone.
#pragma once

#include "Engine/Commands/CommandRegistryHost.h"
#include "Engine/Contributions/BarSurfaceBindingUnionRegistry.h"
#include "Engine/Contributions/GestureBindingUnionRegistry.h"
#include "Engine/Contributions/InputBindingUnionRegistry.h"
#include "Engine/Model/ItemFacts.h"
#include "Engine/Rendering/ViewFactoryBinding.h"
#include "Hosting/Interaction/DocumentWorkspace.h"
#include "Hosting/Verbs/ApplicationDockMenuSource.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Storage/UserDefaults.h"
#include "Platform/UI/Alerts.h"
#include "Platform/UI/Events.h"
#include "Platform/UI/Menus.h"
#include "Sources/Windows/WindowService.h"
#include "Vorlane/Drag/DragSession.h"
#include "Vorlane/Input/InputPorts.h"
#include "Vorlane/Input/TowerChildDragging.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::input {

// What the router is built with. Every pointer must be set except where a field says otherwise.
struct InputRouterServices {
    std::shared_ptr<ItemOwnership> resolution;
    std::shared_ptr<VerbInvoking> verbs;
    std::shared_ptr<InputBindingUnionRegistry> bindings;
    std::shared_ptr<GestureBindingUnionRegistry> gestureBindings;
    std::shared_ptr<BarSurfaceBindingUnionRegistry> barSurfaceBindings;
    // Its focus order gives the frontmost window first.
    std::shared_ptr<WindowService> windows;
    std::shared_ptr<FocusStepping> focusRouter;
    std::shared_ptr<CommandRegistryHost> commands;
    std::shared_ptr<TowerControl> towers;
    std::shared_ptr<ItemViewReader> views;
    // The bar's frame on the screen (bottom-left, y up), without the panel's growth reserve;
    // none before it has one.
    std::function<std::optional<platform::Rect>()> barFrame;
    // The bar is slid off its edge, withdrawn or made transparent; may be empty (never).
    std::function<bool()> isBarConcealed;
    platform::EventMonitors* monitors = nullptr;
    platform::Executor* executor = nullptr;
    std::shared_ptr<platform::MenuPresenter> menuPresenter;
    std::shared_ptr<platform::AlertPresenter> alertPresenter;
    // The application's own commands (may be null: no such rows) and the store of their shapes.
    std::shared_ptr<ApplicationDockMenuSource> dockMenus;
    std::shared_ptr<platform::UserDefaults> dockShapeDefaults;
    // The recent document URLs of an application, most recent first (may be empty: none), and
    // whether a file is at a URL's path now.
    std::function<std::vector<std::string>(const std::string& bundleID)> recentDocumentURLs;
    std::function<bool(const std::string& fileURL)> fileExists;
    std::shared_ptr<DocumentWorkspace> documents;
    // The localized name of the first running application with an identifier; none when none
    // runs or it has no name.
    std::function<std::optional<std::string>(const std::string& bundleID)> runningApplicationName;
    // Brings this program forward before it shows an alert (may be empty).
    std::function<void()> activateSelf;
    // Starts an item drag once a press moves beyond the click circle (may be empty: the router
    // starts the drag itself).
    std::function<void(const std::shared_ptr<platform::View>& view, const platform::Event& event,
                       platform::Point pressOrigin)>
        beginReorderDrag;
    // The pointer over the bar, for the overlap hover (empty: the router's own
    // updateOverlapHover).
    std::function<void(platform::Point screenLocation)> overlapHover;
    // Which live views the render resolver may make for a member's title.
    std::shared_ptr<ViewFactoryBinding> viewFactories;
    // The hover tower as a drag of one of its cells reaches it (may be null: the drag flies
    // without holding a tower open).
    std::shared_ptr<TowerChildDragging> towerChildDrags;
};

// Main thread only. Set up by the router before any part runs.
class RouterContext {
public:
    static constexpr std::string_view spacesSourceID = "app.vorlane.spacessource";
    // The Spaces extension's producer of the groups of other desktops' windows.
    static constexpr std::string_view spaceGroupsSourceID = "app.vorlane.spacessource.by-space";
    static constexpr std::string_view groupMembershipOwner = "app.vorlane.group-membership";
    static constexpr std::string_view hostSettingsOwner = "app.vorlane.host";
    static constexpr std::string_view spacesOwner = "app.vorlane.spaces";

    RouterContext(InputRouterServices services, RouterHostPorts host)
        : services(std::move(services)), host(std::move(host)) {}
    RouterContext(const RouterContext&) = delete;
    RouterContext& operator=(const RouterContext&) = delete;

    InputRouterServices services;
    RouterHostPorts host;
    // The drag over the bar in flight: the drag routing drives it; the menus, the render pass and
    // the refreshes read whether one is under way.
    drag::DragSession dragSession;
    // The router itself; empty until the router is made.
    std::weak_ptr<const void> lifetime;

    // A part of the router, held for as long as the router is; empty once the router is gone.
    template <typename Part> std::shared_ptr<Part> hold(Part& part) const {
        if (const auto owner = lifetime.lock()) {
            return std::shared_ptr<Part>(owner, &part);
        }
        return nullptr;
    }
    template <typename Part> std::weak_ptr<Part> weakly(Part& part) const { return hold(part); }

    std::shared_ptr<InputSettings> storedSettings() const { return host.settings.lock(); }
    std::shared_ptr<BarControl> bar() const { return host.bar.lock(); }
    std::shared_ptr<ItemLookup> items() const { return host.items.lock(); }
    std::shared_ptr<BarViews> barViews() const { return host.views.lock(); }
    std::shared_ptr<MenuReadings> menuReadings() const { return host.menus.lock(); }
    std::shared_ptr<UserGroupEditing> userGroups() const { return host.userGroups.lock(); }
    std::shared_ptr<drag::DragDraftPort> draftPort() const { return host.drafts.lock(); }
    std::shared_ptr<DragHosting> dragHost() const { return host.drags.lock(); }
    std::shared_ptr<OverlapHoverHost> hoverHost() const { return host.hover.lock(); }

    // A stored setting as text; none without the settings or when never set.
    std::optional<std::string> setting(std::string_view owner, std::string_view key) const;
    std::optional<ItemViewFacts> viewFacts(const platform::View* view) const;
    std::optional<ItemFacts> itemFacts(const std::shared_ptr<platform::View>& view) const;
    bool isGroupContainer(const platform::View* view) const;
    // Whether the event's window is the bar's content window (or both have none).
    bool isOnBarWindow(const platform::Event& event,
                       const std::shared_ptr<platform::View>& container) const;
    bool isSpacesTile(const ItemIdentity& identity) const;
};

} // namespace vorlane::input
