// The mark legibility check: the legs over every surface in both appearances, the named
// criteria, the instruments' own checks and the verdict.
#include "Probes/Marks/MarkLegibilityProbe.h"

#include "Engine/Rendering/BackdropReading.h"
#include "Engine/Rendering/Contrast.h"
#include "Engine/Rendering/LegibilityFillSolver.h"
#include "Hosting/Capture/ScreenStripCapture.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Text/NumberText.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Images.h"
#include "Probes/Kit/ProbeBarReadings.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Rendering/RenderingProbeKit.h"
#include "Probes/Seam/BarReadings.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vorlane::probes::marks {

namespace {

using platform::AppearanceName;

constexpr std::string_view prefix = "LEGIBILITY: ";
// Reported with exit code 2, which keeps a run that was not allowed to measure apart from one that
// measured and failed with code 1.
constexpr std::string_view onscreenRefusal =
    "UNMEASURED MARK-LEGIBILITY unmeasured=every-leg reason=every ratio is read from a screen "
    "capture of a composited translucent surface set VORLANE_PROBE_ALLOW_ONSCREEN=1 to run it on "
    "a physical display";

std::string fixed(double value, int decimals) {
    return platform::formatFixed(value, decimals);
}

std::string verdictWord(bool passed) {
    return passed ? "OK" : "FAIL";
}

std::string appearanceText(AppearanceName appearance) {
    return appearance == AppearanceName::light ? "light" : "dark";
}

// A level serves both as the grey of a solid surface and as the level handed to the stage, so the
// two ends of the range are tried with the same table.
struct Solid {
    const char* name;
    double level;
};
constexpr Solid solids[] = {{"brightest", 1.0}, {"darkest", 0.0}};
constexpr AppearanceName appearances[] = {AppearanceName::light, AppearanceName::dark};

// These surfaces keep their own color or material at both levels. Only the level given to the
// stage changes, so the 0.12 solid is still 0.12 grey in its brightest leg.
std::vector<SurfaceKind> extraSurfaces() {
    return {SurfaceKind::systemFill(),
            SurfaceKind::solid({0.12, 0.12, 0.12, 1}),
            SurfaceKind::image({0.95, 0.95, 0.95, 1}),
            SurfaceKind::material("frosted"),
            SurfaceKind::material("liquidGlass"),
            SurfaceKind::material("no-surface")};
}

CodableColor grey(double level) {
    return {level, level, level, 1};
}

void append(std::vector<std::string>& lines, const std::vector<std::string>& more) {
    lines.insert(lines.end(), more.begin(), more.end());
}

// One leg on a built stage: read in process where the panel vouches for its own pixels, else
// left unmeasured (this bar reads no screen for its legs), then the plate checks.
std::vector<std::string> legOn(MarkLegibilityStage& stage, const std::filesystem::path& folder,
                               const std::string& tag, const std::string& label,
                               LegibilityCounters& counters) {
    // Either branch adds lines and moves a counter if something is wrong or could not be read. The
    // plate checks follow in both cases, since they look at layer order and need no captured
    // pixels. They come last because they apply the legibility pass again, which must not happen
    // before the reading.
    std::vector<std::string> lines;
    if (stage.readsOwnPixels()) {
        append(lines, measurementLines(stage.measure(folder, tag), label + "/rendered", counters));
    } else {
        append(lines, unmeasuredLines(surroundBounds(stage), label + "/unmeasured/not-captured",
                                      counters));
    }
    append(lines, plateLines(stage, label, counters));
    return lines;
}

std::vector<std::string> leg(AppearanceName appearance, const SurfaceKind& surface, double level,
                             const std::filesystem::path& folder, const std::string& tag,
                             const std::string& label, LegibilityCounters& counters) {
    // Each leg has a stage of its own, torn down before the next one is built, so no surface or
    // mark carries over. The tag names the evidence and the label heads the report lines; both
    // have to differ between legs to keep them apart.
    MarkLegibilityStage stage(appearance, surface, true, level);
    std::vector<std::string> lines = legOn(stage, folder, tag, label, counters);
    stage.tearDown();
    return lines;
}

// The contrast between the lightest and darkest fully drawn pixels of the view's own drawing.
double opaqueSelfContrast(const platform::View& view) {
    const platform::Rect bounds = view.bounds();
    if (bounds.isEmpty()) {
        return 1;
    }
    const platform::Bitmap drawing = inspection::drawingOf(view);
    if (drawing.isEmpty()) {
        return 1;
    }
    std::optional<double> darkest;
    std::optional<double> lightest;
    for (const platform::Point point : inspection::samplePoints(12, bounds)) {
        const auto pixel = inspection::pixelAt(drawing, point, bounds);
        // Partly covered edge pixels are left out, since their color is mixed with transparency
        // and would shift the extremes.
        if (!pixel || pixel->alpha < 0.999) {
            continue;
        }
        const double luminance = Contrast::relativeLuminance(*pixel);
        darkest = std::min(darkest.value_or(luminance), luminance);
        lightest = std::max(lightest.value_or(luminance), luminance);
    }
    if (!darkest) {
        return 1;
    }
    return (*lightest + 0.05) / (*darkest + 0.05);
}

std::vector<std::string> artworkCriterion(const std::filesystem::path& folder,
                                          LegibilityCounters& counters) {
    MarkLegibilityStage stage(AppearanceName::dark, SurfaceKind::solid(grey(0.5)), true, 0.5);
    const std::vector<ArtworkReading> readings = artworkReadings(stage, folder, "ac3-artwork");
    std::vector<std::string> lines;
    // Exactly two artwork marks are expected. Any other count is one failure with its own line, so
    // a stage that lost its artwork cannot pass by having nothing to judge.
    if (readings.size() != 2) {
        stage.tearDown();
        ++counters.failures;
        return {std::string(prefix) + "AC3/artwork marks=" + std::to_string(readings.size()) +
                " NO-MEASUREMENT FAIL"};
    }
    for (const ArtworkReading& reading : readings) {
        // The contrast is taken from the mark's own drawing, while the surround comes from the
        // stage's measurement. The stage is torn down only after the loop, because the readings
        // refer to views that belong to it.
        const auto ink = inspection::markInkOf(*reading.mark.view, Contrast::nonTextFloor);
        bool passed = false;
        lines.push_back(
            artworkLine(reading.mark.name, ink ? std::optional(ink->selfContrast) : std::nullopt,
                        reading.measurement.surroundLuminance, reading.beneath, passed));
        if (!passed) {
            ++counters.failures;
        }
    }
    stage.tearDown();
    return lines;
}

std::vector<std::string> equalPixelsCriterion(const std::filesystem::path& folder,
                                              LegibilityCounters& counters) {
    std::vector<MarkMeasurement> solid;
    std::vector<MarkMeasurement> image;
    {
        // The two stages differ only in the kind of surface: both are dark, at level 1 and white.
        // A difference in ratio therefore points to how the surface was read, not to its pixels.
        // The scopes end the first stage before the second is built.
        MarkLegibilityStage stage(AppearanceName::dark, SurfaceKind::solid(grey(1)), true, 1);
        solid = stage.measure(folder, "ac6-solid");
        stage.tearDown();
    }
    {
        MarkLegibilityStage stage(AppearanceName::dark, SurfaceKind::image(grey(1)), true, 1);
        image = stage.measure(folder, "ac6-image");
        stage.tearDown();
    }
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < solid.size() && i < image.size(); ++i) {
        bool passed = false;
        lines.push_back(equalPixelsLine(solid[i], image[i], passed));
        if (!passed) {
            ++counters.failures;
        }
    }
    return lines;
}

