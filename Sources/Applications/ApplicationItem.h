// The item of an application that has nothing else on the bar (a launcher, a launching or a
// recent application): its icon and name from the application service, "activate" to activate
// or launch it, and the "app:" trait.
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Engine/Model/TextSet.h"
#include "Engine/Resolution/OrderedItem.h"
#include "Engine/Resolution/Placement.h"
#include "Engine/Resolution/SourceItem.h"
#include "Platform/Scheduling/Task.h"
#include "Sources/Windows/AppService.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::ApplicationItem {

// Awaits the icon token, then the installed name. The image is the host image of the token, or
// the "app.badge" symbol without one; the title is the installed name when it is present and not
// empty, else the bundle identifier.
// A kept launcher's item passes `kept`, its activation then starting an application without a
// desktop entry by the command line kept with it (AppService::activateKept); a launcher kept
// without one passes it too, with no command line.
struct KeptStart {
    std::optional<std::vector<std::string>> commandLine;
};
platform::Task<SourceItem> make(std::shared_ptr<AppService> apps, std::string bundleID,
                                std::string id, ItemIdentity identity, Placement placement,
                                std::optional<KeptStart> kept = std::nullopt);

// Every trait some item of the order carries.
TextSet orderTraits(const std::vector<OrderedItem>& order);

// Whether some item of the order carries "app:" and the bundle identifier, or is a user group
// with a member that does.
bool hasItemOnBar(const TextSet& orderTraits, const std::string& bundleID);

} // namespace vorlane::ApplicationItem
