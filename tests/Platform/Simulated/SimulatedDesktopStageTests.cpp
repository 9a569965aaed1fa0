// Staging the simulated desktop from a scenario file: what a stage reads, what it refuses, and
// the desktop it makes.
#include "Platform/Simulated/SimulatedDesktopStage.h"

#include "Platform/Json/DecodingError.h"
#include "Platform/Simulated/SimulatedDesktop.h"
#include "tests/Support/ExecutorFixture.h"
#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace vorlane::platform {
namespace {

SimulatedDesktopStage readText(std::string_view text) {
    return SimulatedDesktopStage::read(
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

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

TEST(SimulatedDesktopStage, ReadsEveryMember) {
    const auto stage = readText(fullStage);
    EXPECT_EQ(stage.desktops, 2);
    EXPECT_EQ(stage.currentDesktop, 2);
    EXPECT_EQ(stage.frontmost, 42);
    ASSERT_EQ(stage.applications.size(), 2u);
    EXPECT_EQ(stage.applications[0].name, "Fixture Editor");
    EXPECT_TRUE(stage.applications[0].responding);
    EXPECT_FALSE(stage.applications[1].responding);
    EXPECT_EQ(stage.applications[1].name, std::nullopt);
    ASSERT_EQ(stage.applications[0].windows.size(), 2u);
    EXPECT_EQ(stage.applications[0].windows[0],
              (SimulatedStageWindow{"Untitled", Rect{{10, 20}, {300, 200}}, {1}, false}));
    EXPECT_EQ(stage.applications[0].windows[1],
              (SimulatedStageWindow{"Draft", std::nullopt, {2}, true}));
    EXPECT_EQ(readText("{}"), SimulatedDesktopStage{});
}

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
        EXPECT_THROW(readText(text), DecodingError) << text;
    }
}

TEST(SimulatedDesktopStage, AFileIsReadWithinItsBound) {
    test_support::ScratchFolder scratch;
    const auto file = scratch.path() / "stage.json";
    std::ofstream(file) << fullStage;
    EXPECT_EQ(SimulatedDesktopStage::readFile(file), readText(fullStage));
    EXPECT_THROW(SimulatedDesktopStage::readFile(scratch.path() / "missing.json"),
                 std::system_error);
    EXPECT_THROW(SimulatedDesktopStage::readFile(scratch.path()), std::system_error);
    std::ofstream(scratch.path() / "big.json")
        << std::string(SimulatedDesktopStage::maximumFileBytes + 1, ' ');
    EXPECT_THROW(SimulatedDesktopStage::readFile(scratch.path() / "big.json"), std::system_error);
}

class SimulatedDesktopStaging : public test_support::ExecutorFixture {};

TEST_F(SimulatedDesktopStaging, TheDesktopShowsWhatTheStageSays) {
    auto desktop = SimulatedDesktop::create();
    readText(fullStage).applyTo(*desktop);
    const auto spaces = desktop->managedDisplaySpaces();
    ASSERT_TRUE(spaces);
    ASSERT_EQ(spaces->size(), 1u);
    ASSERT_TRUE((*spaces)[0].spaces);
    ASSERT_EQ((*spaces)[0].spaces->size(), 2u);
    const auto second = *(*(*spaces)[0].spaces)[1].managedSpaceID;
    EXPECT_EQ(desktop->currentSpace(), second);
    EXPECT_EQ(desktop->frontmostApplication()->pid, 42);
    EXPECT_EQ(desktop->runningApplication(41)->localizedName, "Fixture Editor");
    EXPECT_EQ(desktop->runningApplication(42)->bundleID, "app.vorlane.fixture.utility");
    // On the second desktop, current: the utility's window; the draft is minimized.
    std::vector<std::string> onScreen;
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
    ASSERT_NE(untitled, all.end());
    EXPECT_EQ(untitled->bounds, (Rect{{10, 20}, {300, 200}}));
    EXPECT_EQ(untitled->ownerPID, 41);
}

} // namespace
} // namespace vorlane::platform
