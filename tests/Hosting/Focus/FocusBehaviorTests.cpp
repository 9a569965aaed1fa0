// Focus mode's hiding on a simulated desktop (the ledger, own and non-regular processes, reused
// process identifiers, peeks), its small policies, and the resizing of kept windows over a
// scripted element tree (placement, realignment after a refused size, slices, debug lines).
#include "Hosting/Focus/FocusBehavior.h"

#include "Platform/Scheduling/ManualExecutor.h"
#include "Platform/Simulated/SimulatedDesktop.h"

#include "tests/Hosting/Focus/ScriptedWindows.h"
#include "tests/Support/CapturedDebugLog.h"
#include "tests/Support/RecordingPause.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vorlane {
namespace {

using platform::AccessibilityElement;
using platform::Point;
using platform::Rect;
using platform::Size;
using test_support::ScriptedWindows;
using PIDs = std::set<std::int32_t>;

// Drives one FocusBehavior per test against simulated parts and reads the result back from them.
// The hiding tests hand it the simulated desktop in both roles and check which processes are
// visible and which the ledger holds. The resizing tests put a scripted element tree in the second
// role and check frames, attribute writes and log lines. The ledger links the calls: hideOthers
// fills it, reveal and disable take entries out, and peeks only read it. Resizing keeps a similar
// record of earlier frames, which disable uses up.
constexpr std::int32_t selfPID = 10;

// Processes 20, 30 and 40 are ordinary applications that may be hidden. The program itself (10),
// the accessory 50 and the prohibited 60 must stay visible throughout, which is why they turn up
// in the expected sets.
class FocusHidingTest : public ::testing::Test {
protected:
    FocusHidingTest() {
        desktop->addApplication(selfPID, std::string("app.vorlane.app"));
        for (const std::int32_t pid : {20, 30, 40}) {
            desktop->addApplication(pid, "com.example." + std::to_string(pid));
        }
        desktop->addApplication(50, std::string("com.example.accessory"));
        desktop->setActivationPolicy(50, platform::ActivationPolicy::accessory);
        desktop->addApplication(60, std::string("com.example.daemon"));
        desktop->setActivationPolicy(60, platform::ActivationPolicy::prohibited);
    }

    // Asks the desktop, not the behavior, so a ledger that disagrees with what is really visible
    // shows up as a failure.
    PIDs shown() const {
        PIDs result;
        for (const auto& application : desktop->runningApplications()) {
            if (!desktop->isHidden(application.pid)) {
                result.insert(application.pid);
            }
        }
        return result;
    }

