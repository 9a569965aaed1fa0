// The off-desktop capture probe's own logic: the picture statistics and their verdicts, the
// candidate test, the searches for the window on another desktop and the control, the report's
// lines, and the run's statuses over scripted readings and captures on virtual time.
#include "Probes/Focus/OffSpaceCaptureProbe.h"

#include "Platform/Simulated/SimulatedDesktop.h"
#include "tests/Probes/ProbeTestSupport.h"
#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace vorlane::probes {
namespace {

using namespace std::chrono_literals;
using platform::CapturedImage;
using platform::Point;
using platform::Rect;
using platform::Size;
using test_support::RecordedOutput;

CapturedImage pictureOf(int width, int height,
                        const std::function<std::array<std::uint8_t, 4>(int x, int y)>& pixel) {
    CapturedImage image;
    image.width = width;
    image.height = height;
    image.rgba.resize(std::size_t(width) * std::size_t(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto value = pixel(x, y);
            std::copy(value.begin(), value.end(),
                      image.rgba.begin() + (std::ptrdiff_t(y) * width + x) * 4);
        }
    }
    return image;
}

struct StatsCase {
    std::string name;
    CapturedImage image;
    std::optional<std::string> summary;
    std::string verdict;
};

TEST(OffSpaceImageStats, SampleTheGridAndJudgeEachPicture) {
    // The first `count` pixels, row by row, opaque and each of its own colour.
    const auto firstOpaque = [](int count) {
        return pictureOf(64, 64, [count](int x, int y) -> std::array<std::uint8_t, 4> {
            const int at = y * 64 + x;
            if (at >= count) {
                return {0, 0, 0, 0};
            }
            return {std::uint8_t(at % 256), std::uint8_t(at / 256 * 40), 7, 255};
        });
    };
    CapturedImage mismatched = pictureOf(4, 4, [](int, int) {
        return std::array<std::uint8_t, 4>{1, 2, 3, 255};
    });
    mismatched.rgba.pop_back();
    const std::vector<StatsCase> cases{
        {"one pixel wide",
         pictureOf(1, 300,
                   [](int, int) {
                       return std::array<std::uint8_t, 4>{200, 10, 10, 255};
                   }),
         std::nullopt, "NIL"},
        {"bytes short of the size", mismatched, std::nullopt, "NIL"},
        {"fully transparent",
         pictureOf(300, 200,
                   [](int, int) {
                       return std::array<std::uint8_t, 4>{0, 0, 0, 0};
                   }),
         "300x200 alpha=0.000 variance=0.0 distinct=0", "BLANK"},
        {"one solid colour",
         pictureOf(300, 200,
                   [](int, int) {
                       return std::array<std::uint8_t, 4>{40, 80, 120, 255};
                   }),
         "300x200 alpha=1.000 variance=0.0 distinct=1", "BLANK"},
        // Nine colours a column apart whose luminance barely differs.
        {"nine close colours",
         pictureOf(64, 64,
                   [](int x, int) {
                       return std::array<std::uint8_t, 4>{std::uint8_t(100 + x % 9), 100, 100, 255};
                   }),
         "64x64 alpha=1.000 variance=0.6 distinct=9", "REAL"},
        {"eight close colours",
         pictureOf(64, 64,
                   [](int x, int) {
                       return std::array<std::uint8_t, 4>{std::uint8_t(100 + x % 8), 100, 100, 255};
                   }),
         "64x64 alpha=1.000 variance=0.5 distinct=8", "BLANK"},
        {"204 samples shown", firstOpaque(204), "64x64 alpha=0.050 variance=310.0 distinct=204",
         "BLANK"},
        {"205 samples shown", firstOpaque(205), "64x64 alpha=0.050 variance=313.1 distinct=205",
         "REAL"},
        {"a drawn window", platform::SimulatedDesktop::drawnPicture(640, 480), std::nullopt,
         "REAL"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const auto stats = offSpaceImageStats(each.image);
        if (each.summary) {
            ASSERT_TRUE(stats);
            EXPECT_EQ(stats->text(), *each.summary);
        } else if (each.verdict == "NIL") {
            EXPECT_FALSE(stats);
        }
        EXPECT_EQ(captureVerdict(stats), each.verdict);
    }
}

TEST(OffSpaceImageStats, ReachesTheFirstAndLastRowAndColumnOfASmallPicture) {
    // Only the bottom right pixel is shown: a grid that stopped short of it would see nothing.
    const auto image = pictureOf(5, 3, [](int x, int y) -> std::array<std::uint8_t, 4> {
        return x == 4 && y == 2 ? std::array<std::uint8_t, 4>{9, 9, 9, 255}
                                : std::array<std::uint8_t, 4>{0, 0, 0, 0};
    });
    const auto stats = offSpaceImageStats(image);
    ASSERT_TRUE(stats);
    // Only the grid's last column reaches x = 4 and its last row y = 2.
    EXPECT_EQ(stats->alpha, 1.0 / 4096.0);
    EXPECT_EQ(stats->distinct, 1);
}

constexpr std::int32_t ownPID = 77;

platform::WindowListEntry entry(std::int64_t number, std::int64_t pid, Rect bounds,
                                std::int64_t layer = 0) {
    platform::WindowListEntry listed;
    listed.number = number;
    listed.ownerPID = pid;
    listed.layer = layer;
    listed.bounds = bounds;
    listed.name = "window " + std::to_string(number);
    listed.onScreen = true;
    listed.sharingState = 1;
    return listed;
}

const Rect ordinary{Point{10.0, 20.0}, Size{640.5, 480.9}};

CandidateReadings readingsOf(std::map<std::int32_t, std::string> owners,
                             std::map<std::uint32_t, std::vector<std::string>> spaces) {
    CandidateReadings readings;
    readings.ownerName = [owners](std::int32_t pid) -> std::optional<std::string> {
        const auto found = owners.find(pid);
        return found == owners.end() ? std::nullopt : std::optional(found->second);
    };
    readings.windowSpaces = [spaces](std::uint32_t window) {
        const auto found = spaces.find(window);
        return found == spaces.end() ? std::vector<std::string>{} : found->second;
    };
    readings.ownPID = ownPID;
    return readings;
}

TEST(OffSpaceCandidateTest, TakesOnlyOrdinaryWindowsOfOtherApplicationsAtLeast200PointsASide) {
    std::vector<platform::WindowListEntry> list{
        entry(1, 10, ordinary),
        entry(2, 10, ordinary, 3),
        entry(3, 11, ordinary),
        entry(4, ownPID, ordinary),
        entry(5, 12, Rect{Point{0.0, 0.0}, Size{199.9, 600.0}}),
        entry(6, 12, Rect{Point{0.0, 0.0}, Size{600.0, 199.0}}),
        entry(7, 13, ordinary),
        entry(8, 10, Rect{Point{0.0, 0.0}, Size{200.0, 200.0}}),
        entry(9, 14, ordinary),
    };
    list[8].bounds.reset();
    const auto table = windowInfoByNumber(list);
    const auto readings = readingsOf({{10, "Fixture Editor"},
                                      {11, "dock"},
                                      {ownPID, "Fixture Editor"},
                                      {12, "Fixture Viewer"},
                                      {14, "Fixture Viewer"}},
                                     {{1, {"1", "3"}}});
    const auto first = offSpaceCandidate(1, table, readings);
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, (OffSpaceCandidate{1, "Fixture Editor", 10, ordinary, {"1", "3"}}));
    EXPECT_TRUE(offSpaceCandidate(8, table, readings));
    for (const std::uint32_t refused : {2u, 3u, 4u, 5u, 6u, 7u, 9u, 99u}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(offSpaceCandidate(refused, table, readings));
    }
}

TEST(OffSpaceWindowInfo, KeepsTheLastEntryOfANumberAndLeavesOutNumbersBeyond32Bits) {
    auto later = entry(5, 20, ordinary);
    later.name = "later";
    const std::vector<platform::WindowListEntry> list{
        entry(5, 10, ordinary), later, entry(-1, 10, ordinary), entry(0x100000000LL, 10, ordinary)};
    const auto table = windowInfoByNumber(list);
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table.at(5).name, "later");
    EXPECT_TRUE(windowInfoByNumber(std::nullopt).empty());
}

