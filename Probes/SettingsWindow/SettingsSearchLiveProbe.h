// The live settings search check: a settings window made over the eight built-ins' model is put
// on the screen and brought to the front, "size" is typed into its sidebar search, and real
// clicks on the rows of its results (posted to the X server as the user's, or handed to the
// window as the window system hands a press where there is no X server) go from the first result
// to the first of another destination and back. After each click the window must show the
// result's page, with the result's control built and in view and the sidebar on its entry, and
// the two destinations must show two pages. Real clicks land wherever the pointer is, so it runs
// only when on-screen probes are allowed. A log and a picture of the window after each click go
// to its folder when one is given.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view searchLiveDirVariable = "VORLANE_PROBE_SEARCH_LIVE_DIR";
inline constexpr std::string_view searchLiveDirArgument = "--probe-search-live-dir";

// The folder the launch names for the evidence: the variable's value when it is set (any value,
// the empty one included), else the argument after "--probe-search-live-dir"; none when neither
// is given or that option is the last argument.
std::optional<std::string> searchLiveEvidenceValue(const ProbeLaunch& launch);

// The rows clicked in turn: the first result, the first result whose destination differs from
// the first's, and the first again; none when no result names another destination.
std::optional<std::vector<std::size_t>>
searchLiveClickSequence(const std::vector<std::string>& destinationIDs);

void runSettingsSearchLiveProbe(const ProbeRun& run);

} // namespace vorlane::probes
