// The recent documents behaviour probe.
#include "Probes/ApplicationVerbs/RecentDocumentsBehaviorProbe.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/Files/RecentItemsStores.h"
#include "Hosting/Interaction/RecentDocumentsMenu.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Platform/Crypto/Uuid.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Text/UnicodeText.h"
#include "Probes/ApplicationVerbs/MenuRowTitles.h"
#include "Probes/Kit/DisposableWindowSpawner.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeRun.h"
#include "Probes/Kit/SharedProbeRoutines.h"
#include "Probes/Menus/ItemMenuRowChecks.h"
#include "Probes/Seam/BarLife.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/SettingsWriting.h"
#include "Probes/Seam/StoreDriving.h"
#include "Sources/Files/FileUrl.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <system_error>

namespace vorlane::probes {

namespace {

constexpr std::string_view recentDocumentsTag = "RECENT-DOCS-BEHAVIOR";
constexpr auto recentDocumentsSettleWait = std::chrono::milliseconds(400);
constexpr auto openDeadline = std::chrono::milliseconds(8000);
constexpr auto openPoll = std::chrono::milliseconds(300);
// How long the editor the probe opened has to quit after it was asked to.
constexpr auto recentDocumentsQuitDeadline = std::chrono::milliseconds(5000);
constexpr auto recentDocumentsQuitPoll = std::chrono::milliseconds(100);
constexpr std::string_view doesNotExist = "app.vorlane.probe.809.doesnotexist";
constexpr std::string_view fixtureText = "vorlane #809 probe fixture";

// "every driven criterion held; unmeasured: " and the unmeasured names, or the failures.
std::string recentDocumentsVerdictDetail(const ProbeReport& report) {
    if (!report.passed()) {
        return report.verdictDetail();
    }
    std::string names;
    for (const auto& name : report.unmeasuredCriteria()) {
        names += (names.empty() ? "" : ", ") + name;
    }
    return "every driven criterion held; unmeasured: " + names;
}

// A menu holding the baseline row and the block the bar appends for the application.
platform::Task<std::vector<inspection::MenuRowReading>>
probeMenu(std::shared_ptr<BarController> bar, std::optional<std::string> bundleID) {
    inspection::ItemMenuBlocks blocks;
    blocks.leadingRows = {std::string(recentDocumentsBaselineTitle)};
    blocks.bundleID = std::move(bundleID);
    blocks.recentDocuments = true;
    co_return co_await inspection::itemMenuWithBlocks(*bar, std::move(blocks));
}

bool fileExists(const std::string& url) {
    const auto path = FileUrl::path(url);
    std::error_code error;
    return path && std::filesystem::exists(*path, error);
}

bool recordsDocument(const std::string& path) {
    for (const auto& url :
         LiveRecentDocumentsStore::recentDocumentURLs(std::string(recentDocumentsEditorID))) {
        if (FileUrl::path(url) == path) {
            return true;
        }
    }
    return false;
}

std::vector<std::int32_t> editorPIDs(const platform::Workspace& workspace) {
    std::vector<std::int32_t> pids;
    for (const auto& application : workspace.runningApplications()) {
        if (application.bundleID == recentDocumentsEditorID) {
            pids.push_back(application.pid);
        }
    }
    return pids;
}

platform::Task<void> driveRecentDocuments(ProbeRun probe) {
    platform::assertMainThread("RecentDocumentsBehaviorProbe.run");
    ProbeReport report(probe.output);
    const std::string editor(recentDocumentsEditorID);
    const auto evidence = probeEvidenceFolder(probe.launch, recentDocumentsBehaviorEvidenceVariable,
                                              "vorlane-recent-docs");

    auto stage = ProbeBarStage::program();
    auto base = stage.barBase();
    if (!base) {
        report.failEarly(recentDocumentsTag, "the fixture bar could not be built");
        co_return;
    }
    const auto documents = base->inputs.input ? base->inputs.input->documents : nullptr;
    auto screen = primaryScreenMetrics(stage.screens.get());
    if (!probeAllowsOnscreen(probe.launch)) {
        screen = offscreenProbeMetrics(screen);
    }
    auto spaces = emptyProbeSpace("probe.space.recent-documents");
    const auto bar = initForDragProbeServices(
        std::move(*base), screen, std::make_shared<DragProbeWindowService>(), spaces,
        std::make_shared<DragProbeAppService>(), [] {}, [] {});
    if (!bar) {
        report.failEarly(recentDocumentsTag, "the fixture bar could not be built");
        co_return;
    }
    driving::startBar(*bar);
    co_await probePause(*probe.executor, recentDocumentsSettleWait);
    if (!inspection::dragSession(*bar)) {
        report.failEarly(recentDocumentsTag, "the fixture bar has no input router",
                         probeBarStopper(bar));
        co_return;
    }
    const std::string owner = builtin::host;
    const std::string key(RecentDocumentsVisibility::configKey);
    // The default is judged on what ships, whatever the configuration copied for the launch
    // says of the block.
    co_await driving::forgetStoredSetting(*bar, owner, key);
    co_await probePause(*probe.executor, recentDocumentsSettleWait);

    // What the editor's recents hold, read as the block reads them: without a document, or
    // without one gone from disk, the block's rows cannot be judged.
    const auto staged = LiveRecentDocumentsStore::recentDocumentURLs(editor);
    const bool stagedMissing = std::any_of(staged.begin(), staged.end(),
                                           [](const std::string& url) { return !fileExists(url); });
    const auto menuA = co_await probeMenu(bar, editor);
    const auto rowsA = recentDocumentsRowTitles(menuA);
    const auto rows = rowsA.value_or(std::vector<std::string>{});
    const auto missing = firstMissingRow(rows);
    constexpr std::string_view shipsOn =
        "ships-on-by-default-and-draws-a-real-applications-own-recents";
    constexpr std::string_view keepsRow = "a-document-no-longer-on-disk-keeps-its-row-and-says-so";
    constexpr std::string_view disabledRow = "a-missing-documents-row-is-disabled";
    if (staged.empty() || !stagedMissing) {
        const std::string reason =
            staged.empty() ? "the fixture editor's recents hold no document, so no block can be "
                             "judged; rows=" +
                                 quotedTitleList(rows)
                           : "none of the fixture editor's recent documents is gone from disk; "
                             "rows=" +
                                 quotedTitleList(rows);
        report.unmeasured(shipsOn, reason);
        report.unmeasured(keepsRow, reason);
        report.unmeasured(disabledRow, reason);
    } else {
        report.criterion(shipsOn, rowsA && !rowsA->empty(), "rows=" + quotedTitleList(rows));
        report.criterion(keepsRow, missing.has_value(), "rows=" + quotedTitleList(rows));
        report.criterion(disabledRow, missing && recentDocumentsRowIsDisabled(menuA, *missing),
                         "missingRow=" + missing.value_or("nil"));
    }

    driving::writeSetting(*bar, owner, key, "false");
    co_await probePause(*probe.executor, recentDocumentsSettleWait);
    const auto menuB = co_await probeMenu(bar, editor);
    constexpr std::string_view turnsOff = "turning-it-off-removes-the-whole-block";
    const std::string titlesB = "titles=" + quotedTitleList(menuRowTitles(menuB));
    if (rowsA) {
        report.criterion(turnsOff, !recentDocumentsRowTitles(menuB).has_value(), titlesB);
    } else {
        // Without a block while shown, a menu without one says nothing of the switch.
        report.unmeasured(turnsOff, "no block was drawn while it was shown; " + titlesB);
    }

    driving::writeSetting(*bar, owner, key, "true");
    co_await probePause(*probe.executor, recentDocumentsSettleWait);
    const auto menuC = co_await probeMenu(bar, std::string(doesNotExist));
    const auto titlesC = menuRowTitles(menuC);
    report.criterion("an-unreadable-source-offers-no-rows-and-nothing-else-degrades",
                     !recentDocumentsRowTitles(menuC).has_value() &&
                         titlesC ==
                             std::vector<std::string>{std::string(recentDocumentsBaselineTitle)},
                     "titles=" + quotedTitleList(titlesC));
    const auto menuD = co_await probeMenu(bar, std::nullopt);
    report.criterion("a-non-application-item-draws-no-block",
                     !recentDocumentsRowTitles(menuD).has_value(),
                     "titles=" + quotedTitleList(menuRowTitles(menuD)));

    constexpr std::string_view storage =
        "nothing-this-feature-stores-names-a-document-or-an-application";
    const auto bytes = ConfigStore::read(ConfigStore::url());
    const std::string config = bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    if (!bytes || !platform::isWellFormedUtf8(config)) {
        report.criterion(storage, false,
                         "the redirected configuration file could not be read back as text");
    } else {
        report.criterion(storage, configurationNamesNoDocument(config, rows, editor),
                         "bytes=" + std::to_string(bytes->size()));
    }

    constexpr std::string_view opens = "choosing-a-row-opens-it-in-that-application";
    const auto stop = probeBarStopper(bar);
    const auto finish = [&] {
        report.finishStoppingControllerOnly(recentDocumentsTag, report.passed(),
                                            recentDocumentsVerdictDetail(report), stop);
    };
    const auto workspace = probe.desktop.workspace;
    if (!workspace || !documents) {
        report.unmeasured(opens, "this desktop cannot tell which applications run or open "
                                 "documents in them");
        finish();
        co_return;
    }
    if (!editorPIDs(*workspace).empty()) {
        report.unmeasured(opens, "Fixture Editor is already running; the person's own session is "
                                 "never a drop target");
        finish();
        co_return;
    }
    if (!(co_await documents->applicationURL(editor))) {
        report.unmeasured(opens, "Fixture Editor is not installed on this desktop, so no row can "
                                 "be opened in it");
        finish();
        co_return;
    }
    if (!evidence.folder) {
        report.criterion(opens, false,
                         "the evidence folder for the fixture could not be made: " +
                             evidence.refusal);
        finish();
        co_return;
    }
    const auto fixture =
        *evidence.folder / ("vorlane-recent-docs-open-" + platform::makeUuidString() + ".txt");
    try {
        platform::writeFileAtomically(fixture, fixtureText);
    } catch (const std::exception&) {
        // The poll below then never sees it, and the criterion says so.
    }
    const bool opened =
        co_await RecentDocumentOpener::open(documents, FileUrl::fromPath(fixture.string()), editor);
    const auto deadline = probe.executor->now() + openDeadline;
    bool seen = false;
    while (probe.executor->now() < deadline) {
        if (recordsDocument(fixture.string())) {
            seen = true;
            break;
        }
        co_await probePause(*probe.executor, openPoll);
    }
    report.criterion(opens, opened && seen,
                     std::string("opened=") + truthText(opened) +
                         " fixtureURL=" + fixture.string());

    // Only the instances this probe started: none ran before the opener. Each is signalled only
    // while its identifier still names the process that started then.
    const auto launched = editorPIDs(*workspace);
    std::vector<DisposableInstance> started;
    for (const auto pid : launched) {
        started.push_back(DisposableInstance{pid, std::string(recentDocumentsEditorID),
                                             workspace->processStartTime(pid)});
    }
    if (!started.empty() && stillRunsAsLaunched(*workspace, started.front())) {
        (void)workspace->terminate(started.front().pid);
    }
    const auto quitBy = probe.executor->now() + recentDocumentsQuitDeadline;
    while (!editorPIDs(*workspace).empty() && probe.executor->now() < quitBy) {
        co_await probePause(*probe.executor, recentDocumentsQuitPoll);
    }
    stop();
    report.finishTerminatingProcesses(
        recentDocumentsTag, report.passed(), recentDocumentsVerdictDetail(report), launched,
        [workspace, started](std::int32_t pid) {
            const auto instance =
                std::find_if(started.begin(), started.end(),
                             [pid](const DisposableInstance& one) { return one.pid == pid; });
            return instance != started.end() && stillRunsAsLaunched(*workspace, *instance);
        });
}

} // namespace

namespace {

// The menu's first top-level row with the block's title, or null.
const inspection::MenuRowReading* blockRow(const std::vector<inspection::MenuRowReading>& menu) {
    const auto found = std::find_if(menu.begin(), menu.end(), [](const auto& row) {
        return row.title == RecentDocumentsMenu::title;
    });
    return found == menu.end() || !found->hasSubmenu ? nullptr : &*found;
}

} // namespace

std::optional<std::vector<std::string>>
recentDocumentsRowTitles(const std::vector<inspection::MenuRowReading>& menu) {
    const auto* item = blockRow(menu);
    if (item == nullptr) {
        return std::nullopt;
    }
    std::vector<std::string> titles;
    for (const auto& row : item->submenu) {
        titles.push_back(row.title);
    }
    return titles;
}

std::optional<std::string> firstMissingRow(const std::vector<std::string>& rows) {
    const auto found = std::find_if(rows.begin(), rows.end(), [](const std::string& title) {
        return title.ends_with(RecentDocumentsMenu::missingSuffix);
    });
    if (found == rows.end()) {
        return std::nullopt;
    }
    return *found;
}

bool recentDocumentsRowIsDisabled(const std::vector<inspection::MenuRowReading>& menu,
                                  const std::string& title) {
    const auto* item = blockRow(menu);
    if (item == nullptr) {
        return false;
    }
    const auto row = std::find_if(item->submenu.begin(), item->submenu.end(),
                                  [&title](const auto& one) { return one.title == title; });
    return row != item->submenu.end() && !row->enabled;
}

bool configurationNamesNoDocument(std::string_view text, const std::vector<std::string>& rows,
                                  std::string_view applicationID) {
    if (!applicationID.empty() && text.find(applicationID) != std::string_view::npos) {
        return false;
    }
    return std::none_of(rows.begin(), rows.end(), [&](const std::string& row) {
        return !row.empty() && text.find(row) != std::string_view::npos;
    });
}

void runRecentDocumentsBehaviorProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &driveRecentDocuments, probe).detach();
}

} // namespace vorlane::probes
