// The bar program on a side edge of a real X server with a window manager
// (scripts/with-x11-desktop): its items run from the top down in the order they run from the left
// at the bottom edge, on the left and on the right edge alike, an item dragged down with the
// server's pointer (xdotool) lands where it is let go, and the keys of keyboard access ring the
// top item first and walk down. Three test applications whose icons have colours of their own
// are the items; where each stands is read from the item views' places on the screen and, for
// the order, also from the colours in the panel's picture.
#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Engine/Layout/Orientation.h"
#include "Engine/Layout/PhysicalEdge.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Hosting/Stores/FlagshipPresets.h"
#include "Vorlane/Controller/BarKeyboardAccessController.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/Wiring/LivePanelSubstrate.h"
#include "tests/InputX11/ProgramScriptX11Support.h"
#include "tests/PlatformX11/ChildProcess.h"
#include "tests/Vorlane/Controller/BarControllerTestAccess.h"
#include "tests/VorlaneX11/BarX11Support.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using test_support::appendMoves;
using test_support::ChildProcess;
using test_support::drawnBy;
using test_support::pointer;
using test_support::pressAt;
using test_support::runDragScript;
using test_support::runScript;
using test_support::Spot;
using test_support::Step;

[[maybe_unused]] const auto* const scratch =
    ::testing::AddGlobalTestEnvironment(new test_support::ScratchApplications(
        "vorlane-program-vertical-bar-x11-tests", VORLANE_X11_TEST_CLIENT));

const std::string artifactFolder = VORLANE_TEST_ARTIFACTS;

// The three applications the tests run, by the number of their scratch entries.
const std::vector<int> applications{1, 2, 3};

BarPanelSubstrate& substrateOf(BarController& bar) {
    return *dynamic_cast<LivePanelSubstrate&>(*BarControllerTestAccess::substrate(bar)).substrate();
}

// One window of each application, started one after the other so that the bar meets them in
// that order; empty when a client showed no window.
std::vector<std::unique_ptr<ChildProcess>> startApplications() {
    std::vector<std::unique_ptr<ChildProcess>> clients;
    for (const int number : applications) {
        clients.push_back(std::make_unique<ChildProcess>(
            std::vector<std::string>{VORLANE_X11_TEST_CLIENT, "--title",
                                     "Side edge " + test_support::numberedApplication(number),
                                     "--class", test_support::numberedClass(number)}));
        if (!clients.back()->readLine(10s)) {
            return {};
        }
    }
    return clients;
}

// The stored configuration of a bar on the edge, with icons large enough to find by colour.
void storeEdge(const test_support::ScratchStore& store, Orientation orientation, CrossSide side) {
    PresetEnvelope envelope = FlagshipPresets::keel();
    envelope.config.chrome.orientation = orientation;
    envelope.config.chrome.crossSide = side;
    envelope.config.chrome.itemSize = 48;
    ASSERT_TRUE(ConfigStore::write(
        PresetEnvelopeIO::exportPreset(envelope.config, envelope.lockfile, envelope.meta),
        store.configFile()));
}

// An application's window item as drawn, in the X server's pixels (top left, y down).
struct Placed {
    std::string token;
    platform::Rect frame;
};

// Where the window item of each application stands now; none until all three are drawn.
std::optional<std::map<int, Placed>> placedApplications(BarController& bar) {
    const RenderCoordinator& state = drawnBy(bar);
    const double height = BarControllerTestAccess::shape(bar).screen.frame.height();
    std::map<int, Placed> found;
    for (std::size_t i = 0; i < state.itemViews().size(); ++i) {
        const auto application = test_support::applicationOf(state.itemViewSourceItems()[i]);
        for (const int number : applications) {
            if (application != test_support::numberedEntry(number)) {
                continue;
            }
            const auto& view = *state.itemViews()[i];
            const auto frame = view.convertToScreen(view.bounds());
            if (!frame) {
                return std::nullopt;
            }
            found[number] = {state.itemViewSourceItems()[i].identity.token,
                             {{frame->minX(), height - frame->maxY()}, frame->size}};
        }
    }
    if (found.size() != applications.size()) {
        return std::nullopt;
    }
    return found;
}

// The applications in the order the bar's length runs: from the left on a horizontal bar, from
// the top on a vertical one.
std::vector<int> alongTheBar(const std::map<int, double>& starts) {
    std::vector<std::pair<double, int>> sorted;
    for (const auto& [number, start] : starts) {
        sorted.emplace_back(start, number);
    }
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> order;
    for (const auto& [start, number] : sorted) {
        order.push_back(number);
    }
    return order;
}

std::vector<int> viewOrder(const std::map<int, Placed>& placed, bool vertical) {
    std::map<int, double> starts;
    for (const auto& [number, item] : placed) {
        starts[number] = vertical ? item.frame.midY() : item.frame.midX();
    }
    return alongTheBar(starts);
}

