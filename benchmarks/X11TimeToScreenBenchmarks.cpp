// How soon the bar's first complete picture is on the screen, beside a bare Qt dock window
// (BareDockWindow: frameless, on top, typed as a dock, one fill; the least a Qt bar can cost) in
// the same run. The picture is read from the X server itself: on a display whose server keeps its
// screen in a file (scripts/with-x11-desktop --framebuffer, which names the file in
// VORLANE_X11_FRAMEBUFFER), the file is polled as fast as it can be compared, every change kept,
// and a program's time is that from its start to the first frame whose pixels over its windows
// equal what they show a second after its first window became viewable: every item, icon and
// mark drawn, not an empty or partly drawn panel. Beside three idle xterms each program is started
// in turn, alternating, and ended with SIGINT as Ctrl-C would; the first start of each is left out
// (the disk cache and the bar's first configuration). The time to the first map is given too
// ("…MapMedianMs"). Target: the bar's median within 1.25 times the bare window's.
// VORLANE_TIME_TO_SCREEN_BAR names another bar program to time instead (the shipped build, an
// older one), and VORLANE_TIME_TO_SCREEN_BESIDE one to time as well, in the same alternation, so
// two builds are compared in one run ("beside…" counters). Without a display that runs an EWMH
// window manager and keeps its screen in a file it is skipped.
#include "Platform/X11/XcbConnection.h"
#include "benchmarks/ScratchHome.h"
#include "tests/PlatformX11/ChildProcess.h"
#include "tests/PlatformX11/ProcessWindows.h"
#include "tests/PlatformX11/ServerFramebuffer.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace vorlane;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using platform::x11::XcbConnection;
using test_support::listedWindows;
using test_support::ServerFramebuffer;
using test_support::viewableWindowsOf;

constexpr int timedStarts = 8;
constexpr auto showLimit = 30s;
// How long after its first window showed a program's picture is taken as the one it settles on.
constexpr auto settled = 1s;
// How often the window list is read while no window of the program shows: each read is a round
// trip, which the framebuffer's polls between them need not wait for.
constexpr auto listEvery = 2ms;

// Every picture the screen showed while a program started: the first one whole, then each change
// as the rows it changed, with when it was first seen.
class ScreenRecording {
public:
    explicit ScreenRecording(const ServerFramebuffer& screen)
        : screen_(screen), rowBytes_(screen.rowBytes()) {
        first_.resize(rowBytes_ * static_cast<std::size_t>(screen.height()));
        for (int y = 0; y < screen.height(); ++y) {
            std::memcpy(first_.data() + rowBytes_ * y, screen.row(y), rowBytes_);
        }
        last_ = first_;
    }

    // Reads the screen once; a picture that differs from the last is kept.
    void poll(Clock::time_point now) {
        Change change{now, {}, {}};
        for (int y = 0; y < screen_.height(); ++y) {
            auto* kept = last_.data() + rowBytes_ * y;
            const auto* shown = screen_.row(y);
            if (std::memcmp(kept, shown, rowBytes_) != 0) {
                std::memcpy(kept, shown, rowBytes_);
                change.rows.push_back(y);
                change.bytes.insert(change.bytes.end(), kept, kept + rowBytes_);
            }
        }
        if (!change.rows.empty()) {
            changes_.push_back(std::move(change));
        }
    }

    // When the screen first showed, over every one of the rectangles, what it shows there last;
    // `before` when it showed that there before the program started.
    Clock::time_point firstShowingLast(const std::vector<platform::Rect>& areas,
                                       Clock::time_point before) const {
        auto picture = first_;
        if (sameOver(picture, areas)) {
            return before;
        }
        for (const auto& change : changes_) {
            for (std::size_t index = 0; index < change.rows.size(); ++index) {
                std::memcpy(picture.data() + rowBytes_ * change.rows[index],
                            change.bytes.data() + rowBytes_ * index, rowBytes_);
            }
            if (sameOver(picture, areas)) {
                return change.seen;
            }
        }
        return before;
    }

private:
    struct Change {
        Clock::time_point seen;
        std::vector<int> rows;
        std::vector<std::uint8_t> bytes;
    };

    bool sameOver(const std::vector<std::uint8_t>& picture,
                  const std::vector<platform::Rect>& areas) const {
        const auto pixel = screen_.pixelBytes();
        for (const auto& area : areas) {
            const int left = std::clamp(static_cast<int>(area.origin.x), 0, screen_.width());
            const int right =
                std::clamp(static_cast<int>(area.origin.x + area.size.width), 0, screen_.width());
            const int top = std::clamp(static_cast<int>(area.origin.y), 0, screen_.height());
            const int bottom =
                std::clamp(static_cast<int>(area.origin.y + area.size.height), 0, screen_.height());
            for (int y = top; y < bottom; ++y) {
                const auto offset = rowBytes_ * y + pixel * left;
                if (std::memcmp(picture.data() + offset, last_.data() + offset,
                                pixel * (right - left)) != 0) {
                    return false;
                }
            }
        }
        return true;
    }

