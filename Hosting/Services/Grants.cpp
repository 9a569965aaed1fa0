// The grant reader of an X11 desktop, the recheck coordinator and the permission rows.
#include "Hosting/Services/Grants.h"

#include <utility>

namespace vorlane {

bool LiveGrantReader::isGranted(GrantKind) const {
    return true;
}

GrantRecheckCoordinator::GrantRecheckCoordinator(
    std::shared_ptr<const GrantPreflightReading> reader)
    : gateway_(std::move(reader)) {}

void GrantRecheckCoordinator::start(std::function<void(const GrantState&)> onChange) {
    gateway_.recheck();
    gateway_.onChange(std::move(onChange));
}

GrantState GrantRecheckCoordinator::recheck() {
    return gateway_.recheck();
}

std::string_view PermissionRow::statusText() const {
    return isGranted ? "Granted" : "Not granted";
}

std::optional<std::string> PermissionRow::recoveryURL() const {
    return SystemSettingsLink::privacyPaneURL(kind);
}

namespace PermissionsStatus {

std::vector<PermissionRow> rows(const GrantState& state) {
    return {
        PermissionRow{GrantKind::axTrust, "Accessibility", state.axTrust,
                      "Without this, the bar cannot list or control your windows."},
        PermissionRow{GrantKind::screenCapture, "Screen Recording", state.screenCapture,
                      "Without this, window previews fall back to app icons."},
    };
}

std::optional<std::string> degradedReason(const GrantState& state) {
    // Said in this desktop's words: what it lacks, not another platform's grant.
    if (!state.axTrust) {
        return "Accessibility bus unavailable, windows hidden";
    }
    if (!state.screenCapture) {
        return "Window pictures unavailable, previews show icons";
    }
    return std::nullopt;
}

} // namespace PermissionsStatus

namespace SystemSettingsLink {

std::optional<std::string> privacyPaneURL(GrantKind kind) {
    const std::string base = "x-apple.systempreferences:com.apple.preference.security?";
    return base +
           (kind == GrantKind::screenCapture ? "Privacy_ScreenCapture" : "Privacy_Accessibility");
}

} // namespace SystemSettingsLink

} // namespace vorlane
