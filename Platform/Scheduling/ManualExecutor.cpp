// Virtual-time executor: a queue ordered by due time and sequence, run only when driven.
#include "Platform/Scheduling/ManualExecutor.h"

#include <algorithm>
#include <string>
#include <utility>

namespace vorlane::platform {

ManualExecutor::ManualExecutor(std::size_t runawayLimit) : runawayLimit_(runawayLimit) {}

ManualExecutor::~ManualExecutor() {
    closeCrossThreadPosts();
    // Released outside the lock and repeatedly: destroying queued work may post more.
    for (;;) {
        std::vector<Entry> dropped;
        {
            std::lock_guard lock(mutex_);
            if (heap_.empty()) {
                break;
            }
            // Swapping empties the queue under the lock but destroys nothing yet; a destructor
            // that posts would otherwise lock mutex_ a second time.
            dropped.swap(heap_);
        }
        for (auto& entry : dropped) {
            if (entry.slot) {
                // Whoever still holds the slot then sees that it no longer waits to run.
                entry.slot->pending = false;
            }
        }
        dropped.clear();
    }
}

void ManualExecutor::post(std::function<void()> work) {
    if (!work) {
        throw std::invalid_argument("ManualExecutor::post: the work is empty");
    }
    std::lock_guard lock(mutex_);
    // Due at the current virtual time, behind entries already due at that instant, since its
    // sequence is higher.
    push(Entry{now_, nextSequence_++, std::move(work), nullptr});
}

void ManualExecutor::enqueue(Duration delay, std::shared_ptr<detail::WorkSlot> slot) {
    std::lock_guard lock(mutex_);
    push(Entry{now_ + delay, nextSequence_++, nullptr, std::move(slot)});
}

MonotonicInstant ManualExecutor::now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

WallInstant ManualExecutor::wallNow() const {
    // Wall time is derived from virtual time, so the two cannot drift: 90 s after kStart it reads
    // kWallStart plus 90 s.
    return kWallStart + std::chrono::duration_cast<WallInstant::duration>(now() - kStart);
}

std::size_t ManualExecutor::runUntilIdle() {
    return runThrough(now());
}

std::size_t ManualExecutor::advanceBy(Duration delta) {
    if (delta < Duration::zero()) {
        throw std::invalid_argument("ManualExecutor::advanceBy: time cannot move backwards");
    }
    return runThrough(now() + delta);
}

std::size_t ManualExecutor::advanceTo(MonotonicInstant instant) {
    if (instant < now()) {
        throw std::invalid_argument("ManualExecutor::advanceTo: the instant is in the past");
    }
    return runThrough(instant);
}

std::size_t ManualExecutor::pendingCount() const {
    std::lock_guard lock(mutex_);
    // A cancelled entry stays in the heap until it reaches the front, so the heap's size could be
    // too high.
    return static_cast<std::size_t>(
        std::count_if(heap_.begin(), heap_.end(), [](const Entry& e) { return e.live(); }));
}

std::optional<MonotonicInstant> ManualExecutor::nextDueTime() const {
    std::lock_guard lock(mutex_);
    std::optional<MonotonicInstant> earliest;
    // The front may be cancelled and a const method cannot drop it, so every entry is looked at.
    for (const auto& entry : heap_) {
        if (entry.live() && (!earliest || entry.due < *earliest)) {
            earliest = entry.due;
        }
    }
    return earliest;
}

void ManualExecutor::push(Entry entry) {
    heap_.push_back(std::move(entry));
    std::push_heap(heap_.begin(), heap_.end(), Later{});
}

std::optional<ManualExecutor::Entry> ManualExecutor::popDue(MonotonicInstant limit) {
    // Caller holds the lock.
    while (!heap_.empty() && !heap_.front().live()) {
        // pop_heap only moves the front to the back of the vector; pop_back then removes it.
        std::pop_heap(heap_.begin(), heap_.end(), Later{});
        heap_.pop_back();
    }
    if (heap_.empty() || heap_.front().due > limit) {
        return std::nullopt;
    }
    std::pop_heap(heap_.begin(), heap_.end(), Later{});
    Entry entry = std::move(heap_.back());
    heap_.pop_back();
    return entry;
}

std::size_t ManualExecutor::runThrough(MonotonicInstant limit) {
    if (running_) {
        throw std::logic_error("ManualExecutor: cannot be driven from inside work it is running");
    }
    running_ = true;
    // Clears the flag on every way out, including an exception from the work, so the executor can
    // be driven again.
    struct RunningScope {
        bool& running;
        ~RunningScope() { running = false; }
    } scope{running_};

    std::size_t ran = 0;
    std::size_t ranAtInstant = 0;
    MonotonicInstant instant = now();
    for (;;) {
        std::unique_lock lock(mutex_);
        // Checked before the item leaves the queue, so the item that trips the limit stays.
        while (!heap_.empty() && !heap_.front().live()) {
            std::pop_heap(heap_.begin(), heap_.end(), Later{});
            heap_.pop_back();
        }
        if (heap_.empty() || heap_.front().due > limit) {
            // Time reaches the limit even when nothing was due: advanceBy(10 s) on an empty queue
            // still moves now() by 10 s.
            now_ = std::max(now_, limit);
            return ran;
        }
        // Work sees its own due time. Advancing 10 s with entries due at 3 s and 7 s runs them at
        // 3 and 7, then ends at 10. The max keeps time from going back for an entry already
        // overdue.
        now_ = std::max(now_, heap_.front().due);
        if (now_ != instant) {
            instant = now_;
            ranAtInstant = 0;
        }
        // With a limit of 3, the fourth item at one instant throws before it is popped or run.
        if (++ranAtInstant > runawayLimit_) {
            throw ExecutorRunawayError(
                "ManualExecutor: more than " + std::to_string(runawayLimit_) +
                " work items ran at one virtual instant; some work keeps re-posting itself");
        }
        // Has a value: the front was found live and due under this same lock.
        auto entry = popDue(limit);
        // The work may call post() or now(), which take the same non-recursive mutex. What it adds
        // up to the limit runs in this same call.
        lock.unlock();

        if (entry->slot) {
            runSlot(*entry->slot);
        } else {
            entry->posted();
        }
        ++ran;
    }
}

} // namespace vorlane::platform
