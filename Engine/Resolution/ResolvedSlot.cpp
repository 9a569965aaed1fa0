// JSON form of a resolved slot.
#include "Engine/Resolution/ResolvedSlot.h"

#include <nlohmann/json.hpp>

namespace vorlane {

nlohmann::json toJson(const ResolvedSlot& value) {
    return nlohmann::json{
        {"id", value.id}, {"section", value.section}, {"position", value.position}};
}

void fromJson(const platform::JsonReader& reader, ResolvedSlot& out) {
    ResolvedSlot slot;
    slot.id = reader.string("id");
    slot.section = reader.string("section");
    slot.position = reader.int64("position");
    out = std::move(slot);
}

} // namespace vorlane
