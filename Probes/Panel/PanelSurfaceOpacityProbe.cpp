// The panel surface opacity probe: the fixture bar, legs A to P in their order, and the verdict.
#include "Probes/Panel/PanelSurfaceOpacityProbe.h"

#include "Engine/Surface/PanelCornerShape.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Text/NumberText.h"
#include "Platform/UI/Appearance.h"
#include "Platform/UI/Bitmap.h"
#include "Platform/UI/PngEncoding.h"
#include "Platform/UI/WindowSystemPointer.h"
#include "Probes/CanvasContainment/WaveShaderInstaller.h"
#include "Probes/Kit/BackgroundPickerOptions.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/PanelPixelCapture.h"
#include "Probes/Kit/PanelPixelMeasures.h"
#include "Probes/Kit/PanelSurfaceActions.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Panel/PanelProbeFixture.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarLife.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/ChromeActs.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <system_error>

namespace vorlane::probes {

namespace PanelSurfaceOpacity {

std::string_view failureText(char leg) {
    static const std::map<char, std::string_view> texts{
        {'A', "leg A: an option stopped the bar blending while something still showed through its "
              "surface"},
        {'B', "leg B: a surface drawing below full alpha did not put the blend back"},
        {'C', "leg C: a shape cutting a corner out of the panel let the panel go opaque"},
        {'D', "leg D: a live surface swap did not take the decision again"},
        {'E', "leg E: a conceal and reveal moved what the bar draws or what it blends"},
        {'F', "leg F: a run of chrome ticks rebuilt the surface"},
        {'G', "leg G: some surface choice drew no bar at all"},
        {'H', "leg H: the shared opacity control did not restore the blend, or the floor was not "
              "distinguishable from no surface, or it rebuilt the surface"},
        {'I', "leg I: a material the technique can measure was not distinguishable from no "
              "material at the shared control's minimum, or none could be measured at all"},
        {'J', "leg J: a tint strength sweep did not move the surface's pixels monotonically toward "
              "the chosen colour"},
        {'K', "leg K: the panel's opacity claim moved where a tint must not move it"},
        {'L', "leg L: the reader's answered cases moved, or an answered case did not carry the "
              "tint"},
        {'M', "leg M: the no-material floor was not distinguishable at full tint, or a tint-only "
              "write disturbed the pinned material"},
        {'N', "leg N: a run of tint-strength chrome ticks rebuilt the surface"},
        {'O', "leg O: the no-surface kind was not offered, did not stop the panel's opacity "
              "claim, answered background pixels instead of nil, moved what sits above the "
              "surface, or rebuilt across a run of chrome ticks"},
        {'P', "leg P: the person's own media was not offered, no canvas installed through the "
              "real pick path, background pixels were answered instead of nil, or the surface "
              "rebuilt across a run of chrome ticks"},
    };
    const auto found = texts.find(leg);
    return found == texts.end() ? std::string_view("an unknown leg failed") : found->second;
}

bool monotonicToward(const std::vector<double>& distances) {
    if (distances.size() < 2) {
        return false;
    }
    for (std::size_t index = 1; index < distances.size(); ++index) {
        if (distances[index] > distances[index - 1] + 0.01) {
            return false;
        }
    }
    return true;
}

Verdict verdictOf(const std::vector<LegOutcome>& legs, bool modal,
                  const std::vector<std::string>& details) {
    const std::string tag(panelSurfaceOpacityTag);
    std::string joined;
    for (const auto& detail : details) {
        joined += (joined.empty() ? "" : " | ") + detail;
    }
    const std::string notes = "[" + joined + "]";
    for (const auto& leg : legs) {
        if (!leg.passed && !leg.unmeasured) {
            return {"FAIL " + tag + " " + std::string(failureText(leg.leg)) + " " + notes, 1};
        }
    }
    if (modal) {
        return {"FAIL " + tag + " a blocking alert stood on the path " + notes, 1};
    }
    std::string unmeasured;
    for (const auto& leg : legs) {
        if (leg.unmeasured) {
            unmeasured += (unmeasured.empty() ? "" : ",") + std::string(1, leg.leg) + "(" +
                          *leg.unmeasured + ")";
        }
    }
    return {"OK " + tag +
                " no surface stops the bar blending while anything reaches the eye through it, "
                "every cut corner keeps the blend, and a swap takes the decision again " +
                (unmeasured.empty() ? std::string() : "unmeasured=" + unmeasured + " ") + notes,
            0};
}

} // namespace PanelSurfaceOpacity

// Named, not anonymous: the probe files of a folder are compiled together.
namespace surface_opacity_run {

namespace fs = std::filesystem;
using namespace PanelSurfaceOpacity;
using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

constexpr platform::Duration settleWait = 250ms;
constexpr std::string_view spaceID = "probe.space.surface-opacity.one";
constexpr std::string_view unrecognisedValue = "probe.material.no.such.key";
constexpr std::string_view noSurfaceValue = "no-surface";
constexpr std::string_view mediaValue = "media";
// The materials the floor leg measures, in the picker's order when offered.
constexpr std::array<std::string_view, 3> floorMaterials{"liquidGlass", "frosted", "solid-system"};
// The probe tint and the colour a pinned material carries.
const CodableColor probeTint{0.05, 0.15, 0.95, 1.0};
const CodableColor pinnedColour{0.55, 0.35, 0.85, 1.0};
constexpr double thresholdFraction = 0.2;
constexpr double tintTolerance = 2.0;

std::string b(bool value) {
    return value ? "true" : "false";
}

std::string countText(const std::optional<std::int64_t>& count) {
    return count ? std::to_string(*count) : std::string("unknown");
}

std::string fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string joined(const std::vector<std::string>& texts, std::string_view separator) {
    std::string out;
    for (const auto& text : texts) {
        out += (out.empty() ? "" : std::string(separator)) + text;
    }
    return out;
}

// The panel's own drawing, as the measures read it and as its evidence file holds it.
struct Snapshot {
    std::optional<PixelRep> rep;
    std::optional<Bytes> png;
};

struct NamedShape {
    std::string name;
    PanelCornerShape shape;
};
std::vector<NamedShape> cornerShapes() {
    std::vector<NamedShape> shapes{{"square", PanelCornerShape::square()}};
    const PhysicalCornerSet two = PhysicalCornerSet::minXMaxY | PhysicalCornerSet::maxXMaxY;
    for (const auto curve : {PanelCornerCurve::circular, PanelCornerCurve::continuous}) {
        const std::string suffix = toString(curve);
        shapes.push_back({"all-" + suffix, {18.0, PhysicalCornerSet::all, curve}});
        shapes.push_back({"one-" + suffix, {18.0, PhysicalCornerSet::minXMinY, curve}});
        shapes.push_back({"two-" + suffix, {18.0, two, curve}});
    }
    shapes.push_back({"zero-radius", {0.0, PhysicalCornerSet::all, PanelCornerCurve::circular}});
    return shapes;
}

// Everything the run keeps from the fixture to the verdict.
struct OpacityRun {
    explicit OpacityRun(ProbeRun launch) : probe(std::move(launch)), report(probe.output) {}

