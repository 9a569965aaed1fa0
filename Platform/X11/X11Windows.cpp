// The live window list and window actions, answered from and sent over the shared cache.
#include "Platform/X11/X11Windows.h"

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

using desktop_detail::contains;
using desktop_detail::pagerSource;

namespace {

constexpr std::uint32_t iconicState = 3;

} // namespace

X11Windows::X11Windows(X11DesktopCache& cache) : cache_(cache) {}

std::optional<std::uint32_t> X11Windows::activeWindow() const {
    return cache_.knownActiveWindow();
}

std::shared_ptr<Disposable> X11Windows::observeChanges(std::function<void()> handler) {
    const std::uint64_t id = cache_.changeObservers_.add(std::move(handler));
    return makeRegistryToken<X11DesktopCache>(
        cache_.weak_from_this(),
        [id](X11DesktopCache& desktop) { desktop.changeObservers_.remove(id); });
}

void X11Windows::setProgramWindows(std::function<bool(std::uint32_t)> isProgramWindow) {
    assertMainThread("X11Desktop.setProgramWindows");
    isProgramWindow_ = std::move(isProgramWindow);
}

bool X11Windows::isFullScreen(std::uint32_t window) const {
    const Client* found = cache_.client(window);
    return found && cache_.hasState(*found, cache_.connection_->atom(Atom::netWmStateFullscreen));
}

bool X11Windows::isMinimized(std::uint32_t window) const {
    const Client* found = cache_.client(window);
    return found && cache_.hasState(*found, cache_.connection_->atom(Atom::netWmStateHidden));
}

bool X11Windows::isSettling(std::uint32_t window) const {
    const Client* found = cache_.client(window);
    return !found || cache_.settling(*found);
}

