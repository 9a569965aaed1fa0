// The program's input router over the bar controller.
#include "Vorlane/Controller/ProgramInputRouter.h"

#include "Sources/Files/FileUrl.h"

#include "Hosting/Verbs/ApplicationDockMenuSource.h"
#include "Hosting/Verbs/ApplicationKeepMenu.h"
#include "Hosting/Verbs/ApplicationMenuBarSwitch.h"
#include "Platform/Scheduling/MainThread.h"
#include "Sources/Applications/KeptApplications.h"
#include "Vorlane/Controller/BuiltInIdentifiers.h"
#include "Vorlane/Controller/LivePanelSubstrate.h"
#include "Vorlane/Controller/RenderCoordinatorAdapter.h"
#include "Vorlane/Input/BoxItemViewReader.h"
#include "Vorlane/Input/PanelBinding.h"
#include "Vorlane/Input/ResolutionOwnership.h"
#include "Vorlane/Input/VerbRouter.h"
#include "Vorlane/ItemViews/BoxItemView.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <utility>

namespace vorlane::input {
namespace {

// No hover towers run yet: clicks and scrolls have none to close, and a window row of a group's
// menu activates the window itself.
class WindowRowTowers final : public TowerControl {
public:
    // Keeps only the address of the executor, so the executor has to outlive this object. The
    // verbs are shared, so they stay alive as long as the towers do.
    WindowRowTowers(std::shared_ptr<VerbInvoking> verbs, platform::Executor& executor)
        : verbs_(std::move(verbs)), executor_(&executor) {}

