// Which item view stands for the frontmost window, and which window of an item that stands for
// several is the frontmost one: the active flags of item and member views and the window-set
// ordinals the views count their slots over, with the window sets fetched before a render.
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Engine/Resolution/SourceItem.h"
#include "Platform/Scheduling/Task.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

class BoxItemView;
class RenderCoordinator;

class ActiveItemMark final {
public:
    ActiveItemMark() = delete;

    // The trait a source puts on the item it marks current itself.
    static constexpr const char* activeTrait = "current";

    // Draws the active marks of a group container's members on the container, given the members
    // in subview order with their flags already set.
    using MemberMarks = std::function<void(
        BoxItemView& container, const std::vector<std::shared_ptr<BoxItemView>>& members)>;

    // The first window of the focus order; none without a window service or with an empty order.
    static std::optional<ItemIdentity> frontmostWindow(const RenderCoordinator& coordinator);
    // "app:" and the owner of the frontmost window, in grouped mode only and only when that
    // window is among the current windows.
    static std::optional<std::string>
    frontmostApplicationTrait(const RenderCoordinator& coordinator,
                              const std::optional<ItemIdentity>& frontmost);

    // Sets the active flag of every item view and of the members of group containers (asking
    // for layout only where a flag changed), hands each container's members to `memberMarks`,
    // then stamps the window-set ordinals.
    static void markActiveItem(RenderCoordinator& coordinator, const MemberMarks& memberMarks);
    // Every view with a source item (index for index) gets the ordinal of its item's window set
    // (none: (0, none)); views past the items keep theirs.
    static void
    stampWindowSetOrdinals(const std::vector<std::shared_ptr<BoxItemView>>& views,
                           const std::vector<SourceItem>& items,
                           const std::map<std::string, std::vector<SourceItem>>& windowSets,
                           const std::optional<ItemIdentity>& frontmost);

    // Whether an item's windows are fetched: not a Space group, no member-strip or overlap
    // flavour, and a declared window count above 1.
    static bool standsForWindowSet(const SourceItem& item);
    // The windows of every such item, by item id, fetched in parallel through its "expandable"
    // capability (a failure or no answer gives an empty list); nothing at all when the
    // multiplicity style draws no slot run.
    static platform::Task<std::map<std::string, std::vector<SourceItem>>>
    expandWindowSets(std::shared_ptr<RenderCoordinator> coordinator, std::vector<SourceItem> items);
};

} // namespace vorlane
