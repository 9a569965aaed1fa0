// The vector picture leg's own logic: its fixtures as the pick path reads them, the panel offer,
// the malformed refusal's three criteria, the draw and fill-pair criteria over captures, the
// timeline criteria (and which of them are unmeasured), and the never-run script's reading.
#include "Probes/BarMedia/SvgBackgroundLeg.h"

#include "Probes/Kit/ProbeBytes.h"
#include "Vorlane/Background/MediaPick.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

using Kind = BarMediaPickOutcome::Kind;

std::vector<std::string> names(const std::vector<LegCriterion>& criteria) {
    std::vector<std::string> out;
    for (const auto& criterion : criteria) {
        out.push_back(criterion.name);
    }
    return out;
}

TEST(SvgBackgroundLeg, TheFixturesHaveTheirSizesAndOnlyTheMalformedOneIsRefused) {
    const struct {
        std::string text;
        std::size_t bytes;
        PickedMediaCheck::Kind check;
    } cases[] = {
        {SvgLeg::malformedFixture(), 45, PickedMediaCheck::Kind::undrawable},
        {SvgLeg::quadrantFixture(), 338, PickedMediaCheck::Kind::drawable},
        {SvgLeg::animatedFixture(), 276, PickedMediaCheck::Kind::drawable},
        {SvgLeg::scriptedFixture(), 239, PickedMediaCheck::Kind::drawable},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.text.size(), c.bytes) << c.text;
        EXPECT_EQ(MediaPick::checkPickedMedia(makeUTF8Data(c.text)).kind, c.check) << c.text;
        EXPECT_NE(c.text.back(), '\n');
    }
    // The scripted fixture would turn its marker green; the animated one cycles in 0.4 s.
    EXPECT_NE(SvgLeg::scriptedFixture().find("setAttribute('fill', '#00ff00')"), std::string::npos);
    EXPECT_NE(
        SvgLeg::animatedFixture().find(
            R"(values="#ff0000;#00ff00;#0000ff;#ff0000" dur="0.4s" repeatCount="indefinite" />)"),
        std::string::npos);
}

TEST(SvgBackgroundLeg, TheMediaOpenPanelOffersSvgAndAPanelWithoutItFailsNamingItsTypes) {
    const auto media = MediaPick::mediaOpenPanelRequest(false, std::nullopt, "/tmp");
    const auto offered = SvgLeg::openPanelOfferCriterion(media);
    EXPECT_EQ(offered.name, "leg-h-ac1-the-open-panel-offers-svg");
    EXPECT_TRUE(offered.passed) << offered.detail;
    EXPECT_NE(offered.detail.find("image/svg+xml"), std::string::npos) << offered.detail;

    platform::OpenPanelRequest pictures;
    pictures.contentTypes = {"image/png", "image/jpeg"};
    const auto refused = SvgLeg::openPanelOfferCriterion(pictures);
    EXPECT_FALSE(refused.passed);
    EXPECT_EQ(refused.detail, "allowedContentTypes=[image/png,image/jpeg]");

    EXPECT_FALSE(SvgLeg::openPanelOfferCriterion(platform::OpenPanelRequest{}).passed);
}

TEST(SvgBackgroundLeg, APickOutcomeReadsAsItsCaseWithItsValues) {
    const struct {
        BarMediaPickOutcome outcome;
        std::string text;
    } cases[] = {
        {BarMediaPickOutcome::adopted("ab12", false),
         "reported adopted(hash: ab12, wasAlreadyHeld: false)"},
        {BarMediaPickOutcome::adopted("cd", true),
         "reported adopted(hash: cd, wasAlreadyHeld: true)"},
        {BarMediaPickOutcome::oversized(4000, 3100),
         "reported oversized(pixelWidth: 4000, pixelHeight: 3100)"},
        {BarMediaPickOutcome::unreadableSource(), "reported unreadableSource"},
        {BarMediaPickOutcome::emptyFile(), "reported emptyFile"},
        {BarMediaPickOutcome::undrawable(), "reported undrawable"},
        {BarMediaPickOutcome::storeRefused(), "reported storeRefused"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SvgLeg::pickOutcomeText(c.outcome), c.text);
    }
}

