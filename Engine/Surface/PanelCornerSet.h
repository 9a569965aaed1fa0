// Which of the bar panel's four logical corners are rounded, as a set of flags. Start is the left
// end of a horizontal bar and the top end of a vertical one; inner is the long side against the
// screen edge, outer the long side facing the middle of the screen.
#pragma once

#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

struct PanelCornerSet {
    std::int64_t rawValue = 0;

    static const PanelCornerSet startOuter; // 1, "start-outer"
    static const PanelCornerSet startInner; // 2, "start-inner"
    static const PanelCornerSet endOuter;   // 4, "end-outer"
    static const PanelCornerSet endInner;   // 8, "end-inner"
    static const PanelCornerSet all;        // 15

    // The single member whose token is exactly `token`, or nullopt.
    static std::optional<PanelCornerSet> member(std::string_view token);

    // The tokens of the members in the set, always in the order start-outer, start-inner,
    // end-outer, end-inner.
    std::vector<std::string> storedTokens() const;

    constexpr bool isEmpty() const { return rawValue == 0; }
    // Whether every member of `other` is in this set.
    constexpr bool contains(PanelCornerSet other) const {
        return (rawValue & other.rawValue) == other.rawValue;
    }
    constexpr PanelCornerSet operator|(PanelCornerSet other) const {
        return {rawValue | other.rawValue};
    }
    constexpr PanelCornerSet operator&(PanelCornerSet other) const {
        return {rawValue & other.rawValue};
    }

    bool operator==(const PanelCornerSet&) const = default;
};

inline constexpr PanelCornerSet PanelCornerSet::startOuter{1};
inline constexpr PanelCornerSet PanelCornerSet::startInner{2};
inline constexpr PanelCornerSet PanelCornerSet::endOuter{4};
inline constexpr PanelCornerSet PanelCornerSet::endInner{8};
inline constexpr PanelCornerSet PanelCornerSet::all{15};

// A JSON array of storedTokens() ([] for the empty set). Reading needs an array of strings
// (typeMismatch otherwise) and unites the members whose tokens it knows; other strings are passed
// over and duplicates are harmless.
nlohmann::json toJson(const PanelCornerSet& value);
void fromJson(const platform::JsonReader& reader, PanelCornerSet& out);

} // namespace vorlane
