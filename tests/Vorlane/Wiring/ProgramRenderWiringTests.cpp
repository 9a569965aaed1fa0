// The program's panel and render makers under the bar controller, over its recording doubles:
// start shows the bar panel substrate and the first refresh draws the items on it, framed on the
// controller's edge; a refresh the controller asks for reaches the render coordinator; the icon
// index's resolutions reach it too without silencing whoever listened before; stop tears the
// item views down, and the panel leaves the screen when the controller lets go of it.
#include "Engine/Extensions/BarService.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Resolution/SectionModel.h"
#include "Hosting/Interaction/CompactionPipelineStore.h"
#include "Hosting/Services/InstalledApplicationIndex.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Scheduling/Worker.h"
#include "Platform/Simulated/SimulatedApplicationDirectory.h"
#include "Platform/Simulated/SimulatedDesktop.h"
#include "Strategies/Towers/HoverTowerStrategy.h"
#include "Vorlane/Controller/BarController.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/Render/ItemSizingStage.h"
#include "Vorlane/Wiring/LivePanelSubstrate.h"
#include "Vorlane/Wiring/ProgramFactories.h"
#include "Vorlane/Wiring/ProgramTowerCoordinator.h"
#include "Vorlane/Wiring/RenderCoordinatorAdapter.h"
#include "tests/Engine/Resolution/ResolutionHostTestSupport.h"
#include "tests/Vorlane/Controller/BarControllerTestAccess.h"
#include "tests/Vorlane/Controller/ControllerFakes.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"
#include "tests/Vorlane/Wiring/NoRecentApplications.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using test_support::ControllerHarness;
using test_support::NoRecentApplications;

SourceItem symbolItem(std::string id, std::string token) {
    SourceItem item =
        test_support::sourceItem(std::move(id), std::move(token), "primary", ItemPlacement::end());
    item.render = RenderSpec::icon(ImageRef::systemSymbol("macwindow"), std::nullopt);
    return item;
}

class ProgramRenderWiring : public ControllerHarness {
protected:
    static void SetUpTestSuite() { test_support::GuiApplication::acquire(); }
    static void TearDownTestSuite() { test_support::GuiApplication::release(); }

    void TearDown() override {
        if (input && input->clickMonitor) {
            input->clickMonitor->dispose();
        }
        ControllerHarness::TearDown();
    }

    // The harness's doubles, with the program's panel and render makers.
    std::shared_ptr<BarController> buildWithProgramMakers(bool programTowers = false) {
        auto program = programFactories(
            ProgramFactoryInputs{nullptr, std::make_shared<NoRecentApplications>(), index, desktop,
                                 BarPanelSubstrate::Services{[] { return true; }, nullptr}},
            executor);
        auto f = factories();
        f.substrate = program.substrate;
        f.render = program.render;
        f.chrome = program.chrome;
        if (programTowers) {
            f.tower = program.tower;
        }
        buildWith(std::move(f), [] {});
        resolution()->applySections(
            SectionModel{{SectionSpec{"primary", MainAlign::center}}, "primary"});
        tokens.push_back(resolution()->sources().registerSource(source));
        return controller;
    }

    std::shared_ptr<BarPanelSubstrate> panel() const {
        return dynamic_cast<LivePanelSubstrate&>(*renderParts->substrate).substrate();
    }
    RenderCoordinatorAdapter& render() const {
        return dynamic_cast<RenderCoordinatorAdapter&>(*madeRender);
    }
    // The render pass the render maker made behind that port.
    RenderCoordinator& renderPass() const {
        return *BarControllerTestAccess::made(*controller).render.lock();
    }
    // The identities of the item views in the panel's item container, in subview order.
    std::vector<std::string> shown() const {
        std::vector<std::string> found;
        for (const auto& view : panel()->itemContainerView()->subviews()) {
            if (const auto* item = dynamic_cast<const BoxItemView*>(view.get())) {
                found.push_back(item->identity().token);
            }
        }
        return found;
    }

    std::shared_ptr<platform::SimulatedDesktop> desktop = platform::SimulatedDesktop::create();
    platform::InlineWorker worker;
    std::shared_ptr<InstalledApplicationIndex> index = InstalledApplicationIndex::create(
        platform::SimulatedApplicationDirectory::create(), worker, executor);
    std::shared_ptr<test_support::ScriptedSource> source =
        std::make_shared<test_support::ScriptedSource>(
            "app.test.source", false,
            std::vector<SourceItem>{symbolItem("a", "window:a:1"), symbolItem("b", "window:b:2")});
    std::vector<std::shared_ptr<platform::Disposable>> tokens;
};