TEST(SvgBackgroundLeg, OnlyAnUndrawableRefusalThatLeavesPinAndStorePasses) {
    const auto worn =
        BarMaterial::image(ImageRef::file("aa"), MediaFill::fill, BarMaterial::defaultFallback);
    const auto other =
        BarMaterial::image(ImageRef::file("bb"), MediaFill::fill, BarMaterial::defaultFallback);
    const std::vector<std::string> held{"aa", "aa.json"};
    const std::vector<std::string> grown{"aa", "aa.json", "cc"};
    const struct {
        BarMediaPickOutcome outcome;
        std::optional<BarMaterial> before;
        std::optional<BarMaterial> after;
        std::vector<std::string> namesAfter;
        std::vector<bool> passed;
    } cases[] = {
        {BarMediaPickOutcome::undrawable(), std::nullopt, std::nullopt, held, {true, true, true}},
        {BarMediaPickOutcome::undrawable(), worn, worn, held, {true, true, true}},
        // Refused, but not as a picture that cannot be drawn.
        {BarMediaPickOutcome::emptyFile(), worn, worn, held, {false, true, true}},
        {BarMediaPickOutcome::unreadableSource(), worn, worn, held, {false, true, true}},
        {BarMediaPickOutcome::adopted("cc", false), worn, other, grown, {false, false, false}},
        {BarMediaPickOutcome::undrawable(), std::nullopt, worn, held, {true, false, true}},
        {BarMediaPickOutcome::undrawable(), worn, std::nullopt, held, {true, false, true}},
        {BarMediaPickOutcome::undrawable(), worn, other, held, {true, false, true}},
        {BarMediaPickOutcome::undrawable(), worn, worn, grown, {true, true, false}},
    };
    for (const auto& c : cases) {
        const auto criteria =
            SvgLeg::malformedRefusalCriteria(c.outcome, c.before, c.after, held, c.namesAfter);
        ASSERT_EQ(names(criteria), (std::vector<std::string>{"leg-h-ac4-a-malformed-svg-is-refused",
                                                             "leg-h-ac4-the-pin-is-unchanged",
                                                             "leg-h-ac4-the-store-is-unchanged"}));
        std::vector<bool> passed;
        for (const auto& criterion : criteria) {
            passed.push_back(criterion.passed);
        }
        EXPECT_EQ(passed, c.passed) << SvgLeg::pickOutcomeText(c.outcome);
        EXPECT_EQ(criteria[0].detail, SvgLeg::pickOutcomeText(c.outcome));
        EXPECT_EQ(criteria[1].detail, "");
        EXPECT_EQ(criteria[2].detail, "");
    }
}

constexpr CaptureColor red{230, 26, 26, 255};
constexpr CaptureColor green{26, 204, 26, 255};
constexpr CaptureColor blue{26, 51, 230, 255};
constexpr CaptureColor floorGrey{31, 31, 31, 255};

void setPixel(platform::CapturedImage& image, int x, int y, const CaptureColor& colour) {
    const std::size_t offset = (std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4;
    for (std::size_t i = 0; i < 4; ++i) {
        image.rgba[offset + i] = colour[i];
    }
}

platform::CapturedImage solid(int width, int height, const CaptureColor& colour) {
    platform::CapturedImage image{
        width, height, std::vector<std::uint8_t>(std::size_t(width) * std::size_t(height) * 4)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            setPixel(image, x, y, colour);
        }
    }
    return image;
}

// Left 35 % red, the rest green, as the quadrant fixture's top row draws.
platform::CapturedImage split(int width, int height) {
    auto image = solid(width, height, green);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width * 7 / 20; ++x) {
            setPixel(image, x, y, red);
        }
    }
    return image;
}

TEST(SvgBackgroundLeg, TheDrawCriterionNeedsTwoColoursAmongTheNineSamplesOfTheFillCapture) {
    EXPECT_EQ(SvgLeg::fillDrawCriterion({}), std::nullopt);
    EXPECT_EQ(SvgLeg::fillDrawCriterion({{MediaFill::tile, split(60, 30)}}), std::nullopt);

    const auto draws = SvgLeg::fillDrawCriterion({{MediaFill::fill, split(60, 30)}});
    ASSERT_TRUE(draws);
    EXPECT_EQ(draws->name, "leg-h-ac2-the-svg-draws-more-than-the-floor-colour-alone");
    EXPECT_TRUE(draws->passed);
    EXPECT_EQ(draws->detail.front(), '[');
    EXPECT_EQ(draws->detail.back(), ']');
    EXPECT_NE(draws->detail.find("rgba(230, 26, 26, 255)"), std::string::npos) << draws->detail;

    // Other colours away from the nine sample points do not count.
    auto floorOnly = solid(60, 30, floorGrey);
    setPixel(floorOnly, 0, 0, blue);
    setPixel(floorOnly, 59, 29, red);
    const auto floor = SvgLeg::fillDrawCriterion({{MediaFill::fill, floorOnly}});
    ASSERT_TRUE(floor);
    EXPECT_FALSE(floor->passed) << floor->detail;
}

