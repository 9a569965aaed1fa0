// Termination signals through a pipe read by the Qt event loop: the handler may do nothing but
// write a byte, so everything else happens on the main loop's next turn. The watchdog hears them
// through a pipe of its own, read by its thread, which needs nothing of the main thread's. A
// debugger holding the process, though, stops every thread but the one it runs a call on, the
// watchdog's too, and only a signal's handler still runs: so the handler also arms a timer of
// the process's own, whose signal ends the process from its handler once the watchdog has let
// its time pass.
#include "Platform/Scheduling/TerminationSignals.h"

#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Storage/AtomicWriteGate.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <ctime>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

namespace vorlane::platform {

namespace {

constexpr std::array watchedSignals{SIGTERM, SIGINT};

// The pipes' writing ends while a watch lives, else -1; read by the handler, on any thread.
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads these");
std::atomic<int> writingEnd{-1};
std::atomic<int> watchdogEnd{-1};

// What else the watchdog's pipe carries besides signal numbers (which are all below these).
constexpr unsigned char answeredByte = 0xFE;
constexpr unsigned char stopByte = 0xFF;

void writeByte(int end, unsigned char byte) {
    if (end >= 0) {
        // A full pipe already holds more wake-ups than its reader needs.
        (void)::write(end, &byte, 1);
    }
}

class ForcedEndLines;
struct Backstop;

// Set while a watch with a watchdog lives; read by the handlers, on any thread.
std::atomic<Backstop*> backstop{nullptr};
// Taken by whichever of the watchdog's thread and the backstop's handler ends the process, so
// that one line is written and one end runs.
std::atomic<bool> ending{false};

void noteBackstopSignal(Backstop& held, int signal);

extern "C" void noteSignal(int signal) {
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signal);
    writeByte(writingEnd.load(), byte);
    writeByte(watchdogEnd.load(), byte);
    if (Backstop* held = backstop.load()) {
        noteBackstopSignal(*held, signal);
    }
    errno = savedErrno;
}

std::array<int, 2> makePipe() {
    std::array<int, 2> ends{-1, -1};
    if (::pipe2(ends.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::system_error(errno, std::generic_category(), "termination signal pipe");
    }
    return ends;
}

void closePipe(std::array<int, 2>& ends) {
    for (int& end : ends) {
        if (end >= 0) {
            ::close(end);
            end = -1;
        }
    }
}

// Every line the forced end may write, made before any signal: the main thread may be held
// inside the allocator itself, and the end must not wait on it.
class ForcedEndLines {
public:
    explicit ForcedEndLines(Duration grace) {
        for (std::size_t s = 0; s < watchedSignals.size(); ++s) {
            for (std::size_t r = 0; r < reasons.size(); ++r) {
                for (const bool inFlight : {false, true}) {
                    lines_[index(s, r, inFlight)] =
                        forcedEndLine(ForcedEnd{reasons[r], watchedSignals[s]}, grace, inFlight) +
                        "\n";
                }
            }
        }
    }

    const std::string& line(const ForcedEnd& end, bool writesLeftInFlight) const {
        std::size_t s = 0;
        while (s + 1 < watchedSignals.size() && watchedSignals[s] != end.signal) {
            ++s;
        }
        std::size_t r = 0;
        while (r + 1 < reasons.size() && reasons[r] != end.reason) {
            ++r;
        }
        return lines_[index(s, r, writesLeftInFlight)];
    }

private:
    static constexpr std::array reasons{ForcedEndReason::unanswered, ForcedEndReason::unfinished,
                                        ForcedEndReason::secondSignal};
    static std::size_t index(std::size_t s, std::size_t r, bool inFlight) {
        return (s * reasons.size() + r) * 2 + (inFlight ? 1 : 0);
    }

    std::array<std::string, watchedSignals.size() * reasons.size() * 2> lines_;
};

[[noreturn]] void endBySignal(int signal);

[[noreturn]] void waitForTheOtherEnd() {
    for (;;) {
        ::pause();
    }
}

[[noreturn]] void endByForce(const ForcedEnd& end, const TerminationWatchdogTimes& times,
                             const ForcedEndLines& lines) {
    if (ending.exchange(true)) {
        waitForTheOtherEnd();
    }
    auto& gate = AtomicWriteGate::process();
    gate.close();
    const bool drained = gate.awaitWritesInFlight(times.writesInFlight);
    const std::string& line = lines.line(end, !drained);
    (void)::write(STDERR_FILENO, line.data(), line.size());
    endBySignal(end.signal);
}

[[noreturn]] void endBySignal(int signal) {
    // Ended by the signal's own default action, as the process would have been without the
    // watch: whoever waits for it sees it ended by that signal, not by a clean exit.
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    ::sigaction(signal, &byDefault, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
    // A debugger may keep the signal from the process.
    ::_exit(128 + signal);
}

// The signal of the backstop's timer.
constexpr int backstopSignal = SIGALRM;
// How long after the watchdog's own latest end the backstop ends the process: the watchdog, when
// it runs, always comes first, with the writes under way awaited.
constexpr Duration backstopMargin = std::chrono::milliseconds(500);

std::int64_t nanoseconds(Duration duration) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(duration).count();
}

// The watchdog's decision again, in what a signal handler may touch: atomics, a timer armed
// with async-signal-safe calls, and lines made beforehand.
struct Backstop {
    timer_t timer{};
    TerminationWatchdogTimes times;
    const ForcedEndLines* lines = nullptr;
    AtomicWriteGate* gate = nullptr;
    std::atomic<int> firstSignal{0};
    std::atomic<int> secondSignal{0};
    std::atomic<bool> answered{false};
    // On CLOCK_MONOTONIC, in nanoseconds; 0 while unarmed.
    std::atomic<std::int64_t> deadline{0};

    void armWithin(Duration delay) {
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        const std::int64_t at =
            std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec + nanoseconds(delay);
        std::int64_t armed = deadline.load();
        while ((armed == 0 || at < armed) && !deadline.compare_exchange_weak(armed, at)) {
        }
        if (armed != 0 && armed <= at) {
            return;
        }
        itimerspec when{};
        when.it_value.tv_sec = static_cast<time_t>(at / 1'000'000'000);
        when.it_value.tv_nsec = static_cast<long>(at % 1'000'000'000);
        ::timer_settime(timer, TIMER_ABSTIME, &when, nullptr);
    }
};

void noteBackstopSignal(Backstop& held, int signal) {
    int none = 0;
    if (held.firstSignal.compare_exchange_strong(none, signal)) {
        held.armWithin(held.times.grace + held.times.writesInFlight + backstopMargin);
        return;
    }
    none = 0;
    if (held.secondSignal.compare_exchange_strong(none, signal)) {
        held.armWithin(held.times.writesInFlight + backstopMargin);
    }
}

// Reached only when the watchdog's thread did not end the process in its time: it cannot run.
// The writes under way cannot be awaited here; the line says whether one was cut off.
extern "C" void endFromBackstop(int) {
    Backstop* held = backstop.load();
    if (held == nullptr || held->firstSignal.load() == 0 || ending.exchange(true)) {
        return;
    }
    ForcedEnd end{held->answered.load() ? ForcedEndReason::unfinished : ForcedEndReason::unanswered,
                  held->firstSignal.load()};
    if (const int second = held->secondSignal.load(); second != 0) {
        end = ForcedEnd{ForcedEndReason::secondSignal, second};
    }
    const std::string& line = held->lines->line(end, held->gate->writesInFlightUnlocked() > 0);
    (void)::write(STDERR_FILENO, line.data(), line.size());
    endBySignal(end.signal);
}

// The milliseconds poll waits until `instant`, rounded up so it never wakes before it.
int millisecondsUntil(const Clock& clock, std::optional<MonotonicInstant> instant) {
    if (!instant) {
        return -1;
    }
    const auto left = *instant - clock.now();
    if (left <= Duration::zero()) {
        return 0;
    }
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    return milliseconds > INT_MAX ? INT_MAX : static_cast<int>(milliseconds);
}

} // namespace

struct TerminationSignalWatch::State {
    std::function<void(int)> onSignal;
    std::array<int, 2> pipe{-1, -1};
    std::array<struct sigaction, watchedSignals.size()> previous{};
    std::size_t installed = 0;
    std::unique_ptr<QSocketNotifier> notifier;

    std::array<int, 2> watchdogPipe{-1, -1};
    std::thread watchdog;

    std::optional<ForcedEndLines> lines;
    Backstop held;
    bool timerMade = false;
    std::optional<struct sigaction> previousAlarm;

    ~State() {
        notifier.reset();
        if (watchdog.joinable()) {
            writeByte(watchdogPipe[1], stopByte);
            watchdog.join();
        }
        for (std::size_t i = 0; i < installed; ++i) {
            ::sigaction(watchedSignals[i], &previous[i], nullptr);
        }
        backstop = nullptr;
        if (timerMade) {
            ::timer_delete(held.timer);
        }
        if (previousAlarm) {
            ::sigaction(backstopSignal, &*previousAlarm, nullptr);
        }
        writingEnd = -1;
        watchdogEnd = -1;
        closePipe(pipe);
        closePipe(watchdogPipe);
    }

    void drain() {
        std::array<unsigned char, 64> bytes{};
        for (;;) {
            const auto count = ::read(pipe[0], bytes.data(), bytes.size());
            if (count <= 0) {
                return;
            }
            for (ssize_t i = 0; i < count; ++i) {
                // Before the call, which may be where the loop is held next.
                writeByte(watchdogPipe[1], answeredByte);
                held.answered = true;
                onSignal(bytes[static_cast<std::size_t>(i)]);
            }
        }
    }

    // The watchdog's thread: it reads its pipe until told to stop, and ends the process when
    // its decision says so.
    void watch(TerminationWatchdogTimes times) {
        pthread_setname_np(pthread_self(), "end-watchdog");
        const bool heldByFault = plantedFault(threadsHeldAsByADebuggerFault);
        const SystemClock clock;
        TerminationWatchdog decision(clock, times.grace);
        for (;;) {
            if (const auto end = decision.due(); end && !heldByFault) {
                endByForce(*end, times, *lines);
            }
            pollfd readable{watchdogPipe[0], POLLIN, 0};
            const int wait = heldByFault ? -1 : millisecondsUntil(clock, decision.wakeAt());
            if (::poll(&readable, 1, wait) <= 0) {
                continue;
            }
            std::array<unsigned char, 64> bytes{};
            const auto count = ::read(watchdogPipe[0], bytes.data(), bytes.size());
            for (ssize_t i = 0; i < count; ++i) {
                const unsigned char byte = bytes[static_cast<std::size_t>(i)];
                if (byte == stopByte) {
                    return;
                }
                if (byte == answeredByte) {
                    decision.noteAnswered();
                } else {
                    decision.noteSignal(byte);
                }
            }
        }
    }
};

TerminationSignalWatch::TerminationSignalWatch(std::function<void(int signal)> onSignal,
                                               std::optional<TerminationWatchdogTimes> watchdog) {
    assertMainThread("TerminationSignalWatch.init");
    if (writingEnd != -1) {
        throw std::logic_error("only one termination signal watch may live at a time");
    }
    auto state = std::make_unique<State>();
    state->onSignal = std::move(onSignal);
    state->pipe = makePipe();
    writingEnd = state->pipe[1];
    State* raw = state.get();
    state->notifier = std::make_unique<QSocketNotifier>(state->pipe[0], QSocketNotifier::Read);
    QObject::connect(state->notifier.get(), &QSocketNotifier::activated, [raw] { raw->drain(); });
    if (watchdog) {
        state->lines.emplace(watchdog->grace);
        state->held.times = *watchdog;
        state->held.lines = &*state->lines;
        state->held.gate = &AtomicWriteGate::process();
        sigevent expiry{};
        expiry.sigev_notify = SIGEV_SIGNAL;
        expiry.sigev_signo = backstopSignal;
        if (::timer_create(CLOCK_MONOTONIC, &expiry, &state->held.timer) != 0) {
            throw std::system_error(errno, std::generic_category(), "termination backstop timer");
        }
        state->timerMade = true;
        struct sigaction action {};
        action.sa_handler = endFromBackstop;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        struct sigaction before {};
        if (::sigaction(backstopSignal, &action, &before) != 0) {
            throw std::system_error(errno, std::generic_category(), "termination backstop handler");
        }
        state->previousAlarm = before;
        backstop = &state->held;
        state->watchdogPipe = makePipe();
        // Before the handlers: no signal may be taken by the loop and missed by the watchdog.
        state->watchdog = std::thread([raw, times = *watchdog] { raw->watch(times); });
        watchdogEnd = state->watchdogPipe[1];
    }
    for (const int signal : watchedSignals) {
        struct sigaction action {};
        action.sa_handler = noteSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        if (::sigaction(signal, &action, &state->previous[state->installed]) != 0) {
            throw std::system_error(errno, std::generic_category(), "termination signal handler");
        }
        ++state->installed;
    }
    state_ = std::move(state);
}

TerminationSignalWatch::~TerminationSignalWatch() = default;

} // namespace vorlane::platform
