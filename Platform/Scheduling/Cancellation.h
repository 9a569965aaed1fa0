// Cooperative cancellation of tasks: the error a cancelled task sees, and the shared flag that
// spawned tasks, their groups and every Task they call carry.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace vorlane::platform {

// Thrown into a cancelled task at its next sleep or cancellation check. It is no
// std::runtime_error, so handlers of the failures of an operation let it pass on up to the
// task's end; code that catches every std::exception to report it to the user should catch
// this first and stay silent.
class CancellationError : public std::exception {
public:
    const char* what() const noexcept override { return "the task was cancelled"; }
};

namespace detail {

// One cancellation flag. A spawned task has its own, a task group has one whose children link
// to it, and every Task frame keeps the flag that was current when it was created. Cancelling
// runs the wakers registered by suspended sleeps and cancels the linked children. Main thread
// only.
class CancellationState {
public:
    // A flag linked under `parent` (cancelled with it; already cancelled when `parent` is), or
    // a free-standing one when `parent` is null.
    static std::shared_ptr<CancellationState>
    make(const std::shared_ptr<CancellationState>& parent);

    bool isCancelled() const noexcept { return cancelled_; }

    // Sets the flag, wakes what is suspended on it and cancels the linked children; once only.
    void cancel();

    // `wake` runs once when the flag is cancelled, unless removed first. Returns the id to
    // remove it by.
    std::uint64_t addWaker(std::function<void()> wake);
    void removeWaker(std::uint64_t id) noexcept;

private:
    bool cancelled_ = false;
    std::uint64_t nextWakerId_ = 0;
    std::vector<std::pair<std::uint64_t, std::function<void()>>> wakers_;
    std::vector<std::weak_ptr<CancellationState>> children_;
};

// The flag of the task whose body is running on this thread (null outside spawned tasks). A new
// Task frame takes this flag, so whatever a spawned task calls is cancelled with it.
const std::shared_ptr<CancellationState>& currentCancellation() noexcept;

// Makes `state` the current flag until the scope ends.
class CancellationScope {
public:
    explicit CancellationScope(std::shared_ptr<CancellationState> state) noexcept;
    CancellationScope(const CancellationScope&) = delete;
    CancellationScope& operator=(const CancellationScope&) = delete;
    ~CancellationScope();

private:
    std::shared_ptr<CancellationState> previous_;
};

} // namespace detail
} // namespace vorlane::platform
