// The bar program over a white window on a real X server with a compositing manager
// (scripts/with-x11-desktop with VORLANE_X11_COMPOSITOR): a translucent bar (stored opacity 0.3,
// over a dark surface standing in for the bar's material) blends with the white window beneath,
// so the reader of the screen under the bar finds a light backdrop and the item labels turn dark
// or get plates; and with two monitors under one root the bar stands on the primary one, reads
// the strip beneath it there and follows the primary monitor when it changes. A program of its
// own, since the entry makes its own application object; it keeps a screenshot of the panel and
// one of the screen under artifacts/.
#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Engine/Rendering/Contrast.h"
#include "Hosting/History/HistoryStore.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Hosting/Stores/FlagshipPresets.h"
#include "Platform/Desktop/PanelWindowSystem.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/UI/Appearance.h"
#include "Platform/UI/Panel.h"
#include "Vorlane/Controller/LivePanelSubstrate.h"
#include "Vorlane/Controller/RenderCoordinatorAdapter.h"
#include "Vorlane/Shell/AppDelegate.h"
#include "Vorlane/Shell/LiveBar.h"
#include "Vorlane/Shell/ProgramEntry.h"
#include "tests/PlatformX11/ChildProcess.h"
#include "tests/Vorlane/Controller/BarControllerTestAccess.h"
#include "tests/VorlaneX11/BarX11Support.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using test_support::ChildProcess;

const std::string testClient = VORLANE_X11_TEST_CLIENT;
const std::string artifactFolder = VORLANE_TEST_ARTIFACTS;

[[maybe_unused]] const auto* const scratch = ::testing::AddGlobalTestEnvironment(
    new test_support::ScratchApplications("vorlane-legibility-x11-tests", testClient));

std::shared_ptr<BarController> controllerOf(shell::AppDelegate& delegate) {
    const auto port =
        std::dynamic_pointer_cast<shell::ControllerPortAdapter>(delegate.controller());
    return port ? port->controller() : nullptr;
}

BarPanelSubstrate& substrateOf(BarController& bar) {
    return *dynamic_cast<LivePanelSubstrate&>(*BarControllerTestAccess::substrate(bar)).substrate();
}

// The render pass the program's render maker made behind the bar's render port.
RenderCoordinator& renderOf(const BarController& bar) {
    return *BarControllerTestAccess::made(bar).render.lock();
}

// Runs the program and calls `step` on every turn of a 50 ms timer in its loop until it answers
// true or `limit` passes; then asks the program to quit. Whether `step` answered true.
bool runProgramUntil(std::chrono::seconds limit, const std::function<bool(BarController&)>& step,
                     int& status) {
    bool reached = false;
    std::unique_ptr<QTimer> watch;
    char name[] = "Vorlane";
    char* argv[] = {name, nullptr};
    status = runBarProgram(1, argv, [&](shell::AppDelegate& delegate) {
        if (!controllerOf(delegate)) {
            delegate.requestQuit();
            return;
        }
        const auto deadline = std::chrono::steady_clock::now() + limit;
        watch = std::make_unique<QTimer>();
        QObject::connect(watch.get(), &QTimer::timeout,
                         [&delegate, &reached, &watch, &step, deadline] {
                             reached = step(*controllerOf(delegate));
                             if (!reached && std::chrono::steady_clock::now() < deadline) {
                                 return;
                             }
                             watch->stop();
                             delegate.requestQuit();
                         });
        watch->start(50);
    });
    watch.reset();
    return reached;
}

// The bar's configuration in a folder of the test's own, for the length of the test.
class StoredConfiguration {
public:
    explicit StoredConfiguration(const std::string& name) {
        const char* dataHome = std::getenv("XDG_DATA_HOME");
        folder_ = std::filesystem::path(dataHome ? dataHome : "/tmp") / name;
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        ConfigStore::setTestOverrideURL(file());
        HistoryStore::setTestOverrideDirectoryURL(folder_ / "History");
    }
    ~StoredConfiguration() {
        ConfigStore::setTestOverrideURL(std::nullopt);
        HistoryStore::setTestOverrideDirectoryURL(std::nullopt);
    }
    std::filesystem::path file() const { return folder_ / "config.vorlanepreset"; }

private:
    std::filesystem::path folder_;
};

