// Member plans: which items lay out members and which members they draw, the plan of every kind
// of container with its gap and fingerprint, the three plan tables and their precedence, the
// member check before the dirty gate, and the fold host over items that are groups themselves.
#include "Engine/Extensions/Identity.h"
#include "Hosting/Interaction/CompactionStrategy.h"
#include "Sources/Grouping/GroupingSettingsExtension.h"
#include "Vorlane/Render/CompactionUnderPressure.h"
#include "Vorlane/Render/GroupMemberPlanner.h"
#include "Vorlane/Render/ItemSizingStage.h"
#include "Vorlane/Render/ItemViewBuilder.h"
#include "tests/Vorlane/Render/MembersTestSupport.h"
#include "tests/Vorlane/Render/SizingTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using test_support::iconItem;
using test_support::membersGroup;
using test_support::memberStripTrait;
using test_support::membersWindow;
using test_support::overlapTrait;

// With the default chrome (item side 36, gap modifier 1, wall minimum 1, container pads 2 to 4)
// and no hover room reserved, the container's inset is 4, members are 28 points and the bar's gap
// is 8.
constexpr double defaultInner = 28.0;
// The bar's gap length of 36 × 2/9 = 8 also sets the container's wall, which the pad maximum then
// holds to 4. Taking that wall off both sides of a 36-point icon leaves the 28-point members.
constexpr double defaultInset = 4.0;
constexpr double defaultBarGap = 36.0 * 2.0 / 9.0;

CodableBadge countBadge(std::string text) {
    return CodableBadge(BadgeCorner{}, false, "count", CodableBadge::Value::text(std::move(text)),
                        BadgeLookDeclaration{});
}

class GroupMemberPlannerTest : public test_support::MembersFixture {
protected:
    // This planner is separate from the one the stages use. The tests that call it directly store
    // its result themselves with declarePlan when a later step has to read the plan from the
    // coordinator.
    GroupMemberPlanner planner;

    // The token doubles as the item's id, because the expansion is recorded under the id. The
    // members live in the coordinator and not in the returned item, so a later call with the same
    // token gives that group its new members.
    SourceItem groupWith(const std::string& token, TextSet traits,
                         std::vector<SourceItem> members) {
        SourceItem group = iconItem(token, token, ImageRef::systemSymbol("square.grid.2x2"),
                                    std::nullopt, std::move(traits));
        test_support::expandGroup(*coordinator, token, std::move(members));
        return group;
    }

    // Leading edges along the bar's main axis, in arrangement order. On a vertical bar y counts
    // upwards, so the values fall from the first member to the last instead of rising.
    std::vector<double> mainStarts(const GroupMemberPlan& plan) const {
        std::vector<double> starts;
        for (const auto& arrangement : plan.arrangements) {
            starts.push_back(coordinator->isVertical() ? arrangement.frame.minY()
                                                       : arrangement.frame.minX());
        }
        return starts;
    }
};

TEST_F(GroupMemberPlannerTest, TheIdentityComesBeforeTheTraitsInDecidingTheFlavour) {
    struct Case {
        const char* name;
        std::string token;
        TextSet traits;
        std::optional<MemberLayoutFlavour> flavour;
    };
    // The rows pin the order of the decisions: a Space identity wins over a trait, the strip trait
    // wins over the overlap trait, and a group with neither has no flavour even though its token
    // says group.
    const std::vector<Case> cases{
        {"space", "group:space:2", {}, MemberLayoutFlavour::spaceGroup},
        {"space with overlap", "group:space:2", {overlapTrait()}, MemberLayoutFlavour::spaceGroup},
        {"strip", "group:usergroup:1", {memberStripTrait()}, MemberLayoutFlavour::userGroup},
        {"strip and overlap",
         "group:app:ed",
         {memberStripTrait(), overlapTrait()},
         MemberLayoutFlavour::userGroup},
        {"stack", "group:app:ed", {overlapTrait()}, MemberLayoutFlavour::appStack},
        {"plain group", "group:app:ed", {"app:ed"}, std::nullopt},
        {"window", "window:ed:1", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        const SourceItem item =
            iconItem("x", c.token, ImageRef::systemSymbol("macwindow"), std::nullopt, c.traits);
        EXPECT_EQ(GroupMemberPlanner::memberLayoutFlavour(item), c.flavour) << c.name;
    }
}

TEST_F(GroupMemberPlannerTest, EachKindOfContainerLaysItsMembersOutWithItsOwnGap) {
    // A user group scales the bar's gap to the member side; a Space group and a fold take 4
    // points; a stack overlaps its cards by 55 % of their pitch.
    const double stripGap = defaultBarGap * defaultInner / 36.0;
    // The pitch is member plus strip gap, 28 + 6.22 = 34.22, and 55 % of it is 18.82. The stack's
    // gap is thus 6.22 − 18.82 = −12.6, which puts its cards at 0, 15.4 and 30.8.
    const double stackGap = stripGap - (defaultInner + stripGap) * 0.55;
    struct Case {
        const char* name;
        std::string token;
        TextSet traits;
        bool fold;
        double gap;
    };
    const std::vector<Case> cases{
        {"user strip", "group:usergroup:1", {memberStripTrait()}, false, stripGap},
        {"space grid", "group:space:1", {}, false, 4.0},
        {"application stack", "group:app:ed", {overlapTrait()}, false, stackGap},
        {"fold host", "", {}, true, 4.0},
    };
    const std::vector<SourceItem> members{membersWindow("window:ed:1", "ed"),
                                          membersWindow("window:ed:2", "ed"),
                                          membersWindow("window:term:1", "term")};
    for (const auto& c : cases) {
        // Passing true makes the planner work out the flavour's own gap, so the 0 before it is not
        // used. No available extent, or the largest double for the fold, keeps the members from
        // being cut down to fit.
        const auto plan =
            c.fold ? planner.planFoldHostMembers(*coordinator, members,
                                                 std::numeric_limits<double>::max())
                   : planner.planMembers(*coordinator, groupWith(c.token, c.traits, members),
                                         std::nullopt, 0, true);
        ASSERT_TRUE(plan) << c.name;
        EXPECT_EQ(plan->members, members) << c.name;
        ASSERT_EQ(plan->arrangements.size(), 3u) << c.name;
        const auto starts = mainStarts(*plan);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(starts[i], double(i) * (defaultInner + c.gap), 1e-9) << c.name << i;
            EXPECT_EQ(plan->arrangements[i].frame.size, (platform::Size{28, 28})) << c.name;
        }
        // Gaps lie between members only, so three members have two. For the stack the negative gap
        // shortens the total: 84 − 25.2 = 58.8. No container wall is part of a plan made here.
        EXPECT_NEAR(plan->totalSize.width, 3 * defaultInner + 2 * c.gap, 1e-9) << c.name;
        EXPECT_EQ(plan->totalSize.height, defaultInner) << c.name;
        ASSERT_EQ(plan->fingerprint.size(), 3u) << c.name;
        for (std::size_t i = 0; i < 3; ++i) {
            // A member's fingerprint is its token, a "#" and then a part that depends on what it
            // draws. The ending "#empty" is kept for members that draw nothing, so these windows
            // must not have it.
            EXPECT_TRUE(plan->fingerprint[i].starts_with(members[i].identity.token + "#"))
                << c.name;
            EXPECT_FALSE(plan->fingerprint[i].ends_with("#empty")) << c.name;
        }
    }
}

