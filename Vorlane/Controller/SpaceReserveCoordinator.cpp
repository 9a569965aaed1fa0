// The observer on the frontmost application and the reserve applied to its windows.
#include "Vorlane/Controller/SpaceReserveCoordinator.h"

#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/MainThread.h"

#include <stdexcept>

namespace vorlane {
namespace {

const char* truth(bool value) {
    return value ? "true" : "false";
}

} // namespace

HostedSpaceReserver::HostedSpaceReserver(std::shared_ptr<SpaceReserver> reserver)
    : reserver_(std::move(reserver)) {}

std::optional<platform::AccessibilityElement> HostedSpaceReserver::copyFocusedElement() {
    return reserver_->copyFocusedElement();
}

bool HostedSpaceReserver::isUserIntentional(std::uint32_t windowID) const {
    return reserver_->isUserIntentional(windowID);
}

void HostedSpaceReserver::markUserIntentional(std::uint32_t windowID) {
    reserver_->markUserIntentional(windowID);
}

void HostedSpaceReserver::clearUserIntentional(std::uint32_t windowID) {
    reserver_->clearUserIntentional(windowID);
}

bool HostedSpaceReserver::reserve(const platform::AccessibilityElement& element,
                                  std::uint32_t windowID, bool buttonDown, const DockEdge& edge,
                                  const platform::Rect& zone, bool respectsDeliberateDrag) {
    return reserver_->reserve(element, windowID, buttonDown, edge, zone, respectsDeliberateDrag);
}

std::shared_ptr<SpaceReserveCoordinator>
SpaceReserveCoordinator::create(Collaborators collaborators) {
    // ownPID is not checked and keeps its default of 0 when unset. The executor is a plain pointer
    // the coordinator does not own, so it has to outlive the coordinator, which schedules its
    // retries on it.
    if (!collaborators.reserver || !collaborators.workspace || !collaborators.accessibility ||
        !collaborators.buttonDown || !collaborators.executor) {
        throw std::invalid_argument("SpaceReserveCoordinator: a collaborator is missing");
    }
    // The constructor is private, so std::make_shared cannot reach it. Ownership by a shared_ptr
    // from the start is what lets weak_from_this() give the observer and the retry a usable weak
    // reference.
    return std::shared_ptr<SpaceReserveCoordinator>(
        new SpaceReserveCoordinator(std::move(collaborators)));
}

SpaceReserveCoordinator::SpaceReserveCoordinator(Collaborators collaborators)
    : collaborators_(std::move(collaborators)) {}

SpaceReserveCoordinator::~SpaceReserveCoordinator() {
    retry_.cancel();
    if (observer_) {
        observer_->dispose();
    }
}

// Moves the single observer to whichever application is frontmost now. With no frontmost
// application the present observer stays; when the program itself is in front the observer is
// dropped, and an application already observed is left as it is, so repeated calls cost nothing.
void SpaceReserveCoordinator::subscribeToFrontmost() {
    platform::assertMainThread("SpaceReserveCoordinator.subscribeToFrontmost");
    const auto frontmost = collaborators_.workspace->frontmostApplication();
    if (!frontmost) {
        return;
    }
    const std::int32_t pid = frontmost->pid;
    if (pid == collaborators_.ownPID) {
        unsubscribe();
        return;
    }
    if (observedPID_ == pid && observer_) {
        return;
    }
    // The failure count belongs to the application in subscribeRetryPID. Another application
    // starts again from zero, while a retry for the same one keeps counting towards the budget.
    if (subscribeRetryPID != pid) {
        subscribeRetryPID = pid;
        subscribeFailureCount = 0;
    }
    // The previous observer and any pending retry go before the new attempt, so a failed attempt
    // leaves nothing observed rather than the application that is no longer in front.
    unsubscribe();
    const std::weak_ptr<SpaceReserveCoordinator> weak = weak_from_this();
    auto observer = collaborators_.accessibility->observeNotifications(
        pid, {std::string(resizeNotification), std::string(moveNotification)},
        [weak](const platform::AccessibilityElement& element, std::string_view notification) {
            platform::assertMainThread("SpaceReserveCoordinator.observer");
            if (auto self = weak.lock()) {
                self->windowChanged(element, notification);
            }
        });
    if (!observer) {
        // Once per application until it can be observed: its retries, and its next activations
        // after the budget is spent, fail the same way and tell nothing new.
        if (failingPIDs_.insert(pid).second) {
            platform::debugLog([&] {
                return "reserve observer create failed for pid " + std::to_string(pid) +
                       ": the application cannot be observed (it does not answer, or "
                       "the desktop posts no window notifications); retrying";
            });
        }
        scheduleSubscribeRetry(pid);
        return;
    }
    // Once an application can be observed, its failure and its spent budget are forgotten, so a
    // later failure of the same pid is logged again.
    failingPIDs_.erase(pid);
    exhaustedPIDs_.erase(pid);
    observer_ = std::move(observer);
    observedPID_ = pid;
    subscribeFailureCount = 0;
    platform::debugLog([&] { return "reserve observer registered on pid " + std::to_string(pid); });
}

// Can be called at any time, also with nothing observed. It leaves subscribeRetryPID and the
// failure count alone: subscribeToFrontmost calls it before each attempt, and a reset here would
// refill the budget every time, so the retries would never end.
void SpaceReserveCoordinator::unsubscribe() {
    retry_.cancel();
    if (observer_) {
        observer_->dispose();
        observer_.reset();
    }
    observedPID_.reset();
}

// Counts the failure first, then compares. With a budget of 3, failures one to three each schedule
// another attempt 500 ms later, and the fourth gives up: four attempts over about a second and a
// half. A later activation of the same application still tries once, but its failure schedules
// nothing.
void SpaceReserveCoordinator::scheduleSubscribeRetry(std::int32_t pid) {
    ++subscribeFailureCount;
    if (subscribeFailureCount > retryBudget) {
        if (exhaustedPIDs_.insert(pid).second) {
            platform::debugLog([&] {
                return "reserve observer subscribe retry budget exhausted for pid " +
                       std::to_string(pid);
            });
        }
        return;
    }
    const std::weak_ptr<SpaceReserveCoordinator> weak = weak_from_this();
    retry_ = collaborators_.executor->schedule(retryDelay, [weak, pid] {
        auto self = weak.lock();
        // The state may have changed during the delay. The retry is void when the coordinator is
        // gone or disabled, when another application has been tried since, or when an observer is
        // in place. The call below asks for the frontmost application afresh instead of relying on
        // the pid.
        if (!self || !self->enabled || self->subscribeRetryPID != pid || self->observer_) {
            return;
        }
        self->subscribeToFrontmost();
    });
}

// A number of zero is treated like a missing one. The reserver keeps its marks by window number,
// so callers skip a window without one.
std::optional<std::uint32_t>
SpaceReserveCoordinator::windowID(const platform::AccessibilityElement& window) const {
    const auto number = collaborators_.accessibility->windowNumber(window);
    if (!number || *number == 0) {
        return std::nullopt;
    }
    return number;
}

void SpaceReserveCoordinator::windowChanged(const platform::AccessibilityElement& window,
                                            std::string_view notification) {
    if (!enabled || !currentZone) {
        return;
    }
    const auto id = windowID(window);
    if (!id) {
        return;
    }
    // The button is read once, so the mark and the reserve call below agree on it. The mark is
    // updated before the reserve, and the latest change decides: a window dragged by hand and
    // later moved with no button down loses its mark.
    const bool buttonDown = collaborators_.buttonDown();
    if (buttonDown) {
        collaborators_.reserver->markUserIntentional(*id);
    } else {
        collaborators_.reserver->clearUserIntentional(*id);
    }
    const bool clamped = collaborators_.reserver->reserve(window, *id, buttonDown, currentEdge,
                                                          *currentZone, respectsDeliberateDrag);
    platform::debugLog([&] {
        return std::string(notification == moveNotification ? "reserve move: id "
                                                            : "reserve resize: id ") +
               std::to_string(*id) + " buttonDown " + truth(buttonDown) + " clamped " +
               truth(clamped);
    });
}

void SpaceReserveCoordinator::reserveFrontmostWindow() {
    platform::assertMainThread("SpaceReserveCoordinator.reserveFrontmostWindow");
    if (!enabled || !currentZone) {
        return;
    }
    const auto focused = collaborators_.reserver->copyFocusedElement();
    if (!focused) {
        return;
    }
    const auto id = windowID(*focused);
    if (!id) {
        return;
    }
    // Spends the mark: a window the user dragged into the zone survives the first application of
    // the reserve, and the next one handles it like any other unless it was dragged again in
    // between. With respectsDeliberateDrag off the mark is neither read nor cleared here.
    if (respectsDeliberateDrag && collaborators_.reserver->isUserIntentional(*id)) {
        collaborators_.reserver->clearUserIntentional(*id);
        platform::debugLog([&] {
            return "reserve activation: id " + std::to_string(*id) +
                   " is user-intentional, honored once and mark cleared";
        });
        return;
    }
    const bool buttonDown = collaborators_.buttonDown();
    const bool clamped = collaborators_.reserver->reserve(*focused, *id, buttonDown, currentEdge,
                                                          *currentZone, respectsDeliberateDrag);
    platform::debugLog([&] {
        return "reserve activation: id " + std::to_string(*id) + " buttonDown " +
               truth(buttonDown) + " clamped " + truth(clamped);
    });
}

} // namespace vorlane
