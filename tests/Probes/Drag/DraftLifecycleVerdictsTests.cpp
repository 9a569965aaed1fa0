// The draft legs' verdicts over measured values: each passes only on the bar its leg describes,
// a draft that never formed or moved passes nothing, and the criterion lines carry no group
// token. Beside them, the readings the legs share: the order along the bar, the drag point, what
// a group view shows of a member, the stored groups by token and the detail texts.
#include "Probes/Drag/DraftLifecycleVerdicts.h"
#include "Probes/Kit/DragProbeReadings.h"

#include <gtest/gtest.h>

namespace vorlane::probes {
namespace {

using Surface = ProbeMemberSurfaces::Surface;

ItemIdentity window(const std::string& name) {
    return ItemIdentity{draftWindowIdentity(name)};
}

const std::string draftGroupToken = "group:usergroup:G1";

TEST(DraftLeaveLandVerdict, PassesOnlyWithYBetweenAAndBAndTheGroupKeepingXThenZ) {
    const std::vector<ItemIdentity> kept{window("x"), window("z")};
    struct Case {
        const char* name;
        std::vector<ItemIdentity> rendered;
        std::optional<std::vector<ItemIdentity>> members;
        bool passed;
        std::string detailEnd;
    };
    const std::vector<Case> cases = {
        // Items outside the fixture (the trash, launchers) are not measured.
        {"landed",
         {ItemIdentity{"type:launcher"}, ItemIdentity{draftGroupToken}, window("a"), window("y"),
          window("b"), ItemIdentity{"type:trash"}},
         kept,
         true,
         "groupMembers=[\"probe.drag.x\", \"probe.drag.z\"] intact=true"},
        {"y left in the group",
         {ItemIdentity{draftGroupToken}, window("a"), window("b")},
         std::vector<ItemIdentity>{window("x"), window("y"), window("z")},
         false,
         "intact=false"},
        {"y after b",
         {ItemIdentity{draftGroupToken}, window("a"), window("b"), window("y")},
         kept,
         false,
         "intact=true"},
        {"the group vanished",
         {window("a"), window("y"), window("b")},
         std::nullopt,
         false,
         "groupMembers=[] intact=false"},
        {"members out of order",
         {ItemIdentity{draftGroupToken}, window("a"), window("y"), window("b")},
         std::vector<ItemIdentity>{window("z"), window("x")},
         false,
         "intact=false"},
    };
    for (const auto& c : cases) {
        const auto verdict = leaveLandVerdict(c.rendered, draftGroupToken, c.members);
        EXPECT_EQ(verdict.passed, c.passed) << c.name;
        EXPECT_TRUE(verdict.detail.ends_with(c.detailEnd)) << c.name << ": " << verdict.detail;
        EXPECT_EQ(verdict.judged.find("group:usergroup:"), std::string::npos) << c.name;
    }
    EXPECT_EQ(
        leaveLandVerdict({ItemIdentity{draftGroupToken}, window("a"), window("y"), window("b")},
                         draftGroupToken, kept)
            .detail,
        "order=[\"group:usergroup:G1\", \"probe.drag.a\", \"probe.drag.y\", "
        "\"probe.drag.b\"] groupMembers=[\"probe.drag.x\", \"probe.drag.z\"] intact=true");
}

TEST(DraftCrossGroupAbortVerdict, NeedsTheJoinDraftedAndEveryTraceGone) {
    CrossGroupAbortMeasures clean;
    clean.drafted = true;
    clean.rosterRestored = true;
    clean.orderRestored = true;
    clean.membersRestored = true;
    clean.orderAfter = {ItemIdentity{draftGroupToken}, ItemIdentity{"type:trash"}};
    const auto passed = crossGroupAbortVerdict(clean);
    EXPECT_TRUE(passed.passed);
    EXPECT_EQ(passed.detail, "rosterRestored=true orderRestored=true yStrayPin=false "
                             "orderAfter=[\"group:usergroup:G1\", \"type:trash\"] drafted=true "
                             "membersRestored=true");
    EXPECT_EQ(passed.judged, "rosterRestored=true orderRestored=true yStrayPin=false "
                             "drafted=true membersRestored=true");

    struct Case {
        const char* name;
        void (*spoil)(CrossGroupAbortMeasures&);
    };
    const std::vector<Case> cases = {
        // Nothing drafted means nothing was aborted: the leg proves nothing.
        {"no draft", [](CrossGroupAbortMeasures& m) { m.drafted = false; }},
        {"committed", [](CrossGroupAbortMeasures& m) { m.rosterRestored = false; }},
        {"order moved", [](CrossGroupAbortMeasures& m) { m.orderRestored = false; }},
        {"overlay kept", [](CrossGroupAbortMeasures& m) { m.membersRestored = false; }},
        {"stray pin", [](CrossGroupAbortMeasures& m) { m.yStrayPin = true; }},
    };
    for (const auto& c : cases) {
        auto measures = clean;
        c.spoil(measures);
        EXPECT_FALSE(crossGroupAbortVerdict(measures).passed) << c.name;
    }
}

TEST(DraftCreateHoldVerdict, EveryHoverMustHoldTheDraftAndNoHoverIsNoPass) {
    EXPECT_TRUE(createHoldVerdict({true, true, true, true, true}).passed);
    EXPECT_EQ(createHoldVerdict({true, true, true, true, true}).detail,
              "materializedEachHover=[true, true, true, true, true]");
    const auto late = createHoldVerdict({false, true, true, true, true});
    EXPECT_FALSE(late.passed);
    EXPECT_EQ(late.detail, "materializedEachHover=[false, true, true, true, true]");
    EXPECT_FALSE(createHoldVerdict({true, true, false, true, true}).passed);
    EXPECT_FALSE(createHoldVerdict({}).passed);
    EXPECT_EQ(createHoldVerdict({}).detail, "materializedEachHover=[]");
}

TEST(DraftInGroupHideVerdict, ExactlyTheDraggedMemberIsHidden) {
    const std::string y = draftWindowIdentity("y");
    struct Case {
        std::vector<Surface> surfaces;
        bool passed;
        std::string detail;
    };
    const std::vector<Case> cases = {
        {{{draftWindowIdentity("x"), false}, {y, true}, {draftWindowIdentity("z"), false}},
         true,
         "members=3 hiddenSurfaces=1 hiddenIsY=true"},
        {{{draftWindowIdentity("x"), true}, {y, true}, {draftWindowIdentity("z"), false}},
         false,
         "members=3 hiddenSurfaces=2 hiddenIsY=false"},
        {{{draftWindowIdentity("x"), true}, {y, false}, {draftWindowIdentity("z"), false}},
         false,
         "members=3 hiddenSurfaces=1 hiddenIsY=false"},
        {{{draftWindowIdentity("x"), false}, {y, false}, {draftWindowIdentity("z"), false}},
         false,
         "members=3 hiddenSurfaces=0 hiddenIsY=false"},
        // A view that is no group container lists no surfaces.
        {{}, false, "members=0 hiddenSurfaces=0 hiddenIsY=false"},
    };
    for (const auto& c : cases) {
        const auto verdict = inGroupHideVerdict(c.surfaces, y);
        EXPECT_EQ(verdict.passed, c.passed) << c.detail;
        EXPECT_EQ(verdict.detail, c.detail);
    }
}

TEST(DraftJoinAndCreateHideVerdicts, TheDraggedItemIsAHiddenMemberAndNoOtherIsHidden) {
    EXPECT_TRUE(joinHideVerdict({true, true, 0}).passed);
    EXPECT_EQ(joinHideVerdict({true, true, 0}).detail,
              "aIsMember=true aSuppressed=true otherHidden=0");
    EXPECT_FALSE(joinHideVerdict({true, false, 0}).passed);
    EXPECT_FALSE(joinHideVerdict({true, true, 1}).passed);
    EXPECT_FALSE(joinHideVerdict({false, false, 0}).passed);

    const MemberSurfaceState hidden{true, true, 0};
    const MemberSurfaceState shown{true, false, 1};
    EXPECT_TRUE(createHideVerdict(hidden, shown).passed);
    EXPECT_EQ(createHideVerdict(hidden, shown).detail,
              "aIsMember=true aSuppressed=true bVisible=true");
    EXPECT_FALSE(createHideVerdict(hidden, {true, true, 1}).passed);
    EXPECT_FALSE(createHideVerdict(shown, shown).passed);
    // The drafted group has no view yet: neither is a member.
    EXPECT_EQ(createHideVerdict({}, {}).detail, "aIsMember=false aSuppressed=false bVisible=false");
}

TEST(DraftCrossGroupJoinHideVerdict, ListsTheTargetsSurfacesAndTheDraftsGroups) {
    const std::vector<Surface> target{{draftWindowIdentity("m"), false},
                                      {draftWindowIdentity("y"), true},
                                      {draftWindowIdentity("n"), false}};
    const auto verdict = crossGroupJoinHideVerdict({true, true, 0}, target, {"g:a,b"});
    EXPECT_TRUE(verdict.passed);
    EXPECT_EQ(verdict.detail, "yIsMember=true ySuppressed=true otherHidden=0 "
                              "targetMembers=[\"probe.drag.m\", \"probe.drag.y(hidden)\", "
                              "\"probe.drag.n\"] draftedGroups=[\"g:a,b\"]");
    EXPECT_EQ(verdict.judged, "yIsMember=true ySuppressed=true otherHidden=0");
    EXPECT_FALSE(crossGroupJoinHideVerdict({true, false, 0}, target, {}).passed);
    EXPECT_FALSE(crossGroupJoinHideVerdict({true, true, 1}, target, {}).passed);
    const auto missing = crossGroupJoinHideVerdict({}, {}, {});
    EXPECT_FALSE(missing.passed);
    EXPECT_EQ(missing.detail, "yIsMember=false ySuppressed=false otherHidden=0 "
                              "targetMembers=[] draftedGroups=[]");
}

TEST(DraftCancelRevertVerdict, NeedsTheOrderBackAfterItMovedAndThePlacementAsFound) {
    CancelRevertMeasures clean;
    clean.migratedWhileCrossing = true;
    clean.draftOrderChanged = true;
    clean.orderBefore = {window("p"), window("q")};
    clean.orderWhileCrossing = {window("q"), window("p")};
    clean.orderAfter = clean.orderBefore;
    const auto passed = cancelRevertVerdict(clean, "p");
    EXPECT_TRUE(passed.passed);
    EXPECT_EQ(passed.detail,
              "migratedWhileCrossing=true orderWhileCrossing=[\"probe.drag.q\", \"probe.drag.p\"] "
              "orderBefore=[\"probe.drag.p\", \"probe.drag.q\"] orderAfter=[\"probe.drag.p\", "
              "\"probe.drag.q\"] pPinAfter=nil pPinBefore=nil draftOrderChanged=true");
    EXPECT_EQ(passed.judged, "orderRestored=true draftOrderChanged=true pPinAfter=nil "
                             "pPinBefore=nil");

    auto pinnedBefore = clean;
    pinnedBefore.placementBefore = ItemPlacement::pinned(0);
    pinnedBefore.placementAfter = ItemPlacement::pinned(0);
    EXPECT_TRUE(cancelRevertVerdict(pinnedBefore, "g1").passed);
    EXPECT_TRUE(cancelRevertVerdict(pinnedBefore, "g1")
                    .detail.ends_with(
                        " g1PinAfter=pinned(0) g1PinBefore=pinned(0) draftOrderChanged=true"));

    auto committed = clean;
    committed.orderAfter = {window("q"), window("p")};
    EXPECT_FALSE(cancelRevertVerdict(committed, "p").passed);
    // A drag that never moved anything in the draft proves nothing about a revert.
    auto undrafted = clean;
    undrafted.draftOrderChanged = false;
    undrafted.migratedWhileCrossing = false;
    EXPECT_FALSE(cancelRevertVerdict(undrafted, "p").passed);
    // A pin left behind by the cancelled drag.
    auto pinLeft = clean;
    pinLeft.placementAfter = ItemPlacement::pinned(0);
    EXPECT_FALSE(cancelRevertVerdict(pinLeft, "p").passed);
    auto pinLost = pinnedBefore;
    pinLost.placementAfter.reset();
    EXPECT_FALSE(cancelRevertVerdict(pinLost, "p").passed);
}

TEST(DragProbeReadings, TheOrderFollowsTheMainAxisAndKeepsTiesInPlace) {
    const std::vector<std::pair<ItemIdentity, platform::Rect>> frames = {
        {ItemIdentity{"one"}, {{30, 0}, {10, 10}}},
        {ItemIdentity{"two"}, {{10, 20}, {10, 10}}},
        {ItemIdentity{"three"}, {{10, 5}, {10, 10}}},
        {ItemIdentity{"four"}, {{20, 5}, {10, 10}}},
    };
    EXPECT_EQ(orderAlongMainAxis(frames, false),
              (std::vector<ItemIdentity>{ItemIdentity{"two"}, ItemIdentity{"three"},
                                         ItemIdentity{"four"}, ItemIdentity{"one"}}));
    EXPECT_EQ(orderAlongMainAxis(frames, true),
              (std::vector<ItemIdentity>{ItemIdentity{"one"}, ItemIdentity{"three"},
                                         ItemIdentity{"four"}, ItemIdentity{"two"}}));
    const platform::Rect frame{{10, 20}, {40, 60}};
    EXPECT_EQ(dragPointOfFrame(frame, false), (platform::Point{30, 50}));
    EXPECT_EQ(dragPointOfFrame(frame, true), (platform::Point{30, 50}));
}

TEST(DragProbeReadings, AMembersStateCountsTheOthersHiddenOrEveryHiddenWhenItIsAbsent) {
    const std::vector<Surface> surfaces{{"x", true}, {"a", true}, {"z", false}, {"w", true}};
    EXPECT_EQ(memberSurfaceStateOf(surfaces, "a"), (MemberSurfaceState{true, true, 2}));
    EXPECT_EQ(memberSurfaceStateOf(surfaces, "z"), (MemberSurfaceState{true, false, 3}));
    EXPECT_EQ(memberSurfaceStateOf(surfaces, "q"), (MemberSurfaceState{false, false, 3}));
    EXPECT_EQ(memberSurfaceStateOf({}, "a"), (MemberSurfaceState{}));
}

TEST(DragProbeReadings, StoredGroupsByTokenAndTheirTexts) {
    UserGroupRecord one;
    one.identityToken = "group:usergroup:1";
    one.memberIdentities = {window("x"), window("z")};
    UserGroupRecord two;
    two.identityToken = "group:usergroup:2";
    two.memberIdentities = {window("m")};
    const auto members = membersByGroupToken({one, two});
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members.at("group:usergroup:1"),
              (std::vector<std::string>{"probe.drag.x", "probe.drag.z"}));
    EXPECT_EQ(members.at("group:usergroup:2"), (std::vector<std::string>{"probe.drag.m"}));
    EXPECT_TRUE(membersByGroupToken({}).empty());

    EXPECT_EQ(groupDescription("g", {window("x"), window("z")}), "g:probe.drag.x,probe.drag.z");
    EXPECT_EQ(groupDescription("g", {}), "g:");
    EXPECT_EQ(identityListText({}), "[]");
    EXPECT_EQ(truthListText({true, false}), "[true, false]");
    EXPECT_EQ(truthListText({}), "[]");
}

TEST(DragProbeReadings, APlacementPrintsItsCaseAndValuesOrNil) {
    EXPECT_EQ(placementText(std::nullopt), "nil");
    EXPECT_EQ(placementText(ItemPlacement::pinned(3)), "pinned(3)");
    EXPECT_EQ(placementText(ItemPlacement::index(-1)), "index(-1)");
    EXPECT_EQ(placementText(ItemPlacement::after(ItemIdentity{"t"})), "after(\"t\")");
    EXPECT_EQ(placementText(ItemPlacement::before(ItemIdentity{"t"})), "before(\"t\")");
    EXPECT_EQ(placementText(ItemPlacement::start()), "start");
    EXPECT_EQ(placementText(ItemPlacement::end()), "end");
}

} // namespace
} // namespace vorlane::probes