TEST_F(GroupMemberPlannerTest, AStackOverlapsItsMembersAndAStripDoesNot) {
    const std::vector<SourceItem> members{membersWindow("window:ed:1", "ed"),
                                          membersWindow("window:ed:2", "ed")};
    const auto view = ItemViewBuilder::makeItemView(
        *coordinator, iconItem("v", "v", ImageRef::systemSymbol("macwindow")), false, false,
        std::nullopt);
    struct Case {
        const char* name;
        std::string token;
        TextSet traits;
        std::optional<std::string> stored;
        bool overlaps;
    };
    const std::vector<Case> cases{
        {"stack", "group:app:ed", {overlapTrait()}, std::nullopt, true},
        {"stack without overlap", "group:app:ed", {overlapTrait()}, "0", false},
        {"strip", "group:usergroup:1", {memberStripTrait()}, std::nullopt, false},
        {"space", "group:space:1", {overlapTrait()}, std::nullopt, false},
    };
    const std::string owner = std::string(Identity::hostNamespace) + ".grouping.settings";
    for (const auto& c : cases) {
        // Each case writes the setting, 55 when it names no value of its own. Otherwise the "0"
        // stored by the second case would carry over into the cases after it.
        setStoredSetting(owner, "stack-overlap", c.stored.value_or("55"));
        const SourceItem group = groupWith(c.token, c.traits, members);
        auto plan = planner.planMembers(*coordinator, group, std::nullopt, 0, true);
        ASSERT_TRUE(plan) << c.name;
        // The overlap is read from the plan stored under the group's identity, so the plan has to
        // be declared before the question is asked. An identity without a plan answers false, as
        // the last check shows.
        GroupMemberPlanner::declarePlan(*coordinator, group.identity, *plan);
        EXPECT_EQ(GroupMemberPlanner::memberFramesOverlap(*coordinator, group.identity), c.overlaps)
            << c.name;
    }
    EXPECT_FALSE(GroupMemberPlanner::memberFramesOverlap(*coordinator, ItemIdentity{"nobody"}));
}

TEST_F(GroupMemberPlannerTest, AGivenGapAndAvailableExtentAreTakenAsTheyAre) {
    // The sizing step plans with its own gap; a strip that does not fit shows one member per
    // application.
    const SourceItem group =
        groupWith("group:usergroup:1", {memberStripTrait()},
                  {membersWindow("window:ed:1", "ed"), membersWindow("window:ed:2", "ed"),
                   membersWindow("window:term:1", "term")});
    const auto wide = planner.planMembers(*coordinator, group, std::nullopt, 2, false);
    ASSERT_TRUE(wide);
    EXPECT_EQ(mainStarts(*wide), (std::vector<double>{0, 30, 60}));
    // Three members need 3 × 28 + 2 × 2 = 88 points and do not fit in 80. One window each for ed
    // and term needs 58 and does.
    const auto narrow = planner.planMembers(*coordinator, group, 80.0, 2, false);
    ASSERT_TRUE(narrow);
    EXPECT_EQ(mainStarts(*narrow), (std::vector<double>{0, 30}));
    // The plan still lists all three members although only two are arranged. Code that walks both
    // lists by one index must therefore not assume that they are equally long.
    EXPECT_EQ(narrow->members.size(), 3u);
}

TEST_F(GroupMemberPlannerTest, AVerticalBarLaysMembersDownItsAxisAndNoHostMeansHorizontal) {
    const SourceItem group =
        groupWith("group:space:1", {},
                  {membersWindow("window:ed:1", "ed"), membersWindow("window:ed:2", "ed")});
    barHost->dockEdge = DockEdge{Orientation::vertical, CrossSide::start};
    auto plan = planner.planMembers(*coordinator, group, std::nullopt, 0, true);
    ASSERT_TRUE(plan);
    // From the top down, in views that count y upwards.
    EXPECT_EQ(plan->arrangements[0].frame.origin, (platform::Point{0, 32}));
    // The column is 28 + 4 + 28 = 60 tall. With y counting upwards the first member sits at 60 −
    // 28 = 32, nearest the top, and the second at 0.
    EXPECT_EQ(plan->arrangements[1].frame.origin, (platform::Point{0, 0}));
    EXPECT_EQ(plan->totalSize, (platform::Size{28, 60}));

    // Without a host there is no dock edge to ask, and the plan falls back to a row: the second
    // member moves from below the first to x = 28 + 4 = 32.
    coordinator->setHost({});
    plan = planner.planMembers(*coordinator, group, std::nullopt, 0, true);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->arrangements[1].frame.origin, (platform::Point{32, 0}));
}

