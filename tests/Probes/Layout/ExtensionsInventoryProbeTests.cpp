// The extension inventory: its rows line, its verdict rule, and the installed-extensions list as
// the settings window draws it, one table row per extension the actions read.
#include "Probes/Layout/ExtensionsInventoryProbe.h"

#include "Hosting/Extensions/ExtensionsManagerPage.h"
#include "Probes/Seam/BarReadings.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

TEST(ExtensionsInventory, TheRowsLineSortsTheIdentifiers) {
    EXPECT_EQ(inventoryRowsLine({"app.vorlane.b", "app.vorlane.a"}),
              "INVENTORY: rowCount=2 ids=[\"app.vorlane.a\", \"app.vorlane.b\"]");
    EXPECT_EQ(inventoryRowsLine({}), "INVENTORY: rowCount=0 ids=[]");
}

TEST(ExtensionsInventory, OnlyAsManyDrawnRowsAsModelRowsAboveNoneHold) {
    struct Case {
        std::size_t rows;
        int drawn;
        bool holds;
    };
    const Case cases[] = {{3, 3, true},
                          {1, 1, true},
                          {3, 2, false},
                          {3, 4, false},
                          // An empty model fails even though its table draws no row.
                          {0, 0, false},
                          // No table found.
                          {3, -1, false}};
    for (const auto& testCase : cases) {
        EXPECT_EQ(inventoryHolds(testCase.rows, testCase.drawn), testCase.holds)
            << testCase.rows << " " << testCase.drawn;
    }
}

class ExtensionsInventoryListTest : public vorlane::test_support::GuiTestSuite {};

InstalledExtension extension(std::string id) {
    InstalledExtension row;
    row.id = id;
    row.name = id;
    return row;
}

TEST_F(ExtensionsInventoryListTest, TheDeclaredListDrawsOneTableRowPerExtension) {
    const auto page = ExtensionsManagerSettingsPage::page();
    ASSERT_FALSE(page.sections.empty());
    ASSERT_FALSE(page.sections.front().rows.empty());
    const auto* declared = page.sections.front().rows.front().control<SettingsList>();
    ASSERT_NE(declared, nullptr);
    for (const std::size_t count : {std::size_t{1}, std::size_t{4}}) {
        std::vector<InstalledExtension> rows;
        for (std::size_t index = 0; index < count; ++index) {
            rows.push_back(extension("app.vorlane.fixture." + std::to_string(index)));
        }
        const auto drawn = inspection::drawnSettingsList(*declared, {rows, {}}, true);
        ASSERT_TRUE(drawn);
        EXPECT_EQ(drawn->drawnRows, static_cast<int>(count));
        EXPECT_GT(drawn->width, 0);
        EXPECT_GT(drawn->height, 0);
        ASSERT_TRUE(drawn->png);
        EXPECT_GT(drawn->png->size(), 8u);
    }
}

TEST_F(ExtensionsInventoryListTest, AKeyOutsideTheCatalogueDrawsNothing) {
    SettingsList declared;
    declared.key = "noSuchList";
    EXPECT_FALSE(
        inspection::drawnSettingsList(declared, {{extension("app.vorlane.fixture.0")}, {}}, false));
}

} // namespace
} // namespace vorlane::probes
