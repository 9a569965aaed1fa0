#include "Platform/Scheduling/QtExecutor.h"
#include "Platform/UI/Alerts.h"
#include "Platform/UI/Menus.h"
#include "tests/Support/ExecutorFixture.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlane::platform {
namespace {

// The shape of an item's context menu: a section, rows with and without actions, a submenu, a
// checked row with a key equivalent.
Menu sampleMenu(std::vector<std::string>& ran, bool& validateAnswer) {
    Menu menu("item");
    menu.addItem(MenuItem::sectionTitle("Windows"));
    menu.addItem(MenuItem::row("Editor — notes.txt", [&] { ran.push_back("window"); }));
    menu.addItem(MenuItem::separator());
    auto options = std::make_shared<Menu>("Options");
    auto& keep = options->addItem(MenuItem::row("Keep in Bar", [&] { ran.push_back("keep"); }));
    keep.state = MenuItemState::on;
    options->addItem(MenuItem::row("Open at Login"));
    menu.addItem(MenuItem::withSubmenu("Options", options));
    auto& show = menu.addItem(MenuItem::row("Show in Files", [&] { ran.push_back("show"); }));
    show.validate = [&] { return validateAnswer; };
    auto& quit = menu.addItem(MenuItem::row("Quit", [&] { ran.push_back("quit"); }));
    quit.keyEquivalent = "q";
    return menu;
}

class MenuTest : public test_support::ExecutorFixture {};

TEST_F(MenuTest, AutoEnablingFollowsActionsSubmenusAndValidatorsAndTheFlagOtherwise) {
    std::vector<std::string> ran;
    bool validate = true;
    Menu menu = sampleMenu(ran, validate);
    const auto& items = menu.items();
    std::vector<bool> enabled;
    for (const auto& item : items) {
        enabled.push_back(menu.isEnabled(item));
    }
    EXPECT_EQ(enabled, (std::vector<bool>{false, true, false, true, true, true}));
    validate = false;
    EXPECT_FALSE(menu.isEnabled(items[4]));
    const auto& options = *items[3].submenu;
    EXPECT_FALSE(options.isEnabled(options.items()[1])) << "a row without an action is disabled";

    menu.setAutoenablesItems(false);
    menu.items()[1].enabled = false;
    menu.items()[4].action = nullptr;
    EXPECT_FALSE(menu.isEnabled(menu.items()[1]));
    EXPECT_TRUE(menu.isEnabled(menu.items()[4])) << "the flag holds, action or not";
    EXPECT_FALSE(menu.isEnabled(menu.items()[2]));
}

TEST_F(MenuTest, AScriptedMenuIsInspectedAndARowChosenByTitleRunsItsAction) {
    std::vector<std::string> ran;
    bool validate = false;
    const Menu menu = sampleMenu(ran, validate);
    ScriptedMenuPresenter presenter;
    presenter.chooseNext({"Options", "Keep in Bar"});
    presenter.chooseNext({"Show in Files"}); // disabled by its validator
    presenter.chooseNext({"Options"});       // a submenu is no row to choose
    presenter.chooseNext({"Nowhere"});
    presenter.chooseNext({});
    presenter.chooseNext({"Quit"});

    std::vector<bool> chosen;
    for (int i = 0; i < 6; ++i) {
        chosen.push_back(presenter.popUp(menu, {10, 20}));
    }
    EXPECT_EQ(chosen, (std::vector<bool>{true, false, false, false, false, true}));
    EXPECT_EQ(ran, (std::vector<std::string>{"keep", "quit"}));
    ASSERT_EQ(presenter.shown().size(), 6u);
    EXPECT_EQ(presenter.shown()[0].menu.titles(),
              (std::vector<std::string>{"Windows", "Editor — notes.txt", "-", "Options",
                                        "Show in Files", "Quit"}));
    EXPECT_EQ(presenter.shown()[0].atScreen, (Point{10, 20}));
    EXPECT_EQ(presenter.shown()[0].menu.items()[3].submenu->items()[0].state, MenuItemState::on);
}

TEST_F(MenuTest, WorkQueuedWhileAMenuOrAnAlertIsOpenStillRuns) {
    std::vector<std::string> ran;
    bool validate = true;
    const Menu menu = sampleMenu(ran, validate);
    ScriptedMenuPresenter menus;
    menus.setWhileOpen([&] { executor.runUntilIdle(); });
    int ticks = 0;
    executor.post([&] { ++ticks; });
    menus.popUp(menu, {});
    EXPECT_EQ(ticks, 1);

    ScriptedAlertPresenter alerts;
    alerts.setWhileOpen([&] { executor.runUntilIdle(); });
    executor.post([&] { ++ticks; });
    alerts.runModal(Alert{});
    EXPECT_EQ(ticks, 2);
}

TEST_F(MenuTest, AScriptedAlertAnswersTheQueuedButtonAndTextAndKeepsWhatItShowed) {
    ScriptedAlertPresenter presenter;
    Alert alert;
    alert.style = AlertStyle::critical;
    alert.messageText = "Remove the group?";
    alert.informativeText = "Its items stay on the bar.";
    alert.buttons = {{"Remove", true}, {"Cancel", false}};
    presenter.answerNext(1);
    EXPECT_EQ(presenter.runModal(alert).button, 1u);
    // Nothing queued: the default button.
    EXPECT_EQ(presenter.runModal(alert).button, 0u);
    presenter.answerNext(2);
    EXPECT_THROW(presenter.runModal(alert), std::out_of_range);

    Alert named = alert;
    named.textField = "Untitled";
    presenter.answerNext(0, "Tools");
    EXPECT_EQ(presenter.runModal(named), (AlertResponse{0, "Tools"}));
    EXPECT_EQ(presenter.runModal(named), (AlertResponse{0, "Untitled"}));
    ASSERT_EQ(presenter.shown().size(), 5u);
    EXPECT_TRUE(presenter.shown()[0].buttons[0].destructive);
}

// The live presenters, offscreen: a timer acts as the user once the nested loop runs.
TEST(LiveMenuTest, AQMenuShowsTheModelAndRunsTheChosenRowAfterItCloses) {
    std::vector<std::string> ran;
    bool validate = false;
    const Menu menu = sampleMenu(ran, validate);
    QStringList titles;
    bool showEnabled = true;
    QString quitShortcut;
    bool keepChecked = false;
    QTimer::singleShot(0, [&] {
        auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(shown, nullptr);
        QAction* quit = nullptr;
        for (QAction* action : shown->actions()) {
            titles << (action->isSeparator() && action->text().isEmpty() ? "-" : action->text());
            if (action->text() == "Show in Files") {
                showEnabled = action->isEnabled();
            }
            if (action->text() == "Quit") {
                quit = action;
                quitShortcut = action->shortcut().toString();
            }
            if (action->menu()) {
                keepChecked = action->menu()->actions().at(0)->isChecked();
            }
        }
        ASSERT_NE(quit, nullptr);
        EXPECT_TRUE(ran.empty()) << "the action waits for the menu to close";
        quit->trigger();
        shown->close();
    });
    EXPECT_TRUE(QtMenuPresenter().popUp(menu, {100, 100}));
    EXPECT_EQ(ran, (std::vector<std::string>{"quit"}));
    EXPECT_EQ(titles, (QStringList{"Windows", "Editor — notes.txt", "-", "Options", "Show in Files",
                                   "Quit"}));
    EXPECT_FALSE(showEnabled);
    EXPECT_TRUE(keepChecked);
    EXPECT_EQ(quitShortcut, "Meta+Q");
}

TEST(LiveMenuTest, WorkQueuedOnTheProgramsExecutorRunsWhileTheMenuIsOpen) {
    QtExecutor executor;
    setMainExecutor(&executor);
    std::vector<std::string> ran;
    bool validate = true;
    const Menu menu = sampleMenu(ran, validate);
    bool ranWhileOpen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* shown = QApplication::activePopupWidget(); shown && ranWhileOpen) {
            shown->close();
        }
    });
    executor.post([&] { ranWhileOpen = QApplication::activePopupWidget() != nullptr; });
    poll.start(5);
    // Should the work never run, the menu still closes.
    QTimer::singleShot(5000, [] {
        if (auto* shown = QApplication::activePopupWidget()) {
            shown->close();
        }
    });
    EXPECT_FALSE(QtMenuPresenter().popUp(menu, {100, 100}));
    EXPECT_TRUE(ranWhileOpen);
    setMainExecutor(nullptr);
}

