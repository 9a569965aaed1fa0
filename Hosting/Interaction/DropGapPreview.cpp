// The gap preview of one drag position.
#include "Hosting/Interaction/DropGapPreview.h"

#include "Hosting/Interaction/SplitRun.h"

#include <cstdint>
#include <optional>

namespace vorlane::DropGapPreview {

using DropRepositionMapping::RenderedItem;

Layout layout(const Drag& drag, double x, const std::vector<RenderedItem>& items,
              double interItemGap) {
    if (const auto* item = drag.as<Drag::Item>()) {
        const auto reposition = DropRepositionMapping::reposition(item->identity, x, items);
        if (!reposition) {
            return Layout::empty();
        }
        std::vector<RenderedItem> section;
        for (const auto& rendered : items) {
            if (rendered.section == reposition->section) {
                section.push_back(rendered);
            }
        }
        return Layout{reposition, item->identity,
                      SplitRun::offsets(reposition->ordinal, item->identity, item->extent, section,
                                        interItemGap)};
    }
    if (const auto* external = drag.as<Drag::ExternalAppend>()) {
        // Everything after the section's last item slides; nothing does when the section has no
        // item or its last item is the bar's last.
        std::size_t after = items.size();
        for (std::size_t i = items.size(); i-- > 0;) {
            if (items[i].section == external->section) {
                after = i + 1;
                break;
            }
        }
        Layout shifted;
        for (std::size_t i = after; i < items.size(); ++i) {
            shifted.offsets[items[i].identity] = external->extent + interItemGap;
        }
        return shifted;
    }
    return Layout::empty();
}

Layout insertion(const Drag::ExternalAppend& drag, double x, const std::vector<RenderedItem>& items,
                 double interItemGap) {
    const std::int64_t ordinal = DropRepositionMapping::insertion(drag.section, x, items);
    // The bar's index of the section's item at that ordinal, or the one after its last item.
    std::optional<std::size_t> from;
    std::int64_t seen = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].section != drag.section) {
            continue;
        }
        if (seen == ordinal) {
            from = i;
            break;
        }
        ++seen;
        from = i + 1;
    }
    Layout shifted;
    if (!from) {
        return shifted;
    }
    for (std::size_t i = *from; i < items.size(); ++i) {
        shifted.offsets[items[i].identity] = drag.extent + interItemGap;
    }
    return shifted;
}

} // namespace vorlane::DropGapPreview
