// The media summary fitting probe.
#include "Probes/BarMedia/BarMediaSummaryFittingProbe.h"

#include "Engine/Configuration/SettingsControls.h"
#include "Hosting/Materials/BundledMaterialExtension.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Text/NumberText.h"
#include "Probes/BarMedia/BackgroundPageProbeSupport.h"
#include "Probes/Kit/InertProbeBar.h"
#include "Probes/Kit/ViewTreeSearch.h"
#include "Probes/Seam/BarReadings.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <system_error>

namespace vorlane::probes {

namespace {

namespace Readings = SettingsViewTreeReadings;

// Renders the Background settings page off screen, measures the text label that shares a row with
// the media chooser button, and turns the measure into one verdict line and an exit code. Control
// starts in runBarMediaSummaryFittingProbe on the main thread: it outlines the bar's destinations,
// merges the opening values the page will read, then does its searching and measuring inside the
// page callback. That callback hands its results back through captured locals, and the report is
// ended once it has returned. The small functions for lookup, formatting and judging keep no
// state.
constexpr std::string_view verdictName = "MEDIA SUMMARY FITTING PROBE: ";
constexpr int paneWidth = 700;
constexpr int paneHeight = 2000;

// Adapts the widget tree to the generic searches through three callbacks: a view's button title,
// whether it is a text field, and its children. The button search and the label search share one
// walk, so both see the same tree.
ViewTreeWalk<const QWidget*> widgetWalk() {
    return {[](const QWidget* const& view) { return Readings::buttonTitle(view); },
            [](const QWidget* const& view) { return Readings::isTextField(view); },
            [](const QWidget* const& view) { return Readings::subviews(view); }};
}

// Writes the page into the folder the variable names; each failure (no variable, a folder that
// is not there or not absolute, no picture, the write) leaves no image and says nothing.
void writePaneBackgroundImage(const inspection::LentSettingsPage& page, const ProbeLaunch& launch) {
    const auto folder = launch.variable(mediaSummaryImageFolderVariable);
    if (!folder || folder->empty()) {
        return;
    }
    const std::filesystem::path path(*folder);
    std::error_code error;
    // A relative path is refused before the disk is touched, so the image never lands relative to
    // the working directory. The error_code overload turns an unreadable path into false instead
    // of an exception.
    if (!path.is_absolute() || !std::filesystem::is_directory(path, error)) {
        return;
    }
    const auto png = page.picturePNG();
    if (!png) {
        return;
    }
    try {
        platform::writeFileAtomically(path / std::string(mediaSummaryImageName), *png);
    } catch (const std::system_error&) {
    }
}

} // namespace

// The result points into the caller's vector, which must stay alive and unchanged while the
// pointer is used.
const ProbeDestinationOutline*
firstBackgroundDestination(const std::vector<ProbeDestinationOutline>& destinations) {
    for (const auto& destination : destinations) {
        if (destination.title == "Background") {
            return &destination;
        }
    }
    return nullptr;
}

std::map<std::string, std::string>
summaryOpeningValues(const std::vector<SettingsSection>& sections) {
    auto values = rowOpeningValues(sections);
    for (const auto& section : sections) {
        for (const auto& row : section.rows) {
            const auto* custom = row.control<SettingsCustomViewKey>();
            if (!custom || custom->key != BundledMaterialExtension::chooseMediaViewKey ||
                !row.visibility()) {
                continue;
            }
            // Writing over the merged values is what lets the chooser row win: if it opens a key
            // with "a" and a later row opens it with "b", the first pass leaves "b" and this one
            // restores "a".
            if (const auto opening = row.visibility()->openingValues()) {
                for (const auto& [key, value] : *opening) {
                    values[key] = value;
                }
            }
        }
    }
    return values;
}

std::string probeSettingValue(const std::map<std::string, std::string>& openingValues,
                              const std::string& key) {
    // Only a missing key reads as "true"; a key stored with an empty string returns that empty
    // string.
    const auto found = openingValues.find(key);
    return found == openingValues.end() ? std::string("true") : found->second;
}

std::string frameText(const Readings::ToolkitFrame& frame) {
    return "(" + platform::formatDouble(frame.x) + ", " + platform::formatDouble(frame.y) + ", " +
           platform::formatDouble(frame.width) + ", " + platform::formatDouble(frame.height) + ")";
}

std::string mediaSummaryLine(const Readings::TextFieldMeasure& label,
                             const Readings::ToolkitFrame& row) {
    // The one-decimal rounding is for print only; summaryFits receives the unrounded numbers.
    return "MEDIA_SUMMARY: preferredMaxLayoutWidth=" +
           platform::formatFixed(label.preferredMaxLayoutWidth, 1) + " rowFrame=" + frameText(row) +
           " summaryFrame=" + frameText(label.frame) +
           " neededHeightAtRealWidth=" + platform::formatFixed(label.neededHeightAtRealWidth, 1) +
           " stringValue=" + label.text;
}

// With a positive width, a needed height of 33.4 in a frame of 33.2 passes, since the frame rounds
// up to 34; a needed height of 34.5 fails.
bool summaryFits(double preferredMaxLayoutWidth, double neededHeight, double frameHeight) {
    // Negated so that NaN fails too; a plain "<= 0" test would let it through.
    if (!(preferredMaxLayoutWidth > 0)) {
        return false;
    }
    // Written so that a needed height (or frame) that is no number fails.
    return neededHeight <= std::ceil(frameHeight);
}

void runBarMediaSummaryFittingProbe(const ProbeRun& run) {
    platform::assertMainThread("runBarMediaSummaryFittingProbe");
    ProbeReport report(run.output);
    const auto fail = [&report](std::string_view why) {
        report.endWith(std::string(verdictName) + "FAIL (" + std::string(why) + ")", 1);
    };

    const auto bar = makeBackgroundPageProbeBar(ProbeBarStage::program());
    if (!bar) {
        fail("the fixture bar could not be built");
        return;
    }

    const auto outline = outlineSettingsDestinations(*bar);
    const auto* destination = firstBackgroundDestination(outline);
    if (!destination) {
        fail("no Background pane declared");
        return;
    }

    // Every action inert: the summary reads nothing chosen, and a pick answers it at once.
    const auto openingValues = summaryOpeningValues(destination->sections);
    // The page callback returns nothing, so it leaves its outcome here. A set failure outranks the
    // other two, and fits starts false so that no OK can come without a measure.
    std::optional<std::string> failure;
    std::string measured;
    bool fits = false;
    readProbeSettingsPage(
        destination->title, destination->sections,
        [openingValues](const std::string& key) { return probeSettingValue(openingValues, key); },
        paneWidth, paneHeight, true,
        [&](const inspection::LentSettingsPage& page) {
            // Done before the searches, so a page on which the button or label is not found still
            // leaves its image.
            writePaneBackgroundImage(page, run.launch);
            const auto walk = widgetWalk();
            const auto button = findButtonTitled<const QWidget*>(
                inspection::mediaChooserButtonTitle(), &page.paneView(), walk);
            if (!button) {
                failure = "Choose\u2026 button not found";
                return;
            }
            const QWidget* row = Readings::superview(*button);
            // Searching from the button's parent keeps labels elsewhere on the page out of the
            // measure. A button without a parent ends in the same failure as a row without a
            // label.
            const auto label =
                row ? firstTextFieldAmongSubviews<const QWidget*>(row, walk) : std::nullopt;
            const auto measure = label ? Readings::measureTextField(*label) : std::nullopt;
            if (!measure) {
                failure = "summary label not found beside the button";
                return;
            }
            measured = mediaSummaryLine(*measure, Readings::frameOf(row));
            fits = summaryFits(measure->preferredMaxLayoutWidth, measure->neededHeightAtRealWidth,
                               measure->frame.height);
        });
    if (failure) {
        fail(*failure);
        return;
    }
    report.fact(measured);
    report.endWith(std::string(verdictName) + (fits ? "OK" : "FAIL"), fits ? 0 : 1);
}

} // namespace vorlane::probes