TEST_F(GroupMemberPlannerTest, MinimizedWindowsFoldIntoTheApplicationButNeverAllOfThem) {
    const SourceItem shown = membersWindow("window:ed:1", "ed");
    const SourceItem minimized = membersWindow("window:ed:2", "ed", {"signify:minimized"});
    const SourceItem alsoMinimized = membersWindow("window:ed:3", "ed", {"signify:minimized"});
    const std::string owner = std::string(Identity::hostNamespace) + ".fullscreen";
    struct Case {
        const char* name;
        std::optional<std::string> placement;
        std::vector<SourceItem> members;
        std::vector<SourceItem> drawn;
    };
    // Folding takes minimized windows out only while another window is left to draw, so a group of
    // minimized windows keeps them all. The stored text must match exactly: other capitals count
    // as an unknown value and leave the window in its place.
    const std::vector<Case> cases{
        {"kept by default", std::nullopt, {shown, minimized}, {shown, minimized}},
        {"folded", "folds-into-application", {shown, minimized}, {shown}},
        {"all minimized",
         "folds-into-application",
         {minimized, alsoMinimized},
         {minimized, alsoMinimized}},
        {"unknown text keeps its place",
         "Folds-Into-Application",
         {shown, minimized},
         {shown, minimized}},
    };
    for (const auto& c : cases) {
        setStoredSetting(owner, "minimized-window-placement", c.placement.value_or("keeps-place"));
        const SourceItem group = groupWith("group:app:ed", {overlapTrait()}, c.members);
        EXPECT_EQ(GroupMemberPlanner::drawnMembers(*coordinator, group), c.drawn) << c.name;
        const auto plan = planner.planMembers(*coordinator, group, std::nullopt, 0, true);
        ASSERT_TRUE(plan) << c.name;
        // The plan's member list already has the folded windows removed, so the choice of drawn
        // members comes before the layout and before any trimming to length.
        EXPECT_EQ(plan->members, c.drawn) << c.name;
    }
}

TEST_F(GroupMemberPlannerTest, TheInnerSideFollowsTheSettledIconSideAndNeverFallsBelowOnePoint) {
    const std::vector<SourceItem> members{membersWindow("window:ed:1", "ed")};
    // The three lengths are the gap, the icon side and the inner side: 8, 36 and 36 − 2 × 4 = 28.
    EXPECT_EQ(GroupMemberPlanner::lengths(*coordinator, members),
              (MemberLengths{defaultBarGap, 36, 28}));
    // Settled at a gap of 5 and an icon side of 30.
    EXPECT_EQ(GroupMemberPlanner::lengths(*coordinator, members, 5, 30),
              (MemberLengths{5, 30, 22}));
    // A 3-point icon gives a wall of 3 × 2/9 = 0.67, which the pad minimum raises to 2. The inner
    // side would then be 3 − 4 = −1, and the floor of one point keeps members from getting a
    // negative size.
    chromeStrategy->config.itemSize = 3;
    EXPECT_EQ(GroupMemberPlanner::lengths(*coordinator, members).innerSide, 1.0);
}

TEST_F(GroupMemberPlannerTest, BareIconsAtTheEndsThinTheWallUnderTheStandardHoverEffect) {
    // The wall is 36 × 2/9 × 1.5 = 12 less 3.6 for each end member drawn as a bare icon, then
    // held within the container pads of 2 and 10.
    chromeStrategy->config.wallMinimum = 1.5;
    // The maximum is raised from 4 to 10 so that the thinner walls of 4.8 and 8.4 stay visible.
    // Under the default of 4 every case would end at the same inset.
    chromeStrategy->config.containerPadMaximum = 10;
    chromeStrategy->config.showsItemLabels = true;
    const SourceItem icon = membersWindow("window:ed:1", "ed");
    SourceItem labelled = icon;
    labelled.render = RenderSpec::icon(ImageRef::systemSymbol("macwindow"), "Notes");
    struct Case {
        const char* name;
        const char* effect;
        std::vector<SourceItem> members;
        double inset;
    };
    // The reduction is taken from the full 12 before the clamp: two bare ends give 12 − 7.2 = 4.8,
    // where clamping to 10 first would give 2.8. Only the end members count, so a bare icon
    // between two labelled ones changes nothing.
    const std::vector<Case> cases{
        {"rise reserves nothing", "rise", {icon, icon}, 10},
        {"two bare ends", "default", {icon, labelled, icon}, 12 - 7.2},
        {"one bare end", "default", {labelled, icon}, 12 - 3.6},
        {"a lone bare member stands at both walls", "default", {icon}, 12 - 7.2},
        {"labelled ends", "default", {labelled, icon, labelled}, 10},
        {"no members", "default", {}, 10},
    };
    for (const auto& c : cases) {
        setChromeSetting("hover-effect", c.effect);
        EXPECT_NEAR(GroupMemberPlanner::containerInset(*coordinator, c.members, 36), c.inset, 1e-9)
            << c.name;
    }
}

