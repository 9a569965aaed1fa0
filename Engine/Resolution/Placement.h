// Where an item source wants an item: the section it belongs to and the hint inside it.
#pragma once

#include "Engine/Resolution/ItemPlacement.h"
#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace vorlane {

struct Placement {
    // The affinity of the section the item asks for.
    std::string section;
    ItemPlacement placement;

    bool operator==(const Placement&) const = default;
};

// {"section": "...", "placement": <placement>}; both required.
nlohmann::json toJson(const Placement& value);
void fromJson(const platform::JsonReader& reader, Placement& out);

} // namespace vorlane
