#include "Probes/Versions/HistoryApplyLiveProbe.h"

#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Hosting/History/HistoryStore.h"
#include "Hosting/Stores/BundledPalette.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarHandle.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/PresetActs.h"
#include "Probes/Seam/PresetReadings.h"
#include "Vorlane/Controller/ShellFacingPorts.h"

#include <exception>
#include <memory>
#include <utility>

namespace vorlane::probes {

namespace {

constexpr std::string_view applyLiveVerdictPrefix = "HISTORY APPLY LIVE PROBE: ";
constexpr std::string_view applyLiveConfigurationPrefix = "vorlane-history-apply-probe-config-";
constexpr std::string_view applyLiveHistoryPrefix = "vorlane-history-apply-probe-history-";

std::string itemSizeDetail(double size) {
    return "itemSize=" + decimalText(size);
}

std::string applyLiveCountDetail(std::size_t count) {
    return "count=" + std::to_string(count);
}

std::string nameDetail(const std::optional<std::string>& name) {
    return "name=" + name.value_or("nil");
}

} // namespace

platform::Task<void> runHistoryApplyLegs(HistoryApplySteps steps, platform::Executor* executor,
                                         ProbeReport* report) {
    const auto count = [&steps] { return steps.loadIndex().entries.size(); };

    // Setup: version A, version B, then the state every preview starts from.
    (void)steps.applyShippedPreset(0);
    co_await probePause(*executor, historyApplyLiveWait);
    steps.persist();
    const auto versionA = steps.mint();
    if (!versionA) {
        report->criterion("history-apply-live-setup-mint-dock", false, "dock mint returned nil");
        co_return;
    }
    (void)steps.applyShippedPreset(1);
    co_await probePause(*executor, historyApplyLiveWait);
    steps.persist();
    const auto versionB = steps.mint();
    if (!versionB) {
        const std::string identifier = steps.shippedPresetIdentifier(1);
        report->criterion("history-apply-live-setup-mint-" + identifier, false,
                          identifier + " mint returned nil");
        co_return;
    }
    (void)steps.applyShippedPreset(2);
    co_await probePause(*executor, historyApplyLiveWait);
    steps.persist();
    const StoredBytes baseline = steps.readConfiguration();
    const std::size_t countBefore = count();
    report->criterion("history-apply-live-setup", baseline.has_value() && countBefore == 2,
                      "historyCountPre=" + std::to_string(countBefore));

    // Preview leg.
    (void)steps.preview(*versionA);
    co_await probePause(*executor, historyApplyLiveWait);
    report->criterion("history-apply-live-preview-applies-live",
                      steps.liveItemSize() == dockItemSize, itemSizeDetail(steps.liveItemSize()));
    report->criterion("history-apply-live-preview-writes-no-byte",
                      storedBytesUnchanged(baseline, steps.readConfiguration()));
    const std::size_t afterPreview = count();
    report->criterion("history-apply-live-preview-mints-nothing", afterPreview == countBefore,
                      applyLiveCountDetail(afterPreview));
    const auto previewName = steps.activePresetName();
    report->criterion("history-apply-live-preview-clears-active-preset-name",
                      !previewName.has_value(), nameDetail(previewName));

    // Reselect leg: another version while the first is still shown.
    (void)steps.preview(*versionB);
    co_await probePause(*executor, historyApplyLiveWait);
    report->criterion("history-apply-live-reselect-preview-applies-live",
                      steps.liveItemSize() == startTaskbarItemSize,
                      itemSizeDetail(steps.liveItemSize()));

    // Revert leg: back to the state before the first preview, not to version A.
    steps.revertPreview();
    co_await probePause(*executor, historyApplyLiveWait);
    report->criterion("history-apply-live-revert-restores-pre-preview-state",
                      steps.liveItemSize() == centredTaskbarItemSize,
                      itemSizeDetail(steps.liveItemSize()));
    report->criterion("history-apply-live-revert-writes-no-byte",
                      storedBytesUnchanged(baseline, steps.readConfiguration()));
    const std::size_t afterRevert = count();
    report->criterion("history-apply-live-revert-mints-nothing", afterRevert == countBefore,
                      applyLiveCountDetail(afterRevert));

    // Commit leg, with no preview open: the commit reads the version itself.
    (void)steps.commit(*versionA);
    co_await probePause(*executor, historyApplyLiveWait);
    report->criterion("history-apply-live-commit-applies-live",
                      steps.liveItemSize() == dockItemSize, itemSizeDetail(steps.liveItemSize()));
    const auto persisted = steps.persistedItemSize();
    report->criterion("history-apply-live-commit-persists-to-disk", persisted == dockItemSize,
                      "persistedItemSize=" + optionalDecimalText(persisted));
    const std::size_t countAfterCommit = count();
    report->criterion("history-apply-live-commit-mints-exactly-one-entry",
                      countAfterCommit == countBefore + 1, applyLiveCountDetail(countAfterCommit));
    const auto head = steps.loadIndex().headEntry();
    const auto kind = head ? std::optional<std::string>(toString(head->kind)) : std::nullopt;
    report->criterion("history-apply-live-committed-entry-is-automatic",
                      head && head->kind == HistoryEntryKind::automatic,
                      "kind=" + optionalText(kind));
    const std::vector<std::string> diff = head ? head->diffSummary : std::vector<std::string>{};
    report->criterion("history-apply-live-committed-entry-carries-a-real-diff", !diff.empty(),
                      "diff=" + quotedTexts(diff));
    const auto commitName = steps.activePresetName();
    report->criterion("history-apply-live-commit-clears-active-preset-name",
                      !commitName.has_value(), nameDetail(commitName));

    // Dedupe leg: the newest version already holds version A's configuration.
    (void)steps.commit(*versionA);
    co_await probePause(*executor, historyApplyLiveWait);
    const std::size_t afterDedupe = count();
    report->criterion("history-apply-live-commit-dedupes-unchanged-target",
                      afterDedupe == countAfterCommit, applyLiveCountDetail(afterDedupe));

    // Overlap leg. It starts from version B shown, so only a commit that wins over the preview
    // issued with it can end on version A.
    (void)steps.preview(*versionB);
    co_await probePause(*executor, historyApplyLiveWait);
    const double overlapStart = steps.liveItemSize();
    (void)steps.preview(*versionB);
    (void)steps.commit(*versionA);
    co_await probePause(*executor, historyApplyLiveWait);
    const double overlapEnd = steps.liveItemSize();
    report->criterion("history-apply-live-overlapping-calls-leave-only-the-later-effect",
                      overlapStart == startTaskbarItemSize && overlapEnd == dockItemSize,
                      itemSizeDetail(overlapEnd) + " startItemSize=" + decimalText(overlapStart));
    const std::size_t afterOverlap = count();
    report->criterion("history-apply-live-overlapping-calls-mint-at-most-once",
                      afterOverlap == countAfterCommit, applyLiveCountDetail(afterOverlap));
}

void finishHistoryApplyLive(ProbeReport& report, const PriorStoreReading& prior) {
    report.criterion("history-apply-live-real-config-untouched", prior.configurationUntouched);
    report.criterion("history-apply-live-real-history-dir-untouched", prior.historyUntouched(),
                     prior.historyChange ? "change=" + *prior.historyChange : std::string());
    if (report.passed()) {
        report.endWith(std::string(applyLiveVerdictPrefix) + "OK", 0);
    } else {
        report.endWith(std::string(applyLiveVerdictPrefix) + "FAIL (" +
                           joinedTexts(report.failures()) + ")",
                       1);
    }
}

namespace {

HistoryApplySteps applyLiveProgramSteps(std::shared_ptr<BarController> bar,
                                        std::shared_ptr<HistoryStore> history) {
    HistoryApplySteps steps;
    steps.applyShippedPreset = [bar](int index) {
        return driving::applyShippedPreset(*bar, index, true);
    };
    steps.shippedPresetIdentifier = [](int index) {
        return inspection::shippedPresetIdentifier(index);
    };
    steps.persist = [bar] { driving::saveConfigurationNow(*bar); };
    steps.mint = [bar] { return driving::keepVersionNow(*bar); };
    steps.preview = [bar](const HistoryEntry& entry) {
        return driving::previewVersion(*bar, entry);
    };
    steps.revertPreview = [bar] { driving::revertVersionPreview(*bar); };
    steps.commit = [bar](const HistoryEntry& entry) {
        return driving::restoreVersion(*bar, entry);
    };
    steps.liveItemSize = [bar] {
        const auto live = inspection::liveConfiguration(*bar);
        return live ? live->config.chrome.itemSize : 0.0;
    };
    steps.activePresetName = [bar] { return inspection::activePresetName(*bar); };
    steps.loadIndex = [history] { return history->loadIndex(); };
    steps.readConfiguration = [] { return ConfigStore::read(ConfigStore::url()); };
    steps.persistedItemSize = []() -> std::optional<double> {
        const auto bytes = ConfigStore::read(ConfigStore::url());
        if (!bytes) {
            return std::nullopt;
        }
        try {
            return PresetEnvelopeIO::importPreset(*bytes, BundledPalette())
                .snapshot.chrome.itemSize;
        } catch (const std::exception&) {
            return std::nullopt;
        }
    };
    return steps;
}

platform::Task<void> driveApplyLive(ProbeRun probe) {
    platform::assertMainThread("HistoryApplyLiveProbe.run");
    ProbeReport report(probe.output);
    const auto bar = probe.bar;
    if (!bar || !inspection::liveConfiguration(*bar)) {
        // Nothing was driven, so no store can have been touched: only the verdict.
        report.criterion("history-apply-live-setup", false, "no running bar to drive");
        report.endWith(std::string(applyLiveVerdictPrefix) + "FAIL (" +
                           joinedTexts(report.failures()) + ")",
                       1);
        co_return;
    }
    const auto prior = PriorHistoryStores::take();
    ScratchHistoryStores::compose(applyLiveConfigurationPrefix, applyLiveHistoryPrefix).redirect();
    auto steps = applyLiveProgramSteps(bar, std::make_shared<HistoryStore>());
    co_await runHistoryApplyLegs(std::move(steps), probe.executor, &report);
    const auto again = readPriorStoresAgain(prior);
    finishHistoryApplyLive(report, again);
}

} // namespace

void runHistoryApplyLiveProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &driveApplyLive, probe).detach();
}

} // namespace vorlane::probes