    ProbeRun probe;
    ProbeReport report;
    platform::Executor* executor = nullptr;
    std::shared_ptr<BarController> bar;
    std::weak_ptr<BarController> weak;
    fs::path evidence;
    std::vector<std::string> options;
    // The options after which the panel did not blend (leg A), and the first of them (else the
    // first option), which later legs put back between them.
    std::vector<std::string> stopped;
    std::string stopper;
    // Every background surface the panel was seen wearing, held so no two can share an address.
    std::set<inspection::ViewInstance> seen;
    std::vector<std::string> details;
    std::vector<LegOutcome> legs;

    bool blends() const { return inspection::panelBlendsWithWhatIsBehind(*bar).value_or(false); }
    std::optional<std::int64_t> translucency() const {
        const auto pixels = inspection::panelBackgroundPixelsUnderContent(*bar);
        return pixels ? translucentPixelCount(PixelRep::fromBitmap(*pixels)) : std::nullopt;
    }
    // What the surface itself lets through, read before the window's decision lays anything
    // beneath it: the reader above lays black under an opaque window, so it shows nothing
    // behind whatever the decision, and could never see a surface stopped while it lets through.
    std::optional<std::int64_t> surfaceTranslucency() const {
        const auto pixels = inspection::panelSurfaceOwnPixels(*bar);
        return pixels ? translucentPixelCount(PixelRep::fromBitmap(*pixels)) : std::nullopt;
    }
    std::optional<PixelRep> backgroundAnswer() const {
        const auto pixels = inspection::panelBackgroundPixelsUnderContent(*bar);
        return pixels ? std::optional(PixelRep::fromBitmap(*pixels)) : std::nullopt;
    }
    std::optional<PixelRep> backgroundAnswerOverFrame() const {
        const auto frame = inspection::panelFrame(*bar).value_or(platform::Rect{});
        const auto pixels = inspection::panelBackgroundPixelsIn(*bar, frame);
        return pixels ? std::optional(PixelRep::fromBitmap(*pixels)) : std::nullopt;
    }
    Snapshot snapshot() const {
        const auto picture = inspection::panelPicture(*bar);
        if (!picture) {
            return {};
        }
        return {PixelRep::fromBitmap(*picture), platform::pngBytes(*picture)};
    }
    bool drawsShadow() const {
        const auto shadow = inspection::panelShadow(*bar);
        return shadow && shadow->draws;
    }
    bool hasSurface() const { return inspection::backgroundSurfaceInstance(*bar) != nullptr; }
    void record() {
        if (auto surface = inspection::backgroundSurfaceInstance(*bar)) {
            seen.insert(std::move(surface));
        }
    }
    void square() const { driving::shapePanelCorners(*bar, PanelCornerShape::square()); }
    void evidenceOf(const std::string& name, const std::optional<Bytes>& png) {
        if (!png) {
            return;
        }
        if (const auto written = writeProbeEvidence(evidence, name + ".png", *png)) {
            report.fact("PANEL-SURFACE-OPACITY image=" + written->string());
        }
    }
    void evidenceNow(const std::string& name) { evidenceOf(name, snapshot().png); }
    bool offers(std::string_view value) const {
        return std::ranges::find(options, std::string(value)) != options.end();
    }
    void leg(char name, bool passed, std::string detail,
             std::optional<std::string> unmeasured = std::nullopt) {
        legs.push_back({name, passed, std::move(unmeasured)});
        details.push_back(std::move(detail));
    }
};

// The shared actions, each awaited with the run's own values.
platform::Task<void> material(OpacityRun* run, std::string value) {
    co_await applyMaterialValue(value, run->weak, run->executor);
}
platform::Task<void> opacity(OpacityRun* run, int percent) {
    co_await applyOpacityPercent(percent, run->weak, run->executor);
}
platform::Task<void> tint(OpacityRun* run, int strength) {
    co_await applyTint(probeTint, strength, run->weak, run->executor);
}

// Leg A: every option blends while anything shows through. Also counts the options that drew
// nothing, which leg G reads.
platform::Task<int> legA(OpacityRun* run) {
    int measured = 0;
    int stoppedWhileShowing = 0;
    int blendedShowingNothing = 0;
    int drewNothing = 0;
    std::vector<std::string>& stopped = run->stopped;
    std::vector<std::string> entries;
    for (const auto& value : run->options) {
        co_await material(run, value);
        run->record();
        const bool blends = run->blends();
        const auto count = run->translucency();
        const auto own = run->surfaceTranslucency();
        if (!blends) {
            stopped.push_back(value);
        }
        const auto shot = run->snapshot();
        if (!run->hasSurface() && !shot.png) {
            ++drewNothing;
        }
        if (count) {
            ++measured;
            stoppedWhileShowing += !blends && own && *own >= 1 ? 1 : 0;
            blendedShowingNothing += blends && *count == 0 ? 1 : 0;
        }
        entries.push_back(value + "[blends=" + b(blends) + " shows_through=" + countText(count) +
                          " lets_through=" + countText(own) + "]");
        run->evidenceOf("opacity-option-" + value, shot.png);
    }
    run->stopper = stopped.empty() ? run->options.front() : stopped.front();
    run->leg('A', measured >= 1 && stoppedWhileShowing == 0,
             "A options=" + std::to_string(run->options.size()) +
                 " measured=" + std::to_string(measured) +
                 " stopped_while_showing=" + std::to_string(stoppedWhileShowing) +
                 " blended_showing_nothing=" + std::to_string(blendedShowingNothing) +
                 " stopped=[" + joined(stopped, ",") + "] " + joined(entries, " "));
    co_return drewNothing;
}

// Leg B: a self-drawn fill lowered below full alpha puts the blend back, restored it stops it
// again; a picture surface blends. The panel takes its decision anew as the same surface is
// installed again, never through the material's update (which would draw the fill afresh).
platform::Task<void> legB(OpacityRun* run) {
    int checked = 0;
    int agreed = 0;
    int held = 0;
    int restored = 0;
    std::vector<std::string> entries;
    for (const auto& value : run->options) {
        co_await material(run, value);
        const auto kind = inspection::installedSurfaceKind(*run->bar);
        if (!kind || !kind->selfDrawnView || !kind->fill || kind->fill->alpha < 1.0) {
            continue;
        }
        ++checked;
        const platform::SRGBColor kept = *kind->fill;
        platform::SRGBColor lowered = kept;
        lowered.alpha = 0.5;
        driving::refillInstalledSurface(*run->bar, lowered);
        const auto now = inspection::installedSurfaceKind(*run->bar);
        double alpha = 0.0;
        const bool blends = run->blends();
        if (now && now->selfDrawnView && now->fill) {
            alpha = now->fill->alpha;
            agreed += (alpha < 1.0) == blends ? 1 : 0;
            held += alpha < 1.0 ? 1 : 0;
        } else {
            agreed += blends ? 1 : 0;
            ++held;
        }
        entries.push_back(value + "[alpha=" + platform::formatDouble(alpha) +
                          " blends=" + b(blends) + "]");
        driving::refillInstalledSurface(*run->bar, kept);
        restored += run->blends() ? 0 : 1;
        run->record();
    }
    (void)driving::wearSelfDrawnSurface(*run->bar, std::nullopt, std::string("square.fill"));
    const bool pictureBlends = run->blends();
    run->leg('B',
             checked >= 1 && agreed == checked && held >= 1 && restored == checked && pictureBlends,
             "B alpha_checked=" + std::to_string(checked) + " agreed=" + std::to_string(agreed) +
                 " held=" + std::to_string(held) + " restored=" + std::to_string(restored) +
                 " picture_blends=" + b(pictureBlends) + " " + joined(entries, " "));
    co_await material(run, run->stopper);
}

// Leg C: every shape that cuts a corner keeps the blend (the stopper applied).
void legC(OpacityRun* run) {
    int cutCornerStopped = 0;
    std::vector<std::string> entries;
    const auto shapes = cornerShapes();
    for (const auto& [name, shape] : shapes) {
        driving::shapePanelCorners(*run->bar, shape);
        const bool blends = run->blends();
        if (shape.radius > 0.0 && !shape.corners.isEmpty() && !blends) {
            ++cutCornerStopped;
        }
        entries.push_back(name + "=" + (blends ? "blends" : "opaque"));
        run->evidenceNow("opacity-shape-" + name);
    }
    run->square();
    run->leg('C', cutCornerStopped == 0,
             "C shapes=" + std::to_string(shapes.size()) + " cut_corner_stopped=" +
                 std::to_string(cutCornerStopped) + " [" + joined(entries, " ") + "]");
}

// Leg D: a live swap between the stopper and the first blending option decides again each time.
platform::Task<void> legD(OpacityRun* run) {
    std::optional<std::string> blender;
    for (const auto& value : run->options) {
        if (std::ranges::find(run->stopped, value) == run->stopped.end()) {
            blender = value;
            break;
        }
    }
    std::vector<std::string> seen;
    if (blender) {
        co_await material(run, run->stopper);
        seen.push_back("opaque=" + b(run->blends()));
        co_await material(run, *blender);
        seen.push_back("swapped=" + b(run->blends()));
        co_await material(run, run->stopper);
        seen.push_back("back=" + b(run->blends()));
    }
    const std::vector<std::string> expected{"opaque=false", "swapped=true", "back=false"};
    run->leg('D', seen == expected, "D swap[" + joined(seen, " ") + "]");
    co_await material(run, run->stopper);
}

// Leg E: concealing and revealing by each path changes neither the picture, the blend nor the
// shadow (the stopper applied).
void legE(OpacityRun* run) {
    const bool blendsBefore = run->blends();
    const bool shadowBefore = run->drawsShadow();
    const auto before = run->snapshot().png;
    run->evidenceOf("opacity-before-conceal", before);
    bool everyAfter = true;
    std::vector<std::string> entries;
    const std::array<driving::PanelConcealPath, 3> paths{driving::PanelConcealPath::withdrawn,
                                                         driving::PanelConcealPath::alphaHidden,
                                                         driving::PanelConcealPath::slidOffEdge};
    for (std::size_t index = 0; index < paths.size(); ++index) {
        driving::concealPanel(*run->bar, paths[index]);
        const bool concealedBlends = run->blends();
        driving::revealPanel(*run->bar, paths[index]);
        const bool after = run->blends() == blendsBefore && run->snapshot().png == before &&
                           run->drawsShadow() == shadowBefore;
        everyAfter = everyAfter && after;
        entries.push_back("path" + std::to_string(index) +
                          "[concealed_blends=" + b(concealedBlends) + " after=" + b(after) + "]");
        run->record();
    }
    run->leg('E', everyAfter,
             "E blends_before=" + b(blendsBefore) + " shadow=" + b(shadowBefore) + " " +
                 joined(entries, " "));
}

// Leg F: twelve chrome ticks, each installing the material again, rebuild nothing.
void legF(OpacityRun* run) {
    const std::size_t before = run->seen.size();
    for (int tick = 0; tick < 12; ++tick) {
        chromeTick(*run->bar, true);
        run->record();
    }
    const std::size_t after = run->seen.size();
    run->leg('F', before == after,
             "F surfaces_before_drag=" + std::to_string(before) +
                 " after=" + std::to_string(after));
}

// Leg G: an unrecognised value and a bare panel still draw a bar, and the bare panel does not
// claim to blend.
platform::Task<void> legG(OpacityRun* run, int drewNothing) {
    const std::string unrecognised(unrecognisedValue);
    co_await material(run, unrecognised);
    const auto unrecognisedShot = run->snapshot().png;
    run->evidenceOf("opacity-unrecognised", unrecognisedShot);
    clearBarMaterial(*run->bar);
    const auto bareShot = run->snapshot().png;
    const bool bareBlends = run->blends();
    run->evidenceOf("opacity-no-surface", bareShot);
    run->leg('G', unrecognisedShot && bareShot && drewNothing == 0 && !bareBlends,
             "G unrecognised_drew=" + b(unrecognisedShot.has_value()) + " bare_panel_drew=" +
                 b(bareShot.has_value()) + " bare_panel_blends=" + b(bareBlends) +
                 " options_drew_nothing=" + std::to_string(drewNothing));
    co_await material(run, run->stopper);
}

struct Distinction {
    std::optional<std::int64_t> count;
    std::optional<std::int64_t> total;
    bool distinguishable = false;
};
Distinction distinction(const std::optional<PixelRep>& floor, const std::optional<PixelRep>& bare) {
    Distinction result;
    if (!floor) {
        return result;
    }
    result.total = pixelCount(*floor);
    if (!bare) {
        return result;
    }
    result.count = distinguishablePixelCount(*floor, *bare);
    result.distinguishable = result.count && *result.total >= 1 &&
                             double(*result.count) / double(*result.total) >= thresholdFraction;
    return result;
}

std::string distinctionText(const Distinction& of) {
    return "distinguishable_px=" + countText(of.count) + "/" + countText(of.total);
}

// Leg H: half opacity blends and answers no background pixels, full opacity stops it, a red
// floor at the control's minimum still differs from no surface, and an opacity run rebuilds
// nothing.
platform::Task<void> legH(OpacityRun* run) {
    co_await opacity(run, 50);
    const bool halfBlends = run->blends();
    const auto halfCount = run->translucency();
    run->evidenceNow("opacity-control-half");
    co_await opacity(run, 100);
    const bool restoredBlends = run->blends();
    (void)driving::wearSelfDrawnSurface(*run->bar, platform::SRGBColor{1.0, 0.0, 0.0, 1.0},
                                        std::nullopt);
    driving::setPanelSurfaceOpacity(*run->bar, 0.1);
    const bool floorBlends = run->blends();
    const auto floor = run->snapshot();
    run->evidenceOf("opacity-control-floor", floor.png);
    clearBarMaterial(*run->bar);
    const auto bare = run->snapshot();
    run->evidenceOf("opacity-control-no-material", bare.png);
    const auto distinct = distinction(floor.rep, bare.rep);
    co_await material(run, run->stopper);
    co_await opacity(run, 100);
    run->record();
    const std::size_t before = run->seen.size();
    static constexpr std::array<int, 6> opacityRun{90, 70, 50, 30, 10, 100};
    for (const int percent : opacityRun) {
        co_await opacity(run, percent);
        run->record();
    }
    const bool noRebuild = run->seen.size() == before;
    run->leg('H',
             halfBlends && !halfCount && !restoredBlends && floorBlends &&
                 distinct.distinguishable && noRebuild,
             "H option=" + run->stopper + " half_blends=" + b(halfBlends) + " half_shows_through=" +
                 countText(halfCount) + " restored_blends=" + b(restoredBlends) +
                 " floor_percent=10 floor_blends=" + b(floorBlends) + " " +
                 distinctionText(distinct) + " threshold_delta=10 threshold_fraction=0.2" +
                 " floor_distinguishable=" + b(distinct.distinguishable) +
                 " no_rebuild=" + b(noRebuild));
}

// Leg I: each offered material at the control's floor against no material. The drawing shows
// only what the bar draws over the window colour, so a material it cannot see is listed and not
// counted: one that shows what lies behind the window (left out of the drawing by design), or
// one whose fill is the drawing's own ground. Every counted material must differ from no
// material; none offered fails; where every one offered is of those the drawing cannot see, the
// leg is unmeasured.
platform::Task<void> legI(OpacityRun* run) {
    std::vector<std::string> materials;
    for (const auto& value : run->options) {
        if (std::ranges::find(floorMaterials, value) != floorMaterials.end()) {
            materials.push_back(value);
        }
    }
    int measured = 0;
    int distinguishable = 0;
    std::vector<std::string> entries;
    const auto ground =
        platform::SystemAppearance::shared().color(platform::SystemColor::windowBackground);
    for (const auto& value : materials) {
        co_await material(run, value);
        const auto kind = inspection::installedSurfaceKind(*run->bar);
        std::optional<std::string> unseen;
        if (kind && kind->showsWhatIsBehind) {
            unseen = "shows what lies behind the window, which the drawing leaves out";
        } else if (kind && kind->fill && *kind->fill == ground) {
            unseen = "fill aliases panelPixelsRep's own no-material backdrop by construction";
        }
        if (unseen) {
            clearBarMaterial(*run->bar);
            entries.push_back(value + "[unmeasured=" + *unseen + "]");
            continue;
        }
        ++measured;
        co_await opacity(run, 10);
        const auto floor = run->snapshot();
        run->evidenceOf("opacity-material-" + value + "-floor", floor.png);
        clearBarMaterial(*run->bar);
        const auto bare = run->snapshot();
        run->evidenceOf("opacity-material-" + value + "-no-material", bare.png);
        const auto distinct = distinction(floor.rep, bare.rep);
        distinguishable += distinct.distinguishable ? 1 : 0;
        entries.push_back(value + "[floor_rgb=" + centrePixelText(floor.rep) + " no_material_rgb=" +
                          centrePixelText(bare.rep) + " " + distinctionText(distinct) +
                          " distinguishable=" + b(distinct.distinguishable) + "]");
    }
    co_await opacity(run, 100);
    const std::string detail = "I floor_percent=10 materials=[" + joined(materials, ",") +
                               "] measured=" + std::to_string(measured) +
                               " distinguishable=" + std::to_string(distinguishable) + " " +
                               joined(entries, " ");
    if (!materials.empty() && measured == 0) {
        run->leg('I', false, detail,
                 std::string("no offered material is measurable by this technique on this "
                             "platform"));
        co_return;
    }
    run->leg('I', measured >= 1 && distinguishable == measured, detail);
}

// Leg J: on each self-drawn surface, tint strength 0 to 100 moves the background pixels steadily
// toward the tint, and at full strength they are what the panel draws for a fill of that colour.
platform::Task<void> legJ(OpacityRun* run) {
    int measured = 0;
    int monotonicFailures = 0;
    int toleranceFailures = 0;
    std::vector<std::string> distanceList;
    std::vector<std::string> toleranceList;
    const auto& target = probeTintTarget;
    for (const auto& value : run->options) {
        co_await material(run, value);
        const auto kind = inspection::installedSurfaceKind(*run->bar);
        if (!kind || !kind->selfDrawn) {
            continue;
        }
        ++measured;
        std::vector<double> distances;
        static constexpr std::array<int, 5> sweep{0, 25, 50, 75, 100};
        for (const int strength : sweep) {
            co_await tint(run, strength);
            const auto answer = run->backgroundAnswer();
            if (!answer) {
                continue;
            }
            run->evidenceNow("tint-sweep-" + value + "-" + std::to_string(strength));
            if (strength == 100) {
                const auto fill = inspection::barSelfDrawnFillPicture(
                    *run->bar,
                    platform::SRGBColor{probeTint.red, probeTint.green, probeTint.blue, 1.0});
                std::optional<std::array<double, 3>> off;
                if (fill) {
                    const std::uint32_t middle = fill->pixel(fill->width / 2, fill->height / 2);
                    off = meanChannelDistance(*answer, int(platform::redOf(middle)),
                                              int(platform::greenOf(middle)),
                                              int(platform::blueOf(middle)));
                }
                if (off) {
                    const bool within = (*off)[0] <= tintTolerance && (*off)[1] <= tintTolerance &&
                                        (*off)[2] <= tintTolerance;
                    toleranceFailures += within ? 0 : 1;
                    toleranceList.push_back(value + "[r=" + fixed((*off)[0], 2) +
                                            " g=" + fixed((*off)[1], 2) +
                                            " b=" + fixed((*off)[2], 2) + "]");
                } else {
                    ++toleranceFailures;
                    toleranceList.push_back(value + "[unmeasured]");
                    continue;
                }
            }
            if (const auto distance =
                    meanChannelDistance(*answer, target[0], target[1], target[2])) {
                distances.push_back(((*distance)[0] + (*distance)[1] + (*distance)[2]) / 3.0);
            }
        }
        monotonicFailures += monotonicToward(distances) ? 0 : 1;
        std::vector<std::string> texts;
        for (const double distance : distances) {
            texts.push_back(fixed(distance, 1));
        }
        distanceList.push_back(value + "[" + joined(texts, ",") + "]");
        co_await tint(run, 0);
    }
    run->leg('J', measured >= 1 && monotonicFailures == 0 && toleranceFailures == 0,
             "J colour=(13,38,242) measured=" + std::to_string(measured) +
                 " monotonic_failures=" + std::to_string(monotonicFailures) +
                 " tolerance=2.0 tolerance_failures=" + std::to_string(toleranceFailures) + " " +
                 joined(distanceList, " ") + " " + joined(toleranceList, " "));
    co_await material(run, run->stopper);
}

// Leg K: the tint leaves the opacity claim where the opacity puts it (the stopper applied).
platform::Task<void> legK(OpacityRun* run) {
    co_await tint(run, 0);
    co_await opacity(run, 100);
    const bool claimNoTint = run->blends();
    std::vector<std::string> entries;
    static constexpr std::array<std::pair<int, int>, 4> cases{
        {{10, 0}, {100, 0}, {10, 100}, {100, 100}}};
    for (const auto& [percent, strength] : cases) {
        co_await opacity(run, percent);
        co_await tint(run, strength);
        entries.push_back("opacity=" + std::to_string(percent) +
                          "tint=" + std::to_string(strength) + "[blends=" + b(run->blends()) + "]");
    }
    co_await opacity(run, 100);
    co_await tint(run, 100);
    const bool claimFull = run->blends();
    co_await tint(run, 0);
    const auto blendsEntry = [&entries](std::size_t index) {
        return entries[index].ends_with("blends=true]");
    };
    run->leg('K', blendsEntry(0) && blendsEntry(2) && claimFull == claimNoTint,
             "K claim_no_tint=" + b(claimNoTint) + " claim_full_tint_full_opacity=" + b(claimFull) +
                 " " + joined(entries, " "));
    co_await opacity(run, 100);
}

// Leg L: the reader answers the same options with and without tint, and a tinted answer lies
// strictly nearer the tint.
platform::Task<void> legL(OpacityRun* run) {
    int mismatches = 0;
    int unmeasured = 0;
    int directionFailures = 0;
    std::vector<std::string> entries;
    const auto& target = probeTintTarget;
    const auto mean = [&target](const PixelRep& answer) -> std::optional<double> {
        const auto distance = meanChannelDistance(answer, target[0], target[1], target[2]);
        return distance ? std::optional(((*distance)[0] + (*distance)[1] + (*distance)[2]) / 3.0)
                        : std::nullopt;
    };
    for (const auto& value : run->options) {
        co_await material(run, value);
        co_await tint(run, 0);
        const auto untinted = run->backgroundAnswer();
        co_await tint(run, 60);
        const auto tinted = run->backgroundAnswer();
        if (untinted && tinted) {
            const auto far = mean(*untinted);
            const auto near = mean(*tinted);
            if (!far || !near) {
                ++unmeasured;
            } else if (*far <= *near) {
                ++directionFailures;
            }
        } else if (tinted) {
            ++mismatches;
            ++unmeasured;
        } else if (untinted) {
            ++mismatches;
        }
        entries.push_back(value + "[untinted=" + b(untinted.has_value()) +
                          " tinted=" + b(tinted.has_value()) + "]");
        co_await tint(run, 0);
    }
    run->leg('L', mismatches == 0 && unmeasured == 0 && directionFailures == 0,
             "L case_mismatches=" + std::to_string(mismatches) +
                 " unmeasured=" + std::to_string(unmeasured) + " direction_failures=" +
                 std::to_string(directionFailures) + " " + joined(entries, " "));
    co_await tint(run, 0);
}

// Leg M: with no material the tint still shows in the panel's background pixels (judged on the
// reader's answers, where the tinted floor is drawn; the panel's pictures stay as evidence), and
// a tint-only write leaves a pinned material in place. A write of the materials' settings
// installs the chosen material again, so the panel is bared again before each reading.
void bareFloor(OpacityRun* run) {
    clearBarMaterial(*run->bar);
    chromeTick(*run->bar, false);
}

std::string answerText(const std::optional<PixelRep>& answer) {
    return answer ? std::to_string(answer->pixelsWide) + "x" + std::to_string(answer->pixelsHigh) +
                        centrePixelText(answer)
                  : std::string("none");
}

platform::Task<void> legM(OpacityRun* run) {
    bareFloor(run);
    run->evidenceNow("tint-floor-untinted");
    const auto untinted = run->backgroundAnswer();
    co_await tint(run, 100);
    bareFloor(run);
    run->evidenceNow("tint-floor-tinted");
    const auto tinted = run->backgroundAnswer();
    const bool floorDistinguishable = imagesDistinguishable(untinted, tinted);
    co_await tint(run, 0);
    const BarMaterial pinned = BarMaterial::solid(pinnedColour);
    driving::pinMaterial(*run->bar, pinned);
    co_await tint(run, 45);
    const auto after = inspection::pinnedMaterial(*run->bar);
    const bool pinSurvived = after && *after == pinned;
    driving::pinMaterial(*run->bar, std::nullopt);
    co_await tint(run, 0);
    run->leg('M', floorDistinguishable && pinSurvived,
             "M floor_tint_distinguishable=" + b(floorDistinguishable) +
                 " untinted=" + answerText(untinted) + " tinted=" + answerText(tinted) +
                 " pin_survived_tint_write=" + b(pinSurvived));
    co_await material(run, run->stopper);
}

// Leg N: a run of tint-strength writes rebuilds nothing (the stopper applied).
platform::Task<void> legN(OpacityRun* run) {
    run->record();
    const std::size_t before = run->seen.size();
    static constexpr std::array<int, 6> strengths{20, 40, 60, 80, 100, 0};
    for (const int strength : strengths) {
        co_await tint(run, strength);
        run->record();
    }
    const std::size_t after = run->seen.size();
    run->leg('N', before == after,
             "N surfaces_before_tint_drag=" + std::to_string(before) +
                 " after=" + std::to_string(after));
    co_await material(run, run->stopper);
}

// Six chrome ticks without installing the material: whether the surface stayed the same.
bool ticksRebuildNothing(OpacityRun* run) {
    run->record();
    const std::size_t before = run->seen.size();
    for (int tick = 0; tick < 6; ++tick) {
        chromeTick(*run->bar, false);
        run->record();
    }
    return run->seen.size() == before;
}

// Leg O: the no-surface kind is offered, blends, answers no background pixels, leaves what sits
// above the surface in place and keeps across chrome ticks.
platform::Task<void> legO(OpacityRun* run) {
    const auto framesBefore = inspection::framesAboveBackgroundSurface(*run->bar);
    const bool offered = run->offers(noSurfaceValue);
    const std::string value(noSurfaceValue);
    co_await material(run, value);
    const bool blends = run->blends();
    const bool answered = run->backgroundAnswerOverFrame().has_value();
    const bool framesUnmoved = inspection::framesAboveBackgroundSurface(*run->bar) == framesBefore;
    run->evidenceNow("opacity-no-surface-kind");
    const bool noRebuild = ticksRebuildNothing(run);
    run->leg('O', offered && blends && framesUnmoved && !answered && noRebuild,
             "O offered=" + b(offered) + " blends=" + b(blends) + " pixels_nil=" + b(!answered) +
                 " frames_unmoved=" + b(framesUnmoved) + " no_rebuild=" + b(noRebuild));
}

// Leg P: the media kind is offered, the shipped shader picked as a person picks media installs a
// canvas, the panel answers no background pixels and keeps its surface across chrome ticks.
platform::Task<void> legP(OpacityRun* run) {
    const bool offered = run->offers(mediaValue);
    const auto page = co_await installBundledWaveShaderBackground(run->bar, run->executor);
    const bool installed = static_cast<bool>(page);
    const bool answered = run->backgroundAnswerOverFrame().has_value();
    run->evidenceNow("opacity-canvas-kind");
    const bool noRebuild = ticksRebuildNothing(run);
    run->leg('P', offered && installed && !answered && noRebuild,
             "P offered=" + b(offered) + " installed=" + b(installed) +
                 " pixels_nil=" + b(!answered) + " no_rebuild=" + b(noRebuild));
}

std::shared_ptr<DragProbeWindowService> fixtureWindows() {
    auto windows = std::make_shared<DragProbeWindowService>();
    for (int index = 0; index < 6; ++index) {
        windows->windows.push_back(
            makeDragProbeWindow("opacity." + std::to_string(index), "W" + std::to_string(index)));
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

platform::Task<void> driveOpacity(ProbeRun launch) {
    platform::assertMainThread("PanelSurfaceOpacityProbe.run");
    auto state = std::make_shared<OpacityRun>(std::move(launch));
    OpacityRun* run = state.get();
    run->executor = run->probe.executor;
    const std::string tag(panelSurfaceOpacityTag);

    const auto evidence = beginPanelCheck(
        run->report, run->probe.launch, tag,
        "panel surface opacity probe: driving every offered surface against a live panel",
        panelSurfaceOpacityDirVariable, "vorlane-probe-surface-opacity-");
    if (!evidence) {
        co_return;
    }
    run->evidence = *evidence;

    auto stage = ProbeBarStage::program();
    stage.executor = run->executor;
    auto base = stage.barBase();
    const auto windows = fixtureWindows();
    if (base) {
        run->bar =
            buildProbeBarController(std::move(*base), windows, fixtureSpaces(windows), true, stage);
    }
    if (!run->bar) {
        run->report.endWith("FAIL " + tag + " the fixture bar could not be built", 1);
        co_return;
    }
    run->weak = run->bar;
    driving::startBar(*run->bar);
    driving::loadChrome(*run->bar);
    co_await refreshProbeBarUnlessDragging(run->bar);
    co_await probePause(*run->executor, settleWait);
    chromeTick(*run->bar, false);
    driving::applyBarMaterial(*run->bar);
    driving::revealPanel(*run->bar, driving::PanelConcealPath::withdrawn);
    run->record();
    for (const auto& option : backgroundPickerOptions(*run->bar)) {
        run->options.push_back(option.value);
    }
    if (run->options.empty()) {
        tearDownProbeBar(run->bar);
        run->report.endWith("FAIL " + tag +
                                " the Background picker offered no option at all, so there is "
                                "nothing to walk",
                            1);
        co_return;
    }
    run->report.precondition("fixture-bar-drawn", "options=" + std::to_string(run->options.size()) +
                                                      " surface=" + b(run->hasSurface()));
    run->square();

    const int drewNothing = co_await legA(run);
    co_await legB(run);
    legC(run);
    co_await legD(run);
    legE(run);
    legF(run);
    co_await legG(run, drewNothing);
    co_await legH(run);
    co_await legI(run);
    co_await legJ(run);
    co_await legK(run);
    co_await legL(run);
    co_await legM(run);
    co_await legN(run);
    co_await legO(run);
    co_await legP(run);

    const bool modal = platform::hasModalWindow();
    run->details.push_back("modal=" + b(modal));
    tearDownProbeBar(run->bar);
    const auto verdict = verdictOf(run->legs, modal, run->details);
    run->report.endWith(verdict.line, verdict.status);
}

} // namespace surface_opacity_run

void runPanelSurfaceOpacityProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &surface_opacity_run::driveOpacity, run).detach();
}

} // namespace vorlane::probes