TEST(LiveAlertTest, ADialogShowsButtonsInTheCallersOrderAndAnswersTheOneClicked) {
    Alert alert;
    alert.messageText = "Quit the application?";
    alert.buttons = {{"Force Quit", true}, {"Cancel", false}, {"Wait", false}};
    alert.textField = "typed";
    QStringList order;
    bool destructiveMarked = false;
    QTimer::singleShot(0, [&] {
        QDialog* dialog = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == "alert" && widget->isVisible()) {
                dialog = qobject_cast<QDialog*>(widget);
            }
        }
        ASSERT_NE(dialog, nullptr);
        for (int i = 0; i < 3; ++i) {
            auto* b = dialog->findChild<QPushButton*>(QStringLiteral("alert-button-%1").arg(i));
            ASSERT_NE(b, nullptr);
            order << b->text();
        }
        destructiveMarked =
            dialog->findChild<QPushButton*>("alert-button-0")->property("destructive").toBool();
        dialog->findChild<QPushButton*>("alert-button-2")->click();
    });
    const auto response = QtAlertPresenter().runModal(alert);
    EXPECT_EQ(response, (AlertResponse{2, "typed"}));
    EXPECT_EQ(order, (QStringList{"Force Quit", "Cancel", "Wait"}));
    EXPECT_TRUE(destructiveMarked);

    // Escape answers Cancel.
    QTimer::singleShot(0, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == "alert" && widget->isVisible()) {
                qobject_cast<QDialog*>(widget)->reject();
            }
        }
    });
    EXPECT_EQ(QtAlertPresenter().runModal(alert).button, 1u);
}

} // namespace
} // namespace vorlane::platform
