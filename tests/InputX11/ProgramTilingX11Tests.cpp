// The bar program under a tiling window manager (scripts/with-x11-desktop --i3: i3 with its own
// bar along the bottom edge), which gives the bar's dock window a place and a size of its own, a
// strip along the bottom as wide as the screen. Three test applications whose icons have colours
// of their own are the items; where each is drawn is read from the screen's own pixels (the X
// server's frame buffer), and the server's pointer (xdotool) acts there: a right click opens that
// item's menu where it was given, resting opens that item's tower above it, and auto-hidden the
// bar leaves nothing of itself on the screen, the window manager taking its strip back, until the
// pointer rests at the bottom edge. A program of its own, since the entry makes its own
// application object.
#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Engine/Layout/Orientation.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Hosting/Stores/FlagshipPresets.h"
#include "Vorlane/Towers/HoverTower.h"
#include "Vorlane/Wiring/LivePanelSubstrate.h"
#include "Vorlane/Wiring/ProgramTowerCoordinator.h"
#include "tests/InputX11/ProgramScriptX11Support.h"
#include "tests/PlatformX11/ChildProcess.h"
#include "tests/PlatformX11/ServerFramebuffer.h"
#include "tests/Vorlane/Controller/BarControllerTestAccess.h"
#include "tests/VorlaneX11/BarX11Support.h"

#include <QColor>
#include <QImage>
#include <QMenu>
#include <QRect>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using test_support::AnnouncedWindow;
using test_support::drawnBy;
using test_support::runScript;
using test_support::shownMenu;
using test_support::Step;
using test_support::xdotool;

[[maybe_unused]] const auto* const scratch =
    ::testing::AddGlobalTestEnvironment(new test_support::ScratchApplications(
        "vorlane-program-tiling-x11-tests", VORLANE_X11_TEST_CLIENT));

const std::string artifactFolder = VORLANE_TEST_ARTIFACTS;

// The three applications the tests run, by the number of their scratch entries.
const std::vector<int> applications{1, 2, 3};

BarPanelSubstrate& substrateOf(BarController& bar) {
    return *dynamic_cast<LivePanelSubstrate&>(*BarControllerTestAccess::substrate(bar)).substrate();
}

ProgramTowerCoordinator* towersOf(BarController& bar) {
    return dynamic_cast<ProgramTowerCoordinator*>(BarControllerTestAccess::tower(bar).get());
}

// One window of each application, which the window manager tiles; empty when a client showed
// no window.
std::vector<AnnouncedWindow> startApplications() {
    std::vector<AnnouncedWindow> clients;
    for (const int number : applications) {
        clients.emplace_back(VORLANE_X11_TEST_CLIENT,
                             std::vector<std::string>{
                                 "--title", "Tiled " + test_support::numberedApplication(number),
                                 "--class", test_support::numberedClass(number)});
        if (!clients.back().window) {
            return {};
        }
    }
    return clients;
}

// The dock-like bar, narrower than the screen, along the bottom edge, with icons large enough
// to find by colour.
void storeBar(const test_support::ScratchStore& store, BarPresenceMode presence) {
    PresetEnvelope envelope = FlagshipPresets::berth();
    envelope.config.chrome.orientation = Orientation::horizontal;
    envelope.config.chrome.crossSide = CrossSide::end;
    envelope.config.chrome.itemSize = 48;
    envelope.config.chrome.normalPresence = presence;
    ASSERT_TRUE(ConfigStore::write(
        PresetEnvelopeIO::exportPreset(envelope.config, envelope.lockfile, envelope.meta),
        store.configFile()));
}

// Where the X server has the window (root coordinates, xdotool's reading); none for a window
// gone.
std::optional<QRect> serverGeometry(const std::string& window) {
    test_support::ChildProcess process({"xdotool", "getwindowgeometry", "--shell", window});
    std::map<std::string, int> values;
    while (const auto line = process.readLine(3s)) {
        const auto equals = line->find('=');
        if (equals != std::string::npos) {
            try {
                values[line->substr(0, equals)] = std::stoi(line->substr(equals + 1));
            } catch (const std::exception&) {
            }
        }
    }
    (void)process.waitForExit(3s);
    if (!values.contains("X") || !values.contains("Y") || !values.contains("WIDTH") ||
        !values.contains("HEIGHT")) {
        return std::nullopt;
    }
    return QRect(values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]);
}

std::string barWindow(BarController& bar) {
    return std::to_string(substrateOf(bar).panel().windowNumber());
}

// The screen as the X server shows it now; none without the server's frame buffer.
std::optional<QImage> screenPicture() {
    const char* path = std::getenv("VORLANE_X11_FRAMEBUFFER");
    const auto framebuffer = path ? test_support::ServerFramebuffer::open(path) : nullptr;
    if (!framebuffer || framebuffer->pixelBytes() != 4) {
        return std::nullopt;
    }
    return QImage(framebuffer->row(0), framebuffer->width(), framebuffer->height(),
                  static_cast<qsizetype>(framebuffer->rowBytes()), QImage::Format_RGB32)
        .copy();
}

