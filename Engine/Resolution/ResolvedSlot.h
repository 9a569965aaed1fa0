// The layout manager's answer for one item: the section it landed in and its position there.
#pragma once

#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>

namespace vorlane {

struct ResolvedSlot {
    // The item's identifier, as in the placed item.
    std::string id;
    std::string section;
    std::int64_t position = 0;

    bool operator==(const ResolvedSlot&) const = default;
};

// {"id": ..., "section": ..., "position": <integer>}; all three required.
nlohmann::json toJson(const ResolvedSlot& value);
void fromJson(const platform::JsonReader& reader, ResolvedSlot& out);

} // namespace vorlane
