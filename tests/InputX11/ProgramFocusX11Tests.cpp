// Focus mode in the bar program on a real X server with a window manager
// (scripts/with-x11-desktop), with three applications: activating one iconifies the other two;
// holding Alt (the real key, as the desktop's raw input reports it) shows them again until it
// is let go; with the pointer as the peek trigger, resting on the second one's bar item shows
// it and moving off hides it again; one put on the never-hide list comes back and stays; the
// focused window takes the space left after the bar. Throughout, the window the user activated
// keeps the focus: showing an application again never takes it. Clicking the item of the one a
// pointer peek shows focuses it for good, hiding the one before; quitting shows them all again.
// Every window Focus mode shows comes to rest on the screen where it stood before. Every wait is
// on what the X server reports (a window's WM_STATE and viewability, the active window, a frame's
// place), each step with its own time limit.
#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Engine/Model/ItemIdentity.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Hosting/Stores/FlagshipPresets.h"
#include "Platform/X11/X11Desktop.h"
#include "Vorlane/Controller/FocusModeController.h"
#include "Vorlane/Controller/SettingsBarPort.h"
#include "Vorlane/Wiring/LivePanelSubstrate.h"
#include "tests/InputX11/ProgramScriptX11Support.h"
#include "tests/PlatformX11/ChildProcess.h"
#include "tests/PlatformX11/DesktopWait.h"
#include "tests/VorlaneX11/BarX11Support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using test_support::ChildProcess;
using test_support::runScript;
using test_support::Step;

[[maybe_unused]] const auto* const scratch =
    ::testing::AddGlobalTestEnvironment(new test_support::ScratchApplications(
        "vorlane-program-focus-x11-tests", VORLANE_X11_TEST_CLIENT));

constexpr const char* focusExtension = "app.vorlane.focus";

// WM_STATE of a window as the X server holds it: "Normal" or "Iconic" (empty when unreadable).
std::string wmState(std::uint32_t window) {
    ChildProcess xprop({"xprop", "-id", std::to_string(window), "WM_STATE"});
    std::string state;
    while (const auto line = xprop.readLine(2s)) {
        const auto at = line->find("window state: ");
        if (at != std::string::npos) {
            state = line->substr(at + 14);
        }
    }
    (void)xprop.waitForExit(2s);
    return state;
}

// A window on screen: normal by the window manager's word and viewable by the server's.
bool shown(std::uint32_t window) {
    return wmState(window) == "Normal" && test_support::windowViewable(window);
}

// A window iconified: iconic and no longer viewable.
bool iconified(std::uint32_t window) {
    return wmState(window) == "Iconic" && !test_support::windowViewable(window);
}

// The window _NET_ACTIVE_WINDOW names, as the X server holds it.
std::optional<std::uint32_t> activeWindow() {
    const auto line = test_support::activeWindow();
    if (!line || line->empty()) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(std::stoul(*line));
}

// Whether the X server shows the bar's panel, so the pointer moved onto it lands on it.
bool barViewable(BarController& bar) {
    const auto& substrate =
        *dynamic_cast<LivePanelSubstrate&>(*BarControllerTestAccess::substrate(bar)).substrate();
    return test_support::windowViewable(substrate.panel().windowNumber());
}

// Which of the windows are on screen, for the messages.
std::string describeStates(const std::vector<std::uint32_t>& windows) {
    std::string text;
    for (const auto window : windows) {
        text += wmState(window) + (test_support::windowViewable(window) ? "+viewable " : " ");
    }
    const auto active = activeWindow();
    return text + "active " + (active ? std::to_string(*active) : "none");
}

// The frame the window manager gives the window now, as the live desktop reads it; none while it
// does not know the window.
std::optional<platform::Rect> frameOf(platform::x11::X11Desktop& desktop, std::uint32_t window) {
    desktop.processEvents();
    const auto list = desktop.windowList(platform::WindowListScope::all);
    for (const auto& entry : list ? *list : std::vector<platform::WindowListEntry>{}) {
        if (entry.number == window && entry.bounds) {
            return *entry.bounds;
        }
    }
    return std::nullopt;
}

