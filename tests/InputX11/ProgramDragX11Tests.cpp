// Dragging on the bar program's own panel on a real X server with a window manager
// (scripts/with-x11-desktop), driven through the server's pointer the way a user drags: xdotool
// presses on the left one of two window items (a terminal's and the test client's), moves in
// steps past its neighbour and releases there; the item takes its new place, and a restart of
// the program keeps it. Windows are items of their own (grouping by application is off for these
// launches). The scratch desktop entries are the ones the other tests of this program set up.
#include "Hosting/History/HistoryStore.h"
#include "Hosting/Stores/BarStateStore.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Sources/Applications/KeptApplications.h"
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
#include <vector>

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using test_support::ChildProcess;

std::shared_ptr<BarController> dragBarOf(shell::AppDelegate& delegate) {
    const auto port =
        std::dynamic_pointer_cast<shell::ControllerPortAdapter>(delegate.controller());
    return port ? port->controller() : nullptr;
}

const RenderCoordinator& dragDrawnBy(BarController& bar) {
    return *dynamic_cast<RenderCoordinatorAdapter&>(*BarControllerTestAccess::render(bar))
                .coordinator();
}

// The window item of the application (not its kept launcher), in the X server's pixels: its
// token, its middle and its width; none while the bar does not draw it.
struct DrawnItem {
    std::string token;
    int x = 0;
    int y = 0;
    int width = 0;
};

std::optional<DrawnItem> drawnWindowItem(BarController& bar, const std::string& application) {
    const RenderCoordinator& state = dragDrawnBy(bar);
    for (std::size_t i = 0; i < state.itemViews().size(); ++i) {
        const auto& item = state.itemViewSourceItems()[i];
        if (item.identity.token.starts_with(KeptApplications::pinPrefix) ||
            test_support::applicationOf(item) != application) {
            continue;
        }
        const auto& view = state.itemViews()[i];
        const auto bounds = view->bounds();
        const auto middle = view->convertToScreen(platform::Point{bounds.midX(), bounds.midY()});
        if (!middle) {
            return std::nullopt;
        }
        const double height = BarControllerTestAccess::shape(bar).screen.frame.height();
        return DrawnItem{item.identity.token, static_cast<int>(std::lround(middle->x)),
                         static_cast<int>(std::lround(height - middle->y)),
                         static_cast<int>(std::lround(bounds.width()))};
    }
    return std::nullopt;
}

// The tokens of the drawn items, in bar order.
std::vector<std::string> drawnOrder(BarController& bar) {
    std::vector<std::string> order;
    for (const auto& item : dragDrawnBy(bar).itemViewSourceItems()) {
        order.push_back(item.identity.token);
    }
    return order;
}

bool comesBefore(const std::vector<std::string>& order, const std::string& first,
                 const std::string& second) {
    const auto a = std::find(order.begin(), order.end(), first);
    const auto b = std::find(order.begin(), order.end(), second);
    return a != order.end() && b != order.end() && a < b;
}

void pointer(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "xdotool");
    ChildProcess process(std::move(arguments));
    (void)process.waitForExit(3s);
}

struct DragStep {
    std::string name;
    std::function<bool(BarController&)> act;
    std::function<bool(BarController&)> done;
};

