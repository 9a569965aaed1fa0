// The minimized window mark check's judgements apart from the desktop: the settle and key texts,
// the opacity the window state marks decide, each leg's pass and the verdict with its status.
#include "Probes/Marks/MinimizedWindowMarkProbe.h"

#include "Probes/Kit/ProbeReport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vorlane::probes::MinimizedWindowMarkChecks {
namespace {

TEST(MinimizedMarkSettle, WholeMillisecondsTruncatedOrNeverSettled) {
    EXPECT_EQ(settleText({0.0999, false}), "99ms");
    EXPECT_EQ(settleText({0.0, false}), "0ms");
    EXPECT_EQ(settleText({2.9999, false}), "2999ms");
    EXPECT_EQ(settleText({3.2, true}), "unmeasured(never settled)");
}

TEST(MinimizedMarkKeys, SortedQuotedAndBracketed) {
    EXPECT_EQ(stateKeysText({}), "[]");
    EXPECT_EQ(stateKeysText({"signify:minimized", "signify:fullscreen"}),
              "[\"signify:fullscreen\", \"signify:minimized\"]");
}

TEST(MinimizedMarkOpacity, TheMarksDimAStateUnlessItsMarkIsOff) {
    struct Case {
        TextSet keys;
        bool markOn;
        double expected;
    };
    const std::vector<Case> cases{
        {{}, true, 1.0},
        {{}, false, 1.0},
        {{"signify:minimized"}, true, 0.72},
        {{"signify:minimized"}, false, 1.0},
        {{"signify:minimized", "signify:fullscreen"}, false, 0.72},
        {{"signify:fullscreen"}, true, 0.72},
    };
    for (const auto& one : cases) {
        EXPECT_EQ(markOpacity(one.keys, one.markOn), one.expected)
            << stateKeysText(one.keys) << " mark on " << one.markOn;
    }
    EXPECT_EQ(opacityText(0.72), "0.72");
    EXPECT_EQ(opacityText(1.0), "1.0");
}

TEST(MinimizedMarkLegA, EveryReadingMustHoldAndNeitherWaitTimeOut) {
    const LegA sound{false, true, {0.02, false}, true, {0.01, false}};
    EXPECT_TRUE(legAPassed(sound));
    auto held = sound;
    held.heldBeforeMinimize = true;
    auto unset = sound;
    unset.attributeSet = false;
    auto neverMarked = sound;
    neverMarked.marked.timedOut = true;
    auto uncleared = sound;
    uncleared.attributeCleared = false;
    auto neverCleared = sound;
    neverCleared.cleared.timedOut = true;
    for (const auto& leg : {held, unset, neverMarked, uncleared, neverCleared}) {
        EXPECT_FALSE(legAPassed(leg)) << joinedTexts(legALines(leg), "; ");
    }
    EXPECT_EQ(legALines(neverMarked),
              (std::vector<std::string>{"before-minimize held=false", "attribute-set=true",
                                        "ledger-marked-after=unmeasured(never settled)",
                                        "attribute-cleared=true", "ledger-cleared-after=10ms"}));
}

TEST(MinimizedMarkLegB, PassesOnlyWithTheMinimizedKey) {
    const LegB marked = decideLegB({"signify:minimized"});
    EXPECT_TRUE(legBPassed(marked));
    EXPECT_EQ(
        legBLines(marked),
        (std::vector<std::string>{"live-state-keys=[\"signify:minimized\"]", "mark-on-opacity=0.72",
                                  "mark-off-opacity=1.0", "mark-off-other-state-opacity=0.72"}));
    // A ledger that has not learnt of the minimize yet gives no keys: nothing is dimmed.
    const LegB unmarked = decideLegB({});
    EXPECT_FALSE(legBPassed(unmarked));
    EXPECT_EQ(unmarked.markOn, 1.0);
    EXPECT_EQ(unmarked.markOff, 1.0);
}

TEST(MinimizedMarkDiagnosis, TheCauseNamesWhatTheFreshInstanceShowed) {
    EXPECT_EQ(diagnosisCause({}), "cause=the instance would not launch at all");
    EXPECT_EQ(diagnosisCause({true, false, 4, 1, true, 3}),
              "cause=no window at the window-server layer (raw=0), so nothing for AX to resolve; "
              "ax-trusted=true; ax-windows-elsewhere=3");
    EXPECT_EQ(diagnosisCause({true, true, 2, 0, false, 5}),
              "cause=a real window AX would not resolve (raw=2, ax-windows-on-the-instance=0); "
              "ax-trusted=false; ax-windows-elsewhere=5");
}

TEST(MinimizedMarkVerdict, TheLegsAndTheObservedCountDecide) {
    struct Case {
        std::size_t observed;
        std::optional<bool> legs;
        std::string prefix;
        int status;
    };
    const std::vector<Case> cases{
        {1, true, "OK MINIMIZED-MARK a; b", 0},
        {0, true, "FAIL MINIMIZED-MARK a; b", 1},
        {3, false, "FAIL MINIMIZED-MARK a; b", 1},
        {1, std::nullopt, "UNMEASURED MINIMIZED-MARK a; b", 2},
        {0, std::nullopt, "FAIL MINIMIZED-MARK a; b", 1},
    };
    for (const auto& one : cases) {
        const auto decided = verdict({"a", "b"}, one.observed, one.legs);
        EXPECT_EQ(decided.line, one.prefix);
        EXPECT_EQ(decided.status, one.status);
    }
}

} // namespace
} // namespace vorlane::probes::MinimizedWindowMarkChecks
