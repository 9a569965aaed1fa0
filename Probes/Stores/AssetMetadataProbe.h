// The metadata sidecars of held media checked on a bar over a scratch store: the Library list
// ignores them, an unreadable one reads as none and survives a reclaim, removing an entry removes
// its sidecar, reverting and redoing picks keep a pick's metadata readable, and no metadata value
// reaches the stored configuration or bar state.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view assetMetadataVariable = "VORLANE_PROBE_ASSET_METADATA";
// The evidence images' folder; unset, no image is written.
inline constexpr std::string_view assetMetadataEvidenceVariable =
    "VORLANE_PROBE_ASSET_METADATA_DIR";
// The planted fault of the store: removing an asset keeps its sidecar.
inline constexpr std::string_view assetDeleteKeepsSidecarFault = "asset-delete-keeps-sidecar";

// The readable sidecar: four string members, with one line feed and one space before "credits".
std::string readableSidecarText();
// The four values it carries, in the order author, sourceURL, credits, description.
const std::vector<std::string>& readableSidecarValues();

// The values found in either text, in the values' order.
std::vector<std::string> leakedValues(const std::vector<std::string>& values,
                                      std::string_view config, std::string_view state);
// ["a", "b"]
std::string quotedList(const std::vector<std::string>& values);

void runAssetMetadataProbe(const ProbeRun& run);

} // namespace vorlane::probes
