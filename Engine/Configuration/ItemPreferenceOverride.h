// The small named text preferences of one bar item (a folder's sort key, sort direction and
// presentation, say); the names and values belong to the item source that writes them.
#pragma once

#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <string>

namespace vorlane {

struct ItemPreferenceOverride {
    // Preference name to value; names and values are kept exactly as given.
    std::map<std::string, std::string> values;

    bool isEmpty() const { return values.empty(); }

    bool operator==(const ItemPreferenceOverride&) const = default;
};

// {"values": {"sortKey": "dateModified", ...}}; "values" is required and every member of it must
// be a text.
nlohmann::json toJson(const ItemPreferenceOverride& value);
void fromJson(const platform::JsonReader& reader, ItemPreferenceOverride& out);

} // namespace vorlane
