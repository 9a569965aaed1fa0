// Which windows are minimized. The window list does not say; each application's element tree
// does, through its minimize and deminimize notifications. The ledger observes every
// application that shows windows, seeds itself from their current windows, and forgets a
// process's marks when it quits and a window's mark when the window goes, so a second instance
// of an application keeps its own marks and a reused window number starts unmarked.
#pragma once

#include "Platform/Desktop/DesktopServices.h"
#include "Platform/Lifetime/Disposable.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

// The ledger's vocabulary: which processes it observes and what a notification means.
namespace MinimizedWindowObservation {

inline constexpr std::string_view minimizedNotification = "AXWindowMiniaturized";
inline constexpr std::string_view deminimizedNotification = "AXWindowDeminiaturized";
// Posted when a window goes away: its mark goes with it.
inline constexpr std::string_view destroyedNotification = "AXUIElementDestroyed";

enum class Update { marked, cleared, ignored };

std::vector<std::string> subscribedNotifications();
// True unless the process is this program's own or the application is background-only.
bool observes(bool isOwnProcess, bool isBackgroundOnly);
Update update(std::string_view notification);

} // namespace MinimizedWindowObservation

// Main thread only; nothing fails. Made through create(): its observations hold it weakly.
class MinimizedWindowLedger final : public std::enable_shared_from_this<MinimizedWindowLedger> {
public:
    static constexpr double messagingTimeoutSeconds = 0.5;

    // `ownPID` is this program's process, never observed.
    static std::shared_ptr<MinimizedWindowLedger> create(platform::DesktopServices desktop,
                                                         std::int32_t ownPID);
    ~MinimizedWindowLedger();
    MinimizedWindowLedger(const MinimizedWindowLedger&) = delete;
    MinimizedWindowLedger& operator=(const MinimizedWindowLedger&) = delete;

    // Called after every change of the marks made by a notification, a seeding or a quit. A
    // window that goes takes its mark without a call of its own (no window still there changed,
    // and the window list tells its going): an application that quits, closing its windows one
    // by one, is one change however many of them were minimized.
    std::function<void()> onChange;

    // Observes the workspace's launches and quits and every running application; does nothing
    // when running.
    void start();
    // Ends every observation and forgets every mark; does not call onChange.
    void stop();
    bool isRunning() const { return running_; }

    bool isMinimized(std::string_view ownerBundleID, std::uint32_t windowNumber) const;
    std::size_t count() const;
    std::size_t observedProcessCount() const { return registrations_.size(); }

private:
    MinimizedWindowLedger(platform::DesktopServices desktop, std::int32_t ownPID);

    struct Registration {
        std::shared_ptr<platform::Disposable> token;
        std::optional<std::string> bundleID;
        // The minimized windows of this process.
        std::set<std::uint32_t> minimized;
        // Whether a window that went took its mark since the process's last told change.
        bool marksWentWithWindows = false;
    };

    void observe(const platform::RunningApplication& application);
    void seed(std::int32_t pid);
    void handle(std::int32_t pid, const platform::AccessibilityElement& element,
                std::string_view notification);
    void forget(std::int32_t pid);
    void changed();

    platform::DesktopServices desktop_;
    std::int32_t ownPID_;
    std::map<std::int32_t, Registration> registrations_;
    std::shared_ptr<platform::Disposable> workspaceToken_;
    bool running_ = false;
    bool timeoutSet_ = false;
};

} // namespace vorlane
