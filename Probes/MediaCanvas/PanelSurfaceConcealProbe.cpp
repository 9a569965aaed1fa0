// The panel surface conceal probe: the fixture bar, the legs over the panel's conceal paths, the
// canvas legs and the verdict.
#include "Probes/MediaCanvas/PanelSurfaceConcealProbe.h"

#include "Engine/Extensions/Identity.h"
#include "Hosting/Materials/BundledMaterialExtension.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/UI/Screens.h"
#include "Probes/CanvasContainment/CanvasContainmentKit.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/PanelPixelCapture.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeRun.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/BarShapeReadings.h"
#include "Probes/Seam/ChromeActs.h"

#include <charconv>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <set>
#include <system_error>

namespace vorlane::probes {

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;

// Drives a fixture bar with six windows on two spaces through conceals and reveals, and turns the
// readings into one verdict line and a status. runPanelSurfaceConcealProbe spawns
// driveSurfaceConceal, which keeps the run's state in a ConcealRun, collects the leg results in a
// PanelSurfaceConcealTally and hands that to panelSurfaceConcealVerdict. The verdict function
// looks only at the tally, so it needs no bar. The legs share one controller and their order
// matters: the visible render, frame and reserved zone are taken before the first conceal, because
// the conceal loop compares against them.
constexpr platform::Duration fixtureSettle = 250ms;
constexpr platform::Duration optionSettle = 250ms;
constexpr platform::Duration visibleSettle = 500ms;
// Every wait is bounded, but a page can hold the engine in a call that never returns.
constexpr platform::Duration concealDeadline = 120s;

constexpr std::string_view spaceOne = "probe.space.surface-conceal.one";
constexpr std::string_view spaceTwo = "probe.space.surface-conceal.two";

// Ends in a space because the verdict puts the bracketed details straight after it.
constexpr std::string_view okText =
    "no conceal path pays for the bar's surface, every reveal returns it whole on the first "
    "frame, nothing in front of a visible bar stops it, an animating canvas's own frames stop "
    "while concealed and resume on reveal, a video's own playback clock (#674 AC8, host-pushed "
    "since document.visibilityState never changes here) does the same, the shader page's own "
    "frames (#706 AC5) stop and resume through that same requestAnimationFrame clock, and the "
    "Speed row's off position holds them ";

// Writes the shortest fixed-notation digits that read back as the same double, then makes sure a
// fraction shows: 1440 gives "1440" and becomes "1440.0", while 0.5 is left alone.
std::string numberText(double value) {
    char buffer[64];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    // A very large value, such as 1e300 with its 301 digits, overflows the 64-character buffer;
    // to_chars then reports an error and std::to_string takes over.
    std::string text = error == std::errc() ? std::string(buffer, end) : std::to_string(value);
    // The 'n' in the search set catches "nan" and "inf", which must not get a ".0" tail.
    if (text.find_first_of(".n") == std::string::npos) {
        text += ".0";
    }
    return text;
}

} // namespace

std::string concealRectText(const platform::Rect& rect) {
    return "(" + numberText(rect.origin.x) + ", " + numberText(rect.origin.y) + ", " +
           numberText(rect.size.width) + ", " + numberText(rect.size.height) + ")";
}

std::string concealZoneText(const std::optional<platform::Rect>& zone) {
    return zone ? "Optional(" + concealRectText(*zone) + ")" : std::string("nil");
}

