// The pre-release channel preference.
#include "Vorlane/Shell/PreReleaseChannelPreference.h"

namespace vorlane::shell {

PreReleaseChannelPreference::PreReleaseChannelPreference(
    std::shared_ptr<platform::UserDefaults> defaults)
    : defaults_(std::move(defaults)) {}

bool PreReleaseChannelPreference::isEnabled() const {
    return defaults_ && defaults_->boolean(key).value_or(false);
}

void PreReleaseChannelPreference::setEnabled(bool enabled) {
    if (defaults_) {
        defaults_->set(key, enabled);
    }
}

} // namespace vorlane::shell
