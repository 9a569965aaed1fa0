// What the host asks of the runner's decorations for one item: the item's attributes as the
// decorations before the runner's made them, and the item's facts.
#pragma once

#include "Engine/Look/RenderAttributes.h"
#include "Engine/Model/ItemFacts.h"
#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

namespace vorlane {

struct DecorationRequest {
    RenderAttributes attributes;
    ItemFacts facts;

    bool operator==(const DecorationRequest&) const = default;
};

// {"attributes": <attributes>, "facts": <facts>}; both written and required. Writing a
// non-finite number throws platform::EncodingError.
nlohmann::json toJson(const DecorationRequest& value);
void fromJson(const platform::JsonReader& reader, DecorationRequest& out);

} // namespace vorlane
