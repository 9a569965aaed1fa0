// The blurred backdrop: the blur and its saturation, the rounded region named to a compositing
// manager that blurs, and the view in a panel, drawing the desktop's picture where it stands and
// following the panel's moves and a new picture, or leaving the blur to the compositor.
#include "Platform/Desktop/DesktopBackground.h"
#include "Platform/Simulated/SimulatedPanelWindowSystem.h"
#include "Platform/UI/BackdropView.h"
#include "Platform/UI/Panel.h"
#include "tests/Support/ExecutorFixture.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vorlane::platform {
namespace {

CapturedImage picture(int width, int height,
                      const std::function<std::uint32_t(int x, int y)>& rgbAt) {
    CapturedImage image;
    image.width = width;
    image.height = height;
    image.rgba.resize(std::size_t(width) * std::size_t(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t rgb = rgbAt(x, y);
            const std::size_t at = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
            image.rgba[at] = std::uint8_t(rgb >> 16);
            image.rgba[at + 1] = std::uint8_t(rgb >> 8);
            image.rgba[at + 2] = std::uint8_t(rgb);
            image.rgba[at + 3] = 255;
        }
    }
    return image;
}

TEST(BlurredArea, SharpStripesComeOutSmoothAndAPlainPictureComesOutAsItWas) {
    const auto stripes = picture(64, 16, [](int x, int) { return x % 2 ? 0xFFFFFFu : 0u; });
    const Bitmap blurred = blurredArea(stripes, 8, 4, 40, 8, 4, 1.0);
    ASSERT_EQ(blurred.width, 40);
    ASSERT_EQ(blurred.height, 8);
    for (const std::uint32_t pixel : blurred.pixels) {
        EXPECT_NEAR(redOf(pixel), 128, 8) << "the stripes step by 255";
        EXPECT_EQ(alphaOf(pixel), 255);
    }
    const auto plain = picture(16, 16, [](int, int) { return 0x3C78B4u; });
    for (const std::uint32_t pixel : blurredArea(plain, 0, 0, 16, 16, 5, 1.0).pixels) {
        EXPECT_EQ(pixel, 0xFF3C78B4u);
    }
}

TEST(BlurredArea, SaturationMovesEachColorAwayFromItsLumaAndTheEdgeStandsInBeyondThePicture) {
    // Red on the left half, blue on the right; the area starts 10 pixels left of the picture.
    const auto halves = picture(20, 4, [](int x, int) { return x < 10 ? 0xC86464u : 0x0000FFu; });
    const Bitmap plain = blurredArea(halves, -10, 0, 5, 4, 0, 1.0);
    EXPECT_EQ(plain.pixel(0, 0), 0xFFC86464u) << "the picture's left edge stands in";
    const Bitmap strong = blurredArea(halves, -10, 0, 5, 4, 0, 2.0);
    // Luma 0.2126 * 200 + 0.7152 * 100 + 0.0722 * 100 = 121.3: red 279 (held at 255), green and
    // blue 78.7.
    EXPECT_EQ(redOf(strong.pixel(0, 0)), 255);
    EXPECT_NEAR(greenOf(strong.pixel(0, 0)), 79, 1);
    EXPECT_NEAR(blueOf(strong.pixel(0, 0)), 79, 1);
}

TEST(RoundedRegion, CutsAQuarterCircleFromEachCornerAndCoversTheRestOnce) {
    const auto square = roundedRegion(Size{20, 10}, 0);
    ASSERT_EQ(square.size(), 1u);
    EXPECT_EQ(square.front(), (Rect{{0, 0}, {20, 10}}));
    const auto rounded = roundedRegion(Size{40, 20}, 6);
    const auto covers = [&](double x, double y) {
        return std::count_if(rounded.begin(), rounded.end(), [&](const Rect& r) {
            return x >= r.minX() && x < r.maxX() && y >= r.minY() && y < r.maxY();
        });
    };
    double area = 0;
    for (const Rect& r : rounded) {
        area += r.size.width * r.size.height;
    }
    // 800 less four corners of 36 - 9π (7.7 each), to within the rows' whole pixels.
    EXPECT_NEAR(area, 800 - 4 * (36 - 9 * M_PI), 8);
    EXPECT_EQ(covers(0.5, 0.5), 0) << "the corners are cut";
    EXPECT_EQ(covers(39.5, 19.5), 0);
    for (const auto& inside : {Point{20, 10}, Point{0.5, 10}, Point{20, 0.5}, Point{6, 1}}) {
        EXPECT_EQ(covers(inside.x, inside.y), 1) << inside.x << "," << inside.y;
    }
}

// The desktop's picture as a test paints it: announced to observers when painted again.
class PaintedBackground final : public DesktopBackground,
                                public std::enable_shared_from_this<PaintedBackground> {
public:
    std::shared_ptr<const CapturedImage> picture() override { return image; }
    std::uint64_t generation() const override { return generation_; }
    std::shared_ptr<Disposable> observeChanges(std::function<void()> observer) override {
        observers_.push_back(std::move(observer));
        return std::make_shared<NullDisposable>();
    }
    void paint(CapturedImage next) {
        image = std::make_shared<const CapturedImage>(std::move(next));
        ++generation_;
        for (const auto& observer : observers_) {
            observer();
        }
    }
    std::shared_ptr<const CapturedImage> image;

private:
    std::uint64_t generation_ = 1;
    std::vector<std::function<void()>> observers_;
};

class BackdropViewTest : public test_support::ExecutorFixture {
protected:
    void SetUp() override {
        ExecutorFixture::SetUp();
        setDesktopBackground(background);
        setPanelWindowSystem(system);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        width = screen.width();
        height = screen.height();
    }
    void TearDown() override {
        setPanelWindowSystem(nullptr);
        setDesktopBackground(nullptr);
        ExecutorFixture::TearDown();
    }
    // Green on the screen's left half, blue on its right (toolkit pixels, top left).
    CapturedImage halves(std::uint32_t left, std::uint32_t right) const {
        return picture(width, height, [&](int x, int) { return x < width / 2 ? left : right; });
    }

