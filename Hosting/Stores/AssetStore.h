// The media the user gives the bar, kept once each as content-addressed files in one folder:
// a file named by the lower-case hexadecimal SHA-256 digest of its bytes, an optional
// "<digest>.meta.json" sidecar with descriptive metadata, and ".incoming-<UUID>" temporaries
// of writes in progress (left behind only when a write was cut short).
#pragma once

#include "Platform/Json/JsonReader.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/Scheduling/Worker.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

// What store() answers: the digest, and whether the content was already held (nothing new
// was written).
struct AssetWrite {
    std::string hash;
    bool wasAlreadyHeld = false;

    bool operator==(const AssetWrite&) const = default;
};

// Descriptive metadata of an asset, read from its sidecar; the store never writes one.
struct AssetMetadata {
    std::optional<std::string> author;
    std::optional<std::string> sourceURL;
    std::optional<std::string> credits;
    std::optional<std::string> description;

    bool operator==(const AssetMetadata&) const = default;
};

// {"author", "sourceURL", "credits", "description"}: each optional (absent or null reads as
// absent, a present non-string fails), absent fields not written, other members ignored.
nlohmann::json toJson(const AssetMetadata& value);
void fromJson(const platform::JsonReader& reader, AssetMetadata& out);

// The temporaries of cut-short writes: how many and their total size in bytes.
struct AssetStrandedWrites {
    std::int64_t count = 0;
    std::int64_t byteCount = 0;

    bool operator==(const AssetStrandedWrites&) const = default;
};

// What a sweep removed: the temporaries' names in listing order and their total size.
struct AssetStrandedWriteOutcome {
    std::vector<std::string> removed;
    std::int64_t byteCount = 0;

    bool operator==(const AssetStrandedWriteOutcome&) const = default;
};

// The failure of an asset operation. The store itself only throws unwritableStore.
class AssetStoreError : public std::exception {
public:
    enum class Kind { unreadableSource, unwritableStore };

    static AssetStoreError unreadableSource() { return AssetStoreError(Kind::unreadableSource); }
    static AssetStoreError unwritableStore() { return AssetStoreError(Kind::unwritableStore); }

    Kind kind() const { return kind_; }
    const char* what() const noexcept override;
    bool operator==(const AssetStoreError& other) const { return kind_ == other.kind_; }

private:
    explicit AssetStoreError(Kind kind) : kind_(kind) {}
    Kind kind_;
};

// Every operation runs on the worker given at construction, one at a time for this store
// whatever the worker (a WorkerPool of one thread in the program, an InlineWorker in tests);
// its result or failure arrives on the main executor. No state beyond the folder: every
// answer is read from the file system at the call, and nothing is cached.
//
// A digest that is not 64 lower-case hexadecimal digits never names a file: reads answer
// absent and delete answers false, touching nothing. Reads are bounded by the limits; a larger
// file reads as absent, and store() refuses content larger than an asset may be read back.
// A write in progress holds a lock on its temporary, so a sweep (of this store, another store
// on the folder or another process) never removes a write in flight; it removes only
// temporaries nobody is writing.
class AssetStore final {
public:
    struct Limits {
        std::size_t maximumAssetBytes = std::size_t{1} << 30;
        std::size_t maximumSidecarBytes = std::size_t{1} << 20;
    };

    // No file-system access. The worker must outlive the store's tasks.
    AssetStore(std::filesystem::path directory, platform::Worker& worker, Limits limits);
    AssetStore(std::filesystem::path directory, platform::Worker& worker);

    const std::filesystem::path& directory() const;
    const Limits& limits() const;

    // Stores the bytes under their digest; fails with AssetStoreError::unwritableStore when the
    // folder cannot be created, the temporary cannot be written, the move fails while no file
    // appeared at the target, or the content is larger than maximumAssetBytes.
    platform::Task<AssetWrite> store(std::vector<std::uint8_t> bytes);
    platform::Task<std::optional<std::vector<std::uint8_t>>> data(std::string hash);
    platform::Task<std::optional<std::int64_t>> size(std::string hash);
    platform::Task<std::optional<AssetMetadata>> metadata(std::string hash);
    platform::Task<std::set<std::string>> allHashes();
    // The temporaries nobody is writing (a write in flight holds its temporary locked), and
    // their removal; assets, sidecars and other entries are never touched.
    platform::Task<AssetStrandedWrites> strandedWrites();
    platform::Task<AssetStrandedWriteOutcome> reclaimStrandedWrites();
    // Removes the asset and its sidecar; true when the asset itself was removed.
    platform::Task<bool> deleteAsset(std::string hash);

    // The folder the program's stores use: the test override when set, else "assets" in the
    // support folder. Nothing is created.
    static std::filesystem::path defaultDirectory();
    // Set once, on the main thread, before any store is built (isolated launches).
    static std::optional<std::filesystem::path> testOverrideDirectoryURL();
    static void setTestOverrideDirectoryURL(std::optional<std::filesystem::path> url);

    static std::string hash(std::span<const std::uint8_t> bytes);
    // Exactly 64 characters, each "0"-"9" or "a"-"f".
    static bool isWellFormedHash(std::string_view text);

    static constexpr std::string_view sidecarSuffix = ".meta.json";
    static constexpr std::string_view temporaryPrefix = ".incoming-";

    struct Core;

private:
    std::shared_ptr<const Core> core_;
    platform::Worker* worker_;
};

} // namespace vorlane
