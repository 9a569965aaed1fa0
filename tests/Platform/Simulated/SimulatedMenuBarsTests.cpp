// The staged menu bars read as another application's menu bars: the tree a reader walks, the
// applications that expose none, and the stage member that turns them on.
#include "Platform/Simulated/SimulatedMenuBars.h"

#include "Platform/Simulated/SimulatedDesktopStage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace vorlane::platform {
namespace {

constexpr Duration timeout = std::chrono::milliseconds(500);

SimulatedDesktopStage readMenuBarStage(std::string_view text) {
    return SimulatedDesktopStage::read(
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

constexpr std::string_view stage = R"({
  "menuBarsReadable": true,
  "applications": [
    {"pid": 41, "bundleID": "app.vorlane.fixture.player.desktop",
     "menus": [{"title": "File", "items": [{"title": "Open"}, {"title": ""},
                                           {"title": "Quit", "enabled": false}]},
               {"title": "Playback", "items": [{"title": "Play"}]}]},
    {"pid": 42, "bundleID": "app.vorlane.fixture.studio.desktop", "accessibility": "unreadable",
     "menus": [{"title": "File", "items": [{"title": "Open"}]}]},
    {"pid": 43, "bundleID": "app.vorlane.fixture.editor.desktop"}
  ]
})";

// Each line: the element's depth, role, title and enablement, depth first.
void walk(MenuBarAccess& bars, MenuBarAccess::Element element, int depth,
          std::vector<std::string>& lines) {
    const auto children = bars.children(element, timeout);
    ASSERT_TRUE(children.has_value());
    for (const auto child : *children) {
        lines.push_back(std::to_string(depth) + " " + bars.role(child, timeout).value_or("?") +
                        " '" + bars.title(child, timeout).value_or("?") + "'" +
                        (bars.enabled(child, timeout).value_or(true) ? "" : " disabled"));
        walk(bars, child, depth + 1, lines);
    }
}

TEST(SimulatedMenuBars, ReadsTheStagedMenusAsBarItemsMenusAndItems) {
    const auto staged = readMenuBarStage(stage);
    EXPECT_TRUE(staged.menuBarsReadable);
    const auto bars = SimulatedMenuBars::staged(staged);
    const auto bar = bars->menuBar(41, timeout);
    ASSERT_TRUE(bar.has_value());
    EXPECT_EQ(bars->role(*bar, timeout), "AXMenuBar");
    std::vector<std::string> lines;
    walk(*bars, *bar, 0, lines);
    const std::vector<std::string> expected{
        "0 AXMenuBarItem 'File'",       "1 AXMenu 'File'",
        "2 AXMenuItem 'Open'",          "2 AXMenuItem ''",
        "2 AXMenuItem 'Quit' disabled", "0 AXMenuBarItem 'Playback'",
        "1 AXMenu 'Playback'",          "2 AXMenuItem 'Play'"};
    EXPECT_EQ(lines, expected);
}

TEST(SimulatedMenuBars, UnreadableOrMenulessApplicationsAndUnknownHandlesExposeNothing) {
    const auto bars = SimulatedMenuBars::staged(readMenuBarStage(stage));
    EXPECT_FALSE(bars->menuBar(42, timeout).has_value());
    EXPECT_FALSE(bars->menuBar(43, timeout).has_value());
    EXPECT_FALSE(bars->menuBar(44, timeout).has_value());
    for (const std::uint64_t handle : {std::uint64_t{0}, std::uint64_t{999}}) {
        const MenuBarAccess::Element element{handle};
        EXPECT_FALSE(bars->children(element, timeout).has_value()) << handle;
        EXPECT_FALSE(bars->title(element, timeout).has_value()) << handle;
        EXPECT_FALSE(bars->role(element, timeout).has_value()) << handle;
    }
}

TEST(SimulatedMenuBars, AStageReadsNoMenuBarsUnlessItAsks) {
    EXPECT_FALSE(readMenuBarStage(R"({"applications": []})").menuBarsReadable);
    EXPECT_FALSE(readMenuBarStage(R"({"menuBarsReadable": false})").menuBarsReadable);
}

} // namespace
} // namespace vorlane::platform
