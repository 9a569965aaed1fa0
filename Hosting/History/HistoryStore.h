// The retained versions of the configuration on disk: one snapshot file per version in the
// History folder, listed by "history-index.json". Minting adds a version (deduplicated against
// the head, pruned to the automatic cap), loading hands the index out with versions of a newer
// format hidden, and a missing or damaged index is rebuilt from the snapshot files.
#pragma once

#include "Engine/Configuration/ConfigSnapshot.h"
#include "Engine/Configuration/PresetEnvelope.h"
#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Hosting/History/HistoryEntry.h"
#include "Hosting/History/HistoryIndex.h"
#include "Hosting/History/StoredDate.h"
#include "Hosting/Settings/SettingsField.h"
#include "Hosting/Stores/StoreWriteHooks.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace vorlane {

// The outcome of one mint.
struct HistoryMintReport {
    // What happened to the new version.
    class Version {
    public:
        // The snapshot file and its index entry were written.
        struct Minted {
            HistoryEntry entry;
            bool operator==(const Minted&) const = default;
        };
        // Deduplicated: the configuration equals the head's; nothing was written.
        struct Unchanged {
            bool operator==(const Unchanged&) const = default;
        };
        // The folder, the snapshot file or the index could not be written; the index as it was.
        struct NotWritten {
            bool operator==(const NotWritten&) const = default;
        };
        using Case = std::variant<Minted, Unchanged, NotWritten>;

        static Version minted(HistoryEntry entry) { return Version(Minted{std::move(entry)}); }
        static Version unchanged() { return Version(Unchanged{}); }
        static Version notWritten() { return Version(NotWritten{}); }

        const Case& value() const { return case_; }
        template <class C> bool is() const { return std::holds_alternative<C>(case_); }
        template <class C> const C* as() const { return std::get_if<C>(&case_); }

        bool operator==(const Version&) const = default;

    private:
        explicit Version(Case value) : case_(std::move(value)) {}
        Case case_;
    };

    Version version = Version::notWritten();
    // The file names of versions that left the index but whose files are still on disk, oldest
    // eviction first: those of this mint and those of earlier mints of this store that are still
    // there (each mint tries again to remove them). Reported with every outcome, so a notice
    // about them stays until the files are gone.
    std::vector<std::string> unevicted;

    // The new entry when minted.
    std::optional<HistoryEntry> entry() const;
    bool wasNotWritten() const { return version.is<Version::NotWritten>(); }

    bool operator==(const HistoryMintReport&) const = default;
};

// Everything of a mint but the bytes and the configuration.
struct HistoryMintOptions {
    // The writing program's build stamp, kept in the entry.
    std::optional<std::string> writtenByBuild;
    HistoryEntryKind kind = HistoryEntryKind::automatic;
    // Handed to pruning; a cap below 1 counts as 1.
    std::int64_t automaticCap = 100;
    // The entry's and the file name's timestamp.
    StoredDate now;
    // Whether an automatic version equal to the head is skipped.
    bool deduplicates = true;
    std::vector<PresetCarriedPart> appliedParts;
};

// Synchronous and unlocked: calls must not overlap (two overlapping mints could each read the
// index and lose one new entry). No cache: every call reads the folder afresh, so changes made
// by anything else are seen. Nothing throws; failures end in empty, absent or report results.
class HistoryStore final {
public:
    static constexpr std::string_view folderName = "History";
    static constexpr std::string_view indexFileName = "history-index.json";
    // The format of every minted version; loads hide versions above it.
    static constexpr std::int64_t currentFormatVersion = PresetEnvelope::currentFormatVersion;

    // Without a folder the store works in defaultDirectory(), worked out at every call, so a
    // change of the override moves it at once. `hooks` are a test seam of its writes.
    explicit HistoryStore(std::optional<std::filesystem::path> directory = std::nullopt,
                          StoreWriteHooks hooks = {});

    // The History folder itself when set (nothing is appended), for isolated launches;
    // process-wide until set back to nothing.
    static std::optional<std::filesystem::path> testOverrideDirectoryURL();
    static void setTestOverrideDirectoryURL(std::optional<std::filesystem::path> url);
    // The override when set, else "History" in the support folder.
    static std::filesystem::path defaultDirectory();

