// Speed of one drag-over update of a bar item over a 40-item bar: the zone under the pointer with
// its territories, the claim and dwell, the next draft from the seed and its live application (the
// placement pins and the user-group overlay through the bar's port). The pointer sweeps the bar, so
// the draft changes on most updates. Rendering is not part of it: the port's writes go to tables.
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/ManualExecutor.h"
#include "Vorlane/Input/FocusRouter.h"
#include "Vorlane/Input/InputRouter.h"
#include "tests/Vorlane/Input/DragTestDoubles.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace vorlane;
using namespace vorlane::input;
namespace doubles = vorlane::input::test_support;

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
    auto verbs = std::make_shared<doubles::RecordingVerbs>();
    InputRouterServices services;
    services.resolution = ownership;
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
    auto ports = doubles::portsOf(host);
    ports.drafts = port;
    ports.drags = drags;
    auto router = InputRouter::create(std::move(services), ports);

    const std::string dragged = "window:org.example.App0:1";
    const auto update = [&](double x) {
        return DragUpdate{{}, {DroppedItemRef{"windows", ItemIdentity{dragged}}}, {}, {x, 20}};
    };
    router->handleDragEntered(update(26));
    const double end = 60.0 * count;
    double x = 30;
    for (auto _ : state) {
        x += 7;
        if (x > end) {
            x = 30;
        }
        benchmark::DoNotOptimize(router->handleDragUpdated(update(x)));
        state.PauseTiming();
        executor.runUntilIdle(); // the follow-up tasks of the pass, not part of the update
        state.ResumeTiming();
    }
    router->handleDragEnded(std::nullopt);
    executor.runUntilIdle();
    router.reset();
    platform::setMainExecutor(nullptr);
}
BENCHMARK(BM_DragOverUpdate)->Arg(40)->Unit(benchmark::kMicrosecond);

} // namespace
