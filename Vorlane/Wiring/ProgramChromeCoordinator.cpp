// The program's chrome coordinator over the bar controller.
#include "Vorlane/Wiring/ProgramChromeCoordinator.h"

#include "Vorlane/Controller/BarController.h"
#include "Vorlane/Controller/LaunchOverrides.h"
#include "Vorlane/Render/RenderCoordinator.h"
#include "Vorlane/Surface/BarPanelSubstrate.h"

#include <stdexcept>
#include <utility>

namespace vorlane {
namespace {

// Both a missing substrate and one that answers no panel end in the exception. It is called while
// the constructor's members are being initialized, so no coordinator comes into being without a
// panel.
std::shared_ptr<BarPanelSubstrate> panelOf(const ChromeParts& parts) {
    auto panel = parts.substrate ? parts.substrate->barPanel() : nullptr;
    if (!panel) {
        throw std::invalid_argument("the program's chrome coordinator needs its panel substrate");
    }
    return panel;
}

} // namespace

ProgramChromeCoordinator::ProgramChromeCoordinator(const ChromeParts& parts,
                                                   platform::Executor& executor,
                                                   std::shared_ptr<BarLengthMemory> lengthMemory)
    : parts_(parts), executor_(&executor),
      coordinator_(ChromeCoordinator::create({panelOf(parts),
                                              parts.settings,
                                              parts.chrome,
                                              parts.spaces,
                                              &executor,
                                              {},
                                              {},
                                              std::move(lengthMemory)})) {}

// The host is set here and not in the constructor because shared_from_this needs an object already
// owned by a shared pointer. Until this call the bar is unset, so the methods that reach it do
// nothing.
void ProgramChromeCoordinator::link(const ChromeCoordinatorLinks& links) {
    bar_ = parts_.bar;
    links_ = links;
    coordinator_->setHost(std::weak_ptr<ChromeHost>(shared_from_this()));
}

void ProgramChromeCoordinator::installUITestLaunchHooks() {
    const auto bar = bar_.lock();
    if (!bar) {
        return;
    }
    // The environment outlives this call inside the spawned task, so it holds the bar weakly. Once
    // the bar is gone every variable reads as none.
    const std::weak_ptr<ChromeBarControl> weakBar = bar;
    ChromeCoordinator::Environment environment =
        [weakBar](const std::string& name) -> std::optional<std::string> {
        const auto held = weakBar.lock();
        return held ? held->launchVariable(name) : std::nullopt;
    };
    if (!LaunchOverrides::isUITestLaunch(environment)) {
        return;
    }
    // The task gets a weak pointer to this object, so a task still running does not keep the
    // object alive.
    launchValues_ = platform::spawn(*executor_, &ProgramChromeCoordinator::applyLaunchValues,
                                    weak_from_this(), std::move(environment));
}

// Applies the launch's overrides one after the other, then refreshes the bar once so that the
// refresh comes after both. It works from a weak pointer because this object may go away at any of
// the waits.
platform::Task<void>
ProgramChromeCoordinator::applyLaunchValues(std::weak_ptr<ProgramChromeCoordinator> self,
                                            ChromeCoordinator::Environment environment) {
    const ChromeCoordinator::Environment held = std::move(environment);
    std::shared_ptr<ChromeCoordinator> coordinator;
    // The lock ends with this block: across the waits only the inner coordinator is held, not the
    // object that owns it.
    if (const auto program = self.lock()) {
        coordinator = program->coordinator_;
    }
    if (!coordinator) {
        co_return;
    }
    co_await coordinator->applyLaunchEnvironmentOverrides(held);
    co_await coordinator->applyLivePreviewOverride(held);
    // Let go before the refresh, which does not need it and would otherwise prolong its life.
    coordinator.reset();
    std::shared_ptr<ChromeBarControl> bar;
    // Locked again because the object may have gone during the waits; then there is no bar and no
    // refresh. A bar found here is held until its refresh ends.
    if (const auto program = self.lock()) {
        bar = program->bar_.lock();
    }
    if (bar) {
        (void)co_await bar->refreshUnlessDragging();
    }
}

DockEdge ProgramChromeCoordinator::edge() const {
    return parts_.shape->edge;
}

// Leaves the shape alone and asks the bar to change the edge, while edge() reads the shape.
void ProgramChromeCoordinator::setEdge(const DockEdge& edge) {
    if (const auto bar = bar_.lock()) {
        bar->setEdge(edge);
    }
}

ScreenMetrics ProgramChromeCoordinator::screen() const {
    return parts_.shape->screen;
}

// Before the render coordinator is linked, or after it has gone, the default thickness stands in,
// so callers always get a value.
double ProgramChromeCoordinator::barThickness() {
    const auto render = links_.render.lock();
    return render ? render->currentThickness() : RenderCoordinator::defaultThickness();
}

// None covers both a missing render coordinator and one that has no settled extent.
std::optional<double> ProgramChromeCoordinator::settledContentExtent() const {
    const auto render = links_.render.lock();
    return render ? render->settledContentExtent() : std::nullopt;
}

double ProgramChromeCoordinator::outsideDropGrowth() const {
    const auto render = links_.render.lock();
    return render ? render->outsideDropGrowth() : 0;
}

std::optional<ItemIdentity> ProgramChromeCoordinator::openTowerGroup() const {
    const auto tower = links_.tower.lock();
    return tower ? tower->openGroupIdentity() : std::nullopt;
}

void ProgramChromeCoordinator::setCanvasConcealed(bool concealed) {
    if (const auto settings = links_.settings.lock()) {
        settings->setCanvasConcealed(concealed);
    }
}

void ProgramChromeCoordinator::loadChromeFeature(const ChromeConfig& config) {
    if (const auto bar = bar_.lock()) {
        (void)bar->loadChromeFeature(config);
    }
}

// Passes the change on to the bar, which is told only that the chrome changed and not the new
// frame.
void ProgramChromeCoordinator::dockedFrameChanged() {
    if (const auto bar = bar_.lock()) {
        bar->noteChromeChanged();
    }
}

} // namespace vorlane
