// Full-screen window records in JSON.
#include "Sources/Windows/FullscreenWindow.h"

#include "Engine/Common/JsonCoding.h"

#include <nlohmann/json.hpp>

namespace vorlane {

nlohmann::json toJson(const FullscreenWindow& value) {
    return nlohmann::json{{"window", toJson(value.window)},
                          {"spaceID", value.spaceID},
                          {"homeSpaceID", value.homeSpaceID}};
}

void fromJson(const platform::JsonReader& reader, FullscreenWindow& out) {
    FullscreenWindow window{decodeMember<WindowInfo>(reader, "window"), reader.string("spaceID"),
                            reader.string("homeSpaceID")};
    out = std::move(window);
}

} // namespace vorlane
