// How soon the bar follows a window the window manager moves to another desktop: the bar program
// runs on the X server the environment names (scripts/with-x11-desktop) beside one window of the
// test client; each iteration asks the window manager to move the window to the second desktop,
// or back to the first, and times until the bar no longer draws the window among its main items,
// or draws it there again. The clock starts when the request leaves for the window manager, which
// changes the window's desktop only after that, so each figure bounds the time from the window
// manager's change to the bar's. Target: 100 ms. The program makes its own application object,
// so the benchmark runs only in a process that has none yet (--benchmark_filter=BM_DesktopMove);
// without a display that runs an EWMH window manager it is skipped.
#include "Platform/X11/XcbConnection.h"
#include "Vorlane/Controller/BarController.h"
#include "Vorlane/Wiring/RenderCoordinatorAdapter.h"
#include "benchmarks/BarProgramTurns.h"
#include "benchmarks/ScratchHome.h"
#include "tests/PlatformX11/ChildProcess.h"
#include "tests/Vorlane/Controller/BarControllerTestAccess.h"
#include "tests/VorlaneX11/BarX11Support.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace vorlane;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Moves each way, half of them to the second desktop.
constexpr int moveCount = 20;
// How long the bar must stand still before a move, so no move starts while the last one's glide
// or another refresh still runs.
constexpr auto quietBeforeMove = 300ms;
// A move the bar has not followed by then counts as missed.
constexpr auto moveLimit = 3s;

// Whether the bar draws the window among its main items: an item of its own, not a member of
// another desktop's group.
bool drawsAsMainItem(const BarController& bar, const std::string& windowNumber) {
    const RenderCoordinator& render = *BarControllerTestAccess::made(bar).render.lock();
    for (const auto& item : render.itemViewSourceItems()) {
        const auto& token = item.identity.token;
        if (token.starts_with("window:") && token.ends_with(":" + windowNumber)) {
            return true;
        }
    }
    return false;
}

bool itemsMove(const BarController& bar) {
    return test_support::itemViewsMove(*BarControllerTestAccess::made(bar).render.lock());
}

// The moves timed in the running program, in seconds each; fewer than asked when one was missed
// (then `missed` says which).
struct MoveTimes {
    std::vector<double> seconds;
    std::string missed;
};

MoveTimes timeMoves(std::uint32_t window) {
    MoveTimes times;
    const auto connection = platform::x11::XcbConnection::open(nullptr);
    if (!connection) {
        times.missed = "no connection to the X server";
        return times;
    }
    const std::string number = std::to_string(window);
    enum class Phase { settling, moving };
    Phase phase = Phase::settling;
    bool awayWanted = true;
    auto stillSince = Clock::now();
    auto askedAt = Clock::now();
    const auto deadline = Clock::now() + 120s;
    const auto missed = bench::runBarProgramTurns(
        [&](const BarController& bar, Clock::time_point now, const std::function<void()>& stop) {
            const auto finish = [&](std::string why) {
                times.missed = std::move(why);
                stop();
            };
            if (now > deadline) {
                finish("the moves took longer than two minutes");
                return;
            }
            const bool main = drawsAsMainItem(bar, number);
            if (phase == Phase::moving) {
                if (main != awayWanted) {
                    times.seconds.push_back(std::chrono::duration<double>(now - askedAt).count());
                    awayWanted = !awayWanted;
                    phase = Phase::settling;
                    stillSince = now;
                    if (times.seconds.size() == moveCount) {
                        stop();
                    }
                } else if (now - askedAt > moveLimit) {
                    finish("move " + std::to_string(times.seconds.size() + 1) +
                           " never reached the bar");
                }
                return;
            }
            // Settling: the window stands where the last move put it and nothing glides.
            if (main != awayWanted || itemsMove(bar)) {
                stillSince = now;
                return;
            }
            if (now - stillSince < quietBeforeMove) {
                return;
            }
            // _NET_WM_DESKTOP as a pager asks it (source indication 2).
            connection->sendToRoot(window, connection->atom(platform::x11::Atom::netWmDesktop),
                                   {awayWanted ? 1u : 0u, 2u, 0u, 0u, 0u});
            connection->flush();
            askedAt = Clock::now();
            phase = Phase::moving;
        });
    if (!missed.empty()) {
        times.missed = missed;
    }
    return times;
}

void BM_DesktopMoveReachesTheBar(benchmark::State& state) {
    if (!std::getenv("DISPLAY") || QCoreApplication::instance()) {
        state.SkipWithError(QCoreApplication::instance()
                                ? "another benchmark made the application object: run this one "
                                  "alone (--benchmark_filter=BM_DesktopMove)"
                                : "no X11 display with an EWMH window manager");
        for (auto _ : state) {
        }
        return;
    }
    const bench::ScratchHome home("vorlane-desktop-move-benchmark");
    test_support::ChildProcess client(
        {VORLANE_X11_TEST_CLIENT, "--title", "Moved window", "--class", "mover,Mover"});
    const auto line = client.readLine(10s);
    if (!line || !line->starts_with("window ")) {
        state.SkipWithError("the test client showed no window");
        for (auto _ : state) {
        }
        return;
    }
    const auto window = static_cast<std::uint32_t>(std::stoul(line->substr(7), nullptr, 0));
    const auto times = timeMoves(window);
    if (times.seconds.size() < moveCount) {
        state.SkipWithError(times.missed.c_str());
        for (auto _ : state) {
        }
        return;
    }
    std::size_t next = 0;
    for (auto _ : state) {
        state.SetIterationTime(times.seconds[next++ % times.seconds.size()]);
    }
    auto sorted = times.seconds;
    std::sort(sorted.begin(), sorted.end());
    state.counters["medianMs"] = sorted[sorted.size() / 2] * 1000;
    state.counters["slowestMs"] = sorted.back() * 1000;
    state.counters["within100Ms"] = static_cast<double>(
        std::count_if(sorted.begin(), sorted.end(), [](double s) { return s <= 0.1; }));
}

BENCHMARK(BM_DesktopMoveReachesTheBar)
    ->UseManualTime()
    ->Iterations(moveCount)
    ->Unit(benchmark::kMillisecond);

} // namespace
