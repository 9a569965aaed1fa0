// Menus the bar pops up: a model of rows (titles, separators, section titles, enabled state or
// auto-enabling, actions, submenus, state marks, key equivalents) and presenters that show it:
// a QMenu live, and a script that chooses rows by title in tests.
#pragma once

#include "Platform/Geometry/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::platform {

class Menu;

// The mark beside a row: on is a check, mixed a dash.
enum class MenuItemState { off, on, mixed };

struct MenuItem {
    enum class Kind { row, separator, sectionTitle };
    Kind kind = Kind::row;
    std::string title;
    // Read only when the menu does not enable its rows itself.
    bool enabled = true;
    std::function<void()> action;
    // Asked when the menu enables its rows itself; absent answers yes.
    std::function<bool()> validate;
    std::shared_ptr<Menu> submenu;
    MenuItemState state = MenuItemState::off;
    // A lower-case character or empty; the mask holds the system's modifier flags.
    std::string keyEquivalent;
    std::uint64_t keyEquivalentModifierMask = 0x100000;

    static MenuItem row(std::string title, std::function<void()> action = {});
    static MenuItem separator();
    static MenuItem sectionTitle(std::string title);
    static MenuItem withSubmenu(std::string title, std::shared_ptr<Menu> submenu);
};

class Menu {
public:
    explicit Menu(std::string title = {}) : title_(std::move(title)) {}

    const std::string& title() const { return title_; }
    const std::vector<MenuItem>& items() const { return items_; }
    std::vector<MenuItem>& items() { return items_; }
    MenuItem& addItem(MenuItem item);
    // When on (the default), a row is enabled when it has an action or a submenu and its
    // validator (if any) agrees; its own enabled flag is not read. Separators and section
    // titles are never enabled.
    bool autoenablesItems() const { return autoenables_; }
    void setAutoenablesItems(bool autoenables) { autoenables_ = autoenables; }
    bool isEnabled(const MenuItem& item) const;
    // The first row with that title, or null.
    const MenuItem* item(const std::string& title) const;
    // Runs the first row with that title, as a click on it does: false when there is none or it
    // has no action. The action run is a copy, since it may rebuild the menu it was chosen from.
    bool choose(const std::string& title) const;
    // Rows' titles in order, separators as "-".
    std::vector<std::string> titles() const;

private:
    std::string title_;
    std::vector<MenuItem> items_;
    bool autoenables_ = true;
};

// The side of its point a menu opens on: below it (the menu's top left corner there), above it
// (its bottom left corner), to its right (its top left corner) or to its left (its top right
// corner). A menu that has no room there is moved onto the screen.
enum class MenuOpening { below, above, right, left };

// Shows a menu and returns once it closes; the chosen row's action has run by then. Work
// queued on the main executor meanwhile keeps running, as callers expect of a menu's loop.
class MenuPresenter {
public:
    virtual ~MenuPresenter() = default;
    // At a point of the screen (bottom-left of the primary, y up), on that side of it. Returns
    // whether a row was chosen.
    virtual bool popUp(const Menu& menu, Point atScreen, MenuOpening opening) = 0;
    // Below the point.
    bool popUp(const Menu& menu, Point atScreen) {
        return popUp(menu, atScreen, MenuOpening::below);
    }
};

// A QMenu in its own event loop. Needs a QApplication.
class QtMenuPresenter final : public MenuPresenter {
public:
    using MenuPresenter::popUp;
    bool popUp(const Menu& menu, Point atScreen, MenuOpening opening) override;
};

// Chooses rows by their titles, one script per menu popped up, and keeps what was shown.
class ScriptedMenuPresenter final : public MenuPresenter {
public:
    struct Shown {
        Menu menu;
        Point atScreen;
        MenuOpening opening = MenuOpening::below;
    };

    // The next menu chooses the row at this path of titles (into submenus); an empty path
    // dismisses it. A path that meets a missing or disabled row chooses nothing.
    void chooseNext(std::vector<std::string> path);
    // Runs while each menu is open, as the menu's own loop would run queued work.
    void setWhileOpen(std::function<void()> work) { whileOpen_ = std::move(work); }
    const std::vector<Shown>& shown() const { return shown_; }

    using MenuPresenter::popUp;
    bool popUp(const Menu& menu, Point atScreen, MenuOpening opening) override;

private:
    std::vector<std::vector<std::string>> choices_;
    std::function<void()> whileOpen_;
    std::vector<Shown> shown_;
};

} // namespace vorlane::platform
