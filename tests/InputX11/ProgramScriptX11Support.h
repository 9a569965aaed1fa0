// What the end-to-end tests of the bar program share: its controller and render coordinator as
// the running program holds them, and a script of steps run against the bar while the program's
// own loop turns.
#pragma once

#include "Hosting/History/HistoryStore.h"
#include "Hosting/Stores/BarStateStore.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Vorlane/Controller/RenderCoordinatorAdapter.h"
#include "Vorlane/Shell/AppDelegate.h"
#include "Vorlane/Shell/LiveBar.h"
#include "Vorlane/Shell/ProgramEntry.h"
#include "tests/PlatformX11/ChildProcess.h"
#include "tests/Vorlane/Controller/BarControllerTestAccess.h"
#include "tests/VorlaneX11/BarX11Support.h"

#include <QApplication>
#include <QMenu>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::test_support {

inline std::shared_ptr<BarController> barOf(shell::AppDelegate& delegate) {
    const auto port =
        std::dynamic_pointer_cast<shell::ControllerPortAdapter>(delegate.controller());
    return port ? port->controller() : nullptr;
}

inline const RenderCoordinator& drawnBy(BarController& bar) {
    return *dynamic_cast<RenderCoordinatorAdapter&>(*BarControllerTestAccess::render(bar))
                .coordinator();
}

// The menu shown now, none without one.
inline QMenu* shownMenu() {
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// The bar's stored files in a scratch folder of their own (named `name`, under the scratch data
// home) for the length of a test, with windows as items of their own (grouping by application
// off for these launches).
class ScratchStore {
public:
    explicit ScratchStore(const std::string& name) {
        const char* dataHome = std::getenv("XDG_DATA_HOME");
        folder_ = std::filesystem::path(dataHome ? dataHome : "/tmp") / name;
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        ConfigStore::setTestOverrideURL(folder_ / "config.vorlanepreset");
        HistoryStore::setTestOverrideDirectoryURL(folder_ / "History");
        BarStateStore::setTestOverrideURL(stateFile());
        const char* grouped = std::getenv("VORLANE_GROUPED");
        savedGrouped_ = grouped ? std::optional<std::string>(grouped) : std::nullopt;
        ::setenv("VORLANE_GROUPED", "0", 1);
    }
    ~ScratchStore() {
        ConfigStore::setTestOverrideURL(std::nullopt);
        HistoryStore::setTestOverrideDirectoryURL(std::nullopt);
        BarStateStore::setTestOverrideURL(std::nullopt);
        if (savedGrouped_) {
            ::setenv("VORLANE_GROUPED", savedGrouped_->c_str(), 1);
        } else {
            ::unsetenv("VORLANE_GROUPED");
        }
    }
    ScratchStore(const ScratchStore&) = delete;
    ScratchStore& operator=(const ScratchStore&) = delete;

    std::filesystem::path stateFile() const { return folder_ / "state.json"; }

private:
    std::filesystem::path folder_;
    std::optional<std::string> savedGrouped_;
};

// One step of a script: `act` is tried on each turn until it could act, then `done` is read on
// each turn until it holds; each step has its own time limit.
struct Step {
    std::string name;
    std::function<bool(BarController&)> act;
    std::function<bool(BarController&)> done;
};

// Runs the bar program through the script, one turn every `turn` (a timer that also turns inside
// an open menu's or a drag's own loop), and quits it; the name of the step that ran out of time,
// or empty when every step was done. `onTimeOut` runs before the program quits on a step out of
// time (an open menu is closed first in any case).
inline std::string runScript(std::vector<Step> script, std::string& lastShown,
                             std::chrono::milliseconds turn = std::chrono::milliseconds(100),
                             std::function<void()> onTimeOut = {}) {
    using namespace std::chrono_literals;
    std::size_t next = 0;
    bool acted = false;
    std::string stoppedAt;
    std::unique_ptr<QTimer> watch;
    char name[] = "Vorlane";
    char* argv[] = {name, nullptr};
    const int status = runBarProgram(1, argv, [&](shell::AppDelegate& delegate) {
        if (!barOf(delegate)) {
            stoppedAt = "the program made no bar controller";
            delegate.requestQuit();
            return;
        }
        auto deadline = std::chrono::steady_clock::now() + 30s;
        watch = std::make_unique<QTimer>();
        QObject::connect(watch.get(), &QTimer::timeout, [&, deadline]() mutable {
            if (next == script.size()) {
                return;
            }
            const auto bar = barOf(delegate);
            lastShown = describe(drawnBy(*bar));
            const auto now = std::chrono::steady_clock::now();
            if (now > deadline) {
                stoppedAt =
                    script[next].name + (acted ? " (acted, no effect)" : " (could not act)");
                next = script.size();
                watch->stop();
                if (onTimeOut) {
                    onTimeOut();
                }
                if (auto* menu = shownMenu()) {
                    menu->close();
                }
                delegate.requestQuit();
                return;
            }
            auto& step = script[next];
            if (!acted) {
                acted = step.act(*bar);
                return;
            }
            if (!step.done(*bar)) {
                return;
            }
            ++next;
            acted = false;
            deadline = now + 15s;
            if (next == script.size()) {
                watch->stop();
                delegate.requestQuit();
            }
        });
        watch->start(static_cast<int>(turn.count()));
    });
    watch.reset();
    if (status != 0 && stoppedAt.empty()) {
        stoppedAt = "the program ended with status " + std::to_string(status);
    }
    return stoppedAt;
}

// Runs xdotool with the arguments (the server's pointer, as a user moves it) and waits for it.
inline void pointer(std::vector<std::string> arguments) {
    using namespace std::chrono_literals;
    arguments.insert(arguments.begin(), "xdotool");
    ChildProcess process(std::move(arguments));
    (void)process.waitForExit(3s);
}

// Steps that move the pointer, held down, from `from` to `to` (both read when the steps run), at
// most `stride` pixels along each axis a turn; once there, the pointer stays.
struct Spot {
    int x = 0;
    int y = 0;
};
inline void appendMoves(std::vector<Step>& script, std::function<Spot()> from,
                        std::function<Spot()> to, int stride = 6) {
    auto at = std::make_shared<std::optional<Spot>>();
    for (int i = 0; i < 60; ++i) {
        script.push_back(
            {"move the pointer one step",
             [=](BarController&) {
                 const Spot target = to();
                 Spot spot = at->value_or(from());
                 spot.x += std::clamp(target.x - spot.x, -stride, stride);
                 spot.y += std::clamp(target.y - spot.y, -stride, stride);
                 *at = spot;
                 pointer({"mousemove", std::to_string(spot.x), std::to_string(spot.y)});
                 return true;
             },
             [](BarController&) { return true; }});
    }
}

inline Step pressAt(std::function<int()> x, std::function<int()> y, std::string name) {
    return {std::move(name),
            [=](BarController&) {
                pointer({"mousemove", std::to_string(x()), std::to_string(y()), "mousedown", "1"});
                return true;
            },
            [](BarController&) { return true; }};
}

// Runs the bar program through the script, a turn every 50 ms; a step out of time lets the
// pointer's button go, so no drag is left held.
inline std::string runDragScript(std::vector<Step> script, std::string& lastShown) {
    using namespace std::chrono_literals;
    return runScript(std::move(script), lastShown, 50ms, [] { pointer({"mouseup", "1"}); });
}

} // namespace vorlane::test_support
