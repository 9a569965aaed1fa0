// Settings values: kind-exact accessors, hashing that agrees with equality, and the
// single-member case-object JSON form.
#include "Engine/Configuration/SettingsValue.h"

#include "Platform/Json/JsonWriter.h"
#include "Platform/Numbers/Hash.h"

#include <nlohmann/json.hpp>

#include <array>
#include <string_view>

namespace vorlane {

namespace {

// In case order, so a case's position is its variant index.
constexpr std::array<std::string_view, 4> kCaseNames{"bool", "int", "double", "string"};

template <class T, class Variant> std::optional<T> payloadIf(const Variant& value) {
    if (const auto* payload = std::get_if<T>(&value)) {
        return *payload;
    }
    return std::nullopt;
}

} // namespace

std::optional<bool> SettingsValue::asBool() const {
    return payloadIf<bool>(value_);
}

std::optional<std::int64_t> SettingsValue::asInt() const {
    return payloadIf<std::int64_t>(value_);
}

std::optional<double> SettingsValue::asDouble() const {
    return payloadIf<double>(value_);
}

std::optional<std::string> SettingsValue::asText() const {
    return payloadIf<std::string>(value_);
}

std::size_t SettingsValue::hash() const {
    std::size_t seed = 0;
    platform::hashCombine(seed, value_.index());
    std::visit(
        [&seed](const auto& payload) {
            using P = std::decay_t<decltype(payload)>;
            if constexpr (std::is_same_v<P, double>) {
                // -0.0 == 0.0, so both must hash alike.
                platform::hashCombine(seed, payload == 0 ? 0.0 : payload);
            } else {
                platform::hashCombine(seed, payload);
            }
        },
        value_);
    return seed;
}

nlohmann::json toJson(const SettingsValue& value) {
    const std::string_view name = kCaseNames.at(static_cast<std::size_t>(value.kind()));
    switch (value.kind()) {
    case SettingsValue::Kind::boolean:
        return platform::caseObject0(name, *value.asBool());
    case SettingsValue::Kind::integer:
        return platform::caseObject0(name, *value.asInt());
    case SettingsValue::Kind::real:
        return platform::caseObject0(
            name, platform::finiteDouble(*value.asDouble(),
                                         {platform::CodingPathComponent::key(std::string(name)),
                                          platform::CodingPathComponent::key("_0")}));
    case SettingsValue::Kind::text:
        return platform::caseObject0(name, *value.asText());
    }
    return nullptr; // not reached: every kind is handled above
}

void fromJson(const platform::JsonReader& reader, SettingsValue& out) {
    const auto found =
        reader.readCase("SettingsValue", std::span<const std::string_view>(kCaseNames));
    const platform::JsonReader payload = found.payload.member("_0");
    switch (static_cast<SettingsValue::Kind>(found.index)) {
    case SettingsValue::Kind::boolean:
        out = SettingsValue::boolean(payload.asBool());
        return;
    case SettingsValue::Kind::integer:
        out = SettingsValue::integer(payload.asInt64());
        return;
    case SettingsValue::Kind::real:
        out = SettingsValue::real(payload.asDouble());
        return;
    case SettingsValue::Kind::text:
        out = SettingsValue::text(payload.asString());
        return;
    }
}

} // namespace vorlane
