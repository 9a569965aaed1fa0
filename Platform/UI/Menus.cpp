// The menu model, its QMenu presenter and the scripted one.
#include "Platform/UI/Menus.h"

#include "Platform/Geometry/ScreenSpace.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/MenuRowText.h"
#include "Platform/UI/QtMenuWindows.h"
#include "Platform/UI/Screens.h"

#include <QAction>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace vorlane::platform {

MenuItem MenuItem::row(std::string title, std::function<void()> action) {
    MenuItem item;
    item.title = std::move(title);
    item.action = std::move(action);
    return item;
}

MenuItem MenuItem::separator() {
    MenuItem item;
    item.kind = Kind::separator;
    return item;
}

MenuItem MenuItem::sectionTitle(std::string title) {
    MenuItem item;
    item.kind = Kind::sectionTitle;
    item.title = std::move(title);
    return item;
}

MenuItem MenuItem::withSubmenu(std::string title, std::shared_ptr<Menu> submenu) {
    MenuItem item;
    item.title = std::move(title);
    item.submenu = std::move(submenu);
    return item;
}

MenuItem& Menu::addItem(MenuItem item) {
    items_.push_back(std::move(item));
    return items_.back();
}

bool Menu::isEnabled(const MenuItem& item) const {
    if (item.kind != MenuItem::Kind::row) {
        return false;
    }
    if (!autoenables_) {
        return item.enabled;
    }
    if (!item.action && !item.submenu) {
        return false;
    }
    return !item.validate || item.validate();
}

const MenuItem* Menu::item(const std::string& title) const {
    for (const auto& item : items_) {
        if (item.kind == MenuItem::Kind::row && item.title == title) {
            return &item;
        }
    }
    return nullptr;
}

bool Menu::choose(const std::string& title) const {
    const MenuItem* chosen = item(title);
    if (chosen == nullptr || !chosen->action) {
        return false;
    }
    const auto action = chosen->action;
    action();
    return true;
}

std::vector<std::string> Menu::titles() const {
    std::vector<std::string> titles;
    for (const auto& item : items_) {
        titles.push_back(item.kind == MenuItem::Kind::separator ? "-" : item.title);
    }
    return titles;
}

namespace {

QKeySequence sequenceOf(const MenuItem& item) {
    if (item.keyEquivalent.empty()) {
        return {};
    }
    int modifiers = 0;
    const auto mask = item.keyEquivalentModifierMask;
    if (mask & 0x20000) {
        modifiers |= Qt::SHIFT;
    }
    if (mask & 0x40000) {
        modifiers |= Qt::CTRL;
    }
    if (mask & 0x80000) {
        modifiers |= Qt::ALT;
    }
    if (mask & 0x100000) {
        modifiers |= Qt::META;
    }
    const QKeySequence key(QString::fromStdString(item.keyEquivalent).toUpper());
    return key.isEmpty() ? QKeySequence() : QKeySequence(key[0].key() | modifiers);
}

// Fills a QMenu from the model; the chosen row's action is kept to run after the menu closes.
void fill(QMenu& qmenu, const Menu& menu, std::function<void()>& chosen) {
    for (const auto& item : menu.items()) {
        switch (item.kind) {
        case MenuItem::Kind::separator:
            qmenu.addSeparator();
            continue;
        case MenuItem::Kind::sectionTitle:
            qmenu.addSection(QString::fromStdString(item.title));
            continue;
        case MenuItem::Kind::row:
            break;
        }
        const QString title = QString::fromStdString(item.title);
        if (!item.submenu && !item.action && !menu.isEnabled(item) &&
            item.state == MenuItemState::off) {
            // A notice reads at a readable width: one row per line of it.
            const QFontMetrics metrics(qmenu.font());
            for (const auto& line :
                 wrappedMenuRowLines(item.title, [&metrics](const std::string& text) {
                     return metrics.horizontalAdvance(QString::fromStdString(text));
                 })) {
                qmenu.addAction(QString::fromStdString(line))->setEnabled(false);
            }
            continue;
        }
        QAction* action = nullptr;
        if (item.submenu) {
            auto* sub = qmenu.addMenu(title);
            declarePopUpMenuWindow(*sub);
            fill(*sub, *item.submenu, chosen);
            action = sub->menuAction();
        } else {
            action = qmenu.addAction(title);
            QObject::connect(action, &QAction::triggered,
                             [&chosen, run = item.action] { chosen = run ? run : [] {}; });
        }
        action->setEnabled(menu.isEnabled(item));
        if (item.state != MenuItemState::off) {
            // Qt has no mixed mark: a mixed row shows checked.
            action->setCheckable(true);
            action->setChecked(true);
        }
        action->setShortcut(sequenceOf(item));
        action->setShortcutVisibleInContextMenu(true);
    }
}

// Puts a menu where it was asked for as it shows: the toolkit keeps a menu inside its own
// available area, which also leaves out this program's strip, so a menu opened above an item of
// the bar would stand the bar's thickness above the click.
class PlaceOnShow final : public QObject {
public:
    explicit PlaceOnShow(QPoint corner) : corner_(corner) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            if (auto* widget = qobject_cast<QWidget*>(watched)) {
                widget->move(corner_);
            }
        }
        return false;
    }

