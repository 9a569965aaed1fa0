// The marks and looks of the bar program follow what stands on the desktop, on a real X server
// with a window manager (scripts/with-x11-desktop): an application's item marks as many windows
// as it has, from the moment one of them closes; and the marks between the bar's sections move
// with the items when a file dragged over the bar parts them; and every item's marks are judged
// against the background the bar draws, read from the screen, as its material changes over an
// orange desktop picture (chosen as the Background page writes it). The windows are the test
// client's, closed through the window manager as a user closes them (wmctrl); the file is
// dragged from the drag source program with the server's pointer (xdotool).
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Model/ItemIdentityForms.h"
#include "Engine/Rendering/Contrast.h"
#include "Hosting/Materials/BundledMaterialExtension.h"
#include "Sources/Common/IdentityGrammar.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/Render/SectionBoundaryMarks.h"
#include "Vorlane/Wiring/LivePanelSubstrate.h"
#include "tests/InputX11/ProgramScriptX11Support.h"
#include "tests/PlatformX11/ChildProcess.h"
#include "tests/PlatformX11/RootBackground.h"
#include "tests/Vorlane/Controller/BarControllerTestAccess.h"
#include "tests/VorlaneX11/BarX11Support.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
using test_support::pressAt;
using test_support::runDragScript;
using test_support::runScript;
using test_support::Spot;
using test_support::Step;

[[maybe_unused]] const auto* const scratch =
    ::testing::AddGlobalTestEnvironment(new test_support::ScratchApplications(
        "vorlane-program-marks-and-looks-x11-tests", VORLANE_X11_TEST_CLIENT));

const std::string artifactFolder = VORLANE_TEST_ARTIFACTS;

// Keeps what the bar's panel draws now under the build's artifacts, for a person to look at.
void keepPicture(BarController& bar, const std::string& name) {
    if (auto* live =
            dynamic_cast<LivePanelSubstrate*>(BarControllerTestAccess::substrate(bar).get())) {
        (void)test_support::panelScreenshot(live->substrate()->panel(), artifactFolder, name);
    }
}

// The window marks the drawn item of the application shows; none while the bar draws no item of
// it or the item marks no set of windows.
std::optional<std::int64_t> marksOf(BarController& bar, const std::string& application) {
    const RenderCoordinator& state = drawnBy(bar);
    for (std::size_t i = 0; i < state.itemViews().size(); ++i) {
        const auto& item = state.itemViewSourceItems()[i];
        if (test_support::applicationOf(item) != application ||
            item.identity.token.starts_with(WindowIdentity::prefix)) {
            continue;
        }
        const auto& ordinal = state.itemViews()[i]->windowSetOrdinal;
        if (ordinal) {
            return ordinal->slotCount;
        }
    }
    return std::nullopt;
}

// The windows the drawn item of the application says it stands for; none without one.
std::optional<std::int64_t> windowsOf(BarController& bar, const std::string& application) {
    for (const auto& item : drawnBy(bar).itemViewSourceItems()) {
        if (test_support::applicationOf(item) == application &&
            !item.identity.token.starts_with(WindowIdentity::prefix)) {
            return WindowCountTraits::count(item.traits);
        }
    }
    return std::nullopt;
}

TEST(ProgramMarksAndLooksX11, AClosedWindowsMarkGoesAsTheWindowCloses) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    ASSERT_TRUE(test_support::showFirstDesktop());
    const test_support::ScratchStore store("marks-closed-window-store", /*grouped=*/true);
    const std::string application = test_support::numberedEntry(2);
    // One program with three windows, as an office suite with a dialog open.
    ChildProcess windows({VORLANE_X11_TEST_CLIENT, "--title", "Marked", "--count", "3", "--class",
                          test_support::numberedClass(2)});
    ASSERT_TRUE(windows.readLine(10s)) << "the test client showed no windows";

    std::optional<std::chrono::steady_clock::time_point> closedAt;
    std::chrono::milliseconds took{};
    std::optional<std::int64_t> lastMarks;
    std::optional<std::int64_t> lastWindows;
    std::vector<Step> script{
        {"wait for three marks on the application's item", [](BarController&) { return true; },
         [&](BarController& bar) {
             if (marksOf(bar, application) != 3) {
                 return false;
             }
             keepPicture(bar, "marks-three-windows.png");
             return true;
         }},
        {"close one window through the window manager",
         [&](BarController&) {
             const bool closed =
                 test_support::firstLine({"sh", "-c", "wmctrl -c 'Marked 3' && echo closed"}) ==
                 "closed";
             if (closed) {
                 closedAt = std::chrono::steady_clock::now();
             }
             return closed;
         },
         [&](BarController& bar) {
             lastMarks = marksOf(bar, application);
             lastWindows = windowsOf(bar, application);
             if (lastMarks != 2) {
                 return false;
             }
             took = std::chrono::duration_cast<std::chrono::milliseconds>(
                 std::chrono::steady_clock::now() - *closedAt);
             keepPicture(bar, "marks-after-a-window-closed.png");
             return true;
         }},
    };
    std::string lastShown;
    ASSERT_EQ(runScript(std::move(script), lastShown), "")
        << "the bar showed: " << lastShown << "; the item marked "
        << (lastMarks ? std::to_string(*lastMarks) : "no") << " windows of "
        << (lastWindows ? std::to_string(*lastWindows) : "no") << " it counts";
    // The item changes as soon as the window list does; the next window event or poll is no
    // reason for a mark to stay.
    EXPECT_LT(took, 2s) << "the closed window's mark stayed " << took.count() << " ms";
}

