// The dirty gate and the subtree tracker: dirty and clean answers over signatures and boxes,
// signatures holding NaN, natural extents, and sizes measured under another font or item size
// never handed back.
#include "Engine/Rendering/ResolvedRenderDirtyGate.h"
#include "tests/Engine/Layout/FlexTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace vorlane {
namespace {

using test_support::leafChild;

ResolvedBox itemLook(std::string caption) {
    ResolvedBox look;
    look.box.direction = Axis::column;
    look.box.children = {leafChild(Leaf::image(ImageRef::systemSymbol("app"))),
                         leafChild(Leaf::label(std::move(caption)))};
    return look;
}

ResolvedRenderSignature signature() {
    ResolvedRenderSignature s;
    s.items = {itemLook("Mail"), itemLook("Notes")};
    s.identities = {ItemIdentity{"mail"}, ItemIdentity{"notes"}};
    s.fontName = "Sans";
    s.pointSize = 11;
    s.backingScale = 2;
    s.axis = Axis::row;
    s.badgeLookPolicy.lookByKind = {{"mail", BadgeLook::dot}};
    s.badgeColorPolicy.colorByKind = {{"mail", CodableColor{1, 0, 0, 1}}};
    s.sectionBoundaryThicknessPoints = 1;
    return s;
}

TEST(ResolvedRenderDirtyGate, AnswersDirtyForTheFirstAndForEveryChange) {
    ResolvedRenderDirtyGate gate;
    EXPECT_TRUE(gate.isDirty(signature()));
    EXPECT_FALSE(gate.isDirty(signature()));
    auto rescaled = signature();
    rescaled.backingScale = 1;
    EXPECT_TRUE(gate.isDirty(rescaled));
    EXPECT_FALSE(gate.isDirty(rescaled));

    // The same items in another order are a change.
    auto swapped = rescaled;
    std::swap(swapped.items[0], swapped.items[1]);
    std::swap(swapped.identities[0], swapped.identities[1]);
    EXPECT_TRUE(gate.isDirty(swapped));

    // Every other field counts too.
    using Change = void (*)(ResolvedRenderSignature&);
    const Change changes[] = {
        [](ResolvedRenderSignature& s) { s.items[1].decoration.opacity = 0.5; },
        [](ResolvedRenderSignature& s) { s.identities[0] = ItemIdentity{"other"}; },
        [](ResolvedRenderSignature& s) { s.config.edgeInset += 1; },
        [](ResolvedRenderSignature& s) { s.fontName = "Serif"; },
        [](ResolvedRenderSignature& s) { s.pointSize = 12; },
        [](ResolvedRenderSignature& s) { s.axis = Axis::column; },
        [](ResolvedRenderSignature& s) { s.justify = MainAlign::start; },
        [](ResolvedRenderSignature& s) { s.hoverEffect = HoverEffect::rise; },
        [](ResolvedRenderSignature& s) { s.badgeLookPolicy.lookByKind.clear(); },
        [](ResolvedRenderSignature& s) { s.badgeSize = BadgeDraw::BadgeSize::large; },
        [](ResolvedRenderSignature& s) { s.badgeColorPolicy.colorByKind["x"] = {}; },
        [](ResolvedRenderSignature& s) { s.multiplicityStyle = MultiplicityStyle::dots; },
        [](ResolvedRenderSignature& s) { s.multiplicityOverflow = MultiplicityOverflow::exact; },
        [](ResolvedRenderSignature& s) { s.segmentDivisionStyle = SegmentDivisionStyle::share; },
        [](ResolvedRenderSignature& s) { s.sectionBoundaryStyle = SectionBoundaryStyle::line; },
        [](ResolvedRenderSignature& s) { s.sectionBoundaryThicknessPoints = 2; },
    };
    for (std::size_t index = 0; index < std::size(changes); ++index) {
        SCOPED_TRACE(index);
        ResolvedRenderDirtyGate fresh;
        EXPECT_TRUE(fresh.isDirty(signature()));
        auto changed = signature();
        changes[index](changed);
        EXPECT_TRUE(fresh.isDirty(changed));
    }

    // Negative zero is no change.
    ResolvedRenderDirtyGate zeros;
    auto zero = signature();
    zero.sectionBoundaryThicknessPoints = 0.0;
    auto negativeZero = zero;
    negativeZero.sectionBoundaryThicknessPoints = -0.0;
    EXPECT_TRUE(zeros.isDirty(zero));
    EXPECT_FALSE(zeros.isDirty(negativeZero));
}

TEST(ResolvedRenderDirtyGate, ASignatureHoldingNaNIsAlwaysDirty) {
    ResolvedRenderDirtyGate gate;
    auto broken = signature();
    broken.pointSize = std::numeric_limits<double>::quiet_NaN();
    for (int question = 0; question < 3; ++question) {
        EXPECT_TRUE(gate.isDirty(broken));
    }
    auto brokenItem = signature();
    brokenItem.items[0].decoration.opacity = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(gate.isDirty(brokenItem));
    EXPECT_TRUE(gate.isDirty(brokenItem));
}

TEST(ResolvedRenderDirtyGate, BoxAndSignatureMemoriesAreIndependent) {
    ResolvedRenderDirtyGate gate;
    const FlexBox box = itemLook("Mail").box;
    EXPECT_TRUE(gate.isDirty(signature()));
    EXPECT_TRUE(gate.isDirty(box));
    EXPECT_FALSE(gate.isDirty(signature()));
    EXPECT_FALSE(gate.isDirty(box));
    EXPECT_TRUE(gate.isDirty(itemLook("Notes").box));
    EXPECT_FALSE(gate.isDirty(signature()));
}

TEST(NaturalExtent, MeasuresTheBoxWithNothingAvailable) {
    const auto leaf = [](const Leaf&) { return platform::Size{30, 20}; };
    FlexBox column;
    column.direction = Axis::column;
    column.children = {leafChild(Leaf::label("x"))};
    EXPECT_EQ(naturalExtent(column, leaf), (platform::Size{30, 20}));
    FlexBox row = column;
    row.direction = Axis::row;
    EXPECT_EQ(naturalExtent(row, leaf), (platform::Size{30, 20}));

    // A growing child gets nothing: there is no space to share.
    row.children = {FlexChild{1, FlexContent::leaf(Leaf::label("a"))}, leafChild(Leaf::label("b"))};
    row.gap = 4;
    EXPECT_EQ(naturalExtent(row, leaf), (platform::Size{64, 20}));

    // Without children only the paddings remain.
    FlexBox empty;
    empty.padding = FlexPadding{3, 4, 5, 6};
    EXPECT_EQ(naturalExtent(empty, leaf), (platform::Size{7, 11}));
    empty.direction = Axis::column;
    EXPECT_EQ(naturalExtent(empty, leaf), (platform::Size{11, 7}));
}

TEST(DirtySubtreeTracker, MeasuresAgainOnlyWhenTheBoxOrItsContextChanged) {
    int calls = 0;
    double side = 30;
    const LeafExtent leaf = [&](const Leaf&) {
        ++calls;
        return platform::Size{side, 20};
    };
    const LeafMeasuringContext context{{"Sans", 11, 2, Axis::row}, {48, 48}};
    FlexBox box;
    box.children = {leafChild(Leaf::label("Mail"))};

    DirtySubtreeTracker tracker;
    EXPECT_EQ(tracker.cachedExtent, (platform::Size{0, 0}));
    EXPECT_EQ(tracker.extent(box, context, leaf), (platform::Size{30, 20}));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(tracker.extent(box, context, leaf), (platform::Size{30, 20}));
    EXPECT_EQ(calls, 1);

    // Another box is measured.
    FlexBox other = box;
    other.gap = 2;
    tracker.extent(other, context, leaf);
    EXPECT_EQ(calls, 2);
}

// A size measured in one font used to be handed back after the font changed, because only the
// box was remembered.
TEST(DirtySubtreeTracker, NeverHandsBackASizeMeasuredUnderAnotherFontOrItemSize) {
    double width = 30;
    int calls = 0;
    const LeafExtent leaf = [&](const Leaf&) {
        ++calls;
        return platform::Size{width, 20};
    };
    FlexBox box;
    box.children = {leafChild(Leaf::label("Mail"))};
    const LeafMeasuringContext small{{"Sans", 11, 2, Axis::row}, {48, 48}};

    DirtySubtreeTracker tracker;
    EXPECT_EQ(tracker.extent(box, small, leaf).width, 30);

    width = 36; // what the leaves measure in a larger font
    LeafMeasuringContext larger = small;
    larger.measure.pointSize = 13;
    EXPECT_EQ(tracker.extent(box, larger, leaf).width, 36);

    width = 40;
    LeafMeasuringContext wider = larger;
    wider.itemSize = {64, 64};
    EXPECT_EQ(tracker.extent(box, wider, leaf).width, 40);
    LeafMeasuringContext serif = wider;
    serif.measure.fontName = "Serif";
    width = 41;
    EXPECT_EQ(tracker.extent(box, serif, leaf).width, 41);
    LeafMeasuringContext rescaled = serif;
    rescaled.measure.backingScale = 1;
    width = 42;
    EXPECT_EQ(tracker.extent(box, rescaled, leaf).width, 42);
    EXPECT_EQ(calls, 5);

    // A context that cannot be compared (NaN) never reuses a size.
    LeafMeasuringContext broken = rescaled;
    broken.measure.pointSize = std::numeric_limits<double>::quiet_NaN();
    tracker.extent(box, broken, leaf);
    tracker.extent(box, broken, leaf);
    EXPECT_EQ(calls, 7);
}

} // namespace
} // namespace vorlane
