// Dragging a window's cell out of an open hover tower of the bar program, on a real X server with
// a window manager (scripts/with-x11-desktop), driven through the server's pointer the way a user
// does it: xdotool rests on a terminal's window item until its tower opens, goes over to the
// window's cell, presses there, moves in steps onto the empty desktop and releases. The tower
// stays open while the cell flies and closes once it lands on the desktop. Windows are items of
// their own (grouping by application is off for these launches).
#include "Platform/UI/Drags.h"
#include "Vorlane/Controller/LivePanelSubstrate.h"
#include "Vorlane/Controller/ProgramTowerCoordinator.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/Towers/HoverTower.h"
#include "tests/InputX11/ProgramScriptX11Support.h"
#include "tests/PlatformX11/ChildProcess.h"
#include "tests/Vorlane/Controller/BarControllerTestAccess.h"
#include "tests/VorlaneX11/BarX11Support.h"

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

// The open tower's panel when it shows one cell, and the middle of that cell.
struct OpenTower {
    platform::Rect panel;
    Spot cell;
};
std::optional<OpenTower> openTower(BarController& bar) {
    const auto* program = programTower(bar);
    if (!program || !program->coordinator()->openGroupIdentity() ||
        !program->tower()->panel().isVisible()) {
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

TEST(ProgramTowerDragX11, AWindowCellDraggedOutOfTheTowerOntoTheDesktopClosesTheTower) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const test_support::ScratchStore store("tower-drag-store");
    ChildProcess terminal({"xterm", "-title", "Tower terminal"});
    std::string lastShown;

    std::optional<Spot> item;
    std::optional<OpenTower> tower;
    std::optional<Spot> desktop;
    std::vector<Step> script{
        {"wait for the terminal's window item to stand still", [](BarController&) { return true; },
         [&](BarController& bar) {
             item = terminalItem(bar);
             return item.has_value();
         }},
        {"rest on the terminal's item until its tower opens",
         [&](BarController&) {
             pointer({"mousemove", std::to_string(item->x), std::to_string(item->y)});
             return true;
         },
         [&](BarController& bar) {
             tower = openTower(bar);
             return tower.has_value();
         }},
    };
    // Over to the cell without a button held: the way from the item to the tower keeps it open.
    appendMoves(
        script, [&] { return *item; }, [&] { return tower->cell; });
    script.push_back({"the tower is still open with the pointer on its cell",
                      [](BarController&) { return true; },
                      [&](BarController& bar) {
                          tower = openTower(bar);
                          return tower.has_value();
                      }});
    script.push_back({"press on the cell",
                      [&](BarController& bar) {
                          desktop = desktopSpot(bar, *tower);
                          pointer({"mousedown", "1"});
                          return true;
                      },
                      [](BarController&) { return true; }});
    appendMoves(
        script, [&] { return tower->cell; }, [&] { return *desktop; }, 12);
    script.push_back(
        {"the cell flies and the tower holds open", [](BarController&) { return true; },
         [&](BarController& bar) {
             const auto* program = programTower(bar);
             if (!platform::DragController::shared().isDragging() ||
                 !program->isDismissalSuspended() || !openTower(bar)) {
                 return false;
             }
             (void)test_support::panelScreenshot(program->tower()->panel(), artifactFolder,
                                                 "tower-drag-in-flight.png");
             return true;
         }});
    script.push_back({"release on the desktop",
                      [](BarController&) {
                          pointer({"mouseup", "1"});
                          return true;
                      },
                      [](BarController& bar) {
                          const auto* program = programTower(bar);
                          return !platform::DragController::shared().isDragging() &&
                                 !program->isDismissalSuspended() &&
                                 !program->coordinator()->openGroupIdentity() &&
                                 !program->tower()->panel().isVisible();
                      }});
    script.push_back(
        {"the bar stands still after the drag", [](BarController&) { return true; },
         [](BarController& bar) {
             if (test_support::itemViewsMove(drawnBy(bar))) {
                 return false;
             }
             (void)test_support::panelScreenshot(
                 dynamic_cast<LivePanelSubstrate&>(*BarControllerTestAccess::substrate(bar))
                     .substrate()
                     ->panel(),
                 artifactFolder, "tower-drag-released.png");
             return true;
         }});
    ASSERT_EQ(runDragScript(std::move(script), lastShown), "") << "the bar showed: " << lastShown;
}

} // namespace
} // namespace vorlane
