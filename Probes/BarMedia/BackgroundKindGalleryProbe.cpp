// The Background kind gallery probe.
#include "Probes/BarMedia/BackgroundKindGalleryProbe.h"

#include "Engine/Configuration/SettingsRow.h"
#include "Hosting/Materials/BundledMaterialExtension.h"
#include "Platform/Scheduling/MainThread.h"
#include "Probes/BarMedia/BackgroundPageProbeSupport.h"
#include "Probes/Kit/InertProbeBar.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarLife.h"
#include "Probes/Support/SettingsWindowProbeReadings.h"

#include <algorithm>
#include <map>

namespace vorlane::probes {

namespace {

constexpr std::string_view kindGalleryTag = "BACKGROUND-KIND-GALLERY";

std::string rowLabel(const SettingsRow& row) {
    if (const auto* custom = row.control<SettingsCustomViewKey>()) {
        return custom->label;
    }
    if (const auto* list = row.control<SettingsList>()) {
        return list->label;
    }
    return row.visit([](const auto& control) { return control.label; });
}

} // namespace

bool pageDeclaresRowLabelled(const std::vector<SettingsSection>& sections, std::string_view label) {
    for (const auto& section : sections) {
        for (const auto& row : section.rows) {
            if (rowLabel(row) == label) {
                return true;
            }
        }
    }
    return false;
}

KindRowExpectation expectedRowsForKind(const std::string& kind) {
    const bool surface = BundledMaterialExtension::drawsASurface(kind);
    return {surface, surface && BundledMaterialExtension::tintReachesNewColor(kind)};
}

std::vector<KindRowCriterion> kindRowCriteria(const std::string& label, const std::string& value,
                                              const std::set<std::string>& texts) {
    const auto expected = expectedRowsForKind(value);
    const auto shows = [&texts](std::string_view text) {
        return texts.contains(std::string(text));
    };
    const auto detail = [&label](bool expectation) {
        return "kind=" + label + " expected=" + truthText(expectation);
    };
    return {
        {"opacity-matches-drawsASurface-for-" + value,
         shows(BundledMaterialExtension::opacityConfigLabel) == expected.surface,
         detail(expected.surface)},
        {"tint-matches-the-two-capabilities-for-" + value,
         shows(BundledMaterialExtension::tintColorConfigLabel) == expected.tint,
         detail(expected.tint)},
        {"tint-strength-matches-the-two-capabilities-for-" + value,
         shows(BundledMaterialExtension::tintStrengthConfigLabel) == expected.tint,
         detail(expected.tint)},
    };
}

std::string kindGalleryImageName(const std::string& value) {
    return "background-kind-" + (value.empty() ? std::string("adaptive") : value) + ".png";
}

void runBackgroundKindGallery(const ProbeOutput& output, const ProbeLaunch& launch,
                              const ProbeBarStage& stage) {
    platform::assertMainThread("BackgroundKindGalleryProbe.run");
    ProbeReport report(output);
    const std::string finalLine = "PROBE " + std::string(kindGalleryTag) + ": ";
    const auto bar = makeBackgroundPageProbeBar(stage);
    if (!bar) {
        report.criterion("leg-a-the-page-declaring-the-opacity-row-was-found", false,
                         "the fixture bar could not be built");
        report.endWith(finalLine + "FAIL", 1);
        return;
    }
    const std::string opacity(BundledMaterialExtension::opacityConfigLabel);
    const auto destinations = outlineSettingsDestinations(*bar);
    const auto destination =
        std::find_if(destinations.begin(), destinations.end(), [&opacity](const auto& one) {
            return pageDeclaresRowLabelled(one.sections, opacity);
        });
    if (destination == destinations.end()) {
        report.criterion("leg-a-the-page-declaring-the-opacity-row-was-found", false,
                         "no shipped page declares " + opacity);
        driving::stopBar(*bar);
        report.endWith(finalLine + "FAIL", 1);
        return;
    }
    report.precondition("leg-a-the-page-declaring-the-opacity-row-was-found", destination->title);

    const auto* picker = backgroundPicker(destination->sections);
    if (!picker) {
        report.criterion("leg-b-the-background-picker-row-was-found", false,
                         "no shipped page declares the picker");
        driving::stopBar(*bar);
        report.endWith(finalLine + "FAIL", 1);
        return;
    }
    // The options are copied: the picker lives in the outline, which outlives every render.
    const auto options = picker->options;
    report.precondition("leg-b-the-background-picker-row-was-found",
                        std::to_string(options.size()) + " options");

    const auto folder = evidenceImageFolder(launch, backgroundKindGalleryDirVariable);
    for (const auto& option : options) {
        renderSettingsPaneForProbe(
            destination->title, destination->sections,
            std::map<std::string, std::string>{
                {std::string(BundledMaterialExtension::materialConfigKey), option.value}},
            [&](const inspection::LentSettingsPage& page) {
                const auto texts =
                    SettingsWindowProbeReadings::visibleLabelTexts(page.contentView());
                for (const auto& criterion : kindRowCriteria(option.label, option.value, texts)) {
                    report.criterion(criterion.name, criterion.passed, criterion.detail);
                }
                if (folder.requested()) {
                    const auto written = writeEvidenceImage(
                        folder, kindGalleryImageName(option.value), page.picturePNG());
                    report.criterion("image-written-for-" + option.value, written.written,
                                     written.detail);
                }
            });
    }
    driving::stopBar(*bar);
    if (!report.failures().empty()) {
        std::string names;
        for (const auto& name : report.failures()) {
            names += (names.empty() ? "" : ", ") + name;
        }
        report.fact("PROBE " + std::string(kindGalleryTag) + " FAILURES: " + names);
    }
    const bool passed = report.failures().empty();
    report.endWith(finalLine + (passed ? "OK" : "FAIL") +
                       " (the real Background page, drawn once per option the picker itself "
                       "declares, checked against drawsASurface and tintReachesNewColor for "
                       "each)",
                   passed ? 0 : 1);
}

void runBackgroundKindGalleryProbe(const ProbeRun& run) {
    runBackgroundKindGallery(run.output, run.launch, ProbeBarStage::program());
}

} // namespace vorlane::probes
