// The draft of the bar's arrangement that a drag edits step by step before anything is written:
// the top-level order with the user groups in it, the source each identity belongs to, and each
// group's look. A plain value, cheap to copy, so the seeded draft stays beside the working one.
#pragma once

#include "Engine/Configuration/SettingsBag.h"
#include "Engine/Model/ItemIdentity.h"
#include "Sources/Composition/UserGroupRecord.h"
#include "Sources/Grouping/GroupFlavour.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace vorlane {

// Edits never fail and keep every group they build or shrink at two members or more; a group left
// with fewer dissolves into its remaining member. They look for no duplicates: an identity seeded
// twice stays twice.
struct DragDraft {
    // A loose top-level item, or a user group at top level with its members in order.
    class Entry {
    public:
        struct Item {
            ItemIdentity identity;
        };
        struct Group {
            std::string token;
            std::vector<ItemIdentity> members;
        };
        using Case = std::variant<Item, Group>;

        static Entry item(ItemIdentity identity) { return Entry(Item{std::move(identity)}); }
        static Entry group(std::string token, std::vector<ItemIdentity> members) {
            return Entry(Group{std::move(token), std::move(members)});
        }

        const Case& value() const { return case_; }
        template <class C> const C* as() const { return std::get_if<C>(&case_); }
        template <class C> C* as() { return std::get_if<C>(&case_); }
        // The item's identity, or the identity whose token is the group's.
        ItemIdentity identity() const;

        // Items by identity; groups by token and members in order; an item never equals a group.
        bool operator==(const Entry& other) const;

    private:
        explicit Entry(Case value) : case_(std::move(value)) {}

        Case case_;
    };

    struct GroupMeta {
        std::string name;
        GroupFlavour flavour = GroupFlavour::memberStrip;
        SettingsBag knobs;

        // The look of a group without metadata: "New Group", a member strip, no knobs.
        static GroupMeta newGroup();

        bool operator==(const GroupMeta&) const = default;
    };

    static constexpr std::size_t memberFloor = 2;
    // The planted fault that lets a group of one member stand.
    static constexpr std::string_view memberFloorOfOneFault = "drag-draft-member-floor-one";

    std::vector<Entry> order;
    // The item source each identity belonged to when the drag began; placements are written under
    // it. Groups and loose members inherit hints.
    std::unordered_map<ItemIdentity, std::string> sourceHints;
    std::map<std::string, GroupMeta> groupMeta;

    bool operator==(const DragDraft&) const = default;

    // A group entry for each identity whose token `groupMembers` lists, an item entry otherwise.
    static DragDraft seed(const std::vector<ItemIdentity>& topLevelOrder,
                          const std::map<std::string, std::vector<ItemIdentity>>& groupMembers,
                          std::unordered_map<ItemIdentity, std::string> sourceHints,
                          std::map<std::string, GroupMeta> groupMeta);

    std::vector<ItemIdentity> topLevelIdentities() const;
    // The members of the first group entry with the token.
    std::optional<std::vector<ItemIdentity>> groupMembers(std::string_view token) const;
    std::vector<std::pair<std::string, std::vector<ItemIdentity>>> groups() const;
    // One record per group entry, in order, with the group's metadata or the new-group look.
    std::vector<UserGroupRecord> projectedRecords() const;

    // Drops `dragged` on `target`: the target's entry becomes a new group of the two, the dragged
    // item first for slot 0. Refused (nothing changes) when target and dragged are one identity
    // or either is a group entry: the edit would fold a group into a group, or lose the dragged
    // item, and with it a user group. A target not at top level leaves the dragged item detached.
    void create(const ItemIdentity& target, const ItemIdentity& dragged, const std::string& token,
                std::int64_t atIndex);
    // Moves `member` into the group at the slot (clamped; absent appends). Refused when the member
    // is a group entry, or the group itself.
    void join(const ItemIdentity& member, const std::string& groupToken,
              std::optional<std::int64_t> atIndex);
    // Takes the member out of its group to a top-level position counted in the old order (a
    // negative position counts as 0, so the member is never lost).
    void leave(const ItemIdentity& member, std::int64_t toTopLevelOrdinal);
    // Moves the member within its group to the slot, clamped.
    void reorderMember(const ItemIdentity& member, const std::string& groupToken,
                       std::int64_t toIndex);
    // Moves an item, or a group by its token, to the top-level position, clamped.
    void reorderTopLevel(const ItemIdentity& identity, std::int64_t toOrdinal);

private:
    std::optional<std::size_t> indexOfIdentity(const ItemIdentity& identity) const;
    std::optional<std::size_t> indexOfGroup(std::string_view token) const;
    std::optional<std::size_t> indexOfMember(const ItemIdentity& identity) const;
    bool isGroupEntry(const ItemIdentity& identity) const;
    // Replaces the group entry at `index` by the group with `members`, by its one remaining member
    // as an item, or by nothing.
    void dissolve(std::size_t index, std::vector<ItemIdentity> members);
    void inheritHint(const std::string& groupToken, const std::vector<ItemIdentity>& identities);
    void detach(const ItemIdentity& identity);
};

} // namespace vorlane
