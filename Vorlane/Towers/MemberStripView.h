// The list form of a tower column: one compact row per child (an 18-point icon, the title, its
// badges and, for a window that can be closed, a close chip), all rows as wide as the widest,
// stacked from the top, scrolling once there are more than twelve.
#pragma once

#include "Engine/Layout/LeafExtents.h"
#include "Engine/Look/ImageRef.h"
#include "Engine/Model/ItemIdentity.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/UI/Events.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/View.h"
#include "Strategies/Towers/HoverTowerGeometry.h"
#include "Vorlane/Towers/TowerChild.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vorlane {

class BoxItemView;

// Main thread only. Built in code for one presentation and filled once.
class MemberStripView final : public platform::View {
public:
    static constexpr double maxRowWidth = 520;
    static constexpr double rowHeight = 30;
    static constexpr std::int64_t maxVisibleRows = 12;
    static constexpr double verticalPadding = 5;
    static constexpr double leadingPadding = 10;
    static constexpr double iconSide = 18;
    static constexpr double iconTitleGap = 8;
    static constexpr double crossPadding = 6;
    // The padding, the icon and the gap before the title.
    static constexpr double fixedRowWidth = leadingPadding + iconSide + iconTitleGap;

    // The plan of one row: the icon it shows, its title and the width it wants.
    struct RowPlan {
        ImageRef bodyRef;
        std::string title;
        double width = 0;

        bool operator==(const RowPlan&) const = default;
    };

    // An empty strip with a zero frame.
    static std::shared_ptr<MemberStripView>
    make(std::shared_ptr<const LeafExtentResolving> measurer, const HoverTowerGeometry& geometry);
    MemberStripView(std::shared_ptr<const LeafExtentResolving> measurer,
                    const HoverTowerGeometry& geometry);

    // Fills the strip with one row per child and returns its visible size (1 by 1 without
    // children).
    platform::Size build(const std::vector<TowerChild>& children);
    // Removes the rows and the scroll view.
    void clear();
    RowPlan rowPlan(const TowerChild& child, double maxWidth) const;
    std::shared_ptr<BoxItemView> makeRow(const TowerChild& child, const RowPlan& plan);
    // Puts the rows in a document of `contentSize` inside a scroll view of `visibleSize` that
    // shows the top of the list.
    void installScrollView(const std::vector<std::shared_ptr<BoxItemView>>& rows,
                           platform::Size contentSize, platform::Size visibleSize);

    // The room a row keeps at its end: 10; 34 for a window that can be closed, and 20 more per
    // badge when its composed look carries badges.
    static double trailingReserve(const TowerChild& child);

    std::shared_ptr<const LeafExtentResolving> measurer;
    HoverTowerGeometry geometry;
    std::vector<std::shared_ptr<BoxItemView>> rows;
    std::shared_ptr<platform::ScrollView> scrollView;
    std::function<void(const ItemIdentity&)> onActivate;
    std::function<void(BoxItemView&, const platform::MouseEvent&)> onDragOut;
    std::function<void(const ItemIdentity&)> onClose;
};

} // namespace vorlane
