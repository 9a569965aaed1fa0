// Member views on screen: placed at once the first time, gliding and fading in afterwards, snapping
// under reduce motion, settling from a release origin, hidden while dragged, the marks of active
// members, and the watched motion records.
#include "Platform/UI/Appearance.h"
#include "Vorlane/Render/MemberViewReconciliation.h"
#include "Vorlane/Render/MemberViews.h"
#include "Vorlane/Render/MotionObserver.h"
#include "tests/Vorlane/Render/MembersTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace vorlane {
namespace {

using test_support::membersGroup;
using test_support::membersWindow;

// Takes member views through whole bar passes: showSpace fills a member list shared with the Space
// group, refresh renders it, and glideMembers places or animates the views. The tests then edit
// that list, refresh and glide again, and advance the executor's clock to compare a layer's
// presentation, which is what shows on screen, with the view's frame, which already holds the
// target. Drags and flights are set up through memberDrag and fly, and decide which members are
// hidden. A derived fixture turns on the indicator band and checks the marks of active members,
// and a recording observer checks what a pass decided for its members.
constexpr double memberPassDuration = 0.2;

// Reduce motion for as long as it lives.
class MembersReducedMotion {
public:
    MembersReducedMotion() {
        // Switched on before it is installed, so the shared appearance reports reduce motion from
        // the moment it has this source.
        source_->setReduceMotion(true);
        platform::SystemAppearance::shared().setSource(source_);
    }
    // The appearance is shared by the whole process, so without this reset the tests that run
    // later would still find reduce motion on.
    ~MembersReducedMotion() { platform::SystemAppearance::shared().setSource(nullptr); }

private:
    std::shared_ptr<platform::SimulatedAppearanceSource> source_ =
        std::make_shared<platform::SimulatedAppearanceSource>();
};

class MemberViewsTest : public test_support::MembersFixture {
protected:
    // A Space group of the given windows (a mini grid: 28-point members 32 points apart, inside
    // the 4-point walls the sizing grants the container) after a plain window, rendered and
    // glided once.
    void showSpace(std::vector<std::string> tokens) {
        // Appends without clearing, so it is meant to be called once per test, on the empty list.
        for (const auto& token : tokens) {
            members->push_back(membersWindow(token, "ed"));
        }
        // The group holds the same list as `members`, so a later edit of the list reaches the
        // screen through refresh alone, with no second setItems.
        source->setItems({membersWindow("window:term:1", "term"), space});
        ASSERT_TRUE(refresh());
        stages->glideMembers(*coordinator, {}, memberPassDuration);
    }

    std::shared_ptr<BoxItemView> container() const { return viewOf("group:space:1"); }

    // Looks through the container's current views at each call, so it also finds views added by a
    // later pass. Returns null when no member has the token, so callers ask only for members they
    // have shown.
    std::shared_ptr<BoxItemView> member(const std::string& token) const {
        for (const auto& view : memberViewsOf(*container())) {
            if (view->identity().token == token) {
                return view;
            }
        }
        return nullptr;
    }

    // In the container's coordinates, not the bar's. Cell 2 starts at 4 + 64 = 68 and ends at 96,
    // which leaves 4 points between neighbours.
    static platform::Rect cell(int index) { return {{4 + 32.0 * index, 4}, {28, 28}}; }

