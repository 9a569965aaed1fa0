// The panel shadow probe: the fixture bar, the legs in their order A, B, F, E, C, D, G, and the
// verdict.
#include "Probes/Panel/PanelShadowProbe.h"

#include "Engine/Geometry/ScreenMetrics.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Platform/Desktop/PanelWindowSystem.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/UI/PngEncoding.h"
#include "Platform/UI/WindowSystemPointer.h"
#include "Probes/BarMedia/OnscreenPanelCapture.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/PanelPixelCapture.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeBarReadings.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Panel/PanelProbeFixture.h"
#include "Probes/Panel/PanelShadowMeasures.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarLife.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/BarShapeReadings.h"
#include "Probes/Seam/ChromeActs.h"
#include "Probes/Seam/StagedSteps.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace vorlane::probes {

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;

// The settle wait surrounds the start of the bar, the apply wait follows a settings write, and the
// draw wait comes before readings that need the bar drawn again.
constexpr platform::Duration settleWait = 250ms;
constexpr platform::Duration applyWait = 250ms;
constexpr platform::Duration drawWait = 350ms;

// Serves both as the fixture's current space and as the key of its window roster, so the two have
// to stay equal.
constexpr std::string_view spaceID = "probe.space.panel-shadow";
constexpr std::string_view chromeID = "app.vorlane.chrome";
constexpr std::string_view shadowKey = "panel-shadow";
constexpr std::string_view cornerRoundnessKey = "corner-roundness";

// Legs E and D both walk this list, and E's note takes its sample total from its size. A path
// added here also needs its name in pathName.
constexpr std::array<driving::PanelConcealPath, 3> concealPaths{
    driving::PanelConcealPath::withdrawn, driving::PanelConcealPath::alphaHidden,
    driving::PanelConcealPath::slidOffEdge};

std::string_view pathName(driving::PanelConcealPath path) {
    switch (path) {
    case driving::PanelConcealPath::withdrawn:
        return "withdrawn";
    case driving::PanelConcealPath::alphaHidden:
        return "alphaHidden";
    case driving::PanelConcealPath::slidOffEdge:
        return "slidOffEdge";
    }
    // Reached just for a value outside the cases above, since each of them returns.
    return "withdrawn";
}

std::string boolText(bool value) {
    return value ? "true" : "false";
}

// Where the window server's pictures of the bar window come from. Without an X server the
// simulated stand-in draws the shadow the window asks for; on an X server only a compositing
// manager draws shadows at all, and without one no shadow pixel can be read. With one, whether it
// shadows a window is its own setting, which no hint of the window asks of it, so what it draws
// is not the bar's choice to be measured.
struct CaptureStage {
    bool simulated = true;
    std::optional<std::string> unmeasuredReason;
};

// No panel window system gives the default stage, the one without a reason. Both X server answers
// carry a reason, so the legs there drop their pixel criteria and judge by the panel's own shadow
// state.
CaptureStage captureStage() {
    const auto system = platform::panelWindowSystem();
    if (!system) {
        return {};
    }
    if (!system->compositing()) {
        return {false, std::string(noCompositorShadowReason)};
    }
    return {false, std::string(unhintedCompositorShadowReason)};
}

// What the legs share: the live controller, the evidence folder and the capture stage, with the
// readings and acts on them. The controller is empty until driveShadow has built the bar, and most
// members dereference it, so they may be called only after that.
struct ShadowRun {
    explicit ShadowRun(ProbeRun launch) : probe(std::move(launch)), report(probe.output) {}

    // Has to stay declared before `report`, which is built from this member's output; members are
    // initialised in the order of declaration.
    ProbeRun probe;
    ProbeReport report;
    std::shared_ptr<BarController> controller;
    fs::path evidence;
    CaptureStage stage;

    platform::Executor& executor() const { return *probe.executor; }

