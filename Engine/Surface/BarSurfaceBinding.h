// A pointer binding on the bar's own surface, outside any item: which command a press of one
// button with at least some modifiers carries out.
#pragma once

#include "Engine/Surface/ModifierSet.h"
#include "Engine/Surface/PointerButton.h"
#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace vorlane {

struct BarSurfaceBinding {
    PointerButton button = PointerButton::primary;
    ModifierSet modifiers; // that must at least be held
    std::string invokes;   // the command identifier

    bool operator==(const BarSurfaceBinding&) const = default;
};

// {"button":{..},"modifiers":int,"invokes":..}; all three are required when reading.
nlohmann::json toJson(const BarSurfaceBinding& value);
void fromJson(const platform::JsonReader& reader, BarSurfaceBinding& out);

} // namespace vorlane
