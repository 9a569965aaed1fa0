// The realizers that draw the bar's surface: the built-in palette fills, and the canvas
// realizer's page request, its canvases and its wait for a page to load.
#include "Hosting/Materials/BundledMaterialExtension.h"
#include "Hosting/Materials/BundledMaterialRealizers.h"
#include "Hosting/Materials/CanvasMaterialRealizer.h"
#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using namespace std::chrono_literals;

// Each realizer's fill: the palette's color at an alpha (read again on every update), or a
// fixed color, or none; and what it shows of what lies behind the bar, the glass's edge
// rounded as the panel's four corners are.
TEST(BundledMaterialRealizers, EachDrawsThePalettesColorAsItsMaterialSaysAndReadsItAgainOnUpdate) {
    platform::SRGBColor palette{0.9, 0.9, 0.9, 1.0};
    const auto realizers = BundledMaterialRealizers::make([&palette] { return palette; });
    ASSERT_EQ(realizers.size(), 4u);
    const platform::SRGBColor glass = BundledMaterialRealizers::glassFill;
    SurfaceBackdrop roundedGlass = BundledMaterialRealizers::glassBackdrop;
    roundedGlass.cornerRadius = 12.0;
    const struct {
        std::set<std::string> keys;
        // The palette's color at this alpha; else `fixed`.
        std::optional<double> alpha;
        std::optional<platform::SRGBColor> fixed;
        std::optional<SurfaceBackdrop> made;
        std::optional<SurfaceBackdrop> updated;
    } expected[] = {
        {{"frosted"},
         BundledMaterialRealizers::frostedAlpha,
         std::nullopt,
         BundledMaterialRealizers::frostedBackdrop,
         BundledMaterialRealizers::frostedBackdrop},
        {{"liquidGlass"},
         std::nullopt,
         glass,
         BundledMaterialRealizers::glassBackdrop,
         roundedGlass},
        {{"solid-system"}, 1.0, std::nullopt, std::nullopt, std::nullopt},
        {{"no-surface"}, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    BarSurfaceContext rounded;
    rounded.cornerShape.radius = 12.0;
    for (std::size_t i = 0; i < realizers.size(); ++i) {
        SCOPED_TRACE(i);
        palette = platform::SRGBColor{0.9, 0.9, 0.9, 1.0};
        EXPECT_EQ(realizers[i]->keys(), expected[i].keys);
        const auto surface = realizers[i]->makeSurface("any");
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(surface->hosted(), nullptr);
        const auto fillOf = [&](platform::SRGBColor color) -> std::optional<platform::SRGBColor> {
            if (!expected[i].alpha) {
                return expected[i].fixed;
            }
            color.alpha = *expected[i].alpha;
            return color;
        };
        EXPECT_EQ(surface->fill(), fillOf(palette));
        EXPECT_EQ(surface->backdrop(), expected[i].made);
        // A theme change reaches the surface on the next update.
        palette = platform::SRGBColor{0.1, 0.2, 0.3, 1.0};
        realizers[i]->updateSurface(*surface, "any", rounded);
        EXPECT_EQ(surface->fill(), fillOf(palette));
        EXPECT_EQ(surface->backdrop(), expected[i].updated);
    }
}

class RecordingCanvas final : public HostedCanvas {
public:
    bool isLoading() const override { return loading; }
    platform::Task<std::optional<double>> readNumber(std::string) override { return zero(); }
    bool loading = true;

private:
    static platform::Task<std::optional<double>> zero() { co_return 0.0; }
};

class RecordingPort final : public CanvasPort {
public:
    std::shared_ptr<HostedCanvas> makeCanvas(const CanvasRequest& request) override {
        requests.push_back(request);
        auto canvas = std::make_shared<RecordingCanvas>();
        canvases.push_back(canvas);
        return canvas;
    }
    std::vector<CanvasRequest> requests;
    std::vector<std::shared_ptr<RecordingCanvas>> canvases;
};

class CanvasMaterialRealizerTest : public test_support::ExecutorFixture {
protected:
    std::shared_ptr<CanvasMaterialRealizer> realizer(std::string id) {
        return std::make_shared<CanvasMaterialRealizer>(
            std::move(id), "<p>page</p>", std::set<std::string>{"H"}, port,
            [this](BarSurface&, HostedCanvas* canvas) {
                updates.push_back({executor.now(), canvas});
            },
            executor);
    }

    struct Update {
        platform::MonotonicInstant at;
        HostedCanvas* canvas;
    };
    std::shared_ptr<RecordingPort> port = std::make_shared<RecordingPort>();
    std::vector<Update> updates;
};

TEST_F(CanvasMaterialRealizerTest, ItAnswersForItsCanvasAndLoadsItsPageUnderTheAssetScheme) {
    const struct {
        const char* id;
        std::optional<std::string> base;
    } cases[] = {
        {"media", "vorlane-asset://media/"},
        {"solid", "vorlane-asset://solid/"},
        {"", std::nullopt},
        {"two words", std::nullopt},
        {"a/b", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const auto made = realizer(c.id);
        EXPECT_EQ(made->keys(), std::set<std::string>{c.id});
        (void)made->makeSurface(c.id);
        ASSERT_FALSE(port->requests.empty());
        EXPECT_EQ(port->requests.back(),
                  (CanvasRequest{c.id, "<p>page</p>", c.base, std::set<std::string>{"H"}}));
    }
}

TEST_F(CanvasMaterialRealizerTest, TwoSurfacesAreTwoCanvases) {
    const auto made = realizer("media");
    const auto first = made->makeSurface("media");
    const auto second = made->makeSurface("media");
    EXPECT_NE(first->hosted(), nullptr);
    EXPECT_NE(first->hosted(), second->hosted());
}

TEST_F(CanvasMaterialRealizerTest, TheOwnerIsToldOnceThePageHasLoadedOrAfterFiveSeconds) {
    const auto made = realizer("media");
    const auto start = executor.now();
    const auto loads = made->makeSurface("media");
    const auto never = made->makeSurface("media");
    executor.runUntilIdle();
    EXPECT_TRUE(updates.empty());
    executor.advanceBy(300ms);
    port->canvases[0]->loading = false;
    executor.advanceBy(25ms);
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].canvas, loads->hosted().get());
    EXPECT_LE(updates[0].at - start, 325ms);
    executor.advanceBy(5s);
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_EQ(updates[1].canvas, never->hosted().get());
    EXPECT_GE(updates[1].at - start, 5s);
    EXPECT_LE(updates[1].at - start, 5s + 25ms);
    executor.advanceBy(10s);
    EXPECT_EQ(updates.size(), 2u);
}

TEST_F(CanvasMaterialRealizerTest, ASurfaceGoneBeforeItsPageLoadedTellsNobody) {
    const auto made = realizer("media");
    auto surface = made->makeSurface("media");
    executor.runUntilIdle();
    // The wait for the page does not keep the surface: it goes with its owner's last hold.
    const std::weak_ptr<BarSurface> watched = surface;
    surface.reset();
    EXPECT_TRUE(watched.expired());
    executor.advanceBy(6s);
    EXPECT_TRUE(updates.empty());
}

TEST_F(CanvasMaterialRealizerTest, AnUpdateTellsTheOwnerAndWithoutAPortTheSurfaceHasOnlyItsFill) {
    port = nullptr;
    const auto made = realizer("solid");
    const auto surface = made->makeSurface("solid");
    EXPECT_EQ(surface->hosted(), nullptr);
    executor.advanceBy(6s);
    EXPECT_TRUE(updates.empty());
    made->updateSurface(*surface, "solid", BarSurfaceContext{});
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].canvas, nullptr);
}

} // namespace
} // namespace vorlane
