/*
 * Draws one settings page twice from the same bar, changing only the media kind between the two
 * drawings, and compares whether the label "Speed" turns up. The two kinds come from the kind
 * table, the page is found by searching the bar's settings destinations for that label, and each
 * drawing hands back the labels it showed. Anything missing on the way ends the run early. The bar
 * is stopped before the legs are scored, since by then only the collected labels are needed.
 */
#include "Probes/Settings/SpeedRowVisibilityProbe.h"

#include "Hosting/Materials/BundledMaterialExtension.h"
#include "Platform/Scheduling/MainThread.h"
#include "Probes/BarMedia/BackgroundPageProbeSupport.h"
#include "Probes/Kit/InertProbeBar.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarLife.h"
#include "Probes/Settings/RenderedPageLabels.h"

#include <algorithm>
#include <map>

namespace vorlane::probes {

namespace {

using speedMaterial = BundledMaterialExtension;

constexpr std::string_view speedTag = "SPEED-ROW-VISIBILITY";
constexpr std::string_view speedLegPage = "leg-a-the-page-declaring-the-speed-row-was-found";
constexpr std::string_view speedLegB =
    "leg-b-the-speed-row-is-drawn-for-a-kind-that-reports-it-can-grade-its-rate";
constexpr std::string_view speedLegC =
    "leg-c-the-speed-row-is-absent-for-a-kind-that-reports-it-cannot";
// The label the page declares its playback speed row with.
const std::string speedLabelText = "Speed";

} // namespace

// Two independent searches, so the order of the two kinds in the table does not matter: for kinds
// whose gradesItsOwnRate reads false, true, true, the second token becomes gradable and the first
// ungradable. An empty table, or one where the kinds all answer alike, leaves a search at the end,
// and the check before the return keeps that end iterator from being dereferenced.
std::optional<SpeedRowKindPair> speedRowKindPair(const std::vector<MediaKind>& kinds) {
    const auto gradable = std::find_if(kinds.begin(), kinds.end(),
                                       [](const MediaKind& kind) { return kind.gradesItsOwnRate; });
    const auto ungradable = std::find_if(
        kinds.begin(), kinds.end(), [](const MediaKind& kind) { return !kind.gradesItsOwnRate; });
    if (gradable == kinds.end() || ungradable == kinds.end()) {
        return std::nullopt;
    }
    return SpeedRowKindPair{gradable->token, ungradable->token};
}

void runSpeedRowVisibilityProbe(const ProbeRun& run) {
    platform::assertMainThread("runSpeedRowVisibilityProbe");
    ProbeReport report(run.output);
    const auto pair = speedRowKindPair(MediaKindToken::all());
    if (!pair) {
        report.finishUnmeasured(speedTag,
                                "no kind reports each answer, so there is no pair to render");
        return;
    }
    // Stays empty unless the launch carries the folder variable, and the label checks run either
    // way. Once the variable is given, an unusable folder ends the run as unmeasured.
    std::optional<std::filesystem::path> folder;
    if (run.launch.has(speedRowVisibilityFolderVariable)) {
        const auto evidence =
            probeEvidenceFolder(run.launch, speedRowVisibilityFolderVariable, "vorlane-speed-row-");
        if (!evidence.folder) {
            report.finishUnmeasured(speedTag, evidence.missingReason());
            return;
        }
        folder = evidence.folder;
    }
    report.precondition("a-kind-reports-each-answer",
                        "gradable=" + pair->gradable + " ungradable=" + pair->ungradable);

    const auto bar = makeBackgroundPageProbeBar(ProbeBarStage::program());
    if (!bar) {
        report.failEarly(speedTag, "no bar controller could be built");
        return;
    }
    const auto page = pageDeclaringRowLabelled(outlineSettingsDestinations(*bar), speedLabelText);
    if (!page) {
        report.criterion(speedLegPage, false, "no shipped page declares " + speedLabelText);
        // A bar exists from here on, so this exit has to stop it before endWith; the exits above
        // had none to stop.
        driving::stopBar(*bar);
        report.endWith("PROBE " + std::string(speedTag) + ": FAIL", 1);
        return;
    }
    report.precondition("the-page-declaring-the-speed-row-was-found", page->title);

    const std::string materialKey(speedMaterial::materialConfigKey);
    const std::string kindKey(speedMaterial::mediaKindConfigKey);
    const std::string media(speedMaterial::mediaFormChoice);
    // Holds the material at the media form for both drawings, so the kind is the one setting that
    // differs and a change in the labels can be put down to it. A picture that could not be
    // written is noted as a fact and leaves the label result usable.
    const auto draw = [&](const std::string& kind, const std::string& name) {
        auto drawn = renderPageLabels(*page, {{materialKey, media}, {kindKey, kind}}, folder,
                                      "speed-row-" + name + ".png");
        if (drawn.imageFailure) {
            report.fact("IMAGE WRITE FAILED: " + name + " | " + *drawn.imageFailure);
        }
        return drawn;
    };
    const auto present = draw(pair->gradable, "present-" + pair->gradable);
    const auto absent = draw(pair->ungradable, "absent-" + pair->ungradable);
    driving::stopBar(*bar);

    if (!present.rendered) {
        report.fact("PROBE " + std::string(speedLegB) +
                    ": unmeasured (the page could not be rendered)");
    } else {
        report.criterion(speedLegB, present.labels.contains(speedLabelText),
                         "kind=" + pair->gradable);
    }
    // A page that was not rendered must not reach the absence test below: a label set without
    // "Speed" satisfies it, so an empty one would count as a pass.
    if (!absent.rendered) {
        report.fact("PROBE " + std::string(speedLegC) +
                    ": unmeasured (the page could not be rendered)");
    } else {
        report.criterion(speedLegC, !absent.labels.contains(speedLabelText),
                         "kind=" + pair->ungradable);
    }
    if (!report.failures().empty()) {
        report.fact("PROBE " + std::string(speedTag) +
                    " FAILURES: " + joinedTexts(report.failures()));
    }
    const bool passed = report.passed();
    report.endWith("PROBE " + std::string(speedTag) + ": " + (passed ? "OK" : "FAIL") +
                       " (the real Background page, drawn twice through the production detail "
                       "renderer: the Speed row present under " +
                       pair->gradable + " and absent under " + pair->ungradable +
                       ", with every other control at its declared default)",
                   passed ? 0 : 1);
}

} // namespace vorlane::probes
