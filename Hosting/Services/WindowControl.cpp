// Finding a window's element and acting on it.
#include "Hosting/Services/WindowControl.h"

#include "Platform/Scheduling/MainThread.h"

#include <string>
#include <variant>
#include <vector>

namespace vorlane {
namespace {

namespace ax = platform::accessibility_names;

// Turns a window identity token into an accessibility element and raises, minimizes, closes or
// focuses that window. The ByIdentity methods check for the main thread, parse the token and look
// in the element cache first, then among the windows of the owning process; a window that cannot
// be found is left alone. The methods that take an element do the acting and can be used without a
// token. Activating the owner goes through the workspace and needs only the window number. A size
// that is missing or of another type reads as nullopt.
std::optional<platform::Size> sizeOf(const platform::Accessibility& accessibility,
                                     const platform::AccessibilityElement& window) {
    const auto value = accessibility.attribute(window, ax::size);
    if (!value) {
        return std::nullopt;
    }
    if (const auto* size = std::get_if<platform::Size>(&*value)) {
        return *size;
    }
    return std::nullopt;
}

} // namespace

WindowControl::WindowControl(LiveDesktop live) : live_(std::move(live)) {}

std::optional<WindowIdentityParts> WindowControl::parseWindowIdentity(std::string_view token) {
    const auto lastColon = token.rfind(':');
    // The length is tested first, so a token ending in a colon is not read past its end.
    // "com.example.app:+42" is parsed as "com.example.app:42"; the last colon is used, so earlier
    // ones stay in the first part.
    if (lastColon != std::string_view::npos && lastColon + 1 < token.size() &&
        token[lastColon + 1] == '+') {
        // The number's one optional sign; a second one, or a sign alone, still fails below.
        std::string withoutSign(token.substr(0, lastColon + 1));
        withoutSign.append(token.substr(lastColon + 2));
        return WindowIdentity::parse(withoutSign);
    }
    return WindowIdentity::parse(token);
}

// The window is taken out of the minimized state first, so that the raise acts on one that is on
// screen. The steps are independent: a refused one does not stop the next, and no failure is
// reported.
void WindowControl::raise(platform::Accessibility& accessibility,
                          const platform::AccessibilityElement& window) {
    (void)accessibility.setAttribute(window, ax::minimized, platform::AccessibilityValue{false});
    (void)accessibility.performAction(window, ax::raise);
    (void)accessibility.setAttribute(window, ax::main, platform::AccessibilityValue{true});
}

void WindowControl::minimize(platform::Accessibility& accessibility,
                             const platform::AccessibilityElement& window) {
    (void)accessibility.setAttribute(window, ax::minimized, platform::AccessibilityValue{true});
}

void WindowControl::close(platform::Accessibility& accessibility,
                          const platform::AccessibilityElement& window) {
    // Presses the window's own close button, so the application handles it like a user's click and
    // may still ask about unsaved work. A window without such a button stays open.
    const auto button = accessibility.attribute(window, ax::closeButton);
    if (button && std::holds_alternative<platform::AccessibilityElement>(*button)) {
        (void)accessibility.performAction(std::get<platform::AccessibilityElement>(*button),
                                          ax::press);
    }
}

std::optional<platform::Size>
WindowControl::settledWindowSize(platform::Accessibility& accessibility,
                                 const platform::AccessibilityElement& window,
                                 platform::BlockingPause& pause) {
    auto last = sizeOf(accessibility, window);
    if (!last) {
        return std::nullopt;
    }
    // Stops as soon as two reads in a row agree: widths of 800, 700 and 700 at equal height return
    // the 700 one after two pauses. A failed reread returns the last size known. The limit on
    // rounds bounds the wait, so a window still resizing yields its latest size, settled or not.
    for (int round = 0; round < settleRereads; ++round) {
        pause.pause(settleInterval);
        const auto read = sizeOf(accessibility, window);
        if (!read || *read == *last) {
            return last;
        }
        last = read;
    }
    return last;
}

std::optional<platform::AccessibilityElement>
WindowControl::windowElement(std::uint32_t windowNumber) {
    const auto owner = live_.windows->ownerPID(windowNumber);
    if (!owner) {
        return std::nullopt;
    }
    live_.windows->ensureMessagingTimeout();
    auto& accessibility = *live_.desktop.accessibility;
    const auto value =
        accessibility.attribute(accessibility.applicationElement(*owner), ax::windows);
    // Points into `value`, which therefore has to stay in scope until the loop is done; the
    // element found is returned as a copy.
    const auto* elements =
        value ? std::get_if<std::vector<platform::AccessibilityElement>>(&*value) : nullptr;
    if (!elements) {
        return std::nullopt;
    }
    for (const auto& element : *elements) {
        // The window list carries no numbers of its own, so each element is asked for its window
        // number until one matches.
        if (live_.windows->cgWindowID(element) == windowNumber) {
            return element;
        }
    }
    return std::nullopt;
}

std::optional<platform::AccessibilityElement>
WindowControl::element(const WindowIdentityParts& parts) {
    const auto& cached = live_.windows->elementCache().elementsByKey;
    // Bundle ID and number must both match for a cached element to be used. The search after a
    // miss goes by the number alone.
    const auto found = cached.find(WindowIdentityKey{parts.ownerBundleID, parts.windowNumber});
    if (found != cached.end()) {
        return found->second;
    }
    return windowElement(parts.windowNumber);
}

std::optional<platform::AccessibilityElement>
WindowControl::identityElement(std::string_view token) {
    const auto parts = parseWindowIdentity(token);
    return parts ? element(*parts) : std::nullopt;
}

void WindowControl::minimizeByIdentity(std::string_view token) {
    platform::assertMainThread("WindowControl.minimizeByIdentity");
    if (const auto found = identityElement(token)) {
        minimize(*live_.desktop.accessibility, *found);
    }
}

void WindowControl::closeByIdentity(std::string_view token) {
    platform::assertMainThread("WindowControl.closeByIdentity");
    if (const auto found = identityElement(token)) {
        close(*live_.desktop.accessibility, *found);
    }
}

bool WindowControl::raiseByIdentity(std::string_view token) {
    platform::assertMainThread("WindowControl.raiseByIdentity");
    const auto found = identityElement(token);
    if (!found) {
        return false;
    }
    raise(*live_.desktop.accessibility, *found);
    // True means that the window was found; whether the raise took effect is not known here.
    return true;
}

void WindowControl::focusWindowByIdentity(std::string_view token) {
    platform::assertMainThread("WindowControl.focusWindowByIdentity");
    const auto parts = parseWindowIdentity(token);
    if (!parts) {
        return;
    }
    // The focus is set on the application's element, which needs the owner's pid. A cached window
    // element is therefore not enough when the owner is unknown, and nothing is done.
    const auto owner = live_.windows->ownerPID(parts->windowNumber);
    const auto found = owner ? element(*parts) : std::nullopt;
    if (!found) {
        return;
    }
    live_.windows->ensureMessagingTimeout();
    auto& accessibility = *live_.desktop.accessibility;
    (void)accessibility.setAttribute(accessibility.applicationElement(*owner), ax::focusedWindow,
                                     platform::AccessibilityValue{*found});
}

bool WindowControl::activateOwner(std::uint32_t windowNumber) {
    const auto owner = live_.windows->ownerPID(windowNumber);
    // A window may still name an owner that the workspace does not list as running; that counts as
    // a failure, without an attempt to activate it.
    if (!owner || !live_.desktop.workspace->runningApplication(*owner)) {
        return false;
    }
    return live_.desktop.workspace->activate(*owner);
}

} // namespace vorlane
