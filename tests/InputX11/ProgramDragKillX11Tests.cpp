// Two drags on the bar program's own panel, then the bar killed (SIGKILL, no clean quit) as soon
// as the last dragged item has settled: the state file already holds the order the last drag
// left, and the next start puts the items back in it. The bar that is killed runs in a copy of this
// program (the test's own process has to outlive it), on the same scratch store and beside the same
// two windows, which this process starts and keeps; the pointer moves through xdotool as in the
// other drag tests. Windows are items of their own (grouping by application is off).
#include "Engine/Model/ContextKey.h"
#include "Engine/Model/ItemIdentityForms.h"
#include "Engine/Resolution/ItemPlacement.h"
#include "Hosting/Stores/BarStateStore.h"
#include "tests/InputX11/ProgramScriptX11Support.h"
#include "tests/PlatformX11/ChildProcess.h"
#include "tests/VorlaneX11/BarX11Support.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using test_support::ChildProcess;
using test_support::drawnBy;
using test_support::pointer;
using test_support::Spot;
using test_support::Step;

// Set in the copy that runs the bar to be killed: the scratch store's folder.
constexpr const char* killedBarStoreVariable = "VORLANE_TEST_KILLED_BAR_STORE";
// The line the copy prints once the dragged item settled: the mark, the dragged application,
// then the one it was dragged past.
constexpr std::string_view settledMark = "drag settled:";

// A window item of the terminal or the test client where the bar draws it, in the X server's
// pixels.
struct WindowItem {
    std::string application;
    int x = 0;
    int y = 0;
    int width = 0;
};

// The window items of the terminal and the test client, left to right; empty unless both are
// drawn, on screen and still.
std::vector<WindowItem> windowItems(BarController& bar) {
    const RenderCoordinator& state = drawnBy(bar);
    if (test_support::itemViewsMove(state)) {
        return {};
    }
    const double height = BarControllerTestAccess::shape(bar).screen.frame.height();
    std::vector<WindowItem> found;
    for (std::size_t i = 0; i < state.itemViews().size(); ++i) {
        const auto& item = state.itemViewSourceItems()[i];
        if (!item.identity.token.starts_with(WindowIdentity::prefix)) {
            continue;
        }
        const auto application = test_support::applicationOf(item);
        if (application != test_support::terminalEntry && application != test_support::probeEntry) {
            continue;
        }
        const auto& view = state.itemViews()[i];
        const auto bounds = view->bounds();
        const auto middle = view->convertToScreen(platform::Point{bounds.midX(), bounds.midY()});
        if (!middle) {
            return {};
        }
        found.push_back({*application, static_cast<int>(std::lround(middle->x)),
                         static_cast<int>(std::lround(height - middle->y)),
                         static_cast<int>(std::lround(bounds.width()))});
    }
    if (found.size() != 2) {
        return {};
    }
    if (found[1].x < found[0].x) {
        std::swap(found[0], found[1]);
    }
    return found;
}

// The applications of the two window items, left to right; empty unless both stand still.
std::vector<std::string> applicationOrder(BarController& bar) {
    std::vector<std::string> order;
    for (const auto& item : windowItems(bar)) {
        order.push_back(item.application);
    }
    return order;
}

