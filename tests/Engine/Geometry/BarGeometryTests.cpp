// The bar's edge vocabulary and its JSON case objects, the physical edge of each orientation and
// cross side, and where the bar's frame stands on a screen for a chrome configuration.
#include "Engine/Geometry/BarGeometry.h"

#include "Engine/Common/JsonCoding.h"
#include "Engine/Configuration/ResolvedChromeGeometry.h"
#include "Engine/Layout/CrossSide.h"
#include "Engine/Layout/Orientation.h"
#include "Platform/Geometry/ScreenSpace.h"
#include "Platform/Json/DecodingError.h"
#include "Platform/Json/JsonReader.h"
#include "Platform/Json/JsonWriter.h"

#include "tests/Engine/JsonTestSupport.h"
#include "tests/Engine/Layout/GeometryTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using test_support::decodeFailure;
using test_support::decodeText;

using platform::DecodingError;
using platform::JsonReader;
using platform::Rect;

TEST(EdgeCaseObjects, ReadOneKnownCaseMemberHoldingAnObject) {
    const struct {
        std::string text;
        Orientation expected;
    } rows[] = {
        {R"({"vertical":{}})", Orientation::vertical},
        {R"({"horizontal":{}})", Orientation::horizontal},
        // The payload's contents are not read, and members naming no case do not count.
        {R"({"vertical":{"width":3}})", Orientation::vertical},
        {R"({"diagonal":{},"vertical":{}})", Orientation::vertical},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(decodeText<Orientation>(row.text), row.expected) << row.text;
    }
    EXPECT_EQ(decodeText<CrossSide>(R"({"start":{}})"), CrossSide::start);
    EXPECT_EQ(decodeText<CrossSide>(R"({"end":{"x":[]},"middle":{}})"), CrossSide::end);
}

TEST(EdgeCaseObjects, RefuseAnyOtherNumberOfCaseMembers) {
    const std::string texts[] = {
        R"({})",
        R"({"horizontal":{},"vertical":{}})",
        R"({"diagonal":{}})",
    };
    for (const auto& text : texts) {
        try {
            decodeText<Orientation>(text);
            ADD_FAILURE() << text << " was read";
        } catch (const DecodingError& e) {
            EXPECT_EQ(e.kind(), DecodingError::Kind::typeMismatch) << text;
            EXPECT_EQ(e.debugDescription(), "Invalid number of keys found, expected one.") << text;
        }
    }
    try {
        decodeText<CrossSide>(R"({"start":{},"end":{}})");
        ADD_FAILURE() << "two cross sides were read";
    } catch (const DecodingError& e) {
        EXPECT_EQ(e.debugDescription(), "Invalid number of keys found, expected one.");
    }
    // The case member must hold an object.
    EXPECT_THROW(decodeText<Orientation>(R"({"vertical":true})"), DecodingError);
    EXPECT_THROW(decodeText<CrossSide>(R"("start")"), DecodingError);
}

TEST(EdgeCaseObjects, WriteTheCaseNameOverAnEmptyObject) {
    EXPECT_EQ(platform::dumpCompact(toJson(Orientation::horizontal)), R"({"horizontal":{}})");
    EXPECT_EQ(platform::dumpCompact(toJson(Orientation::vertical)), R"({"vertical":{}})");
    EXPECT_EQ(platform::dumpCompact(toJson(CrossSide::start)), R"({"start":{}})");
    EXPECT_EQ(platform::dumpCompact(toJson(CrossSide::end)), R"({"end":{}})");
}

TEST(BarGeometry, PhysicalEdgeOfEachOrientationAndCrossSide) {
    EXPECT_EQ(BarGeometry::physicalEdge(Orientation::horizontal, CrossSide::start),
              PhysicalEdge::top);
    EXPECT_EQ(BarGeometry::physicalEdge(Orientation::horizontal, CrossSide::end),
              PhysicalEdge::bottom);
    EXPECT_EQ(BarGeometry::physicalEdge(Orientation::vertical, CrossSide::start),
              PhysicalEdge::left);
    EXPECT_EQ(BarGeometry::physicalEdge(Orientation::vertical, CrossSide::end),
              PhysicalEdge::right);
}

