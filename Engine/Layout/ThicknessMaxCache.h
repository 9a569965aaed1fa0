// The bar's thickness follows its thickest item. The cache keeps each item's cross extent with
// the current maximum and the item holding it, so that a change to one item recomputes the
// maximum only when that change can alter it; it counts its full recomputations.
#pragma once

#include "Engine/Layout/FlexBox.h"
#include "Platform/Geometry/Geometry.h"

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vorlane {

struct ThicknessMaxCache {
    std::unordered_map<std::int64_t, double> extents;
    // The greatest extent; 0 when there is none.
    double currentMax = 0;
    // An item whose extent is the maximum (among equals, the first the map yields); absent when
    // there are none.
    std::optional<std::int64_t> determinant;
    std::int64_t recomputes = 0;

    // Replaces every extent (a later pair with an id already given wins) and recomputes.
    void seed(const std::vector<std::pair<std::int64_t, double>>& entries);
    // Sets one extent; recomputes only when it is new, rises above the maximum, or is the
    // determinant's and falls below it.
    void update(std::int64_t id, double crossExtent);
    // Sets one extent and recomputes.
    void insert(std::int64_t id, double crossExtent);
    // Removes one extent, if any, and recomputes either way.
    void remove(std::int64_t id);

    bool operator==(const ThicknessMaxCache&) const = default;

private:
    void recompute();
};

// The cross extent of the box with both cross paddings set to `crossPad`, arranged over the
// given child extents with all the main length it could want.
double derivedThickness(const FlexBox& box, const std::vector<platform::Size>& childExtents,
                        double crossPad);

} // namespace vorlane
