// The bar program's entry, kept out of main() so tests can run it.
#pragma once

#include "Vorlane/Shell/ProgramProbes.h"

#include <functional>
#include <memory>

namespace vorlane {

namespace shell {
class AppDelegate;
}

// Makes the application object and the application delegate, runs the delegate's start-up on
// the main loop's first turn and answers the loop's exit status. `started`, when given, is
// called with the delegate right after start-up (tests drive the running program through it).
// `probes` makes the launch's self-checks; without it a launch that asks for a probe prints
// `shell::probesLeftOutLine` and ends with status 2, and every other launch starts the bar.
int runBarProgram(int argc, char* argv[],
                  const std::function<void(shell::AppDelegate&)>& started = {},
                  const shell::ProgramProbesMaker& probes = {});

} // namespace vorlane