TEST(BarGeometry, ResolvesTheFrameOnEachEdgeForBothSizings) {
    // A screen whose visible frame does not start at the origin, so that every coordinate must
    // be taken from it: x 100 … 1100, y 40 … 840, middle (600, 440).
    const ScreenMetrics screen{{{100, 0}, {1000, 870}}, {{100, 40}, {1000, 800}}};
    const double thickness = 50;
    const auto H = Orientation::horizontal;
    const auto V = Orientation::vertical;
    const auto S = CrossSide::start;
    const auto E = CrossSide::end;
    const auto full = ChromeSizing::fullAxis;
    const auto hug = ChromeSizing::contentHugging;
    const struct {
        Orientation orientation;
        CrossSide crossSide;
        ChromeSizing sizing;
        double inset;
        double content;
        Rect frame;
        PhysicalEdge edge;
    } rows[] = {
        {H, E, full, 0, 400, {{100, 40}, {1000, 50}}, PhysicalEdge::bottom},
        {H, S, full, 0, 400, {{100, 790}, {1000, 50}}, PhysicalEdge::top},
        {V, S, full, 0, 400, {{100, 40}, {50, 800}}, PhysicalEdge::left},
        {V, E, full, 0, 400, {{1050, 40}, {50, 800}}, PhysicalEdge::right},
        // An inset floats the bar off its edge and shortens it at both ends.
        {H, E, full, 8, 400, {{108, 48}, {984, 50}}, PhysicalEdge::bottom},
        {H, S, full, 8, 400, {{108, 782}, {984, 50}}, PhysicalEdge::top},
        {V, S, full, 8, 400, {{108, 48}, {50, 784}}, PhysicalEdge::left},
        {V, E, full, 8, 400, {{1042, 48}, {50, 784}}, PhysicalEdge::right},
        // Never shorter than nothing; the start stops at the middle of the edge.
        {H, E, full, 600, 400, {{600, 640}, {0, 50}}, PhysicalEdge::bottom},
        // A negative inset leaves a full-axis bar on its edge.
        {H, E, full, -5, 400, {{100, 40}, {1000, 50}}, PhysicalEdge::bottom},
        // Content-hugging bars are centred along the edge and as long as their content.
        {H, E, hug, 0, 400, {{400, 40}, {400, 50}}, PhysicalEdge::bottom},
        {H, S, hug, 10, 400, {{400, 780}, {400, 50}}, PhysicalEdge::top},
        {V, S, hug, 10, 300, {{110, 290}, {50, 300}}, PhysicalEdge::left},
        {V, E, hug, 10, 300, {{1040, 290}, {50, 300}}, PhysicalEdge::right},
        // … but no longer than the edge less twice the inset.
        {H, E, hug, 20, 5000, {{120, 60}, {960, 50}}, PhysicalEdge::bottom},
        {V, S, hug, 0, 5000, {{100, 40}, {50, 800}}, PhysicalEdge::left},
        // A negative inset counts as none for a content-hugging bar too: it never pushes the bar
        // past its screen edge.
        {H, E, hug, -10, 400, {{400, 40}, {400, 50}}, PhysicalEdge::bottom},
        {V, E, hug, -10, 300, {{1050, 290}, {50, 300}}, PhysicalEdge::right},
        {H, E, hug, std::nan(""), 400, {{400, 40}, {400, 50}}, PhysicalEdge::bottom},
    };
    for (const auto& row : rows) {
        ChromeConfig config;
        config.orientation = row.orientation;
        config.crossSide = row.crossSide;
        config.sizing = row.sizing;
        config.edgeInset = row.inset;
        const auto resolved = BarGeometry::resolveChrome(config, screen, thickness, row.content);
        SCOPED_TRACE(std::string(caseName(row.orientation)) + " " +
                     std::string(caseName(row.crossSide)) + " " +
                     std::string(caseName(row.sizing)) + " inset " + std::to_string(row.inset));
        EXPECT_EQ(platform::toText(resolved.frame), platform::toText(row.frame));
        EXPECT_EQ(resolved.edge, row.edge);
        // The content aligns to the side away from the screen edge.
        EXPECT_EQ(resolved.crossAlignment, opposite(row.crossSide));
    }
}

