// The drag readings on a fixture bar over the program's makers, on virtual time: the bar order
// and the shown count read the render pass's views; a drag driven step by step through the drop
// target holds and hands back the drag state, and a member dragged out of its group leaves its
// cell the moment the drag enters, before any pass runs.
#include "Probes/Kit/DragProbeGeometry.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeBarReadings.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/GroupDriving.h"
#include "tests/Probes/Kit/ProbeKitTestSupport.h"

#include <gtest/gtest.h>

namespace vorlane::probes {
namespace {

using test_support::FixtureServices;

class DragProbeGeometryBarTest : public test_support::ProbeKitSuite {
protected:
    void TearDown() override {
        if (controller) {
            tearDownProbeBar(controller);
        }
        controller.reset();
        ProbeKitSuite::TearDown();
    }

    void build() {
        controller =
            settle(makeProbeBarController(fixture.windows, fixture.spaces, false, stage()));
        ASSERT_NE(controller, nullptr);
    }
    void refresh() { settle(refreshProbeBarUnlessDragging(controller)); }
    std::optional<ItemIdentity> dragAnchor() const {
        const auto session = inspection::dragSession(*controller);
        return session ? session->itemDragAnchorIdentity : std::nullopt;
    }

    FixtureServices fixture;
    std::shared_ptr<BarController> controller;
};

TEST_F(DragProbeGeometryBarTest, TheBarOrderAndTheShownCountReadTheRenderedViews) {
    build();
    const auto order = probeBarOrder(*controller);
    const auto a = probeOrdinalIn(order, "probe.drag.a");
    const auto c = probeOrdinalIn(order, "probe.drag.c");
    ASSERT_TRUE(a && c);
    EXPECT_LT(*a, *c);
    ASSERT_TRUE(probeFirstItemView(*controller, "probe.drag.b"));
    EXPECT_FALSE(probeFirstItemView(*controller, "probe.drag.none"));
    EXPECT_EQ(probeVisibleRenderCount(*controller, "probe.drag.b"), 1);
    // Hidden as the bar hides the item a drag carries out of its place.
    const auto b = probeFirstItemView(*controller, "probe.drag.b");
    const auto drag = DropTargetDrag::of(controller, "probe.drag.b", "probe.drag.b");
    ASSERT_TRUE(b && drag);
    drag->holdAnchor();
    const auto centre = probeViewCentre(b->frame(), probeBarIsVertical(*controller));
    drag->enter(centre);
    drag->move(centre);
    EXPECT_EQ(probeVisibleRenderCount(*controller, "probe.drag.b"), 0);
    EXPECT_EQ(probeVisibleRenderCount(*controller, "probe.drag.a"), 1);
    EXPECT_EQ(probeVisibleRenderCount(*controller, "probe.drag.none"), 0);
    drag->exit();
    drag->end(centre);
    drag->releaseAnchor();
}

TEST_F(DragProbeGeometryBarTest, ADragWithoutTheAnchorsSourceIsNone) {
    build();
    EXPECT_FALSE(DropTargetDrag::of(controller, "probe.drag.none", "probe.drag.a"));
    EXPECT_FALSE(DropTargetDrag::of(nullptr, "probe.drag.a", "probe.drag.a"));
}

TEST_F(DragProbeGeometryBarTest, ADraggedMemberLeavesItsCellAsTheDragEnters) {
    build();
    driving::makeUserGroup(*controller,
                           {ItemIdentity{"probe.drag.a"}, ItemIdentity{"probe.drag.b"}});
    refresh();
    const auto& records = inspection::userGroupRecords(*controller);
    ASSERT_EQ(records.size(), 1u);
    const auto token = records.front().identityToken;
    const auto group = probeFirstItemView(*controller, token);
    ASSERT_TRUE(group);
    ASSERT_EQ(probeVisibleRenderCount(*controller, "probe.drag.b"), 1);

    const auto drag = DropTargetDrag::of(controller, token, "probe.drag.b");
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag->reference().identity.token, "probe.drag.b");
    drag->holdAnchor();
    EXPECT_EQ(dragAnchor(), ItemIdentity{token});
    const auto centre = probeViewCentre(group->frame(), probeBarIsVertical(*controller));
    drag->enter(centre);
    // No pass has run yet: the cell is hidden by the enter itself.
    EXPECT_TRUE(probeDragMachineActive(*controller));
    EXPECT_EQ(probeVisibleRenderCount(*controller, "probe.drag.b"), 0);
    EXPECT_EQ(probeVisibleRenderCount(*controller, "probe.drag.a"), 1);
    drag->move(centre);
    EXPECT_EQ(probeVisibleRenderCount(*controller, "probe.drag.b"), 0);

    drag->exit();
    drag->end(centre);
    drag->releaseAnchor();
    executor.advanceBy(std::chrono::seconds(2));
    refresh();
    EXPECT_FALSE(probeDragMachineActive(*controller));
    EXPECT_FALSE(dragAnchor());
    EXPECT_EQ(probeVisibleRenderCount(*controller, "probe.drag.b"), 1);
}

} // namespace
} // namespace vorlane::probes
