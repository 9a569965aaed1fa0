// How soon the bar is on the screen, beside a bare Qt dock window (BareDockWindow: frameless, on
// top, typed as a dock; the least a Qt bar can cost) in the same run: on the X server the
// environment names (scripts/with-x11-desktop --buses), beside three idle xterms, each program
// is started in turn, alternating, and timed from its start until a window of its process is
// viewable; then it is ended with SIGINT, as Ctrl-C would. The first start of each is left out
// (the disk cache and the bar's first configuration). Target: the bar's median within 1.5 times
// the bare window's. VORLANE_TIME_TO_SCREEN_BAR names another bar program to time instead (an
// older build, say), and VORLANE_TIME_TO_SCREEN_BESIDE one to time as well, in the same
// alternation, so two builds are compared in one run ("beside…" counters); without a display that
// runs an EWMH window manager it is skipped.
#include "Platform/X11/XcbConnection.h"
#include "benchmarks/ScratchHome.h"
#include "tests/PlatformX11/ChildProcess.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace vorlane;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using platform::x11::Atom;
using platform::x11::XcbConnection;

constexpr int timedStarts = 8;
constexpr auto showLimit = 30s;

// The top-level windows the window manager lists now.
std::vector<std::uint32_t> listedWindows(XcbConnection& connection) {
    const auto list = connection.properties(
        {platform::x11::PropertyRequest{connection.root(), connection.atom(Atom::netClientList)}});
    return list[0] ? list[0]->cardinals() : std::vector<std::uint32_t>{};
}

// Starts the program and waits until a window of its process is viewable: the seconds that took,
// absent when none showed within the limit. The program is ended either way.
std::optional<double> timeToScreen(XcbConnection& connection, const std::string& program) {
    const auto started = Clock::now();
    test_support::ChildProcess child({program}, test_support::ChildErrors::passedThrough);
    const auto pid = static_cast<std::uint32_t>(child.pid());
    std::optional<double> seconds;
    while (!seconds && Clock::now() - started < showLimit) {
        // Every listed window's process, read afresh each time: the server hands the numbers of
        // an ended program's windows to the next program, and the window manager may still list
        // the ended one's for a moment.
        const auto listed = listedWindows(connection);
        std::vector<platform::x11::PropertyRequest> owners;
        for (const auto window : listed) {
            owners.push_back({window, connection.atom(Atom::netWmPid)});
        }
        const auto values = connection.properties(owners);
        std::vector<std::uint32_t> ours;
        for (std::size_t index = 0; index < listed.size(); ++index) {
            if (values[index] && values[index]->firstCardinal() == pid) {
                ours.push_back(listed[index]);
            }
        }
        for (const auto& placement : connection.placements(ours)) {
            if (placement && placement->viewable) {
                seconds = std::chrono::duration<double>(Clock::now() - started).count();
                break;
            }
        }
        if (!seconds) {
            std::this_thread::sleep_for(2ms);
        }
    }
    ::kill(child.pid(), SIGINT);
    if (!child.waitForExit(20s)) {
        ::kill(child.pid(), SIGKILL);
        (void)child.waitForExit(5s);
    }
    return seconds;
}

struct Figures {
    double median = 0;
    double fastest = 0;
    double slowest = 0;
};

Figures figuresOf(std::vector<double> seconds) {
    std::sort(seconds.begin(), seconds.end());
    return Figures{seconds[seconds.size() / 2] * 1000, seconds.front() * 1000,
                   seconds.back() * 1000};
}

void BM_TimeToTheScreen(benchmark::State& state) {
    const auto skip = [&](const std::string& why) {
        state.SkipWithError(why.c_str());
        for (auto _ : state) {
        }
    };
    const auto connection = std::getenv("DISPLAY") ? XcbConnection::open(nullptr) : nullptr;
    if (!connection) {
        skip("no X11 display with an EWMH window manager");
        return;
    }
    const char* other = std::getenv("VORLANE_TIME_TO_SCREEN_BAR");
    const std::string bar = other ? other : VORLANE_BAR_PROGRAM;
    const bench::ScratchHome home("vorlane-time-to-screen-benchmark");
    std::vector<std::unique_ptr<test_support::ChildProcess>> terminals;
    for (int index = 0; index < 3; ++index) {
        terminals.push_back(std::make_unique<test_support::ChildProcess>(std::vector<std::string>{
            "xterm", "-geometry",
            "80x20+" + std::to_string(40 + 220 * index) + "+" + std::to_string(40 + 60 * index)}));
    }
    const auto deadline = Clock::now() + 20s;
    while (listedWindows(*connection).size() < terminals.size() && Clock::now() < deadline) {
        std::this_thread::sleep_for(20ms);
    }
    const char* besideProgram = std::getenv("VORLANE_TIME_TO_SCREEN_BESIDE");
    const std::string beside = besideProgram ? besideProgram : "";
    std::vector<double> barSeconds;
    std::vector<double> bareSeconds;
    std::vector<double> besideSeconds;
    for (int start = 0; start <= timedStarts; ++start) {
        const auto barTime = timeToScreen(*connection, bar);
        const auto bareTime = timeToScreen(*connection, VORLANE_BARE_DOCK_WINDOW);
        const auto besideTime =
            beside.empty() ? std::optional<double>(0) : timeToScreen(*connection, beside);
        if (!barTime || !bareTime || !besideTime) {
            skip(std::string(!barTime    ? "the bar"
                             : !bareTime ? "the bare Qt window"
                                         : beside) +
                 " showed no window within 30 seconds");
            return;
        }
        if (start > 0) {
            barSeconds.push_back(*barTime);
            bareSeconds.push_back(*bareTime);
            besideSeconds.push_back(*besideTime);
        }
    }
    std::size_t next = 0;
    for (auto _ : state) {
        state.SetIterationTime(barSeconds[next++ % barSeconds.size()]);
    }
    const auto barFigures = figuresOf(barSeconds);
    const auto bareFigures = figuresOf(bareSeconds);
    state.counters["barMedianMs"] = barFigures.median;
    state.counters["barFastestMs"] = barFigures.fastest;
    state.counters["barSlowestMs"] = barFigures.slowest;
    state.counters["bareQtMedianMs"] = bareFigures.median;
    state.counters["bareQtFastestMs"] = bareFigures.fastest;
    state.counters["bareQtSlowestMs"] = bareFigures.slowest;
    state.counters["ratio"] = barFigures.median / bareFigures.median;
    state.counters["within1.5x"] = barFigures.median <= 1.5 * bareFigures.median ? 1 : 0;
    if (!beside.empty()) {
        const auto besideFigures = figuresOf(besideSeconds);
        state.counters["besideMedianMs"] = besideFigures.median;
        state.counters["besideFastestMs"] = besideFigures.fastest;
        state.counters["besideSlowestMs"] = besideFigures.slowest;
        state.counters["besideRatio"] = besideFigures.median / bareFigures.median;
    }
}

BENCHMARK(BM_TimeToTheScreen)
    ->UseManualTime()
    ->Iterations(timedStarts)
    ->Unit(benchmark::kMillisecond);

} // namespace
