// The folder nested open probe.
#include "Probes/FileItems/FolderNestedOpenProbe.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Model/CapabilityKeys.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Storage/AtomicFile.h"
#include "Probes/FileItems/FileItemProbeKit.h"
#include "Probes/FileItems/FolderTowerReadings.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/ProbeBarReadings.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbeFixtureFiles.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarHandle.h"
#include "Probes/Seam/BarReadings.h"
#include "Sources/Files/FolderSource.h"
#include "Sources/Windows/WindowSource.h"
#include "Strategies/Towers/HoverTowerGeometry.h"
#include "Strategies/Towers/HoverTowerTiming.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <span>
#include <system_error>

namespace vorlane::probes {

namespace NestedOpenChecks {

namespace {

bool endsWith(const std::string& text, std::string_view tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), std::string(tail)) == 0;
}

bool anyEndsWith(const std::vector<std::string>& rows, std::string_view tail) {
    return std::any_of(rows.begin(), rows.end(),
                       [tail](const std::string& row) { return endsWith(row, tail); });
}

std::string noRaiseDetail(bool still) {
    return still ? "raise() was still never called" : "raise() was never called by resting";
}

} // namespace

std::string nestedOpenMode(const SettingsBag& bag) {
    return HoverTowerGeometry::fromBag(bag).nestedOpen == HoverTowerNestedOpen::inPlace ? "in-place"
                                                                                        : "beside";
}

Verdict defaultIsBeside(const std::string& mode) {
    return {mode == "beside", "an untouched bag resolves to " + mode};
}

Verdict inPlaceSelectable(const std::string& mode) {
    return {mode == "in-place", "the bag now resolves to " + mode};
}

Verdict surfaceOpens(bool panelVisible, const std::set<std::string>& titles) {
    return {panelVisible && titles.contains(std::string(nestedFolderName)),
            "rendered entries=" + setForm(titles)};
}

Verdict besideOpens(bool openedInTime, const std::optional<ItemIdentity>& anchor,
                    const ItemIdentity& nested, std::size_t rows) {
    return {openedInTime && anchor == nested,
            "column anchor=" + optionalIdentityText(anchor) + " rows=" + std::to_string(rows)};
}

Verdict besideHoldsTheEntries(const std::vector<std::string>& rows) {
    return {anyEndsWith(rows, nestedOneName) && anyEndsWith(rows, nestedTwoName),
            "column rows=" + quotedTexts(rows)};
}

Verdict besideKeepsWhatWasShown(const std::vector<std::string>& before,
                                const std::vector<std::string>& after) {
    return {!before.empty() && before == after,
            "before=" + quotedTexts(before) + " after=" + quotedTexts(after)};
}

Verdict besideIsOneSurface(bool panelVisible, bool coordinatorOpen, int towerPanelShown,
                           std::size_t panelsBefore, std::size_t panelsAfter) {
    return {panelVisible && coordinatorOpen && towerPanelShown == 1 && panelsAfter <= panelsBefore,
            "one panel on screen, coordinator open=" + truthText(coordinatorOpen)};
}

Verdict besideGrowsThePanel(const platform::Rect& before, const platform::Rect& after) {
    return {before.size.width < after.size.width,
            "panel before=" + rectangleText(before) + " after=" + rectangleText(after)};
}

Verdict besideNoWindow(const std::vector<ItemIdentity>& raised) {
    return {raised.empty(), noRaiseDetail(false)};
}

Verdict inPlaceNoWindow(const std::vector<ItemIdentity>& raised) {
    return {raised.empty(), noRaiseDetail(true)};
}

Verdict besideClosesOnMoveBack(const ItemIdentity& sibling,
                               const std::optional<ItemIdentity>& anchor) {
    return {!anchor, "after moving onto " + sibling.token + " the column anchor is " +
                         optionalIdentityText(anchor)};
}

Verdict clickReachesOwnActivate(const std::optional<TextSet>& keys) {
    std::vector<std::string> sorted;
    if (keys) {
        sorted.assign(keys->begin(), keys->end());
    }
    return {keys && keys->contains(std::string(CapabilityKeys::activate)),
            "the surface holds the entry with keys " + quotedTexts(sorted)};
}

Verdict clickIsNotAWindowRaise(const std::optional<TextSet>& keys) {
    return {keys && !keys->contains(std::string(WindowSource::closeVerb)),
            "the entry vends no window verb, so a window raise would be the wrong dispatch"};
}

Verdict inPlaceIgnoresARest(const std::optional<ItemIdentity>& anchor) {
    return {!anchor, "column anchor after resting=" + optionalIdentityText(anchor)};
}

