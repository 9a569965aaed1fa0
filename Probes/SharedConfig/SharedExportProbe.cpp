// The shared export check.
#include "Probes/SharedConfig/SharedExportProbe.h"

#include "Hosting/Interaction/KeyCombo.h"
#include "Hosting/Settings/GeneralSettingsPage.h"
#include "Hosting/SharedConfiguration/SharedConfigNoticePreference.h"
#include "Hosting/SharedConfiguration/SharedConfigPartSelection.h"
#include "Hosting/SharedConfiguration/SharedConfigText.h"
#include "Hosting/Stores/BarStateStore.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/UI/Alerts.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbeIdentityTokens.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarLife.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/GroupDriving.h"
#include "Probes/SharedConfig/MintedPaneExtension.h"
#include "Probes/SharedConfig/NoOverrideProbe.h"
#include "Probes/SharedConfig/SharedConfigBarReadings.h"
#include "Probes/SharedConfig/SharedConfigFixture.h"
#include "Probes/SharedConfig/SharedConfigLoadText.h"
#include "Probes/SharedConfig/SharedConfigProbeKit.h"
#include "Probes/SharedConfig/SharedExportMeasures.h"
#include "Probes/SharedConfig/SharedFileMeasures.h"
#include "Probes/Support/ModalWindowCensus.h"
#include "Strategies/Chrome/BundledChromeStrategyExtension.h"
#include "Vorlane/Controller/ControllerPorts.h"
#include "Vorlane/Wiring/ProgramBarBase.h"

#include <algorithm>
#include <chrono>
#include <system_error>

namespace vorlane::probes {

namespace sharedexport {

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr std::string_view exportTag = "SHARED-EXPORT";
// Names the scratch area and also ends the fixture's space name, "probe.space.sharedexport".
constexpr std::string_view exportScratchName = "sharedexport";
// The bar's launch work, its saves and the load's apply run during each pause.
constexpr auto exportSettle = std::chrono::milliseconds(900);
constexpr std::string_view imageFolderVariable = "VORLANE_PROBE_IMAGE_DIR";
constexpr std::string_view chromeExtension = "app.vorlane.chrome";
constexpr std::string_view shortcutsExtension = "app.vorlane.shortcuts";
// The two icon sizes must differ. 44 is written before the export and 28 after it, so a live 44 at
// the end can only have come back through the load.
constexpr std::string_view lookChoice = "44";
constexpr std::string_view recipientLook = "28";
constexpr std::string_view keymapChoice = "option+shift+command+p";
// Both members go into one user group on the running bar. Only the first is also planted with a
// pin and a look before launch.
constexpr std::string_view memberA = "window:probe-a";
constexpr std::string_view memberB = "window:probe-b";
constexpr std::string_view browserGroup = "group:app:app.vorlane.fixture.browser";
constexpr std::string_view handedOverName = "handed-over.vorlanepreset";
constexpr std::string_view secondRouteName = "second-route.vorlanepreset";
constexpr std::string_view reExportedName = "re-exported.vorlanepreset";
constexpr std::string_view pictureName = "export-confirmation.png";

// The state shared by the phases of one run. Each phase takes the shared pointer by value, so the
// run, and the references a phase takes into it, outlive every pause.
struct ExportRun {
    ProbeRun probe;
    ProbeReport report;
    SharedConfigScratch scratch;
    std::optional<fs::path> imageFolder;
    // Null until the fixture is built. The phases dereference it unchecked because they start only
    // after the null check in driveSharedExport; cleanUp can run earlier and tests it.
    std::shared_ptr<BarController> bar;
    std::function<std::vector<std::string>()> modals;
    // Filled once in arrange from the live state, then used as the search needles for the exported
    // file, the store walk and the file written back.
    std::vector<std::string> tokens;
    std::string mintedKind;
    std::string mintedFirst;
    std::string mintedSecond;
    // The command that received the test binding. It stays empty when the bar declares no
    // commands, and then both keymap criteria fail.
    std::optional<std::string> command;

    explicit ExportRun(const ProbeRun& run) : probe(run), report(run.output) {}

