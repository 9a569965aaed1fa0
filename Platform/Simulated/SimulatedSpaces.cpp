// The simulated desktop's Spaces: scripted desktops and full-screen Spaces, and the Space list.
#include "Platform/Simulated/SimulatedSpaces.h"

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

SimulatedSpaces::SimulatedSpaces(SimulatedDesktopState& state) : state_(state) {}

std::int64_t SimulatedSpaces::addDesktopSpace() {
    const std::int64_t id = state_.nextSpaceNumber();
    SimulatedSpaceDescription description;
    description.managedSpaceID = id;
    description.type = 0;
    description.id64 = static_cast<std::uint64_t>(id);
    state_.spaces_.push_back(Space{description});
    if (!state_.currentSpace_) {
        state_.currentSpace_ = id;
    }
    return id;
}

void SimulatedSpaces::addSpace(SimulatedSpaceDescription description) {
    state_.spaces_.push_back(Space{std::move(description)});
}

void SimulatedSpaces::setFullScreenWindowOnCurrentSpace(std::optional<std::uint32_t> number) {
    state_.fullScreenWindowOnCurrentSpace_ = number;
    if (state_.spaceChangesAnnounced_) {
        state_.announce(WorkspaceEvent{WorkspaceEventKind::activeSpaceChanged, std::nullopt});
    }
}

std::vector<std::int64_t> SimulatedSpaces::spaceWindows(const Space& space) const {
    std::vector<std::int64_t> numbers;
    if (space.description.managedSpaceID) {
        const std::int64_t id = *space.description.managedSpaceID;
        for (const auto& [number, window] : state_.windows_) {
            const bool member = window.fullscreenSpace ? window.fullscreenSpace == id
                                                       : contains(window.description.spaces, id);
            if (member) {
                numbers.push_back(number);
            }
        }
    }
    numbers.insert(numbers.end(), space.description.extraWindows.begin(),
                   space.description.extraWindows.end());
    return numbers;
}

SpaceEntry SimulatedSpaces::entryOf(const Space& space) const {
    SpaceEntry entry;
    entry.managedSpaceID = space.description.managedSpaceID;
    entry.type = space.description.type;
    entry.fullscreenWindowNumber = space.description.fullscreenWindowNumber;
    entry.ownerPID = space.description.ownerPID;
    entry.id64 = space.description.id64;
    entry.windows = spaceWindows(space);
    return entry;
}

std::optional<std::vector<DisplaySpaces>> SimulatedSpaces::managedDisplaySpaces() const {
    if (!state_.spaceListReadable_) {
        return std::nullopt;
    }
    int displays = state_.spaces_.empty() ? 0 : 1;
    for (const Space& space : state_.spaces_) {
        displays = std::max(displays, space.description.display + 1);
    }
    std::vector<DisplaySpaces> result(static_cast<std::size_t>(displays));
    for (int display = 0; display < displays; ++display) {
        DisplaySpaces& entry = result[static_cast<std::size_t>(display)];
        entry.spaces.emplace();
        for (const Space& space : state_.spaces_) {
            if (space.description.display != display) {
                continue;
            }
            entry.spaces->push_back(entryOf(space));
            const bool isCurrent =
                state_.currentSpace_ && space.description.managedSpaceID == state_.currentSpace_;
            if (isCurrent || (!entry.currentSpace && display != 0)) {
                entry.currentSpace = entryOf(space);
            }
        }
    }
    return result;
}

std::optional<std::vector<std::int64_t>>
SimulatedSpaces::windowsOnSpaces(const std::vector<std::uint64_t>& id64s) const {
    if (!state_.spaceWindowQueryAvailable_ || !state_.spaceListReadable_) {
        return std::nullopt;
    }
    std::vector<std::int64_t> numbers;
    for (const Space& space : state_.spaces_) {
        if (!space.description.id64 ||
            std::find(id64s.begin(), id64s.end(), *space.description.id64) == id64s.end()) {
            continue;
        }
        for (const auto number : spaceWindows(space)) {
            if (!contains(numbers, number)) {
                numbers.push_back(number);
            }
        }
    }
    return numbers;
}

std::optional<std::vector<std::int64_t>>
SimulatedSpaces::spacesOfWindows(const std::vector<std::uint32_t>& windowNumbers) const {
    if (!state_.spaceWindowQueryAvailable_ || !state_.spaceListReadable_) {
        return std::nullopt;
    }
    std::vector<std::int64_t> result;
    for (const Space& space : state_.spaces_) {
        if (!space.description.managedSpaceID) {
            continue;
        }
        for (const auto number : spaceWindows(space)) {
            const bool asked = std::find(windowNumbers.begin(), windowNumbers.end(), number) !=
                               windowNumbers.end();
            if (asked && !contains(result, *space.description.managedSpaceID)) {
                result.push_back(*space.description.managedSpaceID);
            }
        }
    }
    return result;
}

bool SimulatedSpaces::switchToSpace(std::int64_t managedSpaceID) {
    const bool known = state_.spaceSwitchAvailable_ && state_.findSpace(managedSpaceID) != nullptr;
    state_.record("switchSpace", "space " + std::to_string(managedSpaceID), "", known);
    if (known) {
        state_.makeSpaceCurrent(managedSpaceID);
    }
    return known;
}

void SimulatedSpaces::setCurrentSpace(std::int64_t managedSpaceID) {
    state_.makeSpaceCurrent(managedSpaceID);
}

} // namespace vorlane::platform
