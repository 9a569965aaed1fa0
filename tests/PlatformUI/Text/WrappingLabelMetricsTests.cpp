// Wrapping label metrics: empty, fitting and narrow captions, the line-break mode, explicit
// line breaks, and a width that is the text's own.
#include "Platform/UI/WrappingLabelMetrics.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vorlane::platform {
namespace {

class WrappingLabelMetricsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Fonts::useBundledFont()) << "fonts-dejavu-core"; }
    void TearDown() override { Fonts::setSystemFamily({}); }

    WrappingLabel caption(std::string text,
                          LineBreakMode mode = LineBreakMode::wordWrapping) const {
        return WrappingLabel{std::move(text), Fonts::systemFont(13), mode};
    }
};

TEST_F(WrappingLabelMetricsTest, AnEmptyFieldHasOneLineOfItsSingleLineHeight) {
    const auto empty = caption("");
    EXPECT_EQ(WrappingLabelMetrics::lineCount(empty, 200), 1);
    EXPECT_GT(WrappingLabelMetrics::singleLineHeight(empty), 10.0);
    EXPECT_DOUBLE_EQ(WrappingLabelMetrics::height(empty, 200),
                     WrappingLabelMetrics::singleLineHeight(empty));
}

TEST_F(WrappingLabelMetricsTest, ACaptionWrapsToMoreLinesAtAThirdOfItsWidth) {
    const auto label = caption("Hide the bar when a window is maximised on the screen");
    const double oneLine = Fonts::textSize(label.text, label.font).width;
    EXPECT_EQ(WrappingLabelMetrics::lineCount(label, oneLine + 1), 1);
    const int narrow = WrappingLabelMetrics::lineCount(label, oneLine / 3);
    EXPECT_GE(narrow, 3);
    EXPECT_DOUBLE_EQ(WrappingLabelMetrics::height(label, oneLine / 3),
                     narrow * WrappingLabelMetrics::singleLineHeight(label));
}

TEST_F(WrappingLabelMetricsTest, TheFieldsLineBreakModeGovernsTheLayout) {
    const std::string text = "Hide the bar when a window is maximised on the screen";
    const double width = Fonts::textSize(text, Fonts::systemFont(13)).width / 3;
    EXPECT_EQ(WrappingLabelMetrics::lineCount(caption(text, LineBreakMode::truncatingTail), width),
              1);
    EXPECT_EQ(WrappingLabelMetrics::lineCount(caption(text, LineBreakMode::clipping), width), 1);
    EXPECT_GE(WrappingLabelMetrics::lineCount(caption(text, LineBreakMode::charWrapping), width),
              3);
    // One long word: word wrapping still breaks it rather than overflow the width.
    const std::string word(60, 'm');
    const double wordWidth = Fonts::textSize(word, Fonts::systemFont(13)).width;
    EXPECT_GE(WrappingLabelMetrics::lineCount(caption(word), wordWidth / 3), 3);
}

TEST_F(WrappingLabelMetricsTest, ExplicitLineBreaksCount) {
    const double letter = Fonts::textSize("W", Fonts::systemFont(13)).width;
    for (double width : {letter + 1, letter * 4, 1000.0}) {
        EXPECT_EQ(WrappingLabelMetrics::lineCount(caption("a\nb"), width), 2) << width;
        EXPECT_EQ(WrappingLabelMetrics::lineCount(caption("a\n\nb"), width), 3) << width;
        EXPECT_EQ(WrappingLabelMetrics::lineCount(caption("a\n"), width), 1) << width;
    }
}

TEST_F(WrappingLabelMetricsTest, TheWidthIsTheTextsOwnWithoutPadding) {
    // Exactly wide enough for the text: one line; a point less: two.
    const auto label = caption("Show recent applications");
    const double exact = Fonts::textSize(label.text, label.font).width;
    EXPECT_EQ(WrappingLabelMetrics::lineCount(label, std::ceil(exact)), 1);
    EXPECT_EQ(WrappingLabelMetrics::lineCount(label, exact - 1), 2);
}

} // namespace
} // namespace vorlane::platform
