// Reading and writing the keyboard access preference.
#include "Hosting/Interaction/KeyboardAccessPreference.h"

#include <stdexcept>
#include <utility>

namespace vorlane {

// Keeps one Boolean in a shared defaults store, reading and writing it under the same key without
// caching a value in the object.
KeyboardAccessPreference::KeyboardAccessPreference(std::shared_ptr<platform::UserDefaults> defaults)
    : defaults_(std::move(defaults)) {
    if (!defaults_) {
        throw std::invalid_argument("the keyboard access preference needs a defaults store");
    }
}

bool KeyboardAccessPreference::isEnabled() const {
    // The fallback applies only when no Boolean comes back, so a stored false stays false.
    return defaults_->boolean(key).value_or(true);
}

void KeyboardAccessPreference::setEnabled(bool enabled) {
    defaults_->set(key, enabled);
}

} // namespace vorlane
