// Member views reconciled with a group's members: reuse by identity (the first of two views with
// one identity), other subviews left alone, placement at the arrangement with its scale, stale
// views removed, and the counting form building nothing for an unchanged group.
#include "Engine/Rendering/BadgeArbiter.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/Render/ItemViewBuilder.h"
#include "Vorlane/Render/MemberViewReconciliation.h"
#include "tests/Vorlane/Render/MembersTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using test_support::membersWindow;

// Puts the two forms of member-view reconciliation through the same cases: one takes the
// coordinator and returns placed views, the other also adds up how many views it built.
// addExisting seeds the shared container with views, reconcile picks the form, and the tests
// compare the returned list with what the container then holds. The loops over both forms call
// freshContainer at the start of each round, because the container and the count carry over from
// one pass to the next. Where the two forms differ, in resolving a found view again, in counting
// and in outliving their coordinator, the tests call them directly.
enum class Reconciler { rendering, counting };

std::string nameOf(Reconciler reconciler) {
    return reconciler == Reconciler::rendering ? "reconcileMemberViews"
                                               : "reconcileMemberViewsCounting";
}

class MemberViewReconciliationTest : public test_support::MembersFixture {
protected:
    // The base goes first because freshContainer dereferences the coordinator.
    void SetUp() override {
        MembersFixture::SetUp();
        freshContainer();
    }

    // An empty group container and no construction counted yet.
    void freshContainer() {
        container = ItemViewBuilder::makeItemView(*coordinator, membersWindow("group:g", "g"),
                                                  false, false, std::nullopt);
        // A fatal assertion returns from this function only, so the count goes back to zero only
        // once a container exists.
        ASSERT_TRUE(container);
        constructions = 0;
    }

    // A view for `token` put into the container, built at a side no member is drawn at.
    std::shared_ptr<BoxItemView> addExisting(const std::string& token) {
        // The side of 60 gives this view a box that differs from the one resolved at the member
        // side. That difference is how a later test tells whether a found view was resolved again.
        auto view = ItemViewBuilder::makeItemView(*coordinator, membersWindow(token, "ed"), false,
                                                  false, 60.0);
        container->addSubview(view);
        return view;
    }

    // Keeps the order of `tokens`; the tests expect the views back in that same order.
    static std::vector<SourceItem> itemsOf(const std::vector<std::string>& tokens) {
        std::vector<SourceItem> items;
        for (const auto& token : tokens) {
            items.push_back(membersWindow(token, "ed"));
        }
        return items;
    }

    // The rendering form holds its coordinator weakly and gets `members` for both of its item
    // lists. The counting form takes the coordinator by reference and adds to `constructions`.
    std::vector<std::shared_ptr<BoxItemView>>
    reconcile(Reconciler reconciler, const std::vector<SourceItem>& members,
              const std::vector<MemberArrangement>& arrangements, double dx = 0, double dy = 0) {
        if (reconciler == Reconciler::rendering) {
            return MemberViewReconciliation::reconcileMemberViews(*container, members, arrangements,
                                                                  coordinator, members, dx, dy);
        }
        return MemberViewReconciliation::reconcileMemberViewsCounting(
            *container, members, arrangements, constructions, *coordinator, dx, dy);
    }

    std::vector<std::shared_ptr<BoxItemView>> itemSubviews() const {
        return memberViewsOf(*container);
    }

    std::shared_ptr<BoxItemView> container;
    // Passed by reference and added to, not set: a pass that builds 2 views followed by one that
    // builds 1 leaves 3.
    int constructions = 0;
};

TEST_F(MemberViewReconciliationTest, TheIndexSkipsOtherViewsAndKeepsTheFirstOfOneIdentity) {
    const auto first = addExisting("window:ed:1");
    // A plain view has no item identity and must get no entry. It stands before window:ed:2, so an
    // index that stopped at the first foreign view would miss that one.
    container->addSubview(std::make_shared<platform::View>(platform::Rect{{0, 0}, {5, 5}}));
    const auto second = addExisting("window:ed:1");
    const auto other = addExisting("window:ed:2");
    const auto index = MemberViewReconciliation::itemViewsByIdentity(*container);
    ASSERT_EQ(index.size(), 2u);
    EXPECT_EQ(index.at(ItemIdentity{"window:ed:1"}), first);
    EXPECT_EQ(index.at(ItemIdentity{"window:ed:2"}), other);
    // A view without subviews gives an empty index.
    EXPECT_TRUE(
        MemberViewReconciliation::itemViewsByIdentity(platform::View(platform::Rect{})).empty());
}

// Both forms share the walk: which views are reused, which are made, which go.
TEST_F(MemberViewReconciliationTest, ViewsAreReusedByIdentityAndStaleOnesGo) {
    struct Case {
        std::string name;
        std::vector<std::string> existing;
        std::vector<std::string> members;
        // For each member, the index into `existing` of the view it must get; -1: a new view.
        std::vector<int> reused;
        // Equals the number of -1 entries in `reused`; compared for the counting form only.
        int builds;
    };
    // In "duplicate keeps the first" the seeded views are a, a, b, so {0, 2} asks for the first a
    // and for b. The second a has to leave the container although its identity is still that of a
    // member.
    const std::vector<Case> cases{
        {"unchanged", {"a", "b"}, {"a", "b"}, {0, 1}, 0},
        {"reordered", {"a", "b"}, {"b", "a"}, {1, 0}, 0},
        {"duplicate keeps the first", {"a", "a", "b"}, {"a", "b"}, {0, 2}, 0},
        {"stale view goes", {"a", "b", "c"}, {"c", "a"}, {2, 0}, 0},
        {"new member joins", {"a"}, {"a", "n"}, {0, -1}, 1},
        {"no members left", {"a", "b"}, {}, {}, 0},
        {"first show", {}, {"a", "b", "c"}, {-1, -1, -1}, 3},
    };
    for (const Reconciler reconciler : {Reconciler::rendering, Reconciler::counting}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(nameOf(reconciler) + ": " + c.name);
            freshContainer();
            std::vector<std::shared_ptr<BoxItemView>> existing;
            for (const auto& token : c.existing) {
                existing.push_back(addExisting(token));
            }
            // With no arrangements nothing is placed, so this exercises matching, building and
            // removal alone.
            const auto views = reconcile(reconciler, itemsOf(c.members), {});
            // Fatal on a mismatch, because the loop below indexes `views` by member position.
            ASSERT_EQ(tokensOf(views), c.members);
            for (std::size_t i = 0; i < c.members.size(); ++i) {
                if (c.reused[i] >= 0) {
                    EXPECT_EQ(views[i], existing[c.reused[i]]) << c.members[i];
                } else {
                    // A new view must be none of the seeded ones: for "new member joins", n must
                    // not be handed the view of a.
                    EXPECT_EQ(std::find(existing.begin(), existing.end(), views[i]), existing.end())
                        << c.members[i] << " got a view it had no right to";
                }
            }
            // The container holds exactly the answered views, stacked in member order.
            EXPECT_EQ(itemSubviews(), views);
            if (reconciler == Reconciler::counting) {
                EXPECT_EQ(constructions, c.builds);
            }
        }
    }
}

TEST_F(MemberViewReconciliationTest, AnotherSubviewIsNeitherRemovedNorMoved) {
    const platform::Rect plainFrame{{2, 3}, {7, 9}};
    for (const Reconciler reconciler : {Reconciler::rendering, Reconciler::counting}) {
        for (const std::vector<std::string>& members :
             {std::vector<std::string>{}, std::vector<std::string>{"a", "b"}}) {
            SCOPED_TRACE(nameOf(reconciler) + " with " + std::to_string(members.size()));
            freshContainer();
            // The container draws through subviews of its own; they stay too.
            const std::size_t ownSubviews = container->subviews().size();
            addExisting("a");
            addExisting("stale");
            const auto plain = std::make_shared<platform::View>(plainFrame);
            container->addSubview(plain);
            // Both arrangements are also passed when there are no members, so surplus ones must do
            // no harm.
            const std::vector<MemberArrangement> arrangements{
                {platform::Rect{{4, 4}, {20, 20}}, 0, 1},
                {platform::Rect{{28, 4}, {20, 20}}, 1, 1}};
            // The shift of 3 by 3 would show in the plain view's frame if placement touched more
            // than the member views.
            reconcile(reconciler, itemsOf(members), arrangements, 3, 3);
            EXPECT_EQ(plain->superview(), container.get());
            EXPECT_EQ(plain->frame(), plainFrame);
            EXPECT_EQ(tokensOf(itemSubviews()), members);
            // The 1 is the plain view. With no members both seeded item views go; with a and b, a
            // is reused, b is built and the stale one goes, which makes the container's own
            // subviews plus 2 plus 1.
            EXPECT_EQ(container->subviews().size(), ownSubviews + members.size() + 1);
        }
    }
}

