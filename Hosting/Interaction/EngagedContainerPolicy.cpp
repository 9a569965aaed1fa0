// The dead band of a member held inside a group container.
#include "Hosting/Interaction/EngagedContainerPolicy.h"

#include "Platform/Faults/PlantedFault.h"

namespace vorlane::EngagedContainerPolicy {

namespace {

// The planted fault that holds a member in its group across a whole slot and gap past either
// edge, so the gap beside the group lands the item in it.
constexpr std::string_view containerHoldsAdjacentGapFault = "engaged-container-holds-adjacent-gap";

// The index of the first cell whose midpoint lies past x, or the cell count.
std::int64_t firstPast(const std::vector<ClosedInterval>& cells, double x) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (cells[i].midpoint() > x) {
            return static_cast<std::int64_t>(i);
        }
    }
    return static_cast<std::int64_t>(cells.size());
}

} // namespace

Engagement resolve(const ClosedInterval& containerInterval,
                   const std::vector<ClosedInterval>& sittingCells, std::int64_t currentIndex,
                   double x, double draggedExtent, double gap) {
    const double reach =
        platform::plantedFault(containerHoldsAdjacentGapFault) ? draggedExtent + gap : 0.0;
    if (!(containerInterval.lower - reach <= x && x < containerInterval.upper + reach)) {
        return Engagement::outside();
    }
    if (sittingCells.empty()) {
        return Engagement::inside(0);
    }
    const std::int64_t k = firstPast(sittingCells, x);
    if (k == currentIndex) {
        return Engagement::inside(currentIndex);
    }
    // Pull the pointer back against the change by the dead band.
    const double shifted = currentIndex < k ? x - deadband : x + deadband;
    const std::int64_t j = firstPast(sittingCells, shifted);
    return Engagement::inside(j == currentIndex ? currentIndex : k);
}

} // namespace vorlane::EngagedContainerPolicy
