// The gap a drag opens in the bar: what is being dragged, and the preview of one pointer position
// (where the item would land, which view is hidden, how far the others slide).
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Hosting/Interaction/DropRepositionMapping.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace vorlane {

namespace DropGapPreview {

// What is dragged over the bar.
class Drag {
public:
    // An item of the bar, with its extent on the main axis.
    struct Item {
        ItemIdentity identity;
        double extent = 0.0;
        bool operator==(const Item&) const = default;
    };
    // Something from outside (files): the section it would join and the extent of the item it
    // would become.
    struct ExternalAppend {
        std::string section;
        double extent = 0.0;
        bool operator==(const ExternalAppend&) const = default;
    };
    // Nothing the bar accepts.
    struct Refused {
        bool operator==(const Refused&) const = default;
    };
    using Case = std::variant<Item, ExternalAppend, Refused>;

    static Drag item(ItemIdentity identity, double extent) {
        return Drag(Item{std::move(identity), extent});
    }
    static Drag externalAppend(std::string section, double extent) {
        return Drag(ExternalAppend{std::move(section), extent});
    }
    static Drag refused() { return Drag(Refused{}); }

    const Case& value() const { return case_; }
    template <class C> const C* as() const { return std::get_if<C>(&case_); }

    bool operator==(const Drag&) const = default;

private:
    explicit Drag(Case value) : case_(std::move(value)) {}

    Case case_;
};

// The preview of one drag position.
struct Layout {
    // Absent for external and refused drags.
    std::optional<DropRepositionMapping::Reposition> reposition;
    // The dragged item, whose view is not drawn in place.
    std::optional<ItemIdentity> hiddenIdentity;
    // Main-axis shifts of item views; items not listed stay put.
    std::unordered_map<ItemIdentity, double> offsets;

    static Layout empty() { return {}; }

    bool operator==(const Layout&) const = default;
};

// An item drag opens a slot where it would land in its section and slides that section's items;
// an external drop slides every item after the last one of its section by its extent and the
// gap; a refused drag (or an item or section not rendered) changes nothing.
Layout layout(const Drag& drag, double x,
              const std::vector<DropRepositionMapping::RenderedItem>& items, double interItemGap);

// Files dropped in a gap land where DropRepositionMapping::insertion puts them in their section,
// so the gap they open shows there: every item from that place of the section on, to the end of
// the bar and in whatever section, slides by the extent and the gap. Past the section's last
// item the gap opens after it, as an append does; a section with no item opens nothing.
Layout insertion(const Drag::ExternalAppend& drag, double x,
                 const std::vector<DropRepositionMapping::RenderedItem>& items,
                 double interItemGap);

} // namespace DropGapPreview

} // namespace vorlane
