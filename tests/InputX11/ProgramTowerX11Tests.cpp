// The bar program's hover tower on a real X server with a window manager
// (scripts/with-x11-desktop), driven through the server's pointer: three terminals of distinct
// background colours are one application item (grouping by application is on for these
// launches); resting on it opens the tower with one cell per terminal, each showing that
// terminal's colour; a click on the second cell makes its terminal the active window and closes
// the tower; a cell's close chip closes its terminal while the tower stays and shows two cells;
// leaving the tower unmaps it once its grace has passed, and another program's activation
// dismisses it at once. With auto-hide on, the bar stays shown while the pointer is in the open
// tower and hides once the tower has gone. Terminals of three shapes get pictures that cover
// their boxes alike with their own proportions, all of one height. Screenshots of the open
// towers are kept under the build folder. A program of its own, since the entry makes its own
// application object.
#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Engine/Configuration/SettingsStore.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Hosting/Stores/FlagshipPresets.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/Towers/HoverTower.h"
#include "Vorlane/Towers/TowerCoordinator.h"
#include "Vorlane/Wiring/LivePanelSubstrate.h"
#include "Vorlane/Wiring/ProgramTowerCoordinator.h"
#include "tests/InputX11/ProgramScriptX11Support.h"
#include "tests/PlatformX11/ChildProcess.h"
#include "tests/Support/EngineReadings.h"
#include "tests/Vorlane/Controller/BarControllerTestAccess.h"
#include "tests/VorlaneX11/BarX11Support.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using test_support::activeWindow;
using test_support::ChildProcess;
using test_support::firstLine;
using test_support::itemOnScreen;
using test_support::runScript;
using test_support::Step;
using test_support::windowItemOf;
using test_support::windowOf;
using test_support::xdotool;

const std::string testClient = VORLANE_X11_TEST_CLIENT;
const std::string artifactFolder = VORLANE_TEST_ARTIFACTS;

[[maybe_unused]] const auto* const scratch = ::testing::AddGlobalTestEnvironment(
    new test_support::ScratchApplications("vorlane-program-tower-x11-tests", testClient));

// The terminals' backgrounds: far from each other and from the terminal icon's red, so a cell
// showing its icon, a blank placeholder or another terminal's picture is told apart.
struct Terminal {
    std::string title;
    std::string background;
    QColor colour;
};
const std::vector<Terminal> terminals{
    {"Tower amber", "#e6b41e", QColor(0xe6, 0xb4, 0x1e)},
    {"Tower green", "#28aa5a", QColor(0x28, 0xaa, 0x5a)},
    {"Tower violet", "#7846d2", QColor(0x78, 0x46, 0xd2)},
};

// Three terminals, each writing in its own background colour so its whole window is that
// colour, and a program of another application.
class Desktop {
public:
    Desktop() {
        for (const auto& terminal : terminals) {
            processes_.push_back(std::make_unique<ChildProcess>(std::vector<std::string>{
                "xterm", "-title", terminal.title, "-bg", terminal.background, "-fg",
                terminal.background, "-e", "sleep", "600"}));
        }
        processes_.push_back(std::make_unique<ChildProcess>(std::vector<std::string>{
            testClient, "--title", "Tower bystander", "--class", "probe,Probe"}));
        const auto line = processes_.back()->readLine(10s);
        if (line && line->starts_with("window ")) {
            bystander = line->substr(7);
        }
    }

    // Whether the terminal of that title still runs.
    bool runs(const std::string& title) {
        for (std::size_t i = 0; i < terminals.size(); ++i) {
            if (terminals[i].title == title) {
                return !processes_[i]->waitForExit(0ms).has_value();
            }
        }
        return false;
    }

    // The test client's window, none when it showed none.
    std::optional<std::string> bystander;

private:
    std::vector<std::unique_ptr<ChildProcess>> processes_;
};

ProgramTowerCoordinator* towersOf(BarController& bar) {
    return dynamic_cast<ProgramTowerCoordinator*>(BarControllerTestAccess::tower(bar).get());
}

BarPanelSubstrate& substrateOf(BarController& bar) {
    return *dynamic_cast<LivePanelSubstrate&>(*BarControllerTestAccess::substrate(bar)).substrate();
}

double screenHeight(BarController& bar) {
    return BarControllerTestAccess::shape(bar).screen.frame.height();
}

// A rectangle in the X server's pixels (top left, y down).
struct Spot {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int midX() const { return x + width / 2; }
    int midY() const { return y + height / 2; }
};

std::optional<Spot> onScreen(const platform::View& view, double height) {
    const auto frame = view.convertToScreen(view.bounds());
    if (!frame) {
        return std::nullopt;
    }
    return Spot{static_cast<int>(std::lround(frame->minX())),
                static_cast<int>(std::lround(height - frame->maxY())),
                static_cast<int>(std::lround(frame->width())),
                static_cast<int>(std::lround(frame->height()))};
}

// The terminals' item on the bar; none while it is not drawn.
std::optional<std::pair<int, int>> terminalsItem(BarController& bar) {
    return itemOnScreen(bar, windowItemOf(test_support::terminalEntry));
}

