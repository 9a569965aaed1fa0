// A tower's first paint as the user waits for it: from the hover coordinator's decision to open
// the tower for an application item (the item looked up, the sub-surface opened and laid out,
// the application's windows resolved and sorted into cells) through the panel's first paint, at
// 1, 4 and 12 windows. Target: under 2 ms, which the first figure's label says was met or missed
// (by the mean of its run). The second figure goes on until the windows' pictures (realized from
// the desktop's 640 x 400 captures after the first paint) are drawn in.
#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/Screens.h"
#include "Vorlane/Towers/HoverTower.h"
#include "Vorlane/Towers/HoverTowerSurface.h"
#include "benchmarks/BenchmarkApplication.h"
#include "tests/Vorlane/Towers/TowerCoordinatorTestSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace vorlane;
using namespace vorlane::tower_test;

// The label at the end of the benchmark spells out "2 ms" as text, so the two must change
// together.
constexpr double firstPaintBudgetSeconds = 0.002;

// The tower panel, noting when each presentation (whose placing draws the shown panel) ends.
class TimedSurface final : public TowerSurface {
public:
    // Wraps the real surface and forwards each call to it. Only presentGrid and presentList do
    // more, noting the time.
    explicit TimedSurface(std::shared_ptr<HoverTowerSurface> inner) : inner_(std::move(inner)) {}

    void setFrameOfReference(const HoverTowerGeometry& geometry, const platform::Rect& anchor,
                             const DockEdge& edge,
                             const std::optional<platform::Rect>& bar) override {
        inner_->setFrameOfReference(geometry, anchor, edge, bar);
    }
    bool isShown() const override { return inner_->isShown(); }
    platform::Rect frame() const override { return inner_->frame(); }
    std::vector<ItemIdentity> renderedChildIdentities() const override {
        return inner_->renderedChildIdentities();
    }
    double presentGrid(const std::vector<TowerChild>& children) override {
        const double scale = inner_->presentGrid(children);
        // Taken after the inner call returns, so its layout and drawing are included. A further
        // presentation overwrites the time, and the caller reads the latest one.
        presented = std::chrono::steady_clock::now();
        return scale;
    }
    double presentList(const std::vector<TowerChild>& children) override {
        const double scale = inner_->presentList(children);
        presented = std::chrono::steady_clock::now();
        return scale;
    }
    void updateChildImage(const platform::Image& image, const ItemIdentity& identity) override {
        inner_->updateChildImage(image, identity);
    }
    void prepareNextChildImage(const platform::Image& image,
                               const ItemIdentity& identity) override {
        inner_->prepareNextChildImage(image, identity);
    }
    void setCallbacks(Callbacks callbacks) override { inner_->setCallbacks(std::move(callbacks)); }
    bool hasPrimaryRow(const ItemIdentity& identity) const override {
        return inner_->hasPrimaryRow(identity);
    }
    std::vector<ItemIdentity> besideRowIdentities() const override {
        return inner_->besideRowIdentities();
    }
    std::optional<ItemIdentity> besideAnchorIdentity() const override {
        return inner_->besideAnchorIdentity();
    }
    bool presentBesideColumn(const std::vector<TowerChild>& children, bool grid,
                             const ItemIdentity& anchor) override {
        return inner_->presentBesideColumn(children, grid, anchor);
    }
    void closeBesideColumn() override { inner_->closeBesideColumn(); }

    // Empty until a presentation ends. The benchmark clears it before each opening, so a value
    // there belongs to the current one.
    std::optional<std::chrono::steady_clock::time_point> presented;

private:
    std::shared_ptr<HoverTowerSurface> inner_;
};

