// The router among its neighbours: it hit-tests and marks the render coordination's own item
// views, it answers the render pass's drag questions and takes an item view's accessibility
// press through its click path.
#include "Vorlane/Input/BoxItemViewReader.h"
#include "Vorlane/Input/RouterCoordination.h"

#include "tests/Vorlane/Input/InputTestSupport.h"

#include <QApplication>

// Brings Qt's keywords in, so it comes after the headers that use their words.
#include "tests/Support/TestApplication.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vorlane::input {
namespace {

using Type = platform::EventType;

// Answers the same constant zero extent for any leaf and axis, so the tests need no real
// measuring; the views get their geometry from the frame that itemView sets.
class NoMeasure final : public LeafExtentResolving {
public:
    ExtentDeclaration extent(const Leaf&, Axis) const override {
        return ExtentDeclaration::constant({0, 0});
    }
};

class RouterCoordinationTest : public test_support::RouterFixture {
protected:
    static void SetUpTestSuite() {
        // Qt allows one application object per process, so one that already exists is used as it
        // stands. Then app stays null and the reset in TearDownTestSuite does nothing.
        if (!QGuiApplication::instance()) {
            app = vorlane::test_support::makeTestApplication(argc, argv);
        }
    }
    static void TearDownTestSuite() { app.reset(); }

    void SetUp() override {
        RouterFixture::SetUp();
        auto s = services();
        // The reader goes into the services before the router is created, because the views these
        // tests put in the container are real BoxItemView objects.
        s.views = std::make_shared<BoxItemViewReader>();
        router = InputRouter::create(s, test_support::portsOf(host));
        (void)bindings->registerBindings(
            {InputBinding{PointerButton::primary, ModifierSet{}, "activate", std::nullopt}});
    }

    std::shared_ptr<BoxItemView> itemView(const std::string& token, std::vector<std::string> keys,
                                          platform::Rect frame) {
        BoxItemView::Parameters parameters;
        parameters.identity = ItemIdentity{token};
        parameters.capabilityKeys = std::move(keys);
        parameters.section = "primary";
        parameters.measurer = std::make_shared<NoMeasure>();
        auto view = BoxItemView::make(std::move(parameters));
        // The frame is in the coordinates of whatever view this one is added to: the container for
        // a top-level item, the group for its member.
        view->setFrame(frame);
        return view;
    }

    static inline int argc = 1;
    static inline char name[] = "VorlaneTests";
    static inline char* argv[] = {name, nullptr};
    static inline std::unique_ptr<QApplication> app;
};

TEST_F(RouterCoordinationTest, TheRenderPassesItemViewsAreHitTestedMarkedAndClicked) {
    const auto group =
        itemView("group:app:org.example.Viewer", {"expandable"}, {{100, 4}, {120, 56}});
    group->grantedContainerBox = platform::Size{120, 56};
    const auto member = itemView("window:org.example.Viewer:1", {"activate"}, {{4, 4}, {48, 48}});
    group->addSubview(member);
    host->container->addSubview(group);
    const auto plain = itemView("bundle:org.example.Editor", {"activate"}, {{10, 4}, {48, 48}});
    plain->setActive(true);
    host->container->addSubview(plain);

    // The group starts at (100, 4) and the member at (4, 4) inside it, so the member covers x 104
    // to 152 and y 8 to 56. The point (110, 20) lies in both, and the inner view wins.
    EXPECT_EQ(router->hitTesting().itemView(mouse(Type::leftMouseDown, {110, 20})), member);
    EXPECT_EQ(router->hitTesting().resolveInteractionPoint(member, InteractionVector::click).scope,
              InteractionScope::child);
    const auto facts = BoxItemViewReader().facts(*plain);
    ASSERT_TRUE(facts);
    EXPECT_TRUE(facts->carriesActiveMark);
    EXPECT_FALSE(facts->isGroupContainer);

    // The grouping mark names its target by identity, so the router has to find the view itself;
    // the refusal mark below is given the view. No clearing happens between them: the second mark
    // replaces the first.
    router->dropMarks().markGroupingTarget(std::nullopt, ItemIdentity{"bundle:org.example.Editor"});
    EXPECT_EQ(plain->dragMark(), BoxItemView::DragMark::grouping);
    router->dropMarks().markDropTarget(plain, ApplicationFileDrop::Mark::refuses);
    EXPECT_EQ(plain->dragMark(), BoxItemView::DragMark::refusesDrop);

    // An accessibility press on the view goes through the router's click path.
    RouterRenderDrag drag(router);
    host->items["bundle:org.example.Editor"] = test_support::plainItem("bundle:org.example.Editor");
    drag.performClick("activate", *plain);
    drag.performClick("app.vorlane.window.close", *member);
    // The clicks only queue their work, so the executor has to run before the invoked verbs can be
    // compared.
    executor.runUntilIdle();
    // The two run as tasks of their own, in no promised order.
    std::sort(verbs->invoked.begin(), verbs->invoked.end());
    EXPECT_EQ(verbs->invoked,
              (std::vector<std::string>{"activate bundle:org.example.Editor",
                                        "app.vorlane.window.close window:org.example.Viewer:1"}));
}

TEST_F(RouterCoordinationTest, TheRenderPassReadsTheRoutersDragState) {
    RouterRenderDrag drag(router);
    EXPECT_FALSE(drag.isDragActive());
    EXPECT_FALSE(drag.hasDragRenderState());
    const auto ticket = drag.nextApplyTicket();
    EXPECT_TRUE(drag.admitsApplyTicket(ticket));
    // The ticket handed out last is admitted and the one before it is turned away, so a pass
    // holding an older ticket cannot apply its result.
    EXPECT_FALSE(drag.admitsApplyTicket(ticket - 1));
    // One settle origin, even with an empty rectangle, is enough to count as drag render state; no
    // drag was begun here.
    router->dragSession().settleOrigins[ItemIdentity{"a"}] = platform::Rect{};
    EXPECT_TRUE(drag.hasSettleOrigins());
    EXPECT_TRUE(drag.hasDragRenderState());
    // The adapter outlives the router and then answers no. The settle origin set above is gone
    // with it, which shows that the answer is read from the router each time and not kept in the
    // adapter.
    router.reset();
    EXPECT_FALSE(drag.isDragActive());
    EXPECT_FALSE(drag.hasSettleOrigins());
}

} // namespace
} // namespace vorlane::input
