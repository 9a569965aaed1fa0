// The drag machine: its phases, apply tickets, what enters the bar, the drag's source and
// section, group target eligibility, dwell times, and the render plan of a drag.
#include "Hosting/Interaction/DragComposer.h"
#include "Hosting/Interaction/DragMachine.h"

#include "tests/Hosting/Interaction/InteractionTestSupport.h"

#include <gtest/gtest.h>

namespace vorlane {
namespace {

using namespace test_support;
using DropGapPreview::Drag;
using GroupDropTargeting::DragSource;
using Phase = DragMachine::Phase;

// Builds a session in which A, with an extent of 40, is the dragged item; the layout is empty and
// the dwell gate idle. The tests here call it without an argument, so they start without a group
// target and set one themselves when they need it.
DragMachine::Session session(std::optional<ItemIdentity> groupTarget = std::nullopt) {
    return DragMachine::Session{Drag::item(id("A"), 40),
                                DropGapPreview::Layout::empty(),
                                DroppedItemRef{"src", id("A")},
                                std::move(groupTarget),
                                DwellGate::State<ItemIdentity>::idle(),
                                std::nullopt};
}

// The test writes only the session and its group target, never a phase. phase() therefore has to
// follow from those two on each call: no session is idle, a session without a target is dragging,
// a session with one is engaged.
TEST(DragMachine, PhasesFollowTheSessionAndItsGroupTarget) {
    DragMachine machine;
    EXPECT_FALSE(machine.isActive());
    EXPECT_EQ(machine.phase(), Phase::idle);
    EXPECT_EQ(machine.latestApplyTicket, 0);
    machine.session = session();
    EXPECT_TRUE(machine.isActive());
    EXPECT_EQ(machine.phase(), Phase::dragging);
    // Reaching through the optional needs a session to be there, which the assignment above has
    // seen to.
    machine.session->groupTarget = id("B");
    EXPECT_EQ(machine.phase(), Phase::engaged);
    machine.session->groupTarget.reset();
    EXPECT_EQ(machine.phase(), Phase::dragging);
    machine.session.reset();
    EXPECT_EQ(machine.phase(), Phase::idle);
}

TEST(DragMachine, OnlyTheNewestApplyTicketIsAdmitted) {
    DragMachine machine;
    // Both tickets are drawn before either is checked, so ticket 1 is already superseded by the
    // time the machine is asked whether it admits it.
    const auto first = machine.nextApplyTicket();
    const auto second = machine.nextApplyTicket();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_FALSE(machine.admitsApplyTicket(first));
    EXPECT_TRUE(machine.admitsApplyTicket(second));
    EXPECT_EQ(machine.latestDispatchedApplyTicket(), 2);
    // Ending a drag does not reset the counter.
    machine.session = session();
    machine.session.reset();
    // With a counter that started over, this ticket would be 1 and could not be told from the one
    // drawn before the drag. That it is 3 also shows that reading latestDispatchedApplyTicket()
    // drew nothing.
    EXPECT_EQ(machine.nextApplyTicket(), 3);
}

TEST(DragMachine, SettlingLastsWhileSettleOriginsArePending) {
    EXPECT_EQ(DragMachine::settlePhase({}), Phase::idle);
    // One pending origin is enough for settling; the empty map above leaves the phase idle.
    EXPECT_EQ(DragMachine::settlePhase({{id("A"), platform::Rect{{1, 2}, {3, 4}}}}),
              Phase::settling);
    EXPECT_EQ(DragMachine::dropTeardown(true), DragMachine::DropTeardown::discard);
    EXPECT_EQ(DragMachine::dropTeardown(false), DragMachine::DropTeardown::abort);
}

TEST(DragMachine, ClassifiesWhatEntersTheBar) {
    const DroppedItemRef window{"windows", id("window:app:1")};
    const DroppedItemRef space{"spaces", id("space:2")};
    struct Case {
        std::optional<DroppedItemRef> first;
        bool hasFiles;
        std::optional<double> extent;
        Drag expected;
    };
    // With no item, files alone decide: they give an append to "primary" with the fallback extent
    // 36, and without them the drag is refused. The space item is refused although it has an
    // extent, since its source is the "spaces" passed to classify. The window needs an extent:
    // without one it is refused even when files come along, and with 40 it becomes an item of
    // extent 40, the files being ignored.
    const Case cases[] = {
        {std::nullopt, true, std::nullopt, Drag::externalAppend("primary", 36)},
        {std::nullopt, false, std::nullopt, Drag::refused()},
        {space, false, 40.0, Drag::refused()},
        {window, true, std::nullopt, Drag::refused()},
        {window, true, 40.0, Drag::item(id("window:app:1"), 40)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DragMachine::classify(c.first, c.hasFiles, "spaces", c.extent, "primary", 36),
                  c.expected);
    }
    // Of the three kinds of drag only an item carries an identity; an external append and a
    // refused drag have none to give.
    EXPECT_EQ(DragMachine::draggedIdentity(Drag::item(id("A"), 1)), id("A"));
    EXPECT_EQ(DragMachine::draggedIdentity(Drag::externalAppend("p", 1)), std::nullopt);
    EXPECT_EQ(DragMachine::draggedIdentity(Drag::refused()), std::nullopt);
}

// Only the token and the order of the members differ between the records built here, since those
// are what the search for a drag's source depends on.
UserGroupRecord record(const std::string& token, std::vector<ItemIdentity> members) {
    return UserGroupRecord{token, "Group", std::move(members), GroupFlavour::memberStrip, {}};
}

TEST(DragMachine, NamesTheDragsSourceFromTheStoredGroups) {
    // G2's token is also a member of G1, listed first: a token match wins over all records.
    const std::vector<UserGroupRecord> records{
        record("group:usergroup:G1", {id("A"), id("group:usergroup:G2")}),
        record("group:usergroup:G2", {id("B"), id("A")})};
    // A search that tested token and members record by record would stop at G1 and report G2 as a
    // member of it. The tokens of the whole list have to be compared before members are looked at.
    EXPECT_EQ(DragMachine::dragSource(records, id("group:usergroup:G2")),
              DragSource::groupItem("group:usergroup:G2"));
    // A member of two records belongs to the first.
    EXPECT_EQ(DragMachine::dragSource(records, id("A")),
              DragSource::groupMember(id("A"), "group:usergroup:G1"));
    // B is only in the second record, so the member search must go on past a record that does not
    // hold it.
    EXPECT_EQ(DragMachine::dragSource(records, id("B")),
              DragSource::groupMember(id("B"), "group:usergroup:G2"));
    // An identity found neither as a token nor as a member is a plain item, and so is any identity
    // when no groups are stored.
    EXPECT_EQ(DragMachine::dragSource(records, id("C")), DragSource::plainItem(id("C")));
    EXPECT_EQ(DragMachine::dragSource({}, id("C")), DragSource::plainItem(id("C")));
}

TEST(DragMachine, TheSourceSectionIsThatOfTheItemOrOfTheMembersGroup) {
    const std::vector<DropRepositionMapping::RenderedItem> items{
        drawn("L", "launchers", 0, 40), drawn("group:usergroup:G", "primary", 48, 88)};
    EXPECT_EQ(DragMachine::sourceSection(DragSource::plainItem(id("L")), items), "launchers");
    // M is not among the drawn items. Its section is found through the item drawn for its group,
    // which lies in "primary".
    EXPECT_EQ(
        DragMachine::sourceSection(DragSource::groupMember(id("M"), "group:usergroup:G"), items),
        "primary");
    EXPECT_EQ(DragMachine::sourceSection(DragSource::groupItem("group:usergroup:G"), items),
              "primary");
    // The same M as a plain item has no group to stand in for it, so no section is found.
    EXPECT_EQ(DragMachine::sourceSection(DragSource::plainItem(id("M")), items), std::nullopt);
}

TEST(DragMachine, DecidesWhichCandidateMayBecomeAGroupTarget) {
    const DroppedItemRef dragged{"src", id("A")};
    // This predicate is for the candidate. Whether the dragged item is a tile comes as a flag of
    // its own, which is why the case with the flag set is refused although the dragged token is
    // just "A".
    const auto isTile = [](const ItemIdentity& identity) {
        return identity.token.starts_with("space:");
    };
    const auto plain = DragSource::plainItem(id("A"));
    const auto memberOfG = DragSource::groupMember(id("A"), "group:usergroup:G");
    const auto wholeGroup = DragSource::groupItem("group:usergroup:G");
    struct Case {
        std::optional<DroppedItemRef> dragged;
        bool draggedIsTile;
        DragSource source;
        std::optional<ItemIdentity> candidate;
        bool formable;
    };
    // The source matters as much as the candidate. A whole group is refused over a plain item and
    // over another group alike, while a member of G is refused over G only: over group H or item B
    // it still forms a target.
    const Case cases[] = {
        {dragged, false, plain, id("B"), true},
        {dragged, false, plain, id("group:app:x"), true},
        {dragged, false, plain, id("group:usergroup:H"), true},
        {std::nullopt, false, plain, id("B"), false}, // external drag
        {dragged, true, plain, id("B"), false},       // a Space tile is dragged
        {dragged, false, plain, std::nullopt, false},
        {dragged, false, plain, id("A"), false},       // itself
        {dragged, false, plain, id("space:3"), false}, // over a Space tile
        {dragged, false, wholeGroup, id("B"), false},
        {dragged, false, wholeGroup, id("group:usergroup:H"), false},
        {dragged, false, memberOfG, id("group:usergroup:G"), false}, // its own group
        {dragged, false, memberOfG, id("group:usergroup:H"), true},
        {dragged, false, memberOfG, id("B"), true},
    };
    for (const auto& c : cases) {
        const auto target =
            DragMachine::formableTarget(c.dragged, c.draggedIsTile, c.source, c.candidate, isTile);
        // The candidate comes back unchanged or not at all. The message tests it first because one
        // case has no candidate, and reading an empty optional is undefined.
        EXPECT_EQ(target, c.formable ? c.candidate : std::nullopt)
            << (c.candidate ? c.candidate->token : "none");
    }
}

TEST(DragMachine, JoiningAUserGroupTakesTheJoinDwell) {
    // The shorter time goes to tokens of the "group:usergroup:" kind; "group:app:firefox" is a
    // group too but keeps the general 1.0, as does having no target.
    EXPECT_EQ(DragMachine::dwellDuration(id("group:usergroup:G"), 1.0, 0.25), 0.25);
    EXPECT_EQ(DragMachine::dwellDuration(id("group:app:firefox"), 1.0, 0.25), 1.0);
    EXPECT_EQ(DragMachine::dwellDuration(id("window:app:1"), 1.0, 0.25), 1.0);
    EXPECT_EQ(DragMachine::dwellDuration(std::nullopt, 1.0, 0.25), 1.0);
    // The dwell runs through the dwell gate.
    auto state = DragMachine::advanceDwell({}, id("B"), 3.0, 1.0);
    // The time B was first seen lives in the returned state, so each result must be fed into the
    // next call. From 3.0 to 3.9 is 0.9, short of the 1.0 needed; at 4.0 the full second has
    // passed, and reaching it exactly is enough to engage.
    state = DragMachine::advanceDwell(state, id("B"), 3.9, 1.0);
    EXPECT_EQ(state.engaged, std::nullopt);
    state = DragMachine::advanceDwell(state, id("B"), 4.0, 1.0);
    EXPECT_EQ(state.engaged, id("B"));
}

TEST(DragComposer, HidesTheDraggedItemUnlessItIsASpaceTile) {
    DropGapPreview::Layout layout;
    // A value that differs from the dragged A, so that a plan copying the layout's field would be
    // noticed.
    layout.hiddenIdentity = id("ignored");
    layout.offsets = {{id("B"), -48}};
    const std::unordered_map<ItemIdentity, platform::Rect> origins{
        {id("C"), platform::Rect{{5, 6}, {7, 8}}}};

    const auto plan = DragComposer::plan(
        DragPhase{DragPhase::DraggedRef{id("A"), false}, std::nullopt, layout, origins});
    EXPECT_EQ(plan.hiddenIdentity, id("A"));
    EXPECT_EQ(plan.shiftOffsets, layout.offsets);
    EXPECT_EQ(plan.settleOrigins, origins);

    // The dragged item would be hidden here but for its tile flag. What is hidden is chosen in
    // order: a pending removal first, then the dragged item unless it is a tile, otherwise
    // nothing.
    EXPECT_EQ(DragComposer::plan(
                  DragPhase{DragPhase::DraggedRef{id("space:1"), true}, std::nullopt, layout, {}})
                  .hiddenIdentity,
              std::nullopt);
    // A pending accept-drop removal is hidden, even while a Space tile is dragged.
    EXPECT_EQ(DragComposer::plan(
                  DragPhase{DragPhase::DraggedRef{id("space:1"), true}, id("D"), layout, {}})
                  .hiddenIdentity,
              id("D"));
    // The layout's own hidden identity is not consulted.
    EXPECT_EQ(DragComposer::plan(DragPhase{std::nullopt, std::nullopt, layout, {}}).hiddenIdentity,
              std::nullopt);
}

} // namespace
} // namespace vorlane
