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

#include <memory>
#include <vector>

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

// One action of the menu as the model lays it out: a notice takes one per line of it.
struct Entry {
    enum class Kind { row, separator, section };
    Kind kind = Kind::row;
    QString text;
    bool enabled = true;
    std::function<void()> work;
};

std::vector<Entry> entriesOf(const QMenu& target, const Menu& model) {
    std::vector<Entry> entries;
    for (const auto& item : model.items()) {
        switch (item.kind) {
        case MenuItem::Kind::separator:
            entries.push_back({Entry::Kind::separator, {}, false, {}});
            break;
        case MenuItem::Kind::sectionTitle:
            entries.push_back(
                {Entry::Kind::section, QString::fromStdString(item.title), false, {}});
            break;
        case MenuItem::Kind::row: {
            const bool enabled = model.isEnabled(item);
            if (!enabled && !item.action) {
                // A notice reads at a readable width: one row per line of it.
                const QFontMetrics metrics(target.font());
                for (const auto& line :
                     wrappedMenuRowLines(item.title, [&metrics](const std::string& text) {
                         return metrics.horizontalAdvance(QString::fromStdString(text));
                     })) {
                    entries.push_back({Entry::Kind::row, QString::fromStdString(line), false, {}});
                }
                break;
            }
            entries.push_back(
                {Entry::Kind::row, QString::fromStdString(item.title), enabled, item.action});
            break;
        }
        }
    }
    return entries;
}

} // namespace

struct TrayIcon::State {
    std::unique_ptr<QSystemTrayIcon> icon;
    std::unique_ptr<QMenu> menu;
    std::function<void(Menu&)> buildMenu;
    // What each of the menu's actions is and runs, in their order.
    std::vector<Entry::Kind> kinds;
    std::vector<std::shared_ptr<std::function<void()>>> works;

    void fill(std::vector<Entry> entries) {
        menu->clear();
        kinds.clear();
        works.clear();
        for (auto& entry : entries) {
            kinds.push_back(entry.kind);
            auto work = std::make_shared<std::function<void()>>(std::move(entry.work));
            works.push_back(work);
            if (entry.kind == Entry::Kind::separator) {
                menu->addSeparator();
                continue;
            }
            if (entry.kind == Entry::Kind::section) {
                menu->addSection(entry.text);
                continue;
            }
            auto* action = menu->addAction(entry.text);
            action->setEnabled(entry.enabled);
            // Queued: the quit row removes the item and its menu, which must not happen inside
            // the menu's own signal. The row runs what it holds when chosen, which a refresh
            // may have changed.
            QObject::connect(action, &QAction::triggered, action, [work] {
                if (!*work) {
                    return;
                }
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(), [run = *work] { run(); }, Qt::QueuedConnection);
            });
        }
    }

    std::vector<Entry> build() const {
        Menu model;
        if (buildMenu) {
            buildMenu(model);
        }
        return entriesOf(*menu, model);
    }

    // The same actions of the same kinds and states take the new titles and work in place.
    bool update(std::vector<Entry>& entries) {
        const auto actions = menu->actions();
        if (static_cast<std::size_t>(actions.size()) != entries.size()) {
            return false;
        }
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const auto* action = actions[static_cast<qsizetype>(i)];
            if (entries[i].kind != kinds[i] ||
                (entries[i].kind == Entry::Kind::row &&
                 (action->isEnabled() != entries[i].enabled || !entries[i].work != !*works[i]))) {
                return false;
            }
        }
        for (std::size_t i = 0; i < entries.size(); ++i) {
            auto* action = actions[static_cast<qsizetype>(i)];
            if (action->text() != entries[i].text) {
                action->setText(entries[i].text);
            }
            *works[i] = std::move(entries[i].work);
        }
        return true;
    }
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
    // A tray host may read the exported menu once, without asking it to show first: it holds
    // its rows from the start (built once the icon is there, as the builder asks).
    state_->fill(state_->build());
    auto* state = state_.get();
    QObject::connect(state_->menu.get(), &QMenu::aboutToShow, state_->menu.get(),
                     [state] { state->fill(state->build()); });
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

void TrayIcon::refreshMenu() {
    if (!state_->menu) {
        return;
    }
    auto entries = state_->build();
    if (!state_->update(entries)) {
        state_->fill(std::move(entries));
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
