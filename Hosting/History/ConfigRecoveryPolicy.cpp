// Recovering a lost configuration from the retained versions, its line and its two switches.
#include "Hosting/History/ConfigRecoveryPolicy.h"

#include "Hosting/History/StoredDate.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"

#include <stdexcept>

namespace vorlane {

// Decides what becomes of a lost configuration and words the result. recover picks the outcome and
// leaves the applying to the callback, and line turns that outcome into text or nothing. Both take
// their on/off choice as a plain argument; the switch class reads and stores such choices in user
// defaults.
ConfigRecoveryPolicy::Outcome
ConfigRecoveryPolicy::recover(LostConfiguration lost, bool recoveryEnabled,
                              const std::vector<HistoryEntry>& candidates,
                              const std::function<bool(const HistoryEntry&)>& apply) {
    platform::assertMainThread("ConfigRecoveryPolicy.recover");
    // Tested before the switch, so a first launch is not reported as declined when recovery is
    // off. A refused file without candidates goes on, to Declined or NoUsableVersion.
    if (lost == LostConfiguration::absent && candidates.empty()) {
        return Outcome::nothingLost();
    }
    if (!recoveryEnabled) {
        return Outcome::declined(!candidates.empty());
    }
    if (platform::plantedFault(configRecoveryOldestFirstFault)) {
        for (const HistoryEntry& entry : candidates) {
            if (apply(entry)) {
                return Outcome::recovered(entry);
            }
        }
        return Outcome::noUsableVersion();
    }
    // The walk stops at the first success, as a further call could apply another version over it.
    // With A, B, C and C failing, B is the outcome and A is not tried.
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
        if (apply(*it)) {
            return Outcome::recovered(*it);
        }
    }
    return Outcome::noUsableVersion();
}

std::optional<std::string>
ConfigRecoveryNoticeText::line(const ConfigRecoveryPolicy::Outcome& outcome, bool reportEnabled) {
    using Outcome = ConfigRecoveryPolicy::Outcome;
    if (!reportEnabled) {
        return std::nullopt;
    }
    if (const auto* recovered = outcome.as<Outcome::Recovered>()) {
        return std::string(recoveredPrefix) + localMinuteText(recovered->entry.timestamp) + ".";
    }
    if (const auto* declined = outcome.as<Outcome::Declined>()) {
        return std::string(declined->retainedVersionAvailable ? declinedWithVersion
                                                              : declinedWithoutVersion);
    }
    if (outcome.is<Outcome::NoUsableVersion>()) {
        return std::string(noUsableVersion);
    }
    // Only NothingLost gets here.
    return std::nullopt;
}

// The key is copied into a string, so the view passed in need not outlive the switch.
ConfigRecoverySwitch::ConfigRecoverySwitch(std::shared_ptr<platform::UserDefaults> defaults,
                                           std::string_view key)
    : defaults_(std::move(defaults)), key_(key) {
    if (!defaults_) {
        throw std::invalid_argument("ConfigRecoverySwitch: null user defaults");
    }
}

bool ConfigRecoverySwitch::isEnabled() const {
    return defaults_->boolean(key_).value_or(shippedDefault);
}

void ConfigRecoverySwitch::setEnabled(bool enabled) {
    defaults_->set(key_, enabled);
}

} // namespace vorlane
