// The bar program as it starts, on a real X server with a window manager
// (scripts/with-x11-desktop): its own entry builds the shell, the live services, the controller
// and its makers, and the panel shows one item per running application along the bottom edge,
// each with its icon from the icon theme. A program of its own, since the entry makes its own
// application object. A screenshot of the panel is kept under the build folder.
#include "Platform/UI/Panel.h"
#include "Vorlane/Controller/LivePanelSubstrate.h"
#include "Vorlane/Controller/RenderCoordinatorAdapter.h"
#include "Vorlane/Shell/AppDelegate.h"
#include "Vorlane/Shell/LiveBar.h"
#include "Vorlane/Shell/ProgramEntry.h"
#include "tests/PlatformX11/ChildProcess.h"
#include "tests/VorlaneX11/BarX11Support.h"

#include <QImage>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using test_support::ChildProcess;

const std::string testClient = VORLANE_X11_TEST_CLIENT;
const std::string artifactFolder = VORLANE_TEST_ARTIFACTS;

[[maybe_unused]] const auto* const scratch = ::testing::AddGlobalTestEnvironment(
    new test_support::ScratchApplications("vorlane-program-bar-x11-tests", testClient));

// What the running program showed once the bar had both applications with their icons.
struct Seen {
    std::vector<std::string> applications;
    bool panelVisible = false;
    platform::Rect panelFrame;
    platform::Rect visibleFrame;
    QImage shot;
};

// The running bar's controller, reached through the shell's port.
std::shared_ptr<BarController> controllerOf(shell::AppDelegate& delegate) {
    const auto port =
        std::dynamic_pointer_cast<shell::ControllerPortAdapter>(delegate.controller());
    return port ? port->controller() : nullptr;
}

TEST(ProgramBarX11, TheProgramShowsOneItemPerRunningApplicationWithItsIcon) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    // The two applications run before the bar starts, as they would on a user's desktop.
    std::vector<std::unique_ptr<ChildProcess>> clients;
    clients.push_back(std::make_unique<ChildProcess>(
        std::vector<std::string>{"xterm", "-title", "Program bar terminal"}));
    clients.push_back(std::make_unique<ChildProcess>(
        std::vector<std::string>{testClient, "--title", "Probe one", "--class", "probe,Probe"}));
    const auto line = clients.back()->readLine(10s);
    ASSERT_TRUE(line && line->rfind("window ", 0) == 0) << "the test client showed no window";

    const std::vector<std::string> both{test_support::probeEntry, test_support::terminalEntry};
    std::optional<Seen> seen;
    std::string lastShown;
    bool controllerFound = false;
    // Checked on every turn of a timer while the program's loop runs, until the bar shows both
    // applications with their icons or the limit passes; either way the program is asked to quit.
    std::unique_ptr<QTimer> watch;
    char name[] = "Vorlane";
    char* argv[] = {name, nullptr};
    const int status = runBarProgram(1, argv, [&](shell::AppDelegate& delegate) {
        const auto controller = controllerOf(delegate);
        controllerFound = controller != nullptr;
        if (!controller) {
            delegate.requestQuit();
            return;
        }
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        watch = std::make_unique<QTimer>();
        QObject::connect(
            watch.get(), &QTimer::timeout, [&delegate, &seen, &lastShown, &watch, &both, deadline] {
                const auto bar = controllerOf(delegate);
                const auto& render =
                    dynamic_cast<RenderCoordinatorAdapter&>(*bar->renderCoordinator());
                const RenderCoordinator& coordinator = *render.coordinator();
                lastShown = test_support::describe(coordinator);
                const bool ready =
                    test_support::applicationsOn(coordinator) == both &&
                    test_support::showsIcon(coordinator, test_support::probeEntry) &&
                    test_support::showsIcon(coordinator, test_support::terminalEntry);
                if (!ready && std::chrono::steady_clock::now() < deadline) {
                    return;
                }
                watch->stop();
                if (ready) {
                    auto& substrate =
                        *dynamic_cast<LivePanelSubstrate&>(*bar->substrate()).substrate();
                    seen = Seen{test_support::applicationsOn(coordinator),
                                substrate.panel().isVisible(), substrate.panel().frame(),
                                bar->screen().visibleFrame,
                                test_support::panelScreenshot(substrate, artifactFolder,
                                                              "program-bar.png")};
                }
                delegate.requestQuit();
            });
        watch->start(50);
    });
    watch.reset();
    clients.clear();

    EXPECT_EQ(status, 0);
    ASSERT_TRUE(controllerFound) << "the shell runs no bar controller";
    ASSERT_TRUE(seen) << "the bar never showed both applications with icons: " << lastShown;
    EXPECT_EQ(seen->applications, both) << "one item per running application";
    EXPECT_TRUE(seen->panelVisible);
    // Along the bottom of the visible frame, its full width, as thick as an item and its pads.
    EXPECT_EQ(seen->panelFrame.minY(), seen->visibleFrame.minY());
    EXPECT_EQ(seen->panelFrame.minX(), seen->visibleFrame.minX());
    EXPECT_EQ(seen->panelFrame.width(), seen->visibleFrame.width());
    EXPECT_EQ(seen->panelFrame.height(), 36 + 2 * 4);
    EXPECT_TRUE(test_support::showsColour(seen->shot, test_support::terminalColor));
    EXPECT_TRUE(test_support::showsColour(seen->shot, test_support::probeColor));
}

} // namespace
} // namespace vorlane