TEST(ResolvedChromeGeometry, EqualWhenFrameAreaEdgeAndAlignmentAgree) {
    const Rect frame{{10, 20}, {300, 40}};
    const ResolvedChromeGeometry bottom{frame, PhysicalEdge::bottom, CrossSide::start};
    EXPECT_EQ(bottom, (ResolvedChromeGeometry{frame, PhysicalEdge::bottom, CrossSide::start}));
    EXPECT_NE(bottom, (ResolvedChromeGeometry{frame, PhysicalEdge::top, CrossSide::start}));
    EXPECT_NE(bottom, (ResolvedChromeGeometry{frame, PhysicalEdge::bottom, CrossSide::end}));
    EXPECT_NE(bottom, (ResolvedChromeGeometry{
                          {{10, 20}, {300, 41}}, PhysicalEdge::bottom, CrossSide::start}));
    // The same area given from its other corner.
    EXPECT_EQ(bottom, (ResolvedChromeGeometry{
                          {{310, 60}, {-300, -40}}, PhysicalEdge::bottom, CrossSide::start}));
    EXPECT_EQ((ResolvedChromeGeometry{Rect::null(), PhysicalEdge::left, CrossSide::end}),
              (ResolvedChromeGeometry{Rect::null(), PhysicalEdge::left, CrossSide::end}));
}

// The primary screen of the examples: 1440 × 900 with 25 points of menu bar.
const ScreenMetrics kLaptop{{{0, 0}, {1440, 900}}, {{0, 0}, {1440, 875}}};

DockEdge dock(PhysicalEdge edge) {
    switch (edge) {
    case PhysicalEdge::top:
        return {Orientation::horizontal, CrossSide::start};
    case PhysicalEdge::bottom:
        return {Orientation::horizontal, CrossSide::end};
    case PhysicalEdge::left:
        return {Orientation::vertical, CrossSide::start};
    case PhysicalEdge::right:
        return {Orientation::vertical, CrossSide::end};
    }
    return {};
}

ChromeConfig chrome(PhysicalEdge edge, ChromeSizing sizing, double inset) {
    ChromeConfig config;
    config.orientation = dock(edge).orientation;
    config.crossSide = dock(edge).crossSide;
    config.sizing = sizing;
    config.edgeInset = inset;
    return config;
}

TEST(BarGeometry, EdgesSignsAndContentSides) {
    const struct {
        PhysicalEdge edge;
        double sign;
    } rows[] = {{PhysicalEdge::top, -1},
                {PhysicalEdge::bottom, 1},
                {PhysicalEdge::left, 1},
                {PhysicalEdge::right, -1}};
    for (const auto& row : rows) {
        EXPECT_EQ(BarGeometry::physicalEdge(dock(row.edge)), row.edge);
        EXPECT_EQ(BarGeometry::innerCrossSign(dock(row.edge)), row.sign);
    }
    EXPECT_EQ(BarGeometry::contentCrossSide(CrossSide::end), CrossSide::start);
    EXPECT_EQ(BarGeometry::contentCrossSide(CrossSide::start), CrossSide::end);
    EXPECT_EQ(kLaptop.menuBarHeight(), 25);
    EXPECT_EQ((ScreenMetrics{kLaptop.frame, kLaptop.frame}).menuBarHeight(), 0);
}