// Another panel along the top of the screen reserving 40 pixels (its strut), as a tray or a
// panel of the desktop does; the work area the window manager gives leaves it out.
constexpr int topPanelDepth = 40;

TEST(ProgramFocusX11, FocusModeHidesTheOthersPeeksKeepsTheProtectedMaximizesAndShowsAllAtQuit) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const test_support::ScratchStore store("focus-mode");
    ASSERT_TRUE(ConfigStore::write(PresetEnvelopeIO::exportPreset(FlagshipPresets::spar().config,
                                                                  FlagshipPresets::spar().lockfile,
                                                                  FlagshipPresets::spar().meta),
                                   store.configFile()));
    const auto desktop = platform::x11::X11Desktop::connect();
    ASSERT_TRUE(desktop);

    std::vector<std::string> bundles;
    std::vector<std::unique_ptr<ChildProcess>> clients;
    std::vector<std::uint32_t> windows;
    clients.push_back(std::make_unique<ChildProcess>(
        std::vector<std::string>{VORLANE_X11_TEST_CLIENT, "--title", "Top panel", "--type", "dock",
                                 "--strut-top", std::to_string(topPanelDepth)}));
    ASSERT_TRUE(clients.back()->readLine(10s)) << "the top panel showed no window";
    auto topPanel = std::move(clients.back());
    clients.clear();
    for (int number = 1; number <= 3; ++number) {
        bundles.push_back(test_support::numberedEntry(number));
        clients.push_back(std::make_unique<ChildProcess>(std::vector<std::string>{
            VORLANE_X11_TEST_CLIENT, "--title", "Focus " + std::to_string(number), "--class",
            test_support::numberedClass(number)}));
        const auto line = clients.back()->readLine(10s);
        ASSERT_TRUE(line && line->rfind("window ", 0) == 0) << "the test client showed no window";
        windows.push_back(static_cast<std::uint32_t>(std::stoul(line->substr(7))));
    }
    const auto first = windows[0];
    const auto second = windows[1];
    const auto third = windows[2];
    const auto firstKeepsTheFocus = [&] { return activeWindow() == first; };

    std::set<std::string> concealed;
    // Each window's own frame before Focus mode changed any, and after Focus mode was turned off.
    std::map<std::uint32_t, platform::Rect> ownFrames;
    std::map<std::uint32_t, platform::Rect> framesAfter;
    std::optional<platform::Rect> area;
    std::optional<platform::Rect> maximizedFrame;
    std::optional<test_support::Spot> secondItem;
    std::optional<test_support::Spot> thirdItem;
    bool nudged = false;
    bool thirdFocused = false;
    bool firstLostTheFocus = false;
    // The focus, once the first window has it, never leaves it while Focus mode shows and hides
    // the others.
    const auto focusStays = [&] {
        firstLostTheFocus = firstLostTheFocus || !firstKeepsTheFocus();
        return !firstLostTheFocus;
    };
    const auto write = [](BarController& bar, const std::string& key, const std::string& value) {
        bar.settingsCoordinator()->writeSetting(focusExtension, key, value);
    };

    std::vector<Step> script{
        {"the bar shows the three applications", [](BarController&) { return true; },
         [&](BarController& bar) {
             const auto on = test_support::applicationsOn(test_support::drawnBy(bar));
             for (const auto& bundle : bundles) {
                 if (std::find(on.begin(), on.end(), bundle) == on.end()) {
                     return false;
                 }
             }
             if (!bar.focusMode() || !shown(first) || !shown(second) || !shown(third) ||
                 test_support::itemViewsMove(test_support::drawnBy(bar))) {
                 return false;
             }
             for (const auto window : windows) {
                 if (const auto frame = frameOf(*desktop, window)) {
                     ownFrames[window] = *frame;
                 }
             }
             return ownFrames.size() == windows.size();
         }},
        {"turn Focus mode on, Alt peeking",
         [&](BarController& bar) {
             // Through the settings' own write, as the Focus page's toggles do.
             write(bar, "peekModifier", "option");
             write(bar, "enabled", "true");
             return true;
         },
         [](BarController& bar) { return bar.focusMode()->isEnabled(); }},
        {"activate the first application",
         [&](BarController&) {
             test_support::xdotool({"windowactivate", std::to_string(first)});
             return true;
         },
         [&](BarController& bar) {
             if (!firstKeepsTheFocus() || !shown(first) || !iconified(second) ||
                 !iconified(third)) {
                 return false;
             }
             concealed = bar.focusMode()->concealedBundleIDs();
             return true;
         }},
        {"hold Alt",
         [](BarController&) {
             test_support::xdotool({"keydown", "Alt_L"});
             return true;
         },
         [&](BarController&) {
             return focusStays() && shown(first) && shown(second) && shown(third);
         }},
        {"let Alt go",
         [](BarController&) {
             test_support::xdotool({"keyup", "Alt_L"});
             return true;
         },
         [&](BarController&) {
             return focusStays() && shown(first) && iconified(second) && iconified(third);
         }},
        {"peek with the pointer instead",
         [&](BarController& bar) {
             write(bar, "peekModifier", "hover");
             return true;
         },
         [&](BarController& bar) {
             const auto spot = test_support::itemOnScreen(bar, [&](const SourceItem& item) {
                 return test_support::applicationOf(item) == bundles[1];
             });
             if (spot) {
                 secondItem = test_support::Spot{spot->first, spot->second};
             }
             return secondItem && barViewable(bar) && focusStays() && iconified(second);
         }},
        {"rest the pointer on the second application's item",
         [&](BarController&) {
             test_support::pointer(
                 {"mousemove", std::to_string(secondItem->x), std::to_string(secondItem->y)});
             return true;
         },
         [&](BarController&) {
             if (!shown(second)) {
                 // The pointer monitors follow the setting a moment after it is written: a
                 // pointer that rests sends no more moves, so nudge it by a pixel and back.
                 nudged = !nudged;
                 test_support::pointer({"mousemove",
                                        std::to_string(secondItem->x + (nudged ? 1 : 0)),
                                        std::to_string(secondItem->y)});
                 return false;
             }
             return focusStays() && shown(first) && iconified(third);
         }},
        {"move the pointer off the bar",
         [](BarController&) {
             test_support::pointer({"mousemove", "640", "200"});
             return true;
         },
         [&](BarController&) {
             return focusStays() && shown(first) && iconified(second) && iconified(third);
         }},
        {"put the second application on the never-hide list",
         [&](BarController& bar) {
             bar.focusMode()->toggleNeverHide(ItemIdentity{"bundle:" + bundles[1]});
             return true;
         },
         [&](BarController& bar) {
             return bar.focusMode()->excludedBundleIDs().count(bundles[1]) == 1 && focusStays() &&
                    shown(first) && shown(second) && iconified(third);
         }},
        {"maximize the focused window",
         [&](BarController& bar) {
             write(bar, "maximize", "true");
             area = bar.focusMode()->availableArea();
             return true;
         },
         [&](BarController&) {
             desktop->processEvents();
             const auto list = desktop->windowList(platform::WindowListScope::all);
             for (const auto& entry : list ? *list : std::vector<platform::WindowListEntry>{}) {
                 if (entry.number == first && entry.bounds) {
                     maximizedFrame = *entry.bounds;
                 }
             }
             const auto near = [](double a, double b) { return std::abs(a - b) <= 1.0; };
             return maximizedFrame && near(maximizedFrame->minX(), area->minX()) &&
                    near(maximizedFrame->minY(), area->minY()) &&
                    near(maximizedFrame->width(), area->width()) &&
                    near(maximizedFrame->height(), area->height()) && focusStays() &&
                    shown(second) && iconified(third);
         }},
        {"rest the pointer on the third application's item",
         [&](BarController& bar) {
             const auto spot = test_support::itemOnScreen(bar, [&](const SourceItem& item) {
                 return test_support::applicationOf(item) == bundles[2];
             });
             if (!spot) {
                 return false;
             }
             thirdItem = test_support::Spot{spot->first, spot->second};
             test_support::pointer(
                 {"mousemove", std::to_string(thirdItem->x), std::to_string(thirdItem->y)});
             return true;
         },
         [&](BarController&) { return focusStays() && shown(third); }},
        // Clicking the item shown by pointing at it chooses that application: it stays once the
        // pointer leaves, and the one focused before goes.
        {"click the third application's item",
         [](BarController&) {
             test_support::pointer({"click", "1"});
             return true;
         },
         [&](BarController&) {
             return activeWindow() == third && iconified(first) && shown(second) && shown(third);
         }},
        {"move the pointer off the bar again",
         [](BarController&) {
             test_support::pointer({"mousemove", "640", "200"});
             return true;
         },
         [&](BarController& bar) {
             thirdFocused = bar.focusMode()->lastFocusedPID() == clients[2]->pid();
             return activeWindow() == third && iconified(first) && shown(second) && shown(third);
         }},
        // Turned off, Focus mode shows what it hid and gives each window it resized its own
        // frame back.
        {"turn Focus mode off",
         [&](BarController& bar) {
             write(bar, "enabled", "false");
             return true;
         },
         [&](BarController&) {
             if (!shown(first) || !shown(second) || !shown(third)) {
                 return false;
             }
             framesAfter.clear();
             for (const auto window : windows) {
                 if (const auto frame = frameOf(*desktop, window)) {
                     framesAfter[window] = *frame;
                 }
             }
             return framesAfter == ownFrames;
         }},
    };
    std::string lastShown;
    const auto stoppedAt = runScript(std::move(script), lastShown);
    const auto statesAtEnd = describeStates(windows);
    // Quitting shows what Focus mode hid; the window manager may take a moment to map it.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    bool allShown = false;
    while (!allShown && std::chrono::steady_clock::now() < deadline) {
        allShown = shown(first) && shown(second) && shown(third);
    }
    clients.clear();
    topPanel.reset();

    const auto framesText = [](const std::map<std::uint32_t, platform::Rect>& frames) {
        std::string text;
        for (const auto& [window, frame] : frames) {
            text += std::to_string(window) + " " + platform::toText(frame) + "; ";
        }
        return text;
    };
    EXPECT_EQ(stoppedAt, "") << "states " << statesAtEnd << "; the bar showed " << lastShown
                             << "; own frames " << framesText(ownFrames) << " frames after "
                             << framesText(framesAfter);
    EXPECT_EQ(concealed, (std::set<std::string>{bundles[1], bundles[2]}))
        << "the bar marks the applications Focus mode hid";
    EXPECT_FALSE(firstLostTheFocus) << "showing an application again took the focus";
    ASSERT_TRUE(area);
    // The work area leaves out the panel at the top and the bar at the bottom.
    EXPECT_GE(area->minY(), topPanelDepth) << platform::toText(*area);
    ASSERT_TRUE(maximizedFrame);
    EXPECT_NEAR(maximizedFrame->minX(), area->minX(), 1.0);
    EXPECT_NEAR(maximizedFrame->minY(), area->minY(), 1.0);
    EXPECT_NEAR(maximizedFrame->width(), area->width(), 1.0);
    EXPECT_NEAR(maximizedFrame->height(), area->height(), 1.0);
    EXPECT_TRUE(thirdFocused) << "the application clicked during a peek is the focused one";
    EXPECT_TRUE(allShown) << "quitting shows what Focus mode hid";
}