// What a label of an item view shows now: its ink, and whether a plate stands behind a leaf.
struct LabelState {
    std::vector<platform::SRGBColor> inks;
    bool plated = false;
};

LabelState labelsOf(const RenderCoordinator& coordinator) {
    LabelState state;
    for (const auto& view : coordinator.itemViews()) {
        for (const auto& leaf : view->leafViews()) {
            if (const auto label = std::dynamic_pointer_cast<platform::Label>(leaf)) {
                state.inks.push_back(label->text().color);
            }
        }
        state.plated = state.plated || !view->legibilityFillPlates().empty();
    }
    return state;
}

// The bar at opacity 0.3 with its labels and their legibility fill, always shown and reserving no
// room: what lies beneath it shows through, and its reader reads it.
std::vector<std::uint8_t> translucentBarConfiguration() {
    PresetEnvelope envelope = FlagshipPresets::spar();
    envelope.config.chrome.surfaceOpacity = 0.3;
    envelope.config.chrome.showsItemLabels = true;
    envelope.config.chrome.drawsLegibilityFill = true;
    envelope.config.chrome.reservesSpace = false;
    envelope.config.chrome.normalPresence = BarPresenceMode::alwaysShown;
    return PresetEnvelopeIO::exportPreset(envelope.config, envelope.lockfile, envelope.meta);
}

TEST(LegibilityX11, LabelsOnATranslucentBarOverAWhiteWindowTurnDarkOrGetPlates) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    ASSERT_NE(std::getenv("VORLANE_X11_COMPOSITOR"), nullptr)
        << "run with a compositing manager (VORLANE_X11_COMPOSITOR=1)";
    ::unsetenv("VORLANE_NO_SCREEN_CAPTURE");
    // The reader's debug lines, to tell why it read nothing when it did not.
    ::setenv("VORLANE_DEBUG", "1", 1);
    platform::rereadLoggingEnvironment();
    std::vector<std::string> readerLines;
    const auto previousSink = platform::setDebugLogSink([&readerLines](std::string_view line) {
        if (line.find("surface composite") != std::string_view::npos) {
            readerLines.emplace_back(line);
        }
    });
    const StoredConfiguration stored("legibility-configuration");
    ASSERT_TRUE(ConfigStore::write(translucentBarConfiguration(), stored.file()));
    std::vector<std::unique_ptr<ChildProcess>> clients;
    // A white terminal larger than the screen, so it lies under the whole bar.
    clients.push_back(std::make_unique<ChildProcess>(
        std::vector<std::string>{"xterm", "-title", "White backdrop", "-bg", "white", "-fg",
                                 "white", "-geometry", "400x120+0+0"}));
    clients.push_back(std::make_unique<ChildProcess>(
        std::vector<std::string>{testClient, "--title", "Probe one", "--class", "probe,Probe"}));
    ASSERT_TRUE(clients.back()->readLine(10s)) << "the test client showed no window";

    const platform::SRGBColor darkInk =
        platform::systemColor(platform::SystemColor::label, platform::AppearanceName::light);
    std::shared_ptr<platform::View> surface;
    std::optional<SurfaceComposite> composite;
    LabelState seen;
    bool compositing = false;
    bool blends = false;
    int status = -1;
    const bool reached = runProgramUntil(
        40s,
        [&](BarController& bar) {
            const RenderCoordinator& coordinator = renderOf(bar);
            auto& substrate = substrateOf(bar);
            if (!test_support::showsIcon(coordinator, test_support::probeEntry) ||
                substrate.panel().frame() != substrate.panelFrame()) {
                return false;
            }
            const auto system = platform::panelWindowSystem();
            compositing = system && system->compositing();
            if (!compositing) {
                return false;
            }
            if (!surface) {
                // The bar's material, not built yet, stands in as a dark surface view; the stored
                // opacity shows it at 0.3 over whatever lies beneath.
                surface = std::make_shared<platform::View>();
                surface->layer()->setBackgroundColor(platform::SRGBColor{0.15, 0.15, 0.15, 1});
                substrate.setBackgroundSurface(surface);
                for (const auto& view : coordinator.itemViews()) {
                    view->setNeedsLayout(true);
                }
                substrate.panel().display();
                return false;
            }
            blends = substrate.blendsWithWhatIsBehind();
            const auto& reader = coordinator.surfaceCompositeReader();
            if (!reader || !reader->composite()) {
                return false;
            }
            composite = reader->composite();
            seen = labelsOf(coordinator);
            if (seen.inks.empty()) {
                return false;
            }
            for (const auto& ink : seen.inks) {
                if (ink != darkInk && !seen.plated) {
                    return false;
                }
            }
            (void)test_support::panelScreenshot(substrate, artifactFolder, "legibility-panel.png");
            std::filesystem::create_directories(artifactFolder);
            ChildProcess shot({"scrot", "-o", artifactFolder + "/legibility-screen.png"});
            (void)shot.waitForExit(10s);
            return true;
        },
        status);
    clients.clear();
    platform::setDebugLogSink(previousSink);
    ::unsetenv("VORLANE_DEBUG");
    platform::rereadLoggingEnvironment();
    std::string lastLines;
    for (std::size_t i = readerLines.size() > 5 ? readerLines.size() - 5 : 0;
         i < readerLines.size(); ++i) {
        lastLines += readerLines[i] + "\n";
    }

    EXPECT_EQ(status, 0);
    EXPECT_TRUE(compositing) << "no compositing manager owned the selection";
    EXPECT_TRUE(blends) << "the translucent bar's window is not opaque";
    ASSERT_TRUE(composite) << "the screen under the bar was never read:\n" << lastLines;
    EXPECT_GT(Contrast::relativeLuminance(composite->lightest), Contrast::inkCrossover)
        << "the white window shows through the bar";
    EXPECT_TRUE(reached) << "the labels stayed light and unplated over the white window";
    EXPECT_FALSE(seen.inks.empty());
}

