// The held folder probe.
#include "Probes/FileItems/FolderHoldProbe.h"

#include "Engine/Configuration/SettingsValue.h"
#include "Engine/Configuration/SettingsWriter.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Layout/DockEdge.h"
#include "Engine/Model/CapabilityKeys.h"
#include "Engine/Model/ContextKey.h"
#include "Platform/Scheduling/Cancellation.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/UI/Panel.h"
#include "Probes/FileItems/FileItemProbeKit.h"
#include "Probes/FileItems/HeldItemProbeSupport.h"
#include "Probes/Kit/DragProbeReadings.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/BarShapeReadings.h"
#include "Probes/Seam/SettingsSeeding.h"
#include "Sources/Common/SourceItemList.h"
#include "Sources/Files/FileUrl.h"
#include "Sources/Files/FolderSource.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <string>

namespace vorlane::probes {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr platform::Duration towerCloseWait = 300ms;
constexpr std::string_view heldName = "Held Folder";
constexpr std::string_view emptyName = "Empty Folder";
constexpr std::string_view manyName = "Many";

void writeText(const fs::path& path, std::string_view text) {
    try {
        platform::writeFileAtomically(path, text);
    } catch (const std::exception&) {
        // A leg that needs the file fails on its own criterion.
    }
}

void buildHeldFolder(const fs::path& root) {
    std::error_code ignored;
    fs::create_directories(root / heldName / "Nested", ignored);
    writeText(root / heldName / "top.txt", "top fixture\n");
    writeText(root / heldName / "Nested" / "nested.txt", "nested fixture\n");
}

bool folderHoldPanelVisible(const BarController& bar) {
    const auto tower = inspection::tower(bar);
    return tower && tower->panelVisible;
}

TextSet towerEntryTitles(const BarController& bar) {
    TextSet titles;
    if (const auto tower = inspection::tower(bar)) {
        for (const auto& [identity, item] : tower->entries) {
            titles.insert(entryTitle(item));
        }
    }
    return titles;
}

// The identities the rows of the tower's primary column and of its beside column show now.
std::vector<ItemIdentity> primaryRows(const BarController& bar) {
    const auto tower = inspection::tower(bar);
    return tower ? tower->primaryRows : std::vector<ItemIdentity>{};
}

std::vector<ItemIdentity> besideRows(const BarController& bar) {
    const auto tower = inspection::tower(bar);
    return tower ? tower->besideRows : std::vector<ItemIdentity>{};
}

// Waits while `pending` answers true, up to the tower deadline: whether it stopped in time.
platform::Task<bool> waitWhile(platform::Executor* executor, std::function<bool()> pending) {
    const auto deadline = executor->now() + towerDeadline;
    while (pending()) {
        if (executor->now() >= deadline) {
            co_return false;
        }
        co_await probePause(*executor, towerPoll);
    }
    co_return true;
}

// Opens the tower on the item's view and waits for its entries.
platform::Task<void> openTowerOn(std::shared_ptr<BarController> bar, std::string identity,
                                 platform::Executor* executor) {
    if (!driving::openTower(*bar, identity)) {
        co_return;
    }
    const std::weak_ptr<BarController> weak = bar;
    const std::function<bool()> empty = [weak] {
        const auto held = weak.lock();
        const auto tower = held ? inspection::tower(*held) : std::nullopt;
        return !tower || tower->entries.empty();
    };
    (void)co_await waitWhile(executor, empty);
}

platform::Task<void> dismissTower(std::shared_ptr<BarController> bar,
                                  platform::Executor* executor) {
    driving::dismissTower(*bar);
    co_await probePause(*executor, towerCloseWait);
}

platform::Task<void> writeSettingText(std::shared_ptr<BarController> bar, std::string extensionID,
                                      std::string key, std::string text) {
    // The tower's own timing, as the fixture's configuration holds it: the settings window's live
    // apply of a tower setting closes the open tower the legs go on to measure.
    (void)driving::seedSettingUnapplied(*bar, extensionID, key,
                                        SettingsValue::text(std::move(text)));
    co_return;
}

platform::Task<void> writeBoolean(std::shared_ptr<BarController> bar, std::string extensionID,
                                  std::string key, bool value) {
    (void)driving::seedSettingUnapplied(*bar, extensionID, key, SettingsValue::boolean(value));
    co_return;
}

// The entries the item's "expandable" answers; -1 when the item is missing, the invocation fails
// or answers nothing.
platform::Task<std::int64_t> revealedCount(std::optional<SourceItem> item) {
    if (!item) {
        co_return -1;
    }
    const auto capabilities = item->capabilities;
    try {
        const auto entries =
            co_await capabilities.invoke<std::vector<SourceItem>>(CapabilityKeys::expandable);
        if (!entries) {
            co_return -1;
        }
        co_return static_cast<std::int64_t>(entries->size());
    } catch (const platform::CancellationError&) {
        throw;
    } catch (const std::exception&) {
        co_return -1;
    }
}

bool offers(const std::optional<SourceItem>& item, std::string_view key) {
    return item && item->capabilities.keys().count(std::string(key)) != 0;
}

platform::Task<void> driveFolderHold(ProbeRun probe) {
    ProbeReport report(probe.output);
    auto* executor = probe.executor;
    printDisplayAsleepPreflight(report);

    const auto evidence =
        probeEvidenceFolder(probe.launch, folderHoldDirVariable, "vorlane-folder-hold");
    if (!evidence.folder) {
        report.finishUnmeasured(folderHoldTag, evidence.missingReason());
        co_return;
    }
    const fs::path root = *evidence.folder;
    // Every entry the run removes must lie inside the fixture root, component by component,
    // before anything is removed.
    const auto entries = folderHoldFixtureEntries();
    for (const auto& name : entries) {
        if (!fixturePathsInside(root, {root / name})) {
            report.failEarly(folderHoldTag, "a fixture entry lies outside the evidence folder");
            co_return;
        }
    }
    for (const auto& name : entries) {
        std::error_code ignored;
        fs::remove_all(root / name, ignored);
    }
    buildHeldFolder(root);
    {
        std::error_code ignored;
        fs::create_directories(root / emptyName, ignored);
    }

    const auto windows = fileItemFixtureWindows(folderHoldProbeNumber, 2);
    const auto windowService = probeWindowsOf(windows);
    const auto spaces = probeSpaceOf("probe.space", windows);
    const auto controller = co_await makeProbeBarController(windowService, spaces, false);
    if (!controller) {
        report.failEarly(folderHoldTag, "the stage could not build a fixture bar",
                         probe.output.restoreStores);
        co_return;
    }
    const auto stop = probeBarStopper(controller);
    auto& bar = *controller;
    const auto finishNow = [&] {
        report.finishStoppingController(folderHoldTag, report.passed(),
                                        fileItemVerdictSummary(report, false), stop);
    };
    const std::string towerID = builtin::hoverTower;
    const std::string graceKey = "grace-ms";
    const std::string graceValue = "500";
    co_await writeSettingText(controller, towerID, graceKey, graceValue);

    const auto viewA = barItemView(bar, "probe.drag.a");
    const auto viewB = barItemView(bar, "probe.drag.b");
    if (missingFixtureItemView(bar, windows) || !viewA || !viewB) {
        report.criterion("setup", false,
                         "the fixture bar rendered no item for one of the fixture windows");
        finishNow();
        co_return;
    }
    const std::string sourceID = builtin::folderSource;
    if (!hasMembershipSource(bar, sourceID)) {
        report.criterion("wired", false,
                         "no folder source registered under BarController.folderSourceID");
        finishNow();
        co_return;
    }
    const bool vertical = inspection::barEdge(bar).orientation == Orientation::vertical;
    const auto dropPoint = pointBetweenItems(viewA->frame, viewB->frame, vertical);

    // The drop, the pin and its placement.
    const std::string heldPath = (root / heldName).string();
    const ItemIdentity held = FolderSource::identity(heldPath);
    const std::string heldURL = FileUrl::fromPath(heldPath);
    const auto drop = co_await dropFileBetweenItems(controller, heldURL, dropPoint, executor);
    const auto pins = globalPins(bar, sourceID);
    const bool pinned = std::find(pins.added.begin(), pins.added.end(), held) != pins.added.end();
    report.criterion("br1-pin", drop.dropTaken && pinned,
                     std::string("dropTaken=") + (drop.dropTaken ? "true" : "false") +
                         " pinned=" + identityList(pins.added));
    const auto placement = globalPlacement(bar, sourceID, held);
    report.criterion("br1-ordinal", isPinnedPlacement(placement),
                     "the pin also wrote a placement override at the drop's own ordinal: " +
                         placementText(placement));
    co_await refreshAndSettle(controller, executor);
    report.criterion("br1-renders", barItemView(bar, held.token).has_value(),
                     "the held folder renders as a bar item");
    writeProbeEvidenceImage(report, &bar, root, "br1-held-between-a-and-b");

    // Where the hold is kept.
    const auto stored = co_await awaitStoredHold(controller, executor, sourceID, held, heldPath);
    report.criterion("state-not-config", stored.passes(), stored.detail("folder:"));

    // The reveal.
    const auto heldItem = co_await resolvedBarItem(controller, held);
    report.criterion("expandable-vended", offers(heldItem, CapabilityKeys::expandable),
                     "the pinned folder vends expandable while reveal-on-hover is on (the "
                     "default)");
    const auto heldView = barItemView(bar, held.token);
    if (!heldView) {
        report.criterion("tower-setup", false,
                         "no box view for the held folder to open a tower on");
        finishNow();
        co_return;
    }
    co_await openTowerOn(controller, heldView->identity, executor);
    const auto titles = towerEntryTitles(bar);
    report.criterion("frame2-reveals-entries",
                     folderHoldPanelVisible(bar) && titles.count("top.txt") != 0 &&
                         titles.count("Nested") != 0,
                     "tower open, rendered children=" + textSetList(titles));
    report.criterion("br2-no-window", windowService->raised.empty(),
                     "raise() was never called by resting on the folder");
    writeProbeEvidencePicture(report, root, "frame2-folder-contents-open",
                              inspection::towerPicture(bar));

    // Resting on the nested folder opens its entries beside the first column.
    std::optional<ItemIdentity> nested;
    if (const auto tower = inspection::tower(bar)) {
        for (const auto& [identity, item] : tower->entries) {
            if (entryTitle(item) == "Nested") {
                nested = identity;
                break;
            }
        }
    }
    if (!nested) {
        report.criterion("frame6-setup", false, "no rendered cell for the Nested entry");
        finishNow();
        co_return;
    }
    const std::string swapKey = "swap-dwell-ms";
    const std::string swapValue = "0";
    co_await writeSettingText(controller, towerID, swapKey, swapValue);
    const auto firstColumn = primaryRows(bar);
    driving::openBesideColumn(bar, nested);
    const std::weak_ptr<BarController> weakBar = controller;
    const std::function<bool()> besideClosed = [weakBar] {
        const auto held = weakBar.lock();
        const auto tower = held ? inspection::tower(*held) : std::nullopt;
        return !tower || !tower->besideAnchor;
    };
    const bool besideOpened = co_await waitWhile(executor, besideClosed);
    const auto beside = besideRows(bar);
    const bool reachesNested =
        std::any_of(beside.begin(), beside.end(), [](const ItemIdentity& identity) {
            return identity.token.ends_with("nested.txt");
        });
    report.criterion("frame6-reaches-nested-contents-beside", besideOpened && reachesNested,
                     "resting on Nested opened a column holding " + identityList(beside));
    const auto firstColumnNow = primaryRows(bar);
    report.criterion("frame6-keeps-the-first-contents", firstColumnNow == firstColumn,
                     "the entries rested from are still drawn: " + identityList(firstColumn));
    report.criterion("frame6-no-window-either", windowService->raised.empty(),
                     "raise() was still never called");
    writeProbeEvidencePicture(report, root, "frame6-nested-folder-contents",
                              inspection::towerPicture(bar));
    co_await dismissTower(controller, executor);

    // An empty folder opens one placeholder that nothing can be done with.
    const ItemIdentity empty = FolderSource::identity((root / emptyName).string());
    (void)co_await keepFileByDrop(controller, (root / emptyName).string(), executor);
    co_await refreshAndSettle(controller, executor);
    const auto emptyView = barItemView(bar, empty.token);
    if (!emptyView) {
        report.criterion("frame7-setup", false, "no box view for the empty folder");
        finishNow();
        co_return;
    }
    co_await openTowerOn(controller, emptyView->identity, executor);
    std::size_t entryCount = 0;
    bool choosable = false;
    if (const auto tower = inspection::tower(bar)) {
        entryCount = tower->entries.size();
        for (const auto& [identity, item] : tower->entries) {
            choosable = choosable || !item.capabilities.keys().empty();
        }
    }
    report.criterion(
        "frame7-empty-says-empty", folderHoldPanelVisible(bar) && entryCount == 1 && !choosable,
        "an empty folder opens with exactly one non-choosable placeholder, count=" +
            std::to_string(entryCount) + " choosable=" + (choosable ? "true" : "false"));
    writeProbeEvidencePicture(report, root, "frame7-empty-folder", inspection::towerPicture(bar));
    co_await dismissTower(controller, executor);

    // A large folder reveals at most the bound.
    const fs::path many = root / manyName;
    {
        std::error_code ignored;
        fs::create_directories(many, ignored);
    }
    for (std::size_t index = 0; index < manyFolderFileCount; ++index) {
        writeText(many / ("file-" + std::to_string(index) + ".txt"), "x\n");
    }
    const ItemIdentity manyIdentity = FolderSource::identity(many.string());
    (void)co_await keepFileByDrop(controller, many.string(), executor);
    co_await refreshAndSettle(controller, executor);
    const auto manyItem = co_await resolvedBarItem(controller, manyIdentity);
    const auto count = co_await revealedCount(manyItem);
    report.criterion("br-bounded-count", count == defaultFolderBound,
                     "a folder with " + std::to_string(manyFolderFileCount) + " entries reveals " +
                         std::to_string(count) + ", the default bound");

    // A held folder whose directory is gone.
    {
        std::error_code ignored;
        fs::remove_all(root / heldName, ignored);
    }
    co_await refreshAndSettle(controller, executor);
    const auto gone = co_await resolvedBarItem(controller, held);
    const auto goneTitle = iconTitle(gone);
    const TextSet goneKeys = gone ? gone->capabilities.keys() : TextSet{};
    report.criterion(
        "br6-missing",
        gone && goneTitle && goneTitle->find("missing") != std::string::npos && goneKeys.empty(),
        "title=" + goneTitle.value_or("nil") + " capabilities=" + textSetList(goneKeys));
    buildHeldFolder(root);
    co_await refreshAndSettle(controller, executor);

    // The reveal switched off leaves the folder openable but no longer expandable.
    const std::string foldersID = builtin::folders;
    const std::string revealKey = "revealOnHover";
    co_await writeBoolean(controller, foldersID, revealKey, false);
    co_await refreshAndSettle(controller, executor);
    const auto revealOff = co_await resolvedBarItem(controller, held);
    const bool expandableOff = !revealOff || offers(revealOff, CapabilityKeys::expandable);
    const bool activateOff = offers(revealOff, CapabilityKeys::activate);
    report.criterion("br-reveal-toggle", revealOff && activateOff && !expandableOff,
                     std::string("off: expandable vended=") + (expandableOff ? "true" : "false") +
                         ", activate still vended=" + (activateOff ? "true" : "false"));
    co_await writeBoolean(controller, foldersID, revealKey, true);
    co_await refreshAndSettle(controller, executor);

    // The folder source switched off and on.
    const auto toggled =
        co_await toggleHeldFeature(controller, executor, foldersID, sourceID, held);
    report.criterion("configurable", toggled.leavesAndReturns(),
                     std::string("hiddenWhenOff=") + (toggled.hiddenWhenOff ? "true" : "false") +
                         " shownAgainWhenOn=" + (toggled.shownAgainWhenOn ? "true" : "false"));

    finishNow();
}

} // namespace

std::vector<std::string> folderHoldFixtureEntries() {
    return {std::string(heldName), std::string(emptyName), std::string(manyName)};
}

void runFolderHoldProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &driveFolderHold, probe).detach();
}

} // namespace vorlane::probes
