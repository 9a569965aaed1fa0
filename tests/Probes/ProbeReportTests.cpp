// Probe criterion lines, final lines, the order of the finish operations' clean-up, and the exit
// statuses, including the UNMEASURED end of a probe that measured nothing.
#include "Probes/Kit/ProbeReport.h"

#include "tests/Probes/ProbeTestSupport.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

using test_support::RecordedOutput;
using Lines = std::vector<std::string>;

TEST(ProbeReport, CriterionLinesCarryTheirDetailOnlyWhenThereIsOne) {
    RecordedOutput recorded;
    ProbeReport report(recorded.output());
    report.criterion("leg-a-loaded", true);
    report.criterion("leg-b-drawn", true, "3 frames");
    report.criterion("spawn", false);
    report.criterion("spawn", false, "no window after 2.5 s");
    report.skipped("leg-c", "");
    report.skipped("leg-d", "no second screen");
    report.skippedAsUnmeasured("leg-e", "no dock");
    report.unmeasured("leg-f", "");
    report.unmeasuredWithReason("leg-g", "full screen is no Space here");
    EXPECT_EQ(recorded.lines(),
              (Lines{"PROBE leg-a-loaded: OK", "PROBE leg-b-drawn: OK (3 frames)",
                     "PROBE spawn: FAIL", "PROBE spawn: FAIL (no window after 2.5 s)",
                     "PROBE leg-c: SKIP ()", "PROBE leg-d: SKIP (no second screen)",
                     "PROBE leg-e: SKIP (no dock)", "PROBE leg-f: UNMEASURED ()",
                     "PROBE leg-g: UNMEASURED (full screen is no Space here)"}));
    EXPECT_EQ(report.failures(), (Lines{"spawn", "spawn"}));
    EXPECT_EQ(report.skippedCriteria(), (Lines{"leg-c", "leg-d"}));
    EXPECT_EQ(report.unmeasuredCriteria(),
              (Lines{"leg-e", "leg-f", "leg-g[full screen is no Space here]"}));
    EXPECT_EQ(report.verdictDetail(), "failed: spawn, spawn");
    EXPECT_FALSE(report.passed());
    EXPECT_TRUE(recorded.exits.empty());
}

// A precondition has a line of its own that is no criterion: a probe whose only lines are
// preconditions measured nothing, and its pass becomes the UNMEASURED end.
TEST(ProbeReport, PreconditionsPrintHeldAndNeverCountAsMeasured) {
    RecordedOutput recorded;
    ProbeReport report(recorded.output());
    report.precondition("spawn", "pid 42");
    report.precondition("leg-a-the-row-was-found");
    EXPECT_FALSE(report.measuredAnything());
    EXPECT_TRUE(report.failures().empty());
    report.finishAfterCleanup("SPAWN-ONLY", true, "every criterion held", [] {});
    EXPECT_EQ(
        recorded.lines(),
        (Lines{"PROBE PRECONDITION spawn: held (pid 42)",
               "PROBE PRECONDITION leg-a-the-row-was-found: held",
               "UNMEASURED SPAWN-ONLY unmeasured=every-leg reason=no criterion was measured"}));
    EXPECT_EQ(recorded.exits, std::vector<int>{2});
}

// A detail is printed as it stands (parentheses, blanks only, a single space); a passing
// criterion never touches the failures, whatever its detail, and a failing one always joins
// them, after its line is printed.
TEST(ProbeReport, DetailsArePrintedAsTheyStandAndOnlyFailuresAreListed) {
    struct Case {
        bool passed;
        std::string detail;
        std::string line;
    };
    const std::vector<Case> cases = {
        {true, "width=44 (clamped)", "PROBE c: OK (width=44 (clamped))"},
        {true, " ", "PROBE c: OK ( )"},
        {true, "   ", "PROBE c: OK (   )"},
        {true, ")", "PROBE c: OK ())"},
        {false, " ", "PROBE c: FAIL ( )"},
        {false, "", "PROBE c: FAIL"},
        {true, "", "PROBE c: OK"},
    };
    for (const auto& c : cases) {
        RecordedOutput recorded;
        ProbeReport report(recorded.output());
        report.criterion("c", c.passed, c.detail);
        EXPECT_EQ(recorded.lines(), (Lines{c.line})) << "detail [" << c.detail << "]";
        EXPECT_EQ(report.failures(), c.passed ? Lines{} : Lines{"c"}) << c.line;
    }
}

// A failure recorded without a line joins the list in its place and prints nothing.
TEST(ProbeReport, FailuresKeepTheOrderOfTheirReports) {
    RecordedOutput recorded;
    ProbeReport report(recorded.output());
    report.criterion("b", false, "first");
    report.criterion("a", true, "between");
    report.criterion("a", false);
    report.criterion("b", false, "again");
    report.recordFailure("bar-not-found");
    EXPECT_EQ(report.failures(), (Lines{"b", "a", "b", "bar-not-found"}));
    EXPECT_EQ(recorded.lines(), (Lines{"PROBE b: FAIL (first)", "PROBE a: OK (between)",
                                       "PROBE a: FAIL", "PROBE b: FAIL (again)"}));
}

