// The no override check: no configuration the bar writes, names, exports or retains declares an
// override list, identities reach the bar state alone, and a sender's file, a configuration from
// before the split and a restored version take their behaviour while the recipient's arrangement
// stays as it was.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace vorlane::probes {

// The override lists ("overrides", "membershipOverrides", "renderOverrides", in that order) the
// file's "config" object holds, whatever their value; a package is read in its configuration
// entry. Empty for bytes that are no object with a "config" object.
std::vector<std::string> declaredOverrideLists(std::span<const std::uint8_t> bytes);

// The entries of those lists that are arrays, summed; 0 as above.
std::size_t overrideEntryCount(std::span<const std::uint8_t> bytes);

// Whether the file imports and names a layout manager, a chrome strategy, a source and an item
// size above 0.
bool carriesBehaviour(std::span<const std::uint8_t> bytes);

// The regular files under `folder` whose bytes (a package's configuration entry) are an object
// with a "config" member, in path order.
std::vector<std::filesystem::path> configurationShapedFiles(const std::filesystem::path& folder);

void runNoOverrideProbe(const ProbeRun& run);

} // namespace vorlane::probes
