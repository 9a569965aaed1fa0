// A wait that holds the calling thread still. The few waits that must block the main thread (the
// pauses between a posted click's events, the re-reads of a window's settling size) go through
// one, so tests hand in one that records the time instead of sleeping.
#pragma once

#include "Platform/Scheduling/Clock.h"

#include <memory>

namespace vorlane::platform {

class BlockingPause {
public:
    virtual ~BlockingPause() = default;

    // Returns once `duration` has passed (at once for zero or less).
    virtual void pause(Duration duration) = 0;
};

// The machine's own: sleeps the calling thread.
std::shared_ptr<BlockingPause> threadPause();

} // namespace vorlane::platform