    void clearWarm() override {}
    void dismissTowerIfOpen() override {}
    // Starts the "activate" verb as a detached task and returns without waiting, so the caller
    // learns neither when it ends nor whether it worked. The empty item means the verb gets the
    // identity alone and has to find the window from that.
    void activateChild(const ItemIdentity& identity) override {
        platform::spawn(*executor_, &VerbInvoking::invoke, verbs_, std::string("activate"),
                        identity, std::optional<SourceItem>())
            .detach();
    }

private:
    std::shared_ptr<VerbInvoking> verbs_;
    platform::Executor* executor_;
};

// Finds the first effective record whose identity token matches and returns a copy of it. Callers
// may therefore edit the result freely: the store sees nothing until they pass it to save. An
// unknown token gives nullopt.
std::optional<UserGroupRecord> userGroup(const UserGroupStore& store, const std::string& token) {
    const auto& records = store.effectiveRecords();
    const auto found = std::find_if(records.begin(), records.end(), [&](const auto& record) {
        return record.identityToken == token;
    });
    return found == records.end() ? std::nullopt : std::optional(*found);
}

} // namespace

// An empty answer has two causes that the caller cannot tell apart: the controller is gone, or the
// owner has no string stored under the key.
std::optional<std::string> ControllerInputHost::setting(const std::string& owner,
                                                        const std::string& key) const {
    const auto bar = controller();
    return bar ? bar->settings()->reader(owner)->string(key) : std::nullopt;
}

bool ControllerInputHost::isVertical() const {
    const auto bar = controller();
    return bar && bar->edge().orientation == Orientation::vertical;
}

bool ControllerInputHost::groupedActive() const {
    const auto bar = controller();
    return bar && bar->groupedActive();
}

// Builds the answer in layers: the shipped bindings first, then whatever the group membership
// settings store over them, then the user group's knobs, which go to the decision as overrides.
// The bindings are rebuilt from the settings at each call, so a changed setting counts from the
// next click or scroll and there is no cache to clear.
std::optional<InteractionAction>
ControllerInputHost::resolveInteractionAction(InteractionScope scope, InteractionVector vector,
                                              const std::optional<std::string>& groupToken) {
    const auto bar = controller();
    if (!bar) {
        return std::nullopt;
    }
    const auto stored = bar->settings()->reader(builtin::groupMembership);
    auto bindings = InteractionBindings::standard();
    // Touches the field only when the slot has a settings key and a text is stored under it, so a
    // slot without stored text keeps its shipped binding. A stored text replaces the field with
    // whatever the decoding gives.
    const auto slot = [&](InteractionScope s, InteractionVector v,
                          std::optional<InteractionAction>& field) {
        if (const auto key = InteractionBindings::settingsKey(s, v)) {
            if (const auto text = stored->string(*key)) {
                field = InteractionActionCoding::decodeStored(*text);
            }
        }
    };
    using Scope = InteractionScope;
    using Vector = InteractionVector;
    // Six slots can be set by the user. Other pairs, such as child with scroll or background with
    // click, are not read here and stay as the standard bindings have them.
    slot(Scope::child, Vector::click, bindings.childClick);
    slot(Scope::container, Vector::click, bindings.containerClick);
    slot(Scope::container, Vector::scroll, bindings.containerScroll);
    slot(Scope::topLevel, Vector::click, bindings.topLevelClick);
    slot(Scope::topLevel, Vector::scroll, bindings.topLevelScroll);
    slot(Scope::background, Vector::scroll, bindings.backgroundScroll);
    // Stays empty without a group token, and also when the token names no effective user group, so
    // such clicks are decided by the bindings alone.
    SettingsBag overrides;
    if (groupToken) {
        if (const auto group = userGroup(*bar->userGroupStore(), *groupToken)) {
            overrides = group->knobs;
        }
    }
    return InteractionDispatchDecision::action(scope, vector, bindings, overrides);
}

// The identities are taken by value because the coroutine may suspend, and references to a
// caller's arguments could dangle by the time it resumes. The local strong pointer lives in the
// coroutine's frame and keeps the controller alive until the awaited lookup is done.
platform::Task<std::optional<SourceItem>>
ControllerInputHost::sourceItem(ItemIdentity identity, std::optional<ItemIdentity> container) {
    const auto bar = controller();
    if (!bar) {
        co_return std::nullopt;
    }
    co_return co_await bar->sourceItem(std::move(identity), std::move(container));
}

platform::Task<std::optional<SourceItem>>
ControllerInputHost::resolvedSourceItem(ItemIdentity identity) {
    const auto bar = controller();
    if (!bar) {
        co_return std::nullopt;
    }
    co_return co_await bar->resolvedItem(std::move(identity));
}

platform::Task<std::set<std::string>>
ControllerInputHost::resolvedTitlesForBundleID(std::string bundleID) {
    const auto bar = controller();
    if (!bar) {
        co_return std::set<std::string>{};
    }
    co_return co_await bar->resolvedTitlesForBundleID(std::move(bundleID));
}

// The pointer returned owns nothing, and the controller locked here is let go on return. Use it at
// once, as the readers below do, and do not keep it or carry it across a suspension. A null covers
// both a missing controller and a render coordinator that is not behind this adapter.
RenderCoordinator* ControllerInputHost::render() const {
    const auto bar = controller();
    if (!bar) {
        return nullptr;
    }
    const auto* adapter = dynamic_cast<RenderCoordinatorAdapter*>(bar->renderCoordinator().get());
    return adapter ? adapter->coordinator().get() : nullptr;
}

// The render state holds the container weakly, so this can be null even while a render coordinator
// exists.
std::shared_ptr<platform::View> ControllerInputHost::contentContainer() const {
    const auto* coordinator = render();
    return coordinator ? coordinator->state().contentContainer.lock() : nullptr;
}

// Only a live panel substrate has a window to number; with another substrate, or with no
// controller, there is no number.
std::optional<std::uint64_t> ControllerInputHost::contentWindowNumber() const {
    const auto bar = controller();
    const auto* panel = bar ? dynamic_cast<LivePanelSubstrate*>(bar->substrate().get()) : nullptr;
    if (!panel) {
        return std::nullopt;
    }
    // Zero counts as no window yet, so callers never receive it as a number: 0 gives nullopt, 42
    // gives 42.
    const auto number = panel->substrate()->windowNumber();
    return number == 0 ? std::nullopt : std::optional(number);
}

// Copies the pointers into a new list, so the caller can go on walking it, with the views kept
// alive, even if a render changes the coordinator's own list meanwhile.
std::vector<std::shared_ptr<platform::View>> ControllerInputHost::itemViews() const {
    std::vector<std::shared_ptr<platform::View>> views;
    if (const auto* coordinator = render()) {
        const auto& items = coordinator->state().itemViews;
        views.assign(items.begin(), items.end());
    }
    return views;
}

// Gives no list, one or two: an identity kept in both maps yields its group members first and its
// window set second. An identity that is not expanded yields an empty result, not a list holding
// an empty list.
std::vector<std::vector<SourceItem>>
ControllerInputHost::expandedMemberLists(const ItemIdentity& container) {
    std::vector<std::vector<SourceItem>> lists;
    if (const auto* coordinator = render()) {
        const auto& state = coordinator->state();
        for (const auto* kept : {&state.expandedGroups, &state.expandedWindowSets}) {
            if (const auto found = kept->find(container.token); found != kept->end()) {
                lists.push_back(found->second);
            }
        }
    }
    return lists;
}

// False also stands for a controller that is gone, and the refresh itself is the variant that
// holds back during a drag.
platform::Task<bool> ControllerInputHost::refresh() {
    const auto bar = controller();
    if (!bar) {
        co_return false;
    }
    co_return co_await bar->refreshUnlessDragging();
}

// Asks the input coordinator that the controller holds, so the answer follows whichever one is
// installed at the time of the call.
bool ControllerInputHost::isDragActive() const {
    const auto bar = controller();
    return bar && bar->inputRouter()->isDragActive();
}

// Joins three separate readings: the host's own row settings, the visibility of each application
// verb, and the keep-on-bar setting. The last two share one reader, since both are stored under
// the application verbs' owner.
ItemMenuRowVisibility ControllerInputHost::itemMenuRowVisibility() const {
    const auto bar = controller();
    if (!bar) {
        return {};
    }
    const auto& settings = bar->settings();
    const std::string hostOwner(InputRouter::hostSettingsOwner);
    const auto host = settings->reader(hostOwner);
    const auto verbs = settings->reader(builtin::applicationVerbs);
    std::vector<std::string> hostKeys;
    // The bag only supplies the names of the keys that exist; their values are then read through
    // the reader, as strings. With an empty bag the host settings contribute no keys.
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
    });
}

