// The next draft of a bar-item drag: always the seed with one edit, never an edit of the draft on
// screen; dwelling forms a group in the direction of travel or joins a user group at its entry
// slot; a member reorders inside its group's span and leaves it outside; the gap funnel holds its
// ordinal inside its corridor; an excursion ends only when a step is made back over the bar.
#include "Vorlane/Drag/DragDraftOperations.h"
#include "Vorlane/Drag/DragDraftTransition.h"
#include "tests/Vorlane/Drag/DragTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vorlane::drag {
namespace {

using test_support::groupView;
using test_support::itemView;
using test_support::userGroup;
using ::testing::ElementsAre;

using test_support::groupG;
using test_support::groupH;
const std::string transient = "group:usergroup:transient";

using test_support::id;

std::vector<std::string> tokens(const DragDraft& draft) {
    std::vector<std::string> out;
    for (const auto& identity : draft.topLevelIdentities()) {
        out.push_back(identity.token);
    }
    return out;
}

class DragDraftTransitionTest : public ::testing::Test {
protected:
    void SetUp() override {
        port.settled = 8;
        port.views = {itemView("a", 0, 44), itemView("b", 52, 44), itemView("c", 104, 44),
                      itemView("d", 156, 44)};
        port.owners = {{"a", "apps"}, {"b", "apps"}, {"c", "apps"}, {"d", "apps"}};
    }

    void seed(const std::string& dragged) {
        DragDraftOperations(session, port).seedDraft(id(dragged));
        ASSERT_TRUE(session.seedDraft);
    }
    std::optional<DragDraft> step(const std::string& dragged, const DragZone& zone, double point,
                                  std::optional<std::string> target = std::nullopt) {
        std::optional<ItemIdentity> groupTarget;
        if (target) {
            groupTarget = id(*target);
        }
        auto next = DragDraftTransition(session, port.size)
                        .transition(groupTarget, id(dragged), transient, zone, point);
        if (next) {
            session.draft = next; // as the live application would
        }
        return next;
    }
    DragDraft seedMoving(const std::string& dragged, std::int64_t ordinal) const {
        DragDraft moved = *session.seedDraft;
        moved.reorderTopLevel(id(dragged), ordinal);
        return moved;
    }

    test_support::FakeDragPort port;
    DragSession session;
};

TEST_F(DragDraftTransitionTest, EveryDraftIsTheSeedWithOneEditNeverAnEditOfTheDrawnOne) {
    seed("a");
    const auto grouped = step("a", DragZone::capture(id("b")), 74, "b");
    ASSERT_TRUE(grouped);
    EXPECT_THAT(tokens(*grouped), ElementsAre(transient, "c", "d"));

    // Over the gap between c and d the group the drawn draft formed is gone again.
    const auto moved = step("a", DragZone::gap(), 152);
    ASSERT_TRUE(moved);
    EXPECT_EQ(*moved, seedMoving("a", 2));
    EXPECT_THAT(tokens(*moved), ElementsAre("b", "c", "a", "d"));

    // Past the last item, then back to where it started.
    EXPECT_EQ(step("a", DragZone::gap(), 230), seedMoving("a", 3));
    EXPECT_EQ(step("a", DragZone::gap(), 48), *session.seedDraft);
}

TEST_F(DragDraftTransitionTest, AStaleGeometryAnswersTheCurrentDraftWhateverTheZone) {
    seed("a");
    step("a", DragZone::gap(), 152);
    const auto shown = session.draft;
    session.reseedPending = true;
    EXPECT_EQ(step("a", DragZone::gap(), 230), shown);
    EXPECT_EQ(step("a", DragZone::capture(id("c")), 126, "c"), shown);

    session.draft.reset();
    EXPECT_EQ(step("a", DragZone::gap(), 230), session.seedDraft);
}

struct CreateCase {
    TravelDirection travel;
    std::vector<std::string> members;
};

class CreateDirectionTest : public DragDraftTransitionTest,
                            public ::testing::WithParamInterface<CreateCase> {};

TEST_P(CreateDirectionTest, ADwellFormsAGroupOrderedByTheDirectionOfTravel) {
    seed("a");
    session.travelDirection = GetParam().travel;
    session.gapFunnel = GapFunnel{1, ClosedInterval{0, 300}};
    const auto formed = step("a", DragZone::capture(id("c")), 126, "c");
    ASSERT_TRUE(formed);
    const auto group = formed->groupMembers(transient);
    ASSERT_TRUE(group);
    std::vector<std::string> members;
    for (const auto& member : *group) {
        members.push_back(member.token);
    }
    EXPECT_EQ(members, GetParam().members);
    EXPECT_FALSE(session.gapFunnel); // a group target drops the funnel
}

INSTANTIATE_TEST_SUITE_P(Travel, CreateDirectionTest,
                         ::testing::Values(CreateCase{TravelDirection::forward, {"a", "c"}},
                                           CreateCase{TravelDirection::backward, {"c", "a"}}));

struct JoinCase {
    bool containerShowsMembers;
    double point;
    std::vector<std::string> members;
};

class JoinSlotTest : public DragDraftTransitionTest,
                     public ::testing::WithParamInterface<JoinCase> {};

TEST_P(JoinSlotTest, APlainItemJoinsAUserGroupAtItsEntrySlot) {
    // a, G (m1 at 56-92, m2 at 96-132), c.
    port.views = {itemView("a", 0, 44),
                  groupView(groupG, 52,
                            GetParam().containerShowsMembers ? std::vector<std::string>{"m1", "m2"}
                                                             : std::vector<std::string>{},
                            36, 4),
                  itemView("c", 144, 44)};
    port.records = {userGroup(groupG, {"m1", "m2"})};
    seed("a");
    const auto joined = step("a", DragZone::capture(id(groupG)), GetParam().point, groupG);
    ASSERT_TRUE(joined);
    const auto group = joined->groupMembers(groupG);
    ASSERT_TRUE(group);
    std::vector<std::string> members;
    for (const auto& member : *group) {
        members.push_back(member.token);
    }
    EXPECT_EQ(members, GetParam().members);
}

INSTANTIATE_TEST_SUITE_P(Slots, JoinSlotTest,
                         ::testing::Values(JoinCase{true, 60, {"a", "m1", "m2"}},
                                           JoinCase{true, 100, {"m1", "a", "m2"}},
                                           JoinCase{true, 130, {"m1", "m2", "a"}},
                                           // No cells drawn: the join takes no index and appends.
                                           JoinCase{false, 60, {"m1", "m2", "a"}}));

class MemberDragTest : public DragDraftTransitionTest {
protected:
    void SetUp() override {
        DragDraftTransitionTest::SetUp();
        // a, G (m1 at 56-92, m2 at 96-132), c at 144-188; H (n1, n2) at 196.
        port.views = {itemView("a", 0, 44), groupView(groupG, 52, {"m1", "m2"}, 36, 4),
                      itemView("c", 144, 44), groupView(groupH, 196, {"n1", "n2"}, 36, 4)};
        port.records = {userGroup(groupG, {"m1", "m2"}), userGroup(groupH, {"n1", "n2"})};
        seed("m1");
    }
};

TEST_F(MemberDragTest, AMemberReordersInsideItsGroupsSpanAndLeavesItOutside) {
    const auto inside = step("m1", DragZone::gap(), 120);
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside->groupMembers(groupG), (std::vector{id("m2"), id("m1")}));
    EXPECT_THAT(tokens(*inside), ElementsAre("a", groupG, "c", groupH));

