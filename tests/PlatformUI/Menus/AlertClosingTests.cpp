// What Escape and the window's close button answer on an alert standing beside the program: the
// button that puts its matter off ("Cancel", "Not Now", "Later", "Hide"), or the one button of a
// message that only acknowledges it, as that button would; nothing where there is none.
#include "Platform/UI/Alerts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vorlane::platform {
namespace {

QDialog* standingAlert() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == "alert" && widget->isVisible()) {
            return qobject_cast<QDialog*>(widget);
        }
    }
    return nullptr;
}

struct ClosingCase {
    std::vector<AlertButton> buttons;
    // None: the alert stays standing.
    std::optional<std::size_t> answer;
};

const std::vector<ClosingCase>& closingCases() {
    static const std::vector<ClosingCase> cases{
        {{{"Install"}, {"Not Now"}}, 1},
        {{{"Hide"}, {"Cancel Download"}}, 0},
        {{{"Force Quit", true}, {"Cancel"}, {"Wait"}}, 1},
        {{{"Remove", true}, {"Keep"}}, std::nullopt},
        {{{"Relaunch"}, {"Later"}}, 1},
        // A message that only tells (a copy that does not update itself, an error).
        {{{"OK"}}, 0},
        {{{"Quit"}}, std::nullopt},
    };
    return cases;
}

TEST(AlertClosing, EscapeAnswersTheButtonThatPutsTheMatterOff) {
    for (const auto& c : closingCases()) {
        Alert alert;
        alert.messageText = "Vorlane 1.4.0 is available";
        alert.buttons = c.buttons;
        std::optional<std::size_t> answered;
        QtAlertPresenter presenter;
        const auto shown = presenter.show(
            alert, [&answered](AlertResponse response) { answered = response.button; });
        QDialog* dialog = standingAlert();
        ASSERT_NE(dialog, nullptr) << alert.buttons.front().title;
        // The key as the toolkit hands it to the focused dialog.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(dialog, &escape);
        QApplication::processEvents();
        EXPECT_EQ(answered, c.answer) << alert.buttons.front().title;
        EXPECT_EQ(shown->isOpen(), !c.answer.has_value()) << alert.buttons.front().title;
        shown->close();
        QApplication::processEvents();
    }
}

// The window manager's close (WM_DELETE_WINDOW, which the toolkit hands the dialog as a close
// event) answers as Escape does.
TEST(AlertClosing, TheWindowsCloseButtonAnswersAsEscapeDoes) {
    for (const auto& c : closingCases()) {
        Alert alert;
        alert.messageText = "This copy of Vorlane does not update itself";
        alert.buttons = c.buttons;
        std::optional<std::size_t> answered;
        QtAlertPresenter presenter;
        const auto shown = presenter.show(
            alert, [&answered](AlertResponse response) { answered = response.button; });
        QDialog* dialog = standingAlert();
        ASSERT_NE(dialog, nullptr) << alert.buttons.front().title;
        QCloseEvent close;
        QApplication::sendEvent(dialog, &close);
        QApplication::processEvents();
        EXPECT_EQ(answered, c.answer) << alert.buttons.front().title;
        EXPECT_EQ(shown->isOpen(), !c.answer.has_value()) << alert.buttons.front().title;
        shown->close();
        QApplication::processEvents();
    }
}

} // namespace
} // namespace vorlane::platform