TEST_F(GroupMemberPlannerTest, NoFlavourNoMembersOrNoStrategyGiveNoPlan) {
    const std::vector<SourceItem> members{membersWindow("window:ed:1", "ed")};
    EXPECT_FALSE(planner.planMembers(*coordinator, groupWith("group:app:ed", {"app:ed"}, members),
                                     std::nullopt, 0, true));
    // This group has a flavour but no members, whereas the one before it had members but no
    // flavour. Either lack is enough to give no plan.
    EXPECT_FALSE(planner.planMembers(*coordinator, groupWith("group:space:1", {}, {}), std::nullopt,
                                     0, true));
    EXPECT_FALSE(planner.planFoldHostMembers(*coordinator, {}, 100));

    // With an empty registry no strategy is found for the flavour or for the fold, so both calls
    // give no plan although the members are there. The container box does not depend on a plan and
    // is still answered.
    GroupMemberPlanner bare{MemberLayoutRegistry{}};
    const SourceItem space = groupWith("group:space:1", {}, members);
    EXPECT_FALSE(bare.planMembers(*coordinator, space, std::nullopt, 0, true));
    EXPECT_FALSE(bare.planFoldHostMembers(*coordinator, members, 100));
    // Still drawn as its empty container.
    EXPECT_TRUE(GroupMemberPlanner::memberContainerBox(*coordinator, space));
}

TEST_F(GroupMemberPlannerTest, AMemberThatDrawsNothingIsASquareOfTheInnerSideMarkedEmpty) {
    // This item's image cannot be drawn in the test, so it has no box to measure. It still has to
    // keep a place in the container, which is why it is given the inner side as a square.
    const SourceItem nothing = iconItem("n", "window:gone:1", ImageRef::file("cafe"));
    const SourceItem group = groupWith("group:space:1", {}, {nothing});
    const auto plan = planner.planMembers(*coordinator, group, std::nullopt, 0, true);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->fingerprint, (std::vector<std::string>{"window:gone:1#empty"}));
    EXPECT_EQ(plan->totalSize, (platform::Size{28, 28}));
    // The last number scales the result: 28 × 0.5 = 14.
    EXPECT_EQ(
        GroupMemberPlanner::measureMember(*coordinator, {nothing}, 0, 0.5, MemberLowering::asItem),
        (platform::Size{14, 14}));
    // Index 1 lies past the end of a list of one, and the answer is an empty size instead of a
    // read out of range.
    EXPECT_EQ(
        GroupMemberPlanner::measureMember(*coordinator, {nothing}, 1, 1, MemberLowering::asItem),
        (platform::Size{0, 0}));
}

TEST_F(GroupMemberPlannerTest, TheContainerBoxIsEmptyAndTakesTheFillsOfAComposedLook) {
    SourceItem group =
        groupWith("group:usergroup:1", {memberStripTrait()}, {membersWindow("window:ed:1", "ed")});
    // Every kind of attribute is set at once to show which ones a container keeps. Background,
    // foreground and opacity come through, and the background also becomes the rest fill. The
    // image, the hover fill and the badges are dropped, since the members inside draw their own.
    RenderAttributes attributes;
    attributes.image = ImageRef::systemSymbol("folder");
    attributes.background = CodableColor{0.1, 0.2, 0.3, 1};
    attributes.hoverFill = CodableColor{1, 0, 0, 1};
    attributes.foreground = CodableColor{1, 1, 1, 1};
    attributes.opacity = 0.8;
    attributes.badges = {countBadge("3")};
    group.render = RenderSpec::composed(attributes);
    const auto box = GroupMemberPlanner::memberContainerBox(*coordinator, group);
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->box.children.empty());
    EXPECT_EQ(box->box.justify, MainAlign::start);
    EXPECT_EQ(box->box.align, CrossAlign::center);
    EXPECT_EQ(box->decoration.restFill, attributes.background);
    EXPECT_EQ(box->decoration.background, attributes.background);
    EXPECT_EQ(box->decoration.hoverFill, std::nullopt);
    EXPECT_EQ(box->decoration.foreground, attributes.foreground);
    EXPECT_EQ(box->decoration.opacity, 0.8);
    EXPECT_TRUE(box->decoration.badges.empty());
    EXPECT_FALSE(box->imageTreatment);
    // The lowering of the bar answers the same box.
    EXPECT_EQ(ItemViewBuilder::lowerItem(*coordinator, group, false, std::nullopt,
                                         BadgeCornerSurvival::all()),
              box);

    // A plain icon look carries no fills, so neither its symbol nor its label leaves a trace and
    // the decoration stays at its defaults.
    group.render = RenderSpec::icon(ImageRef::systemSymbol("folder"), "Work");
    EXPECT_EQ(GroupMemberPlanner::memberContainerBox(*coordinator, group)->decoration,
              BoxDecoration{});
    // Recording no expansions takes the group's members away. Without members it no longer counts
    // as a container, so there is no container box and the item is drawn from its own look.
    ItemTreeRefresh::recordExpansions(*coordinator, {}, {});
    EXPECT_FALSE(GroupMemberPlanner::memberContainerBox(*coordinator, group));

    // A fold host that is no group shows the same empty container with its own fills.
    SourceItem plain = membersWindow("window:ed:1", "ed");
    plain.render = RenderSpec::composed(attributes);
    // The fold host's box is asked for by a separate call because this item is a plain window, for
    // which the member container box would have nothing to answer.
    const ResolvedBox host = stages->foldHostContainerBox(*coordinator, plain);
    EXPECT_TRUE(host.box.children.empty());
    EXPECT_EQ(host.decoration.restFill, attributes.background);
}

