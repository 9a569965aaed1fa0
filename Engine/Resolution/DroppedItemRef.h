// A bar item being dragged, named by the source that produced it and its identity.
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace vorlane {

struct DroppedItemRef {
    std::string sourceID;
    ItemIdentity identity;

    bool operator==(const DroppedItemRef&) const = default;
};

// {"sourceID": ..., "identity": {"token": ...}}; both required.
nlohmann::json toJson(const DroppedItemRef& value);
void fromJson(const platform::JsonReader& reader, DroppedItemRef& out);

} // namespace vorlane
