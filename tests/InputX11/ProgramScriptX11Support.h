// What the end-to-end tests of the bar program share: its controller and render coordinator as
// the running program holds them, where its items stand on the screen, the X server's answers
// through xdotool and xprop, and a script of steps run against the bar while the program's own
// loop turns.
#pragma once

#include "Hosting/History/HistoryStore.h"
#include "Hosting/Stores/BarStateStore.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Platform/Applications/DesktopEntryReader.h"
#include "Platform/UI/Menus.h"
#include "Sources/Applications/KeptApplications.h"
#include "Sources/Composition/UserGroupStore.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/Shell/AppDelegate.h"
#include "Vorlane/Shell/LiveBar.h"
#include "Vorlane/Shell/ProgramEntry.h"
#include "Vorlane/Wiring/LivePanelSubstrate.h"
#include "Vorlane/Wiring/RenderCoordinatorAdapter.h"
#include "tests/PlatformX11/ChildProcess.h"
#include "tests/Vorlane/Controller/BarControllerTestAccess.h"
#include "tests/VorlaneX11/BarX11Support.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace vorlane::test_support {

inline std::shared_ptr<BarController> barOf(shell::AppDelegate& delegate) {
    const auto port =
        std::dynamic_pointer_cast<shell::ControllerPortAdapter>(delegate.controller());
    return port ? port->controller() : nullptr;
}

inline const RenderCoordinator& drawnBy(BarController& bar) {
    return *BarControllerTestAccess::made(bar).render.lock();
}

// Whether the desktop's index of installed applications lists the entry, waiting a bounded time
// for it. The index outlives a bar run in this process and learns of a file written since on
// another thread, so a bar started at once after writing an entry may read the index without it
// and take the program's windows for an unknown program's.
inline bool desktopListsEntry(const std::string& desktopID,
                              std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!platform::desktopEntryInstalled(desktopID)) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The menu shown now, none without one.
inline QMenu* shownMenu() {
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// The first line a command prints, once it has ended.
inline std::optional<std::string> firstLine(std::vector<std::string> command) {
    using namespace std::chrono_literals;
    ChildProcess process(std::move(command));
    auto line = process.readLine(3s);
    (void)process.waitForExit(3s);
    return line;
}

// xdotool without --sync on moves: a move onto the spot the pointer already is on never reports
// done. The server runs a client's requests in order, so a press lands where the move went.
// Whether it ran to the end: on a loaded machine it can take seconds to start, and one given up on
// (and killed) early may never have sent its press or release, which leaves a drag held.
inline bool xdotool(std::vector<std::string> arguments) {
    using namespace std::chrono_literals;
    arguments.insert(arguments.begin(), "xdotool");
    ChildProcess process(std::move(arguments));
    return process.waitForExit(20s) == 0;
}

// The window _NET_ACTIVE_WINDOW names, as xdotool prints it (decimal).
inline std::optional<std::string> activeWindow() {
    return firstLine({"xdotool", "getactivewindow"});
}

// Presses the shown menu's enabled row of that title with the pointer; false without one.
inline bool pressShownMenuRow(const std::string& title) {
    auto* menu = shownMenu();
    if (!menu) {
        return false;
    }
    for (auto* action : menu->actions()) {
        if (action->text().toStdString() == title && action->isEnabled()) {
            const auto middle = menu->mapToGlobal(menu->actionGeometry(action).center());
            xdotool({"mousemove", std::to_string(middle.x()), std::to_string(middle.y()), "click",
                     "1"});
            return true;
        }
    }
    return false;
}

// The texts of the alert on screen; empty while none shows.
inline std::vector<std::string> shownAlertTexts() {
    std::vector<std::string> texts;
    auto* modal = QApplication::activeModalWidget();
    if (!modal || modal->objectName() != "alert" || !modal->isVisible()) {
        return texts;
    }
    for (const auto* label : modal->findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) {
            texts.push_back(label->text().toStdString());
        }
    }
    return texts;
}

// Presses the button of that title on the alert on screen; false without one.
inline bool pressAlertButton(const std::string& title) {
    auto* modal = QApplication::activeModalWidget();
    if (!modal || modal->objectName() != "alert") {
        return false;
    }
    for (auto* button : modal->findChildren<QAbstractButton*>()) {
        if (button->text().toStdString() == title && button->isVisible()) {
            const auto middle = button->mapToGlobal(button->rect().center());
            xdotool({"mousemove", std::to_string(middle.x()), std::to_string(middle.y()), "click",
                     "1"});
            return true;
        }
    }
    return false;
}

