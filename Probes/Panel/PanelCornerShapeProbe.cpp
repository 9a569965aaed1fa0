// The panel corner shape probe: four corner applies over a fixture bar and the verdict.
#include "Probes/Panel/PanelCornerShapeProbe.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Surface/PanelCornerShape.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Kit/PanelPixelCapture.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Panel/PanelProbeFixture.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"

#include <chrono>
#include <cstdio>
#include <iostream>

namespace vorlane::probes {

namespace PanelCornerShapeProbe {

// Leg C holds both the stored set and the clip's mask against this number, and leg E holds the
// stored set against it again.
std::int64_t expectedCorners(PhysicalEdge edge) {
    return resolved(PanelCornerSet::startOuter | PanelCornerSet::endOuter, edge).rawValue;
}

std::string edgeName(PhysicalEdge edge) {
    switch (edge) {
    case PhysicalEdge::left:
        return "left";
    case PhysicalEdge::right:
        return "right";
    case PhysicalEdge::top:
        return "top";
    case PhysicalEdge::bottom:
        return "bottom";
    }
    // Reached only by a value outside the four enumerators. The switch has no default, which lets
    // a compiler warn when an enumerator is added without a name here.
    return "bottom";
}

std::string cornerText(std::int64_t corners) {
    return corners == PhysicalCornerSet::all.rawValue ? std::string("all")
                                                      : std::to_string(corners);
}

// Only the first failing leg gives the reason: with B and D both false the line names leg B alone.
// The bracket carries all the observations whatever the outcome, so the readings of the other legs
// can still be found there.
Verdict verdict(const Legs& legs, const std::vector<std::string>& observations) {
    const std::string tag(panelCornerShapeTag);
    const std::string bracket = "[" + joinedTexts(observations, " | ") + "]";
    if (legs.a && legs.b && legs.c && legs.d && legs.e) {
        return {"OK " + tag + " the stored corner set and curve both reach the live panel's own " +
                    "clip " + bracket,
                0};
    }
    std::string reason;
    if (!legs.a) {
        reason = "leg A: a configuration with no corner choice did not apply the shipped shape";
    } else if (!legs.b) {
        reason = "leg B: the stored curve did not reach the live layer";
    } else if (!legs.c) {
        reason = "leg C: the stored corner set did not reach the live layer's mask";
    } else if (!legs.d) {
        // No test is needed here: with A to D passed and the OK case already returned, only E can
        // have failed.
        reason = "leg D: a rounded panel is not clipping its contents to its own shape";
    } else {
        reason = "leg E: returning the curve disturbed the corner set";
    }
    return {"FAIL " + tag + " " + reason + " " + bracket, 1};
}

} // namespace PanelCornerShapeProbe

namespace {

using namespace std::chrono_literals;

constexpr std::string_view cornerScratchName = "corner-shape";
// A settings write stores and applies at once; the refresh its apply asks for runs in a task of
// its own, so each leg reads the panel after this pause.
constexpr platform::Duration cornerSettle = 250ms;

std::string radiusText(double radius) {
    // snprintf never writes past the buffer and cuts off longer text. A radius of 12 reads
    // "12.00".
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", radius);
    return text;
}

std::string curveText(PanelCornerCurve curve) {
    return curve == PanelCornerCurve::continuous ? "continuous" : "circular";
}

// What the legs share. The bar and the evidence folder are filled in by driveCornerShape after
// construction, and write, applyChrome and snapshot dereference the bar, so they may be called
// only once it is known to exist.
struct CornerRun {
    explicit CornerRun(ProbeRun launch) : probe(std::move(launch)), report(probe.output) {}

    // Must stay declared before the report: members are initialized in declaration order, and the
    // report is built from this member's output after the constructor's argument has been moved
    // from.
    ProbeRun probe;
    ProbeReport report;
    std::shared_ptr<BarController> bar;
    std::filesystem::path evidence;

