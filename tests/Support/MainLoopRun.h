// Runs a test's coroutine on the program's real main loop (a windowless application object and
// the Qt executor), for what only a real loop delivers: socket notices and other processes. The
// wait is bounded: a coroutine that never finishes ends the loop with nothing after `bound`.
#pragma once

#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/MainLoop.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/Scheduling/TaskHandle.h"

#include <chrono>
#include <functional>
#include <optional>
#include <utility>

namespace vorlane::test_support {

namespace detail {

template <class T>
platform::Task<void> finishAndQuit(std::function<platform::Task<T>()> body, std::optional<T>* out) {
    T value = co_await body();
    out->emplace(std::move(value));
    platform::quitMainLoop(0);
}

} // namespace detail

// The coroutine's value, or nothing when it had not finished within `bound` (or failed, which
// the loop's log of unobserved failures shows).
template <class T>
std::optional<T> runOnMainLoop(std::function<platform::Task<T>()> body,
                               platform::Duration bound = std::chrono::seconds(30)) {
    int argc = 1;
    char name[] = "VorlaneTests";
    char* argv[] = {name, nullptr};
    const platform::CoreApplication application(argc, argv, "VorlaneTests");
    std::optional<T> result;
    platform::TaskHandle<void> running;
    platform::runMainLoop(
        [&](platform::Executor& executor) {
            running = platform::spawn(executor, &detail::finishAndQuit<T>, body, &result);
            (void)executor.schedule(bound, [] { platform::quitMainLoop(1); });
        },
        [&] { running = {}; });
    return result;
}

} // namespace vorlane::test_support