    std::filesystem::path directory() const;

    // The index with newer formats hidden. A missing, unreadable or undecodable index file is
    // rebuilt from the snapshot files and rewritten (which creates the folder when missing).
    HistoryIndex loadIndex() const;
    // Rebuilds the index from the snapshot files, rewrites it and answers it, newer formats
    // hidden. Every version gets a new id.
    HistoryIndex rebuildIndex() const;

    // Adds a retained version: writes the snapshot file, then the index with the new entry
    // appended and automatic versions beyond the cap pruned, then removes the pruned versions'
    // files. When the index cannot be written the answer is notWritten and nothing is removed
    // (the snapshot file stays for a later rebuild). The caller hands over the encoded envelope
    // of `config`; the bytes are written unchanged.
    HistoryMintReport mint(std::span<const std::uint8_t> bytes, const ConfigSnapshot& config,
                           const HistoryMintOptions& options);

    // The envelope, with its decoding warnings, of the listed version with that id (either letter
    // case); nothing for an unknown id, a version of a newer format, a missing or damaged file,
    // or one larger than StoreFileBound reads (refused unread).
    std::optional<DecodedEnvelope> readEnvelope(std::string_view id) const;
    // The bytes of that version's file as stored, within the same bound.
    std::optional<std::vector<std::uint8_t>> readSnapshotBytes(std::string_view id) const;

    // The envelope a snapshot file's bytes hold, as every reader of the history decodes it: a
    // loose object as it is, a package through its configuration entry, the format version
    // deciding how the chrome is read. Nothing when the bytes are of no known kind or refused.
    static std::optional<DecodedEnvelope> decodeSnapshot(std::span<const std::uint8_t> bytes);

    // The index file of a folder read as it is, without any rebuild or write: nothing when it is
    // missing, unreadable, larger than StoreFileBound reads or does not decode, which a load
    // answers by rebuilding it from the versions.
    static std::optional<HistoryIndex> readIndexFile(const std::filesystem::path& directory);
    // The index that bytes of an index file hold; nothing when they do not decode.
    static std::optional<HistoryIndex> decodeIndex(std::span<const std::uint8_t> bytes);

private:
    struct Leftover {
        std::filesystem::path directory;
        std::string name;
    };

    // The index's entries, newer formats included, or a rebuild's when it cannot be read.
    std::vector<HistoryEntry> readEntries(const std::filesystem::path& directory) const;
    std::vector<HistoryEntry> rebuildEntries(const std::filesystem::path& directory) const;
    bool writeIndex(const std::filesystem::path& directory,
                    const std::vector<HistoryEntry>& entries) const;
    std::optional<std::vector<std::uint8_t>>
    readSnapshotBytes(const std::filesystem::path& directory, std::string_view id) const;
    // Removes the file; true when something is still at its path afterwards.
    bool removeAndCheck(const std::filesystem::path& file) const;
    // Tries again to remove the files of earlier evictions that stayed, unless the index lists
    // them again; answers the names still on disk in this folder.
    std::vector<std::string> retryLeftovers(const std::filesystem::path& directory,
                                            const std::vector<HistoryEntry>& listed);
    // The index as it stands on disk just before a version joins it (the first reading when the
    // file did not change since), or a rebuild that leaves out the version's own new file.
    HistoryIndex indexBeforeAppend(const std::filesystem::path& directory,
                                   const std::optional<std::vector<std::uint8_t>>& firstBytes,
                                   const std::optional<HistoryIndex>& firstIndex,
                                   const std::string& newFilename) const;
    // Removes the files of the versions an append evicted; answers the names still on disk
    // (after `unevicted`, the earlier ones that stayed), keeping them to try again.
    std::vector<std::string> removeEvicted(const std::filesystem::path& directory,
                                           const HistoryIndex& index,
                                           const std::vector<HistoryEntry>& evicted,
                                           std::vector<std::string> unevicted);

    std::optional<std::filesystem::path> directory_;
    StoreWriteHooks hooks_;
    std::vector<Leftover> leftovers_;
};

} // namespace vorlane
