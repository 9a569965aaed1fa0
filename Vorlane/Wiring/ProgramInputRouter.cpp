// The program's input router over the bar controller.
#include "Vorlane/Wiring/ProgramInputRouter.h"

#include "Sources/Files/FileUrl.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Geometry/BarGeometry.h"
#include "Engine/Geometry/HoverGeometry.h"
#include "Hosting/Focus/FocusExtension.h"
#include "Hosting/Verbs/ApplicationDockMenuSource.h"
#include "Hosting/Verbs/ApplicationKeepMenu.h"
#include "Hosting/Verbs/ApplicationMenuBarSwitch.h"
#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/Input/BoxItemViewReader.h"
#include "Vorlane/Input/FocusRouter.h"
#include "Vorlane/Input/PanelBinding.h"
#include "Vorlane/Input/ResolutionOwnership.h"
#include "Vorlane/Input/VerbRouter.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/Render/ItemViewPlacement.h"
#include "Vorlane/Wiring/ProgramTowerChildDrag.h"
#include "Vorlane/Wiring/ProgramTowerCoordinator.h"
#include "Vorlane/Wiring/RenderCoordinatorAdapter.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <utility>

namespace vorlane::input {
namespace {

// The name of the running application with the identifier; none when it is not running.
std::optional<std::string> runningApplicationName(platform::Workspace& workspace,
                                                  const std::string& bundleID) {
    for (const auto& application : workspace.runningApplications()) {
        if (application.bundleID == bundleID) {
            return application.localizedName;
        }
    }
    return std::nullopt;
}

std::optional<UserGroupRecord> userGroup(const UserGroupStore& store, const std::string& token) {
    const auto& records = store.effectiveRecords();
    const auto found = std::find_if(records.begin(), records.end(), [&](const auto& record) {
        return record.identityToken == token;
    });
    return found == records.end() ? std::nullopt : std::optional(*found);
}

// The item as the bar resolves it; none once the bar is gone.
platform::Task<std::optional<SourceItem>> barResolvedItem(std::weak_ptr<InputBarControl> weak,
                                                          ItemIdentity identity) {
    const auto bar = weak.lock();
    if (!bar) {
        co_return std::nullopt;
    }
    co_return co_await bar->resolvedSourceItem(std::move(identity));
}

// Seats what left a user group; nothing once the bar is gone.
platform::Task<void> settleExit(std::weak_ptr<InputBarControl> weak, UserGroupExit leaving) {
    auto bar = weak.lock();
    if (!bar) {
        co_return;
    }
    // The seating holds the bar weakly across its refreshes; so does this wait for it.
    auto seating = bar->settleUserGroupExit(std::move(leaving));
    bar.reset();
    co_await std::move(seating);
}

// The bar's own answers, over its input port held weakly, and where the bar sits.
class ControllerBarQueries final : public InputBarQueries {
public:
    ControllerBarQueries(std::weak_ptr<InputBarControl> bar, std::weak_ptr<const BarShape> shape)
        : bar_(std::move(bar)), shape_(std::move(shape)) {}

