// The simulated desktop's windows: scripted windows and the window list read from them.
#include "Platform/Simulated/SimulatedWindows.h"

#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/Task.h"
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

SimulatedWindows::SimulatedWindows(SimulatedDesktopState& state, SimulatedWorkspace& workspace)
    : state_(state), workspacePart_(workspace) {}

std::uint32_t SimulatedWindows::addWindow(SimulatedWindowDescription description) {
    if (state_.applications_.find(description.pid) == state_.applications_.end()) {
        throw std::invalid_argument("SimulatedDesktop: no application with that pid");
    }
    std::uint32_t number = 0;
    if (description.number) {
        number = *description.number;
        if (number == 0 || state_.windows_.count(number) != 0) {
            throw std::invalid_argument("SimulatedDesktop: that window number is taken");
        }
    } else {
        number = state_.windows_.empty() ? 1 : state_.windows_.rbegin()->first + 1;
    }
    if (description.spaces.empty() && state_.currentSpace_) {
        if (const Space* current = state_.findSpace(*state_.currentSpace_);
            current && state_.isDesktop(*current)) {
            description.spaces.push_back(*state_.currentSpace_);
        }
    }
    Window window;
    window.number = number;
    window.firstSeenOrder = state_.nextFirstSeenOrder_++;
    window.picture = SimulatedWindowCapture::drawnPicture(64, 48);
    Node node;
    node.kind = NodeKind::window;
    node.pid = description.pid;
    node.window = number;
    node.role = "AXWindow";
    window.element = state_.newNode(std::move(node));
    Node closeButton;
    closeButton.kind = NodeKind::closeButton;
    closeButton.pid = description.pid;
    closeButton.window = number;
    closeButton.role = "AXButton";
    window.closeButton = state_.newNode(std::move(closeButton));
    window.description = std::move(description);
    window.description.number = number;
    state_.windows_.emplace(number, std::move(window));
    return number;
}

void SimulatedWindows::removeWindow(std::uint32_t number) {
    Window& removed = state_.window(number);
    // Told while the element still names its window, as a live tree does.
    state_.notify(removed.description.pid, removed.element, accessibility_names::elementDestroyed);
    state_.dropFullScreenSpace(removed);
    state_.nodes_.erase(removed.element);
    state_.nodes_.erase(removed.closeButton);
    for (auto& [pid, application] : state_.applications_) {
        if (application.focusedWindow == number) {
            application.focusedWindow.reset();
        }
    }
    state_.windows_.erase(number);
}

void SimulatedWindows::setTitle(std::uint32_t number, std::string title) {
    state_.window(number).description.title = std::move(title);
}

void SimulatedWindows::setBounds(std::uint32_t number, Rect bounds) {
    state_.window(number).description.bounds = bounds;
}

void SimulatedWindows::setSubrole(std::uint32_t number, std::optional<std::string> subrole) {
    state_.window(number).description.subrole = std::move(subrole);
}

void SimulatedWindows::setSharingState(std::uint32_t number, std::int64_t sharingState) {
    state_.window(number).description.sharingState = sharingState;
}

void SimulatedWindows::setMinimized(std::uint32_t number, bool minimized) {
    Window& changed = state_.window(number);
    if (changed.minimized == minimized) {
        return;
    }
    changed.minimized = minimized;
    state_.notify(changed.description.pid, changed.element,
                  minimized ? accessibility_names::windowMiniaturized
                            : accessibility_names::windowDeminiaturized);
}

void SimulatedWindows::setSpaces(std::uint32_t number, std::vector<std::int64_t> spaces) {
    state_.window(number).description.spaces = std::move(spaces);
}

void SimulatedWindows::focusWindow(std::uint32_t number) {
    const Window& focused = state_.window(number);
    state_.applications_.at(focused.description.pid).focusedWindow = number;
    if (state_.frontmost_ != focused.description.pid) {
        workspacePart_.activateApplication(focused.description.pid);
    }
}

std::int64_t SimulatedWindows::setFullScreen(std::uint32_t number, bool fullScreen) {
    Window& target = state_.window(number);
    if (!fullScreen) {
        state_.dropFullScreenSpace(target);
        return 0;
    }
    if (target.fullscreenSpace) {
        return *target.fullscreenSpace;
    }
    const std::int64_t id = state_.nextSpaceNumber();
    SimulatedSpaceDescription description;
    description.managedSpaceID = id;
    description.type = 4;
    description.fullscreenWindowNumber = number;
    description.ownerPID = target.description.pid;
    description.id64 = static_cast<std::uint64_t>(id);
    auto at = state_.spaces_.end();
    if (state_.currentSpace_) {
        at = std::find_if(state_.spaces_.begin(), state_.spaces_.end(), [&](const Space& space) {
            return space.description.managedSpaceID == state_.currentSpace_;
        });
        if (at != state_.spaces_.end()) {
            ++at;
        }
    }
    state_.spaces_.insert(at, Space{description});
    target.fullscreenSpace = id;
    state_.makeSpaceCurrent(id);
    return id;
}

void SimulatedWindows::addRawWindowListEntry(WindowListEntry entry) {
    state_.rawEntries_.push_back(std::move(entry));
}

std::optional<std::vector<WindowListEntry>>
SimulatedWindows::windowList(WindowListScope scope) const {
    const std::size_t read = ++state_.windowListReads_;
    if (!state_.windowListReadable_) {
        return std::nullopt;
    }
    std::vector<WindowListEntry> entries;
    entries.reserve(state_.windows_.size() + state_.rawEntries_.size());
    for (const auto& [number, window] : state_.windows_) {
        const bool onScreen = state_.isOnScreen(window);
        if (scope == WindowListScope::onScreen && !onScreen) {
            continue;
        }
        const auto& gaps = window.description.absentFromListReads;
        if (std::find(gaps.begin(), gaps.end(), read) != gaps.end()) {
            continue;
        }
        WindowListEntry entry;
        entry.layer = window.description.layer;
        entry.number = number;
        entry.ownerPID = window.description.pid;
        if (!window.description.title.empty()) {
            entry.name = window.description.title;
        }
        entry.bounds = window.description.bounds;
        entry.onScreen = onScreen;
        entry.sharingState = window.description.sharingState;
        entry.firstSeenOrder = window.firstSeenOrder;
        entries.push_back(std::move(entry));
    }
    for (const WindowListEntry& raw : state_.rawEntries_) {
        if (scope == WindowListScope::onScreen && raw.onScreen != true) {
            continue;
        }
        entries.push_back(raw);
    }
    return entries;
}

} // namespace vorlane::platform
