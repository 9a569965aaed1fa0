// Speed of one drag-over update of a bar item over a 40-item bar: the zone under the pointer with
// its territories, the claim and dwell, the next draft from the seed and its live application (the
// placement pins and the user-group overlay through the bar's port). The pointer sweeps the bar, so
// the draft changes on most updates. Rendering is not part of it: the port's writes go to tables.
// And one overlap hover update of the pointer resting on a member of an overlapping container.
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/ManualExecutor.h"
#include "Vorlane/Input/FocusRouter.h"
#include "Vorlane/Input/InputRouter.h"
#include "tests/Vorlane/Input/DragTestDoubles.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace vorlane;
using namespace vorlane::input;
namespace doubles = vorlane::input::test_support;

// The router's services over doubles, on the manual executor.
InputRouterServices routerServices(platform::ManualExecutor& executor,
                                   std::shared_ptr<doubles::FakeOwnership> ownership) {
    auto verbs = std::make_shared<doubles::RecordingVerbs>();
    InputRouterServices services;
    services.resolution = std::move(ownership);
    services.verbs = verbs;
    services.bindings = std::make_shared<InputBindingUnionRegistry>();
    services.gestureBindings = std::make_shared<GestureBindingUnionRegistry>();
    services.barSurfaceBindings = std::make_shared<BarSurfaceBindingUnionRegistry>();
    services.windows = std::make_shared<doubles::FocusOrderWindows>();
    services.focusRouter = std::make_shared<FocusRouter>(verbs);
    services.commands = std::make_shared<CommandRegistryHost>("app.vorlane");
    services.towers = std::make_shared<doubles::RecordingTowers>();
    services.views = std::make_shared<doubles::FakeViewReader>();
    services.monitors = &platform::EventMonitors::shared();
    services.executor = &executor;
    services.menuPresenter = std::make_shared<platform::ScriptedMenuPresenter>();
    services.alertPresenter = std::make_shared<platform::ScriptedAlertPresenter>();
    return services;
}

void BM_DragOverUpdate(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    platform::markMainThread();
    platform::ManualExecutor executor;
    platform::setMainExecutor(&executor);
    auto host = std::make_shared<doubles::FakeHost>();
    host->container = std::make_shared<platform::View>(platform::Rect{{0, 0}, {60.0 * count, 48}});
    auto port = std::make_shared<doubles::ContainerDragPort>(host);
    port->settled = 8;
    port->logsWrites = false;
    auto drags = std::make_shared<doubles::FakeDragHosting>(host);
    auto ownership = std::make_shared<doubles::FakeOwnership>();
    for (int i = 0; i < count; ++i) {
        const std::string token = "window:org.example.App" + std::to_string(i) + ":1";
        port->owners[token] = "windows";
        ownership->owners[token] = "windows";
        host->container->addSubview(std::make_shared<doubles::FakeItemView>(
            doubles::viewFacts(token, {"activate"}), platform::Rect{{60.0 * i, 4}, {52, 40}}));
    }
    auto services = routerServices(executor, ownership);
    auto ports = doubles::portsOf(host);
    ports.drafts = port;
    ports.drags = drags;
    auto router = InputRouter::create(std::move(services), ports);

    const std::string dragged = "window:org.example.App0:1";
    const auto update = [&](double x) {
        return DragUpdate{{}, {DroppedItemRef{"windows", ItemIdentity{dragged}}}, {}, {x, 20}};
    };
    router->dragDestination().handleDragEntered(update(26));
    const double end = 60.0 * count;
    double x = 30;
    for (auto _ : state) {
        x += 7;
        if (x > end) {
            x = 30;
        }
        benchmark::DoNotOptimize(router->dragDestination().handleDragUpdated(update(x)));
        state.PauseTiming();
        executor.runUntilIdle(); // the follow-up tasks of the pass, not part of the update
        state.ResumeTiming();
    }
    router->dragEnd().handleDragEnded(std::nullopt);
    executor.runUntilIdle();
    router.reset();
    platform::setMainExecutor(nullptr);
}
BENCHMARK(BM_DragOverUpdate)->Arg(40)->Unit(benchmark::kMicrosecond);

// One overlap hover update over a bar of 40 items and an 8-member container whose members
// overlap, the pointer resting on a member: nothing changes, so no view is touched.
void BM_OverlapHoverUpdate(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    platform::markMainThread();
    platform::ManualExecutor executor;
    platform::setMainExecutor(&executor);
    auto host = std::make_shared<doubles::FakeHost>();
    host->container = std::make_shared<platform::View>(platform::Rect{{0, 20}, {60.0 * count, 48}});
    auto ownership = std::make_shared<doubles::FakeOwnership>();
    std::vector<std::shared_ptr<doubles::FakeItemView>> views;
    for (int i = 0; i < count - 1; ++i) {
        views.push_back(std::make_shared<doubles::FakeItemView>(
            doubles::viewFacts("item" + std::to_string(i), {}),
            platform::Rect{{60.0 * i, 4}, {52, 40}}));
        host->container->addSubview(views.back());
    }
    auto group = std::make_shared<doubles::FakeItemView>(
        doubles::viewFacts("group", {}, {}, true), platform::Rect{{60.0 * count, 4}, {200, 40}});
    host->container->addSubview(group);
    for (int i = 0; i < 8; ++i) {
        group->addSubview(std::make_shared<doubles::FakeItemView>(
            doubles::viewFacts("member" + std::to_string(i), {}),
            platform::Rect{{20.0 * i, 0}, {40, 40}}));
    }
    auto hover = std::make_shared<doubles::FakeOverlapHover>();
    hover->frame = platform::Rect{{0, 0}, {60.0 * count + 400, 84}};
    hover->rise = true;
    hover->overlappingContainers = {"group"};
    auto ports = doubles::portsOf(host);
    ports.hover = hover;
    auto router = InputRouter::create(routerServices(executor, ownership), ports);
    // On the fourth member, in screen points (the container stands 20 points up).
    const platform::Point pointer{60.0 * count + 70, 40};
    router->overlapHover().updateOverlapHover(pointer);
    int writes = 0;
    for (auto _ : state) {
        router->overlapHover().updateOverlapHover(pointer);
    }
    for (const auto& view : group->subviews()) {
        writes += static_cast<doubles::FakeItemView&>(*view).hoverWrites;
    }
    state.counters["memberWrites"] = writes;
    router.reset();
    platform::setMainExecutor(nullptr);
}
BENCHMARK(BM_OverlapHoverUpdate)->Arg(40)->Unit(benchmark::kMicrosecond);

} // namespace