    bool isVertical() const override {
        const auto shape = shape_.lock();
        return shape && shape->edge.orientation == Orientation::vertical;
    }
    PhysicalEdge edge() const override {
        const auto shape = shape_.lock();
        return shape ? BarGeometry::physicalEdge(shape->edge) : PhysicalEdge::bottom;
    }
    bool groupedActive() const override {
        const auto shape = shape_.lock();
        return shape && shape->groupedActive;
    }
    platform::Task<std::optional<SourceItem>>
    sourceItem(ItemIdentity identity, std::optional<ItemIdentity> container) override {
        const auto bar = bar_.lock();
        if (!bar) {
            co_return std::nullopt;
        }
        co_return co_await bar->sourceItem(std::move(identity), std::move(container));
    }
    platform::Task<std::optional<SourceItem>> resolvedSourceItem(ItemIdentity identity) override {
        return barResolvedItem(bar_, std::move(identity));
    }
    platform::Task<std::set<std::string>> resolvedTitlesForBundleID(std::string bundleID) override {
        const auto bar = bar_.lock();
        if (!bar) {
            co_return std::set<std::string>{};
        }
        co_return co_await bar->resolvedTitlesForBundleID(std::move(bundleID));
    }
    platform::Task<bool> refresh() override {
        const auto bar = bar_.lock();
        if (!bar) {
            co_return false;
        }
        co_return co_await bar->refreshUnlessDragging();
    }
    std::optional<InteractionAction>
    resolveInteractionAction(InteractionScope scope, InteractionVector vector,
                             const std::optional<std::string>& containerToken) override {
        const auto bar = bar_.lock();
        return bar ? bar->resolveInteractionAction(scope, vector, containerToken) : std::nullopt;
    }
    bool invertsScrollDirection() const override {
        const auto bar = bar_.lock();
        return bar && bar->invertsScrollDirection();
    }
    void renameUserGroup(const std::string& groupToken, const std::string& name) override {
        if (const auto bar = bar_.lock()) {
            bar->renameUserGroup(groupToken, name);
        }
    }
    void ungroupUserGroup(const std::string& groupToken) override {
        if (const auto bar = bar_.lock()) {
            bar->ungroupUserGroup(groupToken);
        }
    }
    std::function<platform::Task<void>()>
    removeUserGroupMember(const std::string& groupToken, const ItemIdentity& member) override {
        const auto bar = bar_.lock();
        auto leaving = bar ? bar->removeMemberFromUserGroup(groupToken, member) : std::nullopt;
        if (!leaving) {
            return {};
        }
        return [weak = bar_, leaving = std::move(*leaving)]() { return settleExit(weak, leaving); };
    }

private:
    std::weak_ptr<InputBarControl> bar_;
    std::weak_ptr<const BarShape> shape_;
};

// What a drag asks of the bar, over its input port held weakly: once the bar is gone nothing
// settles, pins or saves.
DragBarActions barDragActions(std::weak_ptr<InputBarControl> weak) {
    DragBarActions actions;
    actions.scheduleGestureSettle = [weak] {
        if (const auto bar = weak.lock()) {
            bar->scheduleGestureSettle();
        }
    };
    actions.persistAfterRefresh = [weak] {
        if (const auto bar = weak.lock()) {
            bar->persistAfterRefresh();
        }
    };
    actions.pinRenderedOrder = [weak](const std::vector<ItemIdentity>& order,
                                      const std::unordered_map<ItemIdentity, std::string>& hints) {
        if (const auto bar = weak.lock()) {
            bar->pinRenderedOrder(order, true, hints);
        }
    };
    actions.requestDeferredStateSave = [weak] {
        if (const auto bar = weak.lock()) {
            bar->scheduleConfigurationPersist();
        }
    };
    return actions;
}

// The overlap hover's host over the render pass, the bar's panel and the bar, each held
// weakly; the pointer goes to the media canvas through the settings coordinator it is linked to.
class RenderOverlapHover final : public OverlapHoverHost {
public:
    RenderOverlapHover(std::weak_ptr<RenderPassPort> render,
                       std::weak_ptr<const BarPanelSubstrate> panel,
                       std::weak_ptr<InputBarControl> bar,
                       std::weak_ptr<const SettingsCoordinating> settings)
        : render_(std::move(render)), panel_(std::move(panel)), bar_(std::move(bar)),
          settings_(std::move(settings)) {}

