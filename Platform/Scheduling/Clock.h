// Time as the bar sees it: a monotonic clock for intervals and deadlines, and wall time for
// what the user reads. Code asks a Clock instead of the standard clocks so tests can step time.
#pragma once

#include <chrono>

namespace vorlane::platform {

using Duration = std::chrono::nanoseconds;

// A point on the monotonic clock; only differences between instants carry meaning.
using MonotonicInstant = std::chrono::time_point<std::chrono::steady_clock, Duration>;

using WallInstant = std::chrono::system_clock::time_point;

class Clock {
public:
    virtual ~Clock() = default;

    virtual MonotonicInstant now() const = 0;
    virtual WallInstant wallNow() const = 0;
};

// The real clocks of the machine.
class SystemClock final : public Clock {
public:
    MonotonicInstant now() const override;
    WallInstant wallNow() const override;
};

} // namespace vorlane::platform
