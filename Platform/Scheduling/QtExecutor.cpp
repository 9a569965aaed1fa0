// Qt event-loop executor: queued invocations for posted work, single-shot timers for delays,
// all bound to one context object living on the main thread.
#include "Platform/Scheduling/QtExecutor.h"

#include "Platform/Scheduling/MainThread.h"

#include <QMetaObject>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <limits>
#include <stdexcept>
#include <utility>

namespace vorlane::platform {

QtExecutor::QtExecutor() : context_(std::make_unique<QObject>()) {
    assertMainThread("QtExecutor::QtExecutor");
}

QtExecutor::~QtExecutor() {
    closeCrossThreadPosts();
    {
        const std::lock_guard<std::mutex> held(posting_);
        closed_ = true;
    }
    // Released here, while this is still a whole executor: a queued work item may own a stream
    // whose thread posts until the item's release joins it.
    context_.reset();
}

void QtExecutor::post(std::function<void()> work) {
    if (!work) {
        throw std::invalid_argument("QtExecutor::post: the work is empty");
    }
    const std::lock_guard<std::mutex> held(posting_);
    if (closed_) {
        return;
    }
    // Queued events to one receiver are delivered in the order they were posted.
    QMetaObject::invokeMethod(
        context_.get(), [work = std::move(work)] { work(); }, Qt::QueuedConnection);
}

void QtExecutor::enqueue(Duration delay, std::shared_ptr<detail::WorkSlot> slot) {
    assertMainThread("QtExecutor::schedule");
    if (closed_) {
        // Asked by work being released as the executor goes: it would never run.
        return;
    }
    auto run = [slot = std::move(slot)] { runSlot(*slot); };
    if (delay <= Duration::zero()) {
        // Behind work already posted, like any other zero delay.
        QMetaObject::invokeMethod(context_.get(), std::move(run), Qt::QueuedConnection);
        return;
    }
    // Capped at the longest delay a Qt timer takes (about 24 days).
    const auto millis = std::chrono::ceil<std::chrono::milliseconds>(delay).count();
    const auto capped = std::min<decltype(millis)>(millis, std::numeric_limits<int>::max());
    QTimer::singleShot(static_cast<int>(capped), Qt::PreciseTimer, context_.get(), std::move(run));
}

MonotonicInstant QtExecutor::now() const {
    return clock_.now();
}

WallInstant QtExecutor::wallNow() const {
    return clock_.wallNow();
}

} // namespace vorlane::platform
