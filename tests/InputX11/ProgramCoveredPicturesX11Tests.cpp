// The pictures a hover tower shows of windows that other windows cover, on a real X server with
// a window manager and no compositing manager (scripts/with-x11-desktop), read off the screen
// itself (the server's frame buffer). The window pictured draws itself only when it is mapped or
// clicked, never what the server asks it to draw again, as some programs do, and another
// program's window lies over its middle when the bar starts. In its application's tower (of it
// and another window) its picture never shows the covering window's colour: it shows the
// window's icon while the window has not drawn over what covered it, its own colour once a click
// had it draw itself, and still only its own once it is covered again. A program of its own,
// since the entry makes its own application object.
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/Towers/HoverTower.h"
#include "Vorlane/Wiring/ProgramTowerCoordinator.h"
#include "tests/InputX11/ProgramScriptX11Support.h"
#include "tests/PlatformX11/ChildProcess.h"
#include "tests/Vorlane/Controller/BarControllerTestAccess.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using test_support::ChildProcess;
using test_support::runScript;
using test_support::Step;
using test_support::xdotool;

const std::string stillClient = VORLANE_X11_STILL_CLIENT;
const std::string artifactFolder = VORLANE_TEST_ARTIFACTS;

struct Colour {
    int red = 0;
    int green = 0;
    int blue = 0;
};
// The pictured window's colour, the covering window's and the pictured window's icon: far from
// each other and from the bar's own greys.
constexpr Colour amber{0xE6, 0xB4, 0x1E};
constexpr Colour violet{0x78, 0x46, 0xD2};
constexpr Colour cyan{0x00, 0xE0, 0xE0};

// A rectangle of the screen in the X server's pixels (top left, y down).
struct Area {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The screen as the X server shows it: the frame buffer Xvfb keeps in a file (XWD), whose
// header is big-endian and whose pixels are 32-bit blue, green, red, unused.
class Screen {
public:
    static std::optional<Screen> read() {
        const char* path = std::getenv("VORLANE_X11_FRAMEBUFFER");
        if (!path) {
            return std::nullopt;
        }
        std::ifstream file(path, std::ios::binary);
        Screen screen;
        screen.bytes_.assign(std::istreambuf_iterator<char>(file), {});
        if (screen.bytes_.size() < 100) {
            return std::nullopt;
        }
        const auto field = [&](std::size_t index) {
            const auto* at =
                reinterpret_cast<const unsigned char*>(screen.bytes_.data()) + index * 4;
            return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) |
                   (std::uint32_t{at[2]} << 8) | std::uint32_t{at[3]};
        };
        screen.width_ = static_cast<int>(field(4));
        screen.height_ = static_cast<int>(field(5));
        screen.stride_ = field(12);
        screen.start_ = field(0) + field(19) * 12;
        if (field(11) != 32 ||
            screen.bytes_.size() < screen.start_ + screen.stride_ * screen.height_) {
            return std::nullopt;
        }
        return screen;
    }

    // The share of the area's pixels that have the colour.
    double share(const Area& area, const Colour& colour) const {
        int matching = 0;
        int all = 0;
        for (int y = std::max(0, area.y); y < std::min(height_, area.y + area.height); ++y) {
            for (int x = std::max(0, area.x); x < std::min(width_, area.x + area.width); ++x) {
                const auto* pixel = reinterpret_cast<const unsigned char*>(bytes_.data()) + start_ +
                                    y * stride_ + x * 4;
                ++all;
                matching += std::abs(pixel[2] - colour.red) < 16 &&
                                    std::abs(pixel[1] - colour.green) < 16 &&
                                    std::abs(pixel[0] - colour.blue) < 16
                                ? 1
                                : 0;
            }
        }
        return all == 0 ? 0 : double(matching) / all;
    }