std::optional<std::string> ControllerInputHost::userGroupName(const std::string& groupToken) const {
    const auto bar = controller();
    if (!bar) {
        return std::nullopt;
    }
    const auto group = userGroup(*bar->userGroupStore(), groupToken);
    return group ? std::optional(group->name) : std::nullopt;
}

// Called after the store has been changed, so that both the save and the refresh work from the new
// groups. The refresh runs detached and is given a shared pointer to the controller, not a plain
// reference, because it may still be running after this call returns.
void ControllerInputHost::changedUserGroups(BarController& bar) {
    bar.scheduleConfigurationPersist();
    platform::spawn(*bar.services().executor, &BarController::refreshUnlessDragging,
                    bar.shared_from_this())
        .detach();
}

// Edits a copy of the record and saves it back. Giving a group the name it already has returns
// early, so it causes neither a save nor a refresh.
void ControllerInputHost::renameUserGroup(const std::string& groupToken, const std::string& name) {
    const auto bar = controller();
    // A missing controller is folded into a missing group, so the single check below also proves
    // that bar is not null for the rest of the method.
    auto group = bar ? userGroup(*bar->userGroupStore(), groupToken) : std::nullopt;
    if (!group || group->name == name) {
        return;
    }
    group->name = name;
    bar->userGroupStore()->save(*group);
    changedUserGroups(*bar);
}

// The lookup comes first so that an unknown token, such as that of a group already removed, does
// not cause a needless save and refresh.
void ControllerInputHost::ungroupUserGroup(const std::string& groupToken) {
    const auto bar = controller();
    if (!bar || !userGroup(*bar->userGroupStore(), groupToken)) {
        return;
    }
    bar->userGroupStore()->remove(groupToken);
    changedUserGroups(*bar);
}

// Every path returns an empty function: the change is finished before the return and leaves no
// follow-up work to run. Callers must test the result before calling it, since calling an empty
// std::function throws.
std::function<platform::Task<void>()>
ControllerInputHost::removeUserGroupMember(const std::string& groupToken,
                                           const std::string& memberToken) {
    const auto bar = controller();
    auto group = bar ? userGroup(*bar->userGroupStore(), groupToken) : std::nullopt;
    if (!group) {
        return {};
    }
    auto& members = group->memberIdentities;
    const auto before = members.size();
    // Removes all members with this token, so a duplicate goes along with the first.
    std::erase_if(members, [&](const ItemIdentity& member) { return member.token == memberToken; });
    // An unchanged size means the token was not a member. With three members and one match, 2
    // differs from 3 and the group is saved; with no match, 3 equals 3 and nothing is written.
    if (members.size() == before) {
        return {};
    }
    // The store dissolves a group left with fewer than two members.
    bar->userGroupStore()->save(*group);
    changedUserGroups(*bar);
    return {};
}