class GroupMemberPassTest : public GroupMemberPlannerTest {
protected:
    // The list is shared with the group's expansion. A test changes the members by editing it and
    // refreshing, while the group item itself stays the same.
    std::shared_ptr<std::vector<SourceItem>> members =
        std::make_shared<std::vector<SourceItem>>(std::vector<SourceItem>{
            membersWindow("window:ed:1", "ed"), membersWindow("window:ed:2", "ed")});
    // Declared after the list on purpose: fields are initialized in the order of their
    // declaration, and this one is built from the shared pointer above it.
    SourceItem group = membersGroup("g", "group:usergroup:1", {memberStripTrait()}, members);

    // At rest with room to spare the sizing grants the declared layout unchanged (the same
    // members, sizes and gap) inside the container's walls: every frame moved in by the inset,
    // the container the declared footprint plus a wall on each side.
    void expectGrantedAtRest(const BoxItemView& view) const {
        const RenderCoordinator& state = *coordinator;
        // These stop the helper before the lookups below, where at() would throw on a missing
        // plan.
        ASSERT_TRUE(state.memberPlans().declared().contains(group.identity));
        ASSERT_TRUE(state.memberPlans().granted().contains(group.identity));
        const auto& declared = state.memberPlans().declared().at(group.identity);
        const auto& granted = state.memberPlans().granted().at(group.identity);
        EXPECT_EQ(granted.members, declared.members);
        EXPECT_EQ(granted.fingerprint, declared.fingerprint);
        ASSERT_EQ(granted.arrangements.size(), declared.arrangements.size());
        for (std::size_t i = 0; i < granted.arrangements.size(); ++i) {
            EXPECT_EQ(granted.arrangements[i].frame,
                      declared.arrangements[i].frame.offsetBy(defaultInset, defaultInset))
                << i;
        }
        // For the two-member strip the declared size is about 62.2 × 28, so the walled container
        // is about 70.2 × 36. Its height is again that of a plain icon, which keeps groups level
        // with their neighbours.
        const platform::Size walled{declared.totalSize.width + 2 * defaultInset,
                                    declared.totalSize.height + 2 * defaultInset};
        EXPECT_EQ(granted.totalSize, walled);
        EXPECT_EQ(view.grantedContainerBox, walled);
        EXPECT_EQ(coordinator->viewExtent(view, 36), walled);
    }
};

TEST_F(GroupMemberPassTest, AGroupShowsItsContainerAndDeclaresItsPlan) {
    source->setItems({group, membersWindow("window:term:1", "term")});
    ASSERT_TRUE(refresh());
    const auto view = viewOf("group:usergroup:1");
    ASSERT_NE(view, nullptr);
    const auto& plans = coordinator->memberPlans().declared();
    ASSERT_TRUE(plans.contains(group.identity));
    // The footprint recorded on the view is the plan without walls. The walls come in with the
    // grant, so the declared and the granted size differ by 8 points in both directions.
    EXPECT_EQ(view->declaredContainerFootprint, plans.at(group.identity).totalSize);
    // Declared from the chrome's lengths before any sizing: two 28-point members a user group's
    // gap apart (the bar's gap scaled by inner side over icon side), no walls.
    EXPECT_DOUBLE_EQ(plans.at(group.identity).totalSize.width,
                     2 * defaultInner + defaultBarGap * defaultInner / 36);
    EXPECT_DOUBLE_EQ(plans.at(group.identity).totalSize.height, defaultInner);
    EXPECT_TRUE(view->resolvedBox()->box.children.empty());
    // The pass's sizing grants the group its length: the granted plan is the one that counts.
    expectGrantedAtRest(*view);
    // Both tables hold a plan for this group at this point, and the lookup prefers the granted
    // one.
    EXPECT_EQ(coordinator->memberPlan(group.identity),
              coordinator->memberPlans().granted().at(group.identity));
    EXPECT_FALSE(viewOf("window:term:1")->declaredContainerFootprint);
    EXPECT_FALSE(viewOf("window:term:1")->grantedContainerBox);
}

TEST_F(GroupMemberPassTest, EveryPassBringsTheMembersOnScreenInsideTheirContainer) {
    source->setItems({membersWindow("window:term:1", "term"), group});
    ASSERT_TRUE(refresh());
    const auto view = viewOf("group:usergroup:1");
    ASSERT_FALSE(view->isHidden());
    const auto shown = memberViewsOf(*view);
    ASSERT_EQ(tokensOf(shown), (std::vector<std::string>{"window:ed:1", "window:ed:2"}));
    const auto& declared = coordinator->memberPlans().declared().at(group.identity);
    EXPECT_EQ(shown[1]->frame(),
              declared.arrangements[1].frame.offsetBy(defaultInset, defaultInset));
    EXPECT_EQ(shown[1]->frame(), coordinator->memberPlan(group.identity)->arrangements[1].frame);

    // A member dragged out is hidden in its container by the next pass.
    DragRenderPlan dragging;
    dragging.hiddenIdentity = ItemIdentity{"window:ed:2"};
    memberDrag->summary = dragging;
    // A drag changes no item, so the gate would see nothing new. It is opened by hand to make the
    // next refresh a full pass that reads the drag.
    coordinator->invalidateRenderGate();
    ASSERT_TRUE(refresh());
    EXPECT_FALSE(memberViewsOf(*view)[0]->isHidden());
    // The dragged member stays in the container's list and is merely hidden, so the indices of the
    // other members do not move.
    EXPECT_TRUE(memberViewsOf(*view)[1]->isHidden());
}

