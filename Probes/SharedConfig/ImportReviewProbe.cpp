// The import review check.
#include "Probes/SharedConfig/ImportReviewProbe.h"

#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/History/HistoryStore.h"
#include "Hosting/Settings/GeneralSettingsPage.h"
#include "Hosting/SharedConfiguration/SharedConfigImportReviewDetail.h"
#include "Hosting/SharedConfiguration/SharedConfigText.h"
#include "Hosting/Stores/BundledPalette.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Storage/SupportDirectory.h"
#include "Platform/Storage/UserDefaults.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbeFixtureFiles.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarLife.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/GroupDriving.h"
#include "Probes/Seam/SettingsWindowDriving.h"
#include "Probes/SharedConfig/ImportReviewMeasures.h"
#include "Probes/SharedConfig/MintedPaneExtension.h"
#include "Probes/SharedConfig/SharedConfigProbeKit.h"
#include "Probes/Support/ModalWindowCensus.h"
#include "Strategies/Chrome/BundledChromeStrategyExtension.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <exception>
#include <set>
#include <system_error>
#include <utility>

namespace vorlane::probes {

namespace importreview {

namespace fs = std::filesystem;

// Names the scratch store, the fixture bar's empty space and the suite file prefix that
// closingLeftovers looks for, so a change here moves all three together.
constexpr std::string_view scratchName = "importreview";
constexpr std::string_view outputName = "import-review";
// The bar's own work (applies, saves, loads) runs during each pause.
constexpr auto settle = std::chrono::milliseconds(900);
// Must differ from every title this machine gives its own parts: declaredParts takes a row that
// shows this text as proof that the writer's title was used.
constexpr std::string_view renamedTitle = "RENAMED ON THE WRITER";
constexpr std::string_view mintedPrefix = "com.minted.review.";

// The chrome values the different file carries, each away from what the bar holds.
struct ChromeTarget {
    std::string_view key;
    std::string_view value;
};
// An entry helps only while the bar stores another text for its key, because chromeMoves skips
// equal ones. With a held icon size of "44" the first entry drops out and at most three moves
// remain.
constexpr std::array<ChromeTarget, 4> chromeTargets{{
    {BundledChromeStrategyExtension::iconSizeConfigKey, "44"},
    {BundledChromeStrategyExtension::endPadConfigKey, "7"},
    {BundledChromeStrategyExtension::crossPadConfigKey, "9"},
    {BundledChromeStrategyExtension::cornerRoundnessConfigKey, "35"},
}};

// One chrome setting's round trip in differentFile: target is written before the file is saved,
// and held is written back afterwards.
struct ChromeMove {
    std::string key;
    std::string held;
    std::string target;
};

// The state the free helpers and ImportReviewRun share. It is built by position in
// driveImportReview, so a reordered or inserted field has to be matched there.
struct Run {
    ProbeRun probe;
    // Not owned: it points at the report in driveImportReview's coroutine frame, which also holds
    // this Run.
    ProbeReport* report = nullptr;
    std::shared_ptr<BarController> bar;
    fs::path root;
    // Empty until firstCriteria reads it, and not refreshed after that. partNotHere reads the
    // bar's parts anew instead, because installing and removing an extension changes them.
    std::vector<SharedConfigPart> parts;
    // How many times an import reached its review.
    int reviews = 0;
    // Every modal the bar's configuration panels were asked to show, in order.
    std::function<std::vector<std::string>()> modals;
    // The defaults the fixture bar was built over: where its review-detail choice is kept.
    std::shared_ptr<platform::UserDefaults> defaults;
};

// A copy of the ledger so far. Checks take one before and one after a step and hand both to
// modalVerdict. Without a recorder it reads as empty.
std::vector<std::string> modalLedger(const Run& run) {
    return run.modals ? run.modals() : std::vector<std::string>{};
}

// Takes the run by reference and suspends, so callers await it at once while the run is alive. A
// measurement that depends on the bar's deferred work has to come after such a pause.
platform::Task<void> pause(const Run& run) {
    co_await probePause(*run.probe.executor, settle);
}

std::string joined(const std::vector<std::string>& texts, std::string_view separator) {
    return joinedTexts(texts, separator);
}

// The last branch takes whatever alternative is not named above it, so a new alternative of the
// result would be reported as "importStopped" until it gets a branch of its own.
std::string resultName(const PresetActionResult& result) {
    return std::visit(
        [](const auto& value) -> std::string {
            using T = std::decay_t<decltype(value)>;
            // The choice has to be made at compile time: the refusal branch reads value.refusal,
            // and a plain if would need every alternative to have that member.
            if constexpr (std::is_same_v<T, PresetSaved>) {
                return "saved";
            } else if constexpr (std::is_same_v<T, PresetImported>) {
                return "imported";
            } else if constexpr (std::is_same_v<T, PresetImportRefused>) {
                return "importRefused " + std::string(value.refusal.what());
            } else if constexpr (std::is_same_v<T, PresetImportKeptNothing>) {
                return "importKeptNothing";
            } else if constexpr (std::is_same_v<T, PresetSaveFailed>) {
                return "saveFailed";
            } else if constexpr (std::is_same_v<T, PresetImportReadFailed>) {
                return "importReadFailed";
            } else {
                return "importStopped";
            }
        },
        result);
}

// "unknownFormatVersion" for a refusal of the format's version, else the result's own name.
std::string outcomeName(const PresetActionResult& result) {
    // Other refusals fall through to resultName and keep their text, as "importRefused " followed
    // by what the refusal says. Only the version refusal gets a fixed word that partNotHere can
    // compare with.
    if (const auto* refused = std::get_if<PresetImportRefused>(&result)) {
        if (refused->refusal.is<PresetRefusal::UnknownFormatVersion>()) {
            return "unknownFormatVersion";
        }
    }
    return resultName(result);
}

bool imported(const PresetActionResult& result) {
    return std::holds_alternative<PresetImported>(result);
}

// A bar without a live configuration reads as a default snapshot, so callers can compare two
// readings without testing for absence.
ConfigSnapshot liveConfig(const Run& run) {
    const auto live = inspection::liveConfiguration(*run.bar);
    return live ? live->config : ConfigSnapshot{};
}

ValueTexts liveValues(const Run& run) {
    const auto live = inspection::liveConfiguration(*run.bar);
    return live ? inspection::configurationValueTexts(*live) : ValueTexts{};
}

// Builds a store and loads the index at each call, so two calls around a step show whether that
// step added or dropped an entry.
std::size_t historyCount() {
    return HistoryStore().loadIndex().entries.size();
}

// The file's review as its load comes to it, the load stopped there.
struct Reviewed {
    // Empty when the load ended before it came to a review, for instance on a refusal; result then
    // tells how it ended.
    std::optional<SharedConfigImportReview> review;
    PresetActionResult result = PresetImportStopped{};
};
// Runs the real load of a file up to its review and answers that with a stop. The caller gets both
// the review and the outcome, which lets the same helper serve the checks of what a review lists
// and the check that a stop is reported as one.
Reviewed reviewFile(Run& run, const fs::path& file) {
    std::optional<SharedConfigImportReview> seen;
    auto result = driving::loadConfigurationFile(
        *run.bar, file,
        [&](const SharedConfigImportReview& review) -> std::optional<SharedConfigPartSelection> {
            // Counted here and in confirmImport. Checks that expect no review compare the counter
            // before and after a step.
            ++run.reviews;
            // Copied, because the callback receives a reference and the review is read long after
            // the load has returned.
            seen = review;
            // No selection is the answer that stops the load. A selection, as confirmImport
            // returns, lets it go on.
            return std::nullopt;
        });
    return {std::move(seen), std::move(result)};
}

// Returns a reference into the argument, or to a shared empty list when there is no review. Bind
// the Reviewed to a variable first: rows taken from a temporary would dangle.
const std::vector<SharedConfigImportReviewRow>& rowsOf(const Reviewed& reviewed) {
    static const std::vector<SharedConfigImportReviewRow> none;
    return reviewed.review ? reviewed.review->rows() : none;
}

// A load the person lets go on with every part its review offers checked.
PresetActionResult confirmImport(Run& run, const fs::path& file) {
    return driving::loadConfigurationFile(
        *run.bar, file,
        [&](const SharedConfigImportReview& review) -> std::optional<SharedConfigPartSelection> {
            ++run.reviews;
            // The parts are read when the review comes up, not from run.parts, so the selection
            // fits what the bar has at that moment, also after an extension was installed or
            // removed.
            return review.offer(inspection::configurationParts(*run.bar));
        });
}

bool save(const Run& run, const fs::path& file, const SharedConfigPartSelection& selection) {
    return driving::saveConfigurationFile(*run.bar, file, selection, SharedConfigText::ownWords());
}

// The row lines the review's view would show at this detail, which lets a check search the words a
// reader sees. No view gives no lines, and the search for a title then finds nothing.
std::vector<std::string> lines(const Run& run, const SharedConfigImportReview& review,
                               SharedConfigImportReviewDetail detail) {
    const auto view = inspection::importReviewView(*run.bar, review, detail);
    return view ? view->rowLines : std::vector<std::string>{};
}

// Whether the file holds a value for one of the part's fields.
bool fileCarriesValue(const Run& run, const SharedConfigPart& part,
                      const std::vector<std::uint8_t>& bytes) {
    // The importer gives back a lockfile and a snapshot but the value reader wants a whole
    // envelope, so one is put together here, with the live configuration's meta filling the rest.
    PresetEnvelope envelope;
    try {
        const auto import = PresetEnvelopeIO::importPreset(bytes, BundledPalette());
        envelope.lockfile = import.lockfile;
        envelope.config = import.snapshot;
        if (const auto live = inspection::liveConfiguration(*run.bar)) {
            envelope.meta = live->meta;
        }
    } catch (const std::exception&) {
        envelope = inspection::liveConfiguration(*run.bar).value_or(PresetEnvelope{});
    }
    const auto values = inspection::configurationValueTexts(envelope);
    // One field with a value is enough. A part without fields gives false.
    return std::ranges::any_of(part.fields,
                               [&](const SettingsField& field) { return values.contains(field); });
}

// Pairs each target with the text the bar stores now. A held "30" against the target "44" gives a
// move of "30" and "44"; a setting with no stored text, or one already at its target, gives none.
// The list can therefore be empty, and differentFile then withholds its precondition.
std::vector<ChromeMove> chromeMoves(const Run& run) {
    std::vector<ChromeMove> moves;
    for (const auto& target : chromeTargets) {
        const auto held =
            inspection::storedSetting(*run.bar, builtin::chrome, std::string(target.key));
        if (held && *held != target.value) {
            moves.push_back({std::string(target.key), *held, std::string(target.value)});
        }
    }
    return moves;
}

// A set hides duplicates, so a caller that cares about them compares the list sizes as well, as
// declaredParts does.
std::set<std::string> idsOf(const std::vector<SharedConfigImportReviewRow>& rows) {
    std::set<std::string> ids;
    for (const auto& row : rows) {
        ids.insert(row.id);
    }
    return ids;
}

// True for an empty list, which is why the callers also ask that there are rows.
bool everyRowCarriesValues(const std::vector<SharedConfigImportReviewRow>& rows) {
    return std::ranges::all_of(rows, [](const auto& row) { return !row.values.empty(); });
}

// What a run's clean-up must leave nowhere: its scratch store, and any defaults suite file of
// this check in the launch's configuration home (the fixture bar keeps its choices in memory, so
// any such file is one the run should never have written).
std::vector<std::string> closingLeftovers(const fs::path& root) {
    // This sweep deletes nothing. It collects the paths that are still there, and endAt turns a
    // non-empty list into a failed clean-up.
    std::vector<std::string> left;
    std::error_code error;
    // The error_code form keeps a file system error from throwing in the middle of the ending; a
    // root that cannot be examined is not listed.
    if (fs::exists(root, error)) {
        left.push_back(root.string());
    }
    fs::path home;
    try {
        home = platform::configDirectory();
    } catch (const std::exception&) {
        // Without a configuration home there is no folder to look through, so the answer rests on
        // the scratch root alone.
        return left;
    }
    // The closing dot belongs to the match: "vorlane.probe.importreview.x" is found, while a name
    // that goes on without the dot, such as "vorlane.probe.importreviewer.x", is not.
    const std::string suitePrefix = "vorlane.probe." + std::string(scratchName) + ".";
    // The first error ends the walk, with what was found up to then kept. The step uses increment
    // with an error_code because ++ would throw.
    for (fs::directory_iterator entry(home, error), end; !error && entry != end;
         entry.increment(error)) {
        if (entry->path().filename().string().starts_with(suitePrefix)) {
            left.push_back(entry->path().string());
        }
    }
    return left;
}

// Runs the criteria in the order measure() gives them. The steps are not independent: each leaves
// files in the scratch store, values on the bar or results in the fields below that later steps
// read. It holds references to the run and its report, so both must outlive it.
class ImportReviewRun {
public:
    // Dereferences run.report, so the run must already carry a report. The developer bytes are the
    // launch's stored configuration, kept for the review of a file written before the choice of
    // parts existed.
    ImportReviewRun(Run& run, std::vector<std::uint8_t> developer)
        : run_(run), report_(*run.report), developer_(std::move(developer)) {}

