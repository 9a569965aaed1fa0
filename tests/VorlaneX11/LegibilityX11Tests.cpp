// The bar program over a white backdrop on a real X server with a compositing manager
// (scripts/with-x11-desktop with VORLANE_X11_COMPOSITOR): a translucent bar (stored opacity 0.3,
// over a dark surface standing in for the bar's material) blends with the white wallpaper beneath,
// so the reader of the screen under the bar finds a light backdrop and the item labels turn dark
// or get plates; and with two monitors under one root the bar stands on the primary one and
// reads the strip of the monitor it stands on after every change of the primary one or removal
// of a monitor. A program of its own, since the entry makes its own application object; it keeps
// a screenshot of the panel and one of the screen under artifacts/.
#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Engine/Rendering/Contrast.h"
#include "Hosting/History/HistoryStore.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Hosting/Stores/FlagshipPresets.h"
#include "Platform/Desktop/PanelWindowSystem.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/UI/Appearance.h"
#include "Platform/UI/Panel.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/Shell/AppDelegate.h"
#include "Vorlane/Shell/LiveBar.h"
#include "Vorlane/Shell/ProgramEntry.h"
#include "Vorlane/Wiring/LivePanelSubstrate.h"
#include "Vorlane/Wiring/RenderCoordinatorAdapter.h"
#include "tests/PlatformX11/ChildProcess.h"
#include "tests/PlatformX11/RootBackground.h"
#include "tests/PlatformX11/ServerFramebuffer.h"
#include "tests/Vorlane/Controller/BarControllerTestAccess.h"
#include "tests/VorlaneX11/BarX11Support.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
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
// room unless asked to: what lies beneath it shows through, and its reader reads it.
std::vector<std::uint8_t> translucentBarConfiguration(bool reservesSpace = false) {
    PresetEnvelope envelope = FlagshipPresets::spar();
    envelope.config.chrome.surfaceOpacity = 0.3;
    envelope.config.chrome.showsItemLabels = true;
    envelope.config.chrome.drawsLegibilityFill = true;
    envelope.config.chrome.reservesSpace = reservesSpace;
    envelope.config.chrome.normalPresence = BarPresenceMode::alwaysShown;
    return PresetEnvelopeIO::exportPreset(envelope.config, envelope.lockfile, envelope.meta);
}

TEST(LegibilityX11, LabelsOnATranslucentBarOverAWhiteBackdropTurnDarkOrGetPlates) {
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
    // A white wallpaper, so that white lies under the whole bar: the window manager keeps a
    // white window of another program (a maximised terminal) off the bar's strip.
    const test_support::RootBackground wallpaper(0xffffff);
    std::vector<std::unique_ptr<ChildProcess>> clients;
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
        << "the white backdrop shows through the bar";
    EXPECT_TRUE(reached) << "the labels stayed light and unplated over the white backdrop";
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

// A frame as "WxH+X+Y"; "none" for none.
std::string describeFrame(const std::optional<ServerFrame>& frame) {
    return frame ? std::to_string(frame->width) + "x" + std::to_string(frame->height) + "+" +
                       std::to_string(frame->x) + "+" + std::to_string(frame->y)
                 : std::string("none");
}

// A monitor made on the root with xrandr: its name, where it lies, and the output it holds.
struct Monitor {
    std::string name;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::string output;

    // Made afresh, primary or not: the server will not redefine a monitor in place.
    std::vector<std::vector<std::string>> set(bool primary) const {
        const std::string geometry = std::to_string(width) + "/169x" + std::to_string(height) +
                                     "/212+" + std::to_string(x) + "+" + std::to_string(y);
        return {{"xrandr", "--delmonitor", name},
                {"xrandr", "--setmonitor", (primary ? "*" : "") + name, geometry, output}};
    }
    std::vector<std::vector<std::string>> removed() const {
        return {{"xrandr", "--delmonitor", name}};
    }
    // The monitor's area of a wallpaper, white.
    test_support::RootFill white() const {
        return {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height), 0xffffff};
    }
};

