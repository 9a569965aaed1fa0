// Telling the bar's canvas that the bar is concealed or revealed, as the vector picture leg's
// timeline measurements do through the driving port: the page of a worn pick is sent the
// concealment call, and nothing is sent once no canvas page is worn.
#include "Probes/BarMedia/SvgTimelineReadings.h"

#include "Probes/BarMedia/SvgBackgroundLeg.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/CanvasActs.h"
#include "tests/Probes/Kit/ProbeKitTestSupport.h"
#include "tests/Vorlane/Background/RecordingCanvasPage.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

class PageCanvas final : public HostedCanvas, public vorlane::test_support::RecordingCanvasPage {
public:
    bool isLoading() const override { return false; }
    platform::Task<std::optional<double>> readNumber(std::string) override { return none(); }

private:
    static platform::Task<std::optional<double>> none() { co_return std::nullopt; }
};

class RecordingPort final : public CanvasPort {
public:
    std::shared_ptr<HostedCanvas> makeCanvas(const CanvasRequest&) override {
        canvases.push_back(std::make_shared<PageCanvas>());
        return canvases.back();
    }
    std::vector<std::shared_ptr<PageCanvas>> canvases;
};

class SvgCanvasConcealment : public test_support::ProbeKitSuite {
protected:
    void TearDown() override {
        if (controller) {
            tearDownProbeBar(controller);
        }
        controller.reset();
        ProbeKitSuite::TearDown();
    }

    void start() {
        controller = settle(makeProbeBarController(fixture.windows, fixture.spaces, false,
                                                   stageWearing(assets, port)));
        ASSERT_NE(controller, nullptr);
    }

    // The quadrant fixture picked and worn; the page it is drawn in, the last one the bar made.
    std::shared_ptr<PageCanvas> wearQuadrant() {
        const auto file = scratch.path() / "quadrant.svg";
        std::ofstream(file) << SvgLeg::quadrantFixture();
        const auto picked = settle(driving::pickMedia(*controller, file.string()));
        EXPECT_EQ(picked.kind, BarMediaPickOutcome::Kind::adopted);
        if (picked.kind != BarMediaPickOutcome::Kind::adopted || port->canvases.empty() ||
            !inspection::wearsBackgroundSurface(*controller)) {
            return nullptr;
        }
        return port->canvases.back();
    }

    // What the page was asked to run after `from`, each answered.
    static std::vector<std::string> scriptsSince(PageCanvas& page, std::size_t from) {
        while (!page.pending.empty()) {
            page.answer(std::string("true"));
        }
        return {page.scripts.begin() + std::ptrdiff_t(from), page.scripts.end()};
    }

    test_support::FixtureServices fixture;
    std::shared_ptr<AssetStore> assets =
        std::make_shared<AssetStore>(scratch.path() / "media", worker);
    std::shared_ptr<RecordingPort> port = std::make_shared<RecordingPort>();
    std::shared_ptr<BarController> controller;
};

TEST_F(SvgCanvasConcealment, TheWornPickIsToldConcealedAndThenRevealed) {
    start();
    const auto page = wearQuadrant();
    ASSERT_NE(page, nullptr);
    const std::size_t before = scriptsSince(*page, 0).size();

    driving::tellCanvasConcealed(*controller, true);
    EXPECT_EQ(scriptsSince(*page, before),
              std::vector<std::string>{inspection::canvasConcealmentScript(true)});
    driving::tellCanvasConcealed(*controller, false);
    EXPECT_EQ(scriptsSince(*page, before + 1),
              std::vector<std::string>{inspection::canvasConcealmentScript(false)});
}

TEST_F(SvgCanvasConcealment, NothingIsToldOnceNoCanvasPageIsWorn) {
    start();
    const auto page = wearQuadrant();
    ASSERT_NE(page, nullptr);
    driving::removeBarSurfaceAsAtStop(*controller);
    executor.runUntilIdle();
    const std::size_t before = scriptsSince(*page, 0).size();

    driving::tellCanvasConcealed(*controller, true);
    executor.runUntilIdle();
    EXPECT_TRUE(scriptsSince(*page, before).empty());
    for (const auto& canvas : port->canvases) {
        for (const auto& script : canvas->scripts) {
            EXPECT_NE(script, inspection::canvasConcealmentScript(true));
        }
    }
}

} // namespace
} // namespace vorlane::probes
