// What each stored asset is, measured once from its file and kept: its length, the type its
// leading bytes say, and for a video the pixel size its container names. A measurement reads the
// head and the container's headers only, never the whole asset, and runs on the worker; the
// asset scheme answers from it, and whoever drew with a hash not yet measured draws again when
// its measurement arrives.
#pragma once

#include "Hosting/Media/AssetSchemeHandler.h"
#include "Hosting/Media/VideoContainerDimensions.h"
#include "Platform/Lifetime/HandlerList.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Scheduling/Worker.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace vorlane {

struct AssetMeasurement {
    AssetFacts facts;
    // For a video (by its sniffed type) whose container names its size.
    std::optional<VideoPixelSize> pixelSize;

    bool operator==(const AssetMeasurement&) const = default;
};

// Measures one file: none when it is missing, no regular file (a symbolic link is not
// followed) or cannot be read. Any thread.
std::optional<AssetMeasurement> measureAssetFile(const std::filesystem::path& file);
// The same for a file already open for reading; none when it is no regular file or cannot be
// read. Reads at offsets, leaving the descriptor's position as it was.
std::optional<AssetMeasurement> measureOpenAssetFile(int fd);
// Reads all of `out` at `offset` of the open file, through short reads; false at the end of the
// file or a failure.
bool readFileAt(int fd, std::int64_t offset, std::span<std::uint8_t> out);

// Main thread only. Made through create(): its measurements hold it weakly. The worker must
// outlive it. A content-addressed asset never changes, so a measurement is kept until forget();
// an asset found missing is not kept, and is measured again when asked again.
class AssetMeasurements final : public std::enable_shared_from_this<AssetMeasurements> {
public:
    static std::shared_ptr<AssetMeasurements> create(std::filesystem::path storeDirectory,
                                                     platform::Worker& worker,
                                                     platform::Executor& executor);
    AssetMeasurements(const AssetMeasurements&) = delete;
    AssetMeasurements& operator=(const AssetMeasurements&) = delete;

    // What is kept of the hash; when nothing is, starts its measurement on a later turn unless
    // one is in flight. A hash that is no content hash is never measured.
    std::optional<AssetMeasurement> measurement(const std::string& hash);
    // The kept measurement, or the one in flight or started now, awaited.
    platform::Task<std::optional<AssetMeasurement>> measure(std::string hash);
    // Drops what is kept of the hash (its asset was removed).
    void forget(const std::string& hash);

    // Called with the hash after each measurement that found its asset.
    std::uint64_t addMeasuredHandler(std::function<void(const std::string&)> handler);
    void removeMeasuredHandler(std::uint64_t id);

private:
    using Result = std::optional<AssetMeasurement>;

    AssetMeasurements(std::filesystem::path storeDirectory, platform::Worker& worker,
                      platform::Executor& executor);

    platform::TaskCompletion<Result> start(const std::string& hash);
    static platform::Task<Result> run(std::weak_ptr<AssetMeasurements> weak, std::string hash,
                                      std::filesystem::path file, platform::Worker* worker);
    static platform::Task<Result> measureIn(std::shared_ptr<AssetMeasurements> self,
                                            std::string hash);

    std::filesystem::path storeDirectory_;
    platform::Worker* worker_;
    platform::Executor* executor_;
    std::map<std::string, AssetMeasurement> kept_;
    std::map<std::string, platform::TaskHandle<Result>> inFlight_;
    platform::HandlerList<std::string> measured_;
};

} // namespace vorlane