ProbeSpaceEntry desktop(std::string id, bool fullScreen = false) {
    return ProbeSpaceEntry{std::move(id), fullScreen ? 4 : 0, fullScreen, std::nullopt,
                           std::nullopt};
}

TEST(OffSpaceSearch, PassesOverWindowsShownOnTheCurrentDesktopAndFullScreenSpaces) {
    const std::vector<ProbeSpaceEntry> entries{desktop("1"), desktop("5", true), desktop("2"),
                                               desktop("3")};
    const std::map<std::string, std::vector<std::uint32_t>> onSpace{
        {"1", {10}}, {"5", {50}}, {"2", {20, 21}}, {"3", {30}}};
    const SpaceWindows windowsOn = [&onSpace](const std::string& id) { return onSpace.at(id); };
    const std::map<std::uint32_t, std::vector<std::string>> spaces{
        {10, {"1"}}, {50, {"5"}}, {20, {"1", "2"}}, {21, {"2"}}, {30, {"3"}}};
    std::vector<std::uint32_t> tested;
    const CandidateTest candidate = [&](std::uint32_t id) -> std::optional<OffSpaceCandidate> {
        tested.push_back(id);
        return OffSpaceCandidate{id, "Fixture Editor", 10, ordinary, spaces.at(id)};
    };
    const auto found = findOffSpaceWindow(entries, "1", windowsOn, candidate);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->candidate.windowID, 21u);
    EXPECT_EQ(found->entryID, "2");
    EXPECT_EQ(tested, (std::vector<std::uint32_t>{20, 21}));
    EXPECT_EQ(offSpaceWindowLine(*found),
              "off-Space window: id=21 owner=Fixture Editor bounds=640x480 spaces=[\"2\"] (Space "
              "entry 2)");
    EXPECT_FALSE(findOffSpaceWindow({desktop("1"), desktop("5", true)}, "1", windowsOn, candidate));
}

