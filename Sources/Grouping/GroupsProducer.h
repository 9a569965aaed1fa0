// The item source that applies automatic grouping: it asks its strategies for groups over an
// upstream's items, builds one group item per proposal, and hands the group items over followed
// by the items no group took. Beside it live the operations that find a user group's named
// members among items that automatic grouping may already have folded into groups.
#pragma once

#include "Engine/Resolution/ItemSource.h"
#include "Engine/Surface/InputBinding.h"
#include "Sources/Grouping/GroupingStrategy.h"
#include "Sources/Grouping/UpstreamItems.h"
#include "Sources/Windows/AppService.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vorlane {

// Main thread only; keeps nothing between polls.
class GroupsProducer final : public ItemSource {
public:
    // A member item with the token of the bar item that shows it now: its own token when it stands
    // among the items itself, the automatic group's token when it is folded into one.
    struct ResolvedMember {
        SourceItem item;
        std::string holderToken;

        bool operator==(const ResolvedMember&) const = default;
    };

    // The members of each automatic group item, by the group item's identity token.
    using GroupMembers = std::unordered_map<std::string, std::vector<SourceItem>>;
    // Identity tokens taken by earlier user groups of one composition pass.
    using Claimed = std::unordered_set<std::string>;

    static constexpr std::string_view flavourTraitPrefix = "group-flavour:";

    // `apps` may be null: group items then show the "macwindow" symbol.
    GroupsProducer(std::string id, std::shared_ptr<UpstreamItems> upstream,
                   std::vector<std::shared_ptr<GroupingStrategy>> strategies,
                   std::shared_ptr<AppService> apps);

    std::string id() const override { return id_; }
    // The group items, in strategy order and then proposal order, followed by the upstream's
    // items that no group took, each as it arrived. A later strategy sees only what earlier ones
    // left. The order given is ignored.
    platform::Task<std::vector<SourceItem>> items(std::vector<OrderedItem> order) override;

    const std::shared_ptr<UpstreamItems>& upstream() const { return upstream_; }
    const std::vector<std::shared_ptr<GroupingStrategy>>& strategies() const { return strategies_; }

    // The group item of a proposal and its resolved members.
    platform::Task<SourceItem> makeGroupItem(GroupSpec proposal,
                                             std::vector<SourceItem> members) const;

    // The members a rule names in `items`: a partitioned rule's own items; for a declared rule,
    // the first item with each token, skipping tokens found nowhere (a token named twice gives
    // its item twice).
    static std::vector<SourceItem> memberItems(const MemberRule& rule,
                                               const std::vector<SourceItem>& items);

    // The trait telling the renderer a group's flavour; none for a single icon.
    static std::optional<std::string> flavourTrait(GroupFlavour flavour);
    // A primary click without modifiers on an item offering "expandable" invokes its "activate".
    static std::vector<InputBinding> inputBindings();

    // Member resolution for user groups. A partitioned rule gives its items, each its own holder,
    // and leaves `claimed` alone. A declared rule finds each token among the items, then among the
    // members of automatic groups, then falls back to another unclaimed window of the same
    // application; a claimed candidate is skipped, and each member taken is added to `claimed`
    // (with the members of an automatic group taken whole).
    static std::vector<ResolvedMember> resolvedMembers(const MemberRule& rule,
                                                       const std::vector<SourceItem>& items,
                                                       const GroupMembers& groupMembers,
                                                       Claimed& claimed);
    // Each item, or the members of an automatic group item in its place, with their holders.
    static std::vector<ResolvedMember> expandedMembers(const std::vector<SourceItem>& items,
                                                       const GroupMembers& groupMembers);
    // The first unclaimed expanded member of the token's application, or absent.
    static std::optional<ResolvedMember> fallbackMember(std::string_view token,
                                                        const std::vector<ResolvedMember>& expanded,
                                                        const Claimed& claimed,
                                                        const GroupMembers& groupMembers);
    // Whether the member, its holder, or any member of it as an automatic group is claimed.
    static bool isClaimed(const ResolvedMember& member, const Claimed& claimed,
                          const GroupMembers& groupMembers);
    // The application of a window token (the identity grammar's rule, so "window:A" has none) or
    // of a by-application group token; absent for any other token.
    static std::optional<std::string> applicationBundleID(std::string_view token);
    // The group item with a new member list: only "expandable" (giving those members) among its
    // capabilities, its state and window-count traits recomputed from them.
    static SourceItem restampedGroupItem(const SourceItem& item, std::vector<SourceItem> members);

    // The items and automatic groups of one composition pass, indexed once, so each user group's
    // declared members are resolved without copying the items they are sought among. It refers
    // to both arguments, which must outlive it unchanged.
    class MemberIndex {
    public:
        MemberIndex(const std::vector<SourceItem>& items, const GroupMembers& groupMembers);
        // What resolvedMembers() gives for a declared rule naming these tokens.
        std::vector<ResolvedMember> resolve(const std::vector<std::string>& tokens,
                                            Claimed& claimed) const;

    private:
        struct Entry {
            const SourceItem* item;
            const std::string* holderToken;
        };
        bool isClaimed(const Entry& entry, const Claimed& claimed) const;
        std::optional<Entry> fallback(std::string_view token, const Claimed& claimed) const;

        const GroupMembers& groupMembers_;
        std::unordered_map<std::string_view, const SourceItem*> items_;
        std::vector<Entry> expanded_;
        std::unordered_map<std::string_view, std::size_t> expandedByToken_;
    };

    // The "signify:" traits every member carries; none for no members.
    static TextSet commonSignifyTraits(const std::vector<SourceItem>& members);
    // A capability set whose only capability is "expandable", giving `members`.
    static CapabilitySet expandableCapabilities(std::vector<SourceItem> members);

private:
    std::string id_;
    std::shared_ptr<UpstreamItems> upstream_;
    std::vector<std::shared_ptr<GroupingStrategy>> strategies_;
    std::shared_ptr<AppService> apps_;
};

} // namespace vorlane
