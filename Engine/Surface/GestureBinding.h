// A binding of scroll steps along the bar: which command a step in one direction with at least
// some modifiers held carries out.
#pragma once

#include "Engine/Surface/GestureDirection.h"
#include "Engine/Surface/ModifierSet.h"
#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace vorlane {

struct GestureBinding {
    GestureDirection direction = GestureDirection::mainStart;
    ModifierSet modifiers; // that must at least be held
    std::string invokes;   // the command identifier

    bool operator==(const GestureBinding&) const = default;
};

// {"direction":{..},"modifiers":int,"invokes":..}; all three are required when reading.
nlohmann::json toJson(const GestureBinding& value);
void fromJson(const platform::JsonReader& reader, GestureBinding& out);

} // namespace vorlane
