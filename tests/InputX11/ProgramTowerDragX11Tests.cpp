// Dragging a window's cell out of an open hover tower of the bar program, on a real X server with
// a window manager (scripts/with-x11-desktop), driven through the server's pointer the way a user
// does it: xdotool rests on a terminal's window item until its tower opens, goes over to the
// window's cell, presses there, moves in steps onto the empty desktop and releases. The tower
// stays open while the cell flies, closes once it lands on the desktop and stays open when the
// cell is released back over it. Windows are items of their own (grouping by application is off
// for these launches).
#include "Platform/UI/Drags.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/Towers/HoverTower.h"
#include "Vorlane/Wiring/LivePanelSubstrate.h"
#include "Vorlane/Wiring/ProgramTowerCoordinator.h"
#include "tests/InputX11/ProgramScriptX11Support.h"
#include "tests/PlatformX11/ChildProcess.h"
#include "tests/Vorlane/Controller/BarControllerTestAccess.h"
#include "tests/VorlaneX11/BarX11Support.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using test_support::appendMoves;
using test_support::ChildProcess;
using test_support::drawnBy;
using test_support::pointer;
using test_support::runDragScript;
using test_support::Spot;
using test_support::Step;

const std::string artifactFolder = VORLANE_TEST_ARTIFACTS;

const ProgramTowerCoordinator* programTower(BarController& bar) {
    return dynamic_cast<const ProgramTowerCoordinator*>(BarControllerTestAccess::tower(bar).get());
}

// A point of the screen (bottom-left, y up) in the X server's pixels.
Spot serverSpot(BarController& bar, platform::Point screen) {
    const double height = BarControllerTestAccess::shape(bar).screen.frame.height();
    return Spot{static_cast<int>(std::lround(screen.x)),
                static_cast<int>(std::lround(height - screen.y))};
}

// The middle of the terminal's window item, none while the bar does not draw it still.
std::optional<Spot> terminalItem(BarController& bar) {
    const RenderCoordinator& state = drawnBy(bar);
    if (test_support::itemViewsMove(state)) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < state.itemViews().size(); ++i) {
        if (test_support::applicationOf(state.itemViewSourceItems()[i]) !=
            test_support::terminalEntry) {
            continue;
        }
        const auto& view = state.itemViews()[i];
        const auto middle =
            view->convertToScreen(platform::Point{view->bounds().midX(), view->bounds().midY()});
        return middle ? std::optional(serverSpot(bar, *middle)) : std::nullopt;
    }
    return std::nullopt;
}

// The bar may still grow after an item first stands still (a desktop's item comes a moment
// later) and slide the item from under a resting pointer, as a user would see it go: the pointer
// follows it to where it stands now. Whether the pointer already rests on the item.
bool restsOn(std::optional<Spot>& rested, const std::optional<Spot>& now) {
    if (!now || (rested && rested->x == now->x && rested->y == now->y)) {
        return rested.has_value();
    }
    rested = now;
    pointer({"mousemove", std::to_string(now->x), std::to_string(now->y)});
    return false;
}

// The open tower's panel when it shows one cell, and the middle of that cell.
struct OpenTower {
    platform::Rect panel;
    Spot cell;
};
std::optional<OpenTower> openTower(BarController& bar) {
    const auto* program = programTower(bar);
    if (!program || !program->openGroupIdentity() || !program->tower()->panel().isVisible()) {
        return std::nullopt;
    }
    const auto& cells = program->tower()->childViews();
    if (cells.size() != 1 || !cells.front()) {
        return std::nullopt;
    }
    const auto& cell = cells.front();
    const auto middle =
        cell->convertToScreen(platform::Point{cell->bounds().midX(), cell->bounds().midY()});
    if (!middle) {
        return std::nullopt;
    }
    return OpenTower{program->tower()->panel().frame(), serverSpot(bar, *middle)};
}

// A point of the desktop away from the bar and the tower: the screen's middle, or a quarter of
// the way in when the tower covers the middle.
Spot desktopSpot(BarController& bar, const OpenTower& tower) {
    const auto screen = BarControllerTestAccess::shape(bar).screen.frame;
    platform::Point at{screen.midX(), screen.midY()};
    if (tower.panel.contains(at)) {
        at = platform::Point{screen.minX() + screen.width() / 4, screen.midY()};
    }
    return serverSpot(bar, at);
}