// Watches windows until each is shown and its frame has not changed for a second: the window
// manager draws a window it shows again sliding back from the screen's edge, so only a frame at
// rest says where the window stands. A window pinned on its way stays still, at the wrong place.
class ShownFramesAtRest {
public:
    ShownFramesAtRest(platform::x11::X11Desktop& desktop, std::vector<std::uint32_t> windows)
        : desktop_(desktop), windows_(std::move(windows)) {}

    // Whether the frames are at rest now; their frames then.
    std::optional<std::map<std::uint32_t, platform::Rect>> poll() {
        std::map<std::uint32_t, platform::Rect> frames;
        for (const auto window : windows_) {
            const auto frame = shown(window) ? frameOf(desktop_, window) : std::nullopt;
            if (frame) {
                frames.emplace(window, *frame);
            }
        }
        const auto now = std::chrono::steady_clock::now();
        if (frames.size() != windows_.size() || frames != last_) {
            last_ = std::move(frames);
            since_ = now;
            return std::nullopt;
        }
        return now - since_ >= std::chrono::seconds(1) ? std::optional(last_) : std::nullopt;
    }

private:
    platform::x11::X11Desktop& desktop_;
    std::vector<std::uint32_t> windows_;
    std::map<std::uint32_t, platform::Rect> last_;
    std::chrono::steady_clock::time_point since_ = std::chrono::steady_clock::now();
};