// Works in two stages. The services are checked here, at once, while the router itself is built
// later by the stored function, which needs a controller to take its parts from. The executor is
// captured by reference and must outlive the result.
std::shared_ptr<RouterInputRouting> makeProgramInputRouting(ProgramInputServices services,
                                                            platform::Executor& executor) {
    // These five are used below without further checks, and the worker is even dereferenced, so a
    // missing one is refused here instead of failing when the router is built. The remaining
    // services may be absent.
    if (!services.applications || !services.workspace || !services.menuPresenter ||
        !services.alertPresenter || !services.menuWorker) {
        throw std::invalid_argument("the program's input router needs its live services");
    }
    // The host lives as long as the controller's input coordinator; the router holds it weakly.
    auto host = std::make_shared<std::shared_ptr<ControllerInputHost>>();
    return std::make_shared<RouterInputRouting>([services = std::move(services), host, &executor](
                                                    std::weak_ptr<BarController> weakController)
                                                    -> std::shared_ptr<InputRouter> {
        platform::assertMainThread("makeProgramInputRouting");
        // The strong pointer serves only while the router is being built. The closures made below
        // capture the weak one instead, because the controller holds the router and a strong
        // capture would keep both alive in a circle.
        const auto controller = weakController.lock();
        if (!controller) {
            return nullptr;
        }
        *host = std::make_shared<ControllerInputHost>(weakController);

        // Made before the other services because the focus cursor and the towers are given this
        // same instance, so keyboard and menu actions run through the same verbs as clicks.
        const auto verbs = VerbRouter::create(VerbRouter::Services{
            [weakController](ItemIdentity identity) -> platform::Task<std::optional<SourceItem>> {
                const auto bar = weakController.lock();
                if (!bar) {
                    co_return std::nullopt;
                }
                co_return co_await bar->resolvedItem(std::move(identity));
            },
            controller->services().windows, controller->services().trash, services.applications,
            [weakController](const std::string& bundleID) {
                const auto bar = weakController.lock();
                if (!bar) {
                    return;
                }
                // Reads the present membership at the time of the call and asks for the opposite:
                // a kept application is let go, one that is not kept becomes kept. The empty
                // context key selects the membership that is not tied to a particular context.
                const bool kept = KeptApplications::isKept(
                    bar->membershipStore()->current(builtin::launcherSource, ContextKey{}),
                    bundleID);
                bar->setKeptInBar(bundleID, !kept);
            },
            services.documents});

        InputRouterServices s;
        s.resolution = std::make_shared<ResolutionOwnership>(controller->resolution());
        s.verbs = verbs;
        s.bindings = controller->bindings();
        s.gestureBindings = controller->gestureBindings();
        s.barSurfaceBindings = controller->barSurfaceBindings();
        s.windows = controller->services().windows;
        s.focusRouter = std::make_shared<FocusCursor>(verbs);
        s.commands = controller->commands();
        s.towers = std::make_shared<WindowRowTowers>(verbs, executor);
        s.views = std::make_shared<BoxItemViewReader>();
        // Binds the panel only if the substrate is the live one; with another, the services keep
        // their defaults for it. The router gets a weak pointer, so it does not prolong the
        // panel's life.
        if (const auto* panel = dynamic_cast<LivePanelSubstrate*>(controller->substrate().get())) {
            bindPanel(s, std::weak_ptr<const BarPanelSubstrate>(panel->substrate()));
        }
        s.monitors = &platform::EventMonitors::shared();
        s.executor = &executor;
        s.menuPresenter = services.menuPresenter;
        s.alertPresenter = services.alertPresenter;
        // Without a directory the source stays unset and there are no such rows. The menu bars are
        // passed on even when null.
        if (services.applicationDirectory) {
            s.dockMenus = std::make_shared<ApplicationDockMenuSource>(
                ApplicationMenuBarSwitch::create(services.menuBars, services.workspace,
                                                 *services.menuWorker, executor),
                services.applicationDirectory, services.workspace, *services.menuWorker, executor);
        }
        s.dockShapeDefaults = controller->services().defaults;
        s.recentDocumentURLs = services.recentDocumentURLs;
        // The overload with an error code is used so that an unreadable or broken path answers
        // false instead of throwing while a menu is being built. A URL that yields no path is
        // false too.
        s.fileExists = [](const std::string& url) {
            const auto path = FileUrl::path(url);
            std::error_code error;
            return path && std::filesystem::exists(*path, error);
        };
        s.documents = services.documents;
        // Walks the running applications afresh at each call and takes the first with this bundle
        // identifier, so one that has quit since gives nullopt. The closure shares ownership of
        // the workspace.
        s.runningApplicationName = [workspace = services.workspace](
                                       const std::string& bundleID) -> std::optional<std::string> {
            for (const auto& application : workspace->runningApplications()) {
                if (application.bundleID == bundleID) {
                    return application.localizedName;
                }
            }
            return std::nullopt;
        };
        s.activateSelf = services.activateSelf;
        // The host made above is handed over here, while its lasting owner is the holder captured
        // by this function. Running the function again replaces that host.
        return InputRouter::create(std::move(s), *host);
    });
}

// Gives null in three cases: the controller is gone, its input coordinator is of another kind, or
// the router has not been made yet. The weak capture keeps the render side from holding the
// controller alive.
std::shared_ptr<RouterRenderDrag> programRenderDrag(std::weak_ptr<BarController> controller) {
    return std::make_shared<RouterRenderDrag>(
        [controller = std::move(controller)]() -> std::shared_ptr<InputRouter> {
            const auto bar = controller.lock();
            const auto* routing =
                bar ? dynamic_cast<RouterInputRouting*>(bar->inputRouter().get()) : nullptr;
            return routing ? routing->router() : nullptr;
        });
}

} // namespace vorlane::input