TEST(BarGeometry, BarFramesAndAvailability) {
    EXPECT_EQ(BarGeometry::barFrame(dock(PhysicalEdge::bottom), kLaptop, 64),
              (Rect{{0, 0}, {1440, 64}}));
    EXPECT_EQ(BarGeometry::barFrame(dock(PhysicalEdge::top), kLaptop, 64),
              (Rect{{0, 811}, {1440, 64}}));
    EXPECT_EQ(BarGeometry::barFrame(dock(PhysicalEdge::right), kLaptop, 64),
              (Rect{{1376, 0}, {64, 875}}));
    EXPECT_EQ(BarGeometry::barFrame(dock(PhysicalEdge::left), kLaptop, 64),
              (Rect{{0, 0}, {64, 875}}));

    EXPECT_EQ(BarGeometry::resolveChrome(chrome(PhysicalEdge::bottom, ChromeSizing::fullAxis, 8),
                                         kLaptop, 64, 0)
                  .frame,
              (Rect{{8, 8}, {1424, 64}}));
    EXPECT_EQ(BarGeometry::resolveChrome(
                  chrome(PhysicalEdge::bottom, ChromeSizing::contentHugging, 0), kLaptop, 64, 300)
                  .frame,
              (Rect{{570, 0}, {300, 64}}));

    const struct {
        PhysicalEdge edge;
        double inset;
        double expected;
    } rows[] = {
        {PhysicalEdge::bottom, 8, 1424},   {PhysicalEdge::left, 8, 859},
        {PhysicalEdge::top, 800, 0},       {PhysicalEdge::right, 500, 0},
        {PhysicalEdge::bottom, -30, 1440}, {PhysicalEdge::left, std::nan(""), 875},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(BarGeometry::mainAxisAvailability(row.edge, kLaptop, row.inset), row.expected)
            << row.inset;
    }
}

TEST(BarGeometry, AFrameIsSetOnlyWhenItMovesHalfAPoint) {
    const Rect current{{100, 200}, {300, 40}};
    EXPECT_FALSE(BarGeometry::shouldSetFrame(current, {{100.49, 199.51}, {300.49, 39.51}}));
    EXPECT_TRUE(BarGeometry::shouldSetFrame(current, {{100.5, 200}, {300, 40}}));
    EXPECT_TRUE(BarGeometry::shouldSetFrame(current, {{100, 200}, {300, 39.5}}));
    EXPECT_TRUE(BarGeometry::shouldSetFrame(current, {{100, std::nan("")}, {300, 40}}));
    EXPECT_FALSE(BarGeometry::shouldSetFrame(current, current));

    const auto config = chrome(PhysicalEdge::bottom, ChromeSizing::contentHugging, 0);
    const ScreenMetrics nudged{kLaptop.frame, {{0.2, 0}, {1440, 875}}};
    const ScreenMetrics wider{{{0, 0}, {1680, 1050}}, {{0, 0}, {1680, 1025}}};
    EXPECT_FALSE(BarGeometry::screenChangeMovesBar(config, kLaptop, kLaptop, 64, 300));
    EXPECT_FALSE(BarGeometry::screenChangeMovesBar(config, kLaptop, nudged, 64, 300));
    EXPECT_TRUE(BarGeometry::screenChangeMovesBar(config, kLaptop, wider, 64, 300));
}