    const auto outside = step("m1", DragZone::gap(), 170);
    ASSERT_TRUE(outside);
    DragDraft left = *session.seedDraft;
    left.leave(id("m1"), 2);
    EXPECT_EQ(*outside, left);
    // The group fell under two members and dissolved.
    EXPECT_FALSE(outside->groupMembers(groupG));
}

TEST_F(MemberDragTest, AMemberDweltOnAnotherUserGroupJoinsItAtItsEntrySlot) {
    const auto joined = step("m1", DragZone::capture(id(groupH)), 201, groupH);
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->groupMembers(groupH), (std::vector{id("m1"), id("n1"), id("n2")}));
}

TEST_F(MemberDragTest, TheGroupItselfAsTargetKeepsTheMemberInside) {
    const auto inside = step("m1", DragZone::capture(id(groupG)), 120, groupG);
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside->groupMembers(groupG), (std::vector{id("m2"), id("m1")}));
}

TEST_F(DragDraftTransitionTest, InsideTheFunnelsCorridorTheOrdinalHolds) {
    seed("a");
    session.gapFunnel = GapFunnel{3, ClosedInterval{40, 60}};
    EXPECT_EQ(step("a", DragZone::gap(), 48), seedMoving("a", 3));
    EXPECT_EQ(session.gapFunnel->ordinal, 3);

    // Outside it the reposition mapping decides again.
    EXPECT_EQ(step("a", DragZone::gap(), 100), seedMoving("a", 1));
    ASSERT_TRUE(session.gapFunnel);
    EXPECT_EQ(session.gapFunnel->ordinal, 1);
}

class ExcursionTest : public DragDraftTransitionTest {
protected:
    void SetUp() override {
        DragDraftTransitionTest::SetUp();
        seed("a");
        DragDraft moved = *session.seedDraft;
        moved.reorderTopLevel(id("a"), 2);
        session.draft = moved;
        session.excursion = true;
    }
    void captureBasis() {
        session.machine.session = DragMachine::Session{DropGapPreview::Drag::refused()};
        session.machine.session->draggedRef = DroppedItemRef{"apps", id("a")};
        DragDraftOperations(session, port).captureExcursionBasis();
        ASSERT_TRUE(session.excursionBasis);
    }
};

TEST_F(ExcursionTest, BeforeTheBasisIsMeasuredTheDrawnDraftStays) {
    const auto drawn = session.draft;
    EXPECT_EQ(step("a", DragZone::gap(), 100), drawn);
    EXPECT_TRUE(session.excursion);
}

TEST_F(ExcursionTest, SliversAndCoresKeepTheDrawnDraftAndTheExcursionGoesOn) {
    captureBasis();
    const auto drawn = session.draft;
    EXPECT_EQ(step("a", DragZone::entrySliver(id("b")), 55), drawn);
    EXPECT_EQ(step("a", DragZone::capture(id("c")), 126), drawn);
    EXPECT_TRUE(session.excursion);
    EXPECT_FALSE(session.reseedPending);
}

TEST_F(ExcursionTest, AGapBackOnTheBarEndsTheExcursionAndAsksForNewGeometry) {
    captureBasis();
    const auto back = step("a", DragZone::gap(), 100);
    EXPECT_EQ(back, seedMoving("a", 1));
    EXPECT_FALSE(session.excursion);
    EXPECT_FALSE(session.excursionBasis);
    EXPECT_TRUE(session.reseedPending);
}

TEST_F(ExcursionTest, AnExitSliverBackOnTheBarReordersAfterTheItemTravelledPast) {
    captureBasis();
    session.travelDirection = TravelDirection::forward;
    const auto back = step("a", DragZone::exitSliver(id("c")), 146);
    EXPECT_EQ(back, seedMoving("a", 2));
    EXPECT_TRUE(session.reseedPending);
}

} // namespace
} // namespace vorlane::drag
