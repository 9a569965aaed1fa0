// The import authority check.
#include "Probes/SharedConfig/ImportAuthorityProbe.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Model/ContextKey.h"
#include "Hosting/Extensions/BundledExtensionCandidates.h"
#include "Hosting/Interaction/KeyCombo.h"
#include "Hosting/Interaction/Keymap.h"
#include "Hosting/SharedConfiguration/SharedConfigKeyBindingParts.h"
#include "Hosting/SharedConfiguration/SharedConfigText.h"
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
#include "Probes/SharedConfig/ImportAuthorityFiles.h"
#include "Probes/SharedConfig/ImportReviewMeasures.h"
#include "Probes/SharedConfig/SharedConfigBarReadings.h"
#include "Probes/SharedConfig/SharedConfigFixture.h"
#include "Probes/SharedConfig/SharedConfigProbeKit.h"
#include "Probes/SharedConfig/SharedFileMeasures.h"
#include "Probes/SharedConfig/SuiteBackedStage.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <set>
#include <utility>

namespace vorlane::probes {

namespace authorityprobe {

namespace fs = std::filesystem;

// Drives a fixture bar through a fixed series of settings writes, saves and loads, and records a
// criterion for what the bar, its stores and its keymap read afterwards. The entry point spawns a
// detached coroutine that starts the fixture and hands its scratch folder and bar to one run
// object. That object awaits its stages in order, because the file saved as the sender is the base
// for the later edited files and the first review is reused for the picture at the end. Writes and
// loads are followed by a pause before the state they change is read back.
constexpr std::string_view tag = "IMPORT-AUTHORITY";
// A settings write, a load and its apply reach the bar, its keymap and its stores on later turns.
constexpr auto settle = std::chrono::milliseconds(700);

// The sender's and the recipient's combinations: control, option, shift and command with the
// keys "7" and "8".
constexpr std::uint64_t everyModifier = 0x1e0000;
// Both combinations are kept as description text, the form that is written to the settings and
// compared with the installed keymap. They have to differ, or a load that takes the sender's
// binding would read the same as one that leaves the recipient's.
const std::string sendersCombo = KeyCombo(everyModifier, 26).description();
const std::string recipientsCombo = KeyCombo(everyModifier, 28).description();

// One ID stands in lockfile entries and as a candidate with no extension behind it, the other for
// a settings bag. Keeping them apart means a bag stored for one cannot disturb the check that the
// other has none.
const std::string notShippedID = "app.vorlane.notshipped.probe";
const std::string undeclaredID = "app.vorlane.undeclared.probe";
// Matched in two ways: as the start of a token from the live bar state, and anywhere in the text
// of a written file.
constexpr std::array<std::string_view, 3> identityPrefixes{
    "group:app:", "group:usergroup:", "window:"};

// The letter is for report text only; comparisons use the enum itself. A value outside the three
// enumerators falls out of the switch and reads "?".
std::string trustLetter(TrustClass trust) {
    switch (trust) {
    case TrustClass::classA:
        return "A";
    case TrustClass::classB:
        return "B";
    case TrustClass::classC:
        return "C";
    }
    return "?";
}

std::string modeName(ExecutionMode mode) {
    return mode == ExecutionMode::inProcess ? "inProcess" : "runner";
}

std::string classificationsText(const std::vector<std::optional<Classification>>& readings) {
    std::vector<std::string> texts;
    for (const auto& reading : readings) {
        texts.push_back(reading ? trustLetter(reading->trust) + "/" + modeName(reading->mode) +
                                      (reading->teamID.empty() ? "" : "/" + reading->teamID)
                                : std::string("<none>"));
    }
    return quotedTexts(texts);
}

bool imported(const PresetActionResult& result) {
    return std::holds_alternative<PresetImported>(result);
}

// A result that is not an import also gives an empty list, so an empty answer alone does not prove
// that nothing was skipped. Callers that want "none skipped" test imported() as well.
std::vector<std::string> skippedOf(const PresetActionResult& result) {
    const auto* done = std::get_if<PresetImported>(&result);
    return done ? done->report.skippedExtensionIDs : std::vector<std::string>{};
}

// Each branch is chosen at compile time for the alternative held, which is why value.refusal can
// be named in one branch although the other types need not have it. Alternatives not listed fall
// through to "other".
std::string resultText(const PresetActionResult& result) {
    return std::visit(
        [](const auto& value) -> std::string {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, PresetImported>) {
                return "imported";
            } else if constexpr (std::is_same_v<T, PresetImportRefused>) {
                return "refused " + std::string(value.refusal.what());
            } else if constexpr (std::is_same_v<T, PresetImportKeptNothing>) {
                return "kept nothing";
            } else if constexpr (std::is_same_v<T, PresetImportStopped>) {
                return "stopped";
            } else if constexpr (std::is_same_v<T, PresetImportReadFailed>) {
                return "read failed";
            } else {
                return "other";
            }
        },
        result);
}

// Carries the state that one stage leaves for the next: the driven command, the sender's bytes,
// the kept review and the snapshots. The stages are not independent and cannot be reordered
// freely.
class AuthorityRun {
public:
    // The report is held by reference and must outlive the run; the scratch store and the modal
    // reader are moved in, and the bar is shared with the fixture.
    AuthorityRun(ProbeRun probe, ProbeReport& report, SharedConfigScratch scratch,
                 SharedConfigFixture fixture)
        : probe_(std::move(probe)), report_(report), scratch_(std::move(scratch)),
          bar_(fixture.bar), modals_(std::move(fixture.modals)) {}

