// The user's own configuration and bar-state files as a probe promises to leave them: read,
// read-only, at the locations the launch recorded before its isolation, never at the stores'
// redirected copies (which a probe that drives only its own stores never touches anyway).
#pragma once

#include "Probes/Kit/ProbeStoreIsolation.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace vorlane::probes {

using FileBytes = std::optional<std::vector<std::uint8_t>>;

// The locations the launch recorded; where none were recorded (the launch was not isolated, so
// the stores still point at the user's files), where the stores point now.
UserStoreLocations userStoreLocations();

struct UserStoreFiles {
    UserStoreLocations locations;
    // Absent when unreadable.
    FileBytes configuration;
    FileBytes barState;

    static UserStoreFiles read(const UserStoreLocations& locations);
    static UserStoreFiles read() { return read(userStoreLocations()); }

    // Read again now: the same bytes, or unreadable both times.
    bool configurationUntouched() const;
    bool barStateUntouched() const;
};

// The bar-state file as it lies on disk, read without the store; absent on any failure.
FileBytes readBarStateBytes(const std::filesystem::path& location);

// Any file as it lies on disk; absent on any failure (missing, unreadable, not a file): a check
// reads files the bar may be replacing at that moment.
FileBytes readProbeFile(const std::filesystem::path& file);

} // namespace vorlane::probes
