/*
 * Draws the settings page that declares the tint rows with chosen setting values and judges it by
 * the set of labels that comes back. A first bar serves two renders, one under the solid choice
 * and one under another material; a second bar serves a render with a tint stored beside the solid
 * choice. The label checks turn each set into a criterion, and the collected criteria decide the
 * final line and status. Each bar is stopped before the run ends, on the early exits as well.
 */
#include "Probes/Settings/TintRowVisibilityProbe.h"

#include "Engine/Look/CodableColor.h"
#include "Hosting/Materials/BundledMaterialExtension.h"
#include "Platform/Scheduling/MainThread.h"
#include "Probes/BarMedia/BackgroundPageProbeSupport.h"
#include "Probes/Kit/InertProbeBar.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarLife.h"
#include "Probes/Settings/RenderedPageLabels.h"

#include <map>
#include <optional>

namespace vorlane::probes {

namespace {

using tintMaterial = BundledMaterialExtension;

constexpr std::string_view tintTag = "TINT-ROW-VISIBILITY";
constexpr std::string_view tintLegA = "leg-a-the-page-declaring-the-tint-rows-was-found";
constexpr std::string_view tintLegB = "leg-b-both-tint-rows-are-absent-under-solid-color";
constexpr std::string_view tintLegC = "leg-c-both-tint-rows-are-drawn-under-another-technique";
constexpr std::string_view tintLegD = "leg-d-the-page-opens-with-a-stored-tint-beside-a-solid-pick";

// Held as std::string because the label sets are keyed by std::string, and their lookup does not
// accept a string_view.
const std::string tintLabelText(tintMaterial::tintColorConfigLabel);
const std::string tintStrengthLabel(tintMaterial::tintStrengthConfigLabel);
// The solid color's own row, which the page draws under a solid pick.
const std::string tintColorLabel = "Color";

// The explanation in parentheses is the same for both outcomes; only the word after the tag
// changes.
std::string tintVerdictLine(bool passed) {
    return "PROBE " + std::string(tintTag) + ": " + (passed ? "OK" : "FAIL") +
           " (the real Background page, drawn through the production detail renderer: Tint and "
           "Tint Strength absent under " +
           std::string(tintMaterial::solidFormChoice) + ", present under " +
           std::string(BundledMaterialKey::solidSystem) +
           ", with every other control at its declared default)";
}

// Prints nothing when no failure was recorded, so a passing run has no FAILURES line.
void tintPrintFailures(ProbeReport& report) {
    if (!report.failures().empty()) {
        report.fact("PROBE " + std::string(tintTag) +
                    " FAILURES: " + joinedTexts(report.failures()));
    }
}

// The page drawn with the values; an image failure is told and the labels kept.
RenderedPageLabels tintRender(ProbeReport& report, const ProbeDestinationOutline& page,
                              std::map<std::string, std::string> values,
                              const std::optional<std::filesystem::path>& folder,
                              const std::string& renderName) {
    // The render name becomes part of the picture's file name: "stored-tint-x" gives
    // "tint-row-stored-tint-x.png".
    auto rendered = renderPageLabels(page, values, folder, "tint-row-" + renderName + ".png");
    if (rendered.imageFailure) {
        report.fact("IMAGE WRITE FAILED: " + renderName + " | " + *rendered.imageFailure);
    }
    return rendered;
}

} // namespace

// Not the opposite of labelsHoldBothTintRows: a set with "Tint" but without "Tint Strength" makes
// both functions false, so a half-drawn pair fails whichever leg looks at it.
bool labelsLackBothTintRows(const std::set<std::string>& labels) {
    return !labels.contains(tintLabelText) && !labels.contains(tintStrengthLabel);
}

bool labelsHoldBothTintRows(const std::set<std::string>& labels) {
    return labels.contains(tintLabelText) && labels.contains(tintStrengthLabel);
}

void runTintRowVisibilityProbe(const ProbeRun& run) {
    platform::assertMainThread("runTintRowVisibilityProbe");
    ProbeReport report(run.output);
    std::optional<std::filesystem::path> folder;
    // Without the variable the folder stays empty and the run goes on. With it set, a folder that
    // cannot be had ends the run as unmeasured before any bar is built.
    if (run.launch.has(tintRowVisibilityFolderVariable)) {
        const auto evidence =
            probeEvidenceFolder(run.launch, tintRowVisibilityFolderVariable, "vorlane-tint-row-");
        if (!evidence.folder) {
            report.finishUnmeasured(tintTag, evidence.missingReason());
            return;
        }
        folder = evidence.folder;
    }

    const auto first = makeBackgroundPageProbeBar(ProbeBarStage::program());
    if (!first) {
        report.failEarly(tintTag, "no bar controller could be built");
        return;
    }
    // The page is found by the label of a row it declares, not by its title, so renaming the page
    // does not break the search.
    const auto page = pageDeclaringRowLabelled(outlineSettingsDestinations(*first), tintLabelText);
    if (!page) {
        report.criterion(tintLegA, false, "no shipped page declares " + tintLabelText);
        driving::stopBar(*first);
        report.endWith("PROBE " + std::string(tintTag) + ": FAIL", 1);
        return;
    }
    report.precondition("the-page-declaring-the-tint-rows-was-found", page->title);

    const std::string materialKey(tintMaterial::materialConfigKey);
    const std::string solid(tintMaterial::solidFormChoice);
    const std::string other(BundledMaterialKey::solidSystem);
    // Both renders use the same page and differ only in the material value, so a difference in the
    // tint rows comes from that choice.
    const auto underSolid =
        tintRender(report, *page, {{materialKey, solid}}, folder, "absent-" + solid);
    const auto underOther =
        tintRender(report, *page, {{materialKey, other}}, folder, "present-" + other);
    driving::stopBar(*first);

    // An undrawn page is reported as unmeasured and not judged, because a label set with nothing
    // in it would satisfy labelsLackBothTintRows.
    if (!underSolid.rendered) {
        report.fact("PROBE " + std::string(tintLegB) +
                    ": unmeasured (the page could not be rendered)");
    } else {
        report.criterion(tintLegB, labelsLackBothTintRows(underSolid.labels), "kind=" + solid);
    }
    if (!underOther.rendered) {
        report.fact("PROBE " + std::string(tintLegC) +
                    ": unmeasured (the page could not be rendered)");
    } else {
        report.criterion(tintLegC, labelsHoldBothTintRows(underOther.labels), "kind=" + other);
    }

    // The last leg starts from a newly built bar and looks the page up again, as the earlier page
    // came from the bar already stopped.
    const auto second = makeBackgroundPageProbeBar(ProbeBarStage::program());
    const auto again =
        second ? pageDeclaringRowLabelled(outlineSettingsDestinations(*second), tintLabelText)
               : std::nullopt;
    // Reached both when no second bar was built and when it has no such page, hence the test of
    // second before stopping it.
    if (!again) {
        report.criterion(tintLegD, false, "page not found");
        if (second) {
            driving::stopBar(*second);
        }
        tintPrintFailures(report);
        report.endWith("PROBE " + std::string(tintTag) + ": FAIL", 1);
        return;
    }
    // The stored values are text, so the color goes in as its settings token and the strength as
    // "60". This render is given no folder, even when the run has one.
    const CodableColor tint{0.9, 0.1, 0.5, 1.0};
    const auto stored =
        tintRender(report, *again,
                   {{materialKey, solid},
                    {std::string(tintMaterial::tintColorConfigKey), tint.settingsToken()},
                    {std::string(tintMaterial::tintStrengthConfigKey), "60"}},
                   std::nullopt, "stored-tint-" + solid);
    driving::stopBar(*second);
    // The Color row must be present as well, since missing tint rows alone would also be true of a
    // page that drew no rows.
    report.criterion(tintLegD,
                     stored.rendered && stored.labels.contains(tintColorLabel) &&
                         labelsLackBothTintRows(stored.labels),
                     "the Color row still draws, the Tint rows still stay hidden, nothing crashed");

    tintPrintFailures(report);
    const bool passed = report.passed();
    report.endWith(tintVerdictLine(passed), passed ? 0 : 1);
}

} // namespace vorlane::probes