    std::shared_ptr<platform::SimulatedDesktop> desktop = platform::SimulatedDesktop::create();
    platform::ManualExecutor clock;
    std::shared_ptr<test_support::RecordingPause> pause =
        std::make_shared<test_support::RecordingPause>();
    // Declared last because it is initialised from the members above. The applications are added
    // in the constructor's body, after this object already exists.
    FocusBehavior behavior{desktop, desktop, selfPID, clock, pause};
};

TEST_F(FocusHidingTest, HidesOnlyOtherRegularApplicationsAndRecordsThem) {
    behavior.hideOthers({20});
    EXPECT_EQ(shown(), (PIDs{selfPID, 20, 50, 60}));
    // Of 20, 30 and 40, the keep set spares 20, which leaves 30 and 40 to hide and record.
    EXPECT_EQ(behavior.hiddenThisSession(), (PIDs{30, 40}));
    // Once they report themselves hidden, the same keep set hides nothing more.
    desktop->clearActions();
    behavior.hideOthers({20});
    EXPECT_TRUE(desktop->actions().empty());
    EXPECT_EQ(behavior.hiddenThisSession(), (PIDs{30, 40}));
}

TEST_F(FocusHidingTest, WarmsEachTargetBeforeHidingIt) {
    std::vector<std::int32_t> warmed;
    // The callback runs while its target is still visible; a hide made before the call would fail
    // the check inside.
    behavior.hideOthers({30}, [&](std::int32_t pid) {
        warmed.push_back(pid);
        EXPECT_FALSE(desktop->isHidden(pid));
    });
    EXPECT_EQ(warmed, (std::vector<std::int32_t>{20, 40}));
}

TEST_F(FocusHidingTest, WideningTheKeepSetShowsOnlyWhatItBrings) {
    behavior.hideOthers({20});
    // The order is reveal first, then hide with the wider set. reveal shows 30 and drops its
    // record; hideOthers alone would not bring it back, since it only hides. Process 40 stays
    // hidden and recorded.
    behavior.reveal({20, 30});
    behavior.hideOthers({20, 30});
    EXPECT_EQ(shown(), (PIDs{selfPID, 20, 30, 50, 60}));
    EXPECT_EQ(behavior.hiddenThisSession(), PIDs{40});
}

TEST_F(FocusHidingTest, NeverShowsWhatTheUserHidHimself) {
    // Hidden before focus mode acts, so hideOthers finds nothing to do for 30 and must not record
    // it. That missing record is what protects it in every later step.
    desktop->hide(30);
    behavior.hideOthers({20});
    EXPECT_EQ(behavior.hiddenThisSession(), PIDs{40});
    // Both ways of showing a process go by the ledger, so neither has any effect on 30.
    behavior.revealTemporarily(30);
    behavior.reveal({30});
    EXPECT_TRUE(desktop->isHidden(30));
    behavior.disable();
    EXPECT_TRUE(desktop->isHidden(30));
    EXPECT_FALSE(desktop->isHidden(40));
    EXPECT_TRUE(behavior.hiddenThisSession().empty());
}

TEST_F(FocusHidingTest, PeeksShowAndHideAgainWithoutTouchingTheLedger) {
    behavior.hideOthers({20});
    // A peek changes visibility but keeps the record, and rehide relies on that record to know
    // that 30 may be hidden again.
    behavior.revealTemporarily(30);
    EXPECT_EQ(shown(), (PIDs{selfPID, 20, 30, 50, 60}));
    behavior.rehide(30);
    EXPECT_EQ(shown(), (PIDs{selfPID, 20, 50, 60}));
    behavior.revealAllTemporarily();
    EXPECT_EQ(shown(), (PIDs{selfPID, 20, 30, 40, 50, 60}));
    behavior.rehideLedger();
    EXPECT_EQ(shown(), (PIDs{selfPID, 20, 50, 60}));
    EXPECT_EQ(behavior.hiddenThisSession(), (PIDs{30, 40}));
    // A process outside the ledger is never hidden by a peek's end.
    behavior.rehide(20);
    EXPECT_FALSE(desktop->isHidden(20));
}

TEST_F(FocusHidingTest, DisableShowsEverythingItHidAndEmptiesTheLedger) {
    // Even an empty keep set spares the program's own process; it need not be listed by the
    // caller.
    behavior.hideOthers({});
    EXPECT_EQ(shown(), (PIDs{selfPID, 50, 60}));
    behavior.disable();
    EXPECT_EQ(shown(), (PIDs{selfPID, 20, 30, 40, 50, 60}));
    EXPECT_TRUE(behavior.hiddenThisSession().empty());
}

TEST_F(FocusHidingTest, AReusedProcessIdentifierIsNeverShownOrHiddenInTheOldOnesName) {
    behavior.hideOthers({20});
    // Process 30 quits; another program gets its identifier and is hidden by its user.
    desktop->terminateApplication(30);
    desktop->addApplication(30, std::string("org.unrelated"));
    desktop->hide(30);
    // The identifier matches a recorded one and the process is hidden, yet the answer is no: the
    // number alone does not identify a program.
    EXPECT_FALSE(behavior.conceals(30));
    EXPECT_TRUE(behavior.conceals(40));
    behavior.revealTemporarily(30);
    behavior.revealAllTemporarily();
    EXPECT_TRUE(desktop->isHidden(30));
    behavior.rehideLedger();
    // Now the new program is visible, so a wrong rehide would show. Before this step it was hidden
    // anyway and rehideLedger could not have revealed a mistake.
    desktop->unhide(30);
    behavior.rehideLedger();
    behavior.rehide(30);
    EXPECT_FALSE(desktop->isHidden(30));
    // Hidden by its user once more, so that a disable that went by the number alone would wrongly
    // show it.
    desktop->hide(30);
    behavior.disable();
    EXPECT_TRUE(desktop->isHidden(30));
    EXPECT_FALSE(desktop->isHidden(40));
}

TEST_F(FocusHidingTest, AReusedIdentifierLeftVisibleIsHiddenAndRecordedAnew) {
    behavior.hideOthers({20});
    desktop->terminateApplication(40);
    desktop->addApplication(40, std::string("org.unrelated"));
    // Drops the stale record left by the program that quit; only 30 remains in the ledger.
    behavior.reveal({40});
    EXPECT_EQ(behavior.hiddenThisSession(), PIDs{30});
    // The new 40 is a visible ordinary application outside the keep set, so it is hidden like any
    // other and recorded as itself. That new record lets disable show it again below.
    behavior.hideOthers({20});
    EXPECT_TRUE(behavior.conceals(40));
    behavior.disable();
    EXPECT_FALSE(desktop->isHidden(40));
}

TEST_F(FocusHidingTest, AQuitProcessStaysRecordedUntilRevealedWithoutRequests) {
    behavior.hideOthers({20});
    desktop->terminateApplication(40);
    // The ledger and conceals answer different questions: the record outlives the process, while
    // conceals is true only for a process that is still there.
    EXPECT_EQ(behavior.hiddenThisSession(), (PIDs{30, 40}));
    EXPECT_FALSE(behavior.conceals(40));
    desktop->clearActions();
    // Removing the record of a process that is gone must not send the desktop any request.
    behavior.reveal({40});
    EXPECT_TRUE(desktop->actions().empty());
    EXPECT_EQ(behavior.hiddenThisSession(), PIDs{30});
}

// The first argument is the state wanted and the second the state now. Only a difference gives a
// transition, so repeated events of the same kind neither start a peek twice nor end it twice.
TEST(FocusPolicies, PeekTransitions) {
    EXPECT_EQ(FocusPeek::transition(true, false), FocusPeek::Transition::start);
    EXPECT_EQ(FocusPeek::transition(true, true), FocusPeek::Transition::none);
    EXPECT_EQ(FocusPeek::transition(false, true), FocusPeek::Transition::end);
    EXPECT_EQ(FocusPeek::transition(false, false), FocusPeek::Transition::none);
}

TEST(FocusPolicies, TheLaunchRuleDecidesOnlyForTheJustLaunchedProcess) {
    using O = FocusActivationOutcome;
    using R = FocusLaunchRule;
    // The process being judged is always 7. A rule applies only when 7 is also the launched one:
    // with no launch, or with 8 launched, even hide and leave give focusActivated.
    const struct {
        R rule;
        std::optional<std::int32_t> launched;
        O expected;
    } cases[] = {
        {R::focus, 7, O::focusActivated}, {R::hide, 7, O::keepPrevious},
        {R::leave, 7, O::skip},           {R::hide, std::nullopt, O::focusActivated},
        {R::leave, 8, O::focusActivated},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FocusLaunchPolicy::outcome(c.rule, 7, c.launched), c.expected)
            << toString(c.rule);
    }
}

