// The fixture bar against the program's own makers on virtual time: it is staged off every screen
// at (-300000, -300000) (or on the screen when allowed) with grouping off and labels on, on
// private copies of the stores that its teardown gives back after stopping it; a simulated drag
// reorders two of its windows, and one that never drops changes nothing; its motion is written to
// records of its own; its item views are read for frames, member surfaces and the far end, and
// the dwell setting reaches its settings store.
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Extensions/Identity.h"
#include "Hosting/Interaction/GroupMembershipExtension.h"
#include "Hosting/Stores/StoreDamageLedger.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Kit/DragProbeGeometry.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeBarReadings.h"
#include "Probes/Kit/ProbeMotionRecords.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "Probes/ProbeRouter.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/GroupDriving.h"
#include "Probes/Seam/LiveBarReadings.h"
#include "Probes/Seam/StoreDriving.h"
#include "Sources/Grouping/GroupingSettingsExtension.h"
#include "Strategies/Chrome/BundledChromeStrategyExtension.h"
#include "tests/Probes/Kit/ProbeKitTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace vorlane::probes {
namespace {

using platform::Point;
using namespace std::chrono_literals;
using platform::Rect;
using test_support::FixtureServices;

bool isInside(const std::filesystem::path& file, const std::filesystem::path& folder) {
    const auto relative = file.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}

class ProbeBarControllerTest : public test_support::ProbeKitSuite {
protected:
    void TearDown() override {
        if (controller) {
            tearDownProbeBar(controller);
        }
        controller.reset();
        ProbeKitSuite::TearDown();
    }

    void build(bool allowsOnscreen = false) {
        controller = settle(
            makeProbeBarController(fixture.windows, fixture.spaces, false, stage(allowsOnscreen)));
        ASSERT_NE(controller, nullptr);
    }

    // The bar's item views' identities, in bar order.
    std::vector<std::string> order() const {
        std::vector<std::string> identities;
        for (const auto& view : inspection::itemViews(*controller)) {
            identities.push_back(view.identity);
        }
        return identities;
    }
    std::ptrdiff_t place(const std::string& identity) const {
        const auto identities = order();
        return std::find(identities.begin(), identities.end(), identity) - identities.begin();
    }
    Point centre(const std::string& identity) const {
        const auto frame = draggedItemFrame(*controller, identity);
        EXPECT_TRUE(frame) << identity;
        return frame ? Point{frame->midX(), frame->midY()} : Point{};
    }
    std::optional<bool> setting(const std::string& owner, const std::string& key) const {
        const auto stored = inspection::storedSettingValue(*controller, owner, key);
        return stored ? stored->asBool() : std::nullopt;
    }
    std::optional<std::string> text(const std::string& owner, const std::string& key) const {
        const auto stored = inspection::storedSettingValue(*controller, owner, key);
        return stored ? stored->asText() : std::nullopt;
    }
    // From the first window's middle, past the second, to the third's far end: the path that
    // moves the first window behind the third when it drops.
    std::vector<Point> pathPastTheThird() const {
        const auto from = centre("probe.drag.a");
        const auto past = draggedItemFrame(*controller, "probe.drag.c");
        EXPECT_TRUE(past);
        if (!past) {
            return {};
        }
        return {from, {from.x + 10, from.y}, {past->midX(), from.y}, {past->maxX() - 2, from.y}};
    }
    void refresh() { settle(driving::refresh(*controller)); }

