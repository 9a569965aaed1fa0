// What the media canvas probes share: the criterion reporter that also keeps the record list the
// verdict line joins, the media canvas's base address, the hidden canvas over a scratch store and
// the waits and pushes that drive its page, a canvas shown on screen in a window of its own, the
// strip capture that reads it back (with its evidence file), and the pixel triples read off a
// capture's centre.
#pragma once

#include "Hosting/Capture/ScreenStripCapture.h"
#include "Platform/Desktop/WindowCapture.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/Scheduling/Clock.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace vorlane::platform {
class CanvasHostView;
class Panel;
class ScreenCapture;
class WebCanvasView;
} // namespace vorlane::platform

namespace vorlane::probes {

class CanvasPage;
class ProbeReport;

// ---- Reporting ----

// The criterion line ("PROBE <name>: OK" or ": FAIL", and " (<detail>)" when the detail is not
// empty); the record "<name>=true|false" (with the same " (<detail>)") joins the report's
// records, and a failed name its failures.
void reportProbeCriterionWithRecord(ProbeReport& report, std::string_view name, bool ok,
                                    std::string_view detail = {});
// "PROBE <name>: UNMEASURED (<reason>)": a criterion this launch cannot measure. It joins the
// report's unmeasured list and neither the records nor the failures.
void reportProbeCriterionUnmeasured(ProbeReport& report, std::string_view name,
                                    std::string_view reason);
// The report's records joined with `separator`.
std::string joinedProbeRecords(const ProbeReport& report, std::string_view separator = "; ");

// ---- The media canvas and its page ----

// "vorlane-asset://media/": the base address of the media canvas page; a stored asset is
// addressed by appending its hash.
std::string mediaCanvasBaseAddress();
std::string mediaAssetAddress(std::string_view hash);

// The size of a hidden canvas, in points.
inline constexpr platform::Size hiddenCanvasSize{320, 60};

// A canvas web view of the program's factory (the asset scheme over `storeFolder` serving only
// `permitted`, the canvas page script, the shipped rule list) with its page questioned through
// the probe web bridge. No page is loaded yet.
struct MediaProbeCanvas {
    std::shared_ptr<platform::WebCanvasView> view;
    std::shared_ptr<CanvasPage> page;

    explicit operator bool() const { return view && page; }
};

// The canvas painting off screen at `size` (nothing shows it).
MediaProbeCanvas makeMediaProbeCanvas(std::filesystem::path storeFolder,
                                      std::set<std::string> permitted, platform::Executor& executor,
                                      platform::Size size = hiddenCanvasSize);

inline constexpr platform::Duration loadingPoll = std::chrono::milliseconds(25);
inline constexpr platform::Duration loadedSettle = std::chrono::milliseconds(700);
inline constexpr platform::Duration canvasPageLoadLimit = std::chrono::seconds(5);
inline constexpr platform::Duration pageMediaSettle = std::chrono::milliseconds(700);

// Looks every 25 ms while the page loads, until `limit` has passed; then waits 700 ms in any
// case.
platform::Task<void> waitWhileLoading(std::shared_ptr<CanvasPage> page, platform::Duration limit);
// Loads `html` as the page of `baseAddress`, then waits while it loads (5 s at most).
platform::Task<void> loadProbePage(MediaProbeCanvas canvas, std::string html,
                                   std::string baseAddress);
// The media canvas page at the media canvas's base address, waited for as above.
platform::Task<void> loadCanvasPage(MediaProbeCanvas canvas);

// window.__vorlaneSetMedia(the asset's address, "html", "fill", 0.12, 0.12, 0.12, 1.0), its
// failure ignored, then 700 ms.
platform::Task<void> pushPageMedia(std::shared_ptr<CanvasPage> page, std::string hash);
// window.__vorlaneSetMedia && window.__vorlaneSetMedia(url, kind, fill, r, g, b, a) with the
// values handed over as values, its failure ignored; no wait.
platform::Task<void> callSetMedia(std::shared_ptr<CanvasPage> page, std::string url,
                                  std::string kind, std::string fill, double r, double g, double b,
                                  double a);
// window.__vorlaneSetPlaybackSpeed(percent) (100 is the media's own speed), its failure
// ignored; no wait.
platform::Task<void> pushPlaybackSpeed(std::shared_ptr<CanvasPage> page, double percent);

// ---- A canvas on screen ----

// A borderless window at the floating level framed at `rect` (global coordinates, bottom-left
// origin), whose one view shows the canvas's pictures; ordered front when on-screen probing is
// allowed, or when the rectangle meets no screen. It keeps the canvas alive while it lives.
class OnscreenCanvasWindow final {
public:
    OnscreenCanvasWindow(std::shared_ptr<platform::WebCanvasView> view, platform::Rect rect,
                         bool allowsOnscreen);
    ~OnscreenCanvasWindow();
    OnscreenCanvasWindow(const OnscreenCanvasWindow&) = delete;
    OnscreenCanvasWindow& operator=(const OnscreenCanvasWindow&) = delete;

    void orderOut();
    // How many pictures of the canvas the window was handed.
    std::uint64_t framesShown() const;

private:
    std::shared_ptr<platform::WebCanvasView> view_;
    std::shared_ptr<platform::CanvasHostView> hostView_;
    std::unique_ptr<platform::Panel> window_;
};

// The strip `rect` (global coordinates) of the screen that holds it, the main one otherwise,
// captured with nothing left out; none when absent. A captured strip is written as the PNG
// evidence file `fileName` into `folder` when a folder is given (a failed write ignored).
platform::Task<std::optional<platform::CapturedImage>>
captureSurfaceStrip(std::shared_ptr<platform::ScreenCapture> capture, platform::Rect rect,
                    std::optional<std::filesystem::path> folder, std::string fileName);
// Whether a strip could be captured at all now (a capture, not suppressed, a display listed).
platform::Task<bool> canCaptureSurfaceStrips(std::shared_ptr<platform::ScreenCapture> capture);

// ---- Pixel triples ----

// Red, green and blue bytes of one pixel; -1, -1, -1 when nothing could be read.
struct PixelTriple {
    int red = -1;
    int green = -1;
    int blue = -1;

    bool operator==(const PixelTriple&) const = default;
};

// The pixel at half the height and half the width (each division dropping the remainder), rows
// from the top; -1, -1, -1 for a picture with no pixel data, no width or height, or fewer bytes
// than its size needs.
PixelTriple centrePixel(const platform::CapturedImage& image);
// Every channel differs by at most 23.
bool channelsWithinTolerance(PixelTriple read, PixelTriple expected);
// The sum of the three absolute channel differences.
int channelDifference(PixelTriple first, PixelTriple second);
// "(51, 153, 229)".
std::string pixelTripleText(PixelTriple triple);

} // namespace vorlane::probes
