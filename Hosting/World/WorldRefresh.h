// Keeps the world model current: a tick re-reads the window list, the desktops' windows, the
// full-screen Spaces and the focused window, and tells its owner when the active window changed,
// or the set of admitted windows or the desktops that hold them. Where the window server tells of
// its changes, a tick follows each burst of them on the next turn and nothing is polled; elsewhere
// a tick comes every 125 ms. On edges (start-up, an activation, a Space change) an element-tree
// walk grades the windows on screen, and a capture pass then tells real windows from phantom ones
// among those the walk left ungraded.
#pragma once

#include "Hosting/World/FullscreenHomeLedger.h"
#include "Hosting/World/SpaceEnumeration.h"
#include "Hosting/World/WindowEnumeration.h"
#include "Hosting/World/WindowIdentityKey.h"
#include "Hosting/World/WorldModel.h"
#include "Platform/Desktop/DesktopServices.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/Scheduling/TaskHandle.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vorlane {

// What the refresher reads and acts through.
struct WorldRefreshServices {
    platform::DesktopServices desktop;
    std::shared_ptr<WindowEnumeration> windows;
    std::shared_ptr<SpaceEnumeration> spaces;
};

// Main thread only; nothing fails. Made through create(): its loop and capture passes hold it
// weakly, so releasing it ends both.
class WorldRefresh final : public std::enable_shared_from_this<WorldRefresh> {
public:
    // The pause after each polled tick, measured from the tick's end: ticks never overlap.
    static constexpr platform::Duration tickPause = std::chrono::milliseconds(125);
    static constexpr std::size_t captureCandidateLimit = 32;
    static constexpr std::int64_t homeLedgerCapacity = 256;
    // A capture is phantom when it is almost entirely transparent and flat.
    static constexpr double phantomOpaqueFraction = 0.15;
    static constexpr double phantomLumaVariance = 50.0;

    static std::shared_ptr<WorldRefresh> create(std::shared_ptr<WorldModel> model,
                                                WorldRefreshServices services,
                                                platform::Executor& executor);
    // Cancels the loop and the capture pass.
    ~WorldRefresh();
    WorldRefresh(const WorldRefresh&) = delete;
    WorldRefresh& operator=(const WorldRefresh&) = delete;

    const std::shared_ptr<WorldModel>& model() const { return model_; }

    // Fired by a capture pass that changed the admitted set.
    std::function<void()> onCaptureRosterChanged;
    // Fired by a tick that changed the admitted set, or moved an admitted window to other
    // desktops (never by the first tick): either changes which desktop's items show it.
    std::function<void()> onRosterChanged;
    // Fired by a tick that changed the title of a window admitted in both ticks, when it fires
    // no roster change.
    std::function<void()> onTitleChanged;
    // Fired by a tick whose focused window differs from the previous tick's, or is gone; not
    // when one shows up after none.
    std::function<void()> onActiveWindowChanged;

    // Starts the loop (its first tick on the executor's next turn) unless one runs: ticks on
    // the window server's changes where it tells of them, else the polling loop.
    void start();
    // Ends the loop and the capture pass; callable when nothing runs.
    void stop();
    bool isRunning() const;

    // One tick at the given date, synchronous.
    void refreshTick(platform::WallInstant now);
    // Grades the windows on screen through their owners' element trees, then schedules a
    // capture pass over what is left ungraded.
    void noteEdge(platform::WallInstant now);
    // One capture pass in the caller's task, folded into the model; whether the admitted set
    // changed. Fires no callback.
    platform::Task<bool> verifyResidualNow();

    bool isCapturePassRunning() const;
    const FullscreenHomeLedger& homeLedger() const { return homeLedger_; }

private:
    WorldRefresh(std::shared_ptr<WorldModel> model, WorldRefreshServices services,
                 platform::Executor& executor);

    using Verdicts = std::unordered_map<WindowIdentityKey, CaptureVerdict>;

    std::vector<CGWindowObservation> observeWindows() const;
    std::vector<FullscreenWindow> resolveFullscreen(
        const std::vector<SpaceEntrySummary>& summaries,
        const std::unordered_map<std::string, std::vector<std::uint32_t>>& desktopWindows,
        const std::unordered_map<std::uint32_t, std::string>& titles);
    void scheduleCaptureVerify();
    // Queues one tick on the executor's next turn unless one is queued.
    void queueTick();
    // Whether a window the last tick missed is still in the model: the next look removes it or
    // keeps it, so a told refresher takes that look at once.
    bool holdsMissedWindow() const;

    static platform::Task<void> runLoop(std::weak_ptr<WorldRefresh> refresher,
                                        platform::Executor* executor);
    static platform::Task<void> runCapturePass(std::weak_ptr<WorldRefresh> refresher,
                                               std::shared_ptr<platform::WindowCapture> capture,
                                               platform::Executor* executor,
                                               std::vector<WindowEntity> candidates,
                                               platform::MonotonicInstant scheduledAt);
    static platform::Task<bool> runResidualVerification(std::shared_ptr<WorldRefresh> refresher);
    static platform::Task<Verdicts>
    captureVerdicts(std::shared_ptr<platform::WindowCapture> capture, platform::Executor* executor,
                    std::vector<WindowEntity> candidates);

    std::shared_ptr<WorldModel> model_;
    WorldRefreshServices services_;
    platform::Executor* executor_;
    // The admitted windows after the last tick, each with the desktops that held it.
    std::optional<std::unordered_map<WindowIdentityKey, std::set<std::string>>> lastAdmitted_;
    std::unordered_map<WindowIdentityKey, std::string> lastTitles_;
    std::optional<WindowIdentityKey> lastActiveWindowKey_;
    platform::TaskHandle<void> verifyTask_;
    FullscreenHomeLedger homeLedger_;
    platform::TaskHandle<void> pollTask_;
    // Held while the window server tells of its changes.
    std::shared_ptr<platform::Disposable> changes_;
    platform::ScheduledWork queuedTick_;
};

} // namespace vorlane
