// Entry point of the bar program, and the one place that knows whether its self-checks are built
// in.
#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/Shell/ProgramEntry.h"

#if VORLANE_PROBES
#include "Probes/ProbeRouter.h"
#include "Probes/Seam/BarDriving.h"
#include "Vorlane/Shell/AppDelegate.h"
#include "Vorlane/Shell/ShellWiring.h"

#include <iostream>
#include <utility>

namespace vorlane {
namespace {

// The self-checks of one launch: the gate check and the store isolation at entry, then the probe
// router, its launch chain and the hooks beside the running bar.
class BuiltInProbes final : public shell::ProgramProbes {
public:
    explicit BuiltInProbes(probes::ProbeLaunch launch) : launch_(std::move(launch)) {}

    std::optional<int> prepare(std::ostream& out) override {
        return probes::prepareProbeLaunch(launch_, out, probes::programIsolationInputs(launch_));
    }

    void wire(shell::ShellDependencies& deps, platform::Executor& executor,
              const shell::ChosenDesktop& desktop,
              std::function<std::weak_ptr<shell::AppDelegate>()> delegate,
              std::function<std::shared_ptr<BarController>()> controller) override {
        auto router = std::make_shared<probes::ProbeRouter>(
            launch_,
            probes::ProbeServices{probes::ProbeOutput::process(), &executor, desktop.services,
                                  desktop.applications, desktop.endProcess,
                                  desktop.launchingThroughDesktop, desktop.probe},
            [launch = launch_] { return probes::programIsolationInputs(launch); }, true);
        deps.probeRouter = router;
        deps.launchProbeChain = [router] { return router->runLaunchChain(); };
        // The delegate's verbs are held weakly: the hooks must not keep the delegate alive. The
        // hooks read the started bar through its controller, which the shell's port over it
        // does not hand out.
        deps.startLiveProbeHooks =
            [router, delegate = std::move(delegate),
             controller = std::move(controller)](const std::shared_ptr<shell::BarControllerPort>&) {
                const std::weak_ptr<shell::AppDelegate> weak = delegate();
                probes::LiveSettingsVerbs settings;
                settings.openSettings = [weak] {
                    if (const auto self = weak.lock()) {
                        self->openSettings();
                    }
                };
                // The window the delegate opens is lent to the seam, never to the hooks: they
                // read and work it through the inspection and the driving port alone.
                const auto bar = controller();
                if (bar) {
                    driving::lendProgramSettingsWindow(
                        *bar, [weak]() -> std::shared_ptr<SettingsSidebarController> {
                            const auto self = weak.lock();
                            return self ? self->settingsWindow() : nullptr;
                        });
                }
                router->startLiveHooks(bar, std::move(settings));
            };
    }

private:
    probes::ProbeLaunch launch_;
};

} // namespace
} // namespace vorlane
#endif

int main(int argc, char* argv[]) {
    vorlane::platform::markMainThread();
#if VORLANE_PROBES
    return vorlane::runBarProgram(argc, argv, {}, [](const vorlane::probes::ProbeLaunch& launch) {
        return std::make_unique<vorlane::BuiltInProbes>(launch);
    });
#else
    return vorlane::runBarProgram(argc, argv);
#endif
}
