// The preview singularity rules: how the drafted orders read, how many steps a sweep takes, how
// the walk of drafted orders counts changes and revisits, and that any second preview, any
// revisit, a walk that skips or misses the last slot, or a written configuration fails the frame.
#include "Probes/DragGeometry/PreviewSingularityProbe.h"

#include <gtest/gtest.h>

namespace vorlane::probes::DragPreviewSingularityProbe {
namespace {

const std::vector<std::string> committed{"probe.drag.a", "probe.drag.b", "probe.drag.c",
                                         "probe.drag.d"};

SweepResult walked(const std::vector<std::string>& texts) {
    DraftWalk walk(texts.front());
    for (std::size_t i = 1; i < texts.size(); ++i) {
        walk.observe(texts[i]);
    }
    SweepResult result;
    result.samples = 40;
    concludeWalk(result, walk, committed.size(), "bcda");
    return result;
}

TEST(PreviewSingularityChecks, OrderTextsDropTheProbePrefixAndMarkAMissingDraft) {
    EXPECT_EQ(orderText(committed), "abcd");
    EXPECT_EQ(orderText(std::nullopt), "-");
    EXPECT_EQ(orderText(std::vector<std::string>{}), "");
    // Every occurrence goes, not only a leading one; other identities stay whole.
    EXPECT_EQ(orderText(std::vector<std::string>{"group:probe.drag.x", "type:trash"}),
              "group:xtype:trash");
    EXPECT_EQ(expectedFinalOrderText(committed, "probe.drag.a"), "bcda");
    EXPECT_EQ(expectedFinalOrderText(committed, "probe.drag.c"), "abdc");
    // A dragged item outside the committed order is still expected last.
    EXPECT_EQ(expectedFinalOrderText({"probe.drag.b"}, "probe.drag.a"), "ba");
}

TEST(PreviewSingularityChecks, TheSweepTakesHalfTheDistanceRoundedAwayFromZeroAndAtLeastOneStep) {
    struct Case {
        double centre;
        double end;
        int steps;
    };
    const std::vector<Case> cases = {
        {0, 101, 51}, {0, 100, 50}, {0, 99, 50}, {0, 98.9, 49},  {10, 10.5, 1},
        {10, 11, 1},  {10, 10, 1},  {10, 4, 1},  {35, 270, 118},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sweepSteps(c.centre, c.end), c.steps) << c.centre << " to " << c.end;
    }
}

TEST(PreviewSingularityChecks, AStraightWalkToTheLastSlotPasses) {
    const auto result = walked({"abcd", "abcd", "bacd", "bacd", "bcad", "bcda", "bcda"});
    EXPECT_EQ(result.draftChanges, 3);
    EXPECT_EQ(result.revisits, 0);
    EXPECT_TRUE(result.reachedEveryOrdinal);
    EXPECT_EQ(result.orders, "abcd -> bacd -> bcad -> bcda");
    EXPECT_TRUE(passed(result, true));
    EXPECT_EQ(detail(result, true),
              "samples=40 shiftOffsetSamples=0 heldRepositionSamples=0 draftChanges=3 "
              "revisits=0 reachedEveryOrdinal=true cfg=held");
}

TEST(PreviewSingularityChecks, AWalkThatFlickersBackCountsEachReturnAndFails) {
    const auto result = walked({"abcd", "bacd", "abcd", "bacd", "bcad", "bcda"});
    EXPECT_EQ(result.revisits, 2);
    EXPECT_EQ(result.draftChanges, 5);
    EXPECT_FALSE(result.reachedEveryOrdinal);
    EXPECT_FALSE(passed(result, true));
}

TEST(PreviewSingularityChecks, AWalkThatSkipsASlotOrStopsShortMissesAnOrdinal) {
    struct Case {
        const char* name;
        std::vector<std::string> texts;
    };
    const std::vector<Case> cases = {
        {"skips the middle slot", {"abcd", "bacd", "bcda"}},
        {"stops one short", {"abcd", "bacd", "bcad"}},
        {"ends elsewhere", {"abcd", "bacd", "bcad", "bcad", "bdca"}},
        {"never drafted", {"-", "-"}},
    };
    for (const auto& c : cases) {
        const auto result = walked(c.texts);
        EXPECT_FALSE(result.reachedEveryOrdinal) << c.name;
        EXPECT_FALSE(passed(result, true)) << c.name;
    }
}

TEST(PreviewSingularityChecks, EverySecondPreviewOrMissingReadingFailsEvenAPerfectWalk) {
    struct Case {
        const char* name;
        void (*change)(SweepResult&, bool&);
    };
    const std::vector<Case> cases = {
        {"one step shifts neighbours", [](SweepResult& r, bool&) { r.offsetSamples = 1; }},
        {"one step holds a reposition", [](SweepResult& r, bool&) { r.repositionSamples = 1; }},
        {"no session sampled", [](SweepResult& r, bool&) { r.samples = 0; }},
        {"configuration written", [](SweepResult&, bool& held) { held = false; }},
    };
    for (const auto& c : cases) {
        auto result = walked({"abcd", "bacd", "bcad", "bcda"});
        bool held = true;
        ASSERT_TRUE(passed(result, held)) << c.name;
        c.change(result, held);
        EXPECT_FALSE(passed(result, held)) << c.name;
    }
    auto result = walked({"abcd", "bacd", "bcad", "bcda"});
    result.offsetSamples = 7;
    result.repositionSamples = 7;
    EXPECT_EQ(detail(result, false),
              "samples=40 shiftOffsetSamples=7 heldRepositionSamples=7 draftChanges=3 "
              "revisits=0 reachedEveryOrdinal=true cfg=MUTATED");
}

TEST(PreviewSingularityChecks, AFixtureThatDidNotRenderFailsOnItsSamples) {
    const auto result = unrenderedResult();
    EXPECT_EQ(result.orders, "fixture did not render");
    EXPECT_EQ(result.samples, 0);
    EXPECT_FALSE(result.reachedEveryOrdinal);
    EXPECT_FALSE(passed(result, true));
}

} // namespace
} // namespace vorlane::probes::DragPreviewSingularityProbe
