/*
 * Checks the places reported for a settings window and its search results against the geometry Qt
 * itself gives. The fixture presents a real window, searches for a word that forty rows share and
 * lets pending events run, so every test starts from a laid-out list longer than its view. The
 * tests then ask for the window's frame or a row's middle and map the point back through the
 * widgets to see what lies there. Coordinates count only while the window is open and the row is
 * scrolled into view.
 */
#include "Vorlane/SettingsWindow/SettingsSearchOnScreen.h"

#include "Vorlane/SettingsWindow/SettingsSidebarController.h"
#include "Vorlane/SettingsWindow/SidebarViewController.h"
#include "tests/Hosting/Settings/SettingsRowBuilders.h"
#include "tests/Vorlane/SettingsWindow/SettingsWindowTestSupport.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using namespace settings_test;

// A window whose search for "Option" finds more rows than its result list shows at once.
class SettingsSearchOnScreenTest : public test_support::GuiTestSuite {
protected:
    // The search matches "Option 0" to "Option 39" and not the host's "Launch", so the list holds
    // exactly 40 results. The base set-up runs first, before a widget is made.
    void SetUp() override {
        GuiTestSuite::SetUp();
        std::vector<SettingsRow> many;
        for (int index = 0; index < 40; ++index) {
            many.push_back(
                toggle("Option " + std::to_string(index), "option" + std::to_string(index)));
        }
        (void)registry->declare(DeclaredSettingsPane{
            SettingsPage{"long", "Long", {SettingsSection{"Many", many}}, {}}, "com.example.long"});
        const auto hostPages = test_support::generalHostPageOnly([] {
            return std::vector<OwnedSettingsSection>{
                {"app.vorlane.host", SettingsSection{"Startup", {toggle("Launch", "launch")}}}};
        });
        model = std::make_shared<const SettingsHostModel>(registry, std::vector<std::string>{},
                                                          std::vector<std::string>{}, hostPages,
                                                          SettingsHostModel::SettingValue{});
        controller = SettingsSidebarController::make(
            model, SettingsPageAccess{settings.reader(), settings.writer()});
        SettingsSearchOnScreen::present(*controller);
        controller->sidebar().updateSearch("Option");
        // Showing and laying out a window leave events in the queue. They are handled here so that
        // the tests read settled positions.
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        // Closing needs the controller, so it comes before the reset, and the base class tears
        // down only after the window is gone.
        SettingsSearchOnScreen::close(*controller);
        controller.reset();
        GuiTestSuite::TearDown();
    }

    // The sidebar hands out its list under a more general type. The cast is unchecked, so it holds
    // only as long as that widget really is a QListWidget.
    QListWidget& results() const {
        return static_cast<QListWidget&>(controller->sidebar().resultsList());
    }

    std::shared_ptr<DeclaredSettingsPaneRegistry> registry =
        std::make_shared<DeclaredSettingsPaneRegistry>();
    std::shared_ptr<const SettingsHostModel> model;
    test_support::MemorySettings settings;
    std::shared_ptr<SettingsSidebarController> controller;
};

TEST_F(SettingsSearchOnScreenTest, APresentedWindowIsShownWithANumberAndItsFrameOnTheScreen) {
    const auto placed = SettingsSearchOnScreen::place(*controller);
    EXPECT_TRUE(placed.shown);
    EXPECT_NE(placed.number, 0u);
    const QWidget& window = controller->window();
    EXPECT_EQ(placed.frame.size.width, window.width());
    EXPECT_EQ(placed.frame.size.height, window.height());
    // Mapping the window's own (0, 0) gives the corner of its contents, without title bar or
    // borders. Width and height above leave those out too, so size and origin describe the same
    // rectangle.
    EXPECT_EQ(placed.frame.origin.x, window.mapToGlobal(QPoint(0, 0)).x());
    EXPECT_EQ(placed.frame.origin.y, window.mapToGlobal(QPoint(0, 0)).y());
}

TEST_F(SettingsSearchOnScreenTest, AShownRowsMiddleLiesOnThatRowOfTheListInTheWindowAndOnScreen) {
    ASSERT_EQ(results().count(), 40);
    const auto row = SettingsSearchOnScreen::resultRow(*controller, 2);
    ASSERT_TRUE(row);
    QWidget& window = controller->window();
    const QPoint middle(int(row->middleInWindow.x), int(row->middleInWindow.y));
    // The point names row 2 of the list, wherever the list stands in the window.
    const QPoint inList = results().viewport()->mapFrom(&window, middle);
    EXPECT_EQ(results().itemAt(inList), results().item(2));
    const QWidget* hit = window.childAt(middle);
    ASSERT_NE(hit, nullptr);
    // childAt returns the deepest widget at the point, which may be a widget set inside the row
    // and not the viewport itself.
    EXPECT_TRUE(hit == results().viewport() || results().viewport()->isAncestorOf(hit));
    EXPECT_EQ(row->widgetAtMiddle, hit->metaObject()->className());
    const QPoint global = window.mapToGlobal(middle);
    EXPECT_EQ(row->middleOnScreen.x, global.x());
    EXPECT_EQ(row->middleOnScreen.y, global.y());
    EXPECT_EQ(row->currentRow, results().currentRow());
}

TEST_F(SettingsSearchOnScreenTest, ARowBelowTheListsViewHasAPlaceOnlyOnceScrolledIntoView) {
    // Row 38 exists but lies below the visible part, so the answer is empty rather than a point
    // outside the list, where a click would land on something else.
    EXPECT_FALSE(SettingsSearchOnScreen::resultRow(*controller, 38));
    ASSERT_TRUE(SettingsSearchOnScreen::scrollResultIntoView(*controller, 38));
    const auto row = SettingsSearchOnScreen::resultRow(*controller, 38);
    ASSERT_TRUE(row);
    const QPoint middle(int(row->middleInWindow.x), int(row->middleInWindow.y));
    EXPECT_EQ(results().itemAt(results().viewport()->mapFrom(&controller->window(), middle)),
              results().item(38));
}

TEST_F(SettingsSearchOnScreenTest, PastTheResultsThereIsNoRowToScrollToOrPlace) {
    // Forty results have the indices 0 to 39, so 40 is the first past the end. Both calls report
    // that by their result and need no check of the count beforehand.
    EXPECT_FALSE(SettingsSearchOnScreen::scrollResultIntoView(*controller, 40));
    EXPECT_FALSE(SettingsSearchOnScreen::resultRow(*controller, 40));
}

} // namespace
} // namespace vorlane