// The tower's cells as the panel shows them: each one's window, its title and where it stands.
struct Cell {
    std::string window;
    std::string title;
    Spot spot;
};

// The windows' titles as read from the X server, kept for the length of one test so a window
// closed since is still named (the server hands the numbers of closed windows on to new ones).
using Titles = std::map<std::string, std::string>;

std::string titleOf(const std::string& window, Titles& titles) {
    if (const auto found = titles.find(window); found != titles.end()) {
        return found->second;
    }
    const std::string title = firstLine({"xdotool", "getwindowname", window}).value_or("");
    if (!title.empty()) {
        titles.emplace(window, title);
    }
    return title;
}

std::vector<Cell> towerCells(BarController& bar, Titles& titles) {
    std::vector<Cell> cells;
    const auto* towers = towersOf(bar);
    if (!towers) {
        return cells;
    }
    for (const auto& view : towers->tower()->childViews()) {
        const auto window = windowOf(view->identity());
        const auto spot = onScreen(*view, screenHeight(bar));
        if (!window || !spot) {
            return {};
        }
        cells.push_back(Cell{*window, titleOf(*window, titles), *spot});
    }
    return cells;
}

// What the tower's panel draws now.
QImage towerPicture(HoverTower& tower) {
    tower.panel().display();
    const platform::Bitmap& drawn = tower.panel().lastDrawn();
    return QImage(reinterpret_cast<const uchar*>(drawn.pixels.data()), drawn.width, drawn.height,
                  drawn.width * 4, QImage::Format_ARGB32_Premultiplied)
        .copy();
}

bool near(const QColor& pixel, const QColor& colour) {
    return std::abs(pixel.red() - colour.red()) < 16 &&
           std::abs(pixel.green() - colour.green()) < 16 &&
           std::abs(pixel.blue() - colour.blue()) < 16;
}

// The share of the area's pixels that have the colour.
double share(const QImage& image, const Spot& area, const QColor& colour) {
    int matching = 0;
    int all = 0;
    for (int y = std::max(0, area.y); y < std::min(image.height(), area.y + area.height); ++y) {
        for (int x = std::max(0, area.x); x < std::min(image.width(), area.x + area.width); ++x) {
            ++all;
            matching += near(image.pixelColor(x, y), colour) ? 1 : 0;
        }
    }
    return all == 0 ? 0 : double(matching) / all;
}

const Terminal* terminalTitled(const std::string& title) {
    for (const auto& terminal : terminals) {
        if (terminal.title == title) {
            return &terminal;
        }
    }
    return nullptr;
}

// Whether every cell shows its own terminal's colour over a good part of it and no other
// terminal's anywhere; `why` says what the cells showed.
bool cellsShowTheirColours(BarController& bar, const std::vector<Cell>& cells, std::string& why) {
    auto& tower = *towersOf(bar)->tower();
    const QImage picture = towerPicture(tower);
    const platform::Rect panel = tower.panel().frame();
    const double scale = panel.width() > 0 ? picture.width() / panel.width() : 1;
    const int panelTop = static_cast<int>(std::lround(screenHeight(bar) - panel.maxY()));
    const int panelLeft = static_cast<int>(std::lround(panel.minX()));
    why.clear();
    bool all = true;
    for (const auto& cell : cells) {
        const Terminal* own = terminalTitled(cell.title);
        if (!own) {
            why += "a cell of an unknown window '" + cell.title + "'; ";
            all = false;
            continue;
        }
        const Spot inPanel{static_cast<int>((cell.spot.x - panelLeft) * scale),
                           static_cast<int>((cell.spot.y - panelTop) * scale),
                           static_cast<int>(cell.spot.width * scale),
                           static_cast<int>(cell.spot.height * scale)};
        const double mine = share(picture, inPanel, own->colour);
        why += cell.title + ": " + std::to_string(static_cast<int>(mine * 100)) + "% own";
        bool others = false;
        for (const auto& terminal : terminals) {
            if (&terminal != own && share(picture, inPanel, terminal.colour) > 0) {
                others = true;
                why += ", shows " + terminal.title;
            }
        }
        why += "; ";
        all = all && mine >= 0.2 && !others;
    }
    return all;
}

// The step that rests the pointer on the terminals' item until the tower shows `count` cells,
// each with its own terminal's colour. An item still gliding into its place when the pointer
// came is followed: the pointer is put on it again wherever it stopped.
Step restOnTheItemUntilTheTowerShows(std::size_t count, std::vector<Cell>& cells, Titles& titles,
                                     std::string& why) {
    auto at = std::make_shared<std::optional<std::pair<int, int>>>();
    const auto follow = [at](BarController& bar) {
        const auto item = terminalsItem(bar);
        if (!item) {
            return false;
        }
        if (*at != item) {
            xdotool({"mousemove", std::to_string(item->first), std::to_string(item->second)});
            *at = item;
        }
        return true;
    };
    return {"rest on the terminals' item until the tower shows " + std::to_string(count) +
                " pictures",
            [at, follow](BarController& bar) {
                at->reset();
                return follow(bar);
            },
            [&cells, &titles, &why, count, follow](BarController& bar) {
                const auto* towers = towersOf(bar);
                if (!towers || !towers->openGroupIdentity() ||
                    !test_support::windowViewable(towers->tower()->panel().windowNumber())) {
                    (void)follow(bar);
                    why = "the tower is not shown";
                    return false;
                }
                cells = towerCells(bar, titles);
                if (cells.size() != count) {
                    why = "the tower shows " + std::to_string(cells.size()) + " cells";
                    return false;
                }
                return cellsShowTheirColours(bar, cells, why);
            }};
}

