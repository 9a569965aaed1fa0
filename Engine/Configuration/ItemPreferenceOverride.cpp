// JSON form of one item's preferences.
#include "Engine/Configuration/ItemPreferenceOverride.h"

#include <utility>

namespace vorlane {

void fromJson(const platform::JsonReader& reader, ItemPreferenceOverride& out) {
    ItemPreferenceOverride value;
    for (const auto& [name, member] : reader.object("values").members()) {
        value.values.insert_or_assign(name, member.asString());
    }
    out = std::move(value);
}

} // namespace vorlane