    void write(const std::string& key, std::string_view value) {
        driving::writeSetting(*bar, builtin::chrome, key, std::string(value));
    }
    // This coroutine reaches the executor through the object, which must outlive the pause. Each
    // caller awaits it at once while holding the shared state.
    platform::Task<void> settle() { co_await probePause(*probe.executor, cornerSettle); }
    // The chrome applied as a corner setting's change applies it, for the reading before any
    // write.
    void applyChrome() { driving::applyChromeChange(*bar, builtin::chrome, "corner-curve"); }
    // Pictures are evidence only. One that cannot be made or written is left out without a report
    // line and changes no leg.
    void snapshot(std::string_view name) {
        const auto png = ownPixelsPNG(*bar);
        if (!png) {
            return;
        }
        if (const auto written = writeProbeEvidence(evidence, std::string(name) + ".png", *png)) {
            report.fact("EVIDENCE " + written->string());
        }
    }
};

platform::Task<void> driveCornerShape(ProbeRun launch) {
    using namespace PanelCornerShapeProbe;
    platform::assertMainThread("PanelCornerShapeProbe.run");
    // The shared pointer lives in the coroutine's frame and keeps the state alive over every
    // pause, which is what keeps the raw pointer and the references taken from it valid.
    auto state = std::make_shared<CornerRun>(std::move(launch));
    CornerRun* run = state.get();
    auto& report = run->report;
    const std::string tag(panelCornerShapeTag);

    const auto folder = probeEvidenceFolder(run->probe.launch, panelCornerShapeDirVariable,
                                            "vorlane-probe-corner-shape-evidence-");
    if (!folder.folder) {
        report.finishUnmeasured(tag, folder.missingReason());
        co_return;
    }
    run->evidence = *folder.folder;
    const auto source = readPanelFixtureSource();
    if (source.unreadable) {
        report.endWith(unreadableFixtureLine(tag), 1);
        co_return;
    }
    std::cerr << "panel corner shape probe: driving four applies against a live controller"
              << (source.bytes ? ""
                               : " (no stored configuration: the fixture starts on the "
                                 "defaults)")
              << std::endl;
    const auto fixture = startPanelFixtureBar(cornerScratchName, source);
    run->bar = fixture.bar;
    if (fixture.refused) {
        report.finishUnmeasured(tag, "no private scratch folder could be made");
        co_return;
    }
    if (!run->bar) {
        report.endWith("FAIL " + tag + " the fixture bar could not be built", 1);
        co_return;
    }
    const auto& bar = *run->bar;
    // From here on an exit has a bar to stop, and it is stopped before the closing line. The exits
    // above report directly because no bar was built.
    const auto finish = [run](const std::string& line, int status) {
        stopPanelFixtureBar(run->bar);
        run->report.endWith(line, status);
    };
    co_await run->settle();

    run->applyChrome();
    // This first reading shows that there is a panel and gives its edge. No leg is judged from it.
    auto corners = inspection::panelCorners(bar);
    if (!corners) {
        finish("FAIL " + tag + " the fixture bar has no panel to read corners from", 1);
        co_return;
    }
    const PhysicalEdge edge = corners->edge;
    std::vector<std::string> observations{"edge=" + edgeName(edge)};

    // The shipped shape: every corner round, the circular curve.
    for (const auto key :
         {"corner-start-outer", "corner-end-outer", "corner-start-inner", "corner-end-inner"}) {
        // The fixture starts from a copy of the stored configuration, which may hold other corner
        // choices, so all five settings are written out and leg A starts from a known shape. One
        // pause then covers the five writes.
        run->write(key, "round");
    }
    run->write("corner-curve", "circular");
    co_await run->settle();
    Legs legs;
    corners = inspection::panelCorners(bar);
    // A missing reading is replaced by a default shape so that the observation can still be
    // printed. Legs A, B, C and E test the reading itself first, so the default cannot pass them.
    const auto a = corners ? corners->stored : PanelCornerShape{};
    observations.push_back("A radius=" + radiusText(a.radius) + " corners=" +
                           cornerText(a.corners.rawValue) + " curve=" + curveText(a.curve));
    run->snapshot("corner-shape-a-shipped");
    // The radius is printed but not judged. Only the curve and the full corner set decide this
    // leg.
    legs.a =
        corners && a.curve == PanelCornerCurve::circular && a.corners == PhysicalCornerSet::all;

    // The continuous curve reaches the clip container.
    run->write("corner-curve", "continuous");
    co_await run->settle();
    corners = inspection::panelCorners(bar);
    const auto b = corners ? corners->stored : PanelCornerShape{};
    const bool clipContinuous = corners && corners->clip && corners->clip->continuous;
    // Both ends have to agree: the stored shape and the clip container must each show the
    // continuous curve. The corner set must still be full, so a curve change that dropped a corner
    // fails here.
    legs.b = corners && b.curve == PanelCornerCurve::continuous && clipContinuous &&
             b.corners == PhysicalCornerSet::all;
    observations.push_back(
        "B curve=" + curveText(b.curve) + " radius=" + radiusText(b.radius) + " clipCurve=" +
        (corners && corners->clip ? std::string(clipContinuous ? "continuous" : "circular")
                                  : std::string("none")));
    run->snapshot("corner-shape-b-continuous");

    // Two corners against the screen edge squared.
    run->write("corner-start-inner", "square");
    run->write("corner-end-inner", "square");
    co_await run->settle();
    const std::int64_t expected = expectedCorners(edge);
    corners = inspection::panelCorners(bar);
    const auto c = corners ? corners->stored : PanelCornerShape{};
    const auto clip = corners ? corners->clip : std::nullopt;
    // The stored set and the clip's mask are each compared with the expected number, so a choice
    // that is stored but never reaches the clip fails. The mask is widened first so that both
    // sides have the same type.
    legs.c = corners && c.corners.rawValue == expected && clip &&
             std::int64_t(clip->maskedCorners) == expected;
    observations.push_back("C corners=" + std::to_string(c.corners.rawValue) +
                           " expected=" + std::to_string(expected) + " mask=" +
                           (clip ? std::to_string(clip->maskedCorners) : std::string("none")));
    run->snapshot("corner-shape-c-two-corners-squared");
    const bool clips = clip && clip->masksToBounds;
    // Judged on the reading taken for leg C, with no apply of its own. A radius of 12 needs a clip
    // that masks to its bounds, while a radius of 0 passes without one because there is no
    // rounding to clip to.
    legs.d = clips || c.radius <= 0;
    observations.push_back(std::string("D clips=") + truthText(clips));

    // The curve returned leaves the corner set as it was.
    run->write("corner-curve", "circular");
    co_await run->settle();
    corners = inspection::panelCorners(bar);
    const auto e = corners ? corners->stored : PanelCornerShape{};
    observations.push_back("E curve=" + curveText(e.curve) +
                           " corners=" + std::to_string(e.corners.rawValue));
    // The expected number is still the one from leg C, so the two squared corners must survive the
    // curve's return. Only the stored shape is judged here, not the clip.
    legs.e = corners && e.curve == PanelCornerCurve::circular && e.corners.rawValue == expected;

    // The criteria are reported together after the last apply, so a failed leg neither stops the
    // later ones nor hides their results.
    report.criterion("leg-a-the-shipped-shape-is-applied", legs.a);
    report.criterion("leg-b-the-continuous-curve-reaches-the-clip", legs.b);
    report.criterion("leg-c-the-corner-set-reaches-the-clip-mask", legs.c);
    report.criterion("leg-d-a-rounded-panel-clips-its-contents", legs.d);
    report.criterion("leg-e-returning-the-curve-keeps-the-corner-set", legs.e);
    const auto outcome = verdict(legs, observations);
    finish(outcome.line, outcome.status);
}

} // namespace

// The task takes the run by value and is detached, so this call does not wait for the legs to
// finish.
void runPanelCornerShapeProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &driveCornerShape, run).detach();
}

} // namespace vorlane::probes