Step moveTo(std::string name, std::function<std::optional<std::pair<int, int>>()> spot,
            std::function<bool(BarController&)> done) {
    return {std::move(name),
            [spot](BarController&) {
                const auto at = spot();
                if (!at) {
                    return false;
                }
                xdotool({"mousemove", std::to_string(at->first), std::to_string(at->second)});
                return true;
            },
            std::move(done)};
}

bool towerOpen(BarController& bar) {
    const auto* towers = towersOf(bar);
    return towers && towers->openGroupIdentity() &&
           test_support::windowViewable(towers->tower()->panel().windowNumber());
}

bool towerGone(BarController& bar) {
    const auto* towers = towersOf(bar);
    return towers && !towers->openGroupIdentity() &&
           !test_support::windowViewable(towers->tower()->panel().windowNumber());
}

// The bar on the first desktop with grouping by application, its stored files in a scratch
// folder; with `autoHide`, a stored configuration that hides the bar.
class TowerStore : public test_support::ScratchStore {
public:
    explicit TowerStore(const std::string& name, bool autoHide = false) : ScratchStore(name, true) {
        EXPECT_TRUE(test_support::showFirstDesktop()) << "the first desktop was not shown";
        if (autoHide) {
            PresetEnvelope envelope = FlagshipPresets::spar();
            envelope.config.chrome.autoHide = true;
            EXPECT_TRUE(ConfigStore::write(
                PresetEnvelopeIO::exportPreset(envelope.config, envelope.lockfile, envelope.meta),
                configFile()));
        }
    }
};

// How many terminal windows the X server has.
std::size_t terminalWindows() {
    ChildProcess search({"xdotool", "search", "--class", "XTerm"});
    std::size_t count = 0;
    while (search.readLine(3s)) {
        ++count;
    }
    (void)search.waitForExit(3s);
    return count;
}

Step waitForTheTerminalsItem() {
    return {"wait for the three terminals as one item", [](BarController&) { return true; },
            [](BarController& bar) {
                const auto& state = test_support::drawnBy(bar);
                std::size_t items = 0;
                for (const auto& item : state.itemViewSourceItems()) {
                    items += windowItemOf(test_support::terminalEntry)(item) ? 1 : 0;
                }
                return items == 1 && towersOf(bar) && terminalWindows() == 3 &&
                       !test_support::itemViewsMove(state);
            }};
}

// A test on a desktop of three terminals as one item and a bystander, its stored files in a
// scratch folder named for the test, and what its script reads of the bar and the tower.
class ProgramTowerTerminalsX11 : public ::testing::Test {
protected:
    explicit ProgramTowerTerminalsX11(bool autoHide = false)
        : store(std::string("tower-") +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name(),
                autoHide) {}

    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
        ASSERT_TRUE(desktop.bystander) << "the test client showed no window";
    }

    Step restUntilTheTowerShows(std::size_t count) {
        return restOnTheItemUntilTheTowerShows(count, cells, titles, why);
    }

    const TowerStore store;
    Desktop desktop;
    std::string lastShown;
    std::string why;
    std::vector<Cell> cells;
    Titles titles;
};

// The same with a stored configuration that hides the bar.
class ProgramTowerAutoHiddenX11 : public ProgramTowerTerminalsX11 {
protected:
    ProgramTowerAutoHiddenX11() : ProgramTowerTerminalsX11(true) {}
};

