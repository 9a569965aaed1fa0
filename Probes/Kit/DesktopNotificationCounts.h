// The notification counts the desktop keeps for its running applications, handed to the badge
// decoration as its service, so a check's badges come from the same counts the bar would show.
#pragma once

#include "Sources/Decorations/NotificationBadgeService.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace vorlane::probes {

class DesktopNotificationCounts final : public NotificationBadgeService {
public:
    explicit DesktopNotificationCounts(std::map<std::string, std::int64_t> counts)
        : counts_(std::move(counts)) {}
    std::map<std::string, std::int64_t> counts() const override { return counts_; }

private:
    std::map<std::string, std::int64_t> counts_;
};

} // namespace vorlane::probes
