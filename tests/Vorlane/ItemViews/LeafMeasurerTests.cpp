// Label measuring in the bar's font: pixel-grid rounding, the memo (canonically equal texts share
// one measurement, and it forgets the texts used longest ago once full), and the counting wrapper.
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/ItemViews/CountingLeafMeasurer.h"
#include "Vorlane/ItemViews/HostLeafMeasurer.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace vorlane {
namespace {

// Fixed metrics that record every text they are asked about.
class RecordingMetrics final : public LabelTextMetrics {
public:
    RecordingMetrics(double width, double height) : width_(width), height_(height) {}
    double labelFittingWidth(const std::string& text, const LeafFont&) const override {
        asked.push_back(text);
        return width_;
    }
    double lineHeight(const std::string&, const LeafFont&) const override { return height_; }

    mutable std::vector<std::string> asked;

private:
    double width_;
    double height_;
};

platform::Size constantOf(const ExtentDeclaration& declaration) {
    const auto* size = declaration.asConstant();
    EXPECT_NE(size, nullptr);
    return size ? *size : platform::Size{-1, -1};
}

const LeafFont font{"Sans", 11};

TEST(HostLeafMeasurer, ImagesAndLiveViewsAreTheirDeclaredSizeOnEitherAxisWithoutMeasuring) {
    const auto metrics = std::make_shared<RecordingMetrics>(50, 14);
    const HostLeafMeasurer measurer(font, 2, metrics);
    struct Case {
        const char* name;
        Leaf leaf;
        platform::Size expected;
    };
    const std::vector<Case> cases{
        {"image with a size", Leaf::image(ImageRef::asset("a"), 24.3), {24.3, 24.3}},
        {"image without a size", Leaf::image(ImageRef::asset("a")), {0, 0}},
        {"live view", Leaf::liveView("factory", RenderAttributes{}), {0, 0}},
        {"empty label", Leaf::label(""), {0, 0}},
    };
    for (const auto& c : cases) {
        for (const Axis axis : {Axis::row, Axis::column}) {
            EXPECT_EQ(constantOf(measurer.extent(c.leaf, axis)), c.expected) << c.name;
        }
    }
    EXPECT_TRUE(metrics->asked.empty());
    EXPECT_EQ(measurer.memoSize(), 0u);
}

TEST(HostLeafMeasurer, LabelsLandOnThePixelGridOfTheScreenHalvesAwayFromZero) {
    struct Case {
        double scale;
        double width;
        double height;
        platform::Size expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Case> cases{
        {2, 10.26, 13.3, {10.5, 13.5}},
        {2, 10.25, 13.2, {10.5, 13.0}},
        {1, 10.5, 13.49, {11, 13}},
        {3, 10.1, 13.0, {10.0, 13.0}},
        // A scale that is not positive, or not a number, rounds to whole points.
        {0, 10.5, 13.4, {11, 13}},
        {-2, 10.4, 13.6, {10, 14}},
        {nan, 10.4, 13.6, {10, 14}},
    };
    for (const auto& c : cases) {
        const HostLeafMeasurer measurer(font, c.scale,
                                        std::make_shared<RecordingMetrics>(c.width, c.height));
        const platform::Size size = constantOf(measurer.extent(Leaf::label("Safari"), Axis::row));
        EXPECT_NEAR(size.width, c.expected.width, 1e-9) << c.scale << " " << c.width;
        EXPECT_NEAR(size.height, c.expected.height, 1e-9) << c.scale << " " << c.height;
    }
}

TEST(HostLeafMeasurer, ComposedAndDecomposedSpellingsShareOneMeasurement) {
    const auto metrics = std::make_shared<RecordingMetrics>(40, 13);
    const HostLeafMeasurer measurer(font, 2, metrics);
    const std::string composed = "Caf\xC3\xA9";    // é as one code point
    const std::string decomposed = "Cafe\xCC\x81"; // e and a combining acute accent
    const auto first = measurer.extent(Leaf::label(composed), Axis::row);
    const auto second = measurer.extent(Leaf::label(decomposed), Axis::column);
    EXPECT_EQ(first, second);
    EXPECT_EQ(metrics->asked, std::vector<std::string>{composed});
    EXPECT_EQ(measurer.memoSize(), 1u);
}

TEST(HostLeafMeasurer, TheMemoIsBoundedAndForgetsTheTextUsedLongestAgo) {
    const auto metrics = std::make_shared<RecordingMetrics>(40, 13);
    const HostLeafMeasurer measurer(font, 2, metrics, 2);
    for (const char* text : {"a", "b", "a", "c"}) {
        measurer.textSize(text);
    }
    // "b" was used longest ago when "c" came, so it went; "a" stayed.
    EXPECT_EQ(metrics->asked, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(measurer.memoSize(), 2u);
    measurer.textSize("a");
    measurer.textSize("b");
    EXPECT_EQ(metrics->asked, (std::vector<std::string>{"a", "b", "c", "b"}));
    EXPECT_EQ(measurer.memoSize(), 2u);
    EXPECT_EQ(HostLeafMeasurer(font, 2, metrics, 0).memoCapacity(), 1u);
}

TEST(CountingLeafMeasurer, CountsEveryRequestAndAnswersWhatItWraps) {
    const auto metrics = std::make_shared<RecordingMetrics>(40, 13);
    const auto base = std::make_shared<HostLeafMeasurer>(font, 2, metrics);
    const CountingLeafMeasurer counting(base);
    const std::vector<Leaf> leaves{Leaf::image(ImageRef::asset("a"), 20), Leaf::label(""),
                                   Leaf::liveView("k", RenderAttributes{})};
    for (const auto& leaf : leaves) {
        EXPECT_EQ(counting.extent(leaf, Axis::row), base->extent(leaf, Axis::row));
    }
    EXPECT_EQ(counting.count(), 3);
    // Answers from the memo count as well.
    counting.extent(Leaf::label("x"), Axis::row);
    counting.extent(Leaf::label("x"), Axis::row);
    EXPECT_EQ(counting.count(), 5);
    EXPECT_EQ(metrics->asked.size(), 1u);
    EXPECT_THROW(CountingLeafMeasurer(nullptr), std::invalid_argument);
}

class KitTextMeasuring : public test_support::GuiTestSuite {};

TEST_F(KitTextMeasuring, LabelsInTheKitsFontsGrowWithTheirSizeAndFitTheirLabel) {
    const platform::Font system = BoxItemView::labelFont();
    const LeafFont barFont{system.family, system.size};
    const HostLeafMeasurer bar(barFont, 2);
    const platform::Size safari = bar.textSize("Safari");
    EXPECT_GT(safari.width, 0);
    EXPECT_GT(safari.height, 0);
    // On a 2× screen both sides are multiples of half a point.
    EXPECT_EQ(std::fmod(safari.width * 2, 1.0), 0.0);
    EXPECT_EQ(std::fmod(safari.height * 2, 1.0), 0.0);
    const HostLeafMeasurer single(barFont, 1);
    const platform::Size whole = single.textSize("Safari");
    EXPECT_EQ(std::fmod(whole.width, 1.0), 0.0);
    EXPECT_LE(std::abs(whole.width - safari.width), 1.0);
    EXPECT_LE(std::abs(whole.height - safari.height), 1.0);

    const std::string page = "Safari Start Page";
    const auto label = BoxItemView::makeSingleLineLabel(page, system);
    EXPECT_LE(std::abs(bar.textSize(page).width - label->fittingSize().width), 1.0);

    platform::Size previous{0, 0};
    for (const double points : {10.0, 13.0, 17.0, 24.0}) {
        const HostLeafMeasurer sized(LeafFont{system.family, points}, 2);
        const platform::Size size = sized.textSize("Safari");
        EXPECT_GE(size.width, previous.width) << points;
        EXPECT_GT(size.height, previous.height) << points;
        previous = size;
    }
}

} // namespace
} // namespace vorlane
