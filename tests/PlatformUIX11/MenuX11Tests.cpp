// A real QMenu on a real X server: a click through the XTEST extension chooses a row, and the
// menu's windows, its submenu's too, say they are pop-up menus to the programs that list windows.
#include "Platform/UI/Menus.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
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

// The first type a window declares, as the X server holds it, or "" when it declares none.
std::string firstWindowType(WId window) {
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(
        xcb_connect(nullptr, nullptr), &xcb_disconnect);
    if (xcb_connection_has_error(connection.get())) {
        return "no X server";
    }
    const char* name = "_NET_WM_WINDOW_TYPE";
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> property(
        xcb_intern_atom_reply(
            connection.get(),
            xcb_intern_atom(connection.get(), 0, std::uint16_t(std::strlen(name)), name), nullptr),
        &std::free);
    if (!property) {
        return "no atom";
    }
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> types(
        xcb_get_property_reply(connection.get(),
                               xcb_get_property(connection.get(), 0, xcb_window_t(window),
                                                property->atom, XCB_ATOM_ATOM, 0, 16),
                               nullptr),
        &std::free);
    if (!types || types->format != 32 || xcb_get_property_value_length(types.get()) < 4) {
        return "";
    }
    const auto first = *static_cast<const xcb_atom_t*>(xcb_get_property_value(types.get()));
    const std::unique_ptr<xcb_get_atom_name_reply_t, decltype(&std::free)> atomName(
        xcb_get_atom_name_reply(connection.get(), xcb_get_atom_name(connection.get(), first),
                                nullptr),
        &std::free);
    if (!atomName) {
        return "unnamed atom";
    }
    return std::string(xcb_get_atom_name_name(atomName.get()),
                       std::size_t(xcb_get_atom_name_name_length(atomName.get())));
}

TEST(MenuX11Test, TheMenuAndItsSubmenuOnScreenSayTheyArePopUpMenus) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    Menu options;
    options.addItem(MenuItem::row("Inner", [] {}));
    Menu menu;
    menu.addItem(MenuItem::row("Outer", [] {}));
    menu.addItem(MenuItem::withSubmenu("Options", std::make_shared<Menu>(options)));

    // The type of each menu window once it is on screen, the outer one first. The presenter runs
    // no row, since the menus are closed.
    std::vector<QMenu*> seen;
    std::vector<std::string> types;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!shown || !shown->windowHandle() || !shown->windowHandle()->isExposed() ||
            std::find(seen.begin(), seen.end(), shown) != seen.end()) {
            return;
        }
        seen.push_back(shown);
        types.push_back(firstWindowType(shown->winId()));
        if (seen.size() == 1) {
            // Down to the submenu's row, the second, and into it, as a user of the keyboard
            // would.
            EXPECT_EQ(std::system("xdotool key Down Down Right"), 0);
        } else {
            for (QMenu* open : seen) {
                open->close();
            }
        }
    });
    poll.start(20);
    // A time limit, should the submenu never open.
    QTimer::singleShot(10000, [] {
        while (auto* shown = QApplication::activePopupWidget()) {
            shown->close();
        }
    });
    EXPECT_FALSE(QtMenuPresenter().popUp(menu, {100, 600}));
    EXPECT_EQ(types, (std::vector<std::string>{"_NET_WM_WINDOW_TYPE_POPUP_MENU",
                                               "_NET_WM_WINDOW_TYPE_POPUP_MENU"}));
}

} // namespace
} // namespace vorlane::platform
