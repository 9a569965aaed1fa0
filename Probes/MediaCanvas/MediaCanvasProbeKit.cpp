// The media canvas probes' shared reporting, canvas, page pushes, on-screen window, strip capture
// and pixel reads.
#include "Probes/MediaCanvas/MediaCanvasProbeKit.h"

#include "Hosting/Canvas/CanvasContentRuleList.h"
#include "Hosting/Canvas/CanvasPages.h"
#include "Hosting/Materials/BundledMaterialExtension.h"
#include "Hosting/Materials/MediaKind.h"
#include "Hosting/Media/AssetSchemeHandler.h"
#include "Platform/Desktop/ScreenCapture.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/CanvasHostView.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/PngEncoding.h"
#include "Platform/UI/Screens.h"
#include "Platform/Web/CanvasWebViewFactory.h"
#include "Platform/Web/WebCanvasView.h"
#include "Probes/BarMedia/CanvasPageScripts.h"
#include "Probes/BarMedia/OnscreenPanelCapture.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeRun.h"
#include "Vorlane/Background/AssetSchemeAnswer.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <utility>
#include <variant>

namespace vorlane::probes {

namespace fs = std::filesystem;

// ---- Reporting ----

void reportProbeCriterionWithRecord(ProbeReport& report, std::string_view name, bool ok,
                                    std::string_view detail) {
    report.criterionWithEvidence(name, ok, detail);
}

void reportProbeCriterionUnmeasured(ProbeReport& report, std::string_view name,
                                    std::string_view reason) {
    report.unmeasured(name, reason);
}

std::string joinedProbeRecords(const ProbeReport& report, std::string_view separator) {
    std::string text;
    for (const auto& record : report.evidence()) {
        if (!text.empty()) {
            text += separator;
        }
        text += record;
    }
    return text;
}

// ---- The media canvas and its page ----

std::string mediaCanvasBaseAddress() {
    return std::string(AssetSchemeHandler::scheme) + "://" +
           std::string(BundledMaterialExtension::mediaFormChoice) + "/";
}

std::string mediaAssetAddress(std::string_view hash) {
    return mediaCanvasBaseAddress() + std::string(hash);
}

MediaProbeCanvas makeMediaProbeCanvas(fs::path storeFolder, std::set<std::string> permitted,
                                      platform::Executor& executor, platform::Size size) {
    platform::assertMainThread("makeMediaProbeCanvas");
    // As the program's canvas port makes every canvas; the navigation rule stays with the view.
    auto made = platform::CanvasWebViewFactory::makeWebView(
        assetSchemeAnswer(std::move(storeFolder), std::move(permitted)), CanvasUserScript::source(),
        CanvasContentRuleList::encoded());
    MediaProbeCanvas canvas;
    canvas.view = std::move(made.view);
    if (!canvas.view) {
        return canvas;
    }
    canvas.view->setCanvasSize(size, 1.0);
    canvas.page = bridgedCanvasPage(canvas.view, executor);
    return canvas;
}

platform::Task<void> waitWhileLoading(std::shared_ptr<CanvasPage> page, platform::Duration limit) {
    if (!page) {
        co_return;
    }
    auto& executor = page->executor();
    const auto deadline = executor.now() + limit;
    while (page->isLoading() && executor.now() < deadline) {
        co_await probePause(executor, loadingPoll);
    }
    co_await probePause(executor, loadedSettle);
}

platform::Task<void> loadProbePage(MediaProbeCanvas canvas, std::string html,
                                   std::string baseAddress) {
    if (!canvas) {
        co_return;
    }
    canvas.view->loadHtml(std::move(html), std::move(baseAddress));
    co_await waitWhileLoading(canvas.page, canvasPageLoadLimit);
}

platform::Task<void> loadCanvasPage(MediaProbeCanvas canvas) {
    std::string html = MediaCanvasDocument::html();
    std::string base = mediaCanvasBaseAddress();
    co_await loadProbePage(std::move(canvas), std::move(html), std::move(base));
}

platform::Task<void> callSetMedia(std::shared_ptr<CanvasPage> page, std::string url,
                                  std::string kind, std::string fill, double r, double g, double b,
                                  double a) {
    if (!page) {
        co_return;
    }
    const nlohmann::json arguments = nlohmann::json::array({url, kind, fill, r, g, b, a});
    std::string source = "function (url, kind, fill, r, g, b, a) {"
                         " return window.__vorlaneSetMedia &&"
                         " window.__vorlaneSetMedia(url, kind, fill, r, g, b, a); }";
    // The read-backs that follow decide; the call's own outcome is not looked at.
    (void)co_await page->call(std::move(source), arguments.dump());
}

platform::Task<void> pushPageMedia(std::shared_ptr<CanvasPage> page, std::string hash) {
    if (!page) {
        co_return;
    }
    std::string url = mediaAssetAddress(hash);
    std::string kind(MediaKindToken::html);
    std::string fill = "fill";
    co_await callSetMedia(page, std::move(url), std::move(kind), std::move(fill), 0.12, 0.12, 0.12,
                          1.0);
    co_await probePause(page->executor(), pageMediaSettle);
}

platform::Task<void> pushPlaybackSpeed(std::shared_ptr<CanvasPage> page, double percent) {
    if (!page) {
        co_return;
    }
    const nlohmann::json arguments = nlohmann::json::array({percent});
    std::string source = "function (percent) { return window.__vorlaneSetPlaybackSpeed(percent); }";
    (void)co_await page->call(std::move(source), arguments.dump());
}

// ---- A canvas on screen ----

namespace {

platform::PanelStyle onscreenCanvasStyle() {
    platform::PanelStyle style;
    style.level = platform::WindowLevel::floating;
    style.opaque = true;
    style.ignoresMouse = true;
    return style;
}

} // namespace

OnscreenCanvasWindow::OnscreenCanvasWindow(std::shared_ptr<platform::WebCanvasView> view,
                                           platform::Rect rect, bool allowsOnscreen)
    : view_(std::move(view)) {
    platform::assertMainThread("OnscreenCanvasWindow");
    window_ = std::make_unique<platform::Panel>(onscreenCanvasStyle(), rect);
    const platform::Rect bounds{{0, 0}, {rect.width(), rect.height()}};
    hostView_ = std::make_shared<platform::CanvasHostView>(bounds);
    hostView_->setSource(view_);
    window_->contentView()->addSubview(hostView_);
    const platform::QtScreens screens;
    if (allowsOnscreen || !rectIntersectsAnyScreen(rect, screens)) {
        window_->orderFront();
        window_->display();
    }
}

OnscreenCanvasWindow::~OnscreenCanvasWindow() {
    window_.reset();
    hostView_.reset();
}

void OnscreenCanvasWindow::orderOut() {
    if (window_) {
        window_->orderOut();
    }
}

std::uint64_t OnscreenCanvasWindow::framesShown() const {
    return hostView_ ? hostView_->framesShown() : 0;
}

platform::Task<std::optional<platform::CapturedImage>>
captureSurfaceStrip(std::shared_ptr<platform::ScreenCapture> capture, platform::Rect rect,
                    std::optional<fs::path> folder, std::string fileName) {
    if (!capture) {
        co_return std::nullopt;
    }
    const platform::QtScreens screens;
    std::optional<platform::Screen> screen = screens.screenOf(rect);
    if (!screen) {
        screen = screens.main();
    }
    if (!screen) {
        co_return std::nullopt;
    }
    const platform::Screen onScreen = *screen;
    const StripScreen stripScreen = co_await stripScreenFor(capture, onScreen);
    const std::optional<std::string> nobody;
    const std::vector<std::int64_t> noWindows;
    auto outcome = co_await screen_strip::capture(capture, rect, stripScreen, nobody, noWindows);
    auto* image = std::get_if<platform::CapturedImage>(&outcome);
    if (image == nullptr) {
        co_return std::nullopt;
    }
    if (folder) {
        if (const auto png = platform::pngBytes(captureBitmap(*image))) {
            (void)writeProbeEvidence(*folder, fileName, *png);
        }
    }
    co_return std::move(*image);
}

platform::Task<bool> canCaptureSurfaceStrips(std::shared_ptr<platform::ScreenCapture> capture) {
    co_return co_await canCaptureWith(std::move(capture));
}

// ---- Pixel triples ----

PixelTriple centrePixel(const platform::CapturedImage& image) {
    if (image.width < 1 || image.height < 1 || image.rgba.empty()) {
        return {};
    }
    const std::size_t bytesPerRow = std::size_t(image.width) * 4;
    const std::size_t offset =
        std::size_t(image.height / 2) * bytesPerRow + std::size_t(image.width / 2) * 4;
    if (offset + 2 >= image.rgba.size() ||
        image.rgba.size() < bytesPerRow * std::size_t(image.height)) {
        return {};
    }
    return {image.rgba[offset], image.rgba[offset + 1], image.rgba[offset + 2]};
}

bool channelsWithinTolerance(PixelTriple read, PixelTriple expected) {
    constexpr int tolerance = 23;
    return std::abs(read.red - expected.red) <= tolerance &&
           std::abs(read.green - expected.green) <= tolerance &&
           std::abs(read.blue - expected.blue) <= tolerance;
}

int channelDifference(PixelTriple first, PixelTriple second) {
    return std::abs(first.red - second.red) + std::abs(first.green - second.green) +
           std::abs(first.blue - second.blue);
}

std::string pixelTripleText(PixelTriple triple) {
    return "(" + std::to_string(triple.red) + ", " + std::to_string(triple.green) + ", " +
           std::to_string(triple.blue) + ")";
}

} // namespace vorlane::probes
