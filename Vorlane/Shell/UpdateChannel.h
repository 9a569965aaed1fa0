// The software-update channel. Linux builds have no update feed yet: the channel keeps the
// pre-release preference and the automatic-checks switch, and a check answers honestly that
// there is no update instead of pretending to look.
#pragma once

#include "Platform/Storage/UserDefaults.h"

#include <memory>
#include <set>
#include <string>

namespace vorlane::shell {

class PreReleaseChannelPreference {
public:
    static constexpr std::string_view key = "vorlane.update.preReleaseChannelEnabled";
    static constexpr std::string_view channelName = "prerelease";

    explicit PreReleaseChannelPreference(std::shared_ptr<platform::UserDefaults> defaults);
    bool isEnabled() const;
    void setEnabled(bool enabled);

private:
    std::shared_ptr<platform::UserDefaults> defaults_;
};

enum class UpdateCheckResult { noUpdate };

class UpdateChannel {
public:
    explicit UpdateChannel(std::shared_ptr<platform::UserDefaults> defaults);

    PreReleaseChannelPreference& preReleaseChannel() { return preference_; }
    // The channels the updater may use besides the default one.
    std::set<std::string> allowedChannels() const;
    // No feed exists for this platform, so there is never an update to offer.
    UpdateCheckResult checkForUpdates() const { return UpdateCheckResult::noUpdate; }
    bool automaticChecks() const { return automaticChecks_; }
    void setAutomaticChecks(bool on) { automaticChecks_ = on; }

private:
    PreReleaseChannelPreference preference_;
    bool automaticChecks_ = false;
};

} // namespace vorlane::shell
