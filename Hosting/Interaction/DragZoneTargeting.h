// Where the pointer is relative to the items it drags over: each item's territory splits into an
// entry sliver, a capture core and an exit sliver by the direction of travel, so the bar can tell
// sliding past an item (reorder) from dwelling on it (group) from crossing a gap.
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Hosting/Interaction/DropRepositionMapping.h"
#include "Hosting/Interaction/SplitRun.h"

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace vorlane {

// Towards growing main-axis coordinates, or back; the caller takes it from the pointer's last
// movement.
enum class TravelDirection { forward, backward };

class DragZone {
public:
    // The sliver of an item the pointer meets first in its direction of travel.
    struct EntrySliver {
        ItemIdentity identity;
        bool operator==(const EntrySliver&) const = default;
    };
    // The core of an item, where dwelling targets the item itself.
    struct Capture {
        ItemIdentity identity;
        bool operator==(const Capture&) const = default;
    };
    // The far sliver of an item, where the pointer is leaving it.
    struct ExitSliver {
        ItemIdentity identity;
        bool operator==(const ExitSliver&) const = default;
    };
    // No item: between items, over the slot, or off the run.
    struct Gap {
        bool operator==(const Gap&) const = default;
    };
    using Case = std::variant<EntrySliver, Capture, ExitSliver, Gap>;

    static DragZone entrySliver(ItemIdentity identity) {
        return DragZone(EntrySliver{std::move(identity)});
    }
    static DragZone capture(ItemIdentity identity) {
        return DragZone(Capture{std::move(identity)});
    }
    static DragZone exitSliver(ItemIdentity identity) {
        return DragZone(ExitSliver{std::move(identity)});
    }
    static DragZone gap() { return DragZone(Gap{}); }

    const Case& value() const { return case_; }
    template <class C> const C* as() const { return std::get_if<C>(&case_); }

    bool operator==(const DragZone&) const = default;

private:
    explicit DragZone(Case value) : case_(std::move(value)) {}

    Case case_;
};

namespace DragZoneTargeting {

// Each sliver is a fifth of the item's region; the capture core is the middle three fifths.
inline constexpr double sliverFraction = 0.2;

// The zone of the first addressable region holding x (regions are inclusive at both ends); the
// slot's region and no region are a gap. The core's boundaries belong to the core.
DragZone zone(double x, TravelDirection travelling, const std::vector<SplitRun::Region>& regions);

// The item's index among all rendered items, plus one when travelling forward.
std::optional<std::int64_t>
insertionYieldOrdinal(const ItemIdentity& identity, TravelDirection travelling,
                      const std::vector<DropRepositionMapping::RenderedItem>& items);

// The ordinal, in the dragged item's section without it, right after the item when moving
// forward and right before it when moving backward; absent when either is not in that section.
std::optional<std::int64_t>
yieldOrdinal(const ItemIdentity& identity, const ItemIdentity& dragged, TravelDirection travelling,
             const std::vector<DropRepositionMapping::RenderedItem>& items);

} // namespace DragZoneTargeting

} // namespace vorlane
