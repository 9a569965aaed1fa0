// One row of an item's context menu: its text, what it does, its band and its place there.
#pragma once

#include "Engine/Commands/MenuAction.h"
#include "Engine/Commands/MenuSection.h"
#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>

namespace vorlane {

struct MenuEntry {
    std::string title;
    MenuAction action;
    MenuSection section = MenuSection::primary;
    std::int64_t order = 0; // within its section, smaller first
    // The menu draws a separator line before the row, unless it is the menu's first row.
    bool precededBySeparator = false;

    bool operator==(const MenuEntry&) const = default;
};

// {"title":..,"action":{..},"section":{..},"order":int,"precededBySeparator":bool}; all five
// members are required when reading.
nlohmann::json toJson(const MenuEntry& value);
void fromJson(const platform::JsonReader& reader, MenuEntry& out);

} // namespace vorlane
