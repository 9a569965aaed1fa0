// What the resolution hands the layout manager for one item: where it asks to be, the section it
// is in, its identity and capability keys, and the rank of the source registration it came from.
// It never leaves the process, so it has no JSON form.
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Engine/Model/TextSet.h"
#include "Engine/Resolution/Placement.h"

#include <cstdint>
#include <string>
#include <utility>

namespace vorlane {

struct PlacedItem {
    // Built by sources and tests; the resolution sets the rank afterwards, so it starts at 0.
    PlacedItem(std::string id, Placement placement, std::string section, ItemIdentity identity,
               TextSet capabilityKeys)
        : id(std::move(id)), placement(std::move(placement)), section(std::move(section)),
          identity(std::move(identity)), capabilityKeys(std::move(capabilityKeys)) {}

    std::string id;
    Placement placement;
    // The affinity of the item's section.
    std::string section;
    ItemIdentity identity;
    TextSet capabilityKeys;
    std::int64_t registrationRank = 0;

    // All six fields in order; capability keys as sets.
    bool operator==(const PlacedItem& other) const;
};

} // namespace vorlane
