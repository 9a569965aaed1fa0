// The partial-load check.
#include "Probes/SharedConfig/PartialImportProbe.h"

#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Engine/Configuration/SettingsControls.h"
#include "Engine/Configuration/SettingsRow.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Look/RenderOverride.h"
#include "Hosting/History/HistoryStore.h"
#include "Hosting/Settings/GeneralSettingsPage.h"
#include "Hosting/SharedConfiguration/SharedConfigCarriedValues.h"
#include "Hosting/SharedConfiguration/SharedConfigDeclaredBags.h"
#include "Hosting/SharedConfiguration/SharedConfigPartCatalog.h"
#include "Hosting/SharedConfiguration/SharedConfigPartSelection.h"
#include "Hosting/SharedConfiguration/SharedConfigText.h"
#include "Hosting/Stores/BundledPalette.h"
#include "Platform/Crypto/Uuid.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Storage/UserDefaults.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarLife.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/GroupDriving.h"
#include "Probes/Seam/PresetActs.h"
#include "Probes/SharedConfig/HistoryVerbRun.h"
#include "Probes/SharedConfig/PartialImportHelpers.h"
#include "Probes/SharedConfig/SharedConfigBarReadings.h"
#include "Probes/SharedConfig/SharedConfigFixture.h"
#include "Probes/SharedConfig/SharedConfigProbeKit.h"
#include "Probes/SharedConfig/SuiteBackedStage.h"
#include "Probes/SharedConfig/WrittenFileTokens.h"
#include "Probes/Support/ModalWindowCensus.h"
#include "Probes/Versions/LegacyPinImportProbe.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <map>
#include <set>

namespace vorlane::probes {

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Drives one scripted check of loading shared configuration files in part, on a fixture bar over
// scratch stores. drivePartialImport mints an arrangement, writes the fixture files and then
// awaits the checks in turn, with one PartialImportRun carrying state between them. The order is
// fixed: the files must exist before a check loads them, and the chrome, half-file and deselection
// checks end by putting the whole fixture back for the next one. Most checks read the bar, load a
// file, wait for it to settle and read again, and the differences go to the report.
constexpr std::string_view partialImportTag = "PARTIAL-IMPORT";
constexpr std::string_view partialImportName = "partial-import";
// A load's apply, its save and its retained version settle on later turns of the main thread.
constexpr auto partialImportPause = std::chrono::milliseconds(900);

// Both members view string literals, which lets the table below be constexpr.
struct ChromeTarget {
    std::string_view key;
    // Compared as text with the stored setting, so "44" and "44.0" would count as two different
    // values.
    std::string_view value;
};
// The chrome values the different file is written with, each away from what a fixture would hold.
constexpr std::array<ChromeTarget, 6> chromeTargets = {{{"icon-size", "44"},
                                                        {"end-pad", "7"},
                                                        {"cross-pad", "9"},
                                                        {"corner-roundness", "35"},
                                                        {"edge-inset", "6"},
                                                        {"item-gap-modifier", "40"}}};
// The configuration's chrome members a file without the chrome must leave alone.
constexpr std::array<std::string_view, 8> heldChromeMembers = {
    "itemSize", "gapModifier",     "edgeInset", "endPad",
    "crossPad", "cornerRoundness", "sizing",    "material"};

// State handed from step to step. mintArrangement fills minted and tokens; writeFixtures fills
// parts, chromeFields, halfIDs, moves and differentBytes; the checks after them only make sense
// once both have run. Held by shared pointer, because each coroutine keeps its own reference to it
// across suspensions.
struct PartialImportRun {
    ProbeRun probe;
    ProbeReport report;
    fs::path root;
    std::shared_ptr<BarController> bar;
    std::vector<SharedConfigPart> parts;
    std::vector<SettingsField> chromeFields;
    // The ids of the parts at even offsets in parts. They choose what goes into the half file, and
    // later serve as the list of what that file declares when its offer is judged.
    std::set<std::string> halfIDs;
    // Holds just the chrome targets whose stored text differed from the target, with the old text
    // in from so that it can be put back. Empty means there is no different configuration to test
    // with.
    std::vector<SettingMove> moves;
    Bytes differentBytes;
    BarState minted;
    std::vector<std::string> tokens;
    SharedConfigScratch scratch;
    // Every modal the bar's panels showed, in order; the ledger as it stood once the bar started.
    std::function<std::vector<std::string>()> modalLedger;
    // The baseline handed to every modal verdict of the run, read after the bar has started and
    // settled.
    std::vector<std::string> ledgerAtStart;

    explicit PartialImportRun(const ProbeRun& run) : probe(run), report(run.output) {}

