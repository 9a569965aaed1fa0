// Other applications' menus as they expose them on the accessibility bus (AT-SPI). Every call
// to the bus runs on one worker thread of its own (the bus library is not for sharing between
// threads), and the caller waits at most the time-out it gives: an application that hangs
// makes its menus unreadable, never the bar.
#pragma once

#include "Platform/Scheduling/Clock.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vorlane::platform::x11 {

// Safe from any thread: calls queue for the one worker and wait for it at most their time-out.
// Element numbers are this reader's own, never 0.
class AccessibilityBus final {
public:
    AccessibilityBus();
    // Stops the worker; a call the bus still holds up delays this by at most its own time-out.
    ~AccessibilityBus();
    AccessibilityBus(const AccessibilityBus&) = delete;
    AccessibilityBus& operator=(const AccessibilityBus&) = delete;

    // The menu bar of the application running as `pid`; absent when it exposes none, there is
    // no bus, or the answer does not come in time.
    std::optional<std::uint64_t> menuBar(std::int32_t pid, Duration timeout);
    // The element's role as the bar's rules name them ("AXMenuBar", "AXMenuBarItem", "AXMenu",
    // "AXMenuItem"; others "AXUnknown").
    std::optional<std::string> role(std::uint64_t element, Duration timeout);
    std::optional<std::string> name(std::uint64_t element, Duration timeout);
    std::optional<std::vector<std::uint64_t>> children(std::uint64_t element, Duration timeout);
    // Whether the element can be pressed (it offers an action).
    std::optional<bool> pressable(std::uint64_t element, Duration timeout);
    // Whether the element is enabled now (it is sensitive).
    std::optional<bool> enabled(std::uint64_t element, Duration timeout);
    // Whether the press was accepted in time.
    bool press(std::uint64_t element, Duration timeout);

    struct State;

private:
    // Runs `work` on the worker and waits for it at most `timeout`; whether it finished.
    bool run(std::function<void(State&)> work, Duration timeout);
    // Runs `work` on the worker, which sets the answer it found; absent when it found none or did
    // not finish within `timeout` (the answer then stays with the work, which may still run).
    template <typename T>
    std::optional<T> ask(std::function<void(State&, std::optional<T>&)> work, Duration timeout) {
        auto answer = std::make_shared<std::optional<T>>();
        const bool finished =
            run([answer, work = std::move(work)](State& state) { work(state, *answer); }, timeout);
        return finished ? *answer : std::nullopt;
    }
    void serve();

    std::shared_ptr<State> state_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void(State&)>> jobs_;
    bool stopping_ = false;
    std::thread worker_;
};

} // namespace vorlane::platform::x11