TEST_F(GroupMemberPassTest, AtRestEveryGroupIsGrantedItsDeclaredMembersWhateverTheirCount) {
    // A user group's gap (8 × 28 / 36) is no whole number: the sum of the members' lengths must
    // not lose a point to rounding noise when the room is taken back out of the drawn length.
    struct Case {
        const char* name;
        const std::string* trait;
        int count;
    };
    const std::vector<Case> cases{
        {"strip of 1", &memberStripTrait(), 1}, {"strip of 2", &memberStripTrait(), 2},
        {"strip of 3", &memberStripTrait(), 3}, {"strip of 4", &memberStripTrait(), 4},
        {"strip of 6", &memberStripTrait(), 6}, {"stack of 3", &overlapTrait(), 3},
        {"stack of 5", &overlapTrait(), 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        members->clear();
        for (int i = 0; i < c.count; ++i) {
            members->push_back(membersWindow("window:ed:" + std::to_string(i), "ed"));
        }
        // The token stays that of a user group in every case, so the trait alone decides between
        // strip and stack. The group is built again because its traits are part of the item, while
        // the list it shares is refilled above.
        group = membersGroup("g", "group:usergroup:1", {*c.trait}, members);
        source->setItems({membersWindow("window:term:1", "term"), group});
        ASSERT_TRUE(refresh());
        const auto view = viewOf("group:usergroup:1");
        ASSERT_NE(view, nullptr);
        expectGrantedAtRest(*view);
        for (const auto& arrangement :
             coordinator->memberPlans().granted().at(group.identity).arrangements) {
            // Lost rounding noise would show here: a strip granted slightly less than its declared
            // length would have to shrink its members or leave some out.
            EXPECT_EQ(arrangement.frame.size, (platform::Size{defaultInner, defaultInner}));
        }
    }
}

TEST_F(GroupMemberPassTest, MemberChangesStartThePassOverAndAnUnchangedBarLeavesTheGateAlone) {
    source->setItems({group});
    ASSERT_TRUE(refresh());
    const RenderCoordinator& state = *coordinator;
    // The lambda returns a copy of the plan. The fingerprint kept before a step therefore stays as
    // it was when the refresh replaces the stored plan.
    const auto planOf = [&] { return state.memberPlans().declared().at(group.identity); };
    ASSERT_EQ(planOf().fingerprint.size(), 2u);

    struct Step {
        const char* name;
        std::function<void()> change;
        bool startsOver;
        std::size_t members;
    };
    // The steps build on one another: the third window added in the second step is still there in
    // the last one. The badge leaves the count at three and changes the fingerprint alone.
    const std::vector<Step> steps{
        {"nothing changed", [] {}, false, 2},
        {"a member added", [&] { members->push_back(membersWindow("window:ed:3", "ed")); }, true,
         3},
        {"nothing changed again", [] {}, false, 3},
        {"a member's badge",
         [&] {
             RenderAttributes attributes;
             attributes.image = ImageRef::systemSymbol("macwindow");
             attributes.badges = {countBadge("1")};
             (*members)[0].render = RenderSpec::composed(attributes);
         },
         true, 3},
    };
    for (const auto& step : steps) {
        const auto before = planOf().fingerprint;
        const int rebuilds = focus->clears;
        step.change();
        // Only the member check sees these changes: the group's own box is its empty container.
        ASSERT_TRUE(refresh()) << step.name;
        // The count of focus clears stands in for a rebuild: it must rise when the pass starts
        // over and stay put when nothing changed. Checking both directions catches a member check
        // that invalidates every pass.
        EXPECT_EQ(focus->clears > rebuilds, step.startsOver) << step.name;
        EXPECT_EQ(planOf().fingerprint.size(), step.members) << step.name;
        EXPECT_EQ(planOf().fingerprint != before, step.startsOver) << step.name;
    }
}

TEST_F(GroupMemberPassTest, AGroupThatLosesItsMembersShowsItselfAndGetsThemBackLater) {
    source->setItems({group});
    ASSERT_TRUE(refresh());
    auto view = viewOf("group:usergroup:1");
    // This brings the members on screen first, so that the later checks show their views and
    // recorded frames being removed and not merely missing from the start.
    stages->glideMembers(*coordinator, {}, 0.2);
    ASSERT_EQ(memberViewsOf(*view).size(), 2u);

    members->clear();
    ASSERT_TRUE(refresh());
    // The view is looked up again after the refresh, because a pass that starts over may have
    // replaced it.
    view = viewOf("group:usergroup:1");
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->declaredContainerFootprint);
    EXPECT_FALSE(coordinator->memberPlans().declared().contains(group.identity));
    EXPECT_FALSE(coordinator->memberPlans().shownMemberFrames().contains(group.identity));
    EXPECT_TRUE(memberViewsOf(*view).empty());
    EXPECT_FALSE(view->resolvedBox()->box.children.empty()) << "drawn from its own look";

    members->push_back(membersWindow("window:ed:9", "ed"));
    ASSERT_TRUE(refresh());
    EXPECT_TRUE(viewOf("group:usergroup:1")->declaredContainerFootprint);
    EXPECT_TRUE(coordinator->memberPlans().declared().contains(group.identity));
}

TEST_F(GroupMemberPassTest, AGrantedPlanCountsUntilTheViewIsDeclaredAgain) {
    source->setItems({group});
    ASSERT_TRUE(refresh());
    const RenderCoordinator& state = *coordinator;
    const auto view = viewOf("group:usergroup:1");
    GroupMemberPlan granted = state.memberPlans().declared().at(group.identity);
    // The grant is made narrower than the declared plan, so the comparison below can tell which of
    // the two was returned.
    granted.totalSize = {40, 28};
    GroupMemberPlanner::grantPlan(*coordinator, group.identity, granted);
    view->grantedContainerBox = platform::Size{40, 28};
    EXPECT_EQ(coordinator->memberPlan(group.identity), granted);

    // Declaring drops both the granted plan and the box on the view. If one of them stayed, the
    // group would be sized from one plan and filled from another until the next sizing.
    stages->declareMemberPlan(*coordinator, *view, group);
    EXPECT_FALSE(state.memberPlans().granted().contains(group.identity));
    EXPECT_FALSE(view->grantedContainerBox);
    EXPECT_EQ(coordinator->memberPlan(group.identity),
              state.memberPlans().declared().at(group.identity));
}