// The applications in the order their icons' colours stand along the bar in the panel's
// picture (its first row at the top); empty while a colour is missing from it.
std::vector<int> pictureOrder(const QImage& shot, bool vertical) {
    std::map<int, double> starts;
    for (const int number : applications) {
        const QColor colour = test_support::numberedColor(number);
        double sum = 0;
        int count = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                const QColor pixel = shot.pixelColor(x, y);
                if (std::abs(pixel.red() - colour.red()) < 8 &&
                    std::abs(pixel.green() - colour.green()) < 8 &&
                    std::abs(pixel.blue() - colour.blue()) < 8) {
                    sum += vertical ? y : x;
                    ++count;
                }
            }
        }
        if (count < 20) {
            return {};
        }
        starts[number] = sum / count;
    }
    return alongTheBar(starts);
}

// The step that waits for the bar to stand on the edge with the three items held still, and
// reads their order from the views and from the panel's picture.
struct Orders {
    std::vector<int> views;
    std::vector<int> picture;
};

Step readOrders(PhysicalEdge edge, Orders& orders, const std::string& picture) {
    return {"wait for the three items on the edge", [](BarController&) { return true; },
            [edge, &orders, picture](BarController& bar) {
                auto& substrate = substrateOf(bar);
                const auto placed = placedApplications(bar);
                if (!placed || substrate.appliedEdge() != edge ||
                    substrate.panel().frame() != substrate.panelFrame() ||
                    test_support::itemViewsMove(drawnBy(bar))) {
                    return false;
                }
                const bool vertical = edge == PhysicalEdge::left || edge == PhysicalEdge::right;
                orders.views = viewOrder(*placed, vertical);
                orders.picture = pictureOrder(
                    test_support::panelScreenshot(substrate, artifactFolder, picture), vertical);
                return !orders.picture.empty();
            }};
}

TEST(ProgramVerticalBarX11, ItemsRunFromTheTopOnASideEdgeAsTheyRunFromTheLeftAtTheBottom) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const test_support::ScratchStore store("vertical-order-store");
    ASSERT_TRUE(test_support::showFirstDesktop()) << "the first desktop was not shown";
    const auto clients = startApplications();
    ASSERT_FALSE(clients.empty()) << "a test client showed no window";
    std::string lastShown;

    storeEdge(store, Orientation::horizontal, CrossSide::end);
    Orders bottom;
    ASSERT_EQ(
        runScript({readOrders(PhysicalEdge::bottom, bottom, "bottom-edge-order.png")}, lastShown),
        "")
        << "the bar showed: " << lastShown;
    ASSERT_EQ(bottom.views.size(), 3u);
    EXPECT_EQ(bottom.picture, bottom.views) << "the icons are drawn where their views stand";

    const struct {
        const char* name;
        CrossSide side;
        PhysicalEdge edge;
    } sides[] = {{"left", CrossSide::start, PhysicalEdge::left},
                 {"right", CrossSide::end, PhysicalEdge::right}};
    for (const auto& side : sides) {
        SCOPED_TRACE(side.name);
        storeEdge(store, Orientation::vertical, side.side);
        Orders seen;
        ASSERT_EQ(
            runScript({readOrders(side.edge, seen, std::string(side.name) + "-edge-order.png")},
                      lastShown),
            "")
            << "the bar showed: " << lastShown;
        EXPECT_EQ(seen.views, bottom.views) << "the items run from the top down";
        EXPECT_EQ(seen.picture, bottom.views) << "the icons are drawn from the top down";
    }
}

// The step that waits for the three items to stand still on the left edge, and gives them from
// the top down (each with where it stands) once their places held since the last turn.
Step waitOnTheLeftEdge(std::vector<int>& numbers, std::vector<Placed>& items) {
    auto lastMiddles = std::make_shared<std::optional<std::pair<double, double>>>();
    return {"wait for the three items still on the left edge", [](BarController&) { return true; },
            [&numbers, &items, lastMiddles](BarController& bar) {
                auto& substrate = substrateOf(bar);
                const auto placed = placedApplications(bar);
                if (!placed || substrate.appliedEdge() != PhysicalEdge::left ||
                    substrate.panel().frame() != substrate.panelFrame() ||
                    test_support::itemViewsMove(drawnBy(bar))) {
                    return false;
                }
                numbers = viewOrder(*placed, true);
                items.clear();
                for (const int number : numbers) {
                    items.push_back(placed->at(number));
                }
                const std::pair middles{items[0].frame.midY(), items[2].frame.midY()};
                const bool still = *lastMiddles == middles;
                *lastMiddles = middles;
                return still;
            }};
}

// Where a view's middle stands down the screen, in the X server's pixels; none off screen.
std::optional<double> middleDown(BarController& bar, const platform::View& view) {
    const auto frame = view.convertToScreen(view.bounds());
    if (!frame) {
        return std::nullopt;
    }
    return BarControllerTestAccess::shape(bar).screen.frame.height() - frame->midY();
}