// The Customize Item window on screen, and its name field; none while it is not shown.
inline QWidget* shownCustomizeItemWindow() {
    for (auto* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowTitle() == "Customize Item") {
            return widget;
        }
    }
    return nullptr;
}

inline QLineEdit* shownCustomizeItemNameField() {
    auto* window = shownCustomizeItemWindow();
    return window ? window->findChildren<QLineEdit*>().value(0) : nullptr;
}

// The Customize Item window's icon name field; none while the window is not shown.
inline QLineEdit* shownCustomizeItemIconField() {
    auto* window = shownCustomizeItemWindow();
    if (!window) {
        return nullptr;
    }
    for (auto* field : window->findChildren<QLineEdit*>()) {
        if (field->placeholderText() == "Icon name") {
            return field;
        }
    }
    return nullptr;
}

// Names an icon in the open Customize Item window as a user does: a click into its icon field,
// the name typed, then Return. False while the window is not shown.
inline bool nameIconInCustomizeItem(const std::string& name) {
    auto* field = shownCustomizeItemIconField();
    if (!field) {
        return false;
    }
    const auto middle = field->mapToGlobal(field->rect().center());
    xdotool({"mousemove", std::to_string(middle.x()), std::to_string(middle.y()), "click", "1"});
    xdotool({"type", "--delay", "30", name});
    xdotool({"key", "Return"});
    return true;
}

// Chooses the row of that title in the status menu; false while the menu has no such row.
inline bool chooseInStatusMenu(shell::AppDelegate& delegate, const std::string& title) {
    platform::Menu menu;
    delegate.rebuildStatusMenu(menu);
    const auto* row = menu.item(title);
    if (row == nullptr || !row->action) {
        return false;
    }
    row->action();
    return true;
}

// The X window a "window:" identity names (its last part); none for another identity.
inline std::optional<std::string> windowOf(const ItemIdentity& identity) {
    if (!identity.token.starts_with("window:")) {
        return std::nullopt;
    }
    return identity.token.substr(identity.token.rfind(':') + 1);
}

// The first desktop shown, as another test may have left another: the bar's sections then hold
// no desktops before the windows' items. True once the desktop says so.
inline bool showFirstDesktop() {
    using namespace std::chrono_literals;
    xdotool({"set_desktop", "0"});
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < deadline) {
        const auto line = firstLine({"xprop", "-root", "_NET_CURRENT_DESKTOP"});
        if (line && line->ends_with("= 0")) {
            return true;
        }
    }
    return false;
}

// An item of one of the application's windows (or the group named after it), not its kept
// launcher.
inline std::function<bool(const SourceItem&)> windowItemOf(const std::string& application) {
    return [application](const SourceItem& item) {
        return !item.identity.token.starts_with(KeptApplications::pinPrefix) &&
               applicationOf(item) == application;
    };
}

// A drawn item in the X server's pixels (top left, y down): its token, its middle, its width and
// its two ends along the screen's width.
struct DrawnItem {
    std::string token;
    int x = 0;
    int y = 0;
    int width = 0;
    int left = 0;
    int right = 0;
};

// The item view as drawn; none while it is not on screen.
inline std::optional<DrawnItem> drawnItemView(BarController& bar, const platform::View& view,
                                              const std::string& token) {
    const auto frame = view.convertToScreen(view.bounds());
    if (!frame) {
        return std::nullopt;
    }
    const double height = BarControllerTestAccess::shape(bar).screen.frame.height();
    return DrawnItem{token,
                     static_cast<int>(std::lround(frame->midX())),
                     static_cast<int>(std::lround(height - frame->midY())),
                     static_cast<int>(std::lround(frame->width())),
                     static_cast<int>(std::lround(frame->minX())),
                     static_cast<int>(std::lround(frame->maxX()))};
}

// The names of the items given, in the order the bar draws them along its length; empty until
// every one of them is drawn and the bar's views stand still.
inline std::vector<std::string>
namesInBarOrder(BarController& bar,
                const std::vector<std::pair<std::string, std::optional<DrawnItem>>>& items) {
    std::vector<std::pair<int, std::string>> placed;
    for (const auto& [name, item] : items) {
        if (!item) {
            return {};
        }
        placed.emplace_back(item->x, name);
    }
    if (itemViewsMove(drawnBy(bar))) {
        return {};
    }
    std::sort(placed.begin(), placed.end());
    std::vector<std::string> names;
    for (const auto& [x, name] : placed) {
        names.push_back(name);
    }
    return names;
}