void keep(const QImage& picture, const std::string& name) {
    std::filesystem::create_directories(artifactFolder);
    picture.save(QString::fromStdString(artifactFolder + "/" + name), "PNG");
}

// The bounds of the pixels of that colour inside `area`: where an icon of that colour is drawn;
// none while fewer than a quarter of an icon's disc shows.
std::optional<QRect> drawnIcon(const QImage& picture, const QColor& colour, const QRect& area) {
    const QRect inside = area.intersected(picture.rect());
    QRect bounds;
    int count = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (std::abs(qRed(row[x]) - colour.red()) < 8 &&
                std::abs(qGreen(row[x]) - colour.green()) < 8 &&
                std::abs(qBlue(row[x]) - colour.blue()) < 8) {
                bounds |= QRect(x, y, 1, 1);
                ++count;
            }
        }
    }
    if (count < 200) {
        return std::nullopt;
    }
    return bounds;
}

// Where each application's icon is drawn inside `area`; none until all three are.
std::optional<std::map<int, QRect>> drawnIcons(const QImage& picture, const QRect& area) {
    std::map<int, QRect> found;
    for (const int number : applications) {
        const auto at = drawnIcon(picture, test_support::numberedColor(number), area);
        if (!at) {
            return std::nullopt;
        }
        found[number] = *at;
    }
    return found;
}

// The token of the application's window item; none while the bar shows none.
std::optional<std::string> itemOf(BarController& bar, int number) {
    const RenderCoordinator& state = drawnBy(bar);
    for (const auto& item : state.itemViewSourceItems()) {
        if (test_support::applicationOf(item) == test_support::numberedEntry(number)) {
            return item.identity.token;
        }
    }
    return std::nullopt;
}

int screenWidth(BarController& bar) {
    return static_cast<int>(BarControllerTestAccess::shape(bar).screen.frame.width());
}

TEST(ProgramTilingX11,
     WhereTheWindowManagerWidensTheBarsWindowClicksAndRestsActWhereItemsAreDrawn) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop --i3";
    const test_support::ScratchStore store("tiling-answers-store");
    storeBar(store, BarPresenceMode::alwaysShown);
    // Opened once the bar stands, as a user opens them: the window manager holds the bar in a
    // frame of its own by then, and the bar reads the screen's strips again as they come.
    std::vector<AnnouncedWindow> clients;
    std::string lastShown;

    QRect window;
    std::map<int, QRect> icons;
    QRect menu;
    // The tower of each application rested on, as the X server has its window.
    std::map<int, QRect> towers;
    const auto restOn = [&](int number) {
        return Step{"rest on application " + std::to_string(number) + "'s icon where it is drawn",
                    [&, number](BarController&) {
                        return xdotool({"mousemove", std::to_string(icons[number].center().x()),
                                        std::to_string(icons[number].center().y())});
                    },
                    [&, number](BarController& bar) {
                        const auto* coordinator = towersOf(bar);
                        const auto open =
                            coordinator ? coordinator->openGroupIdentity() : std::nullopt;
                        if (!open || open->token != itemOf(bar, number) ||
                            !coordinator->tower()->panel().isVisible()) {
                            return false;
                        }
                        const auto placed = serverGeometry(
                            std::to_string(coordinator->tower()->panel().windowNumber()));
                        if (!placed) {
                            return false;
                        }
                        towers[number] = *placed;
                        return true;
                    }};
    };
    const Step leave{"leave the bar, the tower closing",
                     [](BarController&) {
                         return xdotool({"mousemove", "640", "200"});
                     },
                     [](BarController& bar) {
                         const auto* coordinator = towersOf(bar);
                         return coordinator && !coordinator->tower()->panel().isVisible();
                     }};
    const std::vector<Step> script{
        {"open the three applications and wait for their icons drawn in the bar's widened window",
         [&](BarController&) {
             clients = startApplications();
             return !clients.empty();
         },
         [&](BarController& bar) {
             const auto placed = serverGeometry(barWindow(bar));
             const auto picture = screenPicture();
             // The window manager's strip is wider than the bar asks to be.
             if (!placed || !picture || placed->width() != screenWidth(bar) ||
                 !(substrateOf(bar).panel().frame().width() < screenWidth(bar) / 2) ||
                 test_support::itemViewsMove(drawnBy(bar))) {
                 return false;
             }
             const auto found = drawnIcons(*picture, *placed);
             if (!found) {
                 return false;
             }
             window = *placed;
             icons = *found;
             keep(*picture, "tiling-bar.png");
             return true;
         }},
        {"right-click the first application's icon where it is drawn",
         [&](BarController&) {
             return xdotool({"mousemove", std::to_string(icons[1].center().x()),
                             std::to_string(icons[1].center().y()), "click", "3"});
         },
         [&](BarController&) {
             if (auto* shown = shownMenu(); shown && shown->isVisible()) {
                 menu = shown->geometry();
                 return true;
             }
             return false;
         }},
        {"close the menu away from the bar",
         [](BarController&) {
             return xdotool({"mousemove", "640", "200", "key", "Escape"});
         },
         [](BarController&) { return shownMenu() == nullptr; }},
        // The tower's window mapped for the first time, and again.
        restOn(2),
        leave,
        restOn(3),
        leave,
    };
    EXPECT_EQ(runScript(script, lastShown), "") << "the bar showed: " << lastShown;

    // The menu opens at the click, rising from it: the window manager's frame that holds the
    // bar keeps no strip of the screen from it.
    const QPoint clicked = icons[1].center();
    if (!menu.isNull()) {
        EXPECT_EQ(menu.left(), clicked.x()) << "menu at x " << menu.left() << "-" << menu.right()
                                            << ", clicked at x " << clicked.x();
        EXPECT_EQ(menu.bottom() + 1, clicked.y())
            << "menu at y " << menu.top() << "-" << menu.bottom() << ", clicked at y "
            << clicked.y();
    }
    // Each tower stands over the item it is for, clear of the icons.
    for (const auto& [number, tower] : towers) {
        SCOPED_TRACE("the tower of application " + std::to_string(number));
        EXPECT_TRUE(tower.left() <= icons[number].center().x() &&
                    icons[number].center().x() <= tower.right())
            << "tower at x " << tower.left() << "-" << tower.right() << ", the item drawn at x "
            << icons[number].center().x();
        EXPECT_LT(tower.bottom(), icons[1].top()) << "tower down to y " << tower.bottom()
                                                  << ", the icons drawn from y " << icons[1].top();
    }
}

