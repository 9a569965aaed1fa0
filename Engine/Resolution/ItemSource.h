// An item source: an object that fills the bar with items and names itself by a stable
// identifier.
#pragma once

#include "Engine/Resolution/OrderedItem.h"
#include "Engine/Resolution/SourceItem.h"
#include "Platform/Scheduling/Task.h"

#include <string>
#include <vector>

namespace vorlane {

// Implemented by every item source; main thread only.
class ItemSource {
public:
    virtual ~ItemSource() = default;

    // Unique among registered sources; settings bags and signals address the source by it. It
    // must not change while the source is registered.
    virtual std::string id() const = 0;

    // Whether the source's items depend on the bar's current order. Such sources are asked after
    // the others, with the order those others give.
    virtual bool readsOrder() const { return false; }

    // The source's current items. A source that does not read the order is always given the
    // empty list. Never fails.
    virtual platform::Task<std::vector<SourceItem>> items(std::vector<OrderedItem> order) = 0;
};

} // namespace vorlane
