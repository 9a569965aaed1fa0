// When the watchdog ends a program that was sent a termination signal: not before a signal, not
// while the grace after the first one runs, once it has passed (saying whether the main loop
// took the signal), and at once on a second signal. Time is the manual executor's.
#include "Platform/Scheduling/TerminationWatchdog.h"

#include "Platform/Scheduling/ManualExecutor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::platform {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr Duration usualGrace = 3s;

// One thing that happens to the watchdog, after time has moved on by `after`.
struct Event {
    enum class Kind { signal, answered } kind;
    int signal = 0;
    Duration after{};
};

Event signalAfter(int signal, Duration after) {
    return Event{Event::Kind::signal, signal, after};
}
Event answeredAfter(Duration after) {
    return Event{Event::Kind::answered, 0, after};
}

struct Case {
    const char* name;
    std::vector<Event> events;
    // Time moved on after the last event, before the question.
    Duration then{};
    std::optional<ForcedEnd> due;
    // When the watchdog wakes next, from the start of the test's time.
    std::optional<Duration> wakeAt;
    Duration grace = usualGrace;
};

bool operator==(const ForcedEnd& a, const ForcedEnd& b) {
    return a.reason == b.reason && a.signal == b.signal;
}

TEST(TerminationWatchdog, EndsOnlyOnceTheGraceHasPassedOrOnASecondSignal) {
    const std::vector<Case> cases = {
        {"nothing before a signal", {}, 1h, std::nullopt, std::nullopt},
        {"the answered loop alone decides nothing",
         {answeredAfter(0s)},
         1h,
         std::nullopt,
         std::nullopt},
        {"the grace runs",
         {signalAfter(SIGTERM, 1s)},
         usualGrace - 1ns,
         std::nullopt,
         1s + usualGrace},
        {"unanswered at the grace's end",
         {signalAfter(SIGTERM, 1s)},
         usualGrace,
         ForcedEnd{ForcedEndReason::unanswered, SIGTERM},
         std::nullopt},
        {"answered but unfinished at the grace's end",
         {signalAfter(SIGINT, 0s), answeredAfter(10ms)},
         usualGrace,
         ForcedEnd{ForcedEndReason::unfinished, SIGINT},
         std::nullopt},
        {"an answer does not move the grace",
         {signalAfter(SIGTERM, 0s), answeredAfter(2s)},
         usualGrace - 2s - 1ns,
         std::nullopt,
         usualGrace},
        {"a second signal ends at once",
         {signalAfter(SIGTERM, 0s), signalAfter(SIGINT, 1ms)},
         0s,
         ForcedEnd{ForcedEndReason::secondSignal, SIGINT},
         std::nullopt},
        {"a second signal after the loop answered",
         {signalAfter(SIGINT, 0s), answeredAfter(5ms), signalAfter(SIGINT, 1s)},
         0s,
         ForcedEnd{ForcedEndReason::secondSignal, SIGINT},
         std::nullopt},
        {"a third signal changes nothing of the second's end",
         {signalAfter(SIGTERM, 0s), signalAfter(SIGINT, 0s), signalAfter(SIGTERM, 0s)},
         0s,
         ForcedEnd{ForcedEndReason::secondSignal, SIGINT},
         std::nullopt},
        {"no grace ends on the first signal",
         {signalAfter(SIGTERM, 1s)},
         0s,
         ForcedEnd{ForcedEndReason::unanswered, SIGTERM},
         std::nullopt,
         Duration::zero()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ManualExecutor clock;
        TerminationWatchdog watchdog(clock, c.grace);
        for (const auto& event : c.events) {
            clock.advanceBy(event.after);
            if (event.kind == Event::Kind::signal) {
                watchdog.noteSignal(event.signal);
            } else {
                watchdog.noteAnswered();
            }
        }
        clock.advanceBy(c.then);
        const auto due = watchdog.due();
        EXPECT_EQ(due.has_value(), c.due.has_value());
        if (due && c.due) {
            EXPECT_TRUE(*due == *c.due) << static_cast<int>(due->reason) << " " << due->signal;
        }
        const auto wake = watchdog.wakeAt();
        EXPECT_EQ(wake,
                  c.wakeAt ? std::optional(ManualExecutor::kStart + *c.wakeAt) : std::nullopt);
    }
}

// The line names the signal and why, and tells of a write it cut off; each is one line.
TEST(TerminationWatchdog, TheLineSaysWhyAndWhatIsKept) {
    struct LineCase {
        ForcedEnd end;
        bool inFlight;
        std::vector<std::string> says;
    };
    const std::vector<LineCase> cases = {
        {{ForcedEndReason::unanswered, SIGTERM}, false, {"did not answer SIGTERM within 3 s"}},
        {{ForcedEndReason::unfinished, SIGINT}, false, {"did not finish quitting", "of SIGINT"}},
        {{ForcedEndReason::secondSignal, SIGINT}, true, {"second termination signal (SIGINT)"}},
    };
    for (const auto& c : cases) {
        const std::string line = forcedEndLine(c.end, usualGrace, c.inFlight);
        SCOPED_TRACE(line);
        for (const auto& part : c.says) {
            EXPECT_THAT(line, HasSubstr(part));
        }
        EXPECT_THAT(line, HasSubstr("keeping the state it saved last"));
        EXPECT_EQ(line.find('\n'), std::string::npos);
        if (c.inFlight) {
            EXPECT_THAT(line, HasSubstr("a file it was still writing keeps its previous content"));
        } else {
            EXPECT_THAT(line, Not(HasSubstr("still writing")));
        }
    }
    EXPECT_THAT(forcedEndLine({ForcedEndReason::unanswered, SIGTERM}, 3500ms, false),
                HasSubstr("within 3.5 s"));
}

} // namespace
} // namespace vorlane::platform
