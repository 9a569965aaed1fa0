#include "Probes/StepHistory/SettingsUndoVisualProbe.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/Materials/BundledMaterialExtension.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/UI/PngEncoding.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/ShellDriving.h"
#include "Probes/Seam/StoreDriving.h"
#include "Probes/StepHistory/LiveMaterialEdit.h"
#include "Vorlane/Controller/ShellFacingPorts.h"

#include <chrono>
#include <functional>
#include <memory>

namespace vorlane::probes {

namespace {

constexpr std::string_view visualTag = "UNDO-VISUAL";
constexpr std::string_view relaunchTag = "UNDO-RELAUNCH-CHECK";
constexpr auto applyWait = std::chrono::milliseconds(500);
constexpr auto relaunchWait = std::chrono::milliseconds(1000);
constexpr auto quitFlushLimit = std::chrono::milliseconds(5000);

std::string capturePrefix(std::string_view tag) {
    return "PROBE settings-undo-visual-capture-" + std::string(tag) + ": ";
}

struct EvidenceFolder {
    std::optional<std::filesystem::path> folder;
    std::string refusal;
};

EvidenceFolder evidenceFolder(const ProbeLaunch& launch) {
    auto made = probeEvidenceFolder(launch, undoVisualFolderVariable, "vorlane-undo-visual");
    return {std::move(made.folder), std::move(made.refusal)};
}

std::shared_ptr<BarController> runningBar(const ProbeRun& probe) {
    return probe.bar;
}

// The configuration stored as the bar's quit stores it: an undo writes no file of its own, so
// without this the file would hold whatever save of the edit had landed before the process
// ended, and a relaunch would read that. Whether the flush ended within its limit.
platform::Task<bool> flushAsQuitting(std::shared_ptr<BarController> bar,
                                     platform::Executor& executor) {
    auto flushed = std::make_shared<bool>(false);
    driving::flushConfigurationAsAtQuit(*bar, [flushed] { *flushed = true; });
    std::function<bool()> pending = [flushed] { return !*flushed; };
    co_return co_await waitWhileLoading(executor, pending, quitFlushLimit);
}

platform::Task<void> runVisual(ProbeRun probe) {
    platform::assertMainThread("SettingsUndoVisualProbe.run");
    ProbeReport report(probe.output);
    const auto bar = runningBar(probe);
    const bool takesWrites = bar && inspection::takesSettingsWrites(*bar);
    if (!takesWrites) {
        report.failEarly(visualTag, "no running bar to capture");
        co_return;
    }
    const auto folder = evidenceFolder(probe.launch);
    const auto captureFailed = [&report](std::string_view tag) {
        report.endWith(
            "FAIL " + std::string(visualTag) + " the " + std::string(tag) + " capture failed", 1);
    };
    const auto before = materialValue(*bar);
    if (!captureUndoVisual(*bar, folder.folder, folder.refusal, "before", report)) {
        captureFailed("before");
        co_return;
    }
    const std::string target = materialEditTarget(before);
    driving::writeSetting(*bar, builtin::materials,
                          std::string(BundledMaterialExtension::materialConfigKey), target);
    co_await probePause(*probe.executor, applyWait);
    const auto committed = materialValue(*bar);
    const bool landed = committed == target;
    report.fact("PROBE settings-undo-visual-edit-committed: " +
                std::string(landed ? "OK" : "FAIL") + " value=" + nilText(committed));
    if (!captureUndoVisual(*bar, folder.folder, folder.refusal, "during", report)) {
        captureFailed("during");
        co_return;
    }
    driving::stepBack(*bar);
    co_await probePause(*probe.executor, applyWait);
    const auto after = materialValue(*bar);
    const bool restored = after == before;
    report.fact(
        "PROBE settings-undo-visual-undo-restores: " + std::string(restored ? "OK" : "FAIL") +
        " before=" + nilText(before) + " after=" + nilText(after));
    if (!captureUndoVisual(*bar, folder.folder, folder.refusal, "after-undo", report)) {
        captureFailed("after-undo");
        co_return;
    }
    const bool flushed = co_await flushAsQuitting(bar, *probe.executor);
    report.fact("PROBE settings-undo-visual-quit-flush: flushed=" + truthText(flushed));
    if (landed && restored) {
        report.endWith("OK " + std::string(visualTag) +
                           " the edit landed and the undo restored the material, captured three "
                           "times",
                       0);
    } else {
        std::string failed = landed ? "" : "settings-undo-visual-edit-committed";
        if (!restored) {
            failed +=
                std::string(failed.empty() ? "" : ", ") + "settings-undo-visual-undo-restores";
        }
        report.endWith("FAIL " + std::string(visualTag) + " failed: " + failed, 1);
    }
}

platform::Task<void> runRelaunch(ProbeRun probe) {
    platform::assertMainThread("SettingsUndoRelaunchCheck.run");
    ProbeReport report(probe.output);
    co_await probePause(*probe.executor, relaunchWait);
    const auto bar = runningBar(probe);
    const bool takesWrites = bar && inspection::takesSettingsWrites(*bar);
    if (!takesWrites) {
        report.failEarly(relaunchTag, "no running bar to capture");
        co_return;
    }
    const auto persisted = materialValue(*bar);
    const bool canUndo = inspection::settingsCanStepBack(*bar);
    report.fact("PROBE settings-undo-relaunch-persisted-value: value=" + nilText(persisted));
    report.fact("PROBE settings-undo-relaunch-canUndo: " + truthText(canUndo));
    const auto folder = evidenceFolder(probe.launch);
    if (!captureUndoVisual(*bar, folder.folder, folder.refusal, "after-relaunch", report)) {
        report.endWith("FAIL " + std::string(relaunchTag) + " the after-relaunch capture failed",
                       1);
        co_return;
    }
    const auto expected = probe.launch.variable(undoRelaunchMaterialVariable);
    if (!expected) {
        report.finishUnmeasured(relaunchTag, "no launch named the material its undo restored, so "
                                             "the readings are for inspection only");
        co_return;
    }
    // What the first launch's undo restored and its quit stored is what a relaunch reads; the
    // steps of that launch lived in its memory, so the new one offers none of them.
    report.criterion("settings-undo-relaunch-reads-the-restored-material", persisted == *expected,
                     "expected=" + *expected + " value=" + nilText(persisted));
    report.criterion("settings-undo-relaunch-offers-no-earlier-step", !canUndo,
                     "canUndo=" + truthText(canUndo));
    if (report.passed()) {
        report.endWith("OK " + std::string(relaunchTag) +
                           " the relaunch reads the material the undo restored and offers no step "
                           "of the launch before",
                       0);
    } else {
        report.endWith("FAIL " + std::string(relaunchTag) + " " + report.verdictDetail(), 1);
    }
}

} // namespace

std::string undoVisualFileName(std::string_view tag) {
    return "undo-visual-" + std::string(tag) + ".png";
}

bool captureUndoVisual(const BarController& bar, const std::optional<std::filesystem::path>& folder,
                       const std::string& folderRefusal, std::string_view tag,
                       ProbeReport& report) {
    platform::assertMainThread("captureUndoVisual");
    const std::string prefix = capturePrefix(tag);
    const auto bounds = inspection::panelContentBounds(bar);
    if (!bounds) {
        report.fact(prefix + "FAIL no content view");
        return false;
    }
    if (!(bounds->size.width > 0) || !(bounds->size.height > 0)) {
        report.fact(prefix + "FAIL zero-size content view");
        return false;
    }
    const auto drawn = inspection::panelPicture(bar);
    if (!drawn) {
        report.fact(prefix + "FAIL no bitmap rep");
        return false;
    }
    const auto png = platform::pngBytes(*drawn);
    if (!png || png->empty()) {
        report.fact(prefix + "FAIL no PNG data");
        return false;
    }
    if (!folder) {
        report.fact(prefix + "FAIL write error " + folderRefusal);
        return false;
    }
    const auto written = writeProbeEvidence(*folder, undoVisualFileName(tag), *png);
    if (!written) {
        report.fact(prefix + "FAIL write error the file could not be written");
        return false;
    }
    report.fact(prefix + "OK path=" + written->string());
    return true;
}

void runSettingsUndoVisualProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &runVisual, probe).detach();
}

void runSettingsUndoRelaunchCheck(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &runRelaunch, probe).detach();
}

} // namespace vorlane::probes
