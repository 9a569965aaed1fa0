// Rows an extension adds to the context menu of items it does not own, limited by a filter.
#pragma once

#include "Engine/Commands/MenuEntry.h"
#include "Engine/Model/ItemFacts.h"
#include "Engine/Model/ItemFilter.h"

#include <vector>

namespace vorlane {

// Implemented by extensions and called on the main thread only.
class MenuContribution {
public:
    virtual ~MenuContribution() = default;

    // The items the contribution applies to.
    virtual ItemFilter filter() const = 0;
    // The rows to add to the menu of an item the filter matches, in the order given. Never
    // called for an item the filter does not match.
    virtual std::vector<MenuEntry> entries(const ItemFacts& facts) = 0;
};

} // namespace vorlane