TEST_F(ProgramRenderWiring, StartShowsThePanelAndTheFirstRefreshDrawsTheItemsOnTheBottomEdge) {
    buildWithProgramMakers();
    EXPECT_FALSE(panel()->panel().isVisible()) << "a built bar shows nothing";
    EXPECT_EQ(panel()->accessibilityName(), "Vorlane");

    controller->start();
    executor.runUntilIdle();
    EXPECT_TRUE(panel()->panel().isVisible());
    EXPECT_EQ(shown(), (std::vector<std::string>{"window:a:1", "window:b:2"}));
    EXPECT_EQ(render().items(), (std::vector<BarListItem>{{"primary", 0, "a", "window:a:1"},
                                                          {"primary", 1, "b", "window:b:2"}}));
    // Along the bottom of the visible frame, as thick as an item and its two cross pads.
    EXPECT_EQ(panel()->currentFrame(), (platform::Rect{{0, 0}, {1440, 44}}));
    EXPECT_EQ(madeRender->currentThickness(), 44);
    // The bar service reads the coordinator's length: the visible width less both end pads.
    auto bar = hostServiceAs<BarService>(catalog().service("bar"));
    ASSERT_NE(bar, nullptr);
    // No chrome strategy is loaded over these doubles: the default chrome holds.
    EXPECT_EQ(bar->availableLength(), 1440 - 2 * ChromeConfig{}.endPad);
    EXPECT_EQ(bar->barFrame(), panel()->panel().frame());
}

TEST_F(ProgramRenderWiring, TheBarIsFramedOnTheLaunchsEdge) {
    environment = {{"VORLANE_UITEST", "1"}, {"VORLANE_EDGE", "right"}};
    buildWithProgramMakers();
    controller->start();
    executor.runUntilIdle();
    ASSERT_EQ(shown().size(), 2u);
    EXPECT_EQ(panel()->currentFrame(), (platform::Rect{{1440 - 44, 0}, {44, 875}}));
    EXPECT_EQ(panel()->appliedEdge(), PhysicalEdge::right);
}

TEST_F(ProgramRenderWiring, ALaunchsChromeAndPreviewChoicesAreStoredAsLaunchValues) {
    environment = {{"VORLANE_UITEST", "1"}, {"VORLANE_EDGE", "left"}, {"VORLANE_LIVE", "Yes"}};
    buildWithProgramMakers();
    controller->start();
    executor.runUntilIdle();
    EXPECT_EQ(renderParts->settings->reader(builtin::chrome)->string("edge"), "left");
    EXPECT_EQ(renderParts->settings->reader(builtin::previews)->string("previewMode"), "live");
    EXPECT_EQ(panel()->appliedEdge(), PhysicalEdge::left);
    // Written straight into the live settings: no undo step, no save of their own.
    EXPECT_TRUE(test_support::linesStartingWith(*trace, "settings.writeSetting").empty());
    EXPECT_TRUE(test_support::linesStartingWith(*trace, "preset.persist").empty());
}

TEST_F(ProgramRenderWiring, ARefreshTheControllerAsksForReachesTheCoordinator) {
    buildWithProgramMakers();
    controller->start();
    executor.runUntilIdle();
    ASSERT_EQ(shown().size(), 2u);

    source->setItems({symbolItem("a", "window:a:1"), symbolItem("b", "window:b:2"),
                      symbolItem("c", "window:c:3")});
    resolution()->sources().signal("app.test.source");
    auto refreshed = controller->refreshUnlessDragging();
    executor.runUntilIdle();
    ASSERT_TRUE(refreshed.isReady());
    EXPECT_TRUE(refreshed.result());
    EXPECT_EQ(shown(), (std::vector<std::string>{"window:a:1", "window:b:2", "window:c:3"}));

    // While a drag is in flight the controller does not render.
    input->dragActive = true;
    source->setItems({symbolItem("a", "window:a:1")});
    resolution()->sources().signal("app.test.source");
    auto held = controller->refreshUnlessDragging();
    executor.runUntilIdle();
    ASSERT_TRUE(held.isReady());
    EXPECT_FALSE(held.result());
    EXPECT_EQ(shown().size(), 3u);
}

