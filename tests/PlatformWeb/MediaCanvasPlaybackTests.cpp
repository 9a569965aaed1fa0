// A WebM clip recorded by the engine itself, and the media canvas playing it (offscreen): the
// clip is a finished WebM file the asset scheme labels as such, and served through the scheme to
// the media page, it moves on the canvas's pictures over the floor colour.
#include "Hosting/Canvas/CanvasContentRuleList.h"
#include "Hosting/Canvas/CanvasPages.h"
#include "Hosting/Media/AssetContentType.h"
#include "Hosting/Media/AssetSchemeHandler.h"
#include "Hosting/Media/VideoContainerDimensions.h"
#include "Platform/Web/CanvasWebViewFactory.h"
#include "tests/PlatformWeb/Support/AssetStoreAnswer.h"
#include "tests/PlatformWeb/Support/WebMClip.h"
#include "tests/PlatformWeb/Support/WebTestSupport.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::platform {
namespace {

using namespace std::chrono_literals;
using testing::playheadOf;
using testing::waitUntil;

int redOf(std::uint32_t pixel) {
    return int((pixel >> 16) & 0xFF);
}
int greenOf(std::uint32_t pixel) {
    return int((pixel >> 8) & 0xFF);
}
int blueOf(std::uint32_t pixel) {
    return int(pixel & 0xFF);
}

// A folder of the test's own, gone with it.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vorlane-clip-XXXXXX").string();
        path_ =
            ::mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
    }
    ~ScratchFolder() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::vector<std::uint8_t> bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Recorded once for the whole program: the engine takes a few seconds to record one.
const std::optional<std::filesystem::path>& sharedClip() {
    static ScratchFolder folder;
    static const std::optional<std::filesystem::path> clip = testing::recordWebMClip(folder.path());
    return clip;
}

TEST(WebMClip, IsAFinishedWebMFileNamedByItsHashThatNamesItsSize) {
    const auto& clip = sharedClip();
    ASSERT_TRUE(clip.has_value()) << "the engine recorded no clip";
    const auto bytes = bytesOf(*clip);
    EXPECT_GT(bytes.size(), 1000u);
    EXPECT_EQ(AssetContentType::detect(bytes), "video/webm");
    EXPECT_EQ(VideoContainerDimensions::parse(bytes), (VideoPixelSize{160, 40}));
    EXPECT_TRUE(isAssetContentHash(clip->filename().string())) << *clip;
}

TEST(WebMClip, RecordsTheSizeAskedForInVP9Too) {
    ScratchFolder folder;
    testing::WebMClipRecording recording;
    recording.width = 64;
    recording.height = 48;
    recording.length = 600ms;
    recording.mimeType = "video/webm;codecs=vp9";
    const auto clip = testing::recordWebMClip(folder.path(), recording);
    ASSERT_TRUE(clip.has_value());
    const auto bytes = bytesOf(*clip);
    EXPECT_EQ(AssetContentType::detect(bytes), "video/webm");
    EXPECT_EQ(VideoContainerDimensions::parse(bytes), (VideoPixelSize{64, 48}));
}

