// The simulated desktop as the shell chooses it: Show in Files reaches the stage's fixture file
// manager on the main thread, as the live desktop's reaches the session bus's.
#include "Vorlane/Shell/ShellWiring.h"

#include "Platform/Simulated/SimulatedDesktop.h"
#include "Platform/UI/Screens.h"
#include "tests/Support/ExecutorFixture.h"
#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace vorlane::shell {
namespace {

class ShellWiringTest : public test_support::ExecutorFixture {
protected:
    void TearDown() override {
        ::unsetenv("VORLANE_DESKTOP");
        ::unsetenv("VORLANE_DESKTOP_STAGE");
        ExecutorFixture::TearDown();
    }

    ChosenDesktop simulatedWith(const std::string& stage) {
        const auto file = scratch.path() / "stage.json";
        std::ofstream(file) << stage;
        ::setenv("VORLANE_DESKTOP", "simulated", 1);
        ::setenv("VORLANE_DESKTOP_STAGE", file.c_str(), 1);
        return chooseDesktop();
    }

    std::vector<std::string> windowTitles(const ChosenDesktop& chosen, std::int64_t owner) {
        std::vector<std::string> titles;
        const auto list = chosen.services.windowServer->windowList(platform::WindowListScope::all);
        for (const auto& entry : list.value_or(std::vector<platform::WindowListEntry>{})) {
            if (entry.ownerPID == owner && entry.name) {
                titles.push_back(*entry.name);
            }
        }
        return titles;
    }

    test_support::ScratchFolder scratch{"shell-wiring"};
};

TEST_F(ShellWiringTest, TheSimulatedRevealOpensTheFixtureFileManagersWindowOnTheMainThread) {
    const auto chosen = simulatedWith(
        R"({"applications": [{"pid": 42, "bundleID": "app.vorlane.fixture.files"}]})");
    ASSERT_TRUE(chosen.revealInFiles);
    EXPECT_TRUE(
        chosen.revealInFiles({"/usr/share/applications/app.vorlane.fixture.editor.desktop"}));
    // Nothing happens on the calling thread: the desktop is the main thread's.
    EXPECT_TRUE(windowTitles(chosen, 42).empty());
    executor.runUntilIdle();
    EXPECT_EQ(windowTitles(chosen, 42), std::vector<std::string>{"applications"});
}

TEST_F(ShellWiringTest, WithoutAFileManagerRunningTheRevealShowsNothing) {
    const auto chosen = simulatedWith(R"({"applications": [{"pid": 42, "bundleID": "x.y"}]})");
    ASSERT_TRUE(chosen.revealInFiles);
    (void)chosen.revealInFiles({"/tmp/notes.txt"});
    executor.runUntilIdle();
    EXPECT_TRUE(windowTitles(chosen, 42).empty());
    const auto simulated = std::static_pointer_cast<platform::SimulatedDesktop>(chosen.owner);
    ASSERT_FALSE(simulated->actions().empty());
    EXPECT_EQ(simulated->actions().back().verb, "reveal");
    EXPECT_FALSE(simulated->actions().back().accepted);
}

TEST_F(ShellWiringTest, TheSimulatedDesktopEndsItsOwnApplicationsAndTheLiveOneGivesNoWay) {
    const auto chosen = simulatedWith(R"({"applications": [{"pid": 42, "bundleID": "x.y"}]})");
    ASSERT_TRUE(chosen.endProcess);
    const auto simulated = std::static_pointer_cast<platform::SimulatedDesktop>(chosen.owner);
    ASSERT_TRUE(simulated->runningApplication(42));
    EXPECT_FALSE(chosen.endProcess(43));
    EXPECT_TRUE(chosen.endProcess(42));
    EXPECT_FALSE(simulated->runningApplication(42));
    EXPECT_FALSE(chosen.endProcess(42));
    // The live desktop's identifiers are this machine's processes: the output's own way ends them.
    EXPECT_FALSE(ChosenDesktop{}.endProcess);
}

// The screens count y up from the primary's bottom edge, the desktop down from its top: a panel
// along the top of the primary must stay above every window the desktop places.
TEST_F(ShellWiringTest, TheSimulatedDesktopKeepsItsWindowsInsideTheProgramsScreens) {
    const auto chosen = simulatedWith(R"({"applications": [{"pid": 42, "bundleID": "x.y",
        "windows": [{"title": "w", "frame": [100, 100, 800, 600]}]}]})");
    const auto simulated = std::static_pointer_cast<platform::SimulatedDesktop>(chosen.owner);
    const auto screens = std::make_shared<platform::SimulatedScreens>(std::vector<platform::Screen>{
        {platform::Rect{{0, 0}, {1440, 900}}, platform::Rect{{0, 0}, {1440, 875}}, 1.0, "a"}});
    auto following = chosen.followScreens(screens);
    ASSERT_TRUE(following);
    const auto windows = simulated->windowList(platform::WindowListScope::all);
    ASSERT_TRUE(windows && windows->size() == 1u);
    const auto element =
        simulated->windowElement(static_cast<std::uint32_t>(*windows->front().number));
    const auto frame = [&] {
        return platform::Rect{
            std::get<platform::Point>(*simulated->attribute(element, "AXPosition")),
            std::get<platform::Size>(*simulated->attribute(element, "AXSize"))};
    };

    ASSERT_TRUE(simulated->setAttribute(element, "AXSize", platform::Size{5440, 4900}));
    EXPECT_EQ(frame(), (platform::Rect{{0, 25}, {1440, 875}}));

    // A change of the screens reaches the desktop while the token lives, and only then.
    screens->setScreens(
        {{platform::Rect{{0, 0}, {1024, 768}}, platform::Rect{{0, 40}, {1024, 728}}, 1.0, "b"}});
    ASSERT_TRUE(simulated->setAttribute(element, "AXSize", platform::Size{5440, 4900}));
    EXPECT_EQ(frame(), (platform::Rect{{0, 0}, {1024, 728}}));
    following->dispose();
    screens->setScreens(
        {{platform::Rect{{0, 0}, {640, 480}}, platform::Rect{{0, 0}, {640, 480}}, 1.0, "c"}});
    ASSERT_TRUE(simulated->setAttribute(element, "AXSize", platform::Size{5440, 4900}));
    EXPECT_EQ(frame(), (platform::Rect{{0, 0}, {1024, 728}}));
}

} // namespace
} // namespace vorlane::shell
