/*
 * Checks how layers link into a tree: sublayer order, the pointer back to the superlayer, and how
 * bounds relate to the frame. Each test builds its own layers, and orders are compared by pointer,
 * so identity counts rather than content.
 */
#include "Platform/UI/Layer.h"

#include <gtest/gtest.h>

namespace vorlane::platform {
namespace {

// The raw pointers own nothing; they serve only for comparison while the layers live.
std::vector<Layer*> order(const Layer& parent) {
    std::vector<Layer*> result;
    for (const auto& layer : parent.sublayers()) {
        result.push_back(layer.get());
    }
    return result;
}

TEST(LayerTreeTest, KeepsSublayersInTheOrderTheyWerePlaced) {
    auto root = Layer::make();
    auto a = Layer::make();
    auto b = Layer::make();
    auto c = Layer::make();
    auto d = Layer::make();
    root->addSublayer(a);
    root->addSublayer(b);
    root->insertSublayerBelow(c, *b);
    // Above means a later index: a, b becomes a, c, b and then a, d, c, b.
    root->insertSublayerAbove(d, *a);
    EXPECT_EQ(order(*root), (std::vector<Layer*>{a.get(), d.get(), c.get(), b.get()}));
    EXPECT_EQ(c->indexInSuperlayer(), 2u);
    EXPECT_EQ(c->superlayer(), root.get());

    // Adding a sublayer again brings it to the front; moving beside a sibling takes it out first.
    root->addSublayer(a);
    EXPECT_EQ(order(*root), (std::vector<Layer*>{d.get(), c.get(), b.get(), a.get()}));
    root->insertSublayerBelow(a, *d);
    EXPECT_EQ(order(*root), (std::vector<Layer*>{a.get(), d.get(), c.get(), b.get()}));
    // An index past the end places the layer last, and b is moved, not listed twice.
    root->insertSublayer(b, 99);
    EXPECT_EQ(order(*root).back(), b.get());

    c->removeFromSuperlayer();
    // Removing a layer that has no superlayer is harmless.
    c->removeFromSuperlayer();
    EXPECT_EQ(c->superlayer(), nullptr);
    EXPECT_FALSE(c->indexInSuperlayer());
    EXPECT_EQ(order(*root), (std::vector<Layer*>{a.get(), d.get(), b.get()}));
}

TEST(LayerTreeTest, MovesALayerBetweenParentsAndRefusesCycles) {
    auto first = Layer::make();
    auto second = Layer::make();
    auto child = Layer::make();
    first->addSublayer(child);
    // Adding to a second parent also takes the child out of the first.
    second->addSublayer(child);
    EXPECT_TRUE(first->sublayers().empty());
    EXPECT_EQ(child->superlayer(), second.get());
    // second already holds child, so this would close a loop.
    EXPECT_THROW(child->addSublayer(second), std::invalid_argument);
    EXPECT_THROW(child->addSublayer(child), std::invalid_argument);
}

TEST(LayerTreeTest, ASublayerOutlivingItsParentForgetsIt) {
    auto child = Layer::make();
    {
        // The inner scope ends the parent while child lives on.
        auto parent = Layer::make();
        parent->addSublayer(child);
    }
    EXPECT_EQ(child->superlayer(), nullptr);
}

TEST(LayerTreeTest, BoundsFollowTheFrameUntilSetApart) {
    auto layer = Layer::make();
    layer->setFrame({{5, 5}, {20, 10}});
    EXPECT_EQ(layer->model().bounds, (Rect{{0, 0}, {20, 10}}));
    layer->setBounds({{0, 0}, {10, 5}});
    // Bounds set explicitly no longer take the frame's size.
    layer->setFrame({{5, 5}, {40, 20}});
    EXPECT_EQ(layer->model().bounds, (Rect{{0, 0}, {10, 5}}));
}

} // namespace
} // namespace vorlane::platform
