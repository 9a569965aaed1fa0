// Telling the bar's canvas that the bar is concealed or revealed, as the vector picture leg's
// timeline measurements do: the page of a worn pick is sent the concealment call through the
// settings coordinator's bridge, and nothing is sent once no canvas page is worn.
#include "Probes/BarMedia/SvgTimelineReadings.h"

#include "Platform/Scheduling/Worker.h"
#include "Probes/BarMedia/SvgBackgroundLeg.h"
#include "Probes/Kit/ProbeBytes.h"
#include "Vorlane/Background/CanvasBridge.h"
#include "Vorlane/Controller/ProgramSettingsCoordinator.h"
#include "tests/Support/ScratchFolder.h"
#include "tests/Vorlane/Background/RecordingCanvasPage.h"
#include "tests/Vorlane/Controller/ControllerFakes.h"

#include <gtest/gtest.h>

#include <cstddef>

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

class SvgCanvasConcealment : public vorlane::test_support::ControllerHarness {
protected:
    void TearDown() override {
        if (input && input->clickMonitor) {
            input->clickMonitor->dispose();
        }
        settings.reset();
        ControllerHarness::TearDown();
    }

    void start() {
        build();
        BackgroundServices background;
        background.assets = assets;
        background.measurements = AssetMeasurements::create(scratch.path(), worker, executor);
        background.worker = &worker;
        background.canvases = port;
        settings = std::make_shared<ProgramSettingsCoordinator>(*settingsParts, executor,
                                                                std::move(background));
        settings->link(controller->coordinatorLinks());
        controller->start();
        executor.runUntilIdle();
    }

    // The quadrant fixture stored and worn; the page it is drawn in.
    std::shared_ptr<PageCanvas> wearQuadrant() {
        auto write = assets->store(makeUTF8Data(SvgLeg::quadrantFixture()));
        executor.runUntilIdle();
        const auto host = settings->barHost().lock();
        EXPECT_NE(host, nullptr);
        if (!host) {
            return nullptr;
        }
        host->setPinnedMaterial(BarMaterial::image(
            ImageRef::file(write.result().hash), MediaFill::stretch, BarMaterial::defaultFallback));
        settings->applyBarMaterial();
        executor.runUntilIdle();
        const auto& surface = settings->background()->installedSurface();
        if (!surface) {
            return nullptr;
        }
        for (const auto& canvas : port->canvases) {
            if (surface->hosted() == canvas) {
                return canvas;
            }
        }
        return nullptr;
    }

    // What the page was asked to run after `from`, each answered.
    static std::vector<std::string> scriptsSince(PageCanvas& page, std::size_t from) {
        while (!page.pending.empty()) {
            page.answer(std::string("true"));
        }
        return {page.scripts.begin() + std::ptrdiff_t(from), page.scripts.end()};
    }

    platform::InlineWorker worker;
    vorlane::test_support::ScratchFolder scratch;
    std::shared_ptr<AssetStore> assets = std::make_shared<AssetStore>(scratch.path(), worker);
    std::shared_ptr<RecordingPort> port = std::make_shared<RecordingPort>();
    std::shared_ptr<ProgramSettingsCoordinator> settings;
};

TEST_F(SvgCanvasConcealment, TheWornPickIsToldConcealedAndThenRevealed) {
    start();
    const auto page = wearQuadrant();
    ASSERT_NE(page, nullptr);
    const std::size_t before = scriptsSince(*page, 0).size();

    setInstalledCanvasConcealed(*settings, true);
    EXPECT_EQ(scriptsSince(*page, before),
              std::vector<std::string>{CanvasBridgeScript::concealment(true)});
    setInstalledCanvasConcealed(*settings, false);
    EXPECT_EQ(scriptsSince(*page, before + 1),
              std::vector<std::string>{CanvasBridgeScript::concealment(false)});
}

TEST_F(SvgCanvasConcealment, NothingIsToldOnceNoCanvasPageIsWorn) {
    start();
    const auto page = wearQuadrant();
    ASSERT_NE(page, nullptr);
    settings->removeInstalledBarSurface();
    executor.runUntilIdle();
    const std::size_t before = scriptsSince(*page, 0).size();

    setInstalledCanvasConcealed(*settings, true);
    executor.runUntilIdle();
    EXPECT_TRUE(scriptsSince(*page, before).empty());
    for (const auto& canvas : port->canvases) {
        for (const auto& script : canvas->scripts) {
            EXPECT_NE(script, CanvasBridgeScript::concealment(true));
        }
    }
}

} // namespace
} // namespace vorlane::probes
