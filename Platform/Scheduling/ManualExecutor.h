// An executor on virtual time for tests and probes: nothing runs until the owner drives it, and
// time moves only when the owner advances it, so timing behaviour is exact and instant.
#pragma once

#include "Platform/Scheduling/Executor.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <vector>

namespace vorlane::platform {

// Thrown when work keeps running at one virtual instant past the executor's limit, which is
// what work that re-posts itself forever looks like.
class ExecutorRunawayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Work runs in order of due time, ties in the order it was posted or scheduled; posted work is
// due at the moment it is posted. post() may be called from any thread; everything else belongs
// to the thread that drives the executor. Work still queued when the executor is destroyed is
// released without running.
class ManualExecutor final : public Executor {
public:
    // Virtual time starts here, and wall time at kWallStart (2024-01-01T00:00:00Z), so tests
    // can state absolute instants.
    static constexpr MonotonicInstant kStart = MonotonicInstant{} + std::chrono::hours(1);
    static constexpr WallInstant kWallStart = WallInstant{} + std::chrono::seconds(1'704'067'200);

    // The most work items that may run at one virtual instant within one call of runUntilIdle,
    // advanceBy or advanceTo before it throws ExecutorRunawayError. The item that would exceed
    // the limit stays queued. Time that moves on (a repeating timer over a long advance) starts
    // the count again.
    static constexpr std::size_t kDefaultRunawayLimit = 100'000;

    explicit ManualExecutor(std::size_t runawayLimit = kDefaultRunawayLimit);
    ~ManualExecutor() override;

    void post(std::function<void()> work) override;
    MonotonicInstant now() const override;
    WallInstant wallNow() const override;

    // Runs posted work and work due now, including work that such work posts, until none is
    // left. Time does not move. Returns how many items ran.
    std::size_t runUntilIdle();

    // Runs everything due up to now() + delta in order of due time, setting now() to each
    // item's due time as it runs, then leaves now() at the new time. Negative deltas throw
    // std::invalid_argument. Returns how many items ran.
    std::size_t advanceBy(Duration delta);

    // As advanceBy, to an absolute instant; an instant before now() throws std::invalid_argument.
    std::size_t advanceTo(MonotonicInstant instant);

    // Work still to run: posted work and scheduled work that was not cancelled.
    std::size_t pendingCount() const;

    // The due time of the earliest work still to run, if any.
    std::optional<MonotonicInstant> nextDueTime() const;

protected:
    void enqueue(Duration delay, std::shared_ptr<detail::WorkSlot> slot) override;

private:
    struct Entry {
        MonotonicInstant due;
        std::uint64_t sequence;
        std::function<void()> posted;           // set for posted work
        std::shared_ptr<detail::WorkSlot> slot; // set for scheduled work
        bool live() const { return slot ? slot->pending : true; }
    };
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const {
            return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
        }
    };

    void push(Entry entry);
    // Removes and returns the earliest live entry due at or before `limit`.
    std::optional<Entry> popDue(MonotonicInstant limit);
    std::size_t runThrough(MonotonicInstant limit);

    mutable std::mutex mutex_;
    std::vector<Entry> heap_; // a min-heap by (due, sequence) through Later
    std::uint64_t nextSequence_ = 0;
    MonotonicInstant now_ = kStart;
    std::size_t runawayLimit_;
    bool running_ = false;
};

} // namespace vorlane::platform
