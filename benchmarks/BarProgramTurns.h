// Runs the bar program on this process and looks at its running bar every millisecond: the
// X11 benchmarks that time how soon the bar follows the desktop share this loop and differ only
// in what each turn checks.
#pragma once

#include "Vorlane/Controller/BarController.h"
#include "Vorlane/Shell/AppDelegate.h"
#include "Vorlane/Shell/LiveBar.h"
#include "Vorlane/Shell/ProgramEntry.h"

#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace vorlane::bench {

using TurnClock = std::chrono::steady_clock;

// One look at the running bar; `stop` ends the turns and quits the program.
using BarTurn = std::function<void(BarController& bar, TurnClock::time_point now,
                                   const std::function<void()>& stop)>;

// Returns once the program quits; empty when it ran, else why it could not.
inline std::string runBarProgramTurns(const BarTurn& onTurn) {
    std::string missed;
    std::unique_ptr<QTimer> turn;
    char name[] = "Vorlane";
    char* argv[] = {name, nullptr};
    (void)runBarProgram(1, argv, [&](shell::AppDelegate& delegate) {
        const auto port =
            std::dynamic_pointer_cast<shell::ControllerPortAdapter>(delegate.controller());
        if (!port || !port->controller()) {
            missed = "the program made no bar controller";
            delegate.requestQuit();
            return;
        }
        turn = std::make_unique<QTimer>();
        turn->setTimerType(Qt::PreciseTimer);
        // Held weakly: the timer outlives the program, which must take its bar down itself.
        const std::weak_ptr<shell::ControllerPortAdapter> heldPort = port;
        QObject::connect(turn.get(), &QTimer::timeout, [&, heldPort] {
            const auto livePort = heldPort.lock();
            const auto bar = livePort ? livePort->controller() : nullptr;
            if (!bar) {
                return;
            }
            onTurn(*bar, TurnClock::now(), [&] {
                turn->stop();
                delegate.requestQuit();
            });
        });
        turn->start(1);
    });
    turn.reset();
    return missed;
}

} // namespace vorlane::bench
