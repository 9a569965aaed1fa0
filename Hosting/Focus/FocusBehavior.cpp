// Focus mode's hiding, revealing and resizing.
#include "Hosting/Focus/FocusBehavior.h"

#include "Hosting/Focus/HideOthersFilter.h"
#include "Hosting/Services/WindowControl.h"
#include "Platform/Desktop/KeyboardFocus.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Text/NumberText.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace vorlane {

namespace {

namespace ax = platform::accessibility_names;

// Two records hold the state here. hideOthers fills ledger_ and reveal and disable drain it, while
// the peek methods only read it; place fills placed_ and restoreFrames empties it. An entry of the
// ledger leads to a show or hide only after isRecordedProcess has matched it to the running
// process. Both maximize methods set the messaging timeout, choose windows and hand each one to
// place, which checks, resizes and records it. The free functions before the class keep no state:
// they turn settings text into values and decide when a peek starts and what an activation does.
constexpr std::string_view positionKey = "AXPosition";
constexpr std::string_view sizeKey = "AXSize";
constexpr std::string_view fullScreenKey = "AXFullScreen";

// The planted fault of the keep set: a widened keep set shows nothing it had hidden.
constexpr std::string_view revealSkippedFault = "focus-reveal-shows-nothing";

std::string pair(double a, double b) {
    return "(" + platform::formatDouble(a) + ", " + platform::formatDouble(b) + ")";
}

} // namespace

// These words are also what parseFocusPeekModifier accepts, since it compares its input with them,
// so changing one changes which stored settings can still be read. The return after the switch
// serves only a value outside the enumerators.
std::string_view toString(FocusPeekModifier modifier) {
    switch (modifier) {
    case FocusPeekModifier::off:
        return "off";
    case FocusPeekModifier::hover:
        return "hover";
    case FocusPeekModifier::option:
        return "option";
    case FocusPeekModifier::control:
        return "control";
    case FocusPeekModifier::shift:
        return "shift";
    case FocusPeekModifier::command:
        return "command";
    }
    return "off";
}

std::string_view toString(FocusLaunchRule rule) {
    switch (rule) {
    case FocusLaunchRule::focus:
        return "focus";
    case FocusLaunchRule::hide:
        return "hide";
    case FocusLaunchRule::leave:
        return "leave";
    }
    return "focus";
}

// Tries each modifier's own text, case and spaces included: "option" is found, "Option" and an
// empty text are not. A new enumerator has to join this list as well as the switch in toString, or
// its text is never recognised.
std::optional<FocusPeekModifier> parseFocusPeekModifier(std::string_view raw) {
    for (const auto modifier :
         {FocusPeekModifier::off, FocusPeekModifier::hover, FocusPeekModifier::option,
          FocusPeekModifier::control, FocusPeekModifier::shift, FocusPeekModifier::command}) {
        if (raw == toString(modifier)) {
            return modifier;
        }
    }
    return std::nullopt;
}

// Works like the peek parser, through toString, so the rule's words are written in one place only.
std::optional<FocusLaunchRule> parseFocusLaunchRule(std::string_view raw) {
    for (const auto rule :
         {FocusLaunchRule::focus, FocusLaunchRule::hide, FocusLaunchRule::leave}) {
        if (raw == toString(rule)) {
            return rule;
        }
    }
    return std::nullopt;
}

// Off and hover give the same empty result, so a caller that has to tell them apart must look at
// the modifier itself.
std::optional<ModifierSet> eventFlag(FocusPeekModifier modifier) {
    switch (modifier) {
    case FocusPeekModifier::off:
    case FocusPeekModifier::hover:
        return std::nullopt;
    case FocusPeekModifier::option:
        return ModifierSet::option;
    case FocusPeekModifier::control:
        return ModifierSet::control;
    case FocusPeekModifier::shift:
        return ModifierSet::shift;
    case FocusPeekModifier::command:
        return ModifierSet::command;
    }
    return std::nullopt;
}

namespace FocusPeek {

// Only a change gives a transition, so repeated reports of the same key state are harmless: held
// and not peeking starts, held and already peeking gives none, released while peeking ends,
// released without a peek gives none.
Transition transition(bool isHeld, bool wasPeeking) {
    if (isHeld == wasPeeking) {
        return Transition::none;
    }
    return isHeld ? Transition::start : Transition::end;
}

} // namespace FocusPeek

