// The incremental maximum of the items' cross extents and when it recomputes, and the thickness
// derived from a box with a cross pad.
#include "Engine/Layout/ThicknessMaxCache.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace vorlane {
namespace {

// The shared starting point: maximum 56, held by item 2, with one recompute already counted.
ThicknessMaxCache seeded() {
    ThicknessMaxCache cache;
    cache.seed({{1, 40}, {2, 56}, {3, 48}});
    return cache;
}

TEST(ThicknessMaxCache, StartsEmptyAndSeedsWithOneRecompute) {
    ThicknessMaxCache cache;
    EXPECT_EQ(cache.currentMax, 0);
    EXPECT_EQ(cache.determinant, std::nullopt);
    EXPECT_EQ(cache.recomputes, 0);

    cache = seeded();
    EXPECT_EQ(cache.currentMax, 56);
    EXPECT_EQ(cache.determinant, 2);
    EXPECT_EQ(cache.recomputes, 1);

    // Seeding replaces the earlier items but not the counter, which goes from 1 to 2 even for an
    // empty list.
    cache.seed({});
    EXPECT_EQ(cache.currentMax, 0);
    EXPECT_EQ(cache.determinant, std::nullopt);
    EXPECT_EQ(cache.recomputes, 2);

    // Id 4 appears twice and the later extent, 30, replaces the 10.
    cache.seed({{4, 10}, {4, 30}, {5, 20}});
    EXPECT_EQ(cache.extents.at(4), 30);
    EXPECT_EQ(cache.currentMax, 30);
    EXPECT_EQ(cache.determinant, 4);
}

TEST(ThicknessMaxCache, RecomputesOnlyWhenAChangeCanMoveTheMaximum) {
    struct Case {
        const char* name;
        std::function<void(ThicknessMaxCache&)> change;
        double max;
        std::int64_t determinant;
        std::int64_t recomputes;
    };
    // The recompute counts include the one from seeding, so 1 means the change caused none. An
    // update of a known item to 50 stays below 56 and needs no new search, and reaching 56 exactly
    // leaves item 2 as the determinant. An unknown id recomputes even at 5, because it goes
    // through insertion.
    const std::vector<Case> cases{
        {"below the maximum", [](auto& c) { c.update(3, 50); }, 56, 2, 1},
        {"above the maximum", [](auto& c) { c.update(3, 60); }, 60, 3, 2},
        {"the determinant falls", [](auto& c) { c.update(2, 10); }, 48, 3, 2},
        {"the determinant stays", [](auto& c) { c.update(2, 56); }, 56, 2, 1},
        {"another item reaches the maximum", [](auto& c) { c.update(1, 56); }, 56, 2, 1},
        {"an unknown id is inserted", [](auto& c) { c.update(9, 5); }, 56, 2, 2},
        {"insert always recomputes", [](auto& c) { c.insert(1, 41); }, 56, 2, 2},
        {"removing the determinant", [](auto& c) { c.remove(2); }, 48, 3, 2},
        {"removing an unknown id still recomputes", [](auto& c) { c.remove(77); }, 56, 2, 2},
    };
    for (const auto& test : cases) {
        // Each case starts from a new cache, since a shared one would carry over both its extents
        // and its count.
        ThicknessMaxCache cache = seeded();
        test.change(cache);
        EXPECT_EQ(cache.currentMax, test.max) << test.name;
        EXPECT_EQ(cache.determinant, test.determinant) << test.name;
        EXPECT_EQ(cache.recomputes, test.recomputes) << test.name;
    }
    // Without seeding the first update inserts its item, so the count is 1 and not 2.
    ThicknessMaxCache fresh;
    fresh.update(4, 12);
    EXPECT_EQ(fresh.currentMax, 12);
    EXPECT_EQ(fresh.determinant, 4);
    EXPECT_EQ(fresh.recomputes, 1);
}

// The thickness is the largest cross extent plus the pad on both sides: 60 + 2 × 6 = 72. The
// padding of the box itself, 3 and 50, does not enter. A column takes widths instead of heights,
// hence 48, and with no items only the pads remain: 2 × 4 = 8.
TEST(ThicknessMaxCache, DerivedThicknessIsTheCrossExtentWithTheCrossPad) {
    FlexBox bar;
    bar.padding = FlexPadding{3, 3, 50, 50};
    bar.children.resize(3);
    EXPECT_EQ(derivedThickness(bar, {{40, 44}, {40, 60}, {40, 52}}, 6), 72);
    FlexBox column;
    column.direction = Axis::column;
    EXPECT_EQ(derivedThickness(column, {{30, 10}, {48, 10}}, 0), 48);
    EXPECT_EQ(derivedThickness(bar, {}, 4), 8);
}

} // namespace
} // namespace vorlane
