// When a program asked to end by a signal gives up on ending cleanly. The clean end runs on the
// main loop; a loop held by something that never returns (a library call that deadlocked) would
// leave the signal unanswered for good, and only SIGKILL, which saves nothing and tells nobody,
// would end the program. The watchdog decides, off the main loop, when the wait is over: a
// grace after the first signal, or at once on a second one.
#pragma once

#include "Platform/Scheduling/Clock.h"

#include <optional>
#include <string>

namespace vorlane::platform {

// How long the end waits, and for what.
struct TerminationWatchdogTimes {
    // From the first signal to the forced end: the time the main loop has to answer it and
    // finish its clean end.
    Duration grace{};
    // How long the forced end then waits for the atomic writes already in flight to finish, so
    // that their new files are in place rather than left beside their old ones.
    Duration writesInFlight{};
};

// Why the process is ended without its clean end.
enum class ForcedEndReason {
    // The grace passed without the main loop taking the signal.
    unanswered,
    // The main loop took the signal, but its end did not finish within the grace.
    unfinished,
    // Another signal came while the end was waited for.
    secondSignal,
};

struct ForcedEnd {
    ForcedEndReason reason = ForcedEndReason::unanswered;
    // The signal the process ends by: the first one, or for a second signal that one.
    int signal = 0;
};

// The watchdog's decision over a clock; one thread uses it. Nothing is decided before the first
// signal.
class TerminationWatchdog {
public:
    TerminationWatchdog(const Clock& clock, Duration grace);

    // A termination signal arrived (SIGTERM or SIGINT).
    void noteSignal(int signal);
    // The main loop took the signal and began its clean end.
    void noteAnswered();

    // The forced end when it is due now; nothing while there is nothing to end or the grace
    // still runs.
    std::optional<ForcedEnd> due() const;
    // When the grace ends, while it runs; nothing before the first signal and once an end is
    // due.
    std::optional<MonotonicInstant> wakeAt() const;

private:
    const Clock* clock_;
    Duration grace_;
    std::optional<MonotonicInstant> firstSignalAt_;
    int firstSignal_ = 0;
    std::optional<int> secondSignal_;
    bool answered_ = false;
};

// The one line the program leaves on stderr as it is ended without its clean end.
// `writesLeftInFlight` tells whether an atomic write was still under way when it ended.
std::string forcedEndLine(const ForcedEnd& end, Duration grace, bool writesLeftInFlight);

} // namespace vorlane::platform
