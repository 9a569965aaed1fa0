// The compaction steps of a pass that are not part of the size solve: undoing the previous
// pass's fold and degradations, folding the items past the cap into one grid item when the item
// cap is on, and the "SIZE:" debug line of the sizing.
#pragma once

#include "Engine/Rendering/ResolvedBox.h"
#include "Engine/Resolution/SourceItem.h"
#include "Vorlane/Render/RenderRecords.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

class BoxItemView;
class RenderCoordinator;
class RenderStages;

// Plans the members of the fold host from the folded items and the length the bar may use;
// none when they cannot be planned.
using FoldHostPlanner = std::function<std::optional<GroupMemberPlan>(
    RenderCoordinator& coordinator, const std::vector<SourceItem>& folded, double available)>;

class CompactionUnderPressure final {
public:
    CompactionUnderPressure() = delete;

    // Items before the fold; the item at this index becomes the fold host.
    static constexpr std::size_t keptItemCount = 8;

    // No degradations, no folded indices, no overlap; the hover flags of every item with its
    // label; a fold host of the previous pass shows its own item again (a member-laid group
    // keeps its own plans and only loses the fold's).
    static void resetCompactionState(RenderCoordinator& coordinator, RenderStages& stages);
    // With the item cap on and at least nine items, the items from the ninth on are folded into
    // the ninth, which shows them through the planner's plan; nothing without a plan.
    static void applyItemCap(RenderCoordinator& coordinator, double available,
                             const FoldHostPlanner& planner);
    // The same over the views and items given, index for index; nothing folds when their counts
    // differ.
    static void applyItemCap(RenderCoordinator& coordinator,
                             const std::vector<std::shared_ptr<BoxItemView>>& views,
                             const std::vector<SourceItem>& items, double available,
                             const FoldHostPlanner& planner);
    // The items from `host` up to `end` (exclusive) are drawn inside the item at `host`, which is
    // placed in their stead; the fold of any earlier pass is forgotten.
    static void recordFold(RenderCoordinator& coordinator, std::size_t host, std::size_t end);
    // "SIZE:scalar=…>icon=…>gap=…>labels=kept|dropped>fit|condensed", only while debug logging.
    static void logSizing(RenderCoordinator& coordinator, const BarSizing& sizing,
                          double available);
    static std::string sizingLine(RenderCoordinator& coordinator, const BarSizing& sizing,
                                  double available);
    // The empty container the fold host shows, filled as the host item's own look asks, fully
    // opaque.
    static ResolvedBox foldHostBox(RenderCoordinator& coordinator, const SourceItem& host);
};

} // namespace vorlane
