// A drag's draft over a recorded bar: seeding reads the drawn bar and writes nothing, a live
// draft pins every top-level item and shows its groups through the overlay, a commit saves and
// asks for the state to be written after the refresh that follows, abandoning it puts the
// overrides it found back, and the geometry captures measure the last pass.
#include "Platform/Logging/DebugLog.h"
#include "Vorlane/Drag/DragDraftOperations.h"
#include "tests/Vorlane/Drag/DragTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace vorlane::drag {
namespace {

using test_support::groupView;
using test_support::itemView;
using test_support::userGroup;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using test_support::groupG;
using test_support::groupH;

using test_support::id;

DroppedItemRef ref(const std::string& source, const std::string& token) {
    return DroppedItemRef{source, id(token)};
}

// The port stands in for the bar, with its views, records and placements, and notes each write as
// a line of text. The session holds what one operation leaves for the next.
class DragDraftOperationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // primary: a, b, G (m1, m2), c; secondary: x; tertiary: H (n1, n2).
        port.views = {itemView("a", 0, 44),
                      itemView("b", 52, 44),
                      groupView(groupG, 104, {"m1", "m2"}, 36, 4),
                      itemView("c", 196, 44),
                      itemView("x", 300, 44, "secondary"),
                      groupView(groupH, 400, {"n1", "n2"}, 36, 4, 4, "tertiary")};
        // The stored member order differs from the drawn one: the drawn one wins.
        port.records = {userGroup(groupG, {"m2", "m1"}), userGroup(groupH, {"n1", "n2"}, "Home")};
        // The members m1, m2, n1 and n2 are left out on purpose, which lets the seeding test show
        // that they take over the source of their group.
        port.owners = {{"a", "apps"}, {"b", "apps"},      {"c", "docs"},
                       {"x", "apps"}, {groupG, "groups"}, {groupH, "groups"}};
        // Two kinds of override are set, and c and the groups have none, so putting things back
        // must tell a pin, an index and an absent override apart.
        port.placements[{"apps", "a"}] = ItemPlacement::pinned(3);
        port.placements[{"apps", "b"}] = ItemPlacement::index(1);
    }

    // Makes a new object for every call, so anything that has to last from one step to the next
    // must live in the session or the port.
    DragDraftOperations ops() { return DragDraftOperations(session, port); }

    test_support::FakeDragPort port;
    DragSession session;
};

TEST_F(DragDraftOperationsTest, SeedingTakesTheHomeSectionAndItsGroupsAndWritesNothing) {
    ops().seedDraft(id("a"));

    // Two copies are kept: the draft changes as the drag goes on, while the seed stays as the
    // state to compare with and return to.
    ASSERT_TRUE(session.draft && session.seedDraft);
    EXPECT_EQ(*session.draft, *session.seedDraft);
    // Only the section of the dragged item is taken, so x and the group in the tertiary section
    // are missing.
    EXPECT_THAT(session.draft->topLevelIdentities(),
                ElementsAre(id("a"), id("b"), id(groupG), id("c")));
    EXPECT_EQ(session.draft->groupMembers(groupG), (std::vector{id("m1"), id("m2")}));
    // Members inherit their group's source; items nobody owns get no hint.
    EXPECT_EQ(session.draft->sourceHints.at(id("m1")), "groups");
    EXPECT_EQ(session.draft->sourceHints.at(id("a")), "apps");
    EXPECT_EQ(session.draft->groupMeta.at(groupG).name, "Work");

    // The baseline covers the home section and every section a roster group is drawn in.
    std::vector<std::string> baseline;
    for (const auto& pin : session.seedPinBaseline) {
        baseline.push_back(pin.identity.token);
    }
    // x is left out because no group is drawn in its secondary section, while groupH brings in the
    // tertiary one.
    EXPECT_THAT(baseline, ElementsAre("a", "b", groupG, "c", groupH));
    EXPECT_EQ(session.seedPinBaseline[0].previous, ItemPlacement::pinned(3));
    EXPECT_EQ(session.seedPinBaseline[1].previous, ItemPlacement::index(1));
    // No earlier override is recorded as an empty value, which a revert must turn into a removal
    // and not into some default placement.
    EXPECT_FALSE(session.seedPinBaseline[2].previous);

    ASSERT_TRUE(session.seedGeometry);
    const auto& geometry = *session.seedGeometry;
    EXPECT_EQ(geometry.homeSection, "primary");
    // Unlike the draft, the geometry covers all six views on the bar, whatever their section.
    EXPECT_EQ(geometry.renderedItems.size(), 6u);
    // The expected gap is 44 * 2 / 9, about 9.78, and not the 8 between a, which ends at 44, and
    // b, which starts at 52. So it is not the distance between neighbouring views.
    EXPECT_DOUBLE_EQ(geometry.interItemGap, 44 * 2.0 / 9.0);
    // The group starts at 104. With 4 before the first cell, 36 for each cell and 4 between them,
    // the cells run from 108 to 144 and from 148 to 184.
    EXPECT_THAT(geometry.groupCells.at(groupG),
                ElementsAre(ClosedInterval{108, 144}, ClosedInterval{148, 184}));
    EXPECT_DOUBLE_EQ(geometry.groupCellGap.at(groupG), 4);
    EXPECT_TRUE(geometry.groupCells.contains(groupH));
    EXPECT_THAT(port.writes, IsEmpty());
}

