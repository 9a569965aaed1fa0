// The text of a configuration value in the review of a received file.
#include "Hosting/SharedConfiguration/SharedConfigReviewValueText.h"

#include "Platform/Text/NumberText.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace vorlane {

namespace {

// 2^63: whole doubles in [-2^63, 2^63) convert to int64 exactly.
constexpr double kTwoTo63 = 9223372036854775808.0;

// Falls back to formatDouble for what an int64 cannot hold, so 3.0 gives "3", -0.0 gives "0", and
// 0.5 or 1e19 goes to the fallback.
std::string floatingText(double number) {
    // The cast is defined only inside this range, so every test must come first. The upper bound
    // is exclusive because 2^63 is one more than the largest int64.
    if (std::isfinite(number) && std::trunc(number) == number && number >= -kTwoTo63 &&
        number < kTwoTo63) {
        return std::to_string(static_cast<long long>(number));
    }
    return platform::formatDouble(number);
}

std::string joined(const nlohmann::json& elements) {
    std::string text;
    bool first = true;
    for (const auto& element : elements) {
        if (!first) {
            text += ", ";
        }
        first = false;
        text += reviewValueText(element);
    }
    return text;
}

} // namespace

// Calls itself for members and, through joined, for array elements; an empty array or object gives
// an empty text.
std::string reviewValueText(const nlohmann::json& value) {
    switch (value.type()) {
    case nlohmann::json::value_t::string:
        return value.get<std::string>();
    case nlohmann::json::value_t::boolean:
        return value.get<bool>() ? "true" : "false";
    case nlohmann::json::value_t::number_float:
        return floatingText(value.get<double>());
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
        // dump prints integers digit by digit, with no detour through double, which is exact only
        // up to 2^53.
        return value.dump();
    case nlohmann::json::value_t::array:
        return joined(value);
    case nlohmann::json::value_t::object: {
        if (value.size() == 1) {
            const auto only = value.begin();
            const std::string text = reviewValueText(only.value());
            // {"on": {"_0": 3}} reads "3" and {"on": {}} reads "on", but {"_0": ""} stays empty,
            // as the key "_0" is never shown.
            if (only.key() == "_0" || !text.empty()) {
                return text;
            }
            return only.key();
        }
        std::string text;
        bool first = true;
        for (const auto& [key, member] : value.items()) {
            if (!first) {
                text += ", ";
            }
            first = false;
            text += key + ": " + reviewValueText(member);
        }
        return text;
    }
    default:
        // Reached by null, among others, which reads "null".
        return value.dump();
    }
}

} // namespace vorlane