// Tests the failures in a fixed order and keeps the first one found, so a run with several
// failures names a single reason; the bracketed details still carry whatever the tally collected.
// A failure outranks an unmeasured leg: with leg H failed and leg L unmeasured the line is FAIL
// with status 1, not UNMEASURED with status 2.
PanelSurfaceConcealVerdict panelSurfaceConcealVerdict(const PanelSurfaceConcealTally& tally) {
    const std::string tag(panelSurfaceConcealTag);
    const std::string all = joinedTexts(tally.details, " | ");
    const auto measuredFailure = [](const ConcealLegOutcome& leg) {
        return !leg.passed && !leg.isUnmeasured();
    };
    std::optional<std::string_view> reason;
    if (tally.foundDrawing != 0) {
        reason = "legs A/B/C: a conceal path left the bar's surface drawing on some sample";
    } else if (tally.dFailed) {
        reason = "leg D: a conceal left the panel rendering what it rendered visible, or a reveal "
                 "did not put the surface back on the first frame";
    } else if (tally.surfaceCount != 1) {
        // The count must be exactly 1: 0 means no surface was noted, 2 or more that a different
        // surface object turned up around a conceal or reveal.
        reason = "leg E: a conceal and reveal rebuilt the surface";
    } else if (tally.fFailed || tally.fOptionCount == 0) {
        // No options at all also lands here, because a loop over an empty list would leave the
        // drawing total at 0 and look like a pass.
        reason = "leg F: some surface the picker offers kept drawing while concealed";
    } else if (!tally.gHeld && tally.gDetail.find("unmeasured=") == std::string::npos) {
        // Leg G has no flag for being unmeasured; the text "unmeasured=" in its detail is that
        // signal. The driver writes it when the occluding window may not be shown, so changing the
        // wording there would turn a status 2 into a failure here.
        reason = "leg G: a window standing in front of the bar stopped its surface";
    } else if (tally.hFailed) {
        reason = "leg H: a conceal and reveal moved the bar's frame or its reserved zone";
    } else if (measuredFailure(tally.i)) {
        reason = "leg I: an animating canvas's own frames kept advancing while concealed, or did "
                 "not resume after a reveal";
    } else if (measuredFailure(tally.k)) {
        reason = "leg K: the shader's own shaderTick frames never animated at all, or kept "
                 "advancing after Speed reached its off position";
    } else if (measuredFailure(tally.l)) {
        reason = "leg L: a video's own currentTime kept advancing while concealed, or did not "
                 "resume after a reveal (#674 AC8)";
    } else if (measuredFailure(tally.m)) {
        reason = "leg M: the shader page's own frames kept advancing while concealed, or did not "
                 "resume after a reveal (#706 AC5)";
    } else if (tally.modal) {
        reason = "a blocking alert stood on the path";
    }
    if (reason) {
        return {"FAIL " + tag + " " + std::string(*reason) + " [" + all + "]", 1};
    }
    std::vector<std::string> unmeasured;
    if (!tally.gHeld) {
        unmeasured.push_back(tally.gDetail);
    }
    // Measured failures have already returned above, so a canvas leg that has not passed at this
    // point is an unmeasured one.
    for (const auto* leg : {&tally.i, &tally.k, &tally.l, &tally.m}) {
        if (!leg->passed) {
            unmeasured.push_back(leg->detail);
        }
    }
    if (unmeasured.empty()) {
        return {"OK " + tag + " " + std::string(okText) + "[" + all + "]", 0};
    }
    return {"UNMEASURED " + tag + " " + joinedTexts(unmeasured, " | ") + " [" + all + "]", 2};
}

namespace {

struct ConcealRun {
    // `report` is built from `probe.output` after `launch` has been moved away, which works only
    // because `probe` is declared before `report` and so is initialised first.
    explicit ConcealRun(ProbeRun launch) : probe(std::move(launch)), report(probe.output) {}

    ProbeRun probe;
    ProbeReport report;
    std::shared_ptr<BarController> controller;
    std::shared_ptr<DragProbeSpaceService> spaces;
    fs::path evidence;
    // The surfaces installed so far, by address: a handle kept would keep a surface (and its
    // page) alive past the bar's own use of it.
    std::set<const void*> surfaces;