std::vector<std::string> liveSurfaceCriterion(const std::filesystem::path& folder,
                                              LegibilityCounters& counters) {
    MarkLegibilityStage stage(AppearanceName::dark, SurfaceKind::solid(grey(1)), true, 1);
    std::vector<std::string> lines =
        legOn(stage, folder, "ac7-before", "AC7/before-brightest", counters);
    // The same stage is resurfaced instead of rebuilt, which is the point of this criterion: marks
    // solved for white have to be solved again for black. A new stage would only repeat the
    // ordinary darkest leg.
    stage.resurface(SurfaceKind::solid(grey(0)), 0);
    append(lines, legOn(stage, folder, "ac7-after", "AC7/after-darkest", counters));
    stage.tearDown();
    return lines;
}

std::string fillOffCriterion(LegibilityCounters& counters) {
    // The third argument is false here and true for every other stage in these criteria. The
    // surface is white under the dark appearance, where a light mark would call for a fill, so
    // finding none says something about the switch and not about an easy surface.
    MarkLegibilityStage stage(AppearanceName::dark, SurfaceKind::solid(grey(1)), false, 1);
    int fillLayers = 0;
    for (const auto& item : stage.items()) {
        // Layout is forced first, so the layers counted are those of a finished view and not of
        // one still waiting for its pass.
        item->layoutSubtreeIfNeeded();
        const auto layers = inspection::layersOf(item->view());
        const auto strip = inspection::partsOf(item->view()).captionStrip;
        fillLayers += int(layers.legibilityFillPlates.size());
        // Three places can carry a fill: the plates, the background of the caption strip and the
        // focus ring's fill layer. A ring layer that exists but is hidden does not count. Two
        // plates and one colored strip would give fillLayers=3, which is still a single failure.
        if (strip && strip->layer()->model().backgroundColor) {
            ++fillLayers;
        }
        if (layers.focusRingFill && !layers.focusRingFill->model().hidden) {
            ++fillLayers;
        }
    }
    stage.tearDown();
    if (fillLayers > 0) {
        ++counters.failures;
    }
    return std::string(prefix) + "AC10/off fillLayers=" + std::to_string(fillLayers) + " " +
           verdictWord(fillLayers == 0);
}