TEST(FocusPolicies, PeekModifiersWatchTheirKey) {
    // These two choices have no key to watch, so they give no flag at all rather than an empty
    // one.
    EXPECT_EQ(eventFlag(FocusPeekModifier::off), std::nullopt);
    EXPECT_EQ(eventFlag(FocusPeekModifier::hover), std::nullopt);
    EXPECT_EQ(eventFlag(FocusPeekModifier::option), ModifierSet::option);
    EXPECT_EQ(eventFlag(FocusPeekModifier::control), ModifierSet::control);
    EXPECT_EQ(eventFlag(FocusPeekModifier::shift), ModifierSet::shift);
    EXPECT_EQ(eventFlag(FocusPeekModifier::command), ModifierSet::command);
}

using X = MaximizeFrame::XAlignment;
using Y = MaximizeFrame::YAlignment;
using SplitAxis = MaximizeFrame::SplitAxis;

// Each process gets one window whose handle equals its process identifier, so 300 names both in
// the tests below. Process 300 starts out frontmost, and every window starts with the frame (5, 5)
// and 300 by 200.
class FocusResizingTest : public ::testing::Test {
protected:
    FocusResizingTest() {
        desktop->addApplication(selfPID, std::string("app.vorlane.app"));
        for (const std::int32_t pid : {300, 500, 700}) {
            desktop->addApplication(pid, "com.example." + std::to_string(pid));
            windows->addWindow(pid, std::uint64_t(pid));
        }
        windows->addWindow(selfPID, selfPID);
        desktop->activateApplication(300);
    }