TEST_F(ProgramTowerTerminalsX11,
       RestingOnAnApplicationOpensItsTowerWhoseCellsActivateAndCloseWindows) {
    std::optional<Cell> activated;
    std::optional<Cell> closed;
    std::size_t chipCell = 0;
    bool stayed = true;
    std::chrono::steady_clock::time_point left;
    std::chrono::milliseconds graceSeen{0};

    const auto cellMiddle = [&](std::size_t index) {
        return [&cells = cells, index]() -> std::optional<std::pair<int, int>> {
            if (index >= cells.size()) {
                return std::nullopt;
            }
            return std::pair{cells[index].spot.midX(), cells[index].spot.midY()};
        };
    };
    std::vector<Step> script{
        waitForTheTerminalsItem(),
        restUntilTheTowerShows(3),
        {"keep a screenshot of the open tower",
         [&](BarController& bar) {
             const QImage shot = towerPicture(*towersOf(bar)->tower());
             std::filesystem::create_directories(artifactFolder);
             return shot.save(QString::fromStdString(artifactFolder + "/tower-open.png"), "PNG");
         },
         [](BarController&) { return true; }},
        {"click the second cell",
         [&](BarController&) {
             activated = cells.at(1);
             xdotool({"mousemove", std::to_string(activated->spot.midX()),
                      std::to_string(activated->spot.midY()), "click", "1"});
             return true;
         },
         [&](BarController& bar) { return activeWindow() == activated->window && towerGone(bar); }},
        restUntilTheTowerShows(3),
        // The chip of a terminal that is not the active window, so closing it moves the focus
        // nowhere.
        moveTo(
            "rest on a cell whose terminal is not active",
            [&]() -> std::optional<std::pair<int, int>> {
                const auto active = activeWindow();
                chipCell = cells[0].window == active ? 1 : 0;
                return cellMiddle(chipCell)();
            },
            [&](BarController& bar) {
                const auto& views = towersOf(bar)->tower()->childViews();
                return towerOpen(bar) && views.size() == 3 && views[chipCell]->closeButton() &&
                       !views[chipCell]->closeButton()->isHidden();
            }),
        {"press the cell's close chip",
         [&](BarController& bar) {
             const auto& views = towersOf(bar)->tower()->childViews();
             const auto chip = onScreen(*views[chipCell]->closeButton(), screenHeight(bar));
             if (!chip) {
                 return false;
             }
             closed = cells[chipCell];
             xdotool({"mousemove", std::to_string(chip->midX()), std::to_string(chip->midY()),
                      "click", "1"});
             return true;
         },
         [&](BarController& bar) {
             if (!towerOpen(bar)) {
                 stayed = false;
                 why = "the tower closed";
                 return false;
             }
             const auto now = towerCells(bar, titles);
             if (desktop.runs(closed->title) || now.size() != 2) {
                 why = "the tower shows " + std::to_string(now.size()) + " cells";
                 return false;
             }
             cells = now;
             return std::none_of(now.begin(), now.end(),
                                 [&](const Cell& cell) { return cell.window == closed->window; });
         }},
        {"move away from the bar and the tower",
         [&](BarController&) {
             left = std::chrono::steady_clock::now();
             xdotool({"mousemove", "640", "200"});
             return true;
         },
         [&](BarController& bar) {
             if (!towerGone(bar)) {
                 return false;
             }
             graceSeen = std::chrono::duration_cast<std::chrono::milliseconds>(
                 std::chrono::steady_clock::now() - left);
             return true;
         }},
        restUntilTheTowerShows(2),
        moveTo("rest in the tower", cellMiddle(0), towerOpen),
        {"activate the other program",
         [&](BarController&) {
             xdotool({"windowactivate", *desktop.bystander});
             return true;
         },
         [&](BarController& bar) { return activeWindow() == desktop.bystander && towerGone(bar); }},
    };
    EXPECT_EQ(runScript(std::move(script), lastShown, 25ms), "")
        << "the bar showed: " << lastShown << "; the tower: " << why;
    EXPECT_TRUE(stayed) << "the tower went while its cell's window closed";
    // The tower waits out its grace of 100 ms after the pointer left.
    EXPECT_GE(graceSeen, 100ms);
}

TEST_F(ProgramTowerAutoHiddenX11,
       AnAutoHiddenBarStaysShownWhileItsTowerIsOpenAndHidesOnceItHasGone) {
    const auto shown = [](BarController& bar) {
        return test_support::barShownWhole(substrateOf(bar));
    };
    const auto hidden = [](BarController& bar) {
        auto& substrate = substrateOf(bar);
        const ScreenMetrics screen = BarControllerTestAccess::shape(bar).screen;
        return substrate.concealment().isSlidOffEdge &&
               substrate.panel().frame() == substrate.panelFrame() &&
               substrate.panel().frame().maxY() <= screen.visibleFrame.minY();
    };
    // Turns seen with the pointer in the open tower, and whether the bar was shown on each.
    int turnsInTower = 0;
    bool shownThroughout = true;
    std::chrono::steady_clock::time_point inTowerSince;

    std::vector<Step> script{
        waitForTheTerminalsItem(),
        {"wait for the bar to hide", [](BarController&) { return true; }, hidden},
        {"rest at the bottom edge",
         [](BarController& bar) {
             const auto item = terminalsItem(bar);
             if (!item) {
                 return false;
             }
             // Onto the last row as a mouse moves (XTest), which the desktop reports to every
             // program; a warp would tell only the windows the pointer crosses.
             xdotool({"mousemove", std::to_string(item->first),
                      std::to_string(static_cast<int>(screenHeight(bar)) - 2), "mousemove_relative",
                      "0", "1"});
             return true;
         },
         shown},
        restUntilTheTowerShows(3),
        moveTo(
            "rest in the tower, off the bar",
            [&]() -> std::optional<std::pair<int, int>> {
                inTowerSince = std::chrono::steady_clock::now();
                return std::pair{cells[0].spot.midX(), cells[0].spot.y + 4};
            },
            [&](BarController& bar) {
                ++turnsInTower;
                shownThroughout = shownThroughout && shown(bar) && towerOpen(bar);
                // Long past the auto-hide's linger and many turns of its 16 ms poll.
                return std::chrono::steady_clock::now() - inTowerSince > 1500ms &&
                       turnsInTower > 10;
            }),
        {"move away from the bar and the tower",
         [](BarController&) {
             xdotool({"mousemove", "640", "200"});
             return true;
         },
         [&](BarController& bar) { return towerGone(bar) && hidden(bar); }},
    };
    EXPECT_EQ(runScript(std::move(script), lastShown, 25ms), "")
        << "the bar showed: " << lastShown << "; the tower: " << why;
    EXPECT_TRUE(shownThroughout) << "the bar hid while its tower was open";
}

