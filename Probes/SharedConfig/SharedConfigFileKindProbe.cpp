// The file-kind check.
#include "Probes/SharedConfig/SharedConfigFileKindProbe.h"
#include "Probes/Kit/UserStoreFiles.h"

#include "Engine/Configuration/PresetEnvelope.h"
#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Engine/Configuration/PresetFileKind.h"
#include "Engine/Configuration/PresetPackage.h"
#include "Hosting/History/DamagedStoreDeclarations.h"
#include "Hosting/History/HistoryStore.h"
#include "Hosting/History/RunningVersion.h"
#include "Hosting/History/StoredDate.h"
#include "Hosting/SharedConfiguration/SharedConfigPartCatalog.h"
#include "Hosting/SharedConfiguration/SharedConfigPartSelection.h"
#include "Hosting/SharedConfiguration/SharedConfigText.h"
#include "Hosting/Stores/BarState.h"
#include "Hosting/Stores/BundledPalette.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Hosting/Stores/StatusMenuNotice.h"
#include "Hosting/Stores/StoreDamageLedger.h"
#include "Platform/Crypto/Uuid.h"
#include "Platform/Json/JsonReader.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Storage/UserDefaults.h"
#include "Probes/Kit/ProbeFixtureFiles.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarLife.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/GroupDriving.h"
#include "Probes/Seam/PresetActs.h"
#include "Probes/SharedConfig/FileKindProbeBar.h"
#include "Probes/SharedConfig/FileKindReadings.h"
#include "Probes/SharedConfig/SharedConfigProbeKit.h"
#include "Probes/Stores/StoreProbeBar.h"
#include "Strategies/Chrome/BundledChromeStrategyExtension.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <exception>
#include <system_error>