// Whether the frame stands centred on the monitor's bottom edge, its bottom at most `reach`
// above that edge.
bool centredOnBottom(const ServerFrame& frame, const Monitor& monitor, int reach) {
    const int centre = frame.x + frame.width / 2;
    const int bottom = monitor.y + monitor.height;
    return std::abs(centre - (monitor.x + monitor.width / 2)) <= 2 &&
           frame.y + frame.height <= bottom && frame.y + frame.height >= bottom - reach;
}

// Makes LEFT, then RIGHT as the primary one; whether xrandr made both.
bool makeMonitors(const Monitor& left, const Monitor& right) {
    for (const Monitor* monitor : {&left, &right}) {
        const auto commands = monitor->set(monitor == &right);
        (void)ran(commands.front());
        if (!ran(commands.back())) {
            return false;
        }
    }
    return true;
}

// Removes the monitors a test made as it ends.
struct RemovesMonitors {
    RemovesMonitors() = default;
    RemovesMonitors(const RemovesMonitors&) = delete;
    RemovesMonitors& operator=(const RemovesMonitors&) = delete;
    ~RemovesMonitors() {
        (void)ran({"xrandr", "--delmonitor", "RIGHT"});
        (void)ran({"xrandr", "--delmonitor", "LEFT"});
    }
};

// Two monitors under one root (1280x800), on a wallpaper that is black but for RIGHT's area:
// LEFT (640x800 at the left edge) and RIGHT (640x600 at the top of the right half). In each
// monitor's own coordinates the two bottom edges are the same place, so the bar keeps the same
// frame from one to the other, and only what it reads behind it tells which strip it reads. The
// bar stands centred on the primary one's bottom edge and reads the strip beneath it there:
// RIGHT's white one, LEFT's black one once LEFT is made the primary one, RIGHT's again once RIGHT
// is made the primary one back, and LEFT's once RIGHT is removed. The items are hidden once the
// reader runs, so that each reading is of the whole strip behind the translucent surface, not only
// of what the items' frames leave of it. The monitors outlive the xrandr runs that make them, as
// the window manager and the wallpaper's connection stay connected.
TEST(LegibilityX11, OnTwoMonitorsTheBarReadsTheStripOfTheMonitorItStandsOnAfterEveryChange) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    ::unsetenv("VORLANE_NO_SCREEN_CAPTURE");
    const Monitor left{"LEFT", 0, 0, 640, 800, "screen"};
    const Monitor right{"RIGHT", 640, 0, 640, 600, "none"};
    const RemovesMonitors restore;
    ASSERT_TRUE(makeMonitors(left, right)) << "xrandr did not make the monitors";
    const test_support::RootBackground wallpaper(0x000000, {right.white()});
    const StoredConfiguration stored("monitors-configuration");
    ASSERT_TRUE(ConfigStore::write(translucentBarConfiguration(), stored.file()));
    std::vector<std::unique_ptr<ChildProcess>> clients;
    clients.push_back(std::make_unique<ChildProcess>(
        std::vector<std::string>{testClient, "--title", "Probe one", "--class", "probe,Probe"}));
    ASSERT_TRUE(clients.back()->readLine(10s)) << "the test client showed no window";

    // Where the bar stands after each change, in order, and whether the strip there is white.
    struct Stand {
        std::string where;
        std::vector<std::vector<std::string>> change;
        const Monitor* monitor;
        bool light;
    };
    const std::vector<Stand> stands{
        {"on RIGHT, the primary one at the start", {}, &right, true},
        {"on LEFT, once made the primary one", left.set(true), &left, false},
        {"on RIGHT, once made the primary one again", right.set(true), &right, true},
        {"on LEFT, once RIGHT was removed", right.removed(), &left, false},
    };

    std::shared_ptr<platform::View> surface;
    std::size_t reached = 0;
    bool changed = false;
    bool changeFailed = false;
    // The reading's time when the bar was first seen where it should stand; a later one is of
    // the strip there.
    std::optional<std::optional<platform::MonotonicInstant>> seenAt;
    std::optional<ServerFrame> lastFrame;
    std::string lastReading = "none since it stood there";
    int status = -1;
    const auto standsOn = [](const ServerFrame& frame, const Monitor& monitor) {
        return centredOnBottom(frame, monitor, 40) && frame.x >= monitor.x &&
               frame.x + frame.width <= monitor.x + monitor.width;
    };
    (void)runProgramUntil(
        60s,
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
            const auto& reader = coordinator.surfaceCompositeReader();
            const auto items = substrate.itemContainerView();
            if (!reader || !items) {
                return false;
            }
            if (!items->isHidden()) {
                // The reader runs from now on; the items go, so that it reads the strip alone.
                items->setHidden(true);
                substrate.panel().display();
                return false;
            }
            const Stand& stand = stands[reached];
            if (!changed) {
                for (const auto& command : stand.change) {
                    changeFailed = changeFailed || !ran(command);
                }
                changed = true;
                return changeFailed;
            }
            lastFrame = serverFrame(substrate.panel().windowNumber());
            if (!lastFrame || !standsOn(*lastFrame, *stand.monitor)) {
                return false;
            }
            if (!seenAt) {
                seenAt = reader->readAt();
                return false;
            }
            if (reader->readAt() == *seenAt || !reader->composite()) {
                return false;
            }
            const double darkest = Contrast::relativeLuminance(reader->composite()->darkest);
            const double lightest = Contrast::relativeLuminance(reader->composite()->lightest);
            lastReading =
                "luminance from " + std::to_string(darkest) + " to " + std::to_string(lightest);
            if (stand.light ? !(darkest > Contrast::inkCrossover)
                            : !(lightest <= Contrast::inkCrossover)) {
                return false;
            }
            ++reached;
            changed = false;
            seenAt.reset();
            lastReading = "none since it stood there";
            return reached == stands.size();
        },
        status);
    clients.clear();
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(changeFailed) << "xrandr did not make the change for the bar to stand "
                               << stands[reached].where;
    ASSERT_EQ(reached, stands.size())
        << "the bar never read the " << (stands[reached].light ? "white" : "black")
        << " strip behind it " << stands[reached].where << "; last at " << describeFrame(lastFrame)
        << ", last reading there: " << lastReading;
}

