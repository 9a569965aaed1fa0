// The import of preset and shared files: reading, decoding, the review and the choice of parts,
// narrowing the file to the kept parts over the live configuration, and the apply.
#include "Vorlane/Presets/PresetCoordinator.h"

#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Engine/Configuration/PresetOverrideRecords.h"
#include "Hosting/History/RunningVersion.h"
#include "Hosting/Settings/SettingsRowCatalog.h"
#include "Hosting/SharedConfiguration/SharedConfigCarriedValues.h"
#include "Hosting/SharedConfiguration/SharedConfigKeyBindingParts.h"
#include "Hosting/SharedConfiguration/SharedConfigPartCatalog.h"
#include "Hosting/SharedConfiguration/SharedConfigPartOverlay.h"
#include "Hosting/SharedConfiguration/SharedConfigPartProjection.h"
#include "Hosting/SharedConfiguration/SharedConfigReviewValueText.h"
#include "Hosting/SharedConfiguration/SharedConfigText.h"
#include "Hosting/Stores/BundledPalette.h"
#include "Hosting/Stores/PresetFileBytes.h"
#include "Hosting/Trust/PersistentConsentStore.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Json/JsonReader.h"
#include "Platform/Json/JsonWriter.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/MainThread.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>
#include <unordered_map>

