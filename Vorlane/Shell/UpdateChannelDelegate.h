// The updater's delegate: which channels it may offer besides the regular line, read from the
// pre-release preference each time it asks, so a change in Settings counts at the next check.
#pragma once

#include "Platform/Update/Updater.h"
#include "Vorlane/Shell/PreReleaseChannelPreference.h"

#include <set>
#include <string>

namespace vorlane::shell {

class UpdateChannelDelegate final : public platform::update::UpdaterDelegate {
public:
    explicit UpdateChannelDelegate(PreReleaseChannelPreference preference);

    // {"prerelease"} while the user wants pre-release builds, else none.
    std::set<std::string> allowedChannels() override;
    // The update controller asks the user before it starts the new version.
    bool shouldRelaunch() override { return false; }

    const PreReleaseChannelPreference& preference() const { return preference_; }

private:
    PreReleaseChannelPreference preference_;
};

} // namespace vorlane::shell