// The middle of the first drawn item the predicate accepts, on the screen in the X server's
// pixels (top left, y down); none while the bar does not show one.
inline std::optional<std::pair<int, int>>
itemOnScreen(BarController& bar, const std::function<bool(const SourceItem&)>& accepts) {
    const RenderCoordinator& state = drawnBy(bar);
    for (std::size_t i = 0; i < state.itemViews().size(); ++i) {
        if (!accepts(state.itemViewSourceItems()[i])) {
            continue;
        }
        const auto& view = state.itemViews()[i];
        const auto bounds = view->bounds();
        const auto middle = view->convertToScreen(platform::Point{bounds.midX(), bounds.midY()});
        if (!middle) {
            return std::nullopt;
        }
        const double height = BarControllerTestAccess::shape(bar).screen.frame.height();
        return std::pair{static_cast<int>(std::lround(middle->x)),
                         static_cast<int>(std::lround(height - middle->y))};
    }
    return std::nullopt;
}

// A spot on the user group's own chrome, left of its first member, in the X server's pixels;
// none while the bar does not draw the group with its members.
inline std::optional<std::pair<int, int>> groupChromeSpot(BarController& bar,
                                                          const std::string& token) {
    for (const auto& view : drawnBy(bar).itemViews()) {
        if (view->identity().token != token) {
            continue;
        }
        const auto frame = view->convertToScreen(view->bounds());
        std::optional<double> firstMember;
        for (const auto& child : view->subviews()) {
            if (!std::dynamic_pointer_cast<BoxItemView>(child)) {
                continue;
            }
            if (const auto member = child->convertToScreen(child->bounds())) {
                firstMember = std::min(firstMember.value_or(member->minX()), member->minX());
            }
        }
        if (!frame || !firstMember || *firstMember - frame->minX() < 2) {
            return std::nullopt;
        }
        const double height = BarControllerTestAccess::shape(bar).screen.frame.height();
        return std::pair{static_cast<int>(std::lround((frame->minX() + *firstMember) / 2)),
                         static_cast<int>(std::lround(height - frame->midY()))};
    }
    return std::nullopt;
}

// The middle of the drawn item with the identity, on the screen in the X server's pixels; none
// while the bar does not show it.
inline std::optional<std::pair<int, int>> itemSpotOf(BarController& bar, const std::string& token) {
    const auto& views = drawnBy(bar).itemViews();
    for (const auto& view : views) {
        if (view->identity().token != token) {
            continue;
        }
        const auto bounds = view->bounds();
        const auto middle = view->convertToScreen(platform::Point{bounds.midX(), bounds.midY()});
        if (!middle) {
            return std::nullopt;
        }
        const double height = BarControllerTestAccess::shape(bar).screen.frame.height();
        return std::pair{static_cast<int>(std::lround(middle->x)),
                         static_cast<int>(std::lround(height - middle->y))};
    }
    return std::nullopt;
}

// A spot on the bar left of its first item, on the screen in the X server's pixels; none while
// the bar leaves no room there.
inline std::optional<std::pair<int, int>> emptyBarSpot(BarController& bar) {
    const auto* panel =
        dynamic_cast<LivePanelSubstrate*>(BarControllerTestAccess::substrate(bar).get());
    if (!panel) {
        return std::nullopt;
    }
    const auto frame = panel->substrate()->currentFrame();
    double firstItem = frame.maxX();
    for (const auto& view : drawnBy(bar).itemViews()) {
        if (const auto origin = view->convertToScreen(view->bounds().origin)) {
            firstItem = std::min(firstItem, origin->x);
        }
    }
    if (firstItem - frame.minX() < 8) {
        return std::nullopt;
    }
    const double height = BarControllerTestAccess::shape(bar).screen.frame.height();
    return std::pair{static_cast<int>(std::lround((frame.minX() + firstItem) / 2)),
                     static_cast<int>(std::lround(height - frame.midY()))};
}