// The picture that flies with the pointer during a drag, as the X server shows it: the window Qt
// draws a drag's pixmap in, grabbed off the screen; none while no such window shows.
std::optional<QImage> flyingPicture() {
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (!window->isVisible() ||
            std::string(window->metaObject()->className()) != "QShapedPixmapWindow") {
            continue;
        }
        const QRect at = window->geometry();
        QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen || at.width() < 2 || at.height() < 2) {
            return std::nullopt;
        }
        return screen->grabWindow(0, at.x(), at.y(), at.width(), at.height()).toImage();
    }
    return std::nullopt;
}

// The test client's stripes: the yellow of its window's picture.
const QColor probeYellow(224, 192, 64);

// Where the cell is released, read once the tower is open.
enum class Release { onTheDesktop, overTheTower };

// The script: rest on the terminal's item until its tower opens, go over to the cell, press,
// move in steps to the release point (away from the cell first, so the cell is dragged out
// either way) and release there; the tower is closed after a release on the desktop and still
// open after one over itself.
std::vector<Step> towerDragScript(Release release, std::string inFlightShot,
                                  std::string releasedShot) {
    struct State {
        std::optional<Spot> item;
        std::optional<OpenTower> tower;
        std::optional<Spot> away;
        std::optional<Spot> releaseAt;
    };
    auto state = std::make_shared<State>();
    std::vector<Step> script{
        {"wait for the terminal's window item to stand still", [](BarController&) { return true; },
         [state](BarController& bar) {
             state->item = terminalItem(bar);
             return state->item.has_value();
         }},
        {"rest on the terminal's item until its tower opens",
         [state](BarController&) {
             pointer({"mousemove", std::to_string(state->item->x), std::to_string(state->item->y)});
             return true;
         },
         [state](BarController& bar) {
             if (!restsOn(state->item, terminalItem(bar))) {
                 return false;
             }
             state->tower = openTower(bar);
             return state->tower.has_value();
         }},
    };
    // Over to the cell without a button held: the way from the item to the tower keeps it open.
    appendMoves(
        script, [state] { return *state->item; }, [state] { return state->tower->cell; });
    script.push_back({"the tower is still open with the pointer on its cell",
                      [](BarController&) { return true; },
                      [state](BarController& bar) {
                          state->tower = openTower(bar);
                          return state->tower.has_value();
                      }});
    script.push_back({"press on the cell",
                      [state, release](BarController& bar) {
                          const Spot cell = state->tower->cell;
                          state->away = desktopSpot(bar, *state->tower);
                          // Back over the tower: a little above the cell's middle, still on it.
                          state->releaseAt = release == Release::onTheDesktop
                                                 ? *state->away
                                                 : Spot{cell.x, cell.y - 10};
                          pointer({"mousedown", "1"});
                          return true;
                      },
                      [](BarController&) { return true; }});
    const auto from = [state] { return state->tower->cell; };
    if (release == Release::onTheDesktop) {
        appendMoves(
            script, from, [state] { return *state->away; }, 12);
    } else {
        appendMoves(script, from, [state] {
            return Spot{state->tower->cell.x + 40, state->tower->cell.y};
        });
    }
    script.push_back({"the cell flies and the tower holds open",
                      [](BarController&) { return true; },
                      [inFlightShot](BarController& bar) {
                          const auto* program = programTower(bar);
                          if (!platform::DragController::shared().isDragging() ||
                              !program->isDismissalSuspended() || !openTower(bar)) {
                              return false;
                          }
                          (void)test_support::panelScreenshot(program->tower()->panel(),
                                                              artifactFolder, inFlightShot);
                          return true;
                      }});
    if (release == Release::overTheTower) {
        appendMoves(
            script,
            [state] {
                return Spot{state->tower->cell.x + 40, state->tower->cell.y};
            },
            [state] { return *state->releaseAt; });
    }
    script.push_back({"release",
                      [](BarController&) {
                          return pointer({"mouseup", "1"});
                      },
                      [release](BarController& bar) {
                          const auto* program = programTower(bar);
                          if (platform::DragController::shared().isDragging() ||
                              program->isDismissalSuspended()) {
                              return false;
                          }
                          const bool open =
                              program->openGroupIdentity() && program->tower()->panel().isVisible();
                          return open == (release == Release::overTheTower);
                      }});
    script.push_back({"the bar stands still after the drag", [](BarController&) { return true; },
                      [releasedShot, release](BarController& bar) {
                          if (test_support::itemViewsMove(drawnBy(bar))) {
                              return false;
                          }
                          auto& panel = release == Release::overTheTower
                                            ? programTower(bar)->tower()->panel()
                                            : dynamic_cast<LivePanelSubstrate&>(
                                                  *BarControllerTestAccess::substrate(bar))
                                                  .substrate()
                                                  ->panel();
                          (void)test_support::panelScreenshot(panel, artifactFolder, releasedShot);
                          return true;
                      }});
    return script;
}