TEST(ProgramTilingX11, AutoHiddenTheBarLeavesTheWindowManagersStripUntilThePointerRestsAtTheEdge) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop --i3";
    const test_support::ScratchStore store("tiling-auto-hide-store");
    const auto clients = startApplications();
    ASSERT_FALSE(clients.empty()) << "a test client showed no window";
    storeBar(store, BarPresenceMode::autoHide);
    std::string lastShown;

    // The lowest edge of the tiled windows, as the window manager lays them out.
    const auto tiledBottom = [&]() -> std::optional<int> {
        std::optional<int> bottom;
        for (const auto& client : clients) {
            const auto placed = serverGeometry(*client.window);
            if (!placed) {
                return std::nullopt;
            }
            bottom = std::max(bottom.value_or(0), placed->bottom());
        }
        return bottom;
    };
    // Hidden: the bar's window unmapped, none of its icons on the screen, the tiled windows
    // grown into its strip.
    const auto hidden = [&](BarController& bar, std::optional<int>& bottom, const char* shot) {
        const auto picture = screenPicture();
        if (!substrateOf(bar).concealment().isSlidOffEdge || !picture ||
            test_support::windowViewable(substrateOf(bar).panel().windowNumber())) {
            return false;
        }
        for (const int number : applications) {
            if (drawnIcon(*picture, test_support::numberedColor(number), picture->rect())) {
                return false;
            }
        }
        bottom = tiledBottom();
        keep(*picture, shot);
        return bottom.has_value();
    };
    std::optional<int> hiddenBottom;
    std::optional<int> againBottom;
    std::optional<int> shownBottom;
    QRect window;
    const std::vector<Step> script{
        {"wait for the bar hidden", [](BarController&) { return true; },
         [&](BarController& bar) { return hidden(bar, hiddenBottom, "tiling-hidden.png"); }},
        {"rest the pointer at the bottom edge",
         [](BarController& bar) {
             const auto& screen = BarControllerTestAccess::shape(bar).screen.frame;
             return xdotool({"mousemove", std::to_string(static_cast<int>(screen.width() / 2)),
                             std::to_string(static_cast<int>(screen.height()) - 1)});
         },
         [&](BarController& bar) {
             const auto placed = serverGeometry(barWindow(bar));
             const auto picture = screenPicture();
             if (!placed || !picture ||
                 !test_support::windowViewable(substrateOf(bar).panel().windowNumber()) ||
                 !drawnIcons(*picture, *placed)) {
                 return false;
             }
             window = *placed;
             shownBottom = tiledBottom();
             keep(*picture, "tiling-revealed.png");
             return shownBottom.has_value();
         }},
        {"leave the bar, which hides again",
         [](BarController&) {
             return xdotool({"mousemove", "640", "200"});
         },
         [&](BarController& bar) { return hidden(bar, againBottom, "tiling-hidden-again.png"); }},
    };
    ASSERT_EQ(runScript(script, lastShown), "") << "the bar showed: " << lastShown;

    ASSERT_TRUE(hiddenBottom && shownBottom && againBottom);
    EXPECT_LT(*shownBottom, window.top()) << "shown, the bar keeps its strip";
    EXPECT_GE(*hiddenBottom, window.top()) << "hidden, the strip is the tiled windows' again";
    EXPECT_EQ(*againBottom, *hiddenBottom);
}

} // namespace
} // namespace vorlane
