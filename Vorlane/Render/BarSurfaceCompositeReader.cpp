// Reading the screen behind the bar: the strip captured as shown and beneath the program's own
// windows, sampled inside the bar's outline and condensed to its darkest and lightest colours.
#include "Vorlane/Render/BarSurfaceCompositeReader.h"

#include "Engine/Rendering/Contrast.h"
#include "Hosting/Capture/ScreenStripCapture.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/Cancellation.h"
#include "Platform/Scheduling/MainThread.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <utility>
#include <variant>

namespace vorlane {

namespace {

// Polls the strip of screen the bar covers and turns each reading into a stored composite. poll
// holds the reader weakly between readings, while read keeps it alive across its awaits. A reading
// checks that the strip is clear, captures it twice, checks again, then samples both pictures at
// the same grid points. Only a reading that passes every step reaches store, which updates the
// composite, its bitmap and its time before it calls the owner.
constexpr double stripInset = 4.0;
constexpr double crossStep = 2.0;
constexpr double maximumStepsAlong = 192.0;
constexpr auto pollInterval = std::chrono::seconds(1);
// The planted fault of the reader: a reading is kept without the time it was taken.
constexpr std::string_view readTimeUnstampedFault = "surface-composite-read-time-unstamped";

void logAbsent(std::string_view reason) {
    if (platform::debugLogEnabled()) {
        platform::debugLog("surface composite absent: " + std::string(reason));
    }
}

// Stops just past the end, so that a step adding up to the end keeps it despite rounding.
bool notBeyond(double value, double end) {
    // The last column at 192 * (longer / 192) may land a hair past the end; the tolerance admits
    // it, and stripSamplePoints pulls it back with min.
    return value <= end + 1e-9;
}

// The screen the strip is captured on, with the display that shows it: the one of the screen's
// size, when the desktop lists one.
platform::Task<StripScreen> stripScreen(std::shared_ptr<platform::ScreenCapture> capture,
                                        BarSurfaceStrip strip) {
    // Starts without a display number, so each early return still gives the caller a usable frame
    // and scale.
    StripScreen screen{strip.screenFrame, strip.backingScale, std::nullopt};
    if (!capture || screen_strip::isSuppressed()) {
        co_return screen;
    }
    const auto displays = co_await capture->displays();
    if (!displays) {
        co_return screen;
    }
    for (const auto& display : *displays) {
        // Display sizes are whole numbers, so the frame is rounded before comparing: 1439.6
        // matches 1440. Where two displays share a size, the first one listed wins.
        if (display.width == static_cast<int>(std::lround(strip.screenFrame.width())) &&
            display.height == static_cast<int>(std::lround(strip.screenFrame.height()))) {
            screen.displayNumber = display.number;
            break;
        }
    }
    co_return screen;
}

} // namespace

std::optional<CodableColor> sampleCapturedRegion(const platform::CapturedImage& picture,
                                                 platform::Point point,
                                                 const platform::Rect& rect) {
    // The negated comparisons also turn away NaN sizes. The byte count is checked in size_t, so a
    // buffer shorter than width * height * 4 is refused before any indexing.
    if (!(rect.width() > 0) || !(rect.height() > 0) || picture.width < 1 || picture.height < 1 ||
        picture.rgba.size() < static_cast<std::size_t>(picture.width) *
                                  static_cast<std::size_t>(picture.height) * 4) {
        return std::nullopt;
    }
    // Compares as double before casting, so a huge value never reaches the int conversion;
    // negatives and NaN give 0. A point on the far edge gives count and is pulled back to count -
    // 1.
    const auto clamped = [](double value, int count) {
        if (!(value > 0)) {
            return 0;
        }
        const double truncated = std::trunc(value);
        return truncated >= count - 1 ? count - 1 : static_cast<int>(truncated);
    };
    // With a rect starting at 100 and 200 wide, shown by a picture 400 pixels wide, x = 150 gives
    // 50 / 200 * 400 = column 100.
    const int column =
        clamped((point.x - rect.minX()) / rect.width() * picture.width, picture.width);
    // Points have y up but picture rows run down, so the distance is taken from maxY: the top edge
    // is row 0.
    const int row =
        clamped((rect.maxY() - point.y) / rect.height() * picture.height, picture.height);
    const std::size_t at =
        (static_cast<std::size_t>(row) * static_cast<std::size_t>(picture.width) + column) * 4;
    const double alpha = picture.rgba[at + 3] / 255.0;
    const auto channel = [alpha](std::uint8_t value) {
        double component = value / 255.0;
        // Red 64 under alpha 128 gives 0.251 / 0.502 = 0.5. At alpha 0 there is nothing to divide
        // by and the component stays as stored; the min below catches a component larger than its
        // alpha.
        if (alpha > 0) {
            component /= alpha;
        }
        return std::min(component, 1.0);
    };
    return CodableColor{channel(picture.rgba[at]), channel(picture.rgba[at + 1]),
                        channel(picture.rgba[at + 2]), alpha};
}

std::shared_ptr<BarSurfaceCompositeReader> BarSurfaceCompositeReader::create(Inputs inputs) {
    if (!inputs.executor) {
        throw std::invalid_argument("BarSurfaceCompositeReader needs an executor");
    }
    // The constructor is private, which make_shared cannot reach. Going through here also means
    // each reader is owned by a shared_ptr, which weak_from_this and shared_from_this rely on.
    return std::shared_ptr<BarSurfaceCompositeReader>(
        new BarSurfaceCompositeReader(std::move(inputs)));
}

BarSurfaceCompositeReader::BarSurfaceCompositeReader(Inputs inputs) : inputs_(std::move(inputs)) {}

void BarSurfaceCompositeReader::start() {
    platform::assertMainThread("BarSurfaceCompositeReader.start");
    if (loop_.isValid()) {
        return;
    }
    // The executor is passed beside the weak pointer because poll sleeps on it while holding no
    // reader. It is a raw pointer, so it has to outlive the task.
    loop_ = platform::spawn(*inputs_.executor, &BarSurfaceCompositeReader::poll, weak_from_this(),
                            inputs_.executor);
}

platform::Task<void> BarSurfaceCompositeReader::poll(std::weak_ptr<BarSurfaceCompositeReader> weak,
                                                     platform::Executor* executor) {
    while (true) {
        co_await platform::checkCancellation();
        {
            // The inner scope ends before the sleep, so the strong reference is dropped and the
            // polling does not keep an abandoned reader alive. The next turn then finds the lock
            // empty and ends the task.
            const auto self = weak.lock();
            if (!self) {
                co_return;
            }
            co_await self->readOnce();
        }
        co_await platform::sleepFor(*executor, pollInterval);
    }
}

platform::Task<void> BarSurfaceCompositeReader::readOnce() {
    // Hands a strong reference to the static coroutine, whose frame holds it until the reading
    // finishes, even if the owner lets go during a capture.
    return read(shared_from_this());
}

platform::Task<void>
BarSurfaceCompositeReader::read(std::shared_ptr<BarSurfaceCompositeReader> self) {
    const auto stripNow = [&self]() -> std::optional<BarSurfaceStrip> {
        return self->inputs_.strip ? self->inputs_.strip() : std::nullopt;
    };
    const auto windows = [&self] {
        return self->inputs_.ownWindows ? self->inputs_.ownWindows() : std::vector<OwnWindow>{};
    };
    const auto first = stripNow();
    if (!first) {
        logAbsent("no-strip");
        co_return;
    }
    // Checked before capturing, so a strip covered by one of the program's windows costs no
    // capture.
    if (!stripIsClear(*first, windows())) {
        logAbsent("own-window-on-strip");
        co_return;
    }
    // Every argument of an awaited call is a named local (see the coroutine conventions).
    const std::shared_ptr<platform::ScreenCapture> capture = self->inputs_.capture;
    const BarSurfaceStrip asked = *first;
    const StripScreen screen = co_await stripScreen(capture, asked);
    const std::optional<std::string> nobody;
    const std::vector<std::int64_t> noWindows;
    const std::optional<std::string> ourselves = self->inputs_.bundleID;
    // Both captures use the same rectangle and screen, so a grid point maps to the same place in
    // each. The first leaves nobody out; the second leaves out the program's windows except those
    // counted as backdrop.
    const auto shown =
        co_await screen_strip::capture(capture, asked.onScreen, screen, nobody, noWindows);
    const auto beneath = co_await screen_strip::capture(capture, asked.onScreen, screen, ourselves,
                                                        asked.ownWindowsBeneath);
    if (const auto* absence = std::get_if<ScreenStripAbsence>(&shown)) {
        logAbsent(rawValue(*absence));
        co_return;
    }
    if (const auto* absence = std::get_if<ScreenStripAbsence>(&beneath)) {
        logAbsent(rawValue(*absence));
        co_return;
    }
    // The bar may have moved, or a window of ours come over it, while the pictures were taken.
    const auto second = stripNow();
    // A strip that can no longer be read does not stop the reading; it goes on with the first
    // strip's geometry.
    if (second && !stripIsClear(*second, windows())) {
        co_return;
    }
    std::vector<platform::Rect> covered = first->covered;
    // Content may have shifted between the two looks, so a point covered in either one counts as
    // hidden. Rectangles of a strip that stands elsewhere say nothing about these pictures and are
    // left out.
    if (second && second->onScreen == first->onScreen) {
        covered.insert(covered.end(), second->covered.begin(), second->covered.end());
    }
    const auto samples =
        collectSamples(std::get<platform::CapturedImage>(shown),
                       std::get<platform::CapturedImage>(beneath), *first, covered);
    const auto composite = SurfaceComposite::read(samples.exposed, samples.spanning);
    if (!composite) {
        logAbsent("nothing-exposed");
        co_return;
    }
    if (platform::debugLogEnabled()) {
        char line[160];
        std::snprintf(
            line, sizeof line, "surface composite: exposed=%ld span=%ld darkest=%.4f lightest=%.4f",
            static_cast<long>(samples.exposed.size()), static_cast<long>(samples.spanning.size()),
            Contrast::relativeLuminance(composite->darkest),
            Contrast::relativeLuminance(composite->lightest));
        platform::debugLog(line);
    }
    self->store(*composite);
}

bool BarSurfaceCompositeReader::stripIsClear(const BarSurfaceStrip& strip,
                                             const std::vector<OwnWindow>& windows) {
    for (const auto& window : windows) {
        // The bar's own window lies on the strip by nature, and the backdrop windows are meant to
        // be read, so neither counts as an obstruction.
        if (window.windowNumber == strip.windowNumber ||
            std::find(strip.ownWindowsBeneath.begin(), strip.ownWindowsBeneath.end(),
                      static_cast<std::int64_t>(window.windowNumber)) !=
                strip.ownWindowsBeneath.end()) {
            continue;
        }
        if (window.frame.intersects(strip.onScreen)) {
            return false;
        }
    }
    return true;
}

std::vector<platform::Point>
BarSurfaceCompositeReader::stripSamplePoints(const BarSurfaceStrip& strip) {
    const platform::Rect inset = strip.onScreen.insetBy(stripInset, stripInset);
    // The inset takes 4 points from each side, so a strip 8 points thick or less has no grid.
    if (inset.isNull() || !(inset.width() > 0) || !(inset.height() > 0)) {
        return {};
    }
    const bool wide = inset.width() >= inset.height();
    const double longer = wide ? inset.width() : inset.height();
    // A strip of 1928 x 40 leaves 1920 x 32: the step along is max(2, 1920 / 192) = 10, giving 193
    // columns by 17 rows before the corners are cut. Up to 384 points of length the step stays 2.
    const double alongStep = std::max(crossStep, longer / maximumStepsAlong);
    // A square inset has no longer side, so it takes the 2 point step both ways whatever its size.
    const double stepX =
        inset.width() == inset.height() ? crossStep : (wide ? alongStep : crossStep);
    const double stepY =
        inset.width() == inset.height() ? crossStep : (wide ? crossStep : alongStep);
    std::vector<platform::Point> points;
    for (int row = 0;; ++row) {
        // Multiplying the index instead of adding the step repeatedly keeps rounding errors from
        // piling up along the grid.
        const double y = inset.minY() + row * stepY;
        if (!notBeyond(y, inset.maxY())) {
            break;
        }
        for (int column = 0;; ++column) {
            const double x = inset.minX() + column * stepX;
            if (!notBeyond(x, inset.maxX())) {
                break;
            }
            const platform::Point point{std::min(x, inset.maxX()), std::min(y, inset.maxY())};
            // The corner shape is tested against the inset rectangle, not the full strip, so the
            // rounding follows the smaller outline.
            if (strip.cornerShape.contains(point, inset)) {
                points.push_back(point);
            }
        }
    }
    return points;
}

BarSurfaceCompositeReader::Samples BarSurfaceCompositeReader::collectSamples(
    const platform::CapturedImage& shown, const platform::CapturedImage& beneath,
    const BarSurfaceStrip& strip, const std::vector<platform::Rect>& covered) {
    Samples samples;
    const auto points = stripSamplePoints(strip);
    samples.spanning.reserve(points.size());
    samples.exposed.reserve(points.size());
    for (const auto& point : points) {
        // Both pictures are mapped through strip.onScreen, the rectangle they were captured for;
        // the inset serves the grid alone. A point unreadable beneath is dropped from both lists,
        // so exposed never outgrows spanning.
        const auto under = sampleCapturedRegion(beneath, point, strip.onScreen);
        if (!under) {
            continue;
        }
        samples.spanning.push_back(*under);
        const bool hidden =
            std::any_of(covered.begin(), covered.end(),
                        [&](const platform::Rect& rect) { return rect.contains(point); });
        if (hidden) {
            continue;
        }
        if (const auto seen = sampleCapturedRegion(shown, point, strip.onScreen)) {
            samples.exposed.push_back(SurfaceCompositeSample{*under, *seen});
        }
    }
    return samples;
}

bool BarSurfaceCompositeReader::compositeUnchanged(const SurfaceComposite& a,
                                                   const SurfaceComposite& b) {
    const auto close = [](const CodableColor& x, const CodableColor& y) {
        // The comparison is strict: 0.500 and 0.503 differ by less than 1/255 (about 0.0039) and
        // agree, while a difference of 0.004 counts as a change.
        constexpr double step = 1.0 / 255.0;
        return std::fabs(x.red - y.red) < step && std::fabs(x.green - y.green) < step &&
               std::fabs(x.blue - y.blue) < step;
    };
    return close(a.darkest, b.darkest) && close(a.lightest, b.lightest);
}

platform::Bitmap BarSurfaceCompositeReader::compositePixels(const SurfaceComposite& composite) {
    const auto word = [](const CodableColor& color) {
        const auto byte = [](double value) {
            return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
        };
        // Packs alpha, red, green and blue from the high byte down, with alpha forced opaque. The
        // clamp keeps each channel within its 8 bits, so none spills into its neighbour; 0.5
        // becomes lround(127.5) = 128, or 0x80.
        return 0xFF000000u | byte(color.red) << 16 | byte(color.green) << 8 | byte(color.blue);
    };
    platform::Bitmap bitmap = platform::Bitmap::blank(2, 1, 1.0);
    bitmap.setPixel(0, 0, word(composite.darkest));
    bitmap.setPixel(1, 0, word(composite.lightest));
    return bitmap;
}

void BarSurfaceCompositeReader::store(const SurfaceComposite& composite) {
    // Has to be worked out before composite_ is overwritten, or the new composite would be
    // compared with itself. The first one stored counts as a change.
    const bool changed = !composite_ || !compositeUnchanged(*composite_, composite);
    composite_ = composite;
    pixels_ = compositePixels(composite);
    if (!platform::plantedFault(readTimeUnstampedFault)) {
        // Stamped for unchanged colours too, so the time tells how fresh the reading is, not when
        // the colours last moved.
        readAt_ = inputs_.executor->now();
    }
    // Called last, so an owner that asks for the composite, its pixels or its time from inside the
    // callback gets the values just stored.
    if (changed && inputs_.onChange) {
        inputs_.onChange();
    }
}

} // namespace vorlane
