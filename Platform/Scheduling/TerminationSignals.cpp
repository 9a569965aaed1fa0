// Termination signals through a pipe read by the Qt event loop: the handler may do nothing but
// write a byte, so everything else happens on the main loop's next turn. The watchdog hears them
// through a pipe of its own, read by its thread, which needs nothing of the main thread's.
#include "Platform/Scheduling/TerminationSignals.h"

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

extern "C" void noteSignal(int signal) {
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signal);
    writeByte(writingEnd.load(), byte);
    writeByte(watchdogEnd.load(), byte);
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

[[noreturn]] void endByForce(const ForcedEnd& end, const TerminationWatchdogTimes& times,
                             const ForcedEndLines& lines) {
    auto& gate = AtomicWriteGate::process();
    gate.close();
    const bool drained = gate.awaitWritesInFlight(times.writesInFlight);
    const std::string& line = lines.line(end, !drained);
    (void)::write(STDERR_FILENO, line.data(), line.size());
    // Ended by the signal's own default action, as the process would have been without the
    // watch: whoever waits for it sees it ended by that signal, not by a clean exit.
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    ::sigaction(end.signal, &byDefault, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, end.signal);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(end.signal);
    ::_exit(128 + end.signal);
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

    ~State() {
        notifier.reset();
        if (watchdog.joinable()) {
            writeByte(watchdogPipe[1], stopByte);
            watchdog.join();
        }
        for (std::size_t i = 0; i < installed; ++i) {
            ::sigaction(watchedSignals[i], &previous[i], nullptr);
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
                onSignal(bytes[static_cast<std::size_t>(i)]);
            }
        }
    }

    // The watchdog's thread: it reads its pipe until told to stop, and ends the process when
    // its decision says so.
    void watch(TerminationWatchdogTimes times) {
        pthread_setname_np(pthread_self(), "end-watchdog");
        const ForcedEndLines lines(times.grace);
        const SystemClock clock;
        TerminationWatchdog decision(clock, times.grace);
        for (;;) {
            if (const auto end = decision.due()) {
                endByForce(*end, times, lines);
            }
            pollfd readable{watchdogPipe[0], POLLIN, 0};
            if (::poll(&readable, 1, millisecondsUntil(clock, decision.wakeAt())) <= 0) {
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
