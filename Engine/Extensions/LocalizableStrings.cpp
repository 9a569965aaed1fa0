// The JSON form of localised strings.
#include "Engine/Extensions/LocalizableStrings.h"

#include <utility>

namespace vorlane {

namespace {

// Reads the English table and then one table per locale, using `readTable` for both, so a text
// that is not a string fails the same way in either place.
LocalizableStrings::Table readTable(const platform::JsonReader& reader) {
    LocalizableStrings::Table table;
    for (const auto& [key, text] : reader.members()) {
        table.emplace(key, text.asString());
    }
    return table;
}

} // namespace

void fromJson(const platform::JsonReader& reader, LocalizableStrings& out) {
    LocalizableStrings strings;
    strings.en = readTable(reader.member("en"));
    for (const auto& [locale, table] : reader.member("locales").members()) {
        strings.locales.emplace(locale, readTable(table));
    }
    // Reached only when both members were read, so a failure in any locale leaves `out` unchanged.
    out = std::move(strings);
}

} // namespace vorlane
