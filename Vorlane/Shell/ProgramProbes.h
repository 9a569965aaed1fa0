// The self-checks as the bar program's entry asks them. The bar is built with them or without
// them (the entry alone knows which); a bar without them refuses a probe launch at once.
#pragma once

#include "Vorlane/Shell/ProbeLaunch.h"

#include <functional>
#include <memory>
#include <optional>
#include <ostream>

namespace vorlane::platform {
class Executor;
}

namespace vorlane {
class BarController;
}

namespace vorlane::shell {

class AppDelegate;
struct ChosenDesktop;
struct ShellDependencies;

class ProgramProbes {
public:
    virtual ~ProgramProbes() = default;
    // Runs before anything resolves a per-user folder or starts a thread. Absent: the launch goes
    // on; a status: the text was written to `out` and the caller ends the process with it.
    virtual std::optional<int> prepare(std::ostream& out) = 0;
    // Puts the probe router, the launch chain and the hooks beside the running bar into the
    // shell's dependencies. `delegate` answers the delegate once it is made, `controller` the
    // running bar's controller once it is made (null before, and for a bar that has none).
    virtual void wire(ShellDependencies& deps, platform::Executor& executor,
                      const ChosenDesktop& desktop,
                      std::function<std::weak_ptr<AppDelegate>()> delegate,
                      std::function<std::shared_ptr<BarController>()> controller) = 0;
};

// Makes the self-checks of one launch from what it was given.
using ProgramProbesMaker =
    std::function<std::unique_ptr<ProgramProbes>(const probes::ProbeLaunch& launch)>;

// The line a bar built without self-checks prints, before it ends a probe launch with status 2.
inline constexpr const char* probesLeftOutLine =
    "UNMEASURED this Vorlane was built without its self-checks";

} // namespace vorlane::shell