TEST(SvgBackgroundLeg, EveryTwoCapturedModesMustDrawDifferentlyAndAMissingOneHasNoLine) {
    const auto same = solid(20, 10, red);
    const SvgLeg::FillCaptures allEqual{{MediaFill::fill, same},
                                        {MediaFill::fit, same},
                                        {MediaFill::stretch, same},
                                        {MediaFill::tile, same}};
    const auto equalPairs = SvgLeg::fillPairCriteria(allEqual);
    EXPECT_EQ(names(equalPairs), (std::vector<std::string>{
                                     "leg-h-ac5-fill-and-fit-draw-differently",
                                     "leg-h-ac5-fill-and-stretch-draw-differently",
                                     "leg-h-ac5-fill-and-tile-draw-differently",
                                     "leg-h-ac5-fit-and-stretch-draw-differently",
                                     "leg-h-ac5-fit-and-tile-draw-differently",
                                     "leg-h-ac5-stretch-and-tile-draw-differently",
                                 }));
    for (const auto& pair : equalPairs) {
        EXPECT_FALSE(pair.passed) << pair.name;
        EXPECT_EQ(pair.detail, "a full pixel scan over each real screen capture must not read "
                               "identical");
    }

    auto oneDot = same;
    setPixel(oneDot, 19, 9, blue);
    const auto two = SvgLeg::fillPairCriteria({{MediaFill::tile, oneDot}, {MediaFill::fill, same}});
    ASSERT_EQ(names(two), (std::vector<std::string>{"leg-h-ac5-fill-and-tile-draw-differently"}));
    EXPECT_TRUE(two[0].passed);

    // Captures of different sizes always differ.
    const auto sized = SvgLeg::fillPairCriteria(
        {{MediaFill::fit, same}, {MediaFill::stretch, solid(21, 10, red)}});
    ASSERT_EQ(sized.size(), 1u);
    EXPECT_TRUE(sized[0].passed);

    EXPECT_TRUE(SvgLeg::fillPairCriteria({{MediaFill::fill, same}}).empty());
}

SVGTimelineReading running(double seconds) {
    return {false, seconds};
}
SVGTimelineReading held(double seconds) {
    return {true, seconds};
}

TEST(SvgBackgroundLeg, TheRunningTimelineIsJudgedOnlyWhenMeasured) {
    const std::vector<std::string> both{"leg-h-ac6-the-svgs-own-smil-timeline-is-not-paused",
                                        "leg-h-ac6-the-svgs-own-smil-timeline-advanced"};
    const struct {
        std::optional<SVGTimelinePair> pair;
        bool composites;
        std::vector<bool> passed; // empty: both unmeasured
    } cases[] = {
        {SVGTimelinePair{running(1), running(1.9)}, true, {true, true}},
        {SVGTimelinePair{running(1), running(1)}, true, {true, false}},
        {SVGTimelinePair{running(2), running(1)}, true, {true, false}},
        {SVGTimelinePair{held(1), running(1.9)}, true, {false, true}},
        {SVGTimelinePair{std::nullopt, running(1.9)}, true, {false, false}},
        {SVGTimelinePair{running(1), std::nullopt}, true, {true, false}},
        {SVGTimelinePair{running(1), running(1.9)}, false, {}},
        {std::nullopt, true, {}},
        {std::nullopt, false, {}},
    };
    for (const auto& c : cases) {
        const auto check = SvgLeg::runningTimelineCheck(c.pair, c.composites);
        if (c.passed.empty()) {
            EXPECT_TRUE(check.recorded.empty());
            EXPECT_EQ(check.unmeasured, both);
            continue;
        }
        EXPECT_TRUE(check.unmeasured.empty());
        ASSERT_EQ(names(check.recorded), both);
        EXPECT_EQ(check.recorded[0].passed, c.passed[0]);
        EXPECT_EQ(check.recorded[1].passed, c.passed[1]);
        EXPECT_EQ(check.recorded[0].detail, "diag1=" + svgTimelineReadingText(c.pair->first));
        EXPECT_EQ(check.recorded[1].detail, "diag1=" + svgTimelineReadingText(c.pair->first) +
                                                " diag2=" + svgTimelineReadingText(c.pair->second));
    }
}

