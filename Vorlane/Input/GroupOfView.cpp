// The group of a view.
#include "Vorlane/Input/GroupOfView.h"

#include "Platform/Faults/PlantedFault.h"
#include "Platform/UI/View.h"
#include "Vorlane/Input/BoxItemViewReader.h"
#include "Vorlane/ItemViews/BoxItemView.h"

namespace vorlane::input {

bool isGroupContainerView(const BoxItemView& view) {
    if (platform::plantedFault(containerRuleGrantedBoxOnlyFault)) {
        return view.grantedContainerBox.has_value();
    }
    // Any one of the three is enough: a view with only a fold-host footprint counts as a container
    // even though its granted box is unset.
    return view.grantedContainerBox.has_value() || view.foldHostFootprint.has_value() ||
           view.declaredContainerFootprint.has_value();
}

std::shared_ptr<platform::View> groupContainerOf(const ItemViewReader& views,
                                                 const platform::View& view) {
    // Only the direct superview is tested. A view nested deeper inside a group's item view gets
    // null, even when a farther ancestor is a group container.
    platform::View* parent = view.superview();
    if (!parent) {
        return nullptr;
    }
    const auto facts = views.facts(*parent);
    if (!facts || !facts->isGroupContainer) {
        return nullptr;
    }
    // Turns the borrowed pointer into shared ownership, so the container stays alive while the
    // caller uses it. The parent must already be owned by a shared_ptr, or this throws.
    return parent->shared_from_this();
}

std::optional<ItemIdentity> groupIdentityOf(const platform::View& view) {
    const BoxItemViewReader reader;
    const auto group = groupContainerOf(reader, view);
    if (!group) {
        return std::nullopt;
    }
    const auto facts = reader.facts(*group);
    return facts ? std::optional(facts->identity) : std::nullopt;
}

} // namespace vorlane::input
