// The unknown-part check.
#include "Probes/SharedConfig/UnknownPartProbe.h"

#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Engine/Configuration/SettingsControls.h"
#include "Engine/Configuration/SettingsPage.h"
#include "Engine/Configuration/SettingsPaneRegistrar.h"
#include "Engine/Configuration/SettingsRow.h"
#include "Engine/Extensions/Extension.h"
#include "Engine/Extensions/ExtensionCandidate.h"
#include "Hosting/History/HistoryStore.h"
#include "Hosting/SharedConfiguration/SharedConfigDeclaredBags.h"
#include "Hosting/SharedConfiguration/SharedConfigPartCatalog.h"
#include "Hosting/SharedConfiguration/SharedConfigPartSelection.h"
#include "Hosting/SharedConfiguration/SharedConfigText.h"
#include "Hosting/Stores/BundledPalette.h"
#include "Platform/Crypto/Uuid.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Storage/AtomicFile.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarLife.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/GroupDriving.h"
#include "Probes/Seam/PresetActs.h"
#include "Probes/SharedConfig/FileKindReadings.h"
#include "Probes/SharedConfig/HistoryVerbRun.h"
#include "Probes/SharedConfig/PartialImportHelpers.h"
#include "Probes/SharedConfig/SharedConfigBarReadings.h"
#include "Probes/SharedConfig/SharedConfigFixture.h"
#include "Probes/SharedConfig/SharedConfigProbeKit.h"
#include "Probes/SharedConfig/SharedFileMeasures.h"
#include "Probes/SharedConfig/SuiteBackedStage.h"
#include "Probes/SharedConfig/UnknownPartHelpers.h"
#include "Probes/SharedConfig/WrittenFileTokens.h"
#include "Probes/Support/ModalWindowCensus.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <functional>
#include <map>
#include <system_error>

