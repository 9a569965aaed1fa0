// The canvas containment probe's reporting and judgements apart from the engine: the failure
// list and its reporter, the verdict lines, leg b's cookie judgement, the page answers read as
// text and flags, the base URLs, the dialogs closed while a dialog script runs and the probe-wide
// deadline on virtual time.
#include "Probes/CanvasContainment/CanvasContainmentIsolation.h"
#include "Probes/CanvasContainment/CanvasContainmentKit.h"
#include "Probes/CanvasContainment/CanvasContainmentProbe.h"

#include "tests/Probes/ProbeTestSupport.h"
#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

using namespace std::chrono_literals;
using platform::WebCookie;

TEST(CanvasContainmentReport, TheReporterPrintsEachLineAndListsEveryFailureInOrder) {
    test_support::RecordedOutput recorded;
    auto failures = std::make_shared<ContainmentFailureList>(recorded.output());
    const ContainmentReporter reporter = reporterInto(failures);
    reporter("first", true, "");
    reporter("second", false, "why");
    failures->report("third", true, "kept");
    failures->skip("fourth", "not here");
    reporter("second", false, "");
    EXPECT_EQ(recorded.lines(),
              (std::vector<std::string>{"PROBE first: OK", "PROBE second: FAIL (why)",
                                        "PROBE third: OK (kept)", "PROBE fourth: SKIP (not here)",
                                        "PROBE second: FAIL"}));
    // A skip never fails; a name failed twice is listed twice.
    EXPECT_EQ(failures->names(), (std::vector<std::string>{"second", "second"}));
    EXPECT_TRUE(recorded.exits.empty());
}

