// The caption reserve check: its classification, its lines and its run.
#include "Probes/SettingsWindow/SettingsCaptionReserveProbe.h"

#include "Engine/Configuration/SettingsPage.h"
#include "Hosting/Settings/SettingsFormLayout.h"
#include "Platform/Scheduling/MainThread.h"
#include "Probes/BarMedia/BackgroundPageProbeSupport.h"
#include "Probes/Kit/InertProbeBar.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarLife.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Support/CaptionLabelReadings.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace vorlane::probes::CaptionReserveChecks {

namespace {

constexpr std::size_t shownCharacters = 64;

// Drops the fraction toward zero, so 47.9 prints as 47. The findings are decided on the full
// values, not on the printed ones.
std::string truncated(double value) {
    return std::to_string(static_cast<long long>(std::trunc(value)));
}

// Works on its own copy and sorts stably, so captions of one pane keep the order in which they
// were read.
std::vector<CaptionReading> byPane(std::vector<CaptionReading> readings) {
    std::stable_sort(
        readings.begin(), readings.end(),
        [](const CaptionReading& a, const CaptionReading& b) { return a.pane < b.pane; });
    return readings;
}

} // namespace

// With 48 reserved, ink ending at 30 and a line height of 16, the spare 18 is 1.125 lines, which
// gives 1. Ink that runs past the reserved height gives a negative number, since the result is
// rounded down and not clamped.
std::int64_t blankLines(const CaptionReading& reading) {
    if (!reading.ink || reading.lineHeight <= 0) {
        return 0;
    }
    return static_cast<std::int64_t>(
        std::floor((reading.reserved - reading.ink->second) / reading.lineHeight));
}

bool overReserved(const CaptionReading& reading) {
    return reading.ink && reading.lineHeight > 0 && blankLines(reading) > 0;
}

// The half point absorbs rounding: three lines of 16 need 48, so 47.6 reserved passes and 47.4 is
// clipped. Ink plays no part, so a caption that drew none can still be clipped.
bool clipped(const CaptionReading& reading) {
    return reading.lineHeight > 0 &&
           reading.reserved + 0.5 <
               reading.lineHeight * static_cast<double>(reading.linesAtSettledWidth);
}

// The over-reserved and unmeasured lists exclude each other, but clipping is tested on its own.
// One reading can therefore appear in two lists, and the three counts need not add up to the
// number of captions.
Report report(const std::vector<CaptionReading>& readings, std::size_t panes) {
    std::vector<CaptionReading> over;
    std::vector<CaptionReading> cut;
    std::vector<CaptionReading> unmeasured;
    for (const auto& reading : readings) {
        if (!reading.ink) {
            unmeasured.push_back(reading);
        } else if (overReserved(reading)) {
            over.push_back(reading);
        }
        if (clipped(reading)) {
            cut.push_back(reading);
        }
    }
    Report made;
    // Collects the distinct pane titles with an over-reserved or clipped caption. Panes that only
    // have unmeasured captions are left out of panesCarrying, and a pane with several findings
    // counts once.
    std::set<std::string> carrying;
    for (const auto& reading : byPane(over)) {
        carrying.insert(reading.pane);
        made.findings.push_back("OVER_RESERVED: " + reading.pane +
                                " | blankLines=" + std::to_string(blankLines(reading)) +
                                " reserved=" + truncated(reading.reserved) +
                                " lineHeight=" + truncated(reading.lineHeight) + " | " +
                                firstCharacters(reading.text, shownCharacters));
    }
    for (const auto& reading : byPane(cut)) {
        carrying.insert(reading.pane);
        made.findings.push_back("CLIPPED: " + reading.pane + " | linesAtSettledWidth=" +
                                std::to_string(reading.linesAtSettledWidth) +
                                " reserved=" + truncated(reading.reserved) +
                                " lineHeight=" + truncated(reading.lineHeight) + " | " +
                                firstCharacters(reading.text, shownCharacters));
    }
    for (const auto& reading : byPane(unmeasured)) {
        made.findings.push_back("UNMEASURED: " + reading.pane +
                                " | no ink in the reserved rect | " +
                                firstCharacters(reading.text, shownCharacters));
    }
    made.overReservedCount = over.size();
    made.clippedCount = cut.size();
    made.unmeasuredCount = unmeasured.size();
    made.summary = "CAPTION_RESERVE: panes=" + std::to_string(panes) +
                   " captions=" + std::to_string(readings.size()) +
                   " overReserved=" + std::to_string(over.size()) +
                   " clipped=" + std::to_string(cut.size()) +
                   " panesCarrying=" + std::to_string(carrying.size()) +
                   " unmeasured=" + std::to_string(unmeasured.size());
    return made;
}

} // namespace vorlane::probes::CaptionReserveChecks

