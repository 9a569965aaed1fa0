// What a live window stream costs. BM_SimulatedStreamFrame: one frame of an 800 x 600 window
// taken on the stream's thread, shrunk to a 240 x 180 cell, handed to the main executor and
// delivered (the main thread's real-content test included); twelve of them are one stream's
// second at 12 fps. BM_LiveStreamCpuAt12Fps: the process's CPU time (every thread: the stream's
// capture and conversion, the main thread's delivery) while one 12 fps stream of a real terminal
// of about 800 x 600 pixels runs for a second of wall time, under the X server the environment
// names; the X server's own work is not counted. Skipped without a display that runs an EWMH
// window manager and xterm (run it under scripts/with-x11-desktop).
#include "Hosting/Capture/LiveWindowStreamer.h"
#include "Platform/Scheduling/ManualExecutor.h"
#include "Platform/Simulated/SimulatedDesktop.h"
#include "Platform/X11/X11Desktop.h"
#include "tests/PlatformX11/ChildProcess.h"

#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace vorlane;
using namespace std::chrono_literals;

void BM_SimulatedStreamFrame(benchmark::State& state) {
    platform::ManualExecutor executor;
    const auto desktop = platform::SimulatedDesktop::create();
    desktop->addApplication(7, "org.example.seven");
    const auto window = desktop->addWindow({.pid = 7});
    desktop->setPicture(window, platform::SimulatedDesktop::drawnPicture(800, 600));
    const auto streamer = LiveWindowStreamer::create(desktop, executor);
    std::size_t delivered = 0;
    const auto handle =
        streamer->start(window, {240, 180}, 12, [&](LiveWindowStreamer::Frame) { ++delivered; });
    for (auto _ : state) {
        desktop->advanceStreams();
        desktop->settleStreams(10s);
        executor.runUntilIdle();
    }
    if (delivered != static_cast<std::size_t>(state.iterations())) {
        state.SkipWithError("a frame was not delivered");
    }
    streamer->stop(*handle);
}
BENCHMARK(BM_SimulatedStreamFrame)->Unit(benchmark::kMillisecond);

double processCpuSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

struct LiveTerminal {
    std::shared_ptr<platform::x11::X11Desktop> desktop;
    std::unique_ptr<test_support::ChildProcess> terminal;
    std::uint32_t window = 0;
};

// Made once for every run: a terminal of 132 x 43 cells whose text changes all the time.
LiveTerminal& liveTerminal() {
    static LiveTerminal live = [] {
        LiveTerminal made;
        made.desktop = std::getenv("DISPLAY") ? platform::x11::X11Desktop::connect() : nullptr;
        if (!made.desktop) {
            return made;
        }
        made.terminal = std::make_unique<test_support::ChildProcess>(
            std::vector<std::string>{"xterm", "-geometry", "132x43", "-title", "Streamed bench",
                                     "-e", "sh", "-c", "while :; do date +%s%N; sleep 0.03; done"});
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (made.window == 0 && std::chrono::steady_clock::now() < deadline) {
            made.desktop->waitForEvents(200ms);
            const auto list = made.desktop->windowList(platform::WindowListScope::onScreen);
            for (const auto& entry : list ? *list : std::vector<platform::WindowListEntry>{}) {
                if (entry.name == "Streamed bench" && entry.number) {
                    made.window = static_cast<std::uint32_t>(*entry.number);
                }
            }
        }
        return made;
    }();
    return live;
}

void BM_LiveStreamCpuAt12Fps(benchmark::State& state) {
    LiveTerminal& live = liveTerminal();
    if (!live.desktop || live.window == 0) {
        state.SkipWithError("no X11 display with an EWMH window manager and xterm");
        for (auto _ : state) {
        }
        return;
    }
    platform::ManualExecutor executor;
    const auto streamer = LiveWindowStreamer::create(live.desktop, executor);
    std::size_t frames = 0;
    const auto handle =
        streamer->start(live.window, {800, 600}, 12, [&](LiveWindowStreamer::Frame) { ++frames; });
    if (!handle) {
        state.SkipWithError("the stream did not start");
        for (auto _ : state) {
        }
        return;
    }
    double cpu = 0.0;
    for (auto _ : state) {
        const double before = processCpuSeconds();
        const auto end = std::chrono::steady_clock::now() + 1s;
        while (std::chrono::steady_clock::now() < end) {
            executor.runUntilIdle();
            std::this_thread::sleep_for(20ms);
        }
        executor.runUntilIdle();
        const double spent = processCpuSeconds() - before;
        cpu += spent;
        state.SetIterationTime(spent);
    }
    streamer->stop(*handle);
    state.counters["frames_per_s"] =
        static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["cpu_share"] = cpu / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LiveStreamCpuAt12Fps)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
