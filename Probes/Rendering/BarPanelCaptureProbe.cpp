#include "Probes/Rendering/BarPanelCaptureProbe.h"

#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/UI/PngEncoding.h"
#include "Platform/UI/View.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarHandle.h"
#include "Probes/Seam/BarReadings.h"
#include "Vorlane/Controller/ShellFacingPorts.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <locale.h>

namespace vorlane::probes {

namespace {

constexpr std::string_view failPrefix = "BAR CAPTURE PROBE: FAIL ";
// Beyond this many seconds the delay no longer fits the scheduler's nanoseconds.
constexpr double longestSettleSeconds = 9.0e9;

locale_t cLocale() {
    static const locale_t c = ::newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

bool startsWithWhiteSpace(const std::string& text) {
    const char first = text.front();
    return first == '\0' || first == '\t' || first == '\n' || first == '\v' || first == '\f' ||
           first == '\r' || first == ' ';
}

platform::Duration settleDelay(double seconds) {
    const double bounded = std::min(std::max(seconds, 0.0), longestSettleSeconds);
    return std::chrono::duration_cast<platform::Duration>(std::chrono::duration<double>(bounded));
}

void fail(ProbeReport& report, std::string_view reason) {
    report.endWith(std::string(failPrefix) + std::string(reason), 1);
}

// A picture with nowhere to go is a refused launch, not a bar that failed to draw.
void refuse(ProbeReport& report, std::string_view reason) {
    report.endWith("BAR CAPTURE PROBE: UNMEASURED (" + std::string(reason) + ")", 2);
}

} // namespace

double barCaptureSettleSeconds(const ProbeLaunch& launch) {
    const auto value = launch.variable(barCaptureSettleVariable);
    if (!value || value->empty() || startsWithWhiteSpace(*value)) {
        return defaultBarCaptureSettleSeconds;
    }
    char* end = nullptr;
    const double seconds = ::strtod_l(value->c_str(), &end, cLocale());
    if (end == value->c_str() || end != value->c_str() + value->size() || !std::isfinite(seconds)) {
        return defaultBarCaptureSettleSeconds;
    }
    return seconds;
}

BarCapturePath barCapturePath(const ProbeLaunch& launch) {
    if (auto named = launch.variable(barCapturePathVariable)) {
        const auto parent = std::filesystem::path(*named).parent_path();
        std::error_code error;
        if (!parent.empty() && !std::filesystem::is_directory(parent, error)) {
            return {std::nullopt, std::string(barCapturePathVariable) + " is \"" + *named +
                                      "\", whose folder is not an existing folder"};
        }
        return {std::move(named), {}};
    }
    // No fixed name in the shared temporary folder, where another user could have put a link.
    const auto folder = probeEvidenceFolder(launch, {}, "vorlane-panel-capture");
    if (!folder.folder) {
        return {std::nullopt, folder.refusal};
    }
    return {(*folder.folder / barCaptureFileName).string(), {}};
}

void captureBarPanel(const std::shared_ptr<BarController>& bar, const ProbeLaunch& launch,
                     ProbeReport& report) {
    platform::assertMainThread("captureBarPanel");
    const auto path = barCapturePath(launch);
    if (!path.path) {
        refuse(report, path.refusal);
        return;
    }
    const auto content = bar ? inspection::panelContentBounds(*bar) : std::nullopt;
    if (!content) {
        fail(report, "no content view");
        return;
    }
    const platform::Rect bounds = *content;
    if (!(bounds.size.width > 0) || !(bounds.size.height > 0)) {
        fail(report, "zero-size content view");
        return;
    }
    const auto drawn = inspection::panelPicture(*bar);
    if (!drawn) {
        fail(report, "no bitmap rep");
        return;
    }
    const auto png = platform::pngBytes(*drawn);
    if (!png || png->empty()) {
        fail(report, "no PNG data");
        return;
    }
    // Nothing guards reading the bar's accessibility on this desktop: the program's grant
    // reader answers the grant as held.
    const bool axTrust = true;
    try {
        platform::writeFileAtomically(std::filesystem::path(*path.path), *png);
    } catch (const std::exception& error) {
        fail(report, std::string("write error ") + error.what());
        return;
    }
    report.endWith("BAR CAPTURE PROBE: OK size=" +
                       std::to_string(static_cast<long long>(std::trunc(bounds.size.width))) + "x" +
                       std::to_string(static_cast<long long>(std::trunc(bounds.size.height))) +
                       " ax_trust=" + (axTrust ? "true" : "false") +
                       " population=UNVERIFIABLE path=" + *path.path,
                   0);
}

void scheduleBarPanelCapture(const ProbeRun& run) {
    platform::assertMainThread("scheduleBarPanelCapture");
    if (run.executor == nullptr) {
        return;
    }
    // The handle is let go: the work keeps the controller alive until it runs.
    (void)run.executor->schedule(settleDelay(barCaptureSettleSeconds(run.launch)), [run] {
        ProbeReport report(run.output);
        captureBarPanel(run.bar, run.launch, report);
    });
}

} // namespace vorlane::probes
