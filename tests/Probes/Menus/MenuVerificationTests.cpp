// The menu verification pass: its lines and verdict from what it measured (each check failing
// alone fails the pass), the text forms of its values, and its fixture items' menus as the
// bar builds them on a bar that is never started.
#include "Probes/Menus/MenuVerification.h"

#include "Hosting/SharedConfiguration/ShippedKeyDefaults.h"
#include "Probes/Kit/InertProbeBar.h"
#include "Probes/Menus/MenuVerificationServices.h"
#include "Probes/Seam/BarReadings.h"
#include "Sources/Trash/TrashSource.h"
#include "tests/Probes/Kit/ProbeKitTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

using platform::Rect;

MenuVerificationResults passing() {
    MenuVerificationResults results;
    results.pipelineTitles = {"Start Page", "main.cpp"};
    results.sidebarOpened = true;
    results.roundTrip.configMatches = true;
    results.roundTrip.lockfileMatches = true;
    results.roundTrip.warnings = 2;
    results.itemMenuTitles = {"Activate", "Minimize", "Close"};
    results.barMenuTitles = {"Settings"};
    results.openSettingsDeclaration = DeclaredCommand{
        "app.vorlane.bar.settings", "Open Settings", std::string(ShippedKeyDefaults::openSettings)};
    results.trashSeamHolds = true;
    results.trashMenuTitles = {"Open", "Empty Trash"};
    results.trashMenuAutoenables = false;
    results.emptyTrashEnabled = false;
    results.liveTrashEmpty = true;
    results.tileMenuTitles = {"Activate"};
    results.settingsDispatched = true;
    results.quitReached = true;
    return results;
}

TEST(MenuVerificationLinesTest, APassingRunPrintsItsLinesInOrderAndVerifyOk) {
    const auto lines = menuVerificationLines(passing());
    const std::vector<std::string> expected{
        "pipeline resolved titles: [\"Start Page\", \"main.cpp\"]",
        "settings sidebar opened: true",
        "preset round-trip: config matches: true, lockfile matches: true, warnings: 2",
        "item menu titles: [\"Activate\", \"Minimize\", \"Close\"]",
        "bar menu titles: [\"Settings\"]",
        "open settings declares a Shortcuts row (label + default combo): true, declaration: "
        "DeclaredCommand(id: \"app.vorlane.bar.settings\", label: \"Open Settings\", "
        "defaultCombo: \"option+shift+command+return\")",
        "trash enablement seam (empty disables, full enables): true",
        "trash menu titles: [\"Open\", \"Empty Trash\"], autoenables off: true, empty-trash "
        "enabled: Optional(false) vs live trash empty: true",
        "tile menu titles (structural keys filtered): [\"Activate\"]",
        "settings dispatched: true",
        "general quit control reaches SettingsHostActions.quit: true",
        "VERIFY OK",
    };
    EXPECT_EQ(lines, expected);
    EXPECT_TRUE(menuVerificationPassed(passing()));
}

