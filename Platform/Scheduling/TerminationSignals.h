// SIGTERM and SIGINT as a call on the main loop, so a program asked to end by a signal (a
// session ending, kill, Ctrl-C in its terminal) ends the way it ends when asked from its own
// menu: its state written, its helpers ended, status 0.
#pragma once

#include <functional>
#include <memory>

namespace vorlane::platform {

// Needs the Qt application object; main thread. While it lives, SIGTERM and SIGINT no longer
// end the process: the handler only notes the signal, and the main loop then calls `onSignal`
// with its number, once per signal received. The handlers the process had before come back when
// the watch goes. One watch at a time: making a second one while another lives throws
// std::logic_error, as does a failure to install the handlers (std::system_error).
class TerminationSignalWatch {
public:
    explicit TerminationSignalWatch(std::function<void(int signal)> onSignal);
    ~TerminationSignalWatch();
    TerminationSignalWatch(const TerminationSignalWatch&) = delete;
    TerminationSignalWatch& operator=(const TerminationSignalWatch&) = delete;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace vorlane::platform