TEST_F(MemberViewReconciliationTest, FramesFollowTheArrangementAndBoundsItsScale) {
    struct Case {
        double scale;
        platform::Size bounds; // of a 20 x 10 frame
    };
    // The bounds are the frame size divided by the scale: 20 x 10 at 0.5 gives 40 x 20, and at 2
    // gives 10 x 5. A scale of zero or less gives the same bounds as a scale of 1.
    const std::vector<Case> cases{
        {1, {20, 10}}, {0.5, {40, 20}}, {2, {10, 5}}, {0, {20, 10}}, {-0.5, {20, 10}}};
    for (const Reconciler reconciler : {Reconciler::rendering, Reconciler::counting}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(nameOf(reconciler) + " at scale " + std::to_string(c.scale));
            freshContainer();
            const std::vector<MemberArrangement> arrangements{
                {platform::Rect{{4, 6}, {20, 10}}, 0, c.scale}};
            const auto views = reconcile(reconciler, itemsOf({"a"}), arrangements, 2, -1);
            ASSERT_EQ(views.size(), 1u);
            // The shift is added to the origin, 4 + 2 and 6 - 1, and the frame keeps its size at
            // each scale; only the bounds answer to the scale.
            EXPECT_EQ(views[0]->frame(), (platform::Rect{{6, 5}, {20, 10}}));
            EXPECT_EQ(views[0]->bounds().size, c.bounds);
        }
    }
}

TEST_F(MemberViewReconciliationTest, MembersBeyondTheArrangementsKeepTheirFrames) {
    for (const Reconciler reconciler : {Reconciler::rendering, Reconciler::counting}) {
        SCOPED_TRACE(nameOf(reconciler));
        freshContainer();
        const auto b = addExisting("b");
        b->setFrame(platform::Rect{{50, 1}, {30, 30}});
        const std::vector<MemberArrangement> arrangements{
            {platform::Rect{{4, 4}, {20, 20}}, 0, 1},
            {platform::Rect{{28, 4}, {20, 20}}, 1, 1},
            {platform::Rect{{52, 4}, {20, 20}}, 2, 1}};
        // More arrangements than members: a takes the one at index 0, the rest go unused, and b,
        // which is not a member here, is dropped.
        const auto once = reconcile(reconciler, itemsOf({"a"}), arrangements);
        ASSERT_EQ(once.size(), 1u);
        EXPECT_EQ(once[0]->frame(), (platform::Rect{{4, 4}, {20, 20}}));

        // The pass above removed the first b, so a new one is seeded with the same frame.
        const auto b2 = addExisting("b");
        b2->setFrame(platform::Rect{{50, 1}, {30, 30}});
        // More members than arrangements: b is at index 1 and finds none, so the frame set by hand
        // must survive.
        const auto views = reconcile(reconciler, itemsOf({"a", "b"}), {arrangements[0]});
        ASSERT_EQ(tokensOf(views), (std::vector<std::string>{"a", "b"}));
        EXPECT_EQ(views[1]->frame(), (platform::Rect{{50, 1}, {30, 30}}));
    }
}

