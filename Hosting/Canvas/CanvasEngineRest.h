// When the memory the web engine no longer uses is handed back. The engine cannot be unloaded and
// started again in one process, and a canvas's page and renderer process end with it; what stays
// is the engine's code, mapped in wide windows around every page its start-up ran, and the heap
// it freed. Three moments hand those back: a while after a canvas is shown (its page has drawn,
// and the engine's start-up code is not run again), a while after a page that painted again
// since has stopped, and once no canvas has been shown for the quiet time. All go through the
// executor's clock.
#pragma once

#include "Platform/Scheduling/Executor.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

namespace vorlane {

// Main thread only.
class CanvasEngineRest final : public std::enable_shared_from_this<CanvasEngineRest> {
public:
    struct Times {
        // From a canvas shown to the hand-back of the code the engine's start-up ran, and from
        // a later paint to the next. A page's renderer still runs a round of its own tidying
        // some fifteen seconds after it starts.
        platform::Duration settled = std::chrono::seconds(30);
        // From the last canvas gone to the release.
        platform::Duration quiet = std::chrono::minutes(1);
    };
    struct Actions {
        // Hands back the pages of code and constants that ran once (the engine's start-up), the
        // bar's and the page processes', while a canvas is shown.
        std::function<void()> handBackIdlePages;
        // Hands back what no canvas uses: the idle code and the heap's free pages.
        std::function<void()> releaseIdleMemory;
    };

    static std::shared_ptr<CanvasEngineRest> make(platform::Executor& executor, Actions actions);
    static std::shared_ptr<CanvasEngineRest> make(platform::Executor& executor, Actions actions,
                                                  Times times);

    // Held by a canvas while it is shown; dropping the last one starts the quiet time, and
    // showing another before it ends puts the release off until that one has gone too.
    [[nodiscard]] std::shared_ptr<void> canvasShown();

    // A shown canvas painted. A page that paints again after the hand-back (its bar grew, say)
    // has run code and read constants it had handed back; once no canvas has painted for the
    // settled time, those are handed back again. A page that keeps painting keeps them.
    void canvasPainted();

    std::size_t shownCount() const { return shown_; }

    CanvasEngineRest(platform::Executor& executor, Actions actions, Times times);

private:
    void canvasGone();
    void scheduleSettled(platform::Duration after);

    platform::Executor* executor_;
    Actions actions_;
    Times times_;
    std::size_t shown_ = 0;
    // Whether the newest canvas's first hand-back has run: until then it hands back whatever
    // was painted, and paints need not be counted.
    bool handedBack_ = false;
    std::optional<platform::MonotonicInstant> lastPainted_;
    platform::ScheduledWork settled_;
    platform::ScheduledWork quiet_;
};

} // namespace vorlane