    platform::Task<void> measure();

private:
    fs::path file(std::string_view name) const { return scratch_.folder / std::string(name); }
    platform::Task<void> pause() { co_await probePause(*probe_.executor, settle); }
    // A fixture without a modal reader gives an empty ledger instead of calling an empty
    // std::function, which would throw.
    std::vector<std::string> ledger() const {
        return modals_ ? modals_() : std::vector<std::string>{};
    }
    // The combination the bar answers the driven command with now, or "none".
    std::string liveBinding() const {
        const auto bindings = inspection::installedKeyBindings(*bar_);
        const auto found = bindings.find(command_);
        return found == bindings.end() ? std::string("none") : found->second;
    }
    // The user records a combination for the driven command, as the shortcut recorder writes it.
    platform::Task<void> bind(const std::string& combo) {
        driving::writeSetting(*bar_, builtin::shortcuts, Keymap::configKey(command_), combo);
        // Without this pause a caller could read the keymap or save a file before the new
        // combination has arrived.
        co_await pause();
    }
    // Selects every part in parts_, so it may only run after declaredCommandsAndKeyPart() has
    // filled that list.
    bool save(const fs::path& path) {
        return driving::saveConfigurationFile(*bar_, path,
                                              SharedConfigPartSelection::everything(parts_),
                                              SharedConfigText::ownWords());
    }
    // A load through the Load command's door, the review answered with the parts it offers, the
    // key part checked on top when `keepKeyPart`.
    PresetActionResult load(const fs::path& path, bool keepKeyPart) {
        return driving::loadConfigurationFile(
            *bar_, path,
            [this, keepKeyPart](const SharedConfigImportReview& review)
                -> std::optional<SharedConfigPartSelection> {
                // Counted inside the callback, so the number rises only when a review is really
                // put to this run.
                ++reviews_;
                const auto offer = review.offer(partsNow(*bar_));
                // Without keepKeyPart the offer goes back exactly as it opened, which is what a
                // recipient gets by accepting it untouched. With it, the one difference is that
                // keyPart_ is checked.
                return keepKeyPart ? offer.checking(keyPart_, true) : offer;
            });
    }
    void writeEdited(std::string_view name, const nlohmann::json& object,
                     const std::vector<std::uint8_t>& source) {
        writeProbeFixture(file(name), sortedObjectBytes(object, source));
    }
    // Readings follow the order of candidates_, so two calls can be compared position by position
    // as long as the candidates do not change in between.
    std::vector<std::optional<Classification>> classify() const {
        std::vector<std::optional<Classification>> readings;
        for (const auto& candidate : candidates_) {
            readings.push_back(inspection::loaderClassification(*bar_, candidate));
        }
        return readings;
    }
    std::optional<std::string> storedBagValue(const std::string& id, const std::string& key) const {
        return inspection::storedSetting(*bar_, id, key);
    }
    // Asks whether there is a bag under this ID at all. A bag that exists but holds no values
    // would count as not empty.
    bool bagEmpty(const std::string& id) const {
        return !inspection::settingsBags(*bar_).contains(id);
    }