    platform::Executor& executor() const { return *probe.executor; }
    bool hasSurface() const {
        return inspection::backgroundSurfaceInstance(*controller) != nullptr;
    }
    // Adds the current surface's address to the set, which ignores an address already there: three
    // calls on one unchanged surface leave a count of 1. With no surface installed nothing is
    // added.
    void noteSurface() {
        if (const auto surface = inspection::backgroundSurfaceInstance(*controller)) {
            surfaces.insert(surface.get());
        }
    }
    bool drawing() const { return inspection::drawsBackgroundSurface(*controller); }
    std::optional<std::vector<std::uint8_t>> render() const { return ownPixelsPNG(*controller); }
    platform::Rect frame() const {
        return inspection::panelFrame(*controller).value_or(platform::Rect{});
    }
    std::vector<platform::Rect> framesAbove() const {
        return inspection::framesAboveBackgroundSurface(*controller);
    }
    void writeEvidence(const std::string& name,
                       const std::optional<std::vector<std::uint8_t>>& png) {
        if (!png) {
            return;
        }
        std::ofstream out(evidence / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(png->data()), std::streamsize(png->size()));
    }
    void changeSpace(std::string_view id) { spaces->setCurrentSpaceID(std::string(id)); }
    void applyChrome() { driving::applyChromeAgain(*controller); }
    void applyMaterial() { driving::applyBarMaterial(*controller); }
    std::optional<platform::Rect> reservedZone() const {
        return inspection::reservedScreenZone(*controller, inspection::barScreen(*controller));
    }
    // Tears the bar down before the verdict goes out. Exits taken before a controller exists call
    // `report.endWith` directly instead.
    void end(const PanelSurfaceConcealVerdict& verdict) {
        tearDownProbeBar(controller);
        report.endWith(verdict.line, verdict.status);
    }
};

std::shared_ptr<DragProbeWindowService> fixtureWindows() {
    auto windows = std::make_shared<DragProbeWindowService>();
    for (int index = 0; index < 6; ++index) {
        windows->windows.push_back(
            makeDragProbeWindow("conceal." + std::to_string(index), "W" + std::to_string(index)));
    }
    return windows;
}

// Both spaces list the same six windows, so switching between them exercises the bar's reaction to
// a space change without changing which windows it has to show.
std::shared_ptr<DragProbeSpaceService>
fixtureSpaces(const std::shared_ptr<DragProbeWindowService>& windows) {
    auto spaces = std::make_shared<DragProbeSpaceService>();
    spaces->currentSpaceID = std::string(spaceOne);
    spaces->rosterBySpace[std::string(spaceOne)] = windows->windows;
    spaces->rosterBySpace[std::string(spaceTwo)] = windows->windows;
    return spaces;
}

std::string entry(ConcealPath path, bool value) {
    return std::string(concealPathName(path)) + (value ? "=true" : "=false");
}

// Works on the text entry() makes, so the same strings serve as both result and report. An empty
// list counts as true.
bool allTrue(const std::vector<std::string>& entries) {
    for (const auto& one : entries) {
        if (!one.ends_with("=true")) {
            return false;
        }
    }
    return true;
}

bool sameFrames(const std::vector<platform::Rect>& first,
                const std::vector<platform::Rect>& second) {
    return first == second;
}

platform::Task<void> driveSurfaceConceal(ProbeRun probe) {
    platform::assertMainThread("PanelSurfaceConcealProbe.run");
    std::cerr << "panel surface conceal probe: driving three conceal paths against a live "
                 "controller\n";
    std::cerr.flush();
    auto state = std::make_shared<ConcealRun>(std::move(probe));
    // `state` lives in the coroutine frame, so this raw pointer stays valid across every
    // suspension until the coroutine ends.
    ConcealRun* run = state.get();
    const std::string tag(panelSurfaceConcealTag);
    if (!ConfigStore::read(ConfigStore::url())) {
        run->report.endWith("UNMEASURED " + tag +
                                " no stored configuration to build the fixture bar from (the "
                                "test command seeds one)",
                            2);
        co_return;
    }
    armProbeWideDeadline(run->executor(), run->probe.output, tag, concealDeadline);
    enterProbeLeg("fixture");
    const bool allowsOnscreen = probeAllowsOnscreen(run->probe.launch);
    const auto evidence = probeEvidenceFolder(run->probe.launch, panelSurfaceConcealDirVariable,
                                              "vorlane-probe-surface-conceal");
    if (!evidence.folder) {
        run->report.endWith("UNMEASURED " + tag + " " + evidence.refusal, 2);
        co_return;
    }
    run->evidence = *evidence.folder;
    const auto windows = fixtureWindows();
    run->spaces = fixtureSpaces(windows);
    run->controller = co_await makeProbeBarController(windows, run->spaces, true);
    if (!run->controller) {
        run->report.endWith("FAIL " + tag + " the fixture bar could not be built", 1);
        co_return;
    }
    co_await probePause(run->executor(), fixtureSettle);
    run->applyChrome();
    run->applyMaterial();
    driving::showPanel(*run->controller);
    run->noteSurface();
    if (!run->hasSurface()) {
        run->end({"FAIL " + tag +
                      " the fixture installed no surface at all, so there is nothing "
                      "to stop",
                  1});
        co_return;
    }
    // The visible render is what every reveal must give back, so it is taken once the bar has
    // drawn what the chrome and the material just asked for.
    co_await probePause(run->executor(), visibleSettle);
    const auto visible = run->render();
    run->writeEvidence("surface-visible.png", visible);
    const auto baseFrame = run->frame();
    const auto baseZone = run->reservedZone();
    const auto baseAbove = run->framesAbove();

    PanelSurfaceConcealTally tally;
    std::vector<std::string> differed;
    std::vector<std::string> matched;
    std::vector<std::string> revealedDrawing;
    std::vector<std::string> geometryHeld;
    for (const auto path : concealPaths) {
        enterProbeLeg(std::string("abc-") + std::string(concealPathName(path)));
        // Sample 0 is a plain conceal; samples 1, 2 and 3 put a space change, a chrome pass and a
        // material pass between two conceal calls. The reading follows the second call, and a
        // single sample found drawing is enough to fail the run.
        for (int sample = 0; sample < 4; ++sample) {
            concealPanel(*run->controller, path);
            if (sample == 1) {
                run->changeSpace(spaceTwo);
            } else if (sample == 2) {
                run->applyChrome();
            } else if (sample == 3) {
                run->applyMaterial();
            }
            concealPanel(*run->controller, path);
            if (run->drawing()) {
                ++tally.foundDrawing;
            }
            run->noteSurface();
        }
        const std::string name(concealPathName(path));
        const auto concealed = run->render();
        run->writeEvidence("surface-concealed-" + name + ".png", concealed);
        // An absent concealed render counts as false. If only the visible one is absent this entry
        // still reads true, but the matched entry below then reads false, so leg D fails either
        // way.
        differed.push_back(entry(path, concealed && (!visible || *visible != *concealed)));
        // Returns to the space the visible render was taken in, before the reveal, so that the
        // renders and the geometry compare like with like.
        run->changeSpace(spaceOne);
        revealPanel(*run->controller, path);
        // Read with no co_await since the reveal, so the executor gets no turn in which to repaint
        // the bar; a pause here would let a surface that came back late pass.
        revealedDrawing.push_back(entry(path, run->drawing()));
        const auto revealed = run->render();
        run->writeEvidence("surface-revealed-" + name + ".png", revealed);
        matched.push_back(entry(path, revealed && visible && *revealed == *visible));
        // Exact equality, with no tolerance: a frame half a point off is a failure. The baselines
        // are those taken before the first conceal.
        const bool held = run->frame() == baseFrame && run->reservedZone() == baseZone &&
                          sameFrames(run->framesAbove(), baseAbove);
        geometryHeld.push_back(entry(path, held));
        run->noteSurface();
    }
    tally.dFailed = !allTrue(differed) || !allTrue(matched) || !allTrue(revealedDrawing);
    tally.hFailed = !allTrue(geometryHeld);
    // The 12 is written out, as 3 paths times 4 samples, and does not follow the loop bounds.
    tally.details.push_back("ABC samples=12 found_drawing=" + std::to_string(tally.foundDrawing));
    tally.details.push_back("D concealed_render_differed[" + joinedTexts(differed, " ") + "] " +
                            "revealed_render_matched[" + joinedTexts(matched, " ") + "] " +
                            "revealed_drawing[" + joinedTexts(revealedDrawing, " ") + "]");
    tally.details.push_back("H geometry_held[" + joinedTexts(geometryHeld, " ") + "] frame=" +
                            concealRectText(baseFrame) + " zone=" + concealZoneText(baseZone) +
                            " regions_above=" + std::to_string(baseAbove.size()));

    // Leg G: a window in front of the visible bar.
    enterProbeLeg("g");
    const auto frame = run->frame();
    platform::PanelStyle occluderStyle;
    occluderStyle.opaque = true;
    auto occluder = std::make_unique<platform::Panel>(occluderStyle, frame);
    occluder->contentView()->layer()->setBackgroundColor(platform::SRGBColor{0, 0, 0, 1});
    const platform::QtScreens screens;
    // The window is shown when on-screen windows are allowed or when the bar's frame lies off
    // every display. Otherwise it is not ordered in, and the count the samples below produce is
    // dropped.
    const bool shown = allowsOnscreen || !rectIntersectsAnyScreen(frame, screens);
    if (shown) {
        occluder->orderFront();
        occluder->display();
    }
    int stopped = 0;
    // One sample with the window just placed, one after a space change, one after a chrome pass.
    // Here a surface that does not draw is the failure, the reverse of the conceal legs.
    for (int sample = 0; sample < 3; ++sample) {
        if (sample == 1) {
            run->changeSpace(spaceTwo);
        } else if (sample == 2) {
            run->applyChrome();
        }
        if (!run->drawing()) {
            ++stopped;
        }
    }
    occluder->orderOut();
    occluder.reset();
    run->changeSpace(spaceOne);
    if (!shown) {
        tally.gDetail = "G unmeasured=occluder-refused (its frame reaches a display and "
                        "VORLANE_PROBE_ALLOW_ONSCREEN is unset)";
        tally.gHeld = false;
    } else {
        tally.gDetail = "G occluded_samples_stopped=" + std::to_string(stopped) + " of 3";
        tally.gHeld = stopped == 0;
    }

    // Leg F: every background the picker offers.
    enterProbeLeg("f");
    const auto options = backgroundPickerOptions(*run->controller);
    tally.fOptionCount = options.size();
    std::vector<std::string> optionDrawing;
    int total = 0;
    for (const auto& option : options) {
        driving::writeSetting(
            *run->controller, std::string(Identity::extensionNamespace) + ".materials",
            std::string(BundledMaterialExtension::materialConfigKey), option.value);
        co_await probePause(run->executor(), optionSettle);
        run->applyMaterial();
        int found = 0;
        for (const auto path : concealPaths) {
            concealPanel(*run->controller, path);
            if (run->drawing()) {
                ++found;
            }
            // Revealed after each path so that the next one starts from a visible panel. An option
            // that draws under two of the three paths adds its value with "=2" to the detail and 2
            // to the total.
            revealPanel(*run->controller, path);
        }
        optionDrawing.push_back(option.value + "=" + std::to_string(found));
        total += found;
    }
    tally.fFailed = total != 0;

    // The canvas legs.
    const ConcealLegStage stage{run->controller, run->probe.executor, allowsOnscreen};
    enterProbeLeg("i");
    tally.i = co_await runCanvasFrameConcealLeg(stage);
    enterProbeLeg("k");
    tally.k = co_await runShaderSpeedOffLeg(stage);
    enterProbeLeg("l");
    tally.l = co_await runVideoClockConcealLeg(stage);
    enterProbeLeg("m");
    tally.m = co_await runShaderFrameConcealLeg(stage);

    // Surfaces were last noted in the conceal loop, so the ones leg F and the canvas legs bring in
    // do not enter this count; noting them could break the rule that it is exactly 1.
    tally.surfaceCount = run->surfaces.size();
    tally.details.push_back("E surfaces_constructed=" + std::to_string(tally.surfaceCount));
    tally.details.push_back(tally.gDetail);
    tally.details.push_back("F options=" + std::to_string(options.size()) + " found_drawing[" +
                            joinedTexts(optionDrawing, " ") + "]");
    for (const auto* leg : {&tally.i, &tally.k, &tally.l, &tally.m}) {
        tally.details.push_back(leg->detail);
    }
    tally.details.push_back(std::string("modal=") + (tally.modal ? "true" : "false"));
    run->end(panelSurfaceConcealVerdict(tally));
}

} // namespace

// The coroutine takes its ProbeRun by value, so it keeps a copy in its own frame and does not
// depend on `run` once this returns; the detached task goes on by itself.
void runPanelSurfaceConcealProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &driveSurfaceConceal, run).detach();
}

} // namespace vorlane::probes
