// What a drag that may form or join a user group is carrying: a plain item, a member of a user
// group, or a whole user group. The drag machine names the source; the drop decisions act on it.
#pragma once

#include "Engine/Model/ItemIdentity.h"

#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace vorlane {

namespace GroupDropTargeting {

// The identity text of every user group begins with this.
inline constexpr std::string_view userGroupPrefix = "group:usergroup:";

// Whether the identity names a user group.
bool isExistingGroup(const ItemIdentity& identity);

class DragSource {
public:
    // An item that belongs to no user group.
    struct PlainItem {
        ItemIdentity identity;
        bool operator==(const PlainItem&) const = default;
    };
    // A member of a user group, with that group's identity text.
    struct GroupMember {
        ItemIdentity identity;
        std::string ofGroup;
        bool operator==(const GroupMember&) const = default;
    };
    // A whole user group, by its identity text.
    struct GroupItem {
        std::string group;
        bool operator==(const GroupItem&) const = default;
    };
    using Case = std::variant<PlainItem, GroupMember, GroupItem>;

    static DragSource plainItem(ItemIdentity identity) {
        return DragSource(PlainItem{std::move(identity)});
    }
    static DragSource groupMember(ItemIdentity identity, std::string ofGroup) {
        return DragSource(GroupMember{std::move(identity), std::move(ofGroup)});
    }
    static DragSource groupItem(std::string group) {
        return DragSource(GroupItem{std::move(group)});
    }

    const Case& value() const { return case_; }
    template <class C> const C* as() const { return std::get_if<C>(&case_); }

    bool operator==(const DragSource&) const = default;

private:
    explicit DragSource(Case value) : case_(std::move(value)) {}

    Case case_;
};

} // namespace GroupDropTargeting

} // namespace vorlane