// Runs a command to its end within ten seconds; whether it ended with status 0.
bool ran(std::vector<std::string> command) {
    ChildProcess process(std::move(command));
    return process.waitForExit(10s) == 0;
}

// A frame on the server, in root coordinates.
struct ServerFrame {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Where the server has the window now (xdotool's reading of its geometry).
std::optional<ServerFrame> serverFrame(std::uint64_t window) {
    ChildProcess process({"xdotool", "getwindowgeometry", "--shell", std::to_string(window)});
    ServerFrame frame;
    int read = 0;
    while (const auto line = process.readLine(5s)) {
        const auto equals = line->find('=');
        if (equals == std::string::npos) {
            continue;
        }
        const std::string name = line->substr(0, equals);
        const int value = std::atoi(line->c_str() + equals + 1);
        for (auto [key, field] :
             {std::pair{"X", &frame.x}, std::pair{"Y", &frame.y}, std::pair{"WIDTH", &frame.width},
              std::pair{"HEIGHT", &frame.height}}) {
            if (name == key) {
                *field = value;
                ++read;
            }
        }
    }
    (void)process.waitForExit(5s);
    return read == 4 ? std::optional<ServerFrame>(frame) : std::nullopt;
}

// A terminal of one colour at an exact place on the root, once the server shows it there.
std::unique_ptr<ChildProcess> colouredTerminal(const std::string& title, const std::string& colour,
                                               int x, int y, int width, int height) {
    auto terminal = std::make_unique<ChildProcess>(std::vector<std::string>{
        "xterm", "-title", title, "-bg", colour, "-fg", colour, "-geometry", "10x4+0+0"});
    (void)ran({"xdotool", "search", "--sync", "--name", "^" + title + "$", "windowsize", "--sync",
               std::to_string(width), std::to_string(height), "windowmove", "--sync",
               std::to_string(x), std::to_string(y)});
    return terminal;
}

// Two monitors under one root (1280x800): LEFT (640x800 at the left edge) and, primary, RIGHT
// (640x600 at the top of the right half). The bar stands centred on RIGHT's bottom edge, not
// across the root, and reads the strip beneath it there: a white terminal fills RIGHT's lower
// half, while black ones lie below RIGHT and along LEFT's bottom. Once LEFT is made the primary
// one, the bar moves to LEFT's bottom edge, though in each monitor's own coordinates the two
// bottom edges are the same place.
TEST(LegibilityX11, OnTwoMonitorsTheBarStandsOnThePrimaryOneAndReadsTheStripBeneathIt) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    ::unsetenv("VORLANE_NO_SCREEN_CAPTURE");
    ASSERT_TRUE(ran({"xrandr", "--setmonitor", "LEFT", "640/169x800/212+0+0", "screen"}));
    ASSERT_TRUE(ran({"xrandr", "--setmonitor", "*RIGHT", "640/169x600/159+640+0", "none"}));
    struct Restore {
        ~Restore() {
            (void)ran({"xrandr", "--delmonitor", "RIGHT"});
            (void)ran({"xrandr", "--delmonitor", "LEFT"});
        }
    } restore;
    const StoredConfiguration stored("monitors-configuration");
    ASSERT_TRUE(ConfigStore::write(translucentBarConfiguration(), stored.file()));
    std::vector<std::unique_ptr<ChildProcess>> clients;
    clients.push_back(colouredTerminal("White on the primary", "white", 640, 300, 640, 300));
    clients.push_back(colouredTerminal("Black below the primary", "black", 640, 600, 640, 200));
    clients.push_back(colouredTerminal("Black along the left", "black", 0, 560, 640, 240));
    clients.push_back(std::make_unique<ChildProcess>(
        std::vector<std::string>{testClient, "--title", "Probe one", "--class", "probe,Probe"}));
    ASSERT_TRUE(clients.back()->readLine(10s)) << "the test client showed no window";

    std::shared_ptr<platform::View> surface;
    std::optional<SurfaceComposite> readOnRight;
    bool madeLeftPrimary = false;
    bool onLeft = false;
    std::optional<SurfaceComposite> lastRead;
    std::optional<ServerFrame> lastFrame;
    int status = -1;
    const auto centredOnBottom = [](const ServerFrame& frame, int left, int width, int bottom) {
        const int centre = frame.x + frame.width / 2;
        return std::abs(centre - (left + width / 2)) <= 2 && frame.y + frame.height <= bottom &&
               frame.y + frame.height >= bottom - 40 && frame.x >= left &&
               frame.x + frame.width <= left + width;
    };
    (void)runProgramUntil(
        40s,
        [&](BarController& bar) {
            const RenderCoordinator& coordinator = renderOf(bar);
            auto& substrate = substrateOf(bar);
            if (!test_support::showsIcon(coordinator, test_support::probeEntry) ||
                substrate.panel().frame() != substrate.panelFrame()) {
                return false;
            }
            if (!surface) {
                surface = std::make_shared<platform::View>();
                surface->layer()->setBackgroundColor(platform::SRGBColor{0.15, 0.15, 0.15, 1});
                substrate.setBackgroundSurface(surface);
                substrate.panel().display();
                return false;
            }
            lastFrame = serverFrame(substrate.panel().windowNumber());
            const auto& reader = coordinator.surfaceCompositeReader();
            lastRead = reader ? reader->composite() : std::nullopt;
            if (!lastFrame || !lastRead) {
                return false;
            }
            if (!readOnRight) {
                if (!centredOnBottom(*lastFrame, 640, 640, 600) ||
                    Contrast::relativeLuminance(lastRead->lightest) <= Contrast::inkCrossover) {
                    return false;
                }
                readOnRight = lastRead;
                // The server will not redefine a monitor in place on the output it holds.
                madeLeftPrimary =
                    ran({"xrandr", "--delmonitor", "LEFT"}) &&
                    ran({"xrandr", "--setmonitor", "*LEFT", "640/169x800/212+0+0", "screen"});
                return !madeLeftPrimary;
            }
            if (!centredOnBottom(*lastFrame, 0, 640, 800)) {
                return false;
            }
            onLeft = true;
            return true;
        },
        status);
    clients.clear();
    const auto describe = [](const std::optional<ServerFrame>& frame) {
        return frame ? std::to_string(frame->width) + "x" + std::to_string(frame->height) + "+" +
                           std::to_string(frame->x) + "+" + std::to_string(frame->y)
                     : std::string("none");
    };
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(readOnRight) << "the bar never stood on the primary monitor's bottom edge over "
                                "the white strip; last at "
                             << describe(lastFrame) << ", read "
                             << (lastRead ? "something" : "nothing");
    EXPECT_TRUE(madeLeftPrimary) << "xrandr did not make LEFT the primary monitor";
    EXPECT_TRUE(onLeft) << "once LEFT was the primary one, the bar never stood on its bottom "
                           "edge; last at "
                        << describe(lastFrame);
}

} // namespace
} // namespace vorlane