std::vector<std::string> hostArtworkCriterion(LegibilityCounters& counters) {
    std::vector<std::string> lines;
    const std::pair<const char*, platform::NamedImage> tokens[] = {
        {"trash:empty", platform::NamedImage::trashEmpty},
        {"trash:full", platform::NamedImage::trashFull}};
    for (const auto& [token, named] : tokens) {
        // The images are asked for at 44 points and the main screen's scale and then judged in a
        // plain image view, so this criterion needs no stage and writes no evidence.
        const platform::Image image =
            platform::NamedImages::image(named, 44, mainScreenBackingScale());
        if (image.isNull()) {
            ++counters.failures;
            lines.push_back(std::string(prefix) + "AC11/host-artwork " + token + " NO-IMAGE FAIL");
            continue;
        }
        auto view = std::make_shared<platform::ImageView>(platform::Rect{{0, 0}, {44, 44}});
        view->setScaling(platform::ImageScaling::proportionallyUpOrDown);
        view->setImage(image);
        view->layoutSubtreeIfNeeded();
        const auto ink = inspection::markInkOf(*view, Contrast::nonTextFloor);
        const bool passed = ink && ink->selfContrast >= MarkInk::selfCarryingContrast;
        if (!passed) {
            ++counters.failures;
        }
        // Says no both when the artwork carries its own contrast and when its ink could not be
        // read. The second case is told apart by selfContrast=0.00 together with FAIL.
        const bool floorImposed = ink && ink->selfContrast < MarkInk::selfCarryingContrast;
        // The opaque-only contrast is printed for comparison and has no part in the verdict.
        lines.push_back(std::string(prefix) + "AC11/host-artwork " + token +
                        " selfContrast=" + fixed(ink ? ink->selfContrast : 0.0, 2) +
                        " atFullCoverageOnly=" + fixed(opaqueSelfContrast(*view), 2) +
                        " floorImposed=" + (floorImposed ? "yes" : "no") + " " +
                        verdictWord(passed));
    }
    return lines;
}

