// The search result selection pill probe.
#include "Probes/SettingsWindow/SearchResultSelectionPillProbe.h"

#include "Platform/Scheduling/MainThread.h"
#include "Probes/BarMedia/BackgroundPageProbeSupport.h"
#include "Probes/Kit/InertProbeBar.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/SelectionPillExtent.h"
#include "Probes/Seam/BarLife.h"
#include "Probes/Seam/BarReadings.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <span>
#include <vector>

namespace vorlane::probes {

namespace {

constexpr std::string_view pillVerdictName = "SEARCH PILL PROBE: ";
constexpr std::string_view pillQuery = "e";
constexpr int pillSidebarHeight = 900;

// The pill is found by comparing the row's line before and after selection, so either edge may be
// absent when the selection changed nothing there.
PillRowMeasurement measuredPillRow(const inspection::SearchResultRowReading& row) {
    const auto pill = selectionPillExtent(row.unselectedLine, row.selectedLine);
    return PillRowMeasurement{row.controlLabel, pill.minX,       pill.maxX,
                              row.contentMinX,  row.contentMaxX, row.truncated};
}

} // namespace

// Each call counts the row once and may raise several other counters. With a pill from 8 to 192
// and content from 20 to 178, the pads are 12 and 14, which differ by 2 and count as equal. With
// the pill ending at 150, the right pad is -28, so the row counts as both narrower and unequal.
std::string pillRowDetail(const PillRowMeasurement& row, PillTally& tally) {
    ++tally.rows;
    const auto content = "contentMinX=" + wholePointsText(row.contentMinX) +
                         " contentMaxX=" + wholePointsText(row.contentMaxX);
    // A row without both edges counts only as missing; it enters neither the enclosing nor the
    // padding count.
    if (!row.pillMinX || !row.pillMaxX) {
        ++tally.pillMissing;
        return "pill=NONE " + content;
    }
    // Pads come from the unrounded edges, so a printed pad can differ from the printed edges: 8.9
    // and 20.1 print as 8 and 20, yet the pad 11.2 prints as 11.
    const double leftPad = row.contentMinX - *row.pillMinX;
    const auto pill = "pillMinX=" + wholePointsText(*row.pillMinX) +
                      " pillMaxX=" + wholePointsText(*row.pillMaxX);
    // For truncated text only the left edge is judged. The right pad stays unmeasured and the row
    // can't count as unequal.
    if (row.truncated) {
        ++tally.rightEdgeUnmeasured;
        if (row.contentMinX < *row.pillMinX) {
            ++tally.narrowerThanContent;
        }
        return pill + " " + content +
               " leftEncloses=" + truthText(*row.pillMinX <= row.contentMinX) +
               " leftPad=" + wholePointsText(leftPad) + " rightPad=unmeasured";
    }
    const double rightPad = *row.pillMaxX - row.contentMaxX;
    const bool encloses = *row.pillMinX <= row.contentMinX && row.contentMaxX <= *row.pillMaxX;
    if (!encloses) {
        ++tally.narrowerThanContent;
    }
    const bool equal = std::abs(leftPad - rightPad) <= selectionPillPaddingTolerance;
    if (!equal) {
        ++tally.unequalPadding;
    }
    return pill + " " + content + " encloses=" + truthText(encloses) +
           " leftPad=" + wholePointsText(leftPad) + " rightPad=" + wholePointsText(rightPad) +
           " equal=" + truthText(equal);
}

long long pillPictureRow(const std::optional<std::string>& value) {
    if (!value || value->empty()) {
        return 0;
    }
    // The view points into the caller's string, and the emptiness check above is what makes
    // reading its first character valid.
    std::string_view text = *value;
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Only one sign is taken off, so "+-5" still holds a sign here and gives 0, as does a lone
    // "-". Leading zeros are accepted.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
        return 0;
    }
    // Read as the negative it may be, so that the lowest 64-bit value is within range.
    unsigned long long magnitude = 0;
    // Digits beyond 64 unsigned bits make the conversion report an error, which ends as 0 rather
    // than as a clamped number.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (error != std::errc() || end != text.data() + text.size()) {
        return 0;
    }
    constexpr auto highest = static_cast<unsigned long long>(INT64_MAX);
    // The negative range reaches one further than the positive one. That last magnitude is
    // returned as INT64_MIN directly, because it doesn't fit a long long and so can't be converted
    // and then negated.
    if (negative) {
        if (magnitude > highest + 1) {
            return 0;
        }
        return magnitude == highest + 1 ? INT64_MIN : -static_cast<long long>(magnitude);
    }
    return magnitude > highest ? 0 : static_cast<long long>(magnitude);
}

