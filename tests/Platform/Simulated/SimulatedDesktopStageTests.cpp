// Staging the simulated desktop from a scenario file: what a stage reads, what it refuses, and
// the desktop it makes.
#include "Platform/Simulated/SimulatedDesktopStage.h"

#include "Platform/Files/BookmarkFile.h"
#include "Platform/Json/DecodingError.h"
#include "Platform/Simulated/SimulatedApplicationDirectory.h"
#include "Platform/Simulated/SimulatedDesktop.h"
#include "tests/Support/ExecutorFixture.h"
#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace vorlane::platform {
namespace {

// The characters are viewed as bytes in place, with no copy made here, so the text must stay alive
// for the whole call. The size travels with the pointer, so no terminator is needed and "" arrives
// as an empty span. A DecodingError thrown by the read passes straight through, which the refusal
// tests depend on.
SimulatedDesktopStage readText(std::string_view text) {
    return SimulatedDesktopStage::read(
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// The draft sits on the current desktop but is minimized, and Untitled is on the other desktop, so
// a test can tell the two reasons for a window being off screen apart. The editor leaves out
// "responding" and the utility leaves out "name", which exercises their defaults. The expectations
// on titles, pids and window counts in several tests depend on this text.
constexpr std::string_view fullStage = R"({
  "desktops": 2, "currentDesktop": 2, "frontmost": 42,
  "applications": [
    {"pid": 41, "bundleID": "app.vorlane.fixture.editor", "name": "Fixture Editor",
     "windows": [{"title": "Untitled", "frame": [10, 20, 300, 200], "desktops": [1]},
                 {"title": "Draft", "desktops": [2], "minimized": true}]},
    {"pid": 42, "bundleID": "app.vorlane.fixture.utility", "responding": false,
     "windows": [{"title": "Utility", "desktops": [2]}]}
  ]
})";

// Compares the parsed structure alone; no desktop is made here. Members that the text leaves out
// are checked as closely as those it gives, because staging later acts on the defaults.
TEST(SimulatedDesktopStage, ReadsEveryMember) {
    const auto stage = readText(fullStage);
    EXPECT_EQ(stage.desktops, 2);
    EXPECT_EQ(stage.currentDesktop, 2);
    EXPECT_EQ(stage.frontmost, 42);
    ASSERT_EQ(stage.applications.size(), 2u);
    EXPECT_EQ(stage.applications[0].name, "Fixture Editor");
    EXPECT_TRUE(stage.applications[0].responding);
    EXPECT_FALSE(stage.applications[1].responding);
    // A running application without a name keeps it empty instead of borrowing its bundle ID. An
    // installed application differs: its missing name is filled with its id.
    EXPECT_EQ(stage.applications[1].name, std::nullopt);
    ASSERT_EQ(stage.applications[0].windows.size(), 2u);
    // The four frame numbers are x, y, width and height, so [10, 20, 300, 200] becomes origin (10,
    // 20) and size (300, 200). The braces follow the struct's order of title, frame, desktops and
    // minimized, and the members after those keep their defaults.
    EXPECT_EQ(stage.applications[0].windows[0],
              (SimulatedStageWindow{"Untitled", Rect{{10, 20}, {300, 200}}, {1}, false}));
    // A window without a frame reads as nullopt, not as an empty rectangle, so a stage that gives
    // no frame remains distinct from one that gives zeros.
    EXPECT_EQ(stage.applications[0].windows[1],
              (SimulatedStageWindow{"Draft", std::nullopt, {2}, true}));
    // An empty object is a valid stage and equals a default-constructed one, so every member is
    // optional at the top level. Empty text, by contrast, is refused in the next test.
    EXPECT_EQ(readText("{}"), SimulatedDesktopStage{});
}

// Reading is strict, so that a mistake in a stage fails at once instead of quietly giving a
// different desktop. Misspelt keys such as "desktop" and "titel" are refused, not ignored. Numbers
// must fit their use: 4294967297 is 2^32 + 1 and would turn into pid 1 if it were cut to 32 bits.
// References must resolve too: frontmost 5 is refused when only pid 4 is staged, and a window on
// desktop 2 is refused when no such desktop is declared.
TEST(SimulatedDesktopStage, RefusesWhatItCannotStageFaithfully) {
    for (const char* text : {
             "",
             "[]",
             R"({"desktop": 2})",
             R"({"desktops": -1})",
             R"({"desktops": 65})",
             R"({"desktops": 1.5})",
             R"({"desktops": 1, "currentDesktop": 2})",
             R"({"desktops": 0, "currentDesktop": 1})",
             R"({"applications": [{"bundleID": "a"}]})",
             R"({"applications": [{"pid": 0}]})",
             R"({"applications": [{"pid": -4}]})",
             R"({"applications": [{"pid": 4294967297}]})",
             R"({"applications": [{"pid": 4}, {"pid": 4}]})",
             R"({"applications": [{"pid": 4, "window": []}]})",
             R"({"applications": [{"pid": 4, "windows": [{"desktops": [2]}]}]})",
             R"({"applications": [{"pid": 4, "windows": [{"frame": [1, 2, 3]}]}]})",
             R"({"applications": [{"pid": 4, "windows": [{"frame": [1, 2, -3, 4]}]}]})",
             R"({"applications": [{"pid": 4, "windows": [{"titel": "x"}]}]})",
             R"({"applications": [{"pid": 4}], "frontmost": 5})",
             R"({"applications": [{"pid": "4"}]})",
         }) {
        // The text is streamed into the failure message because every case shares this one line;
        // without it a failure would not say which stage was accepted.
        EXPECT_THROW(readText(text), DecodingError) << text;
    }
}

// Failures to get at the file are system_error, while failures in its content are DecodingError,
// so a caller can tell a wrong path from a wrong stage.
TEST(SimulatedDesktopStage, AFileIsReadWithinItsBound) {
    test_support::ScratchFolder scratch;
    const auto file = scratch.path() / "stage.json";
    // The stream is a temporary, destroyed at the end of this statement, which flushes and closes
    // the file before the next line reads it. A named stream would need an explicit close first.
    std::ofstream(file) << fullStage;
    EXPECT_EQ(SimulatedDesktopStage::readFile(file), readText(fullStage));
    EXPECT_THROW(SimulatedDesktopStage::readFile(scratch.path() / "missing.json"),
                 std::system_error);
    // A path that exists but is a folder is refused in the same way as a missing one.
    EXPECT_THROW(SimulatedDesktopStage::readFile(scratch.path()), std::system_error);
    // The file is one byte over the limit and holds only spaces, which is no JSON either.
    // Expecting system_error here, and not DecodingError, ties the refusal to the size instead of
    // the content.
    std::ofstream(scratch.path() / "big.json")
        << std::string(SimulatedDesktopStage::maximumFileBytes + 1, ' ');
    EXPECT_THROW(SimulatedDesktopStage::readFile(scratch.path() / "big.json"), std::system_error);
}

// Adds nothing to its base, but gives these tests the executor whose time they advance by hand. It
// needs a suite name of its own because GoogleTest does not allow TEST and TEST_F to share one,
// and SimulatedDesktopStage is already used with TEST.
class SimulatedDesktopStaging : public test_support::ExecutorFixture {};

// Follows one stage from text to the desktop's own queries, so it covers applyTo as well as the
// reading. Where a query returns an optional or a list that later lines index, an ASSERT stops the
// test before a bad access.
TEST_F(SimulatedDesktopStaging, TheDesktopShowsWhatTheStageSays) {
    auto desktop = SimulatedDesktop::create();
    readText(fullStage).applyTo(*desktop);
    const auto spaces = desktop->managedDisplaySpaces();
    ASSERT_TRUE(spaces);
    ASSERT_EQ(spaces->size(), 1u);
    ASSERT_TRUE((*spaces)[0].spaces);
    ASSERT_EQ((*spaces)[0].spaces->size(), 2u);
    // A stage counts desktops from 1 while this list is indexed from 0, so "currentDesktop": 2 is
    // entry 1. The managed ID is read from the desktop instead of being assumed equal to the
    // stage's number.
    const auto second = *(*(*spaces)[0].spaces)[1].managedSpaceID;
    EXPECT_EQ(desktop->currentSpace(), second);
    EXPECT_EQ(desktop->frontmostApplication()->pid, 42);
    EXPECT_EQ(desktop->runningApplication(41)->localizedName, "Fixture Editor");
    EXPECT_EQ(desktop->runningApplication(42)->bundleID, "app.vorlane.fixture.utility");
    // On the second desktop, current: the utility's window; the draft is minimized.
    std::vector<std::string> onScreen;
    // This scope drops both Untitled, which is on desktop 1, and Draft, which is minimized. The
    // wider scope below returns all three, which shows that the two were staged and merely not
    // visible.
    const auto visible = desktop->windowList(WindowListScope::onScreen);
    ASSERT_TRUE(visible);
    for (const auto& entry : *visible) {
        onScreen.push_back(*entry.name);
    }
    EXPECT_EQ(onScreen, std::vector<std::string>{"Utility"});
    const auto all = *desktop->windowList(WindowListScope::all);
    ASSERT_EQ(all.size(), 3u);
    const auto untitled = std::find_if(all.begin(), all.end(),
                                       [](const auto& entry) { return entry.name == "Untitled"; });
    // Has to be an ASSERT: the next lines dereference the iterator, which is not allowed at the
    // end of the list.
    ASSERT_NE(untitled, all.end());
    EXPECT_EQ(untitled->bounds, (Rect{{10, 20}, {300, 200}}));
    EXPECT_EQ(untitled->ownerPID, 41);
}

// Shared by tests of reading, menus, logging, launching and recents, so a change here can reach
// all of them. The editor is both running as pid 41 and installed under the same ID, which lets a
// launch create a second instance beside the first. The only staged window of pid 42 lies on
// desktop 2 while desktop 1 is current, so activating 42 has a desktop to move to.
constexpr std::string_view fixtureStage = R"({
  "desktops": 2, "currentDesktop": 1, "activationMovesToWindowDesktop": true,
  "displaysAsleep": true, "refusesKeyFocus": true,
  "applications": [
    {"pid": 41, "bundleID": "app.vorlane.fixture.editor", "declinesQuit": true,
     "documents": ["/tmp/notes.txt"],
     "menus": [{"title": "File", "items": [{"title": "New", "opensWindow": "Untitled 2"},
                                            {"title": "Revert", "enabled": false},
                                            {"title": "Quit", "quits": true}]}]},
    {"pid": 42, "bundleID": "app.vorlane.fixture.capped", "refusesForceQuit": true,
     "hidden": true, "accessibility": "slow",
     "windows": [{"title": "Fixture Capped", "desktops": [2]}]},
    {"pid": 43, "bundleID": "app.vorlane.fixture.files", "accessibility": "unreadable"}
  ],
  "installed": [
    {"id": "app.vorlane.fixture.player", "name": "Fixture Player",
     "actions": [{"id": "play", "name": "Play"}, {"id": "recently-played",
                                                   "name": "Recently Played"}]},
    {"id": "app.vorlane.fixture.editor", "name": "Fixture Editor",
     "contentTypes": ["text/plain"], "launchLatency": 0.25, "windows": ["Untitled"],
     "comesForward": true,
     "menus": [{"title": "File", "items": [{"title": "New", "opensWindow": "Untitled 2"}]}]},
    {"id": "app.vorlane.fixture.viewer", "contentTypes": ["image/png"],
     "launchFailure": "cannot start"}
  ],
  "recents": {"store": "present",
              "documents": [{"path": "notes.txt", "application": "app.vorlane.fixture.editor"},
                            {"path": "notes.txt", "application": "app.vorlane.fixture.editor"},
                            {"path": "gone/old.txt", "application": "app.vorlane.fixture.editor",
                             "missing": true}]}
})";