TEST(WebMClip, SaysSoWhenTheRecorderCannotWriteTheType) {
    ScratchFolder folder;
    testing::WebMClipRecording recording;
    recording.mimeType = "video/x-no-such-type";
    EXPECT_FALSE(testing::recordWebMClip(folder.path(), recording).has_value());
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

// The canvas's floor: pure magenta, which the clip never shows.
constexpr double floorRed = 1.0;
constexpr double floorGreen = 0.0;
constexpr double floorBlue = 1.0;

bool isFloor(std::uint32_t pixel) {
    return redOf(pixel) > 235 && greenOf(pixel) < 20 && blueOf(pixel) > 235;
}

bool isClipGround(std::uint32_t pixel) {
    return std::abs(redOf(pixel) - testing::clipGroundRed) < 24 &&
           std::abs(greenOf(pixel) - testing::clipGroundGreen) < 24 &&
           std::abs(blueOf(pixel) - testing::clipGroundBlue) < 24;
}

bool allFloor(const Bitmap& frame) {
    return std::all_of(frame.pixels.begin(), frame.pixels.end(), isFloor);
}

// Whether the clip shows in the picture: some of its ground, none of the floor.
bool showsClip(const Bitmap& frame) {
    return !frame.isEmpty() &&
           std::any_of(frame.pixels.begin(), frame.pixels.end(), isClipGround) &&
           std::none_of(frame.pixels.begin(), frame.pixels.end(), isFloor);
}

const std::string mediaCanvasBase = std::string(AssetSchemeHandler::scheme) + "://media/";

struct MediaCanvas {
    CanvasWebView canvas;
    std::shared_ptr<testing::AssetStoreRequests> requests;
};

MediaCanvas mediaCanvasShowing(const std::filesystem::path& clip, const std::string& fill) {
    const std::string hash = clip.filename().string();
    auto requests = std::make_shared<testing::AssetStoreRequests>();
    CanvasWebView canvas = CanvasWebViewFactory::makeWebView(
        testing::assetStoreAnswer(clip.parent_path(), {hash}, requests), CanvasUserScript::source(),
        vorlane::CanvasContentRuleList::encoded());
    canvas.view->setCanvasSize({200, 40}, 1.0);
    // Under the media canvas's own host, so the page and the wrapper it frames share an origin.
    canvas.view->loadHtml(MediaCanvasDocument::html(), mediaCanvasBase);
    EXPECT_TRUE(waitUntil([&] { return !canvas.view->isLoading(); }, 15s));
    const nlohmann::json arguments = {
        mediaCanvasBase + hash, "video", fill, floorRed, floorGreen, floorBlue, 1.0};
    std::optional<WebScriptResult> set;
    canvas.view->callFunction("__vorlaneSetMedia", arguments.dump(),
                              [&set](WebScriptResult result) { set = std::move(result); });
    EXPECT_TRUE(waitUntil([&] { return set.has_value(); }, 10s));
    EXPECT_EQ(set.value_or(WebScriptResult{}).outcome, WebScriptResult::Outcome::value);
    return {std::move(canvas), std::move(requests)};
}

TEST(MediaCanvasPlayback, AServedClipMovesOnTheCanvasOverTheFloor) {
    const auto& clip = sharedClip();
    ASSERT_TRUE(clip.has_value()) << "the engine recorded no clip";
    MediaCanvas media = mediaCanvasShowing(*clip, "fill");
    WebCanvasView& view = *media.canvas.view;
    // The floor shows first, until the clip has decoded and covers it.
    ASSERT_TRUE(waitUntil([&] { return view.lastFrame() && showsClip(*view.lastFrame()); }, 20s))
        << "the clip never showed; scheme requests answered " << media.requests->answered
        << ", refused " << media.requests->refused << ", failed by the view "
        << view.refusals().failedSchemeRequests;
    const Bitmap first = *view.lastFrame();
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto& later = view.lastFrame();
            return later && showsClip(*later) && later->pixels != first.pixels;
        },
        10s))
        << "the clip stood still";
    const Bitmap second = *view.lastFrame();
    EXPECT_FALSE(allFloor(first));
    EXPECT_FALSE(allFloor(second));
    EXPECT_EQ(second.width, 200);
    EXPECT_EQ(second.height, 40);
    // The video read its bytes through the scheme, in ranges, and nothing was refused.
    EXPECT_GT(media.requests->ranged, 0u);
    EXPECT_EQ(media.requests->refused, 0u);
    EXPECT_EQ(view.refusals().failedSchemeRequests, 0u);
}

TEST(MediaCanvasPlayback, TheClipStartsOverAtItsEndAndKeepsMoving) {
    const auto& clip = sharedClip();
    ASSERT_TRUE(clip.has_value()) << "the engine recorded no clip";
    MediaCanvas media = mediaCanvasShowing(*clip, "fit");
    WebCanvasView& view = *media.canvas.view;
    ASSERT_TRUE(waitUntil([&] { return playheadOf(view).value_or(0) > 0; }, 20s));
    // The recorder's clip has no index to seek by; the loop starts it over all the same.
    double furthest = 0;
    ASSERT_TRUE(waitUntil(
        [&] {
            const double now = playheadOf(view).value_or(furthest);
            const bool wrapped = now + 0.5 < furthest;
            furthest = std::max(furthest, now);
            return wrapped;
        },
        testing::WebMClipRecording{}.length + 10s))
        << "the clip did not start over; furthest " << furthest << " s";
    EXPECT_GT(furthest, 1.0);
    ASSERT_NE(view.lastFrame(), nullptr);
    const Bitmap after = *view.lastFrame();
    EXPECT_TRUE(waitUntil(
        [&] {
            const auto& later = view.lastFrame();
            return later && later->pixels != after.pixels && !allFloor(*later);
        },
        10s))
        << "the clip stood still once it had started over";
}

} // namespace
} // namespace vorlane::platform