namespace FocusLaunchPolicy {

// With process 42 just launched, an activation of 7 gives focusActivated even under the hide rule,
// while an activation of 42 gives keepPrevious. When no launch is pending the rule is not looked
// at.
FocusActivationOutcome outcome(FocusLaunchRule rule, std::int32_t activatedPID,
                               std::optional<std::int32_t> justLaunchedPID) {
    if (!justLaunchedPID || *justLaunchedPID != activatedPID) {
        return FocusActivationOutcome::focusActivated;
    }
    switch (rule) {
    case FocusLaunchRule::focus:
        return FocusActivationOutcome::focusActivated;
    case FocusLaunchRule::hide:
        return FocusActivationOutcome::keepPrevious;
    case FocusLaunchRule::leave:
        return FocusActivationOutcome::skip;
    }
    return FocusActivationOutcome::focusActivated;
}

} // namespace FocusLaunchPolicy

// focusReader_ is built from the members and not from the parameters, which have been moved from
// by then. This works because the class declares accessibility_ and workspace_ before it; members
// are initialised in the order of declaration, whatever the order written here.
FocusBehavior::FocusBehavior(std::shared_ptr<platform::Workspace> workspace,
                             std::shared_ptr<platform::Accessibility> accessibility,
                             std::int32_t selfPID, const platform::Clock& clock,
                             std::shared_ptr<platform::BlockingPause> pause)
    : workspace_(std::move(workspace)), accessibility_(std::move(accessibility)),
      pause_(std::move(pause)), selfPID_(selfPID), focusReader_(accessibility_, workspace_, clock) {
}

// Lists every identifier in the ledger without asking whether its process still runs, so ended
// processes stay in the result until reveal or disable drops them. conceals is the check for a
// process running now.
std::set<std::int32_t> FocusBehavior::hiddenThisSession() const {
    std::set<std::int32_t> pids;
    for (const auto& [pid, recorded] : ledger_) {
        pids.insert(pid);
    }
    return pids;
}

bool FocusBehavior::conceals(std::int32_t pid) const {
    const auto found = ledger_.find(pid);
    return found != ledger_.end() && isRecordedProcess(pid, found->second);
}

// Needs both a running application under the identifier and an equal start time. If 42 was
// recorded with start 1000 and now runs with start 2000, it is another program and the answer is
// false. The start times are optional values, so an absent one equals only another absent one.
bool FocusBehavior::isRecordedProcess(std::int32_t pid, const Recorded& recorded) const {
    if (!workspace_->runningApplication(pid)) {
        return false;
    }
    return workspace_->processStartTime(pid) == recorded.started;
}

// Takes a picture of all running applications first and lets HideOthersFilter choose from it, so
// hiding one application does not disturb the walk. An application the filter passes over is not
// recorded, and therefore reveal and disable do not show it on this call's account.
void FocusBehavior::hideOthers(const std::set<std::int32_t>& keepPIDs,
                               const std::function<void(std::int32_t)>& warmBeforeHide) {
    platform::assertMainThread("FocusBehavior.hideOthers");
    std::vector<HideOthersCandidate> candidates;
    for (const auto& application : workspace_->runningApplications()) {
        candidates.push_back(HideOthersCandidate{
            application.pid, application.activationPolicy == platform::ActivationPolicy::regular,
            workspace_->isHidden(application.pid)});
    }
    for (const auto pid : HideOthersFilter::targets(candidates, selfPID_, keepPIDs)) {
        // The callback is optional, and calling an empty std::function would throw. It runs before
        // the hide, while the application has not yet been hidden by this loop.
        if (warmBeforeHide) {
            warmBeforeHide(pid);
        }
        // The list was made before the loop began, and the process may have ended since, also
        // during the callback. Skipping it here keeps an ended process out of the ledger.
        if (!workspace_->runningApplication(pid)) {
            continue;
        }
        (void)workspace_->hide(pid);
        // A process the ledger held under this identifier before is gone; this is another.
        ledger_[pid] = Recorded{workspace_->processStartTime(pid)};
    }
}

