// The damaged retained version check of the index rebuild.
#include "Probes/Versions/HistoryDamagedSnapshotLogProbe.h"

#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Hosting/History/HistorySnapshotFilename.h"
#include "Hosting/History/HistoryStore.h"
#include "Hosting/Stores/FlagshipPresets.h"
#include "Platform/Crypto/Uuid.h"
#include "Platform/Scheduling/Clock.h"
#include "Platform/Storage/AtomicFile.h"
#include "Probes/Kit/ProbeScratch.h"

#include <exception>
#include <system_error>
#include <vector>

namespace vorlane::probes {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view probeBuild = "probe-build";

PresetMeta siblingMeta() {
    PresetMeta meta;
    meta.name = "probe";
    meta.author = "probe";
    meta.description = "probe";
    meta.writtenByBuild = std::string(probeBuild);
    return meta;
}

StoredDate wallNow(const ProbeRun& run) {
    if (run.executor != nullptr) {
        return StoredDate::fromInstant(run.executor->wallNow());
    }
    return StoredDate::fromInstant(platform::SystemClock().wallNow());
}

} // namespace

DamagedRebuildVerdict judgeDamagedRebuild(std::size_t entryCount,
                                          const std::optional<std::string>& firstFilename,
                                          std::string_view damagedFilename) {
    if (entryCount != 1) {
        return {"FAIL: expected exactly the one real sibling to survive, got " +
                    std::to_string(entryCount),
                1};
    }
    if (firstFilename && *firstFilename == damagedFilename) {
        return {"FAIL: the damaged file itself entered the rebuilt index", 1};
    }
    return {"OK", 0};
}

void runDamagedRebuild(ProbeReport& report, const DamagedRebuildStaging& staging) {
    // The folder is left behind afterwards with what the run wrote, for whoever looks into a
    // failure.
    HistoryStore::setTestOverrideDirectoryURL(staging.historyFolder);

    const PresetEnvelope sibling = FlagshipPresets::berth();
    std::vector<std::uint8_t> bytes;
    try {
        bytes = PresetEnvelopeIO::exportPreset(sibling.config, sibling.lockfile, siblingMeta(),
                                               std::nullopt, std::nullopt);
    } catch (const std::exception& error) {
        report.endWith(std::string("FAIL: could not export the real sibling snapshot's bytes: ") +
                           error.what(),
                       1);
        return;
    }

    HistoryStore store;
    HistoryMintOptions options;
    options.writtenByBuild = std::string(probeBuild);
    options.kind = HistoryEntryKind::imported;
    options.automaticCap = 100;
    options.now = staging.mintedAt;
    options.deduplicates = true;
    const auto minted = store.mint(bytes, sibling.config, options);
    if (!minted.entry()) {
        report.endWith("FAIL: could not mint the real sibling snapshot the probe needs", 1);
        return;
    }

    // Named like any automatic version, so only its content can tell the rebuild to drop it.
    const std::string damagedName = HistorySnapshotFilename::make(
        staging.damagedAt, damagedSnapshotSequence, HistoryEntryKind::automatic, staging.damagedId);
    try {
        const std::vector<std::uint8_t> junk(damagedSnapshotText.begin(),
                                             damagedSnapshotText.end());
        platform::writeFileAtomically(store.directory() / damagedName, junk);
    } catch (const std::exception& error) {
        report.endWith(
            std::string("FAIL: could not write the damaged fixture file: ") + error.what(), 1);
        return;
    }

    const HistoryIndex rebuilt = store.rebuildIndex();
    report.fact("damaged-filename=" + damagedName);
    report.fact("rebuilt-entry-count=" + std::to_string(rebuilt.entries.size()));
    std::optional<std::string> first;
    if (!rebuilt.entries.empty()) {
        first = rebuilt.entries.front().filename;
    }
    const auto verdict = judgeDamagedRebuild(rebuilt.entries.size(), first, damagedName);
    report.endWith(verdict.line, verdict.status);
}

void runHistoryDamagedSnapshotLogProbe(const ProbeRun& run) {
    ProbeReport report(run.output);
    DamagedRebuildStaging staging;
    auto made = makeProbeScratch("vorlane-history-damaged-log-probe-");
    if (!made.folder) {
        report.endWith("UNMEASURED: " + made.failure, 2);
        return;
    }
    staging.historyFolder = *made.folder;
    staging.mintedAt = wallNow(run);
    staging.damagedAt = wallNow(run);
    staging.damagedId = platform::makeUuidString();
    runDamagedRebuild(report, staging);
}

} // namespace vorlane::probes
