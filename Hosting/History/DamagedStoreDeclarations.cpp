// The configuration file's and the retained versions' damage declarations.
#include "Hosting/History/DamagedStoreDeclarations.h"

#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Hosting/History/HistorySnapshotFilename.h"
#include "Hosting/History/HistoryStore.h"
#include "Hosting/History/StoredDate.h"
#include "Hosting/Stores/BarStateStore.h"
#include "Hosting/Stores/BundledPalette.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Hosting/Stores/StoreFileBound.h"
#include "Platform/Scheduling/MainThread.h"

#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>

namespace vorlane {

namespace {

std::string quoted(const std::string& text) {
    return "\u201C" + text + "\u201D";
}

// The sentence of a file larger than a settings file may be.
std::string tooLargeRefusal() {
    return DamagedStoreDeclarations::refusalText(PresetRefusal::looseObjectTooLarge(
        static_cast<std::int64_t>(StoreFileBound::maximumBytes) + 1));
}

} // namespace

std::string DamagedStoreDeclarations::refusalText(const PresetRefusal& refusal) {
    return refusal.visit([](const auto& value) -> std::string {
        using Case = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<Case, PresetRefusal::UnknownFormatVersion>) {
            return "The file was written by a different build of Vorlane than this one.";
        } else if constexpr (std::is_same_v<Case, PresetRefusal::MalformedShape>) {
            return std::string(shapeRefusal);
        } else if constexpr (std::is_same_v<Case, PresetRefusal::MissingLockfileID>) {
            return "The file uses a setting from " + quoted(value.extensionID) +
                   " but never says which version of it.";
        } else if constexpr (std::is_same_v<Case, PresetRefusal::NonBundledSource>) {
            return "The file asks for " + quoted(value.extensionID) +
                   ", which this build of Vorlane cannot provide.";
        } else if constexpr (std::is_same_v<Case, PresetRefusal::MajorVersionMismatch>) {
            return "The file was built against a different version of " +
                   quoted(value.extensionID) + ".";
        } else if constexpr (std::is_same_v<Case, PresetRefusal::UnresolvableExtension>) {
            return "The file needs the extension " + quoted(value.extensionID) +
                   ", which is not installed.";
        } else if constexpr (std::is_same_v<Case, PresetRefusal::DuplicateLockfileID>) {
            return "The file names " + quoted(value.extensionID) +
                   " more than once, so it says two things at once.";
        } else if constexpr (std::is_same_v<Case, PresetRefusal::MalformedPackage>) {
            return "The file is a package this build of Vorlane cannot open.";
        } else if constexpr (std::is_same_v<Case, PresetRefusal::IrregularPackageEntry>) {
            return "The file holds " + quoted(value.entryName) +
                   ", which is not something a package may carry.";
        } else if constexpr (std::is_same_v<Case, PresetRefusal::PackageTooLarge>) {
            return "The file is larger than a package of settings is allowed to be.";
        } else if constexpr (std::is_same_v<Case, PresetRefusal::LooseObjectTooLarge>) {
            return "The file is larger than a settings file is allowed to be.";
        } else if constexpr (std::is_same_v<Case, PresetRefusal::PackageExpandsTooFar>) {
            return "The file would open to more settings than a package is allowed to hold.";
        } else if constexpr (std::is_same_v<Case, PresetRefusal::PackageEntryExpandsTooFar>) {
            return "The file holds " + quoted(value.entryName) +
                   ", which claims to grow far beyond the size of the file itself.";
        } else if constexpr (std::is_same_v<Case, PresetRefusal::PackageCarriesTooManyEntries>) {
            return "The file holds more items than a package of settings is allowed to carry.";
        } else if constexpr (std::is_same_v<Case, PresetRefusal::UnrecognizedFileKind>) {
            return "The file holds something other than settings, so this build of Vorlane "
                   "cannot read it.";
        } else {
            static_assert(std::is_same_v<Case, PresetRefusal::PackageCarriesNoConfiguration>);
            return "The file is a package that carries no settings at all.";
        }
    });
}