TEST(OffSpaceSearch, TheControlFallsBackToTheBarsWindowsOfTheCurrentDesktop) {
    const CandidateTest candidate = [](std::uint32_t id) -> std::optional<OffSpaceCandidate> {
        if (id < 100) {
            return std::nullopt;
        }
        return OffSpaceCandidate{id, "Fixture Files", 10, ordinary, {"1"}};
    };
    const auto direct = findControlWindow({5, 120}, {130}, candidate);
    ASSERT_TRUE(direct);
    EXPECT_EQ(controlWindowLine(*direct),
              "control window: id=120 owner=Fixture Files bounds=640x480 spaces=[\"1\"]");
    const auto fallback = findControlWindow({5, 6}, {7, 130}, candidate);
    ASSERT_TRUE(fallback);
    EXPECT_EQ(controlWindowLine(*fallback),
              "control window (via currentSpaceWindows): id=130 owner=Fixture Files");
    EXPECT_FALSE(findControlWindow({5}, {6}, candidate));
}

TEST(OffSpaceText, ListsTheSpacesAsTheReportPrintsThem) {
    EXPECT_EQ(allSpacesLine({desktop("1"), desktop("7", true), desktop("2")}),
              "all Spaces: 1, 7(fs), 2");
    EXPECT_EQ(allSpacesLine({}), "all Spaces: ");
    EXPECT_EQ(spaceListText({}), "[]");
    EXPECT_EQ(spaceListText({"1", "3"}), "[\"1\", \"3\"]");
}

// A desktop of scripted readings: desktop 1 shown, a control window 100 on it, another window
// 200 on desktop 2, each with the pictures its paths hand out.
class OffSpaceCaptureRun : public vorlane::test_support::ExecutorFixture {
protected:
    // Runs the task to its end on virtual time, from one timer to the next; its failure
    // rethrown.
    void settle(platform::Task<void> task) {
        executor.runUntilIdle();
        for (int steps = 0; !task.isReady() && executor.nextDueTime() && steps < 100000; ++steps) {
            executor.advanceTo(*executor.nextDueTime());
        }
        ASSERT_TRUE(task.isReady());
        task.result();
    }

    RecordedOutput recorded;
    std::optional<std::string> current = std::string("1");
    std::map<std::string, std::vector<std::uint32_t>> onSpace{{"1", {100}}, {"2", {200}}};
    std::vector<platform::WindowListEntry> list{entry(100, 10, ordinary), entry(200, 11, ordinary)};
    std::vector<std::uint32_t> shareable{100};
    std::map<std::uint32_t, CapturedImage> stills{
        {100, platform::SimulatedDesktop::drawnPicture(640, 480)}};
    // Stream frames by window and rate.
    std::map<std::pair<std::uint32_t, int>, CapturedImage> frames{
        {{100, 1}, platform::SimulatedDesktop::drawnPicture(640, 480)},
        {{100, 30}, platform::SimulatedDesktop::drawnPicture(640, 480)}};
    std::vector<std::string> streamsAsked;

