// An alert standing beside the program on a real X server, closed with its title bar's close
// button as the window manager sends it (WM_DELETE_WINDOW, asked for through wmctrl): a message
// that only tells closes and answers its one button; a question that puts its matter off answers
// that button; one without such a button stays.
#include "Platform/UI/Alerts.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>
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

// Turns the event loop until `done` holds or `milliseconds` pass; whether it held.
template <class Done> bool turnUntil(Done done, int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > milliseconds) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

TEST(AlertCloseX11Test, TheTitleBarsCloseButtonAnswersAsThePuttingOffButton) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const struct {
        const char* title;
        std::vector<AlertButton> buttons;
        std::optional<std::size_t> answer;
    } cases[] = {
        {"This copy of Vorlane does not update itself", {{"OK"}}, 0},
        {"Vorlane 1.4.0 is ready", {{"Relaunch"}, {"Later"}}, 1},
        {"Remove the group", {{"Remove", true}, {"Keep"}}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        Alert alert;
        alert.messageText = c.title;
        alert.buttons = c.buttons;
        std::optional<std::size_t> answered;
        QtAlertPresenter presenter;
        const auto shown =
            presenter.show(alert, [&](AlertResponse response) { answered = response.button; });
        ASSERT_TRUE(turnUntil(
            [] {
                auto* dialog = standingAlert();
                return dialog && dialog->windowHandle() && dialog->windowHandle()->isExposed();
            },
            10000))
            << "the alert never stood on screen";
        // The window manager closes the window it titles so, as its close button does.
        const std::string close = std::string("wmctrl -c '") + c.title + "'";
        ASSERT_EQ(std::system(close.c_str()), 0);
        if (c.answer) {
            EXPECT_TRUE(turnUntil([&] { return answered.has_value(); }, 10000))
                << "the close answered nothing";
            EXPECT_EQ(answered, c.answer);
            EXPECT_FALSE(shown->isOpen());
        } else {
            // Given a while to answer, it does not.
            turnUntil([&] { return answered.has_value(); }, 1500);
            EXPECT_FALSE(answered.has_value());
            EXPECT_TRUE(shown->isOpen());
        }
        shown->close();
        QCoreApplication::processEvents();
    }
}

} // namespace
} // namespace vorlane::platform
