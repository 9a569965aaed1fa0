// One window as the item sources see it: its item identity, owner, title and two state flags.
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace vorlane {

struct WindowInfo {
    // "window:" + the owner's bundle identifier + ":" + the window number, as the live services
    // form it.
    ItemIdentity identity;
    std::string ownerBundleID;
    // Possibly empty.
    std::string title;
    bool isFullScreen = false;
    bool isMinimized = false;
    // When the desktop first saw the window, smaller for older (the window number tells nothing
    // of age); none when it cannot tell. Not part of the JSON form.
    std::optional<std::uint64_t> firstSeenOrder;

    bool operator==(const WindowInfo&) const = default;
};

// {"identity": {"token": ..}, "ownerBundleID", "title", "isFullScreen", "isMinimized"}; all five
// written and required when reading, other members ignored.
nlohmann::json toJson(const WindowInfo& value);
void fromJson(const platform::JsonReader& reader, WindowInfo& out);

// Whether the window can stand as a bar item: its owner has an application identifier. A window
// whose owner has none would carry an identity like "window::7", which nothing can parse back to
// an application, so every source that turns windows into items leaves such windows out.
bool hasOwnerApplication(const WindowInfo& window);

} // namespace vorlane
