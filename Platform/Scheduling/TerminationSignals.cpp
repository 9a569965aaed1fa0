// Termination signals through a pipe read by the Qt event loop: the handler may do nothing but
// write a byte, so everything else happens on the main loop's next turn.
#include "Platform/Scheduling/TerminationSignals.h"

#include "Platform/Scheduling/MainThread.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace vorlane::platform {

namespace {

constexpr std::array watchedSignals{SIGTERM, SIGINT};

// The pipe's writing end while a watch lives, else -1; read by the handler.
volatile sig_atomic_t writingEnd = -1;

extern "C" void noteSignal(int signal) {
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signal);
    // A full pipe already holds more wake-ups than the loop needs.
    (void)::write(writingEnd, &byte, 1);
    errno = savedErrno;
}

} // namespace

struct TerminationSignalWatch::State {
    std::function<void(int)> onSignal;
    std::array<int, 2> pipe{-1, -1};
    std::array<struct sigaction, watchedSignals.size()> previous{};
    std::size_t installed = 0;
    std::unique_ptr<QSocketNotifier> notifier;

    ~State() {
        notifier.reset();
        for (std::size_t i = 0; i < installed; ++i) {
            ::sigaction(watchedSignals[i], &previous[i], nullptr);
        }
        writingEnd = -1;
        for (const int end : pipe) {
            if (end >= 0) {
                ::close(end);
            }
        }
    }

    void drain() {
        std::array<unsigned char, 64> bytes{};
        for (;;) {
            const auto count = ::read(pipe[0], bytes.data(), bytes.size());
            if (count <= 0) {
                return;
            }
            for (ssize_t i = 0; i < count; ++i) {
                onSignal(bytes[static_cast<std::size_t>(i)]);
            }
        }
    }
};

TerminationSignalWatch::TerminationSignalWatch(std::function<void(int signal)> onSignal) {
    assertMainThread("TerminationSignalWatch.init");
    if (writingEnd != -1) {
        throw std::logic_error("only one termination signal watch may live at a time");
    }
    auto state = std::make_unique<State>();
    state->onSignal = std::move(onSignal);
    if (::pipe2(state->pipe.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::system_error(errno, std::generic_category(), "termination signal pipe");
    }
    writingEnd = state->pipe[1];
    State* raw = state.get();
    state->notifier = std::make_unique<QSocketNotifier>(state->pipe[0], QSocketNotifier::Read);
    QObject::connect(state->notifier.get(), &QSocketNotifier::activated, [raw] { raw->drain(); });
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
