// The part offer check.
#include "Probes/SharedConfig/PartOfferProbe.h"

#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/SharedConfiguration/SharedConfigCarriedValues.h"
#include "Hosting/SharedConfiguration/SharedConfigOpeningSelection.h"
#include "Hosting/SharedConfiguration/SharedConfigPartCatalog.h"
#include "Hosting/SharedConfiguration/SharedConfigText.h"
#include "Hosting/Stores/BundledPalette.h"
#include "Platform/Crypto/Uuid.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbeFixtureFiles.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/GroupDriving.h"
#include "Probes/SharedConfig/ImportReviewMeasures.h"
#include "Probes/SharedConfig/MintedPaneExtension.h"
#include "Probes/SharedConfig/PartOfferReaders.h"
#include "Probes/SharedConfig/SharedConfigBarReadings.h"
#include "Probes/SharedConfig/SharedConfigFixture.h"
#include "Probes/SharedConfig/SharedConfigProbeKit.h"
#include "Probes/SharedConfig/SharedFileMeasures.h"
#include "Probes/SharedConfig/SuiteBackedStage.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <set>
#include <utility>

namespace vorlane::probes {

namespace partofferprobe {

namespace fs = std::filesystem;

// Checks what a bar offers when its user picks parts of a configuration to save, and what the
// saved files then hold. drive starts a bar over scratch stores and hands it to a PartOfferRun,
// whose measure goes through the steps in a fixed order. The first step stores the parts, the live
// configuration and the owner of each value; later steps write files from chosen parts, read them
// back and compare them with that picture. The chosen part, the empty part and the bytes of the
// files are kept as members for the later steps. The closing sweep searches the files for
// identities and ends the run.
constexpr auto settle = std::chrono::milliseconds(900);
constexpr std::string_view everyPartUnmeasured = "this configuration holds a value for every part";

// Sorts its own copy, so the caller's list keeps its order and the text is the same however the
// entries were gathered.
std::string joinedSorted(std::vector<std::string> texts, std::string_view separator = ",") {
    std::ranges::sort(texts);
    return joinedTexts(texts, separator);
}

// A set already iterates in sorted order, so joining it is enough here.
std::string joinedSorted(const std::set<std::string>& texts, std::string_view separator = ",") {
    return joinedTexts(std::vector<std::string>(texts.begin(), texts.end()), separator);
}

// Keeps the order of the parts, which the offer is compared with entry by entry.
std::vector<std::string> idsOf(const std::vector<SharedConfigPart>& parts) {
    std::vector<std::string> ids;
    for (const auto& part : parts) {
        ids.push_back(part.id);
    }
    return ids;
}

// The title as it is worded for people, with the parent worked in. What a file declares is
// compared with the bare title instead, so the two must not be mixed up.
std::string displayTitle(const SharedConfigPart& part) {
    return SharedConfigText::partTitle(part.title, part.parentTitle);
}

// "["id": "title", ...]", "[:]" when empty.
std::string titlesText(const std::map<std::string, std::string>& titles) {
    // One entry reads ["a": "Bar"], and an empty map reads [:], so the two cannot be confused in a
    // report.
    if (titles.empty()) {
        return "[:]";
    }
    std::vector<std::string> entries;
    for (const auto& [id, title] : titles) {
        entries.push_back("\"" + id + "\": \"" + title + "\"");
    }
    return "[" + joinedTexts(entries, ", ") + "]";
}

// Holds what the steps of one run pass on to each other. It is meant for a single pass through
// measure: later steps read members that earlier ones filled, and some are dereferenced without a
// test because measure has returned by then if they were not set.
class PartOfferRun {
public:
    PartOfferRun(ProbeRun probe, ProbeReport& report, SharedConfigScratch scratch,
                 SharedConfigFixture fixture)
        : probe_(std::move(probe)), report_(report), scratch_(std::move(scratch)),
          bar_(fixture.bar), modals_(std::move(fixture.modals)) {}

