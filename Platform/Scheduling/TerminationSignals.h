// SIGTERM and SIGINT as a call on the main loop, so a program asked to end by a signal (a
// session ending, kill, Ctrl-C in its terminal) ends the way it ends when asked from its own
// menu: its state written, its helpers ended, status 0. A watchdog beside the loop ends the
// program anyway when the loop cannot: a signal must end it even while its main loop is held.
#pragma once

#include "Platform/Scheduling/TerminationWatchdog.h"

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace vorlane::platform {

// The planted fault that holds the main loop for good on its first turn after start-up and the
// watchdog's thread with it, as a debugger that stopped the process holds every thread but the
// one it runs a call on: the watchdog hears the signals but acts on none.
inline constexpr std::string_view threadsHeldAsByADebuggerFault = "threads-held-as-by-a-debugger";

// Needs the Qt application object; main thread. While it lives, SIGTERM and SIGINT no longer
// end the process: the handler only notes the signal, and the main loop then calls `onSignal`
// with its number, once per signal received. The handlers the process had before come back when
// the watch goes. One watch at a time: making a second one while another lives throws
// std::logic_error, as does a failure to install the handlers (std::system_error).
//
// With `watchdog` times, a thread of the watch's own also hears every signal and, through a
// TerminationWatchdog on the machine's clock, ends the process once the grace after the first
// signal has passed (or at once on a second signal) while the watch still lives: it closes the
// process's AtomicWriteGate, waits for the writes under way for at most `writesInFlight`, writes
// forcedEndLine on stderr and ends the process by the signal itself (its default action, so the
// parent sees the process ended by that signal), without running anything of the main thread's,
// its exit handlers included. The main loop's taking of a signal only changes what the line says.
// When that thread cannot run either (a debugger holds every thread but the one it calls on),
// the signal's own handler has armed a timer: its signal (SIGALRM) ends the process half a
// second after the watchdog's latest end, with the same line, the writes under way not awaited.
class TerminationSignalWatch {
public:
    explicit TerminationSignalWatch(std::function<void(int signal)> onSignal,
                                    std::optional<TerminationWatchdogTimes> watchdog = {});
    ~TerminationSignalWatch();
    TerminationSignalWatch(const TerminationSignalWatch&) = delete;
    TerminationSignalWatch& operator=(const TerminationSignalWatch&) = delete;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace vorlane::platform
