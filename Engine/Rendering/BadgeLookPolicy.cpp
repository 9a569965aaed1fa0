// Look and colour policies: lookups and their JSON objects keyed by kind.
#include "Engine/Rendering/BadgeLookPolicy.h"

#include "Engine/Common/JsonCoding.h"
#include "Engine/Common/NestedEncoding.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace vorlane {

std::optional<BadgeLook> BadgeLookPolicy::look(const std::string& kind) const {
    const auto found = lookByKind.find(kind);
    if (found == lookByKind.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::optional<CodableColor> BadgeColorPolicy::color(const std::string& kind) const {
    const auto found = colorByKind.find(kind);
    if (found == colorByKind.end()) {
        return std::nullopt;
    }
    return found->second;
}

nlohmann::json toJson(const BadgeLookPolicy& value) {
    nlohmann::json looks = nlohmann::json::object();
    for (const auto& [kind, look] : value.lookByKind) {
        looks[kind] = toJson(look);
    }
    return nlohmann::json{{"lookByKind", std::move(looks)}};
}

void fromJson(const platform::JsonReader& reader, BadgeLookPolicy& out) {
    BadgeLookPolicy policy;
    for (const auto& [kind, look] : reader.object("lookByKind").members()) {
        policy.lookByKind.emplace(kind, decodeJson<BadgeLook>(look));
    }
    out = std::move(policy);
}

nlohmann::json toJson(const BadgeColorPolicy& value) {
    nlohmann::json colors = encodeMember("colorByKind", [&] {
        nlohmann::json byKind = nlohmann::json::object();
        // Named copies rather than structured bindings, which lambdas may not capture on
        // every compiler the fuzz build uses.
        for (const auto& entry : value.colorByKind) {
            const auto& color = entry.second;
            byKind[entry.first] = encodeMember(entry.first, [&] { return toJson(color); });
        }
        return byKind;
    });
    return nlohmann::json{{"colorByKind", std::move(colors)}};
}

void fromJson(const platform::JsonReader& reader, BadgeColorPolicy& out) {
    BadgeColorPolicy policy;
    for (const auto& [kind, color] : reader.object("colorByKind").members()) {
        policy.colorByKind.emplace(kind, decodeJson<CodableColor>(color));
    }
    out = std::move(policy);
}

} // namespace vorlane
