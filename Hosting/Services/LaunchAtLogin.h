// Two small preferences of the program as a whole: starting at login (applied through the
// desktop's login items and remembered in user defaults) and whether settings dropped while the
// stored configuration was loaded are reported.
#pragma once

#include "Platform/Startup/LoginItem.h"
#include "Platform/Storage/UserDefaults.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane {

// What the user is told when a change of launch at login did not take.
struct LaunchAtLoginFailure {
    static constexpr std::string_view message = "Could not change launch at login";
    static constexpr std::string_view informativeText =
        "The system did not apply the change. You can set Vorlane to open at login in your "
        "desktop's startup applications.";

    // The desktop's own account of the failure.
    std::string error;

    bool operator==(const LaunchAtLoginFailure&) const = default;
};

// Main thread only.
class LaunchAtLogin final {
public:
    static constexpr std::string_view defaultsKey = "vorlane.startup.launchAtLogin";

    LaunchAtLogin(std::shared_ptr<platform::UserDefaults> defaults,
                  std::shared_ptr<platform::LoginItemRegistering> registrar);

    // The remembered choice (false when none is stored).
    bool isEnabled() const;
    // Registers or unregisters; the choice is stored only when that worked. Throws the
    // registrar's LoginItemError unchanged.
    void setEnabled(bool enabled);
    // What the control shows: the registration itself, which wins where it differs from the
    // remembered choice (the user removed or added the entry elsewhere).
    bool shownState() const;
    // The user's change: setEnabled, and on failure a debug line and the failure to tell.
    std::optional<LaunchAtLoginFailure> change(bool enabled);

private:
    std::shared_ptr<platform::UserDefaults> defaults_;
    std::shared_ptr<platform::LoginItemRegistering> registrar_;
};

// Main thread only.
class LaunchDropReportPreference final {
public:
    static constexpr std::string_view defaultsKey = "vorlane.startup.reportDroppedSetting";

    explicit LaunchDropReportPreference(std::shared_ptr<platform::UserDefaults> defaults);

    // True unless a truth value false is stored.
    bool isEnabled() const;
    void setEnabled(bool enabled);

private:
    std::shared_ptr<platform::UserDefaults> defaults_;
};

} // namespace vorlane
