// The file item verbs probe.
#include "Probes/FileItems/FileItemVerbsProbe.h"

#include "Probes/FileItems/FileItemProbeKit.h"
#include "Probes/Kit/ProbeReport.h"

#include "Engine/Configuration/ItemPreferenceStore.h"
#include "Engine/Extensions/Identity.h"
#include "Engine/Model/CapabilityKeys.h"
#include "Engine/Model/ItemFacts.h"
#include "Engine/Resolution/MembershipReader.h"
#include "Hosting/Files/LiveFileProbe.h"
#include "Hosting/Files/SystemTrashSoundPlayer.h"
#include "Hosting/Interaction/DocumentWorkspace.h"
#include "Hosting/Interaction/ItemMenuRowVisibility.h"
#include "Platform/Scheduling/Cancellation.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Scheduling/WorkerPool.h"
#include "Platform/UI/Menus.h"
#include "Platform/UI/OpenPanels.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeRun.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarLife.h"
#include "Probes/Seam/BarReadings.h"
#include "Sources/Common/IdentityGrammar.h"
#include "Sources/Common/SourceItemList.h"
#include "Sources/Files/DocumentSource.h"
#include "Sources/Files/FileUrl.h"
#include "Sources/Files/FolderSource.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <system_error>

namespace vorlane::probes {

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;

constexpr platform::Duration menuSettle = 400ms;
constexpr std::string_view escapedLine = "a fixture path escaped the scratch directory";
constexpr std::string_view revealRowTitle = "Reveal in Files";
constexpr std::string_view openWithRowTitle = "Open With\u2026";
constexpr std::string_view moveToTrashRowTitle = "Move to Trash";

// One override, answered for every question: the fixture's held identities.
class ProbeMembershipReader968 final : public MembershipReader {
public:
    explicit ProbeMembershipReader968(MembershipOverride held) : held_(std::move(held)) {}
    MembershipOverride current() const override { return held_; }

private:
    MembershipOverride held_;
};

std::shared_ptr<MembershipReader> holding(std::vector<ItemIdentity> added) {
    MembershipOverride held;
    held.added = std::move(added);
    return std::make_shared<ProbeMembershipReader968>(std::move(held));
}

// Writes the bytes as the whole file; a failure surfaces through the criteria.
void writeFixtureFile(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Everything below the root as the file system resolves it; the lexical form where it cannot.
fs::path resolved(const fs::path& path) {
    std::error_code error;
    auto canonical = fs::weakly_canonical(path, error);
    return error ? path.lexically_normal() : canonical;
}

const SourceItem* firstWithIdentity(const std::vector<SourceItem>& items,
                                    const ItemIdentity& identity) {
    const auto found = std::find_if(items.begin(), items.end(), [&](const SourceItem& item) {
        return item.identity.token == identity.token;
    });
    return found == items.end() ? nullptr : &*found;
}

ItemFacts fileVerbsFactsOf(const SourceItem& item, TextSet keys) {
    ItemFacts facts;
    facts.id = item.id;
    facts.identity = item.identity;
    facts.section = item.placement.section;
    facts.capabilityKeys = std::move(keys);
    facts.traits = item.traits;
    return facts;
}

// The titles of the item's menu as a right click builds it, dividers left out.
std::vector<std::string> itemMenuTitles(const BarController& bar, const ItemFacts& facts) {
    platform::assertMainThread("FileItemVerbsProbe.itemMenuTitles");
    std::vector<std::string> titles;
    for (const auto& row : inspection::itemMenu(bar, facts)) {
        if (row.kind != platform::MenuItem::Kind::separator) {
            titles.push_back(row.title);
        }
    }
    return titles;
}

// The file manager and the application launcher the bar's file verbs reach: each shown or
// opened file is recorded, and nothing reaches the desktop.
class RecordingFileWorkspace final : public DocumentWorkspace {
public:
    platform::Task<std::optional<std::string>> applicationURL(std::string) override {
        co_return std::nullopt;
    }
    platform::Task<bool> open(std::string documentURL, std::string) override {
        platform::assertMainThread("FileItemVerbsProbe.open");
        opened.push_back(std::move(documentURL));
        co_return true;
    }
    void reveal(std::string fileURL) override {
        platform::assertMainThread("FileItemVerbsProbe.reveal");
        revealed.push_back(std::move(fileURL));
    }

    std::vector<std::string> revealed;
    std::vector<std::string> opened;
};

// The picker "Open With…" asks for an application: the person picks one at once, and no panel
// is shown.
class ChosenApplicationPanel final : public platform::OpenPanelPresenter {
public:
    std::optional<std::string> runModal(const platform::OpenPanelRequest&) override {
        return std::string("/usr/share/applications/probe-968-editor.desktop");
    }
};

bool fileExists(const fs::path& path) {
    std::error_code error;
    return fs::exists(path, error);
}

platform::Task<void> driveFileVerbs(ProbeRun probe, FileItemVerbsStage stage) {
    ProbeReport report(probe.output);
    auto& executor = *probe.executor;
    const std::string tag(fileItemVerbsTag);
    std::vector<std::string> unmeasured;

    const auto evidence =
        probeEvidenceFolder(probe.launch, fileItemVerbsDirVariable, fileItemVerbsFolderName);
    if (!evidence.folder) {
        report.finishUnmeasured(tag, evidence.refusal);
        co_return;
    }
    fs::path root = evidence.folder->lexically_normal();
    if (!root.has_filename() && root.has_relative_path()) {
        root = root.parent_path();
    }
    const auto fixture = FileItemVerbsFixture::under(root);
    // Before anything is removed: the root doubles as the fixture root, so an entry of the
    // probe's own name that leads elsewhere must end the run before it is touched.
    if (!fixturePathsStayInside(root, fixture.allPaths())) {
        report.failEarly(tag, escapedLine);
        co_return;
    }
    const auto rebuilt = fixture.rebuiltEntries();
    for (const auto& entry : rebuilt) {
        std::error_code ignored;
        fs::remove_all(entry, ignored);
    }
    {
        std::error_code ignored;
        fs::create_directories(root, ignored);
        writeFixtureFile(fixture.held, "held document fixture\n");
        fs::create_directory(fixture.folder, ignored);
        writeFixtureFile(fixture.entry, "listed entry fixture\n");
        fs::create_directory(fixture.trash, ignored);
    }
    // And once built: a removal that failed may have left a link the writes went through.
    if (!fixturePathsStayInside(root, fixture.allPaths())) {
        report.failEarly(tag, escapedLine);
        co_return;
    }

    auto base = stage.bar.barBase();
    if (!base || !base->services.documents || !base->services.folders) {
        report.failEarly(tag, "the fixture sources emitted no item");
        co_return;
    }
    const auto files = std::make_shared<LiveFileProbe>();
    const auto heldIdentity = DocumentSource::identity(fixture.held.string());
    const auto goneIdentity = DocumentSource::identity(fixture.gone.string());
    const auto folderIdentity = FolderSource::identity(fixture.folder.string());
    const auto entryIdentity = DocumentSource::identity(fixture.entry.string());
    const auto documents = DocumentSource::create(
        "probe.968.document", base->services.documents, holding({heldIdentity, goneIdentity}),
        [] { return true; }, files);
    FolderSource::Settings settings;
    settings.isEnabled = [] { return true; };
    settings.isRevealOnHoverEnabled = [] { return true; };
    settings.boundedCount = [] { return std::int64_t{15}; };
    settings.defaultSortKey = [] { return FolderSortKey::name; };
    settings.defaultSortDirection = [] { return FolderSortDirection::ascending; };
    settings.defaultPresentation = [] { return FolderPresentation::list; };
    const auto folders =
        FolderSource::create("probe.968.folder", base->services.folders, holding({folderIdentity}),
                             std::make_shared<ItemPreferenceStore>(), std::move(settings), files);

    std::vector<OrderedItem> documentOrder;
    const auto documentItems = co_await documents->items(documentOrder);
    std::vector<OrderedItem> folderOrder;
    const auto folderItems = co_await folders->items(folderOrder);
    const SourceItem* heldFound = firstWithIdentity(documentItems, heldIdentity);
    const SourceItem* goneFound = firstWithIdentity(documentItems, goneIdentity);
    if (!heldFound || !goneFound || folderItems.empty()) {
        report.failEarly(tag, "the fixture sources emitted no item");
        co_return;
    }
    const SourceItem heldItem = *heldFound;
    const SourceItem goneItem = *goneFound;
    const SourceItem folderItem = folderItems.front();

    std::optional<std::vector<SourceItem>> listed;
    try {
        listed = co_await folderItem.capabilities.invoke<std::vector<SourceItem>>(
            CapabilityKeys::expandable);
    } catch (const platform::CancellationError&) {
        throw;
    } catch (const std::exception&) {
        listed.reset();
    }
    const SourceItem* entryFound = listed ? firstWithIdentity(*listed, entryIdentity) : nullptr;
    if (!entryFound) {
        report.failEarly(tag, "the fixture folder listed no entry");
        co_return;
    }
    const SourceItem entryItem = *entryFound;

    // Which items offer which verbs.
    const std::vector<std::pair<std::string, const SourceItem*>> offering{
        {"held-document", &heldItem}, {"held-folder", &folderItem}, {"listed-entry", &entryItem}};
    for (const auto& [label, item] : offering) {
        const auto& keys = item->capabilities.keys();
        report.criterion(label + "-offers-reveal", textSetContains(keys, FileItemVerbs::reveal));
        report.criterion(label + "-offers-open-with",
                         textSetContains(keys, FileItemVerbs::openWith));
        report.criterion(label + "-offers-move-to-trash",
                         textSetContains(keys, FileItemVerbs::trash));
    }
    report.criterion("held-document-and-listed-entry-share-the-same-verb-set",
                     fileVerbsAmong(heldItem.capabilities.keys()) ==
                         fileVerbsAmong(entryItem.capabilities.keys()),
                     "criterion 5");
    report.criterion("a-missing-document-offers-no-file-verb",
                     fileVerbsAmong(goneItem.capabilities.keys()).empty(), "criterion 2");

    // The verbs reach the host's handlers: the bar's own verb router runs them over the
    // fixture's trash, file manager and application picker, given before the bar is built.
    writeFixtureFile(fixture.trashMe, "fixture to move\n");
    LiveTrashService::Setup trashSetup;
    trashSetup.homeTrash = fixture.trash.string();
    trashSetup.volumeTrashFolders = [] { return std::vector<std::string>{}; };
    trashSetup.trashFile = [trash = fixture.trash](const std::string& path) {
        return moveIntoScratchTrash(path, trash);
    };
    base->services.trash = LiveTrashService::create(*stage.trashWorker, executor, *stage.opener,
                                                    *stage.sounds, std::move(trashSetup));
    const auto workspace = std::make_shared<RecordingFileWorkspace>();
    base->services.fileWorkspace = workspace;
    base->services.openPanels = std::make_shared<ChosenApplicationPanel>();

    // The item menu, on a bar that shows no window.
    // The item menu, on a bar that shows no window.
    auto screen = primaryScreenMetrics(stage.bar.screens.get());
    if (!stage.bar.allowsOnscreen) {
        screen = offscreenProbeMetrics(screen);
    }
    const auto bar = initForDragProbeServices(
        std::move(*base), screen, std::make_shared<DragProbeWindowService>(),
        emptyProbeSpace("probe.space.968"), std::make_shared<DragProbeAppService>(), [] {}, [] {});
    if (!bar) {
        report.criterion("setup", false, "no bar could be built for the item menu");
        report.failEarly(tag, fileItemVerbsSummary(report.failures(), unmeasured, root),
                         probe.output.restoreStores);
        co_return;
    }
    const auto stop = probeBarStopper(bar);

    std::string revealVerb(FileItemVerbs::reveal);
    co_await driving::invokeItemVerb(*bar, revealVerb, heldItem.identity);
    report.criterion("reveal-routes-to-the-host-closure-with-the-right-url",
                     routedExactlyTo(workspace->revealed, fixture.held));
    reportProbeCriterionNeedsLiveCheck(report, "reveal-actually-opens-a-finder-window",
                                       "would put a Files window on the developer's screen",
                                       unmeasured);

    std::string openWithVerb(FileItemVerbs::openWith);
    co_await driving::invokeItemVerb(*bar, openWithVerb, folderItem.identity);
    report.criterion("open-with-routes-to-the-host-closure-with-the-right-url",
                     routedExactlyTo(workspace->opened, fixture.folder));
    reportProbeCriterionNeedsLiveCheck(
        report, "open-with-actually-presents-the-picker-and-launches",
        "would put an app-picker panel on the developer's screen", unmeasured);

    std::string trashVerb(FileItemVerbs::trash);
    const auto trashMeIdentity = DocumentSource::identity(fixture.trashMe.string());
    co_await driving::invokeItemVerb(*bar, trashVerb, trashMeIdentity);
    const bool stillAtOriginalPath = fileExists(fixture.trashMe);
    const bool landedInScratchTrash = fileExists(fixture.trash / fixture.trashMe.filename());
    report.criterion("move-to-trash-actually-moves-the-real-file",
                     landedInScratchTrash && !stillAtOriginalPath,
                     "stillAtOriginalPath=" + truthText(stillAtOriginalPath) +
                         " landedInScratchTrash=" + truthText(landedInScratchTrash));

    driving::startBar(*bar);
    co_await probePause(executor, menuSettle);
    if (!inspection::dragSession(*bar) || !inspection::takesSettingsWrites(*bar)) {
        report.criterion("setup", false, "the item menu's bar has no input router");
        report.finishStoppingController(
            tag, false, fileItemVerbsSummary(report.failures(), unmeasured, root), stop);
        co_return;
    }
    TextSet withoutVerbs = heldItem.capabilities.keys();
    for (const auto& verb : FileItemVerbs::all()) {
        withoutVerbs.erase(verb);
    }
    const auto before = fileVerbsFactsOf(heldItem, withoutVerbs);
    const auto after = fileVerbsFactsOf(heldItem, heldItem.capabilities.keys());
    const auto menuBefore = itemMenuTitles(*bar, before);
    const auto menuAfter = itemMenuTitles(*bar, after);
    const auto removed = titlesMissingFrom(menuBefore, menuAfter);
    report.criterion("every-row-the-menu-carried-before-still-carries-it", removed.empty(),
                     "before=" + quotedTexts(menuBefore) + " after=" + quotedTexts(menuAfter) +
                         " removed=" + quotedTexts(removed));
    const auto added = titlesMissingFrom(menuAfter, menuBefore);
    report.criterion("the-three-new-rows-are-exactly-what-was-added",
                     addedExactlyTheVerbRows(added), "added=" + quotedTexts(added));

    const std::string host = std::string(Identity::extensionNamespace) + ".host";
    const std::string key = ItemMenuRowVisibility::configKey(FileItemVerbs::reveal);
    driving::writeSetting(*bar, host, key, "false");
    co_await probePause(executor, menuSettle);
    const auto withRevealOff = itemMenuTitles(*bar, after);
    report.criterion("turning-the-derived-row-off-yields-no-entry",
                     onlyTheRowLeft(menuAfter, withRevealOff, revealRowTitle),
                     "criterion 3, withRevealOff=" + quotedTexts(withRevealOff));
    driving::writeSetting(*bar, host, key, "true");
    co_await probePause(executor, menuSettle);
    const auto withRevealOn = itemMenuTitles(*bar, after);
    report.criterion("turning-it-back-on-restores-it-in-place", withRevealOn == menuAfter);

    report.finishStoppingController(
        tag, report.passed(), fileItemVerbsSummary(report.failures(), unmeasured, root), stop);
}

} // namespace

FileItemVerbsFixture FileItemVerbsFixture::under(const fs::path& root) {
    FileItemVerbsFixture fixture;
    fixture.root = root;
    fixture.held = root / "held-968.txt";
    fixture.folder = root / "Folder968";
    fixture.entry = fixture.folder / "entry-968.txt";
    fixture.gone = root / "gone-968.txt";
    fixture.trash = root / "Trash968";
    fixture.trashMe = root / "trashme-968.txt";
    return fixture;
}

std::vector<fs::path> FileItemVerbsFixture::rebuiltEntries() const {
    return {held, folder, trash, trashMe};
}

std::vector<fs::path> FileItemVerbsFixture::allPaths() const {
    return {held, folder, entry, gone, trash, trashMe, trash / trashMe.filename()};
}

bool fixturePathsStayInside(const fs::path& root, const std::vector<fs::path>& paths) {
    const fs::path resolvedRoot = resolved(root);
    return std::all_of(paths.begin(), paths.end(), [&](const fs::path& path) {
        std::error_code error;
        const bool isLink = fs::is_symlink(fs::symlink_status(path, error));
        return fixturePathsInside(root, {path}) && !isLink &&
               fixturePathsInside(resolvedRoot, {resolved(path)});
    });
}

bool moveIntoScratchTrash(const std::string& path, const fs::path& trashFolder) {
    const fs::path file(path);
    if (!file.has_filename()) {
        return false;
    }
    std::error_code error;
    fs::rename(file, trashFolder / file.filename(), error);
    return !error;
}

TextSet fileVerbsAmong(const TextSet& keys) {
    TextSet verbs;
    for (const auto& verb : FileItemVerbs::all()) {
        if (keys.contains(verb)) {
            verbs.insert(verb);
        }
    }
    return verbs;
}

bool routedExactlyTo(const std::vector<std::string>& urls, const fs::path& path) {
    if (urls.size() != 1) {
        return false;
    }
    const auto handed = FileUrl::path(urls.front());
    return handed && fs::path(*handed).lexically_normal() == path.lexically_normal();
}

std::vector<std::string> titlesMissingFrom(const std::vector<std::string>& from,
                                           const std::vector<std::string>& in) {
    std::vector<std::string> missing;
    for (const auto& title : from) {
        if (std::find(in.begin(), in.end(), title) == in.end() &&
            std::find(missing.begin(), missing.end(), title) == missing.end()) {
            missing.push_back(title);
        }
    }
    return missing;
}

bool addedExactlyTheVerbRows(const std::vector<std::string>& added) {
    const TextSet expected{std::string(revealRowTitle), std::string(openWithRowTitle),
                           std::string(moveToTrashRowTitle)};
    return TextSet(added.begin(), added.end()) == expected && added.size() == expected.size();
}

bool onlyTheRowLeft(const std::vector<std::string>& shown, const std::vector<std::string>& off,
                    std::string_view title) {
    std::vector<std::string> expected;
    std::copy_if(shown.begin(), shown.end(), std::back_inserter(expected),
                 [title](const std::string& row) { return row != title; });
    return off == expected;
}

std::string fileItemVerbsSummary(const std::vector<std::string>& failed,
                                 const std::vector<std::string>& unmeasured, const fs::path& root) {
    return "failed=" + quotedTexts(failed) + " unmeasured=" + quotedTexts(unmeasured) +
           " fixtureRoot=" + root.string();
}

void reportProbeCriterionNeedsLiveCheck(ProbeReport& report, std::string_view criterion,
                                        std::string_view reason,
                                        std::vector<std::string>& unmeasured) {
    report.fact("PROBE " + std::string(criterion) + ": SKIP needs:live-check (" +
                std::string(reason) + ")");
    unmeasured.emplace_back(criterion);
}

FileItemVerbsStage FileItemVerbsStage::program() {
    FileItemVerbsStage stage;
    stage.bar = ProbeBarStage::program();
    stage.trashWorker = std::make_shared<platform::WorkerPool>(1);
    stage.opener = std::make_shared<GioDesktopOpener>(*stage.trashWorker);
    stage.sounds = std::make_shared<SystemTrashSoundPlayer>();
    return stage;
}

void runFileItemVerbsProbe(const ProbeRun& probe) {
    runFileItemVerbsProbeOn(probe, FileItemVerbsStage::program());
}

void runFileItemVerbsProbeOn(const ProbeRun& probe, FileItemVerbsStage stage) {
    platform::spawn(*probe.executor, &driveFileVerbs, probe, std::move(stage)).detach();
}

} // namespace vorlane::probes
