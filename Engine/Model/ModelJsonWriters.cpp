// The JSON writers of the model records, in one unit: only here are JSON values built,
// so the area's other units compile against the declaration of the JSON value alone.
#include "Engine/Common/JsonCoding.h"
#include "Engine/Model/ContextKey.h"
#include "Engine/Model/ItemFacts.h"
#include "Engine/Model/ItemIdentity.h"
#include "Engine/Model/SemanticVersion.h"
#include "Engine/Model/TextSet.h"

#include <nlohmann/json.hpp>

namespace vorlane {

nlohmann::json toJson(const ContextKey& value) {
    nlohmann::json object = nlohmann::json::object();
    if (value.monitor) {
        object["monitor"] = *value.monitor;
    }
    if (value.space) {
        object["space"] = *value.space;
    }
    return object;
}

nlohmann::json toJson(const ItemFacts& value) {
    return nlohmann::json{{"id", value.id},
                          {"identity", toJson(value.identity)},
                          {"section", value.section},
                          {"capabilityKeys", textSetToJson(value.capabilityKeys)},
                          {"traits", textSetToJson(value.traits)}};
}

nlohmann::json toJson(const ItemIdentity& value) {
    return nlohmann::json{{"token", value.token}};
}

nlohmann::json toJson(const SemanticVersion& value) {
    return nlohmann::json{{"major", value.major}, {"minor", value.minor}, {"patch", value.patch}};
}

nlohmann::json textSetToJson(const TextSet& set) {
    nlohmann::json array = nlohmann::json::array();
    for (const auto& member : set) {
        array.push_back(member);
    }
    return array;
}

} // namespace vorlane