// Terminals of three shapes, each one colour edge to edge, as one application item.
struct Shape {
    std::string title;
    std::string geometry;
    std::string background;
    QColor colour;
};
const std::vector<Shape> shapes{
    {"Shape wide", "80x24", "#e6b41e", QColor(0xe6, 0xb4, 0x1e)},
    {"Shape tall", "30x40", "#28aa5a", QColor(0x28, 0xaa, 0x5a)},
    {"Shape square", "60x16", "#7846d2", QColor(0x78, 0x46, 0xd2)},
};

// The size of the window's own area (without the window manager's frame), as xwininfo reads it.
std::optional<platform::Size> clientSize(const std::string& window) {
    ChildProcess info({"xwininfo", "-id", window});
    std::optional<double> width;
    std::optional<double> height;
    while (const auto line = info.readLine(3s)) {
        const auto number = [&](const std::string& key) -> std::optional<double> {
            const auto at = line->find(key);
            return at == std::string::npos
                       ? std::nullopt
                       : std::optional(std::stod(line->substr(at + key.size())));
        };
        width = width ? width : number("Width: ");
        height = height ? height : number("Height: ");
    }
    (void)info.waitForExit(3s);
    if (!width || !height) {
        return std::nullopt;
    }
    return platform::Size{*width, *height};
}

// Where one cell's picture shows its window: the bounding rows and columns of the window's colour
// inside the cell's preview area, in the panel's drawn pixels; the area itself beside it.
struct Picture {
    Spot area;
    Spot coloured;
};