TEST(ProgramTowerDragX11, AWindowCellDraggedOutOfTheTowerOntoTheDesktopClosesTheTower) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const test_support::ScratchStore store("tower-drag-store");
    ChildProcess terminal({"xterm", "-title", "Tower terminal"});
    std::string lastShown;
    ASSERT_EQ(runDragScript(towerDragScript(Release::onTheDesktop, "tower-drag-in-flight.png",
                                            "tower-drag-released.png"),
                            lastShown),
              "")
        << "the bar showed: " << lastShown;
}

TEST(ProgramTowerDragX11, AWindowCellReleasedBackOverTheTowerLeavesTheTowerOpen) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const test_support::ScratchStore store("tower-drag-back-store");
    ChildProcess terminal({"xterm", "-title", "Tower terminal"});
    std::string lastShown;
    ASSERT_EQ(runDragScript(towerDragScript(Release::overTheTower, "tower-drag-back-in-flight.png",
                                            "tower-drag-back-released.png"),
                            lastShown),
              "")
        << "the bar showed: " << lastShown;
}

// The middle of the probe application's item on a bar that groups by application, once it
// stands still; none until then.
std::optional<Spot> groupedProbeItem(BarController& bar) {
    const RenderCoordinator& state = drawnBy(bar);
    if (test_support::itemViewsMove(state)) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < state.itemViews().size(); ++i) {
        if (test_support::applicationOf(state.itemViewSourceItems()[i]) !=
            test_support::probeEntry) {
            continue;
        }
        const auto& view = state.itemViews()[i];
        const auto middle =
            view->convertToScreen(platform::Point{view->bounds().midX(), view->bounds().midY()});
        return middle ? std::optional(serverSpot(bar, *middle)) : std::nullopt;
    }
    return std::nullopt;
}

// The middle of the first window picture of the open tower when it shows two; none otherwise.
std::optional<Spot> firstOfTwoCells(BarController& bar) {
    const auto* program = programTower(bar);
    if (!program || !program->openGroupIdentity() || !program->tower()->panel().isVisible()) {
        return std::nullopt;
    }
    const auto& cells = program->tower()->childViews();
    if (cells.size() != 2 || !cells.front()) {
        return std::nullopt;
    }
    const auto& cell = cells.front();
    const auto middle =
        cell->convertToScreen(platform::Point{cell->bounds().midX(), cell->bounds().midY()});
    return middle ? std::optional(serverSpot(bar, *middle)) : std::nullopt;
}