TEST_F(ProgramRenderWiring, ABurstOfSignalsReachesTheBarInOnePassWithNoRefreshAskedFor) {
    buildWithProgramMakers();
    controller->start();
    executor.runUntilIdle();
    ASSERT_EQ(shown().size(), 2u);
    const auto passes = resolution()->resolutionCount();

    source->setItems({symbolItem("a", "window:a:1"), symbolItem("b", "window:b:2"),
                      symbolItem("c", "window:c:3")});
    for (int i = 0; i < 3; ++i) {
        resolution()->sources().signal("app.test.source");
    }
    executor.runUntilIdle();
    EXPECT_EQ(shown(), (std::vector<std::string>{"window:a:1", "window:b:2", "window:c:3"}));
    EXPECT_EQ(resolution()->resolutionCount(), passes + 1);
    executor.advanceBy(std::chrono::seconds(1));
    executor.runUntilIdle();
    EXPECT_EQ(resolution()->resolutionCount(), passes + 1);
}

TEST_F(ProgramRenderWiring, WorkParkedBeforeStartIsTakenSoLaterSignalsStillReachTheBar) {
    buildWithProgramMakers();
    resolution()->sources().signal("app.test.source");
    controller->start();
    executor.runUntilIdle();
    EXPECT_TRUE(resolution()->pendingSignals().empty());

    source->setItems({symbolItem("b", "window:b:2")});
    resolution()->sources().signal("app.test.source");
    executor.advanceBy(std::chrono::seconds(1));
    executor.runUntilIdle();
    EXPECT_EQ(shown(), (std::vector<std::string>{"window:b:2"}));
}

TEST_F(ProgramRenderWiring, AfterStopASignalAsksForNoPass) {
    buildWithProgramMakers();
    controller->start();
    executor.runUntilIdle();
    controller->stop();
    const auto passes = resolution()->resolutionCount();
    resolution()->sources().signal("app.test.source");
    executor.advanceBy(std::chrono::seconds(1));
    executor.runUntilIdle();
    EXPECT_EQ(resolution()->resolutionCount(), passes);
}

TEST_F(ProgramRenderWiring, AnIconResolutionRefreshesTheBarAndStillCallsTheEarlierListener) {
    int earlier = 0;
    index->onResolve = [&earlier] { ++earlier; };
    buildWithProgramMakers();
    controller->start();
    executor.runUntilIdle();
    const auto passes = resolution()->resolutionCount();

    platform::spawn(executor, &InstalledApplicationIndex::resolve, index,
                    std::string("org.example.Editor"))
        .detach();
    executor.runUntilIdle();
    EXPECT_EQ(earlier, 1);
    EXPECT_EQ(resolution()->resolutionCount(), passes + 1)
        << "the coordinator asked for a pass to take the icon in";
}

TEST_F(ProgramRenderWiring, StopTearsTheItemsDownAndThePanelLeavesWithTheController) {
    buildWithProgramMakers();
    controller->start();
    executor.runUntilIdle();
    ASSERT_EQ(shown().size(), 2u);
    const auto substrate = panel();

    controller->stop();
    EXPECT_TRUE(shown().empty());
    EXPECT_TRUE(renderPass().itemViews().empty());
    EXPECT_EQ(substrate->installedBackgroundSurface(), nullptr);
    EXPECT_TRUE(substrate->panel().isVisible()) << "stop leaves the panel where it is";

    executor.runUntilIdle();
    forgetParts();
    controller.reset();
    EXPECT_FALSE(substrate->panel().isVisible());
}

TEST_F(ProgramRenderWiring, TheCoordinatorsHostIsTheController) {
    buildWithProgramMakers();
    userGroups->save(UserGroupRecord{"group:usergroup:A",
                                     "Work",
                                     {ItemIdentity{"window:a:1"}, ItemIdentity{"window:b:2"}},
                                     GroupFlavour::memberStrip,
                                     SettingsBag{}});
    const auto host = renderPass().host();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->userGroupName(ItemIdentity{"group:usergroup:A"}), "Work");
    EXPECT_EQ(host->userGroupName(ItemIdentity{"window:a:1"}), std::nullopt);
    EXPECT_EQ(host->screen().visibleFrame, (platform::Rect{{0, 0}, {1440, 875}}))
        << "the screen the controller was built on";
    EXPECT_EQ(host->edge(), controller->edge());
    BarControllerTestAccess::setGroupedActive(*controller, true);
    EXPECT_TRUE(host->groupedActive());
    BarControllerTestAccess::setGroupedActive(*controller, false);
    EXPECT_FALSE(host->groupedActive());
}

