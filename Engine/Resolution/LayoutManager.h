// The bar's layout manager as the resolution host calls it: placed items in, slots out.
#pragma once

#include "Engine/Resolution/PlacedItem.h"
#include "Engine/Resolution/ResolvedSlot.h"
#include "Engine/Resolution/SectionModel.h"

#include <vector>

namespace vorlane {

class LayoutManager {
public:
    virtual ~LayoutManager() = default;

    // Decides the section and position of each placed item. Synchronous and never fails; items
    // it does not place get no slot.
    virtual std::vector<ResolvedSlot> resolve(const std::vector<PlacedItem>& items,
                                              const SectionModel& sections) = 0;
};

} // namespace vorlane