std::vector<std::string> readabilityCriterion(const std::filesystem::path& folder,
                                              LegibilityCounters& counters) {
    std::vector<std::string> lines;
    // A flat frame of 0.2 grey, 96 x 48 points.
    platform::Bitmap flat = platform::Bitmap::blank(96, 48, 1.0);
    // 0.2 * 255 gives 51, or 0x33, so every pixel becomes 0xFF333333: opaque, with equal red,
    // green and blue.
    const auto level = static_cast<std::uint32_t>(std::lround(0.2 * 255));
    std::fill(flat.pixels.begin(), flat.pixels.end(),
              0xFF000000u | level << 16 | level << 8 | level);
    const SampleFrame frame{flat, platform::Rect{{0, 0}, {96, 48}}, {0, 0, 0, 1}};
    const int distinct = distinctLuminances(frame, 256, frame.bounds);
    // A flat frame has to be recognized as flat. Should the count find more than one luminance
    // here, a blank capture could pass for a readable one, and the ratios taken from it would mean
    // nothing.
    const bool ruled = distinct == 1;
    if (!ruled) {
        ++counters.failures;
    }
    lines.push_back(std::string(prefix) +
                    "readability/flat-frame distinct=" + std::to_string(distinct) +
                    " ruledUnreadable=" + (ruled ? "yes" : "no") + " " + verdictWord(ruled));
    MarkLegibilityStage stage(AppearanceName::dark, SurfaceKind::solid(grey(0.5)), true, 0.5);
    const int staged = stage.distinctLuminanceCount(256);
    stage.measure(folder, "readability-strip");
    stage.tearDown();
    // The opposite case: a stage with marks on it must show at least two luminances. Together the
    // two lines show that the count tells an empty picture from a drawn one; either alone would be
    // met by a count that always gave the same answer.
    if (staged <= 1) {
        ++counters.failures;
    }
    lines.push_back(
        std::string(prefix) + "readability/staged-strip distinct=" + std::to_string(staged) +
        " cut=1 ruledUnreadable=" + (staged > 1 ? "no" : "yes") + " " + verdictWord(staged > 1));
    return lines;
}

std::vector<std::string> registrationCriterion(const std::filesystem::path& folder,
                                               LegibilityCounters& counters) {
    std::vector<std::string> lines;
    std::size_t total = 0;
    for (const AppearanceName appearance : appearances) {
        for (const Solid& solid : solids) {
            MarkLegibilityStage stage(appearance, SurfaceKind::solid(grey(solid.level)), true,
                                      solid.level);
            const std::string name = appearanceText(appearance) + "-" + solid.name;
            stage.measure(folder, "registration-" + name);
            // The offsets are in points and are tried on all four stages, two appearances by two
            // solids. They show how far a reading may be off its mark before the ratio drops below
            // the floor.
            const std::vector<MarkDisplacement> found = displacements(stage, {0.5, 1, 2, 4, 8});
            stage.tearDown();
            total += found.size();
            const std::string label = appearanceText(appearance) + "/solid-" + solid.name;
            for (const MarkDisplacement& displacement : found) {
                lines.push_back(displacementLine(displacement, "registration/" + label));
            }
            for (const MarkDisplacement& displacement : found) {
                // A mark with no ink pixels of its own was read from something else, so its ratio
                // says nothing about it. This is what fails here; a displacement that loses the
                // floor is only reported, in lostAt.
                const bool own = displacement.separation.ink > 0;
                if (!own) {
                    ++counters.failures;
                }
                lines.push_back(std::string(prefix) + "ink-half/" + label + " " +
                                displacement.name +
                                " inkPixels=" + std::to_string(displacement.separation.ink) +
                                " peakCoverage=" + fixed(displacement.separation.peakCoverage, 3) +
                                " readFromOwnInk=" + (own ? "yes" : "no") + " " + verdictWord(own));
            }
        }
    }
    // Without this, four stages that yielded no marks would add no lines and no failures.
    if (total == 0) {
        ++counters.failures;
    }
    lines.push_back(std::string(prefix) + "registration/marks-read count=" + std::to_string(total) +
                    " " + verdictWord(total > 0));
    return lines;
}

// A missing capture object answers false without being asked. The pointer is taken by value so
// that the coroutine owns it for as long as it is suspended.
platform::Task<bool> captureWorks(std::shared_ptr<platform::ScreenCapture> capture) {
    if (!capture) {
        co_return false;
    }
    co_return co_await screen_strip::canCapture(std::move(capture));
}

// The run is taken by value because the coroutine outlives the call that starts it. Permission is
// checked first, then the evidence folder; both refusals end with code 2 before any stage is
// built.
platform::Task<void> driveLegibility(ProbeRun run) {
    ProbeReport report(run.output);
    if (!probeAllowsOnscreen(run.launch)) {
        report.endWith(onscreenRefusal, 2);
        co_return;
    }
    const ProbeEvidenceFolder evidence =
        probeEvidenceFolder(run.launch, legibilityEvidenceVariable, "legibility");
    if (!evidence.folder) {
        report.endWith("UNMEASURED MARK-LEGIBILITY " + evidence.missingReason(), 2);
        co_return;
    }
    // Capture and display state are read before and after the legs. A display that falls asleep
    // halfway would spoil the readings, and the verdict line can then show that the state changed.
    const bool captureAtStart = co_await captureWorks(run.desktop.screenCapture);
    const bool asleepAtStart = allDisplaysAsleep();
    LegibilityCounters counters;
    const std::vector<std::string> lines = legibilityLines(*evidence.folder, counters);
    for (const std::string& line : lines) {
        report.fact(line);
    }
    const bool captureAtEnd = co_await captureWorks(run.desktop.screenCapture);
    const bool asleepAtEnd = allDisplaysAsleep();
    // Anything left unmeasured gives code 1 just as a failure does, the same condition the verdict
    // line uses for its word.
    report.endWith(verdictLine(counters, captureAtStart, captureAtEnd, asleepAtStart, asleepAtEnd),
                   counters.failures > 0 || counters.unmeasured > 0 ? 1 : 0);
}

} // namespace

