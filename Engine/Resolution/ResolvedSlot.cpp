// JSON form of a resolved slot.
#include "Engine/Resolution/ResolvedSlot.h"

namespace vorlane {

void fromJson(const platform::JsonReader& reader, ResolvedSlot& out) {
    ResolvedSlot slot;
    slot.id = reader.string("id");
    slot.section = reader.string("section");
    slot.position = reader.int64("position");
    out = std::move(slot);
}

} // namespace vorlane