TEST(ProgramTowerDragX11,
     APictureDraggedUpOutOfAnApplicationsTowerFliesAndClosesTheTowerOnTheDesktop) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const test_support::ScratchStore store("tower-drag-grouped-store", true);
    ASSERT_TRUE(test_support::showFirstDesktop()) << "the first desktop was not shown";
    ChildProcess probe({VORLANE_X11_TEST_CLIENT, "--title", "Towered probe", "--class",
                        "probe,Probe", "--count", "2"});
    ASSERT_TRUE(probe.readLine(10s)) << "the test client showed no window";
    std::string lastShown;
    std::optional<Spot> item;
    std::optional<Spot> cell;
    std::vector<Step> script{
        // The bar's window grows to its items as it starts: the item stands where it is drawn
        // once it was there a turn before too.
        {"wait for the probe's item to stand still", [](BarController&) { return true; },
         [&](BarController& bar) {
             const auto before = item;
             item = groupedProbeItem(bar);
             return item && before && item->x == before->x && item->y == before->y;
         }},
        {"rest on the probe's item until its tower shows both windows",
         [&](BarController&) {
             pointer({"mousemove", std::to_string(item->x), std::to_string(item->y)});
             return true;
         },
         [&](BarController& bar) {
             if (!restsOn(item, groupedProbeItem(bar))) {
                 return false;
             }
             cell = firstOfTwoCells(bar);
             return cell.has_value();
         }},
    };
    appendMoves(
        script, [&] { return *item; }, [&] { return *cell; });
    script.push_back({"press on the first picture",
                      [&](BarController& bar) {
                          cell = firstOfTwoCells(bar);
                          if (!cell) {
                              return false;
                          }
                          pointer({"mousedown", "1"});
                          return true;
                      },
                      [](BarController&) { return true; }});
    // Straight up, 300 pixels in steps, as a user lifts a picture off the tower.
    appendMoves(
        script, [&] { return *cell; },
        [&] {
            return Spot{cell->x, cell->y - 300};
        },
        10);
    script.push_back(
        {"the picture flies and the tower holds open", [](BarController&) { return true; },
         [](BarController& bar) {
             const auto* program = programTower(bar);
             if (!platform::DragController::shared().isDragging() ||
                 !program->isDismissalSuspended() || !firstOfTwoCells(bar)) {
                 return false;
             }
             // The picture flies with the pointer, drawn as the cell shows it.
             const auto flying = flyingPicture();
             if (!flying || !test_support::showsColour(*flying, probeYellow)) {
                 return false;
             }
             flying->save(
                 QString::fromStdString(artifactFolder + "/tower-drag-grouped-flying-picture.png"));
             (void)test_support::panelScreenshot(program->tower()->panel(), artifactFolder,
                                                 "tower-drag-grouped-in-flight.png");
             return true;
         }});
    script.push_back({"release on the desktop",
                      [](BarController&) {
                          return pointer({"mouseup", "1"});
                      },
                      [](BarController& bar) {
                          const auto* program = programTower(bar);
                          return !platform::DragController::shared().isDragging() &&
                                 !program->isDismissalSuspended() && !program->openGroupIdentity();
                      }});
    ASSERT_EQ(runDragScript(std::move(script), lastShown), "") << "the bar showed: " << lastShown;
}

// A right click on the item whose tower is open opens the item's menu and changes nothing of
// the tower: it stays open beneath the menu until the pointer leaves both.
TEST(ProgramTowerMenuX11, ARightClickWhileTheTowerIsOpenShowsTheMenuOverTheOpenTower) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const test_support::ScratchStore store("tower-menu-store", true);
    ASSERT_TRUE(test_support::showFirstDesktop()) << "the first desktop was not shown";
    ChildProcess probe({VORLANE_X11_TEST_CLIENT, "--title", "Menu probe", "--class", "probe,Probe",
                        "--count", "2"});
    ASSERT_TRUE(probe.readLine(10s)) << "the test client showed no window";
    std::string lastShown;
    std::optional<Spot> item;
    bool towerOpenUnderMenu = false;
    std::vector<Step> script{
        {"wait for the probe's item to stand still", [](BarController&) { return true; },
         [&](BarController& bar) {
             const auto before = item;
             item = groupedProbeItem(bar);
             return item && before && item->x == before->x && item->y == before->y;
         }},
        {"rest on the probe's item until its tower shows both windows",
         [&](BarController&) {
             pointer({"mousemove", std::to_string(item->x), std::to_string(item->y)});
             return true;
         },
         [&](BarController& bar) {
             return restsOn(item, groupedProbeItem(bar)) && firstOfTwoCells(bar).has_value();
         }},
        {"right-click the item",
         [](BarController&) {
             pointer({"click", "3"});
             return true;
         },
         [&](BarController& bar) {
             if (!test_support::shownMenu()) {
                 return false;
             }
             towerOpenUnderMenu = firstOfTwoCells(bar).has_value();
             test_support::shownMenu()->close();
             return true;
         }},
    };
    ASSERT_EQ(runDragScript(std::move(script), lastShown), "") << "the bar showed: " << lastShown;
    EXPECT_TRUE(towerOpenUnderMenu);
}

} // namespace
} // namespace vorlane
