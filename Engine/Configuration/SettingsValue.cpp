// Settings values: kind-exact accessors, hashing that agrees with equality, and the
// single-member case-object JSON form.
#include "Engine/Configuration/SettingsValue.h"

#include "Platform/Numbers/Hash.h"

#include <string_view>

namespace vorlane {

namespace {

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

} // namespace vorlane