// With 10 and 30 in the ledger and 10 and 20 kept, 10 is shown and forgotten, 30 stays hidden and
// recorded, and 20 is passed over because it was never recorded.
void FocusBehavior::reveal(const std::set<std::int32_t>& keepPIDs) {
    platform::assertMainThread("FocusBehavior.reveal");
    if (platform::plantedFault(revealSkippedFault)) {
        return;
    }
    for (auto at = ledger_.begin(); at != ledger_.end();) {
        if (keepPIDs.count(at->first) == 0) {
            ++at;
            continue;
        }
        // A kept entry whose process has ended or been replaced is erased without a call to
        // unhide. The erase supplies the next position, because the erased iterator must not be
        // advanced.
        if (isRecordedProcess(at->first, at->second)) {
            (void)workspace_->unhide(at->first);
        }
        at = ledger_.erase(at);
    }
}

// The entry stays in the ledger, which is what lets rehide find the process when the peek is over
// and disable show it for good. An identifier that is not recorded is ignored.
void FocusBehavior::revealTemporarily(std::int32_t pid) {
    platform::assertMainThread("FocusBehavior.revealTemporarily");
    if (conceals(pid)) {
        (void)workspace_->unhide(pid);
    }
}

void FocusBehavior::rehide(std::int32_t pid) {
    platform::assertMainThread("FocusBehavior.rehide");
    if (conceals(pid)) {
        (void)workspace_->hide(pid);
    }
}

// rehideLedger is the counterpart that ends such a peek. Both pass over ended processes but leave
// their entries in place, so the map does not change while it is being walked.
void FocusBehavior::revealAllTemporarily() {
    platform::assertMainThread("FocusBehavior.revealAllTemporarily");
    for (const auto& [pid, recorded] : ledger_) {
        if (isRecordedProcess(pid, recorded)) {
            (void)workspace_->unhide(pid);
        }
    }
}

void FocusBehavior::rehideLedger() {
    platform::assertMainThread("FocusBehavior.rehideLedger");
    for (const auto& [pid, recorded] : ledger_) {
        if (isRecordedProcess(pid, recorded)) {
            (void)workspace_->hide(pid);
        }
    }
}

// The ledger is cleared only after the walk, and entries of ended processes go with it. A second
// call finds both records empty and does nothing.
void FocusBehavior::disable() {
    platform::assertMainThread("FocusBehavior.disable");
    for (const auto& [pid, recorded] : ledger_) {
        if (isRecordedProcess(pid, recorded)) {
            (void)workspace_->unhide(pid);
        }
    }
    ledger_.clear();
    restoreFrames();
}

namespace {

// The window's frame as its position and size read now; none when either cannot be read.
std::optional<platform::Rect> frameOf(platform::Accessibility& accessibility,
                                      const platform::AccessibilityElement& window) {
    const auto position = accessibility.attribute(window, positionKey);
    const auto size = accessibility.attribute(window, sizeKey);
    // The attribute value is a variant, and std::get on the wrong alternative would throw. The
    // type tests turn an unexpected answer into an absent frame.
    if (!position || !size || !std::holds_alternative<platform::Point>(*position) ||
        !std::holds_alternative<platform::Size>(*size)) {
        return std::nullopt;
    }
    return platform::Rect{std::get<platform::Point>(*position), std::get<platform::Size>(*size)};
}

// Each of the four numbers may differ by up to and including 1.0, so small rounding by the window
// system does not count as a move by the user. A left edge of 100 against 101 is the same, 100
// against 101.5 is not.
bool sameFrame(const platform::Rect& a, const platform::Rect& b) {
    const auto near = [](double x, double y) { return std::abs(x - y) <= 1.0; };
    return near(a.minX(), b.minX()) && near(a.minY(), b.minY()) && near(a.width(), b.width()) &&
           near(a.height(), b.height());
}

} // namespace

void FocusBehavior::restoreFrames() {
    platform::assertMainThread("FocusBehavior.restoreFrames");
    // Takes the list out of the member before using it, so every entry is forgotten after this
    // call, including those skipped below. The next resize of such a window records a new own
    // frame.
    auto placed = std::exchange(placed_, {});
    for (const auto& entry : placed) {
        // One the user moved or resized since keeps what the user chose.
        const auto now = frameOf(*accessibility_, entry.window);
        // A frame that cannot be read, as when the window has closed, is treated like one the user
        // changed: nothing is written. Otherwise the size goes first and the origin last, so the
        // origin has the final word on where the window sits.
        if (!now || !sameFrame(*now, entry.given)) {
            continue;
        }
        (void)accessibility_->setAttribute(entry.window, sizeKey,
                                           platform::AccessibilityValue{entry.own.size});
        (void)accessibility_->setAttribute(entry.window, positionKey,
                                           platform::AccessibilityValue{entry.own.origin});
        platform::debugLog([&] {
            return "[519] frame restored to size=" + pair(entry.own.width(), entry.own.height()) +
                   " origin=" + pair(entry.own.minX(), entry.own.minY());
        });
    }
}

