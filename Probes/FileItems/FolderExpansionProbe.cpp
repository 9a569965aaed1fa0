// The folder expansion probe.
#include "Probes/FileItems/FolderExpansionProbe.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Model/CapabilityKeys.h"
#include "Engine/Model/ItemFacts.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Storage/AtomicFile.h"
#include "Probes/FileItems/FileItemProbeKit.h"
#include "Probes/FileItems/FolderTowerReadings.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbeFixtureFiles.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/SharedProbeRoutines.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/BarStateReadings.h"
#include "Probes/Seam/LentViewReadings.h"
#include "Sources/Files/FolderPresentation.h"
#include "Sources/Files/FolderSource.h"
#include "Strategies/Towers/HoverTowerTiming.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <span>
#include <system_error>

namespace vorlane::probes {

namespace FolderExpansionChecks {

namespace {

bool holds(const std::vector<std::string>& titles, std::string_view title) {
    return std::find(titles.begin(), titles.end(), title) != titles.end();
}

} // namespace

std::vector<std::string> expectedDefaultOrder() {
    return {std::string(writtenFirstName), std::string(writtenSecondName)};
}

std::vector<std::string> expectedNewestFirstOrder() {
    return {std::string(writtenSecondName), std::string(writtenFirstName)};
}

Verdict defaultSort(const std::vector<std::string>& titles) {
    return {titles == expectedDefaultOrder(),
            "shipped default is name ascending, read=" + quotedTexts(titles)};
}

Verdict menuReachable(const std::vector<std::string>& titles) {
    return {holds(titles, "Show as Grid") && holds(titles, "Sort by Kind") &&
                holds(titles, "Don't Open on Hover"),
            "the folder's own right-click menu carries FolderPreferenceMenu's rows, titles=" +
                quotedTexts(titles)};
}

Verdict newestFirst(const std::vector<std::string>& titles) {
    return {titles == expectedNewestFirstOrder(),
            "newest-first by date modified reads=" + quotedTexts(titles) +
                " (the file written second is newest)"};
}

Verdict gridOpens(bool panelVisible) {
    return {panelVisible, "the grid presentation still opens on hover"};
}

Verdict offCapabilities(const std::optional<TextSet>& keys) {
    const bool expandable = !keys || keys->contains(std::string(CapabilityKeys::expandable));
    const bool activate = keys && keys->contains(std::string(CapabilityKeys::activate));
    return {keys && !expandable && activate, "off: expandable vended=" + truthText(expandable) +
                                                 ", activate still vended=" + truthText(activate)};
}

Verdict offRestOpensNothing(bool panelVisible) {
    return {!panelVisible, "resting on an off folder opens nothing at all"};
}

} // namespace FolderExpansionChecks

namespace FolderExpansionChecks {

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr auto folderExpansionStepSettle = 300ms;
constexpr auto offSettle = 400ms;
constexpr auto dateGap = 1100ms;
// The save is polled for, up to this long, instead of trusting one fixed pause.
constexpr auto folderExpansionSaveLimit = 2s;

void judgeFolderExpansion(ProbeReport& into, std::string_view criterion, const Verdict& verdict) {
    into.criterion(criterion, verdict.passed, verdict.detail);
}

std::vector<std::string> folderExpansionTowerTitles(const BarController& bar) {
    const auto tower = folderTowerOf(bar);
    if (!tower) {
        return {};
    }
    return entryTitlesInRowOrder(tower->drawnEntries, tower->entries);
}

// The held folder's view as the bar draws it now; the one found at set-up when a refresh left
// none with its identity, so a leg never acts on nothing.
std::optional<inspection::ItemViewReading>
heldView(const BarController& bar, const ItemIdentity& identity,
         const std::optional<inspection::ItemViewReading>& found) {
    auto view = barItemView(bar, identity);
    return view ? view : found;
}

// The titles of the held folder's right-click menu, a separator's as the empty text; none
// without a view of it.
std::vector<std::string> heldMenuTitles(const BarController& bar, const ItemIdentity& identity) {
    std::optional<ItemFacts> facts;
    inspection::readItemView(bar, identity.token, [&facts](const BoxItemView& view) {
        facts = inspection::itemFactsOf(view);
    });
    std::vector<std::string> titles;
    if (facts) {
        for (const auto& row : inspection::itemMenu(bar, *facts)) {
            titles.push_back(row.kind == platform::MenuItem::Kind::separator ? std::string()
                                                                             : row.title);
        }
    }
    return titles;
}

std::string summary(const ProbeReport& report) {
    return fileItemVerdictSummary(report, false);
}

} // namespace

} // namespace FolderExpansionChecks

