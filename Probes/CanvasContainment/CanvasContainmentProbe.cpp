// The canvas containment run: every leg in its order, each awaited to its end, then the record
// of the system it ran on and the verdict. A leg stuck in the engine ends the run through the
// probe-wide deadline.
#include "Probes/CanvasContainment/CanvasContainmentProbe.h"

#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/CanvasContainment/CanvasContainmentKit.h"
#include "Probes/CanvasContainment/CanvasContainmentLegs.h"

#include <cstdlib>
#include <memory>
#include <utility>

namespace vorlane::probes {

namespace {

platform::Task<void> driveCanvasContainment(ProbeRun probe) {
    platform::assertMainThread("CanvasContainmentProbe.run");
    platform::Executor* executor = probe.executor;
    armProbeWideDeadline(*executor, probe.output, std::string(canvasContainmentTag),
                         containmentDeadline);
    auto failures = std::make_shared<ContainmentFailureList>(probe.output);
    const ContainmentReporter reporter = reporterInto(failures);

    co_await legA_nilDelegateSuppressesDialogs(reporter, executor);
    co_await legB_canvasesShareNoCookies(reporter, executor);
    co_await legC_networkDenial(failures, executor);
    co_await legD_userScriptRunsUnderScriptSrcNone(reporter, executor);
    co_await legE_inlineScriptHandlersAndJavascriptURLsDoNotRun(reporter, executor);
    co_await legF_settingsValuesArriveAsValues(failures, executor);
    co_await legG_secondMainFrameNavigationRefused(reporter, executor);
    co_await legH_svgReachedAsADocumentExecutesNothing(reporter, executor);
    co_await legI_cspAndContentRuleListEachDenyIndependently(reporter, executor);
    co_await legJ_injectedScriptNetworkRefused(failures, executor);
    co_await legK_hostileStringsFallToDefaults(failures, executor);
    co_await legL_proxyConfigurationsPresent(failures, executor);
    co_await legN_mediaPageUnderShippedPolicy(reporter, executor);
    co_await legO_doorAnswersOnlyPinnedHashes(failures, executor);
    co_await legP_shaderPageUnderShippedPolicy(reporter, executor);
    co_await legQ_dataSchemeTriggerReachOverADataImageLoad(reporter, executor);

    enterProbeLeg("verdict");
    const std::string system = operatingSystemVersionString();
    // Where the probe ran is recorded, never judged: there is nothing of another system's build
    // to check here.
    failures->skip(containmentBuildCriterion, "recorded, not judged: ran on " + system);
    const auto lines = canvasContainmentVerdictLines(failures->names(), system);
    ProbeReport& report = failures->probeReport();
    for (std::size_t index = 0; index + 1 < lines.size(); ++index) {
        report.fact(lines[index]);
    }
    report.endWith(lines.back(), failures->names().empty() ? 0 : 1);
}

} // namespace

bool canvasContainmentProbeRequested() {
    return std::getenv(std::string(canvasContainmentVariable).c_str()) != nullptr;
}

std::vector<std::string> canvasContainmentVerdictLines(const std::vector<std::string>& failures,
                                                       std::string_view systemVersion) {
    const std::string tag(canvasContainmentTag);
    if (!failures.empty()) {
        const std::string names = joinedTexts(failures);
        return {"PROBE " + tag + " FAILURES: " + names, "FAIL " + tag + " failed: " + names};
    }
    return {"OK " + tag +
            " the nil UI delegate suppressed every dialog, two canvases shared no cookie, "
            "and the network-containment instrument ran on " +
            std::string(systemVersion)};
}

void runCanvasContainmentProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &driveCanvasContainment, run).detach();
}

} // namespace vorlane::probes
