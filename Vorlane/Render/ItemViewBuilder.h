// From source item to item view: lowering an item into the resolved box it draws (overrides,
// badge visibility and corners applied), deciding whether it draws at all, building a view with
// the look settings and callbacks it needs, its accessibility, and the item-list operations that
// run before a pass: full-screen rearrangement and the expansion of groups into their members.
#pragma once

#include "Engine/Look/CodableBadge.h"
#include "Engine/Model/TextSet.h"
#include "Engine/Rendering/BadgeArbiter.h"
#include "Engine/Rendering/BadgePlacement.h"
#include "Engine/Rendering/ResolvedBox.h"
#include "Engine/Resolution/ItemLook.h"
#include "Engine/Resolution/ResolvedSlot.h"
#include "Engine/Resolution/SourceItem.h"
#include "Platform/Scheduling/Task.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace vorlane {

class BoxItemView;
class RenderCoordinator;

class ItemViewBuilder final {
public:
    ItemViewBuilder() = delete;

    // The symbol an application item shows while its icon is still being loaded.
    static constexpr const char* standInSymbol = "app.dashed";

    // The item's look with its decorations and the user's override laid on (icon and composed
    // looks that have decorated attributes), then without the badges of hidden kinds and with
    // badges moved to their configured corners.
    static RenderSpec effectiveRenderSpec(const RenderCoordinator& coordinator,
                                          const SourceItem& item);
    // The box with every image leaf among its top-level children drawn at `side`, as the
    // lowering does for an icon side below the item size.
    static FlexBox withIconSide(const FlexBox& box, double side);
    // Whether `shown` equals `resting` with its images drawn at `side` (withIconSide), worked
    // out without building that box: a crowded bar asks this of every item on every pass.
    static bool showsAtIconSide(const ResolvedBox& shown, const ResolvedBox& resting, double side);

    // The resolved box the item draws, or none when it draws nothing: a member-laid group with
    // members gets its container box; any other item is lowered along the bar's axis with labels
    // when the chrome shows them and they are not suppressed, its image leaves given `iconSide`
    // when that is below the item size. An item draws when its first image is an asset or a
    // symbol, a host image the provider has now, or an application's icon still loading (shown
    // with a stand-in); failing that, when it has a label with text.
    static std::optional<ResolvedBox> lowerItem(RenderCoordinator& coordinator,
                                                const SourceItem& item, bool labelSuppressed,
                                                std::optional<double> iconSide,
                                                const BadgeCornerSurvival& survivingCorners);

    // What lowerItem answers with labels and every badge corner at `iconSide`, worked out from
    // the box it answered at rest: a group's container box keeps its size, any other box has its
    // images drawn at the side.
    static std::optional<ResolvedBox> atIconSide(RenderCoordinator& coordinator,
                                                 const SourceItem& item, const ResolvedBox& resting,
                                                 std::optional<double> iconSide);

    // The item lowered from its own look, as lowerItem lowers an item that is not member-laid,
    // whether or not it is: a group folded into another container draws as itself.
    static std::optional<ResolvedBox> lowerOwnLook(RenderCoordinator& coordinator,
                                                   const SourceItem& item, bool labelSuppressed,
                                                   std::optional<double> iconSide,
                                                   const BadgeCornerSurvival& survivingCorners);

    // What decides the badges an item shows, read once from the badge registry and the
    // settings: the registered kinds, the kinds the user hid, and the corners the user pinned.
    struct BadgeChoices {
        BadgeKinds registered;
        BadgeKinds hidden;
        std::unordered_map<std::string, BadgePlacement> placements;
        bool operator==(const BadgeChoices&) const = default;
    };
    // None without a badge registry: badges are then drawn as the look gives them.
    static std::optional<BadgeChoices> badgeChoices(const RenderCoordinator& coordinator);

    // What lowerOwnLook reads of a box to tell whether it draws: its first image and whether any
    // label has text.
    struct DrawnLeaves {
        std::optional<ImageRef> firstImage;
        bool hasLabel = false;
    };
    static DrawnLeaves drawnLeaves(const FlexBox& box);
    // Whether a box with these leaves draws, as lowerItem tells it; a host image is asked of the
    // image provider now.
    static bool draws(const RenderCoordinator& coordinator, const DrawnLeaves& leaves);
    // The box lowerOwnLook lowers the item to, whether or not it draws.
    static ResolvedBox lowerOwnLookDrawnOrNot(RenderCoordinator& coordinator,
                                              const SourceItem& item, bool labelSuppressed,
                                              std::optional<double> iconSide,
                                              const BadgeCornerSurvival& survivingCorners);

    // A new view of the item with its box applied, not yet in any container; none when the item
    // draws nothing.
    static std::shared_ptr<BoxItemView> makeItemView(RenderCoordinator& coordinator,
                                                     const SourceItem& item, bool withIndicatorBand,
                                                     bool labelSuppressed,
                                                     std::optional<double> iconSide);

    // A group with members named by its application's name; else the title of its render; else
    // the name of its application; else its user group's name, "Group" or "Item".
    static std::string accessibilityLabel(const RenderCoordinator& coordinator,
                                          const SourceItem& item, const TextSet& traits,
                                          bool isGroupWithMembers);
    // The name of the first running application with that identifier, else the identifier.
    static std::string applicationName(const RenderCoordinator& coordinator,
                                       const std::string& bundleID);
    static std::optional<std::string> bundleID(const TextSet& traits);
    // Performs the item's binding for a plain primary press through input routing.
    static void performAccessibilityPress(RenderCoordinator& coordinator, BoxItemView& view);

    // Whether the placement setting gathers the item with the full-screen ones: any window state
    // (full screen, minimized, ...) sets a window apart from those the user is working in, so
    // every item that carries one gathers, and goes back to its place once the state is gone.
    static bool gathersAsFullscreen(const SourceItem& item);

    // The slots with the full-screen items of each section gathered as the placement setting
    // says.
    static std::vector<ResolvedSlot>
    fullscreenRearranged(const RenderCoordinator& coordinator, std::vector<ResolvedSlot> slots,
                         const std::unordered_map<std::string, SourceItem>& itemsByID);

    // Whether the item is expanded into members: a Space group, or a group drawn as a member strip
    // or an overlapping stack.
    static bool expandsIntoMembers(const SourceItem& item);
    // The members of every expanded item by its id, asked of each item's "expandable" capability
    // in parallel. An item whose capability fails or answers nothing gets an empty list; the
    // failure never stops the refresh.
    static platform::Task<std::map<std::string, std::vector<SourceItem>>>
    expandGroups(std::shared_ptr<RenderCoordinator> coordinator, std::vector<SourceItem> items);

    // The member lists of every expanded group, or of the group with that identity.
    static std::vector<std::vector<SourceItem>>
    expandedMemberLists(const RenderCoordinator& coordinator,
                        const std::optional<std::string>& groupIdentity);
    static std::optional<SourceItem> findSourceItem(const std::vector<SourceItem>& list,
                                                    const std::string& identity);
    // A view of a member drawn outside the bar, shown hovered; none when no member list holds
    // the identity or it draws nothing.
    static std::shared_ptr<BoxItemView>
    makeStandaloneItemView(RenderCoordinator& coordinator, const std::string& identity,
                           const std::optional<std::string>& groupIdentity);
};

} // namespace vorlane