// Where the section marks stand along the bar (their left edges, in the panel's points), in bar
// order.
std::vector<double> markStarts(BarController& bar) {
    std::vector<double> starts;
    for (const auto& layer : SectionBoundaryMarks::layers(drawnBy(bar))) {
        if (!layer->model().hidden) {
            starts.push_back(layer->model().frame.minX());
        }
    }
    return starts;
}

// The drawn item of the numbered application; none while it is not drawn.
std::optional<test_support::DrawnItem> drawnApplication(BarController& bar, int number) {
    const std::string application = test_support::numberedEntry(number);
    const RenderCoordinator& state = drawnBy(bar);
    for (std::size_t i = 0; i < state.itemViews().size(); ++i) {
        const auto& item = state.itemViewSourceItems()[i];
        if (test_support::applicationOf(item) == application) {
            return test_support::drawnItemView(bar, *state.itemViews()[i], item.identity.token);
        }
    }
    return std::nullopt;
}

TEST(ProgramMarksAndLooksX11, SectionMarksMoveWithTheItemsAFileDraggedOverTheBarParts) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    ASSERT_TRUE(test_support::showFirstDesktop());
    const test_support::ScratchStore store("marks-file-drag-store");
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const auto file = std::filesystem::path(dataHome ? dataHome : "/tmp") / "Parting notes.txt";
    std::ofstream(file) << "notes\n";
    ChildProcess left({VORLANE_X11_TEST_CLIENT, "--title", "Left of the gap", "--class",
                       test_support::numberedClass(6)});
    ASSERT_TRUE(left.readLine(10s)) << "the test client showed no window";
    ChildProcess right({VORLANE_X11_TEST_CLIENT, "--title", "Right of the gap", "--class",
                        test_support::numberedClass(7)});
    ASSERT_TRUE(right.readLine(10s)) << "the test client showed no window";
    ChildProcess source(
        {VORLANE_X11_DRAG_SOURCE, "--title", "File source", "--file", file.string()});
    const auto ready = source.readLine(10s);
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(ready &&
                std::sscanf(ready->c_str(), "ready %d %d %d %d", &x, &y, &width, &height) == 4)
        << "the drag source showed no window";
    const Spot sourceMiddle{x + width / 2, y + height / 2};

    std::optional<test_support::DrawnItem> leftItem;
    std::optional<test_support::DrawnItem> rightItem;
    std::vector<double> marksBefore;
    std::vector<double> marksDuring;
    int room = 0;
    auto lastPlaces = std::make_shared<std::pair<int, int>>(-1, -1);
    std::vector<Step> script{
        {"wait for both windows standing still on the bar", [](BarController&) { return true; },
         [&, lastPlaces](BarController& bar) {
             leftItem = drawnApplication(bar, 6);
             rightItem = drawnApplication(bar, 7);
             const auto places =
                 leftItem && rightItem ? std::pair(leftItem->x, rightItem->x) : std::pair(-1, -1);
             const bool still = leftItem && rightItem && leftItem->x < rightItem->x &&
                                !test_support::itemViewsMove(drawnBy(bar)) && *lastPlaces == places;
             *lastPlaces = places;
             if (!still) {
                 return false;
             }
             marksBefore = markStarts(bar);
             return !marksBefore.empty();
         }},
        pressAt([&] { return sourceMiddle.x; }, [&] { return sourceMiddle.y; },
                "press on the drag source"),
    };
    // Into the middle of the gap between the two window items, every mark after it.
    const auto gapMiddle = [&] {
        return Spot{(leftItem->x + leftItem->width / 2 + rightItem->x - rightItem->width / 2) / 2,
                    leftItem->y};
    };
    appendMoves(
        script, [&] { return sourceMiddle; }, gapMiddle, 24);
    script.push_back({"the items part under the pointer while the file hovers",
                      [](BarController&) { return true; },
                      [&](BarController& bar) {
                          const auto now = drawnApplication(bar, 7);
                          if (!now || test_support::itemViewsMove(drawnBy(bar)) ||
                              now->x <= rightItem->x + 20) {
                              return false;
                          }
                          room = now->x - rightItem->x;
                          marksDuring = markStarts(bar);
                          keepPicture(bar, "marks-while-a-file-parts-the-items.png");
                          return true;
                      }});
    script.push_back({"let the file go off the bar",
                      [](BarController&) {
                          return pointer({"mousemove", "400", "300", "mouseup", "1"});
                      },
                      [](BarController&) { return true; }});
    std::string lastShown;
    ASSERT_EQ(runDragScript(std::move(script), lastShown), "") << "the bar showed: " << lastShown;
    ASSERT_EQ(marksDuring.size(), marksBefore.size());
    // The windows are the running applications' section, every mark stands after them: each
    // moves on with the items after the gap.
    for (std::size_t i = 0; i < marksBefore.size(); ++i) {
        EXPECT_NEAR(marksDuring[i] - marksBefore[i], room, 1.0)
            << "the mark at " << marksBefore[i] << " did not move with the items after the gap, "
            << "which moved on by " << room;
    }
}

