// Engaging and releasing the dock's auto-hide, with the recorded reading.
#include "Hosting/Services/SystemDockHiding.h"

#include "Platform/Faults/PlantedFault.h"

#include <utility>

namespace vorlane {

// Switches the dock's auto-hide on and later puts back the preference found before. Engaging reads
// the preference, enables hiding and stores the reading as a token next to the engaged flag;
// releasing turns the token back into a reading, restores it and clears both. The two defaults
// keys are the only state, so an engagement outlives the process.
std::optional<SystemDockHidingReading> SystemDockHidingReading::fromToken(std::string_view token) {
    if (token == "absent") {
        return absent();
    }
    if (token == "on") {
        return present(true);
    }
    if (token == "off") {
        return present(false);
    }
    return std::nullopt;
}

std::string_view SystemDockHidingReading::token() const {
    if (!present_) {
        return "absent";
    }
    return autoHides_ ? "on" : "off";
}

SystemDockHiding::SystemDockHiding(std::shared_ptr<platform::UserDefaults> defaults,
                                   std::shared_ptr<SystemDockHidingControlling> control)
    : defaults_(std::move(defaults)), control_(std::move(control)) {}

bool SystemDockHiding::isEngaged() const {
    return defaults_->boolean(engagedKey).value_or(false);
}

// Both a missing and an unknown token give nullopt; setEngaged() then falls back to switching
// hiding off.
std::optional<SystemDockHidingReading> SystemDockHiding::recordedReading() const {
    const auto token = defaults_->string(recordedKey);
    if (!token) {
        return std::nullopt;
    }
    return SystemDockHidingReading::fromToken(*token);
}

bool SystemDockHiding::setEngaged(bool engaged) {
    if (engaged) {
        // Engaging twice must not read again: the second reading would be the program's own "on"
        // and would replace the user's.
        if (isEngaged()) {
            return true;
        }
        // Read before the switch, for the same reason.
        const auto before = control_->reading();
        if (!control_->setHidingEnabled(true)) {
            return false;
        }
        defaults_->set(recordedKey, before.token());
        defaults_->set(engagedKey, true);
        return true;
    }
    if (!isEngaged()) {
        return false;
    }
    const auto recorded = recordedReading();
    if (recorded && recorded->isPresent()) {
        control_->setHidingEnabled(recorded->autoHides());
    } else if (recorded) {
        // Hiding goes off before the preference is erased.
        control_->setHidingEnabled(false);
        // The planted fault the system dock hiding probe must catch: a preference that was never
        // set is put back as off.
        if (!platform::plantedFault("dock-restores-absent-as-off")) {
            control_->eraseHidingPreference();
        }
    } else {
        control_->setHidingEnabled(false);
    }
    defaults_->remove(recordedKey);
    defaults_->set(engagedKey, false);
    return false;
}

void SystemDockHiding::reapplyIfEngaged() {
    // The recorded reading stays untouched, so a later release still restores the user's
    // preference.
    if (isEngaged()) {
        control_->setHidingEnabled(true);
    }
}

} // namespace vorlane
