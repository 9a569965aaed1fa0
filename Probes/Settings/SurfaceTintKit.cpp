/*
 * Sets the shared tint on a fixture bar, reads the bar off the screen and turns pairs of pictures
 * into verdicts. A picture's layout is checked before its pixels are read, so an unsuitable one
 * gives no number instead of a wrong one. measureTintApproach builds on meanDistanceToColor, taken
 * before and after a change, while compareBytes and meanDistanceBetween set two pictures directly
 * against each other. setSharedTint finishes only after the settling wait, so a picture meant to
 * show the new tint belongs after it has been awaited.
 */
#include "Probes/Settings/SurfaceTintKit.h"

#include "Hosting/Capture/ScreenStripCapture.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/PngEncoding.h"
#include "Platform/UI/Screens.h"
#include "Probes/BarMedia/OnscreenPanelCapture.h"
#include "Probes/Kit/PanelSurfaceActions.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarHandle.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/StagedSteps.h"

#include <cmath>
#include <cstdlib>
#include <variant>

namespace vorlane::probes {

// Named, not anonymous: the probe files of a folder are compiled together.
namespace surface_tint_kit {

// The limits every distance measure holds a picture to.
bool measurable(const PixelRep& image) {
    // The size floor keeps the pixel count that the means divide by above zero, and 24 bits a
    // pixel leave room for three one-byte colors.
    return image.bitsPerSample == 8 && !image.planar && !image.data.empty() &&
           image.pixelsWide >= 1 && image.pixelsHigh >= 1 && image.bitsPerPixel >= 24;
}

// Whether every pixel's three color bytes lie inside the picture's bytes.
bool coversPixels(const PixelRep& image, int lead) {
    // Offset of the last color byte of the last pixel, in 64 bits so that a large picture can't
    // overflow it. For 2 by 2 pixels at 32 bits, 8 bytes a row and a leading alpha it is 8 + 4 + 1
    // + 2 = 15, which 16 bytes just cover. Padding after the last pixel isn't required.
    const std::int64_t last = std::int64_t(image.pixelsHigh - 1) * image.bytesPerRow +
                              std::int64_t(image.pixelsWide - 1) * (image.bitsPerPixel / 8) + lead +
                              2;
    return image.bytesPerRow > 0 && last < std::int64_t(image.data.size());
}

// 3.5 becomes 4 and -3.5 becomes -4, so gains and losses of one size round alike.
std::int64_t roundHalfAway(double value) {
    return std::int64_t(value < 0 ? -std::floor(-value + 0.5) : std::floor(value + 0.5));
}

} // namespace surface_tint_kit

std::string_view toString(ByteComparison comparison) {
    switch (comparison) {
    case ByteComparison::identical:
        return "identical";
    case ByteComparison::differed:
        return "differed";
    case ByteComparison::unreadable:
        return "unreadable";
    }
    // Reached only by a value outside the three enumerators; with no default case, a compiler can
    // warn when one is added.
    return "unreadable";
}

ByteComparison compareBytes(const std::optional<PixelRep>& a, const std::optional<PixelRep>& b) {
    if (!a || !b || a->data.empty() || b->data.empty()) {
        return ByteComparison::unreadable;
    }
    // Layout is judged before length, so two pictures of unlike shape count as differed even if
    // one of them is also cut short.
    if (a->pixelsWide != b->pixelsWide || a->pixelsHigh != b->pixelsHigh ||
        a->bytesPerRow != b->bytesPerRow || a->bitsPerPixel != b->bitsPerPixel) {
        return ByteComparison::differed;
    }
    const std::size_t length =
        std::size_t(std::max(a->bytesPerRow, 0)) * std::size_t(std::max(a->pixelsHigh, 0));
    // Fewer bytes than the rows claim is unreadable, which also keeps the comparison below inside
    // both buffers. Bytes beyond the last row are ignored.
    if (a->data.size() < length || b->data.size() < length) {
        return ByteComparison::unreadable;
    }
    return std::equal(a->data.begin(), a->data.begin() + std::ptrdiff_t(length), b->data.begin())
               ? ByteComparison::identical
               : ByteComparison::differed;
}

std::optional<double> meanDistanceToColor(const PixelRep& image, const std::array<int, 3>& target) {
    using namespace surface_tint_kit;
    const int lead = image.alphaFirst ? 1 : 0;
    if (!measurable(image) || !coversPixels(image, lead)) {
        return std::nullopt;
    }
    const int step = image.bitsPerPixel / 8;
    // Summed in whole numbers, so the mean is rounded only once, by the final division.
    std::int64_t sum = 0;
    for (int row = 0; row < image.pixelsHigh; ++row) {
        for (int column = 0; column < image.pixelsWide; ++column) {
            const std::size_t at = std::size_t(lead) + std::size_t(row) * image.bytesPerRow +
                                   std::size_t(column) * step;
            for (int channel = 0; channel < 3; ++channel) {
                sum += std::abs(int(image.data[at + channel]) - target[channel]);
            }
        }
    }
    // A single pixel (200, 50, 26) against (230, 26, 26) sums to 30 + 24 + 0 = 54, giving a mean
    // of 18.
    return double(sum) / (double(image.pixelsWide) * image.pixelsHigh * 3);
}

std::optional<double> meanDistanceBetween(const PixelRep& a, const PixelRep& b) {
    using namespace surface_tint_kit;
    const int lead = a.alphaFirst ? 1 : 0;
    if (!measurable(a) || !measurable(b) || a.pixelsWide != b.pixelsWide ||
        a.pixelsHigh != b.pixelsHigh || a.bitsPerPixel != b.bitsPerPixel ||
        !coversPixels(a, lead) || !coversPixels(b, lead)) {
        return std::nullopt;
    }
    const int step = a.bitsPerPixel / 8;
    std::int64_t sum = 0;
    for (int row = 0; row < a.pixelsHigh; ++row) {
        for (int column = 0; column < a.pixelsWide; ++column) {
            // Each picture needs its own offset, since equal widths can carry unequal padding:
            // with 3 pixels of 4 bytes, row 1 starts at 12 in a packed picture and at 16 in one
            // padded to 16 bytes a row.
            const std::size_t atA =
                std::size_t(lead) + std::size_t(row) * a.bytesPerRow + std::size_t(column) * step;
            const std::size_t atB =
                std::size_t(lead) + std::size_t(row) * b.bytesPerRow + std::size_t(column) * step;
            for (int channel = 0; channel < 3; ++channel) {
                sum += std::abs(int(a.data[atA + channel]) - int(b.data[atB + channel]));
            }
        }
    }
    return double(sum) / (double(a.pixelsWide) * a.pixelsHigh * 3);
}

TintApproach measureTintApproach(const std::optional<PixelRep>& before,
                                 const std::optional<PixelRep>& after,
                                 const std::optional<std::array<int, 3>>& target) {
    if (!before || !after) {
        return {TintApproach::Kind::unmeasured, 0, "unreadable"};
    }
    const auto towards = target.value_or(surfaceTintTarget);
    const auto distanceBefore = meanDistanceToColor(*before, towards);
    const auto distanceAfter = meanDistanceToColor(*after, towards);
    if (!distanceBefore || !distanceAfter) {
        return {TintApproach::Kind::unmeasured, 0, "sample-layout"};
    }
    // Positive means closer to the target. Distances of 100 and then 96.5 give 3.5, rounded to 4,
    // which counts as moved; 96.6 gives 3.4, rounded to 3, which doesn't. A picture that drifted
    // away keeps its negative gain beside didNotMove.
    const std::int64_t gain = surface_tint_kit::roundHalfAway(*distanceBefore - *distanceAfter);
    return {gain >= surfaceTintMinimumGain ? TintApproach::Kind::moved
                                           : TintApproach::Kind::didNotMove,
            gain,
            {}};
}

ScreenMetrics surfaceTintScreenMetrics(const platform::Screens& screens, bool allowsOnscreen) {
    const auto main = screens.main();
    if (!main) {
        const auto primary = primaryScreenMetrics(&screens);
        return allowsOnscreen ? primary : offscreenProbeMetrics(primary);
    }
    // On a main screen spanning 0 to 1920 and 0 to 1080 the origin is (60, 620). The same
    // rectangle fills both members of the metrics.
    const double x = main->frame.minX() + 60;
    const double y = main->frame.maxY() - 460;
    const platform::Rect placed{{x, y}, {720, 220}};
    ScreenMetrics metrics{placed, placed};
    return allowsOnscreen ? metrics : offscreenProbeMetrics(metrics);
}

// Holds the bar weakly, so this task's waits don't keep it alive by themselves; the executor is a
// plain pointer and must outlive the task.
platform::Task<void> setSharedTint(int strength, std::weak_ptr<BarController> bar,
                                   platform::Executor* executor) {
    platform::assertMainThread("setSharedTint");
    // The write, its own apply's wait, then the chrome reloaded and applied with square corners.
    co_await applyTint(surfaceTintColor, strength, bar, executor);
    co_await probePause(*executor, surfaceTintSettleWait);
}

// The arguments are taken by value because the coroutine still uses them after its suspensions.
// The refusals that need no waiting come first, and each ending fills either the bitmap or the
// reason, not both.
platform::Task<ScreenRouteResult>
captureBarOnScreen(ScreenRoute route, std::shared_ptr<BarController> bar, std::string label) {
    if (!route.allowsOnscreen) {
        co_return ScreenRouteResult{std::nullopt, "no-onscreen-opt-in"};
    }
    const auto main = route.screens ? route.screens->main() : std::nullopt;
    if (!main || !bar) {
        co_return ScreenRouteResult{std::nullopt, "no-screen"};
    }
    const auto frame = inspection::panelFrame(*bar);
    // A missing frame becomes an empty rectangle, so it ends as "empty-strip" just like a panel 16
    // points or less in either direction, which the inset uses up. Written as a negated
    // comparison, the test also catches a NaN size.
    const platform::Rect strip = frame ? platform::Rect{{frame->minX() + 8, frame->minY() + 8},
                                                        {frame->width() - 16, frame->height() - 16}}
                                       : platform::Rect{};
    if (!(strip.width() > 0) || !(strip.height() > 0)) {
        co_return ScreenRouteResult{std::nullopt, "empty-strip"};
    }
    // Nothing may stand over the panel while it is read: a cover would be measured as the bar.
    const auto panel = panelOnScreen(bar, *route.executor, true, route.capture);
    if (!co_await waitForPanelOnScreen(panel)) {
        co_return ScreenRouteResult{std::nullopt, "covered"};
    }
    // Comes after the wait for an uncovered panel and before the capture, so the strip is read
    // from a panel just asked to display.
    staging::displayPanel(*bar);
    const StripScreen screen = co_await stripScreenFor(route.capture, *main);
    const auto outcome =
        co_await screen_strip::capture(route.capture, strip, screen, std::nullopt, {});
    if (const auto* absent = std::get_if<ScreenStripAbsence>(&outcome)) {
        co_return ScreenRouteResult{std::nullopt, std::string(rawValue(*absent))};
    }
    const auto& image = std::get<platform::CapturedImage>(outcome);
    // The saved picture is only evidence: if encoding or writing it fails, the reading is still
    // returned.
    if (const auto png = platform::pngBytes(captureBitmap(image))) {
        (void)writeProbeEvidence(route.evidence, "tint-screen-" + label + ".png", *png);
    }
    co_return ScreenRouteResult{PixelRep::fromCapture(image), std::nullopt};
}

} // namespace vorlane::probes
