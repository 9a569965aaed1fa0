// The recent applications block of a fixture bar fed from the launch's real recently-used list,
// switched on and off through the settings path the settings window uses: off as shipped, items
// once on, no more than the chosen count, no application the bar already draws, the list's own
// order, nothing left once off, and no application named in what the feature stores.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view recentApplicationsBehaviorVariable =
    "VORLANE_PROBE_RECENT_APPS_BEHAVIOR";
inline constexpr std::string_view recentApplicationsBehaviorEvidenceVariable =
    "VORLANE_PROBE_RECENT_APPS_BEHAVIOR_DIR";
inline constexpr std::string_view recentApplicationTokenPrefix = "recentapp:";

// The identities that are recent application items, in their order.
std::vector<std::string> recentApplicationTokens(const std::vector<std::string>& identities);

// What the block must show: the recent list in its order without the applications the bar
// already draws and without repeats, the first `count` of the rest, each as its item identity.
std::vector<std::string> expectedRecentApplicationTokens(const std::vector<std::string>& recents,
                                                         const std::vector<std::string>& drawn,
                                                         std::size_t count);

// The first application of the recent list, in its order, whose identifier occurs in the text.
std::optional<std::string> firstNamedApplication(std::string_view text,
                                                 const std::vector<std::string>& recents);

// The text around the first mention of the extension's identifier: from 40 characters before it
// (or the start) to 160 after its end (or the end); absent when the text never mentions it.
std::optional<std::string> configurationExcerpt(std::string_view text,
                                                std::string_view extensionID);

// The probe's entry: starts the run on the main executor; the run ends the process.
void runRecentApplicationsBehaviorProbe(const ProbeRun& run);

} // namespace vorlane::probes
