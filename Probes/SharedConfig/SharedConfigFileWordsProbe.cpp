// The file-words check.
#include "Probes/SharedConfig/SharedConfigFileWordsProbe.h"

#include "Engine/Configuration/PresetEnvelope.h"
#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Hosting/History/HistoryStore.h"
#include "Hosting/SharedConfiguration/SharedConfigPartCatalog.h"
#include "Hosting/SharedConfiguration/SharedConfigPartSelection.h"
#include "Hosting/SharedConfiguration/SharedConfigText.h"
#include "Hosting/Stores/BundledPalette.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Platform/Crypto/Uuid.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Storage/AtomicFile.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbeFixtureFiles.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "Probes/SharedConfig/FileKindProbeBar.h"
#include "Probes/SharedConfig/FileKindReadings.h"
#include "Probes/SharedConfig/FileWordsReadings.h"
#include "Probes/SharedConfig/SharedConfigProbeKit.h"
#include "Probes/Support/ModalWindowCensus.h"
#include "Vorlane/Controller/BarController.h"
#include "Vorlane/Controller/BarDriving.h"
#include "Vorlane/Controller/BarReadings.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <exception>
#include <system_error>

namespace vorlane::probes {

// Its own namespace: the check shares a compiled unit with its neighbours.
namespace filewords {

namespace {

constexpr std::string_view notBuiltYet = "this check does not build those files yet";

namespace fs = std::filesystem;

constexpr std::string_view scratchName = "filewords";
constexpr auto settle = std::chrono::milliseconds(900);
constexpr std::string_view imageFolderVariable = "VORLANE_PROBE_IMAGE_DIR";

std::string lowerUuid() {
    std::string text = platform::makeUuidString();
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::optional<Bytes> bytesAt(const fs::path& file) {
    try {
        return platform::readFile(file);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

Bytes bytesOrEmpty(const fs::path& file) {
    return bytesAt(file).value_or(Bytes{});
}

std::optional<SharedConfigAuthorWords> wordsOf(const fs::path& file) {
    const auto bytes = bytesAt(file);
    return bytes ? authorWords(*bytes) : std::nullopt;
}

std::string needle(std::string_view key, std::string_view value) {
    return "\"" + std::string(key) + "\":\"" + std::string(value) + "\"";
}

std::size_t historyCount() {
    try {
        return HistoryStore{}.loadIndex().entries.size();
    } catch (const std::exception&) {
        return 0;
    }
}

struct Run {
    ProbeRun probe;
    ProbeReport* report = nullptr;
    fs::path root;
    fs::path configFile;
    std::shared_ptr<BarController> bar;
    std::function<std::vector<std::string>()> modals;
    SharedConfigPartSelection everything{{}, {}};
    std::string token;
    SharedConfigAuthorWords typed;
    SharedConfigAuthorWords named;
    Bytes storedBefore;
    std::size_t historyBefore = 0;
};

platform::Task<void> pause(const Run& run) {
    co_await probePause(*run.probe.executor, settle);
}

void stopAndClear(Run& run) {
    if (run.bar) {
        run.bar->stop();
    }
    if (!run.root.empty()) {
        clearProbeStoresAndRemoveDirectory(run.root);
    }
}

void failEarly(Run& run, std::string_view reason) {
    stopAndClear(run);
    run.report->endWith("PROBE file-words: FAIL (" + std::string(reason) + ")", 1);
}

std::optional<driving::PartOfferSave>
saveThroughOffer(const Run& run, const std::string& fileName,
                 const std::optional<SharedConfigAuthorWords>& typed) {
    return driving::saveThroughPartOffer(*run.bar, run.root, typed, fileName, run.everything);
}

// Set-up up to the first offer; false when the run has ended.
platform::Task<bool> setUp(Run& run) {
    auto& report = *run.report;
    const fs::path developerFile = ConfigStore::url();
    std::error_code missing;
    if (!fs::exists(developerFile, missing)) {
        report.endWith("PROBE file-words: UNMEASURED (the developer's configuration is unreadable: "
                       "no stored configuration to start from)",
                       2);
        co_return false;
    }
    const auto developer = ConfigStore::read(developerFile);
    if (!developer) {
        report.endWith("PROBE file-words: FAIL (the developer's configuration is unreadable)", 1);
        co_return false;
    }
    run.root = isolateNamedProbeStores(scratchName);
    if (run.root.empty()) {
        co_return false;
    }
    // A folder for outside evidence must never lie among the files a store reads, the launch's
    // own scratch root included: refused before anything is written into it.
    if (run.probe.launch.has(imageFolderVariable)) {
        const auto images = probeImageFolder(run.probe.launch, "vorlane-probe-filewords-images-");
        if (!images.folder) {
            clearProbeStoresAndRemoveDirectory(run.root);
            report.endWith("PROBE file-words: UNMEASURED (" + images.missingReason() + ")", 2);
            co_return false;
        }
    }
    run.configFile = ConfigStore::url();
    writeProbeFixture(run.configFile, std::span<const std::uint8_t>(*developer));
    auto bar = startFileKindProbeBar(run.probe, scratchName);
    run.bar = bar.controller;
    run.modals = std::move(bar.modals);
    if (!run.bar) {
        failEarly(run, "the probe bar could not be built");
        co_return false;
    }
    co_await pause(run);
    const auto destinations = inspection::settingsDestinations(*run.bar);
    const auto parts = SharedConfigPartCatalog::parts(destinations);
    run.everything = SharedConfigPartSelection::everything(parts);
    report.fact("PARTS: " + std::to_string(parts.size()) + " of " +
                std::to_string(inspection::settingsDestinations(*run.bar).size()) +
                " destinations");
    run.token = lowerUuid();
    run.typed = {"Tall bar " + run.token, "author-" + run.token,
                 "What I run at my desk, " + run.token + "."};
    run.named = {"  " + run.typed.name + "  ", "\t" + run.typed.author,
                 run.typed.description + " "};
    co_return true;
}

// The offer: its three fields, what it holds once typed into, the one panel it rides.
bool offerCriteria(Run& run) {
    auto& report = *run.report;
    const auto ledgerBefore = run.modals();
    const auto save = saveThroughOffer(run, "offered.vorlanepreset", run.typed);
    if (!save) {
        failEarly(run, "the bar has no preset coordinator to make its offer");
        return false;
    }
    report.fact("AC1 FIELDS OPEN WITH: " + quotedValues(save->fieldsAtOpen));
    report.criterion("ac1-the-offer-carries-three-naming-fields", save->fieldsAtOpen.size() == 3);
    report.fact("AC1 READ BACK OFF THE OFFER: " + describeWords(save->offerWords));
    report.criterion("ac1-what-the-author-types-is-what-the-offer-holds",
                     wordsEqual(save->offerWords, run.typed));
    const auto modal = modalVerdict(modalCensusNow(), ledgerBefore, run.modals());
    report.criterion(
        "ac1-the-three-fields-ride-the-one-save-panel-and-open-no-surface-of-their-own",
        save->panelCarriesOffer && modal.passed,
        "accessory=" + truthText(save->panelCarriesOffer) + " " + modal.detail);
    return true;
}

void clearedAndNamedCriteria(Run& run) {
    auto& report = *run.report;
    const auto cleared = saveThroughOffer(run, "cleared.vorlanepreset", SharedConfigAuthorWords{});
    report.criterion("ac2-a-save-with-all-three-cleared-completes", cleared && cleared->written);
    const auto clearedWords = wordsOf(run.root / "cleared.vorlanepreset");
    report.fact("AC2 IN THE WRITTEN BYTES: " + describeWordsOrUnreadable(clearedWords));
    report.criterion("ac2-nothing-refused-a-cleared-field",
                     clearedWords && wordsEqual(*clearedWords, SharedConfigAuthorWords{}));

    const fs::path namedFile = run.root / "named.vorlanepreset";
    (void)saveThroughOffer(run, namedFile.filename().string(), run.named);
    const auto namedWords = wordsOf(namedFile);
    report.fact("AC3 TYPED:     " + describeWords(run.named));
    report.fact("AC3 IN BYTES:  " +
                (namedWords ? describeWords(*namedWords) : std::string("<unreadable>")));
    report.criterion("ac3-the-file-carries-the-three-words-character-for-character",
                     namedWords && wordsEqual(*namedWords, run.named));
    const std::string text = configurationText(bytesOrEmpty(namedFile));
    const bool standIn =
        text.empty() ||
        text.find(needle("author", SharedConfigText::author)) != std::string::npos ||
        text.find(SharedConfigText::selfDescription) != std::string::npos ||
        text.find(needle("name", SharedConfigText::name)) != std::string::npos;
    report.criterion("ac3-no-fixed-string-of-this-builds-stands-in-for-any-of-them", !standIn,
                     text.empty() ? "unreadable" : "");
}

void untouchedAndRenamedCriteria(Run& run) {
    auto& report = *run.report;
    // The bar's defaults are its own and new: no last author or description stands in them.
    const fs::path untouchedFile = run.root / "untouched.vorlanepreset";
    (void)saveThroughOffer(run, untouchedFile.filename().string(), std::nullopt);
    const auto untouched = wordsOf(untouchedFile);
    report.fact("AC4 UNTOUCHED FIELDS WROTE: " +
                (untouched ? describeWords(*untouched) : std::string("<unreadable>")));
    report.criterion("ac4-an-author-who-touches-nothing-writes-no-author-and-no-description",
                     untouched && untouched->author.empty() && untouched->description.empty());
    report.criterion("ac4-the-name-opens-on-the-name-this-build-proposes",
                     untouched && untouched->name == SharedConfigText::name);
    const std::string text = configurationText(bytesOrEmpty(untouchedFile));
    const auto authorNeedle = needle("author", SharedConfigText::author);
    const std::size_t authors = occurrenceCount(text, authorNeedle);
    const std::size_t selves = occurrenceCount(text, SharedConfigText::selfDescription);
    const std::size_t bare = occurrenceCount(text, SharedConfigText::author);
    report.fact("AC4 SEARCH OVER THE BYTES: " + authorNeedle + " -> " + std::to_string(authors) +
                ", self-description -> " + std::to_string(selves) +
                ", the bare token inside extension ids -> " + std::to_string(bare));
    report.criterion("ac4-neither-this-builds-author-nor-its-self-description-reaches-the-file",
                     !text.empty() && authors == 0 && selves == 0,
                     text.empty() ? "unreadable" : "");

    // The panel proposes the package name built from the typed name; a rename moves the file's
    // name alone, so the file is looked for under the name the panel holds afterwards.
    const std::string renamed =
        "renamed-" + run.token + "." + std::string(SharedConfigText::fileExtension);
    const auto save = saveThroughOffer(run, renamed, run.typed);
    const std::string proposed = save ? save->proposedFileName : std::string();
    report.fact("AC5 TYPED NAME: \"" + run.typed.name + "\" PROPOSED FILE NAME: \"" + proposed +
                "\"");
    report.criterion("ac5-the-proposed-file-name-is-built-from-the-name-the-author-typed",
                     proposed == run.typed.name + "." +
                                     std::string(SharedConfigText::packageFileExtension));
    const std::string savedName = save ? save->savedFileName : std::string();
    const auto renamedWords = savedName.empty() ? std::nullopt : wordsOf(run.root / savedName);
    report.fact("AC5 AFTER RENAMING THE FILE: file=\"" + savedName + "\" name in bytes=\"" +
                (renamedWords ? renamedWords->name : std::string("<unreadable>")) + "\"");
    report.criterion("ac5-renaming-the-file-renames-the-file-alone",
                     save && save->written && savedName == renamed && renamedWords &&
                         renamedWords->name == run.typed.name &&
                         savedName !=
                             run.typed.name + "." + std::string(SharedConfigText::fileExtension));
}

std::vector<SearchedFile> storeFiles(const Run& run) {
    std::vector<SearchedFile> files{
        {run.configFile.filename().string(), bytesOrEmpty(run.configFile)}};
    std::error_code error;
    const fs::path history = HistoryStore::defaultDirectory();
    for (fs::directory_iterator it(history, error), end; !error && it != end; it.increment(error)) {
        files.push_back({"History/" + it->path().filename().string(), bytesOrEmpty(it->path())});
    }
    return files;
}

void storeCriteria(Run& run) {
    auto& report = *run.report;
    const Bytes after = bytesOrEmpty(run.configFile);
    const std::size_t historyAfter = historyCount();
    report.fact(
        "AC6 STORED: " + std::to_string(run.storedBefore.size()) + " -> " +
        std::to_string(after.size()) + " bytes, identical=" + truthText(after == run.storedBefore) +
        ". HISTORY: " + std::to_string(run.historyBefore) + " -> " + std::to_string(historyAfter));
    report.criterion("ac6-the-stored-configuration-is-byte-identical-across-a-save",
                     !after.empty() && after == run.storedBefore);
    report.criterion("ac6-the-retained-history-has-the-same-entry-count",
                     historyAfter == run.historyBefore);
    const auto files = storeFiles(run);
    const auto search = searchFilesForTokens(files, {run.token});
    report.fact("AC6 STORE FILES SWEPT: " + std::to_string(files.size()) +
                " (the stored configuration plus " + std::to_string(files.size() - 1) +
                " retained versions). Files carrying a word the author typed: " +
                (search.clean() ? std::string("none") : search.detail()));
    report.criterion("ac6-no-word-the-author-typed-appears-anywhere-under-the-store-root",
                     search.clean(), search.clean() ? "" : search.detail());
}

std::optional<SharedConfigImportReview> reviewOf(const Run& run, const fs::path& file) {
    const auto bytes = bytesAt(file);
    if (!bytes) {
        return std::nullopt;
    }
    try {
        return inspection::sharedFileReview(
            *run.bar, PresetEnvelopeIO::importPreset(*bytes, BundledPalette{}));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::vector<std::string> wordLines(const Run& run, const SharedConfigImportReview& review,
                                   SharedConfigImportReviewDetail detail) {
    return inspection::sharedFileReviewWordLines(*run.bar, review, detail)
        .value_or(std::vector<std::string>{});
}

void printLines(const Run& run, std::string_view heading, const std::vector<std::string>& lines) {
    run.report->fact(heading);
    for (const auto& line : lines) {
        run.report->fact("  " + line);
    }
}

bool reviewCriteria(Run& run) {
    auto& report = *run.report;
    const auto liveBefore = inspection::liveConfiguration(*run.bar);
    const Bytes storedBefore = bytesOrEmpty(run.configFile);
    const std::size_t historyBefore = historyCount();
    const auto named = reviewOf(run, run.root / "named.vorlanepreset");
    if (!named) {
        failEarly(run, "the named file did not validate");
        return false;
    }
    const auto liveAfter = inspection::liveConfiguration(*run.bar);
    const bool barEqual = liveBefore && liveAfter && liveBefore->config == liveAfter->config;
    const bool storedSame = bytesOrEmpty(run.configFile) == storedBefore;
    const std::size_t historyNow = historyCount();
    report.fact("AC7 BEFORE/AFTER: bar-equal=" + truthText(barEqual) +
                " stored-identical=" + truthText(storedSame) +
                " history=" + std::to_string(historyBefore) + "/" + std::to_string(historyNow));
    report.criterion("ac7-the-review-carries-the-three-words-the-file-carries",
                     wordsEqual(named->words(), run.named));
    const auto partsLines = wordLines(run, *named, SharedConfigImportReviewDetail::parts);
    const auto valuesLines = wordLines(run, *named, SharedConfigImportReviewDetail::partsAndValues);
    printLines(run, "AC7 THE REVIEW SAYS, LISTING PARTS:", partsLines);
    report.criterion("ac7-all-three-are-shown-at-every-level-the-review-opens-at",
                     partsLines == valuesLines && linesCarryWords(partsLines, run.typed));
    report.criterion("ac7-the-live-bar-the-stored-configuration-and-the-history-are-all-unmoved",
                     barEqual && storedSame && historyNow == historyBefore);

    const auto cleared = reviewOf(run, run.root / "cleared.vorlanepreset");
    if (!cleared) {
        failEarly(run, "the cleared file did not validate");
        return false;
    }
    const auto silentLines = wordLines(run, *cleared, SharedConfigImportReviewDetail::parts);
    printLines(run, "AC8 THE REVIEW SAYS, FOR A FILE THAT SAID NOTHING:", silentLines);
    const std::vector<std::string> emptyLines{
        std::string(SharedConfigText::namelessFileLine),
        std::string(SharedConfigText::authorlessFileLine),
        std::string(SharedConfigText::descriptionlessFileLine)};
    report.criterion("ac8-the-review-says-the-file-names-nothing-nobody-and-describes-nothing",
                     silentLines == emptyLines);
    report.criterion(
        "ac8-this-machines-own-three-words-appear-nowhere-in-their-place",
        !silentLines.empty() &&
            !linesMention(silentLines, {std::string(SharedConfigText::name),
                                        std::string(SharedConfigText::author),
                                        std::string(SharedConfigText::selfDescription)}));
    return true;
}

// Files that carry no typed words, the stored one this run began from and one written with this
// build's own words, are reviewed with exactly the words they hold: a line says a word is missing
// exactly when that word is empty, and neither needs a newer format than this build writes (the
// stored one may be older).
void untypedFileCriteria(Run& run) {
    auto& report = *run.report;
    const fs::path priorBuild = run.root / "prior-build.vorlanepreset";
    (void)driving::saveConfigurationFile(*run.bar, priorBuild, run.everything,
                                         SharedConfigText::ownWords());
    struct Labelled {
        std::string label;
        fs::path file;
        std::int64_t oldestVersion;
    };
    const std::int64_t written = PresetEnvelope::currentFormatVersion;
    const std::vector<Labelled> files{{"the developer's own stored file", run.configFile, 1},
                                      {"a file saved before this row", priorBuild, written}};
    const std::vector<std::string> emptyLines{
        std::string(SharedConfigText::namelessFileLine),
        std::string(SharedConfigText::authorlessFileLine),
        std::string(SharedConfigText::descriptionlessFileLine)};
    for (const auto& [label, file, oldestVersion] : files) {
        const auto bytes = bytesAt(file);
        const auto carried = bytes ? authorWords(*bytes) : std::nullopt;
        const auto review = carried ? reviewOf(run, file) : std::nullopt;
        if (!review) {
            report.criterion("ac9-" + label + " reviews", false, "the file did not validate");
            continue;
        }
        const auto lines = wordLines(run, *review, SharedConfigImportReviewDetail::parts);
        std::string upper = label;
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        report.fact("AC9 " + upper + " CARRIES: " + describeWords(*carried));
        printLines(run, "AC9 THE REVIEW SAYS:", lines);
        report.criterion("ac9-it-is-reviewed-as-carrying-exactly-the-three-words-it-holds",
                         wordsEqual(review->words(), *carried) && !review->rows().empty(), label);
        const std::vector<bool> empty{carried->name.empty(), carried->author.empty(),
                                      carried->description.empty()};
        bool blankExactlyWhenEmpty = lines.size() == 3;
        for (std::size_t index = 0; blankExactlyWhenEmpty && index < 3; ++index) {
            blankExactlyWhenEmpty = (lines[index] == emptyLines[index]) == empty[index];
        }
        report.criterion("ac9-none-of-the-three-is-shown-blank-and-the-file-is-never-refused",
                         blankExactlyWhenEmpty, label);
        const auto version = storedFormatVersion(*bytes);
        report.fact("AC9 FORMAT VERSION: file=" +
                    (version ? std::to_string(*version) : std::string("<unreadable>")) +
                    " this build writes=" + std::to_string(written));
        report.criterion("ac9-no-file-already-on-disk-needs-a-version-bump",
                         version && *version >= oldestVersion && *version <= written, label);
    }
}

platform::Task<void> driveFileWords(ProbeRun probe) {
    platform::assertMainThread("SharedConfigFileWordsProbe.run");
    ProbeReport report(probe.output);
    Run run;
    run.probe = probe;
    run.report = &report;
    if (!co_await setUp(run)) {
        co_return;
    }
    if (!offerCriteria(run)) {
        co_return;
    }
    clearedAndNamedCriteria(run);
    untouchedAndRenamedCriteria(run);

    run.storedBefore = bytesOrEmpty(run.configFile);
    run.historyBefore = historyCount();
    (void)saveThroughOffer(run, "ac6.vorlanepreset", run.typed);
    co_await pause(run);
    storeCriteria(run);
    if (!reviewCriteria(run)) {
        co_return;
    }
    untypedFileCriteria(run);
    // What the check does not measure yet: the loud and quiet files, and the sender's file with
    // its import, its images and the stored configuration after it.
    report.unmeasured("ac10-to-ac14-the-loud-quiet-and-sender-files", std::string(notBuiltYet));
    stopAndClear(run);
    if (report.passed()) {
        report.endWith(std::string("OK FILE-WORDS every measured criterion held; unmeasured=") +
                           "ac10-to-ac14-the-loud-quiet-and-sender-files",
                       0);
    } else {
        report.endWith("FAIL FILE-WORDS failed: " + joinedTexts(report.failures()), 1);
    }
}

} // namespace

} // namespace filewords

void runSharedConfigFileWordsProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &filewords::driveFileWords, run).detach();
}

} // namespace vorlane::probes
