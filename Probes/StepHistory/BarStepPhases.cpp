// The bar step probe's criteria after the gesture legs: step order and mixed history, the menus'
// step entries and their reach, the Space change and what each step writes, and the settings
// window's step header with a fresh run over the same stores.
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/Stores/BarStateStore.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Hosting/Stores/StoreDamageLedger.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/WindowSystemPointer.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/UserStoreFiles.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarLife.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/BarStateReadings.h"
#include "Probes/Seam/ShellDriving.h"
#include "Probes/StepHistory/BarStepRun.h"

#include <string>

namespace vorlane::probes {

namespace {

// The header picture is optional evidence. It is written when the launch carries this variable and
// both the folder and the picture could be had, and no criterion depends on it.
constexpr std::string_view imageFolderVariable = "VORLANE_PROBE_IMAGE_DIR";
constexpr std::string_view headerImageName = "bar-step-header.png";

// Reads the front of the back list, which is the step that would come off next. The result is
// empty both when the history cannot be read and when it holds nothing, so a caller that needs to
// tell these apart must look at the steps itself.
std::optional<std::string> barStepPhasesStepBackName(const BarStepRun& run) {
    const auto steps = inspection::settingsSteps(*run.bar);
    return steps && !steps->back.empty() ? std::optional(steps->back.front()) : std::nullopt;
}

// An unreadable history counts as nothing to step back. A false result therefore does not show
// that the history is empty, which is why the fresh-run criterion also checks that the steps could
// be read.
bool canStepBack(const BarStepRun& run) {
    const auto steps = inspection::settingsSteps(*run.bar);
    return steps && !steps->back.empty();
}

bool canStepForward(const BarStepRun& run) {
    const auto steps = inspection::settingsSteps(*run.bar);
    return steps && !steps->forward.empty();
}

std::string orNone(const std::optional<std::string>& text, std::string_view none) {
    return text ? *text : std::string(none);
}

// Returns the state by value, so a snapshot held across a wait keeps what the bar was when it was
// taken, whatever the bar does meanwhile.
BarState snapshot(const BarStepRun& run) {
    return barStateSnapshot(*run.bar);
}

void hideWindow(BarStepRun& run) {
    driving::hideSettingsWindow(*run.bar);
}

// Goes through the same write as the subject's setting and differs only in the owner it is stored
// under. The write is followed by a settle wherever the value matters next.
void writeHostSetting(BarStepRun& run, std::string_view key, const std::string& value) {
    writeBarStepSetting(run, std::string(inspection::hostSettingsOwner()), std::string(key), value);
}

} // namespace

// Works in blocks that each take a snapshot, act, and step the bar back to that snapshot, so a
// block that fails to return leaves its change under the following ones. The result is false when
// no setting could be found to drive, and the caller then ends the run. On true, the subject is
// filled in and the bar menu is the stored reach, which the later phases rely on.
platform::Task<bool> runBarStepOrderPhase(std::shared_ptr<BarStepRun> run) {
    auto& report = run->report;
    // The anchor step stays in the stack for the rest of the run.
    const BarState beforeAnchor = snapshot(*run);
    makeBarStepGroup(*run);
    std::function<bool()> anchored = barStateIsNot(run, beforeAnchor);
    co_await settleBarStepUntil(run, std::move(anchored));

    // One drag that writes the groups and the placement overrides at once.
    const auto anchor = barStepPhasesStepBackName(*run);
    // The anchor's name was read just before this, while the anchor's step was the newest. It is
    // the name that must be in front again once the drag's step is gone.
    const BarState s0 = snapshot(*run);
    {
        // The two identities are copied so that the edit closure holds its own values and does not
        // reach back into the run.
        const ItemIdentity target = run->b;
        const ItemIdentity dragged = run->a;
        const std::function<void(DragDraft&)> edit = [target, dragged](DragDraft& draft) {
            draft.create(target, dragged, "group:usergroup:probe-two-writes", 1);
        };
        performDraftGesture(*run->bar, dragged, edit);
    }
    std::function<bool()> dragged = barStateIsNot(run, s0);
    co_await settleBarStepUntil(run, std::move(dragged));
    const BarState s1 = snapshot(*run);
    // Groups and placement overrides are compared separately. If the drag had changed just one of
    // them, a single step back would say nothing about two writes sharing one step.
    const bool wroteBoth = s1.groups != s0.groups && s1.placementOverrides != s0.placementOverrides;
    // The state alone would not show how many steps the drag cost, so the name in front of the
    // history has to be the anchor's again too.
    std::function<bool()> backToS0 = bothHold(
        barStateIs(run, s0), [run, anchor] { return barStepPhasesStepBackName(*run) == anchor; });
    co_await stepBarBackUntil(run, std::move(backToS0));
    const auto nextBack = barStepPhasesStepBackName(*run);
    // With one step for the drag the history goes from drag, anchor to anchor, and the name
    // matches. Had the two writes cost a step each, one step back would leave half of the drag on
    // the bar and its other step in front of the anchor.
    report.criterion("ac2-one-drag-that-wrote-two-stores-cost-one-step",
                     wroteBoth && snapshot(*run) == s0 && nextBack == anchor,
                     std::string("wroteBoth=") + truthText(wroteBoth) + " nextBack=" +
                         orNone(nextBack, "none") + " anchor=" + orNone(anchor, "none"));

    // Two gestures come off newest first.
    const BarState s3 = snapshot(*run);
    makeBarStepGroup(*run);
    std::function<bool()> grouped = barStateIsNot(run, s3);
    co_await settleBarStepUntil(run, std::move(grouped));
    // The state between the two gestures is what makes the order visible: s3 is the bar before
    // both, s4 has the group and not yet the move. The first step back must land on s4, and a step
    // that took the group off first would leave some other bar.
    const BarState s4 = snapshot(*run);
    {
        const ItemIdentity dragged = run->a;
        const std::function<void(DragDraft&)> edit = [dragged](DragDraft& draft) {
            draft.reorderTopLevel(dragged, 1);
        };
        performDraftGesture(*run->bar, dragged, edit);
    }
    std::function<bool()> reordered = barStateIsNot(run, s4);
    co_await settleBarStepUntil(run, std::move(reordered));
    std::function<bool()> backToS4 = barStateIs(run, s4);
    co_await stepBarBackUntil(run, std::move(backToS4));
    report.criterion("ac3-the-second-gesture-comes-off-first", snapshot(*run) == s4);
    // Waits for s3 only after s4 has been judged. Stepping twice in a row would reach s3 in either
    // order and lose the evidence.
    std::function<bool()> backToS3 = barStateIs(run, s3);
    co_await stepBarBackUntil(run, std::move(backToS3));
    report.criterion("ac3-the-first-gesture-comes-off-second", snapshot(*run) == s3);

    // The way forward.
    const BarState s5 = snapshot(*run);
    makeBarStepGroup(*run);
    std::function<bool()> groupedAgain = barStateIsNot(run, s5);
    co_await settleBarStepUntil(run, std::move(groupedAgain));
    const BarState s6 = snapshot(*run);
    std::function<bool()> backToS5 = barStateIs(run, s5);
    co_await stepBarBackUntil(run, std::move(backToS5));
    // Noted before stepping forward. Otherwise a step back that did nothing would leave the bar at
    // s6, and the comparison after the forward step would hold with no step taken.
    const bool steppedBack = snapshot(*run) == s5;
    std::function<bool()> forwardToS6 = barStateIs(run, s6);
    co_await stepBarForwardUntil(run, std::move(forwardToS6));
    report.criterion("ac4-the-way-forward-puts-the-gesture-back",
                     steppedBack && snapshot(*run) == s6,
                     std::string("steppedBack=") + truthText(steppedBack));
    // The group is taken off again, so the settings part does not begin with it on the bar.
    std::function<bool()> backToS5Again = barStateIs(run, s5);
    co_await stepBarBackUntil(run, std::move(backToS5Again));

    // Settings edits and gestures in one history.
    const auto window = inspection::settingsWindow(*run->bar);
    // The window was opened and hidden while the fixture was built, and its destinations are
    // searched here for a setting to drive. When the window cannot be read, the search gets an
    // empty list.
    run->subject =
        settingsSubject(window ? window->destinations : std::vector<SettingsRenderedDestination>{});
    if (!run->subject) {
        co_return false;
    }
    // A copy, so the owner, key and two values stay the same through all the waits below.
    const BarStepSettingsSubject subject = *run->subject;
    // Empty when the setting has no value yet. The last step back must then bring back that
    // absence, because v0 is compared as it was read.
    const auto v0 = subjectValue(*run);
    const BarState s9 = snapshot(*run);
    // Three acts follow in turn: the first value, the group, the second value. Each is settled
    // before the next one, so the history holds them as three steps in a known order.
    writeBarStepSetting(*run, subject.extensionID, subject.key, subject.first);
    std::function<bool()> firstStored = subjectValueIs(run, subject.first);
    co_await settleBarStepUntil(run, std::move(firstStored));
    makeBarStepGroup(*run);
    std::function<bool()> groupedAfterWrite = barStateIsNot(run, s9);
    co_await settleBarStepUntil(run, std::move(groupedAfterWrite));
    // Holds the group while the setting has its first value. The second write should not touch the
    // bar's state, so this is also the bar expected after the newest step is taken back.
    const BarState s10 = snapshot(*run);
    writeBarStepSetting(*run, subject.extensionID, subject.key, subject.second);
    std::function<bool()> secondStored = subjectValueIs(run, subject.second);
    co_await settleBarStepUntil(run, std::move(secondStored));
    // Both halves are needed. The value must fall back to the first one while the group stays, and
    // a step that removed the group instead would leave the bar at s9 and fail the second half.
    std::function<bool()> thirdBack =
        bothHold(subjectValueIs(run, subject.first), barStateIs(run, s10));
    co_await stepBarBackUntil(run, std::move(thirdBack));
    const auto afterThird = subjectValue(*run);
    const bool third = afterThird && *afterThird == subject.first && snapshot(*run) == s10;
    // Now the group comes off, judged by the bar alone. The step after it takes back the first
    // write and is judged by the setting's value alone, which must equal v0.
    std::function<bool()> secondBack = barStateIs(run, s9);
    co_await stepBarBackUntil(run, std::move(secondBack));
    const bool second = snapshot(*run) == s9;
    std::function<bool()> firstBack = subjectValueIs(run, v0);
    co_await stepBarBackUntil(run, std::move(firstBack));
    const bool first = subjectValue(*run) == v0;
    // The three results are judged together, and the detail shows which of them broke the order.
    // They are named by the order in which the acts were made, so third is the first one taken
    // back.
    report.criterion("ac5-each-step-takes-back-the-most-recent-thing-whichever-kind-it-was",
                     third && second && first,
                     std::string("third=") + truthText(third) + " second=" + truthText(second) +
                         " first=" + truthText(first));
    // The window is read again because the steps above did not go through its header. Its button
    // and the history are compared with each other, so both being off is agreement as well.
    const auto shownAfter = inspection::settingsWindow(*run->bar);
    const bool header = shownAfter && shownAfter->stepBack.enabled;
    const bool stack = canStepBack(*run);
    report.criterion("ac5-a-step-taken-through-any-reach-is-visible-to-every-other",
                     header == stack,
                     std::string("header=") + truthText(header) + " stack=" + truthText(stack));

    // Both entries on, at the bar's own menu.
    hideWindow(*run);
    // The window has been put away by now, since the menu phase judges that a step shows none.
    // Three separate writes follow: both entries on, and the bar's menu as their reach.
    writeHostSetting(*run, BarStepEntryVisibility::showBackConfigKey, "true");
    writeHostSetting(*run, BarStepEntryVisibility::showForwardConfigKey, "true");
    writeHostSetting(*run, BarStepReaches::configKey, "barMenu");
    // All three values have to be stored before the phase ends, because the menu phase reads the
    // menus without waiting for these settings again.
    std::function<bool()> entriesStored = bothHold(
        bothHold(
            hostSettingIs(run, std::string(BarStepEntryVisibility::showBackConfigKey), "true"),
            hostSettingIs(run, std::string(BarStepEntryVisibility::showForwardConfigKey), "true")),
        hostSettingIs(run, std::string(BarStepReaches::configKey), "barMenu"));
    co_await settleBarStepUntil(run, std::move(entriesStored));
    co_return true;
}

// Takes the reach from the bar's menu to the item menu and then to both, reading the menus anew
// after each change. It needs the settings the order phase stored at its end. It leaves its group
// on the bar, which does no harm to the next phase because that one takes snapshots of its own.
platform::Task<void> runBarStepMenuPhase(std::shared_ptr<BarStepRun> run) {
    auto& report = run->report;
    auto& bar = *run->bar;
    const BarState s13 = snapshot(*run);
    makeBarStepGroup(*run);
    std::function<bool()> grouped = barStateIsNot(run, s13);
    co_await settleBarStepUntil(run, std::move(grouped));
    const BarState s14 = snapshot(*run);

    // Read after the group has settled, so that the entry can already carry its name. The list is
    // replaced further down, once the step back has changed what the entries stand for.
    auto barEntries = barStepMenuItems(BarStepMenuSurface::bar, bar);
    {
        const auto itemEntries = barStepMenuItems(BarStepMenuSurface::item, bar);
        report.criterion("ac13-the-bar-menu-carries-the-two-entries-at-its-own-setting",
                         barEntries.size() == 2 && itemEntries.empty(),
                         "bar=" + quotedListForm(menuItemTitles(barEntries)) +
                             " item=" + quotedListForm(menuItemTitles(itemEntries)));
    }
    // The first entry is used as the way back and the second as the way forward. With no entries
    // the title is empty and the next criterion fails, without reading past the list.
    const std::optional<std::string> title =
        barEntries.empty() ? std::nullopt : std::optional<std::string>(barEntries[0].title);
    report.criterion("ac12-the-entry-names-the-gesture-and-never-a-settings-change",
                     title && entryTitleNamesGesture(*title), "title=" + orNone(title, "none"));
    // The baseline count is taken just before the menu item is performed, so windows that were
    // already shown do not count against the step.
    const std::size_t windows0 = platform::shownWindowCount();
    if (!barEntries.empty()) {
        performMenuItem(barEntries[0]);
    }
    // The step is judged to open no window: it is given its whole time to open one.
    co_await probePause(*run->executor, stepCommandWait);
    // Together with the pause before it, this gives the step the command wait plus the settle
    // wait. The forward step below gets the same sum, but with a condition to wait for.
    co_await probePause(*run->executor, historySettleWait);

    // A window that cannot be read counts as not shown. This concerns the settings window alone,
    // and the window count below covers the others.
    const auto afterStep = inspection::settingsWindow(*run->bar);
    const bool visible = afterStep && afterStep->shown;
    report.criterion("ac6-the-bar-menu-steps-the-gesture-back-with-no-window-opened",
                     snapshot(*run) == s13 && !visible,
                     std::string("visible=") + truthText(visible));
    const bool modal = platform::hasModalWindow();
    const std::size_t windowsNow = platform::shownWindowCount();
    report.criterion("ac14-a-step-opens-no-modal-and-no-window", !modal && windowsNow == windows0,
                     std::string("modal=") + truthText(modal) +
                         " windows=" + std::to_string(windowsNow));
    // The entries are fetched again because the earlier ones were made before the step back, when
    // there was another history to describe. The size is checked before the second one is used.
    barEntries = barStepMenuItems(BarStepMenuSurface::bar, bar);
    if (barEntries.size() >= 2) {
        performMenuItem(barEntries[1]);
    }
    std::function<bool()> forwardToS14 = barStateIs(run, s14);
    co_await waitForSettledSteps(run->bar, run->executor, stepCommandWait + historySettleWait,
                                 std::move(forwardToS14));

    report.criterion("ac4-the-menu-carries-the-way-forward-too", snapshot(*run) == s14);
    // The bar keeps running while the reach changes, and that is the point of the criterion below:
    // the entries must move from one menu to the other in the same bar.
    writeHostSetting(*run, BarStepReaches::configKey, "itemMenu");
    std::function<bool()> itemMenuStored =
        hostSettingIs(run, std::string(BarStepReaches::configKey), "itemMenu");
    co_await settleBarStepUntil(run, std::move(itemMenuStored));

    {
        const auto itemEntries = barStepMenuItems(BarStepMenuSurface::item, bar);
        const auto barNow = barStepMenuItems(BarStepMenuSurface::bar, bar);
        report.criterion("ac13-a-change-of-reach-takes-effect-with-no-relaunch",
                         itemEntries.size() == 2 && barNow.empty(),
                         "item=" + quotedListForm(menuItemTitles(itemEntries)) +
                             " bar=" + quotedListForm(menuItemTitles(barNow)));
    }
    // Both menus are the last reach tried. Each of them must now carry the two entries by itself.
    writeHostSetting(*run, BarStepReaches::configKey, "bothMenus");
    std::function<bool()> bothMenusStored =
        hostSettingIs(run, std::string(BarStepReaches::configKey), "bothMenus");
    co_await settleBarStepUntil(run, std::move(bothMenusStored));

    {
        const auto barNow = barStepMenuItems(BarStepMenuSurface::bar, bar);
        const auto itemNow = barStepMenuItems(BarStepMenuSurface::item, bar);
        report.criterion("ac13-the-bar-carries-a-reach-at-every-setting",
                         barNow.size() == 2 && itemNow.size() == 2);
    }
    {
        const auto rows = barStepMenuItems(BarStepMenuSurface::bar, bar);
        // The history is read next to the rows, with no wait between, so both describe the same
        // moment. The detail gives the back reading first and the forward reading second.
        const bool back = canStepBack(*run);
        const bool forward = canStepForward(*run);
        report.criterion("ac11-a-row-that-can-take-nothing-is-never-offered-as-ready",
                         stepEntriesFollowStack(rows, back, forward),
                         "rows=" + quotedListForm(menuItemStates(rows)) +
                             " stack=" + truthText(back) + "/" + truthText(forward));
    }
}

// Judges what a step writes by comparing file contents before and after it. The order phase must
// have found a subject first, because the subject is read here without a check. Each part takes
// its own snapshot, so a group left by an earlier phase is part of the starting point.
platform::Task<void> runBarStepStoredStatePhase(std::shared_ptr<BarStepRun> run) {
    auto& report = run->report;
    const BarStepSettingsSubject subject = *run->subject;

    // A step survives a change of Space; a group that changed nothing would prove nothing.
    const BarState s17 = snapshot(*run);
    makeBarStepGroup(*run);
    std::function<bool()> grouped = barStateIsNot(run, s17);
    co_await settleBarStepUntil(run, std::move(grouped));
    const bool groupChangedBar = !(snapshot(*run) == s17);
    // The name is kept from before the Space change, so that the same step, and not just some
    // step, has to be there afterwards.
    const auto nameBefore = barStepPhasesStepBackName(*run);
    // The bar is refreshed after each of the two changes, so it goes through the other Space and
    // comes back. The fixture gives both Spaces the same windows, so no window appears or goes
    // away on the way.
    run->spaces->setCurrentSpaceID("probe.space.bar-step.other");
    (void)co_await driving::refreshUnlessDragging(*run->bar);
    run->spaces->setCurrentSpaceID("probe.space.bar-step");
    (void)co_await driving::refreshUnlessDragging(*run->bar);
    // The step is judged to survive: whatever would drop it is given its whole time.
    co_await probePause(*run->executor, stepCommandWait);
    const auto nameNow = barStepPhasesStepBackName(*run);
    // Two empty names would also be equal, so the check that there is a step to take back has to
    // stand beside the comparison.
    report.criterion("ac9-the-way-back-survives-a-space-change",
                     canStepBack(*run) && nameNow == nameBefore, "name=" + orNone(nameNow, "none"));
    std::function<bool()> backToS17 = barStateIs(run, s17);
    co_await stepBarBackUntil(run, std::move(backToS17));
    // Without the note that the group changed the bar, a bar that had stayed at s17 throughout
    // would pass here.
    report.criterion("ac9-and-it-returns-the-bar-to-what-it-was",
                     groupChangedBar && snapshot(*run) == s17,
                     std::string("changed=") + truthText(groupChangedBar));

    // A step that reaches the bar's state writes no configuration.
    const BarState s18 = snapshot(*run);
    makeBarStepGroup(*run);
    std::function<bool()> groupedAgain = barStateIsNot(run, s18);
    co_await settleBarStepUntil(run, std::move(groupedAgain));
    const BarState madeGroup = snapshot(*run);
    const std::string configPath = ConfigStore::url().string();
    // The file is read after the group has settled and before the step, so whatever making the
    // group wrote is already in it and the comparison covers the step alone.
    const auto configBefore = readProbeFile(configPath);
    // No condition ends this wait early. A write that should not happen can only be ruled out
    // after giving it time, and a wait that stopped as soon as the bar was back could miss a late
    // one.
    co_await stepBarBackForTheWholeWait(run);
    const BarState s19 = snapshot(*run);
    // Compared with the bar that had the group. A step that did nothing would also write no
    // configuration, and this keeps it from passing.
    const bool stepChangedBar = !(s19 == madeGroup);
    report.criterion("ac7-a-step-reaching-the-bars-state-writes-no-configuration",
                     stepChangedBar && sameBytes(readProbeFile(configPath), configBefore),
                     std::string("changed=") + truthText(stepChangedBar));

    // What a relaunch would read.
    (void)driving::saveBarStateNow(*run->bar);
    // A second store object reads the file from its path, so the comparison is with what is on
    // disk and not with what the running bar holds. The save just before makes sure that the
    // current state was asked to be written.
    BarStateStore reader(StoreDamageLedger::shared());
    const BarState reloaded = reader.load(BarStateStore::url());
    report.criterion("ac7-what-a-relaunch-would-read-is-the-stepped-back-bar", reloaded == s19);

    // A settings step moves nothing on the bar and writes no state file.
    const BarState s21 = snapshot(*run);
    const auto cur = subjectValue(*run);
    // The new value is worked out from the current one, since an edit to the value already stored
    // would give the step nothing to take back.
    const std::string edited = subjectEditValue(subject, cur);
    writeBarStepSetting(*run, subject.extensionID, subject.key, edited);
    std::function<bool()> editStored = subjectValueIs(run, edited);
    co_await settleBarStepUntil(run, std::move(editStored));
    // A write that never landed would leave nothing for the step to take back.
    const bool landed = subjectValue(*run) == edited;
    const std::string statePath = BarStateStore::url().string();
    // Taken after the edit has landed, so anything the edit itself wrote is in the baseline and
    // only the step's own writes can make a difference.
    const auto stateBefore = readProbeFile(statePath);
    co_await stepBarBackForTheWholeWait(run);
    const bool barUnmoved = snapshot(*run) == s21;
    const auto now = subjectValue(*run);
    // An unset value before and after counts as equal, so the step may have to restore an absence.
    // The check that the edit landed keeps an edit that was lost from looking like one that was
    // taken back.
    report.criterion("ac8-a-settings-step-moves-nothing-on-the-bar",
                     landed && barUnmoved && now == cur,
                     "was=" + orNone(cur, "unset") + " now=" + orNone(now, "unset") +
                         " landed=" + truthText(landed));
    report.criterion("ac8-and-writes-no-state-file",
                     sameBytes(readProbeFile(statePath), stateBefore));
}

// Reads the header while a group waits to be taken back, then leaves a group, stops the bar and
// builds another one over the same stores. This phase has to come last, because it replaces the
// bar in the run.
platform::Task<void> runBarStepHeaderPhase(std::shared_ptr<BarStepRun> run) {
    auto& report = run->report;
    const BarState s23 = snapshot(*run);
    // This group is the step the header has to describe: the captions below are expected to begin
    // with its undo text and with nothing to redo.
    makeBarStepGroup(*run);
    std::function<bool()> grouped = barStateIsNot(run, s23);
    co_await settleBarStepUntil(run, std::move(grouped));

    // The window opens off-screen whatever the launch allows.
    driving::openSettingsWindow(
        *run->bar, {false, platform::windowSystemOrigin(
                               platform::Point{probeOffscreenOrigin, probeOffscreenOrigin})});
    co_await probePause(*run->executor, stepCommandWait);

    {
        const auto window = inspection::settingsWindow(*run->bar);
        // When the window cannot be read, the three texts are empty. The two caption criteria also
        // ask for the window itself, so they fail in that case.
        const std::string back = window ? window->stepBack.target : std::string();
        const std::string forward = window ? window->stepForward.target : std::string();
        const std::string spoken = window ? window->stepBack.spokenName : std::string();
        // Only the beginning of the caption is fixed, so what follows it can change without
        // breaking the criterion. The whole caption goes into the detail.
        report.criterion("ac11-the-way-back-reads-as-available-once-the-window-opens",
                         window && window->stepBack.enabled && back.starts_with("Undoes the group"),
                         "caption=" + back);
        report.criterion("ac11-the-way-forward-reads-as-unavailable-with-nothing-stepped-back",
                         window && !window->stepForward.enabled &&
                             forward.starts_with("Nothing to redo"),
                         "caption=" + forward);
        report.criterion("ac12-a-screen-reader-speaks-what-the-step-takes-back",
                         spokenStepNamesGroup(spoken), "spoken=" + spoken);
        // A folder that cannot be made or a picture that cannot be drawn is passed over in
        // silence, and the verdict stays the same.
        if (window && run->probe.launch.has(imageFolderVariable)) {
            const auto evidence =
                probeEvidenceFolder(run->probe.launch, imageFolderVariable, "vorlane-bar-step-");
            const auto png = inspection::settingsStepHeaderPNG(*run->bar);
            if (evidence.folder && png) {
                (void)writeProbeEvidence(*evidence.folder, headerImageName, *png);
            }
        }
    }

    {
        const auto steps = stepCommandDeclarations(inspection::declaredCommands(*run->bar));
        // Both step commands must be declared, or there is nothing to judge the words of.
        report.criterion("ac12-no-shipped-surface-says-the-step-is-limited-to-a-settings-change",
                         steps.size() == 2 && noLabelMentionsSetting(steps),
                         "labels=" + quotedListForm(declaredCommandLabels(steps)));
    }
    std::function<bool()> backToS23 = barStateIs(run, s23);
    co_await stepBarBackUntil(run, std::move(backToS23));
    report.criterion("ac11-and-taking-it-steps-that-gesture-back", snapshot(*run) == s23);

    // The bar the first run leaves behind.
    const BarState s24 = snapshot(*run);
    makeBarStepGroup(*run);
    std::function<bool()> groupedToLeave = barStateIsNot(run, s24);
    co_await settleBarStepUntil(run, std::move(groupedToLeave));
    // This is the bar that the fresh run has to show. It is taken after the group has settled and
    // right before the save, so that the file and the snapshot describe the same groups.
    const BarState s25 = snapshot(*run);
    (void)driving::saveBarStateNow(*run->bar);
    // The first bar is saved, hidden, stopped and given time before a second one is built, so the
    // two do not run over the same stores at once.
    hideWindow(*run);
    driving::stopBar(*run->bar);
    co_await probePause(*run->executor, stepCommandWait);

    // A fresh run over the same stores, as a relaunch finds them.
    auto stage = ProbeBarStage::program();
    // The stage may have no base function, or the function may return nothing. Either way no bar
    // is built, and the two criteria below are recorded as failed.
    auto base = stage.base ? stage.base() : std::nullopt;
    std::shared_ptr<BarController> fresh;
    if (base) {
        // An executor that the base already has is kept. Otherwise the fresh bar gets the one that
        // this probe waits on.
        if (!base->services.executor) {
            base->services.executor = run->executor;
        }
        auto screen = primaryScreenMetrics(stage.screens.get());
        // The bar is moved off the screen unless the stage allows it to be seen.
        if (!stage.allowsOnscreen) {
            screen = offscreenProbeMetrics(screen);
        }
        // The window and Space services are those of the first run, so the groups read from the
        // stores can find the same windows again.
        fresh = initForDragProbeServices(std::move(*base), screen, run->windows, run->spaces,
                                         std::make_shared<DragProbeAppService>(), {}, {});
    }
    // Set before the null check on purpose: the step readings and the teardown both go through the
    // run's bar. If the build failed it is null here, and the teardown then skips the bar, the old
    // one having been stopped above.
    run->bar = fresh;
    if (!fresh) {
        // Both criteria are recorded, so a failed build shows up under each name. The phase then
        // ends normally, and the caller still tears down and gives the verdict.
        report.criterion("ac10-a-fresh-run-has-nothing-to-step-back", false,
                         "the fresh bar could not be built");
        report.criterion("ac10-and-shows-the-bar-the-previous-run-left", false,
                         "the fresh bar could not be built");
        co_return;
    }
    driving::startBar(*fresh);
    // The fresh bar is judged to have nothing to step: it is given the whole settle to show one.
    co_await probePause(*run->executor, historySettleWait);
    // Both helpers also answer false when the steps cannot be read, so the criterion asks
    // separately whether they could be.
    const bool nothingToStep = !canStepBack(*run) && !canStepForward(*run);
    report.criterion("ac10-a-fresh-run-has-nothing-to-step-back",
                     inspection::settingsSteps(*fresh).has_value() && nothingToStep);
    const BarState live = inspection::barStateNow(*fresh);
    // Only the groups are compared, not the whole state, so a difference elsewhere in the state
    // does not count here.
    report.criterion("ac10-and-shows-the-bar-the-previous-run-left", live.groups == s25.groups,
                     "groups=" + std::to_string(live.groups.size()) +
                         " left=" + std::to_string(s25.groups.size()));
}

} // namespace vorlane::probes