    platform::Task<void> measure();

private:
    // Ends the run at a point it cannot go past: the bar stopped, the scratch store gone. What
    // is still there afterwards turns the ending into a failed clean-up.
    void endAt(std::string_view verdict, std::string_view reason, int status) {
        // The bar is stopped while the stores still point at the scratch store. With the overrides
        // cleared first, a save made while stopping would go to the launch's own stores.
        driving::stopBar(*run_.bar);
        clearProbeStoreOverrides();
        if (run_.defaults) {
            for (const auto& key : run_.defaults->keys()) {
                run_.defaults->remove(key);
            }
        }
        // Setting this does not leave the calling step. The step has to return by itself, and
        // measure() then tests the flag before it goes on.
        ended_ = true;
        // Taken after the clean-up above, so what it finds is what the clean-up left behind.
        const auto left = closingLeftovers(run_.root);
        report_.fact("IMPORT REVIEW CLOSING SWEEP: " + (left.empty()
                                                            ? std::string("scratch and suite gone")
                                                            : "left " + joined(left, ", ")));
        // Leftovers outrank the verdict. A status of 2 then reads "clean-up: left <path>" instead
        // of unmeasured; any other status keeps its cause in front, as in "set-up: no part carries
        // a value; clean-up: left <path>".
        if (!left.empty()) {
            report_.failEarly(
                importReviewTag,
                (status == 2 ? std::string("clean-up")
                             : std::string(verdict) + ": " + std::string(reason) + "; clean-up") +
                    ": left " + joined(left, ", "));
            return;
        }
        // Status 2 means the check could not be measured here and is reported as such. Other
        // values end the run as a failure.
        if (status == 2) {
            report_.unmeasured(outputName, reason);
            report_.finishUnmeasured(importReviewTag, reason);
            return;
        }
        report_.failEarly(importReviewTag, std::string(verdict) + ": " + std::string(reason));
    }
    // Resolves a name in the scratch root. The bar's own stored configuration and its History
    // folder are reached this way too, next to the files the check writes itself.
    fs::path file(std::string_view name) const { return run_.root / std::string(name); }