    fs::path file(std::string_view name) const { return root / std::string(name); }
};
using RunPointer = std::shared_ptr<PartialImportRun>;

// A fixed wait and not a signal that work has finished, so a reading taken after a load or a
// setting write has to come after this. The pointer is taken by value, so the coroutine frame
// keeps the run alive while it is suspended.
platform::Task<void> settle(RunPointer run) {
    co_await probePause(*run->probe.executor, partialImportPause);
}

// Takes the configuration alone out of the live envelope, so comparing two snapshots leaves the
// envelope's meta and lockfile out of account.
std::optional<ConfigSnapshot> liveSnapshotOf(const BarController& bar) {
    const auto live = inspection::liveConfiguration(bar);
    return live ? std::optional(live->config) : std::nullopt;
}

// Turns the reader's exception into a missing result, so callers can test for a refused file
// without a handler of their own.
std::optional<PresetImport> decodedImport(const Bytes& bytes) {
    try {
        return PresetEnvelopeIO::importPreset(bytes, BundledPalette());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The values a file carries, as they would read on this bar: its configuration under the live
// envelope's words. A file the reader refuses carries none.
SettingsValueTexts fileValues(const BarController& bar, const fs::path& file) {
    const auto imported = decodedImport(readOrEmpty(file));
    const auto live = inspection::liveConfiguration(bar);
    if (!imported || !live) {
        return {};
    }
    // Assembled by hand because the value texts are made from a whole envelope: lockfile and
    // configuration come from the file, meta from the live bar. Nothing is applied to the bar, so
    // this can be called before a load without disturbing it.
    PresetEnvelope envelope;
    envelope.formatVersion = PresetEnvelope::currentFormatVersion;
    envelope.meta = live->meta;
    envelope.lockfile = imported->lockfile;
    envelope.config = imported->snapshot;
    return inspection::configurationValueTexts(envelope);
}

// The result is a variant, and any alternative other than this one counts as not imported, a load
// that kept nothing included.
bool isImported(const PresetActionResult& result) {
    return std::holds_alternative<PresetImported>(result);
}

bool isKeptNothing(const PresetActionResult& result) {
    return std::holds_alternative<PresetImportKeptNothing>(result);
}

// The deciding functions of a load, over the parts the bar offers at the moment it decides.
driving::ConfigurationPartChoice keepingAsOffered(const BarController& bar) {
    // The bar is captured by reference and must outlive the returned function. Like the three
    // functions below, this one always returns a filled optional: even a choice of nothing is
    // given as a selection.
    return [&bar](const SharedConfigImportReview& review) {
        return std::optional(review.offer(partsNow(bar)));
    };
}

// Starts from the offer as it opens and clears one part, so the other parts keep the state the
// offer gave them. The id is copied into the closure, which may be called after the caller's
// string is gone.
driving::ConfigurationPartChoice keepingAllBut(const BarController& bar, std::string partID) {
    return [&bar, partID](const SharedConfigImportReview& review) {
        return std::optional(review.offer(partsNow(bar)).checking(partID, false));
    };
}

driving::ConfigurationPartChoice keepingFirstOnly(const BarController& bar) {
    return [&bar](const SharedConfigImportReview& review) {
        // Clears every check first and then sets one, so exactly the first listed part is kept
        // however the offer opened. Front is read only when the list has a part, because calling
        // it on an empty vector is undefined.
        const auto none = review.offer(partsNow(bar)).deselectingAll();
        const std::string first = none.parts().empty() ? std::string() : none.parts().front().id;
        return std::optional(none.checking(first, true));
    };
}

// Returns a selection with no part checked and not an empty optional. The checks expect
// PresetImportKeptNothing as the result of a load decided this way.
driving::ConfigurationPartChoice keepingNothing(const BarController& bar) {
    return [&bar](const SharedConfigImportReview& review) {
        return std::optional(review.offer(partsNow(bar)).deselectingAll());
    };
}

PresetActionResult loadFile(const RunPointer& run, std::string_view name,
                            const driving::ConfigurationPartChoice& choosing) {
    return driving::loadConfigurationFile(*run->bar, run->file(name), choosing);
}

// The bar brought back to a fixture's configuration, applied whole and not saved.
platform::Task<void> resetTo(RunPointer run, Bytes bytes) {
    (void)driving::loadConfigurationBytes(*run->bar, bytes, "reset", false);
    co_await settle(run);
}

// The whole fixture is written after the left-out toggle has been set and before the chrome values
// move. A reset therefore brings back the original chrome values but keeps that toggle away from
// its default.
platform::Task<void> resetToWhole(RunPointer run) {
    co_await resetTo(run, readOrEmpty(run->file("whole.vorlanepreset")));
}

void factLines(const RunPointer& run, const std::vector<std::string>& lines) {
    for (const auto& line : lines) {
        run->report.fact(line);
    }
}

void shortfall(const RunPointer& run, const std::string& criterion, const std::string& detail) {
    run->report.shortfall(criterion, detail);
}

std::string mintToken(const std::string& prefix) {
    // Lowercased so that the tokens have one spelling. The lambda takes an unsigned char because
    // tolower is undefined for negative values other than EOF.
    std::string uuid = platform::makeUuidString();
    std::transform(uuid.begin(), uuid.end(), uuid.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return prefix + uuid;
}

// Builds a new store on each call, so the lists taken before and after a load come from separate
// reads of the index.
std::vector<HistoryEntry> historyEntries() {
    return HistoryStore().loadIndex().entries;
}

std::string sizeText(std::size_t count) {
    return std::to_string(count);
}

// The arrangement of the bar's own the run mints: a user group of two identities, then one pin,
// one membership edit and one look, each of identities of its own.
platform::Task<void> mintArrangement(RunPointer run) {
    // Eight hexadecimal digits of a new UUID make the prefix differ from run to run, as in
    // "k1a2b3c4d:". A token found in a file can then be taken as this run's own and not as text
    // that happened to be there.
    std::string prefix = platform::makeUuidString().substr(0, 8);
    std::transform(prefix.begin(), prefix.end(), prefix.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    prefix = "k" + prefix + ":";
    std::vector<std::string> minted;
    // Six tokens, each used in one place: 0 and 1 form the group, 2 is pinned, 3 and 4 fill the
    // two lists of the membership edit, and 5 carries the look. Every kind of record thus has
    // identities of its own for the sweep to find.
    for (int count = 0; count < 6; ++count) {
        minted.push_back(mintToken(prefix));
    }
    driving::makeUserGroup(*run->bar, {ItemIdentity{minted[0]}, ItemIdentity{minted[1]}});
    RenderOverride look;
    look.label = "Probe";
    const BarState seeded = BarState::make(
        {},
        {PresetOverride{ContextKey::everywhere(), builtin::grouping, ItemIdentity{minted[2]},
                        Placement{std::string(builtin::primarySection), ItemPlacement::pinned(0)}}},
        {MembershipOverrideRecord{ContextKey::everywhere(),
                                  builtin::grouping,
                                  {ItemIdentity{minted[3]}},
                                  {ItemIdentity{minted[4]}}}},
        {PresetRenderOverride{ContextKey::everywhere(), builtin::grouping, ItemIdentity{minted[5]},
                              look}},
        {});
    driving::restoreStoredArrangement(*run->bar, seeded);
    // Puts the arrangement on disk as well as on the bar; the identity sweep later expects to find
    // the tokens in state.json.
    driving::saveConfigurationNow(*run->bar);
    co_await settle(run);
    // Read back from the bar and not taken from seeded, which does not include the group made
    // above. With no live state this falls back to the empty state, and the later criteria that
    // ask for groups and tokens then fail instead of passing on nothing.
    run->minted = inspection::liveBarState(*run->bar).value_or(BarState::empty());
    run->tokens = identityTokensOf(run->minted);
    run->report.fact("STATE MINTED: kind=" + prefix +
                     " groups=" + sizeText(run->minted.groups.size()) +
                     " pins=" + sizeText(run->minted.placementOverrides.size()) +
                     " membership=" + sizeText(run->minted.membershipOverrides.size()) +
                     " render=" + sizeText(run->minted.renderOverrides.size()) +
                     " tokens=" + sizeText(run->tokens.size()));
}

bool exportFile(const RunPointer& run, std::string_view name,
                const SharedConfigPartSelection& selection) {
    return driving::saveConfigurationFile(*run->bar, run->file(name), selection,
                                          SharedConfigText::ownWords());
}

std::set<std::string> idsOf(const std::vector<SharedConfigPart>& parts) {
    std::set<std::string> ids;
    for (const auto& part : parts) {
        ids.insert(part.id);
    }
    return ids;
}

// A setting of the bar's own under a part the half file leaves out: a toggle under a part at an
// odd offset, of an extension no part at an even offset binds, set away from its default, so the
// half file has a value of a whole extension to leave standing. None when no part has such a
// toggle.
std::optional<SettingMove> settingTheHalfFileLeavesOut(const RunPointer& run) {
    // Collects extensions and not just fields, because the fields of one extension may be spread
    // over several parts. Skipping the kept parts alone could still pick a setting whose extension
    // has a bag in the half file.
    std::set<std::string> evenOwners;
    for (const auto& part : run->parts) {
        if (run->halfIDs.contains(part.id)) {
            for (const auto& field : part.fields) {
                evenOwners.insert(field.extensionID);
            }
        }
    }
    for (const auto& destination : inspection::settingsDestinations(*run->bar)) {
        // Destination ids are matched against part ids here, so a page whose part goes into the
        // half file is passed over whole.
        if (run->halfIDs.contains(destination.id)) {
            continue;
        }
        for (const auto& owned : destination.sections) {
            for (const auto& row : owned.section.rows) {
                const auto* toggle = row.control<SettingsToggle>();
                if (!toggle) {
                    continue;
                }
                // The owner is asked of the binding, with the section's extension passed in. The
                // tests below use that owner, because it decides which extension's bag holds the
                // value.
                const SettingsField field{toggle->binding.owner(owned.extensionID),
                                          toggle->binding.key};
                // The second test drops a toggle that no part binds: no file of parts could carry
                // it, so its survival would show nothing about leaving a part out.
                if (evenOwners.contains(field.extensionID) ||
                    !firstPartBindingAny(run->parts, {field})) {
                    continue;
                }
                // from is the toggle's default and not a reading of the bar, and to is its
                // negation: a toggle that is on by default is to be turned off. If the bar already
                // holds that value, the write changes nothing and the setting still suits the
                // test.
                return SettingMove{field.extensionID, field.key, truthText(toggle->defaultValue),
                                   truthText(!toggle->defaultValue)};
            }
        }
    }
    return std::nullopt;
}

// The fixture files: every part, every part but the chrome's, the parts at even offsets, and
// every part while the chrome values stand moved. False when no chrome value could be moved.
platform::Task<bool> writeFixtures(RunPointer run) {
    BarController& bar = *run->bar;
    // Read before anything is changed; later checks judge deselections and offers against this
    // list.
    run->parts = partsNow(bar);
    const auto& nonValue = SharedConfigCarriedValues::nonValueFields();
    // Gathers the fields of the carried chrome keys, leaving out those listed as holding no value.
    // Keys that share a field add it once, as the list is searched before each push.
    for (const auto& key : SharedConfigCarriedValues::carriedChromeKeys()) {
        if (!nonValue.contains(key.field) &&
            std::find(run->chromeFields.begin(), run->chromeFields.end(), key.field) ==
                run->chromeFields.end()) {
            run->chromeFields.push_back(key.field);
        }
    }
    const auto chromeParts = partsBindingAny(run->parts, run->chromeFields);
    std::vector<std::string> chromeIDs;
    for (const auto& part : chromeParts) {
        chromeIDs.push_back(part.id);
    }
    std::sort(chromeIDs.begin(), chromeIDs.end());
    run->report.fact("PARTS: " + sizeText(run->parts.size()) + " offered, " +
                     sizeText(chromeParts.size()) +
                     " binding a chrome member: " + joinedTexts(chromeIDs));

    // Has to be filled before settingTheHalfFileLeavesOut is called, which reads it to know which
    // parts the half file keeps.
    run->halfIDs = idsOf(evenOffsetParts(run->parts));
    if (const auto leftOut = settingTheHalfFileLeavesOut(run)) {
        // Written before any export, so that the whole file holds the changed toggle too. If it
        // came later, the first reset to the whole file would put the default back and the half
        // file would have nothing unusual to leave standing.
        driving::writeSetting(bar, leftOut->extensionID, leftOut->key, leftOut->to);
        co_await settle(run);
        run->report.fact(
            "A SETTING UNDER A PART THE HALF FILE LEAVES OUT: " + leftOut->extensionID + "/" +
            leftOut->key + " " + leftOut->from + "->" + leftOut->to);
    }
    const bool whole =
        exportFile(run, "whole.vorlanepreset", SharedConfigPartSelection::everything(run->parts));
    run->report.criterion("files-a-complete-choice-writes-a-file", whole);
    // Works by subtraction: all ids, less those of the parts that bind a chrome field. A part with
    // a single chrome field is dropped whole, so its other settings are missing from the file as
    // well.
    std::set<std::string> withoutChrome = idsOf(run->parts);
    for (const auto& id : chromeIDs) {
        withoutChrome.erase(id);
    }
    (void)exportFile(run, "no-chrome.vorlanepreset",
                     SharedConfigPartSelection(run->parts, withoutChrome));
    (void)exportFile(run, "half.vorlanepreset",
                     SharedConfigPartSelection(run->parts, run->halfIDs));

    for (const auto& target : chromeTargets) {
        const auto stored =
            inspection::storedSetting(bar, builtin::chrome, std::string(target.key));
        // A setting with no stored text is skipped, since there would be nothing to put back, and
        // one already at its target is skipped, since it would not move. A stored 48 gives the
        // move 48->44; a stored 44 gives none.
        if (stored && *stored != target.value) {
            run->moves.push_back(
                {builtin::chrome, std::string(target.key), *stored, std::string(target.value)});
        }
    }
    if (run->moves.empty()) {
        co_return false;
    }
    for (const auto& move : run->moves) {
        driving::writeSetting(bar, move.extensionID, move.key, move.to);
    }
    // The export below writes what the bar holds, so the moved values have to settle first.
    co_await settle(run);
    (void)exportFile(run, "different.vorlanepreset",
                     SharedConfigPartSelection::everything(partsNow(bar)));
    // Puts the old texts back, so that the different file differs from the bar. Without this,
    // loading it later would change nothing, and a value held back could not be told from one that
    // landed.
    for (const auto& move : run->moves) {
        driving::writeSetting(bar, move.extensionID, move.key, move.from);
    }
    co_await settle(run);
    // Kept in memory for the steps that review or apply the bytes directly, without naming a file.
    run->differentBytes = readOrEmpty(run->file("different.vorlanepreset"));
    run->report.fact("A DIFFERENT CONFIGURATION: " + sizeText(run->moves.size()) +
                     " values moved and put back: " + joinedTexts(moveDescriptions(run->moves)));
    co_return true;
}

// A file without the chrome leaves every chrome member as the bar held it.
platform::Task<void> checkChromeHeld(RunPointer run) {
    BarController& bar = *run->bar;
    // Taken before the load, because it is the reference that every later reading is compared
    // with.
    const auto mine = liveValues(bar);
    // This file was written without the chrome parts, so the chrome texts decoded from it are used
    // as the app's own values and printed as app-ships.
    const auto shipped = fileValues(bar, run->file("no-chrome.vorlanepreset"));
    const auto result = loadFile(run, "no-chrome.vorlanepreset", keepingAsOffered(bar));
    co_await settle(run);
    const auto after = liveValues(bar);
    std::vector<std::string> moved;
    std::vector<std::string> atShipped;
    std::size_t held = 0;
    std::size_t listed = 0;
    for (const auto& key : SharedConfigCarriedValues::carriedChromeKeys()) {
        if (std::find(heldChromeMembers.begin(), heldChromeMembers.end(), key.member) ==
            heldChromeMembers.end()) {
            continue;
        }
        ++listed;
        const std::string m = valueTextOrNone(mine, key.field);
        const std::string s = valueTextOrNone(shipped, key.field);
        const std::string a = valueTextOrNone(after, key.field);
        run->report.fact("AC2 " + key.member + ": mine=" + m + " app-ships=" + s + " after=" + a);
        if (a != m) {
            moved.push_back(key.member + " " + m + "->" + a);
        }
        // A member already at the shipped value cannot show whether it was held or overwritten, so
        // it is set aside. With mine=44 and app-ships=48, after=44 counts as held; after=48 counts
        // as neither, and the sum tested below falls short of listed.
        if (m == s) {
            atShipped.push_back(key.member);
        } else if (a == m) {
            ++held;
        }
    }
    run->report.criterion("ac2-the-import-of-a-file-carrying-no-chrome-part-applied",
                          isImported(result), importResultText(result));
    // Needing listed above zero keeps the criterion from passing when no carried key matched the
    // member names.
    run->report.criterion(
        "ac2-every-chrome-member-the-file-does-not-carry-holds-the-recipients-value",
        listed > 0 && moved.empty(), "moved=" + joinedTexts(moved, "; "));
    if (held == 0) {
        run->report.unmeasured("ac2-and-none-of-them-holds-what-the-app-ships",
                               "no chrome member stands away from what the app ships");
    } else {
        // Members set aside count as accounted for: with eight listed, two at the shipped value
        // and six held give 6 + 2 = 8 and pass. One overwritten member gives 7 and fails.
        run->report.criterion("ac2-and-none-of-them-holds-what-the-app-ships",
                              held + atShipped.size() == listed,
                              "held=" + sizeText(held) + " of " + sizeText(listed));
    }
    if (!atShipped.empty()) {
        shortfall(run, "ac2-eight-values-each-set-away-from-what-the-app-ships",
                  "this configuration already sits at the shipped value for " +
                      joinedTexts(atShipped));
    }
    // The bar goes through the different configuration before the whole one returns, so the second
    // load has chrome values to change. The next check starts from the whole fixture.
    co_await resetTo(run, run->differentBytes);
    co_await resetToWhole(run);
}

void reportMeasuredList(const RunPointer& run, const std::string& criterion,
                        const std::vector<SettingsField>& fields, const HeldValueReport& held,
                        const std::string& emptyReason) {
    // The lines are written whichever way the list is judged. An empty field list also has nothing
    // lost and would pass, so it is reported as unmeasured before the criterion is reached.
    for (const auto& line : held.lines) {
        run->report.fact(line);
    }
    if (fields.empty()) {
        run->report.unmeasured(criterion, emptyReason);
        return;
    }
    run->report.criterion(criterion, held.lost.empty(),
                          "measured=" + sizeText(fields.size()) +
                              " lost=" + joinedTexts(held.lost, "; "));
}

// A file of half the parts: a key it drops from a bag it carries, and a settings entry it does
// not carry at all, both stand; every value it carries under a kept part lands.
platform::Task<void> checkHalfFile(RunPointer run) {
    BarController& bar = *run->bar;
    const auto mine = liveValues(bar);
    const auto inFile = fileValues(bar, run->file("half.vorlanepreset"));
    // The extensions whose bags the half file carries. They separate a key missing from a carried
    // bag from a bag that is missing altogether, which are judged by two criteria.
    const auto owners = carriedBagOwners(readOrEmpty(run->file("half.vorlanepreset")));
    std::vector<SettingsField> dropped;
    std::vector<SettingsField> notCarried;
    for (const auto& [field, text] : mine) {
        // Fields the file holds are judged through the review further down, and chrome fields have
        // a check of their own. Of the rest, if the file carries a bag with one key and the live
        // bag has two, the second key goes to dropped; a key of an extension with no bag in the
        // file goes to notCarried.
        if (inFile.contains(field) || std::find(run->chromeFields.begin(), run->chromeFields.end(),
                                                field) != run->chromeFields.end()) {
            continue;
        }
        (owners.contains(field.extensionID) ? dropped : notCarried).push_back(field);
    }
    const auto result = loadFile(run, "half.vorlanepreset", keepingAsOffered(bar));
    co_await settle(run);
    const auto after = liveValues(bar);
    run->report.criterion("ac3-the-import-of-a-file-that-drops-keys-applied", isImported(result),
                          importResultText(result));
    reportMeasuredList(run,
                       "ac3-a-key-the-file-drops-from-a-bag-it-carries-holds-the-recipients-value",
                       dropped, reportHeldValues("AC3", dropped, mine, after, inFile),
                       "the half file drops no key from a bag it carries");
    reportMeasuredList(run, "ac4-a-settings-entry-the-file-does-not-carry-still-stands", notCarried,
                       reportHeldValues("AC4", notCarried, mine, after, inFile),
                       "the half file leaves out no settings entry the bar holds");
    std::size_t carried = 0;
    std::vector<std::string> wrong;
    // The review is built after the load and serves as a list of what the file carries. It reads
    // values and not changingValues, because a value that has landed no longer differs from the
    // bar. Without a review, carried stays at zero and the criterion fails.
    if (const auto review = reviewOf(bar, readOrEmpty(run->file("half.vorlanepreset")))) {
        for (const auto& row : review->rows()) {
            for (const auto& value : row.values) {
                ++carried;
                const std::string landed = valueTextOrNone(after, value.field);
                if (landed != value.inFile) {
                    wrong.push_back(value.field.key + " is " + landed + " not " + value.inFile);
                }
            }
        }
    }
    run->report.criterion("ac3-every-value-the-file-does-carry-under-a-kept-part-landed",
                          carried > 0 && wrong.empty(),
                          "carried=" + sizeText(carried) + " wrong=" + joinedTexts(wrong, "; "));
    co_await resetToWhole(run);
}

// The different file with one part left out: the part's values hold the bar's, every other
// part's take the file's, and a value the user set survives as their own.
platform::Task<bool> checkDeselection(RunPointer run) {
    BarController& bar = *run->bar;
    std::vector<SettingsField> moveFields;
    for (const auto& move : run->moves) {
        moveFields.push_back({move.extensionID, move.key});
    }
    // Chosen because it binds a moved setting, so at least one value under it differs between the
    // bar and the different file. Leaving out a part without such a value could not show that
    // deselecting it had an effect.
    const auto deselected = firstPartBindingAny(run->parts, moveFields);
    if (!deselected) {
        co_return false;
    }
    // Used only for the app-ships column of the printed lines; no criterion here depends on it.
    const auto shipped = fileValues(bar, run->file("no-chrome.vorlanepreset"));
    const auto mine = liveValues(bar);
    const auto inFile = fileValues(bar, run->file("different.vorlanepreset"));
    const auto result =
        loadFile(run, "different.vorlanepreset", keepingAllBut(bar, deselected->id));
    co_await settle(run);
    const auto after = liveValues(bar);
    std::vector<std::string> moved;
    std::vector<std::string> lines = {"AC1 DESELECTED \"" + deselected->title + "\":"};
    for (const auto& field : deselected->fields) {
        const std::string m = valueTextOrNone(mine, field);
        const std::string a = valueTextOrNone(after, field);
        lines.push_back("  " + field.key + ": mine=" + m +
                        " in-file=" + valueTextOrNone(inFile, field) + " after=" + a);
        if (a != m) {
            moved.push_back(field.key + " " + m + "->" + a);
        }
    }
    factLines(run, lines);
    std::vector<std::string> wrong;
    std::size_t kept = 0;
    if (const auto review = reviewOf(bar, run->differentBytes)) {
        for (const auto& row : review->rows()) {
            // Leaves out the deselected part, whose values must not land, and rows not marked as
            // here. What remains is expected to hold the file's text after the load.
            if (row.id == deselected->id || !row.isHere) {
                continue;
            }
            for (const auto& value : row.values) {
                ++kept;
                const std::string landed = valueTextOrNone(after, value.field);
                if (landed != value.inFile) {
                    wrong.push_back(value.field.key + " is " + landed + " not " + value.inFile);
                }
            }
        }
    }
    run->report.criterion("ac1-the-partial-import-applied", isImported(result),
                          importResultText(result));
    run->report.criterion("ac1-every-value-under-the-deselected-part-holds-what-the-bar-held",
                          !deselected->fields.empty() && moved.empty(),
                          "moved=" + joinedTexts(moved, "; "));
    run->report.criterion("ac1-every-value-under-a-part-left-kept-holds-what-the-file-carries",
                          kept > 0 && wrong.empty(), "wrong=" + joinedTexts(wrong, "; "));
    std::vector<std::string> side = {"AC5 THREE VALUES SIDE BY SIDE:"};
    std::vector<std::string> wrongKeys;
    std::size_t written = 0;
    for (const auto& move : run->moves) {
        const SettingsField field{move.extensionID, move.key};
        if (std::find(deselected->fields.begin(), deselected->fields.end(), field) ==
            deselected->fields.end()) {
            continue;
        }
        ++written;
        const std::string f = valueTextOrNone(inFile, field);
        const std::string a = valueTextOrNone(after, field);
        side.push_back("  " + move.key + ": recipient-set=" + move.from + " in-file=" + f +
                       " app-ships=" + valueTextOrNone(shipped, field) + " after=" + a);
        // Two ways to be wrong: the value is no longer the one the user had, or it equals the
        // file's. For a move 48->44, after=48 with in-file=44 passes, while after=44 fails both
        // tests.
        if (a != move.from || a == f) {
            wrongKeys.push_back(move.key);
        }
    }
    factLines(run, side);
    // At least one moved setting must have been compared, or an empty list of wrong keys would
    // pass by itself.
    run->report.criterion("ac5-a-value-the-recipient-set-survives-a-deselection-as-their-own",
                          written > 0 && wrongKeys.empty(), "wrong=" + joinedTexts(wrongKeys));
    co_await resetToWhole(run);
    co_return true;
}

// Confirming the review moves exactly what it named; the offer of a file of some parts opens
// with those kept and no other; keeping every part lands a whole apply; keeping none changes
// nothing and says so in the shared configuration's words.
platform::Task<void> checkReviewedLoads(RunPointer run) {
    BarController& bar = *run->bar;
    const auto review = reviewOf(bar, run->differentBytes);
    std::vector<SettingsField> named;
    if (review) {
        for (const auto& row : review->rows()) {
            // Takes only the values the review says would change, since these are the ones that
            // must be seen to move. Values that already match the bar would otherwise be reported
            // as standing still.
            for (const auto& value : row.changingValues()) {
                named.push_back(value.field);
            }
        }
    }
    // Sorting also drops repeats, so a field listed in two rows counts once in the totals below.
    named = sortedFields(std::move(named));
    const auto before = liveValues(bar);
    const auto confirmed = loadFile(run, "different.vorlanepreset", keepingAsOffered(bar));
    co_await settle(run);
    const auto after = liveValues(bar);
    const auto moved = movedFields(before, after);
    const auto has = [](const std::vector<SettingsField>& fields, const SettingsField& field) {
        return std::find(fields.begin(), fields.end(), field) != fields.end();
    };
    std::vector<SettingsField> unclaimed;
    std::vector<std::string> beyond;
    for (const auto& field : moved) {
        // Sorts each moved field into named, unattributed or beyond. With eight moved, six named
        // and one listed as unattributed, unclaimed holds two and beyond holds one, and only
        // beyond fails the criterion. Without a review, every moved field lands in both lists.
        if (!has(named, field)) {
            unclaimed.push_back(field);
            if (!review || !has(review->unattributed(), field)) {
                beyond.push_back(field.key);
            }
        }
    }
    std::vector<std::string> still;
    // The opposite direction: a field the review named but whose text is the same before and after
    // the load. Together the two loops test that the review neither leaves out a change nor
    // promises one that does not happen.
    for (const auto& field : named) {
        if (!has(moved, field)) {
            still.push_back(field.key);
        }
    }
    std::sort(beyond.begin(), beyond.end());
    std::sort(still.begin(), still.end());
    std::vector<std::string> said = {"AC13 REVIEW SAID " +
                                     sizeText(review ? review->changeCount() : 0) +
                                     " values would change. MOVED=" + sizeText(moved.size()) +
                                     " UNCLAIMED=" + sizeText(unclaimed.size()) +
                                     " UNCLAIMED-BEYOND-#623=" + sizeText(beyond.size())};
    for (const auto& field : unclaimed) {
        said.push_back("  MOVED WITHOUT BEING NAMED " + fieldName(field) + ": " +
                       valueTextOrNone(before, field) + " -> " + valueTextOrNone(after, field));
    }
    factLines(run, said);
    run->report.criterion("ac13-the-confirmed-import-applied", isImported(confirmed),
                          importResultText(confirmed));
    run->report.criterion("ac13-every-value-the-review-named-moved",
                          !named.empty() && still.empty(),
                          "named=" + sizeText(named.size()) + " still=" + joinedTexts(still));
    run->report.criterion("ac13-no-value-moved-that-the-review-does-not-account-for",
                          review.has_value() && beyond.empty(), "beyond=" + joinedTexts(beyond));
    if (!unclaimed.empty()) {
        shortfall(run, "ac13-the-count-of-values-that-moved-without-appearing-in-the-review",
                  sizeText(unclaimed.size()) +
                      " of them resolve to no part and are reported as unattributed, which is "
                      "#623 and not this row's to fix");
    }

    // The offer is built over the parts read at the start. When the file cannot be reviewed, an
    // empty selection stands in, and both ac6 criteria fail on their test for an empty list.
    const auto halfReview = reviewOf(bar, readOrEmpty(run->file("half.vorlanepreset")));
    const auto offer = halfReview ? halfReview->offer(run->parts)
                                  : SharedConfigPartSelection(std::vector<SharedConfigPart>{}, {});
    run->report.fact("AC6 COUNTS: build=" + sizeText(run->parts.size()) +
                     " file-declares=" + sizeText(run->halfIDs.size()) +
                     " listed=" + sizeText(halfReview ? halfReview->rows().size() : 0) +
                     " offered=" + sizeText(offer.parts().size()) +
                     " opened-kept=" + sizeText(offer.checkedIDs().size()));
    // A part that binds key combinations is offered unchecked on purpose: a received file takes
    // over no shortcut unless the user checks it.
    std::set<std::string> bindingKeys;
    if (halfReview) {
        for (const auto& row : halfReview->rows()) {
            if (row.bindsKeyCombination) {
                bindingKeys.insert(row.id);
            }
        }
    }
    std::vector<std::string> openedUnkept;
    for (const auto& part : offer.parts()) {
        if (!offer.checkedIDs().contains(part.id) && !bindingKeys.contains(part.id)) {
            openedUnkept.push_back(part.id);
        }
    }
    run->report.criterion("ac6-every-part-the-file-carries-opens-kept",
                          !offer.parts().empty() && openedUnkept.empty(),
                          "unkept=" + joinedTexts(openedUnkept) +
                              " binding-keys=" + sizeText(bindingKeys.size()));
    // allDeclared is true for an empty list, so emptiness is tested first. The last test needs the
    // offer to be smaller than the build's list: of nine parts the half file declares five, so
    // offering all nine would fail.
    run->report.criterion("ac6-no-part-the-file-does-not-carry-is-offered",
                          !offer.parts().empty() && allDeclared(offer.parts(), run->halfIDs) &&
                              offer.parts().size() < run->parts.size());
    co_await resetToWhole(run);

    // Applies the same bytes without a part choice and keeps the resulting snapshot as the
    // yardstick. The reset that follows gives the second load the same starting point, so a
    // difference in the result comes from the way it was loaded.
    const auto shippedApply =
        driving::loadConfigurationBytes(bar, run->differentBytes, "the shipped apply", false);
    co_await settle(run);
    const auto shipped = liveSnapshotOf(bar);
    co_await resetToWhole(run);
    const auto everyPart = loadFile(run, "different.vorlanepreset", keepingAsOffered(bar));
    co_await settle(run);
    // shipped is tested before the comparison because two missing snapshots would compare equal.
    // Both loads must also have been imported, so two refusals that leave the bar alone cannot
    // pass.
    run->report.criterion("ac6-keeping-every-part-lands-exactly-what-the-shipped-apply-lands",
                          isImported(shippedApply) && isImported(everyPart) && shipped &&
                              liveSnapshotOf(bar) == shipped,
                          "shipped=" + importResultText(shippedApply) +
                              " kept=" + importResultText(everyPart));

    // Keeping nothing of a file the bar already wears could not show a load that applied it
    // anyway: the bar goes back to the minted configuration, saved, so the file differs from
    // both the bar and the stored file.
    co_await resetToWhole(run);
    driving::saveConfigurationNow(bar);
    co_await settle(run);
    const auto against = reviewOf(bar, run->differentBytes);
    // If the file would change nothing, an untouched bar proves nothing, so this decides whether
    // the three no-change criteria below are judged or reported as unmeasured.
    const bool fileDiffers = against && against->changeCount() > 0;
    const auto nothingBefore = liveSnapshotOf(bar);
    // Read after the save above has settled. A save landing later would change the stored bytes
    // between the two readings and look like the work of the load.
    const Bytes storedBefore = readOrEmpty(run->file("config.vorlanepreset"));
    const auto versionsBefore = historyEntries();
    const auto nothing = loadFile(run, "different.vorlanepreset", keepingNothing(bar));
    co_await settle(run);
    const Bytes storedAfter = readOrEmpty(run->file("config.vorlanepreset"));
    const auto versions = compareVersionIds(versionsBefore, historyEntries());
    run->report.fact("AC7 KEEPING NOTHING: outcome=" + importResultText(nothing) +
                     " stored=" + sizeText(storedBefore.size()) + "/" +
                     sizeText(storedAfter.size()) + " history " + versions.detail());
    run->report.criterion("ac7-keeping-nothing-reports-itself", isKeptNothing(nothing),
                          importResultText(nothing));
    if (fileDiffers) {
        run->report.criterion("ac7-no-value-on-the-bar-changed",
                              nothingBefore && liveSnapshotOf(bar) == nothingBefore);
        // An empty first reading fails, because two unreadable files would otherwise compare as
        // identical.
        run->report.criterion("ac7-the-stored-configuration-is-byte-identical",
                              !storedBefore.empty() && storedAfter == storedBefore);
        run->report.criterion("ac7-nothing-was-minted", versions.unchanged(), versions.detail());
    } else {
        for (const char* criterion :
             {"ac7-no-value-on-the-bar-changed", "ac7-the-stored-configuration-is-byte-identical",
              "ac7-nothing-was-minted"}) {
            run->report.unmeasured(criterion, "the file would change nothing on this bar");
        }
    }
    // Asks for the alert of a result made here, not the one the load returned, so the wording is
    // tested even if that load ended differently. Both the title and the explanatory text must
    // equal the shared configuration's constants.
    const auto alert =
        inspection::presetResultAlert(bar, PresetActionResult{PresetImportKeptNothing{false}});
    if (alert) {
        run->report.fact("AC7 SURFACED: " + alert->messageText + " / " + alert->informativeText);
    }
    run->report.criterion("ac7-the-outcome-is-surfaced-in-the-one-authoritys-words",
                          alert && alert->messageText == SharedConfigText::reviewStoppedTitle &&
                              alert->informativeText ==
                                  SharedConfigText::reviewKeptNothingInformativeText);
}

// Writes each count as before/after, as in "groups 1/1 pins 1/1". Counts alone would miss an
// exchange of one record for another, so the verdict in checkArrangement compares the whole
// states.
std::string stateLine(const std::string& name, const BarState& before, const BarState& after) {
    const auto pair = [](std::size_t b, std::size_t a) { return sizeText(b) + "/" + sizeText(a); };
    return name + ": groups " + pair(before.groups.size(), after.groups.size()) + " pins " +
           pair(before.placementOverrides.size(), after.placementOverrides.size()) +
           " membership " +
           pair(before.membershipOverrides.size(), after.membershipOverrides.size()) + " render " +
           pair(before.renderOverrides.size(), after.renderOverrides.size());
}

// No load, whatever it keeps, touches the bar's own arrangement, and that arrangement is the one
// minted here.
platform::Task<void> checkArrangement(RunPointer run) {
    BarController& bar = *run->bar;
    // keepsSomething picks the ending to expect: an import when a part is kept, a kept-nothing
    // result otherwise. The choosing functions refer to the bar, which the run keeps alive through
    // the loop.
    struct LoadCase {
        std::string name;
        driving::ConfigurationPartChoice choosing;
        bool keepsSomething;
    };
    const std::vector<LoadCase> cases = {{"keeping-all", keepingAsOffered(bar), true},
                                         {"keeping-one", keepingFirstOnly(bar), true},
                                         {"keeping-none", keepingNothing(bar), false}};
    std::vector<std::string> block = {"AC8 STATE BEFORE AND AFTER EACH LOAD:"};
    for (const auto& loadCase : cases) {
        // Read again for each case, since the loads follow one another without a reset. Each case
        // is measured against what the one before it left behind.
        const auto before = inspection::liveBarState(bar);
        const auto result = loadFile(run, "different.vorlanepreset", loadCase.choosing);
        co_await settle(run);
        const auto after = inspection::liveBarState(bar);
        // A missing reading only leaves out the printed line; the criterion below also needs both
        // readings and fails without them.
        if (before && after) {
            block.push_back("  " + stateLine(loadCase.name, *before, *after));
        }
        const bool ended = loadCase.keepsSomething ? isImported(result) : isKeptNothing(result);
        run->report.criterion(
            "ac8-the-bar-s-own-arrangement-stands-through-a-load-" + loadCase.name,
            ended && before && after && *before == *after, "result=" + importResultText(result));
    }
    factLines(run, block);
    const BarState& minted = run->minted;
    // An arrangement with nothing in it would also stand unchanged through a load, so all four
    // kinds of record must be present for the cases above to mean anything.
    run->report.criterion("ac8-the-arrangement-is-the-one-minted-at-run-time",
                          !minted.groups.empty() && !minted.placementOverrides.empty() &&
                              !minted.membershipOverrides.empty() &&
                              !minted.renderOverrides.empty(),
                          "groups=" + sizeText(minted.groups.size()) +
                              " pins=" + sizeText(minted.placementOverrides.size()));
    // The sweep that runs next reads files and not the bar, so the current state has to be on disk
    // and settled first.
    driving::saveConfigurationNow(bar);
    co_await settle(run);
}

// No identity reaches a written configuration, preset or retained version; the bar-state file
// holds them.
void checkIdentitySweep(const RunPointer& run) {
    std::vector<fs::path> files;
    // state.json is searched along with the rest although the tokens belong there: finding them in
    // it shows that the search can find them, which gives meaning to the zero expected elsewhere.
    for (const char* name :
         {"config.vorlanepreset", "whole.vorlanepreset", "no-chrome.vorlanepreset",
          "half.vorlanepreset", "different.vorlanepreset", "state.json"}) {
        files.push_back(run->file(name));
    }
    for (const auto& file : historyFolderContents(run->root)) {
        files.push_back(file);
    }
    const auto tally = tallyTokensByFile(files, run->tokens);
    const auto& hitsByFile = tally.found;
    std::size_t elsewhere = 0;
    std::vector<std::string> counts;
    for (const auto& [name, hits] : hitsByFile) {
        counts.push_back(name + "=" + sizeText(hits));
        // Every hit outside the state file counts against the run. With state.json=6 and
        // half.vorlanepreset=1, elsewhere is 1 and the criterion fails.
        if (name != "state.json") {
            elsewhere += hits;
        }
    }
    std::vector<std::string> unsearched;
    for (const auto& entry : tally.unsearched) {
        // An unsearched state file is left out of this list because the last criterion already
        // catches it: without hits there, inState is zero. Any other file that could not be
        // searched fails the first criterion, as its zero would be no evidence.
        if (entry != "unsearched:state.json") {
            unsearched.push_back(entry);
        }
    }
    run->report.fact("AC9 IDENTITY SWEEP over " + sizeText(files.size()) +
                     " written files, tokens=" + sizeText(run->tokens.size()) + ": " +
                     joinedTexts(counts, " ") +
                     (tally.unsearched.empty() ? "" : " " + joinedTexts(tally.unsearched, " ")));
    run->report.criterion(
        "ac9-no-identity-token-reaches-a-written-configuration-or-preset-file",
        !run->tokens.empty() && elsewhere == 0 && unsearched.empty(),
        "hits=" + sizeText(elsewhere) +
            (unsearched.empty() ? std::string() : " " + joinedTexts(unsearched, " ")));
    const auto inStateFile = hitsByFile.find("state.json");
    // A file without an entry in the tally counts as no hits, which fails the criterion below.
    const std::size_t inState = inStateFile != hitsByFile.end() ? inStateFile->second : 0;
    run->report.criterion("ac9-the-state-file-is-where-identity-lives", inState > 0,
                          "tokens in state.json=" + sizeText(inState));
}

// The launch load and a recovered restore apply the whole file without asking; the history's
// preview, revert and commit each apply their whole configuration.
platform::Task<void> checkRestoresAndHistory(RunPointer run) {
    BarController& bar = *run->bar;
    // Both loads here run without a deciding function, so nothing picks parts. The criterion
    // further down needs both to have applied and the modal verdict to pass.
    const bool launchRestore = driving::loadStoredConfigurationAsAtLaunch(bar);
    co_await settle(run);
    const auto recovered = driving::loadConfigurationBytes(
        bar, readOrEmpty(run->file("whole.vorlanepreset")), "recovered", false);
    co_await settle(run);
    // Takes the windows open now together with the ledger's growth since the start, so a modal
    // that has already closed again is still seen through the ledger.
    const auto restoresModal =
        modalVerdict(modalCensusNow(), run->ledgerAtStart, run->modalLedger());
    run->report.criterion(
        "ac10-the-launch-restore-and-a-recovered-restore-apply-with-no-selection-and-no-review",
        launchRestore && isImported(recovered) && restoresModal.passed,
        "restore=" + truthText(launchRestore) + " recovered=" + importResultText(recovered) + " " +
            restoresModal.detail);

    constexpr std::string_view verbs =
        "ac10-a-history-preview-a-commit-and-a-revert-each-apply-their-whole-entry";
    const auto ran = co_await runHistoryVerbs(run->bar, *run->probe.executor, partialImportPause);
    // Without a version that differs from the live configuration, applying one could not be seen,
    // so the verbs are reported as unmeasured and the check ends here.
    if (!ran.entryID) {
        run->report.unmeasured(verbs, "the history holds no readable version that differs from "
                                      "the live configuration");
        co_return;
    }
    run->report.fact("AC10 HISTORY VERBS: " + ran.detail());
    const auto verbsModal = modalVerdict(modalCensusNow(), run->ledgerAtStart, run->modalLedger());
    // All three verbs, preview, commit and revert, must have landed; two of them are not enough.
    run->report.criterion(verbs, ran.verbsLanded() == 3 && verbsModal.passed);
}

// Every carried value resolves to one part or one declared class; the General page's Presets
// section offers its eight rows in order.
void checkCoverageAndPresetRows(const RunPointer& run) {
    BarController& bar = *run->bar;
    // Without a live configuration the coverage block is passed over, and the preset rows below
    // are still checked.
    if (const auto live = inspection::liveConfiguration(bar)) {
        const auto coverage = SharedConfigPartCatalog::coverage(
            SharedConfigCarriedValues::carriedValuePaths(*live), run->parts);
        std::vector<std::string> neither;
        for (const auto& value : coverage) {
            if (!value.resolution.isResolved()) {
                neither.push_back(value.path);
            }
        }
        std::sort(neither.begin(), neither.end());
        run->report.fact(
            "AC12 COVERAGE: " + sizeText(coverage.size()) + " values, " + sizeText(neither.size()) +
            " resolving to neither a part nor a declared class: " + joinedTexts(neither));
        constexpr std::string_view covered =
            "ac12-every-value-resolves-to-one-part-or-one-declared-class";
        // Three endings: no value at all is unmeasured, no unresolved value passes, and unresolved
        // values are recorded as a shortfall with their count in place of a criterion.
        if (coverage.empty()) {
            run->report.unmeasured(covered, "the live configuration carries no value");
        } else if (neither.empty()) {
            run->report.criterion(covered, true);
        } else {
            shortfall(run, std::string(covered),
                      sizeText(neither.size()) +
                          " resolve to neither, which is #623 and not this row's to fix");
        }
    }
    // Built from empty inputs and not from the bar, so the rows are those the page offers by
    // itself, whatever the fixture holds.
    const auto page = GeneralSettingsPage::page({}, std::nullopt, {});
    std::vector<std::string> labels;
    for (const auto& section : page.sections) {
        // Reads the first section with this title and stops. If there is none, labels stays empty
        // and both ac14 criteria fail.
        if (section.title == "Presets") {
            for (const auto& row : section.rows) {
                labels.push_back(row.searchLabel());
            }
            break;
        }
    }
    run->report.fact("AC14 PRESETS ROWS " + sizeText(labels.size()) + ": " +
                     joinedTexts(labels, " | "));
    std::vector<std::string> inventory;
    for (const auto& destination : inspection::settingsDestinations(bar)) {
        std::size_t rows = 0;
        for (const auto& section : destination.sections) {
            rows += section.section.rows.size();
        }
        inventory.push_back(destination.title + "=" + sizeText(rows));
    }
    run->report.fact("AC14 SIDEBAR INVENTORY: " + joinedTexts(inventory, " "));
    run->report.criterion("ac14-generals-presets-section-offers-its-eight-shipped-rows",
                          labels.size() == 8, "rows=" + sizeText(labels.size()));
    // Looks for the expected wording inside the first and the last label. The emptiness test comes
    // first because front and back are undefined on an empty vector.
    run->report.criterion("ac14-in-the-same-order",
                          !labels.empty() &&
                              labels.front().find("Active preset") != std::string::npos &&
                              labels.back().find("Reset All Settings") != std::string::npos);
}

// The fixture bar over the stores as they are pointed now, its user defaults a suite of its own,
// and the parts a shared file is made of read from its own settings pages (not the user's bar's).
// Started; null when it cannot be built.
std::shared_ptr<BarController> startPartialImportBar(const RunPointer& run) {
    auto fixture = buildSharedConfigFixture(stageOverDefaultsSuite(run->scratch.defaults),
                                            "probe.space.partialimport");
    // Moved out before the bar is started, so the run has the ledger by the time its baseline is
    // read.
    run->modalLedger = std::move(fixture.modals);
    if (fixture.bar) {
        driving::startBar(*fixture.bar);
    }
    return fixture.bar;
}

void endUnmeasured(const RunPointer& run, std::string_view reason) {
    // There may be no bar yet, as this also ends a run whose fixture was never built. A bar that
    // exists is stopped before the scratch defaults are removed and the store overrides cleared,
    // so it does not go on running over stores that have been taken from under it.
    if (run->bar) {
        driving::stopBar(*run->bar);
    }
    removeScratchDefaults(run->scratch);
    clearProbeStoreOverrides();
    run->report.finishUnmeasured(partialImportTag, reason);
}

platform::Task<void> drivePartialImport(ProbeRun probe) {
    auto run = std::make_shared<PartialImportRun>(probe);
    run->scratch = openSharedConfigScratch("partialimport");
    // Ends before a bar exists, so there is nothing to stop here.
    if (run->scratch.folder.empty()) {
        co_return;
    }
    run->root = run->scratch.folder;
    // The optional is tested before it is dereferenced. A configuration without a chrome value
    // would leave the chrome checks nothing to move or hold.
    if (!run->scratch.developerConfiguration ||
        !holdsChromeValue(*run->scratch.developerConfiguration)) {
        endUnmeasured(run, "there is no configuration holding a chrome value to load from");
        co_return;
    }
    run->bar = startPartialImportBar(run);
    if (!run->bar || !inspection::liveConfiguration(*run->bar)) {
        endUnmeasured(run, "the fixture bar could not be built");
        co_return;
    }
    co_await settle(run);
    run->report.precondition("the-fixture-bar-started");
    // Taken after the start has settled, so a modal shown while the bar was starting belongs to
    // the baseline and not to the loads.
    run->ledgerAtStart = run->modalLedger();
    // Comes before the fixtures are written, so the identities are on the bar when each file is
    // saved. Minted afterwards, they could not appear in those files, and the sweep would pass
    // without testing anything.
    co_await mintArrangement(run);
    if (!co_await writeFixtures(run)) {
        endUnmeasured(run, "the configuration holds no chrome value to move");
        co_return;
    }
    co_await checkChromeHeld(run);
    co_await checkHalfFile(run);
    // False means that no part binds a moved setting, which ends the run as a failure and not as
    // unmeasured. The bar, the scratch defaults and the overrides are dealt with before the final
    // line is written.
    if (!co_await checkDeselection(run)) {
        driving::stopBar(*run->bar);
        removeScratchDefaults(run->scratch);
        clearProbeStoreOverrides();
        run->report.endWith("PROBE " + std::string(partialImportName) +
                                ": FAIL (no part binds a value the fixture moved)",
                            1);
        co_return;
    }
    co_await checkReviewedLoads(run);
    co_await checkArrangement(run);
    // Runs after checkArrangement, which ends with a save, and before the history verbs. It
    // searches the retained versions present at this point.
    checkIdentitySweep(run);
    co_await checkRestoresAndHistory(run);
    // Repeats the modal verdict over the whole run, which also covers the partial loads, whose own
    // criteria do not look at modals.
    const auto runModal = modalVerdict(modalCensusNow(), run->ledgerAtStart, run->modalLedger());
    run->report.criterion("ac10-this-whole-run-opened-no-modal", runModal.passed, runModal.detail);
    checkCoverageAndPresetRows(run);
    if (!run->report.shortfalls().empty()) {
        run->report.fact("PARTIAL-IMPORT SHORTFALLS: " +
                         joinedTexts(run->report.shortfalls(), " | "));
    }
    // Local copies for the cleanup function, which captures by value. It then holds the bar and
    // the scratch itself and does not depend on this coroutine's frame still being there when it
    // is called.
    const auto bar = run->bar;
    const auto scratch = run->scratch;
    run->report.finishStoppingController(partialImportTag, run->report.passed(),
                                         run->report.verdictDetail(), [bar, scratch] {
                                             driving::stopBar(*bar);
                                             removeScratchDefaults(scratch);
                                         });
}

} // namespace

void runPartialImportProbe(const ProbeRun& run) {
    // Detached, so this returns while the run goes on. The coroutine takes its ProbeRun by value
    // and does not rely on the caller's reference after that.
    platform::spawn(*run.executor, &drivePartialImport, run).detach();
}

} // namespace vorlane::probes
