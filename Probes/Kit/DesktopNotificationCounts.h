// The notification counts the desktop keeps for its running applications, handed to the badge
// decoration as its service, so a check's badges come from the same counts the bar would show.
#pragma once

#include "Engine/Look/CodableBadge.h"
#include "Sources/Decorations/NotificationBadgeService.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorlane::platform {
struct DesktopServices;
class Workspace;
} // namespace vorlane::platform

namespace vorlane::probes {

class DesktopNotificationCounts final : public NotificationBadgeService {
public:
    explicit DesktopNotificationCounts(std::map<std::string, std::int64_t> counts)
        : counts_(std::move(counts)) {}
    std::map<std::string, std::int64_t> counts() const override { return counts_; }

private:
    std::map<std::string, std::int64_t> counts_;
};

// The application with the highest count; of equal counts the identifier that sorts first. None
// without a count.
std::optional<std::pair<std::string, std::int64_t>>
highestNotificationCount(const std::map<std::string, std::int64_t>& counts);

// The running application with the highest count the desktop keeps, its name as the desktop
// gives it, and the badges the bar's badge decoration gives an item of it (`itemID`, in the
// primary section); none while no running application has one.
struct BadgedApplication {
    std::string bundleID;
    std::int64_t count = 0;
    std::string name;
    std::vector<CodableBadge> badges;
};
std::optional<BadgedApplication> mostBadgedApplication(const platform::DesktopServices& desktop,
                                                       const std::string& itemID);
// The same over counts of another service (the live desktop's launcher-entry reader), which the
// badge decoration is given too.
std::optional<BadgedApplication>
mostBadgedApplication(const platform::Workspace& workspace,
                      const std::shared_ptr<NotificationBadgeService>& counts,
                      const std::string& itemID);

} // namespace vorlane::probes
