// The panel no-material reserve floor probe: the two captures, their trimmed sizes and the
// verdict.
#include "Probes/Panel/PanelNoMaterialReserveFloorProbe.h"

#include "Engine/Geometry/ScreenMetrics.h"
#include "Engine/Layout/DockEdge.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/UI/PngEncoding.h"
#include "Probes/BarMedia/OnscreenPanelCapture.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeBarReadings.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Panel/PanelProbeText.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"

#include <chrono>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

namespace vorlane::probes {

namespace PanelNoMaterialReserveFloorProbe {

// Finds the smallest box holding every pixel that is not fully transparent and returns its size,
// not its position. Two captures whose content merely shifted therefore compare equal. An unusable
// or wholly transparent image gives a default size.
TrimmedSize trimmedSize(const platform::CapturedImage& image) {
    // The buffer must hold four bytes per pixel for the whole image, or the loops would read past
    // its end. The product is formed in size_t so that large dimensions do not overflow an int.
    if (image.width < 1 || image.height < 1 ||
        image.rgba.size() < std::size_t(image.width) * std::size_t(image.height) * 4) {
        return {};
    }
    // The bounds start inverted, so the first visible pixel sets all four, and a maximum still at
    // -1 afterwards means none was found.
    int minX = image.width;
    int minY = image.height;
    int maxX = -1;
    int maxY = -1;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const auto at = (std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4;
            // The fourth byte is alpha. Any value above 0 counts, so even a barely visible tint
            // widens the box.
            if (image.rgba[at + 3] == 0) {
                continue;
            }
            minX = std::min(minX, x);
            minY = std::min(minY, y);
            maxX = std::max(maxX, x);
            maxY = std::max(maxY, y);
        }
    }
    if (maxX < 0) {
        return {};
    }
    // Both ends are inclusive: visible columns 3 to 12 make a width of 10.
    return {maxX - minX + 1, maxY - minY + 1};
}

} // namespace PanelNoMaterialReserveFloorProbe

