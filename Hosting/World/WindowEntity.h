// One window as the world model holds it, and what one refresh observes of a window.
#pragma once

#include "Hosting/World/WindowIdentityKey.h"
#include "Hosting/World/WindowQuality.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/Scheduling/Clock.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace vorlane {

// What one window-list entry yields.
struct CGWindowObservation {
    WindowIdentityKey identity;
    std::int32_t ownerPID = 0;
    // Empty when the window has no name.
    std::string title;
    // Window-server coordinates (origin top left of the main display).
    platform::Rect bounds;
    bool onScreen = false;
    // 0 none, 1 read-only, 2 read-write.
    std::uint32_t sharingState = 0;
    // When the desktop first saw the window, smaller for older; none when it cannot tell.
    std::optional<std::uint64_t> firstSeenOrder;

    bool operator==(const CGWindowObservation&) const = default;
};

struct WindowEntity {
    WindowIdentityKey identity;
    std::int32_t ownerPID = 0;
    std::string title;
    platform::Rect bounds;
    // The desktop Spaces holding the window; empty when no Space information is available.
    std::set<std::string> spaceMembership;
    bool onScreen = false;
    std::uint32_t sharingState = 0;
    // When the desktop first saw the window, smaller for older; none when it cannot tell.
    std::optional<std::uint64_t> firstSeenOrder;
    platform::WallInstant lastSeen;
    // Consecutive refreshes that did not observe it (0 or 1).
    std::int64_t absentTicks = 0;
    WindowQuality quality = WindowQuality::unverified;
    std::optional<platform::WallInstant> qualityLearnedAt;
    // A capture pass gave the window a definite verdict.
    bool captureVerified = false;
    // The last definite verdict was phantom.
    bool captureBlank = false;
    // The last refresh at which it was the frontmost application's focused window.
    std::optional<platform::WallInstant> lastActiveAt;

    bool operator==(const WindowEntity&) const = default;
};

// Fails exactly for an untitled, unshareable sliver: empty title, width or height at most one
// point, and sharing state 0.
bool isPlausibleResidual(const std::string& title, std::uint32_t sharingState,
                         const platform::Rect& bounds);

// The admission ladder: standard windows are admitted, non-standard ones never; an ungraded one
// unless a capture found it blank or it is an implausible residual.
bool isAdmitted(const WindowEntity& entity);

} // namespace vorlane