TEST_F(GroupMemberPassTest, ClearingAViewWithoutContainerSizesTouchesNothing) {
    source->setItems({group});
    ASSERT_TRUE(refresh());
    const RenderCoordinator& state = *coordinator;
    const auto plain = ItemViewBuilder::makeItemView(*coordinator, membersWindow("window:x:1", "x"),
                                                     false, false, std::nullopt);
    // A plan is stored under the plain view's identity, but the view itself gets no container
    // size. Clearing goes by the sizes on the view, so it finds nothing to do and leaves the table
    // as it is.
    GroupMemberPlanner::declarePlan(*coordinator, plain->identity(),
                                    state.memberPlans().declared().at(group.identity));
    stages->clearMemberPlans(*coordinator, *plain);
    EXPECT_TRUE(state.memberPlans().declared().contains(plain->identity()));
}

// The fold host is the view at the first folded index; the folded items are drawn inside it.
class FoldHostTest : public GroupMemberPassTest {
protected:
    // Eight windows, then a user group (index 8), then three more windows.
    void buildFoldedBar() {
        std::vector<SourceItem> items;
        for (int i = 0; i < 8; ++i) {
            items.push_back(membersWindow("window:a" + std::to_string(i) + ":1", "a"));
        }
        items.push_back(group);
        for (int i = 0; i < 3; ++i) {
            items.push_back(membersWindow("window:b" + std::to_string(i) + ":1", "b"));
        }
        source->setItems(items);
        ASSERT_TRUE(refresh());
        // The folded items are copied from the coordinator's list, from index 8 to the end: the
        // group and the three windows after it, in bar order. A later plan made from them can then
        // be compared with the one the cap step stored.
        folded.assign(coordinator->itemViewSourceItems().begin() + 8,
                      coordinator->itemViewSourceItems().end());
        ASSERT_EQ(folded.size(), 4u);
    }

    // The compaction step's item cap, switched on, folds the bar the pass has just sized: the
    // group at index 8 then holds the grant of its own members from that pass.
    void fold() {
        const RenderCoordinator& state = *coordinator;
        // The group must hold a grant before the fold. The later check that the grant is gone
        // would otherwise pass without showing anything.
        ASSERT_TRUE(state.memberPlans().granted().contains(group.identity));
        // The pipeline starts from the default steps and only the cap is switched on, so the
        // remaining steps keep their own default states.
        auto steps = ItemSizingStage::defaultCompactionPipeline();
        for (auto& step : steps) {
            if (step.strategyID == HardItemCapCompactionStrategy::strategyID) {
                step.enabled = true;
            }
        }
        capHost->pipeline = steps;
        // From here on the coordinator asks this host and no longer the fixture's usual one, so
        // later changes to the pipeline must be made on capHost.
        coordinator->setHost(capHost);
        CompactionUnderPressure::applyItemCap(*coordinator, 1000, stages->foldHostPlanner);
        ASSERT_EQ(state.sizingOutcome().foldedGridIndices(),
                  (std::vector<std::int64_t>{8, 9, 10, 11}));
        ASSERT_TRUE(state.memberPlans().foldHost().contains(group.identity));
        // The stored plan must equal one computed directly from the same items and the same length
        // of 1000, which shows that the cap step hands both on unchanged.
        EXPECT_EQ(state.memberPlans().foldHost().at(group.identity),
                  stages->planFoldHostMembers(*coordinator, folded, 1000));
    }

    std::vector<SourceItem> folded;
    // The fixture keeps its own pointer to the host so that a test can switch steps after the fold
    // without setting the host again.
    std::shared_ptr<sizing_test_support::SizingFakeHost> capHost =
        std::make_shared<sizing_test_support::SizingFakeHost>();
};

TEST_F(FoldHostTest, AGroupAmongTheFoldedItemsIsMeasuredAndDrawnFromItsOwnLook) {
    buildFoldedBar();
    const auto plan = stages->planFoldHostMembers(*coordinator, folded, 1000);
    ASSERT_TRUE(plan);
    ASSERT_EQ(plan->arrangements.size(), 4u);
    // Every folded item, the group too, takes a member's room: as its own empty container it
    // would take none and the fold would swallow it.
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(plan->arrangements[i].frame.size, (platform::Size{28, 28})) << i;
        // Members of 28 points with the fold's gap of 4 start at 0, 32, 64 and 96.
        EXPECT_EQ(plan->arrangements[i].frame.minX(), double(i) * 32) << i;
    }
    const auto own = ItemViewBuilder::lowerOwnLook(*coordinator, group, false, std::nullopt,
                                                   BadgeCornerSurvival::all());
    ASSERT_TRUE(own);
    // The fingerprint holds the hash of the group's own look, not of its empty container. A new
    // symbol on the group therefore changes the fold's fingerprint, which the container box would
    // hide.
    EXPECT_EQ(plan->fingerprint[0], "group:usergroup:1#" + std::to_string(own->hash()));
}

