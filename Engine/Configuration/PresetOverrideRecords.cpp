// JSON forms of the saved override records.
#include "Engine/Configuration/PresetOverrideRecords.h"

#include "Engine/Common/JsonCoding.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace vorlane {

namespace {

nlohmann::json identities(const std::vector<ItemIdentity>& values) {
    nlohmann::json array = nlohmann::json::array();
    for (const auto& identity : values) {
        array.push_back(toJson(identity));
    }
    return array;
}

} // namespace

nlohmann::json toJson(const PresetOverride& value) {
    return nlohmann::json{{"context", toJson(value.context)},
                          {"sourceID", value.sourceID},
                          {"identity", toJson(value.identity)},
                          {"placement", toJson(value.placement)}};
}

void fromJson(const platform::JsonReader& reader, PresetOverride& out) {
    PresetOverride record;
    record.context = decodeMember<ContextKey>(reader, "context");
    record.sourceID = reader.string("sourceID");
    record.identity = decodeMember<ItemIdentity>(reader, "identity");
    record.placement = decodeMember<Placement>(reader, "placement");
    out = std::move(record);
}

nlohmann::json toJson(const MembershipOverrideRecord& value) {
    return nlohmann::json{{"context", toJson(value.context)},
                          {"sourceID", value.sourceID},
                          {"added", identities(value.added)},
                          {"removed", identities(value.removed)}};
}

void fromJson(const platform::JsonReader& reader, MembershipOverrideRecord& out) {
    MembershipOverrideRecord record;
    record.context = decodeMember<ContextKey>(reader, "context");
    record.sourceID = reader.string("sourceID");
    record.added = decodeArray<ItemIdentity>(reader.member("added"));
    record.removed = decodeArray<ItemIdentity>(reader.member("removed"));
    out = std::move(record);
}

nlohmann::json toJson(const PresetRenderOverride& value) {
    return nlohmann::json{{"context", toJson(value.context)},
                          {"sourceID", value.sourceID},
                          {"identity", toJson(value.identity)},
                          {"render", toJson(value.render)}};
}

void fromJson(const platform::JsonReader& reader, PresetRenderOverride& out) {
    PresetRenderOverride record;
    record.context = decodeMember<ContextKey>(reader, "context");
    record.sourceID = reader.string("sourceID");
    record.identity = decodeMember<ItemIdentity>(reader, "identity");
    record.render = decodeMember<RenderOverride>(reader, "render");
    out = std::move(record);
}

nlohmann::json toJson(const PresetItemPreferenceRecord& value) {
    return nlohmann::json{{"context", toJson(value.context)},
                          {"sourceID", value.sourceID},
                          {"identity", toJson(value.identity)},
                          {"preference", toJson(value.preference)}};
}

void fromJson(const platform::JsonReader& reader, PresetItemPreferenceRecord& out) {
    PresetItemPreferenceRecord record;
    record.context = decodeMember<ContextKey>(reader, "context");
    record.sourceID = reader.string("sourceID");
    record.identity = decodeMember<ItemIdentity>(reader, "identity");
    record.preference = decodeMember<ItemPreferenceOverride>(reader, "preference");
    out = std::move(record);
}

} // namespace vorlane
