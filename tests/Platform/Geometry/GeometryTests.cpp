// Plane geometry: rectangle rules (null, infinite, standardizing, inset, union, intersection,
// containment, distance), text forms, colours and the shared hash helper.
#include "Platform/Geometry/Color.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/Numbers/Hash.h"
#include "tests/Support/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <unordered_set>
#include <vector>

namespace vorlane::platform {
namespace {

using test_support::inf;
constexpr double kMax = std::numeric_limits<double>::max();

Rect rect(double x, double y, double w, double h) {
    return Rect{{x, y}, {w, h}};
}

struct ExtentCase {
    const char* name;
    Rect rect;
    double minX, midX, maxX, minY, midY, maxY, width, height;
};

TEST(Rect, ExtentsUseTheStandardizedRectangle) {
    const std::vector<ExtentCase> cases = {
        {"plain", rect(10, 20, 30, 40), 10, 25, 40, 20, 40, 60, 30, 40},
        {"negative width", rect(40, 20, -30, 40), 10, 25, 40, 20, 40, 60, 30, 40},
        {"negative height", rect(10, 60, 30, -40), 10, 25, 40, 20, 40, 60, 30, 40},
        {"zero", Rect::zero(), 0, 0, 0, 0, 0, 0, 0, 0},
        {"null", Rect::null(), inf, inf, inf, inf, inf, inf, 0, 0},
        {"infinite", Rect::infinite(), -kMax / 2, 0, kMax / 2, -kMax / 2, 0, kMax / 2, kMax, kMax},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.rect.minX(), c.minX);
        EXPECT_EQ(c.rect.midX(), c.midX);
        EXPECT_EQ(c.rect.maxX(), c.maxX);
        EXPECT_EQ(c.rect.minY(), c.minY);
        EXPECT_EQ(c.rect.midY(), c.midY);
        EXPECT_EQ(c.rect.maxY(), c.maxY);
        EXPECT_EQ(c.rect.width(), c.width);
        EXPECT_EQ(c.rect.height(), c.height);
    }
}

struct KindCase {
    const char* name;
    Rect rect;
    bool isNull, isInfinite, isEmpty;
};

TEST(Rect, NullInfiniteAndEmptyAreRecognised) {
    const std::vector<KindCase> cases = {
        {"plain", rect(1, 2, 3, 4), false, false, false},
        {"negative size", rect(1, 2, -3, -4), false, false, false},
        {"zero", Rect::zero(), false, false, true},
        {"zero width", rect(5, 5, 0, 10), false, false, true},
        {"zero height", rect(5, 5, 10, 0), false, false, true},
        {"null", Rect::null(), true, false, true},
        {"null by x alone", rect(inf, 0, 10, 10), true, false, true},
        {"null by y alone", rect(0, inf, 10, 10), true, false, true},
        {"infinite", Rect::infinite(), false, true, false},
        {"huge but finite", rect(-1e300, -1e300, 2e300, 2e300), false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.rect.isNull(), c.isNull);
        EXPECT_EQ(c.rect.isInfinite(), c.isInfinite);
        EXPECT_EQ(c.rect.isEmpty(), c.isEmpty);
    }
}

struct UnaryCase {
    const char* name;
    Rect rect;
    Rect expected;
};

TEST(Rect, StandardizedFlipsNegativeSides) {
    const std::vector<UnaryCase> cases = {
        {"plain unchanged", rect(1, 2, 3, 4), rect(1, 2, 3, 4)},
        {"negative width", rect(10, 2, -4, 3), rect(6, 2, 4, 3)},
        {"negative height", rect(1, 10, 3, -4), rect(1, 6, 3, 4)},
        {"both negative", rect(10, 10, -4, -6), rect(6, 4, 4, 6)},
        {"null stays null", rect(inf, 3, -5, 2), Rect::null()},
        {"infinite unchanged", Rect::infinite(), Rect::infinite()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.rect.standardized(), c.expected)
            << c.name << ": " << toText(c.rect.standardized());
    }
}

struct InsetCase {
    const char* name;
    Rect rect;
    double dx, dy;
    Rect expected;
};

TEST(Rect, InsetShrinksAndGivesNullPastHalfASide) {
    const std::vector<InsetCase> cases = {
        {"shrinks", rect(0, 0, 100, 50), 10, 5, rect(10, 5, 80, 40)},
        {"grows with negative insets", rect(10, 10, 20, 20), -5, -2, rect(5, 8, 30, 24)},
        {"exactly half the width leaves zero width", rect(0, 0, 20, 40), 10, 0, rect(10, 0, 0, 40)},
        {"past half the width", rect(0, 0, 20, 40), 10.5, 0, Rect::null()},
        {"past half the height only", rect(0, 0, 200, 40), 1, 20.01, Rect::null()},
        {"negative size is standardized first", rect(100, 50, -100, -50), 10, 5,
         rect(10, 5, 80, 40)},
        {"zero inset of a negative size standardizes", rect(10, 0, -10, 5), 0, 0,
         rect(0, 0, 10, 5)},
        {"null stays null", Rect::null(), -10, -10, Rect::null()},
        {"infinite stays infinite", Rect::infinite(), 10, 10, Rect::infinite()},
        {"NaN inset gives null", rect(0, 0, 10, 10), std::nan(""), 0, Rect::null()},
    };
    for (const auto& c : cases) {
        const Rect result = c.rect.insetBy(c.dx, c.dy);
        EXPECT_EQ(result, c.expected) << c.name << ": " << toText(result);
    }
}

TEST(Rect, OffsetMovesTheStandardizedRectangle) {
    const std::vector<InsetCase> cases = {
        {"moves", rect(1, 2, 3, 4), 10, -20, rect(11, -18, 3, 4)},
        {"negative size", rect(10, 10, -4, -6), 1, 1, rect(7, 5, 4, 6)},
        {"null stays null", Rect::null(), 5, 5, Rect::null()},
        {"infinite stays infinite", Rect::infinite(), 5, 5, Rect::infinite()},
    };
    for (const auto& c : cases) {
        const Rect result = c.rect.offsetBy(c.dx, c.dy);
        EXPECT_EQ(result, c.expected) << c.name << ": " << toText(result);
    }
}

struct BinaryCase {
    const char* name;
    Rect a;
    Rect b;
    Rect expected;
};

TEST(Rect, UnionIgnoresNullAndAbsorbsIntoInfinite) {
    const std::vector<BinaryCase> cases = {
        {"apart", rect(0, 0, 10, 10), rect(20, 30, 5, 5), rect(0, 0, 25, 35)},
        {"overlapping", rect(0, 0, 10, 10), rect(5, -5, 10, 10), rect(0, -5, 15, 15)},
        {"contained", rect(0, 0, 100, 100), rect(10, 10, 5, 5), rect(0, 0, 100, 100)},
        {"negative sizes", rect(10, 10, -10, -10), rect(30, 30, -10, -10), rect(0, 0, 30, 30)},
        {"null ignored", Rect::null(), rect(1, 2, 3, 4), rect(1, 2, 3, 4)},
        {"null ignored, other standardized", Rect::null(), rect(4, 6, -3, -4), rect(1, 2, 3, 4)},
        {"both null", Rect::null(), Rect::null(), Rect::null()},
        {"zero-size rectangle counts", rect(0, 0, 10, 10), rect(50, 50, 0, 0), rect(0, 0, 50, 50)},
        {"with infinite", rect(0, 0, 10, 10), Rect::infinite(), Rect::infinite()},
        {"infinite with null", Rect::infinite(), Rect::null(), Rect::infinite()},
    };
    for (const auto& c : cases) {
        const Rect ab = c.a.unionWith(c.b);
        const Rect ba = c.b.unionWith(c.a);
        EXPECT_EQ(ab, c.expected) << c.name << ": " << toText(ab);
        EXPECT_EQ(ba, c.expected) << c.name << " (reversed): " << toText(ba);
    }
}

// Starting from the null rectangle and adding frames one by one gives their bounding box.
TEST(Rect, UnionFromNullAccumulatesFrames) {
    Rect all = Rect::null();
    for (const Rect& frame : {rect(100, 0, 50, 30), rect(-20, 10, 10, 10), rect(0, 90, 1, 1)}) {
        all = all.unionWith(frame);
    }
    EXPECT_EQ(all, rect(-20, 0, 170, 91)) << toText(all);
}

TEST(Rect, IntersectionIsNullWhenApartOrOnlyTouching) {
    const std::vector<BinaryCase> cases = {
        {"overlapping", rect(0, 0, 10, 10), rect(5, 2, 10, 10), rect(5, 2, 5, 8)},
        {"contained", rect(0, 0, 100, 100), rect(10, 20, 5, 5), rect(10, 20, 5, 5)},
        {"negative sizes", rect(10, 10, -10, -10), rect(15, 15, -10, -10), rect(5, 5, 5, 5)},
        {"apart", rect(0, 0, 10, 10), rect(20, 0, 10, 10), Rect::null()},
        {"apart vertically only", rect(0, 0, 10, 10), rect(0, 11, 10, 10), Rect::null()},
        {"sharing an edge", rect(0, 0, 10, 10), rect(10, 0, 10, 10), Rect::null()},
        {"sharing a top edge", rect(0, 0, 10, 10), rect(0, 10, 10, 10), Rect::null()},
        {"sharing a corner", rect(0, 0, 10, 10), rect(10, 10, 10, 10), Rect::null()},
        {"zero-width inside", rect(0, 0, 10, 10), rect(5, 2, 0, 3), rect(5, 2, 0, 3)},
        {"zero-width on the edge", rect(0, 0, 10, 10), rect(10, 2, 0, 3), Rect::null()},
        {"with null", rect(0, 0, 10, 10), Rect::null(), Rect::null()},
        {"null with null", Rect::null(), Rect::null(), Rect::null()},
        {"infinite and null", Rect::infinite(), Rect::null(), Rect::null()},
        {"with infinite", rect(4, 6, -3, -4), Rect::infinite(), rect(1, 2, 3, 4)},
        {"infinite with infinite", Rect::infinite(), Rect::infinite(), Rect::infinite()},
        {"beyond the stored bounds of infinite", rect(1e308, 0, 1e308, 1), Rect::infinite(),
         rect(1e308, 0, 1e308, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Rect ab = c.a.intersection(c.b);
        const Rect ba = c.b.intersection(c.a);
        EXPECT_EQ(ab, c.expected) << toText(ab);
        EXPECT_EQ(ba, c.expected) << toText(ba);
        EXPECT_EQ(c.a.intersects(c.b), !c.expected.isNull());
        EXPECT_EQ(c.b.intersects(c.a), !c.expected.isNull());
    }
}

struct ContainsCase {
    const char* name;
    Rect rect;
    Point point;
    bool contains;
};

TEST(Rect, ContainsIsHalfOpen) {
    const Rect r = rect(10, 20, 30, 40);
    const std::vector<ContainsCase> cases = {
        {"inside", r, {25, 30}, true},
        {"bottom-left corner", r, {10, 20}, true},
        {"left edge", r, {10, 59.999}, true},
        {"right edge", r, {40, 30}, false},
        {"top edge", r, {25, 60}, false},
        {"just left", r, {std::nextafter(10.0, 0.0), 30}, false},
        {"just below", r, {25, std::nextafter(20.0, 0.0)}, false},
        {"just inside the right edge", r, {std::nextafter(40.0, 0.0), 30}, true},
        {"negative size", rect(40, 60, -30, -40), {10, 20}, true},
        {"negative size, far corner", rect(40, 60, -30, -40), {40, 60}, false},
        {"empty at its origin", rect(5, 5, 0, 10), {5, 6}, false},
        {"null at its origin", Rect::null(), {inf, inf}, false},
        {"null anywhere", Rect::null(), {0, 0}, false},
        {"infinite", Rect::infinite(), {-1e308, 1e308}, true},
        {"infinite, infinite point", Rect::infinite(), {inf, 0}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.rect.contains(c.point), c.contains) << c.name;
    }
}

struct DistanceCase {
    const char* name;
    Rect rect;
    Point point;
    double distance;
};

TEST(Rect, DistanceToTheNearestPoint) {
    const Rect r = rect(10, 20, 30, 40); // x 10..40, y 20..60
    const std::vector<DistanceCase> cases = {
        {"inside", r, {25, 30}, 0},
        {"on the right border", r, {40, 30}, 0},
        {"on the top-right corner", r, {40, 60}, 0},
        {"left", r, {4, 30}, 6},
        {"right", r, {47, 59}, 7},
        {"below", r, {10, 12}, 8},
        {"above", r, {39, 69}, 9},
        {"off the bottom-left corner", r, {7, 16}, 5},
        {"off the top-right corner", r, {45, 72}, 13},
        {"negative size", rect(40, 60, -30, -40), {7, 16}, 5},
        {"zero size", rect(0, 0, 0, 0), {3, 4}, 5},
        {"null", Rect::null(), {0, 0}, inf},
        {"null, far away", Rect::null(), {-1e308, 1e308}, inf},
        {"null, at its origin", Rect::null(), {inf, inf}, inf},
        {"infinite", Rect::infinite(), {1e300, -1e300}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.rect.distanceTo(c.point), c.distance) << c.name;
        EXPECT_EQ(distance(c.point, c.rect), c.distance) << c.name;
    }
}

// Insetting a rectangle too far leaves nothing, and nothing is within any distance of it.
TEST(Rect, OverInsetRectangleIsInfinitelyFarFromEveryPoint) {
    const Rect collapsed = rect(0, 0, 20, 8).insetBy(5, 5);
    ASSERT_TRUE(collapsed.isNull());
    for (const Point p : {Point{0, 0}, Point{10, 4}, Point{-1e9, 1e9}}) {
        EXPECT_EQ(distance(p, collapsed), inf);
        EXPECT_FALSE(collapsed.contains(p));
    }
}

TEST(Rect, EqualityIsExact) {
    EXPECT_EQ(rect(1, 2, 3, 4), rect(1, 2, 3, 4));
    EXPECT_NE(rect(1, 2, 3, 4), rect(1, 2, 3, std::nextafter(4.0, 5.0)));
    EXPECT_NE(rect(1, 2, 3, 4), rect(4, 6, -3, -4)); // same area, different fields
    EXPECT_EQ(Rect::null(), Rect::null());
    EXPECT_NE(Rect::null(), Rect::zero());
    EXPECT_EQ(Rect::infinite(), Rect::infinite());
    EXPECT_EQ((EdgeInsets{1, 2, 3, 4}), (EdgeInsets{1, 2, 3, 4}));
    EXPECT_NE((EdgeInsets{1, 2, 3, 4}), (EdgeInsets{4, 3, 2, 1}));
}

TEST(GeometryText, WritesNumbersInTheirShortestForm) {
    EXPECT_EQ(toText(Point{1, 2.5}), "(1.0, 2.5)");
    EXPECT_EQ(toText(Point{-0.0, 1e-5}), "(-0.0, 1e-05)");
    EXPECT_EQ(toText(Size{1440, 875}), "(1440.0, 875.0)");
    EXPECT_EQ(toText(rect(0, 0, 300, 200)), "(0.0, 0.0, 300.0, 200.0)");
    EXPECT_EQ(toText(rect(8, -64, 1424.5, 0.1)), "(8.0, -64.0, 1424.5, 0.1)");
    EXPECT_EQ(toText(rect(40, 60, -30, -40)), "(40.0, 60.0, -30.0, -40.0)");
    EXPECT_EQ(toText(Rect::null()), "(inf, inf, 0.0, 0.0)");
}

TEST(GeometryHash, EqualValuesHashAlike) {
    const std::hash<Rect> hashRect;
    EXPECT_EQ(hashRect(rect(1, 2, 3, 4)), hashRect(rect(1, 2, 3, 4)));
    // 0.0 == -0.0, so they must hash alike too.
    EXPECT_EQ(hashRect(rect(0.0, 0.0, 3, 4)), hashRect(rect(-0.0, -0.0, 3, 4)));
    EXPECT_EQ(std::hash<Point>{}(Point{-0.0, 1}), std::hash<Point>{}(Point{0.0, 1}));
    EXPECT_EQ(std::hash<SRGBColor>{}(SRGBColor{-0.0, 0.5, 1, 1}),
              std::hash<SRGBColor>{}(SRGBColor{0.0, 0.5, 1, 1}));
}

// A grid of small whole-number values, where weak combiners (xor, plain sums) collide on swapped
// or shifted fields, still hashes apart.
TEST(GeometryHash, NearbyValuesHashApart) {
    std::unordered_set<std::size_t> points;
    std::unordered_set<std::size_t> rects;
    std::unordered_set<std::size_t> insets;
    std::unordered_set<std::size_t> colors;
    int count = 0;
    for (int a = 0; a < 12; ++a) {
        for (int b = 0; b < 12; ++b) {
            for (int c = 0; c < 12; ++c) {
                points.insert(std::hash<Point>{}(Point{double(a), double(b + 12 * c)}));
                rects.insert(std::hash<Rect>{}(rect(a, b, c, a + b)));
                insets.insert(
                    std::hash<EdgeInsets>{}(EdgeInsets{double(a), double(b), double(c), 1}));
                colors.insert(std::hash<SRGBColor>{}(SRGBColor{a / 11.0, b / 11.0, c / 11.0, 1}));
                ++count;
            }
        }
    }
    EXPECT_EQ(points.size(), std::size_t(count));
    EXPECT_EQ(rects.size(), std::size_t(count));
    EXPECT_EQ(insets.size(), std::size_t(count));
    EXPECT_EQ(colors.size(), std::size_t(count));
}

TEST(HashValues, DependsOnOrderAndOnEveryValue) {
    EXPECT_NE(hashValues(1, 2), hashValues(2, 1));
    EXPECT_NE(hashValues(1, 2, 3), hashValues(1, 3, 2));
    EXPECT_NE(hashValues(0), hashValues(0, 0));
    EXPECT_NE(hashValues(std::string("a"), 1), hashValues(std::string("a"), 2));
    EXPECT_EQ(hashValues(std::string("a"), 1.5), hashValues(std::string("a"), 1.5));

    std::size_t seed = 0;
    hashCombine(seed, 7);
    hashCombine(seed, std::string("x"));
    EXPECT_EQ(seed, hashValues(7, std::string("x")));
}

TEST(SRGBColor, KeepsComponentsAsGivenAndDefaultsToOpaque) {
    const SRGBColor color{1.5, -0.25, 0.5};
    EXPECT_EQ(color.red, 1.5);
    EXPECT_EQ(color.green, -0.25);
    EXPECT_EQ(color.alpha, 1.0);
    EXPECT_NE(color, (SRGBColor{1.5, -0.25, 0.5, 0.5}));
    EXPECT_NE(std::hash<SRGBColor>{}(color),
              std::hash<SRGBColor>{}(SRGBColor{1.5, -0.25, 0.5, 0.5}));
}

} // namespace
} // namespace vorlane::platform
