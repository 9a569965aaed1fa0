// Reads another running application's menu bar into menu entries, and presses one entry by its
// path, without activating the application or showing a menu. The reads and presses block on
// the other application, so they run on a bounded pool of workers, raced against 0.4 seconds:
// the caller gets no list (or false) when the application is too slow. At most one read or press
// of an application is in flight at a time, so a hung application holds one worker at most and
// never the main thread.
#pragma once

#include "Hosting/Verbs/ApplicationDockShape.h"
#include "Hosting/Verbs/ApplicationMenuEntry.h"
#include "Platform/Desktop/MenuBarAccess.h"
#include "Platform/Desktop/Workspace.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/Scheduling/Worker.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vorlane {

// Main thread only (the reads themselves run on the worker). Made through create(): reads in
// flight hold it.
class ApplicationMenuBarSwitch final
    : public std::enable_shared_from_this<ApplicationMenuBarSwitch> {
public:
    static constexpr std::chrono::milliseconds timeout{400};

    // `menus` may be null (a desktop that cannot read menus): every read is then unreadable.
    // The worker and the executor must outlive every read in flight.
    static std::shared_ptr<ApplicationMenuBarSwitch>
    create(std::shared_ptr<platform::MenuBarAccess> menus,
           std::shared_ptr<platform::Workspace> workspace, platform::Worker& worker,
           platform::Executor& executor);

    // One entry per top-level menu, in order; absent when no application with the identifier
    // runs, it exposes no readable menu bar, it did not answer within the time-out, or a read
    // of it is still in flight.
    platform::Task<std::optional<std::vector<ApplicationMenuEntry>>> rawMenus(std::string bundleID);
    // Presses the entry at the path; true when the application accepted the press in time.
    platform::Task<bool> invokeMenuEntry(std::string bundleID, MenuBarPath path);

    // The first running application with the identifier.
    std::optional<std::int32_t> pid(const std::string& bundleID) const;
    // Whether a read or press of the application is still running on a worker.
    bool isInFlight(std::int32_t pid) const { return inFlight_.count(pid) != 0; }

    // The synchronous bodies, run on a worker. A read holds at most three levels: top-level
    // menus, their items, and the items of their submenus (always leaves). An entry without a
    // title is a separator; one that does not say whether it is enabled is enabled.
    static std::optional<std::vector<ApplicationMenuEntry>>
    readMenuBar(platform::MenuBarAccess& menus, std::int32_t pid, platform::Duration timeout);
    // An empty path presses nothing; a path that no longer fits presses nothing.
    static bool pressMenuEntry(platform::MenuBarAccess& menus, std::int32_t pid,
                               const MenuBarPath& path, platform::Duration timeout);
    // The menu items of an element: the children of its "AXMenu" children, in order.
    static std::vector<platform::MenuBarAccess::Element>
    menuItems(platform::MenuBarAccess& menus, platform::MenuBarAccess::Element element,
              platform::Duration timeout);

private:
    ApplicationMenuBarSwitch(std::shared_ptr<platform::MenuBarAccess> menus,
                             std::shared_ptr<platform::Workspace> workspace,
                             platform::Worker& worker, platform::Executor& executor);

    // Runs the body unless one for the application is in flight; the timeout value otherwise.
    template <class Value>
    static platform::Task<Value> guarded(std::shared_ptr<ApplicationMenuBarSwitch> self,
                                         std::int32_t pid, std::function<Value()> body,
                                         Value timeoutValue);

    std::shared_ptr<platform::MenuBarAccess> menus_;
    std::shared_ptr<platform::Workspace> workspace_;
    platform::Worker* worker_;
    platform::Executor* executor_;
    std::set<std::int32_t> inFlight_;
};

} // namespace vorlane
