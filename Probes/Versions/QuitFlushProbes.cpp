#include "Probes/Versions/QuitFlushProbes.h"

#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Hosting/Stores/BundledPalette.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Scheduling/TerminationMoments.h"
#include "Platform/Text/NumberText.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarHandle.h"
#include "Probes/Seam/BarPartsReadings.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/PresetReadings.h"
#include "Probes/Stores/StoreProbeBar.h"
#include "Vorlane/Controller/ShellFacingPorts.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <exception>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

namespace vorlane::probes {

namespace {

constexpr std::string_view raceTag = "QUIT-FLUSH-RACE";
constexpr std::string_view terminateLaterTag = "QUIT-TERMINATE-LATER";
// The scratch folder's name part and the fixture bar's Space.
constexpr std::string_view raceName = "quitflushrace";

// The live preset with the chrome's corner roundness changed, dispatched unsaved and unminted;
// false on a bar with no live configuration to change.
bool dispatchCornerRoundness(BarController& bar, double target) {
    auto copy = inspection::liveConfiguration(bar);
    if (!copy) {
        return false;
    }
    copy->config.chrome.cornerRoundness = target;
    driving::applyConfiguration(bar, *copy, false);
    return true;
}

// One leg: a bar over the scratch store in force, an apply of `target`, the write (after the
// pending apply when `awaitApply`), the bar stopped, and what the file holds then.
platform::Task<std::optional<double>> raceLeg(ProbeRun probe, std::filesystem::path root,
                                              double target, bool awaitApply) {
    StoreProbeBar previous;
    previous.root = std::move(root);
    const auto bar = restartStoreProbeBar(probe, raceName, previous);
    if (!bar) {
        co_return std::nullopt;
    }
    if (!inspection::keepsConfiguration(*bar->controller) ||
        !dispatchCornerRoundness(*bar->controller, target)) {
        stopStoreProbeBar(*bar);
        co_return std::nullopt;
    }
    if (awaitApply) {
        // The apply's end is what the flush waits for, not how it ended.
        co_await inspection::applyFinished(*bar->controller);
    }
    driving::saveConfigurationNow(*bar->controller);
    stopStoreProbeBar(*bar);
    co_return storedCornerRoundness(ConfigStore::read(ConfigStore::url()));
}

platform::Task<void> runRace(ProbeRun probe) {
    platform::assertMainThread("QuitFlushRaceProbe.run");
    const auto root = isolateNamedProbeStores(raceName);
    std::error_code ignored;
    std::filesystem::create_directories(root / "History", ignored);

    QuitFlushRaceReading reading;
    reading.unawaited = co_await raceLeg(probe, root, unawaitedFlushTarget, false);
    reading.awaited = co_await raceLeg(probe, root, awaitedFlushTarget, true);
    clearProbeStoresAndRemoveDirectory(root);

    const auto verdict = judgeQuitFlushRace(reading);
    ProbeReport(probe.output).endWith(verdict.line, verdict.passed ? 0 : 1);
}

// What the will-terminate handler needs once the quit comes.
struct TerminateLaterWatch {
    ProbeOutput output;
    platform::Executor* clock = nullptr;
    platform::MonotonicInstant start;
};

void judgeAtWillTerminate(const TerminateLaterWatch& watch) {
    platform::assertMainThread("QuitTerminateLaterProbe.willTerminate");
    const std::chrono::duration<double> elapsed = watch.clock->now() - watch.start;
    const auto got = storedCornerRoundness(ConfigStore::read(ConfigStore::url()));
    const auto verdict = judgeTerminateLater(elapsed.count(), got);
    ProbeReport(watch.output).endWith(verdict.line, verdict.passed ? 0 : 1);
}

platform::Task<void> runTerminateLater(ProbeRun probe) {
    platform::assertMainThread("QuitTerminateLaterProbe.run");
    const auto bar = probe.bar;
    if (!bar || !inspection::liveConfiguration(*bar)) {
        ProbeReport(probe.output)
            .endWith("FAIL QUIT-TERMINATE-LATER no running bar to apply to", 1);
        co_return;
    }
    auto watch = std::make_shared<TerminateLaterWatch>();
    watch->output = probe.output;
    watch->clock = probe.executor;
    watch->start = probe.executor->now();
    const auto ending = platform::observeTermination(platform::TerminationMoment::willTerminate,
                                                     [watch] { judgeAtWillTerminate(*watch); });
    // The apply goes out once the shell has accepted the quit and queued its save, so the save
    // starts with the apply still pending. Dispatched before the request instead, the apply's
    // first step (which puts the value into the live settings) always runs before the request
    // is read off the signal pipe, and a save that does not wait would pass all the same.
    const std::weak_ptr<BarController> weakBar = bar;
    auto dispatched = std::make_shared<bool>(false);
    const auto deferred =
        platform::observeTermination(platform::TerminationMoment::deferred, [weakBar, dispatched] {
            const auto target = weakBar.lock();
            if (target && !*dispatched) {
                *dispatched = true;
                (void)dispatchCornerRoundness(*target, terminateLaterTarget);
            }
        });
    // The request a desktop session makes of a program it ends; the shell answers it through
    // its terminate-later path. A failed send shows as the time-out below.
    (void)::kill(::getpid(), SIGTERM);

    const auto limit = std::chrono::duration_cast<platform::Duration>(
        std::chrono::duration<double>(terminateLaterLimitSeconds));
    co_await probePause(*probe.executor, limit);
    deferred->dispose();
    ending->dispose();
    ProbeReport(probe.output).endWith(terminateLaterTimeoutLine(), 1);
}

} // namespace

std::optional<double> storedCornerRoundness(const std::optional<std::vector<std::uint8_t>>& bytes) {
    if (!bytes) {
        return std::nullopt;
    }
    try {
        return PresetEnvelopeIO::importPreset(*bytes, BundledPalette())
            .snapshot.chrome.cornerRoundness;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string optionalDoubleText(const std::optional<double>& value) {
    return value ? "Optional(" + platform::formatDouble(*value) + ")" : std::string("nil");
}

QuitFlushVerdict judgeQuitFlushRace(const QuitFlushRaceReading& reading) {
    const bool raced = reading.unawaited.has_value() && *reading.unawaited != unawaitedFlushTarget;
    const bool survived = reading.awaited.has_value() && *reading.awaited == awaitedFlushTarget;
    const bool passed = raced && survived;
    std::string line = std::string(passed ? "OK " : "FAIL ") + std::string(raceTag) + " ";
    line += "unawaited flush: target=" + platform::formatDouble(unawaitedFlushTarget) +
            " got=" + optionalDoubleText(reading.unawaited) + " (raced=" + truthText(raced) +
            "); awaited flush: target=" + platform::formatDouble(awaitedFlushTarget) +
            " got=" + optionalDoubleText(reading.awaited) + " (survived=" + truthText(survived) +
            ")";
    return {passed, std::move(line)};
}

QuitFlushVerdict judgeTerminateLater(double elapsedSeconds, const std::optional<double>& got) {
    const bool survived = got.has_value() && *got == terminateLaterTarget;
    std::string line = std::string(survived ? "OK " : "FAIL ") + std::string(terminateLaterTag) +
                       " quit completed in " + platform::formatDouble(elapsedSeconds) +
                       "s; targed=" + platform::formatDouble(terminateLaterTarget) +
                       " got=" + optionalDoubleText(got) + " (survived=" + truthText(survived) +
                       ")";
    return {survived, std::move(line)};
}

std::string terminateLaterTimeoutLine() {
    return "FAIL " + std::string(terminateLaterTag) +
           " the deferred quit did not complete within " +
           platform::formatDouble(terminateLaterLimitSeconds) + "s";
}

void runQuitFlushRaceProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &runRace, run).detach();
}

void runQuitTerminateLaterProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &runTerminateLater, run).detach();
}

} // namespace vorlane::probes
