// The bar's background surface: which surface is installed for the live choice, when it is kept
// and when rebuilt, the realizer's update on every apply, suspension, the view that shows a
// surface, and the host's "solid" canvas realizer.
#include "Hosting/Materials/BundledMaterialExtension.h"
#include "Vorlane/Background/BarBackground.h"
#include "tests/Vorlane/Background/BackgroundTestSupport.h"
#include "tests/Vorlane/Surface/SurfaceFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace vorlane {
namespace {

using test_support::BackgroundRig;
using test_support::CountingRealizer;

class BarBackgroundTest : public test_support::SurfaceFixture {};

const std::string materialKey(BundledMaterialExtension::materialConfigKey);
const std::string solidColorKey(BundledMaterialExtension::solidColorConfigKey);

struct KeepCase {
    const char* name;
    // Before the first apply.
    std::function<void(BackgroundRig&, std::shared_ptr<platform::Disposable>&)> setUp;
    // Between the first apply and the second.
    std::function<void(BackgroundRig&, std::shared_ptr<platform::Disposable>&)> change;
    bool rebuilt;
};

TEST_F(BarBackgroundTest, ASurfaceIsKeptUntilItsMaterialOrTheRegistrysGenerationChanges) {
    const auto frosted = [](BackgroundRig& rig, std::shared_ptr<platform::Disposable>&) {
        (void)rig.materials->registerRealizer(
            std::make_shared<CountingRealizer>(std::set<std::string>{"frosted"}));
        rig.settings[materialKey] = "frosted";
    };
    const auto nothing = [](BackgroundRig&, std::shared_ptr<platform::Disposable>&) {};
    const KeepCase cases[] = {
        {"the floor colour again", nothing, nothing, false},
        {"the same solid colour",
         [](BackgroundRig& rig, std::shared_ptr<platform::Disposable>&) {
             rig.settings[materialKey] = "solid";
             rig.settings[solidColorKey] = CodableColor{1, 0, 0, 1}.settingsToken();
         },
         [](BackgroundRig& rig, std::shared_ptr<platform::Disposable>&) {
             rig.settings[solidColorKey] = CodableColor{1, 0, 0, 1}.settingsToken();
         },
         false},
        {"another solid colour",
         [](BackgroundRig& rig, std::shared_ptr<platform::Disposable>&) {
             rig.settings[materialKey] = "solid";
             rig.settings[solidColorKey] = CodableColor{1, 0, 0, 1}.settingsToken();
         },
         [](BackgroundRig& rig, std::shared_ptr<platform::Disposable>&) {
             rig.settings[solidColorKey] = CodableColor{1, 0, 0, 0.5}.settingsToken();
         },
         true},
        {"the same key at the same generation", frosted, nothing, false},
        {"a realizer registered for another key", frosted,
         [](BackgroundRig& rig, std::shared_ptr<platform::Disposable>&) {
             (void)rig.materials->registerRealizer(
                 std::make_shared<CountingRealizer>(std::set<std::string>{"zeta"}));
         },
         true},
        {"a realizer of another key disposed",
         [&frosted](BackgroundRig& rig, std::shared_ptr<platform::Disposable>& token) {
             token = rig.materials->registerRealizer(
                 std::make_shared<CountingRealizer>(std::set<std::string>{"zeta"}));
             frosted(rig, token);
         },
         [](BackgroundRig&, std::shared_ptr<platform::Disposable>& token) { token->dispose(); },
         true},
        {"another choice", frosted,
         [](BackgroundRig& rig, std::shared_ptr<platform::Disposable>&) {
             rig.settings[materialKey] = "solid";
         },
         true},
        {"a pinned colour over the choice", nothing,
         [](BackgroundRig& rig, std::shared_ptr<platform::Disposable>&) {
             rig.pinned = BarMaterial::solid(CodableColor{0, 0, 1, 1});
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BackgroundRig rig;
        std::shared_ptr<platform::Disposable> token;
        c.setUp(rig, token);
        rig.background->apply();
        const auto first = rig.background->installedSurface();
        const auto firstInstallation = rig.background->installation();
        ASSERT_NE(first, nullptr);
        c.change(rig, token);
        rig.background->apply();
        EXPECT_EQ(rig.background->installedSurface() != first, c.rebuilt);
        EXPECT_EQ(rig.background->installation() != firstInstallation, c.rebuilt);
        ASSERT_EQ(rig.installedViews.size(), 2u);
        EXPECT_EQ(rig.installedViews[1], rig.background->installedView());
        EXPECT_EQ(rig.installedViews[0] == rig.installedViews[1], !c.rebuilt);
    }
}

TEST_F(BarBackgroundTest, ARealizerIsUpdatedWithTheBarsGeometryOnEveryApplyOfAKeptSurface) {
    BackgroundRig rig;
    const auto realizer = std::make_shared<CountingRealizer>(std::set<std::string>{"frosted"});
    (void)rig.materials->registerRealizer(realizer);
    rig.settings[materialKey] = "frosted";
    rig.background->apply();
    rig.context.frame = platform::Rect{{20, 0}, {300, 64}};
    rig.background->apply();
    EXPECT_EQ(realizer->made, (std::vector<std::string>{"frosted"}));
    EXPECT_EQ(realizer->updated, (std::vector<std::string>{"frosted", "frosted"}));
    ASSERT_EQ(realizer->contexts.size(), 2u);
    EXPECT_EQ(realizer->contexts[1].frame, (platform::Rect{{20, 0}, {300, 64}}));
}

TEST_F(BarBackgroundTest, TheNewestRealizerOfAKeyDrawsTheRebuiltSurface) {
    BackgroundRig rig;
    const auto older = std::make_shared<CountingRealizer>(std::set<std::string>{"frosted"});
    const auto newer = std::make_shared<CountingRealizer>(std::set<std::string>{"frosted"});
    (void)rig.materials->registerRealizer(older);
    rig.settings[materialKey] = "frosted";
    rig.background->apply();
    const auto token = rig.materials->registerRealizer(newer);
    rig.background->apply();
    token->dispose();
    rig.background->apply();
    EXPECT_EQ(older->made.size(), 2u);
    EXPECT_EQ(newer->made.size(), 1u);
    // The realizer that made the installed surface is the one updated.
    EXPECT_EQ(newer->updated.size(), 1u);
    EXPECT_EQ(older->updated.size(), 2u);
}

// The view a reading asks for is built as an apply would build it, installs nothing, and is
// handed back while neither the material nor the registry's generation changed.
TEST_F(BarBackgroundTest, TheSurfaceViewOfAMaterialIsKeptWhileNothingChangesAndInstallsNothing) {
    BackgroundRig rig;
    const auto realizer = std::make_shared<CountingRealizer>(std::set<std::string>{"frosted"});
    (void)rig.materials->registerRealizer(realizer);
    const auto frosted = ResolvedBarMaterial::material("frosted");
    const auto first = rig.background->surfaceView(frosted);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(rig.background->surfaceView(frosted), first);
    EXPECT_EQ(realizer->made, std::vector<std::string>{"frosted"});
    // Updated on every reading, with the bar's geometry.
    ASSERT_EQ(realizer->contexts.size(), 2u);
    EXPECT_EQ(realizer->contexts.back().frame, rig.context.frame);
    EXPECT_TRUE(rig.installedViews.empty());

    const auto red = ResolvedBarMaterial::solidColor(CodableColor{1, 0, 0, 1});
    const auto solid = rig.background->surfaceView(red);
    ASSERT_NE(solid, nullptr);
    EXPECT_NE(solid, first);

    // A registration moves the generation: the same material is built again.
    (void)rig.materials->registerRealizer(
        std::make_shared<CountingRealizer>(std::set<std::string>{"other"}));
    const auto rebuilt = rig.background->surfaceView(red);
    EXPECT_NE(rebuilt, solid);
    EXPECT_EQ(rig.background->surfaceView(red), rebuilt);

    // A material no realizer draws has no view.
    EXPECT_EQ(rig.background->surfaceView(ResolvedBarMaterial::material("unknown")), nullptr);

    // The installed surface's own view is the one handed back for its material.
    rig.background->apply();
    ASSERT_FALSE(rig.installedViews.empty());
    ASSERT_NE(rig.installedViews.back(), nullptr);
    EXPECT_EQ(rig.background->surfaceView(rig.background->resolvedMaterial()),
              rig.installedViews.back());
}

// A view built for the caller alone is new on every call, whatever the background installed or
// keeps for surfaceView(), so drawing it never moves a view the panel wears.
TEST_F(BarBackgroundTest, ADetachedSurfaceViewIsBuiltAnewEachTimeAndIsNeverTheInstalledOne) {
    BackgroundRig rig;
    const auto realizer = std::make_shared<CountingRealizer>(std::set<std::string>{"frosted"});
    (void)rig.materials->registerRealizer(realizer);
    rig.settings[materialKey] = "frosted";
    rig.background->apply();
    ASSERT_NE(rig.background->installedView(), nullptr);
    const auto material = rig.background->resolvedMaterial();
    const auto kept = rig.background->surfaceView(ResolvedBarMaterial::solidColor({0, 0, 1, 1}));
    const auto madeBefore = realizer->made.size();
    const auto updatedBefore = realizer->contexts.size();
    const auto installsBefore = rig.installedViews.size();

    const auto first = rig.background->detachedSurfaceView(material);
    const auto second = rig.background->detachedSurfaceView(material);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_NE(first, rig.background->installedView());
    EXPECT_NE(first, kept);
    // Each one made by the realizer and updated once, with the bar's geometry.
    EXPECT_EQ(realizer->made.size(), madeBefore + 2);
    ASSERT_EQ(realizer->contexts.size(), updatedBefore + 2);
    EXPECT_EQ(realizer->contexts.back().frame, rig.context.frame);
    EXPECT_EQ(rig.installedViews.size(), installsBefore);
    // The kept view is still the one surfaceView() hands back.
    EXPECT_EQ(rig.background->surfaceView(ResolvedBarMaterial::solidColor({0, 0, 1, 1})), kept);
    EXPECT_EQ(rig.background->detachedSurfaceView(ResolvedBarMaterial::material("unknown")),
              nullptr);
}

TEST_F(BarBackgroundTest, ASuspendedBackgroundInstallsNothingUntilItIsResumed) {
    BackgroundRig rig;
    rig.settings[materialKey] = "solid";
    rig.background->apply();
    ASSERT_NE(rig.background->installedView(), nullptr);

    rig.background->suspend("your video");
    EXPECT_EQ(rig.background->suspendedLabel(), "your video");
    EXPECT_EQ(rig.background->installedSurface(), nullptr);
    EXPECT_EQ(rig.installedViews.back(), nullptr);
    rig.settings[solidColorKey] = CodableColor{0, 1, 0, 1}.settingsToken();
    rig.background->apply();
    EXPECT_EQ(rig.background->installedSurface(), nullptr);
    EXPECT_EQ(rig.installedViews.back(), nullptr);
    // A second suspension keeps the first label.
    rig.background->suspend("your page");
    EXPECT_EQ(rig.background->suspendedLabel(), "your video");

    EXPECT_TRUE(rig.background->resume());
    EXPECT_FALSE(rig.background->suspendedLabel());
    ASSERT_NE(rig.background->installedSurface(), nullptr);
    EXPECT_EQ(rig.background->installedSurface()->fill(), (platform::SRGBColor{0, 1, 0, 1}));
    EXPECT_EQ(rig.installedViews.back(), rig.background->installedView());
    EXPECT_FALSE(rig.background->resume());
}

TEST_F(BarBackgroundTest, WithoutTheBarNothingIsInstalled) {
    BackgroundRig rig;
    rig.hostAlive = false;
    rig.background->apply();
    EXPECT_TRUE(rig.installedViews.empty());
    EXPECT_EQ(rig.background->installedSurface(), nullptr);
}

TEST_F(BarBackgroundTest, TheSurfaceViewShowsTheFillAndFollowsItsChanges) {
    auto surface = std::make_shared<BarSurface>(platform::SRGBColor{1, 0, 0, 1});
    std::shared_ptr<HostedSurfaceContent> askedFor;
    const auto hostedView = std::make_shared<platform::View>();
    const auto view = std::make_shared<BarBackgroundSurfaceView>(
        surface, [&](const std::shared_ptr<HostedSurfaceContent>& content) {
            askedFor = content;
            return hostedView;
        });
    view->setFrame(platform::Rect{{0, 0}, {200, 40}});
    EXPECT_EQ(view->layer()->model().backgroundColor, (platform::SRGBColor{1, 0, 0, 1}));
    EXPECT_TRUE(view->isOpaque());

    surface->setFill(platform::SRGBColor{0, 0, 1, 0.5});
    EXPECT_EQ(view->layer()->model().backgroundColor, (platform::SRGBColor{0, 0, 1, 0.5}));
    EXPECT_FALSE(view->isOpaque());
    surface->setFill(std::nullopt);
    EXPECT_FALSE(view->layer()->model().backgroundColor);

    const auto content = std::make_shared<HostedSurfaceContent>();
    surface->setHosted(content);
    EXPECT_EQ(askedFor, content);
    EXPECT_EQ(view->hostedView(), hostedView);
    EXPECT_EQ(hostedView->superview(), view.get());
    EXPECT_EQ(hostedView->frame(), view->bounds());
    surface->setHosted(nullptr);
    EXPECT_EQ(view->hostedView(), nullptr);
    EXPECT_EQ(hostedView->superview(), nullptr);
}

TEST_F(BarBackgroundTest, TheSolidCanvasKeepsItsSurfaceAndFillsItWithTheColourOfEachApply) {
    BackgroundRig rig;
    const auto token = rig.materials->registerRealizer(makeSolidCanvasRealizer(
        "<html></html>", nullptr,
        [&rig] {
            return BundledMaterialExtension::solidColor(
                rig.settings.contains(solidColorKey) ? std::optional(rig.settings[solidColorKey])
                                                     : std::nullopt);
        },
        executor));
    rig.settings[materialKey] = "solid";
    rig.background->apply();
    ASSERT_EQ(rig.background->installedMaterial(), ResolvedBarMaterial::material("solid"));
    const auto surface = rig.background->installedSurface();
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->fill(), (platform::SRGBColor{0.12, 0.12, 0.12, 1.0}));

    rig.settings[solidColorKey] = CodableColor{0.8, 0.1, 0.6, 1}.settingsToken();
    rig.background->apply();
    EXPECT_EQ(rig.background->installedSurface(), surface);
    const auto fill = surface->fill();
    ASSERT_TRUE(fill);
    EXPECT_NEAR(fill->red, 0.8, 1e-3);
    EXPECT_NEAR(fill->green, 0.1, 1e-3);
    EXPECT_NEAR(fill->blue, 0.6, 1e-3);

    token->dispose();
    rig.background->apply();
    // Without the realizer "solid" is the colour alone, drawn by a surface of its own.
    EXPECT_NE(rig.background->installedSurface(), surface);
    EXPECT_TRUE(rig.background->installedMaterial()->is<ResolvedBarMaterial::SolidColor>());
}

} // namespace
} // namespace vorlane