TEST_F(DragDraftOperationsTest, SeedingFromAMemberAnchorsOnItsContainer) {
    port.vertical = true;
    // The same bar turned to run down from the top: views count y upwards, so a frame's place
    // along the bar becomes its distance below the top of what holds it (the bar's own top at
    // y = 0, a container's top for its members).
    const auto turned = [](platform::Rect& frame, double top) {
        // Item a, from 0 to 44, becomes y from -44 to 0, and b, from 52 to 96, becomes y from -96
        // to -52. The far end gives the new origin because y grows upwards, and the two sizes
        // change places.
        frame = {{frame.origin.y, top - frame.maxX()}, {frame.size.height, frame.size.width}};
    };
    for (auto& view : port.views) {
        // Read before the view is turned, because turning swaps width and height and the members
        // need the container's former width as their top.
        const double length = view.frame.size.width;
        turned(view.frame, 0);
        for (auto& member : view.members) {
            turned(member.frame, length);
        }
    }
    ops().seedDraft(id("m2"));

    ASSERT_TRUE(session.draft);
    EXPECT_THAT(session.draft->topLevelIdentities(),
                ElementsAre(id("a"), id("b"), id(groupG), id("c")));
    // The intervals equal those of the horizontal bar, since they are distances along the bar and
    // not raw coordinates.
    EXPECT_THAT(session.seedGeometry->groupCells.at(groupG),
                ElementsAre(ClosedInterval{108, 144}, ClosedInterval{148, 184}));
}

TEST_F(DragDraftOperationsTest, AGroupWhoseContainerShowsNoMembersSeedsWithItsStoredMembers) {
    // The third view is groupG, which stays on the bar but no longer shows any members.
    port.views[2].members.clear();
    ops().seedDraft(id("a"));
    ASSERT_TRUE(session.draft);
    // With nothing drawn to read the order from, the stored order m2, m1 is used, and no cells are
    // measured.
    EXPECT_EQ(session.draft->groupMembers(groupG), (std::vector{id("m2"), id("m1")}));
    EXPECT_FALSE(session.seedGeometry->groupCells.contains(groupG));
}

TEST_F(DragDraftOperationsTest, NoViewShowingTheDraggedItemLeavesTheSessionWithoutADraft) {
    ops().seedDraft(id("gone"));
    EXPECT_FALSE(session.draft);
    EXPECT_FALSE(session.seedGeometry);
    EXPECT_THAT(port.writes, IsEmpty());
}

