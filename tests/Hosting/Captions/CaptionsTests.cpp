// The caption marquee's slide distance and cycle keyframes, and the flex boxes of tower cells.
#include "Hosting/Captions/CaptionMarquee.h"
#include "Hosting/Captions/CaptionedBoxComposer.h"
#include "tests/Engine/Layout/FlexTestSupport.h"
#include "tests/Support/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace vorlane {
namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();
using test_support::nan;

TEST(CaptionMarquee, TheTextSlidesByItsOverflowOnly) {
    struct Case {
        double text;
        double visible;
        double expected;
    };
    for (const Case& c : std::vector<Case>{{120, 100, 20},
                                           {80, 100, 0},
                                           {100, 100, 0},
                                           {infinity, 100, 0},
                                           {120, -infinity, 0},
                                           {nan, 100, 0},
                                           {120, nan, 0}}) {
        EXPECT_EQ(CaptionMarquee::panDistance(c.text, c.visible), c.expected)
            << c.text << " in " << c.visible;
    }
}

TEST(CaptionMarquee, UnusableArgumentsGiveNoCycle) {
    struct Case {
        double distance;
        double speed;
        double pause;
    };
    for (const Case& c : std::vector<Case>{{0, 30, 1},
                                           {-5, 30, 1},
                                           {infinity, 30, 1},
                                           {nan, 30, 1},
                                           {30, 0, 1},
                                           {30, -1, 1},
                                           {30, infinity, 1},
                                           {30, nan, 1},
                                           {30, 30, -0.5},
                                           {30, 30, infinity},
                                           {30, 30, nan}}) {
        EXPECT_EQ(CaptionMarquee::cycle(c.distance, c.speed, c.pause), std::nullopt)
            << c.distance << " at " << c.speed << " pausing " << c.pause;
    }
}

TEST(CaptionMarquee, ACycleSlidesOutPausesSlidesBackAndPauses) {
    const auto paused = CaptionMarquee::cycle(30, 30, 0.75);
    ASSERT_TRUE(paused.has_value());
    EXPECT_DOUBLE_EQ(paused->duration, 3.5);
    EXPECT_EQ(paused->translations, (std::array<double, 5>{0, -30, -30, 0, 0}));
    const std::array<double, 5> keyTimes{0, 1 / 3.5, 1.75 / 3.5, 2.75 / 3.5, 1};
    for (std::size_t i = 0; i < keyTimes.size(); ++i) {
        EXPECT_DOUBLE_EQ(paused->keyTimes[i], keyTimes[i]) << "key time " << i;
    }

    for (const double pause : {0.0, -0.0}) {
        const auto restless = CaptionMarquee::cycle(45, 15, pause);
        ASSERT_TRUE(restless.has_value());
        EXPECT_DOUBLE_EQ(restless->duration, 6);
        EXPECT_EQ(restless->keyTimes, (std::array<double, 5>{0, 0.5, 0.5, 1, 1}));
        EXPECT_EQ(restless->translations, (std::array<double, 5>{0, -45, -45, 0, 0}));
    }
}

using test_support::leafChild;

FlexPadding around(double pad) {
    return FlexPadding{pad, pad, pad, pad};
}

TEST(CaptionedBoxComposer, EachCellShapeBuildsItsBox) {
    const ImageRef icon = ImageRef::hostImage("icon");
    const ImageRef body = ImageRef::hostImage("window");
    const FlexBox caption{
        Axis::row,        4,
        around(8),        CrossAlign::center,
        MainAlign::start, {leafChild(Leaf::image(icon, 16)), leafChild(Leaf::label("Mail"))}};
    const FlexBox inner{
        Axis::column,     2,
        FlexPadding{},    CrossAlign::start,
        MainAlign::start, {FlexChild{0, FlexContent::box(caption)}, leafChild(Leaf::image(body))}};
    struct Case {
        const char* name;
        FlexBox built;
        FlexBox expected;
    };
    const std::vector<Case> cases{
        {"image only", CaptionedBoxComposer::imageOnly(body),
         FlexBox{Axis::column,
                 0,
                 FlexPadding{},
                 CrossAlign::center,
                 MainAlign::center,
                 {leafChild(Leaf::image(body))}}},
        {"row", CaptionedBoxComposer::row(icon, 20, "Mail"),
         FlexBox{Axis::row,
                 6,
                 FlexPadding{},
                 CrossAlign::center,
                 MainAlign::center,
                 {leafChild(Leaf::image(icon, 20)), leafChild(Leaf::label("Mail"))}}},
        {"caption", CaptionedBoxComposer::caption(icon, 16, "Mail", 8), caption},
        {"captioned", CaptionedBoxComposer::captioned(icon, 16, "Mail", body, 8),
         FlexBox{Axis::column,
                 2,
                 FlexPadding{},
                 CrossAlign::center,
                 MainAlign::center,
                 {FlexChild{0, FlexContent::box(inner)}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.built, c.expected);
    }
}

} // namespace
} // namespace vorlane