// The bar's strut as the server holds it: _NET_WM_STRUT_PARTIAL's twelve numbers (xprop's
// reading); none when it could not be read, empty when the window has none.
std::optional<std::vector<std::uint32_t>> strutPartial(std::uint64_t window) {
    ChildProcess xprop({"xprop", "-id", std::to_string(window), "_NET_WM_STRUT_PARTIAL"});
    const auto line = xprop.readLine(3s);
    (void)xprop.waitForExit(3s);
    if (!line) {
        return std::nullopt;
    }
    const auto equals = line->find(" = ");
    if (equals == std::string::npos) {
        return std::vector<std::uint32_t>{};
    }
    std::vector<std::uint32_t> values;
    std::stringstream rest(line->substr(equals + 3));
    std::string value;
    while (std::getline(rest, value, ',')) {
        values.push_back(static_cast<std::uint32_t>(std::stoul(value)));
    }
    return values;
}

// The same two monitors with the bar reserving its strip, its items shown and RIGHT the primary
// one; then RIGHT is removed, as a user unplugs the monitor the bar stands on. The bar moves to
// LEFT's bottom edge, and there its strut must cover LEFT's range along the root's bottom (not
// RIGHT's, which no monitor shows any longer), and its marks and labels must be inked for LEFT's
// black strip (light), not kept dark from RIGHT's white one. Before the removal they are inked
// for RIGHT's white strip, as a check that the bar stood and read there.
TEST(LegibilityX11, TheBarsMonitorRemovedItsStrutAndInksFollowItToTheOtherMonitor) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    ::unsetenv("VORLANE_NO_SCREEN_CAPTURE");
    const Monitor left{"LEFT", 0, 0, 640, 800, "screen"};
    const Monitor right{"RIGHT", 640, 0, 640, 600, "none"};
    const RemovesMonitors restore;
    ASSERT_TRUE(makeMonitors(left, right)) << "xrandr did not make the monitors";
    const test_support::RootBackground wallpaper(0x000000, {right.white()});
    const StoredConfiguration stored("removed-monitor-configuration");
    ASSERT_TRUE(ConfigStore::write(translucentBarConfiguration(true), stored.file()));
    std::vector<std::unique_ptr<ChildProcess>> clients;
    clients.push_back(std::make_unique<ChildProcess>(
        std::vector<std::string>{testClient, "--title", "Probe one", "--class", "probe,Probe"}));
    ASSERT_TRUE(clients.back()->readLine(10s)) << "the test client showed no window";

    const auto lightSurface = platform::AppearanceName::light;
    const auto darkSurface = platform::AppearanceName::dark;
    // What the item views show now: the marks' appearance, each the same, and the labels' ink.
    const auto inkedFor = [](const RenderCoordinator& coordinator,
                             platform::AppearanceName appearance) {
        const platform::SRGBColor ink =
            platform::systemColor(platform::SystemColor::label, appearance);
        bool any = false;
        for (const auto& view : coordinator.itemViews()) {
            if (view->markAppearance != appearance) {
                return false;
            }
            for (const auto& leaf : view->leafViews()) {
                if (const auto label = std::dynamic_pointer_cast<platform::Label>(leaf)) {
                    if (label->text().color != ink) {
                        return false;
                    }
                    any = true;
                }
            }
        }
        return any;
    };
    // Whether the strut reserves the root's bottom along [from, to] alone.
    const auto strutAlong = [](const std::optional<std::vector<std::uint32_t>>& partial, int from,
                               int to) {
        return partial && partial->size() == 12 && (*partial)[3] > 0 &&
               int((*partial)[10]) >= from && int((*partial)[11]) <= to &&
               (*partial)[10] <= (*partial)[11];
    };
    enum class Stage { onRight, removed, onLeft, done };
    Stage stage = Stage::onRight;
    std::shared_ptr<platform::View> surface;
    std::optional<std::optional<platform::MonotonicInstant>> seenAt;
    std::optional<std::vector<std::uint32_t>> lastStrut;
    std::optional<ServerFrame> lastFrame;
    std::optional<platform::AppearanceName> lastMarks;
    bool removeFailed = false;
    bool strutFollowed = false;
    bool inksFollowed = false;
    int status = -1;
    (void)runProgramUntil(
        60s,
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
                for (const auto& view : coordinator.itemViews()) {
                    view->setNeedsLayout(true);
                }
                substrate.panel().display();
                return false;
            }
            const auto& reader = coordinator.surfaceCompositeReader();
            if (!reader) {
                return false;
            }
            const auto window = substrate.panel().windowNumber();
            lastFrame = serverFrame(window);
            lastStrut = strutPartial(window);
            lastMarks = coordinator.itemViews().empty()
                            ? std::nullopt
                            : coordinator.itemViews().front()->markAppearance;
            switch (stage) {
            case Stage::onRight:
                if (!lastFrame || !centredOnBottom(*lastFrame, right, 40) ||
                    !strutAlong(lastStrut, right.x, right.x + right.width - 1) ||
                    !inkedFor(coordinator, lightSurface)) {
                    return false;
                }
                removeFailed = !ran(right.removed().front());
                stage = Stage::removed;
                return removeFailed;
            case Stage::removed:
                if (!lastFrame || !centredOnBottom(*lastFrame, left, 40)) {
                    return false;
                }
                seenAt = reader->readAt();
                stage = Stage::onLeft;
                return false;
            case Stage::onLeft:
                // A reading made after the bar stood on LEFT, and the passes it ran.
                if (reader->readAt() == *seenAt) {
                    return false;
                }
                strutFollowed = strutAlong(lastStrut, left.x, left.x + left.width - 1);
                inksFollowed = inkedFor(coordinator, darkSurface);
                if (!strutFollowed || !inksFollowed) {
                    return false;
                }
                stage = Stage::done;
                return true;
            case Stage::done:
                return true;
            }
            return false;
        },
        status);
    clients.clear();
    std::string strut = "none";
    if (lastStrut) {
        strut.clear();
        for (const auto value : *lastStrut) {
            strut += std::to_string(value) + " ";
        }
    }
    const std::string marks = !lastMarks                   ? "unjudged"
                              : *lastMarks == lightSurface ? "for a light strip"
                                                           : "for a dark strip";
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(removeFailed) << "xrandr did not remove RIGHT";
    EXPECT_NE(stage, Stage::onRight)
        << "the bar never stood on RIGHT with its strut there and its inks for the white strip; "
        << "last at " << describeFrame(lastFrame) << ", strut " << strut << ", marks " << marks;
    EXPECT_NE(stage, Stage::removed)
        << "the bar never moved to LEFT; last at " << describeFrame(lastFrame);
    EXPECT_TRUE(stage != Stage::onLeft || strutFollowed)
        << "on LEFT the bar kept " << strut << "as its strut (LEFT spans 0 to 639)";
    EXPECT_TRUE(stage != Stage::onLeft || inksFollowed)
        << "on LEFT's black strip the marks stayed " << marks
        << " and the labels kept their ink from RIGHT's white one";
    EXPECT_EQ(stage, Stage::done);
}

