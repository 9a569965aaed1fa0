// The program's bar over a base whose launch overrides (the interface-test edge and sizing, and
// the grouping choice) are read from an environment of the caller's own rather than the
// process's, so a bar can be launched with overrides without touching the process environment.
#pragma once

#include "Vorlane/Controller/LaunchOverrides.h"
#include "Vorlane/Wiring/ProgramBarBase.h"

#include <functional>
#include <memory>

namespace vorlane {

// As makeProgramBar, with `environment` in place of the process environment. Main thread.
std::shared_ptr<BarController>
makeProgramBarWithEnvironment(ProgramBarBase base, const ScreenMetrics& screen,
                              platform::Executor& executor, std::function<void()> openSettings,
                              std::function<void()> onChromeChange,
                              LaunchOverrides::Environment environment);

} // namespace vorlane