    // Must be declared before `space`, whose initialiser takes this pointer: members are
    // initialised in the order of declaration.
    std::shared_ptr<std::vector<SourceItem>> members = std::make_shared<std::vector<SourceItem>>();
    SourceItem space = membersGroup("s", "group:space:1", {}, members);
};

TEST_F(MemberViewsTest, AGroupShownForTheFirstTimePlacesEveryMemberAtOnce) {
    showSpace({"window:ed:1", "window:ed:2", "window:ed:3"});
    const auto views = memberViewsOf(*container());
    ASSERT_EQ(tokensOf(views),
              (std::vector<std::string>{"window:ed:1", "window:ed:2", "window:ed:3"}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(views[i]->frame(), cell(i)) << i;
        // Frame and presentation agree and no animation is attached, so the member was placed and
        // not glided.
        EXPECT_EQ(views[i]->layer()->presentation().frame, cell(i)) << i;
        EXPECT_FALSE(views[i]->layer()->hasAnimations()) << i;
        EXPECT_EQ(views[i]->alpha(), 1.0) << i;
        EXPECT_FALSE(views[i]->activeIndicatorBand) << "members carry no band of their own";
    }
    // The frames are kept by group and then by member, in the container's coordinates, and are
    // there as soon as the first pass is over.
    const auto& previous = coordinator->memberPlans().shownMemberFrames();
    ASSERT_TRUE(previous.contains(space.identity));
    EXPECT_EQ(previous.at(space.identity).at(ItemIdentity{"window:ed:3"}), cell(2));

    // The same plan again: the same views, nothing moves.
    stages->glideMembers(*coordinator, {}, memberPassDuration);
    // Compares pointers, so a rebuilt view with the same token would fail here.
    EXPECT_EQ(memberViewsOf(*container()), views);
    for (const auto& view : views) {
        EXPECT_FALSE(view->layer()->hasAnimations());
    }
}

TEST_F(MemberViewsTest, AnAddedMemberFadesInWhileTheOthersGlideToTheirNewPlaces) {
    showSpace({"window:ed:1", "window:ed:2"});
    const auto first = member("window:ed:1");
    // Inserting at the front moves both existing members one cell on: window:ed:1 goes from x = 4
    // to x = 36.
    members->insert(members->begin(), membersWindow("window:ed:0", "ed"));
    ASSERT_TRUE(refresh());
    stages->glideMembers(*coordinator, {}, memberPassDuration);

    ASSERT_EQ(tokensOf(memberViewsOf(*container())),
              (std::vector<std::string>{"window:ed:0", "window:ed:1", "window:ed:2"}));
    const auto added = member("window:ed:0");
    EXPECT_EQ(member("window:ed:1"), first) << "kept by identity";
    // The view takes its final values at once and only the presentation lags behind: alpha is 1
    // while the opacity on screen is 0, and the frame is cell 1 while cell 0 is still shown.
    EXPECT_EQ(added->alpha(), 1.0);
    EXPECT_EQ(added->layer()->presentation().opacity, 0.0);
    EXPECT_EQ(first->frame(), cell(1));
    EXPECT_EQ(first->layer()->presentation().frame, cell(0));

    executor.advanceBy(platform::seconds(memberPassDuration / 2));
    // The way runs from 4 to 36 with its middle at 20, so at half time x must lie between 20 and
    // 36.
    const double halfway = first->layer()->presentation().frame.minX();
    EXPECT_GT(halfway, (cell(0).minX() + cell(1).minX()) / 2)
        << "ease-out is past the middle at half time";
    EXPECT_LT(halfway, cell(1).minX());
    EXPECT_GT(added->layer()->presentation().opacity, 0.5);
    EXPECT_LT(added->layer()->presentation().opacity, 1.0);

    // Brings the time to 0.3 seconds against a glide of 0.2, so the animations have ended and been
    // removed.
    executor.advanceBy(platform::seconds(memberPassDuration));
    EXPECT_EQ(first->layer()->presentation().frame, cell(1));
    EXPECT_EQ(added->layer()->presentation().opacity, 1.0);
    EXPECT_FALSE(first->layer()->hasAnimations());

    // A member added at the end: the others stay where they are.
    members->push_back(membersWindow("window:ed:3", "ed"));
    ASSERT_TRUE(refresh());
    stages->glideMembers(*coordinator, {}, memberPassDuration);
    // An append changes no earlier cell, so only the new member has something to animate.
    EXPECT_FALSE(first->layer()->hasAnimations());
    EXPECT_TRUE(member("window:ed:3")->layer()->hasAnimations());
}

TEST_F(MemberViewsTest, UnderReduceMotionEveryMemberSnaps) {
    showSpace({"window:ed:1", "window:ed:2"});
    // Starts after the first show, which places members at once anyway, and lasts to the end of
    // the test. It so covers the second pass, where window:ed:1 would otherwise glide and
    // window:ed:0 fade in.
    const MembersReducedMotion reduced;
    members->insert(members->begin(), membersWindow("window:ed:0", "ed"));
    ASSERT_TRUE(refresh());
    stages->glideMembers(*coordinator, {}, memberPassDuration);
    for (const auto& view : memberViewsOf(*container())) {
        EXPECT_FALSE(view->layer()->hasAnimations()) << view->identity().token;
        EXPECT_EQ(view->layer()->presentation().opacity, 1.0) << view->identity().token;
    }
    EXPECT_EQ(member("window:ed:1")->layer()->presentation().frame, cell(1));
}

TEST_F(MemberViewsTest, AReleasedMemberGlidesFromItsReleaseOriginOnlyWhenItIsFarEnough) {
    struct Case {
        const char* name;
        double offset;
        bool glides;
    };
    // The two offsets lie on either side of the distance at which a release counts as far enough;
    // they bracket that distance without fixing its exact value.
    const std::vector<Case> cases{{"one point away", 1, false}, {"three points away", 3, true}};
    showInWindow();
    showSpace({"window:ed:1", "window:ed:2"});
    for (const auto& c : cases) {
        const auto released = member("window:ed:2");
        const platform::Point origin = container()->frame().origin;
        // Release rectangles are given in the bar's coordinates, so the container's origin is
        // added to the cell. The offset then moves the release sideways from the member's place.
        const platform::Rect release = cell(1).offsetBy(origin.x + c.offset, origin.y);
        fly("window:ed:2");
        const auto& courier = coordinator->settleCourier();
        // A copy taken before the pass, to show afterwards that a flier no glide picked up was not
        // moved.
        const platform::Rect flierAtRelease = courier.flier()->frame();
        // The result holds the identities whose release origin was really used for a glide, not
        // all those passed in.
        const auto used =
            stages->glideMembers(*coordinator, {{ItemIdentity{"window:ed:2"}, release}}, 0.25);
        EXPECT_EQ(used.contains(ItemIdentity{"window:ed:2"}), c.glides) << c.name;
        EXPECT_EQ(released->frame(), cell(1)) << c.name;
        EXPECT_EQ(released->layer()->hasAnimations(), c.glides) << c.name;
        if (c.glides) {
            // Seen at the release point, in the container's coordinates, and the flier is sent
            // to the same target in the bar's (the window and the screen share their origin),
            // arriving with the glide.
            EXPECT_EQ(released->layer()->presentation().frame, cell(1).offsetBy(c.offset, 0));
            EXPECT_EQ(courier.flier()->frame(), cell(1).offsetBy(origin.x, origin.y));
            // The glide lasts 0.25 seconds: at 0.24 the flight must still be on, and at 0.26 it
            // must be over and the member visible.
            executor.advanceBy(platform::seconds(0.24));
            EXPECT_TRUE(courier.flyingIdentity()) << c.name;
            executor.advanceBy(platform::seconds(0.02));
            EXPECT_FALSE(courier.flyingIdentity()) << c.name;
            EXPECT_FALSE(released->isHidden()) << c.name;
        } else {
            // No glide picks the flight up: the flier stays where it was let go.
            EXPECT_EQ(courier.flier()->frame(), flierAtRelease) << c.name;
            EXPECT_TRUE(courier.flyingIdentity()) << c.name;
        }
        EXPECT_FALSE(member("window:ed:1")->layer()->hasAnimations()) << c.name;
        // Long enough for a flight that no glide took over to end by itself, so the next case
        // starts with nothing in the air and the member at rest in its cell.
        executor.advanceBy(platform::seconds(2));
        EXPECT_FALSE(courier.flyingIdentity()) << c.name;
    }
}

TEST_F(MemberViewsTest, AGlideRestartsFromTheReleaseOriginEvenWhileAnotherRuns) {
    showSpace({"window:ed:1", "window:ed:2"});
    members->insert(members->begin(), membersWindow("window:ed:0", "ed"));
    ASSERT_TRUE(refresh());
    stages->glideMembers(*coordinator, {}, memberPassDuration);
    // Only 0.05 of the 0.2 seconds have passed, so window:ed:2 is still on its way from cell 1 to
    // cell 2.
    executor.advanceBy(platform::seconds(memberPassDuration / 4));
    // Released mid-glide: the new glide starts where it was let go, not where the old one was.
    const auto released = member("window:ed:2");
    const platform::Point origin = container()->frame().origin;
    // In the container's coordinates and at y = 40, off the row at y = 4, so it cannot be mistaken
    // for a point on the old glide's path.
    const platform::Rect release = platform::Rect{{10, 40}, {28, 28}};
    // The origin is added because the pass expects the bar's coordinates; the presentation below
    // is read back in the container's.
    stages->glideMembers(*coordinator,
                         {{ItemIdentity{"window:ed:2"}, release.offsetBy(origin.x, origin.y)}},
                         memberPassDuration);
    EXPECT_EQ(released->layer()->presentation().frame, release);
}

TEST_F(MemberViewsTest, TheWithheldAndTheFlyingMembersAreHiddenAndEveryOtherShown) {
    showSpace({"window:ed:1", "window:ed:2"});
    // A null token gives a plan that hides nobody, which is a different input from having no plan
    // at all.
    const auto withholding = [](const char* token) {
        DragRenderPlan plan;
        if (token) {
            plan.hiddenIdentity = ItemIdentity{token};
        }
        return plan;
    };
    struct Case {
        const char* name;
        std::optional<DragRenderPlan> drag;
        std::optional<std::string> flying;
        std::vector<bool> hidden;
    };
    // The order matters, since the same views run through all the cases: "over again" follows the
    // case that hides both members and shows that they are brought back.
    const std::vector<Case> cases{
        {"no drag", std::nullopt, std::nullopt, {false, false}},
        {"a member dragged out", withholding("window:ed:2"), std::nullopt, {false, true}},
        // A dragged Space withholds nothing.
        {"nothing withheld", withholding(nullptr), std::nullopt, {false, false}},
        {"the courier's flight", std::nullopt, "window:ed:1", {true, false}},
        {"both", withholding("window:ed:2"), "window:ed:1", {true, true}},
        {"over again", std::nullopt, std::nullopt, {false, false}},
    };
    showInWindow();
    for (const auto& c : cases) {
        memberDrag->summary = c.drag;
        // Ends the previous case's flight first; otherwise window:ed:1 would still count as flying
        // in the last case.
        coordinator->endSettleFlight();
        if (c.flying) {
            fly(*c.flying);
        }
        stages->updateMemberViewVisibility(*coordinator);
        EXPECT_EQ(member("window:ed:1")->isHidden(), c.hidden[0]) << c.name;
        EXPECT_EQ(member("window:ed:2")->isHidden(), c.hidden[1]) << c.name;
    }
}

TEST_F(MemberViewsTest, HidingTheDraggedItemHidesItsTopLevelView) {
    showSpace({"window:ed:1"});
    const auto plain = viewOf("window:term:1");
    // No plan names an item yet, so the call must leave the view visible.
    MemberViews::hideDraggedItemView(*coordinator);
    EXPECT_FALSE(plain->isHidden());
    DragRenderPlan plan;
    // Names a top-level item this time, not a member of the group, so the plain window's view is
    // hidden and the group's container stays.
    plan.hiddenIdentity = ItemIdentity{"window:term:1"};
    memberDrag->summary = plan;
    MemberViews::hideDraggedItemView(*coordinator);
    EXPECT_TRUE(plain->isHidden());
    EXPECT_FALSE(container()->isHidden());
}

class MemberActiveMarksTest : public MemberViewsTest {
protected:
    void SetUp() override {
        MemberViewsTest::SetUp();
        // The thickness is a percentage of the band, here 25 of a band of 10. Both values are set
        // before showSpace, so the first render already has them.
        chromeStrategy->config.crossPad = 10;
        setChromeSetting("active-indicator-thickness", "25");
        showSpace({"window:ed:1", "window:ed:2", "window:ed:3"});
        views = memberViewsOf(*container());
    }

    // In member order, so the mark at an index belongs to the view at the same index.
    std::vector<std::shared_ptr<BoxItemView>> views;
};

TEST_F(MemberActiveMarksTest, ActiveMembersInOneRowGetMarksOfTheirStyle) {
    // A band of 10 at a quarter is 2.5, drawn 3 points thick with a 1.5-point radius, centred
    // between the container's edge and the band's outer edge below it: (-10 + 0) / 2 - 1.5.
    struct Case {
        const char* style;
        std::vector<platform::Rect> marks;
    };
    const std::vector<Case> cases{
        // Centred on the members at 4 to 32 and 68 to 96: 18 - 1.5 and 82 - 1.5 rounded away
        // from zero.
        {"dot", {{{17, -6.5}, {3, 3}}, {{81, -6.5}, {3, 3}}}},
        // 28 × 0.45 = 12.6, rounded to 13; its start 18 - 6.5 rounded away from zero.
        {"bar", {{{12, -6.5}, {13, 3}}, {{76, -6.5}, {13, 3}}}},
    };
    views[0]->setActive(true);
    views[2]->setActive(true);
    for (const auto& c : cases) {
        setChromeSetting("active-indicator-style", c.style);
        stages->placeMemberActiveMarks(*coordinator, *container(), views);
        const auto& marks = container()->memberActiveIndicatorLayers;
        // There is one mark for each view passed, active or not: with members 0 and 2 active, the
        // mark at index 1 exists but is hidden.
        ASSERT_EQ(marks.size(), 3u) << c.style;
        EXPECT_FALSE(marks[0]->model().hidden) << c.style;
        EXPECT_TRUE(marks[1]->model().hidden) << c.style;
        EXPECT_FALSE(marks[2]->model().hidden) << c.style;
        EXPECT_EQ(marks[0]->model().frame, c.marks[0]) << c.style;
        EXPECT_EQ(marks[2]->model().frame, c.marks[1]) << c.style;
        EXPECT_EQ(marks[0]->model().cornerRadius, 1.5) << c.style;
        // The marks hang in the container's own layer, so their frames are in its coordinates and
        // the negative y puts them outside its edge, in the band.
        EXPECT_EQ(marks[0]->superlayer(), container()->layer().get()) << c.style;
        // Marks are put in place directly, also when the style changes from one case to the next.
        EXPECT_FALSE(marks[0]->hasAnimations()) << c.style;
    }
}

TEST_F(MemberActiveMarksTest, ABarMarkNeverOutgrowsItsMemberAndNeverFallsBelowItsThickness) {
    setChromeSetting("active-indicator-style", "bar");
    views[1]->setActive(true);
    struct Case {
        const char* width;
        double length;
    };
    // The width is a percentage of the member's 28 points: 100 gives 28 and 50 gives 14. At 0 the
    // length would vanish, so it is raised to the mark's thickness of 3.
    const std::vector<Case> cases{{"100", 28}, {"0", 3}, {"50", 14}};
    for (const auto& c : cases) {
        setChromeSetting("active-indicator-bar-width", c.width);
        stages->placeMemberActiveMarks(*coordinator, *container(), views);
        EXPECT_EQ(container()->memberActiveIndicatorLayers[1]->model().frame.width(), c.length)
            << c.width;
    }
}

TEST_F(MemberActiveMarksTest, MembersOnSeveralRowsHiddenMembersAndAHiddenStyleShowNoMark) {
    // With every member active, a hidden mark below can only come from the condition being tried.
    for (const auto& view : views) {
        view->setActive(true);
    }
    stages->placeMemberActiveMarks(*coordinator, *container(), views);
    // A reference to the container's own list, so the checks below see the result of each further
    // pass.
    const auto& marks = container()->memberActiveIndicatorLayers;
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_FALSE(marks[1]->model().hidden);

    // A hidden member loses its own mark only; its neighbours keep theirs.
    views[1]->setHidden(true);
    stages->placeMemberActiveMarks(*coordinator, *container(), views);
    EXPECT_TRUE(marks[1]->model().hidden);
    EXPECT_FALSE(marks[0]->model().hidden);

    views[1]->setHidden(false);
    // The members are 28 points high, so a shift of 30 takes this one clear of the row. That hides
    // the marks of all members, not just the mark of the one that moved.
    views[1]->setFrame(views[1]->frame().offsetBy(0, 30));
    EXPECT_FALSE(MemberViews::membersShareOneLine(*coordinator, views));
    stages->placeMemberActiveMarks(*coordinator, *container(), views);
    for (const auto& mark : marks) {
        EXPECT_TRUE(mark->model().hidden);
    }

    // Back on the row first, so that the style is the only reason left for hiding the marks.
    views[1]->setFrame(views[1]->frame().offsetBy(0, -30));
    setChromeSetting("active-indicator-style", "none");
    stages->placeMemberActiveMarks(*coordinator, *container(), views);
    for (const auto& mark : marks) {
        EXPECT_TRUE(mark->model().hidden);
    }

    // Fewer members: the extra marks go.
    const auto extra = marks[2];
    stages->placeMemberActiveMarks(*coordinator, *container(), {views[0]});
    // The style is still "none", yet one mark remains: the number of marks follows the views
    // passed, not what is visible.
    EXPECT_EQ(container()->memberActiveIndicatorLayers.size(), 1u);
    EXPECT_EQ(extra->superlayer(), nullptr);
}

TEST_F(MemberActiveMarksTest, ClearingTheContainerTakesItsMemberMarksAway) {
    views[0]->setActive(true);
    stages->placeMemberActiveMarks(*coordinator, *container(), views);
    // Copied out before the clear, which empties the list, so that its detachment can still be
    // checked.
    const auto mark = container()->memberActiveIndicatorLayers[0];
    stages->clearMemberPlans(*coordinator, *container());
    EXPECT_TRUE(container()->memberActiveIndicatorLayers.empty());
    EXPECT_EQ(mark->superlayer(), nullptr);
    EXPECT_TRUE(memberViewsOf(*container()).empty());
}

// The member passes' decisions, as the coordinator's motion observer is told them.
class MemberDecisionObserver final : public MotionObserver {
public:
    using Decisions = std::unordered_map<ItemIdentity, FrameMotionPolicy::Motion>;
    void noteDuration(double) override {}
    void noteDecisions(const Decisions&) override {}
    void noteGlideStart(const ItemIdentity&, std::optional<platform::Rect>) override {}
    void noteReserveRelease() override {}
    void noteMemberDecisions(const Decisions& decisions) override { passes.push_back(decisions); }

    std::vector<Decisions> passes;
};

TEST_F(MemberViewsTest, EveryMemberPassTellsTheMotionObserverWhatItDecidedForEachMember) {
    const auto observer = std::make_shared<MemberDecisionObserver>();
    // Installed before showSpace, so that the first pass is already recorded.
    rebuildWithBarStages(observer);
    showSpace({"window:ed:1", "window:ed:2"});
    // Shown for the first time: every member snaps.
    ASSERT_FALSE(observer->passes.empty());
    // Looks at the last pass only; how many passes the first show takes is left open.
    EXPECT_EQ(observer->passes.back(),
              (MemberDecisionObserver::Decisions{
                  {ItemIdentity{"window:ed:1"}, FrameMotionPolicy::Motion::snap()},
                  {ItemIdentity{"window:ed:2"}, FrameMotionPolicy::Motion::snap()}}));

    // A member let go far from its place glides from there; the one that stayed snaps.
    const platform::Point origin = container()->frame().origin;
    const platform::Rect release = cell(1).offsetBy(origin.x + 10, origin.y);
    // Counted first to show that one call of glideMembers reports exactly once.
    const auto passes = observer->passes.size();
    stages->glideMembers(*coordinator, {{ItemIdentity{"window:ed:2"}, release}}, 0.25);
    ASSERT_EQ(observer->passes.size(), passes + 1);
    // The move carries its starting frame in the container's coordinates: the release lay 10
    // points right of cell 1, so it starts at x = 36 + 10 = 46, with the container's origin taken
    // off again.
    EXPECT_EQ(observer->passes.back(),
              (MemberDecisionObserver::Decisions{
                  {ItemIdentity{"window:ed:1"}, FrameMotionPolicy::Motion::snap()},
                  {ItemIdentity{"window:ed:2"},
                   FrameMotionPolicy::Motion::move(cell(1).offsetBy(10, 0))}}));
}

TEST_F(MemberViewsTest, SyncReusesViewsByIdentityRemovesLeaversAndDrawsAtTheArrangementScale) {
    showSpace({"window:ed:1", "window:ed:2"});
    const auto kept = member("window:ed:2");
    const std::vector<SourceItem> now{membersWindow("window:ed:2", "ed"),
                                      membersWindow("window:ed:5", "ed")};
    // One arrangement for two members: window:ed:2 is placed by it, while window:ed:5 is built but
    // has no arrangement of its own.
    const std::vector<MemberArrangement> arrangements{{platform::Rect{{5, 1}, {14, 14}}, 0, 0.5}};
    const auto views = MemberViewReconciliation::reconcileMemberViews(
        *container(), now, arrangements, coordinator, now, 2, 3);
    ASSERT_EQ(tokensOf(views), (std::vector<std::string>{"window:ed:2", "window:ed:5"}));
    EXPECT_EQ(views[0], kept);
    EXPECT_EQ(tokensOf(memberViewsOf(*container())), tokensOf(views)) << "ed:1 left";
    // The origin is 5 + 2 and 1 + 3. The bounds below are the frame size over the scale, 14 / 0.5
    // = 28, so the content keeps its full size and is drawn at half of it.
    EXPECT_EQ(kept->frame(), (platform::Rect{{7, 4}, {14, 14}}));
    EXPECT_EQ(kept->bounds().size, (platform::Size{28, 28})) << "laid out unscaled";
}

} // namespace
} // namespace vorlane
