// Live pictures of an open tower's windows: after the first paint one stream per window child
// that can be streamed, within a budget, each frame repainting its cell and now and then
// refreshing the child's capture cache entry; the streams end with the opening they belong to.
#include "Vorlane/Towers/TowerCoordinator.h"

#include "Engine/Model/ItemIdentityForms.h"
#include "Hosting/Previews/BundledPreviewExtension.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/Towers/TowerPictures.h"

#include <utility>

namespace vorlane {
namespace {

// The streamer's streams, which start at once.
class StreamerStreams final : public TowerLiveStreams {
public:
    explicit StreamerStreams(std::shared_ptr<LiveWindowStreamer> streamer)
        : streamer_(std::move(streamer)) {}

    platform::Task<std::shared_ptr<LiveStreamHandle>>
    start(std::uint32_t windowNumber, platform::Size targetSize, int fps,
          LiveWindowStreamer::FrameHandler onFrame) override {
        std::shared_ptr<LiveStreamHandle> handle;
        if (streamer_) {
            handle = streamer_->start(windowNumber, targetSize, fps, std::move(onFrame));
        }
        return ready(std::move(handle));
    }
    void stop(const LiveStreamHandle& handle) override {
        if (streamer_) {
            streamer_->stop(handle);
        }
    }
    void stopAll() override {
        if (streamer_) {
            streamer_->stopAll();
        }
    }

private:
    static platform::Task<std::shared_ptr<LiveStreamHandle>>
    ready(std::shared_ptr<LiveStreamHandle> handle) {
        co_return handle;
    }

    std::shared_ptr<LiveWindowStreamer> streamer_;
};

int whole(double value) {
    return value > 0 && value < 2147483647.0 ? int(value) : 0;
}

} // namespace

std::shared_ptr<TowerLiveStreams> towerLiveStreams(std::shared_ptr<LiveWindowStreamer> streamer) {
    return std::make_shared<StreamerStreams>(std::move(streamer));
}

void TowerCoordinator::startLiveStreams(
    std::uint64_t generation, const std::string& previewKey,
    const std::unordered_map<ItemIdentity, platform::Size>& targets,
    const std::unordered_map<ItemIdentity, std::string>& tokens) {
    platform::assertMainThread("TowerCoordinator.startLiveStreams");
    const auto host = host_.lock();
    if (!host || previewKey != BundledPreviewKey::live) {
        return;
    }
    if (!d_.grants->isGranted(GrantKind::screenCapture)) {
        platform::debugLog("live previews on but .screenCapture not granted, no streams started");
        return;
    }
    std::vector<ItemIdentity> streamable;
    if (!targets.empty()) {
        for (const auto& identity : d_.tower->renderedChildIdentities()) {
            if (targets.contains(identity) && !towerReshapedImageIdentities_.contains(identity)) {
                streamable.push_back(identity);
            }
        }
    }
    if (streamable.size() > liveStreamBudget) {
        const std::string count = std::to_string(streamable.size());
        const std::string budget = std::to_string(liveStreamBudget);
        if (!host->keepLiveManyWindows()) {
            platform::debugLog([&] {
                return "live stream budget: " + count +
                       " streamable children exceed the budget of " + budget +
                       " and the keep-live override is off, degrading this open to the "
                       "snapshot path";
            });
            return;
        }
        platform::debugLog([&] {
            return "live stream budget: " + count + " streamable children exceed the budget of " +
                   budget + ", keep-live override is on, streaming all";
        });
    }
    platform::debugLog([&] {
        return "starting live preview streams for " + std::to_string(streamable.size()) +
               " visible child(ren)";
    });
    const std::weak_ptr<TowerCoordinator> weak = weak_from_this();
    for (const auto& identity : streamable) {
        const auto target = targets.find(identity);
        const auto token = tokens.find(identity);
        if (target == targets.end() || token == tokens.end()) {
            continue;
        }
        const auto number = WindowIdentity::captureNumber(token->second);
        if (!number) {
            continue;
        }
        platform::spawn(*d_.executor, &TowerCoordinator::runStreamStart, weak, generation, *number,
                        target->second, identity, token->second)
            .detach();
    }
}

platform::Task<void> TowerCoordinator::runStreamStart(std::weak_ptr<TowerCoordinator> weak,
                                                      std::uint64_t generation,
                                                      std::uint32_t windowNumber,
                                                      platform::Size target, ItemIdentity identity,
                                                      std::string token) {
    const auto self = weak.lock();
    if (!self || self->towerOpenGeneration_ != generation || !self->d_.liveStreams) {
        co_return;
    }
    const auto streams = self->d_.liveStreams;
    LiveWindowStreamer::FrameHandler onFrame = [weak, generation, identity,
                                                token](LiveWindowStreamer::Frame frame) {
        acceptLiveFrame(std::move(frame), weak, generation, identity, token);
    };
    auto starting =
        streams->start(windowNumber, target, liveStreamFramesPerSecond, std::move(onFrame));
    // Held across the start: its answer must reach this coordinator to be kept or stopped.
    const std::shared_ptr<LiveStreamHandle> handle = co_await std::move(starting);
    if (self->towerOpenGeneration_ != generation) {
        if (handle) {
            streams->stop(*handle);
        }
        co_return;
    }
    if (!handle) {
        platform::debugLog([&] {
            return "live stream start returned nil for " + identity.token +
                   ", keeping static frame";
        });
        co_return;
    }
    self->liveStreamHandles_.push_back(handle);
    platform::debugLog([&] {
        return "live stream started for " + identity.token + " at target " +
               std::to_string(whole(target.width)) + "x" + std::to_string(whole(target.height));
    });
}

void TowerCoordinator::acceptLiveFrame(LiveWindowStreamer::Frame frame,
                                       const std::weak_ptr<TowerCoordinator>& weak,
                                       std::uint64_t generation, const ItemIdentity& identity,
                                       const std::string& token) {
    const auto self = weak.lock();
    if (!self || self->towerOpenGeneration_ != generation || !frame) {
        return;
    }
    self->towerLiveFramePainted_.insert(identity);
    self->d_.captureCache->storeGood(CapturedFrame{frame->width, frame->height, true}, frame,
                                     ItemIdentity{token}, liveFrameCacheInterval);
    self->d_.tower->updateChildImage(self->keptImages_.image(token, frame), identity);
    ++self->liveFramesPainted_;
}

void TowerCoordinator::stopLiveStreams() {
    if (liveStreamHandles_.empty()) {
        return;
    }
    platform::debugLog([&] {
        return "stopping " + std::to_string(liveStreamHandles_.size()) + " live preview stream(s)";
    });
    if (d_.liveStreams) {
        d_.liveStreams->stopAll();
    }
    liveStreamHandles_.clear();
}

} // namespace vorlane