// Checks the parsed values only; the effects of the same stage on a desktop are tested further
// down.
TEST(SimulatedDesktopStage, ReadsTheFixtureApplicationsBehaviours) {
    const auto stage = readText(fixtureStage);
    EXPECT_TRUE(stage.activationMovesToWindowDesktop);
    EXPECT_TRUE(stage.displaysAsleep);
    EXPECT_TRUE(stage.refusesKeyFocus);
    EXPECT_FALSE(readText("{}").refusesKeyFocus);
    ASSERT_EQ(stage.applications.size(), 3u);
    const auto& editor = stage.applications[0];
    EXPECT_TRUE(editor.declinesQuit);
    EXPECT_FALSE(editor.refusesForceQuit);
    EXPECT_EQ(editor.documents, std::vector<std::string>{"/tmp/notes.txt"});
    ASSERT_EQ(editor.menus.size(), 1u);
    // Each item lists title, enabled, the window it opens and whether it quits. An item that says
    // nothing is enabled, opens no window and does not quit, so "Revert" differs from the default
    // only by its false.
    EXPECT_EQ(editor.menus[0].items,
              (std::vector<SimulatedStageMenuItem>{{"New", true, "Untitled 2", false},
                                                   {"Revert", false, std::nullopt, false},
                                                   {"Quit", true, std::nullopt, true}}));
    EXPECT_EQ(stage.applications[1].accessibility, SimulatedStageReads::slow);
    EXPECT_TRUE(stage.applications[1].hidden);
    EXPECT_EQ(stage.applications[2].accessibility, SimulatedStageReads::unreadable);
    ASSERT_EQ(stage.installed.size(), 3u);
    // Latencies are written in seconds, with fractions, and kept in milliseconds: 0.25 becomes
    // 250.
    EXPECT_EQ(stage.installed[1].launchLatency, std::chrono::milliseconds(250));
    EXPECT_EQ(stage.installed[1].menus,
              (std::vector<SimulatedStageMenu>{{"File", {{"New", true, "Untitled 2", false}}}}));
    EXPECT_FALSE(stage.installed[0].comesForward);
    EXPECT_TRUE(stage.installed[1].comesForward);
    // The viewer gives no name, so its id takes that place.
    EXPECT_EQ(stage.installed[2].name, "app.vorlane.fixture.viewer");
    EXPECT_EQ(stage.installed[2].launchFailure, "cannot start");
    ASSERT_TRUE(stage.recents);
    // Reading keeps the repeated notes.txt as a separate record. Repeats are merged only when the
    // recents are seeded into a store.
    EXPECT_EQ(stage.recents->documents.size(), 3u);
    EXPECT_TRUE(stage.recents->documents[2].missing);
}

