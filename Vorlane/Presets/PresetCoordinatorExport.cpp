// Saving the configuration as a shared file and loading one: the export narrowed to the chosen
// parts, the part offer and the panels the two commands show, and the preferences a save keeps.
#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Engine/Configuration/PresetPackage.h"
#include "Hosting/History/RunningVersion.h"
#include "Hosting/SharedConfiguration/SharedConfigAuthorWordsPreference.h"
#include "Hosting/SharedConfiguration/SharedConfigCarriedValues.h"
#include "Hosting/SharedConfiguration/SharedConfigOpeningSelection.h"
#include "Hosting/SharedConfiguration/SharedConfigPartCatalog.h"
#include "Hosting/SharedConfiguration/SharedConfigPartProjection.h"
#include "Hosting/SharedConfiguration/SharedConfigText.h"
#include "Hosting/Stores/StoreWriteFailure.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Logging/NoticeLog.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Storage/AtomicFile.h"
#include "Vorlane/Presets/PresetCoordinator.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace vorlane {

namespace {

// The planted fault of the export: every identity of the bar state written into the chrome's bag.
std::vector<std::uint8_t> withIdentitiesInTheChromeBag(const std::vector<std::uint8_t>& bytes,
                                                       const BarState& state) {
    // Exceptions are turned off for this parse, so unreadable bytes give a discarded value rather
    // than a throw. The guard then returns the input unchanged, and past it "config" is known to
    // be an object that can be written into.
    auto document = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (document.is_discarded() || !document.is_object() || !document.contains("config") ||
        !document["config"].is_object()) {
        return bytes;
    }
    // Tokens are joined with a trailing space each, groups with their members first and pins last:
    // a group "g" with members "a" and "b", plus a pin "p", gives "g a b p ".
    std::string identities;
    for (const auto& group : state.groups) {
        identities += group.identityToken + " ";
        for (const auto& member : group.memberIdentities) {
            identities += member.token + " ";
        }
    }
    for (const auto& pin : state.placementOverrides) {
        identities += pin.identity.token + " ";
    }
    // Indexing a mutable document creates the missing keys on the way down, so none of this path
    // has to exist beforehand. A step that exists but is neither an object nor null makes the
    // library throw, which exportPreset catches and reports as a failed save.
    document["config"]["chromeStrategy"]["settings"]["values"]["carried-identities"] = {
        {"string", {{"_0", identities}}}};
    const std::string text = document.dump();
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// The planted fault of the export: the user groups written into the configuration, as a list
// of their records beside the behaviour choices.
std::vector<std::uint8_t> withUserGroups(const std::vector<std::uint8_t>& bytes,
                                         const BarState& state) {
    auto document = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (document.is_discarded() || !document.is_object() || !document.contains("config") ||
        !document["config"].is_object()) {
        return bytes;
    }
    auto groups = nlohmann::json::array();
    for (const auto& group : state.groups) {
        groups.push_back(toJson(group));
    }
    // The key is written even when there are no groups, as an empty array, and it replaces
    // whatever stood under that name.
    document["config"]["userGroups"] = std::move(groups);
    const std::string text = document.dump();
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// Planted: every number the file's chrome holds written past what any chrome member allows.
std::vector<std::uint8_t> withChromeNumbersOutOfBand(const std::vector<std::uint8_t>& bytes) {
    auto document = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (document.is_discarded() || !document.is_object() || !document.contains("config") ||
        !document["config"].is_object() || !document["config"].contains("chrome") ||
        !document["config"]["chrome"].is_object()) {
        return bytes;
    }
    // The loop binds to the document's own values, so the assignment changes it in place. Just the
    // direct members of "chrome" are visited: numbers inside nested objects or arrays keep their
    // value, as do strings and booleans.
    for (auto& [name, value] : document["config"]["chrome"].items()) {
        if (value.is_number()) {
            value = 5000.0;
        }
    }
    const std::string text = document.dump();
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

} // namespace

// Everything from the snapshot to the write runs inside one try, so a standard exception at any
// step ends as false plus a log line, never as a throw to the caller. The reason is stored just on
// failure, and why may be null. True means the write returned normally.
bool PresetCoordinator::exportPreset(const std::filesystem::path& url,
                                     const SharedConfigPartSelection& selection,
                                     const SharedConfigAuthorWords& words, std::string* why) {
    platform::assertMainThread("PresetCoordinator.exportPreset");
    try {
        // This one snapshot supplies both the bytes that are written and the carried paths that
        // decide what is dropped. Taking a second snapshot for the paths could narrow by a state
        // other than the one in the file.
        const PresetEnvelope envelope = liveSnapshot();
        SharedConfigAuthorWords written = words;
        if (platform::plantedFault("export-trims-author-words")) {
            // Works on the copy, so the caller's words stay as given. For "  Ann " first is 2 and
            // last is 4, so substr(2, 3) leaves "Ann"; blanks between words stay. A word of blanks
            // alone finds no position and becomes empty, since substr would throw on npos.
            for (std::string* word : {&written.name, &written.author, &written.description}) {
                const auto first = word->find_first_not_of(" \t");
                const auto last = word->find_last_not_of(" \t");
                *word = first == std::string::npos ? std::string()
                                                   : word->substr(first, last - first + 1);
            }
        }
        const PresetMeta meta = written.presetMeta(RunningVersion::current());
        const std::vector<std::uint8_t> whole = PresetEnvelopeIO::exportPreset(
            envelope.config, envelope.lockfile, meta, selection.declaration());
        // The full configuration is encoded first and the unchosen parts are then cut from the
        // bytes by path. The narrowing has to come before the packaging below, which wraps
        // whatever bytes it is handed.
        const auto dropping = SharedConfigPartProjection::droppedPaths(
            SharedConfigCarriedValues::carriedValuePaths(envelope), selection);
        std::vector<std::uint8_t> narrowed =
            SharedConfigPartProjection::narrow(whole, dropping, {});
        if (platform::plantedFault("export-copies-identities-into-a-bag")) {
            narrowed = withIdentitiesInTheChromeBag(narrowed, liveBarState());
        }
        if (platform::plantedFault("export-carries-groups")) {
            narrowed = withUserGroups(narrowed, liveBarState());
        }
        // The selection is tested first, so a complete export never gets these numbers, even with
        // the fault planted.
        if (!selection.isComplete() && platform::plantedFault("export-writes-out-of-band-chrome")) {
            narrowed = withChromeNumbersOutOfBand(narrowed);
        }
        // The alert's answer is discarded and the export carries on, so this failure alert can
        // appear during a save that succeeds.
        if (parts_.panels && platform::plantedFault("export-runs-modal")) {
            (void)parts_.panels->runAlert(makeResultAlert(PresetSaveFailed{}), nullptr);
        }
        const std::vector<std::uint8_t> package =
            platform::plantedFault("export-writes-loose-object") ? narrowed
                                                                 : PresetPackage::write(narrowed);
        // The write to the destination comes last, so a throw while encoding, narrowing or
        // packaging happens before this method has written to url.
        platform::writeFileAtomically(url, package, parts_.presetFileWriteHooks);
    } catch (const std::exception& error) {
        platform::debugLog([&] { return "preset export failed: " + std::string(error.what()); });
        if (why) {
            *why = platform::writeFailureReason(error);
        }
        return false;
    }
    platform::debugLog([&] { return "preset exported to " + url.filename().string(); });
    return true;
}

// Finds the empty parts by subtraction: the values the live configuration carries are resolved to
// parts, and the parts no value reached are returned. With parts A, B and C and values resolving
// to A, A and C, the result is just B. A value that resolves to something other than a part counts
// for none.
std::set<std::string>
PresetCoordinator::emptyPartIDs(const std::vector<SharedConfigPart>& parts) const {
    const auto coverage = SharedConfigPartCatalog::coverage(
        SharedConfigCarriedValues::carriedValuePaths(liveSnapshot()), parts);
    std::set<std::string> covered;
    for (const auto& value : coverage) {
        if (const auto* part = value.resolution.as<SharedConfigResolution::Part>()) {
            covered.insert(part->id);
        }
    }
    std::set<std::string> empty;
    for (const auto& part : parts) {
        if (!covered.count(part.id)) {
            empty.insert(part.id);
        }
    }
    return empty;
}

// The save and the open panel both take this list, so a type added or removed here changes what
// both commands accept.
std::vector<std::string> PresetCoordinator::presetContentTypes() {
    return {std::string(SharedConfigText::packageFileExtension),
            std::string(SharedConfigText::fileExtension), "json"};
}

std::unique_ptr<SharedConfigPartOfferView> PresetCoordinator::makePartOfferView() const {
    platform::assertMainThread("PresetCoordinator.makePartOfferView");
    // The reader of settings destinations is optional; without one the catalog is built from an
    // empty list.
    auto parts = SharedConfigPartCatalog::parts(parts_.settingsDestinationsRead
                                                    ? parts_.settingsDestinationsRead()
                                                    : std::vector<SettingsRenderedDestination>{});
    // Must run before the parts are moved into the opening selection below, because it needs the
    // full list.
    auto empty = emptyPartIDs(parts);
    auto words = SharedConfigAuthorWordsPreference(parts_.defaults).openingWords();
    auto selection =
        SharedConfigOpeningSelectionPreference(parts_.defaults).openingSelection(std::move(parts));
    return SharedConfigPartOfferView::make(std::move(words), std::move(selection),
                                           std::move(empty));
}

// The panel keeps a plain pointer to the offer's view, so the offer has to outlive every use of
// the panel.
std::shared_ptr<PresetSavePanel>
PresetCoordinator::makeSavePanel(SharedConfigPartOfferView& offer) const {
    auto panel = std::make_shared<PresetSavePanel>();
    panel->allowedTypes = presetContentTypes();
    panel->canCreateFolders = true;
    panel->accessory = &offer.view();
    panel->setProposedFileName(SharedConfigText::proposedFileName(offer.words().name));
    const std::weak_ptr<PresetSavePanel> weak = panel;
    // The offer owns this callback, so it holds the panel weakly: it does not prolong the panel's
    // life, and a name change after the panel is gone does nothing. While the panel lives, the
    // proposed file name follows the name typed in the offer.
    offer.onNameChange = [weak](const std::string& name) {
        if (const auto shown = weak.lock()) {
            shown->setProposedFileName(SharedConfigText::proposedFileName(name));
        }
    };
    return panel;
}

void PresetCoordinator::savePresetThroughPanel() {
    platform::assertMainThread("PresetCoordinator.savePresetThroughPanel");
    // The modals re-enter the main loop: the coordinator stays for the whole command.
    const auto self = shared_from_this();
    const auto panels = parts_.panels;
    if (!panels) {
        return;
    }
    // The offer is declared before the panel and so is destroyed after it, which keeps the panel's
    // pointer to the view valid throughout.
    const auto offer = makePartOfferView();
    const auto panel = makeSavePanel(*offer);
    const auto url = panels->runSavePanel(*panel);
    // No answer and an empty path both count as a cancel: nothing is written, no alert is shown
    // and the stored preferences stay as they were.
    if (!url || url->empty()) {
        platform::debugLog("save preset cancelled");
        return;
    }
    // Read after the panel has closed, because the choices and words can change while it is open.
    // These copies serve the export, the preferences and the final alert alike.
    const SharedConfigPartSelection selection = offer->selection();
    const SharedConfigAuthorWords words = offer->words();
    std::string why;
    if (!exportPreset(*url, selection, words, &why)) {
        // The alert says only that nothing changed; the file and the reason are in the log, in
        // the words the status menu uses for a stored file it cannot write.
        platform::noticeLog("preset not saved: " +
                            StoreWriteFailureNoticeText::problemLine(StoreWriteProblem{*url, why}));
        panels->runAlert(makeResultAlert(PresetSaveFailed{}), nullptr);
        return;
    }
    std::vector<std::string> checked;
    for (const auto& part : selection.checkedParts()) {
        checked.push_back(part.id);
    }
    // Reached after a successful export alone, so a cancelled or failed save does not change what
    // the next offer opens with.
    SharedConfigOpeningSelectionPreference(parts_.defaults).recordSelection(std::move(checked));
    SharedConfigAuthorWordsPreference(parts_.defaults).recordWords(words);
    panels->runAlert(makeResultAlert(PresetSaved{url->filename().string(), selection}), nullptr);
}

void PresetCoordinator::loadPresetThroughPanel() {
    platform::assertMainThread("PresetCoordinator.loadPresetThroughPanel");
    // Keeps the coordinator alive across the open panel, the import and the result alert. It
    // requires that a shared_ptr already owns the coordinator; otherwise shared_from_this throws.
    const auto self = shared_from_this();
    const auto panels = parts_.panels;
    if (!panels) {
        return;
    }
    PresetOpenPanelRequest request;
    request.allowedTypes = presetContentTypes();
    request.allowsMultipleSelection = false;
    request.canChooseFiles = true;
    request.canChooseFolders = false;
    const auto url = panels->runOpenPanel(request);
    if (!url || url->empty()) {
        platform::debugLog("load preset cancelled");
        return;
    }
    // Whatever the import returns goes to the same alert builder, so this command adds no handling
    // of its own for a failed import.
    const PresetActionResult result = runImport(*url);
    panels->runAlert(makeResultAlert(result), nullptr);
}

PresetActionResult PresetCoordinator::runImport(const std::filesystem::path& path) {
    // The review alert chooses the parts; it re-enters the main loop, so nothing is held across
    // it but the coordinator itself.
    const std::weak_ptr<PresetCoordinator> weak = weak_from_this();
    return importPresetFile(
        path,
        [weak](const SharedConfigImportReview& review) -> std::optional<SharedConfigPartSelection> {
            // The lock keeps the coordinator alive while the review alert is up. If it is already
            // gone, the callback answers with no selection instead of touching a destroyed object.
            const auto self = weak.lock();
            return self ? self->presentImportReviewAlert(review) : std::nullopt;
        });
}

} // namespace vorlane
