// A wait bounded by a time limit: the operation's value when it ends first, nothing when the
// limit passes first.
#pragma once

#include "Platform/Scheduling/Clock.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/Scheduling/TaskGroup.h"

#include <functional>
#include <optional>
#include <utility>

namespace vorlane::platform {

namespace detail {

template <typename T>
Task<std::optional<T>> runBoundedOperation(std::function<Task<T>()> operation) {
    T value = co_await operation();
    co_return std::optional<T>(std::move(value));
}

template <typename T> Task<std::optional<T>> runTimeLimit(Executor* executor, Duration limit) {
    co_await sleepFor(*executor, limit);
    co_return std::nullopt;
}

} // namespace detail

// Runs `operation` and a timer of `limit` on `executor` (whose clock the limit is measured on)
// and ends with whichever finishes first. The other is cancelled and not awaited: an operation
// that does not stop at its next sleep or check runs on to its own end, its value dropped, so
// whatever it touches must be held by the operation itself. A failure of the operation that
// comes before the limit is rethrown; a cancellation of the caller ends the wait cancelled.
template <typename T>
Task<std::optional<T>> awaitWithTimeout(Executor& executor, Duration limit,
                                        std::function<Task<T>()> operation) {
    TaskGroup<std::optional<T>> race(executor);
    race.spawn(&detail::runBoundedOperation<T>, std::move(operation));
    race.spawn(&detail::runTimeLimit<T>, &executor, limit);
    std::optional<std::optional<T>> first = co_await race.next();
    race.cancelAll();
    if (!first) {
        co_return std::nullopt;
    }
    co_return std::move(*first);
}

} // namespace vorlane::platform
