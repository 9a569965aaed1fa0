// Observing applications' minimize notifications and keeping the marks per process.
#include "Hosting/Services/MinimizedWindowLedger.h"

#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"

#include <chrono>
#include <utility>

namespace vorlane {

namespace MinimizedWindowObservation {

std::vector<std::string> subscribedNotifications() {
    return {std::string(minimizedNotification), std::string(deminimizedNotification),
            std::string(destroyedNotification)};
}

bool observes(bool isOwnProcess, bool isBackgroundOnly) {
    return !isOwnProcess && !isBackgroundOnly;
}

Update update(std::string_view notification) {
    if (notification == minimizedNotification) {
        return Update::marked;
    }
    if (notification == deminimizedNotification || notification == destroyedNotification) {
        return Update::cleared;
    }
    return Update::ignored;
}

} // namespace MinimizedWindowObservation

std::shared_ptr<MinimizedWindowLedger>
MinimizedWindowLedger::create(platform::DesktopServices desktop, std::int32_t ownPID) {
    return std::shared_ptr<MinimizedWindowLedger>(
        new MinimizedWindowLedger(std::move(desktop), ownPID));
}

MinimizedWindowLedger::MinimizedWindowLedger(platform::DesktopServices desktop, std::int32_t ownPID)
    : desktop_(std::move(desktop)), ownPID_(ownPID) {}

MinimizedWindowLedger::~MinimizedWindowLedger() {
    stop();
}

void MinimizedWindowLedger::start() {
    platform::assertMainThread("MinimizedWindowLedger.start");
    if (running_) {
        return;
    }
    running_ = true;
    std::weak_ptr<MinimizedWindowLedger> weak = weak_from_this();
    workspaceToken_ = desktop_.workspace->observe([weak](const platform::WorkspaceEvent& event) {
        const auto ledger = weak.lock();
        if (!ledger || !ledger->running_ || !event.application) {
            return;
        }
        if (event.kind == platform::WorkspaceEventKind::launched) {
            if (platform::plantedFault("minimized-ledger-ignores-launches")) {
                return;
            }
            ledger->observe(*event.application);
        } else if (event.kind == platform::WorkspaceEventKind::terminated) {
            ledger->forget(event.application->pid);
        }
    });
    for (const auto& application : desktop_.workspace->runningApplications()) {
        observe(application);
    }
}

void MinimizedWindowLedger::stop() {
    if (!running_) {
        return;
    }
    platform::assertMainThread("MinimizedWindowLedger.stop");
    running_ = false;
    for (auto& [pid, registration] : registrations_) {
        registration.token->dispose();
    }
    registrations_.clear();
    if (workspaceToken_) {
        workspaceToken_->dispose();
        workspaceToken_.reset();
    }
}

bool MinimizedWindowLedger::isMinimized(std::string_view ownerBundleID,
                                        std::uint32_t windowNumber) const {
    for (const auto& [pid, registration] : registrations_) {
        if (registration.bundleID == ownerBundleID &&
            registration.minimized.count(windowNumber) != 0) {
            return true;
        }
    }
    return false;
}

std::size_t MinimizedWindowLedger::count() const {
    std::size_t total = 0;
    for (const auto& [pid, registration] : registrations_) {
        total += registration.minimized.size();
    }
    return total;
}

void MinimizedWindowLedger::observe(const platform::RunningApplication& application) {
    const bool backgroundOnly =
        application.activationPolicy == platform::ActivationPolicy::prohibited;
    if (!MinimizedWindowObservation::observes(application.pid == ownPID_, backgroundOnly) ||
        registrations_.count(application.pid) != 0) {
        return;
    }
    std::weak_ptr<MinimizedWindowLedger> weak = weak_from_this();
    const std::int32_t pid = application.pid;
    auto token = desktop_.accessibility->observeNotifications(
        pid, MinimizedWindowObservation::subscribedNotifications(),
        [weak, pid](const platform::AccessibilityElement& element, std::string_view name) {
            if (const auto ledger = weak.lock()) {
                ledger->handle(pid, element, name);
            }
        });
    if (!token) {
        // Tried again when the application launches again, or the ledger restarts.
        return;
    }
    registrations_.emplace(pid, Registration{std::move(token), application.bundleID, {}});
    seed(pid);
}

void MinimizedWindowLedger::seed(std::int32_t pid) {
    namespace ax = platform::accessibility_names;
    Registration& registration = registrations_.at(pid);
    if (!registration.bundleID) {
        return;
    }
    auto& accessibility = *desktop_.accessibility;
    if (!timeoutSet_) {
        timeoutSet_ = true;
        accessibility.setMessagingTimeout(std::chrono::milliseconds(500));
    }
    const auto windows =
        accessibility.attribute(accessibility.applicationElement(pid), ax::windows);
    if (!windows ||
        !std::holds_alternative<std::vector<platform::AccessibilityElement>>(*windows)) {
        return;
    }
    bool inserted = false;
    for (const auto& window : std::get<std::vector<platform::AccessibilityElement>>(*windows)) {
        const auto minimized = accessibility.attribute(window, ax::minimized);
        if (!minimized || !std::holds_alternative<bool>(*minimized) ||
            !std::get<bool>(*minimized)) {
            continue;
        }
        const auto number = accessibility.windowNumber(window);
        if (number && *number != 0) {
            inserted = registration.minimized.insert(*number).second || inserted;
        }
    }
    if (inserted) {
        changed();
    }
}

void MinimizedWindowLedger::handle(std::int32_t pid, const platform::AccessibilityElement& element,
                                   std::string_view notification) {
    const auto update = MinimizedWindowObservation::update(notification);
    const auto found = registrations_.find(pid);
    if (update == MinimizedWindowObservation::Update::ignored || found == registrations_.end() ||
        !found->second.bundleID) {
        return;
    }
    const auto number = desktop_.accessibility->windowNumber(element);
    if (!number || *number == 0) {
        return;
    }
    auto& registration = found->second;
    if (notification == MinimizedWindowObservation::destroyedNotification) {
        registration.marksWentWithWindows =
            registration.minimized.erase(*number) != 0 || registration.marksWentWithWindows;
        return;
    }
    const bool didChange = update == MinimizedWindowObservation::Update::marked
                               ? registration.minimized.insert(*number).second
                               : registration.minimized.erase(*number) != 0;
    if (didChange) {
        registration.marksWentWithWindows = false;
        changed();
    }
}

void MinimizedWindowLedger::forget(std::int32_t pid) {
    const auto found = registrations_.find(pid);
    if (found == registrations_.end()) {
        return;
    }
    const bool hadMarks = !found->second.minimized.empty() || found->second.marksWentWithWindows;
    found->second.token->dispose();
    registrations_.erase(found);
    if (hadMarks) {
        changed();
    }
}

void MinimizedWindowLedger::changed() {
    if (onChange) {
        const auto handler = onChange;
        handler();
    }
}

} // namespace vorlane