TEST_F(DragDraftOperationsTest, AnItemThatJoinsAGroupLosesItsPinAndTheSeedPinsItAgain) {
    ops().seedDraft(id("a"));
    // Changes are made to a copy of the seed, so the seed is still intact when it is applied again
    // further down.
    DragDraft joined = *session.seedDraft;
    joined.join(id("a"), groupG, 0);
    ops().applyDraftLive(joined);

    // a is no longer at the top level, so its pin goes first. The rest close up: b moves to 0, the
    // group to 1 and c to 2. Items outside the home section are not pinned.
    EXPECT_THAT(port.writes, ElementsAre("unpin apps a", "overlay", "pin apps b 0",
                                         "pin groups " + groupG + " 1", "pin docs c 2"));
    ASSERT_TRUE(port.overlay);
    EXPECT_EQ(port.overlay->front().memberIdentities, (std::vector{id("a"), id("m1"), id("m2")}));
    EXPECT_EQ(session.draft, joined);

    port.writes.clear();
    // Going back to the seed must restore the top-level ordinals: a is pinned at 0 again, and the
    // group, third in the order, at 2.
    ops().applyDraftLive(*session.seedDraft);
    EXPECT_EQ(port.pinnedOrdinal("apps", "a"), 0);
    EXPECT_EQ(port.pinnedOrdinal("groups", groupG), 2);
    EXPECT_EQ(port.overlay->front().memberIdentities, (std::vector{id("m1"), id("m2")}));
}

TEST_F(DragDraftOperationsTest, CommitSavesTheGroupsRemovesDissolvedOnesAndPinsTheOrder) {
    ops().seedDraft(id("m1"));
    DragDraft left = *session.seedDraft;
    left.leave(id("m1"), 0); // G keeps one member and dissolves into m2
    ops().applyDraftLive(left);
    // Drops what the live draft wrote, so the list below holds the commit alone.
    port.writes.clear();

    ops().commitDraft();

    // The overlay goes first, then the record, then the pin of the dissolved group; the save is
    // asked for before the order is pinned. groupH lies outside the draft and is neither saved nor
    // removed.
    EXPECT_THAT(port.writes, ElementsAre("overlay-", "remove " + groupG, "unpin groups " + groupG,
                                         "settle", "persist", "order"));
    ASSERT_EQ(port.pinnedOrders.size(), 1u);
    // m1 was dropped at 0, and m2 takes the slot of the dissolved group between b and c.
    EXPECT_THAT(port.pinnedOrders[0].first,
                ElementsAre(id("m1"), id("a"), id("b"), id("m2"), id("c")));
    // The group is gone, but the source m2 inherited from it is still passed on, so that its pin
    // can be stored under that source.
    EXPECT_EQ(port.pinnedOrders[0].second.at(id("m2")), "groups");
    EXPECT_FALSE(session.draft);
    EXPECT_FALSE(session.seedDraft);
    EXPECT_FALSE(session.seedGeometry);
}

TEST_F(DragDraftOperationsTest, ADraftEqualToItsSeedStillSavesPinsAndPersists) {
    ops().seedDraft(id("a"));
    ops().commitDraft();
    // There is no shortcut for an unchanged draft. The group was seeded in its drawn order m1, m2,
    // which differs from the stored m2, m1, and it is saved.
    EXPECT_THAT(port.writes,
                ElementsAre("overlay-", "save " + groupG, "settle", "persist", "order"));
}

// The commit asks for the save once, for after the refresh that follows it, and does not wait
// for it: the groups and the pins it wrote stand at once, whatever that write comes to.
TEST_F(DragDraftOperationsTest, ACommitAsksForOneSaveAfterTheRefreshAndTheGroupsAndPinsApply) {
    ops().seedDraft(id("a"));
    DragDraft formed = *session.seedDraft;
    // b is dropped on a, and the new group lists a, the item that was dropped on, before b.
    formed.create(id("b"), id("a"), "group:usergroup:new", 0);
    ops().applyDraftLive(formed);

    ops().commitDraft();

    EXPECT_EQ(port.persists, 1);
    // The two groups set up by the fixture plus the new one, which is appended and so has index 2.
    ASSERT_EQ(port.records.size(), 3u);
    EXPECT_EQ(port.records[2].identityToken, "group:usergroup:new");
    EXPECT_EQ(port.records[2].name, "New Group");
    EXPECT_EQ(port.records[2].memberIdentities, (std::vector{id("a"), id("b")}));
    ASSERT_EQ(port.pinnedOrders.size(), 1u);
    EXPECT_EQ(port.pinnedOrders[0].first.front(), id("group:usergroup:new"));
    EXPECT_FALSE(port.overlay);
    EXPECT_FALSE(session.draft);
}