// The desktop shown, counted from 0 as _NET_CURRENT_DESKTOP says; none without it.
inline std::optional<int> currentDesktopNumber() {
    const auto line = firstLine({"xprop", "-root", "_NET_CURRENT_DESKTOP"});
    const auto equals = line ? line->rfind("= ") : std::string::npos;
    if (equals == std::string::npos) {
        return std::nullopt;
    }
    try {
        return std::stoi(line->substr(equals + 2));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The bar's stored files in a scratch folder of their own (named `name`, under the scratch data
// home) for the length of a test, with windows as items of their own (grouping by application
// off for these launches) unless `grouped`.
class ScratchStore {
public:
    explicit ScratchStore(const std::string& name, bool grouped = false) {
        const char* dataHome = std::getenv("XDG_DATA_HOME");
        folder_ = std::filesystem::path(dataHome ? dataHome : "/tmp") / name;
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        ConfigStore::setTestOverrideURL(configFile());
        HistoryStore::setTestOverrideDirectoryURL(folder_ / "History");
        BarStateStore::setTestOverrideURL(stateFile());
        const char* saved = std::getenv("VORLANE_GROUPED");
        savedGrouped_ = saved ? std::optional<std::string>(saved) : std::nullopt;
        ::setenv("VORLANE_GROUPED", grouped ? "1" : "0", 1);
    }
    ~ScratchStore() {
        ConfigStore::setTestOverrideURL(std::nullopt);
        HistoryStore::setTestOverrideDirectoryURL(std::nullopt);
        BarStateStore::setTestOverrideURL(std::nullopt);
        if (savedGrouped_) {
            ::setenv("VORLANE_GROUPED", savedGrouped_->c_str(), 1);
        } else {
            ::unsetenv("VORLANE_GROUPED");
        }
    }
    ScratchStore(const ScratchStore&) = delete;
    ScratchStore& operator=(const ScratchStore&) = delete;

    std::filesystem::path stateFile() const { return folder_ / "state.json"; }
    std::filesystem::path configFile() const { return folder_ / "config.vorlanepreset"; }

private:
    std::filesystem::path folder_;
    std::optional<std::string> savedGrouped_;
};

// One step of a script: `act` is tried on each turn until it could act, then `done` is read on
// each turn until it holds; each step has its own time limit.
struct Step {
    std::string name;
    std::function<bool(BarController&)> act;
    std::function<bool(BarController&)> done;
};

// The delegate of the program a script runs, for the steps that reach beyond the bar (its
// settings window); none while no script runs.
inline shell::AppDelegate*& scriptedDelegate() {
    static shell::AppDelegate* delegate = nullptr;
    return delegate;
}

// Runs the bar program through the script, one turn every `turn` (a timer that also turns inside
// an open menu's or a drag's own loop), and quits it; the name of the step that ran out of time,
// or empty when every step was done. `onTimeOut` runs before the program quits on a step out of
// time (an open menu is closed first in any case).
inline std::string runScript(std::vector<Step> script, std::string& lastShown,
                             std::chrono::milliseconds turn = std::chrono::milliseconds(100),
                             std::function<void()> onTimeOut = {}) {
    using namespace std::chrono_literals;
    std::size_t next = 0;
    bool acted = false;
    std::string stoppedAt;
    std::unique_ptr<QTimer> watch;
    char name[] = "Vorlane";
    char* argv[] = {name, nullptr};
    const int status = runBarProgram(1, argv, [&](shell::AppDelegate& delegate) {
        if (!barOf(delegate)) {
            stoppedAt = "the program made no bar controller";
            delegate.requestQuit();
            return;
        }
        scriptedDelegate() = &delegate;
        auto deadline = std::chrono::steady_clock::now() + 30s;
        watch = std::make_unique<QTimer>();
        QObject::connect(watch.get(), &QTimer::timeout, [&, deadline]() mutable {
            if (next == script.size()) {
                return;
            }
            const auto bar = barOf(delegate);
            lastShown = describe(drawnBy(*bar));
            const auto now = std::chrono::steady_clock::now();
            if (now > deadline) {
                stoppedAt =
                    script[next].name + (acted ? " (acted, no effect)" : " (could not act)");
                next = script.size();
                watch->stop();
                if (onTimeOut) {
                    onTimeOut();
                }
                if (auto* menu = shownMenu()) {
                    menu->close();
                }
                delegate.requestQuit();
                return;
            }
            auto& step = script[next];
            if (!acted) {
                acted = step.act(*bar);
                return;
            }
            if (!step.done(*bar)) {
                return;
            }
            ++next;
            acted = false;
            deadline = now + 15s;
            if (next == script.size()) {
                watch->stop();
                delegate.requestQuit();
            }
        });
        watch->start(static_cast<int>(turn.count()));
    });
    watch.reset();
    scriptedDelegate() = nullptr;
    if (status != 0 && stoppedAt.empty()) {
        stoppedAt = "the program ended with status " + std::to_string(status);
    }
    return stoppedAt;
}

// Steps that open the item's menu with a right click where the item stands, then press the row
// of that title; `done` tells when the row took effect.
inline std::vector<Step> itemMenuRowSteps(const std::string& what,
                                          const std::function<bool(const SourceItem&)>& item,
                                          const std::string& row,
                                          std::function<bool(BarController&)> done) {
    return {{"open the menu of " + what + " for " + row,
             [item](BarController& bar) {
                 const auto at = itemOnScreen(bar, item);
                 if (at) {
                     xdotool({"mousemove", std::to_string(at->first), std::to_string(at->second),
                              "click", "3"});
                 }
                 return at.has_value();
             },
             [](BarController&) { return shownMenu() != nullptr; }},
            {"press " + row + " on the menu of " + what,
             [row](BarController&) { return pressShownMenuRow(row); }, std::move(done)}};
}

// Runs xdotool with the arguments (the server's pointer, as a user moves it) and waits for it.
inline bool pointer(std::vector<std::string> arguments) {
    return xdotool(std::move(arguments));
}

// Steps that move the pointer, held down, from `from` to `to` (both read when the steps run), at
// most `stride` pixels along each axis a turn; once there, the pointer stays.
struct Spot {
    int x = 0;
    int y = 0;
};
inline void appendMoves(std::vector<Step>& script, std::function<Spot()> from,
                        std::function<Spot()> to, int stride = 6) {
    auto at = std::make_shared<std::optional<Spot>>();
    for (int i = 0; i < 60; ++i) {
        script.push_back(
            {"move the pointer one step",
             [=](BarController&) {
                 const Spot target = to();
                 Spot spot = at->value_or(from());
                 spot.x += std::clamp(target.x - spot.x, -stride, stride);
                 spot.y += std::clamp(target.y - spot.y, -stride, stride);
                 *at = spot;
                 pointer({"mousemove", std::to_string(spot.x), std::to_string(spot.y)});
                 return true;
             },
             [](BarController&) { return true; }});
    }
}

// A press where the pointer is moved to; a press xdotool could not send is tried again next turn.
inline Step pressAt(std::function<int()> x, std::function<int()> y, std::string name) {
    return {std::move(name),
            [=](BarController&) {
                return pointer(
                    {"mousemove", std::to_string(x()), std::to_string(y()), "mousedown", "1"});
            },
            [](BarController&) { return true; }};
}

// A press that moves on `lift` pixels along x in the same breath, out of the click circle: a
// press that stood still past the group hold drags the whole group, and two xdotool runs can be
// that far apart on a loaded machine.
inline Step pressAndLiftAt(std::function<int()> x, std::function<int()> y, int lift,
                           std::string name) {
    return {std::move(name),
            [=](BarController&) {
                const int from = x();
                return pointer({"mousemove", std::to_string(from), std::to_string(y()), "mousedown",
                                "1", "mousemove", std::to_string(from + lift),
                                std::to_string(y())});
            },
            [](BarController&) { return true; }};
}

// Runs the bar program through the script, a turn every 50 ms; a step out of time lets the
// pointer's button go, so no drag is left held.
inline std::string runDragScript(std::vector<Step> script, std::string& lastShown) {
    using namespace std::chrono_literals;
    return runScript(std::move(script), lastShown, 50ms, [] { pointer({"mouseup", "1"}); });
}

// The share of the picture's pixels near the colour.
inline double shareOf(const QImage& picture, const QColor& colour) {
    if (picture.isNull()) {
        return 0;
    }
    int matching = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            matching += std::abs(pixel.red() - colour.red()) < 16 &&
                        std::abs(pixel.green() - colour.green()) < 16 &&
                        std::abs(pixel.blue() - colour.blue()) < 16;
        }
    }
    return double(matching) / (picture.width() * picture.height());
}

