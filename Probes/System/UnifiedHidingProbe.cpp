// The unified hiding probe: its desktops, its bar and its eleven legs.
#include "Probes/System/UnifiedHidingProbe.h"

#include "Engine/Configuration/BarPresenceMode.h"
#include "Engine/Configuration/SettingsStore.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Geometry/ScreenMetrics.h"
#include "Hosting/Interaction/RevealDwellGate.h"
#include "Platform/Lifetime/Disposable.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Text/NumberText.h"
#include "Probes/Kit/InertProbeBar.h"
#include "Probes/Kit/ProbeBarConstruction.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarHandle.h"
#include "Probes/Seam/BarPartsReadings.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/ChromeActs.h"
#include "Strategies/Chrome/BundledChromeStrategyExtension.h"

#include <iostream>
#include <map>
#include <utility>

namespace vorlane::probes {

namespace {

platform::Task<void> nothingToSwitch() {
    co_return;
}

} // namespace

std::optional<std::string> FlippableSpaceService::currentSpace() const {
    return desktopSpace;
}
std::optional<std::string> FlippableSpaceService::currentPhysicalSpace() const {
    return fullscreen ? fullscreenSpace : desktopSpace;
}
std::vector<std::string> FlippableSpaceService::orderedSpaces() const {
    return {desktopSpace, fullscreenSpace};
}
platform::Task<void> FlippableSpaceService::requestSwitch(std::string) {
    return nothingToSwitch();
}
std::shared_ptr<platform::Disposable> FlippableSpaceService::onSpaceChange(std::function<void()>) {
    return std::make_shared<platform::NullDisposable>();
}
std::vector<std::string> FlippableSpaceService::windowSpaces(std::uint32_t) const {
    return {fullscreenSpace};
}
std::vector<WindowInfo> FlippableSpaceService::windows(const std::string&) const {
    return {};
}
std::vector<FullscreenWindow> FlippableSpaceService::fullscreenWindows() const {
    WindowInfo window;
    window.identity = ItemIdentity{"probe.window"};
    window.ownerBundleID = "probe.app";
    window.title = "probe";
    window.isFullScreen = true;
    window.isMinimized = false;
    return {FullscreenWindow{window, fullscreenSpace, desktopSpace}};
}

namespace {

using Chrome = BundledChromeStrategyExtension;

// The stored debounce the legs write, and what it must read as.
constexpr int storedDebounceMilliseconds = 1200;
constexpr double expectedDebounceSeconds = 1.2;

// Far below every display, with a visible frame 12 points in from top and bottom.
ScreenMetrics unifiedHidingScreen() {
    const platform::Rect frame{{0, -4000}, {1440, 900}};
    return ScreenMetrics{frame, {{0, -4000 + 12}, {1440, 900 - 24}}};
}

struct HidingRun {
    ProbeReport report;
    std::shared_ptr<FlippableSpaceService> spaces;
    std::shared_ptr<BarController> bar;
    std::vector<std::string> details;
    std::vector<std::string> failed;

    explicit HidingRun(ProbeOutput output) : report(std::move(output)) {}

    // Writes the given chrome keys as text into the chrome's bag, the others kept as they were.
    void writeChrome(const std::map<std::string, std::string>& values) {
        driving::seedChromeValuesWithoutStep(*bar, values);
    }
    void writePresence(BarPresenceMode normal, BarPresenceMode fullscreen) {
        writeChrome({{std::string(Chrome::normalPresenceConfigKey), toString(normal)},
                     {std::string(Chrome::fullscreenPresenceConfigKey), toString(fullscreen)}});
    }
    void applyPresence() { driving::applyPresence(*bar); }
    // The panel as the last apply left it; a bar without a panel reads as neither shown in full
    // screen nor concealed, which fails every leg that expects a concealment.
    inspection::PanelPresenceReading presence() const {
        return inspection::panelPresence(*bar).value_or(inspection::PanelPresenceReading{});
    }

