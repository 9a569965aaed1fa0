// The no-surface right-click probe.
#include "Probes/Menus/NoSurfaceRightClickProbe.h"

#include "Engine/Configuration/BarMaterial.h"
#include "Hosting/Materials/BundledMaterialExtension.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Events.h"
#include "Platform/UI/View.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeRun.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "Probes/Menus/ItemMenuRowChecks.h"
#include "Probes/Seam/BarLife.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/PanelDriving.h"

#include <algorithm>
#include <chrono>

namespace vorlane::probes {

namespace {

constexpr std::string_view noSurfaceRightClickTag = "NOSURFACE-RIGHT-CLICK";

double uptimeSeconds() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count();
}

std::string identityOf(const inspection::RightPressReading& press) {
    if (press.hitIdentity) {
        return *press.hitIdentity;
    }
    return press.hitsView ? std::string("a view that is no item view") : std::string("nil");
}

} // namespace

void runNoSurfaceRightClickProbe(const ProbeRun& run) {
    platform::assertMainThread("NoSurfaceRightClickProbe.run");
    ProbeReport report(run.output);
    // The fixture wears the stored configuration; without one there is nothing to copy, and the
    // probe refuses rather than judge a bar made of whatever defaults this build has.
    if (!ConfigStore::read(ConfigStore::url())) {
        const std::string reason = "the developer's config.vorlanepreset could not be read as "
                                   "the fixture source";
        report.unmeasured("the-stored-configuration-is-the-fixture-source", reason);
        report.finishUnmeasured(noSurfaceRightClickTag, reason);
        return;
    }

    auto stage = ProbeBarStage::program();
    auto base = stage.barBase();
    if (!base) {
        report.failEarly(noSurfaceRightClickTag, "the fixture bar could not be built");
        return;
    }
    isolateProbeStores(true);
    auto screen = primaryScreenMetrics(stage.screens.get());
    if (!probeAllowsOnscreen(run.launch)) {
        screen = offscreenProbeMetrics(screen);
    }
    auto windows = std::make_shared<DragProbeWindowService>();
    auto spaces = emptyProbeSpace("probe.space.nosurface-right-click");
    const auto bar = initForDragProbeServices(
        std::move(*base), screen, windows, spaces, std::make_shared<DragProbeAppService>(), [] {},
        [] {});
    const auto stop = probeBarStopper(bar);
    const auto fail = [&](std::string_view detail) {
        stop();
        report.failEarly(noSurfaceRightClickTag, detail, run.output.restoreStores);
    };
    if (!bar) {
        fail("the fixture bar could not be built");
        return;
    }
    driving::startBar(*bar);

    driving::pinMaterial(*bar, BarMaterial::material(std::string(BundledMaterialKey::noSurface),
                                                     CodableColor{0.2, 0.2, 0.2, 1.0}));
    driving::applyBarMaterial(*bar);

    const auto installedInTree = inspection::backgroundSurfaceInViewTree(*bar);
    if (!installedInTree) {
        fail("the no-surface material installed no surface at all");
        return;
    }
    const auto windowNumber = inspection::panelWindowNumber(*bar).value_or(0);
    if (!inspection::itemContainerInWindow(*bar) || windowNumber == 0) {
        fail("the item container has no window");
        return;
    }
    const auto frame = inspection::panelTargetFrame(*bar).value_or(platform::Rect{});
    platform::Event press;
    press.type = platform::EventType::rightMouseDown;
    press.buttonNumber = 1;
    press.locationInWindow = {frame.size.width / 2, frame.size.height / 2};
    press.windowNumber = windowNumber;
    press.timestamp = uptimeSeconds();
    press.clickCount = 1;

    // What the press meets, and the menu it would show, chosen the way the press itself chooses
    // them.
    const auto pressed = inspection::rightPress(*bar, press);
    if (!pressed) {
        fail("the fixture bar has no input router to hand the right press to");
        return;
    }
    std::vector<std::string> titles;
    if (pressed->menu) {
        for (const auto& row : *pressed->menu) {
            if (row.kind != platform::MenuItem::Kind::separator) {
                titles.push_back(row.title);
            }
        }
    }
    const bool installed = *installedInTree;
    const bool offersSettings = std::find(titles.begin(), titles.end(), "Settings") != titles.end();
    const bool hitNothing = !pressed->hitsView;
    const std::string resolved = identityOf(*pressed);

    report.criterion("the-no-surface-material-installs-its-background-view", installed,
                     std::string("installed=") + (installed ? "true" : "false"));
    report.criterion("a-right-press-on-the-empty-bar-hits-no-item", hitNothing,
                     "resolvedItem=" + resolved);
    report.criterion("the-menu-the-router-chose-offers-settings", offersSettings,
                     std::string("menuChosen=") + (pressed->menu ? "true" : "false") +
                         " menuTitles=" + quotedTitleList(titles));
    const bool passed = installed && hitNothing && offersSettings;
    report.finishStoppingController(noSurfaceRightClickTag, passed,
                                    std::string("installed=") + (installed ? "true" : "false") +
                                        " resolvedItem=" + resolved +
                                        " menuTitles=" + quotedTitleList(titles),
                                    stop);
}

} // namespace vorlane::probes
