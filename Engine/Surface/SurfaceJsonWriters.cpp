// The JSON writers of the surface records, in one unit: only here are JSON values built,
// so the area's other units compile against the declaration of the JSON value alone.
#include "Engine/Common/JsonCoding.h"
#include "Engine/Surface/BarSurfaceBinding.h"
#include "Engine/Surface/GestureBinding.h"
#include "Engine/Surface/InputBinding.h"
#include "Engine/Surface/ModifierSet.h"
#include "Engine/Surface/PanelCornerCurve.h"
#include "Engine/Surface/PanelCornerSet.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace vorlane {

nlohmann::json toJson(const BarSurfaceBinding& value) {
    return nlohmann::json{{"button", toJson(value.button)},
                          {"modifiers", toJson(value.modifiers)},
                          {"invokes", value.invokes}};
}

nlohmann::json toJson(const GestureBinding& value) {
    return nlohmann::json{{"direction", toJson(value.direction)},
                          {"modifiers", toJson(value.modifiers)},
                          {"invokes", value.invokes}};
}

nlohmann::json toJson(const InputBinding& value) {
    nlohmann::json object{{"button", toJson(value.button)},
                          {"modifiers", toJson(value.modifiers)},
                          {"invokes", value.invokes}};
    if (value.appliesTo) {
        object["appliesTo"] = toJson(*value.appliesTo);
    }
    return object;
}

nlohmann::json toJson(ModifierSet value) {
    return value.rawValue;
}

nlohmann::json toJson(PanelCornerCurve value) {
    return toString(value);
}

nlohmann::json toJson(const PanelCornerSet& value) {
    nlohmann::json array = nlohmann::json::array();
    for (auto& token : value.storedTokens()) {
        array.push_back(std::move(token));
    }
    return array;
}

} // namespace vorlane