std::optional<Picture> pictureOf(const QImage& drawn, const BoxItemView& cell,
                                 const platform::Rect& panel, double scale, const QColor& colour) {
    const auto image = cell.imageView();
    const platform::View* area = image ? image->superview() : nullptr;
    if (!area) {
        return std::nullopt;
    }
    const auto frame = area->convertToScreen(area->bounds());
    if (!frame) {
        return std::nullopt;
    }
    const Spot inPanel{static_cast<int>(std::lround((frame->minX() - panel.minX()) * scale)),
                       static_cast<int>(std::lround((panel.maxY() - frame->maxY()) * scale)),
                       static_cast<int>(std::lround(frame->width() * scale)),
                       static_cast<int>(std::lround(frame->height() * scale))};
    int left = inPanel.x + inPanel.width;
    int right = inPanel.x - 1;
    int top = inPanel.y + inPanel.height;
    int bottom = inPanel.y - 1;
    for (int y = std::max(0, inPanel.y); y < std::min(drawn.height(), inPanel.y + inPanel.height);
         ++y) {
        for (int x = std::max(0, inPanel.x); x < std::min(drawn.width(), inPanel.x + inPanel.width);
             ++x) {
            if (near(drawn.pixelColor(x, y), colour)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < left) {
        return Picture{inPanel, {}};
    }
    return Picture{inPanel, {left, top, right - left + 1, bottom - top + 1}};
}

// Resting on an item of terminals of three shapes opens a tower of one uniform box per terminal
// (the screen's proportions); each picture is its whole terminal scaled alike on both axes to
// cover the box, never grown past the terminal's own size, kept from the box's left edge, so
// every picture fills the box's full height and is as wide as its covering size allows: no
// band of the cell shows through above or below a picture, and none is narrower than it should
// be.
TEST(ProgramTowerX11,
     TowerPicturesOfWindowsOfDifferentShapesCoverTheirBoxesWithTheirOwnProportions) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const TowerStore store("tower-shapes-store");
    std::vector<std::unique_ptr<ChildProcess>> processes;
    for (const auto& shape : shapes) {
        processes.push_back(std::make_unique<ChildProcess>(std::vector<std::string>{
            "xterm", "-geometry", shape.geometry, "-title", shape.title, "-bg", shape.background,
            "-fg", shape.background, "-cr", shape.background, "-e", "sleep", "600"}));
    }
    std::string lastShown;
    std::string why;
    std::map<std::string, Picture> pictures;
    std::map<std::string, platform::Size> clients;
    std::optional<std::pair<int, int>> at;
    QImage shot;
    const auto shapeTitled = [](const std::string& title) -> const Shape* {
        for (const auto& shape : shapes) {
            if (shape.title == title) {
                return &shape;
            }
        }
        return nullptr;
    };
    Titles titles;
    std::vector<Step> script{
        waitForTheTerminalsItem(),
        {"rest on the terminals' item until every picture shows its terminal",
         [&](BarController& bar) {
             at.reset();
             return terminalsItem(bar).has_value();
         },
         [&](BarController& bar) {
             const auto item = terminalsItem(bar);
             if (item && item != at) {
                 xdotool({"mousemove", std::to_string(item->first), std::to_string(item->second)});
                 at = item;
             }
             auto* towers = towersOf(bar);
             if (!towerOpen(bar)) {
                 why = "the tower is not shown";
                 return false;
             }
             auto& tower = *towers->tower();
             const auto& views = tower.childViews();
             if (views.size() != shapes.size()) {
                 why = "the tower shows " + std::to_string(views.size()) + " cells";
                 return false;
             }
             shot = towerPicture(tower);
             const platform::Rect panel = tower.panel().frame();
             const double scale = panel.width() > 0 ? shot.width() / panel.width() : 1;
             pictures.clear();
             for (const auto& view : views) {
                 const auto window = windowOf(view->identity());
                 const Shape* shape = window ? shapeTitled(titleOf(*window, titles)) : nullptr;
                 if (!shape || !tower.hasContentArrived(view->identity())) {
                     why = "a cell's picture has not come";
                     return false;
                 }
                 const auto picture = pictureOf(shot, *view, panel, scale, shape->colour);
                 const auto client = clientSize(*window);
                 if (!picture || picture->coloured.width == 0 || !client) {
                     why = shape->title + " shows none of its colour";
                     return false;
                 }
                 pictures[shape->title] = *picture;
                 clients[shape->title] = *client;
             }
             return true;
         }},
    };
    EXPECT_EQ(runScript(std::move(script), lastShown, 25ms), "")
        << "the bar showed: " << lastShown << "; the tower: " << why;
    std::filesystem::create_directories(artifactFolder);
    (void)shot.save(QString::fromStdString(artifactFolder + "/tower-shapes.png"), "PNG");
    ASSERT_EQ(pictures.size(), shapes.size());
    // The boxes and their pictures stand on half points: up to two pixels of blended edge.
    constexpr double edge = 2.5;
    int lowest = pictures.begin()->second.coloured.height;
    int highest = lowest;
    for (const auto& [title, picture] : pictures) {
        lowest = std::min(lowest, picture.coloured.height);
        highest = std::max(highest, picture.coloured.height);
    }
    EXPECT_LE(highest - lowest, 1) << "the pictures' heights differ";
    for (const auto& [title, picture] : pictures) {
        const platform::Size client = clients.at(title);
        const Spot& area = picture.area;
        // The covering size of the terminal over the box, at most the terminal's own.
        const double cover =
            std::min(1.0, std::max(area.width / client.width, area.height / client.height));
        const double width = std::min<double>(area.width, std::round(client.width * cover));
        const double height = std::min<double>(area.height, std::round(client.height * cover));
        EXPECT_NEAR(picture.coloured.height, height, edge)
            << title << " (" << client.width << " x " << client.height << ") in a box of "
            << area.width << " x " << area.height << " is drawn " << picture.coloured.width << " x "
            << picture.coloured.height;
        EXPECT_NEAR(picture.coloured.width, width, edge)
            << title << " (" << client.width << " x " << client.height << ") in a box of "
            << area.width << " x " << area.height << " is drawn " << picture.coloured.width << " x "
            << picture.coloured.height;
        // Kept from the box's left edge and its top: what the crop leaves out is on the right.
        EXPECT_NEAR(picture.coloured.x, area.x, edge) << title;
        EXPECT_NEAR(picture.coloured.y, area.y, edge) << title;
    }
}

// Forty windows of the twelve numbered applications, each window an item of its own: far more
// than the screen's width holds at rest. With the Crowding page's tightest gap at 0, every item
// is drawn beside its neighbours inside the panel, none over another, and the pointer resting on
// one of them opens its tower.
TEST(ProgramTowerX11,
     FortyWindowsWithNoOverlapAllowedShrinkSideBySideInsideTheBarAndTheOneRestedOnOpensItsTower) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const test_support::ScratchStore store("crowded-tower-store");
    ASSERT_TRUE(test_support::showFirstDesktop()) << "the first desktop was not shown";
    // Four windows each of the first four applications, three each of the other eight.
    std::vector<std::unique_ptr<ChildProcess>> clients;
    std::size_t windows = 0;
    for (int number = 1; number <= test_support::numberedApplicationCount; ++number) {
        const int count = number <= 4 ? 4 : 3;
        clients.push_back(std::make_unique<ChildProcess>(std::vector<std::string>{
            testClient, "--class", test_support::numberedClass(number), "--title",
            "Crowd " + test_support::numberedApplication(number), "--count",
            std::to_string(count)}));
        for (int k = 0; k < count; ++k) {
            ASSERT_TRUE(clients.back()->readLine(10s)) << test_support::numberedClass(number);
            ++windows;
        }
    }
    ASSERT_EQ(windows, 40u);

    const auto isWindow = [](const SourceItem& item) {
        return item.identity.token.starts_with("window:org.example.App");
    };
    std::string lastShown;
    std::string why;
    // The items' frames on the screen, in bar order, once all forty stand still.
    std::vector<Spot> drawn;
    std::optional<Spot> panel;
    std::optional<ItemIdentity> rested;
    std::vector<Step> script{
        {"keep neighbours side by side",
         [](BarController& bar) {
             BarControllerTestAccess::settingsStore(bar)->seed(
                 SettingsBag{{{"gap-minimum", SettingsValue::text("0")}}}, builtin::compaction);
             return true;
         },
         [](BarController&) { return true; }},
        {"wait for the forty windows' items to stand still", [](BarController&) { return true; },
         [&](BarController& bar) {
             const RenderCoordinator& state = test_support::drawnBy(bar);
             std::size_t shown = 0;
             for (const auto& item : state.itemViewSourceItems()) {
                 shown += isWindow(item) ? 1 : 0;
             }
             if (shown != 40 || test_support::itemViewsMove(state) || !towersOf(bar)) {
                 return false;
             }
             drawn.clear();
             for (const auto& view : state.itemViews()) {
                 if (view->isHidden()) {
                     continue;
                 }
                 const auto spot = onScreen(*view, screenHeight(bar));
                 if (!spot) {
                     return false;
                 }
                 drawn.push_back(*spot);
             }
             const platform::Rect frame = substrateOf(bar).panel().frame();
             panel = Spot{static_cast<int>(std::lround(frame.minX())),
                          static_cast<int>(std::lround(screenHeight(bar) - frame.maxY())),
                          static_cast<int>(std::lround(frame.width())),
                          static_cast<int>(std::lround(frame.height()))};
             (void)test_support::panelScreenshot(substrateOf(bar), artifactFolder,
                                                 "crowded-bar.png");
             return true;
         }},
        {"rest on the twentieth window's item until its tower shows",
         [&](BarController& bar) {
             const RenderCoordinator& state = test_support::drawnBy(bar);
             std::size_t seen = 0;
             for (std::size_t i = 0; i < state.itemViews().size(); ++i) {
                 if (isWindow(state.itemViewSourceItems()[i]) && ++seen == 20) {
                     rested = state.itemViewSourceItems()[i].identity;
                     const auto spot = onScreen(*state.itemViews()[i], screenHeight(bar));
                     if (!spot) {
                         return false;
                     }
                     xdotool(
                         {"mousemove", std::to_string(spot->midX()), std::to_string(spot->midY())});
                     return true;
                 }
             }
             return false;
         },
         [&](BarController& bar) {
             const auto* towers = towersOf(bar);
             const auto open = towers ? towers->openGroupIdentity() : std::nullopt;
             why = open ? "the tower of " + open->token + " opened" : "no tower opened";
             return open == rested &&
                    test_support::windowViewable(towers->tower()->panel().windowNumber());
         }},
    };
    EXPECT_EQ(runScript(std::move(script), lastShown), "")
        << why << "; the bar showed: " << lastShown;

    ASSERT_TRUE(panel);
    ASSERT_GE(drawn.size(), 40u);
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_GE(drawn[i].x, panel->x) << "item " << i << " starts left of the panel";
        EXPECT_LE(drawn[i].x + drawn[i].width, panel->x + panel->width)
            << "item " << i << " ends right of the panel";
        // One pixel for the rounding of frames that fall between pixels.
        if (i + 1 < drawn.size()) {
            EXPECT_LE(drawn[i].x + drawn[i].width, drawn[i + 1].x + 1)
                << "item " << i << " is drawn over the next one";
        }
    }
}

