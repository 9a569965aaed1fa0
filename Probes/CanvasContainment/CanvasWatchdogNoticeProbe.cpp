// The watchdog notice render probe.
#include "Probes/CanvasContainment/CanvasWatchdogNoticeProbe.h"

#include "Platform/Scheduling/MainThread.h"
#include "Platform/Storage/AtomicFile.h"
#include "Probes/Kit/NoticeRowsImage.h"
#include "Probes/Kit/ProbeReport.h"

#include <algorithm>
#include <exception>
#include <filesystem>

namespace vorlane::probes {

namespace {

constexpr std::string_view tag = "CANVAS-WATCHDOG-NOTICE";

} // namespace

std::vector<StatusMenuNotice> canvasWatchdogNoticeRows() {
    StatusMenuNoticeFacts facts;
    facts.canvasWatchdogPausedLabel = std::string(canvasWatchdogPausedLabel);
    return StatusMenuNoticeText::notices(facts);
}

std::string lastNoticeRowTitle(const std::vector<StatusMenuNotice>& rows) {
    return rows.empty() ? std::string("none") : rows.back().title;
}

void runCanvasWatchdogNoticeProbe(const ProbeRun& run) {
    platform::assertMainThread("runCanvasWatchdogNoticeProbe");
    ProbeReport report(run.output);
    const std::string failPrefix = "FAIL " + std::string(tag) + " ";
    const auto output = run.launch.variable(canvasWatchdogNoticePngVariable);
    if (!output) {
        report.endWith("UNMEASURED " + std::string(tag) + " no PNG path given", 2);
        return;
    }
    const auto rows = canvasWatchdogNoticeRows();
    const auto png =
        noticeRowsImage(rows, [](const StatusMenuNotice& row) { return row.isCanvasResume; });
    if (!png) {
        report.endWith(failPrefix + "PNG encode failed", 1);
        return;
    }
    try {
        platform::writeFileAtomically(std::filesystem::path(*output), *png);
    } catch (const std::exception& error) {
        report.endWith(failPrefix + "write failed: " + error.what(), 1);
        return;
    }
    // The picture is the evidence; the one thing read off the rows is that a person can resume
    // the canvas from them, drawn as the link it is.
    const bool resumable = std::any_of(
        rows.begin(), rows.end(), [](const StatusMenuNotice& row) { return row.isCanvasResume; });
    report.criterion("the-notice-offers-to-resume-the-canvas", resumable,
                     "rows=" + std::to_string(rows.size()) + " last=" + lastNoticeRowTitle(rows));
    if (!resumable) {
        report.endWith(failPrefix + "the notice offers no resume row", 1);
        return;
    }
    report.endWith("OK " + std::string(tag) + " " + std::to_string(rows.size()) +
                       " rows written to " + *output + ", resume row is " +
                       lastNoticeRowTitle(rows),
                   0);
}

} // namespace vorlane::probes