    // Kept as a PNG under the build's artifacts.
    void save(const std::string& name) const {
        std::filesystem::create_directories(artifactFolder);
        QImage(reinterpret_cast<const uchar*>(bytes_.data()) + start_, width_, height_,
               static_cast<qsizetype>(stride_), QImage::Format_RGB32)
            .save(QString::fromStdString(artifactFolder + "/" + name + ".png"), "PNG");
    }

private:
    std::string bytes_;
    int width_ = 0;
    int height_ = 0;
    std::size_t stride_ = 0;
    std::size_t start_ = 0;
};

ProgramTowerCoordinator* towersOf(BarController& bar) {
    return dynamic_cast<ProgramTowerCoordinator*>(BarControllerTestAccess::tower(bar).get());
}

// The cell of the window in the open tower on the screen; none while the tower does not show
// it beside the application's other window.
std::optional<Area> towerCell(BarController& bar, const std::optional<std::string>& window,
                              std::string& why) {
    const auto* towers = towersOf(bar);
    if (!window || !towers || !towers->openGroupIdentity() ||
        !test_support::windowViewable(towers->tower()->panel().windowNumber())) {
        why = "no tower is shown";
        return std::nullopt;
    }
    if (towers->tower()->childViews().size() != 2) {
        why = "the tower shows " + std::to_string(towers->tower()->childViews().size()) + " cells";
        return std::nullopt;
    }
    for (const auto& view : towers->tower()->childViews()) {
        if (test_support::windowOf(view->identity()) != window) {
            continue;
        }
        const auto frame = view->convertToScreen(view->bounds());
        if (!frame) {
            return std::nullopt;
        }
        const double height = BarControllerTestAccess::shape(bar).screen.frame.height();
        return Area{static_cast<int>(std::lround(frame->minX())),
                    static_cast<int>(std::lround(height - frame->maxY())),
                    static_cast<int>(std::lround(frame->width())),
                    static_cast<int>(std::lround(frame->height()))};
    }
    why = "no cell of the pictured window";
    return std::nullopt;
}

// What a tower's cell showed once its picture had come: its own colour's share, the covering
// window's, and the icon's.
struct Seen {
    double own = 0;
    double cover = 0;
    double icon = 0;
};

std::string describe(const Seen& seen) {
    return std::to_string(static_cast<int>(seen.own * 100)) + "% own, " +
           std::to_string(static_cast<int>(seen.cover * 100)) + "% covering window, " +
           std::to_string(static_cast<int>(seen.icon * 100)) + "% icon";
}

// A window of the still client's; its number once it is shown.
struct Still : test_support::AnnouncedWindow {
    explicit Still(std::vector<std::string> arguments)
        : AnnouncedWindow(stillClient, std::move(arguments)) {}
};

