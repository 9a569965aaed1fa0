// The media canvas playing a clip paints at the clip's rate, not the screen's: in every fill
// mode, tiled included, each of the clip's frames reaches the pictures it hands on once (over at
// most two of the engine's frames), so a clip slower than the screen costs its own frame rate and
// no more. The clip is the probes' WebM sample, ten frames a second, so a page drawing at the
// screen's rate hands on five or more equal pictures for each of its frames.
#include "Hosting/Canvas/CanvasContentRuleList.h"
#include "Hosting/Canvas/CanvasPages.h"
#include "Hosting/Media/AssetSchemeHandler.h"
#include "Platform/Crypto/Sha256.h"
#include "Platform/Web/CanvasWebViewFactory.h"
#include "tests/PlatformWeb/Support/AssetStoreAnswer.h"
#include "tests/PlatformWeb/Support/WebTestSupport.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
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

const std::string mediaCanvasBase = std::string(AssetSchemeHandler::scheme) + "://media/";

// A store folder of the test's own holding the sample under its hash, gone with it.
class SampleStore {
public:
    SampleStore() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vorlane-repaint-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            return;
        }
        folder_ = pattern;
        std::ifstream in(VORLANE_MEDIA_REPAINT_CLIP, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                              std::istreambuf_iterator<char>()};
        if (bytes.empty()) {
            return;
        }
        hash_ = sha256Hex(bytes);
        std::ofstream out(folder_ / hash_, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    ~SampleStore() {
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
    }
    SampleStore(const SampleStore&) = delete;
    SampleStore& operator=(const SampleStore&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    const std::string& hash() const { return hash_; }

private:
    std::filesystem::path folder_;
    std::string hash_;
};

// The canvas's floor: pure magenta.
bool isFloor(std::uint32_t pixel) {
    return ((pixel >> 16) & 0xFF) > 235 && ((pixel >> 8) & 0xFF) < 20 && (pixel & 0xFF) > 235;
}

// Whether the clip covers the picture: opaque throughout, and not all of it the floor.
bool showsClip(const Bitmap* frame) {
    return frame != nullptr && !frame->isEmpty() &&
           std::all_of(frame->pixels.begin(), frame->pixels.end(),
                       [](std::uint32_t pixel) { return (pixel >> 24) == 0xFF; }) &&
           std::any_of(frame->pixels.begin(), frame->pixels.end(),
                       [](std::uint32_t pixel) { return !isFloor(pixel); });
}

class MediaCanvasRepaint : public ::testing::TestWithParam<const char*> {};

TEST_P(MediaCanvasRepaint, PicturesComeAtTheClipsRateNotTheScreens) {
    SampleStore store;
    ASSERT_FALSE(store.hash().empty()) << "no sample at " << VORLANE_MEDIA_REPAINT_CLIP;
    CanvasWebView canvas = CanvasWebViewFactory::makeWebView(
        testing::assetStoreAnswer(store.folder(), {store.hash()}), CanvasUserScript::source(),
        vorlane::CanvasContentRuleList::encoded());
    WebCanvasView& view = *canvas.view;
    view.setCanvasSize({200, 40}, 1.0);
    view.loadHtml(MediaCanvasDocument::html(), mediaCanvasBase);
    ASSERT_TRUE(waitUntil([&] { return !view.isLoading(); }, 15s));
    const nlohmann::json arguments = {
        mediaCanvasBase + store.hash(), "video", GetParam(), 1.0, 0.0, 1.0, 1.0};
    std::optional<WebScriptResult> set;
    view.callFunction("__vorlaneSetMedia", arguments.dump(),
                      [&set](WebScriptResult result) { set = std::move(result); });
    ASSERT_TRUE(waitUntil([&] { return set.has_value(); }, 10s));
    ASSERT_EQ(set->outcome, WebScriptResult::Outcome::value) << set->error;
    ASSERT_TRUE(waitUntil([&] { return playheadOf(view).value_or(0) > 0.2; }, 20s))
        << "the clip never played";
    ASSERT_TRUE(waitUntil([&] { return showsClip(view.lastFrame()); }, 10s))
        << "the clip never showed";
    const std::optional<double> start = playheadOf(view);
    ASSERT_TRUE(start.has_value());

    std::optional<std::vector<std::uint32_t>> previous;
    int changed = 0;
    int repeated = 0;
    const auto watch = view.observeFrames([&](const Image& frame) {
        const auto& pixels = frame.bitmap().pixels;
        if (previous) {
            ++(pixels == *previous ? repeated : changed);
        }
        previous = pixels;
    });
    // Two seconds of the clip: twenty of its frames.
    ASSERT_TRUE(waitUntil([&] { return playheadOf(view).value_or(*start) >= *start + 2.0; }, 15s))
        << "the clip did not play on";
    watch->dispose();

    EXPECT_GE(changed, 8) << "the clip's frames did not reach the canvas's pictures";
    // A page drawing at the screen's rate hands on each of the clip's frames five times over or
    // more; a tiled clip's change reaches the picture over two of the engine's frames at most.
    EXPECT_LE(repeated, 2 * changed)
        << repeated << " pictures repeated the one before, " << changed << " were new";
}

INSTANTIATE_TEST_SUITE_P(FillModes, MediaCanvasRepaint,
                         ::testing::Values("fill", "fit", "stretch", "tile"));

} // namespace
} // namespace vorlane::platform
