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

namespace PermissionsStatus {

std::vector<PermissionRow> rows(const GrantState&) {
    // A row for a facility this desktop does not have would offer a grant nobody can give.
    return {};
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

} // namespace vorlane
