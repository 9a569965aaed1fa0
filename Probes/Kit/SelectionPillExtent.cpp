#include "Probes/Kit/SelectionPillExtent.h"

#include <algorithm>
#include <cmath>

namespace vorlane::probes {

namespace {

bool pillColorsDiffer(const platform::SRGBColor& a, const platform::SRGBColor& b) {
    return std::abs(a.red - b.red) > selectionPillColorStep ||
           std::abs(a.green - b.green) > selectionPillColorStep ||
           std::abs(a.blue - b.blue) > selectionPillColorStep;
}

} // namespace

SelectionPillExtent selectionPillExtent(std::span<const platform::SRGBColor> unselected,
                                        std::span<const platform::SRGBColor> selected) {
    SelectionPillExtent extent;
    const auto width = std::min(unselected.size(), selected.size());
    for (std::size_t x = 0; x < width; ++x) {
        if (pillColorsDiffer(unselected[x], selected[x])) {
            if (!extent.minX) {
                extent.minX = static_cast<double>(x);
            }
            extent.maxX = static_cast<double>(x);
        }
    }
    return extent;
}

std::string wholePointsText(double value) {
    return std::to_string(static_cast<long long>(std::trunc(value)));
}

} // namespace vorlane::probes
