// A section's run of items drawn with a slot opened for the dragged item: where each element is
// drawn (placements), which stretch of the axis it owns for hit testing (regions), and how far
// each item's view shifts.
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Hosting/Interaction/ClosedInterval.h"
#include "Hosting/Interaction/DropRepositionMapping.h"

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <variant>
#include <vector>

namespace vorlane {

namespace SplitRun {

// An existing item, or the opened slot for the dragged one.
class Element {
public:
    struct Card {
        ItemIdentity identity;
        bool operator==(const Card&) const = default;
    };
    struct Slot {
        bool operator==(const Slot&) const = default;
    };

    static Element card(ItemIdentity identity) { return Element(Card{std::move(identity)}); }
    static Element slot() { return Element(Slot{}); }

    bool isSlot() const { return std::holds_alternative<Slot>(case_); }
    // The card's identity; null for the slot.
    const ItemIdentity* cardIdentity() const {
        const auto* found = std::get_if<Card>(&case_);
        return found ? &found->identity : nullptr;
    }

    bool operator==(const Element&) const = default;

private:
    explicit Element(std::variant<Card, Slot> value) : case_(std::move(value)) {}

    std::variant<Card, Slot> case_;
};

// Where an element is drawn.
struct Placement {
    Element element;
    double start = 0.0;
    double end = 0.0;

    bool operator==(const Placement&) const = default;
};

// The part of the axis an element owns for hit testing.
struct Region {
    Element element;
    double start = 0.0;
    double end = 0.0;

    // An empty region can never be hit.
    bool isAddressable() const { return start < end; }
    // Both ends inclusive.
    bool contains(double x) const { return start < end && start <= x && x <= end; }

    bool operator==(const Region&) const = default;
};

// Regions that never overlap nor run backwards: each starts where the ones before it ended at the
// latest; a placement wholly covered by earlier ones yields an empty region.
std::vector<Region> territories(const std::vector<Placement>& placements);

// The regions of the items as drawn.
std::vector<Region> regions(const std::vector<DropRepositionMapping::RenderedItem>& items);

// One section's placements with the dragged item taken out and a slot of its extent opened at
// `openAt` (an index among the other items). Empty when the dragged item is not in the list or
// the ordinal lies outside 0 ... the number of other items.
std::vector<Placement>
placements(std::int64_t openAt, const ItemIdentity& dragged, double draggedExtent,
           const std::vector<DropRepositionMapping::RenderedItem>& sectionItems,
           double interItemGap);

std::vector<Region> regions(std::int64_t openAt, const ItemIdentity& dragged, double draggedExtent,
                            const std::vector<DropRepositionMapping::RenderedItem>& sectionItems,
                            double interItemGap);

// The non-zero shift of every item whose placement moved against where it is drawn.
std::unordered_map<ItemIdentity, double>
offsets(std::int64_t openAt, const ItemIdentity& dragged, double draggedExtent,
        const std::vector<DropRepositionMapping::RenderedItem>& sectionItems, double interItemGap);

// The hull of the target's card region and the slot's region; absent when either is missing.
std::optional<ClosedInterval> engagedContainerInterval(const ItemIdentity& target,
                                                       const std::vector<Region>& regions);

} // namespace SplitRun

} // namespace vorlane
