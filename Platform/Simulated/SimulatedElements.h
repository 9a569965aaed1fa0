// The simulated desktop's element trees: applications, windows, menus and their notifications.
#pragma once

#include "Platform/Desktop/Accessibility.h"
#include "Platform/Desktop/KeyboardFocus.h"
#include "Platform/Simulated/SimulatedDesktopState.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::platform {

class SimulatedWindows;
class SimulatedWorkspace;

class SimulatedElements : public Accessibility, public KeyboardFocusReading {
public:
    SimulatedElements(SimulatedDesktopState& state, SimulatedWindows& windows,
                      SimulatedWorkspace& workspace);

    // The application's menu bar element, made on first use.
    AccessibilityElement menuBar(std::int32_t pid);
    // A child element (a menu, a menu item) under `parent`, with its role, title and actions.
    AccessibilityElement addElement(AccessibilityElement parent, std::string role,
                                    std::string title, std::vector<std::string> actions);
    // The element of a window, whether or not its owner lists it.
    AccessibilityElement windowElement(std::uint32_t number) const;
    // Gives an element an "AXIdentifier".
    void setIdentifier(AccessibilityElement element, std::string identifier);
    // How many notification observations are registered now.
    std::size_t notificationObserverCount() const { return state_.notificationObservers_.size(); }
    // Pressing the element (a menu item) runs `effect` once the press is recorded and accepted.
    void setPressEffect(AccessibilityElement element, std::function<void()> effect);
    // Every read through the application's elements takes `latency`; one longer than the
    // messaging time-out (6 s until set) fails, recorded as "readTimedOut".
    void setAccessibilityLatency(std::int32_t pid, Duration latency);
    // The application's minimize and deminimize notifications reach their observers `latency`
    // after the change, on the main executor, as a window manager's state changes reach a client
    // on a later turn of its loop; an observation ended by then hears nothing.
    void setNotificationLatency(std::int32_t pid, Duration latency);
    // Whether the window manager this desktop stands for gives the program's own windows no
    // keyboard focus when they ask (the program's UI kit reads it at start).
    void setRefusesKeyFocus(bool refuses) { state_.refusesKeyFocus_ = refuses; }
    bool refusesKeyFocus() const { return state_.refusesKeyFocus_; }
    // Whether an "AXFrontmost" request for this program's own process gives its focused window
    // the keyboard focus while the workspace goes on naming the application that was frontmost
    // (the frontmost-versus-focused split a window server may show for a moment). The split ends
    // with the next activation.
    void setOwnActivationKeepsFrontmost(bool keeps) { state_.ownActivationKeepsFrontmost_ = keeps; }
    void setWindowNumberLookupAvailable(bool available) { state_.windowNumberLookup_ = available; }
    AccessibilityElement applicationElement(std::int32_t pid) override;
    std::optional<AccessibilityValue> attribute(const AccessibilityElement& element,
                                                std::string_view name) const override;
    std::vector<std::string> actionNames(const AccessibilityElement& element) const override;
    bool performAction(const AccessibilityElement& element, std::string_view action) override;
    // A window takes "AXMinimized", "AXMain", "AXPosition" and "AXSize" (kept inside its
    // screen's visible frame, the size within its maximum there) and,
    // when scripted so, "AXFullScreen"; an application takes "AXFocusedWindow" (one of its own
    // windows) and "AXFrontmost" set true (it becomes frontmost as an activation through the
    // workspace makes it, following its window to its desktop when staged to).
    std::optional<bool> isAttributeSettable(const AccessibilityElement& element,
                                            std::string_view name) const override;
    bool setAttribute(const AccessibilityElement& element, std::string_view name,
                      const AccessibilityValue& value) override;
    std::optional<std::uint32_t> windowNumber(const AccessibilityElement& element) const override;
    // The window of the split when one holds, else the frontmost application's focused window
    // (when its application lists it).
    std::optional<AccessibilityElement> keyboardFocusedWindow() const override;
    // The process of the element's application (for a menu item, the application whose menu
    // holds it).
    std::optional<std::int32_t> elementOwner(const AccessibilityElement& element) const override;
    void setMessagingTimeout(Duration timeout) override;
    // Minimizing and deminimizing a window (scripted or asked) posts "AXWindowMiniaturized" and
    // "AXWindowDeminiaturized" with the window's element, removing it "AXUIElementDestroyed".
    // An unknown or unreadable application cannot be observed.
    std::shared_ptr<Disposable> observeNotifications(
        std::int32_t pid, std::vector<std::string> names,
        std::function<void(const AccessibilityElement&, std::string_view)> handler) override;

private:
    using Application = SimulatedDesktopState::Application;
    using Window = SimulatedDesktopState::Window;
    using Node = SimulatedDesktopState::Node;
    using NodeKind = SimulatedDesktopState::NodeKind;
    using NotificationObserver = SimulatedDesktopState::NotificationObserver;

    SimulatedDesktopState& state_;
    SimulatedWindows& windowsPart_;
    SimulatedWorkspace& workspacePart_;
};

} // namespace vorlane::platform