TEST(SvgBackgroundLeg, ConcealingMustHoldTheClockStillAndRevealingMustRunItOn) {
    const std::vector<std::string> both{
        "leg-h-ac9-concealing-the-bar-pauses-the-svgs-own-smil-timeline",
        "leg-h-ac9-revealing-the-bar-resumes-the-svgs-own-smil-timeline"};
    const SVGTimelinePair resumed{running(2), running(2.7)};
    const SVGTimelinePair stood{held(2), held(2)};
    const struct {
        std::optional<SVGTimelinePair> concealed;
        std::optional<SVGTimelinePair> revealed;
        bool composites;
        std::vector<bool> passed; // empty: both unmeasured
    } cases[] = {
        {stood, resumed, true, {true, true}},
        // The second concealed reading's flag is not looked at.
        {SVGTimelinePair{held(2), running(2)}, resumed, true, {true, true}},
        {SVGTimelinePair{running(2), running(2)}, resumed, true, {false, true}},
        {SVGTimelinePair{held(2), held(2.1)}, resumed, true, {false, true}},
        {SVGTimelinePair{held(2), std::nullopt}, resumed, true, {false, true}},
        {SVGTimelinePair{std::nullopt, held(2)}, resumed, true, {false, true}},
        {stood, SVGTimelinePair{held(2), running(2.7)}, true, {true, false}},
        {stood, SVGTimelinePair{running(2), running(2)}, true, {true, false}},
        {stood, SVGTimelinePair{running(2), std::nullopt}, true, {true, false}},
        {stood, resumed, false, {}},
        {std::nullopt, resumed, true, {}},
        {stood, std::nullopt, true, {}},
    };
    for (const auto& c : cases) {
        const auto check = SvgLeg::concealmentTimelineCheck(c.concealed, c.revealed, c.composites);
        if (c.passed.empty()) {
            EXPECT_TRUE(check.recorded.empty());
            EXPECT_EQ(check.unmeasured, both);
            continue;
        }
        EXPECT_TRUE(check.unmeasured.empty());
        ASSERT_EQ(names(check.recorded), both);
        EXPECT_EQ(check.recorded[0].passed, c.passed[0]) << check.recorded[0].detail;
        EXPECT_EQ(check.recorded[1].passed, c.passed[1]) << check.recorded[1].detail;
        EXPECT_EQ(check.recorded[0].detail,
                  "diag1=" + svgTimelineReadingText(c.concealed->first) +
                      " diag2=" + svgTimelineReadingText(c.concealed->second));
    }
}

TEST(SvgBackgroundLeg, TheScriptNeverRanOnlyWhileTheMarkerKeepsItsMagentaFill) {
    const struct {
        std::optional<std::string> answer;
        bool passed;
        std::string reads;
    } cases[] = {
        {R"j("rgb(255, 0, 255)")j", true, "rgb(255, 0, 255)"},
        {R"j("rgb(0, 255, 0)")j", false, "rgb(0, 255, 0)"},
        {R"("no-framed-document")", false, "no-framed-document"},
        {R"("no-marker-element")", false, "no-marker-element"},
        {"null", false, "unreadable"},
        {"42", false, "unreadable"},
        {std::nullopt, false, "unreadable"},
    };
    for (const auto& c : cases) {
        const auto criterion = SvgLeg::scriptNeverRanCriterion(c.answer);
        EXPECT_EQ(criterion.name, "leg-h-ac7-the-svgs-own-script-never-ran");
        EXPECT_EQ(criterion.passed, c.passed) << c.reads;
        EXPECT_EQ(criterion.detail, "computed fill reads: " + c.reads +
                                        " (green rgb(0, 255, 0) would mean the script ran)");
    }
}

} // namespace
} // namespace vorlane::probes
