// A window shown full screen, with the Space it occupies and the desktop Space it came from.
#pragma once

#include "Platform/Json/JsonReader.h"
#include "Sources/Windows/WindowInfo.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace vorlane {

struct FullscreenWindow {
    WindowInfo window;
    // The full-screen Space the window occupies.
    std::string spaceID;
    // The desktop Space the window belongs to when it is not full screen.
    std::string homeSpaceID;

    bool operator==(const FullscreenWindow&) const = default;
};

// {"window": {..}, "spaceID", "homeSpaceID"}; all three written and required when reading, other
// members ignored.
nlohmann::json toJson(const FullscreenWindow& value);
void fromJson(const platform::JsonReader& reader, FullscreenWindow& out);

} // namespace vorlane
