// The canvas capture probe's taint and read-back leg over a bench of the tests' own, on virtual
// time: its records in order, a taint check that waits for the picture it is about (and fails
// without one instead of passing over an empty frame), where the leg stops, and its clean-up.
#include "Probes/BarMedia/CanvasTaintLeg.h"

#include "Hosting/Stores/AssetStore.h"
#include "Probes/BarMedia/CanvasCaptureVideoLegs.h"
#include "Probes/Kit/ProbeBytes.h"
#include "tests/Probes/BarMedia/VideoLegFakeBench.h"
#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

using testing::criterionNamed;
using testing::FakeCanvasLegBench;
using testing::finishOnVirtualTime;
using testing::namesOf;

class TaintLeg : public vorlane::test_support::ExecutorFixture {
protected:
    std::shared_ptr<FakeCanvasLegBench> bench = std::make_shared<FakeCanvasLegBench>(executor);

    LegCriterionList run() {
        return finishOnVirtualTime(executor, canvasTaintAndReadbackLeg(bench));
    }
    void expectCleanedUp(int restored = 1) {
        EXPECT_EQ(bench->surfacesRestored, restored);
        ASSERT_EQ(bench->foldersMade.size(), 1u);
        EXPECT_EQ(bench->foldersRemoved, bench->foldersMade);
    }
};

TEST_F(TaintLeg, ACompleteRunRecordsSixCriteriaInOrderOverItsOwnPage) {
    const auto list = run();
    EXPECT_EQ(namesOf(list),
              (std::vector<std::string>{
                  "leg-g-taint-an-image-source-does-not-taint-the-canvas",
                  "leg-g-taint-a-video-source-does-not-taint-the-canvas",
                  "leg-g-readback-the-floor-only-baseline-was-read-back",
                  "leg-g-readback-the-image-draw-differs-from-the-floor-colour-alone",
                  "leg-g-readback-the-video-actually-started-before-the-video-readback",
                  "leg-g-readback-the-video-draw-differs-from-the-floor-colour-alone",
              }));
    for (const auto& criterion : list) {
        EXPECT_TRUE(criterion.passed) << criterion.name;
    }
    EXPECT_EQ(list[0].detail, "getImageData succeeded");
    EXPECT_EQ(list[1].detail, "getImageData succeeded");
    EXPECT_EQ(list[2].detail, pageGridText(*bench->floorGrid));
    EXPECT_EQ(list[3].detail, "");
    EXPECT_EQ(list[5].detail, "video_samples=" + pageGridText(*bench->videoGrid) +
                                  " floor_samples=" + pageGridText(*bench->floorGrid) +
                                  " element=vorlane-asset://x 48x80 t=1.5");
    // Its own page, serving the quadrant picture and the probe video alone; the floor's hash
    // is pushed but never permitted.
    ASSERT_EQ(bench->canvasesInstalled.size(), 1u);
    EXPECT_EQ(bench->canvasesInstalled[0].size(), 2u);
    EXPECT_EQ(bench->baseURLs[0], "vorlane-asset://bar-media-canvas-taint-leg/");
    const std::string floorURL = "vorlane-asset://bar-media-canvas-taint-leg/" +
                                 AssetStore::hash(makeUTF8Data("leg-g floor baseline"));
    EXPECT_EQ(std::count(bench->pushedURLs.begin(), bench->pushedURLs.end(), floorURL), 1);
    EXPECT_EQ(bench->canvasesInstalled[0].count(floorURL.substr(floorURL.rfind('/') + 1)), 0u);
    EXPECT_TRUE(
        bench->foldersMade[0].starts_with("/scratch/vorlane-probe-bar-media-canvas-taint-"));
    expectCleanedUp();
}

TEST_F(TaintLeg, ATaintCheckWithNoPictureToDrawFailsAfterFiveSecondsInsteadOfPassing) {
    const struct {
        std::string kind;
        std::string failing;
        std::string detail;
    } cases[] = {
        {"video", "leg-g-taint-a-video-source-does-not-taint-the-canvas", "no video frame to draw"},
        {"image", "leg-g-taint-an-image-source-does-not-taint-the-canvas", "no image to draw"},
    };
    for (const auto& c : cases) {
        bench = std::make_shared<FakeCanvasLegBench>(executor);
        bench->neverShown = {c.kind};
        const auto start = executor.now();
        const auto list = run();
        const auto* failing = criterionNamed(list, c.failing);
        ASSERT_NE(failing, nullptr);
        EXPECT_FALSE(failing->passed);
        EXPECT_EQ(failing->detail, c.detail);
        EXPECT_GE(executor.now() - start, std::chrono::seconds(5));
        // The read-backs go on all the same.
        EXPECT_EQ(list.size(), 6u);
    }
}