TEST(MenuVerificationLinesTest, EachCheckFailingAloneFailsThePass) {
    struct Case {
        const char* name;
        std::function<void(MenuVerificationResults&)> spoil;
        std::size_t line;
        std::string text;
    };
    const Case cases[] = {
        {"A: titles out of order",
         [](auto& r) {
             r.pipelineTitles = {"main.cpp", "Start Page"};
         },
         0, "pipeline resolved titles: [\"main.cpp\", \"Start Page\"]"},
        {"A: nothing resolved", [](auto& r) { r.pipelineTitles = {}; }, 0,
         "pipeline resolved titles: []"},
        {"I", [](auto& r) { r.sidebarOpened = false; }, 1, "settings sidebar opened: false"},
        {"K: export", [](auto& r) { r.roundTrip.exportError = "not finite"; }, 2,
         "preset round-trip export failed: not finite"},
        {"K: import", [](auto& r) { r.roundTrip.importError = "unknown extension"; }, 2,
         "preset round-trip import refused: unknown extension"},
        {"K: lockfile", [](auto& r) { r.roundTrip.lockfileMatches = false; }, 2,
         "preset round-trip: config matches: true, lockfile matches: false, warnings: 2"},
        {"B", [](auto& r) { r.itemMenuTitles.pop_back(); }, 3,
         "item menu titles: [\"Activate\", \"Minimize\"]"},
        {"C", [](auto& r) { r.barMenuTitles.push_back("Quit"); }, 4,
         "bar menu titles: [\"Settings\", \"Quit\"]"},
        {"H: absent", [](auto& r) { r.openSettingsDeclaration.reset(); }, 5,
         "open settings declares a Shortcuts row (label + default combo): false, declaration: "
         "nil"},
        {"H: another combination",
         [](auto& r) { r.openSettingsDeclaration->defaultCombo = "command+comma"; }, 5,
         "open settings declares a Shortcuts row (label + default combo): false, declaration: "
         "DeclaredCommand(id: \"app.vorlane.bar.settings\", label: \"Open Settings\", "
         "defaultCombo: \"command+comma\")"},
        {"H: another label", [](auto& r) { r.openSettingsDeclaration->label = "Settings"; }, 5,
         "open settings declares a Shortcuts row (label + default combo): false, declaration: "
         "DeclaredCommand(id: \"app.vorlane.bar.settings\", label: \"Settings\", "
         "defaultCombo: \"option+shift+command+return\")"},
        {"D", [](auto& r) { r.trashSeamHolds = false; }, 6,
         "trash enablement seam (empty disables, full enables): false"},
        {"E: enabled over an empty trash", [](auto& r) { r.emptyTrashEnabled = true; }, 7,
         "trash menu titles: [\"Open\", \"Empty Trash\"], autoenables off: true, empty-trash "
         "enabled: Optional(true) vs live trash empty: true"},
        {"E: disabled over a full trash", [](auto& r) { r.liveTrashEmpty = false; }, 7,
         "trash menu titles: [\"Open\", \"Empty Trash\"], autoenables off: true, empty-trash "
         "enabled: Optional(false) vs live trash empty: false"},
        {"E: no Empty Trash row",
         [](auto& r) {
             r.trashMenuTitles = {"Open"};
             r.emptyTrashEnabled.reset();
         },
         7,
         "trash menu titles: [\"Open\"], autoenables off: true, empty-trash enabled: nil vs live "
         "trash empty: true"},
        {"E: the menu enables its rows itself", [](auto& r) { r.trashMenuAutoenables = true; }, 7,
         "trash menu titles: [\"Open\", \"Empty Trash\"], autoenables off: false, empty-trash "
         "enabled: Optional(false) vs live trash empty: true"},
        {"F", [](auto& r) { r.tileMenuTitles.push_back("expandable"); }, 8,
         "tile menu titles (structural keys filtered): [\"Activate\", \"expandable\"]"},
        {"G", [](auto& r) { r.settingsDispatched = false; }, 9, "settings dispatched: false"},
        {"J", [](auto& r) { r.quitReached = false; }, 10,
         "general quit control reaches SettingsHostActions.quit: false"},
    };
    for (const auto& c : cases) {
        auto results = passing();
        c.spoil(results);
        EXPECT_FALSE(menuVerificationPassed(results)) << c.name;
        const auto lines = menuVerificationLines(results);
        ASSERT_EQ(lines.size(), 12u) << c.name;
        EXPECT_EQ(lines[c.line], c.text) << c.name;
        EXPECT_EQ(lines.back(), "VERIFY FAIL") << c.name;
    }
}

TEST(MenuVerificationLinesTest, AFullTrashWithEmptyTrashEnabledPasses) {
    auto results = passing();
    results.liveTrashEmpty = false;
    results.emptyTrashEnabled = true;
    EXPECT_TRUE(menuVerificationPassed(results));
    EXPECT_EQ(menuVerificationLines(results)[7],
              "trash menu titles: [\"Open\", \"Empty Trash\"], autoenables off: true, empty-trash "
              "enabled: Optional(true) vs live trash empty: false");
}

TEST(MenuVerificationLinesTest, TheTextForms) {
    EXPECT_EQ(verificationList({}), "[]");
    EXPECT_EQ(verificationList({"Open"}), "[\"Open\"]");
    EXPECT_EQ(optionalBoolText(std::nullopt), "nil");
    EXPECT_EQ(optionalBoolText(true), "Optional(true)");
    EXPECT_EQ(optionalBoolText(false), "Optional(false)");
    EXPECT_EQ(declarationText(std::nullopt), "nil");
}

