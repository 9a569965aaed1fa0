// The bar's edge vocabulary and its JSON case objects, the physical edge of each orientation and
// cross side, and where the bar's frame stands on a screen for a chrome configuration.
#include "Engine/Layout/BarGeometry.h"

#include "Engine/Common/JsonCoding.h"
#include "Engine/Configuration/ResolvedChromeGeometry.h"
#include "Engine/Layout/CrossSide.h"
#include "Engine/Layout/Orientation.h"
#include "Platform/Json/DecodingError.h"
#include "Platform/Json/JsonReader.h"
#include "Platform/Json/JsonWriter.h"

#include "tests/Engine/JsonTestSupport.h"

#include <gtest/gtest.h>

#include <string>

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
        // The inset applies to a content-hugging bar even when it is negative.
        {H, E, hug, -10, 400, {{400, 30}, {400, 50}}, PhysicalEdge::bottom},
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

} // namespace
} // namespace vorlane
