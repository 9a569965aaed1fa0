// The part coverage check.
#include "Probes/SharedConfig/PartCoverageProbe.h"

#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Engine/Loading/ActivationStatus.h"
#include "Hosting/Settings/SettingsHostModel.h"
#include "Hosting/SharedConfiguration/SharedConfigCarriedValues.h"
#include "Hosting/SharedConfiguration/SharedConfigPartCatalog.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Kit/ProbeFixtureFiles.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarLife.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/GroupDriving.h"
#include "Probes/SharedConfig/MintedPaneExtension.h"
#include "Probes/SharedConfig/PartCoverageMeasures.h"
#include "Probes/SharedConfig/SharedConfigFixture.h"
#include "Probes/SharedConfig/SharedFileMeasures.h"
#include "Probes/Stores/StoreProbeBar.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <system_error>

namespace vorlane::probes {

namespace partcoverage {

namespace {

namespace fs = std::filesystem;

// Runs a bar over scratch stores seeded with the developer's configuration and checks that the
// settings destinations, the part catalog and the exported format agree. drivePartCoverage reads
// the seed, redirects the stores, starts the bar and takes one snapshot of destinations and parts,
// which it hands to the checks in turn. They share a CoverageRun and write facts and criteria into
// its one report. The seed has to be read before the redirection, and the group is planted last
// because it changes the live state. finishCoverage then stops the bar, clears the scratch stores
// and ends the report.
constexpr std::string_view coverageName = "part-coverage";
constexpr std::string_view coverageBarName = "partcoverage";
// The bar's launch work and the save after the planted group run during each pause.
constexpr auto coverageSettle = std::chrono::milliseconds(900);
constexpr std::string_view unreadableSeed = "the developer's configuration is unreadable";
constexpr std::string_view missingSeed =
    "the developer's configuration is unreadable: the launch holds none";
constexpr std::string_view noPreSplitMember = "the seed carries no member an older build wrote";
constexpr std::string_view mintedPrefix = "com.minted.";
constexpr std::string_view absentPrefix = "com.absent.";
constexpr std::string_view absentTitle = "A part this build has no extension for";
// Put after each word of the searched text so that no token can match across two neighbours: "ab"
// and "cd" are kept apart, and a search for "bc" finds nothing.
constexpr char unitSeparator = '\x1f';

// What the checks of one run share. The report is borrowed: it is a local of drivePartCoverage and
// lives in the same coroutine frame as this struct, so the pointer holds for as long as the checks
// run.
struct CoverageRun {
    ProbeRun probe;
    ProbeReport* report = nullptr;
    fs::path root;
    // The bytes as they were read before the stores were redirected. They stay unchanged, so
    // carriedValues can still see members that the running bar no longer exports.
    std::vector<std::uint8_t> seed;
    std::shared_ptr<BarController> bar;
};

// Suspends the coroutine instead of blocking the main thread, which leaves the thread free for the
// bar's own work in the meantime.
platform::Task<void> pauseCoverage(const CoverageRun& run) {
    co_await probePause(*run.probe.executor, coverageSettle);
}

// The destinations of a settings model made afresh over the bar's declared panes, as the
// settings window makes its own: they follow the panes of that moment.
std::vector<SettingsRenderedDestination> freshDestinations(const BarController& bar) {
    const auto model = inspection::inertSettingsHostModelOver(bar);
    // Without a model the list is empty, and the first criterion in drivePartCoverage fails on an
    // empty list, so a missing model cannot pass as agreement.
    return model ? model->destinations() : std::vector<SettingsRenderedDestination>{};
}

// Keeps the order of the parts, so comparing two results checks the order as well as the
// membership.
std::vector<std::string> idsOf(const std::vector<SharedConfigPart>& parts) {
    std::vector<std::string> ids;
    for (const auto& part : parts) {
        ids.push_back(part.id);
    }
    return ids;
}

std::string wordsOf(const SettingsRenderedDestination& destination) {
    // A title "Colours" under a parent "Bar" reads "Bar > Colours"; without a parent the title
    // stands alone.
    return destination.parentTitle ? *destination.parentTitle + " > " + destination.title
                                   : destination.title;
}

void listDestinations(ProbeReport& report,
                      const std::vector<SettingsRenderedDestination>& destinations) {
    report.fact("DESTINATIONS: " + std::to_string(destinations.size()));
    for (const auto& destination : destinations) {
        // The count comes from the catalog's own reading of the destination, while
        // mismatchedDestinations collects the bound fields itself, so the listing helps to explain
        // a mismatch between the two.
        const auto fields = SharedConfigPartCatalog::fields(destination);
        report.fact(std::string("  ") + (fields.empty() ? "no-config" : "part") +
                    " id=" + destination.id + " words=\"" + wordsOf(destination) +
                    "\" fields=" + std::to_string(fields.size()));
        for (const auto& field : fields) {
            report.fact("      " + field.extensionID + " / " + field.key);
        }
    }
}

// A pane this build never shipped, declared while the bar runs, then withdrawn.
void mintedPane(CoverageRun& run, const std::vector<SharedConfigPart>& before) {
    auto& report = *run.report;
    BarController& bar = *run.bar;
    const auto minted = std::make_shared<MintedPaneExtension>(mintedPrefix, mintedSettingKey());
    const std::string& id = minted->manifest().id;
    const auto status = driving::loadExtensionInProcess(bar, mintedPaneCandidate(minted));
    // Read through a fresh model while the extension is loaded; the list passed in was made before
    // the load and cannot hold the new part.
    const auto during = SharedConfigPartCatalog::parts(freshDestinations(bar));
    const auto part = std::find_if(during.begin(), during.end(),
                                   [&](const SharedConfigPart& each) { return each.id == id; });
    // The whole field list is compared with this single entry, so a further field, a different key
    // or a different owner fails the criterion.
    const std::vector<SettingsField> expected{{id, minted->key()}};
    report.criterion(
        "ac1-a-declaration-this-build-never-shipped-becomes-a-part",
        status == ActivationStatus::active() && part != during.end() && part->fields == expected,
        "parts " + std::to_string(before.size()) + " -> " + std::to_string(during.size()));

    const bool withdrawn = driving::withdrawExtension(bar, id);
    const auto after = SharedConfigPartCatalog::parts(freshDestinations(bar));
    const bool gone = std::none_of(after.begin(), after.end(),
                                   [&](const SharedConfigPart& each) { return each.id == id; });
    // The absence of the minted id is not enough: the ids must also equal the earlier ones in
    // order, so a part that was lost, added or moved along the way fails here too.
    report.criterion("ac1-withdrawing-the-extension-withdraws-the-part",
                     withdrawn && gone && idsOf(after) == idsOf(before),
                     "parts " + std::to_string(during.size()) + " -> " +
                         std::to_string(after.size()));
}

// Prints each contested field with the parts that bind it as a fact, because the criterion itself
// carries just the number of conflicts.
void conflicts(const CoverageRun& run,
               const std::vector<SettingsRenderedDestination>& destinations) {
    auto& report = *run.report;
    const auto found = SharedConfigPartCatalog::conflicts(destinations);
    for (const auto& conflict : found) {
        report.fact("CONFLICT: " + conflict.field.extensionID + " / " + conflict.field.key +
                    " bound by " + joinedTexts(conflict.partIDs));
    }
    report.criterion("ac4-no-field-is-bound-by-rows-in-two-destinations", found.empty(),
                     "conflicts=" + std::to_string(found.size()));
}

// Checks that the General part holds fewer fields than its destination shows rows. Nine rows with
// six fields pass; six rows with six fields fail, since then nothing tells the part apart from the
// plain list of rows.
void general(const CoverageRun& run, const std::vector<SettingsRenderedDestination>& destinations,
             const std::vector<SharedConfigPart>& parts) {
    const std::string generalID(SettingsHostModel::generalID);
    const auto part = std::find_if(parts.begin(), parts.end(), [&](const SharedConfigPart& each) {
        return each.id == generalID;
    });
    const auto destination =
        std::find_if(destinations.begin(), destinations.end(),
                     [&](const SettingsRenderedDestination& each) { return each.id == generalID; });
    // Counts rows whether or not they bind a field. It stays 0 when the destination is missing,
    // and the criterion then fails because no field count is below 0.
    std::size_t rows = 0;
    if (destination != destinations.end()) {
        for (const auto& owned : destination->sections) {
            rows += owned.section.rows.size();
        }
    }
    std::vector<std::string> keys;
    if (part != parts.end()) {
        for (const auto& field : part->fields) {
            keys.push_back(field.key);
        }
    }
    // The iterator may be the end iterator here, so the size is read behind a test and a missing
    // part counts as 0 fields.
    const std::size_t fields = part == parts.end() ? 0 : part->fields.size();
    run.report->criterion(
        "ac5-general-resolves-to-its-config-keys-alone", part != parts.end() && fields < rows,
        "rows=" + std::to_string(rows) + " fields=" + std::to_string(fields) +
            " keys=" + (part == parts.end() ? std::string("none") : joinedTexts(keys, ",")));
}

// The export of the envelope with no part lists; none when it throws.
std::optional<std::vector<std::uint8_t>> exportedOf(const PresetEnvelope& envelope) {
    try {
        return PresetEnvelopeIO::exportPreset(envelope.config, envelope.lockfile, envelope.meta);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Narrows a list of member names to the ones in identityMemberNames, so that the seed and the
// fresh export can be judged by the same measure.
std::set<std::string> identityMembersIn(const std::set<std::string>& members) {
    std::set<std::string> held;
    for (const auto& name : identityMemberNames()) {
        if (members.contains(name)) {
            held.insert(name);
        }
    }
    return held;
}

// Checks the live configuration from two sides: the values that were walked must resolve to
// something, and the members that the export writes must have been walked. It then compares the
// chrome declaration with the written chrome, and finally looks for the older members in the seed
// and in the export.
void carriedValues(const CoverageRun& run, const std::vector<SharedConfigPart>& parts) {
    auto& report = *run.report;
    // A bar that gives no live configuration is measured as a default envelope, so the steps below
    // have something to walk and export.
    const auto envelope = inspection::liveConfiguration(*run.bar).value_or(PresetEnvelope{});
    const auto values = SharedConfigCarriedValues::carriedValuePaths(envelope);
    const auto coverage = SharedConfigPartCatalog::coverage(values, parts);
    std::vector<std::string> unresolved;
    for (const auto& entry : coverage) {
        // Each value is printed with its resolution, whether it resolved or not, so the report
        // shows which part took which path.
        report.fact("KEY " + entry.path + " -> " + resolutionText(entry.resolution, parts));
        if (!entry.resolution.isResolved()) {
            unresolved.push_back(entry.path);
        }
    }
    report.criterion("ac3-every-value-the-configuration-carries-resolves", unresolved.empty(),
                     "values=" + std::to_string(coverage.size()) +
                         " unresolved=" + joinedTexts(unresolved, ","));

    // The export is a second witness, independent of the walk: a member that the walk does not
    // know about still turns up in the written bytes.
    const auto exported = exportedOf(envelope);
    const auto members = exported ? configMemberNames(*exported) : std::set<std::string>{};
    const auto walked = walkedConfigMembers(values);
    std::set<std::string> unwalked;
    for (const auto& member : members) {
        const auto& identity = identityMemberNames();
        // Members of the older kind are passed over here because the last criterion of this
        // function judges them; counting them twice would fail two criteria for one cause.
        if (!walked.contains(member) &&
            std::find(identity.begin(), identity.end(), member) == identity.end()) {
            unwalked.insert(member);
        }
    }
    report.criterion("ac3-every-member-the-format-writes-was-walked", unwalked.empty(),
                     "members=" + joinedNames(members) + " unwalked=" + joinedNames(unwalked));

    const auto chrome = chromeMemberNames(envelope);
    std::set<std::string> declared;
    for (const auto& key : SharedConfigCarriedValues::carriedChromeKeys()) {
        declared.insert(key.member);
    }
    std::set<std::string> undeclared;
    // set_difference needs both ranges sorted alike, which std::set provides. With chrome {a, b}
    // and declared {b, c}, this call yields a as undeclared and the next one yields c as
    // unwritten.
    std::set_difference(chrome.begin(), chrome.end(), declared.begin(), declared.end(),
                        std::inserter(undeclared, undeclared.end()));
    std::set<std::string> unwritten;
    std::set_difference(declared.begin(), declared.end(), chrome.begin(), chrome.end(),
                        std::inserter(unwritten, unwritten.end()));
    report.criterion("the-chrome-carriers-declaration-covers-every-member-the-format-writes",
                     undeclared.empty(), "undeclared=" + joinedNames(undeclared));
    report.criterion("the-chrome-carriers-declaration-names-no-member-the-format-does-not-carry",
                     unwritten.empty(), "unwritten=" + joinedNames(unwritten));

    // A written identity member fails whatever the seed; only a seed without one leaves the
    // criterion nothing to measure.
    const std::string identityCriterion =
        "the-identity-members-an-older-build-wrote-are-outside-the-format-not-unresolved";
    // Two sources are compared: the seed shows whether an older member was there to begin with,
    // and the export shows whether the format writes one now.
    const auto stored = identityMembersIn(configMemberNames(run.seed));
    const auto rewritten = exportedOf(envelope);
    const auto written =
        identityMembersIn(rewritten ? configMemberNames(*rewritten) : std::set<std::string>{});
    const std::string identityDetail =
        "stored=" + joinedNames(stored) +
        " written=" + (written.empty() ? std::string("none") : joinedNames(written));
    // With "overrides" in the seed and none in the export, the criterion passes; with one in the
    // export it fails; with none in either, there was nothing to leave out and it is reported as
    // unmeasured.
    if (written.empty() && stored.empty()) {
        report.unmeasuredWithReason(identityCriterion, noPreSplitMember);
    } else {
        report.criterion(identityCriterion, written.empty(), identityDetail);
    }
}

// Declares every part of this run plus one made-up part, then asks the catalog to resolve them.
// The known ones must all resolve and the made-up one must come back as unresolved with what was
// declared for it.
void absentPart(const CoverageRun& run, const std::vector<SharedConfigPart>& parts) {
    // The random tail keeps the id from matching a real part, whatever extensions are loaded.
    const PresetCarriedPart absent{std::string(absentPrefix) + lowerCaseUuid(),
                                   std::string(absentTitle)};
    std::vector<PresetCarriedPart> carried;
    for (const auto& part : parts) {
        carried.push_back(PresetCarriedPart{part.id, part.title});
    }
    carried.push_back(absent);
    const auto resolution = SharedConfigPartCatalog::resolve(carried, parts);
    std::vector<std::string> titles;
    for (const auto& part : resolution.unresolved) {
        titles.push_back(part.authorTitle);
    }
    // The count shows that no known part was lost, and the vector comparison shows that the
    // made-up part is the one and only entry left over.
    run.report->criterion("ac7-a-part-this-build-cannot-resolve-is-named-rather-than-dropped",
                          resolution.resolved.size() == parts.size() &&
                              resolution.unresolved == std::vector<PresetCarriedPart>{absent},
                          "resolved=" + std::to_string(resolution.resolved.size()) +
                              " unresolved=" + quotedTexts(titles));
}

// Plants a group with two fresh identities, so the live state is sure to have something to look
// for, and then searches the words of every part for the tokens of that state.
platform::Task<void> identitiesInParts(CoverageRun& run) {
    BarController& bar = *run.bar;
    // Both identities share this random prefix and have random tails of their own, so a match in a
    // part's words cannot be put down to chance.
    const std::string prefix = "k" + lowerCaseUuid() + ":";
    driving::makeUserGroup(
        bar, {ItemIdentity{prefix + lowerCaseUuid()}, ItemIdentity{prefix + lowerCaseUuid()}});
    // The save is asked for before the pause and the state is read after it, so the tokens come
    // from a state that has settled with the new group in it.
    driving::saveConfigurationNow(bar);
    co_await pauseCoverage(run);
    const auto state = inspection::liveBarState(bar).value_or(BarState{});
    const auto tokens = identityTokens(state.groups, state.placementOverrides,
                                       state.membershipOverrides, state.renderOverrides);
    std::string haystack;
    // The parts are derived anew rather than taken from the earlier snapshot, so whatever the
    // planted group brought into the settings is searched as well.
    for (const auto& part : SharedConfigPartCatalog::parts(freshDestinations(bar))) {
        for (const auto& word : partWords(part)) {
            haystack += word;
            haystack += unitSeparator;
        }
    }
    std::size_t leaked = 0;
    // Counts tokens, not occurrences: a token found in three parts adds 1.
    for (const auto& token : tokens) {
        if (haystack.find(token) != std::string::npos) {
            ++leaked;
        }
    }
    // An empty token list fails, because a search for nothing would otherwise pass without showing
    // anything.
    run.report->criterion("ac8-no-identity-token-the-live-state-holds-reaches-any-part",
                          !tokens.empty() && leaked == 0,
                          "tokens=" + std::to_string(tokens.size()) +
                              " leaked=" + std::to_string(leaked));
}

// The order matters: the bar is stopped and released before its stores are removed, so it does not
// go on working over a folder that is gone, and the clearing is done before the report is ended.
void finishCoverage(CoverageRun& run) {
    auto& report = *run.report;
    if (run.bar) {
        driving::stopBar(*run.bar);
        run.bar.reset();
    }
    clearProbeStoresAndRemoveDirectory(run.root);
    const bool passed = report.passed();
    report.endWith(
        "PROBE " + std::string(coverageName) + ": " +
            (passed ? std::string("OK") : "FAIL (" + quotedTexts(report.failures()) + ")"),
        passed ? 0 : 1);
}

// Takes the run by value so that the coroutine frame owns its copy; a reference could dangle once
// the caller has returned and the coroutine is resumed later.
platform::Task<void> drivePartCoverage(ProbeRun probe) {
    platform::assertMainThread("PartCoverageProbe.run");
    ProbeReport report(probe.output);
    // Resolved before the stores are redirected, while the address still names the developer's own
    // store. The same call further down gives the scratch address.
    const fs::path source = ConfigStore::url();
    // The overload with an error code does not throw: a path that cannot be looked at counts as
    // absent and ends the run as unmeasured.
    std::error_code missing;
    if (!fs::exists(source, missing)) {
        report.finishUnmeasured(coverageName, missingSeed);
        co_return;
    }
    const auto seed = ConfigStore::read(source);
    // A configuration that exists but cannot be read is a failure with code 1, unlike an absent
    // one, which leaves the check unmeasured.
    if (!seed) {
        report.endWith("PROBE " + std::string(coverageName) + ": FAIL (" +
                           std::string(unreadableSeed) + ")",
                       1);
        co_return;
    }
    CoverageRun run;
    run.probe = probe;
    run.report = &report;
    run.seed = *seed;
    run.root = isolateNamedProbeStores(coverageBarName);
    // Without a scratch root the run ends before the fixture is written, since that write would
    // otherwise go to wherever the store address then points.
    if (run.root.empty()) {
        co_return;
    }
    // The seed has to be in the scratch store before the bar is built and started, so that the
    // launch finds it there.
    writeProbeFixture(ConfigStore::url(), run.seed);
    auto fixture = buildSharedConfigFixture(ProbeBarStage::program(),
                                            "probe.space." + std::string(coverageBarName));
    run.bar = fixture.bar;
    if (!run.bar) {
        // The scratch stores already exist at this point, so this early exit has to clear them
        // itself; finishCoverage is not reached.
        clearProbeStoresAndRemoveDirectory(run.root);
        report.endWith(
            "PROBE " + std::string(coverageName) + ": FAIL (the probe bar could not be built)", 1);
        co_return;
    }
    driving::startBar(*run.bar);
    co_await pauseCoverage(run);
    report.precondition("the-probe-bar-started");

    const auto destinations = freshDestinations(*run.bar);
    const auto parts = SharedConfigPartCatalog::parts(destinations);
    listDestinations(report, destinations);
    const auto mismatched = mismatchedDestinations(destinations, parts);
    // An empty list has no mismatches, so it is ruled out separately; otherwise a bar without any
    // destinations would pass.
    report.criterion("every-destination-is-either-a-part-or-carries-no-config",
                     !destinations.empty() && mismatched.empty(),
                     "destinations=" + std::to_string(destinations.size()) +
                         " parts=" + std::to_string(parts.size()) +
                         " mismatched=" + joinedTexts(mismatched, ","));
    // The snapshot is compared with the state after the withdrawal, so this check also shows that
    // the lists used by the next ones still describe the bar.
    mintedPane(run, parts);
    conflicts(run, destinations);
    general(run, destinations, parts);
    carriedValues(run, parts);
    absentPart(run, parts);
    co_await identitiesInParts(run);
    finishCoverage(run);
}

} // namespace

} // namespace partcoverage

// Starts the coroutine and returns without waiting for it. Detaching lets it go on with no one
// holding the handle, and the report carries the outcome.
void runPartCoverageProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &partcoverage::drivePartCoverage, run).detach();
}

} // namespace vorlane::probes