TEST(MenuVerificationRequestTest, TheVariableCountsByPresence) {
    struct Case {
        std::map<std::string, std::string> environment;
        bool requested;
    };
    const Case cases[] = {
        {{{"VORLANE_VERIFY", ""}}, true},
        {{{"VORLANE_VERIFY", "0"}}, true},
        {{{"VORLANE_VERIFY_OTHER", "1"}}, false},
        {{}, false},
    };
    for (const auto& c : cases) {
        ProbeLaunch launch;
        launch.environment = c.environment;
        EXPECT_EQ(menuVerificationRequested(launch), c.requested);
    }
}

TEST(MenuVerificationFixtureTest, TheFixtureWindowsAndItems) {
    const auto windows = menuVerificationWindows();
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[0].identity.token, "window:app.vorlane.fixture.browser:101");
    EXPECT_EQ(windows[0].title, "Start Page");
    EXPECT_EQ(windows[1].identity.token, "window:app.vorlane.fixture.editor:202");
    EXPECT_EQ(windows[1].title, "main.cpp");
    EXPECT_EQ(menuVerificationWindowItem().identity, windows[0].identity);
    EXPECT_EQ(menuVerificationWindowItem().traits, TextSet{"app:app.vorlane.fixture.browser"});
    EXPECT_EQ(menuVerificationTrashItem().section, "widgets");
    EXPECT_EQ(menuVerificationSpaceTile().identity.token, "space:space.1");
}

TEST(MenuVerificationFixtureTest, TheEmptyTrashRowIsEnabledExactlyOverAFullTrash) {
    const std::string verb(TrashSource::emptyVerb);
    for (const bool empty : {true, false}) {
        const auto enabled = [empty](const std::string& key, bool isCommand) {
            return inspection::itemMenuRowEnabledOver(
                key, isCommand, std::make_shared<StubWindowService>(std::vector<WindowInfo>{}),
                std::make_shared<FixedTrashService>(empty));
        };
        EXPECT_EQ(enabled(verb, false), !empty);
        // Every other row, and a command row under that key, stays enabled.
        EXPECT_TRUE(enabled("activate", false));
        EXPECT_TRUE(enabled(verb, true));
    }
}

class MenuVerificationBarTest : public test_support::ProbeKitSuite {};

TEST_F(MenuVerificationBarTest, TheBarBuildsTheExpectedMenusForTheFixtureItems) {
    auto bar = initForInertProbeServices(
        base(), ScreenMetrics{Rect{{0, 0}, {1440, 900}}, Rect{{0, 0}, {1440, 875}}},
        std::make_shared<InertProbeWindowService>(), std::make_shared<InertProbeSpaceService>(),
        std::make_shared<InertProbeAppService>(), [] {}, [] {});
    ASSERT_NE(bar, nullptr);
    const auto rows = [](const std::vector<inspection::MenuRowReading>& menu) {
        std::vector<std::string> titles;
        for (const auto& row : menu) {
            if (row.kind == platform::MenuItem::Kind::row) {
                titles.push_back(row.title);
            }
        }
        return titles;
    };
    EXPECT_EQ(rows(inspection::itemMenu(*bar, menuVerificationWindowItem())),
              (std::vector<std::string>{"Activate", "Minimize", "Close"}));
    EXPECT_EQ(rows(inspection::itemMenu(*bar, menuVerificationSpaceTile())),
              std::vector<std::string>{"Activate"});
    EXPECT_EQ(rows(inspection::barMenu(*bar)), std::vector<std::string>{"Settings"});
    const auto trash = inspection::itemMenu(*bar, menuVerificationTrashItem());
    EXPECT_EQ(rows(trash), (std::vector<std::string>{"Open", "Empty Trash"}));
    EXPECT_EQ(inspection::itemMenuAutoenables(*bar, menuVerificationTrashItem()), false);
    const auto empty = std::ranges::find_if(
        trash, [](const inspection::MenuRowReading& row) { return row.title == "Empty Trash"; });
    ASSERT_NE(empty, trash.end());
    // The suite's trash holds nothing.
    EXPECT_FALSE(empty->enabled);
    bar->stop();
}

} // namespace
} // namespace vorlane::probes