// Arg 0: windows; arg 1: 0 ends at the first paint, 1 once the pictures are drawn in.
void BM_TowerFirstPaintFromCoordinator(benchmark::State& state) {
    vorlane::bench::ensureWidgetApplication();
    platform::markMainThread();
    platform::ManualExecutor executor;
    // The global executor now points at a local variable, so it has to be unset before this
    // function returns.
    platform::setMainExecutor(&executor);
    platform::Point pointer{120, 880};
    // The reader refers to the local pointer and is handed to monitors that outlive this call,
    // which is why it is replaced with an empty one at the end.
    platform::EventMonitors::shared().setMouseLocationReader([&] { return pointer; });
    {
        // Everything built in this block is destroyed at its closing brace, while the executor and
        // the mouse reader are still installed.
        auto desktop = platform::SimulatedDesktop::create();
        desktop->setStreamsAvailable(false);
        desktop->addApplication(10, std::string("org.term"));
        auto host = std::make_shared<ScriptedTowerHost>();
        host->screenList = {TowerScreen{{{0, 0}, {1920, 1080}}, 1}};
        std::vector<SourceItem> windows;
        for (int i = 1; i <= state.range(0); ++i) {
            const std::uint32_t number = desktop->addWindow(platform::SimulatedWindowDescription{
                .pid = 10, .title = "Term " + std::to_string(i)});
            // Each window gets its own red value, from 20 up to 240 for the twelfth. A thirteenth
            // would wrap round to 4, as 260 does not fit in eight bits.
            desktop->setPicture(number, solidPicture(640, 400, std::uint8_t(20 * i), 60, 90));
            windows.push_back(windowItem("org.term", number, "Term " + std::to_string(i)));
        }
        const SourceItem app = expandableItem("group:app:org.term", windows, {"app:org.term"});
        host->items[app.identity.token] = app;

        // The second rectangle stops at y 1040, leaving out the 40-point strip in which the anchor
        // lies.
        auto screens = std::make_shared<platform::SimulatedScreens>(std::vector<platform::Screen>{
            {{{0, 0}, {1920, 1080}}, {{0, 0}, {1920, 1040}}, 1, "primary"}});
        auto panel = HoverTower::make(std::make_shared<ZeroMeasurer>(),
                                      HoverTowerGeometry::defaults(), screens, executor);
        auto resolution =
            ResolutionHost::create(std::make_shared<FlexLayoutManager>(), host->assembleSections(),
                                   std::make_shared<CoalescingWindow>());
        auto settings = std::make_shared<SettingsStore>(resolution->sourceRegistry());
        auto expansion = std::make_shared<ExpansionStrategyRegistry>();
        expansion->registerStrategy(std::make_shared<HoverTowerStrategy>());
        auto previews = WindowPreviewRealizerUnionRegistry::create();
        previews->registerRealizer(std::make_shared<CapturingRealizer>());
        // The gate and the surface stand on the same panel, and the gate goes to both the tower
        // coordinator and the sub-surface coordinator, so all of them act on one panel.
        auto gate = std::make_shared<TowerPanelGate>(panel);
        TowerCoordinator::Dependencies d;
        d.executor = &executor;
        d.monitors = &platform::EventMonitors::shared();
        d.streamer = LiveWindowStreamer::create(desktop, executor);
        d.captureCache = std::make_shared<WindowCaptureCache>(executor, 32, 150);
        auto surface = std::make_shared<TimedSurface>(std::make_shared<HoverTowerSurface>(panel));
        d.tower = surface;
        d.panelGate = gate;
        // These pointers address parts of the resolution host but share ownership of the host
        // itself, so the parts can't be left dangling while the sub-surface coordinator holds
        // them.
        d.coordinator = SubSurfaceCoordinator::make(
            std::shared_ptr<LayoutManager>(resolution, &resolution->activeLayoutManager()),
            std::shared_ptr<const OverrideStore>(resolution, &resolution->overrides()), gate);
        d.resolution = resolution;
        d.expansion = expansion;
        d.settings = settings;
        d.renderOverrides = std::make_shared<RenderOverrideStore>();
        d.grants = std::make_shared<SwitchableGrants>();
        d.images = std::make_shared<HostImageProvider>(std::make_shared<IconSources>());
        d.previews = previews;
        d.verbs = std::make_shared<RecordingVerbs>();
        // One simulated desktop fills all three roles, so the window numbers handed out above mean
        // the same window in each.
        d.capture = desktop;
        d.windowServer = desktop;
        d.workspace = desktop;
        auto tower = TowerCoordinator::create(std::move(d));
        tower->setHost(host);
        tower->wireTowerCallbacks();

        const platform::Rect anchor{{100, 1040}, {40, 40}};
        const ItemIdentity identity = app.identity;
        // Takes tower by reference: a copied pointer would make the tower own itself if it kept
        // this callback.
        const auto resolve = [&tower, identity] { return tower->resolveLiveItem(identity); };
        const bool throughPictures = state.range(1) == 1;
        double measuredSeconds = 0;
        for (auto _ : state) {
            // Without this, an opening that presented nothing would pass the check below with the
            // previous iteration's time.
            surface->presented.reset();
            const auto start = std::chrono::steady_clock::now();
            tower->openTower(identity, anchor, resolve);
            // Queued tasks run only when the manual executor is driven, so the work that fills in
            // the pictures has finished when end is read.
            executor.runUntilIdle();
            const auto end = std::chrono::steady_clock::now();
            // Guards the dereference below as well as the result. SkipWithError does not leave the
            // loop by itself, hence the break.
            if (!surface->presented || panel->renderedChildIdentities().size() != windows.size()) {
                state.SkipWithError("the tower did not show every window");
                break;
            }
            // If the presentation ends 1.6 ms after start and the executor falls idle at 5 ms, the
            // first figure is 1.6 ms and the second 5 ms.
            const double seconds =
                std::chrono::duration<double>((throughPictures ? end : *surface->presented) - start)
                    .count();
            measuredSeconds += seconds;
            state.SetIterationTime(seconds);
            // Closing the tower comes after the time is reported, so it isn't measured, and the
            // next iteration opens from a dismissed tower with no tasks waiting.
            tower->dismissTower();
            executor.runUntilIdle();
        }
        // The iteration test keeps the mean from dividing by zero. Ten openings that take 15 ms
        // together average 1.5 ms and meet the budget, while a mean of exactly 2 ms misses it.
        if (!throughPictures && state.iterations() > 0) {
            const bool met = measuredSeconds / double(state.iterations()) < firstPaintBudgetSeconds;
            state.counters["budget_us"] = firstPaintBudgetSeconds * 1e6;
            state.counters["within_budget"] = met ? 1 : 0;
            state.SetLabel(std::string("first paint budget 2 ms: ") + (met ? "met" : "missed"));
        }
        // Monitors and tower are shut down first, then the executor runs whatever that queued
        // while the objects it may use still exist.
        tower->removeHoverMonitors();
        tower->tearDownTower();
        executor.runUntilIdle();
    }
    platform::EventMonitors::shared().setMouseLocationReader({});
    platform::setMainExecutor(nullptr);
}
// Six runs, each window count with each end point. UseManualTime makes the reported figure the one
// given to SetIterationTime instead of the whole loop body.
BENCHMARK(BM_TowerFirstPaintFromCoordinator)
    ->ArgsProduct({{1, 4, 12}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace
