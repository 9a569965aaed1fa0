// The split run: a section's placements with the dragged item's slot opened, and its regions.
#include "Hosting/Interaction/SplitRun.h"

#include "Platform/Faults/PlantedFault.h"

#include <algorithm>
#include <limits>

namespace vorlane::SplitRun {

namespace {

// The planted fault that engages a group over its card alone, leaving out the slot the held
// member opened in it.
constexpr std::string_view engagedContainerOmitsSlotFault = "engaged-container-omits-its-slot";

} // namespace

using DropRepositionMapping::RenderedItem;

std::vector<Region> territories(const std::vector<Placement>& placements) {
    std::vector<Region> regions;
    regions.reserve(placements.size());
    double frontier = -std::numeric_limits<double>::infinity();
    for (const auto& placement : placements) {
        const double start = std::max(placement.start, frontier);
        frontier = std::max(frontier, placement.end);
        regions.push_back(Region{placement.element, start, std::max(start, placement.end)});
    }
    return regions;
}

std::vector<Region> regions(const std::vector<RenderedItem>& items) {
    std::vector<Placement> drawn;
    drawn.reserve(items.size());
    for (const auto& item : items) {
        drawn.push_back(Placement{Element::card(item.identity), item.mainStart, item.mainEnd});
    }
    return territories(drawn);
}

std::vector<Placement> placements(std::int64_t openAt, const ItemIdentity& dragged,
                                  double draggedExtent,
                                  const std::vector<RenderedItem>& sectionItems,
                                  double interItemGap) {
    const auto found =
        std::find_if(sectionItems.begin(), sectionItems.end(),
                     [&](const RenderedItem& item) { return item.identity == dragged; });
    if (found == sectionItems.end()) {
        return {};
    }
    const auto draggedIndex = static_cast<std::int64_t>(found - sectionItems.begin());
    const auto otherCount = static_cast<std::int64_t>(sectionItems.size()) - 1;
    if (openAt < 0 || openAt > otherCount) {
        return {};
    }
    const double pitch = draggedExtent + interItemGap;
    std::vector<Placement> result;
    result.reserve(sectionItems.size());
    for (std::int64_t i = 0; i < static_cast<std::int64_t>(sectionItems.size()); ++i) {
        if (i == draggedIndex) {
            continue;
        }
        const auto& item = sectionItems[static_cast<std::size_t>(i)];
        const std::int64_t reducedIndex = i > draggedIndex ? i - 1 : i;
        double shift = 0.0;
        if (i > draggedIndex) {
            shift -= pitch; // closes the hole the dragged item left
        }
        if (reducedIndex >= openAt) {
            shift += pitch; // makes room for the slot
        }
        result.push_back(
            Placement{Element::card(item.identity), item.mainStart + shift, item.mainEnd + shift});
    }
    const double slotStart = openAt == 0
                                 ? sectionItems.front().mainStart
                                 : result[static_cast<std::size_t>(openAt - 1)].end + interItemGap;
    result.insert(result.begin() + openAt,
                  Placement{Element::slot(), slotStart, slotStart + draggedExtent});
    return result;
}

std::vector<Region> regions(std::int64_t openAt, const ItemIdentity& dragged, double draggedExtent,
                            const std::vector<RenderedItem>& sectionItems, double interItemGap) {
    return territories(placements(openAt, dragged, draggedExtent, sectionItems, interItemGap));
}

std::unordered_map<ItemIdentity, double> offsets(std::int64_t openAt, const ItemIdentity& dragged,
                                                 double draggedExtent,
                                                 const std::vector<RenderedItem>& sectionItems,
                                                 double interItemGap) {
    std::unordered_map<ItemIdentity, double> drawnStart;
    for (const auto& item : sectionItems) {
        drawnStart[item.identity] = item.mainStart;
    }
    std::unordered_map<ItemIdentity, double> shifts;
    for (const auto& placement :
         placements(openAt, dragged, draggedExtent, sectionItems, interItemGap)) {
        const ItemIdentity* identity = placement.element.cardIdentity();
        if (!identity) {
            continue;
        }
        const auto drawn = drawnStart.find(*identity);
        if (drawn == drawnStart.end()) {
            continue;
        }
        const double shift = placement.start - drawn->second;
        if (shift != 0.0) {
            shifts[*identity] = shift;
        }
    }
    return shifts;
}

std::optional<ClosedInterval> engagedContainerInterval(const ItemIdentity& target,
                                                       const std::vector<Region>& regions) {
    const Region* card = nullptr;
    const Region* slot = nullptr;
    for (const auto& region : regions) {
        const ItemIdentity* identity = region.element.cardIdentity();
        if (!card && identity && *identity == target) {
            card = &region;
        }
        if (!slot && region.element.isSlot()) {
            slot = &region;
        }
    }
    if (!card || !slot) {
        return std::nullopt;
    }
    if (platform::plantedFault(engagedContainerOmitsSlotFault)) {
        return ClosedInterval{card->start, card->end};
    }
    return ClosedInterval{std::min(card->start, slot->start), std::max(card->end, slot->end)};
}

} // namespace vorlane::SplitRun
