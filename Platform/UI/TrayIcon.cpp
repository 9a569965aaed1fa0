// The tray icon over QSystemTrayIcon.
#include "Platform/UI/TrayIcon.h"

#include "Platform/Logging/DebugLog.h"
#include "Platform/UI/MenuRowText.h"
#include "Platform/UI/QtMenuWindows.h"

#include <QAction>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>

namespace vorlane::platform {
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

void fill(QMenu& target, const Menu& model) {
    for (const auto& item : model.items()) {
        switch (item.kind) {
        case MenuItem::Kind::separator:
            target.addSeparator();
            break;
        case MenuItem::Kind::sectionTitle:
            target.addSection(QString::fromStdString(item.title));
            break;
        case MenuItem::Kind::row: {
            const QString title = QString::fromStdString(item.title);
            const bool enabled = model.isEnabled(item);
            if (!enabled && !item.action) {
                // A notice reads at a readable width: one row per line of it.
                const QFontMetrics metrics(target.font());
                for (const auto& line :
                     wrappedMenuRowLines(item.title, [&metrics](const std::string& text) {
                         return metrics.horizontalAdvance(QString::fromStdString(text));
                     })) {
                    target.addAction(QString::fromStdString(line))->setEnabled(false);
                }
                break;
            }
            auto* action = target.addAction(title);
            action->setEnabled(enabled);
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

struct TrayIcon::State {
    std::unique_ptr<QSystemTrayIcon> icon;
    std::unique_ptr<QMenu> menu;
    std::function<void(Menu&)> buildMenu;
};

TrayIcon::TrayIcon() : state_(std::make_unique<State>()) {}

TrayIcon::~TrayIcon() {
    remove();
}

bool TrayIcon::trayAvailable() {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayIcon::install(std::function<void(Menu&)> buildMenu) {
    remove();
    state_->buildMenu = std::move(buildMenu);
    state_->menu = std::make_unique<QMenu>();
    declarePopUpMenuWindow(*state_->menu);
    state_->icon = std::make_unique<QSystemTrayIcon>(statusIcon());
    state_->icon->setToolTip(QCoreApplication::applicationName());
    auto* state = state_.get();
    QObject::connect(state_->menu.get(), &QMenu::aboutToShow, state_->menu.get(), [state] {
        state->menu->clear();
        Menu model;
        if (state->buildMenu) {
            state->buildMenu(model);
        }
        fill(*state->menu, model);
    });
    state_->icon->setContextMenu(state_->menu.get());
    state_->icon->show();
    if (!trayAvailable()) {
        debugLog("no system tray on this desktop; the status item is not shown");
    }
}

void TrayIcon::setToolTip(const std::string& toolTip) {
    if (state_->icon) {
        state_->icon->setToolTip(QString::fromStdString(toolTip));
    }
}

void TrayIcon::remove() {
    if (state_->icon) {
        state_->icon->hide();
    }
    state_->icon.reset();
    state_->menu.reset();
    state_->buildMenu = nullptr;
}

bool TrayIcon::isInstalled() const {
    return state_->icon != nullptr;
}

} // namespace vorlane::platform