std::vector<std::string> measurementLines(const std::vector<MarkMeasurement>& measurements,
                                          const std::string& label, LegibilityCounters& counters) {
    // No measurements at all is a failure, not an empty success, and the line says so in place of
    // the ratios.
    if (measurements.empty()) {
        ++counters.failures;
        return {std::string(prefix) + label + " NO-MEASUREMENT FAIL"};
    }
    std::vector<std::string> lines;
    for (const MarkMeasurement& m : measurements) {
        // A ratio that is not a number fails.
        const bool passed = m.floor <= m.ratio;
        if (!passed) {
            ++counters.failures;
        }
        const std::string surface = m.surfaceLuminance ? fixed(*m.surfaceLuminance, 4) : "none";
        lines.push_back(std::string(prefix) + label + " " + m.name + " ratio=" + fixed(m.ratio, 2) +
                        " floor=" + fixed(m.floor, 1) + " surface=" + surface + " ink=" +
                        fixed(m.inkLuminance, 3) + " surround=" + fixed(m.surroundLuminance, 3) +
                        " solvedInk=" + fixed(m.solvedInkLuminance, 3) +
                        " alpha=" + fixed(m.solvedAlpha, 3) + " " + verdictWord(passed));
    }
    return lines;
}

std::vector<std::string> unmeasuredLines(const std::vector<SurroundBound>& bounds,
                                         const std::string& label, LegibilityCounters& counters) {
    // A stage without marks still counts as one unmeasured entry, which is enough to keep the
    // whole verdict from passing. With marks, each counts once and its line gives the range of
    // surrounds it might have met.
    if (bounds.empty()) {
        ++counters.unmeasured;
        return {std::string(prefix) + label + " NO-MARKS UNMEASURED"};
    }
    std::vector<std::string> lines;
    for (const SurroundBound& b : bounds) {
        ++counters.unmeasured;
        lines.push_back(std::string(prefix) + label + " " + b.name + " floor=" + fixed(b.floor, 1) +
                        " surround=" + fixed(b.darkestSurround, 3) + ".." +
                        fixed(b.brightestSurround, 3) +
                        " declaredInk=" + fixed(b.declaredInkLuminance, 3) +
                        " alpha=" + fixed(b.fillAlpha, 3) + " UNMEASURED");
    }
    return lines;
}

// Only words the tally; the failures are added by the caller. With one plate out of six appended
// over its mark, the line reads "1 of 6".
std::optional<std::string> placementLine(const PlateTally& tally, const std::string& label,
                                         std::string_view pass) {
    if (tally.appendedOverMark < 1) {
        return std::nullopt;
    }
    return std::string(prefix) + label + "/" + std::string(pass) + "/placement " +
           std::to_string(tally.appendedOverMark) + " of " + std::to_string(tally.placed) +
           " plate-appended-over-mark FAIL";
}