    void firstCriteria();
    void reviewChangesNothing();
    void declaredParts();
    void declarationFreeFiles();
    void emptyPart();
    platform::Task<void> partNotHere();
    platform::Task<void> differentFile();
    platform::Task<void> confirmedImport();
    platform::Task<void> stoppedImport();
    platform::Task<void> identitySweep();
    platform::Task<void> noReviewNoModal();
    void reviewDetailChoice();
    void reviewPictures();
    void presetsRows();

    Run& run_;
    ProbeReport& report_;
    std::vector<std::uint8_t> developer_;
    bool ended_ = false;
    // The strings that must not turn up in a review or a file. Read once in measure(), right after
    // the user group is made; an empty list fails both sweep criteria instead of passing them with
    // nothing searched.
    std::vector<std::string> tokens_;
    std::set<std::string> emptyIDs_;
    // Set when firstCriteria returns without ending the run, which is why later steps dereference
    // it without a test.
    std::optional<SharedConfigPart> emptyPart_;
    std::optional<SharedConfigPart> fullPart_;
    // The file of a complete choice, as written before any step changed the bar. confirmedImport
    // and stoppedImport load it again to get back to this starting point.
    std::vector<std::uint8_t> whole_;
    // Declares exactly two parts, one that carries values and one that carries none, so one file
    // serves the checks of declared parts and of an empty part.
    std::vector<std::uint8_t> partial_;
    std::vector<std::uint8_t> different_;
    Reviewed partialReview_;
    // The different file's review, taken before that file was first applied. Later steps show it
    // again, so its rows keep telling what differed then, whatever the bar holds by now.
    Reviewed differentReview_;
    // The number of values the minted file's review lists under parts this machine lacks.
    // partNotHere expects zero, and confirmedImport reports it again.
    std::size_t notHereFields_ = 0;
    // The outcome of the file with the unknown format version, kept by partNotHere so that
    // stoppedImport can look at the alert made from it.
    std::optional<PresetActionResult> refused_;
    std::optional<PresetActionResult> recovered_;
    // The modal ledger before the first step, against which noReviewNoModal judges the whole run.
    std::vector<std::string> ledgerAtEntry_;
};

// Sorts the parts into those with values and those without, and writes the whole and the partial
// file. The steps after it depend on both files and on one part of each kind, so it ends the run
// when a kind is missing.
void ImportReviewRun::firstCriteria() {
    run_.parts = inspection::configurationParts(*run_.bar);
    emptyIDs_ = inspection::emptyConfigurationPartIDs(*run_.bar, run_.parts);
    for (const auto& part : run_.parts) {
        // The first part of each kind in the bar's order is taken, so the same configuration gives
        // the same partial file each time.
        if (emptyIDs_.contains(part.id)) {
            if (!emptyPart_) {
                emptyPart_ = part;
            }
        } else if (!fullPart_) {
            fullPart_ = part;
        }
    }
    const std::vector<std::string> sortedEmpty(emptyIDs_.begin(), emptyIDs_.end());
    report_.fact("PARTS: " + std::to_string(run_.parts.size()) + " of " +
                 std::to_string(inspection::settingsDestinations(*run_.bar).size()) +
                 " destinations, " + std::to_string(emptyIDs_.size()) +
                 " carrying nothing: " + joined(sortedEmpty, ", "));

    const bool written =
        save(run_, file("whole.vorlanepreset"), SharedConfigPartSelection::everything(run_.parts));
    whole_ = fileBytesOrEmpty(file("whole.vorlanepreset"));
    report_.criterion("files-a-complete-choice-writes-a-file", written && !whole_.empty());

    if (!emptyPart_) {
        // A configuration with a value in every part is no failure of the review; there is just no
        // part to show the "nothing set" case with, hence the unmeasured ending.
        endAt("unmeasured", "this configuration holds a value for every part", 2);
        return;
    }
    if (!fullPart_) {
        endAt("set-up", "no part carries a value", 1);
        return;
    }
    (void)save(run_, file("partial.vorlanepreset"),
               SharedConfigPartSelection(run_.parts, {fullPart_->id, emptyPart_->id}));
    partial_ = fileBytesOrEmpty(file("partial.vorlanepreset"));
}

void ImportReviewRun::reviewChangesNothing() {
    // All three readings come before the load, since a reading taken later would already include
    // what the load did to the bar, the stored file or the history.
    const auto barBefore = liveConfig(run_);
    const auto storedBefore = fileBytesOrEmpty(file("config.vorlanepreset"));
    const auto historyBefore = historyCount();
    partialReview_ = reviewFile(run_, file("partial.vorlanepreset"));
    if (partialReview_.review) {
        report_.precondition("the-partial-files-review-came-up");
    }
    const auto barAfter = liveConfig(run_);
    const auto storedAfter = fileBytesOrEmpty(file("config.vorlanepreset"));
    const auto historyAfter = historyCount();
    report_.fact("AC1 BEFORE/AFTER: bar-equal=" + truthText(barBefore == barAfter) + " stored=" +
                 std::to_string(storedBefore.size()) + "/" + std::to_string(storedAfter.size()) +
                 " history=" + std::to_string(historyBefore) + "/" + std::to_string(historyAfter));
    report_.criterion("ac1-the-live-bar-is-unchanged-while-the-review-is-open",
                      barBefore == barAfter);
    // fileBytesOrEmpty gives empty bytes for an unreadable file, so two failed readings would
    // compare equal. The stored file must therefore hold something as well.
    report_.criterion("ac1-the-stored-configuration-is-byte-identical",
                      !storedBefore.empty() && storedBefore == storedAfter);
    report_.criterion(
        "ac1-the-retained-history-has-the-same-entry-count", historyBefore == historyAfter,
        "history=" + std::to_string(historyBefore) + "/" + std::to_string(historyAfter));
}

// Sets the ids read straight from the file's envelope against the rows of the review made from the
// same file, so the review is measured by the file and not by itself.
void ImportReviewRun::declaredParts() {
    auto declared = declaredPartIDs(partial_);
    std::ranges::sort(declared);
    report_.fact("AC2 DECLARED " + std::to_string(declared.size()) + ": " + joined(declared, ", "));
    const auto& rows = rowsOf(partialReview_);
    std::vector<std::string> listed;
    for (const auto& row : rows) {
        listed.push_back(row.id + " \"" + row.title + "\"");
    }
    report_.fact("AC2 LISTED " + std::to_string(rows.size()) + ": " + joined(listed, ", "));
    const std::set<std::string> declaredSet(declared.begin(), declared.end());
    // Sizes and sets are both compared because each misses something. Declared a, b against rows
    // a, b, b has equal sets but sizes 2 and 3; declared a, b against rows a, c has equal sizes
    // but other sets.
    report_.criterion(
        "ac2-the-declared-count-and-the-listed-count-agree",
        !declared.empty() && declared.size() == rows.size() && declaredSet == idsOf(rows),
        "declared=" + std::to_string(declared.size()) + " listed=" + std::to_string(rows.size()));
    report_.criterion("ac2-no-part-the-file-does-not-declare-is-listed",
                      !rows.empty() && std::ranges::all_of(rows, [&](const auto& row) {
                          return declaredSet.contains(row.id);
                      }));
    report_.criterion("ac2-a-part-this-build-resolves-is-listed-under-this-machines-own-words",
                      !rows.empty() && everyRowUnderOwnTitle(rows, run_.parts));

    std::vector<PresetCarriedPart> renamed;
    for (const auto& id : declared) {
        renamed.push_back(PresetCarriedPart{id, std::string(renamedTitle)});
    }
    // Builds a review directly, without a file. Each declared id comes with the writer's changed
    // title, run_.parts brings this machine's titles, and the lookup of held values answers
    // nothing, as only the titles matter here. A row titled "RENAMED ON THE WRITER" would show
    // that the writer's title won for a part this machine has.
    const auto review = SharedConfigImportReview::review(
        {}, {}, renamed, SharedConfigText::ownWords(), run_.parts, {},
        [](const SettingsField&) { return std::optional<std::string>(); });
    report_.criterion(
        "ac2-renaming-a-destination-on-the-writer-changes-nothing-the-recipient-reads",
        !review.rows().empty() && std::ranges::none_of(review.rows(), [](const auto& row) {
            return row.title == renamedTitle;
        }));
}

// Covers files that name no parts, where the review has to work out the list from the values. The
// whole file is also one this bar has just written, so the same review serves the check that
// nothing would change.
void ImportReviewRun::declarationFreeFiles() {
    const auto wholeReview = reviewFile(run_, file("whole.vorlanepreset"));
    // A load takes a path, so the developer's bytes are written to the scratch store before they
    // can be reviewed.
    writeProbeFixture(file("before-choice.vorlanepreset"), developer_);
    const auto developerReview = reviewFile(run_, file("before-choice.vorlanepreset"));
    const auto& wholeRows = rowsOf(wholeReview);
    const auto& developerRows = rowsOf(developerReview);
    report_.fact("AC3 PART COUNTS: whole=" + std::to_string(wholeRows.size()) +
                 " pre-choice-file=" + std::to_string(developerRows.size()));
    report_.criterion("ac3-neither-declaration-free-file-declares-a-part",
                      declaredPartIDs(whole_).empty() && declaredPartIDs(developer_).empty());
    // Worked out apart from the review: each part is tested for a value in the whole file. The ids
    // found this way must be exactly the ids the review lists.
    std::set<std::string> reached;
    for (const auto& part : run_.parts) {
        if (fileCarriesValue(run_, part, whole_)) {
            reached.insert(part.id);
        }
    }
    report_.criterion(
        "ac3-a-file-declaring-nothing-is-reviewed-as-carrying-every-part-its-values-reach",
        !reached.empty() && idsOf(wholeRows) == reached,
        "listed=" + std::to_string(wholeRows.size()) + " reached=" +
            std::to_string(reached.size()) + " parts=" + std::to_string(run_.parts.size()));
    report_.criterion("ac3-every-listed-part-carries-at-least-one-value-and-no-unlisted-part-does",
                      !wholeRows.empty() && everyRowCarriesValues(wholeRows));
    report_.criterion("ac3-the-file-written-before-an-author-could-choose-reads-the-same-way",
                      developerReview.review && developerRows.size() == wholeRows.size(),
                      "pre-choice=" + std::to_string(developerRows.size()));

    // A missing review gives 0 here as well, so the criterion below asks for the review itself
    // before it believes the number.
    const std::size_t changes = wholeReview.review ? wholeReview.review->changeCount() : 0;
    report_.fact("AC4 SELF REVIEW: parts=" + std::to_string(wholeRows.size()) +
                 " changes=" + std::to_string(changes));
    report_.criterion("ac4-a-file-exported-here-and-reviewed-here-reports-zero-changes",
                      wholeReview.review && changes == 0 &&
                          wholeReview.review->changingRows().empty(),
                      "changes=" + std::to_string(changes));
    // Read together with the zero changes above: the rows are there and hold values although none
    // of them would change, so equal values are not dropped from the list.
    report_.criterion("ac4-a-carried-value-that-equals-the-value-held-is-still-listed-as-carried",
                      !wholeRows.empty() && everyRowCarriesValues(wholeRows));
}

void ImportReviewRun::emptyPart() {
    const auto& rows = rowsOf(partialReview_);
    const auto row = std::ranges::find_if(
        rows, [&](const auto& candidate) { return candidate.id == emptyPart_->id; });
    // Must stay ahead of the code below. A row that was found proves that partialReview_ holds a
    // review, which is dereferenced for the line further down.
    if (row == rows.end()) {
        endAt("set-up", "the carried empty part is not listed", 1);
        return;
    }
    report_.criterion("ac5-a-carried-part-holding-no-value-says-so",
                      row->carriesNothing() && row->isHere, "part=" + emptyPart_->id);
    const auto declared = declaredPartIDs(partial_);
    const std::set<std::string> declaredSet(declared.begin(), declared.end());
    // Takes both halves: some part of this machine is missing from the declaration, and no such
    // part appears among the rows. Carried but empty is thus a row with a note, and not carried is
    // no row.
    report_.criterion("ac5-it-is-told-apart-from-a-part-the-file-does-not-carry-at-all",
                      somePartOutside(run_.parts, declared) &&
                          std::ranges::all_of(rows, [&](const auto& listed) {
                              return declaredSet.contains(listed.id);
                          }));
    const auto line =
        firstLineContaining(emptyPart_->title, lines(run_, *partialReview_.review,
                                                     SharedConfigImportReviewDetail::parts))
            .value_or("");
    report_.fact("AC5 LINE: " + line);
    report_.criterion("ac5-the-row-says-nothing-set-in-the-one-authoritys-words",
                      line.find(SharedConfigText::carriesNothingNote) != std::string::npos);
}

// Makes a file with a part this machine does not have. An extension is installed and given a
// value, the file is saved, and the extension is removed before the file is reviewed and imported.
// It also tries a file of an unknown format version, which must be stopped earlier than a merely
// unknown part.
platform::Task<void> ImportReviewRun::partNotHere() {
    const auto key = mintedSettingKey();
    const auto minted = std::make_shared<MintedPaneExtension>(mintedPrefix, key);
    const std::string id = minted->manifest().id;
    const auto status = driving::installExtension(*run_.bar, mintedPaneCandidate(minted));
    if (status && status->is<ActivationStatus::Active>()) {
        report_.precondition("the-minted-pane-loaded", id);
    }
    // The file is saved while this reads "true". The value is turned to "false" only afterwards,
    // so the file and this machine disagree about it.
    driving::writeSetting(*run_.bar, id, key, "true");
    co_await pause(run_);
    // Read while the extension is installed, since run_.parts was taken before it and would leave
    // the minted part out of the saved file.
    const auto withMinted = inspection::configurationParts(*run_.bar);
    std::set<std::string> checked;
    for (const auto& part : withMinted) {
        // Leaving one part out keeps the choice from being complete. A complete choice writes a
        // file that declares no part, which declarationFreeFiles checks, while this file has to
        // name the minted part and its title.
        if (part.id != emptyPart_->id) {
            checked.insert(part.id);
        }
    }
    (void)save(run_, file("minted.vorlanepreset"), SharedConfigPartSelection(withMinted, checked));
    // The value here from now on differs from the file's, so a load that let the file's value
    // under the lacking part through would show.
    driving::writeSetting(*run_.bar, id, key, "false");
    co_await pause(run_);
    const bool removed = driving::removeExtension(*run_.bar, id);
    co_await pause(run_);
    const auto afterRemoval = inspection::configurationParts(*run_.bar);
    const bool partGone = std::ranges::none_of(
        afterRemoval, [&](const SharedConfigPart& part) { return part.id == id; });
    const bool mintedListed = std::ranges::any_of(
        withMinted, [&](const SharedConfigPart& part) { return part.id == id; });
    report_.criterion("ac6-the-minted-pane-activated-and-then-withdrew",
                      status && !status->is<ActivationStatus::FailedToLoad>() && mintedListed &&
                          removed && partGone);

    const auto mintedReview = reviewFile(run_, file("minted.vorlanepreset"));
    const auto& rows = rowsOf(mintedReview);
    const auto row =
        std::ranges::find_if(rows, [&](const auto& candidate) { return candidate.id == id; });
    // Later lines dereference the row and the review, and the row's presence guarantees both.
    if (row == rows.end()) {
        endAt("set-up", "the unresolved part is not listed", 1);
        co_return;
    }
    const auto line = firstLineContaining(row->title, lines(run_, *mintedReview.review,
                                                            SharedConfigImportReviewDetail::parts))
                          .value_or("");
    report_.fact("AC6 LINE: " + line);
    report_.criterion("ac6-the-part-is-listed-by-the-authors-own-words",
                      row->title == minted->page().title && !row->isHere);
    report_.criterion("ac6-it-is-listed-as-one-this-mac-does-not-have",
                      line.find(SharedConfigText::notHereNote) != std::string::npos);
    // Two rows are the minimum: the minted part and at least one more that the review still lists
    // beside it.
    report_.criterion("ac6-the-whole-file-is-not-refused-for-it", rows.size() >= 2,
                      "listed=" + std::to_string(rows.size()));

    // The whole file with its format version set to 106, so the version is what tells it apart
    // from a file known to load.
    writeProbeFixture(file("refused.vorlanepreset"), futureFormatBytes(whole_));
    const int reviewsBefore = run_.reviews;
    // Uses the confirming load on purpose: if the file did reach a review, the load would go on
    // and both the outcome and the counter would show it.
    refused_ = confirmImport(run_, file("refused.vorlanepreset"));
    const int refusedReviews = run_.reviews - reviewsBefore;
    const auto outcome = outcomeName(*refused_);
    report_.criterion("ac6-a-file-the-format-refuses-is-refused-by-name-and-reaches-no-review",
                      outcome == "unknownFormatVersion" && refusedReviews == 0,
                      "outcome=" + outcome + " reviews=" + std::to_string(refusedReviews));

    for (const auto& listed : rows) {
        if (!listed.isHere) {
            notHereFields_ += listed.values.size();
        }
    }
    const auto here = liveValues(run_);
    // Every field held now, to be compared with the readings after the import.
    auto fields = fieldsOfEither(here, {});
    // Added by hand because, with the extension gone, the live values may not contain this field.
    // If the file's "true" got through, the field would have no text before and "true" after, and
    // differingFields would name it.
    fields.push_back(SettingsField{id, key});
    const auto result = confirmImport(run_, file("minted.vorlanepreset"));
    co_await pause(run_);
    const auto after = liveValues(run_);
    const auto differing = differingFields(fields, here, after);
    report_.criterion(
        "ac6-the-recipients-own-values-are-unchanged-by-a-confirmed-import-of-that-file",
        imported(result) && differing.empty() && notHereFields_ == 0,
        "differing=" + joined(differing, ", ") +
            (imported(result) ? "" : " " + resultName(result)));
}

// Writes a file that differs from the bar in known settings: the targets are set, everything is
// saved, and the held values are put back. After it the bar is as before and the file carries the
// moves, which confirmedImport needs.
platform::Task<void> ImportReviewRun::differentFile() {
    const auto moves = chromeMoves(run_);
    for (const auto& move : moves) {
        driving::writeSetting(*run_.bar, builtin::chrome, move.key, move.target);
    }
    // The writes have to settle before the save, and the restored values before the next step
    // reviews the file.
    co_await pause(run_);
    (void)save(run_, file("different.vorlanepreset"),
               SharedConfigPartSelection::everything(inspection::configurationParts(*run_.bar)));
    different_ = fileBytesOrEmpty(file("different.vorlanepreset"));
    for (const auto& move : moves) {
        driving::writeSetting(*run_.bar, builtin::chrome, move.key, move.held);
    }
    co_await pause(run_);
    // Without a move the file would equal the bar, and a later check that values change would have
    // nothing to measure.
    if (!moves.empty() && !different_.empty()) {
        report_.precondition("the-different-file-was-written",
                             "moves=" + std::to_string(moves.size()));
    }
}

// Treats the review as a prediction and tests it. The values it lists are split into those that
// would change and those that would not, the file is then imported, and each value is compared
// with what was said. The second half compares the import with a direct load of the same bytes.
platform::Task<void> ImportReviewRun::confirmedImport() {
    // Has to come before the import: afterwards the bar would hold the file's values and the
    // review would find nothing to change.
    differentReview_ = reviewFile(run_, file("different.vorlanepreset"));
    const auto before = liveValues(run_);
    struct WouldChange {
        SettingsField field;
        std::string here;
        std::string inFile;
    };
    std::vector<WouldChange> wouldChange;
    std::vector<std::pair<SettingsField, std::string>> standstill;
    for (const auto& row : rowsOf(differentReview_)) {
        for (const auto& value : row.values) {
            if (value.changes()) {
                wouldChange.push_back({value.field, value.here.value_or("<none>"), value.inFile});
            } else {
                standstill.emplace_back(value.field, value.inFile);
            }
        }
    }
    report_.fact("AC7 THE REVIEW SAID: would-change=" + std::to_string(wouldChange.size()) +
                 " would-not-change=" + std::to_string(standstill.size()) +
                 " under-a-part-this-mac-lacks=" + std::to_string(notHereFields_));
    // A sorted copy for the report lines only. Entries with the same key in different extensions
    // stay in the review's order.
    auto sorted = wouldChange;
    std::ranges::stable_sort(sorted, {}, [](const WouldChange& entry) { return entry.field.key; });
    for (const auto& entry : sorted) {
        report_.fact("  WOULD CHANGE " + fieldText(entry.field) + ": " + entry.here + " -> " +
                     entry.inFile);
    }
    const auto result = confirmImport(run_, file("different.vorlanepreset"));
    co_await pause(run_);
    const auto after = liveValues(run_);
    // Gives no value for a field the map lacks, which keeps a missing field apart from one that
    // holds an empty text.
    const auto textIn = [](const ValueTexts& map, const SettingsField& field) {
        const auto found = map.find(field);
        return found == map.end() ? std::optional<std::string>() : found->second;
    };
    std::vector<std::string> wrong;
    for (const auto& entry : wouldChange) {
        const auto landed = textIn(after, entry.field);
        // An absent value also counts as wrong, because an empty optional does not equal a string.
        // With "44" in the file, a reading of "44" passes and a reading of "30" is noted as
        // "landed 30 not 44".
        if (landed != entry.inFile) {
            wrong.push_back(entry.field.key + " landed " + landed.value_or("<none>") + " not " +
                            entry.inFile);
        }
    }
    std::vector<std::string> moved;
    for (const auto& [field, inFile] : standstill) {
        const auto was = textIn(before, field);
        const auto is = textIn(after, field);
        // Compared with the reading before the import and not with the file's text, so a field
        // that appeared or vanished counts as moved too.
        if (was != is) {
            moved.push_back(field.key + " moved " + was.value_or("<none>") + " -> " +
                            is.value_or("<none>"));
        }
    }
    for (const auto& entry : sorted) {
        report_.fact("  MEASURED " + fieldText(entry.field) + ": before=" + entry.here + " after=" +
                     textIn(after, entry.field).value_or("<none>") + " named=" + entry.inFile);
    }
    report_.fact("AC7 STANDSTILLS MEASURED: " + std::to_string(standstill.size()) +
                 ", moved: " + std::to_string(moved.size()));
    report_.criterion("ac7-the-confirmed-import-applied", imported(result), resultName(result));
    report_.criterion(
        "ac7-every-value-the-review-said-would-change-did-change-to-the-value-it-named",
        wrong.empty() && !wouldChange.empty(),
        "counted=" + std::to_string(wouldChange.size()) + " wrong=" + joined(wrong, "; "));
    report_.criterion("ac7-no-value-the-review-said-would-not-change-changed", moved.empty(),
                      "counted=" + std::to_string(standstill.size()) +
                          " wrong=" + joined(moved, "; "));
    // Fields the review could place under no part. They are reported as a fact and do not decide a
    // criterion.
    std::vector<std::string> unattributed;
    if (differentReview_.review) {
        for (const auto& field : differentReview_.review->unattributed()) {
            unattributed.push_back(fieldText(field));
        }
    }
    std::ranges::sort(unattributed);
    report_.fact("AC7 VALUES THAT RESOLVE TO NO PART: " + joined(unattributed, ", "));
    (void)driving::loadConfigurationBytes(*run_.bar, whole_, "restore", false);
    // The restore must have settled before the next load, so that both ways of loading the
    // different file start from the same whole configuration.
    co_await pause(run_);

    (void)driving::loadConfigurationBytes(*run_.bar, different_, "the shipped apply", true);
    co_await pause(run_);
    // The snapshot left by loading the bytes without a review. It is taken before the restore
    // below and is what the reviewed import has to match.
    const auto shipped = liveConfig(run_);
    (void)driving::loadConfigurationBytes(*run_.bar, whole_, "restore", false);
    co_await pause(run_);
    (void)confirmImport(run_, file("different.vorlanepreset"));
    co_await pause(run_);
    // Whole snapshots are compared, so a setting outside the review's rows would show a difference
    // as well.
    report_.criterion("an-import-a-recipient-lets-run-lands-exactly-what-the-shipped-apply-lands",
                      liveConfig(run_) == shipped);
}

platform::Task<void> ImportReviewRun::stoppedImport() {
    // The bar holds the different file's values after the recipient's load: a stopped load of
    // that file could not show a change, so the bar goes back to the whole file's first.
    (void)driving::loadConfigurationBytes(*run_.bar, whole_, "restore", false);
    co_await pause(run_);
    // Taken after the restore has settled; otherwise the restore's own save and history entry
    // could be mistaken for something the stopped load did.
    const auto barBefore = liveConfig(run_);
    const auto storedBefore = fileBytesOrEmpty(file("config.vorlanepreset"));
    const auto historyBefore = historyCount();
    const auto stopped = reviewFile(run_, file("different.vorlanepreset"));
    // Gives a late apply or save time to happen, so that it would show in the readings below.
    co_await pause(run_);
    report_.criterion("ac8-a-stopped-import-reports-a-stop",
                      std::holds_alternative<PresetImportStopped>(stopped.result),
                      resultName(stopped.result));
    report_.criterion("ac8-the-live-bar-is-unchanged", liveConfig(run_) == barBefore);
    const auto storedAfter = fileBytesOrEmpty(file("config.vorlanepreset"));
    report_.criterion("ac8-the-stored-configuration-is-byte-identical",
                      !storedAfter.empty() && storedAfter == storedBefore);
    const auto historyAfter = historyCount();
    report_.criterion("ac8-the-retained-history-has-the-same-entry-count",
                      historyAfter == historyBefore,
                      std::to_string(historyBefore) + " -> " + std::to_string(historyAfter));

    // The alert is made from a stop result directly. The criterion above already shows that a
    // stopped load gives this kind of result.
    const auto stopAlert = inspection::presetResultAlert(*run_.bar, PresetImportStopped{});
    const auto stopText = stopAlert.value_or(platform::Alert{});
    report_.fact("AC8 STOPPED: " + stopText.messageText + " / " + stopText.informativeText);
    report_.criterion("ac8-the-outcome-is-surfaced-through-the-existing-outcome-channel",
                      stopAlert && stopText.messageText == SharedConfigText::reviewStoppedTitle &&
                          stopText.informativeText.find("Nothing on your bar changed") !=
                              std::string::npos);
    // Without a refused result from partNotHere there is no alert, and the criterion below fails.
    const auto refusedAlert = refused_ ? inspection::presetResultAlert(*run_.bar, *refused_)
                                       : std::optional<platform::Alert>();
    const auto refusedText = refusedAlert.value_or(platform::Alert{});
    report_.fact("AC8 REFUSED: " + refusedText.messageText + " / " + refusedText.informativeText);
    report_.criterion("ac8-a-file-that-never-applies-is-surfaced-through-the-same-channel",
                      refusedAlert && !refusedText.informativeText.empty() &&
                          refusedText.messageText == "The preset was not applied");
}

// Looks for the user group's identities in two places: the text the review shows, and the
// configuration files written up to now. It runs after the imports so that the stored file and the
// history they wrote are covered.
platform::Task<void> ImportReviewRun::identitySweep() {
    std::vector<std::string> shown;
    if (differentReview_.review) {
        const auto& review = *differentReview_.review;
        const auto alert = inspection::importReviewAlert(review);
        shown = {alert.message, alert.informative};
        // The detail that lists values as well, because an identity could sit in a value and not
        // only in a row's title.
        if (const auto view = inspection::importReviewView(
                *run_.bar, review, SharedConfigImportReviewDetail::partsAndValues)) {
            shown.insert(shown.end(), view->rowLines.begin(), view->rowLines.end());
            shown.insert(shown.end(), view->valueLines.begin(), view->valueLines.end());
        }
    }
    // The newline between the texts keeps a token from being found across the end of one text and
    // the start of the next.
    const auto inReview = tokensFound(tokens_, joined(shown, "\n")).size();
    std::vector<SearchedFile> files;
    for (const auto* name : {"config.vorlanepreset", "whole.vorlanepreset", "partial.vorlanepreset",
                             "minted.vorlanepreset", "different.vorlanepreset"}) {
        // A missing file goes in with empty bytes, so the list keeps its five named entries.
        files.push_back({name, fileBytesOrEmpty(file(name))});
    }
    // Every retained version is a configuration file a load wrote too.
    std::error_code error;
    // Goes through subfolders too, and an error ends the walk. The path below History becomes part
    // of each file's name, so a hit can be traced to its version.
    for (fs::recursive_directory_iterator entry(file("History"), error), end;
         !error && entry != end; entry.increment(error)) {
        if (entry->is_regular_file(error)) {
            files.push_back(
                {"History/" + fs::relative(entry->path(), file("History"), error).string(),
                 fileBytesOrEmpty(entry->path())});
        }
    }
    const auto search = searchFilesForTokens(files, tokens_);
    report_.fact("AC9 IDENTITY SWEEP: tokens=" + std::to_string(tokens_.size()) +
                 " in-review=" + std::to_string(inReview) +
                 " files=" + std::to_string(files.size()) + " " + search.detail());
    report_.criterion("ac9-no-identity-token-appears-in-anything-the-review-shows",
                      !tokens_.empty() && !shown.empty() && inReview == 0,
                      "tokens=" + std::to_string(tokens_.size()));
    report_.criterion(
        "ac9-no-identity-token-reaches-a-configuration-file-a-confirmed-import-writes",
        !tokens_.empty() && search.clean(),
        "hits=" + std::to_string(search.hits.size()) +
            (search.clean() ? "" : " " + search.detail()));
    // Both baselines are taken right before the load, so reviews and modals of earlier steps are
    // not counted against it.
    const int reviewsBefore = run_.reviews;
    const auto ledgerBefore = modalLedger(run_);
    recovered_ = driving::loadConfigurationBytes(*run_.bar, whole_, "recovered", false);
    co_await pause(run_);
    const auto modal = modalVerdict(modalCensusNow(), ledgerBefore, modalLedger(run_));
    report_.criterion("ac10-a-restore-and-a-recovered-restore-open-no-review",
                      imported(*recovered_) && run_.reviews == reviewsBefore && modal.passed,
                      resultName(*recovered_) + " " + modal.detail);
}

// A view that could not be made counts as zero lines, which cannot pass the check that values take
// more lines than parts.
std::size_t listLinesOf(const std::optional<inspection::ImportReviewViewReading>& view) {
    return view ? view->listLines : 0;
}

// The review's detail choice: the load door's review opens at the detail the bar's defaults hold,
// which the General page's "Start each review with" control writes and no file carries.
void ImportReviewRun::reviewDetailChoice() {
    using Detail = SharedConfigImportReviewDetail;
    // Read before the control is used below, while the bar's defaults hold no choice from this run
    // yet. Made later, it would show the chosen detail and not the starting one.
    const SharedConfigImportReviewDetailPreference untouched(run_.defaults);
    report_.criterion("ac11-a-machine-that-never-opened-the-choice-opens-listing-parts",
                      untouched.detail() == Detail::parts,
                      "detail=" + toString(untouched.detail()));
    const auto& review = differentReview_.review;
    const auto viewAt = [&](Detail detail) {
        return review ? inspection::importReviewView(*run_.bar, *review, detail)
                      : std::optional<inspection::ImportReviewViewReading>();
    };
    const auto partsView = viewAt(Detail::parts);
    const auto valuesView = viewAt(Detail::partsAndValues);
    report_.criterion("ac11-the-review-opens-listing-parts",
                      review && partsView && !review->rows().empty() &&
                          partsView->rowLines.size() == review->rows().size());

    // Index 1 has to be the entry for parts and their values, which the next criterion confirms by
    // reading the preference back from the same defaults.
    const auto titles = driving::chooseImportReviewDetailEntry(run_.defaults, 1);
    const auto chosen = SharedConfigImportReviewDetailPreference(run_.defaults).detail();
    report_.criterion("ac11-choosing-parts-and-their-values-through-the-shipped-control-takes",
                      titles.has_value() && chosen == Detail::partsAndValues,
                      "titles=" + (titles ? joined(*titles, " / ") : std::string("none")));

    // The view at the stored choice is compared with the views at both fixed details. With 5 lines
    // for parts and 20 for values, opened has to be 20. The further demand that parts is less than
    // values keeps the check from passing when the two views are equally long.
    const auto opened = listLinesOf(viewAt(chosen));
    const auto values = listLinesOf(valuesView);
    const auto parts = listLinesOf(partsView);
    report_.criterion("ac11-the-next-review-opens-with-each-parts-values-shown",
                      opened == values && parts < values,
                      "opened=" + std::to_string(opened) + " values=" + std::to_string(values) +
                          " parts=" + std::to_string(parts));

    // Every detail's own name and the text "importReviewDetail" are searched for, so either a
    // stored choice or its label in a file would be found.
    std::vector<std::string> words;
    for (const auto detail : sharedConfigImportReviewDetails) {
        words.push_back(toString(detail));
    }
    words.emplace_back("importReviewDetail");
    std::vector<SearchedFile> files;
    for (const auto* name : {"config.vorlanepreset", "whole.vorlanepreset", "partial.vorlanepreset",
                             "minted.vorlanepreset", "different.vorlanepreset"}) {
        files.push_back({name, fileBytesOrEmpty(file(name))});
    }
    const auto search = searchFilesForTokens(files, words);
    report_.criterion("ac11-the-choice-reaches-no-written-configuration-and-no-shared-file",
                      search.clean(), search.clean() ? std::string() : search.detail());
    // Puts the detail back to parts, so code that reads these defaults later does not inherit the
    // choice made here.
    SharedConfigImportReviewDetailPreference(run_.defaults).setDetail(Detail::parts);
}

// The review's two views drawn for a reader, only when the launch names an image folder.
void ImportReviewRun::reviewPictures() {
    // Leaves without adding a criterion, so a launch that asks for no images does not fail for
    // lack of them.
    if (!run_.probe.launch.variable("VORLANE_PROBE_IMAGE_DIR")) {
        return;
    }
    const auto folder = probeImageFolder(run_.probe.launch, "vorlane-import-review-");
    struct Picture {
        std::string_view tag;
        std::string_view name;
        SharedConfigImportReviewDetail detail;
    };
    constexpr std::array<Picture, 2> pictures{{
        {"the-review-renders-listing-parts", "import-review-parts.png",
         SharedConfigImportReviewDetail::parts},
        {"the-review-renders-listing-parts-and-their-values", "import-review-values.png",
         SharedConfigImportReviewDetail::partsAndValues},
    }};
    for (const auto& picture : pictures) {
        // Drawn from the review kept since before the import, whose rows still show values that
        // would change.
        const auto png = differentReview_.review
                             ? inspection::importReviewViewPNG(*run_.bar, *differentReview_.review,
                                                               picture.detail)
                             : std::nullopt;
        std::optional<fs::path> written;
        if (folder.folder && png && !png->empty()) {
            written = writeProbeEvidence(*folder.folder, std::string(picture.name), *png);
        }
        if (written) {
            report_.fact("IMPORT REVIEW PICTURE " + written->string() +
                         " bytes=" + std::to_string(png->size()));
        }
        // A missing folder and a missing picture give different reasons, since the first concerns
        // the launch and the second the drawing.
        report_.criterion(
            std::string(picture.tag), written.has_value(),
            written ? std::string()
                    : (folder.folder ? std::string("no picture") : folder.missingReason()));
    }
}

// Builds the page from empty inputs and needs nothing from the bar, so it does not depend on the
// steps before it.
void ImportReviewRun::presetsRows() {
    const auto page = GeneralSettingsPage::page({}, std::nullopt, {});
    const auto section = std::ranges::find_if(page.sections, [](const SettingsSection& candidate) {
        return candidate.title == "Presets";
    });
    std::vector<std::string> labels;
    // Guards the dereference: find_if gives the end when no section is titled "Presets". The
    // labels then stay empty and the criterion below fails on the same test.
    if (section != page.sections.end()) {
        for (const auto& row : section->rows) {
            labels.push_back(row.searchLabel());
        }
    }
    report_.fact("AC12 PRESETS ROWS: " + joined(labels, " | "));
    // The seven rows the section shipped with, and the review's detail choice.
    report_.criterion("ac12-the-presets-section-offers-its-seven-shipped-rows-plus-one",
                      section != page.sections.end() && section->rows.size() == 8);
}

// Drives a retained version through preview, revert and commit and checks that neither a review
// nor a modal came up. It relies on earlier steps having left an entry in the history; with none
// it fails instead of passing unmeasured.
platform::Task<void> ImportReviewRun::noReviewNoModal() {
    const auto entries = HistoryStore().loadIndex().entries;
    if (entries.empty()) {
        report_.criterion("ac10-a-history-preview-commit-and-revert-each-open-no-review", false,
                          "the history holds no entry to drive");
    } else {
        const int reviewsBefore = run_.reviews;
        const auto ledgerBefore = modalLedger(run_);
        const std::string id = entries.front().id;
        // As the settings window's History list previews, leaves and applies a version.
        const auto history = driving::barHistoryListReach(*run_.bar);
        const bool previewed = history.preview(id);
        co_await pause(run_);
        history.revert();
        co_await pause(run_);
        // Previewed again because the revert has just withdrawn the first preview. If this preview
        // fails, the commit is not tried and committed stays false.
        const bool committed = history.preview(id) && history.commit(id);
        co_await pause(run_);
        const auto modal = modalVerdict(modalCensusNow(), ledgerBefore, modalLedger(run_));
        report_.criterion("ac10-a-history-preview-commit-and-revert-each-open-no-review",
                          previewed && committed && run_.reviews == reviewsBefore && modal.passed,
                          "previewed=" + truthText(previewed) +
                              " committed=" + truthText(committed) + " " + modal.detail);
    }
    // Uses the ledger taken at the start of measure(), so a modal from any step up to here counts,
    // not just one from the history.
    const auto whole = modalVerdict(modalCensusNow(), ledgerAtEntry_, modalLedger(run_));
    report_.criterion("ac10-this-whole-run-opened-no-modal", whole.passed, whole.detail);
}

// Fixes the order of the steps. The identities come first so that later files could contain them,
// firstCriteria fills what the rest reads, and differentFile writes what confirmedImport and
// stoppedImport load. The flag is tested after each step that can end the run, because the steps
// behind it use fields that may not be filled.
platform::Task<void> ImportReviewRun::measure() {
    // A user group of members that name no item: identities of the bar's arrangement, which no
    // review and no configuration file may carry.
    ledgerAtEntry_ = modalLedger(run_);
    // Fresh random text makes a chance match in a file practically impossible, so a hit in the
    // sweep means that the identity itself was written there.
    const std::string prefix = "k" + lowerCaseUuid() + ":";
    driving::makeUserGroup(*run_.bar, {ItemIdentity{prefix + lowerCaseUuid()},
                                       ItemIdentity{prefix + lowerCaseUuid()}});
    // Saved before the state is read, and before any file is written, so the group is already part
    // of the arrangement when the sweep's files come about.
    driving::saveConfigurationNow(*run_.bar);
    co_await pause(run_);
    if (const auto state = inspection::liveBarState(*run_.bar)) {
        tokens_ = identityTokens(*state);
    }
    if (!tokens_.empty()) {
        report_.precondition("the-bar-state-holds-identities",
                             "tokens=" + std::to_string(tokens_.size()));
    }

    firstCriteria();
    if (ended_) {
        co_return;
    }
    reviewChangesNothing();
    declaredParts();
    declarationFreeFiles();
    emptyPart();
    if (ended_) {
        co_return;
    }
    co_await partNotHere();
    if (ended_) {
        co_return;
    }
    co_await differentFile();
    co_await confirmedImport();
    co_await stoppedImport();
    co_await identitySweep();
    co_await noReviewNoModal();
    reviewDetailChoice();
    presetsRows();
    reviewPictures();
    // The regular ending, reached when no step called endAt. It is given a stopper for the bar
    // together with the verdict.
    report_.finishStoppingController(importReviewTag, report_.passed(), report_.verdictDetail(),
                                     probeBarStopper(run_.bar));
}

// A bar with no windows over the stores pointed at the scratch store, off every screen unless the
// launch allows on-screen running, its user defaults a suite of its own, and its shared files made
// of the destinations its settings window renders over it, as the program's bar is. Started; null
// when it cannot be built.
std::shared_ptr<BarController> startReviewBar(const ProbeRun& probe,
                                              std::function<std::vector<std::string>()>& modals,
                                              std::shared_ptr<platform::UserDefaults>& kept) {
    // Supplies both the base the bar is built from and the screens its metrics are read from.
    const auto stage = ProbeBarStage::program();
    auto base = stage.barBase();
    if (!base) {
        return nullptr;
    }
    // Installed before the base is moved into the bar, so the ledger covers the bar's panels from
    // its start.
    modals = driving::recordConfigurationPanelModals(base->services);
    // One object goes to the bar's services, to its background inputs and to the caller. A choice
    // written through any of them is seen by the others, which reviewDetailChoice relies on.
    const auto defaults = std::make_shared<platform::InMemoryUserDefaults>();
    base->services.defaults = defaults;
    base->inputs.background.defaults = defaults;
    kept = defaults;
    // The callback below needs the bar, which does not exist yet, so it gets a slot that is filled
    // later. The slot holds a weak pointer: a strong one would make the bar keep itself alive
    // through its own services. Until it is filled, the callback answers with no destinations.
    const auto built = std::make_shared<std::weak_ptr<BarController>>();
    base->services.settingsDestinations = [built] {
        const auto bar = built->lock();
        return bar ? inspection::settingsWindowDestinations(*bar)
                   : std::vector<SettingsRenderedDestination>{};
    };
    auto screen = primaryScreenMetrics(stage.screens.get());
    if (!probeAllowsOnscreen(probe.launch)) {
        screen = offscreenProbeMetrics(screen);
    }
    auto bar = initForDragProbeServices(
        std::move(*base), screen, std::make_shared<DragProbeWindowService>(),
        emptyProbeSpace("probe.space." + std::string(scratchName)),
        std::make_shared<DragProbeAppService>(), [] {}, [] {});
    if (!bar) {
        return nullptr;
    }
    *built = bar;
    // Started only once the slot is filled, so a request for the destinations during the start
    // already finds the bar.
    driving::startBar(*bar);
    return bar;
}

// Takes its argument by value so that the coroutine frame owns it. The task is detached, and a
// reference to the caller's object could outlive that object.
platform::Task<void> driveImportReview(ProbeRun probe) {
    platform::assertMainThread("ImportReviewProbe.run");
    // Lives in this frame until measure() has finished; Run and ImportReviewRun only refer to it.
    ProbeReport report(probe.output);
    // The launch's seeded configuration, read before any store is pointed elsewhere.
    const auto developer = ConfigStore::read(ConfigStore::url());
    // An absent and an empty configuration are treated alike: there is nothing to review, which is
    // reported as unmeasured and not as a failure.
    if (!developer || developer->empty()) {
        report.unmeasured(outputName, "no stored configuration to review against");
        report.finishUnmeasured(importReviewTag, "no stored configuration to review against");
        co_return;
    }
    const fs::path root = isolateNamedProbeStores(scratchName);
    if (root.empty()) {
        report.unmeasured(outputName, "no scratch store could be made");
        report.finishUnmeasured(importReviewTag, "no scratch store could be made");
        co_return;
    }
    // Written before the bar is built, so the bar starts from a copy of the launch's configuration
    // in the scratch store.
    writeProbeFixture(root / "config.vorlanepreset", *developer);
    std::function<std::vector<std::string>()> modals;
    std::shared_ptr<platform::UserDefaults> defaults;
    auto bar = startReviewBar(probe, modals, defaults);
    if (!bar) {
        // The overrides are in force from isolateNamedProbeStores on. No ImportReviewRun exists
        // yet to clear them through endAt, so this exit does it itself.
        clearProbeStoreOverrides();
        report.failEarly(importReviewTag, "the fixture bar did not start");
        co_return;
    }
    Run run{probe, &report, bar, root, {}, 0, std::move(modals), std::move(defaults)};
    co_await pause(run);
    // Refers to run, which is declared before it and so is destroyed after it in this frame.
    ImportReviewRun measured(run, *developer);
    co_await measured.measure();
}

} // namespace importreview

void runImportReviewProbe(const ProbeRun& run) {
    // Returns to the caller before the check is done. The executor carries the task on, and its
    // outcome is told through the report alone.
    platform::spawn(*run.executor, &importreview::driveImportReview, run).detach();
}

} // namespace vorlane::probes
