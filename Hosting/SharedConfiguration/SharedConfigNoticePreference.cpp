// The preference of the message after a shared file is saved.
#include "Hosting/SharedConfiguration/SharedConfigNoticePreference.h"

#include <utility>

namespace vorlane {

SharedConfigNoticePreference::SharedConfigNoticePreference(
    std::shared_ptr<platform::UserDefaults> defaults)
    : defaults_(std::move(defaults)) {}

bool SharedConfigNoticePreference::isEnabled() const {
    return defaults_->boolean(defaultsKey).value_or(true);
}

void SharedConfigNoticePreference::setEnabled(bool enabled) {
    defaults_->set(defaultsKey, enabled);
}

} // namespace vorlane