    static platform::Task<std::optional<CapturedImage>> still(OffSpaceCaptureRun* test,
                                                              std::uint32_t window) {
        co_await platform::sleepFor(test->executor, 10ms);
        const auto found = test->stills.find(window);
        if (found == test->stills.end()) {
            co_return std::nullopt;
        }
        co_return found->second;
    }

    static platform::Task<std::optional<CapturedImage>>
    frame(OffSpaceCaptureRun* test, std::uint32_t window, platform::WindowStreamSettings settings) {
        test->streamsAsked.push_back(
            std::to_string(window) + "@" + std::to_string(settings.framesPerSecond) + " " +
            std::to_string(settings.width) + "x" + std::to_string(settings.height));
        co_await platform::sleepFor(test->executor, 2s);
        const auto found = test->frames.find({window, settings.framesPerSecond});
        if (found == test->frames.end()) {
            co_return std::nullopt;
        }
        co_return found->second;
    }

    OffSpaceCaptureServices services() {
        OffSpaceCaptureServices services;
        services.currentSpaceID = [this] { return current; };
        services.orderedSpaceEntries = [] {
            return std::vector<ProbeSpaceEntry>{desktop("1"), desktop("2")};
        };
        services.windowList = [this] { return std::optional(list); };
        services.windowsOn = [this](const std::string& id) { return onSpace[id]; };
        services.currentSpaceWindows = [] { return std::vector<std::uint32_t>{}; };
        services.readings = readingsOf({{10, "Fixture Files"}, {11, "Fixture Editor"}},
                                       {{100, {"1"}}, {200, {"2"}}});
        services.shareableWindows = [this] {
            ShareableListing listing;
            for (const auto window : shareable) {
                listing.windows.push_back(
                    ShareableWindow{window, "window " + std::to_string(window), "Fixture Files",
                                    window == 100, ordinary});
            }
            return listing;
        };
        services.still = [this](std::uint32_t window) { return still(this, window); };
        services.firstStreamFrame = [this](std::uint32_t window,
                                           platform::WindowStreamSettings settings) {
            return frame(this, window, settings);
        };
        services.output = recorded.output();
        return services;
    }

    std::vector<std::string> run() {
        settle(offSpaceCapture(services()));
        return recorded.lines();
    }
};

TEST_F(OffSpaceCaptureRun, AnUnreadableCurrentDesktopFailsBeforeAnythingElseIsRead) {
    current.reset();
    const std::vector<std::string> expected{
        "=== OFFSPACE CAPTURE PROBE ===",
        "FAIL: current Space unreadable (accessibility bus or window pictures unavailable?)"};
    EXPECT_EQ(run(), expected);
    EXPECT_EQ(recorded.exits, std::vector<int>{1});
    EXPECT_TRUE(streamsAsked.empty());
}

TEST_F(OffSpaceCaptureRun, ReportsEveryPathOfBothWindowsAndPassesWithARealControl) {
    const std::string picture = "640x480 alpha=1.000 variance=";
    const auto lines = run();
    const std::vector<std::string> head{
        "=== OFFSPACE CAPTURE PROBE ===",
        "current Space: 1",
        "all Spaces: 1, 2",
        "off-Space window: id=200 owner=Fixture Editor bounds=640x480 spaces=[\"2\"] (Space "
        "entry 2)",
        "control window: id=100 owner=Fixture Files bounds=640x480 spaces=[\"1\"]",
        "ScreenCapture shareable window count: 1",
        "",
        "--- CONTROL (current-Space window 100, Fixture Files) ---",
    };
    ASSERT_GE(lines.size(), head.size() + 5);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + head.size()), head);
    EXPECT_TRUE(lines[8].starts_with("CONTROL_CAPTURE[WindowCapture] = REAL (" + picture));
    EXPECT_EQ(lines[9], "CONTROL ScreenCapture listed: yes (title=window 100 app=Fixture Files "
                        "onScreen=true frame=640x480)");
    EXPECT_TRUE(lines[10].starts_with("CONTROL ScreenCapture screenshot: REAL (" + picture));
    EXPECT_TRUE(lines[11].starts_with("CONTROL ScreenCapture stream frame: REAL (" + picture));
    const std::vector<std::string> tail{
        "CONTROL_CAPTURE[ScreenCapture] = LISTED?=yes SCREENSHOT=REAL STREAM=REAL",
        "",
        "--- OFF-SPACE (window 200, Fixture Editor) ---",
        "OFFSPACE_CAPTURE[WindowCapture] = NIL (no image)",
        "OFFSPACE ScreenCapture listed: NO (window 200 absent from shareable content)",
        "OFFSPACE_CAPTURE[ScreenCapture] = LISTED?=no SCREENSHOT=NIL STREAM=NIL",
        "",
        "=== PROBE DONE ===",
    };
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 12, lines.end()), tail);
    EXPECT_EQ(recorded.exits, std::vector<int>{0});
    // A window missing from the listing is never streamed; the listed one at its frame's size.
    const std::vector<std::string> asked{"100@1 640x480", "100@30 640x480"};
    EXPECT_EQ(streamsAsked, asked);
}

