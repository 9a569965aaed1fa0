// The frame motion policy: the first layout snaps, a drop glides only from 2 points away, frozen
// items snap while a drop settles, reduced motion never glides nor fades, new items appear.
#include "Hosting/Focus/FrameMotionPolicy.h"

#include <gtest/gtest.h>

#include <vector>

namespace vorlane {
namespace {

using FrameMotionPolicy::Motion;
using platform::Rect;

ItemIdentity id(const char* token) {
    return ItemIdentity{token};
}

Rect at(double x, double y, double w = 10, double h = 10) {
    return Rect{{x, y}, {w, h}};
}

TEST(FrameMotionPolicy, TheFirstLayoutSnapsEverything) {
    const auto motions = FrameMotionPolicy::decisions(
        {}, {{id("a"), at(0, 0)}, {id("new"), at(20, 0)}}, {{id("a"), at(50, 50)}}, false, false);
    EXPECT_EQ(motions.at(id("a")), Motion::snap());
    EXPECT_EQ(motions.at(id("new")), Motion::snap());
}

TEST(FrameMotionPolicy, ADropGlidesOnlyFromTwoPointsAway) {
    const FrameMotionPolicy::Frames previous{{id("x"), at(0, 0)}};
    const auto motions = FrameMotionPolicy::decisions(
        previous, {{id("near"), at(10, 10)}, {id("far"), at(10, 10)}, {id("sized"), at(10, 10)}},
        {{id("near"), at(11.5, 8.5)}, {id("far"), at(12, 10)}, {id("sized"), at(10, 10, 99, 99)}},
        false, false);
    EXPECT_EQ(motions.at(id("near")), Motion::snap());
    EXPECT_EQ(motions.at(id("far")), Motion::move(at(12, 10)));
    // A release frame of another size alone does not glide.
    EXPECT_EQ(motions.at(id("sized")), Motion::snap());
}

TEST(FrameMotionPolicy, ItemsThatWereThereGlideFromTheirPreviousFrame) {
    const FrameMotionPolicy::Frames previous{
        {id("moved"), at(0, 0)}, {id("still"), at(20, 0)}, {id("grown"), at(40, 0)}};
    const FrameMotionPolicy::Frames target{{id("moved"), at(5, 0)},
                                           {id("still"), at(20, 0)},
                                           {id("grown"), at(40, 0, 12, 10)},
                                           {id("new"), at(60, 0)}};
    auto motions = FrameMotionPolicy::decisions(previous, target, {}, false, false);
    EXPECT_EQ(motions.size(), 4u);
    EXPECT_EQ(motions.at(id("moved")), Motion::move(at(0, 0)));
    EXPECT_EQ(motions.at(id("still")), Motion::snap());
    EXPECT_EQ(motions.at(id("grown")), Motion::move(at(40, 0)));
    EXPECT_EQ(motions.at(id("new")), Motion::appear());

    // Frozen while a drop settles: the others snap.
    motions = FrameMotionPolicy::decisions(previous, target, {{id("new"), at(90, 0)}}, true, false);
    EXPECT_EQ(motions.at(id("moved")), Motion::snap());
    EXPECT_EQ(motions.at(id("new")), Motion::move(at(90, 0)));
    // Frozen without drop origins: items glide as usual.
    motions = FrameMotionPolicy::decisions(previous, target, {}, true, false);
    EXPECT_EQ(motions.at(id("moved")), Motion::move(at(0, 0)));
}

TEST(FrameMotionPolicy, ReducedMotionNeverGlidesNorFades) {
    const auto motions = FrameMotionPolicy::decisions(
        {{id("a"), at(0, 0)}}, {{id("a"), at(30, 0)}, {id("b"), at(60, 0)}, {id("c"), at(90, 0)}},
        {{id("c"), at(0, 40)}}, false, true);
    for (const auto& [identity, motion] : motions) {
        EXPECT_EQ(motion, Motion::snap()) << identity.token;
    }
    // Items only in the previous layout get no entry.
    EXPECT_EQ(FrameMotionPolicy::decisions({{id("gone"), at(0, 0)}}, {}, {}, false, false).size(),
              0u);
}

// Decisions written into a table the last pass left are the decisions of a fresh one: entries of
// items gone are dropped, kept ones take the new motion, new ones are added.
TEST(FrameMotionPolicy, DecisionsWrittenIntoAnEarlierTableAreAFreshTablesDecisions) {
    const FrameMotionPolicy::Frames previous{{id("kept"), at(0, 0)}, {id("gone"), at(20, 0)}};
    struct Case {
        const char* name;
        FrameMotionPolicy::Frames target;
    };
    const std::vector<Case> cases{
        {"the same items", {{id("kept"), at(0, 0)}, {id("gone"), at(20, 0)}}},
        {"one item leaves", {{id("kept"), at(5, 0)}}},
        {"one leaves and one comes", {{id("kept"), at(0, 0)}, {id("new"), at(20, 0)}}},
        {"every item leaves", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FrameMotionPolicy::Decisions into{{id("kept"), Motion::appear()},
                                          {id("gone"), Motion::move(at(1, 1))},
                                          {id("long gone"), Motion::snap()}};
        FrameMotionPolicy::decideInto(previous, c.target, {}, false, false, into);
        EXPECT_EQ(into, FrameMotionPolicy::decisions(previous, c.target, {}, false, false));
    }
}

} // namespace
} // namespace vorlane
