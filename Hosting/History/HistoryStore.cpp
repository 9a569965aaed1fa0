// Minting, loading, rebuilding and reading the retained versions.
#include "Hosting/History/HistoryStore.h"

#include "Engine/Configuration/PresetFileKind.h"
#include "Engine/Configuration/PresetPackage.h"
#include "Hosting/History/HistoryDiff.h"
#include "Hosting/History/HistorySnapshotFilename.h"
#include "Hosting/Stores/StoreFileBound.h"
#include "Hosting/Stores/SupportDirectory.h"
#include "Platform/Crypto/Uuid.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Json/JsonReader.h"
#include "Platform/Json/JsonWriter.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Logging/RefusalLog.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Storage/SupportDirectory.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <exception>
#include <system_error>

namespace vorlane {

namespace {

// The index as the stores read their files. One larger than a store file may be is refused from
// its size and said in the log (once), since the versions are then listed from their own files.
std::optional<std::vector<std::uint8_t>> readIndexBytes(const std::filesystem::path& path) {
    auto bytes = StoreFileBound::read(path);
    if (!bytes) {
        std::error_code error;
        const auto size = std::filesystem::file_size(path, error);
        if (!error && size > StoreFileBound::maximumBytes) {
            platform::noticeRefusal("history index " + path.string(),
                                    std::to_string(size) + " bytes, more than the " +
                                        std::to_string(StoreFileBound::maximumBytes) +
                                        " read; the versions are listed from their files");
        }
    }
    return bytes;
}

} // namespace

namespace {

// The planted fault of the index rebuild: a snapshot file whose content does not decode is
// listed anyway, as if it were a version.
constexpr std::string_view historyRebuildKeepsUndecodableFault =
    "history-rebuild-keeps-undecodable";

std::optional<std::filesystem::path>& overrideDirectory() {
    static std::optional<std::filesystem::path> value;
    return value;
}

// Counts the mints of this process that got past deduplication, so names made in the same
// millisecond differ.
std::atomic<std::uint64_t>& mintSequence() {
    static std::atomic<std::uint64_t> value{0};
    return value;
}

bool somethingAt(const std::filesystem::path& path) {
    std::error_code error;
    const auto status = std::filesystem::symlink_status(path, error);
    // A path whose state cannot be learnt may still hold the file.
    return error ? error != std::errc::no_such_file_or_directory : std::filesystem::exists(status);
}

bool ensureFolder(const std::filesystem::path& directory) {
    if (somethingAt(directory)) {
        return true;
    }
    try {
        platform::ensureDirectory(directory);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::string upperCased(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

// The file of a listed version, when its name can only name a file inside the folder: a name
// from a damaged or hostile index never reaches outside it.
std::optional<std::filesystem::path> snapshotPath(const std::filesystem::path& directory,
                                                  std::string_view filename) {
    if (!HistorySnapshotFilename::isPlainFileName(filename)) {
        return std::nullopt;
    }
    return directory / std::string(filename);
}

std::vector<HistoryEntry> withoutFutureFormats(std::vector<HistoryEntry> entries) {
    std::erase_if(entries, [](const HistoryEntry& entry) {
        return entry.formatVersion > HistoryStore::currentFormatVersion;
    });
    return entries;
}

} // namespace

std::optional<HistoryEntry> HistoryMintReport::entry() const {
    if (const auto* minted = version.as<Version::Minted>()) {
        return minted->entry;
    }
    return std::nullopt;
}

HistoryStore::HistoryStore(std::optional<std::filesystem::path> directory, StoreWriteHooks hooks)
    : directory_(std::move(directory)), hooks_(std::move(hooks)) {}

std::optional<std::filesystem::path> HistoryStore::testOverrideDirectoryURL() {
    return overrideDirectory();
}

void HistoryStore::setTestOverrideDirectoryURL(std::optional<std::filesystem::path> url) {
    platform::assertMainThread("HistoryStore.setTestOverrideDirectoryURL");
    overrideDirectory() = std::move(url);
}

std::filesystem::path HistoryStore::defaultDirectory() {
    if (const auto& override = overrideDirectory()) {
        return *override;
    }
    return SupportDirectory::url() / folderName;
}

std::filesystem::path HistoryStore::directory() const {
    return directory_ ? *directory_ : defaultDirectory();
}

std::optional<DecodedEnvelope> HistoryStore::decodeSnapshot(std::span<const std::uint8_t> bytes) {
    try {
        const auto kind = sniffPresetFileKind(bytes);
        if (!kind) {
            return std::nullopt;
        }
        if (*kind == PresetFileKind::package) {
            const auto config = PresetPackage::configBytes(bytes);
            return PresetEnvelopeIO::decodeEnvelope(config);
        }
        return PresetEnvelopeIO::decodeEnvelope(bytes);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<HistoryIndex> HistoryStore::decodeIndex(std::span<const std::uint8_t> bytes) {
    try {
        const nlohmann::json document = platform::JsonReader::parse(bytes);
        HistoryIndex index;
        fromJson(platform::JsonReader(document), index);
        return index;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<HistoryIndex> HistoryStore::readIndexFile(const std::filesystem::path& directory) {
    const auto bytes = readIndexBytes(directory / HistoryStore::indexFileName);
    if (!bytes) {
        return std::nullopt;
    }
    return decodeIndex(*bytes);
}

std::vector<HistoryEntry> HistoryStore::readEntries(const std::filesystem::path& directory) const {
    if (auto index = readIndexFile(directory)) {
        return std::move(index->entries);
    }
    return rebuildEntries(directory);
}

std::vector<HistoryEntry>
HistoryStore::rebuildEntries(const std::filesystem::path& directory) const {
    struct Parsed {
        std::string filename;
        StoredDate timestamp;
        HistoryEntryKind kind;
        ConfigSnapshot config;
        std::optional<std::string> writtenByBuild;
        std::int64_t formatVersion;
        std::vector<PresetCarriedPart> appliedParts;
    };

    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end;
         it.increment(error)) {
        names.push_back(it->path().filename().string());
    }

    std::vector<Parsed> kept;
    for (const auto& name : names) {
        const auto parsedName = HistorySnapshotFilename::parse(name);
        if (!parsedName) {
            continue;
        }
        std::optional<DecodedEnvelope> decoded;
        if (const auto bytes = StoreFileBound::read(directory / name)) {
            decoded = decodeSnapshot(*bytes);
        }
        if (!decoded && platform::plantedFault(historyRebuildKeepsUndecodableFault)) {
            kept.push_back(Parsed{name,
                                  parsedName->timestamp,
                                  parsedName->kind,
                                  ConfigSnapshot{},
                                  std::nullopt,
                                  currentFormatVersion,
                                  {}});
            continue;
        }
        if (!decoded) {
            platform::debugLog([&] {
                return "HistoryStore.rebuildIndex: dropped " + name +
                       ", its content failed to read or decode";
            });
            continue;
        }
        auto& envelope = decoded->envelope;
        kept.push_back(Parsed{name, parsedName->timestamp, parsedName->kind,
                              std::move(envelope.config), std::move(envelope.meta.writtenByBuild),
                              envelope.formatVersion,
                              envelope.appliedParts.value_or(std::vector<PresetCarriedPart>{})});
    }
    // Names start with the UTC stamp and the sequence: their order is the order of minting.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const Parsed& a, const Parsed& b) { return a.filename < b.filename; });

    std::vector<HistoryEntry> entries;
    entries.reserve(kept.size());
    const ConfigSnapshot* previous = nullptr;
    for (const auto& record : kept) {
        HistoryEntry entry;
        entry.id = platform::makeUuidString();
        entry.filename = record.filename;
        entry.timestamp = record.timestamp;
        entry.kind = record.kind;
        if (record.kind == HistoryEntryKind::automatic) {
            entry.diffSummary = HistoryDiff::summarize(previous, record.config);
        }
        entry.writtenByBuild = record.writtenByBuild;
        entry.formatVersion = record.formatVersion;
        entry.appliedParts = record.appliedParts;
        entries.push_back(std::move(entry));
        // Imported versions are predecessors too.
        previous = &record.config;
    }
    writeIndex(directory, entries);
    return entries;
}

bool HistoryStore::writeIndex(const std::filesystem::path& directory,
                              const std::vector<HistoryEntry>& entries) const {
    if (!ensureFolder(directory)) {
        return false;
    }
    try {
        HistoryIndex index;
        index.entries = entries;
        platform::writeFileAtomically(directory / indexFileName,
                                      platform::dumpCompact(toJson(index)), hooks_.atomicWrite);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

HistoryIndex HistoryStore::loadIndex() const {
    return HistoryIndex{withoutFutureFormats(readEntries(directory()))};
}

HistoryIndex HistoryStore::rebuildIndex() const {
    return HistoryIndex{withoutFutureFormats(rebuildEntries(directory()))};
}

bool HistoryStore::removeAndCheck(const std::filesystem::path& file) const {
    try {
        if (hooks_.beforeRemove) {
            hooks_.beforeRemove(file);
        }
        // Through the storage seam, so a removal the system would refuse can be staged.
        (void)platform::removeFile(file);
    } catch (const std::exception&) {
        // The file stays; what is still there is checked below.
    }
    return somethingAt(file);
}

std::vector<std::string> HistoryStore::retryLeftovers(const std::filesystem::path& directory,
                                                      const std::vector<HistoryEntry>& listed) {
    std::vector<std::string> stillThere;
    std::vector<Leftover> remaining;
    for (auto& leftover : leftovers_) {
        if (leftover.directory != directory) {
            remaining.push_back(std::move(leftover));
            continue;
        }
        // A rebuild may have listed the file again: then it is a version once more, not a
        // leftover, and is pruned like any other.
        const bool listedAgain =
            std::any_of(listed.begin(), listed.end(),
                        [&](const HistoryEntry& entry) { return entry.filename == leftover.name; });
        if (listedAgain) {
            continue;
        }
        if (removeAndCheck(directory / leftover.name)) {
            stillThere.push_back(leftover.name);
            remaining.push_back(std::move(leftover));
        }
    }
    leftovers_ = std::move(remaining);
    return stillThere;
}

namespace {

// The newest visible version's configuration, when its file reads.
std::optional<ConfigSnapshot> headConfigOf(const std::filesystem::path& folder,
                                           const std::vector<HistoryEntry>& visible) {
    if (visible.empty()) {
        return std::nullopt;
    }
    if (const auto file = snapshotPath(folder, visible.back().filename)) {
        if (const auto headBytes = StoreFileBound::read(*file)) {
            if (auto decoded = HistoryStore::decodeSnapshot(*headBytes)) {
                return std::move(decoded->envelope.config);
            }
        }
    }
    return std::nullopt;
}

HistoryEntry mintedEntry(std::string id, std::string filename, const HistoryMintOptions& options,
                         const std::optional<ConfigSnapshot>& headConfig,
                         const ConfigSnapshot& config) {
    HistoryEntry entry;
    entry.id = std::move(id);
    entry.filename = std::move(filename);
    entry.timestamp = options.now;
    entry.kind = options.kind;
    if (options.kind == HistoryEntryKind::automatic) {
        entry.diffSummary = HistoryDiff::summarize(headConfig ? &*headConfig : nullptr, config);
    }
    entry.writtenByBuild = options.writtenByBuild;
    entry.formatVersion = HistoryStore::currentFormatVersion;
    entry.appliedParts = options.appliedParts;
    return entry;
}

} // namespace

HistoryMintReport HistoryStore::mint(std::span<const std::uint8_t> bytes,
                                     const ConfigSnapshot& config,
                                     const HistoryMintOptions& options) {
    const std::filesystem::path folder = directory();
    // The index as read, kept so that the second read below need not decode it again when the
    // file is still the same.
    std::optional<std::vector<std::uint8_t>> firstBytes = readIndexBytes(folder / indexFileName);
    std::optional<HistoryIndex> firstIndex;
    if (firstBytes) {
        firstIndex = decodeIndex(*firstBytes);
    }
    if (!firstIndex) {
        firstBytes.reset();
        firstIndex = HistoryIndex{rebuildEntries(folder)};
    }
    const std::vector<HistoryEntry>& listed = firstIndex->entries;

    // Only an automatic version compares with the head (to skip an equal one and to summarise
    // what changed); an imported one never reads it.
    const std::optional<ConfigSnapshot> headConfig =
        options.kind == HistoryEntryKind::automatic
            ? headConfigOf(folder, withoutFutureFormats(listed))
            : std::nullopt;
    if (options.deduplicates && options.kind == HistoryEntryKind::automatic && headConfig &&
        *headConfig == config) {
        return HistoryMintReport{HistoryMintReport::Version::unchanged(),
                                 retryLeftovers(folder, listed)};
    }

    const std::string id = platform::makeUuidString();
    const std::uint64_t sequence = ++mintSequence();
    const std::string filename =
        HistorySnapshotFilename::make(options.now, sequence, options.kind, id);

    const auto notWritten = [&] {
        return HistoryMintReport{HistoryMintReport::Version::notWritten(),
                                 retryLeftovers(folder, listed)};
    };
    if (!ensureFolder(folder)) {
        return notWritten();
    }
    try {
        platform::writeFileAtomically(folder / filename, bytes, hooks_.atomicWrite);
    } catch (const std::exception&) {
        return notWritten();
    }
    HistoryEntry entry = mintedEntry(id, filename, options, headConfig, config);
    HistoryIndex index = indexBeforeAppend(folder, firstBytes, firstIndex, filename);
    const std::vector<HistoryEntry> evicted = index.append(entry, options.automaticCap);

    // The index first: were it written after the removals and failed, it would list versions
    // whose files are gone. Unwritten, the old index stays whole and nothing is removed.
    if (!writeIndex(folder, index.entries)) {
        return notWritten();
    }
    return HistoryMintReport{
        HistoryMintReport::Version::minted(std::move(entry)),
        removeEvicted(folder, index, evicted, retryLeftovers(folder, index.entries))};
}

HistoryIndex
HistoryStore::indexBeforeAppend(const std::filesystem::path& directory,
                                const std::optional<std::vector<std::uint8_t>>& firstBytes,
                                const std::optional<HistoryIndex>& firstIndex,
                                const std::string& newFilename) const {
    // Read again without hiding newer formats, so their entries stay in the file. A rebuild
    // here already finds the new file: its entry gives way to the minted one.
    const auto secondBytes = readIndexBytes(directory / HistoryStore::indexFileName);
    std::optional<HistoryIndex> current;
    if (secondBytes && firstBytes && *secondBytes == *firstBytes) {
        current = firstIndex;
    } else if (secondBytes) {
        current = decodeIndex(*secondBytes);
    }
    if (current) {
        return std::move(*current);
    }
    HistoryIndex index;
    index.entries = rebuildEntries(directory);
    std::erase_if(index.entries, [&](const HistoryEntry& listedEntry) {
        return listedEntry.filename == newFilename;
    });
    return index;
}

std::vector<std::string> HistoryStore::removeEvicted(const std::filesystem::path& directory,
                                                     const HistoryIndex& index,
                                                     const std::vector<HistoryEntry>& evicted,
                                                     std::vector<std::string> unevicted) {
    for (const auto& gone : evicted) {
        const auto file = snapshotPath(directory, gone.filename);
        // An index that names one file twice (as older builds could write it) keeps the file
        // while another entry still lists it.
        const bool stillListed =
            std::any_of(index.entries.begin(), index.entries.end(),
                        [&](const HistoryEntry& kept) { return kept.filename == gone.filename; });
        if (!file || stillListed) {
            continue;
        }
        if (removeAndCheck(*file)) {
            unevicted.push_back(gone.filename);
            leftovers_.push_back(Leftover{directory, gone.filename});
        }
    }
    return unevicted;
}

std::optional<std::vector<std::uint8_t>>
HistoryStore::readSnapshotBytes(const std::filesystem::path& directory, std::string_view id) const {
    const std::string wanted = upperCased(id);
    for (const auto& entry : withoutFutureFormats(readEntries(directory))) {
        if (entry.id != wanted) {
            continue;
        }
        const auto file = snapshotPath(directory, entry.filename);
        if (!file) {
            return std::nullopt;
        }
        return StoreFileBound::read(*file);
    }
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>>
HistoryStore::readSnapshotBytes(std::string_view id) const {
    return readSnapshotBytes(directory(), id);
}

std::optional<DecodedEnvelope> HistoryStore::readEnvelope(std::string_view id) const {
    const auto bytes = readSnapshotBytes(directory(), id);
    if (!bytes) {
        return std::nullopt;
    }
    return decodeSnapshot(*bytes);
}

} // namespace vorlane
