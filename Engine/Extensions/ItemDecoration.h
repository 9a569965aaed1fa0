// A change an extension makes to the look of items it does not own, limited by a filter.
#pragma once

#include "Engine/Extensions/ItemFacts.h"
#include "Engine/Extensions/ItemFilter.h"
#include "Engine/Extensions/TextSet.h"

#include <string>

namespace vorlane {

// Implemented by extensions and called on the main thread only.
//
// Applying the decoration to an item's render attributes joins this interface together with
// the attribute record it takes and returns.
class ItemDecoration {
public:
    virtual ~ItemDecoration() = default;

    // Unique per extension and beginning with the extension's identifier and ".".
    virtual std::string id() const = 0;
    // The items the decoration applies to.
    virtual ItemFilter filter() const = 0;
    // The traits the decoration adds to an item its filter matches; none unless overridden.
    virtual TextSet traits(const ItemFacts& facts) {
        (void)facts;
        return {};
    }
};

} // namespace vorlane
