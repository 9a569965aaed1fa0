// The render coordinator reaches the real panel substrate through the adapter: its containers,
// frame and accessibility children are the substrate's own.
#include "Vorlane/Render/BarPanelSubstrateAdapter.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vorlane {
namespace {

class BarPanelSubstrateAdapterTest : public test_support::GuiTestSuite {};

TEST_F(BarPanelSubstrateAdapterTest, HandsOverTheSubstratesContainersFrameAndChildren) {
    const ScreenMetrics screen{{{0, 0}, {1440, 900}}, {{0, 0}, {1440, 875}}};
    const auto substrate = std::make_shared<BarPanelSubstrate>(
        DockEdge{}, screen, 44, BarPanelSubstrate::Services{[] { return true; }, nullptr});
    BarPanelSubstrateAdapter adapter(substrate);
    ASSERT_NE(adapter.itemContainerView(), nullptr);
    EXPECT_EQ(adapter.itemContainerView(), substrate->itemContainerView());
    EXPECT_EQ(adapter.contentContainerView(), substrate->contentContainerView());
    substrate->applyChromeFrame({{0, 0}, {1440, 44}}, PhysicalEdge::bottom, false);
    EXPECT_EQ(adapter.currentFrame(), (platform::Rect{{0, 0}, {1440, 44}}));
    const std::vector<std::shared_ptr<platform::View>> children{std::make_shared<platform::View>(),
                                                                std::make_shared<platform::View>()};
    adapter.setContainerAccessibilityChildren(children);
    EXPECT_EQ(substrate->containerAccessibilityChildren(), children);
    // A withdrawn panel stays withdrawn; a shown one is drawn at its size.
    adapter.displayIfNeeded();
    EXPECT_FALSE(substrate->panel().isVisible());
    substrate->show();
    adapter.displayIfNeeded();
    EXPECT_EQ(substrate->panel().lastDrawn().pointSize(), substrate->panel().frame().size);
    substrate->hide();
    EXPECT_THROW(BarPanelSubstrateAdapter(nullptr), std::invalid_argument);
}

} // namespace
} // namespace vorlane
