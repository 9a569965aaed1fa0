// The live element facade: applications and windows as elements, answered from the cache.
#include "Platform/X11/X11Elements.h"

#include "Platform/Crypto/Sha256.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/DescriptorWatch.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/X11/AccessibilityBus.h"
#include "Platform/X11/WindowPropertyDecoding.h"
#include "Platform/X11/X11MenuBarAccess.h"
#include "Platform/X11/X11Monitors.h"
#include "Platform/X11/X11WindowStream.h"
#include "Platform/X11/XSettings.h"
#include "Platform/X11/XcbConnection.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <mutex>
#include <sstream>
#include <utility>

namespace vorlane::platform::x11 {

using desktop_detail::acceptedClientSize;
using desktop_detail::applicationKind;
using desktop_detail::clientSizeAllowed;
using desktop_detail::closeButtonKind;
using desktop_detail::fixedClientSize;
using desktop_detail::kindOf;
using desktop_detail::makeHandle;
using desktop_detail::menuKind;
using desktop_detail::menuNumberOf;
using desktop_detail::valueOf;
using desktop_detail::windowKind;

namespace {

namespace ax = accessibility_names;

} // namespace

// The cache must itself be owned by a shared_ptr: observeNotifications builds its token from
// weak_from_this, which yields an empty pointer for an object that no shared_ptr holds.
X11Elements::X11Elements(X11DesktopCache& cache, X11Windows& windows, X11Spaces& spaces,
                         X11Workspace& workspace)
    : cache_(cache), windows_(windows), spaces_(spaces), workspace_(workspace) {}

// Makes the handle from the number alone, without asking the cache whether such an application
// exists. That is checked on each later use, so a handle may be made early or outlive its process.
// The sign is tested before the cast because -1 would otherwise become 4294967295 and pass for a
// real value; 0 and negatives give the zero element instead.
AccessibilityElement X11Elements::applicationElement(std::int32_t pid) {
    if (pid <= 0) {
        return AccessibilityElement{0};
    }
    return AccessibilityElement{makeHandle(applicationKind, static_cast<std::uint32_t>(pid))};
}

// Picks the reader by the kind packed into the handle. Application, window and close button
// handles are looked up in the cache on every read, so one whose target has left the cache reads
// as nullopt rather than giving old data. Menu handles skip the cache and are answered by the
// accessibility bus.
std::optional<AccessibilityValue> X11Elements::attribute(const AccessibilityElement& element,
                                                         std::string_view name) const {
    if (kindOf(element) == applicationKind) {
        const auto pid = static_cast<std::int32_t>(valueOf(element));
        // The lookup has to come first: applicationAttribute answers the role for whatever pid it
        // is given, so without it a departed application would still look alive.
        return cache_.applications_.count(pid) == 0 ? std::nullopt
                                                    : applicationAttribute(pid, name);
    }
    if (kindOf(element) == menuKind) {
        return menuAttribute(element, name);
    }
    if (kindOf(element) == windowKind) {
        const Client* found = cache_.client(valueOf(element));
        return found ? windowAttribute(*found, name) : std::nullopt;
    }
    // A close button's handle carries the id of its window, so the button exists exactly as long
    // as that window is in the cache. Its role is the one attribute it has.
    if (kindOf(element) == closeButtonKind && cache_.client(valueOf(element)) && name == ax::role) {
        return AccessibilityValue{std::string("AXButton")};
    }
    return std::nullopt;
}

std::optional<AccessibilityValue> X11Elements::applicationAttribute(std::int32_t pid,
                                                                    std::string_view name) const {
    if (name == ax::role) {
        return AccessibilityValue{std::string("AXApplication")};
    }
    if (name == ax::windows) {
        std::vector<AccessibilityElement> windows;
        for (const auto window : cache_.windowsOf(pid)) {
            windows.push_back(AccessibilityElement{makeHandle(windowKind, window)});
        }
        return AccessibilityValue{std::move(windows)};
    }
    if (name == ax::focusedWindow) {
        // The active window when it is the application's, else its front window that is
        // not minimized.
        if (cache_.activeWindow_) {
            // The active window may belong to another application, or have no known pid at all; an
            // empty pid never equals a number, so both cases fall through to the search below.
            if (const Client* active = cache_.client(*cache_.activeWindow_);
                active && active->pid == pid) {
                return AccessibilityValue{AccessibilityElement{makeHandle(windowKind, active->id)}};
            }
        }
        // The first match wins, so the result follows the order windowsOf returns. The at() call
        // throws for an id without a client record, so windowsOf must list only windows that are
        // in clients_.
        for (const auto window : cache_.windowsOf(pid)) {
            if (!cache_.hasState(cache_.clients_.at(window),
                                 cache_.connection_->atom(Atom::netWmStateHidden))) {
                return AccessibilityValue{AccessibilityElement{makeHandle(windowKind, window)}};
            }
        }
        return std::nullopt;
    }
    if (name == ax::frontmost) {
        return AccessibilityValue{cache_.frontmost_ == pid};
    }
    if (name == ax::menuBar) {
        // Only where the application exposes its menus on the accessibility bus, and
        // answers in time; others read as unreadable.
        if (const auto bar = accessibilityBus().menuBar(pid, messagingTimeout_)) {
            // Menu handles are packed by hand: the kind sits in the top 8 bits and the bus's
            // number in the lower 56. A number that reached bit 56 would change the kind and send
            // the element to the wrong reader.
            return AccessibilityValue{AccessibilityElement{(menuKind << 56) | *bar}};
        }
    }
    return std::nullopt;
}

// Every read is a fresh question to the bus under the messaging timeout, with nothing remembered
// here. No answer, like a name other than role, title or children, comes back as nullopt.
std::optional<AccessibilityValue> X11Elements::menuAttribute(const AccessibilityElement& element,
                                                             std::string_view name) const {
    auto& bus = accessibilityBus();
    const auto number = menuNumberOf(element);
    if (name == ax::role) {
        if (auto role = bus.role(number, messagingTimeout_)) {
            return AccessibilityValue{std::move(*role)};
        }
    } else if (name == ax::title) {
        if (auto title = bus.name(number, messagingTimeout_)) {
            return AccessibilityValue{std::move(*title)};
        }
    } else if (name == ax::children) {
        // An item that answers with no children gives an empty list, while one that does not
        // answer gives nullopt, so callers can tell a leaf from a failure.
        if (const auto children = bus.children(number, messagingTimeout_)) {
            std::vector<AccessibilityElement> elements;
            for (const auto child : *children) {
                elements.push_back(AccessibilityElement{(menuKind << 56) | child});
            }
            return AccessibilityValue{std::move(elements)};
        }
    }
    return std::nullopt;
}

std::optional<AccessibilityValue> X11Elements::windowAttribute(const Client& window,
                                                               std::string_view name) const {
    if (name == ax::role) {
        return AccessibilityValue{std::string("AXWindow")};
    }
    if (name == ax::subrole) {
        if (auto value = cache_.subrole(window)) {
            return AccessibilityValue{std::move(*value)};
        }
        return std::nullopt;
    }
    if (name == ax::title) {
        // An empty title counts as no title, so callers never receive an empty string for it.
        auto value = cache_.title(window);
        if (value.empty()) {
            return std::nullopt;
        }
        return AccessibilityValue{std::move(value)};
    }
    if (name == ax::minimized) {
        return AccessibilityValue{
            cache_.hasState(window, cache_.connection_->atom(Atom::netWmStateHidden))};
    }
    if (name == ax::fullScreen) {
        return AccessibilityValue{
            cache_.hasState(window, cache_.connection_->atom(Atom::netWmStateFullscreen))};
    }
    if (name == ax::settling) {
        return AccessibilityValue{cache_.settling(window)};
    }
    // Both names get the same answer, since the cache tracks one active window for the whole
    // desktop. With no active window, every window reads false.
    if (name == "AXFocused" || name == "AXMain") {
        return AccessibilityValue{cache_.activeWindow_ == window.id};
    }
    // A window that cannot be closed fails this test and ends at the final nullopt, so no button
    // element is handed out for it.
    if (name == ax::closeButton && cache_.canClose(window)) {
        return AccessibilityValue{AccessibilityElement{makeHandle(closeButtonKind, window.id)}};
    }
    if (name == "AXPosition" || name == "AXSize") {
        // Position and size stand or fall together: without known frame bounds neither is
        // readable, even if a granted size is stored.
        const auto bounds = cache_.frameBounds(window);
        if (!bounds) {
            return std::nullopt;
        }
        if (name == "AXPosition") {
            return AccessibilityValue{bounds->origin};
        }
        // A size asked for shows only once the window manager's configure notice comes;
        // until then the size the window's hints let it take stands for it.
        return AccessibilityValue{window.grantedFrameSize.value_or(bounds->size)};
    }
    return std::nullopt;
}

std::vector<std::string> X11Elements::actionNames(const AccessibilityElement& element) const {
    if (kindOf(element) == menuKind) {
        // Comparing with true lets only a definite yes offer the press.
        if (accessibilityBus().pressable(menuNumberOf(element), messagingTimeout_) == true) {
            return {std::string(ax::press)};
        }
        return {};
    }
    if (kindOf(element) == windowKind && cache_.client(valueOf(element)) &&
        cache_.needs(DesktopHint::activeWindow)) {
        // The planted fault the transport reach probe must catch: an application's first
        // window offers a transport action of its own.
        if (plantedFault("window-offers-play-pause")) {
            const Client* found = cache_.client(valueOf(element));
            // A client without a pid belongs to no application list, so it gets an empty one and
            // the emptiness test below keeps front() from being called on it.
            const auto windows =
                found->pid ? cache_.windowsOf(*found->pid) : std::vector<std::uint32_t>{};
            if (!windows.empty() && windows.front() == found->id) {
                return {std::string(ax::raise), "play-pause"};
            }
        }
        return {std::string(ax::raise)};
    }
    if (kindOf(element) == closeButtonKind && cache_.client(valueOf(element))) {
        return {std::string(ax::press)};
    }
    return {};
}

// The action has to fit the kind of element: raise on a window, press on a menu item or close
// button. Other pairs return false without sending anything. Pressing a close button closes the
// window whose id its handle carries.
bool X11Elements::performAction(const AccessibilityElement& element, std::string_view action) {
    if (kindOf(element) == menuKind && action == ax::press) {
        return accessibilityBus().press(menuNumberOf(element), messagingTimeout_);
    }
    if (kindOf(element) == windowKind && action == ax::raise) {
        return windows_.activateWindow(valueOf(element));
    }
    if (kindOf(element) == closeButtonKind && action == ax::press) {
        return windows_.closeWindow(valueOf(element));
    }
    return false;
}

// Gives three answers: nullopt when the element is gone or is of a kind that takes no writes here,
// such as a menu item; false when the element is known but the attribute cannot be written; true
// when it can. What the window manager supports decides most of them.
std::optional<bool> X11Elements::isAttributeSettable(const AccessibilityElement& element,
                                                     std::string_view name) const {
    if (kindOf(element) == applicationKind) {
        if (cache_.applications_.count(static_cast<std::int32_t>(valueOf(element))) == 0) {
            return std::nullopt;
        }
        return (name == ax::focusedWindow || name == ax::frontmost) &&
               cache_.supports(DesktopHint::activeWindow);
    }
    if (kindOf(element) != windowKind) {
        return std::nullopt;
    }
    const Client* found = cache_.client(valueOf(element));
    if (!found) {
        return std::nullopt;
    }
    if (name == ax::minimized || name == ax::main) {
        return cache_.supports(DesktopHint::activeWindow);
    }
    if (name == ax::position) {
        return cache_.supports(DesktopHint::moveResizeWindow);
    }
    // Unlike position, size also depends on the window itself: one whose hints fix its client size
    // can be moved but not resized.
    if (name == ax::size) {
        return cache_.supports(DesktopHint::moveResizeWindow) &&
               !fixedClientSize(found->normalHints);
    }
    if (name == ax::fullScreen) {
        return cache_.supports(DesktopHint::wmState) &&
               cache_.supports(DesktopHint::wmStateFullscreen);
    }
    return false;
}

// Each branch tests the type held by the value before std::get, which would throw on a mismatch. A
// value of the wrong type therefore matches no branch and returns false, as an unknown name does.
bool X11Elements::setAttribute(const AccessibilityElement& element, std::string_view name,
                               const AccessibilityValue& value) {
    if (kindOf(element) == applicationKind) {
        const auto pid = static_cast<std::int32_t>(valueOf(element));
        if (cache_.applications_.count(pid) == 0) {
            return false;
        }
        // Writing false fails without any request, because an application gives up the front only
        // when another takes it.
        if (name == ax::frontmost && std::holds_alternative<bool>(value)) {
            return std::get<bool>(value) && workspace_.activateApplication(pid);
        }
        if (name == ax::focusedWindow && std::holds_alternative<AccessibilityElement>(value)) {
            const auto& window = std::get<AccessibilityElement>(value);
            // The window must be in the cache and belong to this very application; otherwise a
            // write on one application could bring another's window forward.
            const Client* target =
                kindOf(window) == windowKind ? cache_.client(valueOf(window)) : nullptr;
            return target && target->pid == pid && windows_.activateWindow(target->id);
        }
        return false;
    }
    if (kindOf(element) != windowKind) {
        return false;
    }
    const std::uint32_t window = valueOf(element);
    if (name == ax::minimized && std::holds_alternative<bool>(value)) {
        // Restoring goes through activation, so a window that is un-minimized is also asked to
        // become the active one.
        return std::get<bool>(value) ? windows_.iconifyWindow(window)
                                     : windows_.activateWindow(window);
    }
    if (name == ax::main && std::holds_alternative<bool>(value)) {
        // A window stops being the main one only when another becomes it.
        return std::get<bool>(value) && windows_.activateWindow(window);
    }
    if (name == ax::fullScreen && std::holds_alternative<bool>(value)) {
        return windows_.setFullScreen(window, std::get<bool>(value));
    }
    // The window manager keeps a window wherever and however large it is asked, so a write asks
    // only for a frame inside the work area: a window never ends up hanging off the screen or
    // under a panel.
    if (name == ax::position && std::holds_alternative<Point>(value)) {
        // Without known bounds there is no size to fit into the work area, so the point is passed
        // on as it was asked.
        const Client* found = cache_.client(window);
        const auto bounds = found ? cache_.frameBounds(*found) : std::nullopt;
        if (!bounds) {
            return windows_.moveResizeWindow(window, std::get<Point>(value), std::nullopt);
        }
        // A move keeps the size: only a size write changes it.
        const Rect asked{std::get<Point>(value), found->grantedFrameSize.value_or(bounds->size)};
        // Only the origin of the fitted frame is used, and the empty size keeps the move from
        // resizing. The fit uses the granted size when there is one, so a move straight after a
        // resize reckons with the size to come, not the old one.
        return windows_.moveResizeWindow(
            window, frameInsideWorkArea(asked, spaces_.screenAreas()).origin, std::nullopt);
    }
    if (name == ax::size && std::holds_alternative<Size>(value)) {
        // The size asked is the frame's; the window manager sizes the client area.
        const Client* found = cache_.client(window);
        // The hints and frame extents below come from the client record, so a size write cannot go
        // on without it, while a position write can.
        if (!found) {
            return false;
        }
        // Stays empty unless fitting the frame into the work area shifts it, so a plain resize
        // does not ask for a move as well.
        std::optional<Point> origin;
        Size size = std::get<Size>(value);
        if (const auto bounds = cache_.frameBounds(*found)) {
            // The fit is done on the whole frame, before the extents come off, because the borders
            // too must stay inside the work area.
            const auto asked =
                frameInsideWorkArea(Rect{bounds->origin, size}, spaces_.screenAreas());
            if (asked.origin != bounds->origin) {
                origin = asked.origin;
            }
            size = asked.size;
        }
        Size extents{0.0, 0.0};
        // The first two extents add to the width and the last two to the height. With extents 4,
        // 4, 30 and 4, a frame of 808 by 634 leaves a client area of 800 by 600. With any other
        // count of values the extents stay zero and frame and client sizes are taken as equal.
        if (found->frameExtents.size() == 4) {
            extents.width = static_cast<double>(found->frameExtents[0] + found->frameExtents[1]);
            extents.height = static_cast<double>(found->frameExtents[2] + found->frameExtents[3]);
        }
        size.width -= extents.width;
        size.height -= extents.height;
        // The hints are checked in whole pixels, rounded down: a client width of 800.6 is judged
        // as 800.
        const Size whole{std::floor(size.width), std::floor(size.height)};
        // The order matters: a size the hints refuse is never sent, and a request that fails
        // leaves the stored granted size as it was.
        if (!clientSizeAllowed(whole, found->normalHints) ||
            !windows_.moveResizeWindow(window, origin, size)) {
            return false;
        }
        const Size granted = acceptedClientSize(whole, found->normalHints);
        // Adds the extents back because readers expect a frame size: a granted client area of 800
        // by 600 with extents of 8 and 34 is stored as 808 by 634. The record is fetched again by
        // id since the pointer found earlier is to const.
        cache_.clients_.at(window).grantedFrameSize =
            Size{granted.width + extents.width, granted.height + extents.height};
        return true;
    }
    return false;
}

// Unpacks the id without consulting the cache, so a number comes back even for a window that has
// since gone.
std::optional<std::uint32_t> X11Elements::windowNumber(const AccessibilityElement& element) const {
    if (kindOf(element) != windowKind) {
        return std::nullopt;
    }
    return valueOf(element);
}

// The active window counts only if it has a client record, so the element returned can be read
// through attribute straight away.
std::optional<AccessibilityElement> X11Elements::keyboardFocusedWindow() const {
    if (!cache_.activeWindow_ || !cache_.client(*cache_.activeWindow_)) {
        return std::nullopt;
    }
    return AccessibilityElement{makeHandle(windowKind, *cache_.activeWindow_)};
}

// A close button has the same owner as its window. Menu elements, windows without a known pid and
// anything no longer in the cache have none.
std::optional<std::int32_t> X11Elements::elementOwner(const AccessibilityElement& element) const {
    const auto kind = kindOf(element);
    if (kind == applicationKind) {
        const auto pid = static_cast<std::int32_t>(valueOf(element));
        return cache_.applications_.count(pid) > 0 ? std::optional<std::int32_t>(pid)
                                                   : std::nullopt;
    }
    if (kind == windowKind || kind == closeButtonKind) {
        if (const Client* found = cache_.client(valueOf(element)); found && found->pid) {
            return found->pid;
        }
    }
    return std::nullopt;
}

// The bus is created on first use, so a desktop whose menus are never read does not create one.
// Every menu call goes through here and shares the same instance.
AccessibilityBus& X11Elements::accessibilityBus() const {
    if (!bus_) {
        bus_ = std::make_shared<AccessibilityBus>();
    }
    return *bus_;
}

// Applies to bus calls made from now on, since each passes the current value along. Attributes
// answered from the cache do not use it.
void X11Elements::setMessagingTimeout(Duration timeout) {
    messagingTimeout_ = timeout;
}

std::shared_ptr<Disposable> X11Elements::observeNotifications(
    std::int32_t pid, std::vector<std::string> names,
    std::function<void(const AccessibilityElement&, std::string_view)> handler) {
    // The registry in the cache is changed here without a lock, so registration has to stay on the
    // main thread.
    assertMainThread("X11Desktop.observeNotifications");
    if (cache_.applications_.count(pid) == 0 || !handler) {
        return nullptr;
    }
    // Ids count upward and are not handed out again, so an old token cannot remove a later
    // observer.
    const std::uint64_t id = nextObserver_++;
    cache_.notificationObservers_.emplace(
        id, X11ClientTable::NotificationObserver{pid, std::move(names), std::move(handler)});
    // The caller must keep the token, which is what removes the observer. It holds the cache
    // weakly and so does not prolong its life, and erasing an id that is already gone does
    // nothing.
    return makeRegistryToken<X11DesktopCache>(
        cache_.weak_from_this(),
        [id](X11DesktopCache& desktop) { desktop.notificationObservers_.erase(id); });
}

// The call below is made for its side effect: it creates the bus if needed, so the returned
// pointer is never null. The caller becomes a co-owner, and the bus can outlive this object.
std::shared_ptr<AccessibilityBus> X11Elements::sharedAccessibilityBus() const {
    (void)accessibilityBus();
    return bus_;
}

} // namespace vorlane::platform::x11