// Checks the plates twice, as layout left them and again after the legibility is reapplied in
// place, because the two passes can insert plates differently. Both add to the counters of plates
// checked and placements recorded, which are judged once all legs are done.
std::vector<std::string> plateLines(MarkLegibilityStage& stage, const std::string& label,
                                    LegibilityCounters& counters) {
    std::vector<std::string> lines;
    PlatesOverMarks over = platesOverMarks(stage);
    counters.platesChecked += over.meeting;
    std::vector<std::string> names = over.names;
    PlateTally tally = plateTally(stage);
    counters.placementsRecorded += tally.placed;
    counters.failures += tally.appendedOverMark;
    if (auto line = placementLine(tally, label, "layout")) {
        lines.push_back(std::move(*line));
    }
    stage.reapplyLegibility();
    over = platesOverMarks(stage);
    counters.platesChecked += over.meeting;
    names.insert(names.end(), over.names.begin(), over.names.end());
    tally = plateTally(stage);
    counters.placementsRecorded += tally.placed;
    counters.failures += tally.appendedOverMark;
    if (auto line = placementLine(tally, label, "in-place")) {
        lines.push_back(std::move(*line));
    }
    // Each name is one failure, and names from both passes are kept. A mark covered before and
    // after reapplying therefore gives two failures and two order lines, in addition to those from
    // the tallies.
    counters.failures += int(names.size());
    for (const std::string& name : names) {
        lines.push_back(std::string(prefix) + label + "/order " + name + " plate-over-mark FAIL");
    }
    return lines;
}

// Zero is a failure because the order checks would then have passed without ever meeting a plate.
// The count covers all legs, so this has to be called after them.
std::string platesCheckedLine(int count, LegibilityCounters& counters) {
    if (count == 0) {
        ++counters.failures;
    }
    return std::string(prefix) + "order/plates-checked count=" + std::to_string(count) + " " +
           verdictWord(count > 0);
}

std::string placementRecordedLine(int count, LegibilityCounters& counters) {
    if (count == 0) {
        ++counters.failures;
    }
    return std::string(prefix) + "placement/recorded count=" + std::to_string(count) + " " +
           verdictWord(count > 0);
}

std::string artworkLine(const std::string& name, std::optional<double> selfContrast, double around,
                        double beneath, bool& passed) {
    const double drift = std::abs(around - beneath);
    // An artwork whose ink cannot be read carries no contrast of its own that could be judged.
    passed = drift <= 0.02 && selfContrast && *selfContrast >= MarkInk::selfCarryingContrast;
    const bool floorImposed = selfContrast && *selfContrast < MarkInk::selfCarryingContrast;
    return std::string(prefix) + "AC3/artwork " + name +
           " selfContrast=" + fixed(selfContrast.value_or(0.0), 2) +
           " floorImposed=" + (floorImposed ? "yes" : "no") + " around=" + fixed(around, 3) +
           " beneath=" + fixed(beneath, 3) + " drift=" + fixed(drift, 3) + " " +
           verdictWord(passed);
}

std::string equalPixelsLine(const MarkMeasurement& solid, const MarkMeasurement& image,
                            bool& passed) {
    const double drift = std::abs(solid.ratio - image.ratio);
    // Closeness alone is not enough, since two equally illegible marks would agree. With a floor
    // of 4.5, ratios of 4.60 and 4.80 pass with a drift of 0.20, while 3.00 and 3.00 fail despite
    // a drift of zero.
    passed = drift <= 0.25 && solid.ratio >= solid.floor && image.ratio >= image.floor;
    return std::string(prefix) + "AC6/equal-pixels " + solid.name +
           " solid=" + fixed(solid.ratio, 2) + " image=" + fixed(image.ratio, 2) +
           " drift=" + fixed(drift, 2) + " " + verdictWord(passed);
}

std::string proportionateLine(LegibilityCounters& counters) {
    const CodableColor white{1, 1, 1, 1};
    const CodableColor black{0, 0, 0, 1};
    // White on black already has a contrast of 21, so the solver must return no fill. White on
    // white has a contrast of 1 and must get one with some alpha. A solver that always fills fails
    // the first half, one that never fills the second.
    const auto passing = LegibilityFillSolver::fill(white, BackdropReading::measured(black, black),
                                                    Contrast::textFloor);
    const auto failing = LegibilityFillSolver::fill(white, BackdropReading::measured(white, white),
                                                    Contrast::textFloor);
    const bool passed = !passing && failing && failing->alpha > 0;
    if (!passed) {
        ++counters.failures;
    }
    return std::string(prefix) +
           "AC9/proportionate passingSurfaceAlpha=" + fixed(passing ? passing->alpha : 0.0, 3) +
           " failingSurfaceAlpha=" + fixed(failing ? failing->alpha : 0.0, 3) + " " +
           verdictWord(passed);
}