StoreDamageDeclaration
DamagedStoreDeclarations::configDeclaration(const std::filesystem::path& url) {
    StoreDamageDeclaration declaration;
    declaration.storeKey = std::string(configStoreKey);
    declaration.consequence = std::string(configConsequence);
    declaration.remedy = std::string(remedy);
    declaration.files = [url] {
        return std::vector<StoreFile>{StoreFile{url, std::string(configSubject)}};
    };
    declaration.refusal = [](std::span<const std::uint8_t> bytes) -> std::optional<std::string> {
        try {
            PresetEnvelopeIO::importPreset(bytes, BundledPalette{});
            return std::nullopt;
        } catch (const PresetRefusal& refusal) {
            return refusalText(refusal);
        } catch (const std::exception&) {
            return std::string(shapeRefusal);
        }
    };
    declaration.writtenByNewerBuild = [](std::span<const std::uint8_t> bytes) {
        try {
            PresetEnvelopeIO::importPreset(bytes, BundledPalette{});
            return false;
        } catch (const PresetRefusal& refusal) {
            const auto* version = refusal.as<PresetRefusal::UnknownFormatVersion>();
            return version && version->version > PresetEnvelope::currentFormatVersion;
        } catch (const std::exception&) {
            return false;
        }
    };
    // Judged no further than the store reads it: a larger file is refused as the import refuses
    // an oversized settings file.
    return StoreFileBound::bounded(std::move(declaration), tooLargeRefusal());
}

StoreDamageDeclaration
DamagedStoreDeclarations::historyDeclaration(std::optional<std::filesystem::path> historyFolder) {
    StoreDamageDeclaration declaration;
    declaration.storeKey = std::string(historyStoreKey);
    declaration.consequence = std::string(historyConsequence);
    declaration.remedy = std::string(remedy);
    declaration.files = [historyFolder] {
        platform::assertMainThread("DamagedStoreDeclarations.historyDeclaration.files");
        const std::filesystem::path folder =
            historyFolder ? *historyFolder : HistoryStore::defaultDirectory();
        std::vector<StoreFile> files;
        const auto index = HistoryStore::readIndexFile(folder);
        if (!index) {
            return files;
        }
        // A newer build's versions are not judged by this one.
        for (const auto& entry :
             index->excludingFutureFormatVersions(HistoryStore::currentFormatVersion).entries) {
            // A name from a damaged index that would reach outside the folder names no version.
            if (!HistorySnapshotFilename::isPlainFileName(entry.filename)) {
                continue;
            }
            files.push_back(
                StoreFile{folder / entry.filename,
                          std::string(versionSubjectPrefix) + localMinuteText(entry.timestamp)});
        }
        return files;
    };
    // Exactly what the history's readers accept, so no version they could read is moved aside.
    declaration.refusal = [](std::span<const std::uint8_t> bytes) -> std::optional<std::string> {
        if (HistoryStore::decodeSnapshot(bytes)) {
            return std::nullopt;
        }
        return std::string(shapeRefusal);
    };
    // A retained version is a configuration as it was saved: it is bounded as the configuration
    // file is.
    return StoreFileBound::bounded(std::move(declaration), tooLargeRefusal());
}

std::vector<StoreDamageDeclaration> DamagedStoreDeclarations::all() {
    std::vector<StoreDamageDeclaration> declarations;
    declarations.push_back(configDeclaration(ConfigStore::url()));
    declarations.push_back(BarStateStore::declaration(BarStateStore::url()));
    declarations.push_back(historyDeclaration());
    return declarations;
}

void DamagedStoreDeclarations::assessAndRecordAll(StoreDamageLedger& ledger) {
    for (const auto& declaration : all()) {
        ledger.assessAndRecord(declaration);
    }
}

} // namespace vorlane