namespace vorlane::probes {

namespace {

constexpr std::string_view captionVerdictName = "CAPTION RESERVE PROBE: ";

// Counts the captions the form layout yields for the destination's sections, without drawing
// anything. The run holds this number against the labels found in the drawn panes.
std::size_t captionItemsOf(const ProbeDestinationOutline& destination) {
    std::size_t count = 0;
    for (const auto& item : SettingsFormLayout::items(SettingsPage{
             "probe." + destination.title, destination.title, destination.sections, {}})) {
        if (item.as<SettingsFormItem::Caption>()) {
            ++count;
        }
    }
    return count;
}

} // namespace

void runSettingsCaptionReserveProbe(const ProbeRun& run) {
    using namespace CaptionReserveChecks;
    platform::assertMainThread("SettingsCaptionReserveProbe.run");
    ProbeReport out(run.output);
    const auto bar = makeBackgroundPageProbeBar(ProbeBarStage::program());
    if (!bar) {
        out.criterion("fixture-bar-built", false, "the inert fixture bar could not be built");
        out.endWith(std::string(captionVerdictName) + "FAIL", 1);
        return;
    }
    const auto destinations = outlineSettingsDestinations(*bar);
    std::vector<CaptionReading> readings;
    std::size_t captionItems = 0;
    // Every destination is both laid out for its caption count and drawn for its labels, so the
    // two totals cover the same panes.
    for (const auto& destination : destinations) {
        captionItems += captionItemsOf(destination);
        renderSettingsPaneForProbe(
            destination.title, destination.sections, std::nullopt,
            [&](const inspection::LentSettingsPage& page) {
                // The page is only lent for the length of the callback, so the readings take over
                // the text and copy the numbers instead of keeping references to labels.
                for (auto& label : captionLabelReadings(page)) {
                    readings.push_back(CaptionReading{destination.title, std::move(label.text),
                                                      label.reserved, label.lineHeight, label.ink,
                                                      label.linesAtSettledWidth});
                }
            });
    }
    // The readings own their data by now, so the bar can be stopped before they are judged, and
    // every way out below leaves it stopped.
    driving::stopBar(*bar);
    // Captions in the layout but no label in the drawn panes means the lookup found nothing to
    // weigh. Without this check the empty list would give zero findings and pass. When the layout
    // has no captions either, the run goes on and does pass.
    if (captionItems > 0 && readings.empty()) {
        out.criterion("caption-labels-found", false,
                      "captionItems=" + std::to_string(captionItems) + " captionLabels=0");
        out.fact("CAPTION_RESERVE: captionItems=" + std::to_string(captionItems) +
                 " captionLabels=0");
        out.endWith(std::string(captionVerdictName) + "FAIL", 1);
        return;
    }
    const auto made = report(readings, destinations.size());
    for (const auto& line : made.findings) {
        out.fact(line);
    }
    out.fact(made.summary);
    // When not one caption drew ink, blank lines can't be judged, so the run ends with status 2
    // and records neither criterion. The findings and the summary have been printed by then. A
    // single inked caption is enough to go on to the criteria.
    if (!readings.empty() && made.unmeasuredCount == readings.size()) {
        out.endWith(std::string(captionVerdictName) + "UNMEASURED (no caption drew ink)", 2);
        return;
    }
    out.criterion("no-caption-over-reserved", made.overReservedCount == 0,
                  "overReserved=" + std::to_string(made.overReservedCount));
    out.criterion("no-caption-clipped", made.clippedCount == 0,
                  "clipped=" + std::to_string(made.clippedCount));
    // Unmeasured captions don't fail a run that has at least one inked caption; they show only in
    // their own lines and in the summary.
    const bool passed = made.overReservedCount == 0 && made.clippedCount == 0;
    out.endWith(std::string(captionVerdictName) + (passed ? "OK" : "FAIL"), passed ? 0 : 1);
}

} // namespace vorlane::probes
