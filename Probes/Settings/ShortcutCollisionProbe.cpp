/*
 * Forces two commands onto one key combination and checks the captions and the keymap that follow.
 * The second command is given the first one's default through its recorder, then moved to another
 * combination, then put back on the contested one by a setting write. Each stage fills fields of
 * ShortcutCollisionFacts and reports criteria, and the verdict needs both to hold. The stages
 * build on each other's bindings, so their order is fixed, and the resting captions must be read
 * before the first press.
 */
#include "Probes/Settings/ShortcutCollisionProbe.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/Interaction/KeyCombo.h"
#include "Hosting/Interaction/Keymap.h"
#include "Hosting/Stores/BarStateStore.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/UI/Application.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "Probes/Kit/UserStoreFiles.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Settings/ShortcutCaptureProbe.h"
#include "Probes/Settings/ShortcutSettingsStage.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <span>

namespace vorlane::probes {

namespace {

constexpr std::string_view collisionTag = "SHORTCUT-COLLISION";
constexpr std::string_view collisionSpaceID = "probe.space.shortcuts-collision";
constexpr auto collisionStartWait = std::chrono::milliseconds(250);
constexpr auto collisionPresentWait = std::chrono::milliseconds(900);
// How long the announcements and the settings work are given to run before the captions are read.
constexpr auto collisionSettleWait = std::chrono::milliseconds(150);

// Null means that the command has no control among the readings, which is not the same as a
// control whose caption is hidden. The pointer is valid only while `captions` lives unchanged.
const inspection::ShortcutCaptionReading*
captionOf(const std::vector<inspection::ShortcutCaptionReading>& captions, const std::string& id) {
    const auto found = std::find_if(captions.begin(), captions.end(),
                                    [&id](const inspection::ShortcutCaptionReading& caption) {
                                        return caption.commandID == id;
                                    });
    return found == captions.end() ? nullptr : &*found;
}

// Every command from `from` on has its control on the page, none showing a caption.
bool noneShown(const std::vector<inspection::ShortcutCaptionReading>& captions,
               const std::vector<DeclaredCommand>& declared, std::size_t from) {
    // From 0 this covers every command; from 2 it leaves out the two in the clash. With exactly
    // two commands and a start of 2 the loop does not run, and the answer is true.
    for (std::size_t index = from; index < declared.size(); ++index) {
        const auto* caption = captionOf(captions, declared[index].id);
        if (!caption || caption->shown) {
            return false;
        }
    }
    return true;
}

// The whole text is compared, so a caption that is shown but names the wrong command fails.
bool shownReading(const std::vector<inspection::ShortcutCaptionReading>& captions,
                  const std::string& id, const std::string& text) {
    const auto* caption = captionOf(captions, id);
    return caption && caption->shown && caption->text == text;
}

// Two shown captions read as `first: text | second: text`. Hidden ones are left out, and `none`
// stands for no caption at all.
std::string captionsText(const std::vector<inspection::ShortcutCaptionReading>& captions) {
    std::string text;
    for (const auto& caption : captions) {
        if (caption.shown) {
            text += (text.empty() ? "" : " | ") + caption.commandID + ": " + caption.text;
        }
    }
    return text.empty() ? "none" : text;
}

platform::Task<void> driveShortcutCollision(ProbeRun probe) {
    platform::assertMainThread("ShortcutCollisionProbe.run");
    ProbeReport report(probe.output);
    // Both readings are taken before the stage opens, because the last criterion compares the
    // files with them.
    const auto user = UserStoreFiles::read();
    const auto launchCopies =
        UserStoreFiles::read(UserStoreLocations{ConfigStore::url(), BarStateStore::url()});
    if (!launchCopies.configuration) {
        report.failEarly(collisionTag, "the developer's config.vorlanepreset could not be read as "
                                       "the fixture source");
        co_return;
    }
    const auto opened = co_await openShortcutSettingsStage(
        probe, report,
        {collisionTag, collisionSpaceID, shortcutCollisionDirVariable,
         "vorlane-shortcut-collision-", collisionStartWait, collisionPresentWait,
         "the Settings window never took the keyboard, so no press reaches its recorders"});
    if (!opened) {
        co_return;
    }
    const auto& bar = opened->bar;
    const auto stop = opened->stop();
    const auto abort = [&](std::string_view message) {
        opened->abort(report, collisionTag, message);
    };
    const auto snapshot = [&](std::string_view name) { opened->snapshot(report, name); };

    const auto declared = inspection::declaredCommands(*bar);
    // Two commands are enough to make the clash. With no third one the run still goes on, but
    // `contestedFiresNothing` ends false, as nothing then shows that the keymap works.
    if (declared.size() < 2) {
        abort("fewer than two declared commands, cannot force a collision");
        co_return;
    }
    // The first command's own default is the contested combination, so only the second command has
    // to be recorded for the two to clash.
    const auto contested = KeyCombo::parse(declared[0].defaultCombo);
    if (!contested) {
        abort("the first declared command's default does not parse");
        co_return;
    }
    // Both references lead into `declared`, a const local, so they stay valid across the pauses
    // below.
    const std::string& firstID = declared[0].id;
    const std::string& secondID = declared[1].id;

    // The second command's recorder, reached on the Shortcuts page as a person reaches it: the
    // page it opens shows every command's control.
    if (!driving::clickShortcutRecorder(*bar, secondID)) {
        abort("the Shortcuts page rendered no capture control for the second command");
        co_return;
    }
    report.precondition("second-command-recorder-clicked");
    ShortcutCollisionFacts facts;
    // The second command's recorder is clicked but nothing is pressed yet, so no clash has been
    // made when this is read.
    const auto resting = inspection::shortcutCaptions(*bar);
    facts.noneCaptioned = noneShown(resting, declared, 0);
    report.criterion("collision-none-captioned-at-rest", facts.noneCaptioned,
                     "shown=" + captionsText(resting));
    snapshot("shortcuts-no-collision");

    // This press is meant for the recorder clicked above, so no other control may be clicked in
    // between.
    const bool clashPressed = driving::pressKeyInSettingsWindow(*bar, *contested);
    co_await probePause(*probe.executor, collisionSettleWait);
    snapshot("shortcuts-collision");
    const auto clashed = inspection::shortcutCaptions(*bar);
    // With labels A and B the first control must show `Also bound to B.` and the second `Also
    // bound to A.`. Without a press both facts are false, whatever the captions say.
    facts.firstNamesSecond =
        clashPressed && shownReading(clashed, firstID, collisionCaptionNaming(declared[1].label));
    facts.secondNamesFirst =
        clashPressed && shownReading(clashed, secondID, collisionCaptionNaming(declared[0].label));
    facts.othersStillClear = noneShown(clashed, declared, 2);
    report.criterion("collision-both-sides-name-the-other",
                     facts.firstNamesSecond && facts.secondNamesFirst,
                     "contested=" + contested->description() + " shown=" + captionsText(clashed));
    report.criterion("collision-others-still-clear", facts.othersStillClear,
                     "shown=" + captionsText(clashed));

    // The second command is recorded again, this time with the combination of the capture check,
    // while the first keeps its default. If the click fails the press is skipped, so it cannot
    // reach the window with no recorder started.
    const bool resolvedRecording = driving::clickShortcutRecorder(*bar, secondID);
    const bool resolvePressed =
        resolvedRecording && driving::pressKeyInSettingsWindow(*bar, capturedShortcutCombo);
    co_await probePause(*probe.executor, collisionSettleWait);
    const auto resolved = inspection::shortcutCaptions(*bar);
    const auto* firstResolved = captionOf(resolved, firstID);
    const auto* secondResolved = captionOf(resolved, secondID);
    // Both controls must still be found; a missing one counts as a failure and not as a cleared
    // caption.
    facts.resolvedBothClear = resolvePressed && firstResolved && !firstResolved->shown &&
                              secondResolved && !secondResolved->shown;
    report.criterion("collision-resolved-both-clear", facts.resolvedBothClear,
                     "pressed=" + truthText(resolvePressed) + " shown=" + captionsText(resolved));

    // The clash again through the settings alone: the contested combination fires nothing, and
    // the keymap that says so still runs a third command for its own default (an empty keymap
    // fires nothing too).
    driving::writeSetting(*bar, builtin::shortcuts, Keymap::configKey(secondID),
                          contested->description());
    co_await probePause(*probe.executor, collisionSettleWait);
    // The keymap is read after the pause because a reading taken at once could still hold the
    // binding that resolved the clash.
    const auto keymap = inspection::liveKeymap(*bar);
    const auto answer = keymap.command(contested->modifiers, contested->keyCode);
    std::string third = "none";
    bool thirdFires = false;
    if (declared.size() > 2) {
        const auto thirdDefault = KeyCombo::parse(declared[2].defaultCombo);
        // A third default that does not parse gives no answer; it shows as `nothing` in the detail
        // and leaves `thirdFires` false.
        const auto thirdAnswer =
            thirdDefault ? keymap.command(thirdDefault->modifiers, thirdDefault->keyCode)
                         : std::nullopt;
        thirdFires = thirdAnswer == declared[2].id;
        third = declared[2].id + "->" + thirdAnswer.value_or("nothing");
    }
    facts.contestedFiresNothing = !answer && thirdFires;
    report.criterion("collision-contested-fires-nothing", facts.contestedFiresNothing,
                     "contested->" + answer.value_or("nothing") + " third=" + third);

    // Compared after the recordings and the setting write, so a change made by any of them can
    // show.
    facts.untouched = user.configurationUntouched() && user.barStateUntouched() &&
                      launchCopies.configurationUntouched() && launchCopies.barStateUntouched();
    report.criterion("developer-files-untouched", facts.untouched);
    const bool passed = facts.allHold() && report.passed();
    // The detail is built from the facts on a pass and on a failure alike, so each reading is
    // printed either way.
    report.finishStoppingController(collisionTag, passed, shortcutCollisionDetail(facts), stop);
}

} // namespace

// A fact added to the struct must be added here and in shortcutCollisionDetail too, or it neither
// counts in this answer nor appears in the printed result.
bool ShortcutCollisionFacts::allHold() const {
    return noneCaptioned && firstNamesSecond && secondNamesFirst && othersStillClear &&
           resolvedBothClear && contestedFiresNothing && untouched;
}

std::string shortcutCollisionDetail(const ShortcutCollisionFacts& facts) {
    return "noneCaptioned=" + truthText(facts.noneCaptioned) +
           " firstNamesSecond=" + truthText(facts.firstNamesSecond) +
           " secondNamesFirst=" + truthText(facts.secondNamesFirst) +
           " othersStillClear=" + truthText(facts.othersStillClear) +
           " resolvedBothClear=" + truthText(facts.resolvedBothClear) +
           " contestedFiresNothing=" + truthText(facts.contestedFiresNothing) +
           " untouched=" + truthText(facts.untouched);
}

// The label `Open Settings` gives `Also bound to Open Settings.`. The probe compares this with the
// caption on the page character by character, so a change of wording there, even of the full stop,
// must be made here too.
std::string collisionCaptionNaming(const std::string& otherLabel) {
    return "Also bound to " + otherLabel + ".";
}

// The coroutine's parameter is a copy of `run`, which the detached task needs because this
// function returns without waiting for it.
void runShortcutCollisionProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &driveShortcutCollision, run).detach();
}

} // namespace vorlane::probes
