// How the bar sheds many items at once: the bar program runs on the X server the environment
// names (scripts/with-x11-desktop); 200 applications (one test client each, every one of its own
// class) show a window each, and once the bar draws them all and stands still, every client is
// ended at once. It prints the time from the last client ended (its windows go as the server
// closes its connection, so the figure bounds the time from the last unmap) to the bar's items
// matching the desktop again, and the longest gap in the bar's answers to an input probe
// meanwhile: a thread of its own pings the bar's panel window (_NET_WM_PING, answered where the
// bar's input is handled) over and over on a connection of its own. Target: the items match
// within one refresh (under 250 ms) and no gap is longer than 100 ms. The program makes its own
// application object, so the benchmark runs only in a process that has none yet
// (--benchmark_filter=BM_ShedManyApplications); without a display that runs an EWMH window
// manager it is skipped.
#include "Platform/X11/PingProbe.h"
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
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace vorlane;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int applicationCount = 200;
// How long the bar must stand still with every window drawn before the clients end.
constexpr auto quietBeforeShedding = 1s;
constexpr auto showLimit = 90s;
constexpr auto shedLimit = 60s;

const RenderCoordinator& coordinatorOf(const BarController& bar) {
    return *BarControllerTestAccess::made(bar).render.lock();
}

// The items that stand for one of the shed applications.
std::size_t shedItems(const BarController& bar) {
    const auto applications = test_support::applicationsOn(coordinatorOf(bar));
    return static_cast<std::size_t>(
        std::count_if(applications.begin(), applications.end(), [](const std::string& name) {
            return name.find("Shed") != std::string::npos || name.find("shed") != std::string::npos;
        }));
}

