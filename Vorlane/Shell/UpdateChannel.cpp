// The software-update channel.
#include "Vorlane/Shell/UpdateChannel.h"

namespace vorlane::shell {

// Keeps one yes-or-no preference in a shared defaults store and turns it into the set of extra
// update channels: one name while it is on, an empty set otherwise.
PreReleaseChannelPreference::PreReleaseChannelPreference(
    std::shared_ptr<platform::UserDefaults> defaults)
    : defaults_(std::move(defaults)) {}

bool PreReleaseChannelPreference::isEnabled() const {
    // A missing store and a key that was not set both read as off.
    return defaults_ && defaults_->boolean(key).value_or(false);
}

void PreReleaseChannelPreference::setEnabled(bool enabled) {
    if (defaults_) {
        defaults_->set(key, enabled);
    }
}

UpdateChannel::UpdateChannel(std::shared_ptr<platform::UserDefaults> defaults)
    : preference_(std::move(defaults)) {}

std::set<std::string> UpdateChannel::allowedChannels() const {
    if (preference_.isEnabled()) {
        return {std::string(PreReleaseChannelPreference::channelName)};
    }
    return {};
}

} // namespace vorlane::shell
