// The update install check: one whole update cycle (feed, offer, download, checks, install) of an
// updater set to a disposable install root, the host, which the lane makes and marks with the
// probe-host marker file, never this process's own install nor any root without the marker. It
// judges which archives came (the delta for the host's running build, the full one, or the delta
// refused and then the full one), whether a delta moved fewer bytes than the full archive (the
// bytes the download received, against the full archive's length in the loaded feed), and which
// version the host's `current` names afterwards, read fresh from its update.json. A "refused"
// expectation wants the download refused as unverified and the host left as it was: its version,
// its `current` and its version folders. One line per step it sees, then "OK: " (0) or
// "FAIL: " (1); no feed address is a refusal, its UNMEASURED line with status 2.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view updateInstallVariable = "VORLANE_PROBE_UPDATE_INSTALL";
// The file the lane writes at the top of a disposable host root.
inline constexpr std::string_view updateProbeHostMarker = "vorlane-probe-host";

enum class UpdateInstallExpectation { delta, full, fallback, refused };

std::optional<UpdateInstallExpectation> parseUpdateInstallExpectation(std::string_view text);
std::string_view updateInstallExpectationText(UpdateInstallExpectation expectation);

// One download the updater started: its address, whether it was the item's delta for the host's
// running build, and the bytes it received (the last count the updater reported).
struct InstallDownload {
    std::string url;
    bool isDelta = false;
    std::uint64_t receivedBytes = 0;
};

// Whether the downloads have the expected shape: one delta; one full archive; a delta first and
// a full archive last (two or more); for a refused install, one or more downloads.
bool installDownloadsMatch(UpdateInstallExpectation expectation,
                           const std::vector<InstallDownload>& downloads);

// Why the probe may not install into `root`: it carries no probe-host marker, it is or holds or
// lies inside `ownInstallRoot` (this process's own install), or it is the per-user default root
// `defaultRoot`. None when it may.
std::optional<std::string>
installHostRefusal(const std::filesystem::path& root,
                   const std::optional<std::filesystem::path>& ownInstallRoot,
                   const std::filesystem::path& defaultRoot);

void runUpdateInstallProbe(const ProbeRun& run);

} // namespace vorlane::probes