    const ServerFramebuffer& screen_;
    std::size_t rowBytes_;
    std::vector<std::uint8_t> first_;
    std::vector<std::uint8_t> last_;
    std::vector<Change> changes_;
};

struct Start {
    // From the program's start to its first window viewable, and to its first complete picture.
    double mapSeconds = 0;
    double pictureSeconds = 0;
};

// Starts the program, waits until a window of its process is viewable and a second more while the
// screen is recorded, then finds when its windows first showed that last picture. Absent when no
// window showed within the limit. The program is ended either way.
std::optional<Start> timeToScreen(XcbConnection& connection, const ServerFramebuffer& screen,
                                  const std::string& program) {
    ScreenRecording recording(screen);
    const auto started = Clock::now();
    test_support::ChildProcess child({program}, test_support::ChildErrors::passedThrough);
    const auto pid = static_cast<std::uint32_t>(child.pid());
    std::optional<Clock::time_point> mapped;
    auto listed = started - listEvery;
    std::vector<platform::Rect> windows;
    for (;;) {
        const auto now = Clock::now();
        recording.poll(now);
        if (mapped ? now - *mapped >= settled : now - started >= showLimit) {
            break;
        }
        if (!mapped && now - listed >= listEvery) {
            listed = now;
            if (!viewableWindowsOf(connection, pid).empty()) {
                mapped = now;
            }
        }
        std::this_thread::sleep_for(50us);
    }
    if (mapped) {
        windows = viewableWindowsOf(connection, pid);
    }
    ::kill(child.pid(), SIGINT);
    if (!child.waitForExit(20s)) {
        ::kill(child.pid(), SIGKILL);
        (void)child.waitForExit(5s);
    }
    if (!mapped || windows.empty()) {
        return std::nullopt;
    }
    const auto seconds = [&](Clock::time_point at) {
        return std::chrono::duration<double>(at - started).count();
    };
    return Start{seconds(*mapped), seconds(recording.firstShowingLast(windows, *mapped))};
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

// One program's starts: the time to its first complete picture and to its first map.
struct Timings {
    std::vector<double> picture;
    std::vector<double> map;

    void add(const Start& start) {
        picture.push_back(start.pictureSeconds);
        map.push_back(start.mapSeconds);
    }
    void report(benchmark::State& state, const std::string& name) const {
        const auto figures = figuresOf(picture);
        state.counters[name + "MedianMs"] = figures.median;
        state.counters[name + "FastestMs"] = figures.fastest;
        state.counters[name + "SlowestMs"] = figures.slowest;
        state.counters[name + "MapMedianMs"] = figuresOf(map).median;
    }
};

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
    const char* framebufferPath = std::getenv("VORLANE_X11_FRAMEBUFFER");
    const auto screen = framebufferPath ? ServerFramebuffer::open(framebufferPath) : nullptr;
    if (!screen) {
        skip("the X server keeps no screen file to read (scripts/with-x11-desktop --framebuffer)");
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
    Timings barTimes;
    Timings bareTimes;
    Timings besideTimes;
    for (int start = 0; start <= timedStarts; ++start) {
        const auto barTime = timeToScreen(*connection, *screen, bar);
        const auto bareTime = timeToScreen(*connection, *screen, VORLANE_BARE_DOCK_WINDOW);
        const auto besideTime = beside.empty() ? std::optional<Start>(Start{})
                                               : timeToScreen(*connection, *screen, beside);
        if (!barTime || !bareTime || !besideTime) {
            skip(std::string(!barTime    ? "the bar"
                             : !bareTime ? "the bare Qt window"
                                         : beside) +
                 " showed no window within 30 seconds");
            return;
        }
        if (start > 0) {
            barTimes.add(*barTime);
            bareTimes.add(*bareTime);
            besideTimes.add(*besideTime);
        }
    }
    std::size_t next = 0;
    for (auto _ : state) {
        state.SetIterationTime(barTimes.picture[next++ % barTimes.picture.size()]);
    }
    barTimes.report(state, "bar");
    bareTimes.report(state, "bareQt");
    const auto barMedian = figuresOf(barTimes.picture).median;
    const auto bareMedian = figuresOf(bareTimes.picture).median;
    state.counters["ratio"] = barMedian / bareMedian;
    state.counters["within1.25x"] = barMedian <= 1.25 * bareMedian ? 1 : 0;
    if (!beside.empty()) {
        besideTimes.report(state, "beside");
        state.counters["besideRatio"] = figuresOf(besideTimes.picture).median / bareMedian;
    }
}

BENCHMARK(BM_TimeToTheScreen)
    ->UseManualTime()
    ->Iterations(timedStarts)
    ->Unit(benchmark::kMillisecond);

} // namespace