    std::optional<platform::CapturedImage> capture(platform::CaptureVariant variant) const {
        // The window state is read anew for each capture, so a picture shows the panel as it is at
        // that moment. No window state gives no picture.
        const auto window = inspection::panelWindowState(*controller);
        return window ? simulatedWindowCapture(*window, variant) : std::nullopt;
    }
    ShadowMeasure measure() const {
        // The three outcomes of a measure are kept apart: a reason when the stage cannot show the
        // shadow, an empty measure when a capture failed, and a reach when both pictures were
        // taken.
        if (stage.unmeasuredReason) {
            return {std::nullopt, stage.unmeasuredReason};
        }
        // Both captures use nominal resolution and differ in the framing alone, so whatever the
        // second gains in size is the shadow. No wait stands between them, which keeps both on the
        // same state of the window.
        const auto frame = capture({true, true});
        if (!frame) {
            return {};
        }
        const auto framed = capture({false, true});
        if (!framed) {
            return {};
        }
        return {shadowReachOf(*frame, *framed), std::nullopt};
    }
    // The framed capture written as "<name>.png"; whether it carries pixels, none when the stage
    // cannot capture the shadow at all.
    std::optional<bool> captureFramedPNG(const std::string& name) {
        // None here means the stage has no shadow to picture, while false below means a capture
        // was tried and failed. Leg A prints the two differently.
        if (stage.unmeasuredReason) {
            return std::nullopt;
        }
        const auto framed = capture({false, true});
        if (!framed) {
            return false;
        }
        // The file is evidence only: a failed encoding or write does not change the answer, which
        // comes from the picture itself.
        if (const auto png = platform::pngBytes(captureBitmap(*framed))) {
            (void)writeProbeEvidence(evidence, name + ".png", *png);
        }
        return carriesPixels(*framed);
    }
    std::optional<std::vector<std::uint8_t>> ownPixels(const std::string& fileName) {
        auto png = ownPixelsPNG(*controller);
        // The bytes are handed back whether or not the evidence could be written, because leg B
        // compares them in memory.
        if (png) {
            (void)writeProbeEvidence(evidence, fileName, *png);
        }
        return png;
    }
    // Whether the panel reports its shadow as drawn, which is what the conceal legs watch. No
    // reading counts as no shadow.
    bool drawsShadow() const {
        const auto shadow = inspection::panelShadow(*controller);
        return shadow && shadow->draws;
    }
    // Whether the panel reports its shadow as requested. Legs A and B check this as well as the
    // drawn state, and no reading counts as not requested.
    bool castsShadow() const {
        const auto shadow = inspection::panelShadow(*controller);
        return shadow && shadow->requested;
    }
    void applyChrome() { driving::applyChromeAgain(*controller); }
    platform::Rect frame() const {
        return inspection::panelFrame(*controller).value_or(platform::Rect{});
    }
    std::optional<platform::Rect> zone() const {
        return inspection::reservedScreenZone(*controller, inspection::barScreen(*controller));
    }
    platform::Task<void> writeShadowChoice(bool on) {
        // The choice is stored as text. applyChrome is not called after it, so legs B and C judge
        // what the write alone brings about in the running bar.
        driving::writeSetting(*controller, std::string(chromeID), std::string(shadowKey),
                              on ? "true" : "false");
        co_await probePause(executor(), applyWait);
    }
    // A criterion's term the stage could not read, named once in the verdict.
    void noteUnmeasured(const std::string& criterion, std::vector<std::string>& list) const {
        // Does nothing on a stage that can be measured, and keeps a criterion from being listed
        // twice.
        if (stage.unmeasuredReason &&
            std::find(list.begin(), list.end(), criterion) == list.end()) {
            list.push_back(criterion);
        }
    }
};

std::shared_ptr<DragProbeWindowService> fixtureWindows() {
    auto windows = std::make_shared<DragProbeWindowService>();
    // Six windows, from "shadow.0" titled "W0" to "shadow.5" titled "W5", give the bar something
    // to show.
    for (int index = 0; index < 6; ++index) {
        windows->windows.push_back(
            makeDragProbeWindow("shadow." + std::to_string(index), "W" + std::to_string(index)));
    }
    return windows;
}

std::shared_ptr<DragProbeSpaceService>
fixtureSpaces(const std::shared_ptr<DragProbeWindowService>& windows) {
    auto spaces = std::make_shared<DragProbeSpaceService>();
    spaces->currentSpaceID = std::string(spaceID);
    spaces->rosterBySpace[std::string(spaceID)] = windows->windows;
    return spaces;
}

// The scratch copy without the owner's shadow choice, so leg A judges the bar's own default.
bool dropShadowChoiceFromScratch() {
    const auto url = ConfigStore::url();
    std::error_code missing;
    // With no configuration file there is no stored choice to remove, so this counts as done.
    if (!fs::exists(url, missing)) {
        return true;
    }
    const auto bytes = ConfigStore::read(url);
    if (!bytes) {
        return false;
    }
    const auto without = withoutShadowChoice(*bytes, chromeID, shadowKey);
    // Bytes that are not a configuration fail here. Equal bytes mean there was no choice to
    // remove, and the file is then left alone; otherwise success depends on the write.
    return without && (*without == *bytes || ConfigStore::write(*without, url));
}

