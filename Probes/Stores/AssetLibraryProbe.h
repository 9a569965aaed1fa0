// The Library list checked on a bar over a scratch store: a fresh store lists nothing, each held
// file is listed once under its kind, only the worn file carries "Pinned", listing and removing
// write neither stored file, a pick lands in the list, the worn entry's menu refuses removal and
// any other entry's removes it, freeing its bytes. And its variant that lists a copy of an
// assets folder an operator names.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view assetLibraryVariable = "VORLANE_PROBE_ASSET_LIBRARY";
inline constexpr std::string_view assetLibraryRealCopyVariable =
    "VORLANE_PROBE_ASSET_LIBRARY_REAL_COPY_DIR";
// The evidence images' folder; unset, no image is written.
inline constexpr std::string_view assetLibraryEvidenceVariable = "VORLANE_PROBE_ASSET_LIBRARY_DIR";

// The planted fault of the list: every row carries the Pinned tag.
inline constexpr std::string_view assetLibraryPinsEveryRowFault = "asset-library-pins-every-row";

// The four held samples, one per kind the list names.
const std::vector<std::uint8_t>& assetLibraryVideoSample();
const std::vector<std::uint8_t>& assetLibraryImageSample();
const std::vector<std::uint8_t>& assetLibraryHTMLSample();
const std::vector<std::uint8_t>& assetLibraryShaderSample();

// Whether the real-copy folder is one the variant must not read: at or inside one of the
// protected folders (the support folder), after resolving what exists of both.
bool realCopyFolderRefused(const std::filesystem::path& folder,
                           const std::vector<std::filesystem::path>& protectedFolders);

// ["A", "B"] and ("A", true), ("B", false): a row menu as the failure details write it.
std::string menuTitlesText(const std::vector<std::string>& titles);
std::string menuEntriesText(const std::vector<std::pair<std::string, bool>>& entries);

void runAssetLibraryProbe(const ProbeRun& run);
void runAssetLibraryRealCopyProbe(const ProbeRun& run);

} // namespace vorlane::probes