Verdict inPlaceReplaces(bool panelVisible, const std::set<std::string>& titles) {
    return {panelVisible && titles.contains(std::string(nestedOneName)) &&
                !titles.contains(std::string(topFileName)),
            "after the click the surface holds " + setForm(titles)};
}

std::optional<std::string> siblingRow(const std::vector<std::string>& rows,
                                      const ItemIdentity& nested) {
    for (const auto& row : rows) {
        if (row != nested.token) {
            return row;
        }
    }
    return std::nullopt;
}

std::string blindSpot() {
    return std::string("blind-spot=[the fixture bar holds two application items and one held "
                       "folder, ") +
           "never the developer's own population; a click under the beside strategy is " +
           "asserted at its own dispatch resolution and never fired, because firing it " +
           "opens a Files window on the developer's screen]";
}

std::string verdictDetail(const std::vector<std::string>& failed, bool displayAsleep) {
    return "failed=[" + joinedTexts(failed, ",") + "] display-asleep=" + truthText(displayAsleep) +
           " " + blindSpot();
}

} // namespace NestedOpenChecks

namespace NestedOpenChecks {

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr auto siblingSettle = 200ms;
constexpr auto nestedOpenStepSettle = 300ms;

void judgeNestedOpen(ProbeReport& into, std::string_view criterion, const Verdict& verdict) {
    into.criterion(criterion, verdict.passed, verdict.detail);
}

std::vector<std::string> nestedOpenRowIdentities(const std::vector<ItemIdentity>& rows) {
    std::vector<std::string> identities;
    for (const auto& row : rows) {
        identities.push_back(row.token);
    }
    return identities;
}

// The tokens of the rows of the tower's primary and beside columns; none without the tower.
std::vector<std::string> primaryRowTokens(const FolderTower& tower) {
    return tower ? nestedOpenRowIdentities(tower->primaryRows) : std::vector<std::string>{};
}

std::vector<std::string> besideRowTokens(const FolderTower& tower) {
    return tower ? nestedOpenRowIdentities(tower->besideRows) : std::vector<std::string>{};
}

platform::Rect panelFrameOf(const FolderTower& tower) {
    return tower ? tower->panelFrame : platform::Rect::zero();
}

// The entry titled "Nested": the first in row order, then any other the tower holds.
std::optional<ItemIdentity> nestedEntry(const FolderTower& tower) {
    if (!tower) {
        return std::nullopt;
    }
    const auto& entries = tower->entries;
    for (const auto& identity : tower->drawnEntries) {
        const auto found = entries.find(identity);
        if (found != entries.end() && resolvedEntryTitle(found->second) == nestedFolderName) {
            return identity;
        }
    }
    for (const auto& [identity, item] : entries) {
        if (resolvedEntryTitle(item) == nestedFolderName) {
            return identity;
        }
    }
    return std::nullopt;
}

std::set<std::string> nestedOpenTowerTitles(const BarController& bar) {
    const auto tower = folderTowerOf(bar);
    return tower ? entryTitleSet(tower->entries) : std::set<std::string>{};
}

std::optional<ItemIdentity> besideAnchor(const BarController& bar) {
    const auto tower = folderTowerOf(bar);
    return tower ? tower->besideAnchor : std::nullopt;
}

std::string mode(const BarController& bar) {
    return nestedOpenMode(inspection::storedSettings(bar, builtin::hoverTower));
}

void evidenceImage(ProbeReport& report, const BarController& bar, const fs::path& folder,
                   std::string_view name) {
    writeProbeEvidencePicture(report, folder, name, inspection::towerPicture(bar), true);
}

void restNested(BarController& bar, const ItemIdentity& identity) {
    driving::openBesideColumn(bar, identity);
}

std::string earlyDetail(const ProbeReport& report) {
    return fileItemVerdictSummary(report, false);
}

} // namespace

} // namespace NestedOpenChecks

