// The keys under which the host publishes the services the decorations read.
#pragma once

#include <string_view>

namespace vorlane {

struct DecorationServiceKeys final {
    DecorationServiceKeys() = delete;

    // A NotificationBadgeService.
    static constexpr std::string_view notificationBadges = "notification-badges";
    // A BrowserProfileService.
    static constexpr std::string_view browserProfiles = "browser-profiles";
    // An UnresponsivenessService.
    static constexpr std::string_view unresponsiveness = "unresponsiveness";
};

} // namespace vorlane
