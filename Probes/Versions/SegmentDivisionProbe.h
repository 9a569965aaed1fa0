// Whether the chrome's segment division setting survives a relaunch through the stored
// configuration file. Two launches: the write leg writes a division token through a settings
// store built over the stored preset and exports the preset back to the file; the read leg, in a
// later launch, imports the same file, reads the token through the settings reader and resolves
// it to a division style as the chrome does. Neither builds a bar. Both refuse to run unless the
// launch points the configuration at a scratch preset with VORLANE_CONFIG_OVERRIDE_PATH: a probe
// launch always redirects the store, so only the variable tells a scratch preset from the
// developer's own.
#pragma once

#include "Engine/Configuration/ConfigSnapshot.h"
#include "Engine/Configuration/SettingsBag.h"
#include "Probes/Kit/ProbeRun.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view segmentDivisionWriteVariable =
    "VORLANE_PROBE_SEGMENT_DIVISION_WRITE";
inline constexpr std::string_view segmentDivisionReadVariable =
    "VORLANE_PROBE_SEGMENT_DIVISION_READ";
inline constexpr std::string_view configOverrideVariable = "VORLANE_CONFIG_OVERRIDE_PATH";

// The chrome extension's identifier.
std::string segmentDivisionChromeID();

// Whether the configuration store points at a scratch preset: the launch names one (a value that
// is not empty) and the store's file is not where the user's own lay before the launch was
// isolated.
bool segmentDivisionStoreRedirected(const std::optional<std::string>& overridePath,
                                    const std::filesystem::path& configuration,
                                    const std::filesystem::path& userConfiguration);

// The extension settings to export: every entry not the chrome's, in their order, then the
// chrome's with `chromeBag`.
std::vector<ExtensionSelection> withChromeEntryLast(const std::vector<ExtensionSelection>& entries,
                                                    const SettingsBag& chromeBag);

// The style the chrome resolves a stored token to ("fit", "places" or "share").
std::string resolvedSegmentDivision(const std::optional<std::string>& stored);

struct SegmentDivisionReadVerdict {
    bool passed = false;
    std::string line;
};

// The read leg's final line: the stored token resolved and compared with the expected style.
SegmentDivisionReadVerdict judgeSegmentDivisionRead(const std::optional<std::string>& stored,
                                                    const std::string& expected);

// The router's entries: the write leg as a task, the read leg at once; each ends the process.
void runSegmentDivisionWriteProbe(const ProbeRun& run);
void runSegmentDivisionReadProbe(const ProbeRun& run);

} // namespace vorlane::probes
