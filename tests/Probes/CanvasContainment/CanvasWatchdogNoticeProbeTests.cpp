// The watchdog notice probe's rows and the notice image they are drawn into: the statement, then
// the resume row, which alone is drawn in the link colour.
#include "Probes/CanvasContainment/CanvasWatchdogNoticeProbe.h"

#include "Platform/UI/Appearance.h"
#include "Probes/Kit/NoticeRowsImage.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>

namespace vorlane::probes {
namespace {

class CanvasWatchdogNotice : public vorlane::test_support::GuiTestSuite {};

// How many pixels of the image lie within a few levels of the colour.
int pixelsNear(const QImage& image, const platform::SRGBColor& colour) {
    const auto level = [](double component) { return static_cast<int>(component * 255.0 + 0.5); };
    int near = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - level(colour.red)) <= 4 &&
                std::abs(pixel.green() - level(colour.green)) <= 4 &&
                std::abs(pixel.blue() - level(colour.blue)) <= 4) {
                ++near;
            }
        }
    }
    return near;
}

TEST_F(CanvasWatchdogNotice, TheRowsStateThePauseThenOfferTheResume) {
    const auto rows = canvasWatchdogNoticeRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].title, "Vorlane paused your shader. It kept missing its own frame budget.");
    EXPECT_FALSE(rows[0].isCanvasResume);
    EXPECT_EQ(rows[1].title, "Resume your shader");
    EXPECT_TRUE(rows[1].isCanvasResume);
    EXPECT_EQ(lastNoticeRowTitle(rows), "Resume your shader");
    EXPECT_EQ(lastNoticeRowTitle({}), "none");
}

TEST_F(CanvasWatchdogNotice, OnlyTheLinkedRowIsDrawnInTheLinkColour) {
    const auto rows = canvasWatchdogNoticeRows();
    const auto link = platform::SystemAppearance::shared().color(platform::SystemColor::link);
    const struct {
        bool resumeLinked;
        bool linkColourDrawn;
    } cases[] = {{true, true}, {false, false}};
    for (const auto& c : cases) {
        const auto png = noticeRowsImage(rows, [&c](const StatusMenuNotice& row) {
            return c.resumeLinked && row.isCanvasResume;
        });
        ASSERT_TRUE(png);
        QImage image;
        ASSERT_TRUE(image.loadFromData(png->data(), static_cast<int>(png->size()), "PNG"));
        EXPECT_EQ(image.width(), 560);
        EXPECT_GE(image.height(), 120);
        EXPECT_EQ(pixelsNear(image, link) > 0, c.linkColourDrawn) << c.resumeLinked;
    }
}

TEST_F(CanvasWatchdogNotice, NoRowsGiveTheBareLeastImage) {
    const auto png = noticeRowsImage({}, [](const StatusMenuNotice&) { return true; });
    ASSERT_TRUE(png);
    QImage image;
    ASSERT_TRUE(image.loadFromData(png->data(), static_cast<int>(png->size()), "PNG"));
    EXPECT_EQ(image.width(), 560);
    EXPECT_EQ(image.height(), 120);
}

} // namespace
} // namespace vorlane::probes