// Pings the bar's own window over and over from a thread of its own and keeps when each answer
// came.
class InputProbe {
public:
    InputProbe() : probe_(platform::x11::PingProbe::connect()) {
        if (probe_) {
            thread_ = std::thread([this] { run(); });
        }
    }
    ~InputProbe() {
        stop_ = true;
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    InputProbe(const InputProbe&) = delete;
    InputProbe& operator=(const InputProbe&) = delete;

    bool connected() const { return probe_ != nullptr; }
    // The longest time between answers (or the window's ends and the answers nearest them)
    // within the window.
    double longestGapSeconds(Clock::time_point from, Clock::time_point to) {
        std::lock_guard lock(mutex_);
        auto last = from;
        double longest = 0;
        for (const auto answered : answers_) {
            if (answered <= from) {
                continue;
            }
            if (answered >= to) {
                break;
            }
            longest = std::max(longest, std::chrono::duration<double>(answered - last).count());
            last = answered;
        }
        return std::max(longest, std::chrono::duration<double>(to - last).count());
    }
    std::size_t answersBetween(Clock::time_point from, Clock::time_point to) {
        std::lock_guard lock(mutex_);
        return static_cast<std::size_t>(
            std::count_if(answers_.begin(), answers_.end(), [&](Clock::time_point answered) {
                return answered > from && answered < to;
            }));
    }

private:
    void run() {
        const auto self = static_cast<std::int32_t>(::getpid());
        while (!stop_) {
            const auto answer = probe_->probe(self, 5s);
            if (answer == platform::ResponsivenessAnswer::answered) {
                std::lock_guard lock(mutex_);
                answers_.push_back(Clock::now());
            }
            std::this_thread::sleep_for(2ms);
        }
    }

    std::shared_ptr<platform::x11::PingProbe> probe_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<Clock::time_point> answers_;
};

// Reads the window manager's list of windows on a connection of its own whenever it changes,
// and keeps when its length last changed: once the clients are ended, when the last of their
// windows went.
class ClientListWatch {
public:
    ClientListWatch() : connection_(platform::x11::XcbConnection::open(nullptr)) {
        if (connection_) {
            connection_->watch({connection_->root()});
            connection_->flush();
            thread_ = std::thread([this] { run(); });
        }
    }
    ~ClientListWatch() {
        stop_ = true;
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    ClientListWatch(const ClientListWatch&) = delete;
    ClientListWatch& operator=(const ClientListWatch&) = delete;

    bool connected() const { return connection_ != nullptr; }
    Clock::time_point lastChange() {
        std::lock_guard lock(mutex_);
        return lastChange_;
    }

private:
    void run() {
        auto& connection = *connection_;
        const platform::x11::PropertyRequest list{
            connection.root(), connection.atom(platform::x11::Atom::netClientList)};
        std::size_t length = 0;
        bool changed = true;
        while (!stop_) {
            if (changed) {
                const auto read = connection.properties({list});
                const auto now = read[0] ? read[0]->cardinals().size() : std::size_t{0};
                if (now != length) {
                    length = now;
                    std::lock_guard lock(mutex_);
                    lastChange_ = Clock::now();
                }
            }
            changed = false;
            connection.waitReadable(20);
            while (const auto event = connection.pollEvent()) {
                changed = changed || (event->kind == platform::x11::XEvent::Kind::property &&
                                      event->atom == list.property);
            }
        }
    }

    std::unique_ptr<platform::x11::XcbConnection> connection_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    Clock::time_point lastChange_ = Clock::now();
};

struct Shedding {
    double matchSeconds = 0;
    double matchAfterLastGoneSeconds = 0;
    double longestGapSeconds = 0;
    std::size_t answers = 0;
    std::size_t shownItems = 0;
    std::string missed;
};

Shedding shedManyApplications() {
    Shedding result;
    std::vector<std::unique_ptr<test_support::ChildProcess>> clients;
    std::unique_ptr<InputProbe> probe;
    std::unique_ptr<ClientListWatch> listWatch;
    enum class Phase { starting, showing, shedding, done };
    Phase phase = Phase::starting;
    auto phaseStart = Clock::now();
    auto stillSince = Clock::now();
    std::size_t lastCount = 0;
    Clock::time_point shedAt;
    const auto missed = bench::runBarProgramTurns(
        [&](const BarController& bar, Clock::time_point now, const std::function<void()>& stop) {
            const auto finish = [&](std::string why) {
                result.missed = std::move(why);
                phase = Phase::done;
                stop();
            };
            switch (phase) {
            case Phase::starting:
                for (int index = 0; index < applicationCount; ++index) {
                    const std::string number = std::to_string(index);
                    clients.push_back(std::make_unique<test_support::ChildProcess>(
                        std::vector<std::string>{VORLANE_X11_TEST_CLIENT, "--title",
                                                 "Shed window " + number, "--class",
                                                 "shed" + number + ",Shed" + number}));
                }
                phase = Phase::showing;
                phaseStart = stillSince = now;
                return;
            case Phase::showing: {
                const auto count = shedItems(bar);
                if (count != lastCount || test_support::itemViewsMove(coordinatorOf(bar))) {
                    lastCount = count;
                    stillSince = now;
                }
                if (now - phaseStart > showLimit) {
                    finish("the bar drew " + std::to_string(count) + " of the " +
                           std::to_string(applicationCount) + " applications");
                    return;
                }
                if (count < applicationCount || now - stillSince < quietBeforeShedding) {
                    return;
                }
                result.shownItems = count;
                probe = std::make_unique<InputProbe>();
                listWatch = std::make_unique<ClientListWatch>();
                if (!probe->connected() || !listWatch->connected()) {
                    finish("the input probe found no display");
                    return;
                }
                for (const auto& client : clients) {
                    ::kill(client->pid(), SIGKILL);
                }
                shedAt = Clock::now();
                phase = Phase::shedding;
                return;
            }
            case Phase::shedding:
                if (shedItems(bar) == 0) {
                    result.matchSeconds = std::chrono::duration<double>(now - shedAt).count();
                    result.matchAfterLastGoneSeconds =
                        std::chrono::duration<double>(now - listWatch->lastChange()).count();
                    result.longestGapSeconds = probe->longestGapSeconds(shedAt, now);
                    result.answers = probe->answersBetween(shedAt, now);
                    phase = Phase::done;
                    stop();
                } else if (now - shedAt > shedLimit) {
                    finish("the bar still drew " + std::to_string(shedItems(bar)) +
                           " of the ended applications a minute later");
                }
                return;
            case Phase::done:
                return;
            }
        });
    if (!missed.empty()) {
        result.missed = missed;
    }
    probe.reset();
    listWatch.reset();
    clients.clear();
    return result;
}

void BM_ShedManyApplications(benchmark::State& state) {
    const auto skip = [&](const char* why) {
        state.SkipWithError(why);
        for (auto _ : state) {
        }
    };
    if (!std::getenv("DISPLAY") || QCoreApplication::instance()) {
        skip(QCoreApplication::instance()
                 ? "another benchmark made the application object: run this one alone "
                   "(--benchmark_filter=BM_ShedManyApplications)"
                 : "no X11 display with an EWMH window manager");
        return;
    }
    const bench::ScratchHome home("vorlane-shed-benchmark");
    const auto shed = shedManyApplications();
    if (!shed.missed.empty()) {
        skip(shed.missed.c_str());
        return;
    }
    for (auto _ : state) {
        state.SetIterationTime(shed.matchAfterLastGoneSeconds);
    }
    state.counters["itemsShown"] = static_cast<double>(shed.shownItems);
    state.counters["matchAfterEndMs"] = shed.matchSeconds * 1000;
    state.counters["matchAfterLastGoneMs"] = shed.matchAfterLastGoneSeconds * 1000;
    state.counters["longestInputGapMs"] = shed.longestGapSeconds * 1000;
    state.counters["probeAnswers"] = static_cast<double>(shed.answers);
    state.counters["matchWithin250Ms"] = shed.matchAfterLastGoneSeconds <= 0.25 ? 1 : 0;
    state.counters["gapWithin100Ms"] = shed.longestGapSeconds <= 0.1 ? 1 : 0;
}

BENCHMARK(BM_ShedManyApplications)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
