// A change an extension makes to the look of items it does not own, limited by a filter.
#pragma once

#include "Engine/Look/RenderAttributes.h"
#include "Engine/Model/ItemFacts.h"
#include "Engine/Model/ItemFilter.h"
#include "Engine/Model/TextSet.h"

#include <string>

namespace vorlane {

// Implemented by extensions and called on the main thread only.
class ItemDecoration {
public:
    virtual ~ItemDecoration() = default;

    // Unique per extension and beginning with the extension's identifier and ".".
    virtual std::string id() const = 0;
    // The items the decoration applies to.
    virtual ItemFilter filter() const = 0;
    // The attributes changed as the decoration wants them, for an item its filter matches. It
    // receives what the decorations before it made of the item's look.
    virtual RenderAttributes decorate(const RenderAttributes& attributes,
                                      const ItemFacts& facts) = 0;
    // The traits the decoration adds to an item its filter matches; none unless overridden.
    virtual TextSet traits(const ItemFacts& facts) {
        (void)facts;
        return {};
    }
};

} // namespace vorlane