// A pixel of the screen as the X server shows it now, from its frame buffer file (which holds
// what a 32-bit window shows, unlike a reading of the root window).
std::optional<QColor> screenPixel(int x, int y) {
    const char* path = std::getenv("VORLANE_X11_FRAMEBUFFER");
    const auto framebuffer = path ? test_support::ServerFramebuffer::open(path) : nullptr;
    if (!framebuffer || framebuffer->pixelBytes() != 4 || x < 0 || y < 0 ||
        x >= framebuffer->width() || y >= framebuffer->height()) {
        return std::nullopt;
    }
    const std::uint8_t* at = framebuffer->row(y) + static_cast<std::size_t>(x) * 4;
    return QColor(at[2], at[1], at[0]);
}

CodableColor codable(const QColor& color) {
    return CodableColor{color.redF(), color.greenF(), color.blueF(), 1};
}

// What the screen shows of the glass bar: a pixel of its plate clear of the items, and the
// active window's mark with the plate right beside it.
struct GlassReading {
    std::optional<QColor> plate;
    std::optional<QColor> mark;
    std::optional<QColor> besideMark;
    double markRatio = 0;

    double plateLuminance() const {
        return plate ? Contrast::relativeLuminance(codable(*plate)) : -1;
    }
    bool plateIsDark() const { return plate && plateLuminance() < 0.1; }
    bool plateIsLight() const { return plate && plateLuminance() > 0.5; }
    bool markStandsOut() const { return markRatio >= Contrast::nonTextFloor; }
    std::string describe() const {
        const auto name = [](const std::optional<QColor>& color) {
            return color ? color->name().toStdString() : std::string("none");
        };
        return "plate " + name(plate) + ", mark " + name(mark) + " beside " + name(besideMark) +
               " (contrast " + std::to_string(markRatio) + ")";
    }
};

