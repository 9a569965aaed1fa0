// The storage split probe.
#include "Probes/SharedConfig/StorageSplitProbe.h"

#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Engine/Configuration/PresetFileKind.h"
#include "Engine/Configuration/PresetPackage.h"
#include "Engine/Configuration/PresetRefusal.h"
#include "Hosting/History/HistoryEntry.h"
#include "Hosting/Settings/BarRestorePoint.h"
#include "Hosting/Stores/BarState.h"
#include "Hosting/Stores/BarStateStore.h"
#include "Hosting/Stores/BundledPalette.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Platform/Json/JsonReader.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/UI/WindowSystemPointer.h"
#include "Probes/Kit/ProbeBytes.h"
#include "Probes/Kit/ProbeFixtureFiles.h"
#include "Probes/Kit/ProbeIdentityTokens.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/GroupDriving.h"
#include "Probes/SharedConfig/SharedFileMeasures.h"
#include "Probes/Stores/ConfigRecoveryProbe.h"
#include "Probes/Stores/StoreProbeBar.h"
#include "Strategies/Chrome/BundledChromeStrategyExtension.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <exception>
#include <system_error>

namespace vorlane::probes {

namespace {

namespace fs = std::filesystem;

// Drives one bar through three launches over a scratch store and judges, between them, what
// reached which file and what came back. driveStorageSplit is the whole sequence, and a single
// SplitRun carries the paths, the current bar and the notes from step to step. The order is part
// of the check: the first launch has only a seeded configuration, plant then fills the
// arrangement, and the counts afterPlanting returns are the baseline for both launchTwo and
// resets. The damaged-state launch comes last because it overwrites the state file. Readings go
// through controllerOf, so a launch without a bar shows up in the criteria and the run goes on.
constexpr std::string_view tag = "STORAGE-SPLIT";
constexpr std::string_view barName = "storagesplit";
// The bar's launch work, saves and refreshes run during each pause.
constexpr auto splitSettle = std::chrono::milliseconds(900);
constexpr std::string_view chromeExtension = "app.vorlane.chrome";
constexpr std::string_view plantedIdentity = "group:app:app.vorlane.fixture.browser";
constexpr std::string_view memberA = "window:probe-a";
constexpr std::string_view memberB = "window:probe-b";
// makeUserGroup is handed members and no name, so this is the name the bar is expected to give the
// group itself; launchTwo compares it exactly.
constexpr std::string_view newGroupName = "New Group";
constexpr std::string_view damagedText = "{ this build cannot read this }";
constexpr std::string_view historyIndexName = "history-index.json";
constexpr std::string_view noPreSplitMemberReason =
    "the seed carries no member an older build wrote";
constexpr std::string_view unreadableSeedLine =
    "the developer's config.vorlanepreset could not be read as the fixture source";

// Lives in the frame of driveStorageSplit for the whole run. The helpers borrow it by reference,
// which holds because each of their coroutines is awaited there or in another helper awaited
// there.
struct SplitRun {
    ProbeRun probe;
    // Borrowed from the same frame and dereferenced without a check, so it has to be set before
    // the first helper that writes a criterion.
    ProbeReport* report = nullptr;
    fs::path root;
    fs::path config;
    fs::path state;
    std::optional<StoreProbeBar> bar;
    // The launches that gave no bar, and the moments a modal window stood.
    std::vector<std::string> launchesWithoutBar;
    std::vector<std::string> modalAt;
    // Counts attempts, those that gave no bar included, so that "launch 2" names the second try
    // whatever became of the first.
    int launches = 0;
};

// Null after a failed launch or a stop. The pointer is not owned and must be fetched again after
// nextBar or stopBar, which both let go of the bar it came from.
BarController* controllerOf(const SplitRun& run) {
    return run.bar ? run.bar->controller.get() : nullptr;
}

platform::Task<void> pauseSplit(const SplitRun& run) {
    co_await probePause(*run.probe.executor, splitSettle);
}

// A sample of this one moment: a modal that came and went between two calls leaves no entry.
void noteModal(SplitRun& run, std::string_view moment) {
    if (platform::hasModalWindow()) {
        run.modalAt.emplace_back(moment);
    }
}

// The next launch over the scratch store, the previous bar stopped first.
platform::Task<void> nextBar(SplitRun& run) {
    // The root is set by hand for the case with no bar to copy from, which is the first launch and
    // the one after stopBar; otherwise the copy below replaces the whole value.
    StoreProbeBar previous;
    previous.root = run.root;
    if (run.bar) {
        stopStoreProbeBar(*run.bar);
        // Copied before the reset, which destroys the value held in the optional.
        previous = *run.bar;
        run.bar.reset();
    }
    run.bar = restartStoreProbeBar(run.probe, barName, previous);
    ++run.launches;
    const std::string launch = "launch " + std::to_string(run.launches);
    if (!run.bar) {
        run.launchesWithoutBar.push_back(launch);
    }
    // The pause and the modal sample also run when no bar came up, so a modal standing after a
    // failed launch is recorded too.
    co_await pauseSplit(run);
    noteModal(run, launch);
}

// Does nothing when no bar is held, so it may be called twice. It leaves the optional empty, and
// the next nextBar then has nothing to stop.
void stopBar(SplitRun& run) {
    if (run.bar) {
        stopStoreProbeBar(*run.bar);
        run.bar.reset();
    }
}

bool draws(const SplitRun& run) {
    const auto* bar = controllerOf(run);
    return bar && inspection::panelShown(*bar);
}

// With no bar, or no state to read from it, this is a default BarState. A caller that must tell a
// missing bar from an empty one needs draws as well.
BarState liveState(const SplitRun& run) {
    const auto* bar = controllerOf(run);
    return (bar ? inspection::liveBarState(*bar) : std::nullopt).value_or(BarState{});
}

ArrangementCounts countsOf(const SplitRun& run) {
    const BarState state = liveState(run);
    // Filled by position as groups, pins, memberships and looks. All four are plain sizes, so a
    // swapped pair would still compile and would be reported under the wrong name.
    return {state.groups.size(), state.placementOverrides.size(), state.membershipOverrides.size(),
            state.renderOverrides.size()};
}

bool allZero(const ArrangementCounts& counts) {
    return counts == ArrangementCounts{};
}

// The one look setting the probe follows. Its stored text shows in resets whether a reset touched
// the look.
std::optional<std::string> iconSize(const SplitRun& run) {
    const auto* bar = controllerOf(run);
    return bar ? inspection::storedSetting(
                     *bar, std::string(chromeExtension),
                     std::string(BundledChromeStrategyExtension::iconSizeConfigKey))
               : std::nullopt;
}

// Has two uses: in resets it sets a look value that one reset must keep and the other must clear,
// and in damagedState it gives the bar a change to save.
void writeIconSize(const SplitRun& run, std::string_view value) {
    if (auto* bar = controllerOf(run)) {
        driving::writeSetting(*bar, std::string(chromeExtension),
                              std::string(BundledChromeStrategyExtension::iconSizeConfigKey),
                              std::string(value));
    }
}

void persist(const SplitRun& run) {
    if (auto* bar = controllerOf(run)) {
        driving::saveConfigurationNow(*bar);
    }
}

// Keeps a setting that is not stored distinguishable in the report from one stored as empty text.
std::string shownValue(const std::optional<std::string>& value) {
    return value.value_or("nil");
}

// A read that yields nothing and one that throws both end in the fallback, so the caller cannot
// tell them apart.
std::vector<std::uint8_t> bytesOr(const fs::path& file, std::vector<std::uint8_t> fallback) {
    try {
        if (auto bytes = platform::readFile(file)) {
            return std::move(*bytes);
        }
    } catch (const std::exception&) {
    }
    return fallback;
}

// Unlike bytesOr it keeps a failed read apart from an empty file: the first is nullopt, the second
// an empty vector.
std::optional<std::vector<std::uint8_t>> bytesAt(const fs::path& file) {
    try {
        return platform::readFile(file);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Whether the bytes say how the bar behaves: a layout manager, a chrome strategy, a source and
// an item size; the measured values otherwise.
std::optional<std::string> behaviourMissing(const std::vector<std::uint8_t>& bytes) {
    // Handlers are tried in order, so the refusal stands before the general one and is reported as
    // "refused" and not as "unreadable".
    try {
        const auto imported = PresetEnvelopeIO::importPreset(bytes, BundledPalette{});
        const auto& config = imported.snapshot;
        // All four must hold at once. An item size of 0 counts as missing, just as an empty id
        // does.
        if (!config.layoutManager.id.empty() && !config.chromeStrategy.id.empty() &&
            !config.sources.empty() && config.chrome.itemSize > 0) {
            // Nothing returned is the good outcome here, which is why the caller's criterion tests
            // for the absence of a value.
            return std::nullopt;
        }
        return "layout=\"" + config.layoutManager.id + "\" chrome=\"" + config.chromeStrategy.id +
               "\" sources=" + std::to_string(config.sources.size()) +
               " itemSize=" + std::to_string(config.chrome.itemSize);
    } catch (const PresetRefusal& refusal) {
        return std::string("refused: ") + refusal.what();
    } catch (const std::exception& error) {
        return std::string("unreadable: ") + error.what();
    }
}

// The retained versions the History folder holds: its files other than the index.
std::vector<std::string> retainedVersionFiles(const fs::path& history) {
    std::vector<std::string> names;
    std::error_code error;
    // The error-code forms keep the walk from throwing: a missing History folder gives an empty
    // list, and a failure midway ends the walk with the names found so far.
    for (fs::recursive_directory_iterator entry(history, error), end; !error && entry != end;
         entry.increment(error)) {
        // A separate error value, because the loop condition reads the other one; an entry whose
        // type cannot be read is skipped without ending the walk.
        std::error_code kind;
        if (entry->is_regular_file(kind) && entry->path().filename() != historyIndexName) {
            names.push_back(entry->path().filename().string());
        }
    }
    return names;
}

// Decodes into a state that is thrown away. Only whether the reader or fromJson throws matters, so
// bytes that are valid JSON but that fromJson rejects are false as well.
bool decodesAsBarState(const std::vector<std::uint8_t>& bytes) {
    try {
        BarState state;
        platform::JsonReader::read(
            bytes, [&state](const platform::JsonReader& reader) { fromJson(reader, state); });
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void launchOne(SplitRun& run, std::size_t entryCount) {
    auto& report = *run.report;
    // The count comes from the seed's bytes, not from the bar. A seed with 3 entries passes with
    // "entries=3"; with 0 the criterion is left unmeasured, since the launch then had no old
    // entries to drop.
    if (entryCount >= 1) {
        report.criterion("ac5-the-pre-split-configuration-carried-identity", true,
                         "entries=" + std::to_string(entryCount));
    } else {
        report.unmeasuredWithReason("ac5-the-pre-split-configuration-carried-identity",
                                    noPreSplitMemberReason);
    }
    report.criterion("ac5-the-bar-draws", draws(run));
    const auto counts = countsOf(run);
    report.criterion("ac5-no-group-and-no-override-survives-the-split", allZero(counts),
                     describeArrangementCounts(counts));
    const auto* bar = controllerOf(run);
    const auto load = bar ? inspection::launchLoad(*bar) : std::nullopt;
    // Needs a launch load to exist and to hold no warnings; a load that cannot be read fails with
    // its own text. Up to this launch the probe itself has written only the configuration file.
    report.criterion("ac6-an-absent-state-store-writes-no-notice",
                     load && load->dropWarnings.empty(),
                     load ? (load->dropWarnings.empty()
                                 ? std::string()
                                 : "warnings=" + std::to_string(load->dropWarnings.size()))
                          : std::string("no launch load to read"));
}

// Plants the arrangement and saves it with one retained version; the group's token.
platform::Task<std::string> plant(SplitRun& run) {
    // Stays empty when there is no bar or no group was made. launchTwo refuses an empty token, so
    // that case cannot pass by two empty texts matching.
    std::string groupToken;
    if (auto* bar = controllerOf(run)) {
        driving::makeUserGroup(
            *bar, {ItemIdentity{std::string(memberA)}, ItemIdentity{std::string(memberB)}});
        const auto groups = inspection::userGroupRecords(*bar);
        if (!groups.empty()) {
            groupToken = groups.front().identityToken;
        }
        // Together with the group made above, this has to leave exactly one group, one pin, one
        // membership edit and one look override, the 1, 1, 1, 1 that afterPlanting expects.
        plantIdentityTokens(std::string(plantedIdentity), *bar);
        // Saved before the version is kept, and both after planting, so that the files
        // afterPlanting sweeps were written with identities present in the live bar.
        driving::saveConfigurationNow(*bar);
        (void)driving::keepVersionNow(*bar);
    }
    co_await pauseSplit(run);
    co_return groupToken;
}

// Has to run while the planting bar is still up, since the counts are read from the live state.
// They are returned as the baseline for the later comparisons.
ArrangementCounts afterPlanting(SplitRun& run) {
    auto& report = *run.report;
    const auto counts = countsOf(run);
    report.criterion("ac1-a-manual-group-a-pin-a-membership-edit-and-a-look-override-exist",
                     counts == ArrangementCounts{1, 1, 1, 1}, describeArrangementCounts(counts));

    const BarState state = liveState(run);
    // The last argument leaves the group's members out of the search, so what is looked for is the
    // group's token and the identities of the pin, the membership edit and the look edit.
    const auto tokens = identityTokens(state.groups, state.placementOverrides,
                                       state.membershipOverrides, state.renderOverrides, false);
    // The walk reports the state file separately from the others, so one pass answers both that
    // identity reached it and that it reached nothing else.
    const auto walk = walkScratchStore(run.root, run.state, tokens);
    report.criterion("ac4-identity-reaches-the-state-file", walk.stateCarries,
                     walk.stateCarries ? std::string("state.json carries the tokens it owns")
                                       : "state.json carries none of " +
                                             std::to_string(tokens.size()) + " tokens");
    report.criterion("ac4-no-other-file-the-app-writes-carries-identity", walk.offenders.empty(),
                     "walked=" + std::to_string(walk.walked.size()) +
                         " offenders=" + quotedTexts(walk.offenders));
    const auto versions = retainedVersionFiles(run.root / "History");
    // Guards the sweep against passing on too few files. The configuration and the state file
    // alone make 2 and fail; with one retained version the walk reads 3, and that version must
    // also be found under History.
    report.criterion("ac4-a-retained-history-snapshot-was-minted-and-swept",
                     !versions.empty() && walk.walked.size() > 2,
                     "files=" + quotedTexts(walk.walked) + " versions=" + quotedTexts(versions));

    // An unreadable file becomes empty bytes here, and those count 0 entries. The behaviour
    // criterion below imports the same bytes and needs real content from them, so the two have to
    // be read together.
    const auto config = bytesOr(run.config, {});
    const auto entries = identityBearingEntryCount(config);
    report.criterion("ac2-the-configuration-names-no-application-group-or-window", entries == 0,
                     entries == 0 ? std::string() : "entries=" + std::to_string(entries));
    const auto missing = behaviourMissing(config);
    report.criterion("ac2-the-configuration-still-carries-its-behaviour", !missing,
                     missing.value_or("chrome and the strategy selections survive"));
    return counts;
}

void launchTwo(const SplitRun& run, const std::string& groupToken,
               const ArrangementCounts& planted) {
    auto& report = *run.report;
    const auto* bar = controllerOf(run);
    const auto groups = bar ? inspection::userGroupRecords(*bar) : std::vector<UserGroupRecord>{};
    const std::vector<ItemIdentity> members{ItemIdentity{std::string(memberA)},
                                            ItemIdentity{std::string(memberB)}};
    // Only the first group is compared. The members are compared as vectors, so their order has to
    // come back too: probe-a, then probe-b.
    report.criterion(
        "ac3-every-manual-group-its-name-and-its-members-come-back",
        !groups.empty() && !groupToken.empty() && groups.front().identityToken == groupToken &&
            groups.front().name == newGroupName && groups.front().memberIdentities == members,
        groups.empty() ? std::string("absent") : groupDescription(groups.front()));
    // Compares how many of each kind came back, not their contents; the group is the one record
    // checked in detail, above.
    const auto counts = countsOf(run);
    report.criterion("ac3-every-pin-membership-edit-and-look-override-comes-back",
                     counts == planted,
                     "before=" + describeArrangementCounts(planted) +
                         " after=" + describeArrangementCounts(counts));
}

platform::Task<void> resets(SplitRun& run, const ArrangementCounts& planted) {
    auto& report = *run.report;
    // A known value is stored before the first reset, so that there is a look setting for that
    // reset to leave alone.
    writeIconSize(run, "44");
    co_await pauseSplit(run);
    const auto lookBefore = iconSize(run);
    if (auto* bar = controllerOf(run)) {
        // The narrower reset has to come first: after the one for all settings there would be no
        // look override left to show that this one spares them.
        driving::resetConfiguration(*bar, BarResetScope::arrangement);
    }
    co_await pauseSplit(run);
    auto counts = countsOf(run);
    // The looks are left out on purpose, as they must survive this reset; the next criterion holds
    // them to the planted number.
    report.criterion("ac8-reset-arrangement-clears-the-arrangement-and-the-roster",
                     counts.groups == 0 && counts.pins == 0 && counts.memberships == 0,
                     describeArrangementCounts(counts));
    const auto lookAfter = iconSize(run);
    report.criterion(
        "ac8-reset-arrangement-leaves-every-look-setting-and-render-override-untouched",
        lookAfter == lookBefore && counts.looks == planted.looks,
        "look before=" + shownValue(lookBefore) + " after=" + shownValue(lookAfter) +
            " looks before=" + std::to_string(planted.looks) +
            " after=" + std::to_string(counts.looks));

    if (auto* bar = controllerOf(run)) {
        driving::resetConfiguration(*bar, BarResetScope::allSettings);
    }
    co_await pauseSplit(run);
    counts = countsOf(run);
    const auto lookNow = iconSize(run);
    // The icon size only has to differ from the value read before the resets, so both an absent
    // setting and a default other than that value pass.
    report.criterion("ac8-reset-all-settings-clears-everything-including-render-overrides",
                     allZero(counts) && lookNow != lookBefore,
                     describeArrangementCounts(counts) + " look=" + shownValue(lookNow));
}

platform::Task<void> damagedState(SplitRun& run) {
    auto& report = *run.report;
    const auto damaged = makeUTF8Data(damagedText);
    // Stopped before the file is overwritten, so that no save from the running bar can replace the
    // damaged bytes before the next launch reads them.
    stopBar(run);
    try {
        // A failed write is not reported here. It shows below, where no renamed copy with these
        // bytes can be found.
        platform::writeFileAtomically(run.state, damaged);
    } catch (const std::exception&) {
    }
    co_await nextBar(run);
    report.criterion("ac7-the-bar-draws-over-a-damaged-state-store", draws(run));
    report.criterion("ac7-a-damaged-state-store-draws-no-arrangement", allZero(countsOf(run)),
                     describeArrangementCounts(countsOf(run)));

    std::vector<std::string> matches;
    std::error_code error;
    // Looks only at the top level of the scratch store, so a copy set aside in a subfolder would
    // not be found.
    for (fs::directory_iterator entry(run.root, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        // Both the name and the bytes must match. A file that cannot be read compares unequal,
        // because an empty optional never equals a vector.
        if (name.find("unreadable") != std::string::npos && bytesAt(entry->path()) == damaged) {
            matches.push_back(name);
        }
    }
    // Exactly one copy: none means the damaged file was lost or altered, and two mean it was set
    // aside more than once.
    report.criterion("ac7-the-damaged-file-is-preserved-byte-identical-under-a-renamed-copy",
                     matches.size() == 1, "matches=" + quotedTexts(matches));

    // A changed setting followed by an immediate save makes the bar write again, so the state file
    // can be judged as newly written.
    writeIconSize(run, "38");
    persist(run);
    co_await pauseSplit(run);
    noteModal(run, "fresh write");
    const auto fresh = bytesAt(run.state);
    // The detail text follows the order of the tests: absent first, then still the damaged bytes,
    // then not decodable; it is empty when all three hold.
    report.criterion("ac7-the-freed-name-carries-a-fresh-write-not-the-damaged-bytes",
                     fresh && *fresh != damaged && decodesAsBarState(*fresh),
                     !fresh              ? std::string("state.json absent")
                     : *fresh == damaged ? std::string("state.json still holds the damaged bytes")
                     : decodesAsBarState(*fresh) ? std::string()
                                                 : std::string("state.json does not decode"));
    stopBar(run);
}

// Takes the ProbeRun by value so that the coroutine's frame owns a copy: it runs detached and goes
// on after runStorageSplitProbe has returned.
platform::Task<void> driveStorageSplit(ProbeRun probe) {
    platform::assertMainThread("StorageSplitProbe.run");
    ProbeReport report(probe.output);
    // Has to be asked before the stores are redirected. Here the address is the developer's own
    // configuration, which is only read; the same call after isolateNamedProbeStores gives the
    // scratch one.
    const fs::path source = ConfigStore::url();
    std::error_code missing;
    // No seed file ends the check as unmeasured, while a file that exists but cannot be read is a
    // failure with status 1.
    if (!fs::exists(source, missing)) {
        report.finishUnmeasured(tag, unreadableSeedLine);
        co_return;
    }
    const auto seed = ConfigStore::read(source);
    if (!seed) {
        report.endWith("FAIL " + std::string(tag) + " " + std::string(unreadableSeedLine), 1);
        co_return;
    }
    SplitRun run;
    run.probe = probe;
    run.report = &report;
    run.root = isolateNamedProbeStores(barName);
    if (run.root.empty()) {
        co_return;
    }
    run.config = ConfigStore::url();
    run.state = BarStateStore::url();
    writeProbeFixture(run.config, *seed);
    // Counted from the seed in memory, because the launch that follows may rewrite the file.
    const std::size_t entryCount = identityBearingEntryCount(*seed);

    co_await nextBar(run);
    launchOne(run, entryCount);
    const std::string groupToken = co_await plant(run);
    const ArrangementCounts planted = afterPlanting(run);
    co_await nextBar(run);
    launchTwo(run, groupToken, planted);
    co_await resets(run, planted);
    co_await damagedState(run);
    noteModal(run, "after the last stop");
    // A full run makes three launches. Modals are sampled after each of them, after the fresh
    // write and after the last stop, and one entry in either list fails the criterion.
    report.criterion("ac9-no-modal-blocked-any-of-the-four-launch-paths",
                     run.launchesWithoutBar.empty() && run.modalAt.empty(),
                     "launches=" + std::to_string(run.launches) +
                         " without a bar=" + quotedTexts(run.launchesWithoutBar) +
                         " modal at=" + quotedTexts(run.modalAt));

    std::string body = report.passed() ? std::string("every measured criterion held")
                                       : "failed: " + joinedTexts(report.failures());
    // Unmeasured criteria are named after the verdict text but do not change it: a run with no
    // failures and one unmeasured criterion still ends as OK with status 0.
    if (!report.unmeasuredCriteria().empty()) {
        body += "; unmeasured: " + joinedTexts(report.unmeasuredCriteria());
    }
    // Only after damagedState has stopped the last bar, so that none is left running over the
    // folder being removed.
    clearProbeStoresAndRemoveDirectory(run.root);
    const bool passed = report.passed();
    report.endWith((passed ? "OK " : "FAIL ") + std::string(tag) + " " + body, passed ? 0 : 1);
}

} // namespace

std::size_t identityBearingEntryCount(std::span<const std::uint8_t> bytes) {
    std::vector<std::uint8_t> unpacked(bytes.begin(), bytes.end());
    // A package that cannot be unpacked keeps its raw bytes, and those go through the same parse
    // as a plain file.
    if (sniffPresetFileKind(bytes) == PresetFileKind::package) {
        try {
            unpacked = PresetPackage::configBytes(bytes);
        } catch (const std::exception&) {
        }
    }
    // The last argument turns parse exceptions off; malformed text comes back as a discarded
    // value, which the next test catches.
    const auto document = nlohmann::json::parse(unpacked.begin(), unpacked.end(), nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        return 0;
    }
    const auto config = document.find("config");
    if (config == document.end() || !config->is_object()) {
        return 0;
    }
    std::size_t count = 0;
    for (const char* member : {"overrides", "membershipOverrides", "renderOverrides"}) {
        const auto list = config->find(member);
        // The array test matters because size() on a JSON object counts its keys. With 2
        // "overrides", no "membershipOverrides" and 1 "renderOverrides" the result is 3.
        if (list != config->end() && list->is_array()) {
            count += list->size();
        }
    }
    return count;
}

std::string groupDescription(const UserGroupRecord& group) {
    std::vector<std::string> members;
    for (const auto& member : group.memberIdentities) {
        members.push_back(member.token);
    }
    return group.name + " " + quotedTexts(members);
}

void runStorageSplitProbe(const ProbeRun& run) {
    // Nothing waits for the detached task, so its outcome is known only through the report it
    // ends.
    platform::spawn(*run.executor, &driveStorageSplit, run).detach();
}

} // namespace vorlane::probes
