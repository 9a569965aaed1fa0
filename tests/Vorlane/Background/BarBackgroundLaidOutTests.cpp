// When the bar's background surface view tells that what it shows may have changed: the items'
// marks are judged again then, so it tells for a backdrop it draws itself once that has its size,
// never for a surface whose pixels it does not draw at layout (a fill, a hosted page), and for
// every surface when a compositing manager starts or stops (its clear pixels show what lies
// behind the window, or black).
#include "Hosting/Materials/BarSurface.h"
#include "Platform/Simulated/SimulatedPanelWindowSystem.h"
#include "Vorlane/Background/BarBackgroundSurfaceView.h"
#include "tests/Vorlane/Surface/SurfaceFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace vorlane {
namespace {

class BarBackgroundLaidOutTest : public test_support::SurfaceFixture {};

struct LaidOutCase {
    std::string name;
    // Gives the surface what it shows after the view stands on the bar.
    std::function<void(BarSurface&)> change;
    // How often the view tells across the first layout after the change and a second one.
    int tells;
};

SurfaceBackdrop glass() {
    SurfaceBackdrop backdrop;
    backdrop.blurRadius = 20;
    backdrop.edge = platform::SRGBColor{1, 1, 1, 0.4};
    backdrop.edgeWidth = 1;
    return backdrop;
}

TEST_F(BarBackgroundLaidOutTest, TellsOnceForABackdropAndNeverForWhatItDoesNotDrawAtLayout) {
    const LaidOutCase cases[] = {
        {"a backdrop", [](BarSurface& surface) { surface.setBackdrop(glass()); }, 1},
        {"a hosted page",
         [](BarSurface& surface) { surface.setHosted(std::make_shared<HostedSurfaceContent>()); },
         0},
        {"a new fill",
         [](BarSurface& surface) {
             surface.setFill(platform::SRGBColor{0, 0, 1, 1});
         },
         0},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.name);
        auto surface = std::make_shared<BarSurface>(platform::SRGBColor{1, 0, 0, 1});
        int told = 0;
        const auto view = std::make_shared<BarBackgroundSurfaceView>(
            surface,
            [](const std::shared_ptr<HostedSurfaceContent>&) {
                return std::make_shared<platform::View>();
            },
            [&told] { ++told; });
        view->setFrame(platform::Rect{{0, 0}, {300, 48}});
        view->layoutSubtreeIfNeeded();
        told = 0;
        one.change(*surface);
        view->setNeedsLayout(true);
        view->layoutSubtreeIfNeeded();
        view->setNeedsLayout(true);
        view->layoutSubtreeIfNeeded();
        EXPECT_EQ(told, one.tells);
    }
}

TEST_F(BarBackgroundLaidOutTest, ABackdropTellsOnlyOnceItHasASize) {
    auto surface = std::make_shared<BarSurface>();
    surface->setBackdrop(glass());
    int told = 0;
    const auto view = std::make_shared<BarBackgroundSurfaceView>(surface, HostedSurfaceViews{},
                                                                 [&told] { ++told; });
    view->layoutSubtreeIfNeeded();
    EXPECT_EQ(told, 0);
    view->setFrame(platform::Rect{{0, 0}, {300, 48}});
    view->layoutSubtreeIfNeeded();
    EXPECT_EQ(told, 1);
    // Another change of the backdrop (a material chosen again) tells again after its layout.
    auto frosted = glass();
    frosted.edge.reset();
    frosted.edgeWidth = 0;
    surface->setBackdrop(frosted);
    view->layoutSubtreeIfNeeded();
    EXPECT_EQ(told, 2);
}

TEST_F(BarBackgroundLaidOutTest, TellsEachTimeACompositorStartsOrStopsUntilItIsGone) {
    const auto system = std::make_shared<platform::SimulatedPanelWindowSystem>();
    platform::setPanelWindowSystem(system);
    const std::function<void(BarSurface&)> surfaces[] = {
        [](BarSurface& surface) {
            surface.setFill(platform::SRGBColor{1, 1, 1, 0.12});
        },
        [](BarSurface& surface) { surface.setBackdrop(glass()); },
    };
    for (const auto& make : surfaces) {
        auto surface = std::make_shared<BarSurface>();
        make(*surface);
        int told = 0;
        auto view = std::make_shared<BarBackgroundSurfaceView>(surface, HostedSurfaceViews{},
                                                               [&told] { ++told; });
        view->setFrame(platform::Rect{{0, 0}, {300, 48}});
        view->layoutSubtreeIfNeeded();
        told = 0;
        system->setCompositing(false);
        EXPECT_EQ(told, 1) << "the compositing manager stopped";
        system->setCompositing(false);
        EXPECT_EQ(told, 1) << "nothing changed";
        system->setCompositing(true);
        EXPECT_EQ(told, 2) << "the compositing manager started";
        view.reset();
        system->setCompositing(false);
        EXPECT_EQ(told, 2) << "the view is gone";
        system->setCompositing(true);
    }
    platform::setPanelWindowSystem(nullptr);
}

} // namespace
} // namespace vorlane
