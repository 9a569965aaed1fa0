// What the host does with the two system grants: re-reading them when asked and telling one
// listener of a change, the permission rows of the settings window, and the one-line notice of
// what is degraded. On an X11 desktop both grants are simply held: there is no accessibility or
// screen-recording grant to give, so there is no permission row and no pane that gives one.
#pragma once

#include "Engine/Surface/GrantGateway.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

// The desktop's answer: an X11 desktop lets every client read and act on windows and capture
// them, so both grants are held.
class LiveGrantReader final : public GrantPreflightReading {
public:
    bool isGranted(GrantKind kind) const override;
};

// Main thread only.
class GrantRecheckCoordinator final {
public:
    explicit GrantRecheckCoordinator(std::shared_ptr<const GrantPreflightReading> reader);

    // Reads the grants once without telling anyone, then registers the handler for later
    // changes.
    void start(std::function<void(const GrantState&)> onChange);
    GrantState recheck();
    const std::optional<GrantState>& current() const { return gateway_.current(); }

private:
    GrantGateway gateway_;
};

struct PermissionRow {
    GrantKind kind = GrantKind::axTrust;
    std::string title;
    bool isGranted = false;
    std::string consequence;

    bool operator==(const PermissionRow&) const = default;

    // "Granted" or "Not granted".
    std::string_view statusText() const;
};

namespace PermissionsStatus {

// The rows of the grants this desktop gives, whatever their state: none, since this desktop
// has neither grant to give (every client may list, act on and capture windows).
std::vector<PermissionRow> rows(const GrantState& state);
// What is degraded; nothing when both grants are held.
std::optional<std::string> degradedReason(const GrantState& state);

} // namespace PermissionsStatus

} // namespace vorlane