// What the panel draws of the view, in the panel's pixels.
inline QImage pictureOfView(platform::Panel& panel, const platform::View& view,
                            const std::string& folder, const std::string& shot) {
    const QImage drawn = panelScreenshot(panel, folder, shot);
    const platform::Rect frame = view.convertToWindow(view.bounds());
    const double scale = double(drawn.width()) / panel.frame().width();
    return drawn.copy(static_cast<int>(frame.minX() * scale),
                      static_cast<int>((panel.frame().height() - frame.maxY()) * scale),
                      static_cast<int>(frame.width() * scale),
                      static_cast<int>(frame.height() * scale));
}

// ---- Items by what they stand for, and a user group made by resting one on another ----

// The first drawn item the predicate accepts; none while the bar does not draw one.
inline std::optional<DrawnItem> drawnItem(BarController& bar,
                                          const std::function<bool(const SourceItem&)>& accepts) {
    const RenderCoordinator& state = drawnBy(bar);
    for (std::size_t i = 0; i < state.itemViews().size(); ++i) {
        const auto& item = state.itemViewSourceItems()[i];
        if (accepts(item)) {
            return drawnItemView(bar, *state.itemViews()[i], item.identity.token);
        }
    }
    return std::nullopt;
}

inline std::optional<DrawnItem> drawnToken(BarController& bar, const std::string& token) {
    return drawnItem(bar, [&](const SourceItem& item) { return item.identity.token == token; });
}

