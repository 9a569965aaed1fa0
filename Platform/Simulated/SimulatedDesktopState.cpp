// The shared state of the simulated desktop: the readers every part uses, and the record.
#include "Platform/Simulated/SimulatedDesktopState.h"

#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/Text/NumberText.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

namespace vorlane::platform {

using simulated_detail::contains;
using simulated_detail::windowLabel;

RunningApplication SimulatedDesktopState::describe(const Application& application) const {
    RunningApplication described{application.pid, application.bundleID};
    described.activationPolicy = application.policy;
    described.localizedName = application.name;
    return described;
}

void SimulatedDesktopState::dropFullScreenSpace(Window& target) {
    if (!target.fullscreenSpace) {
        return;
    }
    const std::int64_t id = *target.fullscreenSpace;
    target.fullscreenSpace.reset();
    std::erase_if(spaces_,
                  [&](const Space& space) { return space.description.managedSpaceID == id; });
    if (currentSpace_ == id) {
        std::optional<std::int64_t> home;
        for (const auto candidate : target.description.spaces) {
            if (findSpace(candidate)) {
                home = candidate;
                break;
            }
        }
        if (!home) {
            for (const Space& space : spaces_) {
                if (isDesktop(space) && space.description.managedSpaceID) {
                    home = space.description.managedSpaceID;
                    break;
                }
            }
        }
        currentSpace_.reset();
        if (home) {
            makeSpaceCurrent(*home);
        }
    }
}

SimulatedDesktopState::Window& SimulatedDesktopState::window(std::uint32_t number) {
    const auto found = windows_.find(number);
    if (found == windows_.end()) {
        throw std::invalid_argument("SimulatedDesktop: no window with that number");
    }
    return found->second;
}

bool SimulatedDesktopState::isOnScreen(const Window& window) const {
    if (window.minimized) {
        return false;
    }
    if (window.fullscreenSpace) {
        return currentSpace_ == window.fullscreenSpace;
    }
    if (window.description.spaces.empty()) {
        return true;
    }
    return currentSpace_ && contains(window.description.spaces, *currentSpace_);
}

std::int64_t SimulatedDesktopState::nextSpaceNumber() const {
    std::int64_t highest = 0;
    for (const Space& space : spaces_) {
        highest = std::max(highest, space.description.managedSpaceID.value_or(0));
    }
    return highest + 1;
}

void SimulatedDesktopState::makeSpaceCurrent(std::int64_t managedSpaceID) {
    if (!findSpace(managedSpaceID)) {
        throw std::invalid_argument("SimulatedDesktop: no Space with that number");
    }
    currentSpace_ = managedSpaceID;
    if (spaceChangesAnnounced_) {
        announce(WorkspaceEvent{WorkspaceEventKind::activeSpaceChanged, std::nullopt});
    }
}

bool SimulatedDesktopState::isDesktop(const Space& space) const {
    return !space.description.type || *space.description.type == 0;
}

const SimulatedDesktopState::Space*
SimulatedDesktopState::findSpace(std::int64_t managedSpaceID) const {
    for (const Space& space : spaces_) {
        if (space.description.managedSpaceID == managedSpaceID) {
            return &space;
        }
    }
    return nullptr;
}

std::uint64_t SimulatedDesktopState::newNode(Node node) {
    const std::uint64_t handle = nextNode_++;
    nodes_.emplace(handle, std::move(node));
    return handle;
}

const SimulatedDesktopState::Node*
SimulatedDesktopState::node(const AccessibilityElement& element) const {
    const auto found = nodes_.find(element.handle);
    return found == nodes_.end() ? nullptr : &found->second;
}

bool SimulatedDesktopState::answers(const Node& node) const {
    const auto application = applications_.find(node.pid);
    if (application == applications_.end() || !application->second.readable) {
        return false;
    }
    if (application->second.accessibilityLatency > messagingTimeout_) {
        record("readTimedOut", "application " + std::to_string(node.pid), "", false);
        return false;
    }
    return true;
}

void SimulatedDesktopState::notify(std::int32_t pid, std::uint64_t element, std::string_view name) {
    std::vector<std::uint64_t> ids;
    for (const auto& [id, observer] : notificationObservers_) {
        if (observer.pid == pid &&
            std::find(observer.names.begin(), observer.names.end(), name) != observer.names.end()) {
            ids.push_back(id);
        }
    }
    const auto application = applications_.find(pid);
    const bool windowState = name == accessibility_names::windowMiniaturized ||
                             name == accessibility_names::windowDeminiaturized;
    if (windowState && application != applications_.end() &&
        application->second.notificationLatency > Duration::zero()) {
        mainExecutor().schedule(application->second.notificationLatency,
                                [weak = weak_from_this(), ids, element, text = std::string(name)] {
                                    if (const auto held = weak.lock()) {
                                        held->deliver(ids, element, text);
                                    }
                                });
        return;
    }
    deliver(ids, element, name);
}

void SimulatedDesktopState::deliver(const std::vector<std::uint64_t>& observers,
                                    std::uint64_t element, std::string_view name) {
    for (const auto id : observers) {
        const auto found = notificationObservers_.find(id);
        if (found != notificationObservers_.end()) {
            const auto handler = found->second.handler;
            handler(AccessibilityElement{element}, name);
        }
    }
}

std::string SimulatedDesktopState::label(const AccessibilityElement& element) const {
    const Node* found = node(element);
    if (!found) {
        return "element " + std::to_string(element.handle);
    }
    switch (found->kind) {
    case NodeKind::application:
        return "application " + std::to_string(found->pid);
    case NodeKind::window:
        return windowLabel(found->window);
    case NodeKind::closeButton:
        return "close button of " + windowLabel(found->window);
    case NodeKind::generic:
        break;
    }
    return "element " + std::to_string(element.handle) + " (" + found->title + ")";
}

void SimulatedDesktopState::followActivation(std::int32_t pid) {
    if (!activationMovesToWindowDesktop_) {
        return;
    }
    std::optional<std::uint32_t> front = applications_.at(pid).focusedWindow;
    for (const auto& [number, window] : windows_) {
        if (!front && window.description.pid == pid) {
            front = number;
        }
    }
    if (!front) {
        return;
    }
    const auto& spaces = windows_.at(*front).description.spaces;
    if (!spaces.empty() && (!currentSpace_ || !contains(spaces, *currentSpace_)) &&
        findSpace(spaces.front())) {
        record("switchSpace", "space " + std::to_string(spaces.front()), "activation", true);
        makeSpaceCurrent(spaces.front());
    }
}

void SimulatedDesktopState::announce(WorkspaceEvent event) {
    observers_.callEach(event);
}

void SimulatedDesktopState::record(std::string verb, std::string target, std::string detail,
                                   bool accepted) const {
    actions_.push_back(
        SimulatedAction{std::move(verb), std::move(target), std::move(detail), accepted});
}

} // namespace vorlane::platform