TEST_F(DragDraftOperationsTest, RevertPutsTheFoundOverridesBackAndKeepsTheDraftAlive) {
    ops().seedDraft(id("a"));
    DragDraft moved = *session.seedDraft;
    moved.reorderTopLevel(id("a"), 3);
    ops().applyDraftLive(moved);
    // Set by hand, as no container was really engaged here; the revert has to clear it too.
    session.engagedContainerToken = groupG;

    EXPECT_TRUE(ops().revertDraftIfChanged());

    // a and b get back the kinds of override they had, a pin and an index. The pins of c and the
    // group are removed outright, because neither had one before the drag.
    EXPECT_EQ(port.placements.at({"apps", "a"}), ItemPlacement::pinned(3));
    EXPECT_EQ(port.placements.at({"apps", "b"}), ItemPlacement::index(1));
    EXPECT_FALSE(port.placements.contains({"docs", "c"}));
    EXPECT_FALSE(port.placements.contains({"groups", groupG}));
    EXPECT_FALSE(port.overlay);
    EXPECT_EQ(session.draft, session.seedDraft);
    EXPECT_FALSE(session.engagedContainerToken);
}

TEST_F(DragDraftOperationsTest, RevertOfAnUnchangedDraftAnswersFalseAndKeepsTheOverlay) {
    ops().seedDraft(id("a"));
    // Applying the seed itself writes pins and an overlay but leaves the draft equal to the seed,
    // and that equality is what the revert looks at.
    ops().applyDraftLive(*session.seedDraft);
    port.writes.clear();
    EXPECT_FALSE(ops().revertDraftIfChanged());
    EXPECT_THAT(port.writes, IsEmpty());
    EXPECT_TRUE(port.overlay);
}

TEST_F(DragDraftOperationsTest, RestoringRemovesPinsOfItemsOutsideTheBaseline) {
    ops().seedDraft(id("a"));
    DragDraft draft = *session.seedDraft;
    draft.order.push_back(DragDraft::Entry::item(id("newcomer")));
    draft.sourceHints[id("newcomer")] = "docs";
    ops().applyDraftLive(draft);
    // The newcomer follows a, b, the group and c, so its ordinal is 4.
    EXPECT_EQ(port.pinnedOrdinal("docs", "newcomer"), 4);

    // The baseline does not know the newcomer. The draft is passed in because its order and source
    // hints tell which extra pin to remove, and from which source.
    ops().restoreSeedPins(draft);
    EXPECT_FALSE(port.placements.contains({"docs", "newcomer"}));
}

TEST_F(DragDraftOperationsTest, ReseedingWithoutADraftKeepsTheGeometryAndLowersTheFlag) {
    ops().seedDraft(id("a"));
    const auto geometry = session.seedGeometry;
    session.draft.reset();
    session.reseedPending = true;
    // A view is moved so that a new measurement, if one were made, would differ from the stored
    // geometry.
    port.views[0].frame.origin.x = 500;
    ops().reseedGeometry();
    EXPECT_EQ(session.seedGeometry, geometry);
    EXPECT_FALSE(session.reseedPending);
    // The call must stop before it asks the bar for a layout.
    EXPECT_EQ(port.layouts, 0);
}

TEST_F(DragDraftOperationsTest, ReseedingMeasuresTheDraftsGroupsAfterLayingOut) {
    ops().seedDraft(id("a"));
    DragDraft formed = *session.seedDraft;
    formed.create(id("b"), id("a"), "group:usergroup:new", 0);
    session.draft = formed;
    session.reseedPending = true;
    // The bar as it looks once a and b have merged: the new group at 0, then groupG and c moved up
    // behind it.
    port.views = {groupView("group:usergroup:new", 0, {"a", "b"}, 36, 4),
                  groupView(groupG, 92, {"m1", "m2"}, 36, 4), itemView("c", 184, 44)};
    ops().reseedGeometry();
    EXPECT_EQ(port.layouts, 1);
    EXPECT_FALSE(session.reseedPending);
    EXPECT_EQ(session.seedGeometry->homeSection, "primary");
    // This group did not exist at seeding, so its members can only have come from the current
    // draft.
    EXPECT_THAT(session.seedGeometry->groupMembers.at("group:usergroup:new"),
                ElementsAre(id("a"), id("b")));
    EXPECT_EQ(session.seedGeometry->renderedItems.size(), 3u);
}