// None until the bar shows the probe's item with a mark of its active window.
std::optional<GlassReading> readGlass(BarController& bar) {
    auto& substrate = substrateOf(bar);
    const RenderCoordinator& coordinator = renderOf(bar);
    const auto window = serverFrame(substrate.panel().windowNumber());
    if (!window) {
        return std::nullopt;
    }
    const platform::Rect panel = substrate.panelFrame();
    const platform::Rect plate = substrate.currentFrame();
    // In the server's coordinates: from the top left, y down.
    const int plateLeft = window->x + static_cast<int>(std::lround(plate.minX() - panel.minX()));
    const int plateTop = window->y + static_cast<int>(std::lround(panel.maxY() - plate.maxY()));
    GlassReading reading;
    // Beside the plate's first item, half way down: in the plate, clear of every item.
    std::shared_ptr<BoxItemView> marked;
    double firstItem = plate.maxX();
    for (std::size_t i = 0; i < coordinator.itemViews().size(); ++i) {
        const auto& view = coordinator.itemViews()[i];
        firstItem =
            std::min(firstItem, view->convertToWindow(view->bounds()).minX() + panel.minX());
        if (test_support::applicationOf(coordinator.itemViewSourceItems()[i]) ==
                test_support::probeEntry &&
            view->windowSetOrdinal && view->windowSetOrdinal->activeIndex) {
            marked = view;
        }
    }
    if (!marked || firstItem - plate.minX() < 6) {
        return std::nullopt;
    }
    reading.plate = screenPixel(plateLeft + static_cast<int>((firstItem - plate.minX()) / 2),
                                plateTop + static_cast<int>(plate.height() / 2));
    const auto active = static_cast<std::size_t>(*marked->windowSetOrdinal->activeIndex);
    if (active >= marked->multiplicitySlotLayers.size()) {
        return std::nullopt;
    }
    const auto& layer = marked->multiplicitySlotLayers[active];
    const platform::Rect inWindow = marked->convertToWindow(layer->model().frame);
    const int left = window->x + static_cast<int>(std::floor(inWindow.minX()));
    const int top = window->y + static_cast<int>(std::floor(panel.height() - inWindow.maxY()));
    const int width = std::max(1, static_cast<int>(std::floor(inWindow.width())));
    const int height = std::max(1, static_cast<int>(std::floor(inWindow.height())));
    reading.besideMark = screenPixel(left - 2, top + height / 2);
    if (!reading.besideMark) {
        return std::nullopt;
    }
    // The mark's own colour: its pixel that differs most from the plate beside it.
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) {
            if (const auto pixel = screenPixel(x, y)) {
                const double ratio = Contrast::ratio(codable(*pixel), codable(*reading.besideMark));
                if (ratio > reading.markRatio) {
                    reading.markRatio = ratio;
                    reading.mark = pixel;
                }
            }
        }
    }
    return reading;
}

