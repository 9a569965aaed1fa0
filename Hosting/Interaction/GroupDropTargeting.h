// What a drag that may form or join a user group is carrying: a plain item, a member of a user
// group, or a whole user group. The drag machine names the source; the drop decisions act on it.
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Hosting/Interaction/DropRepositionMapping.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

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

// What a drop lands on: a plain item, a user group (by its identity text), a gap, the fold
// grid, or the dragged item itself.
class DropTarget {
public:
    struct PlainItem {
        ItemIdentity identity;
        bool operator==(const PlainItem&) const = default;
    };
    struct InsideGroup {
        std::string group;
        bool operator==(const InsideGroup&) const = default;
    };
    struct Gap {
        bool operator==(const Gap&) const = default;
    };
    struct FoldGrid {
        bool operator==(const FoldGrid&) const = default;
    };
    struct SelfTarget {
        bool operator==(const SelfTarget&) const = default;
    };
    using Case = std::variant<PlainItem, InsideGroup, Gap, FoldGrid, SelfTarget>;

    static DropTarget plainItem(ItemIdentity identity) {
        return DropTarget(PlainItem{std::move(identity)});
    }
    static DropTarget insideGroup(std::string group) {
        return DropTarget(InsideGroup{std::move(group)});
    }
    static DropTarget gap() { return DropTarget(Gap{}); }
    static DropTarget foldGrid() { return DropTarget(FoldGrid{}); }
    static DropTarget selfTarget() { return DropTarget(SelfTarget{}); }

    const Case& value() const { return case_; }
    template <class C> const C* as() const { return std::get_if<C>(&case_); }

    bool operator==(const DropTarget&) const = default;

private:
    explicit DropTarget(Case value) : case_(std::move(value)) {}

    Case case_;
};

// What a drop does: form a group of the dragged item x and the target z, add a member to a
// group, reorder, reorder only, or nothing. A member leaving its group names it.
class Outcome {
public:
    struct Create {
        ItemIdentity x;
        ItemIdentity z;
        std::optional<std::string> leavingGroup;
        bool operator==(const Create&) const = default;
    };
    struct Join {
        std::string group;
        ItemIdentity member;
        std::optional<std::string> leavingGroup;
        bool operator==(const Join&) const = default;
    };
    struct Reorder {
        bool operator==(const Reorder&) const = default;
    };
    struct ReorderOnly {
        bool operator==(const ReorderOnly&) const = default;
    };
    struct NoOp {
        bool operator==(const NoOp&) const = default;
    };
    using Case = std::variant<Create, Join, Reorder, ReorderOnly, NoOp>;

    static Outcome create(ItemIdentity x, ItemIdentity z, std::optional<std::string> leaving) {
        return Outcome(Create{std::move(x), std::move(z), std::move(leaving)});
    }
    static Outcome join(std::string group, ItemIdentity member,
                        std::optional<std::string> leaving) {
        return Outcome(Join{std::move(group), std::move(member), std::move(leaving)});
    }
    static Outcome reorder() { return Outcome(Reorder{}); }
    static Outcome reorderOnly() { return Outcome(ReorderOnly{}); }
    static Outcome noOp() { return Outcome(NoOp{}); }

    const Case& value() const { return case_; }
    template <class C> const C* as() const { return std::get_if<C>(&case_); }

    bool operator==(const Outcome&) const = default;

private:
    explicit Outcome(Case value) : case_(std::move(value)) {}

    Case case_;
};

// Whether the pointer is over an item's entry band or between items.
class RegionKind {
public:
    struct OnItem {
        ItemIdentity identity;
        bool operator==(const OnItem&) const = default;
    };
    struct InGap {
        bool operator==(const InGap&) const = default;
    };
    using Case = std::variant<OnItem, InGap>;

    static RegionKind onItem(ItemIdentity identity) {
        return RegionKind(OnItem{std::move(identity)});
    }
    static RegionKind inGap() { return RegionKind(InGap{}); }

    const Case& value() const { return case_; }
    template <class C> const C* as() const { return std::get_if<C>(&case_); }

    bool operator==(const RegionKind&) const = default;

private:
    explicit RegionKind(Case value) : case_(std::move(value)) {}

    Case case_;
};

// The share of an item's main-axis extent that is its entry band, the narrowest band, and the
// widest margin on either side of it.
inline constexpr double entryFraction = 0.6;
inline constexpr double entryMinimum = 20.0;
inline constexpr double entryMaximumMargin = 10.0;

// A user group's identity gives insideGroup, any other identity plainItem.
DropTarget dropTarget(const ItemIdentity& identity);
// The drop table: a plain item or a member dropped on a plain item creates a group (a member
// leaving its own), on a user group joins it; a whole group only ever reorders; a gap reorders,
// the fold grid reorders only, the dragged item itself does nothing.
Outcome classify(const DragSource& source, const DropTarget& target);
// The entry band of an item: min(w, max(0.6 w, 20)) wide, centred, with margins of at most 10.
std::pair<double, double> innerBand(const DropRepositionMapping::RenderedItem& item);
// The first item (of the source section, when one is given) whose span holds the coordinate,
// both ends included: onItem when the coordinate lies in its entry band, else inGap. No such
// item: inGap. The walk stops at the first containing item.
RegionKind regionKind(double at, const std::vector<DropRepositionMapping::RenderedItem>& over,
                      const std::optional<std::string>& sourceSection);

} // namespace GroupDropTargeting

} // namespace vorlane