// A bar showing no canvas has started nothing of the web engine: no engine process under it, none
// of the engine's libraries and no GL driver mapped, and no software rasteriser's thread in it,
// read from the process while it runs; and resting on an application still opens its tower,
// through the server's pointer.
TEST_F(ProgramTowerTerminalsX11, ADefaultBarStartsNoWebEngineNorGLAndRestingOnAnItemOpensItsTower) {
    std::vector<std::string> helpersShown;
    std::vector<std::string> driversShown;
    std::vector<std::string> librariesShown;
    std::size_t rasterisersShown = 0;
    // What the process shows at each reading, gathered.
    const auto readProcess = [&](BarController&) {
        for (auto& helper : test_support::engineHelperProcesses()) {
            helpersShown.push_back(std::move(helper));
        }
        for (auto& driver : test_support::glDriverMappings()) {
            driversShown.push_back(std::move(driver));
        }
        for (auto& library : test_support::engineLibraryMappings()) {
            librariesShown.push_back(std::move(library));
        }
        rasterisersShown = std::max(rasterisersShown, test_support::rasteriserThreads());
        return true;
    };
    std::vector<Step> script{
        waitForTheTerminalsItem(),
        {"read the process once the bar is drawn", readProcess,
         [](BarController&) { return true; }},
        restUntilTheTowerShows(3),
        {"read the process with the tower open", readProcess, [](BarController&) { return true; }},
    };
    EXPECT_EQ(runScript(std::move(script), lastShown), "")
        << why << "; the bar showed: " << lastShown;
    EXPECT_EQ(helpersShown, std::vector<std::string>{}) << "engine processes ran";
    EXPECT_EQ(driversShown, std::vector<std::string>{}) << "a GL driver was mapped";
    EXPECT_EQ(librariesShown, std::vector<std::string>{}) << "the engine's libraries were mapped";
    EXPECT_EQ(rasterisersShown, 0u) << "the software rasteriser's threads ran";
}

