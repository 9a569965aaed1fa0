// JSON forms of the saved override records.
#include "Engine/Configuration/PresetOverrideRecords.h"

#include "Engine/Common/JsonCoding.h"

#include <utility>

namespace vorlane {

// Decodes the saved override records, each into a local that is moved to the caller's object only
// after its last member has been read. A member that throws therefore discards the partial record
// and leaves the caller's object unchanged. Members are read in the order of the struct's fields,
// so when several are bad the first of them is the one reported.
void fromJson(const platform::JsonReader& reader, PresetOverride& out) {
    PresetOverride record;
    record.context = decodeMember<ContextKey>(reader, "context");
    record.sourceID = reader.string("sourceID");
    record.identity = decodeMember<ItemIdentity>(reader, "identity");
    record.placement = decodeMember<Placement>(reader, "placement");
    out = std::move(record);
}

void fromJson(const platform::JsonReader& reader, MembershipOverrideRecord& out) {
    MembershipOverrideRecord record;
    record.context = decodeMember<ContextKey>(reader, "context");
    record.sourceID = reader.string("sourceID");
    // The lists are decoded independently: an identity found in both stays in both, since nothing
    // here compares them.
    record.added = decodeArray<ItemIdentity>(reader.member("added"));
    record.removed = decodeArray<ItemIdentity>(reader.member("removed"));
    out = std::move(record);
}

void fromJson(const platform::JsonReader& reader, PresetRenderOverride& out) {
    PresetRenderOverride record;
    record.context = decodeMember<ContextKey>(reader, "context");
    record.sourceID = reader.string("sourceID");
    record.identity = decodeMember<ItemIdentity>(reader, "identity");
    record.render = decodeMember<RenderOverride>(reader, "render");
    out = std::move(record);
}

// A bad preference fails the whole record, even though its context, source and identity were
// already read.
void fromJson(const platform::JsonReader& reader, PresetItemPreferenceRecord& out) {
    PresetItemPreferenceRecord record;
    record.context = decodeMember<ContextKey>(reader, "context");
    record.sourceID = reader.string("sourceID");
    record.identity = decodeMember<ItemIdentity>(reader, "identity");
    record.preference = decodeMember<ItemPreferenceOverride>(reader, "preference");
    out = std::move(record);
}

} // namespace vorlane