    std::shared_ptr<PaintedBackground> background = std::make_shared<PaintedBackground>();
    std::shared_ptr<SimulatedPanelWindowSystem> system =
        std::make_shared<SimulatedPanelWindowSystem>();
    int width = 0;
    int height = 0;
};

TEST_F(BackdropViewTest, DrawsThePictureWhereItStandsAndFollowsTheMovesAndANewPicture) {
    system->setBlursBehind(false);
    background->paint(halves(0x00FF00u, 0x0000FFu));
    // Along the bottom edge at the left, well clear of the middle.
    Panel panel(PanelStyle{}, Rect{{10, 0}, {100, 20}});
    const auto view =
        std::make_shared<BackdropView>(BackdropStyle{4, 1, 0}, Rect{{0, 0}, {100, 20}});
    panel.contentView()->addSubview(view);
    panel.display();
    EXPECT_EQ(panel.lastDrawn().pixelAtPoint(Point{50, 10}), 0xFF00FF00u);
    EXPECT_FALSE(view->leavesBlurToCompositor());
    // Moved over the right half.
    panel.setFrame(Rect{{double(width) - 150, 0}, {100, 20}});
    panel.display();
    EXPECT_EQ(panel.lastDrawn().pixelAtPoint(Point{50, 10}), 0xFF0000FFu);
    // Another picture named.
    background->paint(halves(0x00FF00u, 0xFFFF00u));
    panel.display();
    EXPECT_EQ(panel.lastDrawn().pixelAtPoint(Point{50, 10}), 0xFFFFFF00u);
}

TEST_F(BackdropViewTest, WhereTheCompositorBlursItNamesItsRoundedShapeAndDrawsNothing) {
    system->setBlursBehind(true);
    background->paint(halves(0x00FF00u, 0x0000FFu));
    Panel panel(PanelStyle{}, Rect{{10, 0}, {100, 30}});
    // 10 points up from the window's bottom, 20 tall: 0 to 20 from its top.
    const auto view =
        std::make_shared<BackdropView>(BackdropStyle{4, 1, 5}, Rect{{0, 10}, {100, 20}});
    panel.contentView()->addSubview(view);
    panel.display();
    EXPECT_TRUE(view->leavesBlurToCompositor());
    EXPECT_EQ(alphaOf(panel.lastDrawn().pixelAtPoint(Point{50, 20})), 0);
    const double scale = panel.backingScale();
    std::vector<Rect> expected;
    for (const Rect& row : roundedRegion(Size{100, 20}, 5)) {
        expected.push_back(Rect{{row.origin.x * scale, row.origin.y * scale},
                                {row.size.width * scale, row.size.height * scale}});
    }
    ASSERT_EQ(system->blurRegions().count(panel.windowNumber()), 1u);
    EXPECT_EQ(system->blurRegions().at(panel.windowNumber()), expected);
    // Taken out of the window, it names nothing any more.
    view->removeFromSuperview();
    EXPECT_EQ(system->blurRegions().count(panel.windowNumber()), 0u);
}

// What it draws is told each time it changes (for what is judged against it), and it follows a
// compositing manager that blurs as it comes (the blur its) and goes (the picture drawn again).
TEST_F(BackdropViewTest, TellsWhatItDrawsAnewAndFollowsACompositorThatComesAndGoes) {
    system->setBlursBehind(false);
    system->setCompositing(false);
    background->paint(halves(0x00FF00u, 0x0000FFu));
    Panel panel(PanelStyle{}, Rect{{10, 0}, {100, 20}});
    const auto view =
        std::make_shared<BackdropView>(BackdropStyle{4, 1, 0}, Rect{{0, 0}, {100, 20}});
    int told = 0;
    view->setChanged([&told] { ++told; });
    panel.contentView()->addSubview(view);
    panel.display();
    EXPECT_EQ(told, 1) << "the first picture";
    panel.display();
    EXPECT_EQ(told, 1) << "drawn again as it was";
    panel.setFrame(Rect{{double(width) - 150, 0}, {100, 20}});
    panel.display();
    EXPECT_EQ(told, 2) << "moved over the right half";
    background->paint(halves(0x00FF00u, 0xFFFF00u));
    EXPECT_EQ(told, 3) << "another picture";

    system->setBlursBehind(true);
    system->setCompositing(true);
    EXPECT_EQ(told, 4) << "the compositing manager took the blur over";
    EXPECT_TRUE(view->leavesBlurToCompositor());
    EXPECT_EQ(system->blurRegions().count(panel.windowNumber()), 1u);
    panel.display();
    EXPECT_EQ(alphaOf(panel.lastDrawn().pixelAtPoint(Point{50, 10})), 0);

    system->setBlursBehind(false);
    system->setCompositing(false);
    EXPECT_EQ(told, 5) << "the compositing manager went";
    EXPECT_FALSE(view->leavesBlurToCompositor());
    EXPECT_EQ(system->blurRegions().count(panel.windowNumber()), 0u);
    panel.display();
    EXPECT_EQ(panel.lastDrawn().pixelAtPoint(Point{50, 10}), 0xFFFFFF00u);
}

} // namespace
} // namespace vorlane::platform
