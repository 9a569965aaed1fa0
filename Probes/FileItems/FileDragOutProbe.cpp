// The file drag-out probe.
#include "Probes/FileItems/FileDragOutProbe.h"

#include "Engine/Configuration/SettingsStore.h"
#include "Engine/Configuration/SettingsValue.h"
#include "Engine/Configuration/SettingsWriter.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Model/ContextKey.h"
#include "Hosting/Interaction/BarItemRefPayload.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/UI/Drags.h"
#include "Platform/UI/Pasteboard.h"
#include "Probes/FileItems/FileItemFixtureRoutines.h"
#include "Probes/FileItems/FileItemProbeKit.h"
#include "Probes/FileItems/HeldItemProbeSupport.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/ShellDriving.h"
#include "Probes/Seam/StagedSteps.h"
#include "Sources/Files/DocumentSource.h"
#include "Sources/Files/FileUrl.h"
#include "Sources/Files/FolderSource.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <system_error>

namespace vorlane::probes {

namespace FileDragOutChecks {

Fixture fixtureIn(const std::filesystem::path& folder) {
    Fixture fixture;
    fixture.folder = folder;
    fixture.documentPath = (folder / documentName).string();
    fixture.folderPath = (folder / folderName).string();
    fixture.documentIdentity = DocumentSource::identity(fixture.documentPath);
    fixture.folderIdentity = FolderSource::identity(fixture.folderPath);
    return fixture;
}

std::optional<std::string> pathOfURL(const std::optional<std::string>& url) {
    return url ? FileUrl::path(*url) : std::nullopt;
}

std::optional<std::string> pasteboardFilePath(const std::optional<platform::PasteboardItem>& item) {
    if (!item) {
        return std::nullopt;
    }
    const auto board = platform::Pasteboard::withUniqueName();
    board->clearContents();
    board->writeObjects({*item});
    const auto urls = board->readFileURLs();
    board->clearContents();
    return urls.empty() ? std::nullopt : FileUrl::path(urls.front());
}

bool keepsPinned(const MembershipOverride& membership, const ItemIdentity& identity) {
    const bool added = std::find(membership.added.begin(), membership.added.end(), identity) !=
                       membership.added.end();
    return added && !membership.removed.contains(identity);
}

bool leftUnpinned(const MembershipOverride& membership, const ItemIdentity& identity) {
    const bool added = std::find(membership.added.begin(), membership.added.end(), identity) !=
                       membership.added.end();
    return !added || membership.removed.contains(identity);
}

namespace {

// Every key and text value of the document, depth first.
void visitTexts(const nlohmann::json& value, const std::function<void(const std::string&)>& visit) {
    if (value.is_string()) {
        visit(value.get<std::string>());
    } else if (value.is_object()) {
        for (const auto& [key, member] : value.items()) {
            visit(key);
            visitTexts(member, visit);
        }
    } else if (value.is_array()) {
        for (const auto& element : value) {
            visitTexts(element, visit);
        }
    }
}

std::size_t codePoints(const std::vector<std::uint8_t>& bytes) {
    return static_cast<std::size_t>(std::count_if(
        bytes.begin(), bytes.end(), [](std::uint8_t byte) { return (byte & 0xC0) != 0x80; }));
}

} // namespace

ConfigurationReading readConfiguration(bool saved,
                                       const std::optional<std::vector<std::uint8_t>>& bytes,
                                       const Fixture& fixture) {
    ConfigurationReading reading;
    reading.saved = saved;
    if (!bytes) {
        return reading;
    }
    const auto document = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (document.is_discarded()) {
        return reading;
    }
    reading.readable = true;
    reading.characters = codePoints(*bytes);
    visitTexts(document, [&](const std::string& text) {
        if (text.find(fixture.documentPath) != std::string::npos ||
            text.find(fixture.folderPath) != std::string::npos) {
            reading.carriesPath = true;
        }
        if (text.find(fixture.documentIdentity.token) != std::string::npos ||
            text.find(fixture.folderIdentity.token) != std::string::npos) {
            reading.carriesIdentity = true;
        }
    });
    return reading;
}

std::string configurationDetail(const ConfigurationReading& reading) {
    return "configText.count=" + std::to_string(reading.characters) +
           " saved=" + (reading.saved ? "true" : "false") +
           " readable=" + (reading.readable ? "true" : "false");
}

std::string blindSpotText() {
    return "blind-spot=[fixture pins one document and one folder with no exclusions; "
           "the developer's own state.json holds zero actively-pinned documents (two "
           "documents are exclusions from an auto-populated set) and one actively-pinned "
           "folder; fixture bar carries one window plus the two fixture pins only, never "
           "the developer's own group:app:, group:usergroup:, or window: entries "
           "alongside them; grouping matches (group-by-app=false in both, verified "
           "against the developer's real config.vorlanepreset)]";
}

std::string verdictDetail(const std::vector<std::string>& failed) {
    return "failed=[" + joinedTexts(failed, ",") + "] " + blindSpotText();
}

} // namespace FileDragOutChecks

namespace FileDragOutChecks {

namespace {

using namespace std::chrono_literals;

constexpr platform::Duration settlePause = 300ms;
// How long the configuration save is waited for, and how often the file is looked at.
constexpr platform::Duration dragOutSaveLimit = 3000ms;
constexpr platform::Duration savePoll = 25ms;

const ContextKey defaultContext{};

// The file path a drag of the item carries on a pasteboard, its reference first encoded as the
// drag writes it and decoded again as the destination reads it.
std::optional<std::string> pastedFilePath(const BarController& bar, const std::string& sourceID,
                                          const ItemIdentity& identity) {
    const auto bytes = BarItemRefPayload::encode(DroppedItemRef{sourceID, identity});
    const auto decoded = bytes ? BarItemRefPayload::decode(*bytes) : std::nullopt;
    if (!decoded) {
        return std::nullopt;
    }
    return pasteboardFilePath(
        inspection::dragPasteboardItem(bar, decoded->sourceID, decoded->identity));
}

std::string dragEndDetail(const DragEnd& end, bool pinned) {
    return std::string("began=") + (end.began ? "true" : "false") +
           " ended=" + (end.ended ? "true" : "false") + " pinned=" + (pinned ? "true" : "false");
}

std::optional<std::filesystem::file_time_type> writeTimeOf(const std::filesystem::path& file) {
    std::error_code error;
    const auto time = std::filesystem::last_write_time(file, error);
    return error ? std::nullopt : std::optional(time);
}

} // namespace

} // namespace FileDragOutChecks

platform::Task<void> runFileDragOut(ProbeRun probe, ProbeBarStage stage) {
    using namespace FileDragOutChecks;
    using namespace FileDragOutChecks;
    platform::assertMainThread("FileDragOutProbe.run");
    ProbeReport report(probe.output);
    auto* executor = probe.executor;
    const std::string tag(fileDragOutTag);

    const auto evidence = probeEvidenceFolder(probe.launch, fileDragOutDirVariable, folderPrefix);
    if (!evidence.folder) {
        report.finishUnmeasured(tag, evidence.refusal);
        co_return;
    }
    const Fixture fixture = fixtureIn(*evidence.folder);
    const std::string documentSourceID = builtin::documentSource;
    const std::string folderSourceID = builtin::folderSource;
    // Both entries kept on the bar by an earlier run, as its stored arrangement holds them.
    stage.arrangement.pin(fixture.documentIdentity, documentSourceID, defaultContext)
        .pin(fixture.folderIdentity, folderSourceID, defaultContext);
    const std::vector<FixtureEntry> entries = {
        {std::string(documentName), false, std::string(documentContents)},
        {std::string(folderName), true, {}}};
    const auto bar = co_await stageOneApplicationFixture(&report, tag, fixture.folder, entries,
                                                         fixtureNumber, stage);
    if (!bar) {
        co_return;
    }
    const auto stopper = probeBarStopper(bar);
    if (!inspection::dragSession(*bar) || !inspection::carryOut(*bar)) {
        report.criterion("setup", false,
                         "the fixture bar has no input router or settings coordinator");
        report.finishStoppingController(tag, false, fileItemVerdictSummary(report, false), stopper);
        co_return;
    }
    co_await refreshProbeBarUnlessDragging(bar);
    co_await probePause(*executor, settlePause);

    // Leg 1: each item resolves to its own real path, also across a pasteboard.
    const auto documentGot = pathOfURL(inspection::fileURLForDrag(*bar, fixture.documentIdentity));
    report.criterion("c1-document-resolves-its-own-real-path", documentGot == fixture.documentPath,
                     "got=" + optionalQuotedText(documentGot) + " want=" + fixture.documentPath);
    const auto folderGot = pathOfURL(inspection::fileURLForDrag(*bar, fixture.folderIdentity));
    report.criterion("c1-folder-resolves-its-own-real-path", folderGot == fixture.folderPath,
                     "got=" + optionalQuotedText(folderGot) + " want=" + fixture.folderPath);
    const auto pasted = pastedFilePath(*bar, documentSourceID, fixture.documentIdentity);
    report.criterion("c1-pasteboard-round-trips-as-a-real-file-url", pasted == fixture.documentPath,
                     "readObjects(NSURL.self) yielded " + optionalQuotedText(pasted) + ", want " +
                         fixture.documentPath);

    // Leg 2: the operations a drag of an item offers.
    const unsigned outside =
        inspection::itemDragOperations(platform::DraggingContext::outsideApplication);
    const unsigned within =
        inspection::itemDragOperations(platform::DraggingContext::withinApplication);
    report.criterion("c2-outside-the-app-offers-copy-only", outside == platform::dragop::copy,
                     "mask=" + std::to_string(outside));
    report.criterion("c2-outside-the-app-never-offers-move",
                     (outside & platform::dragop::move) == 0, "mask=" + std::to_string(outside));
    report.criterion("c2-within-the-app-is-unchanged-copy-and-move",
                     within == (platform::dragop::copy | platform::dragop::move),
                     "mask=" + std::to_string(within));

    // Leg 3: the real end of an item drag released off the bar, taken by the destination there
    // (the document) and taken by none (the folder).
    const platform::Point offBar = pointOffTheBar(*bar);
    const auto documentView = barItemView(*bar, fixture.documentIdentity);
    const auto folderView = barItemView(*bar, fixture.folderIdentity);
    if (!documentView || !folderView || platform::DragController::shared().isDragging()) {
        const std::string reason = platform::DragController::shared().isDragging()
                                       ? "another drag is in flight"
                                       : "the bar drew no item view of a held fixture entry";
        report.unmeasured("c3-a-taken-drop-leaves-the-item", reason);
        report.unmeasured("c3-a-refused-or-nowhere-drop-unpins-as-today", reason);
    } else {
        const auto taken =
            driveItemDragEnd(*bar, fixture.documentIdentity, offBar, platform::dragop::copy);
        const bool documentKept =
            keepsPinned(inspection::membershipOverride(*bar, documentSourceID, defaultContext),
                        fixture.documentIdentity);
        report.criterion("c3-a-taken-drop-leaves-the-item",
                         taken.began && taken.ended && documentKept,
                         dragEndDetail(taken, documentKept));
        const auto refused =
            driveItemDragEnd(*bar, fixture.folderIdentity, offBar, platform::dragop::none);
        const bool folderGone =
            leftUnpinned(inspection::membershipOverride(*bar, folderSourceID, defaultContext),
                         fixture.folderIdentity);
        report.criterion("c3-a-refused-or-nowhere-drop-unpins-as-today",
                         refused.began && refused.ended && folderGone,
                         dragEndDetail(refused, !folderGone));
    }
    report.criterion(
        "c3-composed-taken-drop-keeps-the-document-pinned",
        keepsPinned(inspection::membershipOverride(*bar, documentSourceID, defaultContext),
                    fixture.documentIdentity));
    // What the refused drop above left, read from the store.
    report.criterion(
        "c3-composed-untaken-drop-unpins-the-folder",
        leftUnpinned(inspection::membershipOverride(*bar, folderSourceID, defaultContext),
                     fixture.folderIdentity));
    // The folder back on the bar for the legs after this one. This fixture's bar takes no dropped
    // folder back: between the document and the one window the drop is refused, and beside the
    // trash the trash takes it. So the pin comes back as a planted record.
    MembershipOverride folders =
        inspection::membershipOverride(*bar, folderSourceID, defaultContext);
    folders.removed.erase(fixture.folderIdentity);
    if (std::find(folders.added.begin(), folders.added.end(), fixture.folderIdentity) ==
        folders.added.end()) {
        folders.added.push_back(fixture.folderIdentity);
    }
    staging::PlantedOverrides repin;
    repin.memberships.push_back(MembershipOverrideRecord{
        defaultContext, folderSourceID, folders.added,
        std::vector<ItemIdentity>(folders.removed.begin(), folders.removed.end())});
    staging::plantOverrides(*bar, repin);
    co_await refreshProbeBarUnlessDragging(bar);

    // Leg 4: carrying out is on by default, and off leaves the drag without a file.
    const auto carriesOut = inspection::carryOut(*bar);
    report.criterion("c4-document-carries-out-by-default", carriesOut && carriesOut->documents);
    report.criterion("c4-folder-carries-out-by-default", carriesOut && carriesOut->folders);
    const std::string carriesOutKey = "carriesOut";
    const std::string documentsOwner = builtin::documents;
    const std::string foldersOwner = builtin::folders;
    co_await driving::writeSettingAsWindow(*bar, documentsOwner, carriesOutKey, "false");
    co_await driving::writeSettingAsWindow(*bar, foldersOwner, carriesOutKey, "false");
    const auto documentOff = inspection::fileURLForDrag(*bar, fixture.documentIdentity);
    report.criterion("c4-off-restores-todays-drag-for-the-document", !documentOff,
                     "got=" + optionalBareText(documentOff));
    const auto folderOff = inspection::fileURLForDrag(*bar, fixture.folderIdentity);
    report.criterion("c4-off-restores-todays-drag-for-the-folder", !folderOff,
                     "got=" + optionalBareText(folderOff));
    co_await driving::writeSettingAsWindow(*bar, documentsOwner, carriesOutKey, "true");
    co_await driving::writeSettingAsWindow(*bar, foldersOwner, carriesOutKey, "true");

    // Leg 5: the saved configuration, once the save is seen landing.
    const auto configURL = ConfigStore::url();
    const auto writtenBefore = writeTimeOf(configURL);
    driving::requestConfigurationWrite(*bar);
    const std::function<bool()> unsaved = [configURL, writtenBefore] {
        const auto now = writeTimeOf(configURL);
        return !now || now == writtenBefore;
    };
    const bool saved = co_await waitWhileLoading(*executor, unsaved, dragOutSaveLimit, savePoll);
    const auto reading = readConfiguration(saved, ConfigStore::read(configURL), fixture);
    const std::string detail = configurationDetail(reading);
    report.criterion("c5-config-carries-no-path",
                     reading.saved && reading.readable && !reading.carriesPath, detail);
    report.criterion("c5-config-carries-no-identity-token",
                     reading.saved && reading.readable && !reading.carriesIdentity, detail);

    report.finishStoppingController(tag, report.passed(), verdictDetail(report.failures()),
                                    stopper);
}

void runFileDragOutProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, [probe] {
        return runFileDragOut(probe, ProbeBarStage::program());
    }).detach();
}

} // namespace vorlane::probes
