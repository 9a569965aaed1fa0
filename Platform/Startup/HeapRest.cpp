// The heap's rest after a burst, and the Qt event loop's turns that drive it.
#include "Platform/Startup/HeapRest.h"

#include "Platform/Scheduling/MainThread.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>

#include <malloc.h>
#include <stdlib.h>

#include <utility>

namespace vorlane::platform {

std::shared_ptr<HeapRest> HeapRest::make(Executor& executor, std::function<void()> release,
                                         Duration quiet) {
    return std::make_shared<HeapRest>(executor, std::move(release), quiet);
}

HeapRest::HeapRest(Executor& executor, std::function<void()> release, Duration quiet)
    : executor_(&executor), release_(std::move(release)), quiet_(quiet) {}

void HeapRest::turned() {
    const auto now = executor_->now();
    if (lastRest_ && now - *lastRest_ < ownTurnSpan) {
        return;
    }
    if (due_.isPending()) {
        if (now - armedAt_ >= ownTurnSpan && armedAt_ + quiet_ - now > ownTurnSpan) {
            busy_ = true;
        }
        return;
    }
    arm(now);
}

void HeapRest::arm(MonotonicInstant now) {
    armedAt_ = now;
    busy_ = false;
    due_ = executor_->schedule(quiet_, [weak = weak_from_this()] {
        if (const auto held = weak.lock()) {
            held->rest();
        }
    });
}

void HeapRest::rest() {
    assertMainThread("HeapRest.rest");
    const auto now = executor_->now();
    lastRest_ = now;
    if (busy_) {
        // The burst may go on: another quiet time first.
        arm(now);
        return;
    }
    if (release_) {
        release_();
    }
}

void useFewHeapArenas() {
    (void)::mallopt(M_ARENA_MAX, 2);
    // GLib's slice allocator keeps every block it ever handed out in caches of its own, out of
    // the heap's reach. GLib reads this when it is loaded, before the program's first line, so
    // it rules the processes the bar starts (the web engine's), not the bar: the bar's own bus
    // readers let go of what they read where they read it instead. A value the user set stays.
    (void)::setenv("G_SLICE", "always-malloc", 0);
}

std::shared_ptr<void> observeMainLoopTurns(std::function<void()> turned) {
    assertMainThread("observeMainLoopTurns");
    auto* dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher || !QCoreApplication::instance()) {
        return nullptr;
    }
    const auto connection =
        QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, dispatcher,
                         [turned = std::move(turned)] { turned(); });
    return std::shared_ptr<void>(nullptr, [connection](void*) { QObject::disconnect(connection); });
}

} // namespace vorlane::platform
