// The pinned item rest reach probe.
#include "Probes/Hover/PinnedRestReachProbe.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Hover/OverlapProbeKit.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/SettingsWindowPort.h"
#include "Sources/Trash/TrashSource.h"
#include "Vorlane/Controller/SettingsBarPort.h"

#include <algorithm>
#include <chrono>

namespace vorlane::probes {

namespace PinnedRestReachProbe {

std::string tokenList(const std::vector<std::string>& identities) {
    std::string text = "[";
    const std::size_t shown = std::min<std::size_t>(identities.size(), 5);
    for (std::size_t index = 0; index < shown; ++index) {
        text += (index ? ", \"" : "\"") + identities[index] + "\"";
    }
    return text + "]";
}

} // namespace PinnedRestReachProbe

namespace {

struct ReachCase {
    bool passed = false;
    std::string detail;
};

platform::Task<ReachCase> reachCase(ProbeRun probe, ProbeReport* report, int count) {
    ReachCase result;
    const std::string label = "count=" + std::to_string(count);
    const auto fixture = co_await makeOverlapFixture("r", "Window ", count);
    const auto bar = fixture.bar;
    if (!bar) {
        result.detail = label + " no fixture bar could be built";
        co_return result;
    }
    // The Trash on the bar, over the scratch trash the isolation gives the bar, as the Extensions
    // page turns it on.
    if (const auto port = driving::settingsWindowExtensions(*bar)) {
        port->setExtensionEnabled(true, builtin::trash);
    }
    co_await refreshProbeBarUnlessDragging(bar);
    co_await probePause(*probe.executor, std::chrono::seconds(1));
    const auto items = inspection::hoverItems(*bar);
    const std::string trash(TrashSource::identityToken);
    if (std::any_of(items.begin(), items.end(),
                    [&](const auto& item) { return item.identity == trash; })) {
        report->precondition("trash on the bar", label);
    }
    if (!inspection::barOverlapActive(*bar)) {
        result.detail = label + " overlap never engaged";
        tearDownProbeBar(bar);
        co_return result;
    }
    bool trashChecked = false;
    std::vector<std::string> unreachable;
    std::vector<std::string> misresolved;
    for (const auto& item : items) {
        trashChecked = trashChecked || item.identity == trash;
        if (!item.screenFrame) {
            unreachable.push_back(item.identity);
            continue;
        }
        const auto point = trailingPointOf(*bar, *item.screenFrame);
        if (!reachableOnBar(*bar, point)) {
            unreachable.push_back(item.identity);
            continue;
        }
        if (inspection::topLevelItemAtScreenPoint(*bar, point) != item.identity) {
            misresolved.push_back(item.identity);
        }
    }
    result.passed = trashChecked && unreachable.empty() && misresolved.empty();
    result.detail = label + " itemViews=" + std::to_string(items.size()) +
                    " trashChecked=" + truthText(trashChecked) +
                    " unreachable=" + std::to_string(unreachable.size()) +
                    " misresolved=" + std::to_string(misresolved.size()) +
                    " unreachableTokens=" + PinnedRestReachProbe::tokenList(unreachable) +
                    " misresolvedTokens=" + PinnedRestReachProbe::tokenList(misresolved);
    tearDownProbeBar(bar);
    co_return result;
}

platform::Task<void> runReach(ProbeRun probe) {
    platform::assertMainThread("PinnedRestReachProbe.run");
    ProbeReport report(probe.output);
    const auto first = co_await reachCase(probe, &report, 40);
    const auto second = co_await reachCase(probe, &report, 80);
    const bool passed = first.passed && second.passed;
    report.endWith(std::string(passed ? "OK " : "FAIL ") + std::string(pinnedRestReachTag) + " " +
                       first.detail + " | " + second.detail,
                   passed ? 0 : 1);
}

} // namespace

void runPinnedRestReachProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &runReach, probe).detach();
}

} // namespace vorlane::probes