TEST(CanvasContainmentReport, TheVerdictNamesTheFailuresTwiceOrStatesTheSummary) {
    struct Case {
        std::vector<std::string> failures;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {{},
         {"OK CANVAS-CONTAINMENT the nil UI delegate suppressed every dialog, two canvases shared "
          "no cookie, and the network-containment instrument ran on Linux 6.1"}},
        {{"leg-b-canvas-b-holds-none-of-canvas-as-cookies"},
         {"PROBE CANVAS-CONTAINMENT FAILURES: leg-b-canvas-b-holds-none-of-canvas-as-cookies",
          "FAIL CANVAS-CONTAINMENT failed: leg-b-canvas-b-holds-none-of-canvas-as-cookies"}},
        {{"a", "b", "a"},
         {"PROBE CANVAS-CONTAINMENT FAILURES: a, b, a", "FAIL CANVAS-CONTAINMENT failed: a, b, a"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(canvasContainmentVerdictLines(c.failures, "Linux 6.1"), c.lines);
    }
}

TEST(CanvasContainmentIsolation, CanvasBHoldsNoneOnlyOnceItsOwnControlWasReadBack) {
    const WebCookie aCookie{"canvas-a-only", "leaked-if-shared", "127.0.0.1", "/"};
    const WebCookie otherValue{"canvas-a-only", "something else", "elsewhere", "/x"};
    const WebCookie control{"canvas-b-control", "control", "127.0.0.1", "/"};
    using List = std::optional<std::vector<WebCookie>>;
    struct Case {
        const char* what;
        bool aStored;
        List aList;
        List bList;
        bool aHolds;
        bool bHoldsNone;
        std::string bDetail;
    };
    const std::vector<Case> cases = {
        {"sealed", true, List{{aCookie}}, List{{control}}, true, true, ""},
        {"shared", true, List{{aCookie}}, List{{control, aCookie}}, true, false,
         "canvas B's store holds a cookie named canvas-a-only"},
        {"same name, other value and domain", true, List{{aCookie}}, List{{otherValue, control}},
         true, false, "canvas B's store holds a cookie named canvas-a-only"},
        {"B never answered", true, List{{aCookie}}, std::nullopt, true, false,
         "the control cookie set in canvas B was never read back"},
        {"B answered without its control", true, List{{aCookie}}, List{std::vector<WebCookie>{}},
         true, false, ""},
        {"A never stored", false, std::nullopt, List{{control}}, false, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LegBCookieObservations seen;
        seen.aStored = c.aStored;
        seen.aList = c.aList;
        seen.bStored = c.bList.has_value();
        seen.bList = c.bList;
        const LegBCookieReadings readings = judgeLegBCookies(seen);
        EXPECT_EQ(readings.aHoldsItsCookie, c.aHolds);
        EXPECT_EQ(readings.aDetail.empty(), c.aHolds);
        EXPECT_EQ(readings.bHoldsNone, c.bHoldsNone);
        EXPECT_EQ(readings.bDetail, c.bDetail);
    }
}

TEST(CanvasContainmentIsolation, TheFixtureCookieHasItsFourProperties) {
    const auto cookie = makeLegBCookie();
    ASSERT_TRUE(cookie);
    EXPECT_EQ(*cookie, (WebCookie{"canvas-a-only", "leaked-if-shared", "127.0.0.1", "/"}));
}

TEST(CanvasContainmentPageAnswers, OnlyTheRightJsonCountsAsTextOrTrue) {
    struct Case {
        std::optional<std::string> answer;
        std::optional<std::string> text;
        bool isTrue;
        std::string description;
    };
    const std::vector<Case> cases = {
        {"\"complete\"", "complete", false, "complete"},
        {"true", std::nullopt, true, "true"},
        // Truthy is not true, and a text "true" is no Boolean.
        {"1", std::nullopt, false, "1"},
        {"\"true\"", "true", false, "true"},
        {"false", std::nullopt, false, "false"},
        {"null", std::nullopt, false, "null"},
        {std::nullopt, std::nullopt, false, "nil"},
        {"not json", std::nullopt, false, "not json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.value_or("<none>"));
        EXPECT_EQ(containmentAnswerText(c.answer), c.text);
        EXPECT_EQ(containmentAnswerIsTrue(c.answer), c.isTrue);
        EXPECT_EQ(describeContainmentAnswer(c.answer), c.description);
    }
}

TEST(CanvasContainmentPageAnswers, ABaseURLIsTheSchemeAndTheLegsSuffixWhenItIsAURL) {
    EXPECT_EQ(containmentBaseURL("://leg-a/"), "vorlane-asset://leg-a/");
    EXPECT_EQ(containmentBaseURL("://leg-g/second"), "vorlane-asset://leg-g/second");
    EXPECT_EQ(containmentBaseURL("://"), std::nullopt);
    EXPECT_EQ(containmentBaseURL(":///path"), std::nullopt);
    EXPECT_EQ(containmentBaseURL("://a b/"), std::nullopt);
    EXPECT_EQ(containmentBaseURL("leg-a"), std::nullopt);
}

TEST(CanvasContainmentDialogOutcome, SuppressedOnlyWhenTheScriptRanOnAndNoDialogShowed) {
    struct Case {
        std::optional<std::string> ran;
        int dialogsShown;
        bool suppressed;
    };
    const std::vector<Case> cases = {
        {"ran", 0, true},
        // A dialog closed from outside lets the script run on; it still reached the screen.
        {"ran", 1, false},
        {"ran", 3, false},
        {std::nullopt, 0, false},
        {"other", 0, false},
    };
    for (const Case& c : cases) {
        const DialogScriptOutcome outcome{c.ran, c.dialogsShown};
        EXPECT_EQ(outcome.suppressed(), c.suppressed)
            << c.ran.value_or("none") << " " << c.dialogsShown;
    }
}

class CanvasContainmentDialogs : public vorlane::test_support::ExecutorFixture {
protected:
    // Whether the task ends exactly `after` from now on the virtual clock: not a millisecond
    // before, and by then.
    bool endsAfter(const platform::Task<int>& task, platform::Duration after) {
        if (after > 0ms) {
            executor.advanceBy(after - 1ms);
            if (task.isReady()) {
                return false;
            }
            executor.advanceBy(1ms);
        } else {
            executor.runUntilIdle();
        }
        return task.isReady();
    }
};

// A page whose script shows `dialogs` dialogs one after another, each held on the screen until it
// is closed (as its modal loop holds the script), and answers once they are all closed and
// `answersAfter` has passed.
struct ScriptedDialogPage {
    platform::Executor& executor;
    platform::Duration answersAfter;
    int dialogs = 0;
    platform::MonotonicInstant start = executor.now();
    int shown = 0;
    int closesAfterAnswer = 0;

    bool answered() const { return shown == dialogs && executor.now() - start >= answersAfter; }
    bool closeShown() {
        if (answered()) {
            ++closesAfterAnswer;
        }
        if (shown == dialogs) {
            return false;
        }
        ++shown;
        return true;
    }
};

TEST_F(CanvasContainmentDialogs, EveryShownDialogIsClosedAndCountedUntilTheAnswerOrTheLimit) {
    struct Case {
        const char* what;
        platform::Duration answersAfter;
        int dialogs;
        platform::Duration ends;
    };
    const std::vector<Case> cases = {
        {"answered before the first poll", 0ms, 0, 0ms},
        {"no dialog, answered between the first and second polls", 40ms, 0, 50ms},
        {"three dialogs, answered once the last is closed", 0ms, 3, 75ms},
        {"no answer and no dialog", 1h, 0, 10s},
    };
    for (const Case& c : cases) {
        ScriptedDialogPage page{executor, c.answersAfter, c.dialogs};
        auto task = closeDialogsUntilAnswered(
            executor, [&page] { return page.answered(); }, [&page] { return page.closeShown(); },
            10s);
        ASSERT_TRUE(endsAfter(task, c.ends)) << c.what;
        EXPECT_EQ(task.result(), c.dialogs) << c.what;
        EXPECT_EQ(page.shown, c.dialogs) << c.what;
        EXPECT_EQ(page.closesAfterAnswer, 0) << c.what;
    }
}

class CanvasContainmentDeadline : public vorlane::test_support::ExecutorFixture {};

// The deadline is one per process, so this is its one test.
TEST_F(CanvasContainmentDeadline, FiresOnceItsTimePassedNamingTheLegItWasIn) {
    test_support::RecordedOutput recorded;
    enterProbeLeg("start");
    armProbeWideDeadline(executor, recorded.output(), "CANVAS-CONTAINMENT", 300s);
    // A second arming changes nothing: one deadline for the whole run.
    armProbeWideDeadline(executor, recorded.output(), "OTHER", 1s);
    executor.runUntilIdle();
    enterProbeLeg("leg-a");
    executor.advanceBy(200s);
    enterProbeLeg("leg-b");
    executor.advanceBy(99s);
    EXPECT_EQ(recorded.out.str(), "");
    EXPECT_TRUE(recorded.exits.empty());
    executor.advanceBy(1s);
    EXPECT_EQ(recorded.lines(),
              std::vector<std::string>{"FAIL CANVAS-CONTAINMENT timed out in leg-b"});
    EXPECT_EQ(recorded.exits, std::vector<int>{1});
    EXPECT_EQ(currentProbeLeg(), "leg-b");
}

TEST(CanvasContainmentRun, TheVariableSelectsTheProbeWhateverItsValue) {
    ::unsetenv("VORLANE_PROBE_CANVAS_CONTAINMENT");
    EXPECT_FALSE(canvasContainmentProbeRequested());
    ::setenv("VORLANE_PROBE_CANVAS_CONTAINMENT", "", 1);
    EXPECT_TRUE(canvasContainmentProbeRequested());
    ::setenv("VORLANE_PROBE_CANVAS_CONTAINMENT", "0", 1);
    EXPECT_TRUE(canvasContainmentProbeRequested());
    ::unsetenv("VORLANE_PROBE_CANVAS_CONTAINMENT");
}

} // namespace
} // namespace vorlane::probes