    std::optional<platform::Rect> panelFrame() const override {
        const auto panel = panel_.lock();
        return panel ? std::optional(panel->panelFrame()) : std::nullopt;
    }
    bool panelSlidOffEdge() const override {
        const auto panel = panel_.lock();
        return panel && panel->isHidden();
    }
    void updateHoverFieldCursor(std::optional<platform::Point> cursor) override {
        if (const auto bar = bar_.lock()) {
            bar->updateHoverFieldCursor(cursor);
        }
    }
    bool barOverlapActive() const override {
        const auto render = render_.lock();
        return render && render->sizingOutcome().barOverlapActive();
    }
    bool hasHoverRise() const override {
        const auto render = render_.lock();
        return render && !render->hoverRisePeakLift().isIdentity();
    }
    double hoverLiftDistance() const override {
        const auto render = render_.lock();
        return render
                   ? BarGeometry::hoverLiftPeakOffset(render->hoverRisePeakLift(), render->edge())
                   : 0.0;
    }
    std::optional<ItemIdentity> raisedOverlapIdentity() const override {
        const auto render = render_.lock();
        return render ? render->placement().raisedOverlapIdentity() : std::nullopt;
    }
    // Restacks the item views toward the raised one, then brings every container to the front
    // in bar order, so members drawn inside a container are never covered by a neighbour.
    void setRaisedOverlapIdentity(std::optional<ItemIdentity> identity) override {
        const auto render = render_.lock();
        const auto container = render ? render->viewSet().contentContainer() : nullptr;
        if (!container) {
            return;
        }
        render->setRaisedOverlapIdentity(identity);
        const auto& views = render->itemViews();
        ItemViewPlacement::restackItemViews(identity, views, *container);
        for (const auto& view : views) {
            if (isContainer(*view)) {
                view->removeFromSuperview();
                container->addSubview(view);
            }
        }
    }
    bool membersOverlap(const ItemIdentity& identity) const override {
        const auto render = render_.lock();
        if (!render) {
            return false;
        }
        for (const auto& view : render->itemViews()) {
            if (view->identity() != identity) {
                continue;
            }
            std::vector<platform::Rect> frames;
            for (const auto& member : itemViewsAmong(view->subviews())) {
                if (!member->isHidden()) {
                    frames.push_back(member->frame());
                }
            }
            for (std::size_t i = 0; i < frames.size(); ++i) {
                for (std::size_t j = i + 1; j < frames.size(); ++j) {
                    if (frames[i].intersects(frames[j])) {
                        return true;
                    }
                }
            }
            return false;
        }
        return false;
    }
    bool wantsPointerFeed() const override {
        const auto coordinator = settings_.lock();
        return coordinator && coordinator->canPushPointerFeed();
    }
    void feedCanvasPointer(bool overBar, double pageX, double pageY) override {
        if (const auto coordinator = settings_.lock()) {
            coordinator->pushCanvasPointer(pageX, pageY, overBar);
        }
    }

private:
    static bool isContainer(const BoxItemView& view) {
        return view.grantedContainerBox.has_value() || view.foldHostFootprint.has_value() ||
               view.declaredContainerFootprint.has_value();
    }