std::optional<std::vector<WindowListEntry>> X11Windows::windowList(WindowListScope scope) const {
    if (!cache_.needs(DesktopHint::clientList) && !cache_.needs(DesktopHint::clientListStacking)) {
        return std::nullopt;
    }
    std::vector<WindowListEntry> entries;
    entries.reserve(cache_.clients_.size());
    for (const auto* found : cache_.frontToBack()) {
        const auto layer = cache_.layerOf(*found);
        if (!layer) {
            continue;
        }
        const bool onScreen = cache_.isOnScreen(*found);
        if (scope == WindowListScope::onScreen && !onScreen) {
            continue;
        }
        WindowListEntry entry;
        entry.layer = layer;
        entry.number = found->id;
        if (found->pid) {
            entry.ownerPID = *found->pid;
        }
        entry.ownerApplicationID = cache_.applicationOf(*found);
        if (auto name = cache_.title(*found); !name.empty()) {
            entry.name = std::move(name);
        }
        entry.bounds = cache_.frameBounds(*found);
        entry.onScreen = onScreen;
        // Any client can read another's pixels on X11.
        entry.sharingState = 1;
        entry.firstSeenOrder = found->firstSeenOrder;
        // Only this program's own process made them: the others' windows need not be asked of.
        entry.programWindow =
            found->pid == cache_.ownPid_ && isProgramWindow_ && isProgramWindow_(found->id);
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::optional<bool> X11Windows::takesFocus(std::uint32_t window) const {
    const Client* found = cache_.client(window);
    if (!found) {
        return std::nullopt;
    }
    return takesInputFocus(found->hints,
                           contains(found->protocols, cache_.connection_->atom(Atom::wmTakeFocus)));
}

bool X11Windows::activateWindow(std::uint32_t window) {
    const Client* found = cache_.client(window);
    if (!found || !cache_.needs(DesktopHint::activeWindow)) {
        return false;
    }
    // Window managers may refuse to activate a window on another desktop (openbox only marks
    // it as wanting attention), so the activation shows the window's own desktop first, as a
    // click on the application would. The planted fault holds the display on the desktop taken
    // as current instead.
    const bool stays = plantedFault(activationStaysOnCurrentDesktopFault);
    const auto shown = stays ? cache_.currentDesktop_ : found->desktop;
    if (shown && *shown < cache_.desktopCount() && (stays || shown != cache_.currentDesktop_) &&
        cache_.needs(DesktopHint::currentDesktop)) {
        cache_.connection_->sendToRoot(cache_.connection_->root(),
                                       cache_.connection_->atom(Atom::netCurrentDesktop),
                                       {*shown, cache_.connection_->lastTimestamp(), 0, 0, 0});
    }
    cache_.connection_->sendToRoot(
        window, cache_.connection_->atom(Atom::netActiveWindow),
        {pagerSource, cache_.connection_->lastTimestamp(), cache_.activeWindow_.value_or(0), 0, 0});
    return true;
}

bool X11Windows::iconifyWindow(std::uint32_t window) {
    if (!cache_.client(window)) {
        return false;
    }
    // ICCCM's request to iconify, which every window manager honours.
    cache_.connection_->sendToRoot(window, cache_.connection_->atom(Atom::wmChangeState),
                                   {iconicState, 0, 0, 0, 0});
    return true;
}

bool X11Windows::closeWindow(std::uint32_t window) {
    const Client* found = cache_.client(window);
    if (!found) {
        return false;
    }
    if (cache_.needs(DesktopHint::closeWindow)) {
        cache_.connection_->sendToRoot(window, cache_.connection_->atom(Atom::netCloseWindow),
                                       {cache_.connection_->lastTimestamp(), pagerSource, 0, 0, 0});
        return true;
    }
    if (contains(found->protocols, cache_.connection_->atom(Atom::wmDeleteWindow))) {
        cache_.connection_->sendToWindow(window, cache_.connection_->atom(Atom::wmProtocols),
                                         {cache_.connection_->atom(Atom::wmDeleteWindow),
                                          cache_.connection_->lastTimestamp(), 0, 0, 0});
        return true;
    }
    return false;
}

bool X11Windows::moveResizeWindow(std::uint32_t window, std::optional<Point> frameOrigin,
                                  std::optional<Size> clientSize) {
    if (!cache_.client(window) || !cache_.needs(DesktopHint::moveResizeWindow) ||
        (!frameOrigin && !clientSize)) {
        return false;
    }
    // Gravity NorthWest (1): x and y place the frame's top-left corner.
    std::uint32_t flags = 1u | (pagerSource << 12);
    std::array<std::uint32_t, 5> data{};
    if (frameOrigin) {
        flags |= (1u << 8) | (1u << 9);
        data[1] = static_cast<std::uint32_t>(static_cast<std::int32_t>(frameOrigin->x));
        data[2] = static_cast<std::uint32_t>(static_cast<std::int32_t>(frameOrigin->y));
    }
    if (clientSize) {
        if (clientSize->width < 1.0 || clientSize->height < 1.0) {
            return false;
        }
        flags |= (1u << 10) | (1u << 11);
        data[3] = static_cast<std::uint32_t>(clientSize->width);
        data[4] = static_cast<std::uint32_t>(clientSize->height);
    }
    data[0] = flags;
    cache_.connection_->sendToRoot(window, cache_.connection_->atom(Atom::netMoveResizeWindow),
                                   data);
    return true;
}

bool X11Windows::setFullScreen(std::uint32_t window, bool fullScreen) {
    if (!cache_.client(window) || !cache_.needs(DesktopHint::wmState) ||
        !cache_.needs(DesktopHint::wmStateFullscreen)) {
        return false;
    }
    cache_.connection_->sendToRoot(window, cache_.connection_->atom(Atom::netWmState),
                                   {fullScreen ? 1u : 0u,
                                    cache_.connection_->atom(Atom::netWmStateFullscreen), 0,
                                    pagerSource, 0});
    return true;
}

std::optional<std::uint32_t> X11Windows::ping(std::uint32_t window) {
    const Client* found = cache_.client(window);
    if (!found || !contains(found->protocols, cache_.connection_->atom(Atom::netWmPing))) {
        return std::nullopt;
    }
    const std::uint32_t token = nextPing_++;
    cache_.connection_->sendToWindow(
        window, cache_.connection_->atom(Atom::wmProtocols),
        {cache_.connection_->atom(Atom::netWmPing), token, window, 0, 0});
    return token;
}

std::optional<std::uint32_t> X11Windows::lastPingAnswered(std::uint32_t window) const {
    const Client* found = cache_.client(window);
    return found ? found->pingAnswered : std::nullopt;
}

} // namespace vorlane::platform::x11
