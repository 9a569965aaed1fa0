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
#include "Vorlane/Shell/AppDelegate.h"
#include "Vorlane/Shell/LiveBar.h"
#include "Vorlane/Shell/ProgramEntry.h"
#include "Vorlane/Wiring/LivePanelSubstrate.h"
#include "Vorlane/Wiring/RenderCoordinatorAdapter.h"
#include "tests/PlatformX11/ChildProcess.h"
#include "tests/PlatformX11/RootBackground.h"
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
    for (const Monitor* monitor : {&left, &right}) {
        const auto commands = monitor->set(monitor == &right);
        (void)ran(commands.front());
        ASSERT_TRUE(ran(commands.back())) << "xrandr did not make " << monitor->name;
    }
    struct Restore {
        ~Restore() {
            (void)ran({"xrandr", "--delmonitor", "RIGHT"});
            (void)ran({"xrandr", "--delmonitor", "LEFT"});
        }
    } restore;
    const test_support::RootBackground wallpaper(
        0x000000, {{static_cast<std::int16_t>(right.x), static_cast<std::int16_t>(right.y),
                    static_cast<std::uint16_t>(right.width),
                    static_cast<std::uint16_t>(right.height), 0xffffff}});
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
    const auto centredOnBottom = [](const ServerFrame& frame, const Monitor& monitor) {
        const int centre = frame.x + frame.width / 2;
        const int bottom = monitor.y + monitor.height;
        return std::abs(centre - (monitor.x + monitor.width / 2)) <= 2 &&
               frame.y + frame.height <= bottom && frame.y + frame.height >= bottom - 40 &&
               frame.x >= monitor.x && frame.x + frame.width <= monitor.x + monitor.width;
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
            if (!lastFrame || !centredOnBottom(*lastFrame, *stand.monitor)) {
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
    const auto describe = [](const std::optional<ServerFrame>& frame) {
        return frame ? std::to_string(frame->width) + "x" + std::to_string(frame->height) + "+" +
                           std::to_string(frame->x) + "+" + std::to_string(frame->y)
                     : std::string("none");
    };
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(changeFailed) << "xrandr did not make the change for the bar to stand "
                               << stands[reached].where;
    ASSERT_EQ(reached, stands.size())
        << "the bar never read the " << (stands[reached].light ? "white" : "black")
        << " strip behind it " << stands[reached].where << "; last at " << describe(lastFrame)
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
    for (const Monitor* monitor : {&left, &right}) {
        const auto commands = monitor->set(monitor == &right);
        (void)ran(commands.front());
        ASSERT_TRUE(ran(commands.back())) << "xrandr did not make " << monitor->name;
    }
    struct Restore {
        ~Restore() {
            (void)ran({"xrandr", "--delmonitor", "RIGHT"});
            (void)ran({"xrandr", "--delmonitor", "LEFT"});
        }
    } restore;
    const test_support::RootBackground wallpaper(
        0x000000, {{static_cast<std::int16_t>(right.x), static_cast<std::int16_t>(right.y),
                    static_cast<std::uint16_t>(right.width),
                    static_cast<std::uint16_t>(right.height), 0xffffff}});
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
    const auto centredOnBottom = [](const ServerFrame& frame, const Monitor& monitor) {
        const int centre = frame.x + frame.width / 2;
        const int bottom = monitor.y + monitor.height;
        return std::abs(centre - (monitor.x + monitor.width / 2)) <= 2 &&
               frame.y + frame.height <= bottom && frame.y + frame.height >= bottom - 40;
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
                if (!lastFrame || !centredOnBottom(*lastFrame, right) ||
                    !strutAlong(lastStrut, right.x, right.x + right.width - 1) ||
                    !inkedFor(coordinator, lightSurface)) {
                    return false;
                }
                removeFailed = !ran(right.removed().front());
                stage = Stage::removed;
                return removeFailed;
            case Stage::removed:
                if (!lastFrame || !centredOnBottom(*lastFrame, left)) {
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
    const auto describeFrame = [](const std::optional<ServerFrame>& frame) {
        return frame ? std::to_string(frame->width) + "x" + std::to_string(frame->height) + "+" +
                           std::to_string(frame->x) + "+" + std::to_string(frame->y)
                     : std::string("none");
    };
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

} // namespace
} // namespace vorlane
