/*
 * Walks the Background picker's options on a fixture bar, captures each with the shared tint at 0
 * and at 100, and then does the same for two documents picked as media. walkKind and pickSurface
 * sort their results into one SurfaceTintTallies, and surfaceTintVerdict turns that into four legs
 * and a single line. The walk has to come first, because the picks are compared with a screen
 * capture it leaves in floorCaptures. Two capture routes are kept apart throughout: the bar's own
 * render and the screen.
 */
#include "Probes/Settings/SurfaceTintKindsProbe.h"

#include "Engine/Surface/PanelCornerShape.h"
#include "Hosting/Materials/BundledMaterialExtension.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/UI/Screens.h"
#include "Probes/Kit/BackgroundPickerOptions.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/PanelPixelCapture.h"
#include "Probes/Kit/PanelSurfaceActions.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "Probes/Panel/PanelProbeFixture.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarLife.h"
#include "Probes/Seam/ChromeActs.h"
#include "Probes/Settings/SurfaceTintKit.h"

#include <chrono>
#include <fstream>
#include <iostream>
#include <map>

namespace vorlane::probes {

// Named, not anonymous: the probe files of a folder are compiled together.
namespace surface_tint_kinds {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto firstRenderWait = 250ms;
constexpr auto kindSettleWait = 900ms;
constexpr auto sameSettingsWait = 900ms;
// The least mean distance from the solidSystem capture at which a picked document counts as having
// been drawn. The comparison is strict, so exactly 12 is accepted.
constexpr double ownDocumentFloor = 12.0;
// The target handed to measureTintApproach for screen captures; the self route calls it without
// one.
constexpr std::array<int, 3> screenTarget = {230, 26, 26};

constexpr std::string_view legA = "leg-a-strength-zero-draws-what-it-drew-before";
constexpr std::string_view legB = "leg-b-the-self-render-moves-toward-the-tint";
constexpr std::string_view legC = "leg-c-every-kind-takes-the-tint-on-the-screen";
constexpr std::string_view legD = "leg-d-a-picked-page-and-a-picked-vector-take-the-tint";

struct PickedSurface {
    std::string name;
    std::string document;
    std::string extension;
};

// The two documents a user could pick, each filling the bar with one blue of its own.
std::vector<PickedSurface> pickedSurfaces() {
    return {
        {"picked-page",
         "<!doctype html>\n<html><head><meta charset=\"utf-8\">\n<style>html, body { margin: 0; "
         "height: 100%; background: #1782c8; }</style>\n</head><body></body></html>\n",
         "html"},
        {"picked-vector",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 40\" "
         "preserveAspectRatio=\"none\">\n<rect width=\"100\" height=\"40\" "
         "fill=\"#1782c8\"/></svg>\n",
         "svg"},
    };
}

std::string spaced(const std::vector<std::string>& texts) {
    return joinedTexts(texts, " ");
}

std::string bracketed(std::string_view name, const std::string& detail) {
    return std::string(name) + "[" + detail + "]";
}

// Files one measurement into exactly one of the three lists, as name[distance] or, when there was
// nothing to measure, name[reason]. The caller chooses which leg's lists to pass.
void tally(const TintApproach& approach, const std::string& name, std::vector<std::string>& moved,
           std::vector<std::string>& didNotMove, std::vector<std::string>& unmeasured,
           const std::string& unmeasuredReason) {
    switch (approach.kind) {
    case TintApproach::Kind::moved:
        moved.push_back(bracketed(name, std::to_string(approach.distance)));
        break;
    case TintApproach::Kind::didNotMove:
        didNotMove.push_back(bracketed(name, std::to_string(approach.distance)));
        break;
    case TintApproach::Kind::unmeasured:
        unmeasured.push_back(bracketed(name, unmeasuredReason));
        break;
    }
}

// The screen route's own reason for a pair it could not measure: the first capture's, else the
// second's, else "unreadable".
std::string screenReason(const ScreenRouteResult& first, const ScreenRouteResult& second) {
    if (first.reason) {
        return *first.reason;
    }
    return second.reason.value_or("unreadable");
}

void writeSelfEvidence(const BarController& bar, const fs::path& folder, const std::string& name) {
    // An unavailable render is skipped quietly, and the result of the write is dropped: these
    // pictures are for the reader and have no part in the verdict.
    if (const auto png = ownPixelsPNG(bar)) {
        (void)writeProbeEvidence(folder, "tint-self-" + name + ".png", *png);
    }
}

// Runs one option through tint 0, 0 again after a pause, 100 and back to 0. The self captures
// answer legs A and B and the screen captures leg C, so one walk feeds all three. The references
// must stay valid across the suspensions, which holds because the caller awaits each walk before
// going on.
platform::Task<void> walkKind(const std::string& value, std::shared_ptr<BarController> bar,
                              platform::Executor* executor, const ScreenRoute& route,
                              SurfaceTintTallies& tallies,
                              std::map<std::string, PixelRep>& floorCaptures) {
    co_await applyMaterialValue(value, bar, executor);
    co_await probePause(*executor, kindSettleWait);
    co_await setSharedTint(0, bar, executor);
    const auto a0 = panelPixelsRep(*bar);
    const auto s0 = co_await captureBarOnScreen(route, bar, value + "-strength-0");
    if (a0) {
        writeSelfEvidence(*bar, route.evidence, value + "-strength-0");
    }
    // A second capture with no setting changed shows whether this kind alters its own picture over
    // time. It must come before the tint is raised, or the tint's effect would be mixed in.
    co_await probePause(*executor, sameSettingsWait);
    const auto a0b = panelPixelsRep(*bar);
    const auto steady = compareBytes(a0, a0b);
    co_await setSharedTint(100, bar, executor);
    const auto a100 = panelPixelsRep(*bar);
    const auto s100 = co_await captureBarOnScreen(route, bar, value + "-strength-100");
    if (a100) {
        writeSelfEvidence(*bar, route.evidence, value + "-strength-100");
    }
    // Back to zero for two reasons: leg A needs a capture taken after the tint has been on and
    // off, and the next option should start untinted.
    co_await setSharedTint(0, bar, executor);
    const auto a0again = panelPixelsRep(*bar);
    if (a0again) {
        writeSelfEvidence(*bar, route.evidence, value + "-strength-0-again");
    }

    // A kind that moves by itself cannot be expected to match its earlier bytes, so it is set
    // aside as unmeasured and not blamed on the tint. For other kinds, the first capture is
    // compared with the one taken after the round trip. Either way the option lands in one leg A
    // result.
    if (steady == ByteComparison::differed) {
        tallies.unmeasuredA.push_back(bracketed(value, "draws-itself"));
    } else {
        switch (compareBytes(a0, a0again)) {
        case ByteComparison::identical:
            ++tallies.identicalCount;
            break;
        case ByteComparison::differed:
            tallies.differedA.push_back(value);
            break;
        case ByteComparison::unreadable:
            tallies.unmeasuredA.push_back(bracketed(value, "unreadable"));
            break;
        }
    }
    const auto self = measureTintApproach(a0, a100);
    tally(self, value, tallies.movedB, tallies.didNotMoveB, tallies.unmeasuredB, self.reason);
    // Measured on its own, so an option whose screen capture failed can still count on the self
    // route, and the reverse. The reason comes from the screen captures because they are what may
    // be missing here.
    tally(measureTintApproach(s0.bitmap, s100.bitmap, screenTarget), value, tallies.movedC,
          tallies.didNotMoveC, tallies.unmeasuredC, screenReason(s0, s100));
    // Keeps the untinted screen picture under the option's value; pickSurface later looks up the
    // one for solidSystem. A failed capture leaves no entry.
    if (s0.bitmap) {
        floorCaptures[value] = *s0.bitmap;
    }
}

// Picks one document, proves that the bar really draws it, and only then measures the tint.
// Without that proof, a bar still showing something else could take the tint and pass leg D for a
// document that never appeared.
platform::Task<void> pickSurface(const PickedSurface& picked, const fs::path& scratch,
                                 std::shared_ptr<BarController> bar, platform::Executor* executor,
                                 const ScreenRoute& route, SurfaceTintTallies& tallies,
                                 const std::map<std::string, PixelRep>& floorCaptures) {
    const std::string& name = picked.name;
    const fs::path file = scratch / ("picked-surface." + picked.extension);
    {
        // The enclosing block closes the stream, which flushes the file before the pick below
        // reads it.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << picked.document;
    }
    const auto pick = co_await driving::pickMedia(*bar, file.string());
    if (pick.kind != BarMediaPickOutcome::Kind::adopted) {
        tallies.unmeasuredD.push_back(bracketed(name, "pick-refused"));
        co_return;
    }
    chromeTick(*bar, false);
    co_await probePause(*executor, kindSettleWait);
    co_await setSharedTint(0, bar, executor);
    const auto p0 = co_await captureBarOnScreen(route, bar, name + "-strength-0");
    const auto floor = floorCaptures.find(std::string(BundledMaterialKey::solidSystem));
    std::optional<double> distance;
    // Needs both the untinted capture of this document and the solidSystem capture from the walk.
    // If either is missing, the distance stays empty and the document is unmeasured.
    if (p0.bitmap && floor != floorCaptures.end()) {
        distance = meanDistanceBetween(floor->second, *p0.bitmap);
    }
    if (!distance) {
        tallies.unmeasuredD.push_back(
            bracketed(name, "fixture-did-not-draw floor_distance=unreadable"));
        co_await setSharedTint(0, bar, executor);
        co_return;
    }
    // The cast drops the fraction for the report only, while the test below uses the full value:
    // 11.9 is printed as 11 and rejected, 12.7 is printed as 12 and accepted.
    const std::string floorText = std::to_string(std::int64_t(*distance));
    if (*distance < ownDocumentFloor) {
        tallies.unmeasuredD.push_back(
            bracketed(name, "fixture-did-not-draw floor_distance=" + floorText));
        co_await setSharedTint(0, bar, executor);
        co_return;
    }
    tallies.drewOwnDocument.push_back(bracketed(name, "floor_distance=" + floorText));
    co_await setSharedTint(100, bar, executor);
    const auto p100 = co_await captureBarOnScreen(route, bar, name + "-strength-100");
    co_await setSharedTint(0, bar, executor);
    tally(measureTintApproach(p0.bitmap, p100.bitmap, screenTarget), name, tallies.movedD,
          tallies.didNotMoveD, tallies.unmeasuredD, screenReason(p0, p100));
}

// Owns the fixture from setup to verdict. The exits differ in code: 2 when the evidence folder or
// scratch store cannot be had, 1 when the fixture source is unreadable, the bar cannot be built,
// the picker is empty or a leg fails, and 0 when all four legs pass.
platform::Task<void> driveSurfaceTintKinds(ProbeRun probe) {
    platform::assertMainThread("SurfaceTintKindsProbe.run");
    ProbeReport report(probe.output);
    const std::string tag(surfaceTintKindsTag);
    auto* executor = probe.executor;
    std::cerr << "surface tint kinds probe: one shared tint over every kind the picker offers\n";
    std::cerr.flush();
    const auto source = readPanelFixtureSource();
    if (source.unreadable) {
        report.endWith(unreadableFixtureLine(tag), 1);
        co_return;
    }
    const auto evidence = probeEvidenceFolder(
        probe.launch, std::string(surfaceTintKindsVariable) + "_DIR", "vorlane-probe-tint-kinds-");
    if (!evidence.folder) {
        report.endWith("UNMEASURED " + tag + " " + evidence.missingReason(), 2);
        co_return;
    }
    const bool allowsOnscreen = probeAllowsOnscreen(probe.launch);
    const std::shared_ptr<const platform::Screens> screens =
        std::make_shared<platform::QtScreens>();
    auto base = ProbeBarStage::program().barBase();
    // The configuration and bar state in force (the launch's own) are copied into a scratch
    // folder of the check's own.
    const fs::path scratch = base ? isolateProbeStores(true) : fs::path();
    // An empty path stands for either failure, no bar base or no scratch folder, so one check
    // covers both. It also guards the later move out of base, which is reached only when base
    // holds a value.
    if (scratch.empty()) {
        clearProbeStoreOverrides();
        report.endWith("UNMEASURED " + tag + " no scratch store could be made for the fixture", 2);
        co_return;
    }
    std::vector<WindowInfo> windows;
    // Four windows, from tint.0 titled W0 to tint.3 titled W3, give the bar something to show; the
    // same list also feeds the space.
    for (int index = 0; index < 4; ++index) {
        const std::string name = "tint." + std::to_string(index);
        windows.push_back(makeDragProbeWindow(name, "W" + std::to_string(index)));
    }
    const std::string space = "probe.space.surface-tint-kinds";
    auto bar = initForDragProbeServices(
        std::move(*base), surfaceTintScreenMetrics(*screens, allowsOnscreen),
        probeWindowsOf(windows), probeSpaceOf(space, windows),
        std::make_shared<DragProbeAppService>(), [] {}, [] {});
    if (!bar) {
        clearProbeStoreOverrides();
        report.endWith("FAIL " + tag + " the fixture bar could not be built", 1);
        co_return;
    }
    driving::startBar(*bar);
    driving::loadChrome(*bar);
    co_await refreshProbeBarUnlessDragging(bar);
    co_await probePause(*executor, firstRenderWait);
    chromeTick(*bar, true);
    driving::raisePanel(*bar);
    driving::shapePanelCorners(*bar, PanelCornerShape::square());

    const auto options = backgroundPickerOptions(*bar);
    // Used by each exit after the bar has started, and called before endWith because that ends the
    // process. The store overrides are cleared only once the bar has stopped.
    const auto stop = [&] {
        driving::stopBar(*bar);
        clearProbeStoreOverrides();
    };
    if (options.empty()) {
        stop();
        report.endWith("FAIL " + tag +
                           " the Background picker offered no option at all, so there is nothing "
                           "to walk",
                       1);
        co_return;
    }

    ScreenRoute route{executor, allowsOnscreen, probe.desktop.screenCapture, screens,
                      *evidence.folder};
    SurfaceTintTallies tallies;
    // Counts the media choice too, although the loop below skips it. With five options including
    // media, leg A can report at most 4 of 5 identical, and it does not require the two numbers to
    // match.
    tallies.optionsOffered = int(options.size());
    std::map<std::string, PixelRep> floorCaptures;
    for (const auto& option : options) {
        // The media form needs a picked file to draw, so it is left to the two documents below.
        if (option.value == BundledMaterialExtension::mediaFormChoice) {
            continue;
        }
        co_await walkKind(option.value, bar, executor, route, tallies, floorCaptures);
    }
    for (const auto& picked : pickedSurfaces()) {
        co_await pickSurface(picked, scratch, bar, executor, route, tallies, floorCaptures);
    }
    co_await setSharedTint(0, bar, executor);

    const auto verdict = surfaceTintVerdict(tallies);
    stop();
    report.endWith(verdict.line, verdict.passed ? 0 : 1);
}

} // namespace surface_tint_kinds

// Works from the tallies alone, with no bar or screen, so the same tallies give the same line. The
// details of all four legs are printed on success and on failure alike; failure adds the names of
// the failed legs in front.
SurfaceTintVerdict surfaceTintVerdict(const SurfaceTintTallies& t) {
    using namespace surface_tint_kinds;
    std::vector<std::string> details;
    std::vector<std::string> failed;
    const auto leg = [&](std::string_view name, const std::string& detail, bool passed) {
        details.push_back(std::string(name) + ": " + detail);
        if (!passed) {
            failed.emplace_back(name);
        }
    };
    std::string a = "self route, " + std::to_string(t.identicalCount) + " of " +
                    std::to_string(t.optionsOffered) + " options byte-identical at zero, " +
                    "unmeasured=[" + spaced(t.unmeasuredA) + "]";
    if (!t.differedA.empty()) {
        a += " differed=[" + joinedTexts(t.differedA, ",") + "]";
    }
    // Passes when nothing differed and at least one option was identical. Unmeasured options do
    // not fail the leg by themselves, but if every option is unmeasured the count is 0 and it
    // fails.
    leg(legA, a, t.differedA.empty() && t.identicalCount > 0);
    // Shared wording for legs B and C, where the list of what did not move appears only when it
    // has entries. Leg D builds its own text because it also names the documents that were seen
    // drawn.
    const auto moving = [](std::string_view route, const std::vector<std::string>& moved,
                           const std::vector<std::string>& unmeasured,
                           const std::vector<std::string>& didNotMove) {
        std::string detail = std::string(route) + " route, moved=[" + spaced(moved) + "] " +
                             "unmeasured=[" + spaced(unmeasured) + "]";
        if (!didNotMove.empty()) {
            detail += " did_not_move=[" + spaced(didNotMove) + "]";
        }
        return detail;
    };
    leg(legB, moving("self", t.movedB, t.unmeasuredB, t.didNotMoveB),
        t.didNotMoveB.empty() && !t.movedB.empty());
    // The same rule serves legs B, C and D: three moved and two unmeasured pass, one that did not
    // move fails whatever the others did, and nothing moved at all fails too.
    leg(legC, moving("screen", t.movedC, t.unmeasuredC, t.didNotMoveC),
        t.didNotMoveC.empty() && !t.movedC.empty());
    std::string d = "screen route, moved=[" + spaced(t.movedD) + "] " + "drew_its_own_document=[" +
                    spaced(t.drewOwnDocument) + "] " + "unmeasured=[" + spaced(t.unmeasuredD) + "]";
    if (!t.didNotMoveD.empty()) {
        d += " did_not_move=[" + spaced(t.didNotMoveD) + "]";
    }
    leg(legD, d, t.didNotMoveD.empty() && !t.movedD.empty());
    const std::string tag(surfaceTintKindsTag);
    if (!failed.empty()) {
        return {"FAIL " + tag + " failed: " + joinedTexts(failed, ", ") + ". " +
                    joinedTexts(details, "; "),
                false};
    }
    return {"OK " + tag + " one shared tint draws over every kind the picker offers. " +
                joinedTexts(details, "; "),
            true};
}

// Returns at once while the detached task goes on. The task function takes the run by value, so it
// does not depend on the caller's object.
void runSurfaceTintKindsProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &surface_tint_kinds::driveSurfaceTintKinds, run).detach();
}

} // namespace vorlane::probes
