// The bar program as it starts, on a real X server with a window manager
// (scripts/with-x11-desktop): its own entry builds the shell, the live services, the controller
// and its makers, and the panel shows one item per running application along the bottom edge,
// each with its icon from the icon theme; a file moved to the trash from outside changes the
// trash item's picture by itself, and the Desktop items of the other desktops stand in the Spaces
// sections. A program of its own, since the entry makes its own application object. A screenshot
// of the panel is kept under the build folder.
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
#include <filesystem>
#include <fstream>
#include <functional>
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

const RenderCoordinatorAdapter& renderOf(const BarController& bar) {
    return dynamic_cast<const RenderCoordinatorAdapter&>(*bar.renderCoordinator());
}

struct ProgramRun {
    int status = -1;
    bool controllerFound = false;
    bool reached = false;
};

// Runs the program and, on every turn of a 50 ms timer in its loop, calls `step` with its
// controller until `step` answers true or `limit` passes; then asks the program to quit.
ProgramRun runProgramUntil(std::chrono::seconds limit,
                           const std::function<bool(BarController&)>& step) {
    ProgramRun run;
    std::unique_ptr<QTimer> watch;
    char name[] = "Vorlane";
    char* argv[] = {name, nullptr};
    run.status = runBarProgram(1, argv, [&](shell::AppDelegate& delegate) {
        run.controllerFound = controllerOf(delegate) != nullptr;
        if (!run.controllerFound) {
            delegate.requestQuit();
            return;
        }
        const auto deadline = std::chrono::steady_clock::now() + limit;
        watch = std::make_unique<QTimer>();
        QObject::connect(watch.get(), &QTimer::timeout, [&delegate, &run, &watch, &step, deadline] {
            const auto bar = controllerOf(delegate);
            run.reached = step(*bar);
            if (!run.reached && std::chrono::steady_clock::now() < deadline) {
                return;
            }
            watch->stop();
            delegate.requestQuit();
        });
        watch->start(50);
    });
    watch.reset();
    return run;
}

// The picture the trash item shows now; absent while the bar draws no trash item.
std::optional<platform::Bitmap> trashPicture(const RenderCoordinator& coordinator) {
    const RenderCoordinator& state = coordinator;
    for (std::size_t i = 0; i < state.itemViews().size(); ++i) {
        if (state.itemViewSourceItems()[i].identity.token != "type:trash") {
            continue;
        }
        const auto image = state.itemViews()[i]->imageView();
        if (image && image->image() && !image->image()->isNull()) {
            return image->image()->bitmap();
        }
    }
    return std::nullopt;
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
    // Checked on every turn of a timer while the program's loop runs, until the bar shows both
    // applications with their icons or the limit passes; either way the program is asked to quit.
    const auto run = runProgramUntil(20s, [&](BarController& bar) {
        const RenderCoordinator& coordinator = *renderOf(bar).coordinator();
        lastShown = test_support::describe(coordinator);
        const bool ready = test_support::applicationsOn(coordinator) == both &&
                           test_support::showsIcon(coordinator, test_support::probeEntry) &&
                           test_support::showsIcon(coordinator, test_support::terminalEntry);
        if (ready) {
            auto& substrate = *dynamic_cast<LivePanelSubstrate&>(*bar.substrate()).substrate();
            seen =
                Seen{test_support::applicationsOn(coordinator), substrate.panel().isVisible(),
                     substrate.panel().frame(), bar.screen().visibleFrame,
                     test_support::panelScreenshot(substrate, artifactFolder, "program-bar.png")};
        }
        return ready;
    });
    clients.clear();

    EXPECT_EQ(run.status, 0);
    ASSERT_TRUE(run.controllerFound) << "the shell runs no bar controller";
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

TEST(ProgramBarX11, AFileMovedToTheTrashChangesTheTrashPictureWithNoOtherEvent) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    // The trash of the scratch data folder the test environment set: never the user's.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    ASSERT_NE(dataHome, nullptr);
    const std::filesystem::path doomed = std::filesystem::path(dataHome) / "doomed.txt";
    std::ofstream(doomed) << "moved to the trash by the test\n";

    std::optional<platform::Bitmap> before;
    std::optional<int> trashStatus;
    std::string lastShown;
    const auto run = runProgramUntil(30s, [&](BarController& bar) {
        const RenderCoordinator& coordinator = *renderOf(bar).coordinator();
        lastShown = test_support::describe(coordinator);
        const auto picture = trashPicture(coordinator);
        if (!before) {
            // The empty trash is on the bar: move the file in from outside the program, the
            // way a file manager would, and do nothing else.
            before = picture;
            if (before) {
                ChildProcess gio({"gio", "trash", doomed.string()});
                trashStatus = gio.waitForExit(10s);
            }
            return false;
        }
        return picture && !(*picture == *before);
    });

    EXPECT_EQ(run.status, 0);
    ASSERT_TRUE(run.controllerFound) << "the shell runs no bar controller";
    ASSERT_TRUE(before) << "the bar never drew the trash item: " << lastShown;
    ASSERT_EQ(trashStatus, 0) << "gio could not move the file to the trash";
    EXPECT_FALSE(std::filesystem::exists(doomed));
    EXPECT_TRUE(run.reached) << "the trash item still shows the empty trash: " << lastShown;
}

TEST(ProgramBarX11, SpaceItemsStandInTheirOwnSections) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    // Each Space item's identity and the section the last pass placed it in.
    std::vector<std::pair<std::string, std::string>> placed;
    const auto run = runProgramUntil(20s, [&](BarController& bar) {
        placed.clear();
        const auto items = bar.resolution()->resolvedItemsByID();
        for (const auto& slot : bar.resolution()->lastSlots()) {
            const auto item = items.find(slot.id);
            if (item != items.end() && item->second.identity.token.rfind("space:", 0) == 0) {
                placed.emplace_back(item->second.identity.token, slot.section);
            }
        }
        // The window manager keeps four desktops; the first is current and holds no window, so
        // each of the other three has a Desktop item.
        return placed.size() == 3;
    });

    EXPECT_EQ(run.status, 0);
    ASSERT_TRUE(run.controllerFound) << "the shell runs no bar controller";
    ASSERT_TRUE(run.reached) << "the bar placed " << placed.size() << " Space items";
    for (const auto& [identity, section] : placed) {
        // Every other desktop comes after the current one.
        EXPECT_EQ(section, "spaces.after") << identity;
    }
}

} // namespace
} // namespace vorlane