// The appearance the bar's drawn background has along its outer edge, above the items, read from
// the screen's own pixels; none while the bar is not on screen.
std::optional<platform::AppearanceName> drawnBackground(BarController& bar) {
    auto* live = dynamic_cast<LivePanelSubstrate*>(BarControllerTestAccess::substrate(bar).get());
    if (!live) {
        return std::nullopt;
    }
    const platform::Rect frame = live->substrate()->currentFrame();
    QScreen* screen = QGuiApplication::primaryScreen();
    const QImage strip =
        screen
            ->grabWindow(0, static_cast<int>(frame.minX()) + 24,
                         screen->geometry().height() - static_cast<int>(frame.maxY()) + 2,
                         static_cast<int>(frame.width()) - 48, 2)
            .toImage();
    if (strip.isNull() || strip.width() < 1) {
        return std::nullopt;
    }
    double sum = 0;
    for (int x = 0; x < strip.width(); ++x) {
        const QColor pixel = strip.pixelColor(x, 0);
        sum += Contrast::relativeLuminance(
            CodableColor{pixel.redF(), pixel.greenF(), pixel.blueF(), 1.0});
    }
    return sum / strip.width() < Contrast::inkCrossover ? platform::AppearanceName::dark
                                                        : platform::AppearanceName::light;
}

// The items whose marks are judged against another background than `drawn`, by identity.
std::vector<std::string> misjudged(BarController& bar, platform::AppearanceName drawn) {
    std::vector<std::string> wrong;
    for (const auto& view : drawnBy(bar).itemViews()) {
        if (view->markAppearance && *view->markAppearance != drawn) {
            wrong.push_back(view->identity().token);
        }
    }
    return wrong;
}

TEST(ProgramMarksAndLooksX11, EveryItemsMarksFollowTheBackgroundAsItsMaterialChanges) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    ASSERT_TRUE(test_support::showFirstDesktop());
    const test_support::ScratchStore store("marks-material-store");
    ChildProcess window({VORLANE_X11_TEST_CLIENT, "--title", "Over the wallpaper", "--class",
                         test_support::numberedClass(8)});
    ASSERT_TRUE(window.readLine(10s)) << "the test client showed no window";
    // An orange desktop picture, as the user's.
    const test_support::RootBackground picture(0xFF8000u);
    const std::string_view materials[] = {
        BundledMaterialKey::liquidGlass, BundledMaterialKey::solidSystem,
        BundledMaterialKey::frosted, BundledMaterialKey::solidSystem,
        BundledMaterialKey::liquidGlass};
    std::vector<std::string> failures;
    std::vector<Step> script{{"wait for the window's item standing still",
                              [](BarController&) { return true; },
                              [&](BarController& bar) {
                                  return marksOf(bar, test_support::numberedEntry(8)).has_value() ||
                                         (!drawnBy(bar).itemViews().empty() &&
                                          !test_support::itemViewsMove(drawnBy(bar)));
                              }}};
    for (const auto material : materials) {
        auto chosenAt = std::make_shared<std::chrono::steady_clock::time_point>();
        script.push_back(
            {"choose " + std::string(material),
             [material, chosenAt](BarController& bar) {
                 BarControllerTestAccess::settings(bar)->writeSetting(
                     builtin::materials, std::string(BundledMaterialExtension::materialConfigKey),
                     std::string(material));
                 *chosenAt = std::chrono::steady_clock::now();
                 return true;
             },
             [&, material, chosenAt](BarController& bar) {
                 const auto drawn = drawnBackground(bar);
                 if (!drawn || test_support::itemViewsMove(drawnBy(bar))) {
                     return false;
                 }
                 const auto wrong = misjudged(bar, *drawn);
                 if (wrong.empty()) {
                     keepPicture(bar, "marks-on-" + std::string(material) + ".png");
                     return true;
                 }
                 // Without hovering, every item is judged again within moments.
                 if (std::chrono::steady_clock::now() - *chosenAt > 5s) {
                     keepPicture(bar, "marks-misjudged-on-" + std::string(material) + ".png");
                     failures.push_back(
                         std::string(material) + " drawn " +
                         (*drawn == platform::AppearanceName::dark ? "dark" : "light") + ": " +
                         std::to_string(wrong.size()) + " items judged for the other background, " +
                         wrong.front() + " first");
                     return true;
                 }
                 return false;
             }});
    }
    std::string lastShown;
    ASSERT_EQ(runScript(std::move(script), lastShown), "") << "the bar showed: " << lastShown;
    EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(failures);
}

} // namespace
} // namespace vorlane