platform::Task<void> runFolderExpansion(ProbeRun run, ProbeBarStage stage) {
    using namespace FolderExpansionChecks;
    ProbeReport report(run.output);
    auto& executor = *run.executor;

    const auto evidence =
        probeEvidenceFolder(run.launch, folderExpansionDirVariable, folderExpansionFolderName);
    if (!evidence.folder) {
        if (run.output.restoreStores) {
            run.output.restoreStores();
        }
        report.finishUnmeasured(folderExpansionTag,
                                "no evidence folder to build the fixture in: " + evidence.refusal);
        co_return;
    }
    const fs::path root = *evidence.folder;
    const fs::path held = root / std::string(heldFolderName);
    // The evidence folder is the fixture root too: nothing is removed that does not lie in it.
    if (!fixturePathsInside(root, {held})) {
        if (run.output.restoreStores) {
            run.output.restoreStores();
        }
        report.finishUnmeasured(folderExpansionTag, "the fixture folder " + held.string() +
                                                        " does not lie inside the evidence folder");
        co_return;
    }

    // 1. The fixture: the folder made afresh, its two files a little over a second apart.
    std::error_code ignored;
    fs::remove_all(held, ignored);
    fs::create_directories(held, ignored);
    writeProbeFixture(held / std::string(writtenFirstName), "first\n");
    co_await probePause(executor, dateGap);
    writeProbeFixture(held / std::string(writtenSecondName), "second\n");
    const ItemIdentity identity = FolderSource::identity(held.string());

    // The folder kept on the bar by an earlier run, as its stored arrangement holds it.
    stage.arrangement.pin(identity, builtin::folderSource);
    const auto windows = fileItemFixtureWindows(folderExpansionProbeNumber, 1);
    const auto bar = co_await makeFileItemFixtureBar(windows, stage);
    const auto finish = [&report, bar] {
        report.finishStoppingController(folderExpansionTag, report.passed(), summary(report),
                                        probeBarStopper(bar));
    };
    if (!bar) {
        report.criterion("setup", false, "no box view for the fixture folder");
        finish();
        co_return;
    }
    const std::string graceKey(HoverTowerTiming::graceKey);
    const std::string grace = "500";
    co_await writeHoverTowerSetting(bar, graceKey, grace);

    // 2. Wiring: the folder source takes the pin.
    const auto pinned = co_await findHeldFolderView(bar, identity, &executor);
    if (!pinned.wired) {
        report.criterion("wired", false,
                         "no folder source registered under BarController.folderSourceID");
        finish();
        co_return;
    }
    // 3. Set-up: the held folder's view.
    const auto view = pinned.view;
    if (!view) {
        report.criterion("setup", false, "no box view for the fixture folder");
        finish();
        co_return;
    }
    (void)co_await openFolderTowerAndWait(executor, bar, view);

    // 4. Frame 1: the shipped default order in a list.
    judgeFolderExpansion(report, "frame1-default-sort",
                         defaultSort(folderExpansionTowerTitles(*bar)));
    writeProbeEvidencePicture(report, root, "frame1-list-default", inspection::towerPicture(*bar));
    dismissFolderTower(*bar);
    co_await probePause(executor, folderExpansionStepSettle);

    // 5. The folder's own right-click menu.
    const auto menuTitles = heldMenuTitles(*bar, identity);
    judgeFolderExpansion(report, "menu-reachable", menuReachable(menuTitles));

    // 6-7. Sort by date modified, descending.
    const std::string byDate = capabilityKey(FolderSortKey::dateModified);
    const std::string descending = capabilityKey(FolderSortDirection::descending);
    co_await invokeBarVerb(bar, byDate, identity);
    co_await invokeBarVerb(bar, descending, identity);
    co_await refreshProbeBarUnlessDragging(bar);
    co_await probePause(executor, folderExpansionStepSettle);
    const auto sortedView = heldView(*bar, identity, view);
    (void)co_await openFolderTowerAndWait(executor, bar, sortedView);
    judgeFolderExpansion(report, "frame3-date-modified-descending",
                         newestFirst(folderExpansionTowerTitles(*bar)));
    dismissFolderTower(*bar);
    co_await probePause(executor, folderExpansionStepSettle);

    // 8-9. The grid presentation.
    const std::string grid = capabilityKey(FolderPresentation::grid);
    co_await invokeBarVerb(bar, grid, identity);
    co_await refreshProbeBarUnlessDragging(bar);
    co_await probePause(executor, folderExpansionStepSettle);
    const auto gridView = heldView(*bar, identity, view);
    (void)co_await openFolderTowerAndWait(executor, bar, gridView);
    const bool gridShown = towerPanelVisible(folderTowerOf(*bar));
    judgeFolderExpansion(report, "frame2-grid-opens", gridOpens(gridShown));
    writeProbeEvidencePicture(report, root, "frame2-grid", inspection::towerPicture(*bar));
    dismissFolderTower(*bar);
    co_await probePause(executor, folderExpansionStepSettle);

    // 10-11. The off presentation: what the item vends.
    const std::string off = capabilityKey(FolderPresentation::off);
    co_await invokeBarVerb(bar, off, identity);
    co_await refreshProbeBarUnlessDragging(bar);
    co_await probePause(executor, offSettle);
    const auto resolved = co_await inspection::resolvedSourceItem(*bar, identity);
    std::optional<TextSet> keys;
    if (resolved) {
        keys = resolved->capabilities.keys();
    }
    judgeFolderExpansion(report, "frame4-off", offCapabilities(keys));

    // 12. A rest on the off folder. Its staying shut measures something only where a rest was
    // seen to open the tower at all.
    if (const auto current = heldView(*bar, identity, view)) {
        (void)driving::openTower(*bar, current->identity);
    }
    co_await probePause(executor, folderExpansionStepSettle);
    if (gridShown) {
        judgeFolderExpansion(report, "frame4-hover-opens-nothing",
                             offRestOpensNothing(towerPanelVisible(folderTowerOf(*bar))));
    } else {
        report.unmeasured(
            "frame4-hover-opens-nothing",
            "no rest opened the tower on this bar, so one staying shut shows nothing");
    }
    dismissFolderTower(*bar);

    // 13. Storage, read once the save has run.
    const auto stored = co_await saveAndReadStoreFiles(executor, bar, folderExpansionSaveLimit);
    const auto storage = readHeldFolderStorage(stored.state, stored.config, identity,
                                               pinned.sourceID, "presentation");
    report.fact("PROBE stored-files: saved=" + std::string(stored.saved ? "true" : "false") + " " +
                storage.readings());
    report.criterion("state-not-config", stored.saved && storage.passed(),
                     "state.json carries the folder identity and its preference bag, "
                     "config.vorlanepreset carries no folder path");

    // 14. Verdict.
    finish();
}

void runFolderExpansionProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &runFolderExpansion, run, ProbeBarStage::program()).detach();
}

} // namespace vorlane::probes