std::string displacementLine(const MarkDisplacement& d, const std::string& label) {
    std::string steps;
    std::string lostAt = "none";
    // The steps keep the order of the offsets, and lostAt takes the first ratio below the floor
    // and is not changed after that. With a floor of 3.0 and ratios of 5.00, 2.80 and 3.10 at 0.5,
    // 1 and 2 points, it says 1.0pt even though the ratio recovers.
    for (const auto& [offset, ratio] : d.lowest) {
        if (!steps.empty()) {
            steps += " ";
        }
        steps += "at" + fixed(offset, 1) + "pt=" + fixed(ratio, 2);
        if (lostAt == "none" && ratio < d.floor) {
            lostAt = fixed(offset, 1) + "pt";
        }
    }
    return std::string(prefix) + label + " " + d.name + " floor=" + fixed(d.floor, 1) +
           " atRest=" + fixed(d.atRest.ratio, 2) + " ink=" + fixed(d.atRest.inkLuminance, 3) +
           " surround=" + fixed(d.atRest.surroundLuminance, 3) +
           " solvedInk=" + fixed(d.atRest.solvedInkLuminance, 3) + " " + steps +
           " inkPixels=" + std::to_string(d.separation.ink) +
           " surroundPixels=" + std::to_string(d.separation.surround) +
           " edgePixels=" + std::to_string(d.separation.dropped) +
           " peakCoverage=" + fixed(d.separation.peakCoverage, 3) + " lostAt=" + lostAt;
}

std::string verdictLine(const LegibilityCounters& counters, bool captureAtStart, bool captureAtEnd,
                        bool asleepAtStart, bool asleepAtEnd) {
    // A state that held gives one word, and a changed one gives both: capture available at the
    // start and gone at the end reads "available->absent". Neither state affects the verdict word,
    // which depends on the two counters alone.
    const auto field = [](bool start, bool end, const char* yes, const char* no) {
        const std::string first = start ? yes : no;
        return start == end ? first : first + "->" + (end ? yes : no);
    };
    const bool passed = counters.failures == 0 && counters.unmeasured == 0;
    return "LEGIBILITY VERDICT: " + verdictWord(passed) +
           " failures=" + std::to_string(counters.failures) +
           " unmeasured=" + std::to_string(counters.unmeasured) +
           " capture=" + field(captureAtStart, captureAtEnd, "available", "absent") +
           " displayAsleep=" + field(asleepAtStart, asleepAtEnd, "yes", "no");
}

std::vector<std::string> legibilityLines(const std::filesystem::path& folder,
                                         LegibilityCounters& counters) {
    // Each appearance has 2 solid legs and 6 extra surfaces at 2 levels, which makes 14 legs, or
    // 28 in all.
    std::vector<std::string> lines;
    for (const AppearanceName appearance : appearances) {
        const std::string name = appearanceText(appearance);
        for (const Solid& solid : solids) {
            append(lines,
                   leg(appearance, SurfaceKind::solid(grey(solid.level)), solid.level, folder,
                       name + "-" + solid.name, name + "/" + solid.name + "/solid", counters));
        }
        for (const SurfaceKind& surface : extraSurfaces()) {
            for (const Solid& solid : solids) {
                append(lines,
                       leg(appearance, surface, solid.level, folder,
                           name + "-" + surface.reportName() + "-" + solid.name,
                           name + "/AC8/" + surface.reportName() + "/" + solid.name, counters));
            }
        }
    }
    append(lines, artworkCriterion(folder, counters));
    append(lines, equalPixelsCriterion(folder, counters));
    append(lines, liveSurfaceCriterion(folder, counters));
    // The two count lines come after the last criterion that checks plates, the live surface one.
    // Placed earlier they would judge incomplete totals. The criteria that follow build stages or
    // views of their own but add nothing to these counts.
    lines.push_back(platesCheckedLine(counters.platesChecked, counters));
    lines.push_back(placementRecordedLine(counters.placementsRecorded, counters));
    lines.push_back(proportionateLine(counters));
    lines.push_back(fillOffCriterion(counters));
    append(lines, hostArtworkCriterion(counters));
    append(lines, readabilityCriterion(folder, counters));
    append(lines, registrationCriterion(folder, counters));
    return lines;
}

void runMarkLegibilityProbe(const ProbeRun& run) {
    // The task is detached, so this returns before the check is done, and the result arrives
    // through the report that the coroutine ends.
    platform::spawn(*run.executor, &driveLegibility, run).detach();
}

} // namespace vorlane::probes::marks
