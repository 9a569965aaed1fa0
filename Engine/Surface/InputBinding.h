// A pointer binding on bar items: which verb (capability key) a press of one button with at
// least some modifiers invokes on the item under the pointer, optionally only for some items.
#pragma once

#include "Engine/Model/ItemFilter.h"
#include "Engine/Surface/ModifierSet.h"
#include "Engine/Surface/PointerButton.h"
#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>

namespace vorlane {

struct InputBinding {
    PointerButton button = PointerButton::primary;
    ModifierSet modifiers;               // that must at least be held
    std::string invokes;                 // the capability key invoked on the item
    std::optional<ItemFilter> appliesTo; // absent: every item

    bool operator==(const InputBinding&) const = default;
};

// {"button":{..},"modifiers":int,"invokes":..,"appliesTo":{..}}: "appliesTo" is written only
// when present and read as absent when missing or null; the other three are required.
nlohmann::json toJson(const InputBinding& value);
void fromJson(const platform::JsonReader& reader, InputBinding& out);

} // namespace vorlane
