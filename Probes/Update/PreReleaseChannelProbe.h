// The pre-release channel check: the General page declares the "Get pre-release builds" row in
// its Version section; the program's pre-release preference, over a fresh user-defaults suite of
// its own (so the user's real choice is neither read nor changed), reads back what was written;
// the updater's channel delegate over it allows no channel while it is off and exactly
// "prerelease" while it is on; and the settings window draws the row as a checkbox whose state
// follows the preference. One measurement line, then the verdict: 0 when all of it holds, else 1.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view preReleaseChannelVariable = "VORLANE_PROBE_PRERELEASE_CHANNEL";
inline constexpr std::string_view preReleaseChannelDirVariable =
    "VORLANE_PROBE_PRERELEASE_CHANNEL_DIR";

struct PreReleaseChannelMeasures {
    bool present = false;
    bool offRead = true;
    std::set<std::string> offChannels;
    std::optional<int> offButtonState;
    bool onRead = false;
    std::set<std::string> onChannels;
    std::optional<int> onButtonState;
};

// "PRERELEASE_CHANNEL: present=... onButtonState=...", a state as its number, an absent checkbox
// as "<absent>", a channel set as ["a", "b"].
std::string preReleaseChannelLine(const PreReleaseChannelMeasures& measures);
// Whether every promise holds, `channelName` being the one channel the "on" phase allows.
bool preReleaseChannelHolds(const PreReleaseChannelMeasures& measures,
                            std::string_view channelName);

void runPreReleaseChannelProbe(const ProbeRun& run);

} // namespace vorlane::probes
