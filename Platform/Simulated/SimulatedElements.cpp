// The simulated desktop's element trees: applications, windows, menus and their notifications.
#include "Platform/Simulated/SimulatedElements.h"

#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/Simulated/SimulatedWindows.h"
#include "Platform/Simulated/SimulatedWorkspace.h"
#include "Platform/Text/NumberText.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

namespace vorlane::platform {

SimulatedElements::SimulatedElements(SimulatedDesktopState& state, SimulatedWindows& windows,
                                     SimulatedWorkspace& workspace)
    : state_(state), windowsPart_(windows), workspacePart_(workspace) {}

AccessibilityElement SimulatedElements::menuBar(std::int32_t pid) {
    auto found = state_.applications_.find(pid);
    if (found == state_.applications_.end()) {
        throw std::invalid_argument("SimulatedDesktop: no application with that pid");
    }
    if (found->second.menuBar == 0) {
        Node node;
        node.pid = pid;
        node.role = "AXMenuBar";
        found->second.menuBar = state_.newNode(std::move(node));
    }
    return AccessibilityElement{found->second.menuBar};
}

AccessibilityElement SimulatedElements::addElement(AccessibilityElement parent, std::string role,
                                                   std::string title,
                                                   std::vector<std::string> actions) {
    const auto found = state_.nodes_.find(parent.handle);
    if (found == state_.nodes_.end()) {
        throw std::invalid_argument("SimulatedDesktop: no such parent element");
    }
    Node node;
    node.pid = found->second.pid;
    node.role = std::move(role);
    node.title = std::move(title);
    node.actions = std::move(actions);
    const std::uint64_t handle = state_.newNode(std::move(node));
    state_.nodes_.at(parent.handle).children.push_back(handle);
    return AccessibilityElement{handle};
}

AccessibilityElement SimulatedElements::windowElement(std::uint32_t number) const {
    const auto found = state_.windows_.find(number);
    if (found == state_.windows_.end()) {
        throw std::invalid_argument("SimulatedDesktop: no window with that number");
    }
    return AccessibilityElement{found->second.element};
}

void SimulatedElements::setIdentifier(AccessibilityElement element, std::string identifier) {
    const auto found = state_.nodes_.find(element.handle);
    if (found == state_.nodes_.end()) {
        throw std::invalid_argument("SimulatedDesktop: no such element");
    }
    found->second.identifier = std::move(identifier);
}

std::shared_ptr<Disposable> SimulatedElements::observeNotifications(
    std::int32_t pid, std::vector<std::string> names,
    std::function<void(const AccessibilityElement&, std::string_view)> handler) {
    const auto found = state_.applications_.find(pid);
    if (found == state_.applications_.end() || !found->second.readable) {
        return nullptr;
    }
    const std::uint64_t id = state_.nextObserver_++;
    state_.notificationObservers_.emplace(
        id, NotificationObserver{pid, std::move(names), std::move(handler)});
    return makeRegistryToken<SimulatedDesktopState>(
        state_.weak_from_this(),
        [id](SimulatedDesktopState& desktop) { desktop.notificationObservers_.erase(id); });
}

AccessibilityElement SimulatedElements::applicationElement(std::int32_t pid) {
    const auto found = state_.applications_.find(pid);
    if (found == state_.applications_.end()) {
        // A handle that reaches nothing: every read through it fails.
        return AccessibilityElement{0};
    }
    return AccessibilityElement{found->second.element};
}

std::optional<AccessibilityValue> SimulatedElements::attribute(const AccessibilityElement& element,
                                                               std::string_view name) const {
    namespace ax = accessibility_names;
    const Node* found = state_.node(element);
    if (!found || !state_.answers(*found)) {
        return std::nullopt;
    }
    if (name == ax::role) {
        return AccessibilityValue{found->role};
    }
    switch (found->kind) {
    case NodeKind::application: {
        const Application& application = state_.applications_.at(found->pid);
        if (name == ax::windows) {
            std::vector<AccessibilityElement> listed;
            for (const auto& [number, window] : state_.windows_) {
                if (window.description.pid == found->pid && window.description.inAccessibility) {
                    listed.push_back(AccessibilityElement{window.element});
                }
            }
            return AccessibilityValue{std::move(listed)};
        }
        if (name == ax::focusedWindow && application.focusedWindow) {
            const Window& focused = state_.windows_.at(*application.focusedWindow);
            if (focused.description.inAccessibility) {
                return AccessibilityValue{AccessibilityElement{focused.element}};
            }
            return std::nullopt;
        }
        if (name == ax::frontmost) {
            return AccessibilityValue{state_.frontmost_ == found->pid};
        }
        if (name == ax::menuBar && application.menuBar != 0) {
            return AccessibilityValue{AccessibilityElement{application.menuBar}};
        }
        if (name == ax::children && !found->children.empty()) {
            std::vector<AccessibilityElement> children;
            for (const auto child : found->children) {
                children.push_back(AccessibilityElement{child});
            }
            return AccessibilityValue{std::move(children)};
        }
        return std::nullopt;
    }
    case NodeKind::window: {
        const Window& window = state_.windows_.at(found->window);
        if (name == ax::subrole && window.description.subrole) {
            return AccessibilityValue{*window.description.subrole};
        }
        if (name == ax::title) {
            if (window.description.accessibilityTitle) {
                return AccessibilityValue{*window.description.accessibilityTitle};
            }
            if (!window.description.title.empty()) {
                return AccessibilityValue{window.description.title};
            }
            return std::nullopt;
        }
        if (name == ax::minimized) {
            return AccessibilityValue{window.minimized};
        }
        if (name == ax::closeButton && window.description.hasCloseButton) {
            return AccessibilityValue{AccessibilityElement{window.closeButton}};
        }
        if (name == ax::fullScreen) {
            return AccessibilityValue{window.fullscreenSpace.has_value()};
        }
        if (name == ax::position) {
            return AccessibilityValue{window.description.bounds.origin};
        }
        if (name == ax::size) {
            return AccessibilityValue{window.description.bounds.size};
        }
        return std::nullopt;
    }
    case NodeKind::closeButton:
        return std::nullopt;
    case NodeKind::generic:
        if (name == ax::title) {
            return AccessibilityValue{found->title};
        }
        if (name == ax::identifier && found->identifier) {
            return AccessibilityValue{*found->identifier};
        }
        if (name == ax::children) {
            std::vector<AccessibilityElement> children;
            for (const auto child : found->children) {
                children.push_back(AccessibilityElement{child});
            }
            return AccessibilityValue{std::move(children)};
        }
        return std::nullopt;
    }
    return std::nullopt;
}

std::vector<std::string> SimulatedElements::actionNames(const AccessibilityElement& element) const {
    const Node* found = state_.node(element);
    if (!found || !state_.answers(*found)) {
        return {};
    }
    if (found->kind == NodeKind::window) {
        return {std::string(accessibility_names::raise)};
    }
    if (found->kind == NodeKind::closeButton) {
        return {std::string(accessibility_names::press)};
    }
    return found->actions;
}

bool SimulatedElements::performAction(const AccessibilityElement& element,
                                      std::string_view action) {
    const auto names = actionNames(element);
    const bool accepted = std::find(names.begin(), names.end(), action) != names.end();
    state_.record("perform", state_.label(element), std::string(action), accepted);
    if (accepted) {
        const Node& target = *state_.node(element);
        if (target.kind == NodeKind::window && action == accessibility_names::raise) {
            windowsPart_.focusWindow(target.window);
        } else if (target.kind == NodeKind::closeButton) {
            windowsPart_.removeWindow(target.window);
        } else if (const auto effect = state_.pressEffects_.find(element.handle);
                   effect != state_.pressEffects_.end()) {
            // A copy: the effect may change the tree, and with it the effects.
            const auto run = effect->second;
            run();
        }
    }
    return accepted;
}

std::optional<bool> SimulatedElements::isAttributeSettable(const AccessibilityElement& element,
                                                           std::string_view name) const {
    namespace ax = accessibility_names;
    const Node* found = state_.node(element);
    if (!found || !state_.answers(*found)) {
        return std::nullopt;
    }
    if (found->kind == NodeKind::window) {
        if (name == ax::fullScreen) {
            return state_.windows_.at(found->window).description.fullScreenSettable;
        }
        return name == ax::minimized || name == ax::main || name == ax::position ||
               name == ax::size;
    }
    if (found->kind == NodeKind::application) {
        return name == ax::focusedWindow || name == ax::frontmost;
    }
    return false;
}

bool SimulatedElements::setAttribute(const AccessibilityElement& element, std::string_view name,
                                     const AccessibilityValue& value) {
    namespace ax = accessibility_names;
    const Node* found = state_.node(element);
    const bool reachable = found && state_.answers(*found);
    const bool isWindow = reachable && found->kind == NodeKind::window;
    const bool isApplication = reachable && found->kind == NodeKind::application;
    const bool isBool = std::holds_alternative<bool>(value);
    std::optional<std::uint32_t> focusTarget;
    if (isApplication && name == ax::focusedWindow &&
        std::holds_alternative<AccessibilityElement>(value)) {
        const Node* target = state_.node(std::get<AccessibilityElement>(value));
        if (target && target->kind == NodeKind::window && target->pid == found->pid) {
            focusTarget = target->window;
        }
    }
    const Window* target = isWindow ? &state_.windows_.at(found->window) : nullptr;
    const auto* point = std::get_if<Point>(&value);
    const auto* size = std::get_if<Size>(&value);
    const bool positionTaken = target && name == ax::position && point && std::isfinite(point->x) &&
                               std::isfinite(point->y);
    // The frame the write asks for, kept inside the window's screen as the window server keeps
    // it; an oversized size is asked as what fits there, then held to the window's maximum.
    std::optional<Rect> asked;
    if (positionTaken) {
        asked =
            frameInsideWorkArea(Rect{*point, target->description.bounds.size}, state_.screenAreas_);
    }
    const std::optional<Size> maximum =
        target ? target->description.maximumSize : std::optional<Size>{};
    if (target && name == ax::size && size && std::isfinite(size->width) &&
        std::isfinite(size->height) && size->width > 0.0 && size->height > 0.0) {
        asked = frameInsideWorkArea(Rect{target->description.bounds.origin, *size},
                                    state_.screenAreas_);
    }
    const bool sizeTaken = asked && name == ax::size &&
                           (!maximum || (asked->size.width <= maximum->width &&
                                         asked->size.height <= maximum->height));
    const bool fullScreenTaken =
        target && name == ax::fullScreen && isBool && target->description.fullScreenSettable;
    // An application stops being frontmost only when another becomes it.
    const bool frontmostTaken =
        isApplication && name == ax::frontmost && isBool && std::get<bool>(value);
    const bool accepted = (isWindow && isBool && (name == ax::minimized || name == ax::main)) ||
                          focusTarget.has_value() || positionTaken || sizeTaken ||
                          fullScreenTaken || frontmostTaken;
    state_.record("setAttribute", state_.label(element), std::string(name), accepted);
    if (!accepted) {
        return false;
    }
    if (focusTarget) {
        state_.applications_.at(found->pid).focusedWindow = *focusTarget;
    } else if (frontmostTaken) {
        const auto& application = state_.applications_.at(found->pid);
        if (state_.ownActivationKeepsFrontmost_ &&
            found->pid == static_cast<std::int32_t>(getpid()) && application.focusedWindow &&
            state_.frontmost_ != found->pid) {
            state_.splitFocus_ = *application.focusedWindow;
        } else {
            state_.followActivation(found->pid);
            workspacePart_.activateApplication(found->pid);
        }
    } else if (positionTaken) {
        // A move keeps the size: only a size write changes it.
        state_.window(found->window).description.bounds.origin = asked->origin;
    } else if (sizeTaken) {
        state_.window(found->window).description.bounds = *asked;
    } else if (fullScreenTaken) {
        windowsPart_.setFullScreen(found->window, std::get<bool>(value));
    } else if (name == ax::minimized) {
        windowsPart_.setMinimized(found->window, std::get<bool>(value));
    } else if (std::get<bool>(value)) {
        state_.applications_.at(found->pid).focusedWindow = found->window;
    }
    return true;
}

std::optional<std::uint32_t>
SimulatedElements::windowNumber(const AccessibilityElement& element) const {
    if (!state_.windowNumberLookup_) {
        return std::nullopt;
    }
    const Node* found = state_.node(element);
    if (!found || found->kind != NodeKind::window) {
        return std::nullopt;
    }
    const Window& window = state_.windows_.at(found->window);
    return window.description.accessibilityNumber.value_or(window.number);
}

std::optional<AccessibilityElement> SimulatedElements::keyboardFocusedWindow() const {
    std::optional<std::uint32_t> number = state_.splitFocus_;
    if (!number && state_.frontmost_) {
        if (const auto found = state_.applications_.find(*state_.frontmost_);
            found != state_.applications_.end()) {
            number = found->second.focusedWindow;
        }
    }
    if (!number) {
        return std::nullopt;
    }
    const auto found = state_.windows_.find(*number);
    if (found == state_.windows_.end() || !found->second.description.inAccessibility) {
        return std::nullopt;
    }
    return AccessibilityElement{found->second.element};
}

std::optional<std::int32_t>
SimulatedElements::elementOwner(const AccessibilityElement& element) const {
    const Node* found = state_.node(element);
    if (!found || state_.applications_.count(found->pid) == 0) {
        return std::nullopt;
    }
    return found->pid;
}

void SimulatedElements::setMessagingTimeout(Duration timeout) {
    state_.messagingTimeout_ = timeout;
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(timeout);
    state_.record("setMessagingTimeout", "", std::to_string(milliseconds.count()), true);
}

void SimulatedElements::setPressEffect(AccessibilityElement element, std::function<void()> effect) {
    if (state_.nodes_.count(element.handle) == 0) {
        throw std::invalid_argument("SimulatedDesktop: no such element");
    }
    state_.pressEffects_[element.handle] = std::move(effect);
}

void SimulatedElements::setAccessibilityLatency(std::int32_t pid, Duration latency) {
    const auto found = state_.applications_.find(pid);
    if (found == state_.applications_.end()) {
        throw std::invalid_argument("SimulatedDesktop: no application with that pid");
    }
    found->second.accessibilityLatency = latency;
}

void SimulatedElements::setNotificationLatency(std::int32_t pid, Duration latency) {
    const auto found = state_.applications_.find(pid);
    if (found == state_.applications_.end()) {
        throw std::invalid_argument("SimulatedDesktop: no application with that pid");
    }
    found->second.notificationLatency = latency < Duration::zero() ? Duration::zero() : latency;
}

} // namespace vorlane::platform