namespace vorlane::probes {

namespace {

namespace fs = std::filesystem;

// Drives a bar on scratch stores through saving, reviewing, launch loading and history recovery,
// to check that a shared file is judged by its bytes whatever its name, and that a newer format is
// refused at the load door and on the launch path. One coroutine runs the stages in order over a
// single Run, and later stages use bytes and files that earlier ones left. A stage that cannot
// build its fixtures ends the run at once, while a failed criterion is recorded and the run goes
// on to its verdict.
constexpr std::string_view scratchName = "filekind";
// Waited after steps whose effects land on later turns, such as an applied configuration; reading
// sooner could show the state from before the step.
constexpr auto fileKindSettle = std::chrono::milliseconds(900);
constexpr std::int64_t shippedFormatVersion = PresetEnvelope::currentFormatVersion;
// One above the format this build writes: if the current number were 3, the fixture would claim 4.
// Being derived, it stays in the future when the format number rises.
constexpr std::int64_t futureVersion = shippedFormatVersion + 1;
constexpr std::string_view chromeExtension = "app.vorlane.chrome";
constexpr std::string_view configKey = DamagedStoreDeclarations::configStoreKey;

// Given to each save and later compared with what the written package gives back. One object
// serves both sides, so an edit here changes input and expectation together.
const SharedConfigAuthorWords& authorsWords() {
    static const SharedConfigAuthorWords words{"A shared bar", "the sender",
                                               "what the sender chose to hand over"};
    return words;
}

std::string lowerUuid() {
    std::string text = platform::makeUuidString();
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char may hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// State handed from stage to stage. It lives in the frame of driveFileKind, and stages may hold it
// by reference because each is called directly or awaited there. The report pointer refers to a
// local of the same frame and is set before the first stage.
struct Run {
    ProbeRun probe;
    ProbeReport* report = nullptr;
    // Copied from the real stored configuration before the stores are redirected, and written back
    // into the scratch store after a stage has left a fixture there.
    Bytes developerBytes;
    fs::path root;
    fs::path configFile;
    std::shared_ptr<BarController> bar;
    std::function<std::vector<std::string>()> modals;
    // Prefix shared by the two group identities that setUp plants. Finding it in written bytes
    // means an identity reached a file.
    std::string kindToken;
    std::vector<SharedConfigPart> parts;
    std::set<std::string> chosenIDs;
    Bytes sharedBytes;
    // The configuration taken out of sharedBytes. The legacy, future, stranger-entry and signed
    // fixtures are built from it, so looseAndPackageCriteria has to run before those stages.
    Bytes sharedConfigBytes;
    std::vector<std::string> reviewedIDs;
    Bytes futurePackage;
    std::vector<std::vector<std::string>> entryNameSets;
    bool ended = false;
};

platform::Task<void> pause(const Run& run) {
    co_await probePause(*run.probe.executor, fileKindSettle);
}

// True when the launch path applied a configuration, which may be one recovered from the history
// and not the stored file. Without a bar the answer is false.
bool launchLoad(const Run& run) {
    return run.bar && driving::loadStoredConfigurationAsAtLaunch(*run.bar);
}

void persist(const Run& run) {
    if (run.bar) {
        driving::saveConfigurationNow(*run.bar);
    }
}

void stopAndClear(Run& run) {
    if (run.bar) {
        driving::stopBar(*run.bar);
    }
    // An empty root means the stores were not redirected, so there is no scratch directory to
    // remove.
    if (!run.root.empty()) {
        clearProbeStoresAndRemoveDirectory(run.root);
    }
}

// The run ends here with the reason: the bar is stopped before its store goes, so no late save
// lands anywhere.
void failEarly(Run& run, std::string_view reason) {
    stopAndClear(run);
    run.ended = true;
    run.report->endWith("PROBE file-kind: FAIL (" + std::string(reason) + ")", 1);
}

void write(const fs::path& file, const Bytes& bytes) {
    writeProbeFixture(file, std::span<const std::uint8_t>(bytes));
}

std::vector<SharedConfigPart> partsNow(const Run& run) {
    return SharedConfigPartCatalog::parts(inspection::settingsDestinations(*run.bar));
}

bool save(const Run& run, const fs::path& file, const SharedConfigPartSelection& selection) {
    return driving::saveConfigurationFile(*run.bar, file, selection, authorsWords());
}

// What the load door makes of the file: it is read and reviewed as the Load command reads and
// reviews a picked file, and stopped at the review, so nothing is applied.
FileOutcome outcomeOf(const Run& run, const fs::path& file) {
    std::optional<SharedConfigImportReview> review;
    const PresetActionResult answer = driving::loadConfigurationFile(
        *run.bar, file,
        [&review](
            const SharedConfigImportReview& shown) -> std::optional<SharedConfigPartSelection> {
            // Keeps a copy of the review, then declines the load by returning no selection. The
            // local is captured by reference, so this relies on the callback running before
            // loadConfigurationFile returns.
            review = shown;
            return std::nullopt;
        });
    return fileOutcome(readProbeFile(file), answer, review);
}

// Declines the load just as outcomeOf does, for files that are expected to be refused: only the
// answer matters, so the review is not kept.
PresetActionResult loadThroughDoor(const Run& run, const fs::path& file) {
    return driving::loadConfigurationFile(
        *run.bar, file,
        [](const SharedConfigImportReview&) -> std::optional<SharedConfigPartSelection> {
            return std::nullopt;
        });
}

// Goes through the reader and the bar's review without needing a file on disk. Ids keep the order
// of the review's rows. Refused bytes and a missing review both give an empty list, so the result
// only means something beside a non-empty expectation.
std::vector<std::string> reviewedPartIDs(const Run& run, const Bytes& bytes) {
    std::vector<std::string> ids;
    try {
        const PresetImport imported = PresetEnvelopeIO::importPreset(bytes, BundledPalette{});
        if (const auto review = inspection::sharedFileReview(*run.bar, imported)) {
            for (const auto& row : review->rows()) {
                ids.push_back(row.id);
            }
        }
    } catch (const std::exception&) {
        // Refused by the reader: no row.
    }
    return ids;
}

// Takes the configuration out of the bytes, parses it as JSON and decodes it; nullopt when parsing
// or decoding throws. Minting a history entry needs this decoded form beside the raw bytes.
std::optional<PresetEnvelope> decodedEnvelope(const Bytes& bytes) {
    const Bytes configuration = configurationBytes(bytes);
    try {
        const auto document = nlohmann::json::parse(configuration.begin(), configuration.end());
        const platform::JsonReader reader(document);
        return decodePresetEnvelope(reader, ChromeDecodingContext{});
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

HistoryMintOptions automaticMint(const Run& run) {
    HistoryMintOptions options;
    options.writtenByBuild = RunningVersion::current();
    options.kind = HistoryEntryKind::automatic;
    options.automaticCap = 5;
    options.now = StoredDate::fromInstant(run.probe.executor->wallNow());
    // Deduplication is switched off so that a mint does not depend on what earlier stages have
    // already kept.
    options.deduplicates = false;
    return options;
}

// The way back through the history: the bytes kept as a retained version, the stored file gone,
// the damage assessed again and the launch load run; whether that load applied a configuration.
bool restoresThroughHistory(const Run& run, const Bytes& bytes) {
    const auto envelope = decodedEnvelope(bytes);
    if (!envelope) {
        return false;
    }
    HistoryStore history;
    (void)history.mint(bytes, envelope->config, automaticMint(run));
    std::error_code ignored;
    // With the stored file gone, the launch load cannot answer from it, so a true result points to
    // the history. The assessment follows the removal and precedes the load, so that the load
    // meets a ledger that reflects the missing file.
    fs::remove(run.configFile, ignored);
    DamagedStoreDeclarations::assessAndRecordAll(*StoreDamageLedger::shared());
    return launchLoad(run);
}

// Gives the sentence the configuration's damage declaration has for these bytes, or nullopt when
// it has none or carries no refusal function. formatCriteria reads nullopt as clean, and
// futureCriteria reads a sentence as a refusal. The bytes are passed in, so they need not be in
// the stored file.
std::optional<std::string> refusalSentence(const Run& run, const Bytes& bytes) {
    const auto declaration = DamagedStoreDeclarations::configDeclaration(run.configFile);
    return declaration.refusal ? declaration.refusal(bytes) : std::nullopt;
}

std::string joined(const std::vector<std::string>& texts, std::string_view separator) {
    return joinedTexts(texts, separator);
}

std::vector<std::string> sorted(std::vector<std::string> texts) {
    std::sort(texts.begin(), texts.end());
    return texts;
}

// Set-up through the first save; false when the run has ended.
platform::Task<bool> setUp(Run& run) {
    auto& report = *run.report;
    // Resolved before isolateNamedProbeStores redirects the stores; the same call afterwards
    // yields the scratch path. The writes below depend on that order, since writing through this
    // path would overwrite the developer's own configuration.
    const fs::path developerFile = ConfigStore::url();
    std::error_code missing;
    if (!fs::exists(developerFile, missing)) {
        // A missing file leaves nothing to measure and ends with code 2, while one that exists but
        // cannot be read is a failure with code 1. Neither path needs failEarly, as no bar or
        // scratch store exists yet.
        run.ended = true;
        report.endWith("PROBE file-kind: UNMEASURED (the developer's configuration is unreadable: "
                       "no stored configuration to start from)",
                       2);
        co_return false;
    }
    const auto developer = ConfigStore::read(developerFile);
    if (!developer) {
        run.ended = true;
        report.endWith("PROBE file-kind: FAIL (the developer's configuration is unreadable)", 1);
        co_return false;
    }
    run.developerBytes = *developer;
    run.root = isolateNamedProbeStores(scratchName);
    if (run.root.empty()) {
        run.ended = true;
        co_return false;
    }
    run.configFile = ConfigStore::url();
    write(run.configFile, run.developerBytes);
    auto bar = startFileKindProbeBar(run.probe, scratchName);
    run.bar = bar.controller;
    run.modals = std::move(bar.modals);
    if (!run.bar) {
        failEarly(run, "the probe bar could not be built");
        co_return false;
    }
    co_await pause(run);

    // The token is fresh for each run, and both group members start with it and end in a UUID of
    // their own. One text search for the token therefore finds either member and will not match
    // identities from the developer's configuration.
    run.kindToken = "k" + lowerUuid() + ":";
    driving::makeUserGroup(*run.bar, {ItemIdentity{run.kindToken + lowerUuid()},
                                      ItemIdentity{run.kindToken + lowerUuid()}});
    persist(run);
    co_await pause(run);

    // Read after the new group has settled, because the parts follow from the bar's settings
    // destinations at that moment. Later stages select from this list, except endToEnd, which
    // reads it again.
    run.parts = partsNow(run);
    if (run.parts.empty()) {
        failEarly(run, "this build resolves no shareable part");
        co_return false;
    }
    // Half, rounded up: 5 parts give 3 and 1 part gives 1, so the choice is not empty. With 2 or
    // more parts at least one is left out, which lets the review check notice a part that was not
    // chosen.
    const std::size_t chosen = (run.parts.size() + 1) / 2;
    for (std::size_t index = 0; index < chosen; ++index) {
        run.chosenIDs.insert(run.parts[index].id);
    }
    const fs::path shared = run.root / "shared.vorlaneshare";
    if (!save(run, shared, SharedConfigPartSelection(run.parts, run.chosenIDs))) {
        failEarly(run, "the shipped save door did not write the file");
        co_return false;
    }
    const auto sharedBytes = readProbeFile(shared);
    if (!sharedBytes) {
        failEarly(run, "the written file is unreadable");
        co_return false;
    }
    run.sharedBytes = *sharedBytes;
    co_return true;
}

void packageCriteria(Run& run) {
    auto& report = *run.report;
    report.criterion("ac1-the-save-door-writes-a-package",
                     sniffPresetFileKind(run.sharedBytes) == PresetFileKind::package,
                     "kind=" + sniffedKindText(run.sharedBytes));
    run.reviewedIDs = reviewedPartIDs(run, run.sharedBytes);
    // Built by walking the parts and not by copying chosenIDs, because that set is sorted by id
    // while the vector comparison counts order. The review has to list the chosen parts in the
    // order of run.parts, with nothing extra.
    std::vector<std::string> expected;
    for (const auto& part : run.parts) {
        if (run.chosenIDs.contains(part.id)) {
            expected.push_back(part.id);
        }
    }
    report.criterion("ac1-the-review-lists-exactly-the-parts-the-author-chose",
                     run.reviewedIDs == expected,
                     "reviewed=" + std::to_string(run.reviewedIDs.size()) +
                         " chose=" + std::to_string(expected.size()));
    const auto words = authorWords(run.sharedBytes);
    report.criterion("ac1-the-authors-words-arrive-as-the-author-left-them",
                     words && *words == authorsWords(),
                     "read=" + (words ? words->name + "/" + words->author : std::string("none")));
}

bool looseAndPackageCriteria(Run& run) {
    auto& report = *run.report;
    try {
        run.sharedConfigBytes = PresetPackage::configBytes(run.sharedBytes);
    } catch (const std::exception&) {
        failEarly(run, "the package carries no configuration");
        return false;
    }
    // An unreadable version is an empty optional, which compares unequal to the shipped number and
    // so fails the criterion.
    const auto version = storedFormatVersion(run.sharedConfigBytes);
    report.criterion("ac1-the-package-carries-a-loose-object-of-the-shipped-format",
                     sniffPresetFileKind(run.sharedConfigBytes) == PresetFileKind::looseObject &&
                         version == shippedFormatVersion,
                     "version=" + (version ? std::to_string(*version) : std::string("none")));
    // A separate save with each part kept. Its configuration is then taken out and written as a
    // loose file, so the two files differ in wrapping and name but not in configuration bytes.
    const fs::path whole = run.root / "whole.vorlaneshare";
    std::optional<Bytes> wholeConfig;
    if (save(run, whole, SharedConfigPartSelection::everything(run.parts))) {
        if (const auto wholeBytes = readProbeFile(whole)) {
            try {
                wholeConfig = PresetPackage::configBytes(*wholeBytes);
            } catch (const std::exception&) {
                wholeConfig.reset();
            }
        }
    }
    if (!wholeConfig) {
        failEarly(run, "the save door did not write the whole selection");
        return false;
    }
    const fs::path loose = run.root / "same-bytes-loose.vorlanepreset";
    write(loose, *wholeConfig);
    const FileOutcome packaged = outcomeOf(run, whole);
    const FileOutcome unwrapped = outcomeOf(run, loose);
    // Equality alone is not enough: two identical refusals would match too, so the packaged file
    // must also have reached a review.
    report.criterion("ac1-a-package-and-the-loose-bytes-it-wraps-reach-the-same-outcome",
                     packaged.isReview() && packaged == unwrapped,
                     "package=" + packaged.summary() + " loose=" + unwrapped.summary());
    return true;
}

void nameCriteria(Run& run) {
    auto& report = *run.report;
    std::vector<FileOutcome> outcomes;
    std::vector<std::string> summaries;
    // The same package goes out under its own extension, a foreign one, none at all and the loose
    // preset's. Each outcome is compared with the first, so a reader that went by the name would
    // split them.
    for (const char* name :
         {"under-our-own.vorlaneshare", "foreign.txt", "nameless", "lying.vorlanepreset"}) {
        const fs::path file = run.root / name;
        write(file, run.sharedBytes);
        outcomes.push_back(outcomeOf(run, file));
        summaries.push_back(outcomes.back().summary());
    }
    report.fact("AC2 OUTCOMES: " + joined(summaries, " | "));
    const bool identical = std::all_of(outcomes.begin(), outcomes.end(),
                                       [&](const FileOutcome& o) { return o == outcomes.front(); });
    report.criterion("ac2-four-names-over-one-run-of-bytes-reach-one-outcome",
                     identical && outcomes.front().isReview(), "identical=" + truthText(identical));
    // The reverse case: the package extension over plain text. The answer must be the refusal for
    // an unrecognized kind, not just some failure.
    const fs::path foreign = run.root / "not-a-preset.vorlaneshare";
    writeProbeFixture(foreign,
                      std::string_view("this file is a photograph, whatever it is called"));
    const PresetActionResult answer = loadThroughDoor(run, foreign);
    report.criterion("ac2-our-own-extension-over-bytes-that-are-not-a-preset-is-refused-by-name",
                     refusedAsUnrecognizedKind(answer), actionResultText(answer));
}

bool formatCriteria(Run& run) {
    auto& report = *run.report;
    // Each format number from 1 to the current one gets its own fixture and criterion; a current
    // format of 3 would make three rounds. A round passes only if all four routes accept the
    // fixture.
    for (std::int64_t version = 1; version <= shippedFormatVersion; ++version) {
        const auto fixture = rewritingFormatVersion(run.sharedConfigBytes, version);
        if (!fixture) {
            failEarly(run, "a format " + std::to_string(version) + " fixture could not be built");
            return false;
        }
        const fs::path legacy = run.root / ("legacy-" + std::to_string(version) + ".vorlanepreset");
        write(legacy, *fixture);
        const bool imported = outcomeOf(run, legacy).isReview();
        // The launch load starts from the stored file, so the fixture has to replace it first.
        // restoresThroughHistory then deletes that file, and the next round writes it anew.
        write(run.configFile, *fixture);
        const bool launched = launchLoad(run);
        const bool back = restoresThroughHistory(run, *fixture);
        const bool clean = !refusalSentence(run, *fixture).has_value();
        const std::string line = "v" + std::to_string(version) + ": import=" + truthText(imported) +
                                 " launch=" + truthText(launched) + " back=" + truthText(back) +
                                 " damage-clean=" + truthText(clean);
        report.criterion("ac3-format-" + std::to_string(version) +
                             "-opens-on-every-one-of-the-four-routes",
                         imported && launched && back && clean, line);
    }
    // The last round removed the stored file on its way through the history, so the scratch store
    // gets its starting configuration back.
    write(run.configFile, run.developerBytes);
    return true;
}

bool futureCriteria(Run& run) {
    auto& report = *run.report;
    const auto futureLoose = rewritingFormatVersion(run.sharedConfigBytes, futureVersion);
    if (!futureLoose) {
        failEarly(run, "a future-version fixture could not be built");
        return false;
    }
    try {
        run.futurePackage = PresetPackage::write(*futureLoose);
    } catch (const std::exception&) {
        failEarly(run, "a future-version fixture could not be built");
        return false;
    }
    const auto& ledger = StoreDamageLedger::shared();
    // The loose form goes first, then the same configuration in a package. The pairs hold
    // pointers, which spares copying the bytes, and both targets outlive the loop.
    for (const auto& [form, bytes] :
         {std::pair<std::string, const Bytes*>{"loose", &*futureLoose},
          std::pair<std::string, const Bytes*>{"package", &run.futurePackage}}) {
        const fs::path file = run.root / ("future-" + form + ".vorlaneshare");
        write(file, *bytes);
        // Taken after the fixture is written, so that the fixture itself does not count as a
        // change on disk.
        const auto before = storeFingerprint(run.root);
        const PresetActionResult answer = loadThroughDoor(run, file);
        // Taken before the unattended routes run: they may move a damaged file aside, which is
        // their business, not the refusal's.
        const auto afterDoor = storeFingerprint(run.root);
        write(run.configFile, *bytes);
        // A latch left from earlier would satisfy the check for the wrong reason, so the ledger is
        // emptied before the assessment and again at the end of the round. The future file must
        // already be in the store, because the assessment is what sets the latch read below.
        ledger->clear();
        DamagedStoreDeclarations::assessAndRecordAll(*ledger);
        const bool latched = ledger->isLatched(std::string(configKey));
        (void)launchLoad(run);
        const bool named = refusalSentence(run, *bytes).has_value();
        write(run.configFile, run.developerBytes);
        ledger->clear();
        report.criterion("ac4-a-" + form +
                             "-file-from-a-future-build-is-refused-naming-its-version",
                         refusedForVersion(answer, futureVersion), actionResultText(answer));
        report.criterion(
            "ac4-a-" + form + "-file-from-a-future-build-is-refused-on-the-unattended-routes",
            latched && named, "latched=" + truthText(latched) + " named=" + truthText(named));
        report.criterion("ac4-a-" + form + "-refusal-changes-nothing-on-disk", afterDoor == before);
    }
    Bytes stranger;
    try {
        const std::string who = "who knows";
        // Unknown entries stand on both sides of the configuration, one of them 8192 bytes long,
        // so a reader that simply took the first or last entry would miss the configuration.
        stranger = PresetPackage::write(std::vector<PresetPackage::Entry>{
            {"a.stranger.put.this.here", Bytes(who.begin(), who.end()),
             PresetPackage::EntryKind::regularFile},
            {std::string(PresetPackage::configEntryName), run.sharedConfigBytes,
             PresetPackage::EntryKind::regularFile},
            {"and.this", Bytes(8192, 0x2A), PresetPackage::EntryKind::regularFile}});
    } catch (const std::exception&) {
        failEarly(run, "a stranger-entry fixture could not be built");
        return false;
    }
    const fs::path strangerFile = run.root / "stranger-entries.vorlaneshare";
    const fs::path plain = run.root / "plain.vorlaneshare";
    write(strangerFile, stranger);
    write(plain, run.sharedBytes);
    const FileOutcome plainOutcome = outcomeOf(run, plain);
    const FileOutcome strangerOutcome = outcomeOf(run, strangerFile);
    report.criterion("ac4-an-entry-this-build-did-not-expect-is-left-alone",
                     plainOutcome.isReview() && strangerOutcome == plainOutcome,
                     "stranger=" + strangerOutcome.summary() + " plain=" + plainOutcome.summary());
    return true;
}

bool signatureCriteria(Run& run) {
    auto& report = *run.report;
    Bytes signedBytes;
    try {
        const std::string signature = "a signature from a build that signs";
        // Plain text is enough here: the check is about an entry standing under the reserved name,
        // not about verifying it.
        signedBytes = PresetPackage::write(std::vector<PresetPackage::Entry>{
            {std::string(PresetPackage::configEntryName), run.sharedConfigBytes,
             PresetPackage::EntryKind::regularFile},
            {std::string(PresetPackage::reservedSignatureEntryName),
             Bytes(signature.begin(), signature.end()), PresetPackage::EntryKind::regularFile}});
    } catch (const std::exception&) {
        failEarly(run, "a signed fixture could not be built");
        return false;
    }
    const fs::path signedFile = run.root / "signed.vorlaneshare";
    write(signedFile, signedBytes);
    // The ids are compared with those packageCriteria read from the unsigned package, and the
    // words with the ones still in sharedBytes.
    report.criterion("ac5-a-signature-changes-neither-the-review-nor-the-words",
                     reviewedPartIDs(run, signedBytes) == run.reviewedIDs &&
                         authorWords(signedBytes) == authorWords(run.sharedBytes));
    const FileOutcome signedOutcome = outcomeOf(run, signedFile);
    const FileOutcome plainOutcome = outcomeOf(run, run.root / "plain.vorlaneshare");
    report.criterion("ac5-a-signature-changes-nothing-about-what-applies",
                     plainOutcome.isReview() && signedOutcome == plainOutcome,
                     "signed=" + signedOutcome.summary() + " plain=" + plainOutcome.summary());
    return true;
}

bool entryCriteria(Run& run) {
    auto& report = *run.report;
    std::set<std::string> everything;
    for (const auto& part : run.parts) {
        everything.insert(part.id);
    }
    // An empty selection still has to produce a readable package; if its save fails, the run ends
    // just as it does for the other two.
    const std::vector<std::pair<std::string, std::set<std::string>>> selections = {
        {"everything", everything}, {"half", run.chosenIDs}, {"nothing", {}}};
    std::vector<std::string> lists;
    for (const auto& [name, ids] : selections) {
        const fs::path file = run.root / ("written-" + name + ".vorlaneshare");
        std::optional<std::vector<std::string>> names;
        if (save(run, file, SharedConfigPartSelection(run.parts, ids))) {
            if (const auto bytes = readProbeFile(file)) {
                try {
                    names = PresetPackage::entryNames(*bytes);
                } catch (const std::exception&) {
                    names.reset();
                }
            }
        }
        if (!names) {
            failEarly(run, "the save door did not write the " + name + " selection");
            return false;
        }
        // Kept for identityCriteria, which searches the names themselves for identities.
        run.entryNameSets.push_back(*names);
        lists.push_back(joined(*names, ","));
    }
    report.fact("AC6 ENTRY SETS: " + joined(lists, " | "));
    report.criterion(
        "ac6-every-package-this-build-writes-carries-the-configuration-and-nothing-else",
        std::all_of(run.entryNameSets.begin(), run.entryNameSets.end(), [](const auto& names) {
            // The size test rejects an added entry as well as a repeated configuration entry,
            // which comparing the first name alone would let through.
            return names.size() == 1 && names.front() == PresetPackage::configEntryName;
        }));
    return true;
}

bool identityCriteria(Run& run) {
    auto& report = *run.report;
    const auto live = inspection::liveConfiguration(*run.bar);
    std::optional<HistoryEntry> retained;
    if (live) {
        // Exports the live configuration and mints it, so that the identity search covers a
        // history version made from this bar and not just the fixtures formatCriteria retained.
        // The entry's id is used below to read the stored bytes back.
        Bytes bytes;
        try {
            bytes = PresetEnvelopeIO::exportPreset(
                live->config, live->lockfile,
                SharedConfigText::ownWords().presetMeta(RunningVersion::current()));
        } catch (const std::exception&) {
            bytes.clear();
        }
        HistoryStore history;
        retained = history.mint(bytes, live->config, automaticMint(run)).entry();
    }
    const auto state = inspection::liveBarState(*run.bar);
    std::string stateText;
    if (state) {
        try {
            stateText = toJson(*state).dump();
        } catch (const std::exception&) {
            stateText.clear();
        }
    }
    // A control for the searches below: if the bar's own state held no identity, finding none in
    // the written files would say nothing.
    const auto livePrefixes = identityHits(stateText, std::string_view());
    report.fact("IDENTITY: " + std::to_string(livePrefixes.size()) + " live tokens, kind " +
                run.kindToken);
    if (livePrefixes.empty()) {
        failEarly(run, "no identity token is live, so AC7 proves nothing");
        return false;
    }
    // Output that cannot be read is left out of this list without a report of its own; the count
    // of three below turns the gap into a failure.
    std::vector<std::pair<std::string, Bytes>> writers{{"the shared package", run.sharedBytes}};
    if (const auto stored = readProbeFile(run.configFile)) {
        writers.emplace_back("the stored configuration", *stored);
    }
    if (retained) {
        if (const auto bytes = HistoryStore().readSnapshotBytes(retained->id)) {
            writers.emplace_back("a retained version", *bytes);
        }
    }
    std::vector<std::string> labels;
    for (const auto& writer : writers) {
        labels.push_back(writer.first);
    }
    report.criterion("ac7-three-writers-were-driven", writers.size() == 3,
                     "drove=" + joined(labels, ", "));
    for (const auto& [label, bytes] : writers) {
        // Turns the label into the end of a criterion name: "a retained version" gives
        // ac7-no-identity-reaches-a-retained-version.
        std::string name = label;
        std::replace(name.begin(), name.end(), ' ', '-');
        const auto hits = identityHits(configurationText(bytes), run.kindToken);
        report.criterion("ac7-no-identity-reaches-" + name, hits.empty(), joined(hits, ","));
    }
    // Gathers the names from the three selections saved in entryCriteria and from the first shared
    // package, so names are tested as well as contents.
    std::vector<std::string> entryNames;
    for (const auto& names : run.entryNameSets) {
        entryNames.insert(entryNames.end(), names.begin(), names.end());
    }
    try {
        const auto shared = PresetPackage::entryNames(run.sharedBytes);
        entryNames.insert(entryNames.end(), shared.begin(), shared.end());
    } catch (const std::exception&) {
        // Names that cannot be listed add nothing.
    }
    report.criterion("ac7-no-entry-name-is-composed-from-a-value-that-could-hold-one",
                     allFreeOfIdentity(entryNames, run.kindToken));
    return true;
}

platform::Task<void> launchRestoreCriteria(Run& run) {
    auto& report = *run.report;
    const auto& ledger = StoreDamageLedger::shared();
    // With a retained version at hand the launch load recovers it and answers true: the history
    // goes first, so the answer tells whether the refused file itself was applied.
    std::error_code ignored;
    // Only the scratch store's own folder, never wherever else the store might point.
    if (HistoryStore().directory() == run.root / "History") {
        fs::remove_all(run.root / "History", ignored);
    }
    // Uses the package built in futureCriteria. The ledger is cleared and assessed again with this
    // file in place, and the live configuration and modals are read before the load, because the
    // checks below compare against them.
    write(run.configFile, run.futurePackage);
    ledger->clear();
    DamagedStoreDeclarations::assessAndRecordAll(*ledger);
    const auto liveBefore = inspection::liveConfiguration(*run.bar);
    const auto modalsBefore = run.modals ? run.modals() : std::vector<std::string>{};
    // steady_clock does not move when the wall clock is changed. Timing stops before the pause, so
    // the 900 ms wait is not counted against the five-second limit.
    const auto started = std::chrono::steady_clock::now();
    const bool applied = launchLoad(run);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // An apply lands on later turns: the live configuration is read once they have run.
    co_await pause(run);
    const auto liveAfter = inspection::liveConfiguration(*run.bar);
    char secondsText[32];
    std::snprintf(secondsText, sizeof secondsText, "%.2f", seconds);
    report.criterion("ac8-the-launch-restore-over-a-refused-package-returns-without-hanging",
                     seconds < 5.0, "seconds=" + std::string(secondsText));
    const bool latched = ledger->isLatched(std::string(configKey));
    // Both readings must exist, so two missing configurations do not count as unchanged. The
    // comparison backs up the answer: a load could return false and still have altered the bar.
    const bool unchanged = liveBefore && liveAfter && liveBefore->config == liveAfter->config;
    report.criterion("ac8-the-launch-restore-refuses-it-rather-than-applying-it",
                     latched && !applied && unchanged,
                     "latched=" + truthText(latched) + " applied=" + truthText(applied) +
                         (unchanged ? "" : " live=changed"));
    const ModalVerdict modal = modalVerdict(modalCensusNow(), modalsBefore,
                                            run.modals ? run.modals() : std::vector<std::string>{});
    report.criterion("ac8-no-modal-is-standing-after-the-launch-path-ran", modal.passed,
                     modal.detail);
    const auto sentence = refusalSentence(run, run.futurePackage);
    StatusMenuNoticeFacts facts;
    facts.storeDamages = ledger->reports();
    const auto notices = StatusMenuNoticeText::notices(facts);
    bool configRow = false;
    // Only the report under the configuration's key is considered. Its refusal must equal the
    // sentence computed above, and the notices must show it directly after the title that names
    // the damaged store.
    for (const auto& damage : facts.storeDamages) {
        if (damage.storeKey != configKey || !sentence) {
            continue;
        }
        const std::string title =
            damage.subject + std::string(StatusMenuNoticeText::unreadableSuffix);
        // Written as index + 1 < size because size() - 1 would wrap to a huge value on an empty
        // list. Each step looks at a pair of neighbours, so three notices give two pairs.
        for (std::size_t index = 0; index + 1 < notices.size(); ++index) {
            if (notices[index].title == title &&
                notices[index + 1].title.starts_with(damage.refusal) &&
                damage.refusal == *sentence) {
                configRow = true;
            }
        }
    }
    report.criterion("ac8-what-the-person-is-told-comes-from-the-status-menu-notice-channel",
                     sentence && latched && configRow,
                     (sentence ? *sentence : std::string("no sentence")) +
                         " row=" + truthText(configRow));
    // Replaces the refused package with a readable configuration and loads it, so that endToEnd
    // does not start over a refused file.
    write(run.configFile, run.developerBytes);
    (void)launchLoad(run);
}

void panelCriteria(Run& run) {
    auto& report = *run.report;
    const auto labels = presetsRowLabels();
    report.fact("AC9 ROWS: " + joined(labels, " | "));
    // Compared element by element, so a row that moved fails just as a renamed or missing one
    // does.
    const std::vector<std::string> shipped(shippedPresetsRows.begin(), shippedPresetsRows.end());
    report.criterion("ac9-the-eight-shipped-rows-stand-in-the-shipped-order", labels == shipped);
    report.criterion("ac9-save-and-load-are-still-the-only-two-file-verbs",
                     fileVerbTitles(labels).size() == 2);
    const auto panels = inspection::sharedFilePanels(*run.bar);
    // Without panels there is nothing to inspect: the name check is recorded as unmeasured, and
    // the checks after it are skipped.
    if (!panels) {
        report.unmeasured("ac9-the-save-panel-proposes-a-package-name",
                          "the bar has no preset coordinator to make its panels");
        return;
    }
    report.precondition("the-save-panel-was-made", "name=" + panels->proposedFileName);
    // Sorted so that the comparison of the two panels does not depend on the order in which each
    // lists its types.
    const auto saveTypes = sorted(panels->saveTypes);
    const auto loadTypes = sorted(panels->loadTypes);
    report.fact("AC9 PANELS: name=" + panels->proposedFileName + " save=" + quotedTexts(saveTypes) +
                " load=" + quotedTexts(loadTypes));
    report.criterion("ac9-the-save-panel-proposes-a-package-name",
                     panels->proposedFileName.ends_with(
                         "." + std::string(SharedConfigText::packageFileExtension)));
    const auto has = [&saveTypes](std::string_view type) {
        return std::find(saveTypes.begin(), saveTypes.end(), type) != saveTypes.end();
    };
    report.criterion("ac9-both-panels-reach-a-package-and-a-file-written-before-it-existed",
                     saveTypes == loadTypes && has(SharedConfigText::packageFileExtension) &&
                         has(SharedConfigText::fileExtension),
                     joined(saveTypes, ","));
}

// Returns nullopt without a live configuration, which keeps a missing reading apart from a real
// size.
std::optional<double> liveIconSize(const Run& run) {
    const auto live = inspection::liveConfiguration(*run.bar);
    return live ? std::optional(live->config.chrome.itemSize) : std::nullopt;
}

// One decimal place, so 44 becomes 44.0. endToEnd also writes this text into the setting, so the
// format is input as well as report wording.
std::string sizeText(const std::optional<double>& size) {
    if (!size) {
        return "none";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", *size);
    return text;
}

platform::Task<bool> endToEnd(Run& run) {
    auto& report = *run.report;
    const fs::path file = run.root / "end-to-end.vorlaneshare";
    // Read again instead of reusing run.parts, because configurations have been loaded since setUp
    // and the bar's destinations may differ.
    const auto parts = partsNow(run);
    const auto saved = liveIconSize(run);
    if (!save(run, file, SharedConfigPartSelection::everything(parts))) {
        failEarly(run, "the save door did not write the end-to-end file");
        co_return false;
    }
    // One value moved after the save: the load has to bring it back, not merely succeed.
    const double movedTo = saved == std::optional(44.0) ? 52.0 : 44.0;
    driving::writeSetting(*run.bar, std::string(chromeExtension),
                          std::string(BundledChromeStrategyExtension::iconSizeConfigKey),
                          sizeText(movedTo));
    co_await pause(run);
    const auto moved = liveIconSize(run);
    const auto answer = driving::loadConfigurationFile(
        *run.bar, file,
        [&parts](const SharedConfigImportReview&) -> std::optional<SharedConfigPartSelection> {
            // Accepts each part, unlike the other loads through the door here, which stop at the
            // review.
            return SharedConfigPartSelection::everything(parts);
        });
    co_await pause(run);
    const bool imported = std::holds_alternative<PresetImported>(answer);
    if (!imported) {
        report.fact("LOAD end-to-end.vorlaneshare: " + actionResultText(answer));
    }
    const auto back = liveIconSize(run);
    const auto live = inspection::liveConfiguration(*run.bar);
    // The conditions work together: the door reports an import, a size was read at the save, the
    // setting write changed it, and the load brought it back.
    report.criterion(
        "ac1-a-package-saved-through-the-one-door-loads-and-applies-through-the-other",
        imported && saved && moved != saved && back == saved,
        describeSnapshot(imported && live ? std::optional(live->config) : std::nullopt) +
            " icon-size saved=" + sizeText(saved) + " moved=" + sizeText(moved) +
            " loaded=" + sizeText(back));
    // True means the run may go on, not that the criterion held; a failure is already in the
    // report.
    co_return true;
}

// Takes ProbeRun by value, so the coroutine keeps its own copy after the spawning call has
// returned. A stage that answers false has already marked the run as ended, so the early returns
// here add no ending line.
platform::Task<void> driveFileKind(ProbeRun probe) {
    platform::assertMainThread("SharedConfigFileKindProbe.run");
    ProbeReport report(probe.output);
    Run run;
    run.probe = probe;
    run.report = &report;
    if (!co_await setUp(run)) {
        co_return;
    }
    packageCriteria(run);
    if (!looseAndPackageCriteria(run)) {
        co_return;
    }
    nameCriteria(run);
    // The operands run left to right and stop at the first false. Their order matters:
    // signatureCriteria opens plain.vorlaneshare, which futureCriteria writes.
    if (!formatCriteria(run) || !futureCriteria(run) || !signatureCriteria(run) ||
        !entryCriteria(run)) {
        co_return;
    }
    // futureCriteria left the developer's bytes in the stored file. Saving the live bar replaces
    // them, so that the identity search reads a configuration this bar wrote.
    persist(run);
    co_await pause(run);
    if (!identityCriteria(run)) {
        co_return;
    }
    co_await launchRestoreCriteria(run);
    panelCriteria(run);
    if (!co_await endToEnd(run)) {
        co_return;
    }
    // As in failEarly, the bar and the scratch stores go before the ending line is given.
    stopAndClear(run);
    if (report.passed()) {
        report.endWith("PROBE file-kind: OK (every criterion of #630 held)", 0);
    } else {
        report.endWith("PROBE file-kind: FAIL (" + joinedTexts(report.failures()) + ")", 1);
    }
}

} // namespace

// Does not wait for the run: the task is detached, and the verdict comes through the report. The
// executor is dereferenced here, so it must not be null.
void runSharedConfigFileKindProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &driveFileKind, run).detach();
}

} // namespace vorlane::probes