    platform::Task<void> measure();

private:
    fs::path file(std::string_view name) const { return scratch_.folder / std::string(name); }
    std::vector<std::string> ledger() const {
        // Calling an empty std::function throws, so a fixture that came without a modal reader
        // counts as an empty ledger.
        return modals_ ? modals_() : std::vector<std::string>{};
    }
    bool save(const fs::path& path, const SharedConfigPartSelection& selection) {
        return driving::saveConfigurationFile(*bar_, path, selection, words_);
    }
    // The selection knows every part but has just the given ids checked, so the ones left out are
    // unchecked parts rather than unknown ones.
    SharedConfigPartSelection only(std::set<std::string> ids) const {
        return SharedConfigPartSelection(parts_, std::move(ids));
    }
    std::vector<std::string>
    offered(const std::optional<inspection::PartOfferReading>& view) const {
        // A missing reading becomes an empty list, which fails a comparison with a list of parts
        // that is not empty.
        return view ? view->offeredIDs : std::vector<std::string>{};
    }
    // How many parts one save of the selection declares (every part of the selection for a file
    // that declares none), -1 when it was not written; the file is gone afterwards.
    int stepFile(const SharedConfigPartSelection& selection) {
        // A random name for each save, so that a step can never read back the file of the step
        // before it.
        const auto path = file("step-" + platform::makeUuidString() + ".vorlanepreset");
        if (!save(path, selection)) {
            return -1;
        }
        // The bytes have to be read before the file is removed, as everything below works from
        // this copy.
        const auto bytes = fileBytesOrEmpty(path);
        std::error_code error;
        fs::remove(path, error);
        const auto members = topLevelMembersInFile(bytes);
        // With 12 parts, the complete file has no "carriedParts" member and counts as 12, while a
        // file with nothing checked has to hold the member with no entries in order to count as 0.
        if (std::ranges::find(members, "carriedParts") != members.end()) {
            return static_cast<int>(carriedPartIDsInFile(bytes).size());
        }
        return static_cast<int>(selection.parts().size());
    }
    // Ends the whole run with the given reason, so a caller has to return straight after it and
    // touch neither the bar nor the scratch folder again.
    void stopEarly(const std::string& reason) {
        endSuiteBackedRun(bar_, scratch_, report_, std::string(partOfferName), reason);
    }

    // Listed in the order in which measure runs them. The two that return bool have already ended
    // the run when they return false.
    void offerFollowsTheSettings();
    void stepsOfAChoice();
    void completeFile();
    bool chosenPartFile();
    void hollowPart();
    bool chromePart();
    void rememberedChoice();
    void failedSave();
    platform::Task<void> closingSweep();

