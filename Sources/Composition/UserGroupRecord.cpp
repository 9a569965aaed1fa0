// User group records in JSON.
#include "Sources/Composition/UserGroupRecord.h"

#include "Engine/Common/JsonCoding.h"
#include "Engine/Common/NestedEncoding.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace vorlane {

nlohmann::json toJson(const UserGroupRecord& value) {
    nlohmann::json members = nlohmann::json::array();
    for (const auto& member : value.memberIdentities) {
        members.push_back(toJson(member));
    }
    nlohmann::json object{{"identityToken", value.identityToken},
                          {"name", value.name},
                          {"memberIdentities", std::move(members)},
                          {"flavour", toJson(value.flavour)}};
    object["knobs"] = encodeMember("knobs", [&] { return toJson(value.knobs); });
    return object;
}

void fromJson(const platform::JsonReader& reader, UserGroupRecord& out) {
    UserGroupRecord record{reader.string("identityToken"), reader.string("name"),
                           decodeArray<ItemIdentity>(reader.member("memberIdentities")),
                           decodeMember<GroupFlavour>(reader, "flavour"),
                           decodeMember<SettingsBag>(reader, "knobs")};
    out = std::move(record);
}

} // namespace vorlane
