// Holds a dragged member inside a group container with a dead band, so its cell does not flicker
// as the pointer hovers near the midpoint between two cells.
#pragma once

#include "Hosting/Interaction/ClosedInterval.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace vorlane {

namespace EngagedContainerPolicy {

// How far past a midpoint the pointer must go before the member changes cells.
inline constexpr double deadband = 6.0;

struct Engagement {
    // The cell the member occupies; absent when the pointer is outside the container.
    std::optional<std::int64_t> insideIndex;

    static Engagement inside(std::int64_t index) { return Engagement{index}; }
    static Engagement outside() { return Engagement{}; }

    bool operator==(const Engagement&) const = default;
};

// Inside for lower <= x < upper (the upper bound excluded); there the member takes the cell
// before the first cell whose midpoint lies past the pointer, but keeps its current cell until
// the pointer is `deadband` past the midpoint between them. The dragged extent and the gap do not
// change the answer.
Engagement resolve(const ClosedInterval& containerInterval,
                   const std::vector<ClosedInterval>& sittingCells, std::int64_t currentIndex,
                   double x, double draggedExtent, double gap);

} // namespace EngagedContainerPolicy

} // namespace vorlane