    std::shared_ptr<platform::SimulatedDesktop> desktop = platform::SimulatedDesktop::create();
    std::shared_ptr<ScriptedWindows> windows = std::make_shared<ScriptedWindows>();
    platform::ManualExecutor clock;
    std::shared_ptr<test_support::RecordingPause> pause =
        std::make_shared<test_support::RecordingPause>();
    FocusBehavior behavior{desktop, windows, selfPID, clock, pause};
};

TEST_F(FocusResizingTest, PlacesTheFocusedWindowByFractionAndAlignment) {
    const Rect area{{0, 25}, {1440, 875}};
    // In the second row 0.8 of 1440 by 875 is 1152 by 700; centring leaves 144 at the side and
    // 87.5 above, so y is 25 + 87.5 = 112.5. In the third, half of 875 is 437.5, asked as 438, and
    // the bottom edge at 900 gives y = 462. Sizes are rounded to whole numbers, while a centred
    // origin may keep its half.
    const struct {
        double wf, hf;
        X x;
        Y y;
        Rect expected;
    } cases[] = {
        {1.0, 1.0, X::center, Y::center, {{0, 25}, {1440, 875}}},
        {0.8, 0.8, X::center, Y::center, {{144, 112.5}, {1152, 700}}},
        {0.5, 0.5, X::trailing, Y::bottom, {{720, 462}, {720, 438}}},
        {0.5, 0.4, X::leading, Y::top, {{0, 25}, {720, 350}}},
    };
    for (const auto& c : cases) {
        behavior.maximizeFocusedWindow(c.wf, c.hf, c.x, c.y, area);
        const auto frame = windows->frameOf(300);
        EXPECT_EQ(frame, c.expected) << c.wf << " " << c.hf;
    }
}

TEST_F(FocusResizingTest, RealignsAWindowThatRefusedPartOfTheSize) {
    windows->maxWidth[300] = 1000;
    behavior.maximizeFocusedWindow(1.0, 1.0, X::center, Y::center, Rect{{0, 25}, {1440, 875}});
    // The window keeps 1000 of the 1440 asked, so centring it leaves (1440 - 1000) / 2 = 220 on
    // each side.
    EXPECT_EQ(windows->frameOf(300), (Rect{{220, 25}, {1000, 875}}));
    // The second position write is the realignment. The first was worked out for the full width
    // and would have left the window at x = 0.
    EXPECT_EQ(windows->writes,
              (std::vector<std::string>{"300 AXPosition", "300 AXSize", "300 AXPosition"}));
}