// Types are not converted: "yes" and 1 are both refused where a boolean belongs. Paths may not
// leave their folder, even after going in first: "in/../../out" enters one level and climbs two,
// ending above the start. A latency of 1e308 seconds is a finite double, but times 1000 for
// milliseconds it passes the largest double, about 1.8e308. The ids "a" and "a" are refused as a
// duplicate, as equal pids are among running applications.
TEST(SimulatedDesktopStage, RefusesFixtureBehavioursItCannotStage) {
    for (const char* text : {
             R"({"applications": [{"pid": 4, "accessibility": "sluggish"}]})",
             R"({"applications": [{"pid": 4, "declinesQuit": "yes"}]})",
             R"({"applications": [{"pid": 4, "documents": ["relative.txt"]}]})",
             R"({"applications": [{"pid": 4, "menus": [{"items": []}]}]})",
             R"({"applications": [{"pid": 4, "menus": [{"title": "F", "items": [{"title": "N",
                 "opens": "x"}]}]}]})",
             R"({"installed": [{"name": "no id"}]})",
             R"({"installed": [{"id": "../escape"}]})",
             R"({"installed": [{"id": "a"}, {"id": "a"}]})",
             R"({"installed": [{"id": "a", "launchLatency": -1}]})",
             R"({"installed": [{"id": "a", "launchLatency": 1e308}]})",
             R"({"installed": [{"id": "a", "actions": [{"id": "x"}]}]})",
             R"({"installed": [{"id": "a", "comesForward": "yes"}]})",
             R"({"installed": [{"id": "a", "windowsInAccessibility": "no"}]})",
             R"({"installed": [{"id": "a", "minimizedReads": "sometimes"}]})",
             R"({"installed": [{"id": "a", "notificationLatency": -0.1}]})",
             R"({"installed": [{"id": "a", "notificationLatency": 11}]})",
             R"({"installed": [{"id": "a", "refusesForceQuit": 1}]})",
             R"({"recents": {"store": "lost"}})",
             R"({"recents": {"documents": [{"path": "/etc/passwd", "application": "a"}]}})",
             R"({"recents": {"documents": [{"path": "../out.txt", "application": "a"}]}})",
             R"({"recents": {"documents": [{"path": "in/../../out", "application": "a"}]}})",
             R"({"recents": {"documents": [{"path": "a.txt"}]}})",
             R"({"displaysAsleep": 1})",
         }) {
        EXPECT_THROW(readText(text), DecodingError) << text;
    }
}

// Looks only at direct children and returns the first whose title matches, so duplicates further
// along are never reached. When nothing matches, it records a failure and returns an empty
// element: the test goes on but cannot pass. Unreadable children end in an exception from value(),
// since there is nothing to search.
AccessibilityElement child(SimulatedDesktop& desktop, AccessibilityElement parent,
                           std::string_view title) {
    const auto children = desktop.attribute(parent, accessibility_names::children);
    for (const auto& each : std::get<std::vector<AccessibilityElement>>(children.value())) {
        const auto named = desktop.attribute(each, accessibility_names::title);
        // A child whose title cannot be read is passed over instead of failing the search, because
        // an element without a title may stand beside the wanted one.
        if (named && std::get<std::string>(*named) == title) {
            return each;
        }
    }
    ADD_FAILURE() << "no element titled " << title;
    return AccessibilityElement{};
}

// Reads the wide scope, so minimized windows and those on other desktops count as well, in the
// order of the list. A window without a name gives "", which keeps the number of titles equal to
// the number of windows. Each call is also one window list read, which matters in a stage that
// uses "absentFromListReads".
std::vector<std::string> titlesOf(SimulatedDesktop& desktop, std::int32_t pid) {
    std::vector<std::string> titles;
    const auto list = desktop.windowList(WindowListScope::all);
    for (const auto& entry : *list) {
        if (entry.ownerPID == pid) {
            titles.push_back(entry.name.value_or(""));
        }
    }
    return titles;
}

// Walks the menu bar as an accessibility client would and checks each press twice: by its effect
// on the windows or the process, and by its entry in the action log.
TEST_F(SimulatedDesktopStaging, MenuPressesHaveTheirStagedEffects) {
    auto desktop = SimulatedDesktop::create();
    readText(fixtureStage).applyTo(*desktop);
    // Staging writes to the log itself, for instance when it opens the staged document. Without
    // clearing it here, entries 0 and 1 below would not be the two menu presses.
    desktop->clearActions();
    const auto bar =
        desktop->attribute(desktop->applicationElement(41), accessibility_names::menuBar);
    ASSERT_TRUE(bar);
    const auto file = child(*desktop, std::get<AccessibilityElement>(*bar), "File");
    // There is a level between the title and its items: the first child of "File" is the menu, and
    // the menu's children are the items. Calling child() on "File" directly would not find "New".
    const auto list = std::get<std::vector<AccessibilityElement>>(
        *desktop->attribute(file, accessibility_names::children))[0];
    EXPECT_TRUE(desktop->performAction(child(*desktop, list, "New"), "AXPress"));
    // The first title comes from the staged document /tmp/notes.txt, whose window is named after
    // the file without its folder; the second comes from the press just made.
    EXPECT_EQ(titlesOf(*desktop, 41), (std::vector<std::string>{"notes.txt", "Untitled 2"}));
    // A disabled item refuses the press and opens nothing, but the attempt is still logged with
    // accepted set to false. The log therefore holds two entries, and the attribute reads made on
    // the way to the items added none.
    EXPECT_FALSE(desktop->performAction(child(*desktop, list, "Revert"), "AXPress"));
    EXPECT_EQ(titlesOf(*desktop, 41).size(), 2u);
    ASSERT_EQ(desktop->actions().size(), 2u);
    EXPECT_EQ(desktop->actions()[0].detail, "AXPress");
    EXPECT_TRUE(desktop->actions()[0].accepted);
    EXPECT_FALSE(desktop->actions()[1].accepted);
    // A quit it declines when asked politely, but its own Quit item ends it.
    EXPECT_TRUE(desktop->terminate(41));
    // The true returned by terminate means only that the request was delivered. Whether the
    // application has ended must be asked separately, as here.
    EXPECT_TRUE(desktop->runningApplication(41));
    EXPECT_TRUE(desktop->performAction(child(*desktop, list, "Quit"), "AXPress"));
    EXPECT_FALSE(desktop->runningApplication(41));
}

