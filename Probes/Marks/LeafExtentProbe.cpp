// The leaf extent check.
#include "Probes/Marks/LeafExtentProbe.h"

#include "Engine/Layout/Leaf.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Text/NumberText.h"
#include "Platform/UI/Text.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/ItemViewFixtures.h"

#include <cmath>
#include <iostream>

namespace vorlane::probes {

namespace {

// Used for every number in the messages, so sizes, tolerances and point sizes are written alike.
std::string number(double value) {
    return platform::formatDouble(value);
}

} // namespace

LeafFontChoice barLabelFont() {
    const platform::Font font = platform::Fonts::systemFont(platform::Fonts::kSmallSystemFontSize);
    return {font.family, font.size};
}

std::string leafSizeText(platform::Size size) {
    return "(" + number(size.width) + ", " + number(size.height) + ")";
}

platform::Size measureLabelLeaf(std::string_view text, const LeafFontChoice& font,
                                double backingScale) {
    // Checked here because all five criteria and the closing readings measure through this
    // function.
    platform::assertMainThread("LeafExtentProbe.measure");
    const auto measurer = inspection::labelMeasurer(font.family, font.pointSize, backingScale);
    return measurer->extent(Leaf::label(std::string(text)), Axis::row).size(1.0);
}

// Compares each size with the one before it and names the first point size that breaks the order.
// Width may stay equal but not shrink, while height has to grow at every step. With heights 12,
// 16, 16 and 29 the third entry fails, and the message says 17pt.
std::optional<std::string> leafMonotonicVerdict(const std::array<platform::Size, 4>& sizes) {
    for (std::size_t index = 1; index < sizes.size(); ++index) {
        const std::string at = number(leafMonotonicSizes[index]);
        if (sizes[index].width < sizes[index - 1].width) {
            return "monotonic (width decreased at " + at + "pt)";
        }
        if (!(sizes[index].height > sizes[index - 1].height)) {
            return "monotonic (height did not strictly increase at " + at + "pt)";
        }
    }
    return std::nullopt;
}

std::optional<std::string> leafScaleLinearVerdict(platform::Size scaleOne,
                                                  platform::Size scaleTwo) {
    // The comparisons are written as "not within" so that a reading that is not a number counts as
    // a difference. Widths of 150.0 and 150.6 pass with the tolerance of 1.0; 150.0 and 151.5 do
    // not, and either dimension alone is enough to fail.
    if (!(std::abs(scaleOne.width - scaleTwo.width) <= leafTolerance) ||
        !(std::abs(scaleOne.height - scaleTwo.height) <= leafTolerance)) {
        return "scale-linear (scale 1 " + leafSizeText(scaleOne) + " vs scale 2 " +
               leafSizeText(scaleTwo) + " differ beyond " + number(leafTolerance) +
               "pt, the memo key likely omits backing scale)";
    }
    return std::nullopt;
}

std::optional<std::string> leafDrawnCellWidthVerdict(double measured, double drawn) {
    // The difference counts in both directions, so a measured width well above the drawn one fails
    // as well as one that is too small. Exactly one point apart still passes.
    if (!(std::abs(measured - drawn) <= leafTolerance)) {
        return "drawn-cell-width (measured " + number(measured) + "pt vs the drawn cell's " +
               number(drawn) + "pt differ beyond " + number(leafTolerance) +
               "pt, the label tail would clip)";
    }
    return std::nullopt;
}

std::optional<std::string> leafMonotonicCriterion(const LeafFontChoice& font) {
    std::array<platform::Size, 4> sizes;
    for (std::size_t index = 0; index < sizes.size(); ++index) {
        // Only the family is taken from the given font; its point size is replaced by each entry
        // of the size table. The order of the readings must match that table, because the verdict
        // looks up the failing size by the same index.
        sizes[index] =
            measureLabelLeaf(leafLongLabel, {font.family, leafMonotonicSizes[index]}, 2.0);
    }
    return leafMonotonicVerdict(sizes);
}

std::optional<std::string> leafNonZeroCriterion(const LeafFontChoice& font) {
    const platform::Size size = measureLabelLeaf(leafShortLabel, font, 2.0);
    // Negated comparisons also reject a dimension that is not a number. One bad dimension is
    // enough to fail.
    if (!(size.width > 0) || !(size.height > 0)) {
        return "non-zero (a non-empty string measured to " + leafSizeText(size) + ")";
    }
    return std::nullopt;
}

std::optional<std::string> leafEmptyIsZeroCriterion(const LeafFontChoice& font) {
    const platform::Size size = measureLabelLeaf("", font, 2.0);
    // This is exact, with no tolerance: even 0.01 points of padding around empty text fails.
    if (size.width != 0 || size.height != 0) {
        return "empty-is-zero (the empty string measured to " + leafSizeText(size) +
               ", expected .zero)";
    }
    return std::nullopt;
}

std::optional<std::string> leafScaleLinearCriterion(const LeafFontChoice& font) {
    return leafScaleLinearVerdict(measureLabelLeaf(leafLongLabel, font, 1.0),
                                  measureLabelLeaf(leafLongLabel, font, 2.0));
}

std::optional<std::string> leafDrawnCellWidthCriterion(const LeafFontChoice& font) {
    // Measured at scale 1, the same reading that the closing fact prints as scale1, so the printed
    // numbers can be held against this verdict.
    const double measured = measureLabelLeaf(leafLongLabel, font, 1.0).width;
    return leafDrawnCellWidthVerdict(measured,
                                     driving::labelLeafFittingWidth(std::string(leafLongLabel)));
}

void runLeafExtentProbe(const ProbeRun& run) {
    ProbeReport report(run.output);
    const LeafFontChoice font = barLabelFont();
    std::cerr << "leaf-extent probe: bar label font is " << font.family << " @ "
              << number(font.pointSize) << "pt (name+size sufficient, no weight/traits)\n"
              << std::flush;
    // The order decides which message is reported, since the first failure ends the run with code
    // 1. The later criteria are then not run, and the readings fact below is not written.
    for (const auto criterion :
         {&leafMonotonicCriterion, &leafNonZeroCriterion, &leafEmptyIsZeroCriterion,
          &leafScaleLinearCriterion, &leafDrawnCellWidthCriterion}) {
        if (const auto message = criterion(font)) {
            report.endWith("FAIL: " + *message, 1);
            return;
        }
    }
    // What the criteria compared, on standard output, where the lane sees what the verdict
    // judged.
    const double drawn = driving::labelLeafFittingWidth(std::string(leafLongLabel));
    // The sizes are measured again for the report, because the criteria return only a message and
    // not the numbers they compared.
    report.fact(
        "leaf-extent: readings scale1=" + leafSizeText(measureLabelLeaf(leafLongLabel, font, 1.0)) +
        " scale2=" + leafSizeText(measureLabelLeaf(leafLongLabel, font, 2.0)) +
        " drawn=" + number(drawn));
    report.endWith("OK", 0);
}

} // namespace vorlane::probes
