// The thread of one X11 window stream and what it does each turn.
#include "Platform/X11/X11WindowStream.h"

#include "Platform/X11/XcbConnection.h"
#include "Platform/X11/XcbPictures.h"

#include <chrono>
#include <utility>

namespace vorlane::platform::x11 {
namespace {

// Everything the stream's thread uses, and nothing else does.
struct StreamState {
    std::optional<std::string> displayName;
    std::uint32_t frame = 0;
    std::uint32_t window = 0;
    WindowStreamSettings settings;
    std::shared_ptr<FrameSink> sink;
    std::shared_ptr<const DoubtedWindows> doubted;
    std::unique_ptr<XcbConnection> connection;
    // The stream's pictures over its connection, of the windows the desktop's redirected.
    std::unique_ptr<XcbPictures> pictures;
    bool connectionTried = false;

    void takeFrame() {
        if (!connectionTried) {
            connectionTried = true;
            connection = XcbConnection::open(displayName ? displayName->c_str() : nullptr);
            if (connection) {
                pictures = std::make_unique<XcbPictures>(*connection);
            }
        }
        if (!connection || connection->hasError()) {
            return;
        }
        // Nothing is selected on this connection; what reaches its queue (errors of requests
        // that are not waited for) is let go of.
        while (connection->pollEvent()) {
        }
        const auto placed = connection->placements({frame, window});
        // An unmapped window (minimized, on another desktop, closed) has no picture this turn,
        // nor has one whose picture still holds what covered it.
        if (!placed[0] || !placed[1] || !placed[0]->viewable ||
            (doubted && doubted->contains(frame))) {
            return;
        }
        const Rect outer = placed[0]->rect;
        const Rect inner = placed[1]->rect;
        const Rect area{Point{inner.origin.x - outer.origin.x, inner.origin.y - outer.origin.y},
                        inner.size};
        auto image = pictures->captureTopLevel(frame, area, placed[0]->depth != 32);
        if (!image) {
            return;
        }
        sink->offer(fittedImage(std::move(*image), settings.width, settings.height));
    }
};

class X11WindowStream final : public WindowStream {
public:
    X11WindowStream(std::unique_ptr<StreamState> state, Duration interval)
        : state_(std::move(state)),
          thread_(interval, [state = state_.get()] { state->takeFrame(); }) {}

    void requestStop() override { thread_.requestStop(); }
    bool hasEnded() const override { return thread_.hasEnded(); }

private:
    // Declared first, so that it goes after the thread has ended.
    std::unique_ptr<StreamState> state_;
    StreamThread thread_;
};

} // namespace

std::unique_ptr<WindowStream> startX11WindowStream(std::optional<std::string> displayName,
                                                   std::uint32_t frame, std::uint32_t window,
                                                   WindowStreamSettings settings,
                                                   std::shared_ptr<FrameSink> sink,
                                                   std::shared_ptr<const DoubtedWindows> doubted) {
    auto state = std::make_unique<StreamState>();
    state->displayName = std::move(displayName);
    state->frame = frame;
    state->window = window;
    state->settings = settings;
    state->sink = std::move(sink);
    state->doubted = std::move(doubted);
    const auto interval = std::chrono::duration_cast<Duration>(std::chrono::seconds(1)) /
                          (settings.framesPerSecond > 0 ? settings.framesPerSecond : 1);
    return std::make_unique<X11WindowStream>(std::move(state), interval);
}

} // namespace vorlane::platform::x11
