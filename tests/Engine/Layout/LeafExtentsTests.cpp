// Leaf extents without measuring and through an image slot, and the arrangement memo: keyed by
// the measuring context, the box and the available size, and bounded by least recent use.
#include "Engine/Layout/LeafExtents.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace vorlane {
namespace {

using platform::Size;

FlexBox rowOf(std::vector<Leaf> leaves) {
    FlexBox box;
    for (auto& leaf : leaves) {
        box.children.push_back(FlexChild{0, FlexContent::leaf(std::move(leaf))});
    }
    return box;
}

TEST(LeafExtents, UnmeasuredLeavesAnswerOnlyForSizedImages) {
    const UnmeasuredLeaves unmeasured;
    for (const Axis axis : {Axis::row, Axis::column}) {
        EXPECT_EQ(unmeasured.extent(Leaf::image(ImageRef::asset("a"), 24), axis),
                  ExtentDeclaration::constant({24, 24}));
        EXPECT_EQ(unmeasured.extent(Leaf::image(ImageRef::asset("a")), axis),
                  ExtentDeclaration::constant({0, 0}));
        EXPECT_EQ(unmeasured.extent(Leaf::label("Trash"), axis),
                  ExtentDeclaration::constant({0, 0}));
        EXPECT_EQ(unmeasured.extent(Leaf::liveView("clock", {}), axis),
                  ExtentDeclaration::constant({0, 0}));
    }
}

// Answers 7 × 7 for everything and remembers the axis it was asked on.
struct Recording final : LeafExtentResolving {
    ExtentDeclaration extent(const Leaf&, Axis axis) const override {
        lastAxis = axis;
        ++calls;
        return ExtentDeclaration::constant({7, 7});
    }
    mutable Axis lastAxis = Axis::row;
    mutable int calls = 0;
};

TEST(LeafExtents, ImageSlotLeavesSizeUnsizedImagesAndAskTheBaseForTheRest) {
    const auto unmeasured = std::make_shared<UnmeasuredLeaves>();
    const ImageSlotLeaves slotted(unmeasured, 32);
    EXPECT_EQ(slotted.extent(Leaf::image(ImageRef::asset("a")), Axis::row),
              ExtentDeclaration::constant({32, 32}));
    EXPECT_EQ(slotted.extent(Leaf::image(ImageRef::asset("a"), 16), Axis::row),
              ExtentDeclaration::constant({16, 16}));
    EXPECT_EQ(slotted.extent(Leaf::label("x"), Axis::row), ExtentDeclaration::constant({0, 0}));
    const ImageSlotLeaves unset(unmeasured, std::nullopt);
    EXPECT_EQ(unset.extent(Leaf::image(ImageRef::asset("a")), Axis::row),
              ExtentDeclaration::constant({0, 0}));

    const auto recording = std::make_shared<Recording>();
    const ImageSlotLeaves passing(recording, 32);
    EXPECT_EQ(passing.extent(Leaf::label("x"), Axis::column), ExtentDeclaration::constant({7, 7}));
    EXPECT_EQ(recording->lastAxis, Axis::column);
    (void)passing.extent(Leaf::image(ImageRef::asset("a")), Axis::row);
    EXPECT_EQ(recording->calls, 1);
}

struct CountingResolver {
    int calls = 0;
    double side = 10;
    LeafExtent function() {
        return [this](const Leaf&) {
            ++calls;
            return Size{side, side};
        };
    }
};

TEST(MeasuredArrangementMemo, ArrangesOnceForTheSameKeyBoxAndSpace) {
    MeasuredArrangementMemo memo;
    CountingResolver resolver;
    const MeasureKey key{"Label Font", 13, 2, Axis::row};
    const FlexBox box = rowOf({Leaf::label("a"), Leaf::label("b")});
    const auto first = memo.arrangement(key, box, {100, 20}, resolver.function());
    EXPECT_EQ(resolver.calls, 2);
    resolver.side = 99; // would change the answer, were it asked
    EXPECT_EQ(memo.arrangement(key, box, {100, 20}, resolver.function()), first);
    EXPECT_EQ(resolver.calls, 2);

    // A zero point size of either sign is one key.
    const MeasureKey zero{"Label Font", 0.0, 2, Axis::row};
    const MeasureKey negativeZero{"Label Font", -0.0, 2, Axis::row};
    EXPECT_EQ(zero, negativeZero);
    EXPECT_EQ(std::hash<MeasureKey>{}(zero), std::hash<MeasureKey>{}(negativeZero));
    (void)memo.arrangement(zero, box, {100, 20}, resolver.function());
    const int afterZero = resolver.calls;
    (void)memo.arrangement(negativeZero, box, {100, 20}, resolver.function());
    EXPECT_EQ(resolver.calls, afterZero);
}

TEST(MeasuredArrangementMemo, ADifferentBoxOrSpaceUnderOneKeyIsArrangedAfresh) {
    MeasuredArrangementMemo memo;
    CountingResolver resolver;
    const MeasureKey key{"Label Font", 13, 2, Axis::row};
    const FlexBox two = rowOf({Leaf::label("a"), Leaf::label("b")});
    const FlexBox three = rowOf({Leaf::label("a"), Leaf::label("b"), Leaf::label("c")});

    const auto forTwo = memo.arrangement(key, two, {100, 20}, resolver.function());
    const auto forThree = memo.arrangement(key, three, {100, 20}, resolver.function());
    EXPECT_EQ(forThree.frames.size(), 3u);
    EXPECT_EQ(forThree, arrange(three, Size{100, 20}, resolver.function()));

    FlexBox centred = two;
    centred.justify = MainAlign::center;
    const auto narrow = memo.arrangement(key, centred, {40, 20}, resolver.function());
    const auto wide = memo.arrangement(key, centred, {100, 20}, resolver.function());
    EXPECT_EQ(narrow.frames[0].minX(), 10);
    EXPECT_EQ(wide.frames[0].minX(), 40);
    EXPECT_NE(forTwo, wide);
}

TEST(MeasuredArrangementMemo, ForgetsTheLeastRecentlyUsedBeyondItsCapacity) {
    MeasuredArrangementMemo memo(2);
    CountingResolver resolver;
    const FlexBox box = rowOf({Leaf::label("a")});
    const auto at = [&](double width) {
        (void)memo.arrangement({"F", 13, 1, Axis::row}, box, {width, 10}, resolver.function());
        return resolver.calls;
    };
    at(1);
    at(2);
    EXPECT_EQ(memo.size(), 2u);
    at(1);                   // used again: 2 is now the oldest
    const int calls = at(3); // pushes out 2
    EXPECT_EQ(memo.size(), 2u);
    EXPECT_EQ(at(1), calls); // still kept
    EXPECT_EQ(at(2), calls + 1);

    // A key that never equals itself is arranged each time and never kept.
    FlexBox odd = box;
    odd.gap = std::numeric_limits<double>::quiet_NaN();
    const auto before = memo.size();
    (void)memo.arrangement({"F", 13, 1, Axis::row}, odd, {5, 5}, resolver.function());
    EXPECT_EQ(memo.size(), before);
    EXPECT_EQ(MeasuredArrangementMemo(0).capacity(), 1u);
}

} // namespace
} // namespace vorlane