// The window item of the application on the bar, not its kept launcher.
inline std::optional<DrawnItem> drawnWindowOf(BarController& bar, const std::string& application) {
    return drawnItem(bar, [&](const SourceItem& item) {
        return item.identity.token.starts_with(WindowIdentity::prefix) &&
               applicationOf(item) == application;
    });
}

// The steps that press on the window item of the application `first` names, move it held onto
// the middle of the window item of the one `second` names (both read as the steps run) and rest
// there until the draft groups both, then release: the user group the bar makes of the two.
// `group` is its token once made.
inline std::vector<Step> groupByResting(std::function<std::string()> first,
                                        std::function<std::string()> second, std::string& group) {
    auto from = std::make_shared<std::optional<DrawnItem>>();
    auto onto = std::make_shared<std::optional<DrawnItem>>();
    const auto hasBoth =
        [from, onto](const std::vector<UserGroupRecord>& records) -> std::optional<std::string> {
        for (const auto& record : records) {
            const auto has = [&](const std::string& token) {
                return std::any_of(
                    record.memberIdentities.begin(), record.memberIdentities.end(),
                    [&](const ItemIdentity& member) { return member.token == token; });
            };
            if (*from && *onto && has((*from)->token) && has((*onto)->token)) {
                return record.identityToken;
            }
        }
        return std::nullopt;
    };
    std::vector<Step> script{{"find both window items standing still",
                              [](BarController&) { return true; },
                              [first, second, from, onto](BarController& bar) {
                                  *from = drawnWindowOf(bar, first());
                                  *onto = drawnWindowOf(bar, second());
                                  return *from && *onto && !itemViewsMove(drawnBy(bar));
                              }},
                             pressAt([from] { return (*from)->x; }, [from] { return (*from)->y; },
                                     "press on the first item")};
    appendMoves(
        script,
        [from] {
            return Spot{(*from)->x, (*from)->y};
        },
        [onto] {
            return Spot{(*onto)->x, (*onto)->y};
        });
    // The second item moves aside as the first leaves its place: the pointer follows it there.
    script.push_back(
        {"rest on the second item until the draft groups both", [](BarController&) { return true; },
         [hasBoth, second, onto](BarController& bar) {
             if (hasBoth(BarControllerTestAccess::userGroups(bar)->effectiveRecords())) {
                 return true;
             }
             if (const auto now = drawnWindowOf(bar, second());
                 now && (now->x != (*onto)->x || now->y != (*onto)->y)) {
                 pointer({"mousemove", std::to_string(now->x), std::to_string(now->y)});
                 (*onto)->x = now->x;
                 (*onto)->y = now->y;
             }
             return false;
         }});
    script.push_back({"release on the second item",
                      [](BarController&) {
                          return pointer({"mouseup", "1"});
                      },
                      [hasBoth, &group](BarController& bar) {
                          const auto made =
                              hasBoth(BarControllerTestAccess::userGroups(bar)->records());
                          if (made) {
                              group = *made;
                          }
                          return made && drawnToken(bar, *made) && !itemViewsMove(drawnBy(bar));
                      }});
    return script;
}

} // namespace vorlane::test_support
