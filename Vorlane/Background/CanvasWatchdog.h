// Watches the media canvas of the user's picked file: every two seconds it reads how many frames
// the page drew since the last reading, and after three readings in a row below the user's
// budget it suspends the canvas, so a page that cannot keep up stops burning the machine's time
// behind the bar. The panel then draws its own floor until the user resumes the canvas. While
// there is nothing to read (no canvas of picked media, the watchdog turned off, a canvas
// suspended) it rests, with no timer, until the background installs another surface or the
// settings change.
#pragma once

#include "Engine/Rendering/CanvasFrameWatchdog.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Vorlane/Background/BarBackground.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane {

// The planted fault that lets a canvas miss five intervals in a row before the watchdog trips.
inline constexpr std::string_view watchdogTripsLateFault =
    "canvas-watchdog-trips-after-five-misses";

// The canvas the watchdog would watch now: its key ("media:" and the asset's hash), the label
// the status menu names it by, and whether its page counts frames at all.
struct CanvasWatchTarget {
    std::string key;
    std::string label;
    bool graded = true;

    bool operator==(const CanvasWatchTarget&) const = default;
};

struct CanvasWatchdogLinks {
    std::function<bool()> hostAlive;
    // The "canvasWatchdog" setting; absent counts as on.
    std::function<bool()> enabled;
    // The "canvasWatchdogBudgetFPS" setting's stored text.
    std::function<std::optional<std::string>()> budgetText;
    // The pinned stored media's canvas, when there is one.
    std::function<std::optional<CanvasWatchTarget>()> target;
};

// Main thread only. Made through create(); its loop holds it weakly.
class CanvasWatchdog final : public std::enable_shared_from_this<CanvasWatchdog> {
public:
    static constexpr std::chrono::seconds interval{2};
    static constexpr std::int64_t missesToTrip = 3;
    // A page that says nothing moves on it answers `stillAnswer`: it asks the engine for no
    // frames, so it has no frame budget to miss.
    // The reading tells the page the frames an interval needs, so that once it has counted
    // them it asks the engine for no more until the next reading.
    static std::string frameReadScript(const CanvasFrameWatchdogBudget& budget);
    static constexpr double stillAnswer = -1;

    static std::shared_ptr<CanvasWatchdog> create(std::shared_ptr<BarBackground> background,
                                                  CanvasWatchdogLinks links,
                                                  platform::Executor& executor);

    // Cancels a running loop and starts a new one: a tick every interval, until a tick finds
    // nothing to read.
    void start();
    void cancel();
    // Something the watch depends on may have changed (the settings, the installed surface):
    // between start() and cancel(), a resting loop ticks again an interval from now.
    void wake();
    // Whether the loop is ticking (started, not cancelled, and not resting).
    bool isTicking() const;
    // One reading: watching starts on the first tick that sees a canvas, counting on the next.
    // A still page's reading ends a run of misses, as an interval within the budget does.
    platform::Task<void> tick();
    // Ends a suspension, forgets the count and applies the background again; false when nothing
    // was suspended.
    bool resume();

    const CanvasFrameWatchdogAccumulator& accumulator() const { return accumulator_; }
    const std::optional<std::string>& watchedKey() const { return watchedKey_; }

    // The budget of one interval for a stored frames-per-second text: that budget (5 when absent
    // or no number, within 1...30) times the interval's seconds, halves away from zero.
    static CanvasFrameWatchdogBudget budget(const std::optional<std::string>& budgetText);
    // The frames a page's answer counts as: a count that is no number, not finite, negative or
    // beyond any real count is no count at all, a miss.
    static std::int64_t framesFromAnswer(const std::optional<double>& answer);
    // What the status menu calls a canvas of a media kind ("video", "svg", ...).
    static std::string label(std::string_view mediaKind);
    // The canvas of pinned stored media, with the kind its bytes were found to be. An SVG drawn
    // whole animates without the page's frame loop, so only a tiled one is read.
    static std::optional<CanvasWatchTarget> targetFor(const std::optional<BarMaterial>& pinned,
                                                      std::string_view mediaKind);

private:
    CanvasWatchdog(std::shared_ptr<BarBackground> background, CanvasWatchdogLinks links,
                   platform::Executor& executor);

    static platform::Task<void> loop(std::weak_ptr<CanvasWatchdog> weak,
                                     platform::Executor* executor);
    // One reading; false when there was nothing to read, so the loop may rest.
    static platform::Task<bool> tickOf(std::weak_ptr<CanvasWatchdog> weak);
    static platform::Task<void> tickIgnoringRest(std::weak_ptr<CanvasWatchdog> weak);
    void forget();

    std::shared_ptr<BarBackground> background_;
    CanvasWatchdogLinks links_;
    platform::Executor* executor_;
    platform::TaskHandle<void> loop_;
    // Between start() and cancel(): a wake() may start the loop again.
    bool started_ = false;
    CanvasFrameWatchdogAccumulator accumulator_;
    std::optional<std::string> watchedKey_;
};

} // namespace vorlane
