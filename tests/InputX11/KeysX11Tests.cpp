// The bar program's keys on a real X server with a window manager (scripts/with-x11-desktop),
// pressed the way a user presses them: with a terminal and the test client in a user group kept
// in the bar's state file, Alt+Shift+Super+Right makes the group's other window the active one
// and a second press wraps back; Shift+Alt+Super+Space enters keyboard access, Right rings the
// second item and Return activates that item's window and leaves keyboard access. A program of
// its own, since the entry makes its own application object.
#include "Hosting/Stores/BarState.h"
#include "Hosting/Stores/BarStateStore.h"
#include "Vorlane/Controller/BarKeyboardAccessController.h"
#include "Vorlane/Controller/LivePanelSubstrate.h"
#include "Vorlane/Controller/RenderCoordinatorAdapter.h"
#include "Vorlane/Shell/AppDelegate.h"
#include "Vorlane/Shell/LiveBar.h"
#include "Vorlane/Shell/ProgramEntry.h"
#include "tests/InputX11/ProgramScriptX11Support.h"
#include "tests/PlatformX11/ChildProcess.h"
#include "tests/Vorlane/Controller/BarControllerTestAccess.h"
#include "tests/VorlaneX11/BarX11Support.h"

#include <QTimer>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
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
using test_support::activeWindow;
using test_support::ChildProcess;
using test_support::firstLine;
using test_support::windowOf;
using test_support::xdotool;

const std::string testClient = VORLANE_X11_TEST_CLIENT;
const std::string groupToken = "group:usergroup:0C5B1A8E-4F47-4D3A-9B7E-2E8F7A1D6C44";

[[maybe_unused]] const auto* const scratch = ::testing::AddGlobalTestEnvironment(
    new test_support::ScratchApplications("vorlane-keys-x11-tests", testClient));

std::shared_ptr<BarController> controllerOf(shell::AppDelegate& delegate) {
    const auto port =
        std::dynamic_pointer_cast<shell::ControllerPortAdapter>(delegate.controller());
    return port ? port->controller() : nullptr;
}

const RenderCoordinator& renderOf(BarController& bar) {
    return *dynamic_cast<RenderCoordinatorAdapter&>(*BarControllerTestAccess::render(bar))
                .coordinator();
}

BarPanelSubstrate& substrateOf(BarController& bar) {
    return *dynamic_cast<LivePanelSubstrate&>(*BarControllerTestAccess::substrate(bar)).substrate();
}

// A state file holding one user group of the terminal and the test client.
class StoredGroup {
public:
    StoredGroup() {
        const char* dataHome = std::getenv("XDG_DATA_HOME");
        folder_ = std::filesystem::path(dataHome ? dataHome : "/tmp") / "keys-state";
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        UserGroupRecord group{groupToken,
                              "Pair",
                              {ItemIdentity{"bundle:" + test_support::terminalEntry},
                               ItemIdentity{"bundle:" + test_support::probeEntry}},
                              GroupFlavour::memberStrip,
                              SettingsBag::empty()};
        std::ofstream(folder_ / "state.json")
            << toJson(BarState::make({std::move(group)}, {}, {}, {}, {})).dump();
        BarStateStore::setTestOverrideURL(folder_ / "state.json");
    }
    ~StoredGroup() { BarStateStore::setTestOverrideURL(std::nullopt); }

private:
    std::filesystem::path folder_;
};

// One step of the script: `act` is tried on each turn until it could act, then `done` is read on
// each turn until it holds. Each step has its own limit.
struct Step {
    std::string name;
    std::function<bool()> act;
    std::function<bool()> done;
};

