// The values the render pass hands between its steps: the sizing of the bar for one pass (the
// size solve's `BarSizing`), the settled layout placement and motion read, a group's member plan,
// and what sizing took from one item.
#pragma once

#include "Engine/Layout/ItemSizeSolver.h"
#include "Engine/Resolution/SourceItem.h"
#include "Platform/Geometry/Geometry.h"
#include "Strategies/Members/MemberLayout.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

class BoxItemView;

// What one pass settled: the main extent, view and drawn size of every placed item in bar order
// (a container's footprint instead of its drawn size), the gaps between them and the length of
// the whole content with both end pads.
struct SettledLayout {
    std::vector<double> placementMains;
    std::vector<std::shared_ptr<BoxItemView>> placementViews;
    std::vector<platform::Size> placementSizes;
    double walkGap = 0;
    std::vector<double> walkPairGaps;
    double contentExtent = 0;
};

// The members a member-laid group draws, their frames in the container and the container's size,
// and what the members looked like when the plan was made.
struct GroupMemberPlan {
    std::vector<SourceItem> members;
    std::vector<MemberArrangement> arrangements;
    platform::Size totalSize;
    std::vector<std::string> fingerprint;

    bool operator==(const GroupMemberPlan&) const = default;
};

// What the sizing took from one item.
struct ItemDegradation {
    bool labelSuppressed = false;
    std::optional<double> iconSide;

    bool operator==(const ItemDegradation&) const = default;
};

} // namespace vorlane
