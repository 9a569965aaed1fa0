// The drag source of a bar item or a tower cell.
#include "Vorlane/Input/BarItemDragSource.h"

#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/Clock.h"
#include "Platform/Scheduling/MainThread.h"

#include <chrono>
#include <string>

namespace vorlane::input {

namespace {

std::int64_t& endedDrags() {
    static std::int64_t count = 0;
    return count;
}

} // namespace

unsigned BarItemDragSource::sourceOperationMask(platform::DraggingContext context) {
    platform::assertMainThread("BarItemDragSource.sourceOperationMask");
    return context == platform::DraggingContext::withinApplication
               ? platform::dragop::copy | platform::dragop::move
               : platform::dragop::copy;
}

std::int64_t BarItemDragSource::endedCount() {
    platform::assertMainThread("BarItemDragSource.endedCount");
    return endedDrags();
}

void BarItemDragSource::draggingSessionEnded(platform::Point screenPoint, unsigned operation) {
    platform::assertMainThread("BarItemDragSource.draggingSessionEnded");
    ++endedDrags();
    if (platform::settleTraceEnabled()) {
        const auto now = platform::SystemClock().wallNow().time_since_epoch();
        platform::settleTraceLog(
            "t=" + std::to_string(std::chrono::round<std::chrono::milliseconds>(now).count()) +
            " session ended operation=" + std::to_string(operation) + " slideBackArmed=false");
    }
    // Taken out first: whatever the owner does next, a second end finds nothing to call.
    if (auto onEnd = std::move(onEnd_)) {
        onEnd_ = nullptr;
        onEnd(operation, screenPoint);
    }
}

} // namespace vorlane::input
