// JSON form of a placement override record.
#include "Engine/Resolution/OverrideEntry.h"

#include "Engine/Common/JsonCoding.h"

namespace vorlane {

// Decodes into a local record and moves it out last, so a member that is missing or fails to
// decode throws while out still holds its old value.
void fromJson(const platform::JsonReader& reader, OverrideEntry& out) {
    OverrideEntry entry;
    entry.sourceID = reader.string("sourceID");
    entry.identity = decodeMember<ItemIdentity>(reader, "identity");
    entry.context = decodeMember<ContextKey>(reader, "context");
    entry.placement = decodeMember<ItemPlacement>(reader, "placement");
    out = std::move(entry);
}

} // namespace vorlane
