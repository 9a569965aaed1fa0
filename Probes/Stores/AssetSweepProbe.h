// The reclaim sweep of held media checked on a bar over a scratch store: a reclaim never removes
// a picked file (the live pick, one only an evicted retained version names, one a revert stepped
// away from), reverting and redoing picks restore the pin with the same bytes, a stranded partial
// write is removed and counted, and the automatic occasion, switched on, runs and removes no file.
#pragma once

#include "Hosting/Media/AssetLibraryText.h"
#include "Probes/Kit/ProbeRun.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view assetSweepVariable = "VORLANE_PROBE_ASSET_SWEEP";
// The planted fault of the reclaim: it also removes every held file the bar does not wear now.
inline constexpr std::string_view assetReclaimRemovesUnwornFault =
    "asset-reclaim-removes-unworn-files";

// A 6 x 6 PNG filled with red r, green 0.3, blue 1 - r, opaque; none when it cannot be encoded.
std::optional<std::vector<std::uint8_t>> sweepFixtureImage(double red);

// "nothingToReclaim", "reclaimable(count: 1, byteCount: 8)", "reclaimed(count: 1, byteCount: 8)".
std::string sweepStatusText(const AssetSweepStatus& status);

void runAssetSweepProbe(const ProbeRun& run);

} // namespace vorlane::probes