TEST_F(DragDraftOperationsTest, TheEngagedContainerIsMeasuredWithoutTheDraggedMembersCell) {
    session.machine.session = DragMachine::Session{DropGapPreview::Drag::refused()};
    session.machine.session->draggedRef = ref("apps", "m2");
    session.engagedContainerToken = groupG;
    session.engagedContainerInterval = ClosedInterval{100, 190};
    session.engagedContainerCapturePending = true;

    ops().captureEngagedContainer();

    ASSERT_TRUE(session.engagedContainer);
    // The interval is the one handed over in the session, 100 to 190, and is not measured again
    // from the container, which starts at 104.
    EXPECT_EQ(session.engagedContainer->containerInterval, (ClosedInterval{100, 190}));
    // Only m1's cell stays. The cell of the dragged m2, from 148 to 184, is left out, but its
    // length of 36 is kept as the dragged extent.
    EXPECT_THAT(session.engagedContainer->sittingCells, ElementsAre(ClosedInterval{108, 144}));
    EXPECT_DOUBLE_EQ(session.engagedContainer->gap, 4);
    EXPECT_DOUBLE_EQ(session.engagedContainer->draggedExtent, 36);
    EXPECT_FALSE(session.engagedContainerCapturePending);
}

TEST_F(DragDraftOperationsTest, ACaptureThatFindsNoMemberLeavesNothingButLowersTheFlag) {
    session.machine.session = DragMachine::Session{DropGapPreview::Drag::refused()};
    // The dragged item is a, which is no member of the engaged group, so there is no dragged cell
    // to take an extent from.
    session.machine.session->draggedRef = ref("apps", "a");
    session.engagedContainerToken = groupG;
    session.engagedContainerInterval = ClosedInterval{100, 190};
    session.engagedContainerCapturePending = true;
    ops().captureEngagedContainer();
    EXPECT_FALSE(session.engagedContainer);
    // The request counts as answered even though nothing was captured, so it does not stay
    // pending.
    EXPECT_FALSE(session.engagedContainerCapturePending);

    // A torn-down bar measures nothing either.
    session.machine.session->draggedRef = ref("apps", "m1");
    session.engagedContainerCapturePending = true;
    // m1 is a member of the group, so the missing content container is the only thing left that
    // can stop this capture.
    port.contentContainer = false;
    ops().captureEngagedContainer();
    EXPECT_FALSE(session.engagedContainer);
    EXPECT_FALSE(session.engagedContainerCapturePending);
}

TEST_F(DragDraftOperationsTest, TheExcursionBasisLeavesTheDraggedItemOut) {
    ops().seedDraft(id("b"));
    session.machine.session = DragMachine::Session{DropGapPreview::Drag::refused()};
    session.machine.session->draggedRef = ref("apps", "b");
    session.excursion = true;

    ops().captureExcursionBasis();

    ASSERT_TRUE(session.excursionBasis);
    std::vector<std::string> kept;
    for (const auto& item : session.excursionBasis->renderedItems) {
        kept.push_back(item.identity.token);
    }
    // Only b is missing; items of the other sections stay in the basis.
    EXPECT_THAT(kept, ElementsAre("a", groupG, "c", "x", groupH));
    EXPECT_EQ(session.excursionBasis->homeSection, "primary");
    EXPECT_TRUE(session.excursionBasis->groupCells.contains(groupG));

    // A group of the seed that is no longer drawn stops the capture.
    session.excursionBasis.reset();
    // Removes the last view, which is groupH. The basis was reset just before, so a leftover from
    // the first capture cannot hide a failed second one.
    port.views.pop_back();
    ops().captureExcursionBasis();
    EXPECT_FALSE(session.excursionBasis);
}

} // namespace
} // namespace vorlane::drag
