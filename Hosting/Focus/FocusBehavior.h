// What Focus mode does to other applications: it hides every regular application outside a keep
// set and remembers which processes it hid (the ledger), shows them again when the keep set
// widens or Focus mode ends, shows them for a moment during a peek and hides them again, and
// resizes the kept windows into the screen space left after the bar. Beside it stand the small
// rules of the bar controller: what an activation of a just-launched application does, when a
// held peek key starts or ends a peek, and which modifier the peek watches.
#pragma once

#include "Engine/Geometry/SpaceReserver.h"
#include "Engine/Surface/ModifierSet.h"
#include "Hosting/Services/MaximizeFrame.h"
#include "Platform/Desktop/Accessibility.h"
#include "Platform/Desktop/Workspace.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/Scheduling/BlockingPause.h"
#include "Platform/Scheduling/Clock.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

namespace vorlane {

enum class FocusPeekModifier { off, hover, option, control, shift, command };
enum class FocusLaunchRule { focus, hide, leave };
enum class FocusActivationOutcome { focusActivated, keepPrevious, skip };

std::string_view toString(FocusPeekModifier modifier);
std::string_view toString(FocusLaunchRule rule);
// The exact raw value; any other text gives nothing.
std::optional<FocusPeekModifier> parseFocusPeekModifier(std::string_view raw);
std::optional<FocusLaunchRule> parseFocusLaunchRule(std::string_view raw);
// The modifier key a peek watches: none for off and hover, the key of the same name otherwise.
std::optional<ModifierSet> eventFlag(FocusPeekModifier modifier);

namespace FocusPeek {

enum class Transition { start, end, none };

// A key going down while no peek runs starts one, coming up during one ends it.
Transition transition(bool isHeld, bool wasPeeking);

} // namespace FocusPeek

namespace FocusLaunchPolicy {

// The rule decides only for the activation of the process just launched; every other
// activation focuses the activated process.
FocusActivationOutcome outcome(FocusLaunchRule rule, std::int32_t activatedPID,
                               std::optional<std::int32_t> justLaunchedPID);

} // namespace FocusLaunchPolicy

// Main thread only; nothing throws or reports failure. A process is recorded with the time it
// started: one whose identifier the system has since handed to another program counts as no
// longer running, so Focus mode never hides or shows that program in the recorded one's name.
class FocusBehavior final {
public:
    // `selfPID`: this program's process, never hidden or resized. The clock only stamps the
    // focused-window reader's own records. `pause` holds the thread still while a resized
    // window's size settles.
    FocusBehavior(std::shared_ptr<platform::Workspace> workspace,
                  std::shared_ptr<platform::Accessibility> accessibility, std::int32_t selfPID,
                  const platform::Clock& clock,
                  std::shared_ptr<platform::BlockingPause> pause = platform::threadPause());

    // The processes hidden and not given back for good.
    std::set<std::int32_t> hiddenThisSession() const;
    // Whether the process running as `pid` now is one the ledger holds.
    bool conceals(std::int32_t pid) const;

    // Hides, in the running applications' order, every regular application that is neither this
    // program, nor kept, nor hidden already, and records it.
    void hideOthers(const std::set<std::int32_t>& keepPIDs,
                    const std::function<void(std::int32_t)>& warmBeforeHide = {});
    // Shows the recorded processes that are kept and forgets them.
    void reveal(const std::set<std::int32_t>& keepPIDs);
    // A peek: show or hide again one recorded process, or all of them; the ledger stays.
    void revealTemporarily(std::int32_t pid);
    void rehide(std::int32_t pid);
    void revealAllTemporarily();
    void rehideLedger();
    // Shows every recorded process and empties the ledger, then gives each window Focus mode
    // resized its own frame back.
    void disable();
    // Gives each window Focus mode resized its frame from before the first resize back, unless
    // it was moved or resized since, and forgets them.
    void restoreFrames();

    // Puts the focused window (a standard one, not full screen, not this program's) into the
    // fractions of the area.
    void maximizeFocusedWindow(double widthFraction, double heightFraction,
                               MaximizeFrame::XAlignment xAlignment,
                               MaximizeFrame::YAlignment yAlignment,
                               const platform::Rect& availableArea);
    // Cuts the area into one slice per process (this program's left out) along the axis and
    // puts the first window of each into its slice; a process without windows leaves its slice
    // empty.
    void maximizeWindows(const std::vector<std::int32_t>& pids, double widthFraction,
                         double heightFraction, MaximizeFrame::XAlignment xAlignment,
                         MaximizeFrame::YAlignment yAlignment, const platform::Rect& availableArea,
                         MaximizeFrame::SplitAxis axis);

private:
    struct Recorded {
        std::optional<std::uint64_t> started;
    };

    // The recorded process still runs as the same program.
    bool isRecordedProcess(std::int32_t pid, const Recorded& recorded) const;
    bool qualifies(const platform::AccessibilityElement& window) const;
    void place(const platform::AccessibilityElement& window, const platform::Rect& area,
               double widthFraction, double heightFraction, MaximizeFrame::XAlignment xAlignment,
               MaximizeFrame::YAlignment yAlignment);
    void ensureMessagingTimeout();

    std::shared_ptr<platform::Workspace> workspace_;
    std::shared_ptr<platform::Accessibility> accessibility_;
    std::shared_ptr<platform::BlockingPause> pause_;
    std::int32_t selfPID_;
    SpaceReserver focusReader_;
    std::map<std::int32_t, Recorded> ledger_;
    // A window Focus mode resized: its frame before the first resize, and the one it was given
    // last.
    struct Placed {
        platform::AccessibilityElement window;
        platform::Rect own;
        platform::Rect given;
    };
    std::vector<Placed> placed_;
    bool timeoutSet_ = false;
};

} // namespace vorlane
