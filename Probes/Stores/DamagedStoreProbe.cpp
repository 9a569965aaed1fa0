// The damaged store probe.
#include "Probes/Stores/DamagedStoreProbe.h"
#include "Probes/Kit/ProbeFixtureFiles.h"
#include "Strategies/Chrome/BundledChromeStrategyExtension.h"

#include "Engine/Configuration/RenderOverrideStore.h"
#include "Engine/Configuration/SettingsStore.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Resolution/OverrideStore.h"
#include "Hosting/History/DamagedStoreDeclarations.h"
#include "Hosting/History/HistoryStore.h"
#include "Hosting/Stores/BarStateStore.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Hosting/Stores/StatusMenuNotice.h"
#include "Hosting/Stores/StoreDamageLedger.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Storage/AtomicFile.h"
#include "Probes/Kit/ProbeBytes.h"
#include "Probes/Kit/ProbeIdentityTokens.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "Probes/Kit/StepCommandProbeKit.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarPartsReadings.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/GroupDriving.h"
#include "Probes/Seam/PresetActs.h"
#include "Probes/Stores/StoreProbeBar.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <system_error>

namespace vorlane::probes {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view barName = "damagedstore";
// The bar's own launch work, saves and refreshes run during each pause.
constexpr auto damagedStoreSettle = std::chrono::milliseconds(900);
constexpr std::string_view chromeExtension = "app.vorlane.chrome";
constexpr std::string_view changedIconSize = "44";
constexpr std::string_view secondIconSize = "45";
constexpr std::string_view pinnedIdentity = "group:app:app.vorlane.fixture.browser";

using DamagedStoreBytes = std::optional<std::vector<std::uint8_t>>;

DamagedStoreBytes bytesAt(const std::optional<fs::path>& file) {
    if (!file) {
        return std::nullopt;
    }
    try {
        return platform::readFile(*file);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::vector<StoreDamage> reportsOf(std::string_view storeKey) {
    std::vector<StoreDamage> found;
    for (auto& report : StoreDamageLedger::shared()->reports()) {
        if (report.storeKey == storeKey) {
            found.push_back(std::move(report));
        }
    }
    return found;
}

std::string lastComponent(const std::optional<fs::path>& file) {
    return file ? file->filename().string() : std::string("none");
}

std::string byteCountNow(const fs::path& file) {
    const auto bytes = bytesAt(file);
    return "bytes=" + (bytes ? std::to_string(bytes->size()) : std::string("gone"));
}

struct DamagedStoreRun {
    ProbeRun probe;
    ProbeReport* report = nullptr;
    fs::path root;
    fs::path config;
    fs::path state;
    fs::path history;
    std::vector<std::uint8_t> sourceBytes;
    DamagedStoreBytes damagedConfigBytes;
    std::vector<std::uint8_t> damagedStateBytes;
    std::optional<StoreProbeBar> bar;
    std::optional<fs::path> renamedConfig;
    std::optional<fs::path> renamedState;
};

BarController* controllerOf(const DamagedStoreRun& run) {
    return run.bar ? run.bar->controller.get() : nullptr;
}

// The bar, where it keeps a configuration with a live one to read.
BarController* configuredBarOf(const DamagedStoreRun& run) {
    auto* bar = controllerOf(run);
    return bar && inspection::keepsConfiguration(*bar) && inspection::liveConfiguration(*bar)
               ? bar
               : nullptr;
}

BarState liveStateOf(const DamagedStoreRun& run) {
    const auto* bar = controllerOf(run);
    const auto state = bar ? inspection::liveBarState(*bar) : std::nullopt;
    return state.value_or(BarState{});
}

platform::Task<void> pauseDamagedStore(const DamagedStoreRun& run) {
    co_await probePause(*run.probe.executor, damagedStoreSettle);
}

// Builds and starts the next bar over the scratch store, the previous one stopped first.
platform::Task<void> nextBar(DamagedStoreRun& run) {
    StoreProbeBar previous;
    previous.root = run.root;
    if (run.bar) {
        stopStoreProbeBar(*run.bar);
        previous = *run.bar;
    }
    run.bar = restartStoreProbeBar(run.probe, barName, previous);
    co_await pauseDamagedStore(run);
}

void stopBar(DamagedStoreRun& run) {
    if (run.bar) {
        stopStoreProbeBar(*run.bar);
        run.bar.reset();
    }
}

bool paints(const DamagedStoreRun& run) {
    const auto* bar = controllerOf(run);
    // A bar that was never built paints nothing.
    return bar && inspection::panelShown(*bar);
}

std::optional<std::string> iconSize(const DamagedStoreRun& run) {
    const auto* bar = controllerOf(run);
    return bar ? inspection::storedSetting(
                     *bar, std::string(chromeExtension),
                     std::string(BundledChromeStrategyExtension::iconSizeConfigKey))
               : std::nullopt;
}

std::vector<StatusMenuNotice> currentNotices() {
    StatusMenuNoticeFacts facts;
    facts.storeDamages = StoreDamageLedger::shared()->reports();
    return StatusMenuNoticeText::notices(facts);
}

GestureCounts gestureCounts(const DamagedStoreRun& run) {
    const BarState state = liveStateOf(run);
    GestureCounts counts;
    counts.groups = state.groups.size();
    counts.pins = state.placementOverrides.size();
    counts.looks = state.renderOverrides.size();
    return counts;
}

// One user group, one pin and one look edit on the live bar.
void groupPinAndLookEdit(const DamagedStoreRun& run, const std::string& name, ProbeReport& report) {
    auto* bar = controllerOf(run);
    auto* const configured = configuredBarOf(run);
    GestureCounts before;
    GestureCounts after;
    if (bar && configured) {
        before = gestureCounts(run);
        driving::makeUserGroup(*bar,
                               {ItemIdentity{"window:probe-a"}, ItemIdentity{"window:probe-b"}});
        plantIdentityTokens(std::string(pinnedIdentity), *bar);
        after = gestureCounts(run);
    }
    report.criterion(name, bar && configured && gestureLanded(before, after),
                     gestureDetail(before, after));
}

platform::Task<void> legA(DamagedStoreRun& run) {
    auto& report = *run.report;
    co_await nextBar(run);
    report.criterion("ac1-a-damaged-configuration-still-paints-the-bar", paints(run));
    const auto configReports = reportsOf(DamagedStoreDeclarations::configStoreKey);
    report.criterion("ac9-the-report-names-the-configuration-store", configReports.size() == 1,
                     "reports=" + std::to_string(configReports.size()));
    const auto& ledger = *StoreDamageLedger::shared();
    report.criterion("ac613-the-fail-safe-already-renamed-the-file-and-freed-the-write-gate",
                     !ledger.isLatched(std::string(DamagedStoreDeclarations::configStoreKey)));
    run.renamedConfig = findRenamedAside(run.config);
    const std::optional<fs::path> reported =
        configReports.empty() ? std::nullopt : std::optional(configReports.front().fileURL);
    report.criterion("ac10-the-report-reaches-the-renamed-file",
                     run.renamedConfig && reported == run.renamedConfig,
                     configReports.empty() ? std::string("none") : lastComponent(reported));
    report.criterion("ac2-the-damaged-bytes-are-no-longer-at-the-original-name",
                     bytesAt(run.renamedConfig) == run.damagedConfigBytes &&
                         bytesAt(run.config) != run.damagedConfigBytes,
                     "renamed=" + lastComponent(run.renamedConfig));
    const std::string refusal = configReports.empty() ? std::string() : configReports[0].refusal;
    const std::string remedy = configReports.empty() ? std::string() : configReports[0].remedy;
    report.criterion("ac10-the-report-says-why-and-what-to-do", !refusal.empty() && !remedy.empty(),
                     refusal);

    if (auto* bar = controllerOf(run)) {
        driving::writeSetting(*bar, std::string(chromeExtension),
                              std::string(BundledChromeStrategyExtension::iconSizeConfigKey),
                              std::string(changedIconSize));
    }
    co_await pauseDamagedStore(run);
    if (auto* const configured = configuredBarOf(run)) {
        driving::saveConfigurationNow(*configured);
    }
    co_await pauseDamagedStore(run);
    report.criterion("ac3-the-bar-accepted-and-shows-the-setting-change",
                     iconSize(run) == std::optional<std::string>(changedIconSize));
    std::error_code ignored;
    report.criterion("ac613-the-bar-keeps-saving-a-fresh-file-lands-at-the-freed-name",
                     fs::exists(run.config, ignored) &&
                         bytesAt(run.config) != run.damagedConfigBytes,
                     byteCountNow(run.config));
    report.criterion("ac2-the-renamed-copy-still-holds-the-original-damaged-bytes-untouched",
                     bytesAt(run.renamedConfig) == run.damagedConfigBytes);
    const auto notices = currentNotices();
    report.criterion("ac12-the-report-survives-every-notice-turned-off",
                     std::any_of(notices.begin(), notices.end(), [](const auto& notice) {
                         return notice.title.find(DamagedStoreDeclarations::configSubject) !=
                                std::string::npos;
                     }));
    report.criterion("ac11-the-finder-row-targets-the-renamed-file-not-the-fresh-one",
                     std::any_of(notices.begin(), notices.end(), [&run](const auto& notice) {
                         return notice.revealURL == run.renamedConfig;
                     }));

    co_await nextBar(run);
    report.criterion("ac2-the-setting-saved-after-the-rename-survives-a-quit-and-a-restart",
                     iconSize(run) == std::optional<std::string>(changedIconSize));
    groupPinAndLookEdit(run,
                        "ac1-every-gesture-still-works-on-a-configuration-the-bar-already-"
                        "recovered",
                        report);
    stopBar(run);
}

platform::Task<void> legB(DamagedStoreRun& run) {
    auto& report = *run.report;
    std::error_code ignored;
    fs::remove(run.config, ignored);
    (void)ConfigStore::write(run.sourceBytes, run.config);
    writeProbeFixture(run.state, run.damagedStateBytes);
    co_await nextBar(run);
    report.criterion("ac1-a-damaged-state-file-still-paints-the-bar", paints(run));
    const auto& ledger = *StoreDamageLedger::shared();
    const auto stateReports = reportsOf(BarStateStore::storeKey);
    report.criterion("ac9-the-report-names-the-state-store-and-not-the-configuration",
                     stateReports.size() == 1 &&
                         !ledger.isLatched(std::string(DamagedStoreDeclarations::configStoreKey)),
                     "state=" + std::to_string(stateReports.size()));
    report.criterion("ac613-the-state-store-is-free-to-save-again-immediately",
                     !ledger.isLatched(std::string(BarStateStore::storeKey)));
    const std::string text =
        stateReports.empty() ? std::string() : damageReportText(stateReports.front());
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    report.criterion("ac5-what-they-read-names-the-loss-and-that-the-bar-renamed-the-file",
                     text.find("renamed") != std::string::npos &&
                         lower.find("group file") == std::string::npos,
                     text);
    report.criterion("ac5-it-promises-no-place-inside-the-file",
                     lower.find("line ") == std::string::npos &&
                         lower.find("character") == std::string::npos &&
                         lower.find("offset") == std::string::npos);
    run.renamedState = findRenamedAside(run.state);
    const std::optional<fs::path> reported =
        stateReports.empty() ? std::nullopt : std::optional(stateReports.front().fileURL);
    report.criterion("ac10-the-state-report-reaches-the-renamed-file",
                     run.renamedState && reported == run.renamedState,
                     stateReports.empty() ? std::string("none") : lastComponent(reported));
    report.criterion("ac2-the-renamed-state-copy-holds-the-original-damaged-bytes",
                     bytesAt(run.renamedState) == DamagedStoreBytes(run.damagedStateBytes));
    groupPinAndLookEdit(run, "ac4-a-gesture-is-drawn-and-accepted-on-a-damaged-state", report);
    if (auto* const configured = configuredBarOf(run)) {
        driving::saveConfigurationNow(*configured);
    }
    co_await pauseDamagedStore(run);
    report.criterion("ac613-the-gesture-lands-in-a-fresh-file-at-the-freed-name",
                     fs::exists(run.state, ignored) &&
                         bytesAt(run.state) != DamagedStoreBytes(run.damagedStateBytes),
                     byteCountNow(run.state));
    report.criterion("ac2-the-renamed-state-copy-is-still-untouched-after-the-gesture",
                     bytesAt(run.renamedState) == DamagedStoreBytes(run.damagedStateBytes));

    co_await nextBar(run);
    auto* const configured = configuredBarOf(run);
    report.criterion("ac2-the-saved-gesture-survives-a-quit-and-a-restart",
                     configured && !liveStateOf(run).groups.empty());
    if (configured) {
        (void)driving::keepVersionNow(*configured);
    }
    co_await pauseDamagedStore(run);
    // A second version that differs from the first, so that one survivor of the damage can be
    // looked for.
    if (auto* bar = controllerOf(run)) {
        driving::writeSetting(*bar, std::string(chromeExtension),
                              std::string(BundledChromeStrategyExtension::iconSizeConfigKey),
                              std::string(secondIconSize));
    }
    co_await pauseDamagedStore(run);
    if (configured) {
        (void)driving::keepVersionNow(*configured);
    }
    co_await pauseDamagedStore(run);
}

platform::Task<void> legC(DamagedStoreRun& run) {
    auto& report = *run.report;
    const auto entries = HistoryStore().loadIndex().entries;
    if (entries.empty()) {
        report.criterion("ac6-a-retained-snapshot-was-available-to-damage", false,
                         "History was empty");
        co_return;
    }
    const HistoryEntry damaged = entries.front();
    const fs::path snapshot = run.history / damaged.filename;
    writeProbeFixture(snapshot, makeUTF8Data("{ not a snapshot }"));
    auto* const configured = configuredBarOf(run);
    const auto before = configured ? std::optional(liveStateOf(run)) : std::nullopt;
    const bool applied = configured && driving::previewVersion(*configured, damaged);
    DamagedStoreDeclarations::assessAndRecordAll(*StoreDamageLedger::shared());
    const auto renamed = findRenamedAside(snapshot);
    const auto reports = StoreDamageLedger::shared()->reports();
    const auto matching = std::count_if(reports.begin(), reports.end(), [&renamed](const auto& r) {
        return isRenamedSnapshotReport(r, renamed);
    });
    report.criterion("ac6-the-bar-says-that-snapshot-cannot-be-read", matching == 1,
                     "reports=" + std::to_string(matching));
    report.criterion("ac6-the-arrangement-is-left-exactly-as-it-was",
                     configured && !applied && before && liveStateOf(run) == *before);
    std::error_code ignored;
    report.criterion(
        "ac2-the-snapshot-is-renamed-aside-with-its-bytes-intact",
        renamed && bytesAt(renamed) == DamagedStoreBytes(makeUTF8Data("{ not a snapshot }")) &&
            !fs::exists(snapshot, ignored));
    const auto reloaded = HistoryStore().loadIndex().entries;
    const bool otherListed =
        std::any_of(reloaded.begin(), reloaded.end(), [&damaged](const HistoryEntry& entry) {
            return entryFilenameDiffers(entry, damaged);
        });
    // Two different versions were kept before the damage, so another one must still be listed.
    report.criterion("ac6-every-other-retained-snapshot-is-still-listed", otherListed,
                     "listed=" + std::to_string(HistoryStore().loadIndex().entries.size()));
}

void legD(DamagedStoreRun& run) {
    auto& report = *run.report;
    stopBar(run);
    report.criterion("ac13-the-runs-own-report-stays-even-though-the-store-is-healthy-again",
                     reportsIncludeStateStore(StoreDamageLedger::shared()->reports()));
    const auto fresh = std::make_shared<StoreDamageLedger>();
    const fs::path repaired = run.root / "state-repaired.json";
    (void)BarStateStore(StoreDamageLedger::shared()).persist(BarState::empty(), repaired);
    BarStateStore second(fresh);
    (void)second.load(repaired);
    report.criterion("ac13-a-genuinely-fresh-launch-over-a-healthy-file-reports-nothing",
                     fresh->reports().empty() &&
                         !fresh->isLatched(std::string(BarStateStore::storeKey)));
    report.criterion("ac613-and-that-fresh-store-saves-normally",
                     second.persist(BarState::empty(), repaired));
}

platform::Task<void> driveDamagedStore(ProbeRun probe) {
    platform::assertMainThread("DamagedStoreProbe.run");
    ProbeReport report(probe.output);
    const auto source = storeProbeSourceConfiguration();
    if (!source) {
        report.endWith("FAIL DAMAGED-STORE the developer's config.vorlanepreset could not be read "
                       "as the fixture source",
                       1);
        co_return;
    }
    DamagedStoreRun state;
    state.probe = probe;
    state.report = &report;
    state.sourceBytes = *source;
    state.damagedStateBytes = makeUTF8Data("{ this is not the state file }");
    state.root = isolateNamedProbeStores("damaged");
    state.config = ConfigStore::url();
    state.state = BarStateStore::url();
    state.history = HistoryStore::defaultDirectory();
    writeProbeFixture(state.config, firstHalf(state.sourceBytes));
    state.damagedConfigBytes = bytesAt(state.config);

    co_await legA(state);
    co_await legB(state);
    co_await legC(state);
    legD(state);

    clearProbeStoresAndRemoveDirectory(state.root);
    if (!report.passed()) {
        std::string names;
        for (const auto& name : report.failures()) {
            names += (names.empty() ? "" : ", ") + name;
        }
        report.endWith("FAIL DAMAGED-STORE failed: " + names, 1);
        co_return;
    }
    report.endWith("OK DAMAGED-STORE every store reports itself, renames the file it could not "
                   "read, and keeps saving",
                   0);
}

} // namespace

std::optional<fs::path> findRenamedAside(const fs::path& file) {
    const std::string prefix = file.stem().string() + " (unreadable)";
    std::error_code error;
    for (fs::directory_iterator entry(file.parent_path(), error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name.starts_with(prefix)) {
            return file.parent_path() / name;
        }
    }
    return std::nullopt;
}

bool reportsIncludeStateStore(const std::vector<StoreDamage>& reports) {
    return std::any_of(reports.begin(), reports.end(), [](const StoreDamage& report) {
        return report.storeKey == BarStateStore::storeKey;
    });
}

std::string damageReportText(const StoreDamage& damage) {
    return damage.subject + " " + damage.consequence + " " + damage.refusal + " " + damage.remedy;
}

bool isRenamedSnapshotReport(const StoreDamage& damage, const std::optional<fs::path>& renamed) {
    return damage.storeKey == DamagedStoreDeclarations::historyStoreKey &&
           std::optional(damage.fileURL) == renamed;
}

bool entryFilenameDiffers(const HistoryEntry& first, const HistoryEntry& second) {
    return first.filename != second.filename;
}

std::vector<std::uint8_t> firstHalf(const std::vector<std::uint8_t>& bytes) {
    return std::vector<std::uint8_t>(bytes.begin(),
                                     bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2));
}

bool gestureLanded(const GestureCounts& before, const GestureCounts& after) {
    return after.groups > before.groups && after.pins > before.pins && after.looks > before.looks;
}

std::string gestureDetail(const GestureCounts& before, const GestureCounts& after) {
    if (gestureLanded(before, after)) {
        return "a group, a pin, and a look edit all landed";
    }
    const auto step = [](std::size_t from, std::size_t to) {
        return std::to_string(from) + "\u2192" + std::to_string(to);
    };
    return "groups " + step(before.groups, after.groups) + " pins " +
           step(before.pins, after.pins) + " looks " + step(before.looks, after.looks);
}

void runDamagedStoreProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &driveDamagedStore, run).detach();
}

} // namespace vorlane::probes
