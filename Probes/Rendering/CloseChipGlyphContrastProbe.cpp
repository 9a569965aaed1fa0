// The close chip's glyph contrast: four renders of the real chip, each measured from its raw
// drawing.
#include "Probes/Rendering/CloseChipGlyphContrastProbe.h"

#include "Engine/Rendering/Contrast.h"
#include "Platform/Text/NumberText.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/PngEncoding.h"
#include "Platform/UI/View.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/ItemViewFixtures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <utility>

namespace vorlane::probes {

namespace {

constexpr std::string_view closeChipVerdictPrefix = "CLOSE CHIP GLYPH PROBE: ";
constexpr std::string_view route = "cacheDisplay-raw";
constexpr std::string_view rendersCriterion = "close-chip-renders";

const platform::Rect viewFrame{{0, 0}, {28, 28}};
const platform::Rect chipFrame{{6, 6}, {16, 16}};
constexpr platform::Point groundPoint{8, 8};
constexpr int gridSide = 9;

struct RenderCase {
    bool hovered = false;
    bool brightest = false;
    std::string_view criterion;
    std::string_view fileName;
};

constexpr std::array<RenderCase, 4> renderCases = {{
    {false, true, "rest-glyph-clears-the-floor-on-the-brightest-surface",
     "close-chip-rest-brightest.png"},
    {false, false, "rest-glyph-clears-the-floor-on-the-darkest-surface",
     "close-chip-rest-darkest.png"},
    {true, true, "hover-glyph-clears-the-floor-on-the-brightest-surface",
     "close-chip-hover-brightest.png"},
    {true, false, "hover-glyph-clears-the-floor-on-the-darkest-surface",
     "close-chip-hover-darkest.png"},
}};

struct RenderResult {
    CloseChipContrast contrast;
    platform::Bitmap drawing;
};

// Off the chip's blended rim: a point counts as the chip's when it lies a point inside its circle.
bool insideChipCircle(platform::Point point) {
    const double radius = chipFrame.width() / 2 - 1;
    const double dx = point.x - (chipFrame.minX() + chipFrame.width() / 2);
    const double dy = point.y - (chipFrame.minY() + chipFrame.height() / 2);
    return dx * dx + dy * dy <= radius * radius;
}

std::optional<RenderResult> renderAndMeasure(const RenderCase& render) {
    auto view = std::make_shared<platform::View>();
    view->setFrame(viewFrame);
    view->layer()->setBackgroundColor(render.brightest ? platform::SRGBColor{1, 1, 1, 1}
                                                       : platform::SRGBColor{0, 0, 0, 1});
    const auto chip = driving::makeCloseChip(chipFrame, render.hovered);
    view->addSubview(chip.chip);
    view->layoutSubtreeIfNeeded();
    if (!(view->bounds().width() > 0) || !(view->bounds().height() > 0)) {
        return std::nullopt;
    }
    // Drawn at the glyph's own pixel scale: drawn coarser, its strokes blend into the backdrop and
    // no grid point reads the glyph's full colour.
    const double glyphScale = chip.glyph->image() ? chip.glyph->image()->bitmap().scale : 1;
    platform::Bitmap drawing = view->snapshot(view->bounds(), std::max(1.0, glyphScale));
    const std::optional<CodableColor> ground =
        inspection::pixelAt(drawing, groundPoint, view->bounds());
    if (!ground) {
        return std::nullopt;
    }
    std::vector<CloseChipSample> samples;
    for (const platform::Point point : inspection::samplePoints(gridSide, chipFrame)) {
        if (const auto pixel = inspection::pixelAt(drawing, point, view->bounds())) {
            samples.push_back({Contrast::relativeLuminance(*pixel), insideChipCircle(point)});
        }
    }
    const std::optional<CloseChipContrast> contrast =
        closeChipContrast(Contrast::relativeLuminance(*ground), samples);
    if (!contrast) {
        return std::nullopt;
    }
    return RenderResult{*contrast, std::move(drawing)};
}

std::string ratioText(double ratio) {
    return platform::formatFixed(ratio, 2);
}

} // namespace

std::optional<CloseChipContrast> closeChipContrast(double groundLuminance,
                                                   const std::vector<CloseChipSample>& samples) {
    std::vector<double> inside;
    for (const CloseChipSample& sample : samples) {
        if (sample.insideChip) {
            inside.push_back(sample.luminance);
        }
    }
    if (inside.empty()) {
        return std::nullopt;
    }
    std::vector<double> sorted = inside;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t middle = sorted.size() / 2;
    const double backdrop =
        sorted.size() % 2 == 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
    // The earlier sample wins a tie: only a strictly farther one replaces it.
    const auto farthestFrom = [](const std::vector<double>& values, double from) {
        double farthest = values.front();
        for (const double value : values) {
            if (std::abs(value - from) > std::abs(farthest - from)) {
                farthest = value;
            }
        }
        return farthest;
    };
    std::vector<double> all;
    for (const CloseChipSample& sample : samples) {
        all.push_back(sample.luminance);
    }
    const double glyph = farthestFrom(inside, backdrop);
    const double groundSample = farthestFrom(all, groundLuminance);
    return CloseChipContrast{Contrast::ratio(glyph, backdrop),
                             Contrast::ratio(groundSample, groundLuminance)};
}

std::string closeChipDetail(const CloseChipContrast& contrast) {
    return "ratio=" + ratioText(contrast.glyphRatio) +
           " floor=" + ratioText(closeGlyphContrastFloor) + " route=" + std::string(route) +
           " ground=" + ratioText(contrast.groundRatio);
}

void runCloseChipGlyphContrastProbe(const ProbeRun& run) {
    ProbeReport report(run.output);
    std::vector<RenderResult> results;
    for (const RenderCase& render : renderCases) {
        std::optional<RenderResult> result = renderAndMeasure(render);
        if (!result) {
            report.criterion(rendersCriterion, false, "one of the four renders produced no bitmap");
            report.endWith(
                std::string(closeChipVerdictPrefix) + "FAIL " + std::string(rendersCriterion), 1);
            return;
        }
        results.push_back(std::move(*result));
    }
    std::vector<std::string> failed;
    for (std::size_t index = 0; index < renderCases.size(); ++index) {
        const bool passed = results[index].contrast.glyphRatio >= closeGlyphContrastFloor;
        report.criterion(renderCases[index].criterion, passed,
                         closeChipDetail(results[index].contrast));
        if (!passed) {
            failed.emplace_back(renderCases[index].criterion);
        }
    }
    report.fact("MEASURED rest brightest=" + ratioText(results[0].contrast.glyphRatio) +
                " darkest=" + ratioText(results[1].contrast.glyphRatio) +
                " route=" + std::string(route));
    report.fact("MEASURED hover brightest=" + ratioText(results[2].contrast.glyphRatio) +
                " darkest=" + ratioText(results[3].contrast.glyphRatio) +
                " route=" + std::string(route));
    // Evidence only into an existing folder the launch names by its absolute path; none is made
    // here.
    if (const auto folder = run.launch.variable(closeGlyphEvidenceVariable);
        folder && std::filesystem::path(*folder).is_absolute()) {
        for (std::size_t index = 0; index < renderCases.size(); ++index) {
            if (const auto bytes = platform::pngBytes(results[index].drawing)) {
                std::error_code error;
                if (std::filesystem::is_directory(*folder, error)) {
                    writeProbeEvidence(*folder, renderCases[index].fileName, *bytes);
                }
            }
        }
    }
    if (failed.empty()) {
        report.endWith(std::string(closeChipVerdictPrefix) + "OK", 0);
        return;
    }
    std::string names;
    for (const std::string& name : failed) {
        names += (names.empty() ? "" : ",") + name;
    }
    report.endWith(std::string(closeChipVerdictPrefix) + "FAIL " + names, 1);
}

} // namespace vorlane::probes
