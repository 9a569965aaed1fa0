// The no override check.
#include "Probes/SharedConfig/NoOverrideProbe.h"
#include "Probes/Kit/UserStoreFiles.h"

#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Engine/Configuration/PresetFileKind.h"
#include "Engine/Configuration/PresetPackage.h"
#include "Hosting/History/HistoryStore.h"
#include "Hosting/SharedConfiguration/SharedConfigPartCatalog.h"
#include "Hosting/SharedConfiguration/SharedConfigPartSelection.h"
#include "Hosting/SharedConfiguration/SharedConfigText.h"
#include "Hosting/Stores/BundledPalette.h"
#include "Hosting/Stores/StatusMenuNotice.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Storage/AtomicFile.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarLife.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/GroupDriving.h"
#include "Probes/Seam/SettingsWindowDriving.h"
#include "Probes/SharedConfig/SharedConfigFixture.h"
#include "Probes/SharedConfig/SharedConfigLoadText.h"
#include "Probes/SharedConfig/SharedConfigProbeKit.h"
#include "Probes/SharedConfig/SharedFileMeasures.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <system_error>

namespace vorlane::probes {

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr std::string_view noOverrideTag = "NO-OVERRIDE";
// The pause after each step that changes the bar or writes a file, giving the work time to land
// before anything is read back.
constexpr auto noOverrideWait = 900ms;
constexpr std::string_view chromeOwner = "app.vorlane.chrome";
constexpr std::string_view itemSizeKey = "icon-size";
constexpr std::string_view browserIdentity = "group:app:app.vorlane.fixture.browser";
constexpr std::string_view groupingSource = "app.vorlane.grouping";
// This order is also the order declaredOverrideLists reports in.
constexpr std::array<const char*, 3> overrideLists = {"overrides", "membershipOverrides",
                                                      "renderOverrides"};

// Gives a copy of the file's "config" object, or nothing when the bytes are not JSON, not an
// object, or hold no "config" object. A package is unpacked to its configuration entry first; if
// that throws, the packed bytes are parsed as they are and normally end up as nothing.
std::optional<nlohmann::json> configObjectOf(std::span<const std::uint8_t> bytes) {
    std::vector<std::uint8_t> object(bytes.begin(), bytes.end());
    if (sniffPresetFileKind(bytes) == PresetFileKind::package) {
        try {
            object = PresetPackage::configBytes(bytes);
        } catch (const std::exception&) {
            // Read as it stands.
        }
    }
    // The last argument turns exceptions off, so malformed text comes back as a discarded value,
    // tested next.
    auto parsed = nlohmann::json::parse(object.begin(), object.end(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        return std::nullopt;
    }
    const auto config = parsed.find("config");
    if (config == parsed.end() || !config->is_object()) {
        return std::nullopt;
    }
    return *config;
}

// Empty when the file cannot be read.
std::vector<std::uint8_t> bytesOrEmpty(const fs::path& path) {
    return readProbeFile(path).value_or(std::vector<std::uint8_t>{});
}

// A missing value reads as "nil", so comparing it with an expected size such as "37" simply fails
// and the detail shows why.
std::string liveItemSize(const BarController& bar) {
    return inspection::storedSetting(bar, std::string(chromeOwner), std::string(itemSizeKey))
        .value_or("nil");
}

// A bar without a live state reads as a default BarState, so callers can take list sizes and
// compare captures without testing for absence.
BarState capture(const BarController& bar) {
    return inspection::liveBarState(bar).value_or(BarState{});
}

// The tokens come from the groups and the three override lists of one captured state. They are
// what the file searches later look for, so they must be taken after the arrangement is complete.
std::vector<std::string> identityTokensOf(const BarState& state) {
    return identityTokens(state.groups, state.placementOverrides, state.membershipOverrides,
                          state.renderOverrides);
}

// Every regular file under the folder, in path order, with its bytes.
std::vector<SearchedFile> filesUnder(const fs::path& folder) {
    // The error code overloads keep a missing folder from throwing: the walk then yields no paths.
    // An error part way ends the walk with what was gathered so far.
    std::vector<fs::path> paths;
    std::error_code error;
    for (auto entry = fs::recursive_directory_iterator(folder, error);
         !error && entry != fs::recursive_directory_iterator(); entry.increment(error)) {
        if (entry->is_regular_file(error)) {
            paths.push_back(entry->path());
        }
    }
    std::ranges::sort(paths);
    std::vector<SearchedFile> files;
    for (const auto& path : paths) {
        // Names are relative to the folder, so a file in its top level is plain "state.json",
        // while one further down keeps its folder, as in "History/state.json". The split into
        // state and other files relies on this.
        files.push_back({fs::relative(path, folder, error).string(), bytesOrEmpty(path)});
    }
    return files;
}

// Runs the whole check in one sequence on a scratch store: build an arrangement, write every kind
// of configuration file, search them, then load a sender's file, load the launch's own
// configuration, and restore a version. The order carries meaning, since each stage compares the
// bar with a capture taken just before it. The run is taken by value because a coroutine outlives
// its caller, and a reference would dangle after the first pause.
platform::Task<void> driveNoOverride(ProbeRun probe) {
    ProbeReport report(probe.output);
    auto& executor = *probe.executor;
    // Taken before the stores are redirected to the scratch folder. These same bytes are loaded
    // into the bar much later, as the file from before the split.
    const auto fixtureBytes = configurationInForce();
    if (!fixtureBytes) {
        report.unmeasured("the-fixture-is-a-file-carrying-overrides",
                          "the launch holds no configuration to load as the fixture");
        report.finishUnmeasured(noOverrideTag, "the launch holds no configuration");
        co_return;
    }
    if (!holdsChromeValue(*fixtureBytes)) {
        report.unmeasured("the-fixture-is-a-file-carrying-overrides",
                          "the launch's configuration holds no chrome value");
        report.finishUnmeasured(noOverrideTag, "the launch's configuration holds no chrome value");
        co_return;
    }
    report.fact("FIXTURE: " + configurationInForceLocation().string());
    const fs::path folder = isolateNamedProbeStores("nooverride");
    if (folder.empty()) {
        report.finishUnmeasured(noOverrideTag, "no scratch store could be made");
        co_return;
    }
    // The count sums the entries of all three lists, so the fixture must carry exactly ten between
    // them. A miss is recorded but does not end the run.
    report.criterion("the-fixture-is-a-file-carrying-overrides",
                     overrideEntryCount(*fixtureBytes) == 10,
                     "entries=" + std::to_string(overrideEntryCount(*fixtureBytes)));

    // A pin, a membership edit and a look of one item, as an earlier run's stored arrangement
    // holds them.
    const ItemIdentity browser{std::string(browserIdentity)};
    MembershipOverride membership;
    membership.added = {browser};
    RenderOverride look;
    look.label = "Probe";
    auto stage = ProbeBarStage::program();
    stage.arrangement.place(ItemPlacement::pinned(1), groupingSource, browser)
        .membership(membership, groupingSource)
        .look(look, groupingSource, browser);
    auto fixture = buildSharedConfigFixture(stage, "probe.space.nooverride");
    if (!fixture.bar) {
        // The stores are redirected by now, so this exit has to clear the redirection itself,
        // which the exits above do not need to do.
        clearProbeStoreOverrides();
        report.finishUnmeasured(noOverrideTag, "the probe's bar could not be built");
        co_return;
    }
    const auto bar = fixture.bar;
    driving::startBar(*bar);
    co_await probePause(executor, noOverrideWait);
    const auto launchModals = modalVerdict(modalCensusNow(), {}, fixture.modals());
    // An absence of modals alone would also hold for a bar that never came up, so the panel must
    // be showing too.
    report.criterion("ac10-the-launch-path-opened-no-modal",
                     launchModals.passed && inspection::panelShown(*bar), launchModals.detail);
    // Sets the chrome item size on the live bar. The later steps tell versions and files apart by
    // this one value: 31 for the kept version, 37 for the sender's file, 42 in between.
    const auto write = [&](const std::string& size) {
        driving::writeSetting(*bar, std::string(chromeOwner), std::string(itemSizeKey), size);
    };
    // The version kept with the item size 31 is the newest whose id appears from here to the
    // end of the first mint, whatever the launch kept before (the write may keep it already,
    // and the mint then keeps none of its own).
    const auto beforeMint = HistoryStore().loadIndex();
    write("31");
    co_await probePause(executor, noOverrideWait);
    (void)driving::keepVersionNow(*bar);
    co_await probePause(executor, noOverrideWait);
    // Compares ids before and after, so versions the launch kept earlier cannot be mistaken for
    // the one holding size 31.
    const auto minted = compareVersionIds(beforeMint.entries, HistoryStore().loadIndex().entries);
    std::optional<HistoryEntry> kept;
    if (!minted.added.empty()) {
        // Only the id is filled in, since the restore and its detail use nothing else.
        kept = HistoryEntry{};
        kept->id = minted.added.back();
    }
    // Made after the version with size 31 was kept. The restore at the end can then show that a
    // group younger than the version survives it.
    driving::makeUserGroup(*bar, {ItemIdentity{"window:probe-a"}, ItemIdentity{"window:probe-b"}});
    write("42");
    co_await probePause(executor, noOverrideWait);
    // Saved and kept while the pin, membership edit, look and group are all in place, so the files
    // checked below were written when there was an arrangement that could have leaked into them.
    driving::saveConfigurationNow(*bar);
    (void)driving::keepVersionNow(*bar);
    co_await probePause(executor, noOverrideWait);

    const auto arranged = capture(*bar);
    const std::string counts =
        "groups=" + std::to_string(arranged.groups.size()) +
        " pins=" + std::to_string(arranged.placementOverrides.size()) +
        " memberships=" + std::to_string(arranged.membershipOverrides.size()) +
        " looks=" + std::to_string(arranged.renderOverrides.size());
    // Exactly one of each is wanted: the pin, membership edit and look come from the stage, the
    // group from the step above. Without them the later searches would have nothing to find.
    report.criterion("the-bar-carries-a-pin-a-membership-edit-a-look-override-and-a-group",
                     arranged.groups.size() == 1 && arranged.placementOverrides.size() == 1 &&
                         arranged.membershipOverrides.size() == 1 &&
                         arranged.renderOverrides.size() == 1,
                     counts);
    // Builds the selection anew on each call from the bar's current settings destinations, so each
    // save covers the parts present at that moment.
    const auto everything = [&] {
        return SharedConfigPartSelection::everything(
            SharedConfigPartCatalog::parts(inspection::settingsDestinations(*bar)));
    };
    (void)driving::saveConfigurationFile(*bar, folder / "named.vorlanepreset", everything(),
                                         SharedConfigText::ownWords());
    (void)driving::saveConfigurationFile(*bar, folder / "exported.vorlanepreset", everything(),
                                         SharedConfigText::ownWords());
    co_await probePause(executor, noOverrideWait);

    std::vector<std::pair<std::string, fs::path>> checked = {
        {"ac1-the-configuration-the-app-writes-for-itself", folder / "config.vorlanepreset"},
        {"ac2-a-configuration-the-bar-user-names", folder / "named.vorlanepreset"},
        {"ac3-a-configuration-the-bar-user-exports", folder / "exported.vorlanepreset"}};
    // Snapshots are picked by content rather than by name, and each gets its own pair of criteria
    // named after its file.
    const auto snapshots = configurationShapedFiles(folder / "History");
    for (const auto& snapshot : snapshots) {
        checked.emplace_back("ac4-a-retained-history-snapshot-" + snapshot.filename().string(),
                             snapshot);
    }
    // An unreadable file gives empty bytes, which declare no list and would pass the first
    // criterion. The second one catches that, since empty bytes do not import and so carry no
    // behaviour.
    for (const auto& [prefix, path] : checked) {
        const auto bytes = bytesOrEmpty(path);
        const auto declared = declaredOverrideLists(bytes);
        report.criterion(prefix + "-declares-no-override-list", declared.empty(),
                         "declared=" + quotedTexts(declared));
        report.criterion(prefix + "-still-carries-its-behaviour", carriesBehaviour(bytes));
    }
    // With no snapshots the loop above would have checked none and still reported no failure, so
    // their existence is a criterion of its own.
    report.criterion("ac4-a-retained-history-snapshot-exists-to-check", !snapshots.empty(),
                     "snapshots=" + std::to_string(snapshots.size()));
    // A search for no tokens finds nothing in any file. This makes sure the searches below have
    // something real to look for.
    const auto tokens = identityTokensOf(arranged);
    report.criterion("ac5-the-live-state-actually-holds-identity-to-look-for", tokens.size() > 2,
                     "tokens=" + std::to_string(tokens.size()));
    std::vector<SearchedFile> others;
    std::vector<SearchedFile> state;
    for (auto& file : filesUnder(folder)) {
        (file.name == "state.json" ? state : others).push_back(std::move(file));
    }
    // The counterpart of the next search: finding the tokens in the state file shows that the
    // search can find them at all, which gives a clean result elsewhere its meaning.
    const auto inState = searchFilesForTokens(state, tokens);
    report.criterion("ac5-identity-reaches-the-state-file", !inState.hits.empty());
    const auto elsewhere = searchFilesForTokens(others, tokens);
    // Files that could not be searched are listed as offenders beside the real hits, so the detail
    // names both kinds.
    report.criterion(
        "ac5-no-configuration-shaped-file-carries-a-token-the-state-holds", elsewhere.clean(),
        "walked=" + std::to_string(others.size() + state.size()) + " offenders=" + quotedTexts([&] {
            auto all = elsewhere.hits;
            all.insert(all.end(), elsewhere.unsearched.begin(), elsewhere.unsearched.end());
            return all;
        }()));
    // The sender's file is written with 37 and the bar then moved to 42. Were the bar left at 37,
    // the load could do nothing and still seem to have taken effect.
    write("37");
    co_await probePause(executor, noOverrideWait);

    // The sender's file and the recipient's load.
    const fs::path senderPath = folder / "sender.vorlanepreset";
    (void)driving::saveConfigurationFile(*bar, senderPath, everything(),
                                         SharedConfigText::ownWords());
    write("42");
    co_await probePause(executor, noOverrideWait);
    // Read once and used for both the search and the load, so what is checked is exactly what the
    // recipient gets.
    const auto sender = bytesOrEmpty(senderPath);
    const auto senderSearch = searchFilesForTokens({{"sender.vorlanepreset", sender}}, tokens);
    // An empty file would name no items either, hence the second condition.
    report.criterion("ac8-the-senders-file-names-none-of-the-senders-items",
                     senderSearch.clean() && !sender.empty(), senderSearch.detail());
    // Taken after the write of 42 has settled and right before the load, so any difference in the
    // later capture comes from the load.
    const auto a1 = capture(*bar);
    const auto r1 = driving::loadConfigurationBytes(*bar, sender, "sender", true);
    co_await probePause(executor, noOverrideWait);
    report.criterion("ac6-the-recipient-applied-the-file-without-refusal",
                     std::holds_alternative<PresetImported>(r1), loadResultText(r1));
    report.criterion("ac6-every-behaviour-choice-the-file-carries-took-effect",
                     liveItemSize(*bar) == "37", "look=" + liveItemSize(*bar));
    report.criterion("ac6-every-group-pin-membership-edit-and-look-edit-is-unchanged-in-order",
                     capture(*bar) == a1);
    // The one group is the one made earlier on this bar. A second would have come with the file,
    // and none would mean the load removed it.
    report.criterion("ac8-the-recipients-bar-draws-with-its-own-items-alone",
                     inspection::userGroupRecords(*bar).size() == 1 &&
                         inspection::panelShown(*bar));

    // The configuration from before the split.
    const auto a2 = capture(*bar);
    // This file does declare override entries, unlike those the bar writes. The load must succeed
    // and take the settings, yet leave the bar's own pins, memberships and looks alone, which the
    // capture in a2 is compared for.
    const auto r2 = driving::loadConfigurationBytes(*bar, *fixtureBytes, "pre-split", true);
    co_await probePause(executor, noOverrideWait);
    report.criterion("ac7-the-load-succeeded-and-was-never-refused",
                     std::holds_alternative<PresetImported>(r2), loadResultText(r2));
    // Imports the same bytes a second time, apart from the bar, to learn which values the load
    // should have produced. If that import throws, both stay empty.
    std::optional<SettingsBag> bag;
    std::optional<double> fileSize;
    try {
        const auto imported = PresetEnvelopeIO::importPreset(*fixtureBytes, BundledPalette{});
        bag = imported.snapshot.chromeStrategy.settings;
        fileSize = imported.snapshot.chrome.itemSize;
    } catch (const std::exception&) {
        bag.reset();
    }
    const auto live =
        inspection::storedSetting(*bar, std::string(chromeOwner), std::string(itemSizeKey));
    // The bar stores the size as whole-number text, so the file's number is cut towards zero
    // before comparing: 44.0 and 44.7 both become "44".
    const std::string whole =
        fileSize ? std::to_string(static_cast<std::int64_t>(std::trunc(*fileSize))) : "nil";
    // A file with a size must match the stored text; a file without one must leave no stored size
    // behind.
    report.criterion("ac7-the-item-size-the-file-carries-took-effect",
                     fileSize ? (live && *live == whole) : !live,
                     "look=" + live.value_or("nil") + " file=" + whole);
    std::vector<std::string> keys;
    // Starts false when the import gave no settings, so a file that could not be read does not
    // pass for having nothing to compare.
    bool choicesTook = bag.has_value();
    if (bag) {
        for (const auto& [key, value] : bag->values) {
            keys.push_back(key);
            // Only values of the text kind are compared with the store. Values of other kinds
            // still appear among the keys in the detail but do not affect the outcome.
            if (const auto text = value.asText();
                text && value.kind() == SettingsValue::Kind::text) {
                choicesTook = choicesTook && inspection::storedSetting(
                                                 *bar, std::string(chromeOwner), key) == *text;
            }
        }
    }
    std::ranges::sort(keys);
    report.criterion("ac7-every-other-behaviour-choice-the-file-carries-took-effect", choicesTook,
                     "keys=" + (bag ? joinedTexts(keys, ",") : std::string("none")));
    report.criterion("ac7-the-arrangement-is-exactly-what-it-was-before-the-load",
                     capture(*bar) == a2);
    // Read directly rather than through bytesOrEmpty, so a file that cannot be read stays distinct
    // from one that declares no list and the detail can say which it was.
    const auto written = platform::readFile(folder / "config.vorlanepreset");
    const auto writtenLists =
        written ? declaredOverrideLists(*written) : std::vector<std::string>{};
    // Bytes that do not parse declare no list either, so a readable "config" object is required as
    // well. The has_value test comes first because the next one dereferences the bytes.
    report.criterion("ac7-the-configuration-written-back-declares-no-override-list",
                     written.has_value() && configObjectOf(*written) && writtenLists.empty(),
                     "declared=" + quotedTexts(writtenLists) +
                         (written ? "" : " (the written configuration could not be read)"));

    // The restore.
    const auto a3 = capture(*bar);
    // Without a kept version nothing is committed and restored is false. The steps after it still
    // run, and the detail then reports how the version ids compared.
    const bool restored = kept && driving::barHistoryListReach(*bar).commit(kept->id);
    co_await probePause(executor, noOverrideWait);
    report.criterion("ac9-the-retained-version-restored", restored,
                     kept ? "version=" + kept->id
                          : "no version was kept with the item size 31: " + minted.detail());
    // 31 was last written before the version was kept, and the writes and loads since moved the
    // size on, so reading it here points to the restore.
    report.criterion("ac9-the-behaviour-choices-of-that-version-took-effect",
                     liveItemSize(*bar) == "31", "look=" + liveItemSize(*bar));
    // The version predates the group, so a restore that brought back the arrangement too would
    // lose it and differ from a3.
    report.criterion("ac9-the-arrangement-the-bar-user-built-since-is-unchanged",
                     capture(*bar) == a3);
    const auto modals = modalVerdict(modalCensusNow(), {}, fixture.modals());
    report.criterion("ac10-no-modal-blocked-the-launch-or-any-load", modals.passed, modals.detail);
    const auto launch = inspection::launchLoad(*bar);
    // True when the launch dropped nothing, as there is then nothing to say. With drop warnings,
    // at least one notice text must come out of them.
    bool said = true;
    if (launch && !launch->dropWarnings.empty()) {
        StatusMenuNoticeFacts facts;
        facts.dropWarnings = launch->dropWarnings;
        facts.reportDroppedSettingEnabled = true;
        said = !StatusMenuNoticeText::notices(facts).empty();
    }
    report.criterion("ac10-the-app-said-what-it-had-to-say-through-the-status-menu-channel", said);
    // The bar is still running here, so the finish is given a stopper for it.
    report.finishStoppingController(noOverrideTag, report.passed(), report.verdictDetail(),
                                    probeBarStopper(bar));
}

} // namespace

std::vector<std::string> declaredOverrideLists(std::span<const std::uint8_t> bytes) {
    std::vector<std::string> declared;
    if (const auto config = configObjectOf(bytes)) {
        for (const char* list : overrideLists) {
            if (config->contains(list)) {
                declared.emplace_back(list);
            }
        }
    }
    return declared;
}

// Lists that are not arrays add nothing. With 4 entries in "overrides", 3 in "membershipOverrides"
// and an object under "renderOverrides", the count is 7.
std::size_t overrideEntryCount(std::span<const std::uint8_t> bytes) {
    std::size_t count = 0;
    if (const auto config = configObjectOf(bytes)) {
        for (const char* list : overrideLists) {
            if (const auto found = config->find(list);
                found != config->end() && found->is_array()) {
                count += found->size();
            }
        }
    }
    return count;
}

// An import that throws counts as carrying no behaviour, so empty, damaged or refused bytes all
// give false rather than an exception.
bool carriesBehaviour(std::span<const std::uint8_t> bytes) {
    try {
        const auto imported = PresetEnvelopeIO::importPreset(bytes, BundledPalette{});
        const auto& snapshot = imported.snapshot;
        return !snapshot.layoutManager.id.empty() && !snapshot.chromeStrategy.id.empty() &&
               !snapshot.sources.empty() && snapshot.chrome.itemSize > 0;
    } catch (const std::exception&) {
        return false;
    }
}

// Walks subfolders too, and a missing folder gives an empty list. Packages are unpacked as in
// configObjectOf, but here "config" may be of any type: a file with a "config" that is not an
// object is still listed, and its own criteria then judge it.
std::vector<fs::path> configurationShapedFiles(const fs::path& folder) {
    std::vector<fs::path> shaped;
    std::error_code error;
    for (auto entry = fs::recursive_directory_iterator(folder, error);
         !error && entry != fs::recursive_directory_iterator(); entry.increment(error)) {
        if (!entry->is_regular_file(error)) {
            continue;
        }
        const auto bytes = bytesOrEmpty(entry->path());
        std::vector<std::uint8_t> object(bytes.begin(), bytes.end());
        if (sniffPresetFileKind(bytes) == PresetFileKind::package) {
            try {
                object = PresetPackage::configBytes(bytes);
            } catch (const std::exception&) {
                // Read as it stands.
            }
        }
        const auto parsed = nlohmann::json::parse(object.begin(), object.end(), nullptr, false);
        if (!parsed.is_discarded() && parsed.is_object() && parsed.contains("config")) {
            shaped.push_back(entry->path());
        }
    }
    // Directory iteration has no set order, so sorting keeps the criteria made from these files in
    // the same order between runs.
    std::ranges::sort(shaped);
    return shaped;
}

// Returns while the check is still running. The task is detached, so its outcome is known only
// through the report it writes.
void runNoOverrideProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &driveNoOverride, probe).detach();
}

} // namespace vorlane::probes