void runSearchResultSelectionPillProbe(const ProbeRun& run) {
    platform::assertMainThread("SearchResultSelectionPillProbe.run");
    ProbeReport report(run.output);
    std::optional<std::filesystem::path> folder;
    // The folder is optional: without the variable the rows are measured and no picture is kept. A
    // variable that yields no usable folder ends the run with status 2 before any bar is built.
    if (run.launch.has(searchPillDirVariable)) {
        const auto evidence =
            probeEvidenceFolder(run.launch, searchPillDirVariable, "vorlane-search-pill-");
        if (!evidence.folder) {
            report.endWith(
                std::string(pillVerdictName) + "UNMEASURED (" + evidence.missingReason() + ")", 2);
            return;
        }
        folder = evidence.folder;
    }
    const auto bar = makeBackgroundPageProbeBar(ProbeBarStage::program());
    if (!bar) {
        report.criterion("fixture-bar-built", false, "the inert fixture bar could not be built");
        report.endWith(std::string(pillVerdictName) + "FAIL", 1);
        return;
    }
    const auto model = makeProbeSettingsModel(*bar);
    PillTally tally;
    // Without a folder the row is -1 and the picture callback below is empty. With one, an unset
    // row variable selects row 0.
    const long long pictureRow =
        folder ? pillPictureRow(run.launch.variable(searchPillRowVariable)) : -1;
    std::optional<std::vector<std::uint8_t>> png;
    // Both callbacks write to locals of this function, the tally and the picture bytes, which are
    // read right after the call returns.
    inspection::readSearchResultRows(
        model, std::string(pillQuery), pillSidebarHeight,
        [&](const inspection::SearchResultRowReading& row) {
            const auto measurement = measuredPillRow(row);
            report.fact("ROW: " + measurement.controlLabel + " " +
                        pillRowDetail(measurement, tally) + " [route=QWidget-render-raw]");
        },
        pictureRow,
        folder ? std::function<void(std::vector<std::uint8_t>)>(
                     [&png](std::vector<std::uint8_t> bytes) { png = std::move(bytes); })
               : std::function<void(std::vector<std::uint8_t>)>());
    // A picture that is missing or can't be written only leaves out the IMAGE line; no criterion
    // depends on it.
    if (folder && png) {
        if (const auto written = writeProbeEvidence(*folder, "search-selected.png",
                                                    std::span<const std::uint8_t>(*png))) {
            report.fact("IMAGE: " + written->string());
        }
    }
    report.fact(std::string(pillVerdictName) + "rows=" + std::to_string(tally.rows) +
                " narrowerThanContent=" + std::to_string(tally.narrowerThanContent) +
                " unequalPadding=" + std::to_string(tally.unequalPadding) +
                " rightEdgeUnmeasured=" + std::to_string(tally.rightEdgeUnmeasured) +
                " pillMissing=" + std::to_string(tally.pillMissing));
    // With no rows the two zero-count criteria further down would hold trivially, so this one is
    // what fails a search that found nothing.
    report.criterion("search-results-measured", tally.rows > 0,
                     "rows=" + std::to_string(tally.rows));
    // Some rows may lack a pill, and their number is reported, but a selection that drew none at
    // all fails. With 5 rows, 4 missing passes and 5 missing fails.
    report.criterion("selection-drew-a-pill",
                     tally.rows > 0 && tally.pillMissing<tally.rows, tally.rows> 0 &&
                             tally.pillMissing == tally.rows
                         ? "selection drew no pill on any row: pillMissing=" +
                               std::to_string(tally.pillMissing)
                         : "pillMissing=" + std::to_string(tally.pillMissing));
    report.criterion("pill-encloses-its-text", tally.narrowerThanContent == 0,
                     "narrowerThanContent=" + std::to_string(tally.narrowerThanContent));
    report.criterion("pill-paddings-equal", tally.unequalPadding == 0,
                     "unequalPadding=" + std::to_string(tally.unequalPadding));
    // The bar is stopped after the last reading of its model and before the verdict, since ending
    // the report ends the run.
    driving::stopBar(*bar);
    const bool passed = report.passed();
    report.endWith(std::string(pillVerdictName) + (passed ? "OK" : "FAIL"), passed ? 0 : 1);
}

} // namespace vorlane::probes