TEST_F(ProgramRenderWiring, TheCoordinatorsHostHandsOnTheControllersCompactionSteps) {
    buildWithProgramMakers();
    const auto host = renderPass().host();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->compactionPipeline(), controller->compactionPipelineStore()->pipeline());
    EXPECT_EQ(host->compactionRegistry(), renderParts->compaction);
    // Before the controller starts no step is registered: every badge corner survives.
    EXPECT_EQ(ItemSizingStage::overlapSurvivingCorners(renderPass()), BadgeCornerSurvival::all());
    controller->start();
    executor.runUntilIdle();
    EXPECT_EQ(host->compactionPipeline(), controller->compactionPipelineStore()->pipeline());
    EXPECT_EQ(ItemSizingStage::compactionPipeline(renderPass()),
              controller->compactionPipelineStore()->pipeline());
    // The overlap step registered by the controller takes every badge off an overlapping item.
    EXPECT_EQ(ItemSizingStage::overlapSurvivingCorners(renderPass()),
              BadgeCornerSurvival::noneSurviving());
}

} // namespace
} // namespace vorlane

namespace vorlane {
namespace {

// The program's towers: the tower coordinator over the hover tower panel, its capture cache
// between 32 and 150 pictures, reached by the render pass (a Space change dismisses the tower).
TEST_F(ProgramRenderWiring, TheTowerMakerBuildsTheCoordinatorOverTheHoverTowerPanel) {
    SourceItem window = symbolItem("c", "window:org.example.Editor:3");
    window.capabilities = CapabilitySet(
        TextSet{"activate", "app.vorlane.window.close", "app.vorlane.window.minimize"});
    source->setItems({symbolItem("a", "window:a:1"), window});
    buildWithProgramMakers(true);
    controller->start();
    executor.runUntilIdle();
    const auto* towers =
        dynamic_cast<ProgramTowerCoordinator*>(BarControllerTestAccess::tower(*controller).get());
    ASSERT_NE(towers, nullptr);
    EXPECT_EQ(towers->captureCache()->capacity(), 32);
    towers->captureCache()->trackLiveWindowCount(1000);
    EXPECT_EQ(towers->captureCache()->capacity(), 150);

    // The hover tower extension is not among the harness's candidates.
    tokens.push_back(BarControllerTestAccess::expansion(*controller)
                         ->registerStrategy(std::make_shared<HoverTowerStrategy>()));
    settingsCoordinator->sectionModel =
        SectionModel{{SectionSpec{"primary", MainAlign::center}}, "primary"};
    const auto tower = BarControllerTestAccess::made(*controller).tower.lock();
    ASSERT_NE(tower, nullptr);
    const ItemIdentity identity{"window:org.example.Editor:3"};
    tower->openTower(identity, platform::Rect{{100, 0}, {44, 44}},
                     [tower, identity] { return tower->resolveLiveItem(identity); });
    executor.runUntilIdle();
    EXPECT_TRUE(towers->tower()->panel().isVisible());
    EXPECT_EQ(towers->tower()->renderedChildIdentities(), std::vector<ItemIdentity>{identity});
    // What the chrome reads to hold an auto-hidden bar while the tower is open.
    EXPECT_EQ(BarControllerTestAccess::tower(*controller)->openGroupIdentity(), identity);

    madeRender->refreshFromSpaceChange();
    EXPECT_FALSE(towers->tower()->panel().isVisible());
    EXPECT_FALSE(tower->openGroupIdentity());
    executor.runUntilIdle();
}

// The render pass's tower port is linked to the tower the program's tower maker made: a Space
// change ends the warm period a dismissed tower leaves (so the next tower waits out its whole
// dwell); unlinked, the port reaches no tower and the warm period stands.
TEST_F(ProgramRenderWiring, ASpaceChangeEndsTheWarmPeriodOfTheLinkedTowerOnly) {
    source->setItems({symbolItem("a", "window:a:1")});
    buildWithProgramMakers(true);
    controller->start();
    executor.runUntilIdle();
    const auto tower = BarControllerTestAccess::made(*controller).tower.lock();
    ASSERT_NE(tower, nullptr);
    // The pointer leaves the tower and its grace runs out: the bar stays warm a while.
    const auto leaveTower = [&] {
        tower->startDismissGrace();
        executor.advanceBy(std::chrono::seconds(10));
        executor.runUntilIdle();
        return tower->warmUntil().has_value();
    };

    ASSERT_TRUE(leaveTower());
    madeRender->refreshFromSpaceChange();
    executor.runUntilIdle();
    EXPECT_FALSE(tower->warmUntil().has_value());

    ASSERT_TRUE(leaveTower());
    madeRender->link({});
    madeRender->refreshFromSpaceChange();
    executor.runUntilIdle();
    EXPECT_TRUE(tower->warmUntil().has_value());
}

} // namespace
} // namespace vorlane
