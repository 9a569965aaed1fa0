// What Escape answers on an alert standing beside the program: the button that puts its matter
// off ("Cancel", "Not Now", "Hide"), as that button would; nothing where there is none.
#include "Platform/UI/Alerts.h"

#include <QApplication>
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

TEST(AlertClosing, EscapeAnswersTheButtonThatPutsTheMatterOff) {
    struct Case {
        std::vector<AlertButton> buttons;
        // None: Escape leaves the alert standing.
        std::optional<std::size_t> answer;
    };
    const std::vector<Case> cases{
        {{{"Install"}, {"Not Now"}}, 1},
        {{{"Hide"}, {"Cancel Download"}}, 0},
        {{{"Force Quit", true}, {"Cancel"}, {"Wait"}}, 1},
        {{{"Remove", true}, {"Keep"}}, std::nullopt},
    };
    for (const auto& c : cases) {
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

} // namespace
} // namespace vorlane::platform
