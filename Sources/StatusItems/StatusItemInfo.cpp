// Status item records in JSON.
#include "Sources/StatusItems/StatusItemInfo.h"

#include "Engine/Common/JsonCoding.h"

#include <nlohmann/json.hpp>

namespace vorlane {

// Converts a record to and from a JSON object under the same three member names, so renaming one
// here means renaming it in both functions.
nlohmann::json toJson(const StatusItemInfo& value) {
    return nlohmann::json{{"identity", toJson(value.identity)},
                          {"ownerBundleID", value.ownerBundleID},
                          {"imageToken", value.imageToken}};
}

void fromJson(const platform::JsonReader& reader, StatusItemInfo& out) {
    StatusItemInfo info{decodeMember<ItemIdentity>(reader, "identity"),
                        reader.string("ownerBundleID"), reader.string("imageToken")};
    // Assigned only after all three members have decoded, so a throw partway leaves `out`
    // unchanged.
    out = std::move(info);
}

} // namespace vorlane
