// One line of members along the bar's axis.
#include "Strategies/Members/MemberAxisArrangement.h"

#include "Platform/Faults/PlantedFault.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vorlane {

namespace {

// The planted fault of the member line: every member stands at cross origin 0 of its container,
// neither centred among the others nor moved in by the container's inset.
constexpr std::string_view crossOriginZeroFault = "members-at-cross-origin-zero";

} // namespace

MemberLayout MemberAxisArrangement::singleLine(const std::vector<platform::Size>& extents,
                                               DockEdge edge, double gap, double scale) {
    if (extents.empty()) {
        return MemberLayout{{}, platform::Size{0, 0}};
    }
    const bool horizontal = edge.orientation == Orientation::horizontal;
    const auto mainOf = [&](const platform::Size& size) {
        return horizontal ? size.width : size.height;
    };
    const auto crossOf = [&](const platform::Size& size) {
        return horizontal ? size.height : size.width;
    };
    double thickest = crossOf(extents.front());
    for (const auto& size : extents) {
        thickest = std::max(thickest, crossOf(size));
    }
    MemberLayout layout;
    double main = 0;
    for (std::size_t i = 0; i < extents.size(); ++i) {
        const platform::Size& size = extents[i];
        const double cross = platform::plantedFault(crossOriginZeroFault)
                                 ? 0
                                 : std::round((thickest - crossOf(size)) / 2);
        const platform::Point origin =
            horizontal ? platform::Point{main, cross} : platform::Point{cross, main};
        layout.arrangements.push_back(
            MemberArrangement{platform::Rect{origin, size}, static_cast<std::int64_t>(i), scale});
        main += gap + mainOf(size);
    }
    const double length = main - gap;
    // A vertical bar runs from the top, and views count y upwards: the first member stands at
    // the top of the line.
    if (!horizontal) {
        for (auto& arrangement : layout.arrangements) {
            arrangement.frame.origin.y =
                length - arrangement.frame.origin.y - arrangement.frame.size.height;
        }
    }
    layout.totalSize =
        horizontal ? platform::Size{length, thickest} : platform::Size{thickest, length};
    return layout;
}

MemberLayout MemberAxisArrangement::offsetWithinContainer(const MemberLayout& layout, double mainBy,
                                                          double crossBy, DockEdge edge) {
    if (mainBy == 0 && crossBy == 0) {
        return layout;
    }
    if (platform::plantedFault(crossOriginZeroFault)) {
        crossBy = 0;
    }
    const bool horizontal = edge.orientation == Orientation::horizontal;
    const double dx = horizontal ? mainBy : crossBy;
    const double dy = horizontal ? crossBy : mainBy;
    MemberLayout moved = layout;
    for (auto& arrangement : moved.arrangements) {
        arrangement.frame = arrangement.frame.offsetBy(dx, dy);
    }
    return moved;
}

} // namespace vorlane