TEST_F(OffSpaceCaptureRun, AListedWindowWithoutFramesReadsNilOnBothStreamPaths) {
    shareable = {100, 200};
    const auto lines = run();
    const auto at =
        std::find(lines.begin(), lines.end(), "--- OFF-SPACE (window 200, Fixture Editor) ---");
    ASSERT_NE(at, lines.end());
    const std::vector<std::string> offSpace{
        "OFFSPACE_CAPTURE[WindowCapture] = NIL (no image)",
        "OFFSPACE ScreenCapture listed: yes (title=window 200 app=Fixture Files onScreen=false "
        "frame=640x480)",
        "OFFSPACE ScreenCapture screenshot: NIL (no image)",
        "OFFSPACE ScreenCapture stream frame: NIL (no image)",
        "OFFSPACE_CAPTURE[ScreenCapture] = LISTED?=yes SCREENSHOT=NIL STREAM=NIL",
    };
    EXPECT_EQ(std::vector<std::string>(at + 1, at + 6), offSpace);
    EXPECT_EQ(recorded.exits, std::vector<int>{0});
}

TEST_F(OffSpaceCaptureRun, AControlNotRealOnEveryPathFailsTheRun) {
    frames.erase({100, 30});
    const auto lines = run();
    EXPECT_NE(
        std::find(lines.begin(), lines.end(), "CONTROL ScreenCapture stream frame: NIL (no image)"),
        lines.end());
    EXPECT_EQ(lines.back(), "=== PROBE DONE ===");
    EXPECT_EQ(recorded.exits, std::vector<int>{1});
}

TEST_F(OffSpaceCaptureRun, ABlankControlFailsTheRun) {
    stills[100] = platform::SimulatedDesktop::solidPicture(640, 480, 30, 30, 30, 255);
    const auto lines = run();
    EXPECT_TRUE(lines[8].starts_with(
        "CONTROL_CAPTURE[WindowCapture] = BLANK (640x480 alpha=1.000 variance=0.0 distinct=1)"));
    EXPECT_EQ(recorded.exits, std::vector<int>{1});
}

TEST_F(OffSpaceCaptureRun, WithoutAWindowOnAnotherDesktopNothingWasShown) {
    onSpace["2"] = {};
    const auto lines = run();
    const std::vector<std::string> tail{
        "",
        "NO_OFFSPACE_WINDOW_FOUND",
        "Open a normal window (>=200x200) on ANOTHER desktop Space, then rerun. The control above "
        "still proves the capture + analysis logic.",
        "",
        "=== PROBE DONE ===",
    };
    ASSERT_GE(lines.size(), tail.size());
    EXPECT_EQ(std::vector<std::string>(lines.end() - 5, lines.end()), tail);
    EXPECT_EQ(recorded.exits, std::vector<int>{2});
}

TEST_F(OffSpaceCaptureRun, WithoutAControlTheOtherWindowIsStillCapturedAndNothingPasses) {
    onSpace["1"] = {};
    const auto lines = run();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "CONTROL: no current-Space normal window found (open a normal window)"),
              lines.end());
    EXPECT_NE(
        std::find(lines.begin(), lines.end(), "OFFSPACE_CAPTURE[WindowCapture] = NIL (no image)"),
        lines.end());
    EXPECT_EQ(recorded.exits, std::vector<int>{2});
}

// The program's own services over the simulated desktop: owners named by the workspace, the
// program's own window and unshared windows passed over, the stream path's frames polled.
class OffSpaceCaptureOverADesktop : public vorlane::test_support::ExecutorFixture {
protected:
    std::shared_ptr<platform::SimulatedDesktop> simulated = platform::SimulatedDesktop::create();
    RecordedOutput recorded;

