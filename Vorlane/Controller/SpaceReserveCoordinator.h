// Keeps other applications' windows out of the strip the bar reserves: an observer on the
// frontmost application reports each resize and move of its windows (a desktop that tells only
// resizes leaves moves to the next application of the reserve), and each reported window, and
// the focused window whenever the reserve is applied, is handed to the reserver, which trims a
// window out of the zone. A window changed while a mouse button is down was placed by the user
// on purpose and is left alone once when deliberate drags are respected.
#pragma once

#include "Engine/Geometry/SpaceReserver.h"
#include "Engine/Layout/DockEdge.h"
#include "Platform/Desktop/Accessibility.h"
#include "Platform/Desktop/Workspace.h"
#include "Platform/Scheduling/Executor.h"
#include "Vorlane/Controller/ShellFacingPorts.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>

namespace vorlane {

// Decides whether a window intrudes into the reserved zone and trims it when it does.
class SpaceReserving {
public:
    virtual ~SpaceReserving() = default;
    // The focused window of the focused application (or its focused element when it has no
    // focused window); absent without a focused application.
    virtual std::optional<platform::AccessibilityElement> copyFocusedElement() = 0;
    virtual bool isUserIntentional(std::uint32_t windowID) const = 0;
    virtual void markUserIntentional(std::uint32_t windowID) = 0;
    virtual void clearUserIntentional(std::uint32_t windowID) = 0;
    // Whether the window was trimmed out of the zone.
    virtual bool reserve(const platform::AccessibilityElement& element, std::uint32_t windowID,
                         bool buttonDown, const DockEdge& edge, const platform::Rect& zone,
                         bool respectsDeliberateDrag) = 0;
};

// The space reserver behind the coordinator's port.
class HostedSpaceReserver final : public SpaceReserving {
public:
    explicit HostedSpaceReserver(std::shared_ptr<SpaceReserver> reserver);
    std::optional<platform::AccessibilityElement> copyFocusedElement() override;
    bool isUserIntentional(std::uint32_t windowID) const override;
    void markUserIntentional(std::uint32_t windowID) override;
    void clearUserIntentional(std::uint32_t windowID) override;
    bool reserve(const platform::AccessibilityElement& element, std::uint32_t windowID,
                 bool buttonDown, const DockEdge& edge, const platform::Rect& zone,
                 bool respectsDeliberateDrag) override;

private:
    std::shared_ptr<SpaceReserver> reserver_;
};

// Main thread only. The delegate writes the configuration fields of its port, then subscribes
// and applies, or unsubscribes.
class SpaceReserveCoordinator final : public shell::ReserveCoordinatorPort,
                                      public std::enable_shared_from_this<SpaceReserveCoordinator> {
public:
    static constexpr platform::Duration retryDelay = std::chrono::milliseconds(500);
    static constexpr int retryBudget = 3;
    static constexpr std::string_view resizeNotification =
        platform::accessibility_names::windowResized;
    static constexpr std::string_view moveNotification = platform::accessibility_names::windowMoved;

    struct Collaborators {
        std::shared_ptr<SpaceReserving> reserver;
        std::shared_ptr<platform::Workspace> workspace;
        std::shared_ptr<platform::Accessibility> accessibility;
        // Whether any mouse button is pressed now.
        std::function<bool()> buttonDown;
        std::int32_t ownPID = 0;
        platform::Executor* executor = nullptr;
    };

    // Throws std::invalid_argument when a collaborator is missing.
    static std::shared_ptr<SpaceReserveCoordinator> create(Collaborators collaborators);
    ~SpaceReserveCoordinator() override;

    void subscribeToFrontmost() override;
    void reserveFrontmostWindow() override;
    void unsubscribe() override;

    std::optional<std::int32_t> observedPID() const { return observedPID_; }
    bool isObserving() const { return observer_ != nullptr; }
    bool hasPendingRetry() const { return retry_.isPending(); }

private:
    explicit SpaceReserveCoordinator(Collaborators collaborators);

    // `notification` is the resize or the move.
    void windowChanged(const platform::AccessibilityElement& window, std::string_view notification);
    void scheduleSubscribeRetry(std::int32_t pid);
    std::optional<std::uint32_t> windowID(const platform::AccessibilityElement& window) const;

    Collaborators collaborators_;
    std::shared_ptr<platform::Disposable> observer_;
    std::optional<std::int32_t> observedPID_;
    platform::ScheduledWork retry_;
    // The applications whose failure, and whose spent retry budget, the debug log already told.
    std::set<std::int32_t> failingPIDs_;
    std::set<std::int32_t> exhaustedPIDs_;
};

} // namespace vorlane
