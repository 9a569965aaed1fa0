// Where a dragged item or an external drop lands among the drawn items.
#include "Hosting/Interaction/DropRepositionMapping.h"

#include "Hosting/Interaction/SplitRun.h"

namespace vorlane::DropRepositionMapping {

std::vector<RenderedItem> sectionItems(const ItemIdentity& identity,
                                       const std::vector<RenderedItem>& items) {
    const RenderedItem* found = nullptr;
    for (const auto& item : items) {
        if (item.identity == identity) {
            found = &item;
            break;
        }
    }
    std::vector<RenderedItem> section;
    if (!found) {
        return section;
    }
    const std::string name = found->section;
    for (const auto& item : items) {
        if (item.section == name) {
            section.push_back(item);
        }
    }
    return section;
}

std::optional<Reposition> reposition(const ItemIdentity& dragged, double x,
                                     const std::vector<RenderedItem>& items) {
    const auto section = sectionItems(dragged, items);
    if (section.empty()) {
        return std::nullopt;
    }
    std::size_t draggedIndex = 0;
    // The loop needs no bound: sectionItems returns a non-empty list only when it found the
    // dragged identity, and that entry is part of the list.
    while (!(section[draggedIndex].identity == dragged)) {
        ++draggedIndex;
    }
    const auto regions = SplitRun::regions(section);
    const std::string& name = section.front().section;
    for (std::size_t k = 0; k < regions.size(); ++k) {
        if (regions[k].end >= x) {
            // In the space before item k, which the dragged item already precedes.
            if (draggedIndex < k && x < regions[k].start) {
                return Reposition{name, static_cast<std::int64_t>(k) - 1};
            }
            // The same k serves both directions. Before the dragged index, k is the place in front
            // of item k; beyond it, taking the dragged item out moves item k down to k - 1, so k
            // is the place behind it.
            return Reposition{name, static_cast<std::int64_t>(k)};
        }
    }
    // The dragged item is not counted, so in a section of four the last ordinal is 3.
    return Reposition{name, static_cast<std::int64_t>(section.size()) - 1};
}

std::int64_t insertion(const std::string& section, double x,
                       const std::vector<RenderedItem>& items) {
    std::vector<RenderedItem> inSection;
    for (const auto& item : items) {
        if (item.section == section) {
            inSection.push_back(item);
        }
    }
    const auto regions = SplitRun::regions(inSection);
    for (std::size_t k = 0; k < regions.size(); ++k) {
        if (regions[k].end >= x) {
            // Nothing is removed for an external drop, so k means in front of item k wherever in
            // its region x lies.
            return static_cast<std::int64_t>(k);
        }
    }
    return static_cast<std::int64_t>(inSection.size());
}

} // namespace vorlane::DropRepositionMapping