private:
    QPoint corner_;
};

// A menu opened by a press opens at the pointer, often with a row under it; the release of that
// press ends the click that opened the menu and chooses nothing, however far the pointer moved
// while the button was held. A press inside the menu starts a gesture of its own.
class IgnoreOpeningRelease final : public QObject {
public:
    explicit IgnoreOpeningRelease(Qt::MouseButtons held) : held_(held) {}

    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            held_ = {};
            return false;
        case QEvent::MouseButtonRelease: {
            const auto button = static_cast<QMouseEvent*>(event)->button();
            if (held_.testFlag(button)) {
                held_.setFlag(button, false);
                return true;
            }
            return false;
        }
        default:
            return false;
        }
    }

private:
    Qt::MouseButtons held_;
};

// `frame` moved inside `area` where it has room, its top left corner kept where it has not.
QPoint keptInside(const QRect& frame, const QRect& area) {
    QPoint corner = frame.topLeft();
    if (frame.right() > area.right()) {
        corner.rx() -= frame.right() - area.right();
    }
    if (frame.bottom() > area.bottom()) {
        corner.ry() -= frame.bottom() - area.bottom();
    }
    corner.rx() = std::max(corner.x(), area.left());
    corner.ry() = std::max(corner.y(), area.top());
    return corner;
}

} // namespace

bool QtMenuPresenter::popUp(const Menu& menu, Point atScreen, MenuOpening opening) {
    assertMainThread("QtMenuPresenter.popUp");
    QMenu qmenu;
    declarePopUpMenuWindow(qmenu);
    std::function<void()> chosen;
    fill(qmenu, menu, chosen);
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QRect g = primary ? primary->geometry() : QRect();
    const ScreenSpace space(
        Rect{{double(g.x()), double(g.y())}, {double(g.width()), double(g.height())}});
    const Point at = space.toToolkit(atScreen);
    QPoint corner(int(std::lround(at.x)), int(std::lround(at.y)));
    // The toolkit places the top left corner and moves a menu that has no room there onto the
    // screen, which may leave it over what the point stands on; the other sides are asked for
    // by that corner.
    qmenu.ensurePolished();
    const QSize size = qmenu.sizeHint();
    if (opening == MenuOpening::above) {
        corner.ry() -= size.height();
    } else if (opening == MenuOpening::left) {
        corner.rx() -= size.width();
    }
    // Inside the screen's area beside other programs' panels, the bar's own strip included.
    const auto screen = QtScreens().screenOf(Rect{atScreen, {1, 1}});
    if (screen) {
        const Rect area = space.toToolkit(screen->visibleFrame);
        corner = keptInside(QRect(corner, size),
                            QRect(int(std::lround(area.minX())), int(std::lround(area.minY())),
                                  int(std::lround(area.width())), int(std::lround(area.height()))));
    }
    PlaceOnShow placement(corner);
    qmenu.installEventFilter(&placement);
    IgnoreOpeningRelease openingRelease(QGuiApplication::mouseButtons());
    qmenu.installEventFilter(&openingRelease);
    qmenu.exec(corner);
    qmenu.removeEventFilter(&openingRelease);
    qmenu.removeEventFilter(&placement);
    if (!chosen) {
        return false;
    }
    chosen();
    return true;
}

void ScriptedMenuPresenter::chooseNext(std::vector<std::string> path) {
    choices_.push_back(std::move(path));
}

bool ScriptedMenuPresenter::popUp(const Menu& menu, Point atScreen, MenuOpening opening) {
    assertMainThread("ScriptedMenuPresenter.popUp");
    shown_.push_back({menu, atScreen, opening});
    if (whileOpen_) {
        whileOpen_();
    }
    if (choices_.empty()) {
        return false;
    }
    const auto path = std::move(choices_.front());
    choices_.erase(choices_.begin());
    const Menu* level = &menu;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const MenuItem* item = level->item(path[i]);
        if (!item || !level->isEnabled(*item)) {
            return false;
        }
        if (i + 1 == path.size()) {
            if (item->submenu || !item->action) {
                return false;
            }
            const auto action = item->action;
            action();
            return true;
        }
        if (!item->submenu) {
            return false;
        }
        level = item->submenu.get();
    }
    return false;
}

} // namespace vorlane::platform
