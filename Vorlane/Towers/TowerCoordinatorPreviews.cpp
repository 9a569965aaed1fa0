// The pictures of tower children after the first paint: each window child's deferred task asks
// the preview realizer of the key in force for its picture through a context whose closures lead
// back to the tower's own capture path (the capture cache and its capture support, never the
// desktop directly); and the icon a child shows when no window picture can be had.
#include "Vorlane/Towers/TowerCoordinator.h"

#include "Engine/Model/ItemIdentityForms.h"
#include "Hosting/Capture/WindowCaptureSupport.h"
#include "Hosting/Interaction/PreviewThumbnailLayout.h"
#include "Hosting/Previews/WindowPreviewRealizer.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/UI/Images.h"
#include "Vorlane/Towers/TowerPictures.h"

#include <cmath>
#include <optional>
#include <utility>

namespace vorlane {
namespace {

// The generic window symbol, or an empty 1 x 1 image when the kit draws none. Drawn once and
// kept: every cell of a window without an application icon shows it at the first paint, and
// drawing the symbol parses and paints its vector artwork each time. Main thread only.
platform::Image windowSymbol() {
    static std::optional<platform::Image> drawn;
    if (!drawn) {
        drawn = platform::Symbols::image("macwindow", 64, 2.0);
    }
    if (drawn) {
        return *drawn;
    }
    return tower_pictures::blank({1, 1});
}

int whole(double value) {
    return value > 0 && std::isfinite(value) ? int(value) : 0;
}

} // namespace

platform::Image TowerCoordinator::iconFallback(const SourceItem& child) const {
    if (const auto* icon = child.render.as<RenderSpec::Icon>()) {
        if (const auto host = host_.lock()) {
            if (auto image = host->image(icon->image); image && !image->isNull()) {
                return *image;
            }
        }
    }
    if (const auto bundleID = NonWindowPreviewProvider::fallbackIconBundleID(child.traits)) {
        if (auto image = d_.images->image(*bundleID); image && !image->isNull()) {
            return *image;
        }
    }
    return windowSymbol();
}

platform::Task<void> TowerCoordinator::runDeferredContent(std::weak_ptr<TowerCoordinator> weak,
                                                          std::uint64_t generation,
                                                          SourceItem child, std::string token,
                                                          platform::Size target,
                                                          ItemIdentity identity) {
    auto self = weak.lock();
    if (!self || self->towerOpenGeneration_ != generation) {
        co_return;
    }
    auto realizing = self->realizePreview(child, token, target);
    self.reset();
    const RealizedPicture picture = co_await std::move(realizing);
    self = weak.lock();
    if (!self || self->towerOpenGeneration_ != generation || picture.isIconFallback ||
        !picture.image) {
        co_return;
    }
    if (self->towerLiveFramePainted_.contains(identity)) {
        co_return;
    }
    // The next opening shows the copy the capture cache kept of this capture first; drawn into
    // the cell now, after the paint, that first paint need not scale it. Where the realizer
    // handed that very copy on, the cell shows the kept image itself rather than a second one.
    const auto kept = self->d_.captureCache->lastGoodPixels(ItemIdentity{token});
    self->d_.tower->updateChildImage(kept == picture.image ? self->keptImages_.image(token, kept)
                                                           : tower_pictures::image(*picture.image),
                                     identity);
    if (kept) {
        self->d_.tower->prepareNextChildImage(self->keptImages_.image(token, kept), identity);
    }
}

platform::Task<TowerCoordinator::RealizedPicture>
TowerCoordinator::realizePreview(SourceItem child, std::string token, platform::Size targetSize) {
    return runRealize(weak_from_this(), std::move(child), std::move(token), targetSize);
}

platform::Task<TowerCoordinator::RealizedPicture>
TowerCoordinator::runRealize(std::weak_ptr<TowerCoordinator> weak, SourceItem child,
                             std::string token, platform::Size targetSize) {
    auto self = weak.lock();
    if (!self || self->host_.expired()) {
        co_return RealizedPicture{tower_pictures::capture(windowSymbol()), true};
    }
    const std::string key = self->host_.lock()->resolvedPreviewKey();
    const auto realizer = self->d_.previews->realizer(key);
    if (!realizer) {
        platform::debugLog([&] {
            return "preview " + child.identity.token + ": no realizer for key " + key +
                   ", falling back to icon";
        });
        co_return RealizedPicture{tower_pictures::capture(self->iconFallback(child)), true};
    }
    PreviewContext context;
    context.child = child;
    context.targetSize = targetSize;
    context.grantGranted = self->d_.grants->isGranted(GrantKind::screenCapture);
    context.cgWindowID = [token]() -> std::optional<std::uint32_t> {
        return WindowIdentity::captureNumber(token);
    };
    context.iconFallback = [weak, child]() -> PreviewPicture {
        if (const auto coordinator = weak.lock()) {
            return tower_pictures::capture(coordinator->iconFallback(child));
        }
        return tower_pictures::capture(tower_pictures::blank({1, 1}));
    };
    context.captureFrame = [weak, token, targetSize]() -> platform::Task<PreviewPicture> {
        return runCapturePreviewFrame(weak, token, targetSize);
    };
    context.startStream = []() -> platform::Task<std::shared_ptr<LiveStreamHandle>> {
        return noStream();
    };
    self.reset();
    PreviewResult result = co_await realizer->realize(std::move(context));
    co_return RealizedPicture{std::move(result.image), result.isIconFallback};
}

platform::Task<std::shared_ptr<LiveStreamHandle>> TowerCoordinator::noStream() {
    co_return nullptr;
}

platform::Task<PreviewPicture> TowerCoordinator::capturePreviewFrame(std::string token,
                                                                     platform::Size targetSize) {
    return runCapturePreviewFrame(weak_from_this(), std::move(token), targetSize);
}

platform::Task<PreviewPicture>
TowerCoordinator::runCapturePreviewFrame(std::weak_ptr<TowerCoordinator> weak, std::string token,
                                         platform::Size targetSize) {
    const CaptureOutcome outcome = co_await runCaptureOutcome(weak, token);
    const auto self = weak.lock();
    if (!self) {
        co_return nullptr;
    }
    switch (outcome.kind) {
    case CaptureOutcome::Kind::realFrame: {
        platform::debugLog([&] {
            return "preview " + token + ": real frame " + std::to_string(outcome.width) + "x" +
                   std::to_string(outcome.height) + ", rendering preview";
        });
        // The kept copy covers the target with the picture's own proportions, so the next
        // opening shows it undistorted; the cell is drawn from it too, so the window's picture at
        // its own size (the screen's, for a full-screen window) goes at once.
        const platform::Size kept = PreviewThumbnailLayout::covering(
            {double(outcome.width), double(outcome.height)}, targetSize, targetSize);
        const auto copy = window_capture::downscaledForCache(outcome.image, whole(kept.width),
                                                             whole(kept.height));
        const CapturedFrame frame{copy->width, copy->height, true};
        self->d_.captureCache->storeGood(frame, copy, ItemIdentity{token});
        // Converted now, after the paint, so that the next opening draws it at once.
        self->keptImages_.image(token, copy);
        co_return copy;
    }
    case CaptureOutcome::Kind::placeholder:
        platform::debugLog([&] {
            return "preview " + token + ": capture returned a placeholder " +
                   std::to_string(outcome.width) + "x" + std::to_string(outcome.height) +
                   " rejected (no non-transparent alpha or degenerate size), falling "
                   "back to icon";
        });
        co_return nullptr;
    case CaptureOutcome::Kind::noWindowID:
        platform::debugLog([&] {
            return "preview " + token + ": identity carries no window number, falling back to icon";
        });
        co_return nullptr;
    case CaptureOutcome::Kind::unavailable:
        break;
    }
    platform::debugLog([&] {
        return "preview " + token +
               ": capture returned nothing (window not shareable or the capture failed), "
               "attempting the stream fallback";
    });
    co_return co_await runStreamFallback(weak, token, targetSize);
}

platform::Task<CaptureOutcome> TowerCoordinator::captureOutcome(std::string token) {
    return runCaptureOutcome(weak_from_this(), std::move(token));
}

platform::Task<CaptureOutcome>
TowerCoordinator::runCaptureOutcome(std::weak_ptr<TowerCoordinator> weak, std::string token) {
    const auto number = WindowIdentity::captureNumber(token);
    if (!number) {
        co_return CaptureOutcome{CaptureOutcome::Kind::noWindowID, nullptr, 0, 0};
    }
    std::shared_ptr<platform::WindowCapture> capture;
    if (const auto self = weak.lock()) {
        capture = self->d_.capture;
    }
    if (!capture) {
        co_return CaptureOutcome{};
    }
    std::optional<platform::CapturedImage> image =
        co_await capture->captureImage(*number, window_capture::configVariants.front());
    if (!image) {
        co_return CaptureOutcome{};
    }
    if (!platform::hasRealContent(*image)) {
        co_return CaptureOutcome{CaptureOutcome::Kind::placeholder, nullptr, image->width,
                                 image->height};
    }
    const int width = image->width;
    const int height = image->height;
    co_return CaptureOutcome{CaptureOutcome::Kind::realFrame,
                             std::make_shared<const platform::CapturedImage>(std::move(*image)),
                             width, height};
}

platform::Task<PreviewPicture> TowerCoordinator::streamFallbackFrame(std::string token,
                                                                     platform::Size targetSize) {
    return runStreamFallback(weak_from_this(), std::move(token), targetSize);
}

platform::Task<PreviewPicture>
TowerCoordinator::runStreamFallback(std::weak_ptr<TowerCoordinator> weak, std::string token,
                                    platform::Size targetSize) {
    const auto number = WindowIdentity::captureNumber(token);
    if (!number) {
        co_return nullptr;
    }
    std::shared_ptr<LiveWindowStreamer> streamer;
    if (const auto self = weak.lock()) {
        streamer = self->d_.streamer;
    }
    PreviewPicture frame;
    if (streamer) {
        frame = co_await streamer->captureSingleFrame(*number, targetSize);
    }
    if (!frame) {
        platform::debugLog([&] {
            return "preview " + token +
                   ": stream fallback yielded no real frame, falling back to icon";
        });
        co_return nullptr;
    }
    platform::debugLog([&] {
        return "preview " + token + ": stream fallback captured a real frame " +
               std::to_string(frame->width) + "x" + std::to_string(frame->height) +
               ", rendering preview";
    });
    if (const auto self = weak.lock()) {
        self->d_.captureCache->storeGood(CapturedFrame{frame->width, frame->height, true}, frame,
                                         ItemIdentity{token});
        self->keptImages_.image(token, frame);
    }
    co_return frame;
}

} // namespace vorlane
