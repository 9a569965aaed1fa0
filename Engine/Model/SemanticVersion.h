// The three-number version of the host and of every extension, ordered number by number.
#pragma once

#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace vorlane {

// Built as SemanticVersion{1, 2, 3} or SemanticVersion{.major = 1, .minor = 2, .patch = 3}.
// Versions exist in memory and as a JSON object only; there is deliberately no text form.
struct SemanticVersion {
    std::int64_t major = 0;
    std::int64_t minor = 0;
    std::int64_t patch = 0;

    // Lexicographic over major, minor, patch, each compared as a number: 1.2.3 < 1.10.0.
    auto operator<=>(const SemanticVersion&) const = default;
    bool operator==(const SemanticVersion&) const = default;
};

// {"major":1,"minor":2,"patch":3}; all three members are required integers.
nlohmann::json toJson(const SemanticVersion& value);
void fromJson(const platform::JsonReader& reader, SemanticVersion& out);

} // namespace vorlane

template <> struct std::hash<vorlane::SemanticVersion> {
    std::size_t operator()(const vorlane::SemanticVersion& value) const noexcept;
};
