// The bar controller drives the input router as its input coordinator: it makes the router once
// it is the host, then installs and lets go of the router's monitors through it, and the
// monitors pass every event on.
#include "Vorlane/Wiring/RouterInputRouting.h"

#include "Vorlane/Controller/BarClickMonitor.h"
#include "Vorlane/Input/InputEvents.h"

#include "tests/Vorlane/Input/InputTestSupport.h"

#include <gtest/gtest.h>

namespace vorlane::input {
namespace {

using Type = platform::EventType;

using RouterInputRoutingTest = test_support::RouterFixture;

// The factory keeps the router it makes in `made`, so the test can check that later calls on the
// routing reach that same instance. Before link() there is no router, and an event must still come
// back unchanged.
TEST_F(RouterInputRoutingTest, TheControllerDrivesTheRouterItMakesOnceItIsTheHost) {
    std::shared_ptr<InputRouter> made;
    RouterInputRouting routing([&](const InputCoordinatorLinks&) {
        made = InputRouter::create(services(), test_support::portsOf(host));
        return made;
    });
    const auto press = mouse(Type::otherMouseDown, {20, 20});
    EXPECT_EQ(routing.handleClickMonitorEvent(press), press) << "no router yet: passed on";
    routing.link({});
    ASSERT_TRUE(made);

    auto& monitors = platform::EventMonitors::shared();
    // The monitor registry is shared by the whole process, so the counts are compared with this
    // reading and not with zero.
    const auto before = monitors.localMonitorCount();
    routing.setClickMonitor(monitors.addLocalMonitor(
        clickMonitorMask, [](const platform::Event& e) { return std::optional(e); }));
    // A second install replaces the first token: the count ends at `before` + 1, where keeping
    // both would give `before` + 2.
    routing.setClickMonitor(monitors.addLocalMonitor(
        clickMonitorMask, [](const platform::Event& e) { return std::optional(e); }));
    EXPECT_EQ(monitors.localMonitorCount(), before + 1) << "the first token was let go";
    EXPECT_TRUE(made->hasClickMonitor()) << "the routing drives the router it made";
    routing.installScrollMonitors();
    routing.installOverlapMoveMonitors();
    EXPECT_TRUE(made->hasScrollMonitors() && made->hasMoveMonitors());
    routing.teardown();
    EXPECT_EQ(monitors.localMonitorCount(), before);
    EXPECT_FALSE(routing.isDragActive());
}

// Here the factory hands back the fixture's own router, so the clicks it tracks and the verbs it
// invokes can be read from the fixture.
TEST_F(RouterInputRoutingTest, MonitorsInstallOnceTearDownCleanlyAndPassEveryEventOn) {
    (void)bindings->registerBindings({InputBinding{PointerButton::middle, ModifierSet{},
                                                   "app.vorlane.window.close", std::nullopt}});
    // The view spans x 10 to 58 and y 4 to 52, so the presses at {20, 20} land on it.
    addView(test_support::viewFacts("window:org.example.Editor:7", {"activate"}),
            {{10, 4}, {48, 48}});
    const auto routing =
        std::make_shared<RouterInputRouting>([&](const InputCoordinatorLinks&) { return router; });
    routing->link({});

    auto& monitors = platform::EventMonitors::shared();
    const auto localBefore = monitors.localMonitorCount();
    const auto globalBefore = monitors.globalMonitorCount();
    monitorBarClicks(routing, monitors);
    routing->installScrollMonitors();
    routing->installScrollMonitors();
    routing->installOverlapMoveMonitors();
    routing->installOverlapMoveMonitors();
    // Click monitoring is set up once and the scroll and move installs twice each, yet three local
    // and two global monitors are added: a repeated install adds nothing.
    EXPECT_EQ(monitors.localMonitorCount(), localBefore + 3);
    EXPECT_EQ(monitors.globalMonitorCount(), globalBefore + 2);

    const auto press = mouse(Type::otherMouseDown, {20, 20});
    // The press comes back unchanged although the router has begun to track it: watching a click
    // doesn't consume it.
    EXPECT_EQ(monitors.filterLocal(press), press);
    EXPECT_TRUE(router->clicks().pressTracking().has_value());
    const auto release = mouse(Type::otherMouseUp, {20, 20});
    EXPECT_EQ(monitors.filterLocal(release), release);
    // Work queued by the release has to run before the invocations are counted.
    executor.runUntilIdle();
    EXPECT_EQ(verbs->invoked.size(), 1u);

    routing->teardown();
    // A second teardown must change nothing, so the counts below return exactly to their starting
    // values.
    routing->teardown();
    EXPECT_FALSE(router->hasClickMonitor() || router->hasScrollMonitors() ||
                 router->hasMoveMonitors());
    EXPECT_EQ(monitors.localMonitorCount(), localBefore);
    EXPECT_EQ(monitors.globalMonitorCount(), globalBefore);
    (void)monitors.filterLocal(mouse(Type::otherMouseDown, {20, 20}));
    (void)monitors.filterLocal(mouse(Type::otherMouseUp, {20, 20}));
    // The same middle click is sent again after teardown. Draining the executor first means a late
    // invocation would show up as a count of 2.
    executor.runUntilIdle();
    EXPECT_EQ(verbs->invoked.size(), 1u);
}

} // namespace
} // namespace vorlane::input