class ProgramCoveredPicturesX11 : public ::testing::Test {
protected:
    ProgramCoveredPicturesX11()
        : store(std::string("covered-pictures-") +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name(),
                true) {}

    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
        ASSERT_TRUE(Screen::read()) << "the X server's frame buffer cannot be read";
        ASSERT_TRUE(test_support::showFirstDesktop()) << "the first desktop was not shown";
    }

    // The step that rests the pointer on the pictured window's item until its tower's cell
    // shows a picture (its own colour or its icon), then keeps what the cell showed.
    Step restUntilThePictureCame(std::string name, std::string shot, Seen& seen) {
        // An item still gliding into its place when the pointer came is followed.
        auto at = std::make_shared<std::optional<std::pair<int, int>>>();
        const auto follow = [this, at](BarController& bar) {
            const auto item = test_support::itemOnScreen(bar, pictured());
            if (item && *at != item) {
                xdotool({"mousemove", std::to_string(item->first), std::to_string(item->second)});
                *at = item;
            }
            return item.has_value();
        };
        return {"rest on the pictured window's item: " + name,
                [at, follow](BarController& bar) {
                    at->reset();
                    return follow(bar);
                },
                [this, &seen, follow, shot](BarController& bar) {
                    const auto cell = towerCell(bar, picturedWindow.window, why);
                    const auto screen = cell ? Screen::read() : std::nullopt;
                    if (!screen) {
                        (void)follow(bar);
                        return false;
                    }
                    seen = Seen{screen->share(*cell, amber), screen->share(*cell, violet),
                                screen->share(*cell, cyan)};
                    why = describe(seen);
                    screen->save(shot);
                    return seen.own >= 0.2 || seen.icon >= 0.2;
                }};
    }

    Step leave() {
        return {"move the pointer off the bar and the tower",
                [](BarController&) {
                    return xdotool({"mousemove", "640", "60"});
                },
                [](BarController& bar) {
                    const auto* towers = towersOf(bar);
                    return towers && !towers->openGroupIdentity();
                }};
    }

    Step activate(const std::optional<std::string>& window, std::string name) {
        return {"bring " + name + " to the front",
                [window](BarController&) {
                    return window && xdotool({"windowactivate", "--sync", *window});
                },
                [window](BarController&) { return test_support::activeWindow() == window; }};
    }

    // The item of the pictured application's two windows.
    std::function<bool(const SourceItem&)> pictured() const {
        return [](const SourceItem& item) {
            return item.identity.token.find("pictured") != std::string::npos;
        };
    }

    const test_support::ScratchStore store;
    // Drawn once, then covered in its middle by the other before the bar starts.
    Still picturedWindow{{"--title", "Pictured amber", "--class", "pictured,Pictured", "--colour",
                          "e6b41e", "--icon", "00e0e0", "--geometry", "600x400+60+60"}};
    // The application's other window, which nothing covers: its tower holds both.
    Still otherWindow{{"--title", "Pictured other", "--class", "pictured,Pictured", "--colour",
                       "e6b41e", "--icon", "00e0e0", "--geometry", "400x300+760+60"}};
    Still coveringWindow{{"--title", "Covering violet", "--class", "covering,Covering", "--colour",
                          "7846d2", "--icon", "404040", "--geometry", "300x200+260+160"}};
    std::string lastShown;
    std::string why;
};

TEST_F(ProgramCoveredPicturesX11, ATowerPictureShowsItsOwnWindowOrItsIconNeverTheOneCoveringIt) {
    ASSERT_TRUE(picturedWindow.window && otherWindow.window && coveringWindow.window)
        << "a still window was not shown";
    Seen covered;
    Seen drawnAgain;
    Seen coveredAgain;
    std::vector<Step> script{
        {"wait for the pictured window's item", [](BarController&) { return true; },
         [this](BarController& bar) {
             return test_support::itemOnScreen(bar, pictured()).has_value() &&
                    !test_support::itemViewsMove(test_support::drawnBy(bar));
         }},
        restUntilThePictureCame("covered since the bar started", "covered-pictures-first", covered),
        leave(),
        {"click the pictured window where nothing covers it",
         [](BarController&) {
             return xdotool({"mousemove", "120", "300", "click", "1"});
         },
         [this](BarController&) { return test_support::activeWindow() == picturedWindow.window; }},
        restUntilThePictureCame("drawn again", "covered-pictures-drawn", drawnAgain),
        leave(),
        activate(coveringWindow.window, "the covering window"),
        restUntilThePictureCame("covered again", "covered-pictures-again", coveredAgain),
    };
    EXPECT_EQ(runScript(std::move(script), lastShown, 50ms), "")
        << "the bar showed: " << lastShown << "; the cell: " << why;
    // The covering window's colour is nowhere in the picture: what the screen showed over the
    // window is not the window's.
    EXPECT_LT(covered.cover, 0.005) << describe(covered);
    EXPECT_LT(drawnAgain.cover, 0.005) << describe(drawnAgain);
    EXPECT_LT(coveredAgain.cover, 0.005) << describe(coveredAgain);
    // Once drawn again the window has a picture of its own, and keeps it while it is covered.
    EXPECT_GE(drawnAgain.own, 0.2) << describe(drawnAgain);
    EXPECT_GE(coveredAgain.own, 0.2) << describe(coveredAgain);
}

} // namespace
} // namespace vorlane
