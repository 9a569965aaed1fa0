// One group the user made by hand: its identity token, name, members in the user's order, how it
// is drawn, and its own settings; and what removing one member leaves to seat on the bar.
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

// What removing one member from a user group leaves to seat on the bar.
struct UserGroupExit {
    // The identities that go back onto the bar as items of their own: the leaving member while
    // the group survives, else every former member in member order.
    std::vector<ItemIdentity> returningMembers;
    // The rendered order of the group's section, taken before the change.
    std::vector<ItemIdentity> sectionOrder;
    std::string groupToken;
    // Two or more members are left.
    bool groupSurvives = false;

    bool operator==(const UserGroupExit&) const = default;
};

// {"identityToken", "name", "memberIdentities": [{"token": ..}], "flavour": "memberStrip",
// "knobs": {..}}: all five written, all five required when reading, other members ignored.
// Reading applies none of the store's rules (repeated members and short groups read as they are).
nlohmann::json toJson(const UserGroupRecord& value);
void fromJson(const platform::JsonReader& reader, UserGroupRecord& out);

} // namespace vorlane
