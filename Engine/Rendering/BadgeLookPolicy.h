// The user's look and colour per badge kind, as one render pass hands them to badge drawing.
#pragma once

#include "Engine/Look/BadgeLook.h"
#include "Engine/Look/CodableColor.h"
#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace vorlane {

// A kind without an entry has no user choice: drawing uses the badge's preferred look.
struct BadgeLookPolicy {
    std::unordered_map<std::string, BadgeLook> lookByKind;

    std::optional<BadgeLook> look(const std::string& kind) const;

    bool operator==(const BadgeLookPolicy&) const = default;
};

// A kind without an entry has no user colour: drawing uses the tint its badge carries.
struct BadgeColorPolicy {
    std::unordered_map<std::string, CodableColor> colorByKind;

    std::optional<CodableColor> color(const std::string& kind) const;

    // Same kinds, and per kind equal components.
    bool operator==(const BadgeColorPolicy&) const = default;
};

// {"lookByKind":{"<kind>":"dot",..}}; the member is required, and every value must be a look's
// text (dataCorrupted otherwise), or the whole policy is refused.
nlohmann::json toJson(const BadgeLookPolicy& value);
void fromJson(const platform::JsonReader& reader, BadgeLookPolicy& out);

// {"colorByKind":{"<kind>":<colour>,..}}; the member is required, every value a colour object.
// Writing a non-finite component throws platform::EncodingError.
nlohmann::json toJson(const BadgeColorPolicy& value);
void fromJson(const platform::JsonReader& reader, BadgeColorPolicy& out);

} // namespace vorlane
