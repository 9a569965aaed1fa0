#include "Vorlane/SettingsWindow/SettingsSearchOnScreen.h"

#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/SettingsWindow/SettingsSidebarController.h"
#include "Vorlane/SettingsWindow/SettingsWindowFront.h"
#include "Vorlane/SettingsWindow/SidebarViewController.h"

#include <QListWidget>
#include <QPoint>
#include <QRect>
#include <QWidget>

namespace vorlane::SettingsSearchOnScreen {

namespace {

QListWidget& onScreenResults(const SettingsSidebarController& controller) {
    return static_cast<QListWidget&>(controller.sidebar().resultsList());
}

platform::Rect rectOf(const QRect& rect) {
    return {{double(rect.x()), double(rect.y())}, {double(rect.width()), double(rect.height())}};
}

} // namespace

void present(SettingsSidebarController& controller) {
    platform::assertMainThread("SettingsSearchOnScreen::present");
    controller.present();
    SettingsWindowFront::bringToFront(controller);
}

WindowPlace place(const SettingsSidebarController& controller) {
    platform::assertMainThread("SettingsSearchOnScreen::place");
    const QWidget& window = controller.window();
    WindowPlace placed;
    placed.number = window.internalWinId() != 0 ? std::uint64_t(window.internalWinId()) : 0;
    placed.frame = rectOf(QRect(window.mapToGlobal(QPoint(0, 0)), window.size()));
    placed.shown = window.isVisible();
    placed.holdsKeyboard = SettingsWindowFront::holdsKeyboard(controller);
    return placed;
}

bool scrollResultIntoView(const SettingsSidebarController& controller, std::size_t row) {
    platform::assertMainThread("SettingsSearchOnScreen::scrollResultIntoView");
    auto& list = onScreenResults(controller);
    auto* item = list.item(static_cast<int>(row));
    if (!item) {
        return false;
    }
    list.scrollToItem(item);
    return true;
}

std::optional<ResultRowPlace> resultRow(const SettingsSidebarController& controller,
                                        std::size_t row) {
    platform::assertMainThread("SettingsSearchOnScreen::resultRow");
    auto& list = onScreenResults(controller);
    auto* item = list.item(static_cast<int>(row));
    if (!item) {
        return std::nullopt;
    }
    const QRect rect = list.visualItemRect(item);
    if (rect.isEmpty() || !list.viewport()->rect().contains(rect.center())) {
        return std::nullopt;
    }
    QWidget& window = controller.window();
    const QPoint middle = list.viewport()->mapTo(&window, rect.center());
    const QPoint global = window.mapToGlobal(middle);
    ResultRowPlace placed;
    placed.rowInList = rectOf(rect);
    placed.listInWindow = rectOf(QRect(list.mapTo(&window, QPoint(0, 0)), list.size()));
    placed.middleInWindow = {double(middle.x()), double(middle.y())};
    placed.middleOnScreen = {double(global.x()), double(global.y())};
    const QWidget* hit = window.childAt(middle);
    placed.widgetAtMiddle = hit ? hit->metaObject()->className() : "nil";
    placed.currentRow = list.currentRow();
    return placed;
}

void close(SettingsSidebarController& controller) {
    platform::assertMainThread("SettingsSearchOnScreen::close");
    controller.window().close();
}

} // namespace vorlane::SettingsSearchOnScreen