namespace vorlane::probes {

namespace {
// Its own names, apart from the other shared configuration checks built beside it.
namespace unknownpart {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr std::string_view unknownPartName = "unknown-part";
// A load's apply and its save settle on later turns of the main thread.
constexpr auto unknownPartPause = std::chrono::milliseconds(900);

// The minted row's three values: what the row ships with, what the sender's file carries and
// what the recipient keeps. An import that reset the withdrawn bag would land the first, one
// that applied it the second.
constexpr std::string_view shippedValue = "shipped";
constexpr std::string_view senderValue = "sent";
constexpr std::string_view recipientValue = "kept";

std::string lowerUuid() {
    std::string uuid = platform::makeUuidString();
    // Each character is taken as unsigned char because std::tolower is undefined for negative
    // values other than EOF.
    std::transform(uuid.begin(), uuid.end(), uuid.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return uuid;
}

// A settings-pane extension made for one run: its identifier is new each time, so no computer
// that later reads a file carrying it has it. Its page holds one pop-up of the three values.
class MintedPaneExtension final : public Extension {
public:
    // The one name serves as the manifest's name and title string, the page's title, the section's
    // title and the pop-up's label. The review checks later compare a row's title with title(), so
    // these must stay the same text.
    MintedPaneExtension(std::string key, std::string name) : key_(std::move(key)) {
        manifest_.id = "com.minted.unknown." + lowerUuid();
        manifest_.name = name;
        manifest_.summary = "Run-time fixture";
        manifest_.contributes = {ContributionKind::settingsPane};
        manifest_.minimumHostVersion = SemanticVersion{1, 0, 0};
        manifest_.version = SemanticVersion{1, 0, 0};
        manifest_.userMayDisable = true;
        manifest_.strings.en = {{"title", name}};
        SettingsPicker picker;
        picker.label = name;
        for (const auto value : {shippedValue, senderValue, recipientValue}) {
            picker.options.push_back({std::string(value), std::string(value)});
        }
        // The default differs from both values the run writes, so a bag that was reset reads
        // "shipped" and cannot be mistaken for one that was kept or overwritten.
        picker.defaultValue = std::string(shippedValue);
        picker.binding = SettingsBinding{key_, std::nullopt};
        page_.id = manifest_.id + ".settings";
        page_.title = name;
        page_.sections = {SettingsSection{name, {SettingsRow::picker(std::move(picker))}}};
    }

    const ExtensionManifest& manifest() const override { return manifest_; }

    // The registration is left to the loader: it lasts while the extension is active.
    void activate(std::shared_ptr<ExtensionContext> context) override {
        (void)context->settingsPane()->registerPage(page_);
    }

    const std::string& id() const { return manifest_.id; }
    const std::string& key() const { return key_; }
    const std::string& title() const { return page_.title; }

private:
    std::string key_;
    ExtensionManifest manifest_;
    SettingsPage page_;
};

// The factory hands back the instance the run already holds instead of building another one. The
// activated extension therefore has the very identifier and key the run later looks for in files
// and in the live settings. The lambda shares ownership, so the instance lasts as long as the
// candidate's factory does.
ExtensionCandidate candidateOf(const std::shared_ptr<MintedPaneExtension>& extension) {
    return ExtensionCandidate(
        extension->manifest(), [extension]() -> std::shared_ptr<Extension> { return extension; },
        std::nullopt, std::nullopt);
}

constexpr std::string_view shotFolderVariable = "VORLANE_PROBE_SHOT_DIR";

// The state shared by every step of one run, passed about as a RunPointer. It fills in order:
// scratch, bar, the ledger at start, the live tokens, then the two minted extensions. Members stay
// empty until their step, and cleanUp relies on that to be callable from an early stop.
struct UnknownPartRun {
    ProbeRun probe;
    ProbeReport report;
    SharedConfigScratch scratch;
    std::shared_ptr<BarController> bar;
    // Null until the identities are planted. Steps that look up the minted bag, such as
    // mergeOutcome, dereference it without a test and so belong after that point.
    std::shared_ptr<MintedPaneExtension> first;
    std::shared_ptr<MintedPaneExtension> second;
    // Every modal the bar's panels showed, in order; the ledger as it stood once the bar started.
    std::function<std::vector<std::string>()> modalLedger;
    std::vector<std::string> ledgerAtStart;
    // The identities the live bar state holds once the run planted its group.
    std::vector<std::string> liveTokens;
    // The folder the launch named for the pictures; none when it named none.
    std::optional<fs::path> shotFolder;
    // A private folder made for the pictures when the launch named none, removed with the run.
    std::optional<fs::path> privateShotFolder;

    explicit UnknownPartRun(const ProbeRun& run) : probe(run), report(run.output) {}

    fs::path file(std::string_view name) const { return scratch.folder / std::string(name); }
};
using RunPointer = std::shared_ptr<UnknownPartRun>;

std::vector<std::string> modalLedgerNow(const UnknownPartRun& run) {
    // Calling an empty std::function throws, so a run whose fixture gave no ledger reads as one
    // with no modals.
    return run.modalLedger ? run.modalLedger() : std::vector<std::string>{};
}

// The pointer is taken by value so that the coroutine's frame keeps the run alive while it is
// suspended. Every step that reads back the effect of a load, save or withdrawal waits here first,
// as a reading taken at once could still show the earlier state.
platform::Task<void> settle(RunPointer run) {
    co_await probePause(*run->probe.executor, unknownPartPause);
}

bool offers(const BarController& bar, const std::string& id) {
    // The parts are read afresh on every call, which lets the same question be asked before and
    // after the extensions are withdrawn.
    const auto parts = partsNow(bar);
    return std::any_of(parts.begin(), parts.end(),
                       [&id](const SharedConfigPart& part) { return part.id == id; });
}

std::string resultText(const PresetActionResult& result) {
    // Only the two results this check tells apart get a name of their own. The text is detail for
    // the report; criteria on a load's result test the variant itself.
    return std::visit(
        [](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, PresetImported>) {
                return std::string("imported");
            } else if constexpr (std::is_same_v<T, PresetImportKeptNothing>) {
                return std::string("importKeptNothing");
            } else {
                return std::string("another result");
            }
        },
        result);
}

// The load door with the review accepted as it is offered, over the parts the bar has then.
PresetActionResult loadAsOffered(const RunPointer& run, std::string_view name) {
    BarController& bar = *run->bar;
    // The parts are read inside the callback, when the review is answered, so a pane withdrawn
    // since the file was written counts as not here. Returning the offer unchanged stands for a
    // person who accepts the review without touching a box.
    return driving::loadConfigurationFile(bar, run->file(name),
                                          [&bar](const SharedConfigImportReview& review) {
                                              return std::optional(review.offer(partsNow(bar)));
                                          });
}

bool exportFile(const RunPointer& run, std::string_view name,
                const SharedConfigPartSelection& selection) {
    return driving::saveConfigurationFile(*run->bar, run->file(name), selection,
                                          SharedConfigText::ownWords());
}

void cleanUp(const RunPointer& run) {
    // The bar is null when the run stops before the fixture is built. Otherwise it is stopped
    // first, while its scratch defaults and the store overrides are still in place, so that
    // nothing it does while stopping runs without them.
    if (run->bar) {
        driving::stopBar(*run->bar);
    }
    removeScratchDefaults(run->scratch);
    clearProbeStoreOverrides();
    if (run->privateShotFolder) {
        // The error code form keeps a folder that cannot be removed from throwing and costing the
        // run its verdict. A folder the launch named is left alone, since its pictures are the
        // evidence that was asked for.
        std::error_code ignored;
        fs::remove_all(*run->privateShotFolder, ignored);
    }
}

std::string unknownPartVerdict(std::string_view verdict, std::string_view detail = {}) {
    // With a detail this reads "PROBE unknown-part: FAIL (the minted panes did not activate)";
    // without one the brackets are dropped, as in "PROBE unknown-part: OK".
    return "PROBE " + std::string(unknownPartName) + ": " + std::string(verdict) +
           (detail.empty() ? std::string() : " (" + std::string(detail) + ")");
}

// Stops the run before its criteria, its reason in the verdict.
void fail(const RunPointer& run, std::string_view reason) {
    cleanUp(run);
    run->report.endWith(unknownPartVerdict("FAIL", reason), 1);
}

// For a run that lacks what it needs to measure anything, as opposed to one that measured a
// failure. It ends with 2 where fail ends with 1, and the caller must likewise return at once.
void endUnmeasured(const RunPointer& run, std::string_view reason) {
    cleanUp(run);
    run->report.endWith(unknownPartVerdict("UNMEASURED", reason), 2);
}

// The verdict once every criterion has reported: the failed ones by name, in report order.
void finishUnknownPart(const RunPointer& run) {
    cleanUp(run);
    const auto& report = run->report;
    // The order of the branches ranks the outcomes. One failed criterion gives FAIL even if others
    // were unmeasured; a run that measured nothing is never OK; a run with some criteria
    // unmeasured is still OK but names them, so the gap shows in the verdict.
    if (!report.passed()) {
        run->report.endWith(unknownPartVerdict("FAIL", joinedTexts(report.failures())), 1);
    } else if (!report.measuredAnything()) {
        run->report.endWith(unknownPartVerdict("UNMEASURED", "no criterion was measured"), 2);
    } else if (!report.unmeasuredCriteria().empty()) {
        run->report.endWith(
            unknownPartVerdict("OK", "every measured criterion held; unmeasured=" +
                                         joinedTexts(report.unmeasuredCriteria(), ",")),
            0);
    } else {
        run->report.endWith(unknownPartVerdict("OK"), 0);
    }
}

// The fixture bar over the scratch stores, its user defaults the run's suite and its parts read
// from its own settings pages. Started; null when it
// cannot be built.
std::shared_ptr<BarController> startUnknownPartBar(const RunPointer& run) {
    auto fixture = buildSharedConfigFixture(stageOverDefaultsSuite(run->scratch.defaults),
                                            "probe.space.unknownpart");
    // The ledger reader is taken over before the bar is tested and started, so modals shown during
    // start-up can already be read through it.
    run->modalLedger = std::move(fixture.modals);
    if (fixture.bar) {
        driving::startBar(*fixture.bar);
    }
    return fixture.bar;
}

// The review's lines as the import review view shows them, one for each row.
std::vector<std::string> reviewLinesOf(const BarController& bar,
                                       const SharedConfigImportReview& review) {
    const auto view =
        inspection::importReviewView(bar, review, SharedConfigImportReviewDetail::parts);
    // A view that cannot be made reads as no lines. Callers must not let that pass for success:
    // the checks on single lines fail on an empty text, and the check over all lines also asks
    // that there is at least one.
    return view ? view->rowLines : std::vector<std::string>{};
}

// A file's bytes; none when it cannot be read.
std::optional<Bytes> readIfPresent(const fs::path& file) {
    // Keeps a missing file apart from an empty one. The comparison of the two stored
    // configurations needs that, since two failed reads turned into empty bytes would look equal.
    return platform::readFile(file);
}

// Whether laying the file's offered parts over the live configuration, as a load would and
// without loading, brings the sender's value to the first minted pane's key: "true" or "false";
// "unreadable" when the file cannot be read or decoded, "unmergeable" when the overlay fails, and
// `fallback` when the offer over this computer's parts keeps none of the file's.
std::string mergeOutcome(const RunPointer& run, std::string_view name, std::string_view fallback) {
    // This only reads the bar and lays the text over in memory, so it can be repeated for several
    // files without putting the machine back between them. It has to run while the minted panes
    // are withdrawn, because the offer depends on the parts present at the call.
    const BarController& bar = *run->bar;
    const auto bytes = platform::readFile(run->file(name));
    if (!bytes) {
        return "unreadable";
    }
    std::optional<SharedConfigDeclaredBags::ImportReading> reading;
    // Decoding reports a bad file by throwing. Turning that into a word lets one bad file show up
    // in the outcome table instead of ending the whole run.
    try {
        reading = SharedConfigDeclaredBags::reading(
            PresetEnvelopeIO::importPreset(*bytes, BundledPalette()));
    } catch (const std::exception&) {
        return "unreadable";
    }
    const auto review = inspection::configurationFileReview(bar, *reading);
    if (!review) {
        return "unreadable";
    }
    const auto offer = review->offer(partsNow(bar));
    // An empty offer means there is nothing to lay over, so the overlay is not attempted. The
    // caller's own words come back, which keeps this case distinct from "false", where an overlay
    // was made and did not bring the sender's value.
    if (offer.checkedIDs().empty()) {
        return std::string(fallback);
    }
    std::optional<std::string> overlaid;
    try {
        overlaid = inspection::importOverlayText(bar, *reading, offer.checkedIDs());
    } catch (const std::exception&) {
        return "unmergeable";
    }
    if (!overlaid) {
        return "unmergeable";
    }
    // storedBagValue reads bytes, so the overlaid text is copied into a byte vector and goes
    // through the same reading as a file on disk.
    const Bytes text(overlaid->begin(), overlaid->end());
    // Only "sent" gives "true". A kept value, the shipped value and an absent key all give
    // "false", because the question is solely whether the sender's value got through.
    return storedBagValue(text, run->first->id(), run->first->key()) ==
                   std::optional<std::string>(senderValue)
               ? "true"
               : "false";
}

// ["a", "b"]; "[]" for none.
std::string quotedList(const std::vector<std::string>& texts) {
    std::string list = "[";
    for (std::size_t index = 0; index < texts.size(); ++index) {
        list += (index ? ", \"" : "\"") + texts[index] + "\"";
    }
    return list + "]";
}

std::string valueOrAbsent(const std::optional<std::string>& value) {
    return value ? *value : std::string("absent");
}

// Plants a user group of two identities of the run's own kind and saves; the live bar state's
// identities are what no written file or shown review may carry. False when none is live.
platform::Task<bool> plantIdentities(RunPointer run) {
    // Both identities share this prefix and each adds its own identifier after the colon. Being
    // new for every run, a match found later in a file or a review must come from this run's group
    // and not from older content.
    const std::string prefix = "k" + lowerUuid() + ":";
    driving::makeUserGroup(
        *run->bar, {ItemIdentity{prefix + lowerUuid()}, ItemIdentity{prefix + lowerUuid()}});
    driving::saveConfigurationNow(*run->bar);
    co_await settle(run);
    // Read only after the pause, so that the planted group has had time to reach the live state.
    // With no live state the empty one stands in, and the caller stops on an empty token list.
    run->liveTokens =
        identityTokensOf(inspection::liveBarState(*run->bar).value_or(BarState::empty()));
    run->report.fact("IDENTITY: " + std::to_string(run->liveTokens.size()) + " live tokens, kind " +
                     prefix);
    co_return !run->liveTokens.empty();
}

// The launch load of the stored configuration and the history's three verbs still work after
// the loads, and nothing modal stood through the run.
platform::Task<void> checkRestoreAndHistory(RunPointer run) {
    BarController& bar = *run->bar;
    // The restore comes before the history verbs, so it loads what the measured loads left stored
    // and not what the verbs leave behind.
    const bool launchRestored = driving::loadStoredConfigurationAsAtLaunch(bar);
    co_await settle(run);
    const auto ran = co_await runHistoryVerbs(run->bar, *run->probe.executor, unknownPartPause);
    run->report.criterion("ac6-the-launch-restore-applied", launchRestored);
    constexpr std::string_view verbs = "ac6-the-three-history-verbs-ran";
    // Without an entry to act on, the verbs had nothing to prove, so this is unmeasured and not
    // failed. With one, all three must land: two out of three is a failure, with the count in its
    // detail.
    if (!ran.entryID) {
        run->report.unmeasured(verbs, "the history holds no readable version that differs from "
                                      "the live configuration");
    } else {
        run->report.criterion(verbs, ran.verbsLanded() == 3,
                              "verbs=" + std::to_string(ran.verbsLanded()) + " " + ran.detail());
    }
    // Taken after the loads, the restore and the verbs so that it covers them all. The ledger from
    // the bar's start goes in beside the present one, giving the verdict a baseline to compare
    // with.
    const auto modal = modalVerdict(modalCensusNow(), run->ledgerAtStart, modalLedgerNow(*run));
    run->report.criterion("ac6-no-blocking-alert-stands", modal.passed, modal.detail);
}

// "[(key: "<name>", value: <count>), ...]", by name.
std::string countPairs(const std::map<std::string, std::size_t>& counts) {
    std::string pairs = "[";
    for (const auto& [name, count] : counts) {
        // The text starts as "[", so a size above 1 means a pair is already there and a comma is
        // due. Two files with no hits read [(key: "a", value: 0), (key: "b", value: 0)].
        pairs += (pairs.size() > 1 ? ", " : "") + std::string("(key: \"") + name +
                 "\", value: " + std::to_string(count) + ")";
    }
    return pairs + "]";
}

// No live identity reaches a file the run wrote or loaded, the stored configuration or the two
// reviews' lines.
void checkIdentitySweep(const RunPointer& run, const std::vector<std::string>& reviewLines) {
    std::vector<fs::path> files;
    for (const char* name :
         {"with-stranger.vorlanepreset", "without-stranger.vorlanepreset",
          "all-unknown.vorlanepreset", "restore.vorlanepreset", "config.vorlanepreset"}) {
        files.push_back(run->file(name));
    }
    // The sweep runs late in the run, so the stored configuration it searches is the one left
    // after every load, the launch restore and the history verbs.
    auto tally = tallyTokensByFile(files, run->liveTokens);
    const std::string shown = joinedTexts(reviewLines, " ");
    // The shown lines are counted as if they were one more file, which puts them under the same
    // all-zero test and in the same reported list.
    tally.found["the review"] =
        tokensFoundInFile(run->liveTokens, std::vector<std::uint8_t>(shown.begin(), shown.end()))
            .size();
    run->report.fact("AC7 COUNTS: " + countPairs(tally.found));
    const bool allZero = std::all_of(tally.found.begin(), tally.found.end(),
                                     [](const auto& each) { return each.second == 0; });
    // Zero hits prove something only if there were tokens to look for and every file was searched.
    // An empty token list or a single file left unsearched therefore fails the criterion even when
    // all the counts are 0.
    run->report.criterion("ac7-no-identity-bearing-token-reaches-anything-written-or-shown",
                          !run->liveTokens.empty() && allZero && tally.unsearched.empty(),
                          joinedTexts(tally.unsearched, " "));
}

void checkPresetsRows(const RunPointer& run) {
    const std::vector<std::string> shipped(shippedPresetsRows.begin(), shippedPresetsRows.end());
    const auto labels = presetsRowLabels(inspection::settingsDestinations(*run->bar));
    run->report.fact("AC8 PRESETS SECTION: " + quotedList(labels));
    const std::string rows = "rows=" + std::to_string(labels.size());
    // Two criteria split the question. This one tolerates rows added after the shipped ones; the
    // next demands equal counts. With four shipped texts, five labels that begin with them in
    // order pass here and fail there.
    run->report.criterion("ac8-generals-presets-section-still-offers-its-shipped-rows-in-order",
                          labelsStartWithShippedTexts(labels, shipped), rows);
    run->report.criterion("ac8-this-row-added-no-settings-row", labels.size() == shipped.size(),
                          rows + " shipped=" + std::to_string(shipped.size()));
}

// The two reviews drawn as a load opens them, never shown, into the folder the launch named or a
// private one of the run's.
void writeReviewPictures(const RunPointer& run,
                         const std::optional<SharedConfigImportReview>& withReview,
                         const std::optional<SharedConfigImportReview>& allUnknownReview) {
    // The pictures have to be drawn before finishUnknownPart runs, as its clean-up stops the bar
    // the views are made from and deletes a private folder.
    if (!run->shotFolder) {
        const auto made = probeEvidenceFolder(run->probe.launch, shotFolderVariable,
                                              "vorlane-probe-unknownpart-shots");
        run->privateShotFolder = made.folder;
    }
    const auto folder = run->shotFolder ? run->shotFolder : run->privateShotFolder;
    // The pairs hold pointers to the caller's optionals, which avoids copying the reviews. Inside
    // the loop, *review is the optional and **review the review itself.
    const std::array<std::pair<std::string_view, const std::optional<SharedConfigImportReview>*>, 2>
        pictures{{{"unknown-part-review", &withReview}, {"all-unknown-review", &allUnknownReview}}};
    for (const auto& [name, review] : pictures) {
        const auto png = *review ? inspection::importReviewViewPNG(
                                       *run->bar, **review, SharedConfigImportReviewDetail::parts)
                                 : std::nullopt;
        const auto size = png ? pngPictureSize(*png) : std::nullopt;
        std::optional<fs::path> written;
        // The size comes from the picture's own header, so bytes that are not a PNG, or one of
        // zero width or height, are not written. The same goes for a missing folder or review, and
        // each of these cases ends as a failed rendering criterion.
        if (folder && size && size->width > 0 && size->height > 0) {
            written = writeProbeEvidence(*folder, std::string(name) + ".png", *png);
        }
        if (written) {
            run->report.fact("IMAGE " + std::string(name) + ": " + written->string() + " " +
                             std::to_string(size->width) + "x" + std::to_string(size->height));
        }
        run->report.criterion("image-" + std::string(name) + "-rendered", written.has_value());
    }
}

// Drives the whole check on one bar that plays both sides in turn. As the sender it writes "sent"
// and saves three files; as the recipient it writes "kept", saves a restore file and withdraws the
// two panes. The files are then loaded back and the live value, stored bytes, history and notices
// compared. The run description is taken by value, since the coroutine goes on after its caller
// has returned.
platform::Task<void> driveUnknownPart(ProbeRun probe) {
    auto run = std::make_shared<UnknownPartRun>(probe);
    // A folder named for the pictures must never lie among the files a store reads: refused
    // before anything is written.
    if (probe.launch.has(shotFolderVariable)) {
        const auto shots =
            probeEvidenceFolder(probe.launch, shotFolderVariable, "vorlane-probe-unknownpart-shots",
                                storeGuardedLocations());
        if (!shots.folder) {
            // Reported directly and not through endUnmeasured, because neither scratch stores nor
            // a bar exist yet and there is nothing to clean up.
            run->report.endWith(unknownPartVerdict("UNMEASURED", shots.missingReason()), 2);
            co_return;
        }
        run->shotFolder = shots.folder;
    }
    run->scratch = openSharedConfigScratch("unknownpart");
    if (run->scratch.folder.empty()) {
        co_return;
    }
    if (!run->scratch.developerConfiguration) {
        endUnmeasured(run, "there is no configuration to load from");
        co_return;
    }
    run->bar = startUnknownPartBar(run);
    if (!run->bar || !inspection::liveConfiguration(*run->bar)) {
        endUnmeasured(run, "the fixture bar could not be built");
        co_return;
    }
    co_await settle(run);
    run->report.precondition("the-fixture-bar-started");
    // Read after the first pause, so modals that start-up itself brought up belong to the
    // baseline.
    run->ledgerAtStart = modalLedgerNow(*run);
    BarController& bar = *run->bar;
    // The group is planted before any file is exported. Planted later, the files would have had no
    // chance to carry the identities, and the sweep's zero counts would mean nothing.
    if (!co_await plantIdentities(run)) {
        fail(run, "no identity token is live, so AC7 proves nothing");
        co_return;
    }

    // The two titles differ because the all-unknown review is checked against the set of both. The
    // keys are new for each run as well, so a value found under one was put there by this run.
    run->first = std::make_shared<MintedPaneExtension>("k-" + lowerUuid(), "Stranger");
    run->second = std::make_shared<MintedPaneExtension>("k-" + lowerUuid(), "Second stranger");
    if (driving::loadExtensionInProcess(bar, candidateOf(run->first)) !=
            ActivationStatus::active() ||
        driving::loadExtensionInProcess(bar, candidateOf(run->second)) !=
            ActivationStatus::active()) {
        fail(run, "the minted panes did not activate");
        co_return;
    }
    for (const auto& minted : {run->first, run->second}) {
        driving::writeSetting(bar, minted->id(), minted->key(), std::string(senderValue));
    }
    co_await settle(run);
    // Activation alone is not enough: a part missing from the offer could not be selected for
    // export, and the files would then lack the very parts under test.
    if (!offers(bar, run->first->id()) || !offers(bar, run->second->id())) {
        fail(run, "the minted parts did not appear in the offer");
        co_return;
    }
    run->report.precondition("the-minted-panes-are-offered");
    // The known parts are every part offered but the two minted ones.
    std::set<std::string> known;
    // One snapshot of the parts serves all three selections, so the files differ only in which
    // identifiers are ticked.
    const auto parts = partsNow(bar);
    for (const auto& part : parts) {
        if (part.id != run->first->id() && part.id != run->second->id()) {
            known.insert(part.id);
        }
    }
    // This set is the known parts plus the first minted pane and never the second. The files with
    // and without the stranger thus differ by exactly one part, which is what lets their results
    // be compared byte for byte later.
    auto withStranger = known;
    withStranger.insert(run->first->id());
    const std::set<std::string> mintedOnly{run->first->id(), run->second->id()};
    // All three are saved while the panes still hold "sent". Moving an export below the next
    // writes would put "kept" in it, and an import that wrongly applied the value would no longer
    // be visible.
    if (!exportFile(run, "with-stranger.vorlanepreset",
                    SharedConfigPartSelection(parts, withStranger)) ||
        !exportFile(run, "without-stranger.vorlanepreset",
                    SharedConfigPartSelection(parts, known)) ||
        !exportFile(run, "all-unknown.vorlanepreset",
                    SharedConfigPartSelection(parts, mintedOnly))) {
        fail(run, "the shipped save door did not write the three files");
        co_return;
    }
    run->report.precondition("the-files-carrying-the-minted-parts-are-written");
    // From here the same bar is the recipient. Saving now puts "kept" into the stored
    // configuration as well, before the panes go.
    for (const auto& minted : {run->first, run->second}) {
        driving::writeSetting(bar, minted->id(), minted->key(), std::string(recipientValue));
    }
    driving::saveConfigurationNow(bar);
    co_await settle(run);
    // Written while the recipient's values stand and both panes are offered: loading it puts
    // the machine back to where the first measured load started.
    if (!exportFile(run, "restore.vorlanepreset",
                    SharedConfigPartSelection::everything(partsNow(bar)))) {
        fail(run, "the restore file could not be written");
        co_return;
    }
    run->report.precondition("the-restore-file-is-written");

    // Withdrawing both panes is what makes their parts unknown to this computer while their bags
    // stay behind. The criteria below check that the first bag is indeed still held.
    const bool withdrawn = driving::withdrawExtension(bar, run->first->id()) &&
                           driving::withdrawExtension(bar, run->second->id());
    co_await settle(run);
    // The return values and a fresh look at the offer must agree. A pane still on offer would have
    // its part applied as a known one.
    if (!withdrawn || offers(bar, run->first->id()) || offers(bar, run->second->id())) {
        fail(run, "the minted panes did not withdraw");
        co_return;
    }

    // These refer to strings inside the first minted extension. The run keeps that object alive to
    // the end of this coroutine, so they hold across every pause below.
    const std::string& key = run->first->key();
    const std::string& id = run->first->id();
    const auto withBytes = readOrEmpty(run->file("with-stranger.vorlanepreset"));
    const auto carried = storedBagValue(withBytes, id, key);
    const auto held = inspection::storedSetting(bar, id, key);
    run->report.fact("SETUP: sender=" + valueOrAbsent(carried) + " recipient=" +
                     valueOrAbsent(held) + " shipped=" + std::string(shippedValue) + " key=" + key);
    // If the file carried "kept" too, or nothing, a correct import and a wrong one would leave the
    // same value. The carried text must be exactly "sent" and the held one something else.
    run->report.criterion("setup-the-two-values-differ",
                          carried == std::optional<std::string>(senderValue) && held != carried);
    run->report.criterion("setup-the-recipient-still-holds-the-withdrawn-bag",
                          held == std::optional<std::string>(recipientValue),
                          "held=" + valueOrAbsent(held));

    const auto review = reviewOf(bar, withBytes);
    // The iterator made when there is no review is only a filler: the test below checks for the
    // review first and never looks at it.
    const auto row =
        review
            ? std::find_if(review->rows().begin(), review->rows().end(),
                           [&id](const SharedConfigImportReviewRow& each) { return each.id == id; })
            : std::vector<SharedConfigImportReviewRow>::const_iterator{};
    if (!review || row == review->rows().end()) {
        fail(run, "the unresolvable part is not listed in the review");
        co_return;
    }
    const auto withLines = reviewLinesOf(bar, *review);
    // The line is found by the row's title and not by position, so the order of the review's rows
    // does not matter.
    const auto line = std::find_if(withLines.begin(), withLines.end(), [&row](const auto& each) {
        return each.find(row->title) != std::string::npos;
    });
    // No matching line becomes an empty text, which fails the note criteria below instead of
    // dereferencing the end iterator.
    const std::string theLine = line != withLines.end() ? *line : std::string();
    run->report.fact("AC1 LINE: " + theLine);
    run->report.criterion("ac1-the-part-is-listed-by-the-authors-own-words",
                          !row->isHere && row->title == run->first->title());
    run->report.criterion("ac1-the-note-says-this-mac-does-not-have-it",
                          theLine.find("this computer does not have it") != std::string::npos);
    run->report.criterion("ac1-the-note-says-nothing-under-it-will-be-applied",
                          theLine.find("nothing under it will be applied") != std::string::npos);
    // Checking for phrases would still allow extra or reworded text around them. The whole line
    // must equal what SharedConfigText builds from the title and its note.
    run->report.criterion(
        "ac1-every-word-comes-from-the-one-authority",
        !theLine.empty() &&
            theLine == SharedConfigText::reviewRowLine(row->title, SharedConfigText::notHereNote));
    // More than one row shows that the known parts are listed beside the unknown one: the file was
    // read as a whole and not cut down to its stranger.
    run->report.criterion("ac1-the-file-is-not-refused-for-it", review->rows().size() > 1,
                          "listed=" + std::to_string(review->rows().size()));

    // Read before the load as the baseline for the list of moved fields. That list is reported as
    // a fact and decides no criterion.
    const auto before = liveValues(bar);
    const auto result = loadAsOffered(run, "with-stranger.vorlanepreset");
    co_await settle(run);
    const auto after = inspection::storedSetting(bar, id, key);
    const auto storedBytes = readOrEmpty(run->scratch.folder / "config.vorlanepreset");
    run->report.fact("AC2 VALUES: before=" + valueOrAbsent(held) +
                     " sender=" + valueOrAbsent(carried) + " shipped=" + std::string(shippedValue) +
                     " after=" + valueOrAbsent(after));
    run->report.criterion("ac2-the-import-applied", std::holds_alternative<PresetImported>(result),
                          resultText(result));
    // The exact match with "kept" is the strict test. The two after it say which way it went
    // wrong: "sent" means the part was applied, "shipped" that the bag was reset. An absent value
    // fails this one alone.
    run->report.criterion("ac2-the-recipients-value-is-what-it-was",
                          after == std::optional<std::string>(recipientValue),
                          "after=" + valueOrAbsent(after));
    run->report.criterion("ac2-it-is-not-the-senders-value",
                          after != std::optional<std::string>(senderValue));
    run->report.criterion("ac2-it-is-not-what-the-app-ships",
                          after != std::optional<std::string>(shippedValue));
    const std::string storedCriterion =
        "ac2-no-value-the-sender-carried-under-that-part-is-in-the-stored-configuration";
    const auto storedValue = storedBagValue(storedBytes, id, key);
    // If the file never held "sent", not finding it in the stored configuration says nothing about
    // the import, so the criterion is left unmeasured.
    if (carried != std::optional<std::string>(senderValue)) {
        run->report.unmeasured(storedCriterion,
                               "the file carrying the part does not hold the sender's value");
    } else {
        run->report.criterion(storedCriterion,
                              !storedBytes.empty() &&
                                  storedValue != std::optional<std::string>(senderValue),
                              "stored=" + valueOrAbsent(storedValue) +
                                  " stored bytes=" + std::to_string(storedBytes.size()));
    }
    std::vector<std::string> moved;
    for (const auto& field : movedFields(before, liveValues(bar))) {
        moved.push_back(fieldName(field));
    }
    run->report.fact("AC2 MOVED: " + joinedTexts(moved));
    // Kept now because the restore load on the next step writes over the stored configuration.
    const auto storedAfterWith = readIfPresent(run->scratch.folder / "config.vorlanepreset");
    // Both measured loads must start from the same state. Without this step the second would start
    // from what the first left, and equal results could come from the first load alone.
    if (!std::holds_alternative<PresetImported>(loadAsOffered(run, "restore.vorlanepreset"))) {
        fail(run, "the machine could not be put back between the two loads");
        co_return;
    }
    co_await settle(run);

    const auto withoutResult = loadAsOffered(run, "without-stranger.vorlanepreset");
    co_await settle(run);
    const auto storedAfterWithout = readIfPresent(run->scratch.folder / "config.vorlanepreset");
    const auto byteCount = [](const std::optional<Bytes>& bytes) {
        // -1 marks a file that could not be read, which 0 would confuse with an empty one.
        return bytes ? std::to_string(bytes->size()) : std::string("-1");
    };
    run->report.criterion("ac3-the-file-carrying-an-unknown-part-is-not-refused",
                          std::holds_alternative<PresetImported>(result));
    run->report.criterion(
        "ac3-the-same-file-without-it-lands-the-same-configuration",
        storedAfterWith && storedAfterWithout && *storedAfterWith == *storedAfterWithout,
        "with=" + byteCount(storedAfterWith) + " without=" + byteCount(storedAfterWithout));
    run->report.criterion("ac3-both-loads-applied",
                          std::holds_alternative<PresetImported>(result) &&
                              std::holds_alternative<PresetImported>(withoutResult));
    // Put back once more so that the all-unknown load also starts from the recipient's own
    // configuration.
    if (!std::holds_alternative<PresetImported>(loadAsOffered(run, "restore.vorlanepreset"))) {
        fail(run, "the machine could not be put back before the all-unknown load");
        co_return;
    }
    co_await settle(run);

    const auto allUnknownReview =
        reviewOf(bar, readOrEmpty(run->file("all-unknown.vorlanepreset")));
    // The three readings up to the load are the baseline for "nothing changed". They come after
    // the pause that follows the restore; taken earlier, the restore's own late save could look
    // like a change made by the load.
    const auto configurationBefore = inspection::liveConfiguration(bar);
    const auto storedBefore = readOrEmpty(run->scratch.folder / "config.vorlanepreset");
    // A fresh HistoryStore reads the index each time. Only the number of entries is compared,
    // which is enough to show whether the load added one.
    const auto historyBefore = HistoryStore().loadIndex().entries.size();
    const auto allUnknownResult = loadAsOffered(run, "all-unknown.vorlanepreset");
    co_await settle(run);
    const auto storedAfter = readOrEmpty(run->scratch.folder / "config.vorlanepreset");
    const auto historyAfter = HistoryStore().loadIndex().entries.size();
    const auto configurationAfter = inspection::liveConfiguration(bar);
    const auto allUnknownLines =
        allUnknownReview ? reviewLinesOf(bar, *allUnknownReview) : std::vector<std::string>{};
    run->report.fact("AC4 ROWS: " + quotedList(allUnknownLines));
    std::set<std::string> titles;
    // This starts true and would stay so for a review without rows, so the criterion also demands
    // exactly two. The count is needed beside the titles too, as a set would hide a row listed
    // twice.
    bool noneHere = true;
    if (allUnknownReview) {
        for (const auto& each : allUnknownReview->rows()) {
            titles.insert(each.title);
            noneHere = noneHere && !each.isHere;
        }
    }
    run->report.criterion("ac4-every-part-is-listed-by-the-authors-own-words",
                          allUnknownReview && allUnknownReview->rows().size() == 2 && noneHere &&
                              titles ==
                                  std::set<std::string>{run->first->title(), run->second->title()});
    // A review that shows no line would carry the note vacuously.
    run->report.criterion("ac4-each-row-carries-the-same-note-ac1-lands",
                          !allUnknownLines.empty() &&
                              everyLineCarries(allUnknownLines, SharedConfigText::notHereNote));
    run->report.criterion("ac4-no-value-on-the-bar-changed",
                          configurationBefore && configurationAfter &&
                              configurationBefore->config == configurationAfter->config);
    // Two failed reads would both be empty and equal, hence the demand that the earlier bytes
    // exist.
    run->report.criterion("ac4-the-stored-configuration-is-byte-identical",
                          !storedBefore.empty() && storedAfter == storedBefore,
                          std::to_string(storedBefore.size()) + "/" +
                              std::to_string(storedAfter.size()));
    run->report.criterion("ac4-the-retained-history-has-the-same-entry-count",
                          historyAfter == historyBefore,
                          std::to_string(historyBefore) + "/" + std::to_string(historyAfter));
    // The notice is built from the load's own result. When there is none, each criterion on its
    // words fails, because each tests the notice before its text.
    const auto notice = inspection::presetResultAlert(bar, allUnknownResult);
    const std::string noticeTitle = notice ? notice->messageText : std::string();
    const std::string noticeText = notice ? notice->informativeText : std::string();
    run->report.fact("AC4 NOTICE: " + noticeTitle + " / " + noticeText);
    // Lowering the text first lets one search for "deselect" catch "Deselect" and "deselected"
    // alike. Only the informative text is searched; the title is held to its exact wording below.
    std::string lowered = noticeText;
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    run->report.criterion("ac4-it-names-the-reason-it-applied-nothing",
                          notice &&
                              noticeText == SharedConfigText::reviewNothingHereInformativeText,
                          resultText(allUnknownResult));
    run->report.criterion("ac4-it-never-tells-them-they-deselected-anything",
                          notice && lowered.find("deselect") == std::string::npos);
    run->report.criterion("ac4-the-words-come-from-the-one-authority",
                          notice && noticeTitle == SharedConfigText::reviewStoppedTitle);

    constexpr std::string_view nothingAtAll = "the load applies nothing at all";
    std::map<std::string, std::string> outcomes;
    for (const std::string label : {"all-unknown", "with-stranger", "without-stranger"}) {
        // These overlays start from the restored recipient configuration, which the all-unknown
        // load is expected to have left as it was.
        outcomes[label] = mergeOutcome(run, label + ".vorlanepreset", nothingAtAll);
    }
    std::string pairs = "[";
    std::string table = "[";
    for (const auto& [label, outcome] : outcomes) {
        pairs += (pairs.size() > 1 ? ", " : "") + std::string("(key: \"") + label +
                 "\", value: \"" + outcome + "\")";
        table += (table.size() > 1 ? ", \"" : "\"") + label + "\": \"" + outcome + "\"";
    }
    pairs += "]";
    table += "]";
    run->report.fact("AC5 OUTCOMES: " + pairs);
    const std::string noSender = "ac5-no-file-lays-the-senders-value-over-the-recipients";
    const std::string noMix = "ac5-the-outcome-does-not-depend-on-the-mix";
    if (carried != std::optional<std::string>(senderValue)) {
        // Without the sender's value in the file, no overlay could show it.
        for (const auto& name : {noSender, noMix}) {
            run->report.unmeasured(name,
                                   "the file carrying the part does not hold the sender's value");
        }
    } else {
        // This only rules out "true", so an unreadable file would pass it. The next criterion
        // closes that gap by asking for the exact outcome of each file.
        run->report.criterion(noSender,
                              std::none_of(outcomes.begin(), outcomes.end(),
                                           [](const auto& each) { return each.second == "true"; }),
                              table);
        // A stranger beside known parts must give the same "false" as no stranger at all, while a
        // file made of strangers alone has nothing to offer and returns the fallback words.
        run->report.criterion(noMix,
                              outcomes["with-stranger"] == "false" &&
                                  outcomes["without-stranger"] == "false" &&
                                  outcomes["all-unknown"] == nothingAtAll,
                              table);
    }

    // This comes after all the measured comparisons, because the launch load and the history verbs
    // act on the configuration those comparisons read.
    co_await checkRestoreAndHistory(run);
    // The lines of both reviews are pooled, so one sweep covers everything the run's reviews
    // showed.
    auto shownLines = allUnknownLines;
    for (const auto& each : withLines) {
        shownLines.push_back(each);
    }
    checkIdentitySweep(run, shownLines);
    checkPresetsRows(run);
    writeReviewPictures(run, review, allUnknownReview);
    finishUnknownPart(run);
}

} // namespace unknownpart
} // namespace

void runUnknownPartProbe(const ProbeRun& run) {
    // The task is detached, so this returns before the check is done and the verdict arrives
    // through the run's report. The run is passed as an argument to the coroutine, which takes its
    // own copy; run.executor must be set, as it is dereferenced here and at every pause.
    platform::spawn(*run.executor, &unknownpart::driveUnknownPart, run).detach();
}

} // namespace vorlane::probes
