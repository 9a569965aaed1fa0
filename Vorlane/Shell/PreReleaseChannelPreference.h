// Whether the user wants pre-release builds: the update channel the updater may use besides the
// regular line, kept in the standard user defaults.
#pragma once

#include "Platform/Storage/UserDefaults.h"

#include <memory>
#include <string_view>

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

} // namespace vorlane::shell
