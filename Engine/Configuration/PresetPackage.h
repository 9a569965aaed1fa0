// Shared configuration files: packages whose "config.json" entry carries a preset envelope.
// Reads take the configuration bytes or the entry names out of a package under fixed bounds;
// writes produce packages in the block-compressed archive format other machines read. All of
// it works on byte buffers in memory and keeps no state between calls.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

class PresetPackage {
public:
    PresetPackage() = delete;

    // The entry that carries the configuration.
    static constexpr std::string_view configEntryName = "config.json";
    // Reserved for a signature entry: never written here, and read like any other entry that is
    // not the configuration (it still counts against every limit).
    static constexpr std::string_view reservedSignatureEntryName = "signature";

    // Bounds applied when a package is read, never when one is written.
    struct Limits {
        // The package's own size, tested before anything is opened.
        static constexpr std::int64_t archiveByteCount = 4'194'304;
        // The running sum of the data sizes that entry headers declare.
        static constexpr std::int64_t expandedByteCount = 16'777'216;
        // The data one entry may declare, as a multiple of the whole package's size.
        static constexpr std::int64_t entryExpansionRatio = 50;
        // The number of entries.
        static constexpr std::int64_t entryCount = 64;
    };

    enum class EntryKind { regularFile, directory, symbolicLink, hardLink, characterDevice };

    struct Entry {
        // The entry's path inside the archive.
        std::string name;
        // A regular file's content, or a symbolic link's target.
        std::vector<std::uint8_t> bytes;
        EntryKind kind;

        bool operator==(const Entry&) const = default;
    };

    // The data of the package's first entry named exactly "config.json". Throws PresetRefusal:
    // packageTooLarge, malformedPackage, packageCarriesTooManyEntries, irregularPackageEntry,
    // packageEntryExpandsTooFar, packageExpandsTooFar or packageCarriesNoConfiguration. Bytes
    // are handed back only when the whole package passes.
    static std::vector<std::uint8_t> configBytes(std::span<const std::uint8_t> package);

    // The names of all entries in archive order, repeated names included. Throws the same
    // refusals as configBytes except packageCarriesNoConfiguration.
    static std::vector<std::string> entryNames(std::span<const std::uint8_t> package);

    // A package holding exactly one regular file, "config.json", with these bytes.
    static std::vector<std::uint8_t> write(std::span<const std::uint8_t> configBytes);

    // A package holding the entries in list order. No bound and no test of names or kinds is
    // applied, so it can make packages that the readers refuse. Throws the archive layer's
    // platform::ArchiveError unchanged when an entry cannot be represented (a name or link
    // target over 65,535 bytes).
    static std::vector<std::uint8_t> write(const std::vector<Entry>& entries);
};

} // namespace vorlane
