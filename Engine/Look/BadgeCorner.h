// A corner of a bar item, as the end of the bar's main axis and the end of its cross axis; with
// a JSON form and the one-line token ("end-start") that per-kind settings store.
#pragma once

#include "Engine/Common/JsonCoding.h"
#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane {

struct BadgeCorner {
    // Which end of an axis: the leading end (lower coordinates) or the trailing one.
    enum class AxisEnd { start, end };

    AxisEnd main = AxisEnd::start;
    AxisEnd cross = AxisEnd::start;

    // "start-start", "start-end", "end-start" or "end-end": main end first.
    std::string settingsToken() const;
    // Exactly two pieces around one "-", each exactly "start" or "end"; anything else (no case
    // folding, no blanks, empty pieces counting) gives no corner.
    static std::optional<BadgeCorner> fromSettingsToken(std::string_view token);

    bool operator==(const BadgeCorner&) const = default;
    // The index of `main`, then of `cross`.
    std::size_t hash() const;
};

// "start" or "end"; in JSON {"end":{}}. Reading needs exactly one of the two case members
// (others do not count), else typeMismatch on AxisEnd "Invalid number of keys found, expected
// one."; the value under the case is any object and is not read further.
// caseName, toJson and fromJson go through this table (Engine/Common/JsonCoding.h).
const platform::CaseNameTable<BadgeCorner::AxisEnd>& caseNameTable(BadgeCorner::AxisEnd value);

// {"main":{"end":{}},"cross":{"start":{}}}; both members required.
nlohmann::json toJson(const BadgeCorner& value);
void fromJson(const platform::JsonReader& reader, BadgeCorner& out);

} // namespace vorlane

template <> struct std::hash<vorlane::BadgeCorner> {
    std::size_t operator()(const vorlane::BadgeCorner& value) const { return value.hash(); }
};