platform::Task<void> runFolderNestedOpen(ProbeRun run, ProbeBarStage stage) {
    using namespace NestedOpenChecks;
    ProbeReport report(run.output);
    auto& executor = *run.executor;

    // 1. Preflight, fixture, fixture bar.
    const bool asleep = allDisplaysAsleep();
    printDisplayAsleepPreflight(report, asleep);
    const auto evidence =
        probeEvidenceFolder(run.launch, nestedOpenDirVariable, nestedOpenFolderName);
    if (!evidence.folder) {
        if (run.output.restoreStores) {
            run.output.restoreStores();
        }
        report.finishUnmeasured(nestedOpenTag,
                                "no evidence folder to build the fixture in: " + evidence.refusal);
        co_return;
    }
    const fs::path root = *evidence.folder;
    const fs::path held = root / std::string(heldFolderName);
    const fs::path nested = held / std::string(nestedFolderName);
    // The evidence folder is the fixture root too: nothing is removed that does not lie in it.
    if (!fixturePathsInside(root, {held}) || !fixturePathsInside(held, {nested})) {
        if (run.output.restoreStores) {
            run.output.restoreStores();
        }
        report.finishUnmeasured(nestedOpenTag, "the fixture folder " + held.string() +
                                                   " does not lie inside the evidence folder");
        co_return;
    }
    std::error_code ignored;
    fs::remove_all(held, ignored);
    fs::create_directories(nested, ignored);
    writeProbeFixture(held / std::string(topFileName), "top\n");
    writeProbeFixture(nested / std::string(nestedOneName), "one\n");
    writeProbeFixture(nested / std::string(nestedTwoName), "two\n");
    const ItemIdentity identity = FolderSource::identity(held.string());

    // The folder kept on the bar by an earlier run, as its stored arrangement holds it.
    stage.arrangement.pin(identity, builtin::folderSource);
    // The window service is kept: what it was asked to raise is read at the end of each mode.
    const auto records = fileItemFixtureWindows(nestedOpenProbeNumber, 2);
    const auto windows = probeWindowsOf(records);
    const auto spaces = probeSpaceOf("probe.space", records);
    const auto bar = co_await makeProbeBarController(windows, spaces, false, stage);
    const auto finishEarly = [&report, bar] {
        report.finishStoppingController(nestedOpenTag, false, earlyDetail(report),
                                        probeBarStopper(bar));
    };
    if (!bar) {
        report.criterion("setup", false, "the held folder rendered no bar item");
        finishEarly();
        co_return;
    }
    const std::string graceKey(HoverTowerTiming::graceKey);
    const std::string grace = "500";
    co_await writeHoverTowerSetting(bar, graceKey, grace);
    const std::string swapKey(HoverTowerTiming::swapDwellKey);
    const std::string swap = "0";
    co_await writeHoverTowerSetting(bar, swapKey, swap);

    // 2. Wiring.
    const auto pinned = co_await findHeldFolderView(bar, identity, &executor);
    if (!pinned.wired) {
        report.criterion("wired", false,
                         "no folder source registered under BarController.folderSourceID");
        finishEarly();
        co_return;
    }
    // 3. Set-up.
    const auto view = pinned.view;
    if (!view) {
        report.criterion("setup", false, "the held folder rendered no bar item");
        finishEarly();
        co_return;
    }

    // 4-5. The untouched mode; the surface opens.
    judgeNestedOpen(report, "default-is-beside", defaultIsBeside(mode(*bar)));
    (void)co_await openFolderTowerAndWait(executor, bar, view);
    const auto tower = folderTowerOf(*bar);
    judgeNestedOpen(report, "surface-opens",
                    surfaceOpens(towerPanelVisible(tower), nestedOpenTowerTitles(*bar)));

    // 6. What the first column showed before the rest.
    const platform::Rect panelBefore = panelFrameOf(tower);
    const std::vector<std::string> rowsBefore = primaryRowTokens(tower);
    const std::size_t panelsBefore = shownPanelCount();
    evidenceImage(report, *bar, root, "857-before-one-column");

    // 7. The nested entry.
    const auto nestedIdentity = nestedEntry(tower);
    if (!nestedIdentity) {
        report.criterion("nested-entry", false, "no rendered row for the Nested entry");
        finishEarly();
        co_return;
    }

    // 8-9. A rest on it opens the column beside.
    restNested(*bar, *nestedIdentity);
    const std::weak_ptr<BarController> weakBar = bar;
    const std::function<bool()> besideClosed = [weakBar] {
        const auto held = weakBar.lock();
        return held && !besideAnchor(*held);
    };
    const bool besideInTime =
        co_await waitWhileLoading(executor, besideClosed, folderTowerWait, folderTowerPoll);
    const auto anchor = besideAnchor(*bar);
    const auto besideTower = folderTowerOf(*bar);
    const std::vector<std::string> besideRows = besideRowTokens(besideTower);
    judgeNestedOpen(report, "beside-opens",
                    besideOpens(besideInTime, anchor, *nestedIdentity, besideRows.size()));
    judgeNestedOpen(report, "beside-holds-the-entries", besideHoldsTheEntries(besideRows));
    const std::vector<std::string> rowsAfter = primaryRowTokens(besideTower);
    judgeNestedOpen(report, "beside-keeps-what-was-shown",
                    besideKeepsWhatWasShown(rowsBefore, rowsAfter));
    const bool coordinatorOpen = besideTower && besideTower->surfacesOpen;
    judgeNestedOpen(report, "beside-is-one-surface",
                    besideIsOneSurface(towerPanelVisible(besideTower), coordinatorOpen,
                                       towerPanelShownCount(besideTower), panelsBefore,
                                       shownPanelCount()));
    const platform::Rect panelAfter = panelFrameOf(besideTower);
    judgeNestedOpen(report, "beside-grows-the-panel", besideGrowsThePanel(panelBefore, panelAfter));
    judgeNestedOpen(report, "beside-no-window", besideNoWindow(windows->raised));
    evidenceImage(report, *bar, root, "857-after-two-columns");

    // 10-11. Moving back onto the sibling closes the column; the entry's own verbs.
    const auto sibling = siblingRow(rowsBefore, *nestedIdentity);
    if (!sibling) {
        report.criterion("sibling-entry", false,
                         "the held folder rendered no second entry to move back onto");
        finishEarly();
        co_return;
    }
    const ItemIdentity siblingIdentity{*sibling};
    restNested(*bar, siblingIdentity);
    co_await probePause(executor, siblingSettle);
    judgeNestedOpen(report, "beside-closes-on-move-back",
                    besideClosesOnMoveBack(siblingIdentity, besideAnchor(*bar)));
    evidenceImage(report, *bar, root, "857-after-move-back");
    std::optional<TextSet> nestedKeys;
    if (const auto movedBack = folderTowerOf(*bar)) {
        const auto& entries = movedBack->entries;
        if (const auto found = entries.find(*nestedIdentity); found != entries.end()) {
            nestedKeys = found->second.capabilities.keys();
        }
    }
    judgeNestedOpen(report, "beside-click-reaches-the-entrys-own-activate",
                    clickReachesOwnActivate(nestedKeys));
    judgeNestedOpen(report, "beside-click-is-not-a-window-raise",
                    clickIsNotAWindowRaise(nestedKeys));
    dismissFolderTower(*bar);
    co_await probePause(executor, nestedOpenStepSettle);

    // 12. In place.
    const std::string nestedKey(HoverTowerGeometry::nestedOpenKey);
    const std::string inPlace = "in-place";
    co_await writeHoverTowerSetting(bar, nestedKey, inPlace);
    judgeNestedOpen(report, "in-place-selectable", inPlaceSelectable(mode(*bar)));

    // 13. The folder opens again.
    const auto reopened = barItemView(*bar, identity);
    if (!reopened) {
        report.criterion("reopen", false, "the held folder no longer renders a bar item");
        finishEarly();
        co_return;
    }
    (void)co_await openFolderTowerAndWait(executor, bar, reopened);

    // 14. A rest opens nothing.
    const auto reopenedTower = folderTowerOf(*bar);
    const auto shownBefore =
        reopenedTower ? entryIdentitySet(reopenedTower->entries) : std::set<std::string>{};
    restNested(*bar, *nestedIdentity);
    co_await probePause(executor, nestedOpenStepSettle);
    judgeNestedOpen(report, "in-place-ignores-a-rest", inPlaceIgnoresARest(besideAnchor(*bar)));

    // 15-16. A click replaces the shown entries with the nested folder's.
    (void)driving::activateTowerEntry(*bar, *nestedIdentity);
    const std::function<bool()> unchanged = [weakBar, shownBefore] {
        const auto held = weakBar.lock();
        const auto shownTower = held ? folderTowerOf(*held) : std::nullopt;
        if (!shownTower) {
            return false;
        }
        const auto shown = entryIdentitySet(shownTower->entries);
        return shown.empty() || shown == shownBefore;
    };
    (void)co_await waitWhileLoading(executor, unchanged, folderTowerWait, folderTowerPoll);
    judgeNestedOpen(
        report, "in-place-replaces",
        inPlaceReplaces(towerPanelVisible(folderTowerOf(*bar)), nestedOpenTowerTitles(*bar)));
    judgeNestedOpen(report, "in-place-no-window", inPlaceNoWindow(windows->raised));
    evidenceImage(report, *bar, root, "857-in-place-replaced");
    dismissFolderTower(*bar);
    co_await probePause(executor, nestedOpenStepSettle);

    // 17. Verdict.
    report.finishStoppingController(nestedOpenTag, report.passed(),
                                    verdictDetail(report.failures(), asleep), probeBarStopper(bar));
}

void runFolderNestedOpenProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &runFolderNestedOpen, run, ProbeBarStage::program()).detach();
}

} // namespace vorlane::probes
