#include "Probes/Versions/HistoryMintingLiveProbe.h"

#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/History/HistoryStore.h"
#include "Hosting/Interaction/Keymap.h"
#include "Hosting/SharedConfiguration/SharedConfigImportReview.h"
#include "Hosting/SharedConfiguration/SharedConfigPartSelection.h"
#include "Hosting/Stores/BundledPalette.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarHandle.h"
#include "Probes/Seam/BarPartsReadings.h"
#include "Probes/Seam/BarReadings.h"
#include "Vorlane/Controller/ShellFacingPorts.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <set>
#include <system_error>
#include <utility>

namespace vorlane::probes {

namespace {

constexpr std::string_view mintingLiveVerdictPrefix = "HISTORY SNAPSHOT LIVE PROBE: ";
constexpr std::string_view mintingLiveConfigurationPrefix = "vorlane-history-probe-config-";
constexpr std::string_view mintingLiveHistoryPrefix = "vorlane-history-probe-history-";

std::string mintingLiveCountDetail(std::size_t count) {
    return "count=" + std::to_string(count);
}

} // namespace

std::string historyIndexEntryLine(const HistoryEntry& entry) {
    return "PROBE history-live-index-entry: filename=" + entry.filename +
           " kind=" + toString(entry.kind) + " diff=" + quotedTexts(entry.diffSummary) +
           " writtenByBuild=" + entry.writtenByBuild.value_or("nil");
}

platform::Task<void> runHistoryMintingLegs(HistoryMintingSteps steps, platform::Executor* executor,
                                           ProbeReport* report) {
    // The burst: every write in one turn, so they settle together as one step.
    for (const auto value : historyMintingBurst) {
        steps.writeShortcut(std::string(value));
    }
    co_await probePause(*executor, historyMintingLiveWait);
    const std::size_t afterBurst = steps.loadIndex().entries.size();
    report->criterion("history-live-burst-mints-one-snapshot", afterBurst == 1,
                      mintingLiveCountDetail(afterBurst));

    // One more edit once the burst's step has settled.
    steps.writeShortcut(std::string(historyMintingGapValue));
    co_await probePause(*executor, historyMintingLiveWait);
    const HistoryIndex index = steps.loadIndex();
    report->criterion("history-live-settled-gap-mints-a-second-snapshot", index.entries.size() == 2,
                      mintingLiveCountDetail(index.entries.size()));

    report->fact("PROBE history-live-directory-listing: " + quotedTexts(steps.listHistoryFolder()));
    for (const auto& entry : index.entries) {
        report->fact(historyIndexEntryLine(entry));
    }

    const auto newest = index.headEntry();
    if (!newest) {
        report->criterion("history-live-snapshot-loads-as-a-config", false, "no entry to load");
        report->criterion("history-live-import-mints-exactly-one-more-entry", false,
                          "no snapshot file to import");
        co_return;
    }
    const auto sources = steps.snapshotSources(newest->filename);
    report->criterion("history-live-snapshot-loads-as-a-config", sources.has_value(),
                      sources ? "sources=" + std::to_string(*sources)
                              : "failed to read or import " + newest->filename);

    const std::size_t countBefore = steps.loadIndex().entries.size();
    steps.importSnapshot(newest->filename);
    co_await probePause(*executor, historyMintingLiveWait);
    const HistoryIndex afterImport = steps.loadIndex();
    report->criterion("history-live-import-mints-exactly-one-more-entry",
                      afterImport.entries.size() == countBefore + 1,
                      "before=" + std::to_string(countBefore) +
                          " after=" + std::to_string(afterImport.entries.size()));
    const auto imported = afterImport.headEntry();
    report->criterion("history-live-import-entry-labeled-imported",
                      imported && imported->kind == HistoryEntryKind::imported);
    report->criterion("history-live-import-entry-carries-no-diff",
                      imported && imported->diffSummary.empty());
}

void finishHistoryMintingLive(ProbeReport& report, const PriorStoreReading& prior,
                              const std::function<void()>& stepBack) {
    report.criterion("history-live-real-config-untouched", prior.configurationUntouched);
    std::string detail = std::string("existedBefore=") +
                         (prior.historyExistedBefore ? "true" : "false") +
                         " existsAfter=" + (prior.historyExistsAfter ? "true" : "false");
    if (prior.historyChange) {
        detail += " change=" + *prior.historyChange;
    }
    report.criterion("history-live-real-history-dir-untouched", prior.historyUntouched(), detail);
    // The gap's step, then the burst's: the shortcut holds its value from before the check.
    if (stepBack) {
        stepBack();
        stepBack();
    }
    if (report.passed()) {
        report.endWith(std::string(mintingLiveVerdictPrefix) + "OK", 0);
    } else {
        report.endWith(std::string(mintingLiveVerdictPrefix) + "FAIL (" +
                           joinedTexts(report.failures()) + ")",
                       1);
    }
}

namespace {

std::vector<std::string> sortedNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        names.push_back(it->path().filename().string());
    }
    if (error) {
        return {};
    }
    std::ranges::sort(names);
    return names;
}

