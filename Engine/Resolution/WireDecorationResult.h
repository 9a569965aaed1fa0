// What the runner's decorations make of one item: its attributes after they were applied, and
// the traits they inject.
#pragma once

#include "Engine/Look/RenderAttributes.h"
#include "Engine/Model/TextSet.h"
#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

namespace vorlane {

struct WireDecorationResult {
    RenderAttributes attributes;
    TextSet traits;

    // Field by field; traits as a set of canonically equal texts.
    bool operator==(const WireDecorationResult& other) const;
};

// {"attributes": <attributes>, "traits": [...]}; both written and required, other members
// ignored; repeated traits collapse. Writing a non-finite number throws platform::EncodingError.
nlohmann::json toJson(const WireDecorationResult& value);
void fromJson(const platform::JsonReader& reader, WireDecorationResult& out);

} // namespace vorlane
