// When the memory the web engine no longer uses is handed back. The engine cannot be unloaded and
// started again in one process, and a canvas's page and renderer process end with it; what stays
// is the engine's code, mapped in wide windows around every page its start-up ran, and the heap
// it freed. Two moments hand those back: a while after a canvas is shown (its page has drawn,
// and the engine's start-up code is not run again), and once no canvas has been shown for the
// quiet time. Both go through the executor's clock.
#pragma once

#include "Platform/Scheduling/Executor.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>

namespace vorlane {

// Main thread only.
class CanvasEngineRest final : public std::enable_shared_from_this<CanvasEngineRest> {
public:
    struct Times {
        // From a canvas shown to the page-out of the code the engine's start-up ran. A page's
        // renderer still runs a round of its own tidying some fifteen seconds after it starts.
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

    std::size_t shownCount() const { return shown_; }

    CanvasEngineRest(platform::Executor& executor, Actions actions, Times times);

private:
    void canvasGone();

    platform::Executor* executor_;
    Actions actions_;
    Times times_;
    std::size_t shown_ = 0;
    platform::ScheduledWork settled_;
    platform::ScheduledWork quiet_;
};

} // namespace vorlane