TEST_F(SimulatedDesktopStaging, QuitsReadsDocumentsRevealsAndActivationsAreLogged) {
    auto desktop = SimulatedDesktop::create();
    readText(fixtureStage).applyTo(*desktop);
    // The document staged open is a window of its own, logged as opened.
    EXPECT_EQ(desktop->actions().front(),
              (SimulatedAction{"open", "application 41", "/tmp/notes.txt", true}));
    // Empties the log after the check of the staged document, so that later checks see only what
    // this test does.
    desktop->clearActions();
    EXPECT_TRUE(desktop->displaysAsleep());
    EXPECT_TRUE(desktop->refusesKeyFocus());
    EXPECT_TRUE(desktop->isHidden(42));
    // Unlike a declined quit, which still returns true, a refused force quit returns false. The
    // application keeps running in both cases.
    EXPECT_FALSE(desktop->forceTerminate(42));
    EXPECT_TRUE(desktop->runningApplication(42));

    // Slow reads pass under the default time-out and fail under the probes' half second.
    const auto capped = desktop->applicationElement(42);
    EXPECT_TRUE(desktop->attribute(capped, accessibility_names::windows));
    // The same read of the same application succeeded one line earlier, so the shorter time-out is
    // the only thing that changed. The setting stays in force for the rest of this test.
    desktop->setMessagingTimeout(std::chrono::milliseconds(500));
    EXPECT_FALSE(desktop->attribute(capped, accessibility_names::windows));
    EXPECT_EQ(desktop->actions().back(),
              (SimulatedAction{"readTimedOut", "application 42", "", false}));
    EXPECT_FALSE(desktop->attribute(desktop->applicationElement(43), accessibility_names::windows));

    // Each reveal opens one window of the file manager, titled with the folder.
    EXPECT_TRUE(desktop->revealInFiles({"/home/user/Reports/summary.txt"}));
    // Repeating the same reveal opens a second "Reports" window and does not reuse the first. Pid
    // 43 acts as the file manager, and the title is the name of the folder that holds the file,
    // not of the file.
    EXPECT_TRUE(desktop->revealInFiles({"/home/user/Reports/summary.txt"}));
    EXPECT_EQ(titlesOf(*desktop, 43), (std::vector<std::string>{"Reports", "Reports"}));
    EXPECT_EQ(desktop->actions().back(), (SimulatedAction{"reveal", "application 43",
                                                          "/home/user/Reports/summary.txt", true}));
    // With no paths there is nothing to reveal, and the call reports false.
    EXPECT_FALSE(desktop->revealInFiles({}));

    // Activation follows the window to its desktop.
    const auto spaces = *(*desktop->managedDisplaySpaces())[0].spaces;
    const auto first = *spaces[0].managedSpaceID;
    const auto second = *spaces[1].managedSpaceID;
    // Guards the check that follows: if the second desktop were already current, its being current
    // after the activation would prove nothing.
    ASSERT_EQ(desktop->currentSpace(), first);
    desktop->clearActions();
    EXPECT_TRUE(desktop->activate(42));
    EXPECT_EQ(desktop->currentSpace(), second);
    // The switch is entry 1, not 0, because the activation logs another entry before it. The
    // detail "activation" records what caused the switch.
    EXPECT_EQ(
        desktop->actions()[1],
        (SimulatedAction{"switchSpace", "space " + std::to_string(second), "activation", true}));
}

// A staged focused window is its application's focused window and brings the application
// forward, unless the stage names another frontmost application.
TEST_F(SimulatedDesktopStaging, AFocusedWindowIsTheApplicationsFocusedOne) {
    const std::string_view stage = R"({"applications": [
      {"pid": 7, "windows": [{"title": "First"}, {"title": "Second", "focused": true}]},
      {"pid": 8, "windows": [{"title": "Other"}]}]})";
    // Runs the stage once with no frontmost application and once with 8 named. The focused window
    // brings 7 forward in the first run only, which value_or(7) expresses, yet "Second" remains
    // the focused window of 7 in both.
    for (const std::optional<std::int32_t> frontmost :
         {std::optional<std::int32_t>{}, std::optional<std::int32_t>{8}}) {
        auto staged = readText(stage);
        // Set on the parsed value, so both runs share one text. This bypasses the check made while
        // reading that the frontmost pid is staged, so the value must be one of the pids above.
        staged.frontmost = frontmost;
        auto desktop = SimulatedDesktop::create();
        staged.applyTo(*desktop);
        EXPECT_EQ(desktop->frontmostApplication()->pid, frontmost.value_or(7));
        const auto focused =
            desktop->attribute(desktop->applicationElement(7), accessibility_names::focusedWindow);
        // The kind of value is checked before std::get, which throws when the variant holds
        // another type.
        ASSERT_TRUE(focused && std::holds_alternative<AccessibilityElement>(*focused));
        const auto title = desktop->attribute(std::get<AccessibilityElement>(*focused),
                                              accessibility_names::title);
        ASSERT_TRUE(title && std::holds_alternative<std::string>(*title));
        EXPECT_EQ(std::get<std::string>(*title), "Second");
    }
    // A window is focused only if the stage says so, even when it is the only window of its
    // application.
    EXPECT_FALSE(readText(R"({"applications": [{"pid": 7, "windows": [{"title": "A"}]}]})")
                     .applications[0]
                     .windows[0]
                     .focused);
}