// Runs the bar program through the script, one step per turn of a 50 ms timer (which also turns
// inside a drag's own loop), and quits it; the name of the step that ran out of time, or empty.
std::string runDragScript(std::vector<DragStep> script, std::string& lastShown) {
    std::size_t next = 0;
    bool acted = false;
    std::string stoppedAt;
    std::unique_ptr<QTimer> watch;
    char name[] = "Vorlane";
    char* argv[] = {name, nullptr};
    const int status = runBarProgram(1, argv, [&](shell::AppDelegate& delegate) {
        if (!dragBarOf(delegate)) {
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
            const auto bar = dragBarOf(delegate);
            lastShown = test_support::describe(dragDrawnBy(*bar));
            const auto now = std::chrono::steady_clock::now();
            if (now > deadline) {
                stoppedAt =
                    script[next].name + (acted ? " (acted, no effect)" : " (could not act)");
                next = script.size();
                watch->stop();
                pointer({"mouseup", "1"});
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
        watch->start(50);
    });
    watch.reset();
    if (status != 0 && stoppedAt.empty()) {
        stoppedAt = "the program ended with status " + std::to_string(status);
    }
    return stoppedAt;
}

// The bar's stored files in a scratch folder of their own for the length of the test.
class DragScratchStore {
public:
    DragScratchStore() {
        const char* dataHome = std::getenv("XDG_DATA_HOME");
        folder_ = std::filesystem::path(dataHome ? dataHome : "/tmp") / "drag-store";
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        ConfigStore::setTestOverrideURL(folder_ / "config.vorlanepreset");
        HistoryStore::setTestOverrideDirectoryURL(folder_ / "History");
        BarStateStore::setTestOverrideURL(folder_ / "state.json");
        const char* grouped = std::getenv("VORLANE_GROUPED");
        savedGrouped_ = grouped ? std::optional<std::string>(grouped) : std::nullopt;
        ::setenv("VORLANE_GROUPED", "0", 1);
    }
    ~DragScratchStore() {
        ConfigStore::setTestOverrideURL(std::nullopt);
        HistoryStore::setTestOverrideDirectoryURL(std::nullopt);
        BarStateStore::setTestOverrideURL(std::nullopt);
        if (savedGrouped_) {
            ::setenv("VORLANE_GROUPED", savedGrouped_->c_str(), 1);
        } else {
            ::unsetenv("VORLANE_GROUPED");
        }
    }
    DragScratchStore(const DragScratchStore&) = delete;
    DragScratchStore& operator=(const DragScratchStore&) = delete;

private:
    std::filesystem::path folder_;
    std::optional<std::string> savedGrouped_;
};

TEST(ProgramDragX11, AnItemDraggedPastItsNeighbourTakesTheNewPlaceAndKeepsItAfterARestart) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const DragScratchStore store;
    ChildProcess terminal({"xterm", "-title", "Dragged terminal"});
    ChildProcess probe(
        {VORLANE_X11_TEST_CLIENT, "--title", "Dragged probe", "--class", "probe,Probe"});
    ASSERT_TRUE(probe.readLine(10s)) << "the test client showed no window";
    std::string lastShown;

    std::optional<DrawnItem> dragged;
    std::optional<DrawnItem> neighbour;
    // The pointer's spots from the press past the neighbour, in steps of 6 pixels.
    std::vector<int> path;
    std::size_t travelled = 0;
    std::vector<DragStep> script{
        {"wait for both windows on the bar", [](BarController&) { return true; },
         [&](BarController& bar) {
             auto first = drawnWindowItem(bar, test_support::terminalEntry);
             auto second = drawnWindowItem(bar, test_support::probeEntry);
             if (!first || !second) {
                 return false;
             }
             if (second->x < first->x) {
                 std::swap(first, second);
             }
             dragged = first;
             neighbour = second;
             for (int x = dragged->x; x < neighbour->x + neighbour->width; x += 6) {
                 path.push_back(x);
             }
             path.push_back(neighbour->x + neighbour->width);
             return true;
         }},
        {"press on the left item",
         [&](BarController&) {
             pointer({"mousemove", std::to_string(dragged->x), std::to_string(dragged->y),
                      "mousedown", "1"});
             return true;
         },
         [](BarController&) { return true; }},
    };
    for (std::size_t i = 0; i < 40; ++i) {
        script.push_back({"move the pointer one step",
                          [&](BarController&) {
                              if (travelled < path.size()) {
                                  pointer({"mousemove", std::to_string(path[travelled++]),
                                           std::to_string(dragged->y)});
                              }
                              return true;
                          },
                          [](BarController&) { return true; }});
    }
    script.push_back({"release past the neighbour",
                      [&](BarController&) {
                          pointer({"mouseup", "1"});
                          return true;
                      },
                      [&](BarController& bar) {
                          return comesBefore(drawnOrder(bar), neighbour->token, dragged->token);
                      }});
    ASSERT_EQ(runDragScript(std::move(script), lastShown), "") << "the bar showed: " << lastShown;

    std::vector<std::string> restarted;
    EXPECT_EQ(runDragScript({{"wait for the dragged order after a restart",
                              [](BarController&) { return true; },
                              [&](BarController& bar) {
                                  restarted = drawnOrder(bar);
                                  return comesBefore(restarted, neighbour->token, dragged->token);
                              }}},
                            lastShown),
              "")
        << "the bar showed: " << lastShown << "; after the restart "
        << ::testing::PrintToString(restarted);
}

} // namespace
} // namespace vorlane