// Three windows of one application: three marks, the frontmost one's the active mark.
bool startMarkedClient(std::vector<std::unique_ptr<ChildProcess>>& clients) {
    clients.push_back(std::make_unique<ChildProcess>(std::vector<std::string>{
        testClient, "--title", "Marked", "--class", "probe,Probe", "--count", "3"}));
    for (int k = 0; k < 3; ++k) {
        if (!clients.back()->readLine(10s)) {
            return false;
        }
    }
    return true;
}

// Waits, within ten seconds of its start, for what the screen shows of the glass bar to be as a
// stage wants it, and then for three more seconds in which it must stay so.
class GlassFollows {
public:
    explicit GlassFollows(std::function<bool(const GlassReading&)> wanted)
        : wanted_(std::move(wanted)), start_(std::chrono::steady_clock::now()) {}

    // Whether the stage is over (seen as wanted for three seconds, seen otherwise after that, or
    // never seen so within ten seconds).
    bool over(const GlassReading& reading) {
        const auto since = std::chrono::steady_clock::now() - start_;
        last_ = reading;
        const bool wanted = wanted_(reading);
        if (seenAt_ && !wanted) {
            lost_ = true;
            return true;
        }
        if (!seenAt_ && wanted) {
            seenAt_ = since;
        }
        return since >= (seenAt_ ? *seenAt_ + 3s : 10s);
    }
    bool held() const { return seenAt_ && !lost_; }
    std::string describe() const {
        return std::string(!seenAt_ ? "never as it should be, last "
                           : lost_  ? "then lost it: "
                                    : "") +
               last_.describe();
    }

private:
    std::function<bool(const GlassReading&)> wanted_;
    std::chrono::steady_clock::time_point start_;
    std::optional<std::chrono::steady_clock::duration> seenAt_;
    bool lost_ = false;
    GlassReading last_;
};