namespace {

using namespace std::chrono_literals;
using PanelNoMaterialReserveFloorProbe::TrimmedSize;

constexpr double floorThickness = 60;
// In points, on top of the bar's 60, so a panel that takes the whole reserve stands 104 high.
constexpr double floorClaimedReserve = 44;
// The window server composes the panel after its drawing reaches it.
constexpr platform::Duration floorSettle = 350ms;

// The separator goes in only once there is text before it, so an empty list gives an empty string
// and a single fact stands alone.
std::string joined(const std::vector<std::string>& facts, const std::string& separator) {
    std::string text;
    for (const auto& fact : facts) {
        text += (text.empty() ? "" : separator) + fact;
    }
    return text;
}

std::string sizeText(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

// Every way of having no picture ends in nullopt: no capture service, an unusable window number, a
// failed capture or an image without pixels. The caller has one case to handle.
platform::Task<std::optional<platform::CapturedImage>> captureOf(const ProbeRun& probe,
                                                                 std::uint64_t number) {
    const auto capture = probe.desktop.capture;
    // The capture call takes a 32-bit number. A larger one would be cut down by the cast and could
    // name a different window, so it is refused first.
    if (!capture || number == 0 || number > std::numeric_limits<std::uint32_t>::max()) {
        co_return std::nullopt;
    }
    auto image = co_await capture->captureImage(static_cast<std::uint32_t>(number),
                                                platform::CaptureVariant{false, true});
    if (!image || image->width < 1 || image->height < 1) {
        co_return std::nullopt;
    }
    co_return image;
}

// A failure to encode or write only loses the evidence line; the measures use the captured image
// itself.
void writeCapture(const std::filesystem::path& folder, const std::string& name,
                  const platform::CapturedImage& image, ProbeReport& report) {
    const auto png = platform::pngBytes(captureBitmap(image));
    if (!png) {
        return;
    }
    if (const auto written = writeProbeEvidence(folder, name + ".png", *png)) {
        report.fact("EVIDENCE " + written->string());
    }
}

// Captures the same panel twice, first without a reserve and then with one, and compares the
// visible sizes. The first capture is the reference for the second, so the order cannot be
// swapped.
platform::Task<void> driveReserveFloor(ProbeRun probe) {
    platform::assertMainThread("PanelNoMaterialReserveFloorProbe.run");
    ProbeReport report(probe.output);
    const std::string tag(panelNoMaterialReserveFloorTag);
    const auto folder = probeEvidenceFolder(probe.launch, panelNoMaterialReserveFloorDirVariable,
                                            "vorlane-probe-panel-no-material-reserve-floor-");
    if (!folder.folder) {
        report.finishUnmeasured(tag, folder.missingReason());
        co_return;
    }
    std::cerr << "panel no-material reserve floor probe: driving a claimed reserve with no "
                 "material\n";
    const auto screen = probeStageScreen(ProbeBarStage::program());
    // Being a local of the coroutine, the held panel lives across the pauses and both captures,
    // and is let go when the coroutine ends.
    driving::HeldGrownPanel held({Orientation::horizontal, CrossSide::end}, screen, floorThickness,
                                 0);
    // Read once and used for both captures, so they show the same window before and after the
    // reserve is claimed.
    const auto number = inspection::panelFrames(held.panel()).windowNumber;
    std::vector<std::string> facts{"display_asleep=" + truthText(allDisplaysAsleep())};
    co_await probePause(*probe.executor, floorSettle);

    // A: the bar's own frame, no reserve held.
    const auto unclaimed = inspection::panelFrames(held.panel());
    const auto imageA = co_await captureOf(probe, number);
    // Without a reference image there is nothing to compare, so the run ends here as a failure
    // with exit code 1 and the facts gathered so far.
    if (!imageA) {
        report.endWith("FAIL " + tag +
                           " the unclaimed capture returned no image, facts=" + joined(facts, " "),
                       1);
        co_return;
    }
    report.precondition("the-unclaimed-panel-is-captured", sizeText(imageA->width, imageA->height));
    writeCapture(*folder.folder, "panel-no-material-reserve-floor-a-unclaimed", *imageA, report);
    const TrimmedSize trimmedA = PanelNoMaterialReserveFloorProbe::trimmedSize(*imageA);
    // The frames are compared exactly, because with no reserve the panel should be the bar's own
    // rectangle and nothing more.
    const bool unclaimedMatches =
        unclaimed.growthReserve <= 0 && unclaimed.panelFrame == unclaimed.currentFrame;
    facts.push_back("A claimed=" + truthText(unclaimed.growthReserve > 0) +
                    " panelFrame=" + panelRectText(unclaimed.panelFrame) +
                    " currentFrame=" + panelRectText(unclaimed.currentFrame) +
                    " captured=" + sizeText(imageA->width, imageA->height) +
                    " trimmed=" + sizeText(trimmedA.width, trimmedA.height));
    // Reuses the fact just appended as its detail, so the push has to come first.
    report.criterion("the-unclaimed-panel-is-the-bar-alone", unclaimedMatches, facts.back());

    // B: the reserve claimed; the floor stays on the bar's rectangle.
    held.setGrowthReserve(floorClaimedReserve);
    // The capture reads the composed window, so the larger panel needs its own settling time; an
    // early image could still show the old state and match the first by accident.
    co_await probePause(*probe.executor, floorSettle);
    const auto claimed = inspection::panelFrames(held.panel());
    const auto imageB = co_await captureOf(probe, number);
    if (!imageB) {
        report.endWith("FAIL " + tag +
                           " the claimed capture returned no image, facts=" + joined(facts, " "),
                       1);
        co_return;
    }
    writeCapture(*folder.folder, "panel-no-material-reserve-floor-b-claimed", *imageB, report);
    const TrimmedSize trimmedB = PanelNoMaterialReserveFloorProbe::trimmedSize(*imageB);
    // The taller frame proves that the reserve was really taken, and the width test keeps two
    // blank captures from passing as equal. Then the visible sizes must agree: at one pixel per
    // point, a bar 60 high must still trim to 60 in a panel of 104, while a painted reserve would
    // trim to more.
    const bool claimedFloor = claimed.panelFrame.size.height > unclaimed.panelFrame.size.height &&
                              trimmedA.width > 0 && trimmedB == trimmedA;
    facts.push_back("B claimed=" + truthText(claimed.growthReserve > 0) +
                    " panelFrame=" + panelRectText(claimed.panelFrame) +
                    " captured=" + sizeText(imageB->width, imageB->height) +
                    " trimmed=" + sizeText(trimmedB.width, trimmedB.height));
    report.criterion("the-claimed-reserve-paints-no-floor", claimedFloor, facts.back());

    const bool passed = unclaimedMatches && claimedFloor;
    // The closing line carries all the facts, so a failed run can be read from that line alone;
    // the exit code is 0 only when both criteria hold.
    report.endWith((passed ? "OK " : "FAIL ") + tag + " " + joined(facts, " | "), passed ? 0 : 1);
}

} // namespace

// Only starts the task and returns. The run is passed as an argument to the coroutine, which takes
// it by value, so the caller's object need not outlive this call.
void runPanelNoMaterialReserveFloorProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &driveReserveFloor, run).detach();
}

} // namespace vorlane::probes
