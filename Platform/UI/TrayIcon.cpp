// The status item over QSystemTrayIcon.
#include "Vorlane/Shell/QtStatusItem.h"

#include "Platform/Logging/DebugLog.h"

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>

namespace vorlane::shell {
namespace {

// A plain mark: a rounded bar with three items, legible on light and dark trays.
QIcon statusIcon() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(40, 40, 40), 2));
    painter.setBrush(QColor(230, 230, 230));
    painter.drawRoundedRect(QRectF(2, 18, 28, 11), 4, 4);
    painter.setBrush(QColor(40, 40, 40));
    for (int index = 0; index < 3; ++index) {
        painter.drawEllipse(QRectF(7 + index * 7, 21, 4, 4));
    }
    return QIcon(pixmap);
}

void fill(QMenu& target, const platform::Menu& model) {
    for (const auto& item : model.items()) {
        switch (item.kind) {
        case platform::MenuItem::Kind::separator:
            target.addSeparator();
            break;
        case platform::MenuItem::Kind::sectionTitle:
            target.addSection(QString::fromStdString(item.title));
            break;
        case platform::MenuItem::Kind::row: {
            auto* action = target.addAction(QString::fromStdString(item.title));
            action->setEnabled(model.isEnabled(item));
            if (item.action) {
                auto work = item.action;
                // Queued: the quit row removes the item and its menu, which must not happen
                // inside the menu's own signal.
                QObject::connect(action, &QAction::triggered, action, [work] {
                    QMetaObject::invokeMethod(
                        QCoreApplication::instance(), [work] { work(); }, Qt::QueuedConnection);
                });
            }
            break;
        }
        }
    }
}

} // namespace

struct QtStatusItem::State {
    std::unique_ptr<QSystemTrayIcon> icon;
    std::unique_ptr<QMenu> menu;
    std::function<void(platform::Menu&)> buildMenu;
};

QtStatusItem::QtStatusItem() : state_(std::make_unique<State>()) {}

QtStatusItem::~QtStatusItem() {
    remove();
}

bool QtStatusItem::trayAvailable() {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void QtStatusItem::install(std::function<void(platform::Menu&)> buildMenu) {
    remove();
    state_->buildMenu = std::move(buildMenu);
    state_->menu = std::make_unique<QMenu>();
    state_->icon = std::make_unique<QSystemTrayIcon>(statusIcon());
    state_->icon->setToolTip("Vorlane");
    auto* state = state_.get();
    QObject::connect(state_->menu.get(), &QMenu::aboutToShow, state_->menu.get(), [state] {
        state->menu->clear();
        platform::Menu model;
        if (state->buildMenu) {
            state->buildMenu(model);
        }
        fill(*state->menu, model);
    });
    state_->icon->setContextMenu(state_->menu.get());
    state_->icon->show();
    if (!trayAvailable()) {
        platform::debugLog("no system tray on this desktop; the status item is not shown");
    }
}

void QtStatusItem::setToolTip(const std::string& toolTip) {
    if (state_->icon) {
        state_->icon->setToolTip(QString::fromStdString(toolTip));
    }
}

void QtStatusItem::remove() {
    if (state_->icon) {
        state_->icon->hide();
    }
    state_->icon.reset();
    state_->menu.reset();
    state_->buildMenu = nullptr;
}

bool QtStatusItem::isInstalled() const {
    return state_->icon != nullptr;
}

} // namespace vorlane::shell
