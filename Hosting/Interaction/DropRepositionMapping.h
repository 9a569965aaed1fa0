// The top-level items of the bar as drawn, along the main axis, and where a dragged item or an
// external drop would land among them: the geometry the drag code works over.
#pragma once

#include "Engine/Model/ItemIdentity.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

namespace DropRepositionMapping {

// One top-level item as currently drawn, in bar order; positions are main-axis points growing in
// the bar's forward direction.
struct RenderedItem {
    ItemIdentity identity;
    std::string section;
    double mainStart = 0.0;
    double mainEnd = 0.0;

    bool operator==(const RenderedItem&) const = default;
};

// A target position: the index in the section's item list with the dragged item removed.
struct Reposition {
    std::string section;
    std::int64_t ordinal = 0;

    bool operator==(const Reposition&) const = default;
};

// The items of the section that holds the first item with the identity, in bar order; empty when
// the identity is not rendered.
std::vector<RenderedItem> sectionItems(const ItemIdentity& identity,
                                       const std::vector<RenderedItem>& items);

// Where the dragged item would land with the pointer at x: inside its own region it stays put,
// entering a later item's region moves it after that item, an earlier one's before it; past the
// last region it goes last. Absent when the item is not rendered.
std::optional<Reposition> reposition(const ItemIdentity& dragged, double x,
                                     const std::vector<RenderedItem>& items);

// The index an external drop into the section at x would take: the first region ending at or
// after x, or the section's item count.
std::int64_t insertion(const std::string& section, double x,
                       const std::vector<RenderedItem>& items);

} // namespace DropRepositionMapping

} // namespace vorlane
