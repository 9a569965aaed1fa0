// The desktop's Spaces and the windows on each, as the item sources and the grouping chain read
// them.
#pragma once

#include "Platform/Lifetime/Disposable.h"
#include "Platform/Scheduling/Task.h"
#include "Sources/Windows/FullscreenWindow.h"
#include "Sources/Windows/WindowInfo.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

// Main thread only; nothing fails. Space identifiers are opaque texts compared for equality.
class SpaceService {
public:
    virtual ~SpaceService() = default;

    // The Space the bar treats as current: the target of a switch this service requested while
    // it is in flight, otherwise the active one; absent when it cannot be told.
    virtual std::optional<std::string> currentSpace() const = 0;
    // The Space the desktop reports active right now, whatever switch is in flight.
    virtual std::optional<std::string> currentPhysicalSpace() const = 0;
    // In the desktop's order; empty when none can be read.
    virtual std::vector<std::string> orderedSpaces() const = 0;
    // Returns once the switch is carried out or given up.
    virtual platform::Task<void> requestSwitch(std::string spaceID) = 0;
    // Calls `handler` on the main thread after every change of the current Space, until the
    // token is disposed.
    virtual std::shared_ptr<platform::Disposable> onSpaceChange(std::function<void()> handler) = 0;
    virtual std::vector<std::string> windowSpaces(std::uint32_t windowNumber) const = 0;
    virtual std::vector<WindowInfo> windows(const std::string& spaceID) const = 0;
    virtual std::vector<FullscreenWindow> fullscreenWindows() const = 0;
};

} // namespace vorlane
