// Which items are drawn as a container of their members, which members they draw and where: the
// member plans of user group strips, Space groups, application stacks and the fold host that
// compaction makes, with a fingerprint of what the members look like so a changed member rebuilds
// the bar. The plans live in the coordinator's three tables (declared, fold host, granted); the
// one that counts is granted, else fold host, else declared.
#pragma once

#include "Engine/Layout/GapResolution.h"
#include "Engine/Layout/MemberPlanning.h"
#include "Engine/Model/ItemIdentity.h"
#include "Engine/Rendering/BadgeArbiter.h"
#include "Engine/Rendering/ResolvedBox.h"
#include "Engine/Resolution/SourceItem.h"
#include "Hosting/Interaction/MemberLayoutStrategyRegistry.h"
#include "Strategies/Members/MemberLayout.h"
#include "Vorlane/Render/RenderRecords.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace vorlane {

class BoxItemView;
class RenderCoordinator;

using MemberLayoutRegistry = MemberLayoutStrategyRegistry<MemberLayoutStrategy>;

// How a member is lowered: as the bar lowers any item (a member-laid group shows its container),
// or from its own look (the folded items of a fold host, groups among them, draw as themselves).
enum class MemberLowering { asItem, ownLook };

class GroupMemberPlanner final {
public:
    // The strip for user groups and application stacks, the mini grid for Space groups and folds.
    static MemberLayoutRegistry standardRegistry();

    explicit GroupMemberPlanner(MemberLayoutRegistry registry = standardRegistry());

    MemberLayoutRegistry& registry() { return registry_; }

    // A "group:space:" identity is a Space group; else the member-strip flavour trait a user
    // group, else the overlap trait an application stack; anything else lays out no members.
    static std::optional<MemberLayoutFlavour> memberLayoutFlavour(const SourceItem& item);
    // The expanded members of a member-laid item, less its minimized windows when those fold into
    // the application (never all of them); empty for any other item.
    static std::vector<SourceItem> drawnMembers(const RenderCoordinator& coordinator,
                                                const SourceItem& item);

    // The bar gap and icon side settled by the last sizing (else the chrome's), and the inner side
    // within the container's inset for those members, at least 1.
    static MemberLengths lengths(RenderCoordinator& coordinator,
                                 const std::vector<SourceItem>& members);
    // The same at a given bar gap and icon side.
    static MemberLengths lengths(RenderCoordinator& coordinator,
                                 const std::vector<SourceItem>& members, double barGap,
                                 double iconSide);
    // The chrome's walls around a container's members.
    static ContainerWalls containerWalls(const RenderCoordinator& coordinator);
    // The wall of a group container: the chrome's wall gap at the icon side less the hover lift of
    // an end member drawn as a bare icon, kept within the chrome's container pads.
    static double containerInset(RenderCoordinator& coordinator,
                                 const std::vector<SourceItem>& members, double iconSide);
    // Under the standard hover effect, whether the item draws as a bare icon (an image and no
    // label with text), which reserves room for the hover lift.
    static bool reservesHoverRoom(RenderCoordinator& coordinator, const SourceItem& item,
                                  bool labelSuppressed, std::optional<double> iconSide);

    // The plan tables: a declared plan replaces any grant, a grant is the sizing's, a fold's
    // plan replaces the host's grant; keepPlansOf drops the plans of every identity not shown.
    static void declarePlan(RenderCoordinator& coordinator, const ItemIdentity& identity,
                            GroupMemberPlan plan);
    static void grantPlan(RenderCoordinator& coordinator, const ItemIdentity& identity,
                          GroupMemberPlan plan);
    static void hostFold(RenderCoordinator& coordinator, const ItemIdentity& identity,
                         GroupMemberPlan plan);
    static void keepPlansOf(RenderCoordinator& coordinator,
                            const std::unordered_set<ItemIdentity>& shown);

    // The plan of a member-laid item with drawn members and a strategy for its flavour. The gap is
    // resolved for the flavour from the bar's lengths when asked, else taken as given; without an
    // available extent the members have unbounded room.
    std::optional<GroupMemberPlan> planMembers(RenderCoordinator& coordinator,
                                               const SourceItem& item,
                                               std::optional<double> availableExtent, double gap,
                                               bool resolvesGap) const;
    // The plan of the fold host over the folded items within the available extent: a mini grid
    // with the fold's cell gap, every folded item (a group too) measured and fingerprinted from
    // its own look. None without folded items or without a strategy for folds.
    std::optional<GroupMemberPlan> planFoldHostMembers(RenderCoordinator& coordinator,
                                                       const std::vector<SourceItem>& folded,
                                                       double availableExtent) const;

    // Member i at a scale: the extent of its lowered box at the inner side, a square of the inner
    // side when it draws nothing; zero outside the list.
    static platform::Size measureMember(RenderCoordinator& coordinator,
                                        const std::vector<SourceItem>& members, std::size_t index,
                                        double scale, MemberLowering lowering);
    // One entry per member: its identity, "#" and a hash of its lowered box, or "#empty".
    static std::vector<std::string> memberFingerprint(RenderCoordinator& coordinator,
                                                      const std::vector<SourceItem>& members,
                                                      MemberLowering lowering);

    // Starts the pass over with a fresh dirty gate when a member-laid item has no plan of its own
    // members or its members look different now.
    static void invalidateForMemberChanges(RenderCoordinator& coordinator,
                                           const std::vector<SourceItem>& items);
    // Declares the item's plan on its view (a granted plan goes until the sizing grants again; a
    // fold host's plan stays), or clears the view's plans when the item lays out no members.
    void declareMemberPlan(RenderCoordinator& coordinator, BoxItemView& view,
                           const SourceItem& item) const;
    // Drops the view's container sizes, its plans in every table, its last member frames and its
    // member views.
    static void clearMemberPlans(RenderCoordinator& coordinator, BoxItemView& view);
    // Undoes a fold on the view (its fold-host footprint, plan and last member frames) and keeps
    // its own declared and granted plans: a group that hosted the fold shows its own members again.
    static void clearFoldHostPlan(RenderCoordinator& coordinator, BoxItemView& view);
    // Whether two member frames of the identity's plan intersect.
    static bool memberFramesOverlap(const RenderCoordinator& coordinator,
                                    const ItemIdentity& identity);
    // The empty container a member-laid group with drawn members shows, with the fill, ink,
    // opacity and border of its composed look; none for any other item.
    static std::optional<ResolvedBox> memberContainerBox(RenderCoordinator& coordinator,
                                                         const SourceItem& item);
    // The empty container with the look of any item, whether it lays out members or not: what the
    // fold host shows in place of its own item.
    static ResolvedBox containerBox(RenderCoordinator& coordinator, const SourceItem& item);

    // The plan the identity's container shows, and whether it is a fold host's (its members are
    // then drawn from their own look).
    struct ShownPlan {
        GroupMemberPlan plan;
        MemberLowering lowering = MemberLowering::asItem;
    };
    static std::optional<ShownPlan> shownPlan(const RenderCoordinator& coordinator,
                                              const ItemIdentity& identity);

private:
    std::optional<GroupMemberPlan> layOut(RenderCoordinator& coordinator,
                                          MemberLayoutFlavour flavour,
                                          std::vector<SourceItem> members, double availableExtent,
                                          std::optional<double> gap, MemberLowering lowering) const;

    MemberLayoutRegistry registry_;
};

} // namespace vorlane