// Runs the whole check as one coroutine on the main thread. The order of the legs matters: A needs
// the default, B, F and E need the shadow off, C and D need it back on, and G changes the corners
// and the frame, so it comes last. The launch is taken by value because the coroutine can outlive
// the caller's reference.
platform::Task<void> driveShadow(ProbeRun launch) {
    platform::assertMainThread("PanelShadowProbe.run");
    // The coroutine's frame owns the state through this pointer, across every wait; `run` only
    // borrows it.
    auto state = std::make_shared<ShadowRun>(std::move(launch));
    ShadowRun* run = state.get();
    const std::string tag(panelShadowTag);

    const auto evidence =
        beginPanelCheck(run->report, run->probe.launch, tag,
                        "panel shadow probe: driving the shadow against a live controller",
                        panelShadowDirVariable, "vorlane-probe-panel-shadow");
    if (!evidence) {
        co_return;
    }
    run->evidence = *evidence;
    // Read once, so all legs are judged by the same rule even if a compositing manager comes or
    // goes during the run.
    run->stage = captureStage();

    auto stage = ProbeBarStage::program();
    stage.executor = run->probe.executor;
    auto base = stage.barBase();
    if (!base) {
        run->report.endWith("FAIL " + tag + " the fixture bar could not be built", 1);
        co_return;
    }
    const auto windows = fixtureWindows();
    // The window service and the space service are given the same window objects, so the roster
    // and the windows agree.
    run->controller =
        buildProbeBarController(std::move(*base), windows, fixtureSpaces(windows), true, stage);
    if (!run->controller) {
        run->report.endWith("FAIL " + tag + " the fixture bar could not be built", 1);
        co_return;
    }
    // This has to come before the bar starts and loads its chrome, or leg A could see the owner's
    // stored choice in place of the default. From here on a controller exists, so a failing exit
    // also tears the bar down.
    if (!dropShadowChoiceFromScratch()) {
        tearDownProbeBar(run->controller);
        run->report.endWith("FAIL " + tag +
                                " the scratch configuration could not be written without the "
                                "owner's shadow choice",
                            1);
        co_return;
    }
    driving::startBar(*run->controller);
    driving::loadChrome(*run->controller);
    co_await refreshProbeBarUnlessDragging(run->controller);
    co_await probePause(run->executor(), settleWait);

    PanelShadowTally tally;
    // Start.
    run->applyChrome();
    tally.notes.push_back("display_asleep=" + boolText(allDisplaysAsleep()));
    co_await probePause(run->executor(), settleWait);
    run->applyChrome();
    // The request is read right after the chrome is applied, whereas the drawn state and the
    // pixels wait for the bar to draw.
    const bool requestedAtStart = run->castsShadow();
    co_await probePause(run->executor(), drawWait);
    // The precondition is reported only for a mapped window that has drawn something. The legs run
    // either way.
    if (const auto window = inspection::panelWindowState(*run->controller);
        window && window->mapped && !window->drawn.isEmpty()) {
        run->report.precondition("fixture-bar-drawn",
                                 "window=" + std::to_string(window->windowNumber) +
                                     " drawn=" + std::to_string(window->drawn.width) + "x" +
                                     std::to_string(window->drawn.height));
    }

    // Leg A: the default draws a shadow.
    const auto a = run->measure();
    const auto carried = run->captureFramedPNG("panel-shadow-a-on");
    // Kept for leg B, which compares the bar's own pixels with the shadow on and off.
    const auto ownOn = run->ownPixels("panel-own-pixels-on.png");
    const bool aDraws = run->drawsShadow();
    if (a.unmeasured()) {
        run->noteUnmeasured("A.framed_beyond_frame", tally.unmeasured);
        // Without readable pixels the leg rests on the request and the drawn state; the criterion
        // it leaves out is named in the verdict.
        tally.aFailed = !(requestedAtStart && aDraws);
    } else {
        // The readable test has to stand before the reach is dereferenced; the short circuit then
        // skips the access for an empty measure.
        tally.aFailed =
            !(requestedAtStart && a.readable() && aDraws && a.reach->framedBeyondFrame());
    }
    // `carried` is empty only when the stage has a reason, so reading the reason in that case is
    // valid.
    tally.notes.push_back(
        "A requested=" + boolText(requestedAtStart) + " draws=" + boolText(run->drawsShadow()) +
        " frame=" + frameSizeText(a) + " framed=" + framedSizeText(a) + " side_reach=" +
        sideReachText(a) + " below_reach=" + belowReachText(a) + " capture_carried_pixels=" +
        (carried ? boolText(*carried) : "unmeasured(" + *run->stage.unmeasuredReason + ")"));
    // Taken while the shadow is still on. Leg F compares against both after the shadow is turned
    // off, so they must be read before the write below.
    const auto baselineFrame = run->frame();
    const auto baselineZone = run->zone();
    co_await run->writeShadowChoice(false);
    co_await probePause(run->executor(), drawWait);

    // Leg B: the owner's off choice.
    const auto b = run->measure();
    (void)run->captureFramedPNG("panel-shadow-b-off");
    const auto ownOff = run->ownPixels("panel-own-pixels-off.png");
    // Both captures must exist and match byte for byte. A missing one counts as different, so it
    // fails leg B on either kind of stage.
    const bool identical = ownOn && ownOff && *ownOn == *ownOff;
    const bool bDraws = run->drawsShadow();
    if (b.unmeasured()) {
        run->noteUnmeasured("B.framed_within_frame", tally.unmeasured);
        tally.bFailed = run->castsShadow() || bDraws || !identical;
    } else {
        // With the shadow off the framed picture may not be larger than the bare one in either
        // direction. A 1440 by 64 bar has to give 1440 by 64 twice.
        tally.bFailed = run->castsShadow() || !b.readable() || bDraws ||
                        b.reach->framedWidth > b.reach->frameWidth ||
                        b.reach->framedHeight > b.reach->frameHeight || !identical;
    }
    tally.notes.push_back("B draws=" + boolText(bDraws) + " frame=" + frameSizeText(b) +
                          " framed=" + framedSizeText(b) +
                          " own_pixels_identical=" + boolText(identical));

    // Leg F: frame and reserve unmoved, the shadow off.
    const bool frameEqual = run->frame() == baselineFrame;
    const auto zoneNow = run->zone();
    // A bar that reserves nothing before and after counts as unmoved; a zone that appears or
    // vanishes does not. The values are compared only when both exist.
    const bool zoneEqual = baselineZone.has_value() == zoneNow.has_value() &&
                           (!baselineZone || *baselineZone == *zoneNow);
    tally.fPassed = frameEqual && zoneEqual;
    tally.notes.push_back("F frame_equal=" + boolText(frameEqual) +
                          " zone_equal=" + boolText(zoneEqual));

    // Leg E: samples while the shadow is off, no wait between an act and its sample.
    int samplesOn = 0;
    // Each path gives two samples, one concealed and one revealed, so three paths make 6. The
    // reveal uses the same path, so the next one starts from a shown panel. With no suspension in
    // the loop, a shadow that an act switches on is caught before queued work could take it down
    // again.
    for (const auto path : concealPaths) {
        driving::concealPanel(*run->controller, path);
        samplesOn += run->drawsShadow() ? 1 : 0;
        driving::revealPanel(*run->controller, path);
        samplesOn += run->drawsShadow() ? 1 : 0;
    }
    tally.eSamplesOn = samplesOn;
    tally.notes.push_back("E samples_found_on=" + std::to_string(samplesOn) + " of " +
                          std::to_string(2 * concealPaths.size()));
    // Ends the stretch with the shadow off that legs B, F and E share.
    co_await run->writeShadowChoice(true);
    co_await probePause(run->executor(), drawWait);

    // Leg C: back on, live.
    const auto c = run->measure();
    const bool cDraws = run->drawsShadow();
    if (c.unmeasured()) {
        run->noteUnmeasured("C.framed_beyond_frame", tally.unmeasured);
        // On a stage without readable pixels, the drawn state alone shows whether the shadow came
        // back.
        tally.cFailed = !cDraws;
    } else {
        tally.cFailed = !c.readable() || !cDraws || !c.reach->framedBeyondFrame();
    }
    tally.notes.push_back("C draws=" + boolText(cDraws) + " framed=" + framedSizeText(c));

    // Leg D: every conceal path with the shadow on.
    std::vector<std::string> concealed;
    std::vector<std::string> revealed;
    for (const auto path : concealPaths) {
        driving::concealPanel(*run->controller, path);
        // Kept as text so that one list serves both the note and the verdict below. A passing list
        // reads "withdrawn=false alphaHidden=false slidOffEdge=false".
        concealed.push_back(std::string(pathName(path)) + "=" + boolText(run->drawsShadow()));
        driving::revealPanel(*run->controller, path);
        revealed.push_back(std::string(pathName(path)) + "=" + boolText(run->drawsShadow()));
    }
    tally.dFailed = !(allEnd(concealed, "=false") && allEnd(revealed, "=true"));
    tally.notes.push_back("D concealed[" + joinedTexts(concealed, " ") + "] revealed[" +
                          joinedTexts(revealed, " ") + "]");
    // Taken before the corners change, and only printed in G's note for comparison; it does not
    // decide the leg.
    const auto roundFramed = framedSizeText(run->measure());
    driving::writeSetting(*run->controller, std::string(chromeID), std::string(cornerRoundnessKey),
                          "0");
    co_await probePause(run->executor(), applyWait);
    // Unlike the shadow writes, the corner change is followed by an explicit apply before leg G
    // measures.
    run->applyChrome();
    co_await probePause(run->executor(), drawWait);

    // Leg G: square corners, then a grown frame.
    const auto square = run->measure();
    (void)run->captureFramedPNG("panel-shadow-g-square");
    const platform::Rect before = run->frame();
    // Grows the bar by 50 on each side and keeps its height and centre: x 100 and width 800 become
    // x 50 and width 900. A shadow that follows the new outline keeps its reach, so 12 at the
    // sides stays 12.
    const platform::Rect grownFrame{{before.origin.x - 50, before.origin.y},
                                    {before.size.width + 100, before.size.height}};
    staging::applyPanelFrame(*run->controller, grownFrame);
    co_await probePause(run->executor(), drawWait);
    const auto grown = run->measure();
    (void)run->captureFramedPNG("panel-shadow-g-grown");
    // A missing radius becomes -1, which cannot pass the test for exactly 0 below.
    const double radius = inspection::panelCornerRadius(*run->controller).value_or(-1.0);
    char radiusText[32];
    std::snprintf(radiusText, sizeof radiusText, "%.1f", radius);
    const bool gDraws = run->drawsShadow();
    if (square.unmeasured()) {
        run->noteUnmeasured("G.framed_beyond_frame", tally.unmeasured);
        run->noteUnmeasured("G.grew", tally.unmeasured);
        run->noteUnmeasured("G.same_reach", tally.unmeasured);
        // What remains without pixels is that the corners are square and the shadow is still drawn
        // after the frame has grown.
        tally.gPassed = gDraws && radius == 0.0;
        tally.notes.push_back(
            std::string("G radius=") + radiusText + " round_framed=" + roundFramed +
            " square_framed=" + framedSizeText(square) + " grown_frame=" + frameSizeText(grown) +
            " grown_framed=" + framedSizeText(grown));
    } else {
        // An unreadable grown capture counts as width 0, which is never wider than the square one,
        // so `grew` is false.
        const double grownWidth = grown.reach ? grown.reach->frameWidth : 0.0;
        const double squareWidth = square.reach ? square.reach->frameWidth : 0.0;
        const bool grew = grownWidth > squareWidth;
        // Two unreadable measures would have equal texts and so count as the same reach. The pass
        // below also asks for a readable square measure and for growth, which rules that case out.
        const bool sameReach = sideReachText(grown) == sideReachText(square) &&
                               belowReachText(grown) == belowReachText(square);
        tally.gPassed = gDraws && square.readable() && radius == 0.0 &&
                        square.reach->framedBeyondFrame() && grew && sameReach;
        tally.notes.push_back(
            std::string("G radius=") + radiusText + " round_framed=" + roundFramed +
            " square_framed=" + framedSizeText(square) + " grown_frame=" + frameSizeText(grown) +
            " grown_framed=" + framedSizeText(grown) + " grew=" + boolText(grew) +
            " same_reach=" + boolText(sameReach));
    }
    // Read after the last leg, so an alert that came up during the run and still stands is
    // noticed.
    tally.modal = platform::hasModalWindow();
    tally.notes.push_back("modal=" + boolText(tally.modal));

    const auto verdict = panelShadowVerdict(tally);
    // The bar is taken down before the result is reported, as on the earlier exit that had already
    // built one.
    tearDownProbeBar(run->controller);
    run->report.endWith(verdict.line, verdict.status);
}

} // namespace

void runPanelShadowProbe(const ProbeRun& run) {
    // The coroutine gets its own copy of the run and is detached, so this function does not wait
    // for the verdict; driveShadow reports it.
    platform::spawn(*run.executor, &driveShadow, run).detach();
}

} // namespace vorlane::probes
