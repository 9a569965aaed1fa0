// The JSON form of context-menu rows.
#include "Engine/Commands/MenuEntry.h"

#include "Engine/Common/JsonCoding.h"

#include <nlohmann/json.hpp>

namespace vorlane {

nlohmann::json toJson(const MenuEntry& value) {
    return nlohmann::json{{"title", value.title},
                          {"action", toJson(value.action)},
                          {"section", toJson(value.section)},
                          {"order", value.order},
                          {"precededBySeparator", value.precededBySeparator}};
}

void fromJson(const platform::JsonReader& reader, MenuEntry& out) {
    MenuEntry entry;
    entry.title = reader.string("title");
    entry.action = decodeMember<MenuAction>(reader, "action");
    entry.section = decodeMember<MenuSection>(reader, "section");
    entry.order = reader.int64("order");
    entry.precededBySeparator = reader.boolean("precededBySeparator");
    out = std::move(entry);
}

} // namespace vorlane
