// Proportional condensing of a run of slots that does not fit its axis.
#include "Engine/Layout/OverflowResolver.h"

namespace vorlane {

// Decides whether a run of slots and gaps is longer than its axis and, if so, scales all of it by
// one factor. overflows() and resolve() each make the same comparison against total(), so the two
// must change together. total() sums the same effective gaps that resolve() scales.
std::vector<double> OverflowInput::effectiveGaps() const {
    if (slotExtents.size() < 2) {
        return {};
    }
    std::vector<double> gaps(slotExtents.size() - 1, gap);
    if (pairGaps) {
        // Extra pair gaps are ignored, and pairs beyond the end of a short list keep `gap`.
        for (std::size_t k = 0; k < gaps.size() && k < pairGaps->size(); ++k) {
            gaps[k] = (*pairGaps)[k];
        }
    }
    return gaps;
}

double OverflowInput::total() const {
    double sum = 0;
    for (const double extent : slotExtents) {
        sum += extent;
    }
    for (const double effective : effectiveGaps()) {
        sum += effective;
    }
    return sum;
}

bool OverflowInput::overflows() const {
    if (slotExtents.empty()) {
        return axisExtent < 0;
    }
    return axisExtent < total();
}

namespace OverflowResolver {

OverflowResolution resolve(const OverflowInput& input) {
    if (input.slotExtents.empty()) {
        if (input.axisExtent < 0) {
            return OverflowResolution::condensed({}, input.gap, {});
        }
        return OverflowResolution::fits();
    }
    const double total = input.total();
    if (!(input.axisExtent < total)) {
        return OverflowResolution::fits();
    }
    const double denominator = total > 0.0001 ? total : 0.0001;
    // Slots of 60 and 60 with a gap of 30 total 150; on an axis of 75 the scale is 0.5, giving 30,
    // 30 and 15.
    const double scale = input.axisExtent / denominator;
    std::vector<double> slots = input.slotExtents;
    for (double& slot : slots) {
        slot *= scale;
    }
    std::vector<double> gaps = input.effectiveGaps();
    for (double& gap : gaps) {
        gap *= scale;
    }
    return OverflowResolution::condensed(std::move(slots), input.gap * scale, std::move(gaps));
}

} // namespace OverflowResolver

} // namespace vorlane
