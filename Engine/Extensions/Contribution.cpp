// Contributions: construction and the kind each case needs declared.
#include "Engine/Extensions/Contribution.h"

#include <stdexcept>

namespace vorlane {

// Wraps each kind of contribution in its variant case and maps the stored case back to the kind a
// manifest must declare. The pointer factories reject null first, so code that visits a
// Contribution made here finds a non-null pointer in it.
Contribution Contribution::itemDecoration(std::shared_ptr<ItemDecoration> decoration) {
    if (!decoration) {
        throw std::invalid_argument("Contribution.itemDecoration: null decoration");
    }
    return Contribution(ItemDecorationCase{std::move(decoration)});
}

Contribution Contribution::menu(std::shared_ptr<MenuContribution> contribution) {
    if (!contribution) {
        throw std::invalid_argument("Contribution.menu: null contribution");
    }
    return Contribution(MenuCase{std::move(contribution)});
}

Contribution Contribution::badgeKind(BadgeKindDescriptor descriptor) {
    return Contribution(BadgeKindCase{std::move(descriptor)});
}

ContributionKind Contribution::kind() const {
    // The indexes follow the order of Case in the header, so reordering it changes the answers.
    // Index 2 reaches default, as would any alternative added later.
    switch (case_.index()) {
    case 0:
        return ContributionKind::itemDecoration;
    case 1:
        return ContributionKind::menu;
    default:
        return ContributionKind::badgeKind;
    }
}

} // namespace vorlane