TEST_F(FoldHostTest, AFoldHostThatIsAGroupShowsTheFoldNotItsOwnMembers) {
    buildFoldedBar();
    fold();
    const RenderCoordinator& state = *coordinator;
    const auto host = state.itemViews()[8];
    ASSERT_EQ(host->identity(), group.identity);
    // The host's own declared plan stays beside the fold's but does not count.
    ASSERT_TRUE(state.memberPlans().declared().contains(group.identity));
    // Nor does the grant of its own members from the pass before the fold: it would win.
    EXPECT_FALSE(state.memberPlans().granted().contains(group.identity));
    EXPECT_FALSE(host->grantedContainerBox);
    EXPECT_EQ(coordinator->memberPlan(group.identity),
              state.memberPlans().foldHost().at(group.identity));
    // While the fold's footprint is set, it gives the view's extent, ahead of the declared
    // footprint that the group still carries.
    EXPECT_EQ(coordinator->viewExtent(*host, 36), *host->foldHostFootprint);

    stages->glideMembers(*coordinator, {}, 0.2);
    const auto shown = memberViewsOf(*host);
    EXPECT_EQ(tokensOf(shown), (std::vector<std::string>{"group:usergroup:1", "window:b0:1",
                                                         "window:b1:1", "window:b2:1"}));
    // The group inside its own fold draws as itself, not as an empty container.
    EXPECT_FALSE(shown[0]->resolvedBox()->box.children.empty());

    // Declaring the host again (a dirty pass) keeps the fold.
    stages->declareMemberPlan(*coordinator, *host, group);
    // Declaring again renews the group's own plan beside the fold's. The fold must keep its
    // precedence, or every dirty pass would turn the host back into an ordinary group until the
    // cap ran again.
    EXPECT_EQ(coordinator->memberPlan(group.identity),
              state.memberPlans().foldHost().at(group.identity));
    EXPECT_TRUE(host->foldHostFootprint);
}

TEST_F(FoldHostTest, UndoingTheFoldGivesAGroupHostItsOwnMembersBack) {
    buildFoldedBar();
    fold();
    const RenderCoordinator& state = *coordinator;
    const auto host = state.itemViews()[8];
    stages->glideMembers(*coordinator, {}, 0.2);
    // The four folded items are on screen before the fold is undone, so the step below has to
    // replace them with the group's own two windows.
    ASSERT_EQ(memberViewsOf(*host).size(), 4u);

    stages->clearFoldHostPlan(*coordinator, *host);
    EXPECT_FALSE(host->foldHostFootprint);
    EXPECT_FALSE(state.memberPlans().foldHost().contains(group.identity));
    // The grant was removed when the group became the host, so the declared plan is the next one
    // in line. The extent is therefore the declared footprint without walls until a sizing grants
    // the group its room again.
    EXPECT_EQ(coordinator->memberPlan(group.identity),
              state.memberPlans().declared().at(group.identity));
    EXPECT_EQ(coordinator->viewExtent(*host, 36), *host->declaredContainerFootprint);
    stages->glideMembers(*coordinator, {}, 0.2);
    EXPECT_EQ(tokensOf(memberViewsOf(*host)),
              (std::vector<std::string>{"window:ed:1", "window:ed:2"}));
    // Every member of its own starts afresh, placed at once.
    for (const auto& member : memberViewsOf(*host)) {
        // The glide was given a duration of 0.2, yet these views have no earlier position inside
        // the group to move from. An animation here would slide them in from the fold's places.
        EXPECT_FALSE(member->layer()->hasAnimations());
    }
}

TEST_F(FoldHostTest, WithTheCapOffTheNextSizingGrantsAGroupHostItsOwnMembersAgain) {
    buildFoldedBar();
    fold();
    const RenderCoordinator& state = *coordinator;
    const auto host = state.itemViews()[8];
    stages->glideMembers(*coordinator, {}, 0.2);
    ASSERT_EQ(memberViewsOf(*host).size(), 4u);

    // The settled layout's compaction and sizing, in their order, with the cap switched off.
    for (auto& step : *capHost->pipeline) {
        // This switches the cap off and every other step on, so the sizing below runs with the
        // whole remaining pipeline.
        step.enabled = step.strategyID != HardItemCapCompactionStrategy::strategyID;
    }
    // The reset comes before the solve: while the fold is in force the host is measured by the
    // fold's footprint. Once it is cleared, the solve sees the group's own members and can grant
    // them their length.
    stages->prepareCompaction(*coordinator, 1000);
    EXPECT_TRUE(state.sizingOutcome().foldedGridIndices().empty());
    EXPECT_FALSE(host->foldHostFootprint);
    EXPECT_FALSE(state.memberPlans().foldHost().contains(group.identity));
    stages->applyBarSizing(*coordinator, stages->solveBarSizing(*coordinator, 1000));

    // All twelve items fit in 1000 points, so the group gets its declared layout back unchanged,
    // with walls around it.
    expectGrantedAtRest(*host);
    EXPECT_EQ(coordinator->memberPlan(group.identity),
              state.memberPlans().granted().at(group.identity));
    stages->glideMembers(*coordinator, {}, 0.2);
    EXPECT_EQ(tokensOf(memberViewsOf(*host)),
              (std::vector<std::string>{"window:ed:1", "window:ed:2"}));
    EXPECT_TRUE(host->resolvedBox()->box.children.empty()) << "its own empty container";
}

TEST_F(FoldHostTest, AFoldHostThatIsAGroupDoesNotStartEveryPassOver) {
    buildFoldedBar();
    fold();
    GroupMemberPlanner::invalidateForMemberChanges(*coordinator,
                                                   coordinator->itemViewSourceItems());
    // The signature is still set, so the gate stayed closed. The check has to compare the group's
    // own two members with its declared plan; against the fold's plan of four items it would find
    // a difference on every pass.
    EXPECT_TRUE(coordinator->viewSet().dirtyGate().lastSignature)
        << "the group's own members did not change";
    // A real change to the group's members must still get through while it is the host, and it
    // lands in the declared plan.
    members->push_back(membersWindow("window:ed:3", "ed"));
    ASSERT_TRUE(refresh());
    EXPECT_EQ(coordinator->memberPlans().declared().at(group.identity).members.size(), 3u);
}

} // namespace
} // namespace vorlane