    fs::path file(std::string_view name) const { return scratch.folder / std::string(name); }
};
using RunPointer = std::shared_ptr<ExportRun>;

platform::Task<void> settleExport(RunPointer run) {
    co_await probePause(*run->probe.executor, exportSettle);
}

std::string iconSizeKey() {
    return std::string(BundledChromeStrategyExtension::iconSizeConfigKey);
}

// The stage's bar base with the run's own defaults suite, where the explanation choice is read
// and written.
ProbeBarStage stageOverScratchDefaults(const std::shared_ptr<platform::UserDefaults>& defaults) {
    auto stage = ProbeBarStage::program();
    // The lambda keeps its own copy of the earlier maker, taken before the assignment replaces it;
    // calling through the stage instead would make it call itself. A maker that yields nothing
    // still yields nothing.
    stage.base = [make = stage.base, defaults]() -> std::optional<ProgramBarBase> {
        auto base = make ? make() : std::nullopt;
        if (base) {
            // Both places that hold a defaults suite are redirected together, so the services and
            // the background inputs read the same explanation choice.
            base->services.defaults = defaults;
            base->inputs.background.defaults = defaults;
        }
        return base;
    };
    return stage;
}

SharedConfigPartSelection exportSelection(const BarController& bar) {
    // Worked out from the bar at each call, so a save and the confirmation built for it cover the
    // parts the bar has at that moment.
    return SharedConfigPartSelection::everything(partsNow(bar));
}

bool exportTo(const RunPointer& run, std::string_view name) {
    // Callers drop the result and judge the bytes they read back from the file after a pause.
    return driving::saveConfigurationFile(*run->bar, run->file(name), exportSelection(*run->bar),
                                          SharedConfigText::ownWords());
}

BarState liveState(const BarController& bar) {
    // A bar without a readable state gives a default one, whose empty group list then fails the
    // count criterion in arrange.
    return inspection::liveBarState(bar).value_or(BarState{});
}

// Whether the live keymap binds the chosen command to the combination the check wrote.
bool keymapChoiceIsLive(const RunPointer& run) {
    if (!run->command) {
        return false;
    }
    // Asked before the keymap is read: a bar that takes no settings writes cannot hold the binding
    // this check wrote, so the answer is no.
    if (!inspection::takesSettingsWrites(*run->bar)) {
        return false;
    }
    const auto keymap = inspection::liveKeymap(*run->bar);
    const auto bound = keymap.bindings.find(*run->command);
    const std::optional<KeyCombo> live =
        bound == keymap.bindings.end() ? std::nullopt : std::optional<KeyCombo>(bound->second);
    // Both sides are compared as key combinations, not as text, so the constant's spelling does
    // not have to match how the bar writes it.
    return live == KeyCombo::parse(std::string(keymapChoice));
}

std::string stateText(const std::optional<bool>& state) {
    // "absent" is kept apart from "off", so a failed criterion tells a missing control from one
    // that is switched off.
    return state ? (*state ? std::string("on") : std::string("off")) : std::string("absent");
}

// The informative text of the confirmation a save of the handed-over file shows now.
std::string confirmationText(const BarController& bar) {
    // The alert is built afresh at each call from the same file name, so the texts read before and
    // after the click differ only through the explanation choice. Without an alert the text is
    // empty, which fails the file name criterion and the plain text comparison.
    const auto alert = inspection::presetResultAlert(
        bar, PresetSaved{std::string(handedOverName), exportSelection(bar)});
    return alert ? alert->informativeText : std::string();
}

bool noticeOn(const RunPointer& run) {
    // A new preference object is made over the scratch defaults for each reading, so no earlier
    // answer is held here between the clicks.
    return SharedConfigNoticePreference(run->scratch.defaults).isEnabled();
}

// Whether the confirmation drew to a picture, and reached the evidence folder when one is named.
bool confirmationRenders(const RunPointer& run) {
    const auto alert = inspection::presetResultAlert(
        *run->bar, PresetSaved{std::string(handedOverName), exportSelection(*run->bar)});
    // No alert, no picture and an empty picture all count as not rendered.
    const auto png = alert ? platform::alertPNG(*alert) : std::nullopt;
    if (!png || png->empty()) {
        return false;
    }
    // Without an evidence folder, drawing the picture is enough. With one, the file must also be
    // there after the write.
    if (!run->imageFolder) {
        return true;
    }
    const auto written = writeProbeEvidence(*run->imageFolder, pictureName, *png);
    // The overload taking an error code does not throw; a failed look-up counts as a missing
    // picture.
    std::error_code error;
    return written && fs::exists(*written, error);
}

// The way out for runs that end before the phases begin; a full run hands its own closing steps to
// the report. The bar is stopped before the defaults go, because its base holds that same suite.
void cleanUp(const RunPointer& run) {
    if (run->bar) {
        driving::stopBar(*run->bar);
    }
    removeScratchDefaults(run->scratch);
    clearProbeStoreOverrides();
}

// Gives the bar its arrangement and its two behaviour choices. The identities are read back before
// the settings are written, and both are saved before the export phase looks at any file.
platform::Task<void> arrange(RunPointer run) {
    auto& report = run->report;
    BarController& bar = *run->bar;
    // Taken before the first change, so a window found here belongs to the launch and not to the
    // groups or settings that follow.
    const auto launchModals = modalVerdict(modalCensusNow(), {}, run->modals());
    report.criterion("ac5-the-launch-path-opened-no-modal",
                     inspection::panelShown(bar) && launchModals.passed,
                     launchModals.passed ? std::string() : launchModals.detail);

    driving::makeUserGroup(
        bar, {ItemIdentity{std::string(memberA)}, ItemIdentity{std::string(memberB)}});
    // The second minted identity enters the bar through this group alone; the first was also
    // planted before launch.
    driving::makeUserGroup(bar, {ItemIdentity{run->mintedFirst}, ItemIdentity{run->mintedSecond}});
    // The save and the pause put the identities into the stored state, which the store walk later
    // requires to find there.
    driving::saveConfigurationNow(bar);
    co_await settleExport(run);

    const auto state = liveState(bar);
    run->tokens = identityTokens(state.groups, state.placementOverrides, state.membershipOverrides,
                                 state.renderOverrides);
    // The counts follow from the setup: two groups made above, and three pins and three looks for
    // the three identities planted in driveSharedExport. A shortfall means there is less in the
    // bar for the export to leave out.
    report.criterion("the-bar-carries-groups-pins-membership-edits-and-look-edits",
                     state.groups.size() == 2 && state.placementOverrides.size() == 3 &&
                         !state.membershipOverrides.empty() && state.renderOverrides.size() == 3,
                     "groups=" + std::to_string(state.groups.size()) +
                         " pins=" + std::to_string(state.placementOverrides.size()) +
                         " memberships=" + std::to_string(state.membershipOverrides.size()) +
                         " looks=" + std::to_string(state.renderOverrides.size()));
    // Guards the later searches: without this identity in the list, not finding the minted kind in
    // the exported file would prove nothing. It also fails on an empty list.
    report.criterion("ac2-the-minted-kind-actually-reached-the-live-state",
                     std::find(run->tokens.begin(), run->tokens.end(), run->mintedFirst) !=
                         run->tokens.end(),
                     "tokens=" + std::to_string(run->tokens.size()));

    driving::writeSetting(bar, std::string(chromeExtension), iconSizeKey(),
                          std::string(lookChoice));
    const auto commands = inspection::declaredCommands(bar);
    // Whichever command is declared first takes the binding, so the check does not depend on a
    // particular command existing.
    if (!commands.empty()) {
        run->command = commands.front().id;
        driving::writeSetting(bar, std::string(shortcutsExtension), "combo." + *run->command,
                              std::string(keymapChoice));
    }
    driving::saveConfigurationNow(bar);
    co_await settleExport(run);
}

// Writes the file the recipient phase later loads, so it must run before that phase.
platform::Task<void> exportAndJudge(RunPointer run) {
    auto& report = run->report;
    BarController& bar = *run->bar;
    // Confirmed before the export, since a binding that is not live could not be expected in the
    // file.
    report.criterion("ac6-the-bar-carries-a-non-default-keymap-binding", keymapChoiceIsLive(run),
                     "command=" + run->command.value_or("none"));
    const auto panels = inspection::sharedFilePanels(bar);
    const std::string proposed = panels ? panels->proposedFileName : std::string();
    report.criterion("ac9-the-one-gesture-offers-one-panel-and-one-proposed-name",
                     panels && proposed == SharedConfigText::defaultFileName,
                     "proposed=" + proposed);

    (void)exportTo(run, handedOverName);
    (void)exportTo(run, secondRouteName);
    // Both files are read only after this pause, which gives the saves time to finish.
    co_await settleExport(run);
    const Bytes handed = readOrEmpty(run->file(handedOverName));
    const Bytes second = readOrEmpty(run->file(secondRouteName));

    // The found tokens go into the detail, so a failure names the identities that leaked.
    const auto found = tokensFoundInFile(run->tokens, handed);
    report.criterion("ac1-the-exported-file-names-none-of-the-bar-users-items",
                     run->tokens.empty() || found.empty(),
                     "needles=" + std::to_string(run->tokens.size()) +
                         " found=" + quotedTexts(found));
    // Searches for the shared prefix, not a whole token, so any identity of the minted kind is
    // caught, including one missing from the token list.
    report.criterion("ac2-the-exported-file-names-no-token-of-the-minted-kind",
                     sharedFileText(handed).find(run->mintedKind) == std::string::npos);
    // Nothing on the bar is changed between the two exports, so a difference would come from the
    // writing itself.
    report.criterion("ac9-a-second-route-writes-the-same-bytes", handed == second);
    report.criterion("ac1-the-exported-file-still-says-how-the-bar-behaves",
                     carriesBehaviour(handed));
    // The walk covers the whole scratch folder, the two exported files included. Finding the
    // tokens in the state file shows that they were stored at all, which gives the empty offender
    // list its meaning.
    const auto walk = walkScratchStore(run->scratch.folder, BarStateStore::url(), run->tokens);
    report.criterion("ac1-identity-reaches-the-state-file-and-nowhere-else",
                     walk.stateCarries && walk.offenders.empty(),
                     "walked=" + std::to_string(walk.walked.size()) +
                         " offenders=" + quotedTexts(walk.offenders));

    const auto words = fileOwnWords(handed);
    const auto page = generalPageAsShown();
    // A file without words of its own gives empty texts here, which hold neither word. The
    // description criterion after the loop is the one that requires the words to exist.
    const std::pair<std::string_view, std::string> seen[] = {
        {"the-proposed-file-name", proposed},
        {"the-files-own-name", words ? words->name : std::string()},
        {"the-files-own-description", words ? words->description : std::string()},
        {"the-export-control", exportControlText(page)},
    };
    for (const auto& [label, text] : seen) {
        // The label completes the criterion's name, for example
        // "ac8-the-export-control-calls-the-file-no-arrangement-and-no-snapshot".
        report.criterion("ac8-" + std::string(label) +
                             "-calls-the-file-no-arrangement-and-no-snapshot",
                         callsTheFileNoArrangement(text), "text=" + text);
    }
    report.criterion("ac8-the-file-describes-itself-by-what-it-carries",
                     words && words->description == SharedConfigText::selfDescription,
                     "description=" + (words ? words->description : std::string("nil")));
}

// Reads the shipped choice first, then turns it off and on again through the control. The order
// matters: the default can only be judged before the first click, and the picture at the end needs
// the explanation back on.
platform::Task<void> explanation(RunPointer run) {
    auto& report = run->report;
    BarController& bar = *run->bar;
    report.criterion("ac4-the-explanation-ships-on", noticeOn(run));
    const auto shown = inspection::explainSharedFileControlChecked(run->scratch.defaults);
    // The control's state is optional, and an absent control compares unequal to true, so it fails
    // here.
    report.criterion("ac4-the-settings-control-renders-the-live-choice", shown == true,
                     "state=" + stateText(shown));

    const std::string explained = confirmationText(bar);
    report.criterion("ac3-the-confirmation-says-what-the-file-carries",
                     explained.find(SharedConfigText::carriesLine) != std::string::npos);
    report.criterion("ac3-the-confirmation-says-what-the-file-leaves-behind",
                     explained.find(SharedConfigText::namesNothingLine) != std::string::npos);
    report.criterion("ac3-the-confirmation-names-the-file-that-was-written",
                     explained.find(handedOverName) != std::string::npos, "text=" + explained);

    // A control that was not found is not clicked. The choice then stays as it was, and the
    // criterion on turning it off reports that.
    if (shown) {
        (void)driving::clickExplainSharedFileControl(run->scratch.defaults);
    }
    report.criterion("ac4-the-choice-turns-off-through-the-control", !noticeOn(run));
    const std::string plain = confirmationText(bar);
    // The whole text is compared, so any leftover explanation fails: exactly "Saved
    // handed-over.vorlanepreset." is expected.
    report.criterion("ac4-turning-it-off-leaves-the-plain-confirmation",
                     plain == "Saved " + std::string(handedOverName) + ".", "text=" + plain);
    if (shown) {
        (void)driving::clickExplainSharedFileControl(run->scratch.defaults);
    }
    report.criterion("ac4-the-choice-comes-back-on", noticeOn(run));

    const auto row =
        rowWithKey(generalPageAsShown(), GeneralSettingsPage::explainSharedFileViewKey);
    report.criterion("ac4-the-choice-is-declared-in-settings-where-a-reader-finds-it",
                     row.has_value(),
                     "label=" + (row ? row->searchLabel() : std::string("absent")));
    // Nothing the explanation row adds may stand in the way: no modal window, none asked for.
    const auto standing = modalVerdict(modalCensusNow(), {}, run->modals());
    report.criterion("ac5-nothing-this-row-adds-blocked-the-run", standing.passed,
                     standing.passed ? std::string() : standing.detail);
    report.criterion("ac3-the-confirmation-renders-as-a-surface-a-person-can-read",
                     confirmationRenders(run));
    // The body awaits nothing, so this statement is what makes the function a coroutine that can
    // return a task.
    co_return;
}

// The same bar plays the recipient: its icon size is moved away from the file's value, the file is
// loaded, and the bar must show the file's choices over an unchanged arrangement.
platform::Task<void> recipient(RunPointer run) {
    auto& report = run->report;
    BarController& bar = *run->bar;
    const BarState before = liveState(bar);
    // The value the file was exported with. With 44 remembered and 28 written next, the load must
    // bring 44 back; a load that changed nothing would leave 28 and fail.
    const auto remembered =
        inspection::storedSetting(bar, std::string(chromeExtension), iconSizeKey());
    driving::writeSetting(bar, std::string(chromeExtension), iconSizeKey(),
                          std::string(recipientLook));
    // The changed size settles before the load, so a late save of 28 does not land on top of the
    // loaded value.
    co_await settleExport(run);
    const Bytes handed = readOrEmpty(run->file(handedOverName));
    const auto result = driving::loadConfigurationBytes(bar, handed, "handed-over", true);
    co_await settleExport(run);

    report.criterion("ac7-the-recipient-applied-the-file-without-refusal",
                     std::holds_alternative<PresetImported>(result), loadResultText(result));
    const BarState after = liveState(bar);
    // The whole state is compared with the one taken before the load, so a lost, added or altered
    // record fails.
    report.criterion("ac7-every-group-pin-membership-edit-and-look-edit-of-theirs-stands-in-order",
                     after == before);
    report.criterion("ac7-no-group-pin-or-override-naming-a-stranger-was-created",
                     after.groups.size() == before.groups.size());
    const auto live = inspection::storedSetting(bar, std::string(chromeExtension), iconSizeKey());
    report.criterion("ac6-the-look-choice-the-file-carries-took-effect", live == remembered,
                     "live=" + live.value_or("nil") + " file=" + remembered.value_or("nil"));
    report.criterion("ac6-the-keymap-binding-the-file-carries-is-live", keymapChoiceIsLive(run));

    (void)exportTo(run, reExportedName);
    co_await settleExport(run);
    const Bytes again = readOrEmpty(run->file(reExportedName));
    // Exporting again turns the live choices back into a file, so the two can be compared key by
    // key, without a list of settings kept here.
    const auto differing = differingBehaviourChoices(handed, again);
    report.criterion("ac6-every-behaviour-choice-the-file-carries-is-live-after-the-load",
                     differing.empty(), "differing=" + quotedTexts(differing));
    report.criterion("ac7-the-file-a-recipient-writes-back-names-nobody-either",
                     run->tokens.empty() || tokensFoundInFile(run->tokens, again).empty());
}

// Takes the probe run by value, so the coroutine owns its copy after the caller, which does not
// wait, has returned.
platform::Task<void> driveSharedExport(ProbeRun probe) {
    platform::assertMainThread("SharedExportProbe.run");
    auto run = std::make_shared<ExportRun>(probe);
    run->scratch = openSharedConfigScratch(exportScratchName);
    // Without a scratch folder the run ends here, before any bar is built or any file removed.
    if (run->scratch.folder.empty()) {
        co_return;
    }
    // The bar starts from an empty store and the shipped defaults, never the launch's file.
    std::error_code ignored;
    fs::remove(run->scratch.folder / "config.vorlanepreset", ignored);
    // A folder for outside evidence must never lie among the files a store reads, the launch's
    // own scratch root included: refused before anything is written into it.
    if (run->probe.launch.has(imageFolderVariable)) {
        // Looked up only when the variable is set. A folder that was asked for and refused ends
        // the run as unmeasured, not as failed.
        const auto images =
            probeImageFolder(run->probe.launch, "vorlane-probe-sharedexport-images-");
        if (!images.folder) {
            cleanUp(run);
            run->report.finishUnmeasured(exportTag, images.missingReason());
            co_return;
        }
        run->imageFolder = images.folder;
    }
    // The planted identities' pins, membership edit and looks, as an earlier run's stored
    // arrangement holds them; the groups are made on the running bar.
    run->mintedKind = "k" + lowerCaseUuid() + ":";
    // Both identities share a prefix of the form "k", a fresh UUID and a colon. A new one for each
    // run means a match cannot be left over from earlier files.
    run->mintedFirst = run->mintedKind + lowerCaseUuid();
    run->mintedSecond = run->mintedKind + lowerCaseUuid();
    auto stage = stageOverScratchDefaults(run->scratch.defaults);
    // The planting must precede the fixture, which builds the bar from this stage.
    plantIdentityTokens(std::string(browserGroup), stage.arrangement);
    plantIdentityTokens(std::string(memberA), stage.arrangement);
    plantIdentityTokens(run->mintedFirst, stage.arrangement);
    auto fixture = buildSharedConfigFixture(stage, "probe.space." + std::string(exportScratchName));
    run->bar = fixture.bar;
    run->modals = fixture.modals;
    if (!run->bar) {
        cleanUp(run);
        run->report.failEarly(exportTag, "the probe bar could not be built");
        co_return;
    }
    driving::startBar(*run->bar);
    co_await settleExport(run);
    run->report.precondition("the-probe-bar-started");

    // The phases depend on this order: the first fills the tokens and the command, the second
    // writes the file, and the last loads it and changes the bar's settings.
    co_await arrange(run);
    co_await exportAndJudge(run);
    co_await explanation(run);
    co_await recipient(run);

    // The closing step captures copies of the bar pointer and the scratch, not the run, so it does
    // not keep alive the run that owns the report.
    const auto finished = run->bar;
    const auto scratch = run->scratch;
    // The verdict is taken before the bar is stopped, so stopping it cannot alter the result.
    run->report.finishStoppingController(exportTag, run->report.passed(),
                                         run->report.verdictDetail(), [finished, scratch] {
                                             driving::stopBar(*finished);
                                             removeScratchDefaults(scratch);
                                         });
}

} // namespace

} // namespace sharedexport

void runSharedExportProbe(const ProbeRun& run) {
    // The task is detached, so this returns without waiting; the outcome is given through the
    // run's report.
    platform::spawn(*run.executor, &sharedexport::driveSharedExport, run).detach();
}

} // namespace vorlane::probes
