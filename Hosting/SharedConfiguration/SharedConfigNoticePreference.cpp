// The preference of the message after a shared file is saved.
#include "Hosting/SharedConfiguration/SharedConfigNoticePreference.h"

#include "Platform/Faults/PlantedFault.h"

#include <utility>

namespace vorlane {

SharedConfigNoticePreference::SharedConfigNoticePreference(
    std::shared_ptr<platform::UserDefaults> defaults)
    : defaults_(std::move(defaults)) {}

bool SharedConfigNoticePreference::isEnabled() const {
    // The planted fault: the explanation ships off, on only once a person turns it on.
    return defaults_->boolean(defaultsKey).value_or(!platform::plantedFault("notice-default-off"));
}

void SharedConfigNoticePreference::setEnabled(bool enabled) {
    defaults_->set(defaultsKey, enabled);
}

} // namespace vorlane