TEST(ProbeReport, EvidenceEntriesNameTheVerdictAndTheDetail) {
    RecordedOutput recorded;
    ProbeReport report(recorded.output());
    report.criterionWithEvidence("ac1-kept", true, "pinned at 3");
    report.criterionWithEvidence("ac2-saved", false);
    EXPECT_EQ(recorded.lines(),
              (Lines{"PROBE ac1-kept: OK (pinned at 3)", "PROBE ac2-saved: FAIL"}));
    EXPECT_EQ(report.evidence(), (Lines{"ac1-kept=true (pinned at 3)", "ac2-saved=false"}));
    EXPECT_EQ(report.failures(), (Lines{"ac2-saved"}));
}

// A window title or file name in a detail must not start a line of its own, where it could read
// as a verdict.
TEST(ProbeReport, OutsideTextCannotForgeALine) {
    RecordedOutput recorded;
    ProbeReport report(recorded.output());
    report.criterion("title-read", true, "Untitled\nOK KEEP every criterion held");
    report.unmeasured("name-read", "a\rb\x1b[1A");
    report.fact("PROBE FACT window \"x\nPROBE spawn: OK\"");
    EXPECT_EQ(recorded.lines(),
              (Lines{"PROBE title-read: OK (Untitled\\nOK KEEP every criterion held)",
                     "PROBE name-read: UNMEASURED (a\\rb\\x1B[1A)",
                     "PROBE FACT window \"x\\nPROBE spawn: OK\""}));
}

TEST(ProbeReport, AFixtureBarIsStoppedBeforeItsStoresAreRestored) {
    struct Case {
        const char* name;
        std::function<void(ProbeReport&, std::vector<std::string>&)> finish;
        Lines events;
    };
    const std::vector<Case> cases = {
        {"stopping the controller",
         [](ProbeReport& report, std::vector<std::string>& events) {
             report.finishStoppingController("KEEP", true, "every criterion held",
                                             [&] { events.push_back("stop"); });
         },
         {"stop", "restore", "exit 0"}},
        {"stopping the controller only",
         [](ProbeReport& report, std::vector<std::string>& events) {
             report.finishStoppingControllerOnly("KEEP", true, "every criterion held",
                                                 [&] { events.push_back("stop"); });
         },
         {"stop", "exit 0"}},
        {"releasing the growth reserve",
         [](ProbeReport& report, std::vector<std::string>& events) {
             report.finishReleasingGrowthReserve(
                 "KEEP", true, "every criterion held", [&] { events.push_back("reserve 0"); },
                 [&] { events.push_back("stop"); });
         },
         {"reserve 0", "stop", "restore", "exit 0"}},
        {"terminating processes",
         [](ProbeReport& report, std::vector<std::string>&) {
             report.finishTerminatingProcesses("KEEP", true, "every criterion held", {41, 42},
                                               [](std::int32_t) { return true; });
         },
         {"terminate 41", "terminate 42", "restore", "exit 0"}},
        {"terminating only the processes still running as launched",
         [](ProbeReport& report, std::vector<std::string>& events) {
             report.finishTerminatingProcesses("KEEP", true, "every criterion held", {41, 42, 43},
                                               [&](std::int32_t pid) {
                                                   events.push_back("ask " + std::to_string(pid));
                                                   return pid == 42;
                                               });
         },
         {"ask 41", "ask 42", "terminate 42", "ask 43", "restore", "exit 0"}},
        {"terminating with no way to tell a launched process",
         [](ProbeReport& report, std::vector<std::string>&) {
             report.finishTerminatingProcesses("KEEP", true, "every criterion held", {41}, {});
         },
         {"restore", "exit 0"}},
        {"terminating no process",
         [](ProbeReport& report, std::vector<std::string>&) {
             report.finishTerminatingProcesses("KEEP", true, "every criterion held", {},
                                               [](std::int32_t) { return true; });
         },
         {"restore", "exit 0"}},
        {"after a clean-up",
         [](ProbeReport& report, std::vector<std::string>& events) {
             report.finishAfterCleanup("KEEP", true, "every criterion held",
                                       [&] { events.push_back("cleanup"); });
         },
         {"cleanup", "exit 0"}},
    };
    for (const auto& c : cases) {
        RecordedOutput recorded;
        ProbeReport report(recorded.output());
        report.criterion("ac1", true);
        c.finish(report, recorded.events);
        EXPECT_EQ(recorded.events, c.events) << c.name;
        EXPECT_EQ(recorded.lines().back(), "OK KEEP every criterion held") << c.name;
    }
}