// Every part the review shows this bar has, kept.
std::optional<SharedConfigPartSelection> keepEveryPartHere(const SharedConfigImportReview& review) {
    std::vector<SharedConfigPart> parts;
    for (const auto& row : review.rows()) {
        if (row.isHere) {
            parts.push_back(SharedConfigPart{row.id, row.title, row.parentTitle, {}});
        }
    }
    return SharedConfigPartSelection::everything(std::move(parts));
}

HistoryMintingSteps mintingLiveProgramSteps(std::shared_ptr<BarController> bar,
                                            std::filesystem::path historyFolder) {
    HistoryMintingSteps steps;
    const std::string undoKey = Keymap::configKey(builtin::settingsUndoCommand);
    steps.writeShortcut = [bar, undoKey](const std::string& value) {
        driving::writeSetting(*bar, builtin::shortcuts, undoKey, value);
    };
    steps.undo = [bar] { driving::stepBack(*bar); };
    steps.loadIndex = [] { return HistoryStore().loadIndex(); };
    steps.listHistoryFolder = [historyFolder] { return sortedNames(historyFolder); };
    steps.snapshotSources =
        [historyFolder](const std::string& filename) -> std::optional<std::size_t> {
        const auto bytes = historyFileBytes(historyFolder / filename);
        if (!bytes) {
            return std::nullopt;
        }
        try {
            return PresetEnvelopeIO::importPreset(*bytes, BundledPalette()).snapshot.sources.size();
        } catch (const std::exception&) {
            return std::nullopt;
        }
    };
    steps.importSnapshot = [bar, historyFolder](const std::string& filename) {
        (void)driving::loadConfigurationFile(*bar, historyFolder / filename, &keepEveryPartHere);
    };
    return steps;
}

platform::Task<void> driveMintingLive(ProbeRun probe) {
    platform::assertMainThread("HistoryMintingLiveProbe.run");
    ProbeReport report(probe.output);
    const auto bar = probe.bar;
    if (!bar || !inspection::bridgesSettings(*bar) || !inspection::keepsConfiguration(*bar) ||
        !inspection::liveConfiguration(*bar)) {
        // Nothing was driven, so no store can have been touched: only the verdict.
        report.criterion("history-live-burst-mints-one-snapshot", false, "no running bar to drive");
        report.endWith(std::string(mintingLiveVerdictPrefix) + "FAIL (" +
                           joinedTexts(report.failures()) + ")",
                       1);
        co_return;
    }
    const auto prior = PriorHistoryStores::take();
    const auto scratch =
        ScratchHistoryStores::compose(mintingLiveConfigurationPrefix, mintingLiveHistoryPrefix);
    scratch.redirect();
    auto steps = mintingLiveProgramSteps(bar, scratch.historyFolder);
    const auto undo = steps.undo;
    co_await runHistoryMintingLegs(std::move(steps), probe.executor, &report);
    const auto again = readPriorStoresAgain(prior);
    finishHistoryMintingLive(report, again, undo);
}

} // namespace

void runHistoryMintingLiveProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &driveMintingLive, probe).detach();
}

} // namespace vorlane::probes
