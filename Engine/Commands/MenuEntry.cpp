// The JSON form of context-menu rows.
#include "Engine/Commands/MenuEntry.h"

#include "Engine/Common/JsonCoding.h"

namespace vorlane {

// Reads into a local entry and assigns it last, so a member that fails to read throws before the
// caller's value has changed.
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
