// The Background picker order probe.
#include "Probes/BarMedia/BackgroundPickerOrderProbe.h"

#include "Engine/Configuration/SettingsRow.h"
#include "Hosting/Materials/BundledMaterialExtension.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Appearance.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/PngEncoding.h"
#include "Platform/UI/View.h"
#include "Probes/BarMedia/BackgroundPageProbeSupport.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarLife.h"

namespace vorlane::probes {

namespace {

constexpr std::string_view pickerOrderTag = "BACKGROUND-PICKER-ORDER";
constexpr double imageWidth = 360;
constexpr double lineStep = 28;

std::string pickerOrderJoined(const std::vector<std::string>& values, std::string_view separator) {
    std::string text;
    for (std::size_t index = 0; index < values.size(); ++index) {
        text += (index > 0 ? std::string(separator) : std::string()) + values[index];
    }
    return text;
}

} // namespace

std::vector<SettingsRow> flattenedRows(const ProbeDestinationOutline& destination) {
    std::vector<SettingsRow> rows;
    for (const auto& section : destination.sections) {
        rows.insert(rows.end(), section.rows.begin(), section.rows.end());
    }
    return rows;
}

PickerOrderReading readPickerOrder(const std::vector<PickerOption>& options) {
    std::vector<std::string> values;
    for (const auto& option : options) {
        values.push_back(option.value);
    }
    return {!options.empty() && options.back().value == BundledMaterialKey::noSurface,
            "order=" + pickerOrderJoined(values, ",")};
}

std::optional<std::vector<std::uint8_t>>
pickerOrderImagePNG(const std::vector<PickerOption>& options) {
    platform::assertMainThread("pickerOrderImagePNG");
    const double height = static_cast<double>(options.size()) * lineStep + 16;
    auto canvas = std::make_shared<platform::View>(platform::Rect{{0, 0}, {imageWidth, height}});
    const auto& appearance = platform::SystemAppearance::shared();
    canvas->layer()->setBackgroundColor(appearance.color(platform::SystemColor::windowBackground));
    for (std::size_t index = 0; index < options.size(); ++index) {
        const double position = static_cast<double>(index + 1);
        auto label = std::make_shared<platform::Label>(
            platform::Rect{{12, height - position * lineStep}, {336, 24}});
        label->setTextColor(appearance.color(platform::SystemColor::label));
        label->setText(std::to_string(index + 1) + ". " + options[index].label);
        canvas->addSubview(label);
    }
    return platform::pngBytes(canvas->snapshot(canvas->bounds(), 1.0));
}

void runBackgroundPickerOrder(const ProbeOutput& output, const ProbeLaunch& launch,
                              const ProbeBarStage& stage) {
    platform::assertMainThread("BackgroundPickerOrderProbe.run");
    ProbeReport report(output);
    const std::string finalLine = "PROBE " + std::string(pickerOrderTag) + ": ";
    const auto bar = makeBackgroundPageProbeBar(stage);
    const std::string label(BundledMaterialExtension::materialConfigLabel);
    std::optional<std::vector<PickerOption>> options;
    if (bar) {
        for (const auto& destination : outlineSettingsDestinations(*bar)) {
            for (const auto& row : flattenedRows(destination)) {
                const auto* picker = row.control<SettingsPicker>();
                if (picker && picker->label == label) {
                    options = picker->options;
                    break;
                }
            }
            if (options) {
                break;
            }
        }
    }
    if (!options) {
        report.criterion("leg-a-the-background-picker-row-was-found", false,
                         bar ? "no shipped page declares " + label
                             : std::string("the fixture bar could not be built"));
        if (bar) {
            driving::stopBar(*bar);
        }
        report.endWith(finalLine + "FAIL", 1);
        return;
    }
    report.precondition("leg-a-the-background-picker-row-was-found",
                        std::to_string(options->size()) + " options");

    const auto order = readPickerOrder(*options);
    report.criterion("leg-b-none-is-the-last-option", order.noneIsLast, order.detail);

    const auto folder = evidenceImageFolder(launch, backgroundPickerOrderDirVariable);
    if (folder.requested()) {
        const auto png = pickerOrderImagePNG(*options);
        const auto written = writeEvidenceImage(folder, "background-picker-order.png", png);
        if (!written.written && png) {
            report.fact("IMAGE WRITE FAILED: " + written.detail);
        }
        const auto value = launch.variable(backgroundPickerOrderDirVariable);
        report.criterion("leg-c-the-option-list-image-was-written", written.written,
                         value.value_or(std::string()));
    }
    driving::stopBar(*bar);
    if (!report.failures().empty()) {
        report.fact("PROBE " + std::string(pickerOrderTag) +
                    " FAILURES: " + pickerOrderJoined(report.failures(), ", "));
    }
    std::vector<std::string> labels;
    for (const auto& option : *options) {
        labels.push_back(option.label);
    }
    const bool passed = report.failures().empty();
    report.endWith(finalLine + (passed ? "OK" : "FAIL") +
                       " (the real Background picker, read off the production settings page: " +
                       pickerOrderJoined(labels, " -> ") + ")",
                   passed ? 0 : 1);
}

void runBackgroundPickerOrderProbe(const ProbeRun& run) {
    runBackgroundPickerOrder(run.output, run.launch, ProbeBarStage::program());
}

} // namespace vorlane::probes
