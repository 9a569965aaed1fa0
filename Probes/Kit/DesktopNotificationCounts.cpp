#include "Probes/Kit/DesktopNotificationCounts.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Look/RenderAttributes.h"
#include "Engine/Model/ItemFacts.h"
#include "Platform/Desktop/DesktopServices.h"
#include "Sources/Decorations/NotificationBadgeDecoration.h"

#include <memory>

namespace vorlane::probes {

std::optional<std::pair<std::string, std::int64_t>>
highestNotificationCount(const std::map<std::string, std::int64_t>& counts) {
    std::optional<std::pair<std::string, std::int64_t>> best;
    // Ascending identifiers: only a strictly higher count displaces the one met first.
    for (const auto& [identifier, count] : counts) {
        if (!best || count > best->second) {
            best = std::pair{identifier, count};
        }
    }
    return best;
}

std::optional<BadgedApplication> mostBadgedApplication(const platform::DesktopServices& desktop,
                                                       const std::string& itemID) {
    if (!desktop.workspace) {
        return std::nullopt;
    }
    return mostBadgedApplication(
        *desktop.workspace,
        std::make_shared<DesktopNotificationCounts>(desktop.workspace->notificationCounts()),
        itemID);
}

std::optional<BadgedApplication>
mostBadgedApplication(const platform::Workspace& workspace,
                      const std::shared_ptr<NotificationBadgeService>& counts,
                      const std::string& itemID) {
    if (!counts) {
        return std::nullopt;
    }
    const auto highest = highestNotificationCount(counts->counts());
    if (!highest) {
        return std::nullopt;
    }
    for (const auto& application : workspace.runningApplications()) {
        if (application.bundleID != highest->first) {
            continue;
        }
        NotificationBadgeDecoration decoration(itemID + ".badges", counts);
        const ItemFacts facts{itemID,
                              ItemIdentity{itemID},
                              std::string(builtin::primarySection),
                              {},
                              {"app:" + highest->first}};
        return BadgedApplication{highest->first, highest->second,
                                 application.localizedName.value_or(highest->first),
                                 decoration.decorate(RenderAttributes{}, facts).badges};
    }
    return std::nullopt;
}

} // namespace vorlane::probes