// Sets the limit of 500 milliseconds once for this object. Both maximize methods call it before
// they read any window; restoreFrames needs no call of its own, because its list is filled only by
// place, which runs after one of them.
void FocusBehavior::ensureMessagingTimeout() {
    if (!timeoutSet_) {
        timeoutSet_ = true;
        accessibility_->setMessagingTimeout(std::chrono::milliseconds(500));
    }
}

// The two reads fail in opposite directions. Without a readable subrole the window is refused, but
// without a readable full screen attribute it passes, so a window that does not offer that
// attribute can still be resized.
bool FocusBehavior::qualifies(const platform::AccessibilityElement& window) const {
    const auto subrole = accessibility_->attribute(window, ax::subrole);
    if (!subrole || !std::holds_alternative<std::string>(*subrole) ||
        std::get<std::string>(*subrole) != ax::standardWindow) {
        return false;
    }
    const auto fullScreen = accessibility_->attribute(window, fullScreenKey);
    return !(fullScreen && std::holds_alternative<bool>(*fullScreen) &&
             std::get<bool>(*fullScreen));
}

// Writes the origin, then the size, waits for the size to settle and writes the origin again. The
// second origin is computed from the settled size, since a window that did not take the requested
// size would otherwise be aligned for a size it does not have.
void FocusBehavior::place(const platform::AccessibilityElement& window, const platform::Rect& area,
                          double widthFraction, double heightFraction,
                          MaximizeFrame::XAlignment xAlignment,
                          MaximizeFrame::YAlignment yAlignment) {
    if (!qualifies(window)) {
        platform::debugLog("[519] frame bounced: non-standard or fullscreen");
        return;
    }
    // The planted fault the focus live apply probe must catch: the width share is ignored.
    if (platform::plantedFault("focus-maximize-ignores-width")) {
        widthFraction = 1.0;
    }
    // What is asked always lies inside the area: the window manager keeps what it is given.
    const auto asked = MaximizeFrame::clampedInside(
        MaximizeFrame::targetFrame(area, widthFraction, heightFraction, xAlignment, yAlignment),
        area);
    const auto requested = asked.size;
    const auto origin = asked.origin;
    // The frame from before Focus mode first changed it, to give back when Focus mode ends.
    auto known = std::find_if(placed_.begin(), placed_.end(),
                              [&](const Placed& entry) { return entry.window == window; });
    // A window resized before keeps its entry, so its own frame stays the one from before the
    // first resize however often this runs. If the frame cannot be read no entry is made, and the
    // window is resized without a frame to give back.
    if (known == placed_.end()) {
        const auto own = frameOf(*accessibility_, window);
        if (own) {
            // The second frame only fills the given field until the end of this method, where the
            // frame really handed out replaces it.
            placed_.push_back(Placed{window, *own, *own});
            known = std::prev(placed_.end());
        }
    }
    platform::debugLog([&] {
        return "[519] frame requestedSize=" + pair(requested.width, requested.height) +
               " requestedOrigin=" + pair(origin.x, origin.y);
    });
    (void)accessibility_->setAttribute(window, positionKey, platform::AccessibilityValue{origin});
    (void)accessibility_->setAttribute(window, sizeKey, platform::AccessibilityValue{requested});
    // The size the window settles at, which may lag the write or fall short of it.
    const auto actual =
        WindowControl::settledWindowSize(*accessibility_, window, *pause_).value_or(requested);
    platform::debugLog(
        [&] { return "[519] frame actualSize=" + pair(actual.width, actual.height); });
    // A window that kept more than the area (its own minimum size) starts at the area's near
    // edges rather than before them.
    const auto aligned =
        MaximizeFrame::clampedInside(
            {MaximizeFrame::origin(area, actual, xAlignment, yAlignment), actual}, area)
            .origin;
    (void)accessibility_->setAttribute(window, positionKey, platform::AccessibilityValue{aligned});
    // Records the settled size and not the requested one, because restoreFrames compares this with
    // what it reads later. If 800 was asked and the window settled at 790, a stored 800 would
    // differ by 10, more than the tolerance of 1.0, and the window would seem to have been resized
    // by the user.
    if (known != placed_.end()) {
        known->given = platform::Rect{aligned, actual};
    }
}

