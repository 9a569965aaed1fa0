// The colours behind a bar whose background lets the screen show through. About once a second
// the reader captures the strip of the screen the bar covers twice (as shown, and with the
// program's own windows left out), samples both on a grid inside the bar's outline and condenses
// them into the darkest and lightest colour an item can have behind it. It keeps that composite,
// a 2 x 1 bitmap of it for the items' legibility pass and the monotonic time of the reading, and
// tells its owner when the colours moved.
#pragma once

#include "Engine/Look/CodableColor.h"
#include "Engine/Rendering/SurfaceComposite.h"
#include "Engine/Surface/PanelCornerShape.h"
#include "Platform/Desktop/ScreenCapture.h"
#include "Platform/Desktop/WindowCapture.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/Scheduling/Clock.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/UI/Bitmap.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

// Where the bar is on screen at one moment. Rectangles are global: points, origin at the
// bottom left of the primary screen, y up.
struct BarSurfaceStrip {
    // The bar's surface: the rectangle captured.
    platform::Rect onScreen;
    // The screen showing it.
    platform::Rect screenFrame;
    double backingScale = 1.0;
    PanelCornerShape cornerShape;
    // Where content the panel draws above its surface hides the backdrop: its other content and
    // the item views, whose own pixels are no part of what lies behind the bar.
    std::vector<platform::Rect> covered;
    std::uint64_t windowNumber = 0;
    // The program's own windows that count as backdrop (kept in the capture beneath).
    std::vector<std::int64_t> ownWindowsBeneath;

    bool operator==(const BarSurfaceStrip&) const = default;
};

// One of the program's windows on screen.
struct OwnWindow {
    std::uint64_t windowNumber = 0;
    platform::Rect frame;
};

// Main thread only. Made through create(): its polling task holds it weakly.
class BarSurfaceCompositeReader final
    : public std::enable_shared_from_this<BarSurfaceCompositeReader> {
public:
    struct Inputs {
        // Where the bar is now; none when it cannot be read.
        std::function<std::optional<BarSurfaceStrip>()> strip;
        // The program's own application: its windows are left out of the capture beneath.
        std::string bundleID;
        // Called after a reading that changed the composite.
        std::function<void()> onChange;
        // Null: every capture is absent.
        std::shared_ptr<platform::ScreenCapture> capture;
        // The program's windows on screen now.
        std::function<std::vector<OwnWindow>()> ownWindows;
        // Runs the polling and tells the time of readings; required.
        platform::Executor* executor = nullptr;
    };

    struct Samples {
        std::vector<SurfaceCompositeSample> exposed;
        std::vector<CodableColor> spanning;
    };

    // Throws std::invalid_argument without an executor.
    static std::shared_ptr<BarSurfaceCompositeReader> create(Inputs inputs);
    BarSurfaceCompositeReader(const BarSurfaceCompositeReader&) = delete;
    BarSurfaceCompositeReader& operator=(const BarSurfaceCompositeReader&) = delete;

    // Starts polling unless it runs: a reading, then a sleep of one second, for as long as the
    // reader lives. Safe to call at every use.
    void start();
    bool isPolling() const { return loop_.isValid(); }

    // One reading: a failure keeps the last composite and its time.
    platform::Task<void> readOnce();

    const std::optional<SurfaceComposite>& composite() const { return composite_; }
    // The composite as a 2 x 1 bitmap: the darkest colour left, the lightest right.
    const std::optional<platform::Bitmap>& pixels() const { return pixels_; }
    // When the composite was last stored, on the executor's monotonic clock.
    const std::optional<platform::MonotonicInstant>& readAt() const { return readAt_; }

    // Whether no window of the program other than the bar and the windows counting as backdrop
    // meets the strip.
    static bool stripIsClear(const BarSurfaceStrip& strip, const std::vector<OwnWindow>& windows);
    // The grid inside the bar's outline: inset by 4 points, one row every 2 points across the
    // bar, at most 193 points along it.
    static std::vector<platform::Point> stripSamplePoints(const BarSurfaceStrip& strip);
    // Every grid point read beneath is spanning; those no covered rectangle holds and that the
    // shown picture has are exposed.
    static Samples collectSamples(const platform::CapturedImage& shown,
                                  const platform::CapturedImage& beneath,
                                  const BarSurfaceStrip& strip,
                                  const std::vector<platform::Rect>& covered);
    // Whether two composites agree within 1/255 in every colour channel (alpha aside).
    static bool compositeUnchanged(const SurfaceComposite& a, const SurfaceComposite& b);
    static platform::Bitmap compositePixels(const SurfaceComposite& composite);
    // Stores a composite with the time now and tells the owner when it changed.
    void store(const SurfaceComposite& composite);

private:
    explicit BarSurfaceCompositeReader(Inputs inputs);
    static platform::Task<void> poll(std::weak_ptr<BarSurfaceCompositeReader> weak,
                                     platform::Executor* executor);
    static platform::Task<void> read(std::shared_ptr<BarSurfaceCompositeReader> self);

    Inputs inputs_;
    std::optional<SurfaceComposite> composite_;
    std::optional<platform::Bitmap> pixels_;
    std::optional<platform::MonotonicInstant> readAt_;
    platform::TaskHandle<void> loop_;
};

// The pixel at a point of a picture that shows `rect` (first row at the top), premultiplication
// undone; none for an empty rect or picture.
std::optional<CodableColor> sampleCapturedRegion(const platform::CapturedImage& picture,
                                                 platform::Point point, const platform::Rect& rect);

} // namespace vorlane
