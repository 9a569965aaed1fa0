// The listed entry drag probe.
#include "Probes/FileItems/FolderListedEntryDragProbe.h"

#include "Engine/Configuration/SettingsStore.h"
#include "Engine/Configuration/SettingsWriter.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Model/ContextKey.h"
#include "Hosting/Interaction/BarItemRefPayload.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/FileItems/FileItemFixtureRoutines.h"
#include "Probes/FileItems/FileItemProbeKit.h"
#include "Probes/FileItems/FolderTowerReadings.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Sources/Files/DocumentSource.h"
#include "Sources/Files/FolderSource.h"
#include "Strategies/Towers/HoverTowerTiming.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>

namespace vorlane::probes {

namespace FolderListedDragChecks {

Fixture fixtureIn(const std::filesystem::path& folder) {
    Fixture fixture;
    fixture.folder = folder;
    fixture.filePath = (folder / fileName).string();
    fixture.nestedPath = (folder / nestedName).string();
    fixture.folderIdentity = FolderSource::identity(folder.string());
    fixture.fileIdentity = DocumentSource::identity(fixture.filePath);
    fixture.nestedIdentity = FolderSource::identity(fixture.nestedPath);
    return fixture;
}

std::vector<std::string> sortedIdentities(const std::vector<ItemIdentity>& listed) {
    std::vector<std::string> tokens;
    tokens.reserve(listed.size());
    for (const auto& identity : listed) {
        tokens.push_back(identity.token);
    }
    std::sort(tokens.begin(), tokens.end());
    return tokens;
}

bool listsBoth(const std::vector<std::string>& listed, const Fixture& fixture) {
    const auto holds = [&listed](const ItemIdentity& identity) {
        return std::find(listed.begin(), listed.end(), identity.token) != listed.end();
    };
    return holds(fixture.fileIdentity) && holds(fixture.nestedIdentity);
}

std::optional<std::string> wireRoundTripPath(const std::optional<std::string>& sourceID,
                                             const ItemIdentity& identity,
                                             const std::string& documentSourceID) {
    if (!sourceID) {
        return std::nullopt;
    }
    const auto bytes = BarItemRefPayload::encode(DroppedItemRef{*sourceID, identity});
    if (!bytes) {
        return std::nullopt;
    }
    const auto decoded = BarItemRefPayload::decode(*bytes);
    if (!decoded || decoded->sourceID != documentSourceID) {
        return std::nullopt;
    }
    return DocumentSource::path(decoded->identity);
}

std::string blindSpotText() {
    return "blind-spot=[fixture population is 2 entries (1 file, 1 empty nested folder) "
           "against the developer's own three pinned folders at 1/16/94 entries with a "
           "real file/directory mix; fixture bar carries one window plus the pinned test "
           "folder only, never the developer's own document:, group:app:, group:usergroup:, "
           "or 93 window: entries alongside it; grouping matches (group-by-app=false in "
           "both, verified against the developer's real config.vorlanepreset)]";
}

std::string verdictDetail(const std::vector<std::string>& failed) {
    return "failed=[" + joinedTexts(failed, ",") + "] " + blindSpotText();
}

} // namespace FolderListedDragChecks

namespace FolderListedDragChecks {

namespace {

using namespace std::chrono_literals;

constexpr platform::Duration holdSettle = 400ms;
constexpr platform::Duration reopenPause = 300ms;
constexpr platform::Duration towerWait = 1500ms;
constexpr platform::Duration listedDragTowerPoll = 15ms;

// The entries the bar's tower lists now.
std::vector<ItemIdentity> listedIdentities(const BarController& bar) {
    std::vector<ItemIdentity> identities;
    if (const auto tower = inspection::tower(bar)) {
        for (const auto& [identity, item] : tower->entries) {
            identities.push_back(identity);
        }
    }
    return identities;
}

// The tower's entries once it lists any, or as they are after 1.5 s.
platform::Task<std::vector<std::string>> waitForListing(platform::Executor* executor,
                                                        std::shared_ptr<BarController> bar) {
    const std::function<bool()> empty = [bar] { return listedIdentities(*bar).empty(); };
    (void)co_await waitWhileLoading(*executor, empty, towerWait, listedDragTowerPoll);
    co_return sortedIdentities(listedIdentities(*bar));
}

} // namespace

} // namespace FolderListedDragChecks

platform::Task<void> runFolderListedEntryDrag(ProbeRun probe, ProbeBarStage stage) {
    using namespace FolderListedDragChecks;
    using namespace FolderListedDragChecks;
    platform::assertMainThread("FolderListedEntryDragProbe.run");
    ProbeReport report(probe.output);
    auto* executor = probe.executor;
    const std::string tag(folderListedDragTag);

    const auto evidence =
        probeEvidenceFolder(probe.launch, folderListedDragDirVariable, folderPrefix);
    if (!evidence.folder) {
        report.finishUnmeasured(tag, evidence.refusal);
        co_return;
    }
    const Fixture fixture = fixtureIn(*evidence.folder);
    // The folder kept on the bar by an earlier run, as its stored arrangement holds it.
    const std::string folderSourceID = builtin::folderSource;
    stage.arrangement.pin(fixture.folderIdentity, folderSourceID, ContextKey{});
    const std::vector<FixtureEntry> entries = {
        {std::string(fileName), false, std::string(fileContents)},
        {std::string(nestedName), true, {}}};
    const auto bar = co_await stageOneApplicationFixture(&report, tag, fixture.folder, entries,
                                                         fixtureNumber, stage);
    if (!bar) {
        co_return;
    }
    const auto stopper = probeBarStopper(bar);
    const std::string graceKey(HoverTowerTiming::graceKey);
    co_await driving::writeSettingAsWindow(*bar, builtin::hoverTower, graceKey, "500");

    // Hold the folder.
    if (!registeredFolderSource(*bar)) {
        report.criterion("wired", false,
                         "no folder source registered under BarController.folderSourceID");
        report.finishStoppingController(tag, false, fileItemVerdictSummary(report, false), stopper);
        co_return;
    }
    co_await refreshProbeBarUnlessDragging(bar);
    co_await probePause(*executor, holdSettle);

    // Open the listing.
    const auto view = barItemView(*bar, fixture.folderIdentity);
    if (!view || !inspection::tower(*bar)) {
        report.criterion("setup", false, "no box view for the fixture folder");
        report.finishStoppingController(tag, false, fileItemVerdictSummary(report, false), stopper);
        co_return;
    }
    (void)driving::openTower(*bar, view->identity);
    const auto listed = co_await waitForListing(executor, bar);

    report.criterion("listing-holds-both", listsBoth(listed, fixture),
                     "listed=" + quotedTexts(listed));
    const auto fileOwner = inspection::itemSourceID(*bar, fixture.fileIdentity);
    report.criterion("repro-resolver-blind-to-file", !fileOwner,
                     "resolver answered " + optionalQuotedText(fileOwner) +
                         " for the listed file's own identity");
    const auto nestedOwner = inspection::itemSourceID(*bar, fixture.nestedIdentity);
    report.criterion("repro-resolver-blind-to-nested", !nestedOwner,
                     "resolver answered " + optionalQuotedText(nestedOwner) +
                         " for the listed nested folder's own identity");

    const std::string documentSourceID = builtin::documentSource;
    const auto fileDrag = inspection::towerCellDragSource(*bar, fixture.fileIdentity);
    report.criterion("drag-begins-for-file", fileDrag == documentSourceID,
                     "resolved=" + optionalQuotedText(fileDrag) + ", want=" + documentSourceID);
    const auto nestedDrag = inspection::towerCellDragSource(*bar, fixture.nestedIdentity);
    report.criterion("drag-begins-for-nested", nestedDrag == folderSourceID,
                     "resolved=" + optionalQuotedText(nestedDrag) + ", want=" + folderSourceID);
    const auto carried = wireRoundTripPath(fileDrag, fixture.fileIdentity, documentSourceID);
    report.criterion("carries-the-file", carried == fixture.filePath,
                     "wire round-trip yielded " + optionalQuotedText(carried) + ", want " +
                         fixture.filePath);

    // A drag of an entry that began inside the tower and ended outside it, then the tower anew.
    // The listing must have gone with the tower in between, or the reopened one proves nothing.
    driving::towerCellDraggedOut(*bar);
    driving::dismissTower(*bar);
    const bool closedBetween = listedIdentities(*bar).empty();
    co_await probePause(*executor, reopenPause);
    (void)driving::openTower(*bar, view->identity);
    const auto listedAfter = co_await waitForListing(executor, bar);
    report.criterion("listing-keeps-entry", closedBetween && listsBoth(listedAfter, fixture),
                     "listed after=" + quotedTexts(listedAfter) +
                         ", closed between=" + (closedBetween ? "true" : "false"));

    report.finishStoppingController(tag, report.passed(), verdictDetail(report.failures()),
                                    stopper);
}

void runFolderListedEntryDragProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, [probe] {
        return runFolderListedEntryDrag(probe, ProbeBarStage::program());
    }).detach();
}

} // namespace vorlane::probes
