// Listing the current Space's windows from the world model and acting on windows: straight to
// the window manager where the desktop can, else through their elements.
#include "Hosting/Services/LiveWindowService.h"

#include "Engine/Model/ItemIdentityForms.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/MainThread.h"

#include <algorithm>
#include <utility>

namespace vorlane {
namespace {

platform::Task<void> nothing() {
    co_return;
}

} // namespace

std::vector<WindowInfo> windowInfos(const std::vector<WindowEntity>& entities, bool requireTitle,
                                    const LiveDesktop& live, const MinimizedWindowLedger* ledger) {
    std::vector<WindowInfo> infos;
    infos.reserve(entities.size());
    const auto& cached = live.windows->elementCache().elementsByKey;
    for (const WindowEntity& entity : entities) {
        std::string title = entity.title;
        if (title.empty()) {
            const auto element = cached.find(entity.identity);
            if (element != cached.end()) {
                const auto value = live.desktop.accessibility->attribute(
                    element->second, platform::accessibility_names::title);
                if (value && std::holds_alternative<std::string>(*value)) {
                    title = std::get<std::string>(*value);
                }
            }
        }
        if (requireTitle && title.empty()) {
            continue;
        }
        WindowInfo info;
        info.identity = ItemIdentity{
            WindowIdentity::token(entity.identity.ownerBundleID, entity.identity.cgWindowID)};
        info.ownerBundleID = entity.identity.ownerBundleID;
        info.title = std::move(title);
        info.isFullScreen = false;
        info.isMinimized = ledger && ledger->isMinimized(entity.identity.ownerBundleID,
                                                         entity.identity.cgWindowID);
        info.firstSeenOrder = entity.firstSeenOrder;
        infos.push_back(std::move(info));
    }
    return infos;
}

std::shared_ptr<LiveWindowService>
LiveWindowService::create(std::shared_ptr<const GrantPreflightReading> grants,
                          std::shared_ptr<WorldModel> model, std::shared_ptr<SpaceService> spaces,
                          LiveDesktop live, std::shared_ptr<MinimizedWindowLedger> ledger) {
    return std::shared_ptr<LiveWindowService>(
        new LiveWindowService(std::move(grants), std::move(model), std::move(spaces),
                              std::move(live), std::move(ledger)));
}

LiveWindowService::LiveWindowService(std::shared_ptr<const GrantPreflightReading> grants,
                                     std::shared_ptr<WorldModel> model,
                                     std::shared_ptr<SpaceService> spaces, LiveDesktop live,
                                     std::shared_ptr<MinimizedWindowLedger> ledger)
    : grants_(std::move(grants)), model_(std::move(model)), spaces_(std::move(spaces)),
      live_(std::move(live)), ledger_(std::move(ledger)), control_(live_) {}

std::optional<std::string>
LiveWindowService::switchingTo(const std::optional<std::string>& physical) const {
    if (!spaces_ || !physical) {
        return std::nullopt;
    }
    const auto reported = spaces_->currentSpace();
    if (reported && *reported != model_->homeSpaceID(*physical)) {
        return reported;
    }
    return std::nullopt;
}

std::vector<WindowInfo> LiveWindowService::currentWindows() const {
    platform::assertMainThread("LiveWindowService.currentWindows");
    if (!granted(GrantKind::axTrust)) {
        return {};
    }
    const auto physical = live_.spaces->currentSpaceID();
    if (!physical) {
        return {};
    }
    if (const auto target = switchingTo(physical)) {
        return spaces_->windows(*target);
    }
    const std::string home = model_->homeSpaceID(*physical);
    const auto desktops = live_.spaces->orderedDesktopSpaceIDs();
    const bool isDesktop = std::find(desktops.begin(), desktops.end(), home) != desktops.end();
    const auto entities =
        isDesktop ? model_->admittedWindows(home) : model_->admittedOnScreenWindows();
    return windowInfos(entities, granted(GrantKind::screenCapture), live_, ledger_.get());
}

std::vector<ItemIdentity> LiveWindowService::focusOrder() const {
    platform::assertMainThread("LiveWindowService.focusOrder");
    if (!granted(GrantKind::axTrust)) {
        return {};
    }
    if (const auto target = switchingTo(live_.spaces->currentSpaceID())) {
        // While a switch is in flight the frontmost window belongs to the Space being left.
        const auto recent = model_->mostRecentlyActiveWindow(*target);
        if (!recent) {
            return {};
        }
        return {ItemIdentity{WindowIdentity::token(recent->ownerBundleID, recent->cgWindowID)}};
    }
    const auto focused = live_.windows->focusedWindow();
    if (!focused) {
        return {};
    }
    return {ItemIdentity{WindowIdentity::token(focused->second, focused->first)}};
}

platform::Task<std::optional<std::string>> LiveWindowService::captureToken(ItemIdentity window) {
    return capture(shared_from_this(), std::move(window));
}

platform::Task<std::optional<std::string>>
LiveWindowService::capture(std::shared_ptr<LiveWindowService> self, ItemIdentity window) {
    if (!self->granted(GrantKind::screenCapture)) {
        co_return std::nullopt;
    }
    const auto number = WindowIdentity::captureNumber(window.token);
    if (!number) {
        co_return std::nullopt;
    }
    const platform::CaptureVariant variant{true, true};
    const auto image = co_await self->live_.desktop.capture->captureImage(*number, variant);
    if (!image || image->width < 2 || image->height < 2 || !platform::hasRealContent(*image)) {
        co_return std::nullopt;
    }
    co_return window.token;
}

platform::Task<void> LiveWindowService::minimize(ItemIdentity window) {
    act(window, WindowVerb::minimize);
    co_return;
}

platform::Task<void> LiveWindowService::close(ItemIdentity window) {
    act(window, WindowVerb::close);
    co_return;
}

void LiveWindowService::act(const ItemIdentity& window, WindowVerb verb) {
    if (!granted(GrantKind::axTrust)) {
        return;
    }
    // Straight to the window manager, by the number the model holds under that owner. Only
    // where it refuses the request (a desktop with no window-level act, as the simulated one;
    // on X11 a window the client table lost meanwhile, or a window manager without
    // _NET_CLOSE_WINDOW whose window takes no WM_DELETE_WINDOW) is the window's element asked.
    // A window the model does not hold under that owner is left alone: its element would be
    // looked up by number alone, which may name another application's window.
    const auto number = knownWindow(window.token);
    if (!number) {
        return;
    }
    auto& server = *live_.desktop.windowServer;
    if (verb == WindowVerb::minimize) {
        if (!server.minimizeWindow(*number)) {
            control_.minimizeByIdentity(window.token);
        }
    } else if (!server.closeWindow(*number)) {
        control_.closeByIdentity(window.token);
    }
}

platform::Task<void> LiveWindowService::raise(ItemIdentity window) {
    // Held before the first suspension: the Space switch below suspends.
    const auto self = shared_from_this();
    if (!granted(GrantKind::axTrust)) {
        co_return;
    }
    const auto physical = live_.spaces->currentSpaceID();
    const auto number = WindowIdentity::captureNumber(window.token);
    if (spaces_ && physical && number) {
        if (const auto target = model_->switchTargetSpaceID(*number, *physical)) {
            platform::debugLog([&] {
                return "raise " + window.token + ": switching to space " + *target + " (physical " +
                       *physical + ") before the AX raise";
            });
            co_await spaces_->requestSwitch(*target);
        }
    }
    // The model may have changed while the switch ran; everything below reads afresh.
    const auto parts = WindowIdentity::parse(window.token);
    if (!parts) {
        co_return;
    }
    if (const auto known = knownWindow(window.token);
        known && live_.desktop.windowServer->activateWindow(*known)) {
        co_return;
    }
    control_.activateOwner(parts->windowNumber);
    control_.raiseByIdentity(window.token);
}

bool LiveWindowService::takesFocus(const ItemIdentity& window) const {
    const auto number = knownWindow(window.token);
    return !number || live_.desktop.windowServer->takesFocus(*number).value_or(true);
}

std::optional<std::uint32_t> LiveWindowService::knownWindow(std::string_view token) const {
    const auto parts = WindowControl::parseWindowIdentity(token);
    if (!parts || !model_->admittedIdentities().contains(
                      WindowIdentityKey{parts->ownerBundleID, parts->windowNumber})) {
        return std::nullopt;
    }
    return parts->windowNumber;
}

platform::Task<void> LiveWindowService::hide(ItemIdentity) {
    return nothing();
}
platform::Task<void> LiveWindowService::reveal(ItemIdentity) {
    return nothing();
}
platform::Task<void> LiveWindowService::move(ItemIdentity, platform::Point) {
    return nothing();
}
platform::Task<void> LiveWindowService::resize(ItemIdentity, platform::Size) {
    return nothing();
}
platform::Task<void> LiveWindowService::arrange(ItemIdentity, platform::Rect) {
    return nothing();
}
platform::Task<void> LiveWindowService::newWindow(ItemIdentity) {
    return nothing();
}

} // namespace vorlane
