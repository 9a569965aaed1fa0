// Window records in JSON.
#include "Sources/Windows/WindowInfo.h"

#include "Engine/Common/JsonCoding.h"

#include <nlohmann/json.hpp>

namespace vorlane {

nlohmann::json toJson(const WindowInfo& value) {
    return nlohmann::json{{"identity", toJson(value.identity)},
                          {"ownerBundleID", value.ownerBundleID},
                          {"title", value.title},
                          {"isFullScreen", value.isFullScreen},
                          {"isMinimized", value.isMinimized}};
}

void fromJson(const platform::JsonReader& reader, WindowInfo& out) {
    WindowInfo window{decodeMember<ItemIdentity>(reader, "identity"),
                      reader.string("ownerBundleID"), reader.string("title"),
                      reader.boolean("isFullScreen"), reader.boolean("isMinimized")};
    out = std::move(window);
}

bool hasOwnerApplication(const WindowInfo& window) {
    return !window.ownerBundleID.empty();
}

} // namespace vorlane
