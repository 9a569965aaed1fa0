// The launcher-only row probe's own logic: its criterion names, the walk of an item menu at every
// depth, and the judgement of one application's titles.
#include "Probes/Layout/DockOnlyRowSurfaceProbe.h"

#include "Platform/UI/Menus.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vorlane::probes::DockOnlyRowSurface {
namespace {

TEST(DockOnlyRowSurface, CriterionNamesFollowTheDisplayNames) {
    struct Case {
        const char* displayName;
        const char* criterion;
    };
    const Case cases[] = {
        {"Fixture Player", "fixture-player-dock-only-row-absent"},
        {"Fixture Studio", "fixture-studio-dock-only-row-absent"},
        {"Studio", "studio-dock-only-row-absent"},
        // Every blank becomes its own hyphen.
        {"My  Big App", "my--big-app-dock-only-row-absent"},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(criterionName(testCase.displayName), testCase.criterion);
    }
    ASSERT_EQ(fixtures().size(), 2u);
    EXPECT_EQ(criterionName(fixtures()[0].displayName), "fixture-player-dock-only-row-absent");
    EXPECT_EQ(criterionName(fixtures()[1].displayName), "fixture-studio-dock-only-row-absent");
}

// Baseline, a separator, then "Open Recent" holding "Files" (which holds "Recently Played") and
// "Clear", then "Quit".
platform::Menu nestedMenu(const std::string& deepest) {
    auto files = std::make_shared<platform::Menu>("Files");
    files->addItem(platform::MenuItem::row(deepest));
    auto recent = std::make_shared<platform::Menu>("Open Recent");
    recent->addItem(platform::MenuItem::withSubmenu("Files", files));
    recent->addItem(platform::MenuItem::row("Clear"));
    platform::Menu menu;
    menu.addItem(platform::MenuItem::row("Baseline"));
    menu.addItem(platform::MenuItem::separator());
    menu.addItem(platform::MenuItem::withSubmenu("Open Recent", recent));
    menu.addItem(platform::MenuItem::row("Quit"));
    return menu;
}

TEST(DockOnlyRowSurface, TitlesAreWalkedDepthFirstWithSeparatorsEmpty) {
    const std::vector<std::string> expected{"Baseline",        "",      "Open Recent", "Files",
                                            "Recently Played", "Clear", "Quit"};
    EXPECT_EQ(menuTitlesAtEveryDepth(inspection::menuReading(nestedMenu("Recently Played"))),
              expected);
    EXPECT_TRUE(menuTitlesAtEveryDepth(inspection::menuReading(platform::Menu())).empty());
}

TEST(DockOnlyRowSurface, OnlyAWholeTitleAtAnyDepthFailsAndNoTitleMeasuresNothing) {
    struct Case {
        const char* name;
        std::vector<std::string> titles;
        RowReading reading;
    };
    const Case cases[] = {
        {"no title", {}, RowReading::unmeasured},
        {"other rows", {"Play", "", "Next"}, RowReading::held},
        {"top level", {"Play", "Recently Played"}, RowReading::failed},
        {"third level",
         menuTitlesAtEveryDepth(inspection::menuReading(nestedMenu("Recently Played"))),
         RowReading::failed},
        {"longer title",
         menuTitlesAtEveryDepth(inspection::menuReading(nestedMenu("Recently Played Tracks"))),
         RowReading::held},
        {"shorter title", {"Recently"}, RowReading::held},
        {"case differs", {"recently played"}, RowReading::held},
        // A menu of separators still read the menu bar.
        {"separators only", {"", ""}, RowReading::held},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(judge(testCase.titles, "Recently Played"), testCase.reading) << testCase.name;
    }
}

} // namespace
} // namespace vorlane::probes::DockOnlyRowSurface
