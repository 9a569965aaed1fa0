// One menu bar extra as the status item source sees it, and its JSON form, which is also what
// crosses the runner link when an isolated source asks for the list.
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace vorlane {

struct StatusItemInfo {
    // "status:", the owner's bundle identifier, ":" and the extra's index among its extras.
    ItemIdentity identity;
    std::string ownerBundleID;
    // The host-image token to draw the item with.
    std::string imageToken;

    bool operator==(const StatusItemInfo&) const = default;
};

// {"identity": {"token": ...}, "ownerBundleID": ..., "imageToken": ...}; all three required,
// others ignored.
nlohmann::json toJson(const StatusItemInfo& value);
void fromJson(const platform::JsonReader& reader, StatusItemInfo& out);

} // namespace vorlane
