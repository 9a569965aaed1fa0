// One group the user made by hand: its identity token, name, members in the user's order, how it
// is drawn, and its own settings.
#pragma once

#include "Engine/Configuration/SettingsBag.h"
#include "Engine/Model/ItemIdentity.h"
#include "Platform/Json/JsonReader.h"
#include "Sources/Grouping/GroupFlavour.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace vorlane {

struct UserGroupRecord {
    // "group:usergroup:" and an identifier; the group item's identity carries exactly this.
    std::string identityToken;
    std::string name;
    std::vector<ItemIdentity> memberIdentities;
    GroupFlavour flavour = GroupFlavour::memberStrip;
    SettingsBag knobs;

    bool operator==(const UserGroupRecord&) const = default;
};

// {"identityToken", "name", "memberIdentities": [{"token": ..}], "flavour": "memberStrip",
// "knobs": {..}}: all five written, all five required when reading, other members ignored.
// Reading applies none of the store's rules (repeated members and short groups read as they are).
nlohmann::json toJson(const UserGroupRecord& value);
void fromJson(const platform::JsonReader& reader, UserGroupRecord& out);

} // namespace vorlane