TEST(BarGeometry, PanelsGrowTowardTheMiddleForAReserve) {
    const Rect frame{{100, 50}, {400, 60}};
    const struct {
        PhysicalEdge edge;
        Rect grown;
        platform::Point contentOrigin;
    } rows[] = {
        {PhysicalEdge::left, {{100, 50}, {420, 60}}, {0, 0}},
        {PhysicalEdge::right, {{80, 50}, {420, 60}}, {20, 0}},
        {PhysicalEdge::top, {{100, 30}, {400, 80}}, {0, 20}},
        {PhysicalEdge::bottom, {{100, 50}, {400, 80}}, {0, 0}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(BarGeometry::growPanelFrame(frame, row.edge, 20), row.grown);
        EXPECT_EQ(BarGeometry::growPanelFrame(frame, row.edge, 0), frame);
        EXPECT_EQ(BarGeometry::growPanelFrame(frame, row.edge, -5), frame);
        EXPECT_EQ(BarGeometry::contentSubRect({400, 60}, row.edge, 20),
                  (Rect{row.contentOrigin, {400, 60}}));
    }
    // The reserve is used as given for the content's place.
    EXPECT_EQ(BarGeometry::contentSubRect({10, 10}, PhysicalEdge::top, -3),
              (Rect{{0, -3}, {10, 10}}));
}

TEST(BarGeometry, TheReservedZoneFlipsAboutThePrimaryScreen) {
    // A second screen beside the primary, taller and not level with it: its bottom is 300
    // points above the primary's.
    const ScreenMetrics second{{{1440, 300}, {1920, 1080}}, {{1440, 300}, {1920, 1080}}};
    const Rect bar = BarGeometry::barFrame(dock(PhysicalEdge::bottom), second, 64);
    ASSERT_EQ(bar, (Rect{{1440, 300}, {1920, 64}}));
    // Window frames count down from the primary's top (900): the zone's top, 372 up, is 528
    // down; flipped about the second screen's own height it would be 708.
    EXPECT_EQ(BarGeometry::reservedZone(bar, 8, kLaptop), (Rect{{1432, 528}, {1936, 80}}));
    EXPECT_EQ(BarGeometry::reservedZone(bar, 0, kLaptop), (Rect{{1440, 536}, {1920, 64}}));
    // A negative margin counts as none.
    EXPECT_EQ(BarGeometry::reservedZone(bar, -8, kLaptop), (Rect{{1440, 536}, {1920, 64}}));
    // On the primary itself the zone lies at its bottom.
    EXPECT_EQ(BarGeometry::reservedZone(
                  BarGeometry::barFrame(dock(PhysicalEdge::bottom), kLaptop, 64), 0, kLaptop),
              (Rect{{0, 836}, {1440, 64}}));
}

TEST(BarGeometry, ZonesLandOnTheToolkitScreensOfEveryArrangement) {
    // Screens as the toolkit reports them (top left, y down), the primary not at the origin, in
    // several arrangements; the bar on each edge of the other screen. The zone, brought back into
    // the toolkit's space, must be exactly the strip along that edge of the toolkit screen.
    struct Arrangement {
        const char* name;
        Rect primary;
        Rect other;
    };
    const Arrangement arrangements[] = {
        {"left of the primary and taller", {{1920, 200}, {1440, 900}}, {{0, 0}, {1920, 1200}}},
        {"right of the primary and lower", {{0, 0}, {1440, 900}}, {{1440, 350}, {1280, 1024}}},
        {"above the primary", {{0, 1080}, {2560, 1440}}, {{400, 0}, {1920, 1080}}},
    };
    const double t = 48;
    for (const auto& arrangement : arrangements) {
        const platform::ScreenSpace space(arrangement.primary);
        const ScreenMetrics primary{space.toSystem(arrangement.primary),
                                    space.toSystem(arrangement.primary)};
        const ScreenMetrics other{space.toSystem(arrangement.other),
                                  space.toSystem(arrangement.other)};
        const Rect& o = arrangement.other;
        const struct {
            PhysicalEdge edge;
            Rect toolkitStrip;
        } edges[] = {
            {PhysicalEdge::bottom, {{o.minX(), o.maxY() - t}, {o.width(), t}}},
            {PhysicalEdge::top, {{o.minX(), o.minY()}, {o.width(), t}}},
            {PhysicalEdge::left, {{o.minX(), o.minY()}, {t, o.height()}}},
            {PhysicalEdge::right, {{o.maxX() - t, o.minY()}, {t, o.height()}}},
        };
        for (const auto& row : edges) {
            const auto resolved = BarGeometry::resolveChrome(
                chrome(row.edge, ChromeSizing::fullAxis, 0), other, t, 0);
            const Rect zone = BarGeometry::reservedZone(resolved.frame, 0, primary);
            EXPECT_TRUE(test_support::rectNear(space.windowFrameToToolkit(zone), row.toolkitStrip))
                << arrangement.name << ", edge " << static_cast<int>(row.edge);
        }
    }
}

TEST(BarGeometry, IntrudersAreClearedOutOfTheZone) {
    // Window-frame space, y down: a bottom bar's zone lies low on the screen.
    const Rect bottomZone{{0, 800}, {1440, 100}};
    const Rect topZone{{0, 0}, {1440, 100}};
    const Rect leftZone{{0, 0}, {80, 900}};
    const Rect rightZone{{1360, 0}, {80, 900}};
    const Rect window{{200, 50}, {800, 800}};
    EXPECT_EQ(BarGeometry::clearedFrame(window, dock(PhysicalEdge::bottom), bottomZone),
              (Rect{{200, 50}, {800, 750}}));
    EXPECT_EQ(BarGeometry::clearedFrame(window, dock(PhysicalEdge::top), topZone),
              (Rect{{200, 100}, {800, 750}}));
    EXPECT_EQ(BarGeometry::clearedFrame({{40, 50}, {800, 300}}, dock(PhysicalEdge::left), leftZone),
              (Rect{{80, 50}, {760, 300}}));
    EXPECT_EQ(
        BarGeometry::clearedFrame({{1000, 50}, {400, 300}}, dock(PhysicalEdge::right), rightZone),
        (Rect{{1000, 50}, {360, 300}}));
    // Apart from the zone, or only touching it: unchanged.
    EXPECT_EQ(
        BarGeometry::clearedFrame({{200, 50}, {800, 750}}, dock(PhysicalEdge::bottom), bottomZone),
        (Rect{{200, 50}, {800, 750}}));
    // Wholly inside the zone of a bottom bar: the origin stays and nothing is left.
    EXPECT_EQ(
        BarGeometry::clearedFrame({{10, 820}, {100, 50}}, dock(PhysicalEdge::bottom), bottomZone),
        (Rect{{10, 820}, {100, 0}}));
    EXPECT_EQ(BarGeometry::clearedFrame({{10, 20}, {100, 50}}, dock(PhysicalEdge::top), topZone),
              (Rect{{10, 100}, {100, 0}}));
}

TEST(BarGeometry, ContentOverhangAndDrawnExtent) {
    const std::vector<Rect> frames{{{2, -3}, {10, 10}}, {{-4, 5}, {8, 60}}};
    // Cross range [0, 56]: the second frame reaches 65 up (9 past) and 4 left; the first 3 down.
    EXPECT_EQ(BarGeometry::crossOverhang(frames, 56, 0, dock(PhysicalEdge::bottom)), 9);
    EXPECT_EQ(BarGeometry::crossOverhang(frames, 56, 2, dock(PhysicalEdge::bottom)), 11);
    EXPECT_EQ(BarGeometry::crossOverhang(frames, 56, 0, dock(PhysicalEdge::top)), 3);
    EXPECT_EQ(BarGeometry::crossOverhang(frames, 56, 0, dock(PhysicalEdge::right)), 4);
    EXPECT_EQ(BarGeometry::crossOverhang(frames, 4, 0, dock(PhysicalEdge::left)), 8);
    EXPECT_EQ(BarGeometry::crossOverhang(frames, 100, 10, dock(PhysicalEdge::bottom)), 0);
    EXPECT_EQ(BarGeometry::crossOverhang({}, 0, 0, dock(PhysicalEdge::bottom)), 0);

    const Rect base{{0, 0}, {50, 50}};
    EXPECT_EQ(BarGeometry::drawnExtent(frames, {0, 10}, base), (Rect{{-4, 0}, {54, 75}}));
    EXPECT_EQ(BarGeometry::drawnExtent({}, {5, 5}, base), base);
}

} // namespace
} // namespace vorlane