namespace vorlane {
namespace {

constexpr std::string_view unchangedTail = ", live arrangement unchanged";

void logUnchanged(const std::string& line) {
    platform::debugLog([&] { return line + std::string(unchangedTail); });
}

// An import's decoding with every check, or how that ended.
template <class Decode>
std::variant<PresetImport, PresetActionResult> decodedOrEnded(const Decode& decode) {
    try {
        return decode();
    } catch (const PresetRefusal& refusal) {
        logUnchanged("preset import refused: " + std::string(refusal.what()));
        return PresetActionResult{PresetImportRefused{refusal}};
    } catch (const std::exception& error) {
        logUnchanged("preset import failed: " + std::string(error.what()));
        return PresetActionResult{PresetImportRefused{PresetRefusal::malformedShape(error.what())}};
    }
}

// The file's bytes decoded with every check of an import, or how that ended.
std::variant<PresetImport, PresetActionResult> decodeImport(std::span<const std::uint8_t> bytes) {
    return decodedOrEnded(
        [bytes] { return PresetEnvelopeIO::importPreset(bytes, BundledPalette()); });
}

// The same checks over the document the narrowing and the overlay made.
std::variant<PresetImport, PresetActionResult>
decodeImportDocument(const nlohmann::json& document) {
    return decodedOrEnded(
        [&document] { return PresetEnvelopeIO::importDocument(document, BundledPalette()); });
}

std::vector<std::uint8_t> exportedBytes(const PresetEnvelope& envelope) {
    return PresetEnvelopeIO::exportPreset(envelope.config, envelope.lockfile, envelope.meta);
}

// The planted faults of the load: the live case objects merged into the file's instead of
// replaced by them, and a part the user left out loaded all the same.
constexpr std::string_view importMergesCaseObjectsFault = "shared-import-merges-case-objects";
constexpr std::string_view importKeepsLeftOutPartFault = "shared-import-keeps-left-out-part";
constexpr std::string_view importAppliesOverrideListsFault = "import-applies-override-lists";

void mergeLiveCaseObjects(nlohmann::json& document, const nlohmann::json& live) {
    const auto liveChrome = live.find("config");
    if (liveChrome == live.end() || !liveChrome->contains("chrome") ||
        !document.contains("config") || !document["config"].contains("chrome")) {
        return;
    }
    const auto& ownChrome = (*liveChrome)["chrome"];
    for (auto& [member, value] : document["config"]["chrome"].items()) {
        const auto own = ownChrome.find(member);
        if (!value.is_object() || value.size() != 1 || own == ownChrome.end() ||
            !own->is_object()) {
            continue;
        }
        for (const auto& [key, payload] : own->items()) {
            value.emplace(key, payload);
        }
    }
}

} // namespace

std::vector<SharedConfigPart> PresetCoordinator::configurationParts() const {
    if (!parts_.settingsDestinationsRead) {
        return {};
    }
    return SharedConfigPartCatalog::parts(parts_.settingsDestinationsRead());
}

PresetEnvelope
PresetCoordinator::fileEnvelope(const SharedConfigDeclaredBags::ImportReading& reading,
                                const PresetEnvelope& live) {
    PresetEnvelope envelope;
    envelope.formatVersion = PresetEnvelope::currentFormatVersion;
    envelope.meta = live.meta;
    envelope.lockfile = reading.imported.lockfile;
    envelope.config = reading.imported.snapshot;
    return envelope;
}

PresetActionResult PresetCoordinator::importPresetFile(const std::filesystem::path& path,
                                                       const ImportChoice& choosing) {
    platform::assertMainThread("PresetCoordinator.importPresetFile");
    // The review may run a modal loop, in which anything may happen to the bar.
    const auto keepAlive = shared_from_this();

    std::vector<std::uint8_t> bytes;
    try {
        bytes = PresetFileBytes::read(path);
    } catch (const PresetRefusal& refusal) {
        logUnchanged("preset import refused: " + std::string(refusal.what()));
        return PresetImportRefused{refusal};
    } catch (const std::exception& error) {
        logUnchanged("preset read failed: " + std::string(error.what()));
        return PresetImportReadFailed{};
    }

    if (platform::plantedFault("import-tells-kind-by-name")) {
        // Planted: the file's name, not its bytes, says what it is.
        const auto types = presetContentTypes();
        const std::string extension =
            path.has_extension() ? path.extension().string().substr(1) : std::string();
        if (std::find(types.begin(), types.end(), extension) == types.end()) {
            return PresetImportRefused{PresetRefusal::unrecognizedFileKind()};
        }
    }
    auto decoded = decodeImport(bytes);
    if (auto* ended = std::get_if<PresetActionResult>(&decoded)) {
        if (std::holds_alternative<PresetImportRefused>(*ended) &&
            platform::plantedFault("refused-import-mints-version")) {
            // Planted: a refused file still leaves a retained version behind.
            (void)mintRetainedVersion(HistoryEntryKind::imported, false);
        }
        if (choosing && platform::plantedFault("refused-file-reaches-review")) {
            (void)choosing(SharedConfigImportReview({}, {}, SharedConfigText::ownWords()));
        }
        return std::move(*ended);
    }
    const auto reading = SharedConfigDeclaredBags::reading(std::get<PresetImport>(decoded));
    if (parts_.defaults && platform::plantedFault("import-writes-trust")) {
        // Planted: the file's claim of the top trust class is taken as consent.
        for (const auto& entry : reading.imported.lockfile.extensions) {
            if (entry.trustClass == "A") {
                parts_.defaults->set(PersistentConsentStore::consentKey(entry.id), true);
            }
        }
    }
    const SharedConfigImportReview review = reviewSharedFile(reading);
    if (platform::plantedFault("review-mints-version")) {
        (void)mintRetainedVersion(HistoryEntryKind::automatic, false);
    }

    std::optional<SharedConfigPartSelection> chosen = choosing ? choosing(review) : std::nullopt;
    if (!chosen && platform::plantedFault("stopped-import-applies")) {
        chosen = review.offer(configurationParts());
    }
    if (!chosen) {
        logUnchanged("preset import stopped at the review");
        return PresetImportStopped{};
    }
    if (chosen->checkedIDs().empty()) {
        if (platform::plantedFault("import-kept-nothing-saves-the-file")) {
            writeConfiguration(fileEnvelope(reading, liveSnapshot()));
        }
        logUnchanged("preset import kept no part");
        return PresetImportKeptNothing{chosen->parts().empty()};
    }

    // The narrowed configuration stays a document up to its decoding: written out and read
    // back, a large file cost more than the rest of its load.
    nlohmann::json narrowed;
    std::set<std::string> keeping = chosen->checkedIDs();
    if (platform::plantedFault(importKeepsLeftOutPartFault)) {
        for (const auto& part : chosen->parts()) {
            keeping.insert(part.id);
        }
    }
    try {
        narrowed = narrowImportedDocument(reading, keeping);
    } catch (const std::exception& error) {
        logUnchanged("preset import could not be narrowed: " + std::string(error.what()));
        return PresetImportRefused{PresetRefusal::malformedShape(error.what())};
    }

    if (platform::plantedFault("import-keeps-the-files-words")) {
        // Planted: the loaded file's words become the words this computer saves under.
        plantedLoadedWords_ = review.words().presetMeta(RunningVersion::current());
    }
    const std::string name = path.filename().string();
    PresetLoadRecord record = makeLoadRecord(review.rows(), chosen->checkedIDs(), captureLook());
    auto result = applyDecodedImport(decodeImportDocument(narrowed), name, true, std::move(record),
                                     reading.undeclared);
    if (platform::plantedFault("load-mints-an-extra-version") &&
        std::holds_alternative<PresetImported>(result)) {
        // Planted: the load keeps a version of its own beside the one its apply keeps.
        (void)mintRetainedVersion(HistoryEntryKind::automatic, false);
    }
    return result;
}

PresetActionResult PresetCoordinator::applyImportedBytes(
    const std::vector<std::uint8_t>& bytes, const std::string& name, bool persist,
    std::optional<PresetLoadRecord> loadRecord, std::vector<std::string> skippedExtensionIDs) {
    if (parts_.panels && platform::plantedFault("restore-runs-modal")) {
        (void)parts_.panels->runAlert(makeResultAlert(PresetImportStopped{}), nullptr);
    }
    auto result = applyDecodedImport(decodeImport(bytes), name, persist, std::move(loadRecord),
                                     std::move(skippedExtensionIDs));
    if (platform::plantedFault(importAppliesOverrideListsFault) &&
        std::holds_alternative<PresetImported>(result)) {
        // Planted: the pins a configuration from before the split still lists are applied.
        try {
            const auto object = PresetEnvelopeIO::presetObjectBytes(bytes);
            const auto document = nlohmann::json::parse(object.begin(), object.end());
            BarState state = liveBarState();
            for (const auto& entry :
                 document.at("config").value("overrides", nlohmann::json::array())) {
                PresetOverride pin;
                fromJson(platform::JsonReader(entry), pin);
                state.placementOverrides.push_back(pin);
            }
            seedOverrideStores(state);
        } catch (const std::exception&) {
            // Nothing to plant.
        }
    }
    return result;
}

PresetActionResult PresetCoordinator::applyDecodedImport(
    std::variant<PresetImport, PresetActionResult> decoded, const std::string& name, bool persist,
    std::optional<PresetLoadRecord> loadRecord, std::vector<std::string> skippedExtensionIDs) {
    if (auto* ended = std::get_if<PresetActionResult>(&decoded)) {
        return std::move(*ended);
    }
    auto& imported = std::get<PresetImport>(decoded);
    // The file's own name, author and description stay in the file.
    PresetEnvelope envelope;
    envelope.formatVersion = PresetEnvelope::currentFormatVersion;
    envelope.meta = SharedConfigText::ownWords().presetMeta(RunningVersion::current());
    envelope.lockfile = std::move(imported.lockfile);
    envelope.config = std::move(imported.snapshot);
    PresetLoadReport report = makeLoadReport(loadRecord, std::move(skippedExtensionIDs));
    applySnapshot(envelope, persist,
                  persist ? std::optional(HistoryEntryKind::imported) : std::nullopt,
                  std::move(loadRecord));
    if (host_ && host_->isPresent()) {
        // After an import no shipped preset is the live configuration.
        activePresetName_.reset();
    }
    platform::debugLog([&] { return "preset imported from " + name + " and applied"; });
    return PresetImported{std::move(imported.warnings), std::move(report),
                          std::move(imported.clampedValues)};
}

nlohmann::json
PresetCoordinator::narrowImportedDocument(const SharedConfigDeclaredBags::ImportReading& reading,
                                          const std::set<std::string>& keeping) const {
    const PresetEnvelope live = liveSnapshot();
    const PresetEnvelope file = fileEnvelope(reading, live);
    const auto parts = configurationParts();
    const auto carried = SharedConfigCarriedValues::carriedValuePaths(file);

    // Over every part here, not only the offered ones: values of parts the file does not
    // declare would pass otherwise.
    auto dropping = SharedConfigPartProjection::droppedPaths(
        carried, SharedConfigPartSelection(parts, keeping));
    const auto unresolved =
        SharedConfigPartCatalog::resolve(
            reading.imported.carriedParts.value_or(std::vector<PresetCarriedPart>{}), parts)
            .unresolved;
    const auto underUnresolved =
        SharedConfigPartProjection::pathsUnderUnresolvedParts(carried, unresolved, parts);
    // Planted: the values under a part this computer lacks travel with the rest of the file.
    if (!platform::plantedFault("import-applies-a-bag-not-here")) {
        dropping.insert(dropping.end(), underUnresolved.begin(), underUnresolved.end());
    }
    if (platform::plantedFault("confirmed-import-drops-one-value")) {
        // The first value the file would change is left out of the load.
        const auto inFile = reviewedValueTexts(file);
        const auto here = reviewedValueTexts(live);
        for (const auto& value : carried) {
            const auto* bound = value.origin.as<SharedConfigCarriedValue::Origin::BoundField>();
            const auto fileText = bound ? inFile.find(bound->field) : inFile.end();
            if (fileText == inFile.end()) {
                continue;
            }
            const auto hereText = here.find(bound->field);
            if (hereText == here.end() || hereText->second != fileText->second) {
                dropping.push_back(value.path);
                break;
            }
        }
    }

    nlohmann::json narrowed =
        PresetEnvelopeIO::exportDocument(file.config, file.lockfile, file.meta);
    // What could not be written cannot be narrowed, as when the document was written out.
    platform::checkFinite(narrowed);
    SharedConfigPartProjection::narrowDocument(narrowed, dropping, {"config.extensionSettings"});
    const auto liveBytes = exportedBytes(live);
    auto merged = SharedConfigPartOverlay::mergeDocumentOverLive(narrowed, liveBytes, carried);
    if (platform::plantedFault(importMergesCaseObjectsFault)) {
        mergeLiveCaseObjects(merged, nlohmann::json::parse(liveBytes.begin(), liveBytes.end()));
    }
    return merged;
}

SharedConfigImportReview::ValueTexts
PresetCoordinator::reviewedValueTexts(const PresetEnvelope& envelope) {
    // The document the export writes, without writing and reading it back: the texts of the
    // values are the same, and a large file is not written and read once more.
    nlohmann::json document;
    try {
        document = toJson(envelope);
    } catch (const std::exception&) {
        return {};
    }
    if (!document.is_object()) {
        return {};
    }
    std::unordered_map<SettingsField, std::string> texts;
    for (const auto& value : SharedConfigCarriedValues::carriedValuePaths(envelope)) {
        const auto* bound = value.origin.as<SharedConfigCarriedValue::Origin::BoundField>();
        if (bound == nullptr) {
            continue;
        }
        const auto* found = SharedConfigPartProjection::value(value.path, document);
        if (found == nullptr) {
            continue;
        }
        const auto [entry, isNew] = texts.try_emplace(bound->field, reviewValueText(*found));
        if (!isNew) {
            entry->second += ", " + reviewValueText(*found);
        }
    }
    return texts;
}

SharedConfigImportReview
PresetCoordinator::reviewSharedFile(const SharedConfigDeclaredBags::ImportReading& reading) const {
    const auto destinations = parts_.settingsDestinationsRead
                                  ? parts_.settingsDestinationsRead()
                                  : std::vector<SettingsRenderedDestination>{};
    std::vector<OwnedSettingsSection> sections;
    for (const auto& destination : destinations) {
        sections.insert(sections.end(), destination.sections.begin(), destination.sections.end());
    }
    const PresetEnvelope live = liveSnapshot();
    const auto inFile = reviewedValueTexts(fileEnvelope(reading, live));
    const auto here = reviewedValueTexts(live);
    const auto bindingKeys = SharedConfigKeyBindingParts::keys(
        parts_.declaredCommandsRead ? parts_.declaredCommandsRead()
                                    : std::vector<DeclaredCommand>{});
    return SharedConfigImportReview::review(inFile, here, reading.imported.carriedParts,
                                            SharedConfigAuthorWords(reading.imported.meta),
                                            SharedConfigPartCatalog::parts(destinations),
                                            bindingKeys, [sections](const SettingsField& field) {
                                                return SettingsRowCatalog::label(field, sections);
                                            });
}

std::unique_ptr<SharedConfigImportReviewView>
PresetCoordinator::makeImportReviewView(const SharedConfigImportReview& review,
                                        SharedConfigImportReviewDetail detail) const {
    return SharedConfigImportReviewView::make(review, detail, review.offer(configurationParts()));
}

platform::Alert PresetCoordinator::makeImportReviewAlert(const SharedConfigImportReview& review) {
    platform::Alert alert;
    alert.style = platform::AlertStyle::informational;
    alert.messageText = std::string(SharedConfigText::reviewTitle);
    alert.informativeText =
        SharedConfigText::reviewSummary(review.rows().size(), review.changeCount());
    alert.buttons = {platform::AlertButton{std::string(SharedConfigText::reviewLoadTitle)},
                     platform::AlertButton{std::string(SharedConfigText::reviewStopTitle)}};
    return alert;
}

std::optional<SharedConfigPartSelection>
PresetCoordinator::presentImportReviewAlert(const SharedConfigImportReview& review) {
    platform::assertMainThread("PresetCoordinator.presentImportReviewAlert");
    // Held locally: the modal loop may run anything, this coordinator's fields included.
    const auto panels = parts_.panels;
    if (!panels) {
        return std::nullopt;
    }
    const auto detail = SharedConfigImportReviewDetailPreference(parts_.defaults).detail();
    const auto view = makeImportReviewView(review, detail);
    const std::size_t answer = panels->runAlert(makeImportReviewAlert(review), view->view());
    if (answer != 0) {
        return std::nullopt;
    }
    return view->selection();
}

} // namespace vorlane