    std::weak_ptr<RenderPassPort> render_;
    std::weak_ptr<const BarPanelSubstrate> panel_;
    std::weak_ptr<InputBarControl> bar_;
    std::weak_ptr<const SettingsCoordinating> settings_;
};

// Where an installed application is described, for comparing it with a file's openers.
std::function<std::optional<std::string>(const std::string&)>
applicationLocation(std::shared_ptr<platform::ApplicationDirectory> directory) {
    if (!directory) {
        return {};
    }
    return [directory](const std::string& applicationID) -> std::optional<std::string> {
        const auto entry = directory->lookup(applicationID);
        return entry ? std::optional(entry->location) : std::nullopt;
    };
}

} // namespace

InputHostPorts programInputHostPorts(const InputParts& parts, const InputCoordinatorLinks& links) {
    InputHostPorts ports;
    ports.settings = parts.settings;
    ports.userGroups = parts.userGroups;
    ports.settingsSteps = links.settings;
    ports.render = links.renderPass;
    if (parts.substrate) {
        ports.panel = parts.substrate->barPanel();
    }
    ports.bar = std::make_shared<ControllerBarQueries>(parts.bar, parts.shape);
    return ports;
}

ProgramInputHost::ProgramInputHost(const InputHostPorts& parts)
    : settings(std::make_shared<StoredInputSettings>(parts.settings, parts.bar)), bar(parts.bar),
      views(std::make_shared<RenderBarViews>(parts.render, parts.panel)),
      menus(std::make_shared<StoredMenuReadings>(parts.settings, parts.settingsSteps)),
      userGroups(std::make_shared<StoredUserGroups>(parts.userGroups, parts.bar)) {}

std::optional<std::string> StoredInputSettings::setting(const std::string& owner,
                                                        const std::string& key) const {
    const auto settings = settings_.lock();
    return settings ? settings->reader(owner)->string(key) : std::nullopt;
}

std::optional<InteractionAction>
StoredInputSettings::resolveInteractionAction(InteractionScope scope, InteractionVector vector,
                                              const std::optional<std::string>& groupToken) {
    return bar_ ? bar_->resolveInteractionAction(scope, vector, groupToken) : std::nullopt;
}

bool StoredInputSettings::invertsScrollDirection() const {
    return bar_ && bar_->invertsScrollDirection();
}

std::shared_ptr<platform::View> RenderBarViews::contentContainer() const {
    const auto coordinator = render_.lock();
    return coordinator ? coordinator->viewSet().contentContainer() : nullptr;
}

std::optional<std::uint64_t> RenderBarViews::contentWindowNumber() const {
    const auto panel = panel_.lock();
    if (!panel) {
        return std::nullopt;
    }
    const auto number = panel->windowNumber();
    return number == 0 ? std::nullopt : std::optional(number);
}

std::vector<std::shared_ptr<platform::View>> RenderBarViews::itemViews() const {
    std::vector<std::shared_ptr<platform::View>> views;
    if (const auto coordinator = render_.lock()) {
        const auto& items = coordinator->itemViews();
        views.assign(items.begin(), items.end());
    }
    return views;
}

std::vector<std::vector<SourceItem>>
RenderBarViews::expandedMemberLists(const ItemIdentity& container) {
    std::vector<std::vector<SourceItem>> lists;
    const auto coordinator = render_.lock();
    if (!coordinator) {
        return lists;
    }
    // The expansions are kept by the container's item id, not by its identity: a user group's
    // members are found only through the item that stands for the group.
    const auto& items = coordinator->itemViewSourceItems();
    const auto item = std::find_if(items.begin(), items.end(), [&](const SourceItem& each) {
        return each.identity == container;
    });
    if (item == items.end()) {
        return lists;
    }
    const auto& expansions = coordinator->expansions();
    for (const auto* kept : {&expansions.groups(), &expansions.windowSets()}) {
        if (const auto found = kept->find(item->id); found != kept->end()) {
            lists.push_back(found->second);
        }
    }
    return lists;
}

ItemMenuRowVisibility StoredMenuReadings::itemMenuRowVisibility() const {
    const auto settings = settings_.lock();
    if (!settings) {
        return {};
    }
    const std::string hostOwner(InputRouter::hostSettingsOwner);
    const auto host = settings->reader(hostOwner);
    const auto verbs = settings->reader(builtin::applicationVerbs);
    std::vector<std::string> hostKeys;
    for (const auto& entry : settings->bag(hostOwner).values) {
        hostKeys.push_back(entry.first);
    }
    return ItemMenuRowVisibility::unionOf({
        ItemMenuRowVisibility::resolved(
            hostKeys, [&host](const std::string& key) { return host->string(key); }),
        ApplicationVerbVisibility::resolved([&verbs](ApplicationVerb verb) {
            return verbs->string(ApplicationVerbVisibility::configKey(verb));
        }).rowVisibility(),
        ApplicationKeepVisibility::rowVisibility(
            verbs->string(std::string(ApplicationKeepVisibility::configKey))),
        ItemMenuRowVisibility{FocusExtension::neverHideRowVisibility(
            settings->reader(builtin::focus)
                ->string(std::string(FocusExtension::neverHideRowConfigKey)))},
    });
}

std::optional<std::string> StoredUserGroups::userGroupName(const std::string& groupToken) const {
    const auto groups = userGroups_.lock();
    if (!groups) {
        return std::nullopt;
    }
    const auto group = userGroup(*groups, groupToken);
    return group ? std::optional(group->name) : std::nullopt;
}

void StoredUserGroups::renameUserGroup(const std::string& groupToken, const std::string& name) {
    if (bar_) {
        bar_->renameUserGroup(groupToken, name);
    }
}

void StoredUserGroups::ungroupUserGroup(const std::string& groupToken) {
    if (bar_) {
        bar_->ungroupUserGroup(groupToken);
    }
}

std::function<platform::Task<void>()>
StoredUserGroups::removeUserGroupMember(const std::string& groupToken,
                                        const std::string& memberToken) {
    return bar_ ? bar_->removeUserGroupMember(groupToken, ItemIdentity{memberToken})
                : std::function<platform::Task<void>()>{};
}

std::shared_ptr<RouterInputRouting> makeProgramInputRouting(ProgramInputServices services,
                                                            InputParts parts,
                                                            platform::Executor& executor) {
    if (!services.workspace || !services.menuPresenter || !services.alertPresenter ||
        !services.menuWorker || !services.iconWorker || !parts.verbs) {
        throw std::invalid_argument("the program's input router needs its live services");
    }
    // The host lives as long as the controller's input coordinator; the router holds it weakly.
    auto host = std::make_shared<std::optional<ProgramInputHost>>();
    return std::make_shared<RouterInputRouting>(
        [services = std::move(services), parts = std::move(parts), host,
         &executor](const InputCoordinatorLinks& links) -> std::shared_ptr<InputRouter> {
            platform::assertMainThread("makeProgramInputRouting");
            if (parts.bar.expired()) {
                return nullptr;
            }
            const auto hostPorts = programInputHostPorts(parts, links);
            host->emplace(hostPorts);
            auto& made = **host;
            const auto render = hostPorts.render;
            made.drafts = std::make_shared<ProgramDragDraftPort>(
                render, parts.userGroups, parts.resolution, barDragActions(parts.bar));
            made.drags = std::make_shared<ProgramDragHosting>(
                render, parts.resolution, parts.membership, barDragActions(parts.bar),
                DroppedFileOpeners{services.applicationsForFile,
                                   applicationLocation(services.applicationDirectory),
                                   services.documents},
                executor);
            made.hover = std::make_shared<RenderOverlapHover>(render, hostPorts.panel, parts.bar,
                                                              links.settings);
            made.menus->setCustomizeItem(ProgramCustomizeItem::create(
                parts.renderOverrides, parts.bar, executor, *services.iconWorker,
                [workspace = services.workspace](const std::string& bundleID) {
                    return runningApplicationName(*workspace, bundleID);
                }));

            const std::shared_ptr<VerbInvoking> verbs = parts.verbs;

            InputRouterServices s;
            s.resolution =
                std::make_shared<ResolutionOwnership>(parts.resolution, parts.renderOverrides);
            s.verbs = verbs;
            s.bindings = parts.bindings;
            s.gestureBindings = parts.gestureBindings;
            s.barSurfaceBindings = parts.barSurfaceBindings;
            s.windows = parts.windows;
            s.focusRouter = parts.focusRouter;
            s.commands = parts.commands;
            s.towers = programTowerControl(links.tower, verbs, executor);
            s.views = std::make_shared<BoxItemViewReader>();
            if (const auto panel = parts.substrate ? parts.substrate->barPanel() : nullptr) {
                bindPanel(s, std::weak_ptr<const BarPanelSubstrate>(panel));
            }
            s.monitors = &platform::EventMonitors::shared();
            s.executor = &executor;
            s.menuPresenter = services.menuPresenter;
            s.alertPresenter = services.alertPresenter;
            if (services.applicationDirectory) {
                s.dockMenus = std::make_shared<ApplicationDockMenuSource>(
                    ApplicationMenuBarSwitch::create(services.menuBars, services.workspace,
                                                     *services.menuWorker, executor),
                    services.applicationDirectory, services.workspace, *services.menuWorker,
                    executor);
            }
            s.dockShapeDefaults = parts.defaults;
            s.recentDocumentURLs = services.recentDocumentURLs;
            s.fileExists = [](const std::string& url) {
                const auto path = FileUrl::path(url);
                std::error_code error;
                return path && std::filesystem::exists(*path, error);
            };
            s.documents = services.documents;
            s.runningApplicationName = [workspace =
                                            services.workspace](const std::string& bundleID) {
                return runningApplicationName(*workspace, bundleID);
            };
            s.activateSelf = services.activateSelf;
            s.towerChildDrags = programTowerChildDragging(links.tower);
            auto router = InputRouter::create(std::move(s), (*host)->ports());
            bindTowerChildDrags(links.tower, router);
            if (parts.routerSlot) {
                parts.routerSlot->router = router;
                parts.routerSlot->parts = router;
            }
            return router;
        });
}

std::shared_ptr<RouterRenderDrag> programRenderDrag(std::shared_ptr<const InputRouterSlot> slot) {
    return std::make_shared<RouterRenderDrag>(
        [slot = std::move(slot)]() -> std::shared_ptr<InputRouter> {
            return slot ? slot->router.lock() : nullptr;
        });
}

} // namespace vorlane::input
