// A taint check reads the page's canvas back with the framed media drawn in it; a page that shows
// no media yet reads back without an exception too, so each check first waits for the picture it
// is about (a decoded image, a video frame with a width) and fails when none comes, rather than
// passing over an empty frame.
#include "Probes/BarMedia/CanvasTaintLeg.h"

#include "Hosting/Stores/AssetStore.h"
#include "Probes/BarMedia/CanvasCaptureVideoLegs.h"
#include "Probes/BarMedia/ProbeVideoFixture.h"
#include "Probes/Kit/ProbeBytes.h"
#include "Probes/Kit/ProbePause.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>

namespace vorlane::probes {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr std::string_view folderPrefix = "vorlane-probe-bar-media-canvas-taint-";
constexpr platform::Duration canvasTaintPageLoadTimeout = 5s;
constexpr platform::Duration pictureTimeout = 5s;
constexpr platform::Duration picturePoll = 100ms;

// Looks at once and then every 100 ms for up to 5 s whether the framed document shows the kind's
// picture.
platform::Task<bool> awaitFramedSource(std::shared_ptr<CanvasLegBench> bench, std::string kind) {
    platform::Executor& executor = bench->executor();
    const auto deadline = executor.now() + pictureTimeout;
    for (;;) {
        const bool shown = co_await bench->framedSourceIsShown(kind);
        if (shown) {
            co_return true;
        }
        if (executor.now() >= deadline) {
            co_return false;
        }
        co_await probePause(executor, picturePoll);
    }
}

// The taint criterion of one kind: the picture awaited, then the read-back.
platform::Task<LegCriterion> taintCriterion(std::shared_ptr<CanvasLegBench> bench, std::string name,
                                            std::string kind, std::string missing) {
    const bool shown = co_await awaitFramedSource(bench, kind);
    if (!shown) {
        co_return LegCriterion{std::move(name), false, std::move(missing)};
    }
    const auto thrown = co_await bench->readTaint();
    if (thrown) {
        co_return LegCriterion{std::move(name), false, "threw: " + *thrown};
    }
    co_return LegCriterion{std::move(name), true, "getImageData succeeded"};
}

} // namespace

platform::Task<LegCriterionList> canvasTaintAndReadbackLeg(std::shared_ptr<CanvasLegBench> bench) {
    LegCriterionList list;
    auto image = makeQuadrantFixturePNG(200, 80);
    if (!image) {
        list.push_back({"leg-g-the-image-fixture-could-not-be-built", false, {}});
        co_return list;
    }
    const auto videoBytes = probeVideoFixtureBytes();
    if (videoBytes.empty()) {
        list.push_back({"leg-g-the-video-fixture-could-not-be-read", false,
                        std::string(probeVideoFixtureName)});
        co_return list;
    }
    platform::Executor& executor = bench->executor();
    const fs::path folder = bench->makeScratchFolder(std::string(folderPrefix));
    const auto imageHash = co_await bench->storeInScratch(folder, std::move(*image));
    std::optional<std::string> videoHash;
    if (imageHash) {
        std::vector<std::uint8_t> video(videoBytes.begin(), videoBytes.end());
        videoHash = co_await bench->storeInScratch(folder, std::move(video));
    }
    if (!imageHash || !videoHash) {
        bench->removeScratchFolder(folder);
        list.push_back({"leg-g-a-fixture-could-not-be-staged-in-the-asset-store", false, {}});
        co_return list;
    }
    const auto cleanUp = [&] {
        bench->restoreSurface();
        bench->removeScratchFolder(folder);
    };
    bench->installOwnCanvas(folder, {*imageHash, *videoHash}, std::string(taintLegBaseURL));
    const bool loaded = co_await bench->waitForPageLoad(canvasTaintPageLoadTimeout);
    if (!loaded) {
        cleanUp();
        list.push_back({"leg-g-the-canvas-page-finished-loading", false, {}});
        co_return list;
    }
    const std::string base(taintLegBaseURL);
    const std::string floorHash = AssetStore::hash(makeUTF8Data(taintLegFloorText));

    co_await bench->pushMedia(base + *imageHash, "image", "fill");
    co_await probePause(executor, 500ms);
    auto imageTaint =
        co_await taintCriterion(bench, "leg-g-taint-an-image-source-does-not-taint-the-canvas",
                                "image", std::string(noImageToDraw));
    list.push_back(std::move(imageTaint));
    co_await bench->pushMedia(base + *videoHash, "video", "fill");
    auto videoTaint =
        co_await taintCriterion(bench, "leg-g-taint-a-video-source-does-not-taint-the-canvas",
                                "video", std::string(noVideoFrameToDraw));
    list.push_back(std::move(videoTaint));

    co_await bench->pushMedia(base + floorHash, "image", "fill");
    co_await probePause(executor, 300ms);
    const auto floor = co_await bench->readGrid();
    if (!floor) {
        list.push_back({"leg-g-readback-the-floor-only-baseline-was-read-back", false, {}});
        cleanUp();
        co_return list;
    }
    list.push_back(
        {"leg-g-readback-the-floor-only-baseline-was-read-back", true, pageGridText(*floor)});

    co_await bench->pushMedia(base + *imageHash, "image", "fill");
    co_await probePause(executor, 300ms);
    const auto imageGrid = co_await bench->readGrid();
    if (!imageGrid) {
        list.push_back({"leg-g-readback-the-image-draw-was-read-back", false, {}});
    } else {
        list.push_back({"leg-g-readback-the-image-draw-differs-from-the-floor-colour-alone",
                        !intArrayArrayEqual(*imageGrid, *floor),
                        {}});
    }

    co_await bench->pushMedia(base + *videoHash, "video", "fill");
    const auto deadline = executor.now() + pictureTimeout;
    bool started = false;
    while (executor.now() < deadline) {
        const auto time = co_await bench->videoCurrentTime();
        if (time && *time > 0.0) {
            started = true;
            break;
        }
        co_await probePause(executor, picturePoll);
    }
    list.push_back(
        {"leg-g-readback-the-video-actually-started-before-the-video-readback", started, {}});
    const auto described = co_await bench->videoElementDescription();
    const std::string element = described.value_or("unreadable");
    co_await probePause(executor, 200ms);
    const auto videoGrid = co_await bench->readGrid();
    if (!videoGrid) {
        list.push_back({"leg-g-readback-the-video-draw-was-read-back", false, {}});
    } else {
        list.push_back({"leg-g-readback-the-video-draw-differs-from-the-floor-colour-alone",
                        !intArrayArrayEqual(*videoGrid, *floor),
                        "video_samples=" + pageGridText(*videoGrid) +
                            " floor_samples=" + pageGridText(*floor) + " element=" + element});
    }
    cleanUp();
    co_return list;
}

} // namespace vorlane::probes