// Whatever the fractions or the size the window keeps, what is asked lies inside the area: a
// share above the whole is asked as the whole, and a window that stays wider than the area (its
// own minimum) starts at the area's near edge instead of before it.
TEST_F(FocusResizingTest, AsksOnlyForFramesInsideTheArea) {
    const Rect area{{0, 25}, {1440, 795}};
    // Half of 795 is 397.5, asked as 398. A window kept at 1600 would start at 1440 - 1600 = -160
    // when trailing and at -80 when centred; both become 0. Height still fits, so y follows the
    // alignment: 25 + (795 - 398) / 2 = 223.5 in the centred row.
    const struct {
        const char* what;
        double wf, hf;
        X x;
        Y y;
        double minimumWidth;
        Rect expected;
    } cases[] = {
        {"shares above the whole", 1.5, 2.0, X::trailing, Y::bottom, 0, area},
        {"kept wider, trailing", 0.5, 0.5, X::trailing, Y::top, 1600, {{0, 25}, {1600, 398}}},
        {"kept wider, centred", 0.5, 0.5, X::center, Y::center, 1600, {{0, 223.5}, {1600, 398}}},
        {"inside, left alone", 0.5, 0.5, X::trailing, Y::bottom, 0, {{720, 422}, {720, 398}}},
    };
    for (const auto& c : cases) {
        // Set anew for each row, as all rows share one window. The last row needs the minimum back
        // at 0, or the window could not shrink from 1600 to 720.
        windows->minWidth[300] = c.minimumWidth;
        behavior.maximizeFocusedWindow(c.wf, c.hf, c.x, c.y, area);
        EXPECT_EQ(windows->frameOf(300), c.expected) << c.what;
    }
}

TEST_F(FocusResizingTest, AlignsTheWindowAtTheSizeItSettlesAt) {
    using namespace std::chrono_literals;
    // The window takes the size a moment after the write, and less of it than asked: it reads
    // 1100 wide at first, then 1000 for good.
    pause->onPause = [&] {
        auto& size = std::get<Size>(windows->elements[300]["AXSize"]);
        // The pause is already counted when this runs, so a size of 1 means the first pause.
        size.width = pause->pauses.size() == 1 ? 1100 : 1000;
    };
    behavior.maximizeFocusedWindow(1.0, 1.0, X::center, Y::center, Rect{{0, 25}, {1440, 875}});
    // Aligned by the final width of 1000. Using the first reading of 1100 would have put the
    // window at x = 170.
    EXPECT_EQ(windows->frameOf(300), (Rect{{220, 25}, {1000, 875}}));
    // The width reads 1100, 1000 and 1000 after the three pauses, so the last reading repeats the
    // one before it.
    EXPECT_EQ(pause->pauses, (std::vector<platform::Duration>{25ms, 25ms, 25ms}));
}

// Focus mode gives back what it changed: each window it resized gets the frame it had before
// the first resize, once, unless it was moved or resized since (the user's frame stays).
TEST_F(FocusResizingTest, GivesTheWindowsItResizedTheirOwnFramesBackUnlessMovedSince) {
    const Rect area{{0, 25}, {1440, 875}};
    // Taken before any resize; these are the frames that restoring has to bring back.
    const auto own300 = windows->frameOf(300);
    const auto own500 = windows->frameOf(500);
    behavior.maximizeFocusedWindow(1.0, 1.0, X::center, Y::center, area);
    // A second resize of the same window must not replace the frame remembered at the first, or
    // disable would restore the full-area frame.
    behavior.maximizeFocusedWindow(0.8, 0.8, X::center, Y::center, area);
    windows->keyFocus = AccessibilityElement{500};
    windows->owners = {{300, 300}, {500, 500}};
    behavior.maximizeFocusedWindow(1.0, 1.0, X::center, Y::center, area);
    // Guards the checks below: had the resizes done nothing, finding the old frame at the end
    // would prove nothing.
    ASSERT_NE(windows->frameOf(300), own300);
    ASSERT_NE(windows->frameOf(500), own500);
    // The user moves the second one afterwards.
    windows->elements[500]["AXPosition"] = platform::AccessibilityValue{Point{40, 60}};
    const auto moved = windows->frameOf(500);

    // disable restores frames as well as hidden applications. Window 500 is no longer where the
    // last resize left it, so it is passed over.
    behavior.disable();
    EXPECT_EQ(windows->frameOf(300), own300);
    EXPECT_EQ(windows->frameOf(500), moved);
    // Given back once: what comes after is the window's own business.
    windows->writes.clear();
    // disable has used up the remembered frames, so a further restore has nothing to write.
    behavior.restoreFrames();
    EXPECT_TRUE(windows->writes.empty());
}

