// Incremental maximum of the items' cross extents, and the thickness derived from a box.
#include "Engine/Layout/ThicknessMaxCache.h"

#include "Engine/Layout/FlexArrangement.h"

#include <limits>

namespace vorlane {

// Keeps the greatest of a set of extents without rescanning on every change, and derives a
// thickness by arranging a box. Seeding, inserting and removing always end in a full scan; an
// update scans only when its value can move the maximum. The maximum and its holder come from the
// map, so the map is changed before each scan.
void ThicknessMaxCache::recompute() {
    ++recomputes;
    currentMax = 0;
    determinant.reset();
    for (const auto& [id, extent] : extents) {
        // The first entry is taken whatever its value, so a lone extent of -2 gives -2, not the
        // starting 0.
        if (!determinant || extent > currentMax) {
            determinant = id;
            currentMax = extent;
        }
    }
}

void ThicknessMaxCache::seed(const std::vector<std::pair<std::int64_t, double>>& entries) {
    extents.clear();
    for (const auto& [id, extent] : entries) {
        extents[id] = extent;
    }
    recompute();
}

void ThicknessMaxCache::update(std::int64_t id, double crossExtent) {
    const auto found = extents.find(id);
    if (found == extents.end()) {
        extents.emplace(id, crossExtent);
        recompute();
        return;
    }
    const bool wasDeterminant = determinant == id;
    found->second = crossExtent;
    // With a maximum of 30, another item going from 20 to 25 scans nothing; the holder falling to
    // 28 does, since another may now lead.
    if (crossExtent > currentMax || (wasDeterminant && crossExtent < currentMax)) {
        recompute();
    }
}

void ThicknessMaxCache::insert(std::int64_t id, double crossExtent) {
    extents[id] = crossExtent;
    recompute();
}

void ThicknessMaxCache::remove(std::int64_t id) {
    extents.erase(id);
    recompute();
}

double derivedThickness(const FlexBox& box, const std::vector<platform::Size>& childExtents,
                        double crossPad) {
    FlexBox padded = box;
    padded.padding.leadingCross = crossPad;
    padded.padding.trailingCross = crossPad;
    return arrange(padded, std::numeric_limits<double>::max(), childExtents).crossExtent;
}

} // namespace vorlane
