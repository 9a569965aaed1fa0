// The bar controller drives the input router as its input coordinator: it makes the router once
// it is the host, then installs and lets go of the router's monitors through it.
#include "Vorlane/Controller/RouterInputRouting.h"

#include "tests/Vorlane/Input/InputTestSupport.h"

#include <gtest/gtest.h>

namespace vorlane::input {
namespace {

using Type = platform::EventType;

using RouterInputRoutingTest = test_support::RouterFixture;

TEST_F(RouterInputRoutingTest, TheControllerDrivesTheRouterItMakesOnceItIsTheHost) {
    std::shared_ptr<InputRouter> made;
    RouterInputRouting routing([&](std::weak_ptr<BarController>) {
        made = InputRouter::create(services(), host);
        return made;
    });
    const auto press = mouse(Type::otherMouseDown, {20, 20});
    EXPECT_EQ(routing.handleClickMonitorEvent(press), press) << "no router yet: passed on";
    routing.setHost({});
    ASSERT_TRUE(made);
    EXPECT_EQ(routing.router(), made);

    auto& monitors = platform::EventMonitors::shared();
    const auto before = monitors.localMonitorCount();
    routing.setClickMonitor(monitors.addLocalMonitor(
        InputRouter::clickMonitorMask, [](const platform::Event& e) { return std::optional(e); }));
    routing.setClickMonitor(monitors.addLocalMonitor(
        InputRouter::clickMonitorMask, [](const platform::Event& e) { return std::optional(e); }));
    EXPECT_EQ(monitors.localMonitorCount(), before + 1) << "the first token was let go";
    routing.installScrollMonitors();
    routing.installOverlapMoveMonitors();
    EXPECT_TRUE(made->hasScrollMonitors() && made->hasMoveMonitors());
    routing.teardown();
    EXPECT_EQ(monitors.localMonitorCount(), before);
    EXPECT_FALSE(routing.isDragActive());
}

} // namespace
} // namespace vorlane::input
