// Keeping the program's windows above others where no window manager does it.
#include "Platform/X11/UnmanagedStacking.h"

#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/X11/SelectionFollowing.h"
#include "Platform/X11/XcbReply.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::platform::x11 {

UnmanagedStacking::UnmanagedStacking(XcbConnection& connection, xcb_connection_t* toolkit)
    : connection_(connection), toolkit_(toolkit) {}

UnmanagedStacking::~UnmanagedStacking() {
    *alive_ = false;
}

void UnmanagedStacking::declare(WindowID window, bool above) {
    if (!above) {
        above_.erase(window);
        return;
    }
    above_.insert(window);
    if (!managerRuns()) {
        restack();
    }
}

void UnmanagedStacking::destroyed(WindowID window) {
    above_.erase(window);
}

bool UnmanagedStacking::followsStacking() {
    return !above_.empty() && toolkit_ && !managerRuns();
}

void UnmanagedStacking::followManager() {
    managerFollowed_ = true;
    if (!toolkit_) {
        return;
    }
    // The first screen's, as the compositing manager's is read.
    const std::string_view name = "WM_S0";
    const Reply<xcb_intern_atom_reply_t> interned(xcb_intern_atom_reply(
        toolkit_,
        xcb_intern_atom(toolkit_, 0, static_cast<std::uint16_t>(name.size()), name.data()),
        nullptr));
    if (!interned) {
        return;
    }
    managerSelection_ = interned->atom;
    manager_ = followSelection(toolkit_, connection_.root(), managerSelection_);
    managerRuns_ = manager_.owned;
}

bool UnmanagedStacking::managerRuns() {
    if (!managerFollowed_) {
        followManager();
    }
    if (managerRuns_) {
        return *managerRuns_;
    }
    return managerSelection_ == 0 || connection_.selectionOwned(managerSelection_);
}

void UnmanagedStacking::heard(const void* event) {
    const auto owned = selectionNotice(event, manager_, managerSelection_);
    if (!owned) {
        return;
    }
    const bool runs = *owned;
    if (managerRuns_ == runs) {
        return;
    }
    managerRuns_ = runs;
    debugLog(runs ? "window system: a window manager runs, it keeps the bar's stacking"
                  : "window system: no window manager runs, the bar keeps its windows above");
    if (!runs) {
        // The windows it managed are handed back to the root, over the bar's.
        stackingChanged();
    }
}

void UnmanagedStacking::stackingChanged() {
    if (above_.empty() || restackPosted_) {
        return;
    }
    auto* executor = detail::installedMainExecutor();
    if (!executor) {
        if (!managerRuns()) {
            restack();
        }
        return;
    }
    restackPosted_ = true;
    executor->post([alive = std::weak_ptr<bool>(alive_), this] {
        const auto living = alive.lock();
        if (!living || !*living) {
            return;
        }
        restackPosted_ = false;
        if (!managerRuns()) {
            restack();
        }
    });
}

void UnmanagedStacking::restack() {
    if (!toolkit_ || above_.empty()) {
        return;
    }
    // The root's children, bottom first, with whether each is mapped and kept out of a
    // manager's hands: every question sent before any answer is waited for.
    const auto children = connection_.children(connection_.root());
    std::vector<xcb_get_window_attributes_cookie_t> asked;
    asked.reserve(children.size());
    for (const auto child : children) {
        asked.push_back(xcb_get_window_attributes(toolkit_, child));
    }
    struct Child {
        WindowID window = 0;
        bool viewable = false;
        bool unmanaged = false;
    };
    std::vector<Child> bottomFirst;
    bottomFirst.reserve(children.size());
    for (std::size_t index = 0; index < children.size(); ++index) {
        const Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(toolkit_, asked[index], nullptr));
        if (attributes) {
            bottomFirst.push_back(Child{children[index],
                                        attributes->map_state == XCB_MAP_STATE_VIEWABLE,
                                        attributes->override_redirect != 0});
        }
    }
    const xcb_setup_t* setup = xcb_get_setup(toolkit_);
    const auto own = [setup](WindowID window) {
        return (window & ~setup->resource_id_mask) == setup->resource_id_base;
    };
    const auto topmost =
        std::find_if(bottomFirst.rbegin(), bottomFirst.rend(),
                     [&](const Child& c) { return c.viewable && !c.unmanaged && !own(c.window); });
    if (topmost == bottomFirst.rend()) {
        return;
    }
    // Those beneath it go just over it, in the order they had among themselves.
    WindowID sibling = topmost->window;
    bool moved = false;
    for (auto at = bottomFirst.begin(); at != std::prev(topmost.base()); ++at) {
        if (at->viewable && above_.contains(at->window)) {
            connection_.configureStacking(at->window, sibling, true);
            sibling = at->window;
            moved = true;
        }
    }
    if (moved) {
        connection_.flush();
        debugLog([&] {
            return "window system: the bar's windows raised over window " +
                   std::to_string(topmost->window) + ", which no window manager keeps beneath";
        });
    }
}

} // namespace vorlane::platform::x11