TEST(ProgramVerticalBarX11, AnItemDraggedDownOnTheLeftEdgeLandsBetweenTheTwoItsDroppedBetween) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const test_support::ScratchStore store("vertical-drag-store");
    ASSERT_TRUE(test_support::showFirstDesktop()) << "the first desktop was not shown";
    const auto clients = startApplications();
    ASSERT_FALSE(clients.empty()) << "a test client showed no window";
    storeEdge(store, Orientation::vertical, CrossSide::start);
    std::string lastShown;

    // Top to bottom as they stood before the drag, each item's place in the X server's pixels.
    std::vector<Placed> before;
    std::vector<int> numbers;
    std::vector<Step> script{
        waitOnTheLeftEdge(numbers, before),
        pressAt([&] { return static_cast<int>(std::lround(before[0].frame.midX())); },
                [&] { return static_cast<int>(std::lround(before[0].frame.midY())); },
                "press on the top item")};
    // Down past the second item, to the middle of the gap between the second and the third.
    appendMoves(
        script,
        [&] {
            return Spot{static_cast<int>(std::lround(before[0].frame.midX())),
                        static_cast<int>(std::lround(before[0].frame.midY()))};
        },
        [&] {
            return Spot{static_cast<int>(std::lround(before[0].frame.midX())),
                        static_cast<int>(
                            std::lround((before[1].frame.maxY() + before[2].frame.minY()) / 2))};
        });
    std::vector<int> after;
    script.push_back({"release between the second and the third item",
                      [](BarController&) {
                          return pointer({"mouseup", "1"});
                      },
                      [&](BarController& bar) {
                          const auto placed = placedApplications(bar);
                          if (!placed || test_support::itemViewsMove(drawnBy(bar))) {
                              return false;
                          }
                          after = viewOrder(*placed, true);
                          return after != numbers;
                      }});
    ASSERT_EQ(runDragScript(std::move(script), lastShown), "") << "the bar showed: " << lastShown;

    ASSERT_EQ(numbers.size(), 3u);
    EXPECT_EQ(after, (std::vector<int>{numbers[1], numbers[0], numbers[2]}))
        << "the dragged item stands between the two it was let go between";
}

TEST(ProgramVerticalBarX11, OnTheLeftEdgeTheKeysRingTheTopItemFirstAndDownRingsTheOneBelow) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const test_support::ScratchStore store("vertical-keys-store");
    ASSERT_TRUE(test_support::showFirstDesktop()) << "the first desktop was not shown";
    const auto clients = startApplications();
    ASSERT_FALSE(clients.empty()) << "a test client showed no window";
    storeEdge(store, Orientation::vertical, CrossSide::start);
    std::string lastShown;

    const auto pressKeys = [](std::string name, std::string keys) {
        return Step{std::move(name),
                    [keys](BarController&) {
                        return test_support::xdotool({"key", keys});
                    },
                    [](BarController&) { return true; }};
    };
    // Where the ringed item's middle stands down the screen, and where every item's does.
    const auto ringed =
        [](BarController& bar,
           std::int64_t index) -> std::optional<std::pair<double, std::vector<double>>> {
        const auto& access = *bar.keyboardAccessController();
        const auto views = access.itemViews();
        if (!substrateOf(bar).isKeyboardAccessActive() || access.focusedIndex() != index ||
            index >= static_cast<std::int64_t>(views.size())) {
            return std::nullopt;
        }
        std::vector<double> all;
        for (const auto& view : views) {
            if (const auto down = middleDown(bar, *view)) {
                all.push_back(*down);
            }
        }
        const auto at = middleDown(bar, *views[static_cast<std::size_t>(index)]);
        return at ? std::optional(std::pair{*at, all}) : std::nullopt;
    };
    std::vector<int> numbers;
    std::vector<Placed> items;
    std::optional<std::pair<double, std::vector<double>>> first;
    std::optional<std::pair<double, std::vector<double>>> second;
    const std::vector<Step> script{
        waitOnTheLeftEdge(numbers, items),
        {"enter keyboard access",
         [](BarController&) {
             return test_support::xdotool({"key", "shift+alt+super+space"});
         },
         [&](BarController& bar) { return (first = ringed(bar, 0)).has_value(); }},
        {"press Down",
         [](BarController&) {
             return test_support::xdotool({"key", "Down"});
         },
         [&](BarController& bar) { return (second = ringed(bar, 1)).has_value(); }},
        pressKeys("leave keyboard access", "Escape"),
        {"keyboard access left", [](BarController&) { return true; },
         [](BarController& bar) { return !substrateOf(bar).isKeyboardAccessActive(); }},
    };
    ASSERT_EQ(runScript(script, lastShown), "") << "the bar showed: " << lastShown;

    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->first, *std::min_element(first->second.begin(), first->second.end()))
        << "the first item the keys ring stands at the top";
    // Down rings the item right below: the nearest one under the first.
    std::optional<double> below;
    for (const double down : first->second) {
        if (down > first->first && (!below || down < *below)) {
            below = down;
        }
    }
    ASSERT_TRUE(below) << "no item stands below the first one ringed";
    EXPECT_EQ(second->first, *below) << "Down rings the item below";
}

} // namespace
} // namespace vorlane
