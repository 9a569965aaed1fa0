/*
 * Drives the running bar's History list through keeping, previewing, switching, applying and
 * abandoning versions, judging each step by the bar's live item size, its group roster and the
 * files on disk. One coroutine runs the sequence on scratch stores, pausing between an action and
 * its readings, and carries its baselines in one struct. The real stores are read before the
 * redirect and again at the end, so the run's own writes must all fall in between. The plain
 * functions after the coroutine hold the comparisons and the texts for the report.
 */
#include "Probes/Versions/HistoryPageLiveProbe.h"

#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Hosting/History/HistoryRetentionPreference.h"
#include "Hosting/History/HistoryStore.h"
#include "Hosting/History/RunningVersion.h"
#include "Hosting/History/StoredDate.h"
#include "Hosting/Stores/BarStateStore.h"
#include "Hosting/Stores/BundledPalette.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Text/NumberText.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/UserStoreFiles.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarPartsReadings.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/BarStateReadings.h"
#include "Probes/Seam/SettingsWindowDriving.h"
#include "Probes/Versions/HistoryLiveStores.h"
#include "Probes/Versions/HistoryPageEvidence.h"
#include "Vorlane/Controller/ShellFacingPorts.h"

#include <algorithm>
#include <chrono>
#include <memory>

namespace vorlane::probes {

namespace fs = std::filesystem;

namespace {

using HeldList = driving::HeldHistoryList;

// Waited after each row click, after Apply, after the preset change and after the second list is
// released, so the readings that follow see the settled state.
constexpr auto pageLiveActionWait = std::chrono::milliseconds(700);

std::string rowText(const GroupSettingsProjection::Row& row) {
    return "{identityToken=" + row.identityToken + " name=" + row.name +
           " memberCount=" + std::to_string(row.memberCount) +
           " presentCount=" + std::to_string(row.presentCount) + "}";
}

// Everything one run holds.
struct PageRun {
    ProbeRun probe;
    std::shared_ptr<BarController> bar;
    std::optional<fs::path> evidence;
    // The stores in force before the redirect. The paths are kept beside the bytes, so the end of
    // the run can read the very same files again.
    HistoryPageRealStores before;
    // The user's own stores, where the launch found them before it isolated itself.
    HistoryPageRealStores user;
    // The groups as they were before the first change; later rosters are compared with this one.
    std::vector<GroupSettingsProjection::Row> roster;
    // The live item size when entry A was kept. The preview and apply checks recognise entry A by
    // this number.
    double entryAItemSize = 0;
};

// A picture of the check's own list, written as "<name>.png" into the evidence folder; false
// when there is no picture or the write failed.
bool written(const fs::path& folder, std::string_view name,
             const std::optional<std::vector<std::uint8_t>>& png) {
    return png && writeProbeEvidence(folder, std::string(name) + ".png", *png).has_value();
}

double liveItemSize(const PageRun& run) {
    const auto live = inspection::liveConfiguration(*run.bar);
    // Without a live configuration the reading is 0.0, not an absent value.
    return live ? live->config.chrome.itemSize : 0.0;
}

std::size_t indexSize() {
    // Loads the index anew on each call, so two calls around an action give the number of entries
    // it added.
    return HistoryStore().loadIndex().entries.size();
}

HistoryPageRealStores rereadPageLiveStores(const HistoryPageRealStores& stores) {
    // Uses the recorded paths and not the stores' current locations, which point at the scratch
    // files by the time this is called.
    return HistoryPageRealStores::read(stores.configuration, stores.barState, stores.historyFolder);
}

// Every exit after the redirect goes through here, early failures included, so the real stores are
// checked even when the run is cut short. The store criteria are reported before the verdict is
// asked for, otherwise a touched store would not count.
void finishPageLive(ProbeReport& report, const PageRun& run) {
    const auto checks = historyCombinedStoreChecks(
        historyPageStoreChecks(run.before, rereadPageLiveStores(run.before)),
        historyPageStoreChecks(run.user, rereadPageLiveStores(run.user)));
    for (const auto& check : checks) {
        report.criterion(check.criterion, check.passed, check.detail);
    }
    if (report.passed()) {
        report.endWith(std::string(historyPageVerdictPrefix) + "OK", 0);
    } else {
        report.endWith(std::string(historyPageVerdictPrefix) + "FAIL (" +
                           joinedTexts(report.failures()) + ")",
                       1);
    }
}

// Entry B: the live configuration exported under the seeded build label and minted straight
// into the History store; none, with the reason in `failure`, when nothing was minted.
std::optional<HistoryEntry> mintEntryB(const PageRun& run, const std::string& label,
                                       std::string& failure) {
    driving::saveConfigurationNow(*run.bar);
    const auto live = inspection::liveConfiguration(*run.bar);
    if (!live) {
        failure = "no live configuration";
        return std::nullopt;
    }
    const PresetEnvelope& envelope = *live;
    // A copy, so the seeded label goes into the exported bytes while the live configuration keeps
    // its own build.
    PresetMeta meta = envelope.meta;
    meta.writtenByBuild = label;
    std::vector<std::uint8_t> bytes;
    // An exception becomes a failure text, so the caller can still report the criterion and reach
    // the store checks in finishPageLive.
    try {
        bytes = PresetEnvelopeIO::exportPreset(envelope.config, envelope.lockfile, meta);
    } catch (...) {
        failure = "export failed";
        return std::nullopt;
    }
    HistoryMintOptions options;
    // The label goes to the store as well as into the exported meta; the criterion on entry B
    // reads it back from the entry that the store returns.
    options.writtenByBuild = label;
    options.kind = HistoryEntryKind::automatic;
    options.automaticCap = inspection::historyRetentionCap(*run.bar);
    options.now = StoredDate::fromInstant(run.probe.executor->wallNow());
    options.deduplicates = true;
    const auto report = HistoryStore().mint(bytes, envelope.config, options);
    auto entry = report.entry();
    if (!entry) {
        failure = "mint returned nil";
    }
    return entry;
}

// Takes the size from the file and not from the bar, so it shows what was persisted. An unreadable
// file and one that does not import both give none, which fails the apply criterion without an
// exception leaving the coroutine.
std::optional<double> decodedItemSize(const fs::path& file) {
    const auto bytes = historyFileBytes(file);
    if (!bytes) {
        return std::nullopt;
    }
    try {
        return PresetEnvelopeIO::importPreset(*bytes, BundledPalette()).snapshot.chrome.itemSize;
    } catch (...) {
        return std::nullopt;
    }
}

// The probe is taken by value because a coroutine keeps its parameters in its own frame: a
// reference could dangle once the function that started the task has returned at the first
// suspension.
platform::Task<void> drivePageLive(ProbeRun probe) {
    platform::assertMainThread("HistoryPageLiveProbe.run");
    ProbeReport report(probe.output);
    PageRun page;
    page.probe = probe;
    page.bar = probe.bar;
    // This exit does not go through finishPageLive, since no store has been read or redirected
    // yet. The null test comes first because the other two dereference the bar.
    if (!page.bar || !inspection::keepsConfiguration(*page.bar) ||
        !inspection::liveConfiguration(*page.bar)) {
        report.endWith(std::string(historyPageVerdictPrefix) + "FAIL (no running bar to check)", 1);
        co_return;
    }
    // The run goes on without a folder, but the listing criterion and both bar picture criteria
    // then fail, as each needs its picture written.
    page.evidence =
        probeEvidenceFolder(probe.launch, historyPageEvidenceVariable, "vorlane-history-page-")
            .folder;

    // Before-state, then every store the bar writes moved to scratch copies: the bar state as
    // well, since persisting the configuration writes it first.
    page.before = HistoryPageRealStores::read(ConfigStore::url(), BarStateStore::url(),
                                              HistoryStore::defaultDirectory());
    const auto userLocations = userStoreLocations();
    // Where no history location from before the isolation is known, the default directory is read
    // instead. It has to be resolved here, ahead of the redirect.
    page.user = HistoryPageRealStores::read(userLocations.configuration, userLocations.barState,
                                            storeLocationBeforeIsolation(HistoryStore::folderName)
                                                .value_or(HistoryStore::defaultDirectory()));
    const auto scratch = ScratchHistoryStores::compose("vorlane-history-page-probe-config-",
                                                       "vorlane-history-page-probe-history-");
    const fs::path& scratchConfig = scratch.configuration;
    const fs::path scratchState = historyScratchPath("vorlane-history-page-probe-state-", ".json");
    // Copied only when there were bytes to copy; otherwise the scratch path is left without a
    // file, as the original was.
    if (page.before.barStateBytes) {
        historyWriteFile(scratchState, *page.before.barStateBytes);
    }
    // Has to follow the baseline readings and precede the first save below. Any earlier and the
    // baselines would describe scratch files; any later and the save would reach the real ones.
    scratch.redirect();
    BarStateStore::setTestOverrideURL(scratchState);

    page.roster = inspection::userGroupRows(*page.bar);
    report.criterion("history-page-real-roster-present", !page.roster.empty(),
                     "groups=" + std::to_string(page.roster.size()));

    // Entry A.
    driving::saveConfigurationNow(*page.bar);
    const auto entryA = driving::keepVersionNow(*page.bar);
    if (!entryA) {
        report.criterion("history-page-mint-entry-a", false, "mint returned nil");
        finishPageLive(report, page);
        co_return;
    }
    // Taken before the preset is applied, while the bar still shows what entry A holds.
    page.entryAItemSize = liveItemSize(page);

    // The change: the dock-like shipped preset, written as shipped.
    (void)driving::applyShippedPreset(*page.bar, 0, true);
    co_await probePause(*probe.executor, pageLiveActionWait);

    const std::string label = historyPageSeededBuildLabel(RunningVersion::current());
    std::string mintFailure;
    const auto entryB = mintEntryB(page, label, mintFailure);
    if (!entryB) {
        report.criterion("history-page-mint-entry-b", false, mintFailure);
        finishPageLive(report, page);
        co_return;
    }
    report.criterion("history-page-entry-b-carries-a-different-build",
                     historyPageEntryCarriesADifferentBuild(entryB->writtenByBuild, label,
                                                            RunningVersion::current()));
    // The later checks tell the versions apart by item size alone. If entry B had the same size as
    // entry A, a preview that did nothing would look like one that worked.
    const double entryBItemSize = liveItemSize(page);
    report.criterion("history-page-placement-change-landed", entryBItemSize != page.entryAItemSize);
    report.criterion("history-page-roster-survives-the-placement-change",
                     historyPageRosterSurvives(page.roster, inspection::userGroupRows(*page.bar)));

    // The listing.
    auto first = std::make_unique<HeldList>(driving::barHistoryListReach(*page.bar),
                                            HeldList::Layout::fitted);
    // The tests stop at the first failure, so `listed` is true only for a held list whose picture
    // reached the folder.
    const bool listed = first->held() && page.evidence &&
                        written(*page.evidence, "history-listing", first->picturePNG());
    const int rows = first->rowCount();
    report.criterion("history-page-lists-both-entries", historyPageListsBothEntries(listed, rows),
                     "rows=" + std::to_string(rows) + " captured=" + (listed ? "true" : "false"));
    // Read just before the click, so that a difference afterwards can be put down to the preview,
    // which may change the bar but not the file.
    const auto bytesBeforePreview = historyFileBytes(scratchConfig);
    first->clickRow(0);
    co_await probePause(*probe.executor, pageLiveActionWait);

    // The checks expect row 0 to bring back entry A's item size and row 1 to show a different one.
    // With sizes 48 and 36, the clicks on rows 0, 1 and 0 should read 48, 36 and 48.
    report.criterion("history-page-preview-applies-live", liveItemSize(page) == page.entryAItemSize,
                     "itemSize=" + historyPageItemSizeText(liveItemSize(page)));
    report.criterion("history-page-preview-writes-no-byte",
                     historyFileBytes(scratchConfig) == bytesBeforePreview);
    report.criterion(
        "history-page-bar-during-preview-captured",
        captureEvidence(inspection::panelPicture(*page.bar), page.evidence, "bar-during-preview"));
    const auto duringPreview = inspection::userGroupRows(*page.bar);
    // Compares whole rows in order, names and counts included, which is stricter than the token
    // comparison used after the preset change.
    report.criterion("history-page-ac7-roster-unchanged-during-preview",
                     duringPreview == page.roster,
                     "before=" + historyPageRosterText(page.roster) +
                         " during=" + historyPageRosterText(duringPreview));
    first->clickRow(1);
    co_await probePause(*probe.executor, pageLiveActionWait);

    const double switched = liveItemSize(page);
    report.criterion("history-page-ac3-switching-rows-switches-the-preview",
                     switched != page.entryAItemSize,
                     "itemSize=" + historyPageItemSizeText(switched));
    report.criterion("history-page-bar-during-second-preview-captured",
                     captureEvidence(inspection::panelPicture(*page.bar), page.evidence,
                                     "bar-during-second-preview"));
    // Back to row 0, so that Apply acts on entry A; left on row 1 it would apply the other version
    // and the persisted size would not match.
    first->clickRow(0);
    co_await probePause(*probe.executor, pageLiveActionWait);

    // Apply.
    const std::size_t countBeforeApply = indexSize();
    const bool clicked = first->clickApply();
    co_await probePause(*probe.executor, pageLiveActionWait);

    // Needs the click to have landed and the file to decode to entry A's size; a click that found
    // no button adds "apply=hidden" to the detail.
    const auto persisted = decodedItemSize(scratchConfig);
    report.criterion("history-page-apply-persists-entry-a",
                     clicked && persisted && *persisted == page.entryAItemSize,
                     "itemSize=" + historyPageOptionalItemSizeText(persisted) +
                         (clicked ? "" : " apply=hidden"));
    const std::size_t countAfterApply = indexSize();
    report.criterion(
        "history-page-ac8-apply-mints-one-entry", countAfterApply == countBeforeApply + 1,
        "before=" + std::to_string(countBeforeApply) + " after=" + std::to_string(countAfterApply));
    const auto afterApply = inspection::userGroupRows(*page.bar);
    report.criterion("history-page-ac7-roster-unchanged-after-apply", afterApply == page.roster,
                     "before=" + historyPageRosterText(page.roster) +
                         " after=" + historyPageRosterText(afterApply));
    AbandonedPreviewReading abandoned;
    // The size that the abandoned preview must fall back to.
    abandoned.itemSizeAfterApply = liveItemSize(page);

    // A second list previews another version than the one kept, then goes with the preview
    // open.
    auto second = std::make_unique<HeldList>(driving::barHistoryListReach(*page.bar),
                                             HeldList::Layout::asMade);
    second->clickRow(1);
    co_await probePause(*probe.executor, pageLiveActionWait);
    abandoned.itemSizeDuringPreview = liveItemSize(page);
    // Destroying the list is the action under test: neither Apply nor Cancel has been clicked on
    // it, so a return to the applied size has to come from its release.
    second.reset();
    co_await probePause(*probe.executor, pageLiveActionWait);
    abandoned.itemSizeAfterRelease = liveItemSize(page);
    report.criterion("history-page-ac6-deinit-with-no-apply-or-cancel-reverts",
                     historyPageAbandonedPreviewReverted(abandoned),
                     historyPageAbandonedPreviewDetail(abandoned));
    // Released here and not at the end of the coroutine, so that anything its release writes falls
    // before the stores are read again.
    first.reset();
    finishPageLive(report, page);
}

} // namespace

std::string historyPageSeededBuildLabel(const std::optional<std::string>& runningVersion) {
    // "Version 1.2.0" becomes "Version 1.2.0 (seeded)"; with no running version the label is
    // "Version 0.0.0 (seeded)". The suffix makes it differ from the running version in either
    // case.
    return runningVersion.value_or("Version 0.0.0") + " (seeded)";
}

bool historyPageEntryCarriesADifferentBuild(const std::optional<std::string>& writtenByBuild,
                                            const std::string& seededLabel,
                                            const std::optional<std::string>& runningVersion) {
    // An entry without a build is not equal to the label and fails. With no running version,
    // carrying the label is enough.
    return writtenByBuild == seededLabel && (!runningVersion || *runningVersion != seededLabel);
}

std::string historyPageRosterText(const std::vector<GroupSettingsProjection::Row>& roster) {
    std::string text = "[";
    for (std::size_t index = 0; index < roster.size(); ++index) {
        if (index > 0) {
            text += ", ";
        }
        text += rowText(roster[index]);
    }
    return text + "]";
}

bool historyPageRosterSurvives(const std::vector<GroupSettingsProjection::Row>& before,
                               const std::vector<GroupSettingsProjection::Row>& now) {
    // Sorting lets groups change place, and names and counts are ignored. Duplicates are kept:
    // tokens a, a, b do not match a, b.
    const auto tokens = [](const std::vector<GroupSettingsProjection::Row>& rows) {
        std::vector<std::string> sorted;
        for (const auto& row : rows) {
            sorted.push_back(row.identityToken);
        }
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    };
    return tokens(before) == tokens(now);
}

std::string historyPageItemSizeText(double itemSize) {
    return platform::formatDouble(itemSize);
}

std::string historyPageOptionalItemSizeText(const std::optional<double>& itemSize) {
    return itemSize ? "Optional(" + historyPageItemSizeText(*itemSize) + ")" : "nil";
}

bool historyPageAbandonedPreviewReverted(const AbandonedPreviewReading& reading) {
    // Both readings must be present, and sizes are compared exactly. Applied 48, previewed 36 and
    // released 48 passes. Applied, previewed and released all at 48 fails, because a preview that
    // did not show cannot prove that it was reverted.
    return reading.itemSizeDuringPreview && reading.itemSizeAfterRelease &&
           *reading.itemSizeDuringPreview != reading.itemSizeAfterApply &&
           *reading.itemSizeAfterRelease == reading.itemSizeAfterApply;
}

std::string historyPageAbandonedPreviewDetail(const AbandonedPreviewReading& reading) {
    const auto shown = [](const std::optional<double>& value) {
        return value ? historyPageItemSizeText(*value) : std::string("nil");
    };
    return "applied=" + historyPageItemSizeText(reading.itemSizeAfterApply) +
           " previewed=" + shown(reading.itemSizeDuringPreview) +
           " afterRelease=" + shown(reading.itemSizeAfterRelease);
}

bool historyPageListsBothEntries(bool captured, int rowCount) {
    // Exactly two rows, entry A and entry B; a third row fails just as a missing one does.
    return captured && rowCount == 2;
}

HistoryPageRealStores HistoryPageRealStores::read(const fs::path& configuration,
                                                  const fs::path& barState,
                                                  const fs::path& historyFolder) {
    HistoryPageRealStores stores;
    // The cast to a reference assigns the base part of `stores` in place; the bar state, which the
    // base reading does not cover, is filled in after it.
    static_cast<PriorHistoryStores&>(stores) =
        PriorHistoryStores::read(configuration, historyFolder);
    stores.barState = barState;
    stores.barStateBytes = historyFileBytes(barState);
    return stores;
}

std::vector<HistoryPageStoreCheck> historyPageStoreChecks(const HistoryPageRealStores& before,
                                                          const HistoryPageRealStores& now) {
    std::vector<HistoryPageStoreCheck> checks;
    // The configuration and history are compared through the base part, so the bar state needs its
    // own byte comparison below. Only the history check carries a detail, empty when there is no
    // change to tell.
    const auto reading = comparePriorStores(before, now);
    checks.push_back({"history-page-real-config-untouched", reading.configurationUntouched, ""});
    checks.push_back({"history-page-real-usergroups-untouched",
                      storedBytesUnchanged(before.barStateBytes, now.barStateBytes), ""});
    checks.push_back({"history-page-real-history-dir-untouched", reading.historyUntouched(),
                      reading.historyChange.value_or("")});
    return checks;
}

void runHistoryPageLiveProbe(const ProbeRun& probe) {
    // Detached, so nobody waits for the task: it runs on after this function returns and gives its
    // outcome through the report.
    platform::spawn(*probe.executor, &drivePageLive, probe).detach();
}

} // namespace vorlane::probes