TEST_F(FocusResizingTest, WritesItsDebugLinesInOrder) {
    test_support::CapturedDebugLog log;
    behavior.maximizeFocusedWindow(0.8, 0.8, X::center, Y::center, Rect{{0, 25}, {1440, 875}});
    // Whole lines are compared, so the wording, the single decimal and the order, request before
    // result, are all fixed by this test.
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{
                  "[vorlane] [519] frame requestedSize=(1152.0, 700.0) requestedOrigin=(144.0, "
                  "112.5)",
                  "[vorlane] [519] frame actualSize=(1152.0, 700.0)"}));
}

// The workspace still names another application frontmost while this program's own window
// already holds the keyboard focus: the window that is resized is the focused one, judged by its
// own owner, so the program's window stays as it is.
TEST_F(FocusResizingTest, JudgesTheKeyFocusedWindowByItsOwnerNotByTheFrontmostApplication) {
    const Rect area{{0, 25}, {1440, 875}};
    windows->owners = {{300, 300}, {500, 500}, {std::uint64_t(selfPID), selfPID}};
    // The frontmost application is still 300 from the fixture, so only the owner of the focused
    // window can tell that this one belongs to the program itself.
    windows->keyFocus = AccessibilityElement{std::uint64_t(selfPID)};
    const auto ownFrame = windows->frameOf(selfPID);
    behavior.maximizeFocusedWindow(0.9, 0.9, X::center, Y::center, area);
    EXPECT_EQ(windows->frameOf(selfPID), ownFrame);
    EXPECT_TRUE(windows->writes.empty());
    // The focus on another application's window, frontmost or not, resizes that window.
    windows->keyFocus = AccessibilityElement{500};
    behavior.maximizeFocusedWindow(0.5, 1.0, X::leading, Y::top, area);
    EXPECT_EQ(windows->frameOf(500), (Rect{{0, 25}, {720, 875}}));
    // Window 300 keeps its starting frame although its application is frontmost.
    EXPECT_EQ(windows->frameOf(300), (Rect{{5, 5}, {300, 200}}));
    // A focused window whose owner cannot be told is left alone.
    windows->writes.clear();
    // Window 700 exists but has no entry in owners. Not knowing the owner must end in no write,
    // not in falling back to the frontmost application.
    windows->keyFocus = AccessibilityElement{700};
    behavior.maximizeFocusedWindow(0.5, 1.0, X::leading, Y::top, area);
    EXPECT_TRUE(windows->writes.empty());
}

// No key focus is scripted here, so making an application frontmost chooses the window to be
// judged. Each of the four steps meets a different reason to refuse, and each leaves one line in
// the log in that order.
TEST_F(FocusResizingTest, LeavesOwnDialogAndFullScreenWindowsAlone) {
    test_support::CapturedDebugLog log;
    const Rect area{{0, 0}, {1000, 800}};
    desktop->activateApplication(selfPID);
    behavior.maximizeFocusedWindow(1, 1, X::center, Y::center, area);
    desktop->activateApplication(500);
    windows->elements[500]["AXSubrole"] = std::string("AXDialog");
    behavior.maximizeFocusedWindow(1, 1, X::center, Y::center, area);
    desktop->activateApplication(700);
    windows->elements[700]["AXFullScreen"] = true;
    behavior.maximizeFocusedWindow(1, 1, X::center, Y::center, area);
    desktop->activateApplication(300);
    // The attribute is taken from the application's element, not from window 300, so the window
    // still exists but the application names none as focused.
    windows->elements[windows->applicationElement(300).handle].erase("AXFocusedWindow");
    behavior.maximizeFocusedWindow(1, 1, X::center, Y::center, area);
    EXPECT_TRUE(windows->writes.empty());
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{
                  "[vorlane] [521] maximizeFocusedWindow bounced: focused window is Vorlane's own",
                  "[vorlane] [519] maximizeFocusedWindow bounced: non-standard or fullscreen",
                  "[vorlane] [519] maximizeFocusedWindow bounced: non-standard or fullscreen",
                  "[vorlane] [521] maximizeFocusedWindow bounced: no focused element"}));
    // The first use set the messaging time-out, once.
    EXPECT_EQ(windows->timeouts, std::vector<platform::Duration>{std::chrono::milliseconds(500)});
}

