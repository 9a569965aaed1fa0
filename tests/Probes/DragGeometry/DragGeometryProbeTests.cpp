// The drag geometry verdicts: a reorder passes only with the four fixture items in the aimed
// order; a join needs the item inside the group and gone from the top level; a member out needs
// the group to keep exactly the other two; an in-group move needs the first slot and a width
// kept within half a point.
#include "Probes/DragGeometry/DragGeometryProbe.h"

#include <gtest/gtest.h>

namespace vorlane::probes::DragGeometryChecks {
namespace {

std::vector<std::string> ids(std::initializer_list<const char*> names) {
    std::vector<std::string> identities;
    for (const auto* name : names) {
        identities.push_back(std::string("probe.drag.") + name);
    }
    return identities;
}

TEST(DragGeometryChecks, TheFrameGateTakesOnlyTheFourFramesExactly) {
    for (const auto* frame : {"REORDER-1", "JOIN-1", "MEMBER-1", "INGROUP-1"}) {
        EXPECT_TRUE(handlesFrame(frame)) << frame;
    }
    for (const auto* frame : {"reorder-1", "", "CREATE-ABORT", "DISSOLVE-1", "REORDER-1 "}) {
        EXPECT_FALSE(handlesFrame(frame)) << frame;
    }
}

TEST(DragGeometryChecks, AReorderPassesOnlyWithTheDraggedItemBetweenTheTwoItAimedAt) {
    struct Case {
        std::vector<std::string> order;
        bool passes;
        const char* detail;
    };
    const std::vector<Case> cases = {
        {ids({"b", "c", "a", "d"}), true,
         R"(aOrdinal=2 order=["probe.drag.b", "probe.drag.c", "probe.drag.a", "probe.drag.d"])"},
        // The refused drop leaves a where it started.
        {ids({"a", "b", "c", "d"}), false,
         R"(aOrdinal=0 order=["probe.drag.a", "probe.drag.b", "probe.drag.c", "probe.drag.d"])"},
        // One slot too far.
        {ids({"b", "c", "d", "a"}), false,
         R"(aOrdinal=3 order=["probe.drag.b", "probe.drag.c", "probe.drag.d", "probe.drag.a"])"},
        {ids({"b", "c", "d"}), false,
         R"(aOrdinal=-1 order=["probe.drag.b", "probe.drag.c", "probe.drag.d"])"},
        {{}, false, "aOrdinal=-1 order=[]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(reorderPassed(c.order), c.passes) << c.detail;
        EXPECT_EQ(reorderDetail(c.order), c.detail);
    }
}

TEST(DragGeometryChecks, AJoinNeedsTheItemInTheGroupAndNotAtTopLevel) {
    EXPECT_TRUE(joinPassed(ids({"x", "a", "y"}), false));
    // Reordered next to the group rather than joined.
    EXPECT_FALSE(joinPassed(ids({"x", "y"}), true));
    // Listed, but also still drawn at top level.
    EXPECT_FALSE(joinPassed(ids({"x", "y", "a"}), true));
    // Gone from the top level without reaching the group.
    EXPECT_FALSE(joinPassed(ids({"x", "y"}), false));
    EXPECT_FALSE(joinPassed({}, false));
    EXPECT_EQ(joinDetail(ids({"x", "y"}), true),
              R"(members=["probe.drag.x", "probe.drag.y"] aTopLevel=true)");
    EXPECT_EQ(joinDetail({}, false), "members=[] aTopLevel=false");
}

TEST(DragGeometryChecks, AMemberOutNeedsTheGroupToKeepExactlyTheOtherTwo) {
    struct Case {
        const char* name;
        std::vector<std::string> order;
        std::vector<std::string> members;
        bool passes;
    };
    const auto landed = ids({"g", "a", "y", "b"});
    const std::vector<Case> cases = {
        {"kept in order", landed, ids({"x", "z"}), true},
        {"kept reversed", landed, ids({"z", "x"}), true},
        {"y anywhere at top level", ids({"y", "g", "a", "b"}), ids({"x", "z"}), true},
        {"y still a member", ids({"g", "a", "b"}), ids({"x", "y", "z"}), false},
        {"y gone everywhere", ids({"g", "a", "b"}), ids({"x", "z"}), false},
        {"a member lost with it", landed, ids({"x"}), false},
        {"the group gone", landed, {}, false},
        {"a stranger joined", landed, ids({"x", "z", "a"}), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(memberPassed(c.order, c.members), c.passes) << c.name;
    }
    EXPECT_EQ(memberDetail(ids({"y"}), ids({"x", "z"})),
              R"(order=["probe.drag.y"] groupMembers=["probe.drag.x", "probe.drag.z"])");
}

TEST(DragGeometryChecks, AnInGroupMoveNeedsTheFirstSlotAndTheWidthKeptWithinHalfAPoint) {
    struct Case {
        std::optional<std::size_t> yIndex;
        double widthDelta;
        bool passes;
        const char* detail;
    };
    const std::vector<Case> cases = {
        {0, 0.0, true, "yIndex=0 widthDelta=0.0"},
        {0, 0.5, true, "yIndex=0 widthDelta=0.5"},
        {0, 0.5000001, false, "yIndex=0 widthDelta=0.5000001"},
        {0, 12.25, false, "yIndex=0 widthDelta=12.25"},
        {1, 0.0, false, "yIndex=1 widthDelta=0.0"},
        {2, 0.0, false, "yIndex=2 widthDelta=0.0"},
        {std::nullopt, 0.0, false, "yIndex=nil widthDelta=0.0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(inGroupPassed(c.yIndex, c.widthDelta), c.passes) << c.detail;
        EXPECT_EQ(inGroupDetail(c.yIndex, c.widthDelta), c.detail);
    }
}

} // namespace
} // namespace vorlane::probes::DragGeometryChecks
