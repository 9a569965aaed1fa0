/*
 * Records the termination signals and whether they were answered, then works out the verdict
 * afresh from that record and the clock at each query, so no decision is ever stored. noteSignal()
 * and noteAnswered() only write state. due() reads it, and wakeAt() asks due() first, so it gives
 * no instant once an end is due. forcedEndLine() turns the verdict into text.
 */
#include "Platform/Scheduling/TerminationWatchdog.h"

#include "Platform/Text/NumberText.h"

#include <signal.h>

namespace vorlane::platform {

namespace {

std::string signalName(int signal) {
    switch (signal) {
    case SIGTERM:
        return "SIGTERM";
    case SIGINT:
        return "SIGINT";
    default:
        return "signal " + std::to_string(signal);
    }
}

} // namespace

TerminationWatchdog::TerminationWatchdog(const Clock& clock, Duration grace)
    : clock_(&clock), grace_(grace) {}

void TerminationWatchdog::noteSignal(int signal) {
    if (!firstSignalAt_) {
        firstSignalAt_ = clock_->now();
        firstSignal_ = signal;
    } else if (!secondSignal_) {
        // Third and later signals change nothing: after SIGTERM, SIGINT, SIGTERM the end still
        // names SIGINT.
        secondSignal_ = signal;
    }
}

void TerminationWatchdog::noteAnswered() {
    answered_ = true;
}

std::optional<ForcedEnd> TerminationWatchdog::due() const {
    if (!firstSignalAt_) {
        return std::nullopt;
    }
    // Tested before the grace, so a second signal wins even when the grace has run out as well.
    if (secondSignal_) {
        return ForcedEnd{ForcedEndReason::secondSignal, *secondSignal_};
    }
    // With a first signal at 100 s and a grace of 5 s, 104.9 s still waits and 105 s is due. That
    // is the instant wakeAt() gives, so a sleeper waking exactly then finds the end due.
    if (clock_->now() - *firstSignalAt_ < grace_) {
        return std::nullopt;
    }
    // An answer only picks the reason; it neither stops the grace nor extends it.
    return ForcedEnd{answered_ ? ForcedEndReason::unfinished : ForcedEndReason::unanswered,
                     firstSignal_};
}

std::optional<MonotonicInstant> TerminationWatchdog::wakeAt() const {
    if (!firstSignalAt_ || due()) {
        return std::nullopt;
    }
    return *firstSignalAt_ + grace_;
}

std::string forcedEndLine(const ForcedEnd& end, Duration grace, bool writesLeftInFlight) {
    const std::string seconds =
        formatGeneral(std::chrono::duration<double>(grace).count(), 3) + " s";
    std::string line;
    switch (end.reason) {
    case ForcedEndReason::unanswered:
        line = "Vorlane did not answer " + signalName(end.signal) + " within " + seconds +
               " (its main loop is held)";
        break;
    case ForcedEndReason::unfinished:
        line =
            "Vorlane did not finish quitting within " + seconds + " of " + signalName(end.signal);
        break;
    case ForcedEndReason::secondSignal:
        line = "Vorlane was sent a second termination signal (" + signalName(end.signal) +
               ") while it waited to quit";
        break;
    }
    line += "; it ends now without quitting cleanly, keeping the state it saved last";
    if (writesLeftInFlight) {
        line += " (a file it was still writing keeps its previous content)";
    }
    return line + ".";
}

} // namespace vorlane::platform