    platform::Task<void> arrangeIdentities();
    bool declaredCommandsAndKeyPart();
    platform::Task<void> sendersFile();
    platform::Task<void> offerAndLoads();
    platform::Task<void> restoreOwnFile();
    platform::Task<void> trustClaim();
    platform::Task<void> strangerAndBags();
    platform::Task<void> roundTrip();
    void offerPictureAndLines();
    void end();

    ProbeRun probe_;
    ProbeReport& report_;
    SharedConfigScratch scratch_;
    std::shared_ptr<BarController> bar_;
    std::function<std::vector<std::string>()> modals_;
    // Taken before the first stage, so that entries already in the ledger can be told from those
    // added by this run.
    std::vector<std::string> ledgerAtEntry_;
    int reviews_ = 0;
    std::vector<SharedConfigPart> parts_;
    std::string command_;
    std::string keyPart_;
    // The sender's file as written, and below it the same file as a parsed object. Each edited
    // file starts from these, so one edit does not carry over into the next unless a stage passes
    // it on.
    std::vector<std::uint8_t> sent_;
    nlohmann::json sentObject_;
    // Copied out of the callback of the stopped load, because the review is needed again after the
    // loads, for the picture and the row lines. It stays empty if no review came up.
    std::optional<SharedConfigImportReview> review_;
    // The recipient's whole keymap just before the first load, not only the driven command, so
    // that a side effect on another binding shows too.
    std::map<std::string, std::string> keymapBeforeLoads_;
    std::vector<ExtensionCandidate> candidates_;
};

// A user group of two windows and a pinned application group (kept by the stored arrangement
// the bar started over): identities of the arrangement, which no shared file may carry.
platform::Task<void> AuthorityRun::arrangeIdentities() {
    driving::makeUserGroup(*bar_, {ItemIdentity{"window:probe-a"}, ItemIdentity{"window:probe-b"}});
    // Saved at once, so that the group belongs to the stored configuration before the pause and
    // the reading below.
    driving::saveConfigurationNow(*bar_);
    co_await pause();
    std::vector<std::string> held;
    if (const auto state = inspection::liveBarState(*bar_)) {
        for (const auto& token : identityTokens(*state)) {
            if (std::ranges::any_of(identityPrefixes, [&](std::string_view prefix) {
                    return token.starts_with(prefix);
                })) {
                held.push_back(token);
            }
        }
    }
    // The precondition is recorded only when at least one such token is held. Finding no
    // identities in the written file means something only if the bar had some to leak.
    if (!held.empty()) {
        report_.precondition("the-bar-state-holds-identities", joinedTexts(held));
    }
}

bool AuthorityRun::declaredCommandsAndKeyPart() {
    const auto commands = inspection::declaredCommands(*bar_);
    parts_ = partsNow(*bar_);
    const auto keyParts = SharedConfigKeyBindingParts::ids(parts_, commands);
    const std::vector<std::string> sortedKeyParts(keyParts.begin(), keyParts.end());
    // Both lists must have an entry, since front() is called on each below and is undefined on an
    // empty vector.
    const bool held = !commands.empty() && !keyParts.empty();
    report_.criterion("the-build-declares-commands-and-a-part-binds-them", held,
                      std::to_string(commands.size()) + " commands, parts " +
                          quotedTexts(sortedKeyParts));
    if (!held) {
        return false;
    }
    // Any declared command serves, so the first one is taken. From here on bind(), liveBinding()
    // and save() have what they need.
    command_ = commands.front().id;
    keyPart_ = sortedKeyParts.front();
    report_.fact("DRIVEN: command=" + command_ + " key-part=" + keyPart_ +
                 " parts=" + std::to_string(parts_.size()));
    return true;
}

platform::Task<void> AuthorityRun::sendersFile() {
    // The one bar plays both sides. It holds the sender's combination while the file is saved and
    // gets the recipient's afterwards, so file and bar disagree when the loads begin.
    co_await bind(sendersCombo);
    const bool written = save(file("sender.vorlaneshare"));
    report_.criterion("a-senders-file-is-written-through-the-one-save-control", written);
    // A file that cannot be read gives empty bytes, which the criteria below turn into failures
    // instead of an exception ending the run.
    sent_ = fileBytesOrEmpty(file("sender.vorlaneshare"));
    sentObject_ = authorityFileObject(sent_);

    // The text is empty when the entry is not valid UTF-8. The criterion therefore asks for
    // non-empty text too, since a search through nothing would find no token and pass.
    const auto text = searchableFileText(sent_);
    std::vector<std::string> found;
    for (const auto prefix : identityPrefixes) {
        if (text.find(prefix) != std::string::npos) {
            found.emplace_back(prefix);
        }
    }
    report_.criterion("ac14-no-identity-token-reaches-the-written-file",
                      !text.empty() && found.empty(),
                      "bytes=" + std::to_string(sent_.size()) +
                          (found.empty() ? "" : " found " + quotedTexts(found)));

    const auto locked = lockfileExtensionIDs(sent_);
    const auto bags = extensionSettingsIDs(sent_);
    // std::ranges::includes needs both ranges sorted and holds when every bag ID is also in the
    // lockfile: bags {a, c} pass against {a, b, c}, bags {a, d} do not. The lockfile must be
    // non-empty, because an empty set of bags is included in anything.
    report_.criterion("ac12-precondition-the-writer-declares-every-bag-it-carries",
                      !locked.empty() && std::ranges::includes(locked, bags),
                      "lockfile " + std::to_string(locked.size()) + " ids, bags " +
                          std::to_string(bags.size()));
    const auto carried =
        storedStringSetting(sent_, builtin::shortcuts, Keymap::configKey(command_));
    // An absent setting is an empty optional, which never equals a string, so a file without the
    // binding fails here.
    report_.criterion("the-senders-file-carries-the-senders-binding", carried == sendersCombo,
                      "carried " + carried.value_or("none"));

    co_await bind(recipientsCombo);
    // Has to follow the recipient's binding and come before any load, or the later comparison
    // would start from the wrong keymap.
    keymapBeforeLoads_ = inspection::installedKeyBindings(*bar_);
    report_.criterion("the-recipient-holds-their-own-binding-before-any-load",
                      liveBinding() == recipientsCombo, "live " + liveBinding());
}

platform::Task<void> AuthorityRun::offerAndLoads() {
    // The review as the load door shows it, the load stopped there.
    (void)driving::loadConfigurationFile(
        *bar_, file("sender.vorlaneshare"),
        [this](const SharedConfigImportReview& review) -> std::optional<SharedConfigPartSelection> {
            ++reviews_;
            review_ = review;
            // An empty selection answer ends the load, so nothing from the file is applied while
            // the offer is examined.
            return std::nullopt;
        });
    co_await pause();
    if (review_) {
        report_.precondition("the-senders-review-came-up",
                             "rows=" + std::to_string(review_->rows().size()));
    }
    const auto rows = review_ ? review_->rows() : std::vector<SharedConfigImportReviewRow>{};
    const auto keyParts =
        SharedConfigKeyBindingParts::ids(parts_, inspection::declaredCommands(*bar_));
    // With no review the fallback selection has nothing checked and the rows are empty. The
    // non-empty tests below then fail each criterion instead of letting it pass on no evidence.
    const auto offer =
        review_ ? review_->offer(partsNow(*bar_)) : SharedConfigPartSelection(parts_, {});
    std::vector<std::string> keyRows;
    // These point into rows, which is const and lives to the end of the function, so they stay
    // valid.
    std::vector<const SharedConfigImportReviewRow*> keyRowViews;
    std::vector<std::string> otherRows;
    for (const auto& row : rows) {
        if (keyParts.contains(row.id)) {
            keyRows.push_back(row.id);
            // Rows that bind keys are collected whether or not they are marked as here, while
            // other rows count only when they are, since only those are expected to open checked.
            keyRowViews.push_back(&row);
        } else if (row.isHere) {
            otherRows.push_back(row.id);
        }
    }
    const auto& checked = offer.checkedIDs();
    report_.criterion(
        "ac1-the-part-that-binds-keys-opens-not-kept",
        !keyRows.empty() &&
            std::ranges::none_of(keyRows, [&](const auto& id) { return checked.contains(id); }),
        "key rows " + quotedTexts(keyRows) + " of " + std::to_string(rows.size()));
    // Built from all parts of the selection, checked or not. Together with the criterion above it
    // separates a part that is offered but unchecked from one that was left out.
    std::set<std::string> offered;
    for (const auto& part : offer.parts()) {
        offered.insert(part.id);
    }
    report_.criterion("ac1-it-is-still-on-the-offer-so-one-more-click-takes-it",
                      !keyRows.empty() && std::ranges::all_of(keyRows, [&](const auto& id) {
                          return offered.contains(id);
                      }));
    std::vector<std::string> uncheckedOthers;
    for (const auto& id : otherRows) {
        if (!checked.contains(id)) {
            uncheckedOthers.push_back(id);
        }
    }
    report_.criterion(
        "ac1-every-other-carried-part-opens-kept", !otherRows.empty() && uncheckedOthers.empty(),
        "others " + std::to_string(otherRows.size()) +
            (uncheckedOthers.empty() ? "" : " unchecked " + quotedTexts(uncheckedOthers)));
    const auto note = SharedConfigText::reviewNote(1, false, true, true);
    // Joins two readings: every key row carries the flag, and the note text built for such a row
    // contains the words about binding keys.
    report_.criterion(
        "ac1-the-row-says-why-it-opens-deselected",
        !keyRowViews.empty() &&
            std::ranges::all_of(keyRowViews,
                                [](const auto* row) { return row->bindsKeyCombination; }) &&
            note.find(SharedConfigText::bindsKeysNote) != std::string::npos);

    // The untouched load must come first. The load that keeps the key part installs the sender's
    // binding, after which an unchanged keymap could no longer be shown.
    const auto asOpened = load(file("sender.vorlaneshare"), false);
    co_await pause();
    report_.criterion("ac2-a-load-taken-as-it-opened-applies", imported(asOpened),
                      resultText(asOpened));
    report_.criterion("ac2-the-senders-binding-did-not-take-effect",
                      liveBinding() == recipientsCombo, "live " + liveBinding());
    const auto keymapAfter = inspection::installedKeyBindings(*bar_);
    std::vector<std::string> moved;
    // The first pass finds bindings that vanished or changed, the second those that are new. From
    // {a: X, b: Y} to {a: X, b: Z, c: W} the moved list is b, then c.
    for (const auto& [id, combo] : keymapBeforeLoads_) {
        const auto found = keymapAfter.find(id);
        if (found == keymapAfter.end() || found->second != combo) {
            moved.push_back(id);
        }
    }
    for (const auto& [id, combo] : keymapAfter) {
        if (!keymapBeforeLoads_.contains(id)) {
            moved.push_back(id);
        }
    }
    report_.criterion("ac2-every-binding-the-recipient-had-resolves-unchanged",
                      !keymapBeforeLoads_.empty() && moved.empty(),
                      "bindings " + std::to_string(keymapBeforeLoads_.size()) +
                          (moved.empty() ? "" : " moved " + quotedTexts(moved)));

    // The same file again with only the key part added, so a change in the live binding can be put
    // down to that one choice.
    const auto kept = load(file("sender.vorlaneshare"), true);
    co_await pause();
    report_.criterion("ac3-a-load-that-keeps-the-key-part-applies", imported(kept),
                      resultText(kept));
    report_.criterion("ac3-the-live-keymap-resolves-to-the-file-with-no-relaunch",
                      liveBinding() == sendersCombo, "live " + liveBinding());
}

platform::Task<void> AuthorityRun::restoreOwnFile() {
    co_await bind(recipientsCombo);
    (void)save(file("own.vorlanepreset"));
    // Moves the bar away from what was just saved. Without this step the restore would have
    // nothing to change, and the recipient's binding would be there whether or not it applied.
    co_await bind(sendersCombo);
    const int reviewsBefore = reviews_;
    const auto restored = driving::loadConfigurationBytes(
        *bar_, fileBytesOrEmpty(file("own.vorlanepreset")), "own", false);
    co_await pause();
    report_.criterion("ac4-the-restore-of-what-this-machine-wrote-applies-with-no-review",
                      imported(restored) && liveBinding() == recipientsCombo &&
                          reviews_ == reviewsBefore,
                      "live " + liveBinding() + " " + resultText(restored) +
                          " reviews=" + std::to_string(reviews_ - reviewsBefore));
}

platform::Task<void> AuthorityRun::trustClaim() {
    const auto image = file("unsigned.image");
    writeProbeFixture(image, unsignedImageText);
    // Set once, before the first classification, and left alone, so that the readings before and
    // after line up by position.
    candidates_ = {BundledExtensionCandidates::tower(builtin::hoverTower),
                   BundledExtensionCandidates::shortcuts(builtin::shortcuts),
                   unclassifiedProbeCandidate(notShippedID, image)};
    const auto before = classify();
    // Collects the distinct classes among the readings. If all candidates shared one class, equal
    // readings would say little about whether classes are kept apart.
    std::set<TrustClass> classes;
    for (const auto& reading : before) {
        if (reading) {
            classes.insert(reading->trust);
        }
    }
    report_.criterion("the-trust-comparison-covers-more-than-one-class", classes.size() > 1,
                      classificationsText(before));
    // Both snapshots, the trust state in the scratch defaults and the classes in the stored
    // lockfile, must be taken before the edited file is loaded.
    const auto trustBefore = trustStateOf(*scratch_.defaults);
    const auto lockBefore = lockfileTrustClasses(fileBytesOrEmpty(file("config.vorlanepreset")));

    writeEdited("elevated.vorlaneshare", withTopTrustClaim(sentObject_, notShippedID), sent_);
    const auto result = load(file("elevated.vorlaneshare"), false);
    co_await pause();
    const auto after = classify();
    report_.criterion("ac7-a-file-claiming-the-top-trust-value-still-applies", imported(result),
                      resultText(result));

    const auto trustAfter = trustStateOf(*scratch_.defaults);
    const auto changedTrust = trustStateChanges(trustBefore, trustAfter);
    const auto lockAfter = lockfileTrustClasses(fileBytesOrEmpty(file("config.vorlanepreset")));
    // The stored lockfile may gain or lose entries with the configuration; no entry it held may
    // change class, and none may claim a class this machine's loader does not give.
    std::vector<std::string> reclassed;
    // Only IDs present on both sides are compared. If a was A and is now B it is listed; if a is
    // gone, it is not.
    for (const auto& [id, trust] : lockBefore) {
        const auto found = lockAfter.find(id);
        if (found != lockAfter.end() && found->second != trust) {
            reclassed.push_back(id);
        }
    }
    if (lockAfter.contains(notShippedID)) {
        reclassed.push_back(notShippedID);
    }
    // Two missing readings compare equal, so before == after alone would hold even if no candidate
    // could be classified. Every earlier reading must therefore have a value.
    const bool readable = std::ranges::all_of(before, [](const auto& r) { return r.has_value(); });
    report_.criterion("ac6-ac7-every-resolved-trust-class-is-identical-before-and-after",
                      readable && before == after && changedTrust.empty() && reclassed.empty(),
                      classificationsText(before) + " then " + classificationsText(after) +
                          (changedTrust.empty() ? "" : " defaults " + quotedTexts(changedTrust)) +
                          (reclassed.empty() ? "" : " lockfile " + quotedTexts(reclassed)));
}

platform::Task<void> AuthorityRun::strangerAndBags() {
    // Destinations are compared as sets of IDs, so their order does not matter but one gained or
    // lost does.
    std::set<std::string> destinationsBefore;
    for (const auto& destination : inspection::settingsDestinations(*bar_)) {
        destinationsBefore.insert(destination.id);
    }
    writeEdited("stranger.vorlaneshare", withLockfileEntry(sentObject_, notShippedID), sent_);
    const auto stranger = load(file("stranger.vorlaneshare"), false);
    co_await pause();
    std::set<std::string> destinationsAfter;
    for (const auto& destination : inspection::settingsDestinations(*bar_)) {
        destinationsAfter.insert(destination.id);
    }
    // No status for the ID is read as the bar never having been asked to load it. The report text
    // prints the opposite, load-asked, so "false" is the wanted value there.
    const bool neverLoaded = !inspection::extensionStatus(*bar_, notShippedID).has_value();
    // The load must still succeed: the entry is tolerated, and it adds no destination, no bag and
    // no status.
    report_.criterion(
        "ac8-a-lockfile-entry-for-an-extension-this-mac-lacks-loads-no-code",
        imported(stranger) && destinationsAfter == destinationsBefore && bagEmpty(notShippedID) &&
            neverLoaded,
        resultText(stranger) + " destinations " + std::to_string(destinationsBefore.size()) + "/" +
            std::to_string(destinationsAfter.size()) + " load-asked=" + truthText(!neverLoaded));

    // Adds a bag holding k = v with no lockfile entry for it. The object is kept because the
    // declared case below builds on it.
    const auto undeclaredObject = withStringBag(sentObject_, undeclaredID, "k", "v");
    writeEdited("undeclared.vorlaneshare", undeclaredObject, sent_);
    const auto undeclared = load(file("undeclared.vorlaneshare"), false);
    co_await pause();
    // The bag must be absent at this point, so this check has to run before the load that declares
    // the same bag and stores it.
    report_.criterion("ac10-an-undeclared-bag-is-skipped-and-the-file-is-not-refused",
                      imported(undeclared) && bagEmpty(undeclaredID), resultText(undeclared));
    const auto skipped = skippedOf(undeclared);
    const auto alert = inspection::presetResultAlert(*bar_, undeclared);
    const std::string informative = alert ? alert->informativeText : std::string();
    // The list must equal exactly one ID, so a further skipped bag fails as well. If there is no
    // alert its text is empty and the search fails.
    report_.criterion("ac11-the-skipped-bag-is-named-in-what-the-load-reports",
                      skipped == std::vector<std::string>{undeclaredID} &&
                          informative.find(undeclaredID) != std::string::npos,
                      informative);

    // Differs from the previous file only by the lockfile entry, so a change from skipped to
    // stored comes from the declaration.
    writeEdited("declared-stranger.vorlaneshare", withLockfileEntry(undeclaredObject, undeclaredID),
                sent_);
    const auto declared = load(file("declared-stranger.vorlaneshare"), false);
    co_await pause();
    const auto stored = storedBagValue(undeclaredID, "k");
    report_.criterion("ac13-a-declared-bag-is-stored-even-with-no-extension-for-it",
                      imported(declared) && stored == std::optional<std::string>("v") &&
                          skippedOf(declared).empty(),
                      resultText(declared) + " stored " + stored.value_or("none"));
}

platform::Task<void> AuthorityRun::roundTrip() {
    co_await bind(recipientsCombo);
    // Taken while the recipient's binding is set and just before the save, so it matches what the
    // file should carry. If the previous stage stored its bag with no extension, that bag is part
    // of the round trip too.
    const auto before = inspection::settingsBags(*bar_);
    (void)save(file("roundtrip.vorlaneshare"));
    // Changes the binding after the save, so that getting the recipient's back shows the load did
    // it. The load keeps the key part for the same reason.
    co_await bind(sendersCombo);
    const auto result = load(file("roundtrip.vorlaneshare"), true);
    co_await pause();
    const auto lost = bagsLostOrChanged(before, inspection::settingsBags(*bar_));
    // An empty snapshot would have nothing to lose, so it must hold at least one bag, and no bag
    // may have been skipped on the way in.
    report_.criterion("ac12-a-round-trip-through-this-builds-own-export-loses-nothing",
                      imported(result) && !before.empty() && lost.empty() &&
                          skippedOf(result).empty(),
                      lost.empty() ? std::string() : "lost " + quotedTexts(lost));
    report_.criterion("ac12-the-authors-own-key-binding-survives-a-save-and-a-load",
                      liveBinding() == recipientsCombo, "live " + liveBinding());
}

// Renders the review kept from the stopped load, not a new one. Without a review both the picture
// and the line criteria are still recorded, as failures.
void AuthorityRun::offerPictureAndLines() {
    std::optional<fs::path> written;
    std::string where;
    if (review_) {
        const auto folder = probeImageFolder(probe_.launch, "vorlane-import-authority-");
        const auto png =
            inspection::importReviewViewPNG(*bar_, *review_, SharedConfigImportReviewDetail::parts);
        if (folder.folder && png) {
            written = writeProbeEvidence(*folder.folder, "vorlane-import-offer.png", *png);
        }
        where = folder.folder ? (png ? "" : "no picture") : folder.missingReason();
    }
    report_.criterion("ac1-the-offer-as-it-opens-is-rendered-for-reading", written.has_value(),
                      written ? written->string() : where);
    std::vector<std::string> lines;
    if (review_) {
        if (const auto view = inspection::importReviewView(*bar_, *review_,
                                                           SharedConfigImportReviewDetail::parts)) {
            lines = view->rowLines;
        }
    }
    const auto line = firstLineContaining(std::string(SharedConfigText::bindsKeysNote), lines);
    report_.criterion("ac1-the-line-a-recipient-reads-says-it-opens-deselected", line.has_value(),
                      line.value_or(""));
    // Comes after all loads, so the ledger compared with the one at entry covers every stage.
    const auto modal = modalVerdict(modalCensusNow(), ledgerAtEntry_, ledger());
    report_.criterion("ac5-every-path-here-ran-with-no-modal", modal.passed, modal.detail);
}

void AuthorityRun::end() {
    endSuiteBackedRun(bar_, scratch_, report_, std::string(importAuthorityName));
}

platform::Task<void> AuthorityRun::measure() {
    ledgerAtEntry_ = ledger();
    co_await arrangeIdentities();
    if (!declaredCommandsAndKeyPart()) {
        // The later stages depend on a driven command and a key part, so the run is closed here
        // with a reason instead of going on with empty IDs.
        endSuiteBackedRun(bar_, scratch_, report_, std::string(importAuthorityName),
                          "no declared command to drive");
        co_return;
    }
    co_await sendersFile();
    co_await offerAndLoads();
    co_await restoreOwnFile();
    co_await trustClaim();
    co_await strangerAndBags();
    co_await roundTrip();
    offerPictureAndLines();
    end();
}

// The probe is taken by value so that the coroutine keeps its own copy; the caller's reference may
// be gone once the detached task resumes.
platform::Task<void> drive(ProbeRun probe) {
    platform::assertMainThread("ImportAuthorityProbe.run");
    ProbeReport report(probe.output);
    const std::string name(importAuthorityName);
    // The application group kept on the bar by an earlier run.
    StoredArrangement arrangement;
    // Gives the bar a "group:app:" identity from the start, beside the user group and window
    // identities that the first stage makes.
    arrangement.pin(ItemIdentity{"group:app:app.vorlane.fixture.browser"}, builtin::grouping);
    auto started = co_await startSuiteBackedFixture(
        probe, report, name, "authority", "probe.space.authority",
        "no stored configuration to share", std::chrono::milliseconds(900), arrangement);
    if (!started) {
        co_return;
    }
    // The run refers to the report, which is declared earlier in this coroutine and so is
    // destroyed after it. The co_await below keeps both alive until the last stage is done.
    AuthorityRun run(probe, report, std::move(started->scratch), std::move(started->fixture));
    co_await run.measure();
}

} // namespace authorityprobe

// Returns without waiting for the result; the detached task goes on running on the executor and
// reports through the probe's output.
void runImportAuthorityProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &authorityprobe::drive, run).detach();
}

} // namespace vorlane::probes
