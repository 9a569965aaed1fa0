#include "Probes/Kit/UserStoreFiles.h"

#include "Hosting/Stores/BarStateStore.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Platform/Storage/AtomicFile.h"

#include <exception>

namespace vorlane::probes {

namespace {

// Far above any bar state the program writes; a larger file is no bar state of ours.
constexpr std::size_t largestBarState = 64u * 1024u * 1024u;

} // namespace

FileBytes readBarStateBytes(const std::filesystem::path& location) {
    try {
        return platform::readRegularFile(location, largestBarState,
                                         platform::SymbolicLinks::follow);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

FileBytes readProbeFile(const std::filesystem::path& file) {
    try {
        return platform::readFile(file);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

UserStoreLocations userStoreLocations() {
    if (auto recorded = recordedUserStoreLocations()) {
        return *recorded;
    }
    return UserStoreLocations{ConfigStore::url(), BarStateStore::url()};
}

UserStoreFiles UserStoreFiles::read(const UserStoreLocations& locations) {
    return UserStoreFiles{locations, ConfigStore::read(locations.configuration),
                          readBarStateBytes(locations.barState)};
}

bool UserStoreFiles::configurationUntouched() const {
    return ConfigStore::read(locations.configuration) == configuration;
}

bool UserStoreFiles::barStateUntouched() const {
    return readBarStateBytes(locations.barState) == barState;
}

} // namespace vorlane::probes
