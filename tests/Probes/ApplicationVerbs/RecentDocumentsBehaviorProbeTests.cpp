// How the recent documents probe reads the menus the input router built: the block's rows, the
// top-level titles with separators, the first missing row and whether it is disabled, and the
// storage check of the configuration text.
#include "Probes/ApplicationVerbs/RecentDocumentsBehaviorProbe.h"

#include "Probes/Kit/SharedProbeRoutines.h"
#include "Probes/Seam/BarReadings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

using platform::Menu;
using platform::MenuItem;
using List = std::vector<std::string>;

std::shared_ptr<Menu> block(const std::vector<std::pair<std::string, bool>>& rows,
                            bool autoenables = false) {
    auto submenu = std::make_shared<Menu>("Recent Documents");
    submenu->setAutoenablesItems(autoenables);
    for (const auto& [title, enabled] : rows) {
        auto item = MenuItem::row(title, [] {});
        item.enabled = enabled;
        submenu->addItem(std::move(item));
    }
    return submenu;
}

Menu menuWith(std::shared_ptr<Menu> submenu, const std::string& title = "Recent Documents") {
    Menu menu;
    menu.addItem(MenuItem::row("Vorlane Baseline"));
    menu.addItem(MenuItem::separator());
    menu.addItem(MenuItem::withSubmenu(title, std::move(submenu)));
    return menu;
}

// The menu as the inspection reads it off a bar.
std::vector<inspection::MenuRowReading> read(const Menu& menu) {
    return inspection::menuReading(menu);
}

TEST(RecentDocumentsBehavior, RowsComeFromTheBlocksSubmenuOnly) {
    const auto menu = menuWith(block({{"a.txt", true}, {"gone.txt (missing)", false}}));
    EXPECT_EQ(recentDocumentsRowTitles(read(menu)), (List{"a.txt", "gone.txt (missing)"}));
    EXPECT_EQ(menuRowTitles(menu), (List{"Vorlane Baseline", "", "Recent Documents"}));

    // An empty block is still a block.
    EXPECT_EQ(recentDocumentsRowTitles(read(menuWith(block({})))), List{});
    EXPECT_EQ(recentDocumentsRowTitles(read(menuWith(block({{"a.txt", true}}), "Recent Files"))),
              std::nullopt);
    Menu rowOnly;
    rowOnly.addItem(MenuItem::row("Recent Documents", [] {}));
    EXPECT_EQ(recentDocumentsRowTitles(read(rowOnly)), std::nullopt);
}

TEST(RecentDocumentsBehavior, TheMissingRowIsTheFirstMarkedOne) {
    EXPECT_EQ(firstMissingRow({"a.txt", "b (missing).txt", "c.txt (missing)", "d.txt (missing)"}),
              std::optional<std::string>("c.txt (missing)"));
    EXPECT_EQ(firstMissingRow({"a.txt"}), std::nullopt);
    EXPECT_EQ(firstMissingRow({}), std::nullopt);
}

TEST(RecentDocumentsBehavior, ADisabledRowIsJudgedAsTheMenuEnablesIt) {
    struct Case {
        const char* name;
        std::shared_ptr<Menu> submenu;
        std::string title;
        bool disabled;
    };
    const std::vector<Case> cases = {
        {"disabled", block({{"gone.txt (missing)", false}}), "gone.txt (missing)", true},
        {"enabled", block({{"gone.txt (missing)", true}}), "gone.txt (missing)", false},
        // A menu that enables its rows itself enables a row with an action, whatever its flag.
        {"auto-enabled", block({{"gone.txt (missing)", false}}, true), "gone.txt (missing)", false},
        {"no such row", block({{"a.txt", false}}), "gone.txt (missing)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(recentDocumentsRowIsDisabled(read(menuWith(c.submenu)), c.title), c.disabled);
    }
    Menu noBlock;
    noBlock.addItem(MenuItem::row("Vorlane Baseline"));
    EXPECT_FALSE(recentDocumentsRowIsDisabled(read(noBlock), "Vorlane Baseline"));
}

TEST(RecentDocumentsBehavior, TheConfigurationMayNameNeitherARowNorTheApplication) {
    const std::string id = "app.vorlane.fixture.editor.desktop";
    EXPECT_TRUE(configurationNamesNoDocument(R"({"showRecentDocuments":true})", {"a.txt"}, id));
    EXPECT_FALSE(configurationNamesNoDocument(R"({"last":"a.txt"})", {"b.txt", "a.txt"}, id));
    EXPECT_FALSE(
        configurationNamesNoDocument(R"({"pin":"app.vorlane.fixture.editor.desktop"})", {}, id));
    EXPECT_TRUE(configurationNamesNoDocument("{}", {""}, id));
}

} // namespace
} // namespace vorlane::probes