TEST_F(MemberViewReconciliationTest, TheRenderPathResolvesAFoundViewAgainAndTheCountingOneDoesNot) {
    const std::vector<SourceItem> members = itemsOf({"a"});
    const double memberSide = GroupMemberPlanner::lengths(*coordinator, members).innerSide;
    // The expected box, resolved at the inner side the planner gives for these members rather than
    // at the 60 of the seeded view.
    const auto atMemberSide = ItemViewBuilder::lowerItem(*coordinator, members[0], false,
                                                         memberSide, BadgeCornerSurvival::all());
    ASSERT_TRUE(atMemberSide);
    const auto found = addExisting("a");
    const auto asBuilt = found->resolvedBox();
    ASSERT_NE(asBuilt, atMemberSide) << "the fixture must build the found view differently";

    // The counting form has to run first: once the rendering form has replaced the box, the view
    // no longer carries `asBuilt`.
    MemberViewReconciliation::reconcileMemberViewsCounting(*container, members, {}, constructions,
                                                           *coordinator, 0, 0);
    EXPECT_EQ(found->resolvedBox(), asBuilt);
    EXPECT_EQ(constructions, 0);

    MemberViewReconciliation::reconcileMemberViews(*container, members, {}, coordinator, members, 0,
                                                   0);
    EXPECT_EQ(found->resolvedBox(), atMemberSide);
}

TEST_F(MemberViewReconciliationTest, WithTheCoordinatorGoneFoundViewsArePlacedAndNoneAreMade) {
    const auto a = addExisting("a");
    addExisting("stale");
    const auto asBuilt = a->resolvedBox();
    std::weak_ptr<RenderCoordinator> gone;
    {
        // This second coordinator lives only inside the block, so `gone` expires at its end while
        // the fixture's own coordinator, which built the views, stays alive.
        const auto other = RenderCoordinator::create(dependencies());
        gone = other;
    }
    ASSERT_TRUE(gone.expired());
    const std::vector<MemberArrangement> arrangements{{platform::Rect{{9, 9}, {10, 10}}, 0, 1},
                                                      {platform::Rect{{4, 4}, {20, 20}}, 1, 1}};
    // The member n has no view and none can be made, so it is left out of the answer. The view of
    // a still takes arrangement 1, its index among the members, although it is at index 0 among
    // the returned views.
    const auto members = itemsOf({"n", "a"});
    const auto views = MemberViewReconciliation::reconcileMemberViews(
        *container, members, arrangements, gone, members, 0, 0);
    ASSERT_EQ(views, (std::vector<std::shared_ptr<BoxItemView>>{a}));
    EXPECT_EQ(a->frame(), (platform::Rect{{4, 4}, {20, 20}})) << "its own arrangement, not n's";
    // Resolving again needs a coordinator, so the found view keeps the box it had.
    EXPECT_EQ(a->resolvedBox(), asBuilt);
    EXPECT_EQ(itemSubviews(), views);
}

TEST_F(MemberViewReconciliationTest, TheCountingFormBuildsNothingForAnUnchangedGroup) {
    const std::vector<MemberArrangement> arrangements{{platform::Rect{{4, 4}, {20, 20}}, 0, 1},
                                                      {platform::Rect{{28, 4}, {20, 20}}, 1, 0.5}};
    const auto members = itemsOf({"a", "b"});
    const auto first = MemberViewReconciliation::reconcileMemberViewsCounting(
        *container, members, arrangements, constructions, *coordinator, 0, 0);
    ASSERT_EQ(constructions, 2);
    // The same input again must return the very same views, and the count must stay at 2.
    const auto second = MemberViewReconciliation::reconcileMemberViewsCounting(
        *container, members, arrangements, constructions, *coordinator, 0, 0);
    EXPECT_EQ(constructions, 2);
    EXPECT_EQ(second, first);
    // Here c replaces b: a is reused and only c is built, so the count goes from 2 to 3.
    MemberViewReconciliation::reconcileMemberViewsCounting(
        *container, itemsOf({"a", "c"}), arrangements, constructions, *coordinator, 0, 0);
    EXPECT_EQ(constructions, 3);
    EXPECT_EQ(tokensOf(itemSubviews()), (std::vector<std::string>{"a", "c"}));
}

} // namespace
} // namespace vorlane
