// An alert standing beside the program is titled by its message, and as wide as that title needs:
// a window manager cuts a title wider than the window's title bar in the middle.
#include "Platform/UI/Alerts.h"

#include <QApplication>
#include <QDialog>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <string>

namespace vorlane::platform {
namespace {

QDialog* alertStandingAlone() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == "alert" && widget->isVisible()) {
            return qobject_cast<QDialog*>(widget);
        }
    }
    return nullptr;
}

TEST(AlertTitleWidth, AStandingAlertIsWideEnoughForItsWholeTitle) {
    const std::string title =
        "The update could not be installed: its archive does not match its signature";
    Alert alert;
    alert.messageText = title;
    alert.informativeText = "Try again later.";
    alert.buttons = {{"OK"}};
    QtAlertPresenter presenter;
    const auto shown = presenter.show(alert, {});
    QApplication::processEvents();
    QDialog* dialog = alertStandingAlone();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle().toStdString(), title);
    QFont bold = QApplication::font();
    bold.setBold(true);
    const int titleWidth = QFontMetrics(bold).horizontalAdvance(QString::fromStdString(title));
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const int most = screen->availableGeometry().width() * 2 / 3;
    ASSERT_LT(titleWidth + 100, most) << "the screen is too narrow for this title to fit";
    // The title, with room for the icon and the buttons beside it.
    EXPECT_GE(dialog->width(), titleWidth + 100) << "the title bar cuts the title";
    shown->close();
    QApplication::processEvents();
}

} // namespace
} // namespace vorlane::platform