    ProbeRun probe_;
    // Borrowed from drive, which declares the report ahead of this object, so the report is
    // destroyed after it.
    ProbeReport& report_;
    SharedConfigScratch scratch_;
    std::shared_ptr<BarController> bar_;
    std::function<std::vector<std::string>()> modals_;
    // The modal ledger as it stood before the first step. The closing sweep sets it against the
    // ledger at the end, so modals from before the run are not held against it.
    std::vector<std::string> ledgerAtEntry_;
    SharedConfigAuthorWords words_ = SharedConfigText::ownWords();
    // The parts as first derived. The steps select from this list up to the closing sweep, which
    // derives the parts again after it has planted a group.
    std::vector<SharedConfigPart> parts_;
    PresetEnvelope live_;
    // The paths of the live values. A file is searched for these paths, so what it holds can be
    // compared path by path with the live configuration.
    std::vector<SharedConfigCarriedValue> carried_;
    // The owner of each carried path, used to pick the parts and to tell which values belong in a
    // partial file.
    std::vector<SharedConfigCoverage> coverage_;
    // The offer as it stood before the minted extension came and went; hollowPart looks for its
    // note in these box titles.
    std::optional<inspection::PartOfferReading> firstView_;
    // The first part that owns a value. Steps after chosenPartFile dereference it untested, which
    // holds because measure stops when none was found.
    std::optional<SharedConfigPart> chosen_;
    // Stays empty when every part carries a value, and the closing sweep then does not expect the
    // file that would have held it.
    std::optional<SharedConfigPart> hollow_;
    // The bytes of the files written by the steps, kept so that rememberedChoice can search them
    // without going back to the disk. The one with the empty part remains empty when there is no
    // such part.
    std::vector<std::uint8_t> whole_;
    std::vector<std::uint8_t> one_;
    std::vector<std::uint8_t> withHollow_;
    std::vector<std::uint8_t> chrome_;
};

// Fills the members that the other steps rely on, and then checks that the offer follows the
// settings: once as they stand, once with an extension installed and once after its removal.
void PartOfferRun::offerFollowsTheSettings() {
    parts_ = partsNow(*bar_);
    live_ = inspection::liveConfiguration(*bar_).value_or(PresetEnvelope{});
    carried_ = SharedConfigCarriedValues::carriedValuePaths(live_);
    coverage_ = SharedConfigPartCatalog::coverage(carried_, parts_);
    report_.fact("OFFERED PARTS: " + std::to_string(parts_.size()) + " of " +
                 std::to_string(inspection::settingsDestinations(*bar_).size()) + " destinations");
    for (const auto& part : parts_) {
        report_.fact("  " + part.id + " \"" + displayTitle(part) +
                     "\" fields=" + std::to_string(part.fields.size()));
    }
    const auto derived = idsOf(parts_);
    // Read before the minted extension is installed, so this reading shows nothing but the
    // configuration's own parts.
    firstView_ = inspection::partOffer(*bar_, false);
    // The lists are compared in order, so the same parts in a different order fail. An empty list
    // of parts fails as well, since two empty lists would be equal.
    report_.criterion("ac1-the-offer-is-the-derived-set-in-sidebar-order",
                      !parts_.empty() && offered(firstView_) == derived,
                      "offered=" + std::to_string(offered(firstView_).size()) +
                          " derived=" + std::to_string(parts_.size()));

    auto minted = std::make_shared<MintedPaneExtension>("com.minted.offer.", mintedSettingKey());
    const auto status = driving::installExtension(*bar_, mintedPaneCandidate(minted));
    const auto withMinted = offered(inspection::partOffer(*bar_, false));
    // The install has to have reported a status at all before the status is compared; a refused
    // install fails here even if the offer happens to have grown.
    report_.criterion("ac1-a-declaration-this-build-never-shipped-reaches-the-offer",
                      status && *status == ActivationStatus::active() &&
                          std::ranges::find(withMinted, minted->manifest().id) != withMinted.end(),
                      "offered " + std::to_string(parts_.size()) + " -> " +
                          std::to_string(withMinted.size()));
    const bool removed = driving::removeExtension(*bar_, minted->manifest().id);
    const auto withdrawn = offered(inspection::partOffer(*bar_, false));
    // Comparing with the whole earlier list shows that the minted part is gone and also that its
    // coming and going left the other parts in their places.
    report_.criterion("ac1-turning-the-extension-off-withdraws-its-part-with-no-edit",
                      removed && withdrawn == derived,
                      "offered " + std::to_string(withMinted.size()) + " -> " +
                          std::to_string(withdrawn.size()));
}

// Follows four steps of a choice: everything, nothing, everything again, and the first three
// parts. Each step is counted in the selection and once more in a file saved from it.
void PartOfferRun::stepsOfAChoice() {
    const auto complete = SharedConfigPartSelection::everything(parts_);
    auto firstThree = complete.deselectingAll();
    // The bound keeps the index inside the list when there are fewer than three parts. Each call
    // of checking returns a new selection, which is why the result is assigned back.
    for (std::size_t i = 0; i < std::min<std::size_t>(3, parts_.size()); ++i) {
        firstThree = firstThree.checking(parts_[i].id, true);
    }
    // With 12 parts the counts are 12, 0, 12 and 3. The third is built anew from the parts that
    // the first selection holds, which shows that a selection keeps its unchecked parts.
    const std::vector<int> counts{
        static_cast<int>(complete.checkedIDs().size()),
        static_cast<int>(complete.deselectingAll().checkedIDs().size()),
        static_cast<int>(
            SharedConfigPartSelection::everything(complete.parts()).checkedIDs().size()),
        static_cast<int>(firstThree.checkedIDs().size())};
    // A save that failed gives -1, which can equal none of the counts, so it shows up as a
    // mismatch.
    const std::vector<int> written{stepFile(complete), stepFile(complete.deselectingAll()),
                                   stepFile(complete), stepFile(firstThree)};
    const auto text = [](const std::vector<int>& values) {
        std::vector<std::string> texts;
        for (const int value : values) {
            texts.push_back(std::to_string(value));
        }
        return joinedTexts(texts, ",");
    };
    const int n = static_cast<int>(parts_.size());
    report_.criterion("ac2-the-offer-shows-what-was-chosen-at-each-step",
                      counts == std::vector<int>{n, 0, n, 3}, "counts=" + text(counts));
    report_.criterion("ac2-the-parts-the-save-would-write-match-the-parts-checked",
                      written == counts, "written=" + text(written));
}

// Saves with every part checked and compares the configuration entry of that file byte for byte
// with a direct export of the same live envelope.
void PartOfferRun::completeFile() {
    const bool saved =
        save(file("whole.vorlanepreset"), SharedConfigPartSelection::everything(parts_));
    report_.criterion("ac5-a-complete-choice-writes-a-file", saved);
    std::vector<std::uint8_t> shipped;
    try {
        shipped = PresetEnvelopeIO::exportPreset(live_.config, live_.lockfile, live_.meta);
    } catch (const std::exception&) {
        // A throw leaves the export empty, and the criterion asks for bytes, so an export that
        // failed cannot match a file that could not be read.
        shipped.clear();
    }
    whole_ = fileBytesOrEmpty(file("whole.vorlanepreset"));
    // The configuration entry is compared and not the whole file, because the direct export yields
    // the configuration alone.
    const auto written = configurationEntryBytes(whole_);
    report_.criterion("ac5-the-bytes-are-the-bytes-the-shipped-export-writes",
                      !shipped.empty() && written == shipped,
                      "written=" + std::to_string(written.size()) +
                          " shipped=" + std::to_string(shipped.size()));
    const auto members = topLevelMembersInFile(whole_);
    // A file that could not be read has no members either, so the list has to hold something
    // before the absence of the declaration counts.
    report_.criterion("ac5-a-complete-file-declares-nothing",
                      !members.empty() &&
                          std::ranges::find(members, "carriedParts") == members.end(),
                      "members=" + joinedTexts(members, ","));
}

// Picks the first part that owns a value, saves it alone and sorts the carried paths by whether
// the file should hold them. Returns false when no part owns a value, having ended the run.
bool PartOfferRun::chosenPartFile() {
    for (const auto& part : parts_) {
        // A path can also be contested, unresolved or of no setting, so the owner may be null; a
        // part without a single path of its own is passed over.
        if (std::ranges::any_of(coverage_, [&](const SharedConfigCoverage& entry) {
                const auto* owner = entry.resolution.as<SharedConfigResolution::Part>();
                return owner != nullptr && owner->id == part.id;
            })) {
            chosen_ = part;
            break;
        }
    }
    if (!chosen_) {
        stopEarly("no part carries a value in this configuration");
        return false;
    }
    report_.criterion("ac3-a-single-part-choice-writes-a-file",
                      save(file("one.vorlanepreset"), only({chosen_->id})));
    one_ = fileBytesOrEmpty(file("one.vorlanepreset"));
    const auto inFile = carriedValuePathsInFile(one_, carried_);
    std::vector<std::string> offenders;
    std::map<std::string, std::set<std::string>> notWritten;
    // Three outcomes count: a path of the chosen part that is absent is an offender marked
    // MISSING, a path of another part that is present is an offender, and a path of another part
    // that is absent is listed as not written. Paths that no single part owns are skipped.
    for (const auto& entry : coverage_) {
        const auto* owner = entry.resolution.as<SharedConfigResolution::Part>();
        if (owner == nullptr) {
            continue;
        }
        const bool held = inFile.contains(entry.path);
        if (owner->id == chosen_->id) {
            if (!held) {
                offenders.push_back("MISSING:" + entry.path);
            }
        } else if (held) {
            offenders.push_back(entry.path);
        } else {
            notWritten[owner->id].insert(entry.path);
        }
    }
    report_.fact("CHOSEN PART: " + chosen_->id + " \"" + chosen_->title + "\"");
    for (const auto& [id, paths] : notWritten) {
        report_.fact("  NOT WRITTEN for " + id + ": " + joinedSorted(paths, ", "));
    }
    std::ranges::sort(offenders);
    // Something must have been held back: if the chosen part owned every value, a file without
    // offenders would say nothing about leaving the other parts out.
    report_.criterion("ac3-the-file-carries-the-chosen-parts-values-and-no-others",
                      offenders.empty() && !notWritten.empty(),
                      "offenders=" + joinedTexts(offenders, ","));
    const auto unresolved = contestedOrUnresolved(coverage_);
    report_.criterion("ac4-every-value-the-file-would-carry-resolves", unresolved.empty(),
                      "values=" + std::to_string(coverage_.size()) +
                          " unresolved=" + joinedTexts(unresolved, ","));
    return true;
}

// Looks at a part that is offered but carries no value. It must be marked in the offer, declared
// in the file, told apart from a part that was left out, and mentioned when the save is reported.
void PartOfferRun::hollowPart() {
    const auto empty = inspection::emptyConfigurationPartIDs(*bar_, parts_);
    report_.fact("PARTS CARRYING NOTHING: " + joinedSorted(empty, ", "));
    hollow_ = firstPartAmong(parts_, empty);
    if (!hollow_) {
        // Every criterion of this step is reported as unmeasured by its own name, so none goes
        // missing from the report. The names have to stay equal to the ones used further down.
        for (const auto* criterion :
             {"ac6-a-part-carrying-nothing-is-named-in-the-offer-before-the-author-chooses",
              "ac6-the-carried-but-empty-part-is-declared-and-carries-no-value",
              "ac6-a-file-carrying-it-is-told-apart-from-a-file-that-does-not",
              "ac6-the-completed-save-says-which-parts-were-written-and-which-carried-nothing",
              "ac7-each-carried-part-is-declared-by-identifier-and-by-the-authors-own-words",
              "ac7-an-unchecked-part-appears-in-no-declaration"}) {
            report_.unmeasured(criterion, everyPartUnmeasured);
        }
        return;
    }
    report_.criterion("ac6-a-part-carrying-nothing-is-named-in-the-offer-before-the-author-chooses",
                      firstView_ && textsNameHollowPart(firstView_->boxTitles, *hollow_),
                      "part=" + hollow_->id);
    // The same chosen part as in the earlier single-part file, plus the empty one, so a difference
    // between the two files comes from the empty part.
    const auto selection = only({chosen_->id, hollow_->id});
    (void)save(file("with-hollow.vorlanepreset"), selection);
    withHollow_ = fileBytesOrEmpty(file("with-hollow.vorlanepreset"));
    const auto declaredWith = carriedPartIDsInFile(withHollow_);
    const auto declaredWithout = carriedPartIDsInFile(one_);
    const auto contains = [](const std::vector<std::string>& ids, const std::string& id) {
        return std::ranges::find(ids, id) != ids.end();
    };
    // Both files must hold the same paths: the empty part adds its declaration and no value.
    report_.criterion("ac6-the-carried-but-empty-part-is-declared-and-carries-no-value",
                      contains(declaredWith, hollow_->id) &&
                          carriedValuePathsInFile(withHollow_, carried_) ==
                              carriedValuePathsInFile(one_, carried_),
                      "declared=" + joinedSorted(declaredWith));
    // The earlier file must not declare the part, and the bytes must differ, so a reader of the
    // two files can tell "carried but empty" from "not carried".
    report_.criterion("ac6-a-file-carrying-it-is-told-apart-from-a-file-that-does-not",
                      !contains(declaredWithout, hollow_->id) && withHollow_ != one_,
                      "without=" + joinedSorted(declaredWithout));
    // The alert is built from a saved outcome with the same selection, so its words can be read as
    // text without putting a dialog on the screen.
    const auto alert =
        inspection::presetResultAlert(*bar_, PresetSaved{"with-hollow.vorlanepreset", selection});
    const std::string confirmation = alert ? alert->informativeText : std::string();
    report_.fact("CONFIRMATION:\n" + confirmation);
    // Looks for the display titles of both parts and for the note about carrying nothing; finding
    // the note alone would not say which parts were meant.
    report_.criterion(
        "ac6-the-completed-save-says-which-parts-were-written-and-which-carried-nothing",
        confirmation.find(displayTitle(*chosen_)) != std::string::npos &&
            confirmation.find(displayTitle(*hollow_)) != std::string::npos &&
            confirmation.find(SharedConfigText::carriesNothingNote) != std::string::npos);
    const auto titles = carriedPartTitlesInFile(withHollow_);
    const std::set<std::string> declaredSet(declaredWith.begin(), declaredWith.end());
    // An id that the file does not declare gives no title, and that never equals a real one, so a
    // missing entry fails the comparison.
    const auto titleOf = [&](const std::string& id) {
        const auto found = titles.find(id);
        return found == titles.end() ? std::optional<std::string>() : found->second;
    };
    report_.criterion(
        "ac7-each-carried-part-is-declared-by-identifier-and-by-the-authors-own-words",
        declaredSet == std::set<std::string>{chosen_->id, hollow_->id} && !titles.empty() &&
            titleOf(chosen_->id) == chosen_->title && titleOf(hollow_->id) == hollow_->title,
        "declared=" + titlesText(titles));
    // An empty list would satisfy all_of, so it has to hold something before the test on its ids
    // means anything.
    report_.criterion("ac7-an-unchecked-part-appears-in-no-declaration",
                      !declaredWith.empty() && std::ranges::all_of(declaredWith,
                                                                   [&](const std::string& id) {
                                                                       return id == chosen_->id ||
                                                                              id == hollow_->id;
                                                                   }),
                      "count=" + std::to_string(declaredWith.size()));
}

// Saves one part of the chrome alone and checks the numbers in that file: it must decode, its
// numbers must equal the live ones, and they must lie inside their bands. Returns false when no
// chrome part carries a number, having ended the run.
bool PartOfferRun::chromePart() {
    // The first chrome part that carries one of the chrome's numbers: a chrome part of switches
    // alone writes no number a band could judge.
    const auto numeric = chromeNumerics(ChromeConfig{});
    std::optional<SharedConfigPart> chromePart;
    for (const auto& part : partsOfExtension(parts_, builtin::chrome)) {
        // A path "config.chrome.x" is looked up as "x". The prefix test has to come before the
        // substr, which throws when the path is shorter than the offset.
        if (std::ranges::any_of(coverage_, [&](const SharedConfigCoverage& entry) {
                const auto* owner = entry.resolution.as<SharedConfigResolution::Part>();
                return owner != nullptr && owner->id == part.id &&
                       entry.path.starts_with("config.chrome.") &&
                       numeric.contains(
                           entry.path.substr(std::string_view("config.chrome.").size()));
            })) {
            chromePart = part;
            break;
        }
    }
    if (!chromePart) {
        stopEarly("no chrome part carries a number");
        return false;
    }
    report_.fact("CHROME PART: " + chromePart->id);
    (void)save(file("chrome.vorlanepreset"), only({chromePart->id}));
    // The result of the save is not tested here. A file that was not written gives empty bytes,
    // and the criteria below that ask for numbers then fail.
    chrome_ = fileBytesOrEmpty(file("chrome.vorlanepreset"));
    std::optional<ChromeConfig> decoded;
    try {
        decoded = PresetEnvelopeIO::importPreset(chrome_, BundledPalette()).snapshot.chrome;
    } catch (const std::exception&) {
        // Left empty when the import throws, which is how the decoding criterion learns of the
        // failure.
        decoded.reset();
    }
    std::vector<std::string> members;
    for (const auto& [name, value] : chromeMembersOf(chrome_)) {
        members.push_back(name);
    }
    // The numbers as the file writes them: a decoder clamps what it reads, so only the file's
    // own text can show a number out of its band.
    const auto raw = rawChromeNumerics(chrome_);
    const auto lines = offerPairLines(raw);
    report_.fact("PARTIAL CHROME MEMBERS: " + joinedSorted(members, ", "));
    report_.fact("PARTIAL CHROME NUMERICS: " + joinedSorted(lines, " "));
    report_.criterion("ac10-a-partial-file-still-decodes-through-the-one-reader",
                      decoded.has_value());
    const auto off = numericsOffLive(raw, live_.config.chrome);
    // The raw list has to hold something: with no numbers there could be none that differ, and the
    // criterion would pass without a measurement.
    report_.criterion("ac10-every-numeric-chrome-value-the-file-carries-is-the-live-value",
                      !raw.empty() && off.empty(), joinedTexts(off, " "));
    const auto outside = numericsOutOfBand(raw);
    // The detail lists the numbers in either case and adds the "outside:" section just when a
    // number is off its band.
    report_.criterion("ac10-every-numeric-chrome-value-is-inside-its-band",
                      !raw.empty() && outside.empty(),
                      joinedSorted(lines, " ") +
                          (outside.empty() ? "" : " outside: " + joinedTexts(outside, " ")));
    return true;
}

// Follows the remembered choice through its modes in order. The first criterion needs defaults
// that hold no choice yet, so it has to come before anything is recorded.
void PartOfferRun::rememberedChoice() {
    SharedConfigOpeningSelectionPreference preference(scratch_.defaults);
    report_.criterion("ac11-a-machine-that-never-opened-the-choice-opens-on-everything",
                      preference.mode() == SharedConfigOpeningSelection::everything &&
                          preference.openingSelection(parts_).isComplete(),
                      "mode=" + toString(preference.mode()));
    // Recorded while the mode still says everything: the opening selection has to stay complete,
    // which shows that a stored choice alone does not change what opens.
    preference.recordSelection({chosen_->id});
    report_.criterion("ac11-everything-stays-everything-while-the-choice-says-so",
                      preference.openingSelection(parts_).isComplete());
    // Switching the mode now brings out the selection recorded a moment ago, without recording it
    // again.
    preference.setMode(SharedConfigOpeningSelection::lastChoice);
    const auto opened = preference.openingSelection(parts_).checkedIDs();
    report_.criterion("ac11-what-you-chose-last-time-opens-on-the-previous-selection",
                      opened == std::set<std::string>{chosen_->id},
                      "opened=" + joinedSorted(opened));
    // Asks the bar itself and not the preference object, so this shows that the offer takes up the
    // stored choice.
    const auto view = inspection::partOffer(*bar_, false);
    report_.criterion("ac11-the-offer-itself-opens-on-that-choice",
                      view && view->checkedIDs == std::set<std::string>{chosen_->id});
    std::vector<std::string> words;
    // The words to look for are the names of the modes, taken from the full list so that a mode
    // added later is searched as well, and the two literal names below.
    for (const auto mode : sharedConfigOpeningSelections) {
        words.push_back(toString(mode));
    }
    words.emplace_back("sharedFileOpeningSelection");
    words.emplace_back("sharedFileLastSelection");
    std::vector<std::string> found;
    for (const auto* bytes : {&whole_, &one_, &withHollow_, &chrome_}) {
        const auto text = searchableFileText(*bytes);
        for (const auto& hit : tokensFound(words, text)) {
            found.push_back(hit);
        }
    }
    // The file with the empty part is not asked for here, because a configuration without such a
    // part never writes it; the other three must hold bytes for the search to count.
    report_.criterion("ac11-the-choice-reaches-no-written-file",
                      !whole_.empty() && !one_.empty() && !chrome_.empty() && found.empty(),
                      found.empty() ? std::string() : "found=" + joinedSorted(found));
    // Puts the mode back, so that the offer drawn in the closing sweep opens on everything again
    // and not on the recorded part.
    preference.setMode(SharedConfigOpeningSelection::everything);
}

// Forces a save to fail and checks three things: no file appears, the live and stored
// configurations stay as they were, and the failure has words for the user.
void PartOfferRun::failedSave() {
    // Both pictures are taken before the save: the configuration in force and the one that the bar
    // holds live.
    const auto before = configurationInForce();
    const auto liveBefore = inspection::liveConfiguration(*bar_);
    // A folder that is a file: no write under it can succeed, whatever the process may do.
    writeProbeFixture(file("not-a-folder"), std::string_view("a file"));
    const auto target = file("not-a-folder") / "must-not-write.vorlanepreset";
    const bool saved = save(target, only({chosen_->id}));
    std::error_code error;
    // The check takes an error code because asking about a path beneath a regular file may itself
    // be an error, which must not throw here.
    report_.criterion("ac12-a-failed-save-reports-the-failure-and-writes-nothing",
                      !saved && !fs::exists(target, error),
                      saved ? std::string("the save reported success") : std::string());
    const auto liveAfter = inspection::liveConfiguration(*bar_);
    const auto after = configurationInForce();
    // Both live readings must be there before they are compared; two missing ones would otherwise
    // be equal and pass.
    report_.criterion("ac12-the-live-bar-is-unchanged-by-a-failed-save",
                      liveBefore && liveAfter && liveBefore->config == liveAfter->config &&
                          before == after);
    // Built from a failed outcome directly, so this reads the words that such an outcome gets and
    // shows no dialog.
    const auto alert = inspection::presetResultAlert(*bar_, PresetSaveFailed{});
    report_.criterion("ac12-the-outcome-is-surfaced-through-the-existing-channel",
                      alert && alert->informativeText.find("Nothing on your bar changed") !=
                                   std::string::npos);
}

// Plants a group with fresh identities, writes three more files from the state that now has them,
// and searches these and the earlier files for any identity token. It then judges the modals,
// draws the offer if a picture is wanted, and ends the run.
platform::Task<void> PartOfferRun::closingSweep() {
    const std::string prefix = "k" + lowerCaseUuid() + ":";
    driving::makeUserGroup(
        *bar_, {ItemIdentity{prefix + lowerCaseUuid()}, ItemIdentity{prefix + lowerCaseUuid()}});
    driving::saveConfigurationNow(*bar_);
    // The save asked for above settles during this pause; the state is read afterwards, so its
    // tokens include the planted group.
    co_await probePause(*probe_.executor, settle);

    const auto state = inspection::liveBarState(*bar_);
    // Without a live state there are no tokens, and the sweep's criterion fails on an empty list.
    const auto tokens = state ? identityTokens(*state) : std::vector<std::string>{};
    // Derived again, because the first list was made before the group existed and could not offer
    // a part that came with it.
    const auto parts = partsNow(*bar_);
    const auto memberships = partsOfExtension(parts, builtin::groupMembership);
    (void)save(file("after-one.vorlanepreset"), SharedConfigPartSelection(parts, {chosen_->id}));
    (void)save(file("after-all.vorlanepreset"), SharedConfigPartSelection::everything(parts));
    (void)save(file("after-minted-kind.vorlanepreset"),
               SharedConfigPartSelection(
                   parts, memberships.empty() ? std::set<std::string>{}
                                              : std::set<std::string>{memberships.front().id}));
    // Kept for each file, so the report shows which one held a token; the criterion itself uses
    // the total.
    std::map<std::string, std::size_t> hits;
    std::vector<std::string> missing;
    std::size_t total = 0;
    for (const auto* name :
         {"whole.vorlanepreset", "one.vorlanepreset", "with-hollow.vorlanepreset",
          "chrome.vorlanepreset", "after-one.vorlanepreset", "after-all.vorlanepreset",
          "after-minted-kind.vorlanepreset"}) {
        std::error_code error;
        // A file that is absent is noted and left out of the count, so that its empty bytes are
        // not taken for a file without tokens.
        if (!fs::exists(file(name), error)) {
            // A file a hollow-free configuration never wrote is no miss of the sweep's.
            if (hollow_ || std::string_view(name) != "with-hollow.vorlanepreset") {
                missing.push_back(std::string(name) + " not written");
            }
            continue;
        }
        // Counts the tokens found in the searchable text of the file, and not in its raw bytes.
        const auto count =
            tokensFound(tokens, searchableFileText(fileBytesOrEmpty(file(name)))).size();
        hits[name] = count;
        total += count;
    }
    report_.fact("IDENTITY SWEEP: " + joinedSorted(offerPairLines(hits), " "));
    // Three conditions: there were tokens to look for, none was found, and every expected file was
    // there. The detail names the absent files when there are any, and the counts otherwise.
    report_.criterion("ac8-no-identity-token-reaches-any-written-file",
                      !tokens.empty() && total == 0 && missing.empty(),
                      missing.empty() ? "tokens=" + std::to_string(tokens.size()) +
                                            " files=" + std::to_string(hits.size()) +
                                            " hits=" + std::to_string(total)
                                      : joinedTexts(missing, ", "));
    // Judged from the modals open now and from the ledger at the start and at the end, so one that
    // opened and closed in between is noticed as well.
    const auto modal = modalVerdict(modalCensusNow(), ledgerAtEntry_, ledger());
    report_.criterion("ac13-this-whole-run-opened-no-modal", modal.passed, modal.detail);
    // The picture is made just when the launch names a folder for it; without that variable the
    // criterion does not appear in the report at all.
    if (probe_.launch.has("VORLANE_PROBE_IMAGE_DIR")) {
        const auto folder = probeImageFolder(probe_.launch, "vorlane-part-offer-");
        const auto view = inspection::partOffer(*bar_, true);
        std::optional<fs::path> written;
        // All three are needed, in this order: a folder to write to, a reading, and a picture
        // inside it. If one is missing, nothing is written and the detail says whether the folder
        // or the picture was lacking.
        if (folder.folder && view && view->png) {
            written = writeProbeEvidence(*folder.folder, "part-offer.png", *view->png);
        }
        report_.criterion(
            "the-offer-renders-to-an-image", written.has_value(),
            written ? written->string()
                    : (folder.folder ? std::string("no picture") : folder.missingReason()));
    }
    // Has to be last: the steps above still need the bar for the drawing and the scratch folder
    // for the files.
    endSuiteBackedRun(bar_, scratch_, report_, std::string(partOfferName));
}

// Runs the steps in the order their results depend on. A step that returns false has already ended
// the run, so this returns without another word to the report.
platform::Task<void> PartOfferRun::measure() {
    // Taken before the first step touches the bar, so that whatever the steps open is new against
    // it.
    ledgerAtEntry_ = ledger();
    offerFollowsTheSettings();
    stepsOfAChoice();
    completeFile();
    // The first three steps can cope with an empty list and have reported by now; the later ones
    // need a part to choose, so the run ends here.
    if (parts_.empty()) {
        stopEarly("no part carries a value in this configuration");
        co_return;
    }
    if (!chosenPartFile()) {
        co_return;
    }
    hollowPart();
    if (!chromePart()) {
        co_return;
    }
    rememberedChoice();
    failedSave();
    // The sweep also closes the run, so nothing may follow it.
    co_await closingSweep();
}

// Takes the run by value because the coroutine outlives the call that starts it. The report and
// the run object live in this frame across every suspension.
platform::Task<void> drive(ProbeRun probe) {
    platform::assertMainThread("PartOfferProbe.run");
    ProbeReport report(probe.output);
    const std::string name(partOfferName);
    auto started =
        co_await startSuiteBackedFixture(probe, report, name, "partoffer", "probe.space.partoffer",
                                         "no stored configuration to offer", settle);
    // Nothing came of the start, so there is no bar to measure and no scratch folder to hand on.
    if (!started) {
        co_return;
    }
    // Scratch folder and fixture are moved into the run object, which is in charge of them from
    // here and passes the scratch folder on when it ends the run.
    PartOfferRun run(probe, report, std::move(started->scratch), std::move(started->fixture));
    co_await run.measure();
}

} // namespace partofferprobe

// Returns at once while the coroutine goes on by itself; its argument is copied, so the caller's
// run need not stay alive.
void runPartOfferProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &partofferprobe::drive, run).detach();
}

} // namespace vorlane::probes
