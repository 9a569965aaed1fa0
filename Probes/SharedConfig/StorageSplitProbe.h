// How the bar divides what it stores, checked on three launches of a bar over one scratch store:
// the configuration file carries behaviour only and never an item's identity, the bar-state file
// carries every group, pin, membership edit and look edit and brings them back, the two resets
// clear what they name and nothing else, and a damaged state file is set aside byte for byte
// while the bar starts empty and writes a fresh one.
#pragma once

#include "Probes/Kit/ProbeRun.h"
#include "Sources/Composition/UserGroupRecord.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view storageSplitVariable = "VORLANE_PROBE_STORAGE_SPLIT";

// The entries of "overrides", "membershipOverrides" and "renderOverrides" under a stored
// configuration's "config" object (a package read through its configuration entry), as builds
// before the split wrote them; a member that is not a list counts none, and bytes that hold no
// such object count 0.
std::size_t identityBearingEntryCount(std::span<const std::uint8_t> bytes);

// The group's name, a space and its members as a quoted list: New Group ["window:probe-a", ...].
std::string groupDescription(const UserGroupRecord& group);

void runStorageSplitProbe(const ProbeRun& run);

} // namespace vorlane::probes