// The pinned place of each application's kept copy ("bundle:" and the application, on every
// monitor and desktop) in the state file, by application, as the bar reads the file.
std::map<std::string, std::int64_t> keptPlaces(const std::filesystem::path& file) {
    std::map<std::string, std::int64_t> places;
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    const auto state = BarStateStore::decode(
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    if (!state) {
        return places;
    }
    for (const auto& entry : state->placementOverrides) {
        const auto bundleID = BundleIdentity::bundleID(entry.identity.token);
        const auto* pinned = entry.placement.placement.as<ItemPlacement::Pinned>();
        if (bundleID && pinned && entry.context == ContextKey::everywhere()) {
            places[*bundleID] = pinned->ordinal;
        }
    }
    return places;
}

std::string textOf(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Steps that wait for both window items standing still, press on the left one, move it held
// past its neighbour, release it there and wait until it settled; `settled` then holds the
// applications left to right. The first drag pins both items, and the refresh after it keeps
// each application's place under the application; the second moves those kept places.
void appendDrag(std::vector<Step>& script, const std::shared_ptr<std::vector<WindowItem>>& before,
                std::vector<std::string>& settled) {
    auto last = std::make_shared<std::vector<WindowItem>>();
    script.push_back({"wait for both windows standing still", [](BarController&) { return true; },
                      [before, last](BarController& bar) {
                          // An item that just came is drawn where it enters before a pass places
                          // it: only places that held still since the last turn are where the
                          // items stay.
                          const auto now = windowItems(bar);
                          const bool still = now.size() == 2 && last->size() == 2 &&
                                             now[0].x == (*last)[0].x && now[1].x == (*last)[1].x;
                          *last = now;
                          *before = now;
                          return still;
                      }});
    script.push_back(test_support::pressAt([before] { return (*before)[0].x; },
                                           [before] { return (*before)[0].y; },
                                           "press on the left item"));
    test_support::appendMoves(
        script,
        [before] {
            return Spot{(*before)[0].x, (*before)[0].y};
        },
        [before] {
            return Spot{(*before)[1].x + (*before)[1].width, (*before)[0].y};
        });
    script.push_back({"release past the neighbour",
                      [](BarController&) {
                          return pointer({"mouseup", "1"});
                      },
                      [before](BarController& bar) {
                          const auto order = applicationOrder(bar);
                          return order.size() == 2 && order[1] == (*before)[0].application;
                      }});
    settled.clear();
    script.push_back({"wait for the dragged item to settle", [](BarController&) { return true; },
                      [&settled](BarController& bar) {
                          const auto order = applicationOrder(bar);
                          const bool same = !order.empty() && order == settled;
                          settled = order;
                          return same;
                      }});
}

// The copy's part: the bar on the store the variable names, two drags of the left window item
// past its neighbour, and once the second settled the settled line; then it waits to be killed.
// It never quits cleanly: a step out of time kills it too, so no quit ever writes the state.
void dragTwiceThenWaitToBeKilled(const std::filesystem::path& store) {
    ConfigStore::setTestOverrideURL(store / "config.vorlanepreset");
    HistoryStore::setTestOverrideDirectoryURL(store / "History");
    BarStateStore::setTestOverrideURL(store / "state.json");
    const auto before = std::make_shared<std::vector<WindowItem>>();
    std::vector<std::string> first;
    std::vector<std::string> second;
    std::vector<Step> script;
    appendDrag(script, before, first);
    appendDrag(script, before, second);
    script.push_back({"tell the test the drag settled",
                      [&](BarController&) {
                          std::printf("%s %s %s\n", std::string(settledMark).c_str(),
                                      second[1].c_str(), second[0].c_str());
                          std::fflush(stdout);
                          return true;
                      },
                      [](BarController&) { return false; }});
    std::string lastShown;
    (void)test_support::runScript(std::move(script), lastShown, 50ms, [&] {
        pointer({"mouseup", "1"});
        std::printf("the bar showed: %s\n", lastShown.c_str());
        std::fflush(stdout);
        ::kill(::getpid(), SIGKILL);
    });
}

TEST(ProgramDragKillX11, ADraggedOrderSurvivesABarKilledAsSoonAsTheDragSettled) {
    if (const char* store = std::getenv(killedBarStoreVariable)) {
        dragTwiceThenWaitToBeKilled(store);
        return;
    }
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    ASSERT_TRUE(test_support::showFirstDesktop());
    const test_support::ScratchStore store("drag-kill-store");
    ChildProcess terminal({"xterm", "-title", "Killed bar's terminal"});
    ChildProcess probe(
        {VORLANE_X11_TEST_CLIENT, "--title", "Killed bar's probe", "--class", "probe,Probe"});
    ASSERT_TRUE(probe.readLine(10s)) << "the test client showed no window";

    std::string dragged;
    std::string passed;
    std::string copyOutput;
    {
        // The copy runs this test whichever shard of the suite this process runs.
        ChildProcess copy(
            {"env", "-u", "GTEST_TOTAL_SHARDS", "-u", "GTEST_SHARD_INDEX", "-u",
             "GTEST_SHARD_STATUS_FILE",
             std::string(killedBarStoreVariable) + "=" + store.stateFile().parent_path().string(),
             std::filesystem::read_symlink("/proc/self/exe").string(),
             "--gtest_filter=ProgramDragKillX11.*", "--gtest_brief=1"});
        ASSERT_TRUE(copy.started());
        const auto deadline = std::chrono::steady_clock::now() + 150s;
        while (dragged.empty() && std::chrono::steady_clock::now() < deadline) {
            const auto line = copy.readLine(std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now()));
            if (!line) {
                break;
            }
            if (line->starts_with(settledMark)) {
                std::istringstream words(line->substr(settledMark.size()));
                words >> dragged >> passed;
            } else {
                copyOutput += "  copy: " + *line + "\n";
            }
        }
        // At once, before the bar does anything more: a kill leaves no clean quit behind.
        ::kill(copy.pid(), SIGKILL);
        EXPECT_EQ(copy.waitForExit(30s), 128 + SIGKILL);
        // The copy's scratch applications folder, which its own end would have removed.
        std::error_code ignored;
        std::filesystem::remove_all(
            std::filesystem::temp_directory_path() /
                ("vorlane-program-input-x11-tests-" + std::to_string(copy.pid())),
            ignored);
    }
    ASSERT_FALSE(dragged.empty()) << "the drag did not settle in the copy:\n" << copyOutput;

    const auto places = keptPlaces(store.stateFile());
    ASSERT_TRUE(places.contains(dragged) && places.contains(passed))
        << "the state file keeps no place for both applications: " << textOf(store.stateFile());
    EXPECT_GT(places.at(dragged), places.at(passed))
        << "the state file holds the order from before the drag: " << textOf(store.stateFile());

    std::vector<std::string> restarted;
    std::string lastShown;
    EXPECT_EQ(
        test_support::runDragScript(
            {{"wait for the dragged order after the restart", [](BarController&) { return true; },
              [&](BarController& bar) {
                  restarted = applicationOrder(bar);
                  return restarted == std::vector<std::string>{passed, dragged};
              }}},
            lastShown),
        "")
        << "the bar showed: " << lastShown << "; after the restart "
        << ::testing::PrintToString(restarted);
}

} // namespace
} // namespace vorlane
