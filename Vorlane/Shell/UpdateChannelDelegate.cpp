// The updater's channel delegate.
#include "Vorlane/Shell/UpdateChannelDelegate.h"

#include "Platform/Faults/PlantedFault.h"

#include <utility>

namespace vorlane::shell {

// Names the pre-release channel when the stored preference is on or a planted fault forces it, and
// otherwise answers with an empty set, which leaves just the regular line.
UpdateChannelDelegate::UpdateChannelDelegate(PreReleaseChannelPreference preference)
    : preference_(std::move(preference)) {}

std::set<std::string> UpdateChannelDelegate::allowedChannels() {
    if (preference_.isEnabled() || platform::plantedFault("update-channel-always-prerelease")) {
        return {std::string(PreReleaseChannelPreference::channelName)};
    }
    return {};
}

} // namespace vorlane::shell