    void leg(std::string_view id, bool passed, const std::string& detail) {
        report.fact("LEG " + std::string(id) + ": " + (passed ? "OK" : "FAIL") + " " + detail);
        details.push_back(detail);
        if (!passed) {
            failed.emplace_back(id);
        }
    }
};

std::string seconds(double value) {
    return platform::formatDouble(value);
}

void debounceLegs(HidingRun& run) {
    run.writeChrome({{std::string(Chrome::revealDebounceConfigKey),
                      std::to_string(storedDebounceMilliseconds)}});

    const auto stored = inspection::storedSetting(*run.bar, builtin::chrome,
                                                  std::string(Chrome::revealDebounceConfigKey));
    const double dwell = Chrome::revealDebounce(stored);
    run.leg("A1-coordinator-read", dwell == expectedDebounceSeconds,
            "configRevealDebounce()=" + seconds(dwell) + "s from a stored " +
                std::to_string(storedDebounceMilliseconds) + "ms");

    const auto config = inspection::liveChrome(*run.bar);
    const bool configRead = config.has_value();
    const double carried = configRead ? config->revealDebounce : 0.0;
    run.leg("A2-preset-field", configRead && carried == expectedDebounceSeconds,
            "ChromeConfig.revealDebounce=" +
                (configRead ? seconds(carried) + "s" : std::string("<none>")) +
                ", the value a preset carries");

    using Gate = DwellGate::State<RevealDwellGate::Candidate>;
    const auto engaged = [](const Gate& state) { return state.engaged.has_value(); };
    const Gate arrival = RevealDwellGate::advance(Gate::idle(), true, 100.0, dwell);
    const Gate early = RevealDwellGate::advance(arrival, true, 101.1, dwell);
    const Gate late = RevealDwellGate::advance(early, true, 101.25, dwell);
    run.leg("A3-gate-holds-for-the-configured-dwell",
            !engaged(arrival) && !engaged(early) && engaged(late),
            "engaged at arrival=" + truthText(engaged(arrival)) + ", at +1.10s=" +
                truthText(engaged(early)) + ", at +1.25s=" + truthText(engaged(late)));

    const Gate inside = RevealDwellGate::advance(Gate::idle(), true, 200.0, dwell);
    const Gate outside = RevealDwellGate::advance(inside, false, 200.5, dwell);
    const Gate back = RevealDwellGate::advance(outside, true, 200.6, dwell);
    run.leg("A4-a-brush-past-restarts-the-countdown", !engaged(back),
            "engaged after leaving and returning inside the dwell=" + truthText(engaged(back)));
}

void fullscreenBehaviorLegs(HidingRun& run) {
    std::vector<bool> shows;
    for (const auto mode : allBarPresenceModes()) {
        run.writePresence(BarPresenceMode::alwaysShown, mode);
        run.applyPresence();
        shows.push_back(run.presence().showsInFullscreen);
    }
    const bool b1 = shows.size() == 3 && shows[0] && shows[1] && !shows[2];
    const auto shown = [&shows](std::size_t index) {
        return index < shows.size() ? truthText(shows[index]) : std::string("<none>");
    };
    run.leg("B1-the-apply-alone-sets-the-panel-behaviour", b1,
            "showsInFullscreen by full-screen mode: alwaysShown=" + shown(0) +
                " autoHide=" + shown(1) + " neverShown=" + shown(2));

    run.writePresence(BarPresenceMode::alwaysShown, BarPresenceMode::autoHide);
    run.applyPresence();
    run.spaces->fullscreen = true;
    driving::reapplyPresenceAfterDesktopChange(*run.bar);
    const bool into = run.presence().showsInFullscreen;
    run.spaces->fullscreen = false;
    driving::reapplyPresenceAfterDesktopChange(*run.bar);
    const bool backOut = run.presence().showsInFullscreen;
    run.leg("B2-a-space-transition-keeps-the-behaviour", into && backOut,
            "showsInFullscreen into a full-screen Space=" + truthText(into) +
                ", back out=" + truthText(backOut));
}

void presenceStateLegs(HidingRun& run) {
    using Mode = BarPresenceMode;
    const auto apply = [&run](bool fullscreen, Mode normal, Mode full) {
        run.spaces->fullscreen = fullscreen;
        run.writePresence(normal, full);
        run.applyPresence();
        return run.presence();
    };

    auto p = apply(false, Mode::alwaysShown, Mode::neverShown);
    run.leg("C1-always-shown-on-a-desktop-space", !p.slidOffEdge && !p.alphaHidden && !p.withdrawn,
            "slidOff=" + truthText(p.slidOffEdge) + " alphaHidden=" + truthText(p.alphaHidden) +
                " withdrawn=" + truthText(p.withdrawn));

    p = apply(false, Mode::autoHide, Mode::neverShown);
    run.leg("C2-auto-hide-slides-the-bar-off-its-edge", p.slidOffEdge && !p.alphaHidden,
            "slidOff=" + truthText(p.slidOffEdge) + " alphaHidden=" + truthText(p.alphaHidden));

    p = apply(false, Mode::neverShown, Mode::alwaysShown);
    run.leg("C3-never-shown-on-a-desktop-space-withdraws-the-panel", p.withdrawn,
            "withdrawn=" + truthText(p.withdrawn));

    p = apply(true, Mode::alwaysShown, Mode::neverShown);
    run.leg("C4-never-shown-in-a-full-screen-space-alpha-hides-with-the-reveal-armed",
            p.alphaHidden && !p.withdrawn,
            "alphaHidden=" + truthText(p.alphaHidden) + " withdrawn=" + truthText(p.withdrawn) +
                ", so the edge dwell can bring it back in place");

    p = apply(true, Mode::neverShown, Mode::alwaysShown);
    run.leg("C5-the-live-context-decides-alone", !p.slidOffEdge && !p.alphaHidden && !p.withdrawn,
            "a never-shown desktop Space leaves an always-shown full-screen Space up: withdrawn=" +
                truthText(p.withdrawn));
}

} // namespace

void runUnifiedHidingProbe(const ProbeRun& launch) {
    platform::assertMainThread("runUnifiedHidingProbe");
    HidingRun run(launch.output);
    std::cerr << "unified hiding probe: building a bar below every screen on flippable desktops"
              << std::endl;
    run.spaces = std::make_shared<FlippableSpaceService>();
    const auto stage = ProbeBarStage::program();
    auto base = stage.barBase();
    if (base) {
        run.bar = createProbeBarController(
            std::move(*base),
            ProbeBarParts{unifiedHidingScreen(), std::make_shared<InertProbeWindowService>(),
                          run.spaces, std::make_shared<InertProbeAppService>(), [] {}, [] {}});
    }
    if (!run.bar || !inspection::wearsChrome(*run.bar)) {
        run.report.endWith("UNIFIED HIDING PROBE: FAIL the fixture bar could not be built", 1);
        return;
    }
    driving::loadChrome(*run.bar);
    driving::applyChromeAgain(*run.bar);

    debounceLegs(run);
    fullscreenBehaviorLegs(run);
    presenceStateLegs(run);

    run.report.fact("unmeasured=reveal-poll-tick (both polls read the live pointer, which this "
                    "probe may not synthesize; the call sites are held by "
                    "ChromeCoordinatorTests)");
    run.report.fact("unmeasured=panel-geometry (the panel is built off screen, so this probe "
                    "claims panel state only)");
    if (run.failed.empty()) {
        run.report.endWith("UNIFIED HIDING PROBE: OK (one reveal debounce, the presence apply "
                           "owns the full-screen behaviour, four presence states land)",
                           0);
    } else {
        run.report.endWith("UNIFIED HIDING PROBE: FAIL " + joinedTexts(run.failed, ","), 1);
    }
}

} // namespace vorlane::probes