// The listed numbers count window list reads from 1, and the window returns on the next read that
// is not listed. With [2, 4], B is present on reads 1, 3 and 5.
TEST_F(SimulatedDesktopStaging, AWindowLeavesTheListOnlyOnTheReadsStaged) {
    auto desktop = SimulatedDesktop::create();
    readText(R"({"applications": [{"pid": 7, "windows": [{"title": "A"},
                 {"title": "B", "absentFromListReads": [2, 4]}]}]})")
        .applyTo(*desktop);
    std::vector<std::vector<std::string>> reads;
    for (int read = 1; read <= 5; ++read) {
        // The fourth read uses the other scope on purpose. B is still missing from it, so both
        // scopes advance one shared count; with a count for each scope this would be the first
        // read of its kind and would show B.
        const auto scope = read == 4 ? WindowListScope::onScreen : WindowListScope::all;
        const auto list = desktop->windowList(scope);
        ASSERT_TRUE(list);
        std::vector<std::string> names;
        for (const auto& entry : *list) {
            names.push_back(entry.name.value_or(""));
        }
        reads.push_back(names);
    }
    using Names = std::vector<std::string>;
    EXPECT_EQ(reads, (std::vector<Names>{{"A", "B"}, {"A"}, {"A", "B"}, {"A"}, {"A", "B"}}));
    // Read 0 cannot happen, since counting starts at 1, and a bare 3 is refused because the member
    // must be a list even for one read.
    for (const char* text : {
             R"({"applications": [{"pid": 4, "windows": [{"absentFromListReads": [0]}]}]})",
             R"({"applications": [{"pid": 4, "windows": [{"absentFromListReads": 3}]}]})",
         }) {
        EXPECT_THROW(readText(text), DecodingError) << text;
    }
}

// The only window of pid 7 is on the desktop that is not current, and the stage does not ask
// activation to move. Both ways of bringing the application forward, activate and a write of its
// frontmost attribute, succeed and must leave the desktop where it is.
TEST_F(SimulatedDesktopStaging, ActivationStaysOnTheCurrentDesktopUnlessStagedToMove) {
    auto desktop = SimulatedDesktop::create();
    readText(R"({"desktops": 2, "applications": [{"pid": 7, "windows": [{"desktops": [2]}]}]})")
        .applyTo(*desktop);
    const auto current = desktop->currentSpace();
    EXPECT_TRUE(desktop->activate(7));
    EXPECT_EQ(desktop->currentSpace(), current);
    EXPECT_TRUE(desktop->setAttribute(desktop->applicationElement(7),
                                      accessibility_names::frontmost, AccessibilityValue{true}));
    EXPECT_EQ(desktop->currentSpace(), current);
    // No file manager is staged here, so a reveal has nowhere to open. It fails and is still
    // logged, as not accepted.
    EXPECT_FALSE(desktop->revealInFiles({"/tmp/a"}));
    EXPECT_FALSE(desktop->actions().back().accepted);
}

// Counterpart to the previous test: the same window placement, but staged to move. Writing the
// attribute must then switch desktops just as activate does, so the two routes have to stay in
// step.
TEST_F(SimulatedDesktopStaging, AFrontmostWriteFollowsTheWindowWhenStagedToMove) {
    auto desktop = SimulatedDesktop::create();
    readText(R"({"desktops": 2, "activationMovesToWindowDesktop": true,
                 "applications": [{"pid": 7, "windows": [{"desktops": [2]}]}]})")
        .applyTo(*desktop);
    const auto spaces = *(*desktop->managedDisplaySpaces())[0].spaces;
    ASSERT_EQ(desktop->currentSpace(), *spaces[0].managedSpaceID);
    EXPECT_TRUE(desktop->setAttribute(desktop->applicationElement(7),
                                      accessibility_names::frontmost, AccessibilityValue{true}));
    EXPECT_EQ(desktop->currentSpace(), *spaces[1].managedSpaceID);
    EXPECT_EQ(desktop->frontmostApplication()->pid, 7);
}

// The program staged as one of the applications runs under its own pid; a keyboard focus moved
// to its window by its own activation leaves the frontmost application where it was until the
// next activation; an installed application's windows refuse sizes beyond their clamp.
TEST_F(SimulatedDesktopStaging, StagesTheProgramItselfTheFocusSplitAndSizeClamps) {
    auto desktop = SimulatedDesktop::create();
    auto directory = SimulatedApplicationDirectory::create();
    // Pid 4100 is only a placeholder: "ownProcess" makes the application run under the pid of the
    // test process. Both windows claim focus, and "frontmost": 9 settles which one has the
    // keyboard at the start.
    readText(R"({"ownActivationKeepsFrontmost": true, "frontmost": 9,
                 "applications": [
                   {"pid": 4100, "bundleID": "app.vorlane.app", "ownProcess": true,
                    "windows": [{"title": "Settings", "focused": true}]},
                   {"pid": 9, "bundleID": "com.example.nine",
                    "windows": [{"title": "Nine", "focused": true}]}],
                 "installed": [{"id": "app.vorlane.fixture.capped", "windows": ["Capped"],
                                "maximumSize": [400, 300]}]})")
        .applyTo(*desktop, directory.get());
    // Asked for at run time because it differs on every run, so neither the stage nor the
    // expectations can contain it as a fixed number.
    const auto own = static_cast<std::int32_t>(getpid());
    EXPECT_FALSE(desktop->runningApplication(4100));
    ASSERT_TRUE(desktop->runningApplication(own));
    ASSERT_EQ(desktop->frontmostApplication()->pid, 9);
    ASSERT_TRUE(desktop->keyboardFocusedWindow());
    EXPECT_EQ(desktop->elementOwner(*desktop->keyboardFocusedWindow()), 9);

    // The write is accepted, yet it splits the two notions of being in front: the keyboard moves
    // to Settings while pid 9 remains the frontmost application. Code that takes one for the other
    // would go wrong exactly here.
    EXPECT_TRUE(desktop->setAttribute(desktop->applicationElement(own),
                                      accessibility_names::frontmost, AccessibilityValue{true}));
    EXPECT_EQ(desktop->frontmostApplication()->pid, 9);
    const auto focused = desktop->keyboardFocusedWindow();
    ASSERT_TRUE(focused);
    EXPECT_EQ(desktop->elementOwner(*focused), own);
    EXPECT_EQ(desktop->attribute(*focused, accessibility_names::title),
              AccessibilityValue{std::string("Settings")});
    // Pid 9 was frontmost all along, so what this activation changes is the keyboard focus, which
    // returns to its window and ends the split.
    desktop->activateApplication(9);
    EXPECT_EQ(desktop->elementOwner(*desktop->keyboardFocusedWindow()), 9);

    const auto capped = directory->launch("app.vorlane.fixture.capped");
    ASSERT_TRUE(capped.started && capped.pid);
    const auto windows =
        desktop->attribute(desktop->applicationElement(static_cast<std::int32_t>(*capped.pid)),
                           accessibility_names::windows);
    ASSERT_TRUE(windows);
    const auto window = std::get<std::vector<AccessibilityElement>>(*windows).at(0);
    // The width is over by a single point and the height is within bounds, which is enough to
    // refuse the whole write. The limit itself is allowed, as 400 by 300 shows next.
    EXPECT_FALSE(desktop->setAttribute(window, accessibility_names::size,
                                       AccessibilityValue{Size{401, 300}}));
    EXPECT_TRUE(desktop->setAttribute(window, accessibility_names::size,
                                      AccessibilityValue{Size{400, 300}}));
    // Both sides must be above zero; [0, 3] is refused for its width although its height would do.
    EXPECT_THROW(readText(R"({"installed": [{"id": "app.vorlane.a", "maximumSize": [0, 3]}]})"),
                 DecodingError);
}