TEST(KeysX11, GroupSteppingAndKeyboardAccessAnswerKeysPressedAnywhere) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const StoredGroup stored;
    ChildProcess terminal({"xterm", "-title", "Keys terminal"});
    ChildProcess probe({testClient, "--title", "Keys probe", "--class", "probe,Probe"});
    const auto line = probe.readLine(10s);
    ASSERT_TRUE(line && line->rfind("window ", 0) == 0) << "the test client showed no window";
    const std::string probeWindow = line->substr(7);

    std::shared_ptr<BarController> bar;
    std::optional<std::string> terminalWindow;
    std::optional<ItemIdentity> secondItem;
    const auto isTerminal = [&](const std::optional<std::string>& window) {
        return window && *window != probeWindow &&
               firstLine({"xdotool", "getwindowpid", *window}) == std::to_string(terminal.pid());
    };
    const auto press = [](std::string keys) {
        return [keys] {
            xdotool({"key", keys});
            return true;
        };
    };
    const auto keyboardAccessActive = [&] { return substrateOf(*bar).isKeyboardAccessActive(); };

    const std::vector<Step> script{
        {"wait for both windows, which the stored group holds", [] { return true; },
         [&] {
             return test_support::applicationsOn(renderOf(*bar)) ==
                        std::vector<std::string>{test_support::probeEntry,
                                                 test_support::terminalEntry} &&
                    bar->userGroupWindows(
                           ItemIdentity{"window:" + test_support::probeEntry + ":" + probeWindow})
                            .size() == 2;
         }},
        {"make the probe's window active",
         [&] {
             xdotool({"windowactivate", "--sync", probeWindow});
             return true;
         },
         [&] { return activeWindow() == probeWindow; }},
        {"step to the group's next window", press("alt+shift+super+Right"),
         [&] {
             const auto active = activeWindow();
             if (!isTerminal(active)) {
                 return false;
             }
             terminalWindow = active;
             return true;
         }},
        {"step on, wrapping back", press("alt+shift+super+Right"),
         [&] { return activeWindow() == probeWindow; }},
        {"enter keyboard access", press("shift+alt+super+space"),
         [&] {
             return keyboardAccessActive() && bar->keyboardAccessController()->focusedIndex() == 0;
         }},
        {"ring the second item", press("Right"),
         [&] {
             const auto& access = *bar->keyboardAccessController();
             if (access.focusedIndex() != 1) {
                 return false;
             }
             secondItem = access.itemViews().at(1)->identity();
             return true;
         }},
        {"activate it", press("Return"),
         [&] {
             const auto target = secondItem ? windowOf(*secondItem) : std::nullopt;
             return !keyboardAccessActive() && target && activeWindow() == target;
         }},
    };

    std::size_t next = 0;
    bool acted = false;
    std::string stoppedAt;
    std::string lastShown;
    std::unique_ptr<QTimer> watch;
    char name[] = "Vorlane";
    char* argv[] = {name, nullptr};
    const int status = runBarProgram(1, argv, [&](shell::AppDelegate& delegate) {
        bar = controllerOf(delegate);
        if (!bar) {
            stoppedAt = "the program made no bar controller";
            delegate.requestQuit();
            return;
        }
        auto stepDeadline = std::chrono::steady_clock::now() + 30s;
        watch = std::make_unique<QTimer>();
        QObject::connect(watch.get(), &QTimer::timeout, [&, stepDeadline]() mutable {
            if (next == script.size()) {
                return;
            }
            lastShown = test_support::describe(renderOf(*bar));
            const auto now = std::chrono::steady_clock::now();
            if (now > stepDeadline) {
                stoppedAt =
                    script[next].name + (acted ? " (acted, no effect)" : " (could not act)");
                next = script.size();
                watch->stop();
                bar.reset();
                delegate.requestQuit();
                return;
            }
            const auto& step = script[next];
            if (!acted) {
                acted = step.act();
                return;
            }
            if (!step.done()) {
                return;
            }
            ++next;
            acted = false;
            stepDeadline = now + 15s;
            if (next == script.size()) {
                watch->stop();
                bar.reset();
                delegate.requestQuit();
            }
        });
        watch->start(100);
    });
    watch.reset();

    EXPECT_EQ(status, 0);
    EXPECT_EQ(stoppedAt, "") << "the bar showed: " << lastShown << " (second item "
                             << (secondItem ? secondItem->token : "none") << ")";
    EXPECT_TRUE(terminalWindow.has_value());
}

} // namespace
} // namespace vorlane
