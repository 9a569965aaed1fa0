// The stage teardown verdict and the spawn retry rule.
#include "Probes/Support/SyntheticStageVerdict.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using NextAction = DisposableSpawnRetryDecision::NextAction;

StageTeardownReadings clean() {
    return StageTeardownReadings{false,
                                 2,
                                 2,
                                 std::nullopt,
                                 "app.vorlane.fixture.editor",
                                 std::string("app.vorlane.fixture.utility")};
}

TEST(SyntheticStageVerdict, EachReadingDecidesItsOwnCriterion) {
    struct Case {
        const char* name;
        StageTeardownReadings readings;
        StageTeardownVerdict verdict;
    };
    std::vector<Case> cases;
    cases.push_back({"clean, nothing frontmost", clean(), {true, true, true}});
    {
        auto r = clean();
        r.frontmostBundleIDAfter = "app.vorlane.fixture.utility";
        cases.push_back({"another application frontmost", r, {true, true, true}});
    }
    {
        auto r = clean();
        r.windowStillPresent = true;
        cases.push_back({"a window left", r, {false, true, true}});
    }
    {
        auto r = clean();
        r.spaceCountAfter = 3;
        cases.push_back({"one Space more", r, {true, false, true}});
    }
    {
        auto r = clean();
        r.spaceCountAfter = 1;
        cases.push_back({"one Space fewer", r, {true, false, true}});
    }
    {
        // Frontmost before staging too: still residue, the verdict does not excuse it.
        auto r = clean();
        r.frontmostBundleIDAfter = "app.vorlane.fixture.editor";
        r.originalFrontmostBundleID = "app.vorlane.fixture.editor";
        cases.push_back({"the disposable one frontmost", r, {true, true, false}});
    }
    {
        auto r = clean();
        r.frontmostBundleIDAfter = "APP.vorlane.fixture.editor";
        cases.push_back({"identifiers compare exactly", r, {true, true, true}});
    }
    for (const auto& c : cases) {
        const auto verdict = SyntheticStageVerdict::evaluate(c.readings);
        EXPECT_EQ(verdict, c.verdict) << c.name;
        EXPECT_EQ(verdict.ok(), c.verdict.noResidualWindow && c.verdict.noSpaceChange &&
                                    c.verdict.noActivationResidue)
            << c.name;
    }
    EXPECT_TRUE(SyntheticStageVerdict::evaluate(clean()).ok());
    auto moved = clean();
    moved.spaceCountAfter = 3;
    EXPECT_FALSE(SyntheticStageVerdict::evaluate(moved).ok());
}

TEST(DisposableSpawnRetryDecision, DecidesInOrder) {
    struct Case {
        bool axResolved;
        bool rawWindowExists;
        std::int64_t pressesRemaining;
        NextAction next;
    };
    for (const auto& c : std::vector<Case>{
             {true, true, 0, NextAction::succeeded},
             {true, false, -3, NextAction::succeeded},
             {false, true, 5, NextAction::respawn},
             {false, false, 1, NextAction::pressAgain},
             {false, false, 4, NextAction::pressAgain},
             {false, false, 0, NextAction::respawn},
             {false, false, -1, NextAction::respawn},
             {false, false, std::numeric_limits<std::int64_t>::min(), NextAction::respawn},
         }) {
        EXPECT_EQ(
            DisposableSpawnRetryDecision::next(c.axResolved, c.rawWindowExists, c.pressesRemaining),
            c.next)
            << c.axResolved << c.rawWindowExists << c.pressesRemaining;
    }
}

} // namespace
} // namespace vorlane