TEST_F(FocusResizingTest, DividesTheAreaIntoOneSlicePerProcessInTheGivenOrder) {
    const Rect area{{0, 0}, {1000, 600}};
    behavior.maximizeWindows({700, 300, 500}, 1, 1, X::center, Y::center, area,
                             SplitAxis::horizontal);
    // A third of 1000 is not whole: the first two slices are 333 wide and the last takes the
    // remaining 334, so the slices meet without gaps and end exactly at 1000. The order is that of
    // the list, not of the identifiers.
    EXPECT_EQ(windows->frameOf(700), (Rect{{0, 0}, {333, 600}}));
    EXPECT_EQ(windows->frameOf(300), (Rect{{333, 0}, {333, 600}}));
    EXPECT_EQ(windows->frameOf(500), (Rect{{666, 0}, {334, 600}}));
    behavior.maximizeWindows({300, 500, 700}, 1, 1, X::center, Y::center, Rect{{0, 0}, {800, 900}},
                             SplitAxis::vertical);
    EXPECT_EQ(windows->frameOf(300), (Rect{{0, 0}, {800, 300}}));
    EXPECT_EQ(windows->frameOf(700), (Rect{{0, 600}, {800, 300}}));
    // Two calls over six windows still set the time-out once.
    EXPECT_EQ(windows->timeouts.size(), 1u);
}

TEST_F(FocusResizingTest, ADividedProcessWhoseFirstWindowIsADialogIsLeftAlone) {
    test_support::CapturedDebugLog log;
    windows->elements[500]["AXSubrole"] = std::string("AXDialog");
    behavior.maximizeWindows({500, 700}, 1, 1, X::center, Y::center, Rect{{0, 0}, {1000, 600}},
                             SplitAxis::horizontal);
    EXPECT_EQ(windows->frameOf(500), (Rect{{5, 5}, {300, 200}}));
    // The dialog's process still counts in the division, so 700 gets the right half and not the
    // whole area.
    EXPECT_EQ(windows->frameOf(700), (Rect{{500, 0}, {500, 600}}));
    ASSERT_FALSE(log.lines.empty());
    // Only the first line is checked, because the resize of 700 that follows may log lines of its
    // own.
    EXPECT_EQ(log.lines.front(), "[vorlane] [519] frame bounced: non-standard or fullscreen");
}

TEST_F(FocusResizingTest, OwnProcessTakesNoSliceAndAWindowlessOneLeavesItsSliceEmpty) {
    const Rect area{{0, 0}, {1000, 600}};
    behavior.maximizeWindows({selfPID, 500}, 1, 1, X::center, Y::center, area,
                             SplitAxis::horizontal);
    // The program's own process is taken out before dividing, so 500 is alone and gets the full
    // 1000, not half.
    EXPECT_EQ(windows->frameOf(500), area);
    EXPECT_EQ(windows->frameOf(selfPID), (Rect{{5, 5}, {300, 200}}));
    // Empties the application's window list only. Window 300 stays in the tree, so its frame can
    // still be read below.
    windows->elements[windows->applicationElement(300).handle]["AXWindows"] =
        std::vector<AccessibilityElement>{};
    behavior.maximizeWindows({300, 700}, 1, 1, X::center, Y::center, area, SplitAxis::horizontal);
    // A process without windows is found out only after the division: it keeps its share, and 700
    // starts at 500.
    EXPECT_EQ(windows->frameOf(700), (Rect{{500, 0}, {500, 600}}));
    EXPECT_EQ(windows->frameOf(300), (Rect{{5, 5}, {300, 200}}));
}

} // namespace
} // namespace vorlane
