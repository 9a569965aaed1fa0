// The values the render pass hands between its steps: the sizing of the bar for one pass, the
// settled layout placement and motion read, a group's member plan, and what sizing took from one
// item.
#pragma once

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

// How the bar was sized for one pass: the pressure scalar it settled at (1 resting, 0 most
// compressed), the icon side and gap that follow, and every item's drawn size and the gap after
// it (negative: the two overlap).
struct BarSizing {
    double scalar = 1;
    double iconSide = 0;
    double restingIconSide = 0;
    double gap = 0;
    bool labelsDropped = false;
    std::vector<platform::Size> drawnSizes;
    std::vector<double> pairGaps;

    bool operator==(const BarSizing&) const = default;
};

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