// Where the pointer is on the screen, as the X server says.
std::optional<std::pair<int, int>> pointerSpot() {
    ChildProcess query({"xdotool", "getmouselocation", "--shell"});
    std::optional<int> x;
    std::optional<int> y;
    while (const auto line = query.readLine(3s)) {
        if (line->starts_with("X=")) {
            x = std::stoi(line->substr(2));
        } else if (line->starts_with("Y=")) {
            y = std::stoi(line->substr(2));
        }
    }
    (void)query.waitForExit(3s);
    return x && y ? std::optional(std::pair{*x, *y}) : std::nullopt;
}

TEST_F(ProgramTowerTerminalsX11, AJumpBackOntoThePixelThePointerLeftTheItemFromOpensItsTowerAgain) {
    std::optional<std::pair<int, int>> left;
    std::vector<Step> script{
        waitForTheTerminalsItem(),
        restUntilTheTowerShows(3),
        moveTo(
            "jump off the bar and the tower",
            [&]() -> std::optional<std::pair<int, int>> {
                left = pointerSpot();
                return left ? std::optional(std::pair{640, 200}) : std::nullopt;
            },
            towerGone),
        // One jump, no glide: the toolkit last saw the pointer on that very pixel, so the bar
        // gets an enter and no move.
        moveTo(
            "jump back onto the pixel it left from", [&] { return left; }, towerOpen),
    };
    EXPECT_EQ(runScript(std::move(script), lastShown), "")
        << why << "; the bar showed: " << lastShown;
}

// How far the bar lifts the terminals' item above its edge now; none while it is not drawn.
std::optional<double> terminalsLift(BarController& bar) {
    const RenderCoordinator& state = test_support::drawnBy(bar);
    const auto accepts = windowItemOf(test_support::terminalEntry);
    for (std::size_t i = 0; i < state.itemViews().size(); ++i) {
        if (accepts(state.itemViewSourceItems()[i])) {
            return state.itemViews()[i]->hoverLiftOffset;
        }
    }
    return std::nullopt;
}

// The item the pointer rests on is raised above the bar's edge while the pointer is on it and
// settles when the pointer leaves it, also once its tower has opened: for the pointer gone into
// the tower (just inside its edge nearest the bar, and on a cell), and for the pointer gone off
// the bar and the tower.
TEST_F(ProgramTowerTerminalsX11,
       AnItemRaisedUnderThePointerSettlesWhenThePointerLeavesItsOpenTower) {
    std::optional<double> liftOpen;
    std::optional<double> liftNow;
    std::string geometry;
    const auto raised = [&](BarController& bar) {
        liftOpen = terminalsLift(bar);
        return towerOpen(bar) && liftOpen && *liftOpen != 0.0;
    };
    const auto settled = [&](std::function<bool(BarController&)> tower) {
        return [&, tower](BarController& bar) {
            liftNow = terminalsLift(bar);
            return tower(bar) && liftNow == 0.0;
        };
    };
    BarController* shown = nullptr;
    const auto towerEdge = [&]() -> std::optional<std::pair<int, int>> {
        const auto item = shown ? terminalsItem(*shown) : std::nullopt;
        if (!item) {
            return std::nullopt;
        }
        const platform::Rect tower = towersOf(*shown)->tower()->panel().frame();
        const platform::Rect panel = substrateOf(*shown).panelFrame();
        geometry = "tower y " + std::to_string(tower.minY()) + "-" + std::to_string(tower.maxY()) +
                   ", bar panel y " + std::to_string(panel.minY()) + "-" +
                   std::to_string(panel.maxY());
        return std::pair{item->first,
                         static_cast<int>(std::lround(screenHeight(*shown) - tower.minY())) - 2};
    };
    std::vector<Step> script{
        waitForTheTerminalsItem(),
        {"read the bar",
         [&](BarController& bar) {
             shown = &bar;
             return true;
         },
         [](BarController&) { return true; }},
        restUntilTheTowerShows(3),
        {"the item under the pointer is raised", [](BarController&) { return true; }, raised},
        moveTo("move just inside the tower's edge nearest the bar", towerEdge, settled(towerOpen)),
        restUntilTheTowerShows(3),
        {"the item under the pointer is raised again", [](BarController&) { return true; }, raised},
        moveTo(
            "move onto a cell of the tower",
            [&]() -> std::optional<std::pair<int, int>> {
                return std::pair{cells.at(0).spot.midX(), cells.at(0).spot.midY()};
            },
            settled(towerOpen)),
        restUntilTheTowerShows(3),
        {"the item under the pointer is raised once more", [](BarController&) { return true; },
         raised},
        moveTo(
            "move off the bar and the tower",
            []() -> std::optional<std::pair<int, int>> {
                return std::pair{640, 200};
            },
            settled(towerGone)),
    };
    EXPECT_EQ(runScript(std::move(script), lastShown), "")
        << why << "; the bar showed: " << lastShown << "; the item's lift with the tower open "
        << liftOpen.value_or(-1) << ", after the pointer left it " << liftNow.value_or(-1) << "; "
        << geometry;
}
} // namespace
} // namespace vorlane
