// Sets of identifier texts (identity tokens, sections, capability keys, traits). Members keep
// their bytes; membership and equality treat canonically equivalent spellings as one text.
#pragma once

#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <set>
#include <string>
#include <string_view>

namespace vorlane {

using TextSet = std::set<std::string>;

// Whether `set` holds a member canonically equal to `text` (letter case counts).
bool textSetContains(const TextSet& set, std::string_view text);

// Whether every member of `subset` is held by `superset`.
bool textSetIncludes(const TextSet& superset, const TextSet& subset);

// Whether both sets hold the same texts up to canonical equivalence, so {"é"} spelled
// precomposed equals {"é"} spelled with a combining accent.
bool textSetsEqual(const TextSet& a, const TextSet& b);

// An array of the members' original texts, in byte order.
nlohmann::json textSetToJson(const TextSet& set);
// An array of strings (typeMismatch otherwise); duplicates collapse, order has no meaning.
TextSet readTextSet(const platform::JsonReader& reader);

} // namespace vorlane