// The bar as it first starts (the glass, which blurs the wallpaper named on the root itself
// where no compositing manager blurs for it) on two monitors side by side, 640x800 each, on a
// wallpaper black on LEFT and white on RIGHT, RIGHT the primary one. On RIGHT's white strip the
// plate is light and the active window's mark dark on it. RIGHT is removed, as a user unplugs the
// monitor the bar stands on: moved to LEFT's black strip the plate turns dark, and the mark must
// turn light and stay so, as the screen shows it, not keep the ink it had on the white strip. Then
// another wallpaper is set, white on LEFT: the plate turns light where the bar stands, and the
// mark dark again.
TEST(LegibilityX11, TheGlassBarsMarksFollowItToTheOtherMonitorAndANewWallpaper) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const Monitor left{"LEFT", 0, 0, 640, 800, "screen"};
    const Monitor right{"RIGHT", 640, 0, 640, 800, "none"};
    const RemovesMonitors restore;
    ASSERT_TRUE(makeMonitors(left, right)) << "xrandr did not make the monitors";
    const test_support::RootBackground wallpaper(0x000000, {right.white()});
    std::optional<test_support::RootBackground> another;
    const StoredConfiguration stored("glass-removed-monitor");
    std::vector<std::unique_ptr<ChildProcess>> clients;
    ASSERT_TRUE(startMarkedClient(clients)) << "the test client showed no window";

    const auto onLight = [](const GlassReading& reading) {
        return reading.plateIsLight() && reading.markStandsOut();
    };
    const auto onDark = [](const GlassReading& reading) {
        return reading.plateIsDark() && reading.markStandsOut();
    };
    enum class Stage { onRight, removed, onLeft, repainted, done };
    Stage stage = Stage::onRight;
    GlassReading onRight;
    std::optional<GlassFollows> followedToLeft;
    std::optional<GlassFollows> followedWallpaper;
    std::optional<ServerFrame> lastFrame;
    bool removeFailed = false;
    int status = -1;
    (void)runProgramUntil(
        80s,
        [&](BarController& bar) {
            const RenderCoordinator& coordinator = renderOf(bar);
            auto& substrate = substrateOf(bar);
            if (!substrate.panel().isVisible() ||
                !test_support::showsIcon(coordinator, test_support::probeEntry) ||
                test_support::itemViewsMove(coordinator)) {
                return false;
            }
            lastFrame = serverFrame(substrate.panel().windowNumber());
            const auto reading = readGlass(bar).value_or(GlassReading{});
            switch (stage) {
            case Stage::onRight:
                onRight = reading;
                if (!lastFrame || !centredOnBottom(*lastFrame, right, 80) || !onLight(reading)) {
                    return false;
                }
                removeFailed = !ran(right.removed().front());
                stage = Stage::removed;
                return removeFailed;
            case Stage::removed:
                if (!lastFrame || !centredOnBottom(*lastFrame, left, 80)) {
                    return false;
                }
                followedToLeft.emplace(onDark);
                stage = Stage::onLeft;
                return false;
            case Stage::onLeft:
                if (!followedToLeft->over(reading)) {
                    return false;
                }
                another.emplace(0x000000, std::vector<test_support::RootFill>{left.white()});
                followedWallpaper.emplace(onLight);
                stage = Stage::repainted;
                return false;
            case Stage::repainted:
                if (!followedWallpaper->over(reading)) {
                    return false;
                }
                stage = Stage::done;
                return true;
            case Stage::done:
                return true;
            }
            return false;
        },
        status);
    clients.clear();
    another.reset();
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(removeFailed) << "xrandr did not remove RIGHT";
    ASSERT_NE(stage, Stage::onRight)
        << "the bar never stood on RIGHT's white strip with a light plate and a mark standing "
           "out; last at "
        << describeFrame(lastFrame) << ", " << onRight.describe();
    ASSERT_NE(stage, Stage::removed)
        << "the bar never moved to LEFT; last at " << describeFrame(lastFrame);
    EXPECT_TRUE(followedToLeft->held())
        << "on LEFT's black strip, after RIGHT was removed, the plate and the mark were "
        << followedToLeft->describe();
    ASSERT_EQ(stage, Stage::done);
    EXPECT_TRUE(followedWallpaper->held())
        << "on LEFT once a wallpaper white there was set, the plate and the mark were "
        << followedWallpaper->describe();
}