TEST_F(TaintLeg, AThrownReadBackFailsItsTaintCriterionWithTheExceptionsText) {
    bench->taintFor["video"] = "SecurityError: The canvas has been tainted by cross-origin data.";
    const auto list = run();
    EXPECT_TRUE(list[0].passed);
    EXPECT_EQ(list[1], (LegCriterion{"leg-g-taint-a-video-source-does-not-taint-the-canvas", false,
                                     "threw: SecurityError: The canvas has been tainted by "
                                     "cross-origin data."}));
}

TEST_F(TaintLeg, WithoutAFloorReadBackTheListEndsAfterTheFloorCriterion) {
    bench->floorGrid = std::nullopt;
    const auto list = run();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.back(),
              (LegCriterion{"leg-g-readback-the-floor-only-baseline-was-read-back", false, {}}));
    expectCleanedUp();
}

TEST_F(TaintLeg, ReadBacksEqualToTheFloorOrMissingFailUnderTheirOwnNames) {
    const struct {
        std::optional<PageGrid> image;
        std::optional<PageGrid> video;
        LegCriterion imageRecord;
        std::string videoName;
        bool videoPassed;
    } cases[] = {
        {PageGrid(9, {0, 0, 0, 255}),
         PageGrid(9, {0, 0, 0, 255}),
         {"leg-g-readback-the-image-draw-differs-from-the-floor-colour-alone", false, {}},
         "leg-g-readback-the-video-draw-differs-from-the-floor-colour-alone",
         false},
        {std::nullopt,
         std::nullopt,
         {"leg-g-readback-the-image-draw-was-read-back", false, {}},
         "leg-g-readback-the-video-draw-was-read-back",
         false},
        // One sample apart is a difference.
        {PageGrid{{0, 0, 0, 255},
                  {0, 0, 0, 255},
                  {0, 0, 0, 255},
                  {0, 0, 0, 255},
                  {0, 0, 1, 255},
                  {0, 0, 0, 255},
                  {0, 0, 0, 255},
                  {0, 0, 0, 255},
                  {0, 0, 0, 255}},
         PageGrid(9, {9, 9, 9, 255}),
         {"leg-g-readback-the-image-draw-differs-from-the-floor-colour-alone", true, {}},
         "leg-g-readback-the-video-draw-differs-from-the-floor-colour-alone",
         true},
    };
    for (const auto& c : cases) {
        bench = std::make_shared<FakeCanvasLegBench>(executor);
        bench->imageGrid = c.image;
        bench->videoGrid = c.video;
        const auto list = run();
        ASSERT_EQ(list.size(), 6u);
        EXPECT_EQ(list[3], c.imageRecord);
        EXPECT_EQ(list[5].name, c.videoName);
        EXPECT_EQ(list[5].passed, c.videoPassed);
        if (!c.video) {
            EXPECT_EQ(list[5].detail, "");
        }
    }
}

TEST_F(TaintLeg, AVideoThatNeverStartsFailsItsStartAndItsReadBackIsStillRecorded) {
    bench->videoNeverStarts = true;
    bench->elementDescription = std::nullopt;
    const auto list = run();
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list[4],
              (LegCriterion{"leg-g-readback-the-video-actually-started-before-the-video-readback",
                            false,
                            {}}));
    EXPECT_TRUE(list[5].detail.ends_with(" element=unreadable"));
}

TEST_F(TaintLeg, EachStagingFailureIsTheLegsOneRecordAndLeavesNothingBehind) {
    const struct {
        bool storeRefuses;
        bool pageLoads;
        std::string name;
        int restored;
    } cases[] = {
        {true, true, "leg-g-a-fixture-could-not-be-staged-in-the-asset-store", 0},
        {false, false, "leg-g-the-canvas-page-finished-loading", 1},
    };
    for (const auto& c : cases) {
        bench = std::make_shared<FakeCanvasLegBench>(executor);
        bench->storeRefuses = c.storeRefuses;
        bench->pageLoads = c.pageLoads;
        const auto list = run();
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0], (LegCriterion{c.name, false, {}}));
        expectCleanedUp(c.restored);
        EXPECT_TRUE(bench->pushedURLs.empty());
    }
}

} // namespace
} // namespace vorlane::probes
