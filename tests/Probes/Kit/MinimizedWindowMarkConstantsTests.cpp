// The minimized mark probe's constants: one object per process for each, with the values its
// snapshots are drawn with.
#include "Probes/Kit/MinimizedWindowMarkConstants.h"

#include "Engine/Layout/Leaf.h"
#include "Engine/Look/ImageRef.h"

#include <gtest/gtest.h>

namespace vorlane::probes {
namespace {

TEST(MinimizedWindowMarkConstantsTest, TheBackdropIsOneOpaqueDarkGrey) {
    const auto& first = MinimizedWindowMarkProbe::backdropColor();
    EXPECT_EQ(&first, &MinimizedWindowMarkProbe::backdropColor());
    EXPECT_EQ(first, (platform::SRGBColor{0.12, 0.12, 0.12, 1.0}));
}

TEST(MinimizedWindowMarkConstantsTest, TheItemBoxIsOneRowWithTheWindowSymbol) {
    const auto& box = MinimizedWindowMarkProbe::itemBox();
    EXPECT_EQ(&box, &MinimizedWindowMarkProbe::itemBox());
    EXPECT_EQ(box.direction, Axis::row);
    EXPECT_EQ(box.gap, 0);
    EXPECT_EQ(box.padding, FlexPadding{});
    EXPECT_EQ(box.align, CrossAlign::start);
    EXPECT_EQ(box.justify, MainAlign::start);
    ASSERT_EQ(box.children.size(), 1u);
    EXPECT_EQ(box.children[0].grow, 0);
    const auto* leaf = box.children[0].content.as<Leaf>();
    ASSERT_NE(leaf, nullptr);
    // The window icon by its own name, as the other window marks draw it.
    EXPECT_EQ(*leaf, Leaf::image(ImageRef::systemSymbol("window")));
}

} // namespace
} // namespace vorlane::probes