// Covers what passing a directory to applyTo adds: the installed applications go into the
// directory, and launching one there makes an instance appear on the desktop. Both objects must
// stay alive together for that.
TEST_F(SimulatedDesktopStaging, InstalledApplicationsLaunchNewInstancesAfterTheirLatency) {
    auto desktop = SimulatedDesktop::create();
    auto directory = SimulatedApplicationDirectory::create();
    // The second argument is what makes the installed applications known. The tests that pass only
    // the desktop stage running applications alone.
    readText(fixtureStage).applyTo(*desktop, directory.get());
    EXPECT_EQ(directory->lookup("app.vorlane.fixture.player")->name, "Fixture Player");
    EXPECT_EQ(
        directory->actions("app.vorlane.fixture.player"),
        (std::vector<ApplicationAction>{{"play", "Play"}, {"recently-played", "Recently Played"}}));
    EXPECT_EQ(directory->applicationsForContentType("text/plain"),
              std::vector<std::string>{"app.vorlane.fixture.editor"});

    // At once: a pid, and the instance runs beside the staged one.
    const auto player = directory->launch("app.vorlane.fixture.player");
    ASSERT_TRUE(player.started && player.pid);
    // The player has no latency, so it is running as soon as launch returns, without any time
    // being advanced.
    const auto running = desktop->runningApplication(static_cast<std::int32_t>(*player.pid));
    ASSERT_TRUE(running);
    EXPECT_EQ(running->bundleID, "app.vorlane.fixture.player");
    EXPECT_EQ(running->localizedName, "Fixture Player");
    // Not staged to come forward: the one in front stays there.
    const auto front = desktop->frontmostApplication();
    // There may be no frontmost application at all. In that case 0 is compared, which no staged
    // application can have, since a stage refuses pid 0.
    EXPECT_NE(front ? front->pid : 0, static_cast<std::int32_t>(*player.pid));

    // After its latency: a second editor beside the staged one.
    const auto editor = directory->launch("app.vorlane.fixture.editor");
    // The pid is handed out at launch, before the instance exists; for the next 250 ms it names
    // nothing that runs. A caller must not take a returned pid as proof of a running application.
    ASSERT_TRUE(editor.started && editor.pid);
    const auto pid = static_cast<std::int32_t>(*editor.pid);
    EXPECT_NE(pid, 41);
    // The time is advanced in two steps to pin the edge: at 249 ms the editor is still missing,
    // and one more millisecond completes the staged 0.25 s.
    executor.advanceBy(std::chrono::milliseconds(249));
    EXPECT_FALSE(desktop->runningApplication(pid));
    executor.advanceBy(std::chrono::milliseconds(1));
    EXPECT_TRUE(desktop->runningApplication(pid));
    EXPECT_TRUE(desktop->runningApplication(41));
    // The new editor came up with its untitled window, in front; the player with none.
    std::vector<std::pair<std::int64_t, std::string>> windows;
    // Only windows of the two launched instances are compared, so those of the staged applications
    // cannot disturb the result.
    const std::set<std::int64_t> launched{pid, static_cast<std::int32_t>(*player.pid)};
    const auto list = desktop->windowList(WindowListScope::onScreen);
    ASSERT_TRUE(list);
    for (const auto& entry : *list) {
        if (launched.contains(*entry.ownerPID)) {
            windows.emplace_back(*entry.ownerPID, *entry.name);
        }
    }
    EXPECT_EQ(windows, (std::vector<std::pair<std::int64_t, std::string>>{{pid, "Untitled"}}));
    EXPECT_EQ(desktop->frontmostApplication()->pid, pid);
    // The new instance has the installed menus: File > New opens its window.
    const auto bar =
        desktop->attribute(desktop->applicationElement(pid), accessibility_names::menuBar);
    ASSERT_TRUE(bar);
    const auto file = child(*desktop, std::get<AccessibilityElement>(*bar), "File");
    const auto fileItems = std::get<std::vector<AccessibilityElement>>(
        *desktop->attribute(file, accessibility_names::children))[0];
    EXPECT_TRUE(desktop->performAction(child(*desktop, fileItems, "New"), "AXPress"));
    // Asked by pid, not by bundle ID, because the staged editor shares the ID. This shows that the
    // press acted on the new instance and kept the window it came up with.
    EXPECT_EQ(titlesOf(*desktop, pid), (std::vector<std::string>{"Untitled", "Untitled 2"}));

    // A staged launch failure gives its text back as the error and starts nothing. The count below
    // confirms it: pids 41, 42 and 43 as staged, plus the player and the new editor, make 5.
    const auto viewer = directory->launch("app.vorlane.fixture.viewer");
    EXPECT_FALSE(viewer.started);
    EXPECT_EQ(viewer.error, "cannot start");
    EXPECT_EQ(desktop->runningApplications().size(), 5u);
}

// No application is running at first, so every instance in the test below comes from a launch.
// Each entry has a single window and its own departure from ordinary behaviour, which keeps the
// causes apart.
constexpr std::string_view behavingStage = R"({
  "installed": [
    {"id": "app.vorlane.fixture.utility", "windows": ["Utility"],
     "windowsInAccessibility": false, "declinesQuit": true, "refusesForceQuit": true},
    {"id": "app.vorlane.fixture.editor", "windows": ["Untitled"], "windowNumbersTold": false,
     "notificationLatency": 0.4},
    {"id": "app.vorlane.fixture.viewer", "windows": ["Viewer"], "minimizedReads": "unreadable"},
    {"id": "app.vorlane.fixture.player", "windows": ["Player"], "minimizedReads": "slow"}
  ]
})";

