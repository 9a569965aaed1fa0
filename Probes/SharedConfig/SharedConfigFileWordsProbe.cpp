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
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarLife.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/SharedConfig/FileKindProbeBar.h"
#include "Probes/SharedConfig/FileKindReadings.h"
#include "Probes/SharedConfig/FileWordsReadings.h"
#include "Probes/SharedConfig/SharedConfigProbeKit.h"
#include "Probes/Stores/StoreProbeBar.h"
#include "Probes/Support/ModalWindowCensus.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <exception>
#include <map>
#include <system_error>
#include <variant>

namespace vorlane::probes {

// Its own namespace: the check shares a compiled unit with its neighbours.
namespace filewords {

namespace {

namespace fs = std::filesystem;

// Saves shared configuration files from a live bar with chosen name, author and description, then
// reads the bytes, the store and the review back to see where those words went. One coroutine on
// the main thread runs the groups of criteria in order over a single shared Run, and later groups
// reuse the files, token and reviews that earlier ones left. A failed criterion is recorded and
// the run goes on. A group that cannot continue clears up, ends the report itself and returns
// false, so the driver must return without giving a second verdict.
constexpr std::string_view scratchName = "filewords";
// A fixed wait, not a completion signal: readings taken after pause assume that what the bar was
// asked to do has landed within these 900 ms.
constexpr auto settle = std::chrono::milliseconds(900);
constexpr std::string_view imageFolderVariable = "VORLANE_PROBE_IMAGE_DIR";

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char may hold.
std::string lowerUuid() {
    std::string text = platform::makeUuidString();
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Turns a failed read into nullopt, so an unreadable file becomes a failed criterion instead of an
// exception that leaves the coroutine before its clean-up.
std::optional<Bytes> bytesAt(const fs::path& file) {
    try {
        return platform::readFile(file);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// An unreadable file and an empty one look alike here, so a caller that compares two results for
// equality needs its own check that there were bytes at all.
Bytes bytesOrEmpty(const fs::path& file) {
    return bytesAt(file).value_or(Bytes{});
}

// nullopt means no words could be read. That differs from three empty words, which is what a file
// saved with cleared fields is expected to hold.
std::optional<SharedConfigAuthorWords> wordsOf(const fs::path& file) {
    const auto bytes = bytesAt(file);
    return bytes ? authorWords(*bytes) : std::nullopt;
}

// Builds the pair as compact JSON writes it: key author and value x give "author":"x". Nothing is
// escaped and no space is allowed for, so it matches text without whitespace around the colon.
// Including the key keeps the same value elsewhere in the file from counting.
std::string needle(std::string_view key, std::string_view value) {
    return "\"" + std::string(key) + "\":\"" + std::string(value) + "\"";
}

// An index that cannot be loaded counts as 0, the same as an empty one, so the callers compare a
// count before with a count after and do not read meaning into a single value.
std::size_t historyCount() {
    try {
        return HistoryStore{}.loadIndex().entries.size();
    } catch (const std::exception&) {
        return 0;
    }
}

// State handed from group to group. An empty root and a null bar mean that step of the set-up has
// not happened, and stopAndClear relies on exactly that to know what there is to undo.
struct Run {
    ProbeRun probe;
    // Borrowed from the driver's coroutine frame, where the report is declared before this Run and
    // so outlives it.
    ProbeReport* report = nullptr;
    fs::path root;
    fs::path configFile;
    std::shared_ptr<BarController> bar;
    // Reads the probe bar's running ledger of modals; offerCriteria takes it before and after a
    // save and compares the two.
    std::function<std::vector<std::string>()> modals;
    // Empty until setUp fills it with every part of the bar's catalogue. Saves made before that
    // would select nothing.
    SharedConfigPartSelection everything{{}, {}};
    // Fresh for each run and woven into all three typed words, so finding it in a file shows that
    // a word from this very run got there.
    std::string token;
    SharedConfigAuthorWords typed;
    // The typed words with white space added at their edges, which shows up any trimming between
    // the field and the file.
    SharedConfigAuthorWords named;
    // Taken by the driver immediately before the save that the AC6 criteria judge, together with
    // historyBefore.
    Bytes storedBefore;
    std::size_t historyBefore = 0;
    // Where the images and the copies for an outside sweep go; none without the variable.
    std::optional<fs::path> imageFolder;
    // The reviews the images show: the named file's, the cleared file's and the first untyped
    // file's (the named file's when neither untyped file reviewed).
    std::optional<SharedConfigImportReview> namedReview;
    std::optional<SharedConfigImportReview> silentReview;
    std::optional<SharedConfigImportReview> legacyReview;
};

// Holds Run by reference across the suspension, which is sound as long as the caller awaits it at
// once and keeps its Run alive, as the callers here do.
platform::Task<void> pause(const Run& run) {
    co_await probePause(*run.probe.executor, settle);
}

// The bar stops first, so no live bar is working on the stores while their directory is removed.
// Either step is skipped when its part of the set-up was not reached, which lets this run after a
// partial set-up.
void stopAndClear(Run& run) {
    if (run.bar) {
        driving::stopBar(*run.bar);
    }
    if (!run.root.empty()) {
        clearProbeStoresAndRemoveDirectory(run.root);
    }
}

// For a run that cannot go on: clears up, then ends the report with code 1. The caller must return
// straight afterwards, since the bar has been stopped and the scratch files are gone.
void failEarly(Run& run, std::string_view reason) {
    stopAndClear(run);
    run.report->endWith("PROBE file-words: FAIL (" + std::string(reason) + ")", 1);
}

// Runs one save through the offer into the scratch root with all parts selected. The optional
// matters: nullopt leaves the fields as they opened, while an engaged value with three empty
// strings clears them. An empty result means the bar had no coordinator to make an offer.
std::optional<driving::PartOfferSave>
saveThroughOffer(const Run& run, const std::string& fileName,
                 const std::optional<SharedConfigAuthorWords>& typed) {
    return driving::saveThroughPartOffer(*run.bar, run.root, typed, fileName, run.everything);
}

// Set-up up to the first offer; false when the run has ended.
platform::Task<bool> setUp(Run& run) {
    auto& report = *run.report;
    // Resolved before the stores are redirected, so this is the launch's own configuration. It is
    // read here and not written to.
    const fs::path developerFile = ConfigStore::url();
    std::error_code missing;
    // The error_code overload keeps a file system error from throwing. A missing file ends the run
    // as unmeasured with code 2, apart from a failure with code 1, because nothing has been tested
    // yet.
    if (!fs::exists(developerFile, missing)) {
        report.endWith("PROBE file-words: UNMEASURED (the developer's configuration is unreadable: "
                       "no stored configuration to start from)",
                       2);
        co_return false;
    }
    const auto developer = ConfigStore::read(developerFile);
    // Here the file exists but cannot be read, which counts as a failure and not as unmeasured.
    // Nothing has been redirected or started, so there is nothing to clear up.
    if (!developer) {
        report.endWith("PROBE file-words: FAIL (the developer's configuration is unreadable)", 1);
        co_return false;
    }
    // From here on the stores resolve inside the scratch root. The developer's bytes had to be in
    // memory before this call.
    run.root = isolateNamedProbeStores(scratchName);
    if (run.root.empty()) {
        co_return false;
    }
    // A folder for outside evidence must never lie among the files a store reads, the launch's
    // own scratch root included: refused before anything is written into it.
    if (run.probe.launch.has(imageFolderVariable)) {
        const auto images = probeImageFolder(run.probe.launch, "vorlane-probe-filewords-images-");
        if (!images.folder) {
            // Clears the root directly, since the bar has not been started yet.
            clearProbeStoresAndRemoveDirectory(run.root);
            report.endWith("PROBE file-words: UNMEASURED (" + images.missingReason() + ")", 2);
            co_return false;
        }
        run.imageFolder = images.folder;
    }
    // The same call as at the top of setUp, now answering with the scratch location because the
    // stores have been redirected in between.
    run.configFile = ConfigStore::url();
    // The seed has to be in place before the bar starts, so that the bar comes up on this
    // configuration and not on an empty store.
    writeProbeFixture(run.configFile, std::span<const std::uint8_t>(*developer));
    auto bar = startFileKindProbeBar(run.probe, scratchName);
    run.bar = bar.controller;
    run.modals = std::move(bar.modals);
    // With no bar, failEarly skips the stop and just removes the scratch root.
    if (!run.bar) {
        failEarly(run, "the probe bar could not be built");
        co_return false;
    }
    // Lets the bar settle before its destinations are read, because the selection built from them
    // is used for every later save.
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
    // Two spaces on each side of the name, a tab before the author and a space after the
    // description.
    run.named = {"  " + run.typed.name + "  ", "\t" + run.typed.author,
                 run.typed.description + " "};
    co_return true;
}

// The offer: its three fields, what it holds once typed into, the one panel it rides.
bool offerCriteria(Run& run) {
    auto& report = *run.report;
    // Read before the save, so that modalVerdict can set what the save itself opened apart from
    // what was there already.
    const auto ledgerBefore = run.modals();
    const auto save = saveThroughOffer(run, "offered.vorlanepreset", run.typed);
    if (!save) {
        // A missing save means there is no offer to measure, and the later groups depend on the
        // same route, so the run ends here.
        failEarly(run, "the bar has no preset coordinator to make its offer");
        return false;
    }
    report.fact("AC1 FIELDS OPEN WITH: " + quotedValues(save->fieldsAtOpen));
    // Judges the fields as they were when the offer opened, before the words were typed into it.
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
    // An engaged optional holding three empty strings: the fields are emptied on purpose, unlike
    // the nullopt save of the AC4 criteria.
    const auto cleared = saveThroughOffer(run, "cleared.vorlanepreset", SharedConfigAuthorWords{});
    report.criterion("ac2-a-save-with-all-three-cleared-completes", cleared && cleared->written);
    const auto clearedWords = wordsOf(run.root / "cleared.vorlanepreset");
    report.fact("AC2 IN THE WRITTEN BYTES: " + describeWordsOrUnreadable(clearedWords));
    // An unreadable file fails too, because the words must be present as a value and each be
    // empty.
    report.criterion("ac2-nothing-refused-a-cleared-field",
                     clearedWords && wordsEqual(*clearedWords, SharedConfigAuthorWords{}));

    // This file and cleared.vorlanepreset stay in the scratch root, and reviewCriteria later
    // reviews both, so this group has to run before that one.
    const fs::path namedFile = run.root / "named.vorlanepreset";
    (void)saveThroughOffer(run, namedFile.filename().string(), run.named);
    const auto namedWords = wordsOf(namedFile);
    report.fact("AC3 TYPED:     " + describeWords(run.named));
    report.fact("AC3 IN BYTES:  " +
                (namedWords ? describeWords(*namedWords) : std::string("<unreadable>")));
    // Compared with the padded words, so losing even the tab before the author fails the
    // criterion.
    report.criterion("ac3-the-file-carries-the-three-words-character-for-character",
                     namedWords && wordsEqual(*namedWords, run.named));
    const std::string text = configurationText(bytesOrEmpty(namedFile));
    // Unreadable text counts as a fixed string found, so the criterion cannot pass merely because
    // there was nothing to search. Author and name are sought as key and value pairs, since the
    // bare values may stand elsewhere in the text; the self-description is sought as it is.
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
    // The name is left out here on purpose: an untouched offer does write one, and the next
    // criterion checks that it is the name this build proposes.
    report.criterion("ac4-an-author-who-touches-nothing-writes-no-author-and-no-description",
                     untouched && untouched->author.empty() && untouched->description.empty());
    report.criterion("ac4-the-name-opens-on-the-name-this-build-proposes",
                     untouched && untouched->name == SharedConfigText::name);
    const std::string text = configurationText(bytesOrEmpty(untouchedFile));
    const auto authorNeedle = needle("author", SharedConfigText::author);
    const std::size_t authors = occurrenceCount(text, authorNeedle);
    const std::size_t selves = occurrenceCount(text, SharedConfigText::selfDescription);
    // Reported but not judged. The bare author token also occurs inside extension ids, so a count
    // above zero does not show that an author was written.
    const std::size_t bare = occurrenceCount(text, SharedConfigText::author);
    report.fact("AC4 SEARCH OVER THE BYTES: " + authorNeedle + " -> " + std::to_string(authors) +
                ", self-description -> " + std::to_string(selves) +
                ", the bare token inside extension ids -> " + std::to_string(bare));
    // Both counts are 0 for an empty text as well, hence the check that there was text to search.
    report.criterion("ac4-neither-this-builds-author-nor-its-self-description-reaches-the-file",
                     !text.empty() && authors == 0 && selves == 0,
                     text.empty() ? "unreadable" : "");

    // The panel proposes the package name built from the typed name; a rename moves the file's
    // name alone, so the file is looked for under the name the panel holds afterwards.
    const std::string renamed =
        "renamed-" + run.token + "." + std::string(SharedConfigText::fileExtension);
    // Two names are in play: the typed name decides what the panel proposes, while the renamed
    // file name is what the save is then told to use.
    const auto save = saveThroughOffer(run, renamed, run.typed);
    const std::string proposed = save ? save->proposedFileName : std::string();
    report.fact("AC5 TYPED NAME: \"" + run.typed.name + "\" PROPOSED FILE NAME: \"" + proposed +
                "\"");
    // With the typed name "Tall bar t" the proposal must be that name, a dot and the package
    // extension. If the save was missing, the proposal is empty and the comparison fails.
    report.criterion("ac5-the-proposed-file-name-is-built-from-the-name-the-author-typed",
                     proposed == run.typed.name + "." +
                                     std::string(SharedConfigText::packageFileExtension));
    const std::string savedName = save ? save->savedFileName : std::string();
    // An empty saved name would make the path the scratch root itself, so it is not read at all.
    const auto renamedWords = savedName.empty() ? std::nullopt : wordsOf(run.root / savedName);
    report.fact("AC5 AFTER RENAMING THE FILE: file=\"" + savedName + "\" name in bytes=\"" +
                (renamedWords ? renamedWords->name : std::string("<unreadable>")) + "\"");
    // Holds when the save was written, the file has the new name, the bytes still carry the typed
    // name, and the file name was not put back to one built from the typed name.
    report.criterion("ac5-renaming-the-file-renames-the-file-alone",
                     save && save->written && savedName == renamed && renamedWords &&
                         renamedWords->name == run.typed.name &&
                         savedName !=
                             run.typed.name + "." + std::string(SharedConfigText::fileExtension));
}

// The stored configuration goes in first, followed by one entry per item in the history directory.
// storeCriteria relies on that shape when it reports size minus one as the number of retained
// versions.
std::vector<SearchedFile> storeFiles(const Run& run) {
    std::vector<SearchedFile> files{
        {run.configFile.filename().string(), bytesOrEmpty(run.configFile)}};
    std::error_code error;
    const fs::path history = HistoryStore::defaultDirectory();
    // Both the constructor and increment report through error instead of throwing, and the loop
    // ends at the first error. A history directory that does not exist therefore adds no entries.
    for (fs::directory_iterator it(history, error), end; !error && it != end; it.increment(error)) {
        files.push_back({"History/" + it->path().filename().string(), bytesOrEmpty(it->path())});
    }
    return files;
}

void storeCriteria(Run& run) {
    auto& report = *run.report;
    // The driver took storedBefore, saved a file with typed words and paused before calling this,
    // so a difference here is a change to the stored configuration across that save.
    const Bytes after = bytesOrEmpty(run.configFile);
    const std::size_t historyAfter = historyCount();
    report.fact(
        "AC6 STORED: " + std::to_string(run.storedBefore.size()) + " -> " +
        std::to_string(after.size()) + " bytes, identical=" + truthText(after == run.storedBefore) +
        ". HISTORY: " + std::to_string(run.historyBefore) + " -> " + std::to_string(historyAfter));
    // Without the check for bytes, two failed reads would compare as equal and pass.
    report.criterion("ac6-the-stored-configuration-is-byte-identical-across-a-save",
                     !after.empty() && after == run.storedBefore);
    report.criterion("ac6-the-retained-history-has-the-same-entry-count",
                     historyAfter == run.historyBefore);
    const auto files = storeFiles(run);
    // One token is enough, since each typed word contains it. The earlier saves of this run used
    // the same token, so the sweep would also catch a word that they left behind.
    const auto search = searchFilesForTokens(files, {run.token});
    report.fact("AC6 STORE FILES SWEPT: " + std::to_string(files.size()) +
                " (the stored configuration plus " + std::to_string(files.size() - 1) +
                " retained versions). Files carrying a word the author typed: " +
                (search.clean() ? std::string("none") : search.detail()));
    report.criterion("ac6-no-word-the-author-typed-appears-anywhere-under-the-store-root",
                     search.clean(), search.clean() ? "" : search.detail());
}

// Decodes the file and builds the review without applying anything. A file that cannot be read and
// one that the import refuses by throwing both come back as nullopt, which the callers report as
// not validating.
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

// A view that cannot be made gives no lines, and that fails the criteria that expect three of
// them.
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

// Takes the bar, the stored bytes and the history before the review and compares them after it,
// which shows that looking at a file changes nothing. Needs the files named and cleared to have
// been written already. Returns false once it has ended the run.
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
    // Both snapshots must exist, so two failed readings do not count as an unchanged bar.
    const bool barEqual = liveBefore && liveAfter && liveBefore->config == liveAfter->config;
    const bool storedSame = bytesOrEmpty(run.configFile) == storedBefore;
    const std::size_t historyNow = historyCount();
    report.fact("AC7 BEFORE/AFTER: bar-equal=" + truthText(barEqual) +
                " stored-identical=" + truthText(storedSame) +
                " history=" + std::to_string(historyBefore) + "/" + std::to_string(historyNow));
    // The review must hold the padded words, character for character, as the file does.
    report.criterion("ac7-the-review-carries-the-three-words-the-file-carries",
                     wordsEqual(named->words(), run.named));
    const auto partsLines = wordLines(run, *named, SharedConfigImportReviewDetail::parts);
    const auto valuesLines = wordLines(run, *named, SharedConfigImportReviewDetail::partsAndValues);
    printLines(run, "AC7 THE REVIEW SAYS, LISTING PARTS:", partsLines);
    // The lines are built at both levels of detail and must be identical. They are searched for
    // the words without padding, because the exact white space was already judged on the review's
    // own words.
    report.criterion("ac7-all-three-are-shown-at-every-level-the-review-opens-at",
                     partsLines == valuesLines && linesCarryWords(partsLines, run.typed));
    report.criterion("ac7-the-live-bar-the-stored-configuration-and-the-history-are-all-unmoved",
                     barEqual && storedSame && historyNow == historyBefore);
    // Kept for the images at the end, and as the substitute when neither untyped file can be
    // reviewed.
    run.namedReview = named;

    const auto cleared = reviewOf(run, run.root / "cleared.vorlanepreset");
    if (!cleared) {
        failEarly(run, "the cleared file did not validate");
        return false;
    }
    const auto silentLines = wordLines(run, *cleared, SharedConfigImportReviewDetail::parts);
    printLines(run, "AC8 THE REVIEW SAYS, FOR A FILE THAT SAID NOTHING:", silentLines);
    // One line for each word, in the order name, author, description. The comparison below is
    // exact, so an extra line or another order fails.
    const std::vector<std::string> emptyLines{
        std::string(SharedConfigText::namelessFileLine),
        std::string(SharedConfigText::authorlessFileLine),
        std::string(SharedConfigText::descriptionlessFileLine)};
    report.criterion("ac8-the-review-says-the-file-names-nothing-nobody-and-describes-nothing",
                     silentLines == emptyLines);
    run.silentReview = cleared;
    // An empty list mentions nothing and would pass by itself, so there must be lines to look
    // through.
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
    // Written through saveConfigurationFile with the words passed in, so no offer and no typed
    // fields are involved.
    const fs::path priorBuild = run.root / "prior-build.vorlanepreset";
    (void)driving::saveConfigurationFile(*run.bar, priorBuild, run.everything,
                                         SharedConfigText::ownWords());
    struct Labelled {
        std::string label;
        fs::path file;
        // The lowest format version accepted for this file; the highest is the version this build
        // writes.
        std::int64_t oldestVersion;
    };
    const std::int64_t written = PresetEnvelope::currentFormatVersion;
    // The stored file may have any version from 1 up to the current one. The file saved just now
    // has the current version as both bounds, so it must match it exactly.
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
        // One file that does not validate fails its own criterion and the loop goes on, so the
        // other file is still measured.
        if (!review) {
            report.criterion("ac9-" + label + " reviews", false, "the file did not validate");
            continue;
        }
        // The first file that can be reviewed is kept for the image, so the developer's stored
        // file comes before the newly saved one.
        if (!run.legacyReview) {
            run.legacyReview = review;
        }
        const auto lines = wordLines(run, *review, SharedConfigImportReviewDetail::parts);
        std::string upper = label;
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        report.fact("AC9 " + upper + " CARRIES: " + describeWords(*carried));
        printLines(run, "AC9 THE REVIEW SAYS:", lines);
        report.criterion("ac9-it-is-reviewed-as-carrying-exactly-the-three-words-it-holds",
                         wordsEqual(review->words(), *carried) && !review->rows().empty(), label);
        // Which of the three words are empty, in the same order as the review's lines.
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
        // An unreadable version fails, as does one below the file's own lower bound or above the
        // version this build writes.
        report.criterion("ac9-no-file-already-on-disk-needs-a-version-bump",
                         version && *version >= oldestVersion && *version <= written, label);
    }
    // Gives the last image a review to draw even when both untyped files failed.
    if (!run.legacyReview) {
        run.legacyReview = run.namedReview;
    }
}

// The parts the offers and the reviews' default selections range over, as the bar stands.
std::vector<SharedConfigPart> partsNow(const Run& run) {
    return SharedConfigPartCatalog::parts(inspection::settingsDestinations(*run.bar));
}

// Flattens the values of all rows in row order. Which row a value belongs to is lost here, but the
// rows themselves are compared separately.
std::vector<SharedConfigReviewedValue> reviewedValues(const SharedConfigImportReview& review) {
    std::vector<SharedConfigReviewedValue> values;
    for (const auto& row : review.rows()) {
        values.insert(values.end(), row.values.begin(), row.values.end());
    }
    return values;
}

std::vector<std::string> rowLinesOf(const Run& run, const SharedConfigImportReview& review) {
    const auto view =
        inspection::importReviewView(*run.bar, review, SharedConfigImportReviewDetail::parts);
    return view ? view->rowLines : std::vector<std::string>{};
}

// Copied into a vector so that the parts ticked in two selections can be compared directly.
std::vector<std::string> checkedIDs(const SharedConfigPartSelection& selection) {
    return {selection.checkedIDs().begin(), selection.checkedIDs().end()};
}

// Two files that differ in their words alone are reviewed alike: the same parts, the same
// values, the same lines and the same parts offered.
bool loudAndQuietCriteria(Run& run) {
    auto& report = *run.report;
    const fs::path loudFile = run.root / "loud.vorlanepreset";
    // Both files are saved from the same bar with the same selection and no load in between, so
    // their words are the one thing meant to differ.
    const fs::path quietFile = run.root / "quiet.vorlanepreset";
    (void)saveThroughOffer(
        run, loudFile.filename().string(),
        SharedConfigAuthorWords{"Nothing changes", "a stranger-" + run.token,
                                "This file is empty and carries nothing at all."});
    (void)saveThroughOffer(run, quietFile.filename().string(), SharedConfigAuthorWords{});
    const auto loud = reviewOf(run, loudFile);
    // Skipped when the loud file failed, because the comparison needs both and the run ends either
    // way.
    const auto quiet = loud ? reviewOf(run, quietFile) : std::nullopt;
    if (!loud || !quiet) {
        failEarly(run, "one of the two files did not validate");
        return false;
    }
    const auto counts = [](const SharedConfigImportReview& review) {
        return std::to_string(review.rows().size()) + "/" + std::to_string(review.changeCount());
    };
    report.fact("AC10 LOUD: parts=" + std::to_string(loud->rows().size()) +
                " changes=" + std::to_string(loud->changeCount()) +
                ". QUIET: parts=" + std::to_string(quiet->rows().size()) +
                " changes=" + std::to_string(quiet->changeCount()));
    report.criterion("ac10-the-part-list-and-the-change-count-are-identical",
                     loud->rows() == quiet->rows() && loud->changeCount() == quiet->changeCount(),
                     "loud=" + counts(*loud) + " quiet=" + counts(*quiet));
    // Compares the values one by one, and also what the review could not attribute to a part, so a
    // difference outside the rows is caught too.
    report.criterion("ac10-every-value-comparison-is-identical",
                     reviewedValues(*loud) == reviewedValues(*quiet) &&
                         loud->unattributed() == quiet->unattributed());
    const auto parts = partsNow(run);
    const auto loudLines = rowLinesOf(run, *loud);
    // The lines must not be empty, or two views that failed to build would agree. The offered
    // parts are compared as well, since words that changed the default ticks would change what an
    // import applies.
    report.criterion("ac10-no-refusal-no-warning-and-no-skipped-part-differs-between-them",
                     !loudLines.empty() && loudLines == rowLinesOf(run, *quiet) &&
                         checkedIDs(loud->offer(parts)) == checkedIDs(quiet->offer(parts)));
    return true;
}

// Loads a file as a reader would who accepts the review as it opens: the callback answers with the
// review's own default selection. The parts are captured by value, so the callback does not depend
// on this function's locals.
PresetActionResult importKeepingOfferedParts(const Run& run, const fs::path& file) {
    const auto parts = partsNow(run);
    return driving::loadConfigurationFile(*run.bar, file,
                                          [parts](const SharedConfigImportReview& review) {
                                              return std::optional(review.offer(parts));
                                          });
}

// The result is a variant, and PresetImported is the one alternative that counts as applied.
bool importApplied(const PresetActionResult& result) {
    return std::holds_alternative<PresetImported>(result);
}

std::string wordsLine(std::string_view label, const std::optional<SharedConfigAuthorWords>& words) {
    return std::string(label) + (words ? describeWords(*words) : std::string("<unreadable>"));
}

// Somebody else's file: its words are the sender's, never this computer's. Loading it leaves the
// stored configuration's own words as they were, and the next file this author saves carries
// their own words and none of the sender's.
platform::Task<void> senderCriteria(Run& run) {
    auto& report = *run.report;
    const SharedConfigAuthorWords sender{"From somebody else " + run.token, "sender-" + run.token,
                                         "A stranger's file, " + run.token + "."};
    const fs::path senderFile = run.root / "sender.vorlanepreset";
    (void)saveThroughOffer(run, senderFile.filename().string(), sender);
    // The stored file the run began from is a fixture with words of its own; the words this
    // computer saves under are those of the bar's own save, taken before the load.
    driving::saveConfigurationNow(*run.bar);
    co_await pause(run);
    // The baseline comes after an explicit save and a pause, so it reads what the bar itself
    // writes and not the fixture that was seeded.
    const auto storedBefore = wordsOf(run.configFile);
    const auto outcome = importKeepingOfferedParts(run, senderFile);
    co_await pause(run);
    // Saves again after the load, so the stored file reflects the bar with the sender's
    // configuration in it. That is where the sender's words would show up if the load had taken
    // them over.
    driving::saveConfigurationNow(*run.bar);
    co_await pause(run);
    const auto storedAfter = wordsOf(run.configFile);
    const fs::path ownFile = run.root / "own.vorlanepreset";
    (void)saveThroughOffer(run, ownFile.filename().string(), run.typed);
    const auto own = wordsOf(ownFile);
    report.fact(wordsLine("AC11 THE SENDER SAID:        ", sender));
    report.fact(wordsLine("AC11 STORED BEFORE:          ", storedBefore));
    report.fact(wordsLine("AC11 STORED AFTER:           ", storedAfter));
    report.fact(wordsLine("AC11 THIS AUTHOR THEN WROTE: ", own));
    report.criterion("ac11-the-import-applied", importApplied(outcome), actionResultText(outcome));
    const bool sameBeforeAndAfter =
        (!storedBefore && !storedAfter) ||
        (storedBefore && storedAfter && wordsEqual(*storedBefore, *storedAfter));
    // Being equal is not enough: the words after the load must also be this build's own, so a pair
    // that was wrong both before and after still fails.
    report.criterion("ac11-the-stored-configurations-own-words-are-the-same-before-and-after",
                     sameBeforeAndAfter && storedAfter &&
                         wordsEqual(*storedAfter, SharedConfigText::ownWords()));
    // Searches for the sender's author, which holds the run's token and so cannot be there by
    // chance.
    const auto carriesSender = [&](const fs::path& file) {
        return configurationText(bytesOrEmpty(file)).find(sender.author) != std::string::npos;
    };
    report.criterion(
        "ac11-the-file-this-author-writes-next-carries-their-own-three-and-never-the-senders",
        own && wordsEqual(*own, run.typed) && !carriesSender(ownFile) &&
            !carriesSender(run.configFile));
}

// Searched for as bare prefixes, so an occurrence counts whatever follows it and wherever in the
// text it stands.
constexpr std::array<std::string_view, 3> identityPrefixes{
    "group:app:", "group:usergroup:", "window:"};

// Words that look like identities are words: a file naming itself with them leaves none in the
// stored configuration or in the file saved next.
platform::Task<void> identityCriteria(Run& run) {
    auto& report = *run.report;
    const fs::path identityFile = run.root / "identity.vorlanepreset";
    (void)saveThroughOffer(
        run, identityFile.filename().string(),
        SharedConfigAuthorWords{"group:app:com.probe." + run.token, "group:usergroup:" + run.token,
                                "window:" + run.token + " and group:app:second." + run.token});
    const auto outcome = importKeepingOfferedParts(run, identityFile);
    co_await pause(run);
    driving::saveConfigurationNow(*run.bar);
    co_await pause(run);
    const fs::path afterFile = run.root / "after-identity.vorlanepreset";
    (void)saveThroughOffer(run, afterFile.filename().string(), run.typed);
    std::map<std::string, std::size_t> counts;
    // The identity file is left out of the count because it carries the prefixes by design. What
    // is judged is the store and the next save.
    for (const auto& file : {run.configFile, afterFile}) {
        const std::string text = configurationText(bytesOrEmpty(file));
        std::size_t count = 0;
        for (const auto prefix : identityPrefixes) {
            count += occurrenceCount(text, prefix);
        }
        counts[file.filename().string()] = count;
    }
    std::string table;
    std::size_t hits = 0;
    for (const auto& [name, count] : counts) {
        table += (table.empty() ? "" : " ") + name + "=" + std::to_string(count);
        hits += count;
    }
    report.fact("AC12 SWEEP over group:app: group:usergroup: window: : " + table);
    report.criterion("ac12-the-import-applied", importApplied(outcome), actionResultText(outcome));
    report.criterion(
        "ac12-no-identity-bearing-token-reaches-the-stored-configuration-or-the-file-saved-next",
        hits == 0, "hits=" + std::to_string(hits));
    if (run.imageFolder) {
        for (const auto& file : {run.configFile, afterFile, identityFile}) {
            std::error_code ignored;
            const fs::path copy = *run.imageFolder / file.filename();
            // An earlier run may have left a copy under the same name, and copy_file does not
            // overwrite by default. Errors are ignored because these copies serve an outside look
            // and decide no criterion here.
            fs::remove_all(copy, ignored);
            fs::copy_file(file, copy, ignored);
        }
        report.fact("AC12 FILES LEFT FOR AN OUTSIDE SWEEP IN " + run.imageFolder->string());
    }
}

// Looks at this moment alone: no application modal and no window modal standing. The callers
// choose the moment.
bool noModalStands() {
    const auto census = modalCensusNow();
    return !census.applicationModal && census.windowModal == 0;
}

// The stored configuration applied back as the launch applies it: no naming surface, no review.
platform::Task<void> restoreCriteria(Run& run) {
    auto& report = *run.report;
    const Bytes stored = bytesOrEmpty(run.configFile);
    // Bytes that are not UTF-8 text come back as no text, as a text decoding would give them.
    const std::string raw(stored.begin(), stored.end());
    // Text that comes back from the repair unchanged was valid UTF-8 and is used as it is. If the
    // repair altered even one byte, the text becomes empty, so repaired bytes are not loaded in
    // place of the stored ones.
    const std::string text = repairedUtf8(stored) == raw ? raw : std::string();
    const Bytes again(text.begin(), text.end());
    // Applies the bytes directly, with no callback to choose parts, unlike the loads in the sender
    // and identity groups.
    const auto outcome = driving::loadConfigurationBytes(*run.bar, again, "recovered", false);
    co_await pause(run);
    report.criterion("ac13-a-restore-and-a-recovered-restore-open-no-naming-surface-and-no-review",
                     importApplied(outcome) && noModalStands(), actionResultText(outcome));
    // Asked after all the saves and loads of this run, so a modal left standing by any of them
    // would still show here.
    report.criterion("ac13-this-whole-run-ran-to-completion-with-no-modal-open", noModalStands());
}

// The Presets section of the General page still lists its rows, in order.
void presetsRowsCriteria(Run& run) {
    const auto labels = presetsRowLabels();
    const std::vector<std::string> expected(shippedPresetsRows.begin(), shippedPresetsRows.end());
    run.report->fact("AC14 PRESETS ROWS (" + std::to_string(labels.size()) +
                     "): " + joinedTexts(labels, " | "));
    // Compares the whole list, so a missing, added, renamed or moved row fails.
    run.report->criterion("ac14-the-presets-section-still-ships-its-eight-rows-in-order",
                          labels == expected);
}

// Passes when the picture was drawn, written and is found on disk afterwards; a missing picture
// fails without a write. The image folder is dereferenced unchecked, so the caller must make sure
// there is one.
void imageCriterion(Run& run, std::string_view name, std::string_view criterion,
                    const std::optional<std::vector<std::uint8_t>>& png) {
    std::optional<fs::path> written;
    if (png) {
        written = writeProbeEvidence(*run.imageFolder, std::string(name) + ".png",
                                     std::span<const std::uint8_t>(*png));
    }
    std::error_code error;
    const bool exists = written && fs::exists(*written, error);
    if (exists) {
        run.report->fact("IMAGE: " + written->string());
    }
    run.report->criterion(criterion, exists);
}

// The offer and the three reviews drawn, for a person to look at; only with an image folder.
void imageCriteria(Run& run) {
    // Without a folder the image criteria are not recorded at all, so leaving the variable out
    // does not fail the run.
    if (!run.imageFolder) {
        return;
    }
    // A review that was not kept gives no picture, which imageCriterion records as a failure.
    // Drawing needs the bar, so this has to happen before stopAndClear.
    const auto review = [&](const std::optional<SharedConfigImportReview>& held) {
        return held ? inspection::importReviewViewPNG(*run.bar, *held,
                                                      SharedConfigImportReviewDetail::parts)
                    : std::nullopt;
    };
    imageCriterion(run, "file-words-offer", "the-offer-renders",
                   inspection::partOfferPNG(*run.bar, run.typed));
    imageCriterion(run, "file-words-review-named", "the-review-renders-a-file-that-named-itself",
                   review(run.namedReview));
    imageCriterion(run, "file-words-review-silent", "the-review-renders-a-file-that-said-nothing",
                   review(run.silentReview));
    imageCriterion(run, "file-words-review-legacy",
                   "the-review-renders-a-file-written-before-this-row", review(run.legacyReview));
}

// Takes its ProbeRun by value because the coroutine is detached and may outlive the caller's
// reference. The order of the groups matters: the files and reviews come first, the loads that
// alter the bar follow the comparisons that need it unchanged, and the clean-up comes last.
platform::Task<void> driveFileWords(ProbeRun probe) {
    platform::assertMainThread("SharedConfigFileWordsProbe.run");
    ProbeReport report(probe.output);
    Run run;
    run.probe = probe;
    run.report = &report;
    // On false the set-up has already finished whatever clean-up was due, so nothing more is done
    // here.
    if (!co_await setUp(run)) {
        co_return;
    }
    if (!offerCriteria(run)) {
        co_return;
    }
    clearedAndNamedCriteria(run);
    untouchedAndRenamedCriteria(run);

    // Taken after the earlier saves and right before the one under test, so the AC6 comparison
    // covers that single save.
    run.storedBefore = bytesOrEmpty(run.configFile);
    run.historyBefore = historyCount();
    (void)saveThroughOffer(run, "ac6.vorlanepreset", run.typed);
    // Gives a delayed write to the store time to land; reading at once could miss a change that
    // the save had set off.
    co_await pause(run);
    storeCriteria(run);
    if (!reviewCriteria(run)) {
        co_return;
    }
    untypedFileCriteria(run);
    if (!loudAndQuietCriteria(run)) {
        co_return;
    }
    // The first load that alters the bar and the stored configuration. The groups above compare
    // against an unchanged bar, so they must run before it.
    co_await senderCriteria(run);
    co_await identityCriteria(run);
    co_await restoreCriteria(run);
    presetsRowsCriteria(run);
    imageCriteria(run);
    // Every reading and picture has been taken by now, and the stores are cleared before the
    // verdict is given, whichever way it falls.
    stopAndClear(run);
    // One failed criterion is enough for code 1, and the closing line then names all the failures.
    if (report.passed()) {
        report.endWith("OK FILE-WORDS every criterion held", 0);
    } else {
        report.endWith("FAIL FILE-WORDS failed: " + joinedTexts(report.failures()), 1);
    }
}

} // namespace

} // namespace filewords

// Starts the check on the run's executor and returns without waiting. The outcome reaches the
// outside through the report alone, since the task is detached.
void runSharedConfigFileWordsProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &filewords::driveFileWords, run).detach();
}

} // namespace vorlane::probes