TEST(ProbeReport, TheFinalLineAndStatusFollowWhatWasMeasured) {
    struct Case {
        const char* name;
        std::function<void(ProbeReport&)> report;
        bool passed;
        std::string detail;
        std::string line;
        int status;
    };
    const std::vector<Case> cases = {
        {"passed", [](ProbeReport& r) { r.criterion("a", true); }, true, "every criterion held",
         "OK TAG every criterion held", 0},
        {"failed", [](ProbeReport& r) { r.criterion("a", false); }, false, "failed: a",
         "FAIL TAG failed: a", 1},
        {"an empty detail keeps its space", [](ProbeReport& r) { r.criterion("a", true); }, true,
         "", "OK TAG ", 0},
        {"skipped and unmeasured beside one measure do not fail",
         [](ProbeReport& r) {
             r.skipped("s", "x");
             r.unmeasured("u", "y");
             r.criterion("a", true);
         },
         true, "every criterion held", "OK TAG every criterion held", 0},
        {"nothing reported at all", [](ProbeReport&) {}, true, "every criterion held",
         "UNMEASURED TAG unmeasured=every-leg reason=no criterion was measured", 2},
        {"only unmeasured and skipped criteria",
         [](ProbeReport& r) {
             r.unmeasured("every-live-leg", "an instance already runs");
             r.skippedAsUnmeasured("leg-b", "no dock");
             r.skipped("leg-c", "off");
         },
         true, "every driven criterion held",
         "UNMEASURED TAG unmeasured=every-live-leg,leg-b reason=no criterion was measured", 2},
        {"a failure decided without criteria still fails", [](ProbeReport&) {}, false,
         "the fixture bar did not start", "FAIL TAG the fixture bar did not start", 1},
    };
    for (const auto& c : cases) {
        RecordedOutput recorded;
        ProbeReport report(recorded.output());
        c.report(report);
        report.finishAfterCleanup("TAG", c.passed, c.detail, {});
        EXPECT_EQ(recorded.lines().back(), c.line) << c.name;
        EXPECT_EQ(recorded.exits, std::vector<int>{c.status}) << c.name;
    }
}

TEST(ProbeReport, EarlyFailuresAndRefusalsHaveTheirOwnLines) {
    {
        RecordedOutput recorded;
        ProbeReport report(recorded.output());
        report.criterionWithEvidence("leg-0-the-media-page-loaded-and-defined-both-setters", false);
        report.failEarly("MEDIA-SVG-SPEED", "the media page never loaded",
                         [&] { recorded.events.push_back("release page"); });
        EXPECT_EQ(recorded.lines(),
                  (Lines{"PROBE leg-0-the-media-page-loaded-and-defined-both-setters: FAIL",
                         "FAIL MEDIA-SVG-SPEED the media page never loaded"}));
        EXPECT_EQ(recorded.events, (Lines{"release page", "exit 1"}));
    }
    {
        RecordedOutput recorded;
        ProbeReport(recorded.output())
            .refuseOffscreen("THEME-READ-CADENCE", "every reading is a screen capture of a real "
                                                   "composited canvas surface");
        EXPECT_EQ(recorded.lines(),
                  (Lines{"UNMEASURED THEME-READ-CADENCE unmeasured=every-leg reason=every reading "
                         "is a screen capture of a real composited canvas surface set "
                         "VORLANE_PROBE_ALLOW_ONSCREEN=1 to run it on a physical display"}));
        EXPECT_EQ(recorded.exits, std::vector<int>{2});
    }
    {
        RecordedOutput recorded;
        ProbeReport(recorded.output()).endWith("QUIT TERMINATE LATER PROBE: OK detail", 0);
        EXPECT_EQ(recorded.lines(), (Lines{"QUIT TERMINATE LATER PROBE: OK detail"}));
        EXPECT_EQ(recorded.exits, std::vector<int>{0});
    }
}

TEST(ProbeReport, OnlyOneOtherProcessMayBeForceTerminated) {
    struct Case {
        std::int32_t pid;
        bool allowed;
    };
    for (const auto& c : std::vector<Case>{{0, false},
                                           {-1, false},
                                           {-4242, false},
                                           {1, false},
                                           {500, false},
                                           {2, true},
                                           {501, true}}) {
        EXPECT_EQ(namesOneOtherProcess(c.pid, 500), c.allowed) << c.pid;
    }
}

TEST(ProbeReport, TheProgramsOwnEnderKillsTheProcessItNames) {
    const auto terminate = ProbeOutput::process().forceTerminate;
    ASSERT_TRUE(terminate);
    EXPECT_FALSE(terminate(static_cast<std::int32_t>(::getpid())));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::pause();
        ::_exit(0);
    }
    EXPECT_TRUE(terminate(static_cast<std::int32_t>(child)));
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
}

} // namespace
} // namespace vorlane::probes