    std::uint32_t addWindow(std::int32_t pid, std::uint32_t number, std::int64_t desktop,
                            std::optional<CapturedImage> picture) {
        platform::SimulatedWindowDescription window;
        window.pid = pid;
        window.number = number;
        window.title = "window " + std::to_string(number);
        window.bounds = Rect{Point{50.0, 50.0}, Size{640.0, 480.0}};
        window.spaces = {desktop};
        const auto added = simulated->addWindow(window);
        simulated->setPicture(added, std::move(picture));
        return added;
    }

    std::vector<std::string> run() {
        ProbeRun probe;
        probe.output = recorded.output();
        probe.executor = &executor;
        probe.desktop = simulated->services();
        auto task = offSpaceCapture(liveOffSpaceCaptureServices(probe));
        for (int step = 0; step < 2000 && !task.isReady(); ++step) {
            simulated->advanceStreams();
            EXPECT_TRUE(simulated->settleStreams(std::chrono::seconds(5)));
            executor.advanceBy(10ms);
        }
        EXPECT_TRUE(task.isReady());
        return recorded.lines();
    }
};

TEST_F(OffSpaceCaptureOverADesktop, PassesOverTheProgramsOwnWindowAndListsOnlySharedOnes) {
    const auto home = simulated->addDesktopSpace();
    const auto other = simulated->addDesktopSpace();
    const auto own = static_cast<std::int32_t>(::getpid());
    for (const auto& [pid, name] : std::vector<std::pair<std::int32_t, std::string>>{
             {own, "Fixture Files"}, {10, "Fixture Files"}, {11, "Fixture Editor"}}) {
        simulated->addApplication(pid, "app.vorlane.fixture." + std::to_string(pid));
        simulated->setLocalizedName(pid, name);
    }
    addWindow(own, 300, home, platform::SimulatedDesktop::drawnPicture(640, 480));
    const auto unshared =
        addWindow(10, 301, home, platform::SimulatedDesktop::drawnPicture(640, 480));
    simulated->setSharingState(unshared, 0);
    addWindow(10, 302, home, platform::SimulatedDesktop::drawnPicture(640, 480));
    addWindow(11, 303, other, std::nullopt);

    const auto lines = run();
    const auto has = [&lines](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(has("current Space: " + std::to_string(home)));
    EXPECT_TRUE(has("--- CONTROL (current-Space window 301, Fixture Files) ---"));
    EXPECT_TRUE(has("CONTROL ScreenCapture listed: NO (window 301 absent from shareable content)"));
    EXPECT_TRUE(has("--- OFF-SPACE (window 303, Fixture Editor) ---"));
    EXPECT_TRUE(has("OFFSPACE_CAPTURE[WindowCapture] = NIL (no image)"));
    EXPECT_TRUE(has("OFFSPACE_CAPTURE[ScreenCapture] = LISTED?=yes SCREENSHOT=NIL STREAM=NIL"));
    // The unshared control fails the stream path, so the run fails.
    EXPECT_EQ(recorded.exits, std::vector<int>{1});
}

TEST_F(OffSpaceCaptureOverADesktop, ARealControlOnEveryPathPasses) {
    const auto home = simulated->addDesktopSpace();
    const auto other = simulated->addDesktopSpace();
    simulated->addApplication(10, "app.vorlane.fixture.files");
    simulated->setLocalizedName(10, "Fixture Files");
    simulated->addApplication(11, "app.vorlane.fixture.editor");
    addWindow(10, 302, home, platform::SimulatedDesktop::drawnPicture(640, 480));
    addWindow(11, 303, other, std::nullopt);

    const auto lines = run();
    const auto has = [&lines](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(has("CONTROL_CAPTURE[ScreenCapture] = LISTED?=yes SCREENSHOT=REAL STREAM=REAL"));
    // Without a localized name the owner is named by its application identifier.
    EXPECT_TRUE(has("--- OFF-SPACE (window 303, app.vorlane.fixture.editor) ---"));
    EXPECT_EQ(lines.back(), "=== PROBE DONE ===");
    EXPECT_EQ(recorded.exits, std::vector<int>{0});
    std::vector<std::string> streams;
    for (const auto& action : simulated->actions()) {
        if (action.verb == "stream") {
            streams.push_back(action.target + " " + action.detail);
        }
    }
    ASSERT_EQ(streams.size(), 4u);
    EXPECT_TRUE(streams[0].ends_with("640x480 at 1 fps"));
    EXPECT_TRUE(streams[1].ends_with("640x480 at 30 fps"));
}

} // namespace
} // namespace vorlane::probes
