/*
 * Measures how the selection pill sits around the label of each settings sidebar row and ends the
 * process with a status drawn from the totals. Each reading becomes a SidebarPillRow, and writing
 * its line also adds to one shared tally, so a row must be written exactly once. The totals,
 * criteria and verdict are read from that tally and have to wait until the reading call returns.
 * The text and verdict functions need no bar or window, only the values passed in.
 */
#include "Probes/Settings/SidebarSelectionPillProbe.h"

#include "Platform/Scheduling/MainThread.h"
#include "Probes/BarMedia/BackgroundPageProbeSupport.h"
#include "Probes/Kit/InertProbeBar.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/SelectionPillExtent.h"
#include "Probes/Seam/BarLife.h"
#include "Probes/Seam/BarReadings.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <functional>
#include <span>
#include <vector>

namespace vorlane::probes {

namespace {

constexpr std::string_view pillVerdictName = "SIDEBAR PILL PROBE: ";
constexpr std::string_view pillDefaultPictureRow = "Size and spacing";
constexpr int pillSidebarHeight = 900;

// The pill's two ends come from comparing the row's unselected line with its selected one. They
// are passed on as found, and sidebarPillRowLine takes a missing end as no pill.
SidebarPillRow measuredRow(const inspection::SidebarOutlineRowReading& reading) {
    const auto pill = selectionPillExtent(reading.unselectedLine, reading.selectedLine);
    return SidebarPillRow{reading.title, reading.level,     reading.hasChildren, pill.minX,
                          pill.maxX,     reading.labelMinX, reading.labelMaxX};
}

} // namespace

// For example, a pill from 10 to 190 around a label from 20 to 178, with no triangle, leaves 10 on
// the left and 12 on the right: encloses is true, and the difference of 2 is within the tolerance,
// so only the row count goes up.
std::string sidebarPillRowLine(const SidebarPillRow& row, SidebarPillTally& tally) {
    ++tally.rows;
    const auto label = "labelMinX=" + wholePointsText(row.labelMinX) +
                       " labelMaxX=" + wholePointsText(row.labelMaxX);
    std::string detail;
    // A row without a pill counts as missing only and is not judged for enclosing or padding.
    if (!row.pillMinX || !row.pillMaxX) {
        ++tally.pillMissing;
        detail = "pill=NONE " + label;
    } else {
        // Touching edges still count as enclosing.
        const bool encloses = row.labelMinX >= *row.pillMinX && *row.pillMaxX >= row.labelMaxX;
        if (!encloses) {
            ++tally.narrowerThanLabel;
        }
        const double rightPad = *row.pillMaxX - row.labelMaxX;
        detail = "pillMinX=" + wholePointsText(*row.pillMinX) +
                 " pillMaxX=" + wholePointsText(*row.pillMaxX) + " " + label +
                 " encloses=" + truthText(encloses);
        // A row with a triangle is excused from the equal padding test, but a label reaching past
        // its pill has already been counted above.
        if (row.hasDisclosureTriangle) {
            ++tally.leftPadUnmeasured;
            detail += " rightPad=" + wholePointsText(rightPad) + " leftPad=unmeasured";
        } else {
            const double leftPad = row.labelMinX - *row.pillMinX;
            const bool equal = std::abs(leftPad - rightPad) <= selectionPillPaddingTolerance;
            if (!equal) {
                ++tally.unequalPadding;
            }
            detail += " leftPad=" + wholePointsText(leftPad) +
                      " rightPad=" + wholePointsText(rightPad) + " equal=" + truthText(equal);
        }
    }
    return "ROW: " + row.title + " level=" + std::to_string(row.level) + " " + detail +
           " [route=QWidget-render-raw]";
}

std::string sidebarPillTotalsLine(const SidebarPillTally& tally) {
    return std::string(pillVerdictName) + "rows=" + std::to_string(tally.rows) +
           " narrowerThanLabel=" + std::to_string(tally.narrowerThanLabel) +
           " unequalPadding=" + std::to_string(tally.unequalPadding) +
           " leftPadUnmeasured=" + std::to_string(tally.leftPadUnmeasured);
}

// The empty tally must be taken first: with no rows, pillMissing equals rows as 0 equals 0, and
// the result would turn into FAIL. Missing pills fail the check only when no row has one, so 2
// missing of 5 can still be OK while 5 of 5 is FAIL.
SidebarPillVerdict sidebarPillVerdict(const SidebarPillTally& tally) {
    const std::string name(pillVerdictName);
    if (tally.rows == 0) {
        return {name + "UNMEASURED (no sidebar row could be measured)", 2};
    }
    if (tally.pillMissing == tally.rows || tally.narrowerThanLabel > 0 ||
        tally.unequalPadding > 0) {
        return {name + "FAIL", 1};
    }
    return {name + "OK", 0};
}

// For example, "Size and spacing" becomes "sidebar-size-and-spacing-selected.png".
std::string sidebarPillSnapshotName(std::string_view title) {
    std::string name = "sidebar-";
    for (const char c : title) {
        // The character functions are undefined for negative values, hence the unsigned byte. The
        // bound of 0x80 below drops the bytes of non-ASCII letters whatever the locale says.
        const auto byte = static_cast<unsigned char>(c);
        if (c == ' ' || c == '-') {
            name += '-';
        } else if (std::isalnum(byte) != 0 && byte < 0x80) {
            name += static_cast<char>(std::tolower(byte));
        }
    }
    return name + "-selected.png";
}

void runSidebarSelectionPillProbe(const ProbeRun& run) {
    platform::assertMainThread("SidebarSelectionPillProbe.run");
    ProbeReport report(run.output);
    std::optional<std::filesystem::path> folder;
    // Pictures are optional, so without the variable the rows are measured all the same. A
    // variable that is set but yields no folder ends the check as unmeasured before a bar is
    // built.
    if (run.launch.has(sidebarPillDirVariable)) {
        const auto evidence =
            probeEvidenceFolder(run.launch, sidebarPillDirVariable, "vorlane-sidebar-pill-");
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
    const std::string pictureTitle =
        run.launch.variable(sidebarPillRowVariable).value_or(std::string(pillDefaultPictureRow));
    SidebarPillTally tally;
    std::optional<std::vector<std::uint8_t>> png;
    // Both callbacks write to locals of this function by reference. The picture's bytes are only
    // kept here and written to disk after the pass; without a folder an empty function is passed
    // in place of the second callback.
    inspection::readSidebarOutlineRows(
        model, pillSidebarHeight,
        [&](const inspection::SidebarOutlineRowReading& reading) {
            report.fact(sidebarPillRowLine(measuredRow(reading), tally));
        },
        pictureTitle,
        folder ? std::function<void(std::vector<std::uint8_t>)>(
                     [&png](std::vector<std::uint8_t> bytes) { png = std::move(bytes); })
               : std::function<void(std::vector<std::uint8_t>)>());
    if (folder && png) {
        if (const auto written = writeProbeEvidence(*folder, sidebarPillSnapshotName(pictureTitle),
                                                    std::span<const std::uint8_t>(*png))) {
            report.fact("IMAGE: " + written->string());
        }
    }
    report.fact(sidebarPillTotalsLine(tally));
    const auto verdict = sidebarPillVerdict(tally);
    // With no rows the first criterion would fail on 0 < 0 and the other two would pass on
    // nothing, so none is reported. The three repeat the FAIL conditions of sidebarPillVerdict and
    // must stay in step with them.
    if (tally.rows > 0) {
        report.criterion("sidebar-selection-drew-a-pill", tally.pillMissing < tally.rows,
                         "pillMissing=" + std::to_string(tally.pillMissing) +
                             " rows=" + std::to_string(tally.rows));
        report.criterion("sidebar-pill-encloses-label", tally.narrowerThanLabel == 0,
                         "narrowerThanLabel=" + std::to_string(tally.narrowerThanLabel));
        report.criterion("sidebar-pill-paddings-equal", tally.unequalPadding == 0,
                         "unequalPadding=" + std::to_string(tally.unequalPadding));
    }
    // The bar is stopped first because endWith ends the process.
    driving::stopBar(*bar);
    report.endWith(verdict.line, verdict.status);
}

} // namespace vorlane::probes