TEST_F(SimulatedDesktopStaging, NewInstancesBehaveAsTheirInstalledApplicationSays) {
    auto desktop = SimulatedDesktop::create();
    auto directory = SimulatedApplicationDirectory::create();
    const SimulatedDesktopStage stage = readText(behavingStage);
    EXPECT_EQ(stage.installed[1].notificationLatency, std::chrono::milliseconds(400));
    stage.applyTo(*desktop, directory.get());
    // The player's "slow" reads fail only when they outlast the time-out, so it is shortened to
    // half a second before anything is launched.
    desktop->setMessagingTimeout(std::chrono::milliseconds(500));
    // Uses EXPECT because an ASSERT returns without a value, which does not compile in a lambda
    // that returns one. After a failed launch the test continues with pid 0 and is already marked
    // as failed.
    const auto launch = [&](const std::string& id) {
        const auto result = directory->launch(id);
        EXPECT_TRUE(result.started && result.pid) << id;
        return static_cast<std::int32_t>(result.pid.value_or(0));
    };
    const auto windowsOf = [&](std::int32_t pid) {
        const auto value =
            desktop->attribute(desktop->applicationElement(pid), accessibility_names::windows);
        // A failed read gives 99, so it cannot pass for an application whose tree has no windows,
        // which is the very thing checked for the utility.
        return value ? std::get<std::vector<AccessibilityElement>>(*value).size() : 99;
    };
    // Takes the number from the window list and not from the element tree, since some of these
    // applications leave their windows or their numbers out of the tree. The first numbered window
    // is enough, as each instance has one.
    const auto numberOf = [&](std::int32_t pid) {
        const auto list = desktop->windowList(WindowListScope::all);
        for (const auto& entry : *list) {
            if (entry.ownerPID == pid && entry.number) {
                return static_cast<std::uint32_t>(*entry.number);
            }
        }
        ADD_FAILURE() << "no window of " << pid;
        return std::uint32_t{0};
    };

    // The window server lists the utility's window; its element tree does not. Asked to quit,
    // and then forced, it stays.
    const auto utility = launch("app.vorlane.fixture.utility");
    EXPECT_EQ(titlesOf(*desktop, utility), std::vector<std::string>{"Utility"});
    EXPECT_EQ(windowsOf(utility), 0u);
    EXPECT_TRUE(desktop->terminate(utility));
    EXPECT_TRUE(desktop->runningApplication(utility));
    EXPECT_FALSE(desktop->forceTerminate(utility));
    EXPECT_TRUE(desktop->runningApplication(utility));

    // The editor's window is in its tree without a number there, and its minimize is heard
    // 0.4 s late.
    const auto editor = launch("app.vorlane.fixture.editor");
    const auto editorWindow = desktop->windowElement(numberOf(editor));
    EXPECT_EQ(windowsOf(editor), 1u);
    // The result is an optional that holds 0, not an empty one: the call succeeds and the number
    // is simply not told. Code that checks only has_value() would accept 0 as a window number.
    EXPECT_EQ(desktop->windowNumber(editorWindow), std::optional<std::uint32_t>{0});
    std::vector<std::string> heard;
    // The callback writes to heard through a reference, so heard is declared first and therefore
    // outlives the observation. The result is kept in a variable so that it lasts through the time
    // advanced below.
    const auto observation = desktop->observeNotifications(
        editor, {std::string(accessibility_names::windowMiniaturized)},
        [&heard](const AccessibilityElement&, std::string_view name) { heard.emplace_back(name); });
    ASSERT_TRUE(desktop->setAttribute(editorWindow, accessibility_names::minimized,
                                      AccessibilityValue{true}));
    // The write itself has already succeeded; only its notification is late. Nothing is heard at
    // 399 ms, and the next millisecond completes the staged 0.4 s.
    executor.advanceBy(std::chrono::milliseconds(399));
    EXPECT_TRUE(heard.empty());
    executor.advanceBy(std::chrono::milliseconds(1));
    EXPECT_EQ(heard, std::vector<std::string>{"AXWindowMiniaturized"});
    // Quits as any application does.
    EXPECT_TRUE(desktop->terminate(editor));
    EXPECT_FALSE(desktop->runningApplication(editor));

    // The viewer's and the player's trees answer until a window is minimized, and fail from then
    // on: the player's reads time out.
    for (const std::string id : {"app.vorlane.fixture.viewer", "app.vorlane.fixture.player"}) {
        const auto pid = launch(id);
        const auto window = desktop->windowElement(numberOf(pid));
        // Expects a present false, not just a missing true: the tree must still answer here, or
        // the failures after the minimize would show no change.
        EXPECT_EQ(desktop->attribute(window, accessibility_names::minimized),
                  std::optional<AccessibilityValue>{false})
            << id;
        // This write is still accepted because the trouble begins with a window being minimized.
        // It has to come before the two checks below, which then find reading and writing both
        // refused, so the window cannot be restored this way.
        ASSERT_TRUE(
            desktop->setAttribute(window, accessibility_names::minimized, AccessibilityValue{true}))
            << id;
        EXPECT_FALSE(desktop->attribute(window, accessibility_names::minimized)) << id;
        EXPECT_FALSE(desktop->setAttribute(window, accessibility_names::minimized,
                                           AccessibilityValue{false}))
            << id;
    }
    const auto& actions = desktop->actions();
    // Searches the whole log because launches and writes add entries of their own, so the time-out
    // has no fixed place in it.
    EXPECT_TRUE(std::any_of(actions.begin(), actions.end(), [](const SimulatedAction& action) {
        return action.verb == "readTimedOut";
    }));
}

// A file that cannot be opened gives an empty string, the same as an empty file, so a caller that
// cares about the difference must check for the file itself.
std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Seeding is tested on real files, with a store read back by the bookmark reader, so writer and
// reader must agree on the format.
TEST(SimulatedDesktopStage, RecentsAreSeededAsStaged) {
    // The value is taken out of the temporary stage into an object of its own; a reference here
    // would dangle once the statement ends.
    const auto recents = *readText(fixtureStage).recents;
    test_support::ScratchFolder scratch;
    const auto store = scratch.path() / "data" / "recently-used.xbel";
    const auto documents = scratch.path() / "documents";
    // Neither the store's folder nor the documents folder exists yet, so seeding has to create
    // both.
    recents.seed(store, documents);
    const auto uses = readBookmarkUses(fileText(store));
    ASSERT_TRUE(uses);
    // The repeat is the same bookmark used twice; the missing document is listed all the same.
    ASSERT_EQ(uses->size(), 2u);
    EXPECT_EQ((*uses)[0].uri, "file://" + (documents / "notes.txt").string());
    EXPECT_EQ((*uses)[1].uri, "file://" + (documents / "gone" / "old.txt").string());
    EXPECT_EQ((*uses)[0].application, "app.vorlane.fixture.editor");
    // Uses come back newest first, and the repeated notes.txt counts as more recent than the
    // missing document staged after it.
    EXPECT_GT((*uses)[0].when, (*uses)[1].when);
    // The three staged records give two bookmarks, and the repeat shows up as a count of 2 on the
    // first. That count is looked for in the raw text of the store.
    EXPECT_NE(fileText(store).find("count=\"2\""), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_regular_file(documents / "notes.txt"));
    EXPECT_FALSE(std::filesystem::exists(documents / "gone" / "old.txt"));

    // Copies the recents and changes only the kind of store, then seeds the same paths again. Each
    // call meets what the previous one left, so the order of the calls below matters.
    const auto staged = [&](SimulatedStageStore kind) {
        auto varied = recents;
        varied.store = kind;
        varied.seed(store, documents);
    };
    staged(SimulatedStageStore::malformed);
    EXPECT_EQ(readBookmarkUses(fileText(store)), std::nullopt);
    staged(SimulatedStageStore::unreadable);
    // The unreadable store is made as a folder standing where the file should be, and it takes the
    // place of the malformed file left by the call before.
    EXPECT_TRUE(std::filesystem::is_directory(store));
    // Clears the path first, so the next check shows that an absent store is not created. This
    // form of remove deletes a folder only when it is empty, which the unreadable store therefore
    // has to be.
    std::filesystem::remove(store);
    staged(SimulatedStageStore::absent);
    EXPECT_FALSE(std::filesystem::exists(store));
}