    FixtureServices fixture;
    std::shared_ptr<BarController> controller;
};

TEST_F(ProbeBarControllerTest, WithoutScreensTheMetricsAreTheStandIn) {
    const auto metrics = primaryScreenMetrics(nullptr);
    EXPECT_EQ(metrics.frame, (Rect{{0, 0}, {1440, 900}}));
    EXPECT_EQ(metrics.visibleFrame, (Rect{{0, 0}, {1440, 875}}));
    EXPECT_EQ(primaryScreenMetrics(screens.get()), metrics);
}

TEST_F(ProbeBarControllerTest, OffScreenBothRectanglesMoveByTheFramesOffset) {
    const ScreenMetrics screen{Rect{{100, 50}, {1920, 1080}}, Rect{{100, 80}, {1920, 1000}}};
    const auto moved = offscreenProbeMetrics(screen);
    EXPECT_EQ(moved.frame, (Rect{{-300000, -300000}, {1920, 1080}}));
    EXPECT_EQ(moved.visibleFrame, (Rect{{-300000, -299970}, {1920, 1000}}));
}

TEST_F(ProbeBarControllerTest, AFixtureBarWithoutScreensSitsFarOffScreen) {
    build();
    const auto& screen = inspection::barScreen(*controller);
    EXPECT_EQ(screen.frame, (Rect{{-300000, -300000}, {1440, 900}}));
    EXPECT_EQ(screen.visibleFrame, (Rect{{-300000, -300000}, {1440, 875}}));
    // The panel lies on that far screen, never on the one the system would have.
    const auto panel = inspection::contentWindowFrame(*controller);
    ASSERT_TRUE(panel);
    EXPECT_LT(panel->maxX(), -299000);
    const std::vector<platform::Screen> standIn{
        {Rect{{0, 0}, {1440, 900}}, Rect{{0, 0}, {1440, 875}}, 1.0, "stand-in"}};
    EXPECT_FALSE(rectIntersectsAnyScreen(*panel, standIn));
}

TEST_F(ProbeBarControllerTest, AFixtureBarAllowedOnScreenKeepsTheScreensPlace) {
    screens->setScreens({{Rect{{0, 0}, {1280, 800}}, Rect{{0, 0}, {1280, 770}}, 1.0, "one"}});
    build(true);
    EXPECT_EQ(inspection::barScreen(*controller).frame, (Rect{{0, 0}, {1280, 800}}));
}

TEST_F(ProbeBarControllerTest, TheFixtureBarIsSettledWithGroupingOffAndLabelsOn) {
    build();
    EXPECT_EQ(setting(builtin::groupingSettings,
                      std::string(GroupingSettingsExtension::groupByAppSettingsKey)),
              false);
    EXPECT_EQ(setting(std::string(Identity::extensionNamespace) + ".chrome",
                      std::string(BundledChromeStrategyExtension::showLabelsConfigKey)),
              true);
    // One window, one item: the three windows stand on the bar each as itself.
    for (const auto* identity : {"probe.drag.a", "probe.drag.b", "probe.drag.c"}) {
        EXPECT_LT(place(identity), std::ptrdiff_t(order().size())) << identity;
    }
}

TEST_F(ProbeBarControllerTest, TheFixtureBarsStoresArePrivateAndTeardownGivesThemBack) {
    build();
    const auto root = probeScratchRoot();
    ASSERT_TRUE(root);
    EXPECT_TRUE(std::filesystem::is_directory(*root));
    EXPECT_TRUE(isInside(BarStateStore::url(), *root));
    EXPECT_TRUE(isInside(ConfigStore::url(), *root));

    tearDownProbeBar(controller);
    controller.reset();
    EXPECT_EQ(BarStateStore::url(), scratch.path() / "state.json");
    EXPECT_EQ(ConfigStore::url(), scratch.path() / "config.vorlanepreset");
    EXPECT_FALSE(std::filesystem::exists(*root));
    EXPECT_FALSE(probeScratchRoot());
}

TEST_F(ProbeBarControllerTest, AFixtureBarWithoutTheProgramsServicesIsNotBuiltNorIsolated) {
    auto staged = stage();
    staged.base = [] { return std::optional<ProgramBarBase>(); };
    EXPECT_EQ(settle(makeProbeBarController(fixture.windows, fixture.spaces, false, staged)),
              nullptr);
    EXPECT_FALSE(probeScratchRoot());
    EXPECT_EQ(BarStateStore::url(), scratch.path() / "state.json");
}

TEST_F(ProbeBarControllerTest, TheProgramsStageBuildsOverTheShellsServicesAndNoneWithoutThem) {
    setProgramBarBaseMaker({});
    auto withoutShell = ProbeBarStage::program();
    withoutShell.executor = &executor;
    EXPECT_EQ(settle(makeProbeBarController(fixture.windows, fixture.spaces, false, withoutShell)),
              nullptr);
    EXPECT_FALSE(probeScratchRoot());

    setProgramBarBaseMaker([this] { return std::optional<ProgramBarBase>(base()); });
    auto staged = ProbeBarStage::program();
    staged.executor = &executor;
    controller = settle(makeProbeBarController(fixture.windows, fixture.spaces, false, staged));
    setProgramBarBaseMaker({});
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(inspection::barScreen(*controller).frame.origin,
              (Point{probeOffscreenOrigin, probeOffscreenOrigin}));
    EXPECT_LT(place("probe.drag.b"), std::ptrdiff_t(order().size()));
}

class ProbeBarStateTest : public ProbeBarControllerTest {
protected:
    // The user's bar state: one user group of the first two fixture windows.
    void SetUp() override {
        ProbeBarControllerTest::SetUp();
        BarState state;
        UserGroupRecord group;
        group.identityToken = "group:usergroup:PAIR";
        group.name = "Pair";
        group.memberIdentities = {ItemIdentity{"probe.drag.a"}, ItemIdentity{"probe.drag.b"}};
        state.groups = {group};
        ASSERT_TRUE(
            BarStateStore(StoreDamageLedger::shared()).persist(state, BarStateStore::url()));
    }
    void buildKeeping(bool keepBarState) {
        controller =
            settle(makeProbeBarController(fixture.windows, fixture.spaces, keepBarState, stage()));
        ASSERT_NE(controller, nullptr);
    }
    std::size_t storedGroups(const std::filesystem::path& file) const {
        return BarStateStore(StoreDamageLedger::shared()).load(file).groups.size();
    }
};

TEST_F(ProbeBarStateTest, WithoutKeepingTheStateTheUsersGroupsStayOffTheFixtureBar) {
    buildKeeping(false);
    EXPECT_EQ(storedGroups(BarStateStore::url()), 0u);
    EXPECT_EQ(place("group:usergroup:PAIR"), std::ptrdiff_t(order().size()));
    EXPECT_LT(place("probe.drag.a"), place("probe.drag.b"));
    // The user's own file keeps its group.
    EXPECT_EQ(storedGroups(scratch.path() / "state.json"), 1u);
}

TEST_F(ProbeBarStateTest, KeepingTheStateBringsTheUsersGroupsOntoTheFixtureBar) {
    buildKeeping(true);
    EXPECT_EQ(storedGroups(BarStateStore::url()), 1u);
    EXPECT_LT(place("group:usergroup:PAIR"), std::ptrdiff_t(order().size()))
        << ::testing::PrintToString(order());
}

TEST_F(ProbeBarControllerTest, ASimulatedDragReordersTwoWindows) {
    build();
    ASSERT_LT(place("probe.drag.a"), place("probe.drag.c"));
    const auto points = pathPastTheThird();
    EXPECT_TRUE(settle(
        simulateBarDrag(controller, "probe.drag.a", "probe.drag.a", points, true, executor)));
    refresh();
    EXPECT_GT(place("probe.drag.a"), place("probe.drag.c")) << ::testing::PrintToString(order());
    // The drag state is handed back.
    EXPECT_FALSE(controller->inputRouting()->isDragActive());
}

TEST_F(ProbeBarControllerTest, TheFixtureBarsMotionIsWrittenToRecordsOfItsOwn) {
    build();
    const auto records = probeMotionRecords(*controller);
    ASSERT_EQ(records, probeMotionRecords(*controller));
    // Settling the bar rendered it.
    EXPECT_FALSE(records->motionDurationLog().empty());
    const ItemIdentity dragged{"probe.drag.a"};
    records->watchMoveOrigins(dragged);
    const auto points = pathPastTheThird();
    ASSERT_TRUE(settle(
        simulateBarDrag(controller, "probe.drag.a", "probe.drag.a", points, true, executor)));
    refresh();
    // The released item glides in from where it was let go.
    const auto origins = records->watchedMoveOrigins(dragged);
    ASSERT_TRUE(origins);
    ASSERT_FALSE(origins->empty());
    EXPECT_GE(records->moveDecisionCount(dragged), 1);
    EXPECT_TRUE(records->glideStartFrame(dragged));
}

TEST_F(ProbeBarControllerTest, ADragThatNeverDropsAnswersFalseAndChangesNothing) {
    build();
    const auto before = order();
    const auto points = pathPastTheThird();
    EXPECT_FALSE(settle(
        simulateBarDrag(controller, "probe.drag.a", "probe.drag.a", points, false, executor)));
    refresh();
    EXPECT_EQ(order(), before);
    EXPECT_FALSE(controller->inputRouting()->isDragActive());
}

// The drag stepped on virtual time over the bar's own drop target and read through the
// inspection between its steps: what it carries, where along the bar it is, and the drag state
// around it.
class SteppedDragTest : public ProbeBarControllerTest {
protected:
    platform::TaskHandle<bool> start(std::string dragged, std::vector<Point> points, bool drop) {
        return platform::spawn(
            executor, [this, dragged = std::move(dragged), points = std::move(points), drop] {
                return simulateBarDrag(controller, "probe.drag.a", dragged, points, drop, executor);
            });
    }
    std::string now() const {
        std::string line = inspection::dragMachineActive(*controller) ? "active" : "idle";
        const auto phase = inspection::dragPhase(*controller);
        line += " dragged=" + (phase && phase->draggedRef ? phase->draggedRef->identity.token
                                                          : std::string("none"));
        const auto session = inspection::dragSession(*controller);
        const auto anchor = session ? session->itemDragAnchorIdentity : std::nullopt;
        line += " anchor=" + (anchor ? anchor->token : std::string("none"));
        const auto size = inspection::dragImageSize(*controller);
        line += " image=" +
                (size ? std::to_string(int(size->width)) + "x" + std::to_string(int(size->height))
                      : std::string("none"));
        const auto travel = session ? session->lastTravelPoint : std::nullopt;
        line += " at=" + (travel ? std::to_string(int(*travel)) : std::string("none"));
        return line;
    }
    std::string image(const std::string& identity) const {
        const auto frame = draggedItemFrame(*controller, identity);
        return frame ? std::to_string(int(frame->size.width)) + "x" +
                           std::to_string(int(frame->size.height))
                     : "none";
    }
    // A point's place along the bar, as the drag travels.
    std::string along(Point point) const {
        return std::to_string(int(probeBarIsVertical(*controller) ? point.y : point.x));
    }
};

TEST_F(SteppedDragTest, EntersMovesDropsAndEndsWithPausesBetweenAndTheDragStateAround) {
    build();
    const std::string idle = "idle dragged=none anchor=none image=none at=none";
    ASSERT_EQ(now(), idle);
    const std::vector<Point> points{{10, 5}, {20, 6}, {30, 7}};
    auto task = start("probe.drag.b", points, true);
    std::vector<std::string> steps;
    executor.runUntilIdle();
    steps.push_back(now());
    for (const auto step : {149ms, 1ms, 150ms, 150ms}) {
        executor.advanceBy(step);
        steps.push_back(now());
    }
    // The member is carried under the anchor's source, its view's size standing for the drag
    // image, one point every pause; the drop and the end hand the drag state back at once.
    const std::string held =
        "active dragged=probe.drag.b anchor=probe.drag.a image=" + image("probe.drag.b") + " at=";
    EXPECT_EQ(steps, (std::vector<std::string>{
                         held + along(points[0]),
                         held + along(points[0]),
                         held + along(points[1]),
                         held + along(points[2]),
                         idle,
                     }));
    // The last pause comes after the drag state is handed back.
    executor.advanceBy(149ms);
    EXPECT_FALSE(task.isFinished());
    executor.advanceBy(1ms);
    executor.runUntilIdle();
    ASSERT_TRUE(task.isFinished());
    EXPECT_TRUE(task.result());
    EXPECT_EQ(now(), idle);
}

TEST_F(SteppedDragTest, WithoutDroppingItLeavesInsteadAndAnswersFalse) {
    build();
    const auto before = order();
    const auto from = centre("probe.drag.a");
    auto task = start("probe.drag.a", {from}, false);
    executor.runUntilIdle();
    EXPECT_EQ(now(), "active dragged=probe.drag.a anchor=probe.drag.a image=" +
                         image("probe.drag.a") + " at=" + along(from));
    executor.advanceBy(150ms);
    EXPECT_EQ(now(), "idle dragged=none anchor=none image=none at=none");
    EXPECT_FALSE(task.isFinished());
    executor.advanceBy(150ms);
    executor.runUntilIdle();
    ASSERT_TRUE(task.isFinished());
    EXPECT_FALSE(task.result());
    refresh();
    EXPECT_EQ(order(), before);
}

TEST_F(SteppedDragTest, ADropTheBarRefusesAnswersFalse) {
    build();
    const auto before = order();
    // Let go far outside the bar, which takes no drop there.
    EXPECT_FALSE(
        settle(simulateBarDrag(controller, "probe.drag.a", "probe.drag.a",
                               {centre("probe.drag.a"), Point{-4000, -4000}}, true, executor)));
    refresh();
    EXPECT_EQ(order(), before);
    EXPECT_FALSE(controller->inputRouting()->isDragActive());
}

TEST_F(ProbeBarControllerTest, ADragWithoutAnAnchorsSourceOrPointsDrivesNothing) {
    build();
    const auto before = order();
    EXPECT_FALSE(settle(simulateBarDrag(controller, "nobody.owns.this", "probe.drag.a",
                                        {centre("probe.drag.a")}, true, executor)));
    EXPECT_FALSE(
        settle(simulateBarDrag(controller, "probe.drag.a", "probe.drag.a", {}, true, executor)));
    refresh();
    EXPECT_EQ(order(), before);
}

TEST_F(ProbeBarControllerTest, TheFarEndIsTheLastItemsEndAlongTheBar) {
    build();
    const auto views = inspection::itemViews(*controller);
    ASSERT_FALSE(views.empty());
    double rightmost = views.front().frame.maxX();
    for (const auto& view : views) {
        rightmost = std::max(rightmost, view.frame.maxX());
    }
    const auto farEnd = barItemsFarEnd(*controller);
    ASSERT_TRUE(farEnd);
    EXPECT_DOUBLE_EQ(*farEnd, rightmost);
    EXPECT_GT(*farEnd, draggedItemFrame(*controller, "probe.drag.a")->maxX());
    EXPECT_EQ(probeItemRunMainAxisEnd(*controller), farEnd);
}

TEST_F(ProbeBarControllerTest, MemberSurfacesAreTheItemViewsInsideAGroupContainer) {
    build();
    // Not yet in a group: a top-level view has no member surfaces, and its item is none.
    const auto single = probeFirstItemView(*controller, "probe.drag.a");
    ASSERT_TRUE(single);
    EXPECT_TRUE(ProbeMemberSurfaces::memberSurfaces(*single).empty());
    EXPECT_EQ(ProbeMemberSurfaces::visibleSurfaceCount(*controller, "probe.drag.a"), 0);

    // Grouped as the person groups two items: their views are the group container's members.
    driving::makeUserGroup(*controller,
                           {ItemIdentity{"probe.drag.a"}, ItemIdentity{"probe.drag.b"}});
    refresh();
    const auto& records = inspection::userGroupRecords(*controller);
    ASSERT_EQ(records.size(), 1u);
    const auto token = records.front().identityToken;
    const auto group = probeFirstItemView(*controller, token);
    ASSERT_TRUE(group);
    const auto members = group->reading().members;
    ASSERT_EQ(members.size(), 2u);
    const std::vector<ProbeMemberSurfaces::Surface> shown{{"probe.drag.a", false},
                                                          {"probe.drag.b", false}};
    EXPECT_EQ(ProbeMemberSurfaces::memberSurfaces(*group), shown);
    EXPECT_EQ(ProbeMemberSurfaces::visibleSurfaceCount(*controller, "probe.drag.a"), 1);
    EXPECT_EQ(draggedItemFrame(*controller, "probe.drag.a"), members[0].frame);
    EXPECT_NE(members[0].frame, members[1].frame);

    // A member dragged out of its cell is hidden there, and still has its frame.
    const auto drag = DropTargetDrag::of(controller, token, "probe.drag.b");
    ASSERT_TRUE(drag);
    drag->holdAnchor();
    const auto centre = probeViewCentre(group->frame(), probeBarIsVertical(*controller));
    drag->enter(centre);
    const std::vector<ProbeMemberSurfaces::Surface> oneHidden{{"probe.drag.a", false},
                                                              {"probe.drag.b", true}};
    EXPECT_EQ(ProbeMemberSurfaces::memberSurfaces(*group), oneHidden);
    EXPECT_EQ(ProbeMemberSurfaces::countVisibleMemberSurfaces(*controller, "probe.drag.b"), 0);
    EXPECT_EQ(ProbeMemberSurfaces::visibleSurfaceCount(*controller, "probe.drag.a"), 1);
    EXPECT_EQ(probeItemViewFrame(*controller, "probe.drag.b"), members[1].frame);
    EXPECT_FALSE(draggedItemFrame(*controller, "probe.drag.none"));
    drag->exit();
    drag->end(centre);
    drag->releaseAnchor();
}

TEST_F(ProbeBarControllerTest, TheDwellSettingReachesBothKeysOfGroupMembership) {
    build();
    settle(writeGroupCreateDwellSetting(controller, "0.75"));
    const std::string owner = std::string(Identity::extensionNamespace) + ".group-membership";
    EXPECT_EQ(text(owner, std::string(GroupMembershipExtension::createDwellConfigKey)), "0.75");
    EXPECT_EQ(text(owner, std::string(GroupMembershipExtension::joinDwellConfigKey)), "0.75");
}

} // namespace
} // namespace vorlane::probes
