// One placement override in record form: whose item, which item, in which scope, placed how.
#pragma once

#include "Engine/Model/ContextKey.h"
#include "Engine/Model/ItemIdentity.h"
#include "Engine/Resolution/ItemPlacement.h"
#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace vorlane {

struct OverrideEntry {
    std::string sourceID;
    ItemIdentity identity;
    ContextKey context;
    ItemPlacement placement;

    bool operator==(const OverrideEntry&) const = default;
};

// {"sourceID": ..., "identity": {...}, "context": {...}, "placement": ...}; all four required.
nlohmann::json toJson(const OverrideEntry& value);
void fromJson(const platform::JsonReader& reader, OverrideEntry& out);

} // namespace vorlane
