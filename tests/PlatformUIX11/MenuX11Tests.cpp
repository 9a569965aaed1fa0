// A real QMenu on a real X server: a click through the XTEST extension chooses a row.
#include "Platform/UI/Menus.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace vorlane::platform {
namespace {

TEST(MenuX11Test, AClickOnARealMenuRowRunsThatRowsAction) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    std::vector<std::string> ran;
    Menu menu;
    menu.addItem(MenuItem::row("First", [&] { ran.push_back("first"); }));
    menu.addItem(MenuItem::separator());
    menu.addItem(MenuItem::row("Second", [&] { ran.push_back("second"); }));
    menu.addItem(MenuItem::row("Third", [&] { ran.push_back("third"); }));

    bool clicked = false;
    // Waits for the menu to be on screen, then clicks its second row as a user would.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (clicked || !shown || !shown->windowHandle() || !shown->windowHandle()->isExposed()) {
            return;
        }
        for (QAction* action : shown->actions()) {
            if (action->text() == "Second") {
                const QPoint at = shown->mapToGlobal(shown->actionGeometry(action).center());
                const std::string command = "xdotool mousemove " + std::to_string(at.x()) + " " +
                                            std::to_string(at.y()) + " click 1";
                clicked = true;
                EXPECT_EQ(std::system(command.c_str()), 0);
            }
        }
    });
    poll.start(20);
    // A time limit, should the click never land.
    QTimer::singleShot(10000, [] {
        if (auto* shown = QApplication::activePopupWidget()) {
            shown->close();
        }
    });
    // 100 points in from the left, 200 down from the top of an 800-point screen.
    const bool chosen = QtMenuPresenter().popUp(menu, {100, 600});
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(chosen);
    EXPECT_EQ(ran, (std::vector<std::string>{"second"}));
}

} // namespace
} // namespace vorlane::platform
