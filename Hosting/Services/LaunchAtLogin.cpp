// Applying and remembering the launch preferences.
#include "Hosting/Services/LaunchAtLogin.h"

#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/MainThread.h"

#include <utility>

namespace vorlane {

// Keeps two preferences in user defaults under separate keys. Launch at login is also applied
// through the registrar, whose registration is what shownState reads, while isEnabled reads the
// stored choice; the dropped-setting report is a stored value alone.
LaunchAtLogin::LaunchAtLogin(std::shared_ptr<platform::UserDefaults> defaults,
                             std::shared_ptr<platform::LoginItemRegistering> registrar)
    : defaults_(std::move(defaults)), registrar_(std::move(registrar)) {}

bool LaunchAtLogin::isEnabled() const {
    return defaults_->boolean(defaultsKey).value_or(false);
}

void LaunchAtLogin::setEnabled(bool enabled) {
    platform::assertMainThread("LaunchAtLogin.setEnabled");
    // The registrar goes first: if it throws, the line storing the choice is not reached and the
    // earlier choice stands.
    if (enabled) {
        registrar_->registerItem();
    } else {
        registrar_->unregisterItem();
    }
    defaults_->set(defaultsKey, enabled);
}

bool LaunchAtLogin::shownState() const {
    return registrar_->isRegistered();
}

std::optional<LaunchAtLoginFailure> LaunchAtLogin::change(bool enabled) {
    try {
        setEnabled(enabled);
        return std::nullopt;
    } catch (const platform::LoginItemError& failure) {
        platform::debugLog(
            [&] { return std::string("launch-at-login change failed: ") + failure.what(); });
        return LaunchAtLoginFailure{failure.what()};
    }
}

LaunchDropReportPreference::LaunchDropReportPreference(
    std::shared_ptr<platform::UserDefaults> defaults)
    : defaults_(std::move(defaults)) {}

bool LaunchDropReportPreference::isEnabled() const {
    const auto value = defaults_->value(defaultsKey);
    // A stored value of another type, such as a string, counts as no choice and gives true.
    if (value && std::holds_alternative<bool>(*value)) {
        return std::get<bool>(*value);
    }
    return true;
}

void LaunchDropReportPreference::setEnabled(bool enabled) {
    defaults_->set(defaultsKey, enabled);
}

} // namespace vorlane