// Finds the window, then its owner, and leaves the window alone if either is unknown. The owner
// has to be settled before anything is written, since it is the only thing that tells this
// program's windows from others.
void FocusBehavior::maximizeFocusedWindow(double widthFraction, double heightFraction,
                                          MaximizeFrame::XAlignment xAlignment,
                                          MaximizeFrame::YAlignment yAlignment,
                                          const platform::Rect& availableArea) {
    platform::assertMainThread("FocusBehavior.maximizeFocusedWindow");
    ensureMessagingTimeout();
    // The window that holds the keyboard focus, whoever owns it; where the desktop cannot tell,
    // the frontmost application's focused element.
    const auto* focus = platform::keyboardFocusReading(accessibility_.get());
    auto focused = focus ? focus->keyboardFocusedWindow() : std::nullopt;
    // Remembers which way the element was found, because that decides further down whether the
    // frontmost application may stand in for an owner that could not be read.
    const bool readThroughFrontmost = !focused;
    if (!focused) {
        focused = focusReader_.copyFocusedElement();
    }
    if (!focused) {
        platform::debugLog("[521] maximizeFocusedWindow bounced: no focused element");
        return;
    }
    // The owner is the element's own process: the workspace may still name another application
    // frontmost while this program's own window already holds the focus, and that window must
    // never be resized. Only an element read through the frontmost application is known to be
    // that application's without asking. The planted fault trusts the frontmost application.
    std::optional<std::int32_t> owner;
    const bool trustsFrontmost = platform::plantedFault("focus-maximize-trusts-frontmost");
    if (!trustsFrontmost && focus) {
        owner = focus->elementOwner(*focused);
    }
    // A window from the keyboard focus reading whose owner is unknown gets no substitute here and
    // ends at the next test.
    if (!owner && (readThroughFrontmost || trustsFrontmost)) {
        if (const auto frontmost = workspace_->frontmostApplication()) {
            owner = frontmost->pid;
        }
    }
    if (!owner) {
        platform::debugLog(
            "[521] maximizeFocusedWindow bounced: could not resolve the focused window's owner");
        return;
    }
    if (*owner == selfPID_) {
        platform::debugLog("[521] maximizeFocusedWindow bounced: focused window is Vorlane's own");
        return;
    }
    // place makes the same test again for its other caller. Testing here ends the call with a log
    // line that names this method.
    if (!qualifies(*focused)) {
        platform::debugLog("[519] maximizeFocusedWindow bounced: non-standard or fullscreen");
        return;
    }
    place(*focused, availableArea, widthFraction, heightFraction, xAlignment, yAlignment);
}

void FocusBehavior::maximizeWindows(const std::vector<std::int32_t>& pids, double widthFraction,
                                    double heightFraction, MaximizeFrame::XAlignment xAlignment,
                                    MaximizeFrame::YAlignment yAlignment,
                                    const platform::Rect& availableArea,
                                    MaximizeFrame::SplitAxis axis) {
    platform::assertMainThread("FocusBehavior.maximizeWindows");
    // This program is taken out before the area is cut, so it does not use up a slice. With three
    // identifiers, one of them this program's, the area is cut in two.
    std::vector<std::int32_t> others;
    std::copy_if(pids.begin(), pids.end(), std::back_inserter(others),
                 [this](std::int32_t pid) { return pid != selfPID_; });
    if (others.empty()) {
        return;
    }
    const auto slices = MaximizeFrame::slices(availableArea, static_cast<int>(others.size()), axis);
    ensureMessagingTimeout();
    // Slices go by position in the list, so skipping a process does not move the others: if the
    // first of two has no windows, the second still gets slices[1]. The second bound keeps the
    // index valid should fewer slices than processes come back.
    for (std::size_t i = 0; i < others.size() && i < slices.size(); ++i) {
        const auto windows =
            accessibility_->attribute(accessibility_->applicationElement(others[i]), ax::windows);
        if (!windows ||
            !std::holds_alternative<std::vector<platform::AccessibilityElement>>(*windows)) {
            continue;
        }
        const auto& list = std::get<std::vector<platform::AccessibilityElement>>(*windows);
        if (list.empty()) {
            continue;
        }
        place(list.front(), slices[i], widthFraction, heightFraction, xAlignment, yAlignment);
    }
}

} // namespace vorlane