// The glass bar as it first starts over a white window lying under it (one kept below every
// other, which the strut does not keep off the bar's strip), with no wallpaper named on the root,
// so the bar has nothing of its own to blur: while a compositing manager (xcompmgr) runs, once it
// has ended and once it runs again. Where the compositing manager does not say it blurs, the glass
// is clear over the window while it runs (its faint light over what lies behind) and dark once it
// has gone, when nothing blends the bar's clear pixels with the screen; where it says it blurs
// (the root's blur property, put there here for xcompmgr, which shows the window clear), the
// plate is its to draw while it runs and dark once it has gone. Each time, the active window's
// mark stands out from the plate the screen shows beside it.
TEST(LegibilityX11, TheGlassPlateAndItsMarksFollowACompositorThatComesAndGoes) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    ASSERT_EQ(std::getenv("VORLANE_X11_COMPOSITOR"), nullptr)
        << "run without the desktop's own compositing manager: the test starts and ends its own";
    const std::string hint = "_KDE_NET_WM_BLUR_BEHIND_REGION";
    struct Case {
        std::string name;
        bool saysItBlurs;
    };
    for (const auto& [caseName, saysItBlurs] :
         std::vector<Case>{{"a compositor that does not blur", false},
                           {"a compositor that says it blurs", true}}) {
        SCOPED_TRACE(caseName);
        if (saysItBlurs) {
            ASSERT_TRUE(ran({"xprop", "-root", "-f", hint, "32c", "-set", hint, "0"}));
        }
        const StoredConfiguration stored("glass-compositor");
        auto compositor = std::make_unique<ChildProcess>(std::vector<std::string>{"xcompmgr"});
        std::vector<std::unique_ptr<ChildProcess>> clients;
        ASSERT_TRUE(startMarkedClient(clients)) << "the test client showed no window";

        enum class Stage { starting, composited, ended, again, done };
        Stage stage = Stage::starting;
        std::map<Stage, GlassReading> readings;
        std::unique_ptr<QWidget> white;
        std::chrono::steady_clock::time_point stageStart;
        int status = -1;
        const auto next = [&](Stage to) {
            stage = to;
            stageStart = std::chrono::steady_clock::now();
        };
        // What each stage waits for (within ten seconds), and then expects: the window seen
        // through the glass while a compositing manager runs, the dark plate once it has gone.
        const auto expected = [](Stage at, const GlassReading& reading) {
            const bool plateShown =
                at == Stage::ended ? reading.plateIsDark() : reading.plateIsLight();
            return plateShown && reading.markStandsOut();
        };
        (void)runProgramUntil(
            60s,
            [&](BarController& bar) {
                const RenderCoordinator& coordinator = renderOf(bar);
                auto& substrate = substrateOf(bar);
                if (!substrate.panel().isVisible() ||
                    !test_support::showsIcon(coordinator, test_support::probeEntry) ||
                    test_support::itemViewsMove(coordinator)) {
                    return false;
                }
                if (!white) {
                    white = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint |
                                                                   Qt::X11BypassWindowManagerHint |
                                                                   Qt::WindowDoesNotAcceptFocus);
                    white->setAttribute(Qt::WA_ShowWithoutActivating);
                    QPalette palette = white->palette();
                    palette.setColor(QPalette::Window, Qt::white);
                    white->setPalette(palette);
                    white->setAutoFillBackground(true);
                    white->setGeometry(QGuiApplication::primaryScreen()->geometry());
                    white->show();
                    white->lower();
                    QObject::connect(qApp, &QCoreApplication::aboutToQuit,
                                     [&white] { white.reset(); });
                    return false;
                }
                const auto system = platform::panelWindowSystem();
                const bool compositing = system && system->compositing();
                const auto reading = readGlass(bar).value_or(GlassReading{});
                const bool over = std::chrono::steady_clock::now() - stageStart > 10s;
                switch (stage) {
                case Stage::starting:
                    if (compositing) {
                        next(Stage::composited);
                    }
                    return false;
                case Stage::composited:
                case Stage::again:
                    if (!compositing || (!expected(stage, reading) && !over)) {
                        return false;
                    }
                    readings[stage] = reading;
                    if (stage == Stage::again) {
                        next(Stage::done);
                        return true;
                    }
                    ::kill(compositor->pid(), SIGTERM);
                    (void)compositor->waitForExit(5s);
                    next(Stage::ended);
                    return false;
                case Stage::ended:
                    if (compositing || (!expected(stage, reading) && !over)) {
                        return false;
                    }
                    readings[stage] = reading;
                    compositor =
                        std::make_unique<ChildProcess>(std::vector<std::string>{"xcompmgr"});
                    next(Stage::again);
                    return false;
                case Stage::done:
                    return true;
                }
                return false;
            },
            status);
        compositor.reset();
        clients.clear();
        if (saysItBlurs) {
            EXPECT_TRUE(ran({"xprop", "-root", "-remove", hint}));
        }

        EXPECT_EQ(status, 0);
        ASSERT_EQ(stage, Stage::done) << "the compositing manager was never seen to come, go and "
                                         "come again";
        for (const auto& [at, name] : std::vector<std::pair<Stage, std::string>>{
                 {Stage::composited, "with the compositing manager"},
                 {Stage::ended, "once it ended"},
                 {Stage::again, "once it ran again"}}) {
            EXPECT_TRUE(expected(at, readings[at])) << name << ": " << readings[at].describe();
        }
    }
}

} // namespace
} // namespace vorlane