// An installed application's icon is named from the stage file's folder and reaches its entry.
TEST_F(SimulatedDesktopStaging, AnInstalledIconIsTakenFromTheStageFilesFolder) {
    test_support::ScratchFolder scratch;
    std::filesystem::create_directories(scratch.path() / "stages");
    const auto file = scratch.path() / "stages" / "stage.json";
    // None of the named icon files exists, so reading a stage resolves an icon's path without
    // needing the file behind it.
    std::ofstream(file) << R"({"installed": [
        {"id": "app.vorlane.a", "icon": "../icons/a.svg"},
        {"id": "app.vorlane.b", "icon": "/usr/share/icons/b.png"},
        {"id": "app.vorlane.c"}]})";
    const auto stage = SimulatedDesktopStage::readFile(file);
    ASSERT_EQ(stage.installed.size(), 3u);
    // The relative path is joined to the folder of the stage file and its ".." is resolved: from
    // stages, "../icons/a.svg" becomes icons/a.svg in the scratch folder. An absolute path is kept
    // as written.
    EXPECT_EQ(stage.installed[0].icon, (scratch.path() / "icons" / "a.svg").string());
    EXPECT_EQ(stage.installed[1].icon, "/usr/share/icons/b.png");
    EXPECT_EQ(stage.installed[2].icon, std::nullopt);

    auto desktop = SimulatedDesktop::create();
    auto directory = SimulatedApplicationDirectory::create();
    stage.applyTo(*desktop, directory.get());
    const auto entry = directory->lookup("app.vorlane.a");
    ASSERT_TRUE(entry && entry->icon);
    EXPECT_EQ(entry->icon->path, (scratch.path() / "icons" / "a.svg").string());
    EXPECT_FALSE(directory->lookup("app.vorlane.c")->icon);
    // An empty icon is refused and does not count as having none; to have no icon, the member is
    // left out.
    EXPECT_THROW(readText(R"({"installed": [{"id": "app.vorlane.a", "icon": ""}]})"),
                 DecodingError);
}

} // namespace
} // namespace vorlane::platform

namespace vorlane::platform {
namespace {

// Here the icon is a real file and the stage is read from text, so there is no stage folder to
// start from and the path is given in full.
TEST(SimulatedDesktopStage, AnInstalledApplicationNamesItsIconAndItsLookupLatency) {
    test_support::ScratchFolder folder;
    const auto icon = folder.path() / "icon.svg";
    std::ofstream(icon) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"/>";
    // The first raw string ends just after the quote that opens the path, and the second begins
    // with the one that closes it. The path goes in unescaped, so it must not contain quotes or
    // backslashes.
    const std::string text = R"({"installed": [{"id": "org.example.probe.a", "icon": ")" +
                             icon.string() + R"(", "lookupLatency": 0.05},
                                               {"id": "org.example.probe.b"}]})";
    const auto stage = readText(text);
    ASSERT_EQ(stage.installed.size(), 2u);
    EXPECT_EQ(stage.installed[0].icon, icon.string());
    // Written in seconds like the other latencies: 0.05 becomes 50 ms.
    EXPECT_EQ(stage.installed[0].lookupLatency, std::chrono::milliseconds(50));
    EXPECT_FALSE(stage.installed[1].icon);

    auto desktop = SimulatedDesktop::create();
    auto directory = SimulatedApplicationDirectory::create();
    stage.applyTo(*desktop, directory.get());
    const auto entry = directory->lookup("org.example.probe.a");
    ASSERT_TRUE(entry && entry->icon);
    EXPECT_EQ(entry->icon->path, icon.string());
    // The entry holds the content of the icon as well as its path, which is why the file had to be
    // written before this point.
    EXPECT_FALSE(entry->icon->data.empty());
    EXPECT_FALSE(directory->lookup("org.example.probe.b")->icon);

    // Values on both sides of the allowed range are refused: a negative latency, and one of 11
    // seconds. The notification latency is refused at the same two values.
    for (const char* refused : {R"({"installed": [{"id": "a", "lookupLatency": -0.1}]})",
                                R"({"installed": [{"id": "a", "lookupLatency": 11}]})"}) {
        EXPECT_THROW(readText(refused), DecodingError) << refused;
    }
}

// No stage is used here: the directory learns a folder and finds desktop entries in it. The steps
// run from an unknown folder to an empty one, a written entry and a removed one, and each lookup
// must reflect the folder as it is at that moment.
TEST(SimulatedApplicationDirectory, EntriesWrittenIntoTheLearnedFolderAreInstalledAndLaunch) {
    test_support::ScratchFolder folder;
    auto directory = SimulatedApplicationDirectory::create();
    const std::string id = "org.example.probe.written";
    EXPECT_FALSE(directory->lookup(id));
    directory->learnEntriesIn(folder.path().string());
    EXPECT_FALSE(directory->lookup(id));
    // An application that is not installed is reported as notFound, a result separate from a
    // launch that was tried and failed with an error.
    EXPECT_TRUE(directory->launch(id).notFound);

    // Written after the folder was learned, so the lookup cannot rely on a listing made at that
    // time. The id is the file's name without ".desktop". The temporary stream closes the file at
    // the end of the statement, before the lookup reads it.
    std::ofstream(folder.path() / (id + ".desktop"))
        << "[Desktop Entry]\nType=Application\nName=Written\nExec=/bin/true\nNoDisplay=true\n";
    const auto entry = directory->lookup(id);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, "Written");
    EXPECT_EQ(entry->location, (folder.path() / (id + ".desktop")).string());
    std::vector<std::string> launched;
    // The handler must be set before the launch it is to report, and it writes to launched through
    // a reference, so that vector has to live as long as launches can happen.
    directory->setLaunchHandler(
        [&](const std::string& application, std::int64_t) { launched.push_back(application); });
    EXPECT_TRUE(directory->launch(id).started);
    EXPECT_EQ(launched, std::vector<std::string>{id});

    // Removing the file uninstalls the application at once, although the directory has already
    // looked it up and launched it.
    std::filesystem::remove(folder.path() / (id + ".desktop"));
    EXPECT_FALSE(directory->lookup(id));
}

} // namespace
} // namespace vorlane::platform
