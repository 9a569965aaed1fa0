// The load step check.
#include "Probes/SharedConfig/LoadStepProbe.h"
#include "Probes/SharedConfig/LoadStepReadings.h"

#include "Hosting/History/HistoryPage.h"
#include "Hosting/History/HistoryStore.h"
#include "Hosting/History/RunningVersion.h"
#include "Hosting/Settings/BarStepEntries.h"
#include "Hosting/SharedConfiguration/SharedConfigLoadCommand.h"
#include "Hosting/SharedConfiguration/SharedConfigPartSelection.h"
#include "Hosting/SharedConfiguration/SharedConfigText.h"
#include "Platform/Crypto/Uuid.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarLife.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/GroupDriving.h"
#include "Probes/Seam/SettingsWindowDriving.h"
#include "Probes/SharedConfig/SharedConfigBarReadings.h"
#include "Probes/SharedConfig/SharedConfigFixture.h"
#include "Probes/SharedConfig/SharedConfigLoadText.h"
#include "Probes/SharedConfig/SharedConfigProbeKit.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <set>
#include <system_error>

namespace vorlane::probes {

namespace loadstep {

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr std::string_view loadStepTag = "LOAD-STEP";
constexpr std::string_view loadStepName = "load-step";
// Naming an image folder is optional: without this variable the run still reports its other
// criteria, and searchWrittenFiles returns before it draws the History page.
constexpr std::string_view imageFolderVariable = "VORLANE_PROBE_IMAGE_DIR";
// The source under which setUp files the made-up pin, membership edit and look.
constexpr std::string_view groupingSource = "app.vorlane.grouping";
// The settings writes, the loads' applies, the step commands and the gesture settle all land
// on later turns of the loop, each within well under this.
constexpr auto loadStepWait = 900ms;

// What the run keeps from phase to phase.
struct Run {
    ProbeRun probe;
    ProbeReport report;
    SharedConfigScratch scratch;
    // Shared because the part choosers hold their own copies of the pointer beside this one.
    std::shared_ptr<BarController> bar;
    // Reads the fixture's record of modals. The restore phase calls it before and after its work
    // and compares the two readings.
    std::function<std::vector<std::string>()> modals;
    std::optional<fs::path> imageFolder;
    // The prefix given to every made-up identity of this run, so one search token finds any of
    // them in a written file.
    std::string kind;
    // Read once in setUp after the bar has started, then used as the fixed list for planning
    // moves, saving files and turning part ids into titles. The choosers and versionCaptions ask
    // the bar again instead.
    std::vector<SharedConfigPart> parts;
    // Each move pairs a field with the value it holds now and the value the "different" file
    // carries for it. Empty when the configuration has no value the plan can move, which wholeLoad
    // reports as a shortfall.
    std::vector<PlannedMove> moves;
    fs::path different;
    fs::path half;
    fs::path same;
};

// Awaits on the probe's own executor instead of sleeping, so the loop stays free to run the work
// being waited for.
platform::Task<void> pause(Run& run) {
    co_await probePause(*run.probe.executor, loadStepWait);
}

std::string lowerUuid() {
    // Taking each character as unsigned char keeps std::tolower within its defined range; a
    // negative char passed straight in would be undefined behaviour.
    std::string text = platform::makeUuidString();
    std::ranges::transform(text, text.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Every call draws a new UUID, so two calls in one expression give two different identities that
// share only the run's prefix.
ItemIdentity madeUp(const Run& run) {
    return ItemIdentity{run.kind + lowerUuid()};
}

std::vector<HistoryEntry> versionsNow() {
    // A new store is built for each reading, so no reading leans on entries held by an earlier
    // one. That matters once partialLoad has deleted the index file.
    return HistoryStore().loadIndex().entries;
}

std::optional<SettingsStepPresentation> presentation(const Run& run) {
    return inspection::barStepPresentation(*run.bar);
}

std::optional<std::string> stepBackNameNow(const Run& run) {
    // Empty both when the bar gives no presentation and when the presentation names no step back.
    // Before and after readings are compared in this form, so "no step" is a value like any other.
    const auto shown = presentation(run);
    return shown ? shown->stepBackName : std::nullopt;
}

// The step back and forward as the settings window takes them, then the wait that lets them land.
platform::Task<void> takeStepBack(Run& run) {
    driving::stepBack(*run.bar);
    co_await pause(run);
}

platform::Task<void> takeStepForward(Run& run) {
    driving::stepForward(*run.bar);
    co_await pause(run);
}

bool imported(const PresetActionResult& result) {
    // Every other outcome counts as not imported, including PresetImportKeptNothing, which the
    // load that keeps no part expects.
    return std::holds_alternative<PresetImported>(result);
}

std::string noticeOf(const Run& run, const PresetActionResult& result) {
    const auto alert = inspection::presetResultAlert(*run.bar, result);
    // No alert gives an empty string, so a criterion that searches the notice for a sentence fails
    // instead of reading absent text.
    return alert ? alert->informativeText : std::string();
}

// Keeps every part the review offers.
driving::ConfigurationPartChoice keepingTheOffer(std::shared_ptr<BarController> bar) {
    return
        [bar](const SharedConfigImportReview& review) -> std::optional<SharedConfigPartSelection> {
            // The offer is worked out when the review is handed over, against the parts the bar
            // has at that moment, not those it had when the chooser was made.
            return review.offer(partsNow(*bar));
        };
}

// Unchecks every part the review offers.
driving::ConfigurationPartChoice keepingNothing(std::shared_ptr<BarController> bar) {
    return
        [bar](const SharedConfigImportReview& review) -> std::optional<SharedConfigPartSelection> {
            // The offered parts are passed with an empty checked set. This is an answer with
            // nothing kept, distinct from returning no selection at all, and it is what should
            // lead to PresetImportKeptNothing.
            return SharedConfigPartSelection(review.offer(partsNow(*bar)).parts(), {});
        };
}

// What the partial load's chooser saw and answered.
struct ChooserRecord {
    // Ids of all the review's rows in row order, including rows for parts that are not here or
    // carry nothing.
    std::vector<std::string> declared;
    // Stays empty when no row is both here and carrying a value; the criteria that depend on a
    // dropped part then fail.
    std::optional<std::string> deselected;
    // The ids still checked in the answer given to the load, against which the names in the
    // retained version are judged.
    std::set<std::string> kept;
};

// Unchecks the first part, in row order, that is here and carries a value.
driving::ConfigurationPartChoice
deselectingFirstCarryingPart(std::shared_ptr<BarController> bar,
                             std::shared_ptr<ChooserRecord> record) {
    // The record is shared because the chooser fills it during the load and partialLoad reads it
    // afterwards.
    return [bar, record](
               const SharedConfigImportReview& review) -> std::optional<SharedConfigPartSelection> {
        // A separate pass, because the loop below returns at its first match and would leave later
        // rows unrecorded.
        for (const auto& row : review.rows()) {
            record->declared.push_back(row.id);
        }
        const auto offer = review.offer(partsNow(*bar));
        for (const auto& row : review.rows()) {
            // Unchecking a part that is not here or carries nothing would prove nothing, since the
            // version would not name it either way. For rows A (not here), B (empty) and C (here,
            // with values), C is the one unchecked.
            if (row.isHere && !row.values.empty()) {
                record->deselected = row.id;
                // The answer is a selection derived from the offer, so the kept ids are read from
                // it and not from the offer, where this part may still be checked.
                auto selection = offer.checking(row.id, false);
                record->kept = selection.checkedIDs();
                return selection;
            }
        }
        // No row qualified, so the whole offer is kept and the deselected id stays empty.
        record->kept = offer.checkedIDs();
        return offer;
    };
}

std::vector<std::string> versionCaptions(const Run& run, const std::vector<HistoryEntry>& entries) {
    std::vector<std::string> captions;
    // Titles come from the parts the bar has now, so a caption follows the current registry.
    // Callers take the last caption as the newest version's, which relies on the rows keeping the
    // order of the entries.
    for (const auto& row :
         HistoryPageProjection::rows(entries, RunningVersion::current(), partsNow(*run.bar))) {
        captions.push_back(row.caption);
    }
    return captions;
}

bool save(const Run& run, const fs::path& path, const SharedConfigPartSelection& selection) {
    return driving::saveConfigurationFile(*run.bar, path, selection, SharedConfigText::ownWords());
}

void writeMoves(const Run& run, bool targets) {
    // Only issues the writes. The caller has to pause before it reads or saves the bar, or it may
    // still see the old values.
    for (const auto& move : run.moves) {
        driving::writeSetting(*run.bar, move.field.extensionID, move.field.key,
                              targets ? move.target : move.current);
    }
}

std::string loadName() {
    return std::string(SharedConfigLoadCommand::name);
}

// The set-up: the fixture bar over the scratch store, its arrangement of made-up identities, and
// the step entries shown on the bar's own menu. False when the run has ended.
platform::Task<bool> setUp(Run& run) {
    auto& report = run.report;
    // Evidence must never land among the files a store reads: refused before anything is made.
    if (run.probe.launch.has(imageFolderVariable)) {
        // A folder that was asked for but cannot be used ends the run here, before the scratch
        // store is opened, so this exit has nothing to clean up.
        const auto images = probeImageFolder(run.probe.launch, "vorlane-probe-loadstep-images-");
        if (!images.folder) {
            report.finishUnmeasured(loadStepTag, images.missingReason());
            co_return false;
        }
        run.imageFolder = images.folder;
    }
    run.scratch = openSharedConfigScratch("loadstep");
    if (run.scratch.folder.empty()) {
        report.finishUnmeasured(loadStepTag, "no scratch store could be made");
        co_return false;
    }
    // For exits after the scratch store exists: it removes the scratch defaults and clears the
    // store overrides before finishing. The two exits above have no scratch folder to give back
    // and finish directly.
    const auto endUnmeasured = [&](const std::string& reason) {
        report.unmeasured(loadStepName, reason);
        removeScratchDefaults(run.scratch);
        clearProbeStoreOverrides();
        report.finishUnmeasured(loadStepTag, reason);
    };
    if (!run.scratch.developerConfiguration) {
        endUnmeasured("the launch holds no configuration to load");
        co_return false;
    }
    // The planned moves work on chrome values, so a configuration without one could not yield a
    // file that differs from the bar.
    if (!holdsChromeValue(*run.scratch.developerConfiguration)) {
        endUnmeasured("the launch's configuration holds no chrome value");
        co_return false;
    }
    report.precondition("the-developers-configuration-was-read",
                        "bytes=" + std::to_string(run.scratch.developerConfiguration->size()));
    // All three files live in the scratch folder and are read again at the end by the identity
    // search.
    run.different = run.scratch.folder / "different.vorlanepreset";
    run.half = run.scratch.folder / "half.vorlanepreset";
    run.same = run.scratch.folder / "same.vorlanepreset";

    // An arrangement of identities that name nothing here, to be searched for in every file the
    // run writes: a pin, a membership edit and a look as an earlier run's stored arrangement
    // holds them, and a group made on the running bar.
    run.kind = "k" + lowerUuid().substr(0, 8) + ":";
    MembershipOverride membership;
    membership.added = {madeUp(run)};
    membership.removed = {madeUp(run)};
    RenderOverride look;
    look.label = "Probe";
    auto stage = ProbeBarStage::program();
    // The arrangement is placed on the stage before the fixture is built from it, so the bar
    // starts with these overrides as if they had been stored. The pin and the look name different
    // identities, because madeUp runs once for each.
    stage.arrangement.place(ItemPlacement::pinned(0), groupingSource, madeUp(run))
        .membership(membership, groupingSource)
        .look(look, groupingSource, madeUp(run));
    auto fixture = buildSharedConfigFixture(stage, "probe.space.loadstep");
    if (!fixture.bar) {
        endUnmeasured("the probe's bar could not be built");
        co_return false;
    }
    run.bar = fixture.bar;
    run.modals = fixture.modals;
    driving::startBar(*run.bar);
    co_await pause(run);
    report.precondition("the-fixture-bar-started");

    // The group is made after the start, through the same call a later phase uses as its gesture.
    // Saving at once puts it into the stored configuration before any load, so the final search
    // has a live identity to look for.
    driving::makeUserGroup(*run.bar, {madeUp(run), madeUp(run)});
    driving::saveConfigurationNow(*run.bar);
    co_await pause(run);
    // A bar that yields no state is reported as zero counts instead of ending the run.
    const auto state = inspection::liveBarState(*run.bar).value_or(BarState{});
    report.fact("STATE MINTED: kind=" + run.kind +
                " groups=" + std::to_string(state.groups.size()) +
                " pins=" + std::to_string(state.placementOverrides.size()) +
                " membership=" + std::to_string(state.membershipOverrides.size()) +
                " render=" + std::to_string(state.renderOverrides.size()));

    run.parts = partsNow(*run.bar);
    report.fact("PARTS: " + std::to_string(run.parts.size()) + " offered");

    const std::string host(inspection::hostSettingsOwner());
    // Both settings are written and left to land before wholeLoad takes its first baseline.
    // Written later, they would show up among the values the load moved, or act as the fresh
    // change that clears the step forward.
    driving::writeSetting(*run.bar, host, "barStepShowBack", "true");
    driving::writeSetting(*run.bar, host, "barStepShowForward", "true");
    co_await pause(run);
    co_return true;
}

// The "different" file: the planned values written, the file saved with every part, and the
// values put back.
platform::Task<void> makeDifferentFile(Run& run) {
    const auto bar = run.bar;
    // The current value of a move comes from what the bar has stored, so writing it back later
    // restores the reading taken here.
    run.moves = plannedMoves(
        [bar](const SettingsField& field) {
            return inspection::storedSetting(*bar, field.extensionID, field.key);
        },
        run.parts);
    // The order is write, wait, save, put back, wait. Saving before the wait could catch the old
    // values. For a field at 4 with target 6, the file ends up holding 6 while the bar is back at
    // 4, so loading the file has something to move.
    writeMoves(run, true);
    co_await pause(run);
    (void)save(run, run.different, SharedConfigPartSelection::everything(run.parts));
    writeMoves(run, false);
    co_await pause(run);
    run.report.fact("A DIFFERENT CONFIGURATION: " + std::to_string(run.moves.size()) +
                    " values moved and put back: " + joinedTexts(plannedMoveTexts(run.moves)));
}

// The whole load, and the steps back and forward around it.
platform::Task<void> wholeLoad(Run& run) {
    auto& report = run.report;
    // Values, versions and step name are all read before the load, because the criteria below
    // judge differences from them and not absolute states.
    const auto before = liveValues(*run.bar);
    const auto versionsBefore = versionsNow();
    const auto nameBefore = stepBackNameNow(run);

    const auto result =
        driving::loadConfigurationFile(*run.bar, run.different, keepingTheOffer(run.bar));
    co_await pause(run);
    const auto after = liveValues(*run.bar);
    const auto moved = movedFields(before, after);
    const auto versionsAfter = versionsNow();
    // Versions are compared by id, not by count. An index of 10 that gained one entry and lost
    // another still has 10, yet the added list holds one.
    const auto delta = compareVersionIds(versionsBefore, versionsAfter);
    const auto shown = presentation(run);
    const auto nameNow = shown ? shown->stepBackName : std::nullopt;
    const std::string notice = noticeOf(run, result);

    report.criterion("the-load-applied", imported(result), loadResultText(result));
    report.fact("THE NOTICE, WHOLE LOAD: " + notice);
    report.criterion("the-notice-for-a-load-that-declined-nothing-claims-the-bar",
                     notice == SharedConfigText::loadedWholeLine, notice);
    // Moved fields are grouped under their part titles. Asking for three parts or more makes sure
    // the single step back tried below has to cover a load that reached across the bar.
    const auto titles = touchedPartTitles(moved, run.parts);
    report.criterion("ac1-the-load-moved-values-under-three-parts-or-more", titles.size() >= 3,
                     "values=" + std::to_string(moved.size()) + " parts=" + joinedTexts(titles));
    report.criterion("ac2-exactly-one-version-is-retained", delta.added.size() == 1,
                     "before=" + std::to_string(versionsBefore.size()) +
                         " after=" + std::to_string(versionsAfter.size()) + " " + delta.detail());
    // The last entry is taken as the newest. A kind other than imported is written as "automatic"
    // in the detail, and an empty index as "none"; both fail the criterion.
    std::string newestKind = "none";
    if (!versionsAfter.empty()) {
        newestKind =
            versionsAfter.back().kind == HistoryEntryKind::imported ? "imported" : "automatic";
    }
    report.criterion("ac2-that-version-is-the-load", newestKind == "imported",
                     "kind=" + newestKind);
    report.criterion("ac2-a-step-back-is-offered-and-it-is-the-load",
                     shown && shown->canStepBack && nameNow == loadName(),
                     "before=" + stepNameText(nameBefore) + " after=" + stepNameText(nameNow));
    report.criterion("ac3-the-step-is-named-for-the-load", nameNow == loadName(),
                     "name=" + stepNameText(nameNow));

    const std::string header = inspection::barStepHeaderBackTarget(run.bar).value_or("");
    // The stored reach setting decides which of the bar's menus carries the step entries, so the
    // menu is opened according to it and not by a fixed choice.
    const auto reach = BarStepReaches::resolved(
        inspection::storedSetting(*run.bar, std::string(inspection::hostSettingsOwner()),
                                  std::string(BarStepReaches::configKey)));
    const bool itemMenu = reach == BarStepReach::itemMenu;
    std::string menuTitle;
    if (const auto entries = driving::barStepMenuEntries(*run.bar, itemMenu); !entries.empty()) {
        // The first entry is taken as the step back; the comparison with stepBackMenuTitle below
        // confirms it. With no entries the title stays empty.
        menuTitle = entries.front().title;
    }
    report.fact("AC3 HEADER: " + header);
    report.fact("AC3 BAR MENU (" + BarStepReaches::rawValue(reach) + ", " + truthText(itemMenu) +
                "): " + menuTitle);
    report.criterion("ac3-the-window-header-names-the-load",
                     header.find(loadName()) != std::string::npos, header);
    report.criterion("ac3-the-bars-own-menu-names-the-load",
                     menuTitle.find(loadName()) != std::string::npos, menuTitle);
    // The menu entry has to equal the full step back title, while the header only has to contain
    // the step's name within its own wording.
    report.criterion("ac3-both-surfaces-name-it-identically",
                     shown && shown->stepBackName && menuTitle == shown->stepBackMenuTitle() &&
                         header.find(*shown->stepBackName) != std::string::npos);

    co_await takeStepBack(run);
    const auto putBack = liveValues(*run.bar);
    // The whole map is compared with the one before the load, not just the moved fields, so a step
    // back that disturbed a value the load left alone fails too.
    const auto differing = differingValues(before, putBack);
    report.criterion("ac1-one-step-back-put-every-value-the-load-moved-back", differing.empty(),
                     differing.empty() ? std::string("the whole map matches")
                                       : "differing=" + joinedTexts(differing));
    // After one step back the next step has to be the one offered before the load. If the load had
    // recorded two steps, its own name would still be showing here.
    const auto nameAfterBack = stepBackNameNow(run);
    report.criterion("ac2-and-taking-it-once-leaves-no-second-step-of-the-loads-own",
                     nameAfterBack != loadName() && sameStepName(nameAfterBack, nameBefore),
                     "next=" + stepNameText(nameAfterBack) + " before=" + stepNameText(nameBefore));
    for (const auto& title : titles) {
        const auto part = std::ranges::find_if(
            run.parts, [&](const SharedConfigPart& candidate) { return candidate.title == title; });
        std::vector<std::string> movedTexts;
        std::vector<std::string> backTexts;
        if (part != run.parts.end()) {
            for (const auto& field : part->fields) {
                // Only fields the load moved are listed, each with its value before, after the
                // load and after the step back, so the report shows the full round trip.
                if (std::ranges::find(moved, field) == moved.end()) {
                    continue;
                }
                movedTexts.push_back(field.key + " " + valueTextOr(before, field) + "->" +
                                     valueTextOr(after, field));
                backTexts.push_back(field.key + "=" + valueTextOr(putBack, field));
            }
        }
        report.fact("AC1 " + title + ": moved=" + joinedTexts(movedTexts) +
                    " | put back=" + joinedTexts(backTexts));
    }

    co_await takeStepForward(run);
    // Compared with the reading taken right after the load, since a step forward has to bring back
    // the loaded values and not those from before.
    const auto forward = differingValues(after, liveValues(*run.bar));
    report.criterion("ac4-one-step-forward-put-the-load-back", forward.empty(),
                     joinedTexts(forward));

    // Stepping back again opens a way forward for the fresh change to clear. The early return
    // below also leaves the bar in this stepped-back state.
    co_await takeStepBack(run);
    if (run.moves.empty()) {
        report.shortfall("ac4-a-fresh-change-after-a-step-back-offers-no-step-forward",
                         "this configuration holds none of the numeric chrome values a fresh "
                         "change moves");
        co_return;
    }
    // The way forward must stand before the fresh change, or clearing it would prove nothing.
    const auto beforeChange = presentation(run);
    const bool forwardBefore = beforeChange && beforeChange->canStepForward;
    const auto& first = run.moves.front();
    // The step back has returned this field to its current value, so writing the target is a real
    // change. With current 4 and target 6, the bar goes from 4 to 6 by a plain settings write
    // instead of a load.
    driving::writeSetting(*run.bar, first.field.extensionID, first.field.key, first.target);
    co_await pause(run);
    const auto afterChange = presentation(run);
    // A missing presentation counts as a way forward still on offer, so the criterion cannot pass
    // on a reading that was never made.
    const bool forwardAfter = !afterChange || afterChange->canStepForward;
    report.criterion("ac4-a-fresh-change-after-a-step-back-offers-no-step-forward",
                     forwardBefore && !forwardAfter,
                     "forward-before=" + truthText(forwardBefore) + " forward=" +
                         stepNameText(afterChange ? afterChange->stepForwardName : std::nullopt));
    // Puts the value back, so the next phase does not start from the fresh change.
    driving::writeSetting(*run.bar, first.field.extensionID, first.field.key, first.current);
    co_await pause(run);
}

// The partial load, the history captions, a lost index and a retitled part.
platform::Task<void> partialLoad(Run& run) {
    auto& report = run.report;
    // The file is saved with only some of the parts checked. Without parts left out of it, the
    // criterion about parts the file never declared would have nothing to catch.
    std::set<std::string> even;
    for (const auto& part : evenOffsetParts(run.parts)) {
        even.insert(part.id);
    }
    (void)save(run, run.half, SharedConfigPartSelection(run.parts, even));
    const auto record = std::make_shared<ChooserRecord>();
    // Read after the file is saved and just before the load, so the ids that appear in between
    // belong to the load.
    const auto versionsBefore = versionsNow();
    const auto result = driving::loadConfigurationFile(
        *run.bar, run.half, deselectingFirstCarryingPart(run.bar, record));
    co_await pause(run);
    report.criterion("the-partial-load-applied", imported(result), loadResultText(result));
    const std::string notice = noticeOf(run, result);
    report.fact("THE NOTICE, PARTIAL LOAD: " + notice);
    // Both halves are needed: the notice must not be the whole-bar line, and it must also say that
    // the rest was left alone. An empty notice fails the second half.
    report.criterion("the-notice-for-a-partial-load-never-claims-the-whole-bar",
                     notice != SharedConfigText::loadedWholeLine &&
                         notice.find("Everything else is as you left it.") != std::string::npos,
                     notice);

    const auto index = versionsNow();
    // The version the load kept: the one whose id appeared with it (the newest when several did),
    // else the newest the index holds.
    const auto delta = compareVersionIds(versionsBefore, index);
    std::optional<HistoryEntry> newest;
    if (!delta.added.empty()) {
        for (const auto& entry : index) {
            if (entry.id == delta.added.back()) {
                newest = entry;
            }
        }
    } else if (!index.empty()) {
        newest = index.back();
    }
    // Empty when no version was found or when it names no parts; the criteria below that ask for a
    // non-empty list catch both cases.
    const auto named = newest ? appliedPartIDs(*newest) : std::vector<std::string>{};
    // A single entry is passed, so the front caption is that version's own. It relies on the
    // projection giving a row for it.
    const std::string newestCaption = newest ? versionCaptions(run, {*newest}).front() : "";
    const std::vector<std::string> kept(record->kept.begin(), record->kept.end());
    report.fact("AC5 DECLARED (" + std::to_string(record->declared.size()) +
                "): " + joinedTexts(sortedTexts(record->declared)));
    report.fact("AC5 KEPT (" + std::to_string(kept.size()) + "): " + joinedTexts(kept));
    report.fact("AC5 DESELECTED: " + stepNameText(record->deselected));
    report.fact("AC5 NAMED (" + std::to_string(named.size()) +
                "): " + joinedTexts(sortedTexts(named)));
    report.fact("AC5 CAPTION: " + newestCaption);

    const auto captions = partCaptions(named, run.parts);
    std::optional<std::string> deselectedCaption;
    if (record->deselected) {
        // A part id can yield no caption. The dropped caption then stays empty, and the comparison
        // of notice and version fails instead of searching for an empty string, which would be
        // found in any text.
        if (const auto found = partCaptions({*record->deselected}, run.parts); !found.empty()) {
            deselectedCaption = found.front();
        }
    }
    const auto isNamed = [&](const std::string& id) {
        return std::ranges::find(named, id) != named.end();
    };
    // If the file declares A, B and C and the chooser unchecks A, the kept set is B and C: naming
    // B alone passes, naming A fails. An empty list would pass as well, since all_of holds for it;
    // the non-empty check two criteria below rules that out.
    report.criterion("ac5-the-version-names-only-parts-the-recipient-kept",
                     std::ranges::all_of(
                         named, [&](const std::string& id) { return record->kept.contains(id); }));
    report.criterion("ac5-it-names-no-part-the-recipient-deselected",
                     record->deselected && !isNamed(*record->deselected),
                     stepNameText(record->deselected));
    report.criterion("ac5-it-names-no-part-the-file-never-declared",
                     std::ranges::all_of(named, [&](const std::string& id) {
                         return std::ranges::find(record->declared, id) != record->declared.end();
                     }));
    report.criterion("ac5-it-names-no-part-that-carried-nothing",
                     !named.empty() && std::ranges::all_of(named, [&](const std::string& id) {
                         return !partCaptions({id}, run.parts).empty();
                     }));
    // The notice has to contain the caption of each part the version names and must not mention
    // the dropped part, so the person and the history are told the same thing.
    report.criterion("the-notice-and-the-version-name-one-set",
                     containsEvery(notice, captions) && deselectedCaption &&
                         notice.find(*deselectedCaption) == std::string::npos,
                     "dropped=" + stepNameText(deselectedCaption));
    report.criterion("ac5-each-name-is-what-this-machines-own-registry-calls-it-right-now",
                     !captions.empty() && containsEvery(newestCaption, captions),
                     joinedTexts(captions, " | "));

    const auto all = versionCaptions(run, index);
    report.fact("AC5 CAPTIONS (" + std::to_string(all.size()) + "): " + joinedTexts(all, " | "));
    const auto empty = std::ranges::count(all, std::string());
    report.criterion("ac7-no-retained-versions-row-is-without-words", empty == 0,
                     "empty=" + std::to_string(empty));
    // An entry built by hand and never stored. It names no applied part, so its caption has to be
    // the fixed sentence for a version in which no setting changed.
    HistoryEntry unmoved;
    unmoved.id = platform::makeUuidString();
    unmoved.filename = "x";
    // Counting in a double keeps the fraction of a second that a whole-second count would drop.
    unmoved.timestamp = StoredDate::fromUnixSeconds(
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count());
    unmoved.kind = HistoryEntryKind::automatic;
    unmoved.formatVersion = 7;
    const std::string unmovedCaption = versionCaptions(run, {unmoved}).front();
    report.criterion("ac7-a-version-minted-when-the-configuration-did-not-move-still-says-so",
                     unmovedCaption == HistoryPageProjection::noSettingChangedCaption,
                     unmovedCaption);

    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the coroutine. With the
    // index file gone, the next reading has to find the applied parts elsewhere in the store.
    fs::remove(run.scratch.folder / HistoryStore::folderName / HistoryStore::indexFileName,
               ignored);
    const auto rebuilt = versionsNow();
    const auto lastImported = lastOfKind(rebuilt, HistoryEntryKind::imported);
    const auto surviving =
        lastImported ? appliedPartIDs(*lastImported) : std::vector<std::string>{};
    report.fact("AC6 AFTER THE INDEX WAS DELETED: " + joinedTexts(sortedTexts(surviving)));
    // Both lists are sorted first, because the set of names has to survive and not their order.
    // The non-empty check keeps two empty lists from passing as equal.
    report.criterion("ac6-the-parts-survive-a-lost-index",
                     !named.empty() && sortedTexts(surviving) == sortedTexts(named));

    // The same versions are shown against parts that differ in title. A title copied into the
    // version when it was kept would still appear as the old one, so this shows that captions are
    // looked up from ids.
    const auto retitled = retitledParts(run.parts);
    const auto retitledCaptions = partCaptions(named, retitled);
    std::vector<HistoryEntry> importedVersions;
    for (const auto& entry : rebuilt) {
        if (entry.kind == HistoryEntryKind::imported) {
            importedVersions.push_back(entry);
        }
    }
    const auto rows = HistoryPageProjection::rows(importedVersions, std::nullopt, retitled);
    const std::string retitleCaption = rows.empty() ? std::string() : rows.back().caption;
    report.fact("AC6 AFTER A RENAME: " + retitleCaption);
    // The old title is searched for with ": " ahead of it, because the bare title could also match
    // inside a longer new one. If "Colors" became "My Colors", the text ": My Colors" contains
    // "Colors" but not ": Colors".
    const bool oldNameGone = std::ranges::none_of(captions, [&](const std::string& caption) {
        return retitleCaption.find(": " + caption) != std::string::npos;
    });
    report.criterion("ac6-a-rename-shows-through-with-no-stored-copy-to-update",
                     !retitledCaptions.empty() && containsEvery(retitleCaption, retitledCaptions) &&
                         oldNameGone,
                     joinedTexts(retitledCaptions, " | "));
}

// Loads that change nothing or keep nothing, a gesture after a load, restores and the history
// verbs.
platform::Task<void> loadsThatLeaveNothing(Run& run) {
    auto& report = run.report;
    (void)save(run, run.same, SharedConfigPartSelection::everything(partsNow(*run.bar)));
    {
        // The file was saved from the bar as it stands, so loading it should move no value. This
        // separates keeping a version, which must still happen, from recording a step, which must
        // not.
        const auto before = liveValues(*run.bar);
        const auto versionsBefore = versionsNow();
        const auto nameBefore = stepBackNameNow(run);
        const auto result =
            driving::loadConfigurationFile(*run.bar, run.same, keepingTheOffer(run.bar));
        co_await pause(run);
        const auto index = versionsNow();
        const auto delta = compareVersionIds(versionsBefore, index);
        const auto captions = versionCaptions(run, index);
        const std::string newest = captions.empty() ? std::string() : captions.back();
        const auto nameNow = stepBackNameNow(run);
        report.criterion("ac12-a-load-that-moved-no-value-still-retains-a-version",
                         imported(result) && delta.added.size() == 1,
                         "before=" + std::to_string(versionsBefore.size()) +
                             " after=" + std::to_string(index.size()) + " " + delta.detail());
        report.criterion("ac12-that-version-names-the-parts-it-applied", !newest.empty(), newest);
        // The step name has to be the one offered before the load, which may also mean none. A
        // step recorded here would take a press and change nothing.
        report.criterion("ac12-it-offers-no-step-that-would-change-nothing",
                         sameStepName(nameNow, nameBefore),
                         "before=" + stepNameText(nameBefore) + " after=" + stepNameText(nameNow));
        report.criterion("ac12-and-nothing-on-the-bar-moved",
                         differingValues(before, liveValues(*run.bar)).empty());
    }
    {
        const auto before = liveValues(*run.bar);
        const auto versionsBefore = versionsNow();
        const auto nameBefore = stepBackNameNow(run);
        // The file holding the planned values is used, not the one just saved, so the empty
        // selection is put to a load that carries values of its own.
        const auto result =
            driving::loadConfigurationFile(*run.bar, run.different, keepingNothing(run.bar));
        co_await pause(run);
        const auto index = versionsNow();
        const auto delta = compareVersionIds(versionsBefore, index);
        const auto nameNow = stepBackNameNow(run);
        // The result type and the unchanged index are both required: the load has to report that
        // nothing was kept, and the history has to agree.
        report.criterion("ac8-keeping-no-part-retains-nothing",
                         std::holds_alternative<PresetImportKeptNothing>(result) &&
                             delta.unchanged(),
                         "before=" + std::to_string(versionsBefore.size()) +
                             " after=" + std::to_string(index.size()) +
                             " result=" + loadResultText(result) + " " + delta.detail());
        report.criterion("ac8-and-offers-no-step-that-was-not-offered-before",
                         sameStepName(nameNow, nameBefore),
                         "before=" + stepNameText(nameBefore) + " after=" + stepNameText(nameNow));
        report.criterion("ac8-and-nothing-on-the-bar-moved",
                         differingValues(before, liveValues(*run.bar)).empty());
    }
    {
        const auto before = liveValues(*run.bar);
        (void)driving::loadConfigurationFile(*run.bar, run.different, keepingTheOffer(run.bar));
        co_await pause(run);
        const auto afterLoad = liveValues(*run.bar);
        // Read after the load has landed, so the comparisons below see the gesture alone and not
        // the load.
        const auto stateBefore = inspection::liveBarState(*run.bar);
        driving::makeUserGroup(*run.bar, {madeUp(run), madeUp(run)});
        co_await pause(run);
        // A second wait, 1.8 seconds in all, gives the gesture time to settle into a step of its
        // own before the state is read and a step back is taken.
        co_await pause(run);
        const auto stateNow = inspection::liveBarState(*run.bar);
        const auto groupCount = [](const std::optional<BarState>& state) {
            return std::to_string(state ? state->groups.size() : 0);
        };
        report.criterion("ac11-the-gesture-moved-the-bar", stateBefore && stateNow != stateBefore,
                         "groups " + groupCount(stateBefore) + "->" + groupCount(stateNow));
        co_await takeStepBack(run);
        // Steps come off newest first. The first step back has to restore the arrangement read
        // before the gesture while the loaded values stay; the second, below, has to return the
        // values to those before the load.
        const bool barBack = stateBefore && inspection::liveBarState(*run.bar) == stateBefore;
        const bool lookKept = differingValues(afterLoad, liveValues(*run.bar)).empty();
        report.criterion("ac11-one-step-back-took-the-gesture-alone", barBack && lookKept,
                         "bar=" + truthText(barBack) + " look=" + truthText(lookKept));
        co_await takeStepBack(run);
        const auto differing = differingValues(before, liveValues(*run.bar));
        report.criterion("ac11-a-second-step-back-took-the-load", differing.empty(),
                         joinedTexts(differing));
    }
    {
        const auto bytes = readOrEmpty(run.different);
        // These baselines span the two loads from bytes and the three history verbs, so the
        // criteria below judge them all together.
        const auto versionsBefore = versionsNow();
        const auto nameBefore = stepBackNameNow(run);
        const auto ledgerBefore = run.modals();
        // The same file contents go in directly as bytes under two different origins, with no
        // chooser and so no answer from a person.
        const auto restore =
            driving::loadConfigurationBytes(*run.bar, bytes, "launch restore", false);
        co_await pause(run);
        const auto recovered =
            driving::loadConfigurationBytes(*run.bar, bytes, "recovered version", false);
        co_await pause(run);
        report.criterion("ac9-the-launch-restore-and-a-recovered-version-apply",
                         imported(restore) && imported(recovered),
                         "restore=" + loadResultText(restore) +
                             " recovered=" + loadResultText(recovered));
        // The index is read again after both loads. The verbs need an automatic version to act on;
        // without one the run records a shortfall and carries on.
        const auto automatic = lastOfKind(versionsNow(), HistoryEntryKind::automatic);
        if (!automatic) {
            report.shortfall("ac9-the-three-history-verbs",
                             "the run retained no automatic version to drive");
        } else {
            // Revert ends the first preview, so the version is previewed a second time to give
            // commit a preview to act on. The pause after each verb lets it land before the next.
            const auto verbs = driving::barHistoryListReach(*run.bar);
            (void)verbs.preview(automatic->id);
            co_await pause(run);
            verbs.revert();
            co_await pause(run);
            (void)verbs.preview(automatic->id);
            co_await pause(run);
            (void)verbs.commit(automatic->id);
            co_await pause(run);
        }
        const auto index = versionsNow();
        const auto delta = compareVersionIds(versionsBefore, index);
        std::size_t importedCount = 0;
        for (const auto& entry : index) {
            // Earlier phases left imported versions of their own in the index, so only entries
            // whose ids appeared since the baseline are counted.
            if (entry.kind == HistoryEntryKind::imported &&
                std::ranges::find(delta.added, entry.id) != delta.added.end()) {
                ++importedCount;
            }
        }
        report.criterion("ac9-none-of-them-retained-a-version-naming-applied-parts",
                         importedCount == 0,
                         "minted=" + std::to_string(delta.added.size()) +
                             " imported=" + std::to_string(importedCount));
        const auto nameNow = stepBackNameNow(run);
        report.criterion("ac9-none-of-them-recorded-a-step", sameStepName(nameNow, nameBefore),
                         "before=" + stepNameText(nameBefore) + " after=" + stepNameText(nameNow));
        const auto modal = modalVerdict(modalCensusNow(), ledgerBefore, run.modals());
        report.criterion("ac9-and-no-blocking-alert-appeared", modal.passed, modal.detail);
    }
    // The search that follows reads the configuration file from the scratch folder, so the bar's
    // configuration is written out now instead of whenever the next save would come.
    driving::saveConfigurationNow(*run.bar);
    co_await pause(run);
    co_await takeStepBack(run);
}

// Every configuration file the run wrote, searched for identities; then the History page drawn.
void searchWrittenFiles(Run& run) {
    auto& report = run.report;
    // Three identity prefixes and this run's own. The last one matches each made-up identity,
    // whether it came in as a pin, a membership edit, a look or a group member.
    const std::vector<std::string> tokens = {"group:app:", "group:usergroup:", "window:", run.kind};
    std::vector<SearchedFile> files;
    const auto add = [&](const fs::path& path) {
        files.push_back({path.filename().string(), readOrEmpty(path)});
    };
    add(run.scratch.folder / "config.vorlanepreset");
    for (const auto& entry : historyFolderContents(run.scratch.folder)) {
        std::error_code error;
        // The error_code overload answers false on failure instead of throwing, so folders and
        // entries that cannot be examined are left out of the search.
        if (fs::is_regular_file(entry, error)) {
            add(entry);
        }
    }
    add(run.different);
    add(run.half);
    add(run.same);
    const auto search = searchFilesForTokens(files, tokens);
    std::vector<std::string> offenders = search.hits;
    // Files the search could not go through are listed as offenders beside the hits, so an unread
    // file shows in the report instead of passing for one without tokens.
    offenders.insert(offenders.end(), search.unsearched.begin(), search.unsearched.end());
    report.fact("AC10 SEARCHED " + std::to_string(files.size()) + " files for " +
                joinedTexts(tokens));
    report.fact("AC10 OFFENDERS: " +
                (offenders.empty() ? std::string("none") : joinedTexts(offenders, " | ")));
    report.criterion("ac10-no-identity-bearing-token-reached-a-written-configuration",
                     search.clean(), joinedTexts(offenders, " | "));

    if (!run.imageFolder) {
        return;
    }
    // Declared outside the block so that it outlives the held list, which is released before the
    // result is reported. It stays empty when no picture could be made, and the criterion then
    // fails.
    std::optional<fs::path> written;
    {
        driving::HeldHistoryList list(driving::barHistoryListReach(*run.bar),
                                      driving::HeldHistoryList::Layout::fitted);
        if (const auto png = list.picturePNG()) {
            written = writeProbeEvidence(*run.imageFolder, "load-step-history.png", *png);
        }
        list.release();
    }
    if (written) {
        report.fact("EVIDENCE " + written->string());
    }
    report.criterion("the-history-page-renders", written.has_value());
}

// The probe is taken by value because this coroutine runs detached: its frame needs its own copy
// once runLoadStepProbe has returned and the caller's reference may be gone.
platform::Task<void> driveLoadStep(ProbeRun probe) {
    // Aggregate initialisation in field order: the probe, a report writing to its output, and ten
    // empty values for setUp and makeDifferentFile to fill. A field added to Run in the middle has
    // to be added here at the same position.
    Run run{probe, ProbeReport(probe.output), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}};
    // False means setUp has already finished the report, so nothing more may be reported here.
    if (!co_await setUp(run)) {
        co_return;
    }
    // The order matters: the "different" file has to exist before the loads that use it, each
    // phase starts from the bar the last one left, and the search comes last so that all the
    // written files are there to be read.
    co_await makeDifferentFile(run);
    co_await wholeLoad(run);
    co_await partialLoad(run);
    co_await loadsThatLeaveNothing(run);
    searchWrittenFiles(run);

    auto& report = run.report;
    // Shortfalls are criteria that could not be tried with this configuration. They are listed on
    // their own line, apart from the verdict.
    if (!report.shortfalls().empty()) {
        report.fact("PROBE " + std::string(loadStepName) +
                    " SHORTFALLS: " + joinedTexts(report.shortfalls(), " | "));
    }
    removeScratchDefaults(run.scratch);
    // The bar is still running at this point, so the finish is handed a stopper for it along with
    // the verdict.
    report.finishStoppingController(loadStepTag, report.passed(), report.verdictDetail(),
                                    probeBarStopper(run.bar));
}

} // namespace

} // namespace loadstep

void runLoadStepProbe(const ProbeRun& probe) {
    // Returns at once; the detached task reports its own outcome when it finishes.
    platform::spawn(*probe.executor, &loadstep::driveLoadStep, probe).detach();
}

} // namespace vorlane::probes