// Focus mode never moves a window it shows: three windows stand where the user put them (one
// across the bar's strip at the screen's bottom, which the bar moves out of the strip when it
// starts); Focus mode hides two, shows them for an Alt peek and one of them for a pointer peek on
// its item, and shows them all at quit, and each window it shows comes to rest on the screen
// where it stood before Focus mode was on.
TEST(ProgramFocusX11, EveryWindowFocusModeShowsStandsOnTheScreenWhereItWas) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const test_support::ScratchStore store("focus-mode-frames");
    const auto desktop = platform::x11::X11Desktop::connect();
    ASSERT_TRUE(desktop);
    std::vector<std::string> bundles;
    std::vector<std::unique_ptr<ChildProcess>> clients;
    std::vector<std::uint32_t> windows;
    const std::vector<std::pair<int, int>> places{{80, 80}, {500, 120}, {880, 560}};
    for (int number = 1; number <= 3; ++number) {
        bundles.push_back(test_support::numberedEntry(number + 3));
        clients.push_back(std::make_unique<ChildProcess>(std::vector<std::string>{
            VORLANE_X11_TEST_CLIENT, "--title", "Framed " + std::to_string(number), "--class",
            test_support::numberedClass(number + 3)}));
        const auto line = clients.back()->readLine(10s);
        ASSERT_TRUE(line && line->rfind("window ", 0) == 0) << "the test client showed no window";
        windows.push_back(static_cast<std::uint32_t>(std::stoul(line->substr(7))));
        const auto [x, y] = places[windows.size() - 1];
        ASSERT_TRUE(test_support::runToEnd({"xdotool", "windowmove", "--sync",
                                            std::to_string(windows.back()), std::to_string(x),
                                            std::to_string(y)}));
    }
    const auto first = windows[0];
    const auto second = windows[1];
    const auto third = windows[2];

    std::optional<platform::Rect> screen;
    std::map<std::uint32_t, platform::Rect> before;
    std::optional<test_support::Spot> secondItem;
    bool nudged = false;
    // Each shown window's frame at rest, by the step it was read at.
    std::vector<std::pair<std::string, std::map<std::uint32_t, platform::Rect>>> readings;
    std::optional<ShownFramesAtRest> watch;
    // Done once the windows shown now are at rest, their frames read under `when`.
    const auto atRest = [&](const std::string& when, const std::vector<std::uint32_t>& shownNow) {
        if (!watch) {
            watch.emplace(*desktop, shownNow);
        }
        const auto frames = watch->poll();
        if (!frames) {
            return false;
        }
        readings.emplace_back(when, *frames);
        watch.reset();
        return true;
    };
    const auto write = [](BarController& bar, const std::string& key, const std::string& value) {
        bar.settingsCoordinator()->writeSetting(focusExtension, key, value);
    };

    std::vector<Step> script{
        {"the three windows stand still beside the bar", [](BarController&) { return true; },
         [&](BarController& bar) {
             if (test_support::itemViewsMove(test_support::drawnBy(bar))) {
                 return false;
             }
             if (!watch) {
                 watch.emplace(*desktop, windows);
             }
             // Whatever the bar moves out of its strip at its start has been moved.
             const auto frames = watch->poll();
             if (!frames) {
                 return false;
             }
             watch.reset();
             before = *frames;
             screen = BarControllerTestAccess::shape(bar).screen.frame;
             return true;
         }},
        {"turn Focus mode on, Alt peeking",
         [&](BarController& bar) {
             write(bar, "peekModifier", "option");
             write(bar, "enabled", "true");
             return true;
         },
         [](BarController& bar) { return bar.focusMode()->isEnabled(); }},
        {"activate the first application",
         [&](BarController&) {
             test_support::xdotool({"windowactivate", std::to_string(first)});
             return true;
         },
         [&](BarController&) {
             return iconified(second) && iconified(third) &&
                    atRest("with the first application focused", {first});
         }},
        {"hold Alt",
         [](BarController&) {
             test_support::xdotool({"keydown", "Alt_L"});
             return true;
         },
         [&](BarController&) { return atRest("during the Alt peek", windows); }},
        {"let Alt go",
         [](BarController&) {
             test_support::xdotool({"keyup", "Alt_L"});
             return true;
         },
         [&](BarController&) { return shown(first) && iconified(second) && iconified(third); }},
        {"peek with the pointer instead",
         [&](BarController& bar) {
             write(bar, "peekModifier", "hover");
             return true;
         },
         [&](BarController& bar) {
             const auto spot = test_support::itemOnScreen(bar, [&](const SourceItem& item) {
                 return test_support::applicationOf(item) == bundles[1];
             });
             if (spot) {
                 secondItem = test_support::Spot{spot->first, spot->second};
             }
             return secondItem && barViewable(bar) && iconified(second);
         }},
        {"rest the pointer on the second application's item",
         [&](BarController&) {
             test_support::pointer(
                 {"mousemove", std::to_string(secondItem->x), std::to_string(secondItem->y)});
             return true;
         },
         [&](BarController&) {
             if (!shown(second)) {
                 // The pointer monitors follow the setting a moment after it is written: a
                 // pointer that rests sends no more moves, so nudge it by a pixel and back.
                 nudged = !nudged;
                 test_support::pointer({"mousemove",
                                        std::to_string(secondItem->x + (nudged ? 1 : 0)),
                                        std::to_string(secondItem->y)});
                 return false;
             }
             return iconified(third) && atRest("during the pointer peek", {first, second});
         }},
        {"move the pointer off the bar",
         [](BarController&) {
             test_support::pointer({"mousemove", "640", "200"});
             return true;
         },
         [&](BarController&) { return shown(first) && iconified(second) && iconified(third); }},
    };
    std::string lastShown;
    const auto stoppedAt = runScript(std::move(script), lastShown);
    // Quitting shows what Focus mode hid.
    ShownFramesAtRest afterQuit(*desktop, windows);
    std::optional<std::map<std::uint32_t, platform::Rect>> lastFrames;
    const bool allShown = test_support::waitOnDesktop(
        *desktop, [&] { return (lastFrames = afterQuit.poll()).has_value(); }, 10s, 100ms);
    if (lastFrames) {
        readings.emplace_back("after quitting", *lastFrames);
    }
    clients.clear();

    ASSERT_EQ(stoppedAt, "") << "states " << describeStates(windows) << "; the bar showed "
                             << lastShown;
    ASSERT_TRUE(screen);
    ASSERT_EQ(before.size(), windows.size());
    ASSERT_TRUE(allShown) << "quitting shows what Focus mode hid, and it comes to rest";
    ASSERT_EQ(readings.size(), 4u);
    for (const auto& [when, frames] : readings) {
        for (const auto& [window, frame] : frames) {
            const auto& was = before.at(window);
            // The main screen's frame stands at the origin, where the window server's
            // coordinates (y down) and the bar's (y up) agree on it.
            EXPECT_TRUE(frame.minX() >= screen->minX() && frame.minY() >= screen->minY() &&
                        frame.maxX() <= screen->maxX() && frame.maxY() <= screen->maxY())
                << "window " << window << " " << when << " at " << frame.minX() << ","
                << frame.minY() << " " << frame.width() << "x" << frame.height()
                << ", off the screen";
            EXPECT_NEAR(frame.minX(), was.minX(), 1.0) << "window " << window << " " << when;
            EXPECT_NEAR(frame.minY(), was.minY(), 1.0) << "window " << window << " " << when;
            EXPECT_NEAR(frame.width(), was.width(), 1.0) << "window " << window << " " << when;
            EXPECT_NEAR(frame.height(), was.height(), 1.0) << "window " << window << " " << when;
        }
    }
}

} // namespace
} // namespace vorlane
