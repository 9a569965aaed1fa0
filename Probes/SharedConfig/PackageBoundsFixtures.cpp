// The package bounds fixtures and folder snapshots.
#include "Probes/SharedConfig/PackageBoundsFixtures.h"

#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Engine/Configuration/PresetPackage.h"
#include "Hosting/Stores/BundledPalette.h"
#include "Platform/Storage/AtomicFile.h"

#include <cstring>
#include <exception>
#include <random>
#include <system_error>

namespace vorlane::probes {

namespace {

namespace fs = std::filesystem;

using Entry = PresetPackage::Entry;
using Kind = PresetPackage::EntryKind;

// A shared configuration's sizes: the noise that keeps the archive incompressible, the blobs
// whose running total passes the expansion bound at the third, and the fillers past the count.
constexpr std::size_t overArchiveNoise = 4 * 1024 * 1024 + 8 * 1024;
// Noise placed ahead of the blobs; it hardly compresses and counts towards the expanded total.
constexpr std::size_t expansionPad = 262'144;
// Two blobs and the pad expand to 11,446,954 bytes; the third brings the total to 17,039,359.
constexpr std::size_t blobSize = 5'592'405;
constexpr std::size_t blobCount = 4;
constexpr std::size_t entryRatioRun = 4 * 1024 * 1024;
// With the configuration entry this makes 72 entries; the accepted fixture's 63 fillers make 64.
constexpr std::size_t overCountFillers = 71;
constexpr std::size_t justInsideNoise = 2 * 1024 * 1024;
constexpr std::size_t justInsideFillers = 63;

Entry regular(std::string name, std::vector<std::uint8_t> bytes) {
    return Entry{std::move(name), std::move(bytes), Kind::regularFile};
}

std::vector<std::uint8_t> configEntry(std::span<const std::uint8_t> config) {
    return {config.begin(), config.end()};
}

// A package that cannot be written comes back as empty bytes, so building the fixtures never
// throws for it.
std::vector<std::uint8_t> packageOf(const std::vector<Entry>& entries) {
    try {
        return PresetPackage::write(entries);
    } catch (const std::exception&) {
        return {};
    }
}

// The fillers are empty and numbered from 1, so only the entry count grows, not the size, and no
// two names clash.
std::vector<Entry> withFillers(std::span<const std::uint8_t> config, std::size_t fillers) {
    std::vector<Entry> entries{
        regular(std::string(PresetPackage::configEntryName), configEntry(config))};
    for (std::size_t n = 1; n <= fillers; ++n) {
        entries.push_back(regular("filler-" + std::to_string(n), {}));
    }
    return entries;
}

// Makes a test for the kind of refusal alone, whatever details the refusal carries.
template <class Case> std::function<bool(const PresetRefusal&)> refusedAs() {
    return [](const PresetRefusal& refusal) { return refusal.is<Case>(); };
}

// Adds to the snapshot it is given, keyed by full path, so several folders can share one. Files
// that cannot be read are left out, and a missing folder adds nothing.
void addFiles(const fs::path& folder, FileSnapshot& snapshot) {
    std::error_code error;
    for (fs::recursive_directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        // Kept apart from the walk's own error, so a file whose type cannot be read is skipped
        // without ending the loop.
        std::error_code kind;
        if (!entry->is_regular_file(kind) || kind) {
            continue;
        }
        try {
            if (auto bytes = platform::readFile(entry->path())) {
                snapshot[entry->path().string()] = std::move(*bytes);
            }
        } catch (const std::exception&) {
        }
    }
}

bool ignored(const std::vector<std::string>& ignoring, const std::string& path) {
    return std::find(ignoring.begin(), ignoring.end(), path) != ignoring.end();
}

} // namespace

std::vector<std::uint8_t> makeNoiseBytes(std::size_t count) {
    // The system's source seeds a generator once: asked for every word, it took most of a
    // minute for the few megabytes a run needs where the processor's seed instruction keeps
    // failing and is retried (a virtual machine's), and incompressible is all the noise must be.
    std::random_device source;
    // Two 32-bit draws, one shifted into the upper half, make the 64-bit seed.
    std::mt19937_64 generator((static_cast<std::uint64_t>(source()) << 32) | source());
    std::vector<std::uint8_t> bytes;
    bytes.reserve(count + sizeof(std::uint64_t));
    while (bytes.size() < count) {
        const std::uint64_t value = generator();
        std::uint8_t raw[sizeof value];
        std::memcpy(raw, &value, sizeof value);
        bytes.insert(bytes.end(), raw, raw + sizeof value);
    }
    // Whole 8-byte words are appended, so the loop can overshoot by up to 7 bytes: for a count of
    // 10 it writes 16, cut back here. The reserve above leaves room for that.
    bytes.resize(count);
    return bytes;
}

// Builds one package per bound, each paired with the refusal it must meet. The entries are chosen
// so that a fixture goes past its own bound, because a package refused for another reason would
// fail its test.
std::vector<RefusedPackageFixture> makeRefusedFixtures(std::span<const std::uint8_t> config) {
    const std::string configName(PresetPackage::configEntryName);
    std::vector<RefusedPackageFixture> fixtures;
    fixtures.push_back({"over-the-archive-bound",
                        packageOf({regular(configName, configEntry(config)),
                                   regular("noise", makeNoiseBytes(overArchiveNoise))}),
                        refusedAs<PresetRefusal::PackageTooLarge>()});
    // The blobs repeat a single byte and shrink to very little, so the archive stays small while
    // its contents expand to 22,631,764 bytes plus the configuration.
    std::vector<Entry> expansion{regular("pad", makeNoiseBytes(expansionPad))};
    for (std::size_t n = 0; n < blobCount; ++n) {
        expansion.push_back(
            regular("blob-" + std::to_string(n), std::vector<std::uint8_t>(blobSize, 0x63)));
    }
    // Comes last, so the blobs stand before the configuration in the archive.
    expansion.push_back(regular(configName, configEntry(config)));
    fixtures.push_back({"over-the-total-expansion", packageOf(expansion),
                        refusedAs<PresetRefusal::PackageExpandsTooFar>()});
    std::vector<std::uint8_t> ratio;
    try {
        // One run of 4,194,304 equal bytes as the configuration itself, which compresses so well
        // that this single entry exceeds the ratio.
        ratio = PresetPackage::write(std::vector<std::uint8_t>(entryRatioRun, 0x61));
    } catch (const std::exception&) {
    }
    fixtures.push_back({"over-the-entry-ratio", std::move(ratio),
                        refusedAs<PresetRefusal::PackageEntryExpandsTooFar>()});
    fixtures.push_back({"over-the-entry-count", packageOf(withFillers(config, overCountFillers)),
                        refusedAs<PresetRefusal::PackageCarriesTooManyEntries>()});
    return fixtures;
}

// The same shapes as the refused archive and entry count fixtures, with 2 MiB of noise and 64
// entries, so the pairs show that a bound does not refuse too early.
std::vector<AcceptedPackageFixture> makeJustInsideFixtures(std::span<const std::uint8_t> config) {
    const std::string configName(PresetPackage::configEntryName);
    return {
        {"just-inside-the-archive-bound",
         packageOf({regular(configName, configEntry(config)),
                    regular("noise", makeNoiseBytes(justInsideNoise))})},
        {"just-inside-the-entry-count", packageOf(withFillers(config, justInsideFillers))},
    };
}

// Imports the bytes and hands back the refusal thrown. Acceptance and any other exception both end
// in a malformed shape refusal with its own text, so a caller always has a refusal to test and
// print.
PresetRefusal refusalOfFixture(std::span<const std::uint8_t> bytes) {
    try {
        (void)PresetEnvelopeIO::importPreset(bytes, BundledPalette{});
    } catch (const PresetRefusal& refusal) {
        return refusal;
    } catch (const std::exception&) {
    }
    return PresetRefusal::malformedShape("the fixture did not refuse");
}

FileSnapshot snapshotFiles(const fs::path& folder) {
    FileSnapshot snapshot;
    addFiles(folder, snapshot);
    return snapshot;
}

// The folders are read in full with their bytes, but the temporary folder only by the names at its
// top level, so a change inside an entry there goes unnoticed.
TreeSnapshot snapshotTrees(const std::vector<fs::path>& folders, const fs::path& temporary) {
    TreeSnapshot snapshot;
    for (const auto& folder : folders) {
        addFiles(folder, snapshot.files);
    }
    std::error_code error;
    for (fs::directory_iterator entry(temporary, error), end; !error && entry != end;
         entry.increment(error)) {
        snapshot.temporaryNames.insert(entry->path().filename().string());
    }
    return snapshot;
}

// Takes the later snapshot first. Lines come as gone or changed files, then created ones, then new
// temporary names. A path is ignored only on an exact match, and temporary names are not filtered.
std::vector<std::string> describeTreeChanges(const TreeSnapshot& after, const TreeSnapshot& before,
                                             const std::vector<std::string>& ignoring) {
    std::vector<std::string> lines;
    for (const auto& [path, bytes] : before.files) {
        if (ignored(ignoring, path)) {
            continue;
        }
        const auto later = after.files.find(path);
        if (later == after.files.end()) {
            lines.push_back("gone: " + path);
        } else if (later->second != bytes) {
            lines.push_back("changed: " + path);
        }
    }
    for (const auto& [path, bytes] : after.files) {
        if (!ignored(ignoring, path) && !before.files.contains(path)) {
            lines.push_back("created: " + path);
        }
    }
    // Only new names count; one that disappeared is no change, since others may clear the
    // temporary folder.
    for (const auto& name : after.temporaryNames) {
        if (!before.temporaryNames.contains(name)) {
            lines.push_back("temporary: " + name);
        }
    }
    return lines;
}

// Mixes two forms: full paths for files and bare names for temporary entries. Nothing is ignored
// here.
std::vector<std::string> listNewPaths(const TreeSnapshot& after, const TreeSnapshot& before) {
    std::vector<std::string> paths;
    for (const auto& [path, bytes] : after.files) {
        if (!before.files.contains(path)) {
            paths.push_back(path);
        }
    }
    for (const auto& name : after.temporaryNames) {
        if (!before.temporaryNames.contains(name)) {
            paths.push_back(name);
        }
    }
    return paths;
}

// Reuses describeTreeChanges with no temporary names, so the arguments are swapped on the way:
// first is the earlier state. Two empty snapshots give "0 files, all identical".
std::string describeTreeIdentity(const FileSnapshot& first, const FileSnapshot& second) {
    TreeSnapshot earlier{first, {}};
    TreeSnapshot later{second, {}};
    const auto changes = describeTreeChanges(later, earlier, {});
    if (changes.empty()) {
        return std::to_string(first.size()) + " files, all identical";
    }
    std::string text;
    for (const auto& change : changes) {
        text += (text.empty() ? "" : " | ") + change;
    }
    return text;
}

// Compares by ending, not by whole name, so "a.txt" is found in "/tmp/data.txt" and the result is
// false. An empty name ends every path, while no names or no paths gives true.
bool namesDenoteNothing(const std::vector<std::string>& names,
                        const std::vector<std::string>& paths) {
    for (const auto& name : names) {
        for (const auto& path : paths) {
            const std::string last = fs::path(path).filename().string();
            if (path.ends_with(name) || last.ends_with(name)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace vorlane::probes
