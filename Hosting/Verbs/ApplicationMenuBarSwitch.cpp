// Reading and pressing other applications' menu bars on workers.
#include "Hosting/Verbs/ApplicationMenuBarSwitch.h"

#include "Hosting/Verbs/MenuReadRace.h"
#include "Platform/Scheduling/MainThread.h"

#include <utility>

namespace vorlane {

using Element = platform::MenuBarAccess::Element;

namespace {

// A failed read becomes an empty list. In pressMenuEntry() the next index then fails its bounds
// check, and nothing is pressed.
std::vector<Element> childrenOf(platform::MenuBarAccess& menus, Element element,
                                platform::Duration timeout) {
    auto children = menus.children(element, timeout);
    return children ? std::move(*children) : std::vector<Element>{};
}

// How deep a read goes: top-level menus, their items, and the items of their submenus.
constexpr int submenuLevels = 2;

ApplicationMenuEntry entryOf(const platform::MenuBarAccess::Node& node, int depth) {
    // A separator still takes a slot in the list, which keeps an entry's position equal to the
    // index that pressMenuEntry() counts in the live menu.
    if (!node.title || node.title->empty()) {
        return ApplicationMenuEntry::separator();
    }
    const bool enabled = node.enabled.value_or(true);
    // Top-level menus come in at depth 1, their items at 2 and submenu items at 3, so 3 > 2 ends
    // the recursion with a leaf.
    if (depth > submenuLevels) {
        return ApplicationMenuEntry::leaf(*node.title, enabled);
    }
    std::vector<ApplicationMenuEntry> entries;
    for (const auto& menu : node.children) {
        // The same role test as in menuItems(). The two must agree, or a path built from these
        // entries would lead to a different item when pressed.
        if (menu.role != "AXMenu") {
            continue;
        }
        for (const auto& item : menu.children) {
            entries.push_back(entryOf(item, depth + 1));
        }
    }
    if (entries.empty()) {
        return ApplicationMenuEntry::leaf(*node.title, enabled);
    }
    return ApplicationMenuEntry::submenu(*node.title, enabled, std::move(entries));
}

} // namespace

std::shared_ptr<ApplicationMenuBarSwitch>
ApplicationMenuBarSwitch::create(std::shared_ptr<platform::MenuBarAccess> menus,
                                 std::shared_ptr<platform::Workspace> workspace,
                                 platform::Worker& worker, platform::Executor& executor) {
    // The constructor is private, so std::make_shared cannot reach it. The object has to be owned
    // by a shared_ptr because rawMenus() and invokeMenuEntry() call shared_from_this().
    return std::shared_ptr<ApplicationMenuBarSwitch>(
        new ApplicationMenuBarSwitch(std::move(menus), std::move(workspace), worker, executor));
}

ApplicationMenuBarSwitch::ApplicationMenuBarSwitch(std::shared_ptr<platform::MenuBarAccess> menus,
                                                   std::shared_ptr<platform::Workspace> workspace,
                                                   platform::Worker& worker,
                                                   platform::Executor& executor)
    : menus_(std::move(menus)), workspace_(std::move(workspace)), worker_(&worker),
      executor_(&executor) {}

std::optional<std::int32_t> ApplicationMenuBarSwitch::pid(const std::string& bundleID) const {
    if (!workspace_) {
        return std::nullopt;
    }
    for (const auto& application : workspace_->runningApplications()) {
        if (application.bundleID && *application.bundleID == bundleID) {
            return application.pid;
        }
    }
    return std::nullopt;
}

// The timeout is handed to each call on menus separately, so a walk over several elements can take
// longer than one timeout. The race in guarded() is what bounds the caller's wait.
std::vector<Element> ApplicationMenuBarSwitch::menuItems(platform::MenuBarAccess& menus,
                                                         Element element,
                                                         platform::Duration timeout) {
    std::vector<Element> items;
    for (const auto child : childrenOf(menus, element, timeout)) {
        const auto role = menus.role(child, timeout);
        if (!role || *role != "AXMenu") {
            continue;
        }
        for (const auto item : childrenOf(menus, child, timeout)) {
            items.push_back(item);
        }
    }
    return items;
}

std::optional<std::vector<ApplicationMenuEntry>>
ApplicationMenuBarSwitch::readMenuBar(platform::MenuBarAccess& menus, std::int32_t pid,
                                      platform::Duration timeout) {
    const auto bar = menus.menuBarTree(pid, submenuLevels, timeout);
    if (!bar) {
        return std::nullopt;
    }
    std::vector<ApplicationMenuEntry> entries;
    for (const auto& child : bar->children) {
        entries.push_back(entryOf(child, 1));
    }
    return entries;
}

// Walks the live menu bar afresh, one index per level: {3, 0, 2} takes the fourth top-level menu,
// its first item, then the third item of that item's submenu. Only positions are checked, not
// titles, so a menu that changed since the path was made can have another entry there.
bool ApplicationMenuBarSwitch::pressMenuEntry(platform::MenuBarAccess& menus, std::int32_t pid,
                                              const MenuBarPath& path, platform::Duration timeout) {
    if (path.empty()) {
        return false;
    }
    const auto bar = menus.menuBar(pid, timeout);
    if (!bar) {
        return false;
    }
    const auto top = childrenOf(menus, *bar, timeout);
    // The sign is tested before the cast, which would turn -1 into a huge unsigned number.
    if (path[0] < 0 || static_cast<std::size_t>(path[0]) >= top.size()) {
        return false;
    }
    Element current = top[static_cast<std::size_t>(path[0])];
    for (std::size_t step = 1; step < path.size(); ++step) {
        const auto items = menuItems(menus, current, timeout);
        if (path[step] < 0 || static_cast<std::size_t>(path[step]) >= items.size()) {
            return false;
        }
        current = items[static_cast<std::size_t>(path[step])];
    }
    // A path with a single index skips the loop and presses the top-level element itself.
    return menus.press(current, timeout);
}

// Static with an owning self, so the coroutine keeps the switch alive while it is suspended. A
// second call for a pid that is still in flight gets timeoutValue at once, without queuing.
template <class Value>
platform::Task<Value>
ApplicationMenuBarSwitch::guarded(std::shared_ptr<ApplicationMenuBarSwitch> self, std::int32_t pid,
                                  std::function<Value()> body, Value timeoutValue) {
    if (self->inFlight_.count(pid) != 0) {
        co_return timeoutValue;
    }
    // No suspension lies between the test above and this insert, so two calls on the main thread
    // cannot both claim the pid.
    self->inFlight_.insert(pid);
    // The body can outlast the race, so it holds the switch only weakly; a late worker then finds
    // it gone and has nothing to release.
    std::weak_ptr<ApplicationMenuBarSwitch> weak = self;
    platform::Executor* executor = self->executor_;
    // The worker says when the body is done, whether or not it won its race.
    std::function<Value()> reported = [body = std::move(body), weak, pid, executor]() {
        struct Done {
            std::weak_ptr<ApplicationMenuBarSwitch> weak;
            std::int32_t pid;
            platform::Executor* executor;
            // Runs when the body returns or throws, after the result is made. With a body of 2
            // seconds the caller has its timeoutValue after 0.4, yet the pid stays claimed for the
            // full 2. The erase is posted to the executor so that the worker does not touch
            // inFlight_, and the lambda copies its values because this object is gone by the time
            // it runs.
            ~Done() {
                executor->post([weak = weak, pid = pid] {
                    if (const auto owner = weak.lock()) {
                        owner->inFlight_.erase(pid);
                    }
                });
            }
        } done{weak, pid, executor};
        return body();
    };
    co_return co_await raceAgainstTimer<Value>(*self->worker_, *executor, std::move(reported),
                                               timeout, std::move(timeoutValue));
}

platform::Task<std::optional<std::vector<ApplicationMenuEntry>>>
ApplicationMenuBarSwitch::rawMenus(std::string bundleID) {
    platform::assertMainThread("ApplicationMenuBarSwitch.rawMenus");
    using Answer = std::optional<std::vector<ApplicationMenuEntry>>;
    const auto found = pid(bundleID);
    if (!found || !menus_) {
        co_return std::nullopt;
    }
    // The body captures this copy instead of the switch, so the menu access outlives the switch if
    // a worker is still using it.
    auto menus = menus_;
    const std::int32_t target = *found;
    std::function<Answer()> body = [menus, target]() {
        return readMenuBar(*menus, target, timeout);
    };
    co_return co_await guarded<Answer>(shared_from_this(), target, std::move(body), std::nullopt);
}

// A false after a time-out does not prove that nothing was pressed: the body may still be running
// on its worker, and its press can go through later.
platform::Task<bool> ApplicationMenuBarSwitch::invokeMenuEntry(std::string bundleID,
                                                               MenuBarPath path) {
    platform::assertMainThread("ApplicationMenuBarSwitch.invokeMenuEntry");
    // Checked before guarded(), so an empty path neither claims the pid nor occupies a worker.
    if (path.empty()) {
        co_return false;
    }
    const auto found = pid(bundleID);
    if (!found || !menus_) {
        co_return false;
    }
    auto menus = menus_;
    const std::int32_t target = *found;
    std::function<bool()> body = [menus, target, path = std::move(path)]() {
        return pressMenuEntry(*menus, target, path, timeout);
    };
    co_return co_await guarded<bool>(shared_from_this(), target, std::move(body), false);
}

} // namespace vorlane
