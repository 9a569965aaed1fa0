// Waiting on a real X server without sleeping: the live desktop's events are read until a
// condition holds or a time limit passes.
#pragma once

#include "Platform/X11/X11Desktop.h"

#include <algorithm>
#include <chrono>
#include <functional>

namespace vorlane::test_support {

// Reads the desktop's events (what is queued first, then waiting at most `slice` at a time)
// until `condition` holds, at most `limit`; whether it came to hold.
inline bool waitOnDesktop(platform::x11::X11Desktop& desktop,
                          const std::function<bool()>& condition, std::chrono::milliseconds limit,
                          std::chrono::milliseconds slice = std::chrono::milliseconds(200)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    desktop.processEvents();
    while (!condition()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        desktop.waitForEvents(std::min(left, slice));
    }
    return true;
}

} // namespace vorlane::test_support
