// An extension's localised strings: the English table, which every loadable extension needs,
// and the tables of further locales.
#pragma once

#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <string>

namespace vorlane {

struct LocalizableStrings {
    using Table = std::map<std::string, std::string>; // string key to text

    Table en;
    std::map<std::string, Table> locales; // by locale identifier

    bool operator==(const LocalizableStrings&) const = default;
};

// {"en":{key:text,..},"locales":{locale:{key:text,..},..}}; both members are required when
// reading and every text must be a string.
nlohmann::json toJson(const LocalizableStrings& value);
void fromJson(const platform::JsonReader& reader, LocalizableStrings& out);

} // namespace vorlane
