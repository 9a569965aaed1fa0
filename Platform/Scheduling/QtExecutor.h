// The program's executor: work and timers ride the Qt event loop of the main thread.
#pragma once

#include "Platform/Scheduling/Executor.h"

#include <memory>
#include <mutex>

class QObject;

namespace vorlane::platform {

// Construct on the main thread; work runs there whenever its event loop turns. post() may be
// called from any thread (it queues an event); schedule(), repeating() and the handles belong to
// the main thread. Delays are rounded up to whole milliseconds so work never runs early. Work
// still queued when the executor is destroyed is released without running, and work posted from
// another thread once destruction has begun is dropped: releasing queued work may end an owner
// whose thread is still posting until it is joined.
class QtExecutor final : public Executor {
public:
    QtExecutor();
    ~QtExecutor() override;

    void post(std::function<void()> work) override;
    MonotonicInstant now() const override;
    WallInstant wallNow() const override;

protected:
    void enqueue(Duration delay, std::shared_ptr<detail::WorkSlot> slot) override;

private:
    // Owns every queued event and timer: deleting it drops them all.
    std::unique_ptr<QObject> context_;
    // Guards posting against the start of destruction; never held while work is released.
    std::mutex posting_;
    bool closed_ = false;
    SystemClock clock_;
};

} // namespace vorlane::platform
