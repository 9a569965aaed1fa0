// The {"values": {...}} form of a settings bag; a failing entry fails the whole bag.
#include "Engine/Configuration/SettingsBag.h"

#include "Engine/Common/JsonCoding.h"

namespace vorlane {

void fromJson(const platform::JsonReader& reader, SettingsBag& out) {
    SettingsBag bag;
    for (const auto& [key, entry] : reader.member("values").members()) {
        bag.values.insert_or_assign(key, decodeJson<SettingsValue>(entry));
    }
    out = std::move(bag);
}

} // namespace vorlane
