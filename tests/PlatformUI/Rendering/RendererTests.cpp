#include "Platform/UI/Controls.h"
#include "Platform/UI/Renderer.h"
#include "Platform/UI/Transaction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace vorlane::platform {
namespace {

std::string hex(std::uint32_t argb) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", argb);
    return text;
}

// Each channel within `tolerance` of the expected premultiplied value.
::testing::AssertionResult near(std::uint32_t got, std::uint32_t expected, int tolerance = 3) {
    const int shifts[4] = {24, 16, 8, 0};
    for (int shift : shifts) {
        const int a = int((got >> shift) & 0xFF);
        const int b = int((expected >> shift) & 0xFF);
        if (std::abs(a - b) > tolerance) {
            return ::testing::AssertionFailure()
                   << "pixel " << hex(got) << ", expected " << hex(expected);
        }
    }
    return ::testing::AssertionSuccess();
}

constexpr std::uint32_t kClear = 0x00000000;
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kBlack = 0xFF000000;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
const SRGBColor red{1, 0, 0, 1};

std::shared_ptr<Layer> box(Rect frame, std::optional<SRGBColor> color) {
    auto layer = Layer::make();
    layer->setTakesActions(false);
    layer->setFrame(frame);
    layer->setBackgroundColor(color);
    return layer;
}

std::shared_ptr<Layer> window(Size size) {
    return box({{0, 0}, size}, std::nullopt);
}

TEST(RendererTest, DrawsBottomLeftModelCoordinatesIntoTopDownPixelsAtTheBackingScale) {
    auto root = window({20, 10});
    root->addSublayer(box({{0, 0}, {5, 3}}, red));
    const Bitmap bitmap = Renderer::renderWindow(*root, {20, 10}, 2.0);
    ASSERT_EQ(bitmap.width, 40);
    ASSERT_EQ(bitmap.height, 20);
    // The red box sits at the bottom left: the last pixel rows, the first columns.
    EXPECT_TRUE(near(bitmap.pixel(0, 19), kRed));
    EXPECT_TRUE(near(bitmap.pixel(9, 14), kRed));
    EXPECT_TRUE(near(bitmap.pixel(10, 14), kClear));
    EXPECT_TRUE(near(bitmap.pixel(0, 13), kClear));
    EXPECT_TRUE(near(bitmap.pixel(0, 0), kClear));
    EXPECT_TRUE(near(bitmap.pixelAtPoint({1, 1}), kRed));
    EXPECT_TRUE(near(bitmap.pixelAtPoint({1, 9}), kClear));
}

// A pixel square [x, x+1] x [y, y+1] against the circle of a rounded corner: fully inside,
// fully outside, or crossed by the arc (then unknown).
enum class Cover { inside, outside, crossed };
Cover coverOfCircle(double x, double y, double cx, double cy, double r) {
    double nearest = 0.0;
    double farthest = 0.0;
    const double dxs[2] = {x - cx, x + 1 - cx};
    const double dys[2] = {y - cy, y + 1 - cy};
    farthest = 0.0;
    for (double dx : dxs) {
        for (double dy : dys) {
            farthest = std::max(farthest, std::hypot(dx, dy));
        }
    }
    const double ndx = std::max({x - cx, 0.0, cx - (x + 1)});
    const double ndy = std::max({y - cy, 0.0, cy - (y + 1)});
    nearest = std::hypot(ndx, ndy);
    if (farthest <= r) {
        return Cover::inside;
    }
    if (nearest >= r) {
        return Cover::outside;
    }
    return Cover::crossed;
}

TEST(RendererTest, RoundsOnlyTheMaskedCornersAlongACircularArc) {
    const double r = 12;
    auto root = window({40, 40});
    auto layer = box({{0, 0}, {40, 40}}, red);
    layer->setCornerRadius(r);
    layer->setMaskedCorners(kMinXMinYCorner | kMaxXMaxYCorner);
    root->addSublayer(layer);
    const Bitmap bitmap = Renderer::renderWindow(*root, {40, 40}, 1.0);
    int checked = 0;
    for (int x = 0; x < int(r); ++x) {
        for (int y = 0; y < int(r); ++y) {
            // Bottom-left corner, rounded: circle centre (r, r).
            const auto cover = coverOfCircle(x, y, r, r, r);
            if (cover == Cover::crossed) {
                continue;
            }
            ++checked;
            const auto expected = cover == Cover::inside ? kRed : kClear;
            EXPECT_TRUE(near(bitmap.pixelAtPoint({x + 0.5, y + 0.5}), expected, 8))
                << x << "," << y;
            // Top-right corner, rounded, by symmetry.
            EXPECT_TRUE(near(bitmap.pixelAtPoint({39.5 - x, 39.5 - y}), expected, 8))
                << x << "," << y;
        }
    }
    EXPECT_GT(checked, 100);
    // The other two corners stay square.
    EXPECT_TRUE(near(bitmap.pixelAtPoint({0.5, 39.5}), kRed));
    EXPECT_TRUE(near(bitmap.pixelAtPoint({39.5, 0.5}), kRed));
}

TEST(RendererTest, AContinuousCornerBendsFartherFromTheCornerThanACircularOne) {
    auto render = [](CornerCurve curve) {
        auto root = window({60, 60});
        auto layer = box({{0, 0}, {60, 60}}, red);
        layer->setCornerRadius(20);
        layer->setCornerCurve(curve);
        root->addSublayer(layer);
        return Renderer::renderWindow(*root, {60, 60}, 1.0);
    };
    const Bitmap circular = render(CornerCurve::circular);
    const Bitmap continuous = render(CornerCurve::continuous);
    // On the diagonal the circular arc passes 5.86 points from the corner on each axis; the
    // continuous curve, which starts 1.5 radii along each edge, passes farther in.
    EXPECT_TRUE(near(circular.pixelAtPoint({6.5, 6.5}), kRed, 8));
    EXPECT_TRUE(near(continuous.pixelAtPoint({6.5, 6.5}), kClear, 8));
    for (const auto& bitmap : {circular, continuous}) {
        EXPECT_TRUE(near(bitmap.pixelAtPoint({0.5, 0.5}), kClear));
        EXPECT_TRUE(near(bitmap.pixelAtPoint({59.5, 59.5}), kClear));
        EXPECT_TRUE(near(bitmap.pixelAtPoint({30, 30}), kRed));
        EXPECT_TRUE(near(bitmap.pixelAtPoint({30, 0.5}), kRed, 8));
    }
}

TEST(RendererTest, DrawsTheBorderInsideTheEdgeAboveTheSublayers) {
    auto root = window({20, 20});
    auto layer = box({{0, 0}, {20, 20}}, SRGBColor{1, 1, 1, 1});
    layer->setBorderColor(SRGBColor{0, 0, 0, 1});
    layer->setBorderWidth(2);
    layer->addSublayer(box({{10, 0}, {10, 20}}, red));
    root->addSublayer(layer);
    const Bitmap bitmap = Renderer::renderWindow(*root, {20, 20}, 2.0);
    EXPECT_TRUE(near(bitmap.pixelAtPoint({1, 10}), kBlack));
    EXPECT_TRUE(near(bitmap.pixelAtPoint({19, 10}), kBlack)) << "the border covers the sublayer";
    EXPECT_TRUE(near(bitmap.pixelAtPoint({10, 19.5}), kBlack));
    EXPECT_TRUE(near(bitmap.pixelAtPoint({3, 10}), kWhite));
    EXPECT_TRUE(near(bitmap.pixelAtPoint({17, 10}), kRed));
}

TEST(RendererTest, AppliesOpacityToTheWholeSubtreeAndSkipsHiddenLayers) {
    auto root = window({30, 10});
    auto faded = box({{0, 0}, {10, 10}}, red);
    faded->setOpacity(0.5);
    auto inner = box({{0, 0}, {5, 10}}, SRGBColor{0, 0, 1, 1});
    faded->addSublayer(inner);
    auto hidden = box({{10, 0}, {10, 10}}, red);
    hidden->setHidden(true);
    hidden->addSublayer(box({{0, 0}, {10, 10}}, red));
    auto translucent = box({{20, 0}, {10, 10}}, SRGBColor{0, 1, 0, 0.25});
    root->addSublayer(faded);
    root->addSublayer(hidden);
    root->addSublayer(translucent);
    const Bitmap bitmap = Renderer::renderWindow(*root, {30, 10}, 1.0);
    EXPECT_TRUE(near(bitmap.pixelAtPoint({7, 5}), 0x80800000));
    EXPECT_TRUE(near(bitmap.pixelAtPoint({2, 5}), 0x80000080));
    EXPECT_TRUE(near(bitmap.pixelAtPoint({15, 5}), kClear));
    EXPECT_TRUE(near(bitmap.pixelAtPoint({25, 5}), 0x40004000));
}

TEST(RendererTest, ScalesSublayersByBoundsAndClipsThemOnlyWhenMasking) {
    for (const bool masks : {false, true}) {
        auto root = window({40, 40});
        auto parent = box({{0, 0}, {20, 20}}, std::nullopt);
        parent->setBounds({{0, 0}, {10, 10}}); // twice as large on screen
        parent->setMasksToBounds(masks);
        parent->addSublayer(box({{5, 5}, {5, 5}}, red));  // (10..20) in the window
        parent->addSublayer(box({{8, 0}, {10, 2}}, red)); // sticks out past x = 20
        root->addSublayer(parent);
        const Bitmap bitmap = Renderer::renderWindow(*root, {40, 40}, 1.0);
        EXPECT_TRUE(near(bitmap.pixelAtPoint({10.5, 10.5}), kRed));
        EXPECT_TRUE(near(bitmap.pixelAtPoint({19.5, 19.5}), kRed));
        EXPECT_TRUE(near(bitmap.pixelAtPoint({9.5, 9.5}), kClear));
        EXPECT_TRUE(near(bitmap.pixelAtPoint({20.5, 19.5}), kClear));
        EXPECT_TRUE(near(bitmap.pixelAtPoint({30, 2}), masks ? kClear : kRed)) << masks;
    }
}

TEST(RendererTest, MovesALayerByItsTranslation) {
    auto root = window({20, 10});
    auto layer = box({{0, 0}, {5, 10}}, red);
    layer->setTranslation({10, 0});
    root->addSublayer(layer);
    const Bitmap bitmap = Renderer::renderWindow(*root, {20, 10}, 1.0);
    EXPECT_TRUE(near(bitmap.pixelAtPoint({2, 5}), kClear));
    EXPECT_TRUE(near(bitmap.pixelAtPoint({12, 5}), kRed));
}

// A 4x4 template: its top two rows opaque, the bottom two clear (rows run from the top).
Image topHalfTemplate() {
    Bitmap bitmap = Bitmap::blank(4, 4, 1.0);
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 2; ++y) {
            bitmap.setPixel(x, y, 0xFF000000);
        }
    }
    return Image(std::move(bitmap), true);
}

TEST(RendererTest, TintsATemplateImageAndKeepsItUpright) {
    auto root = window({8, 8});
    auto layer = box({{0, 0}, {8, 8}}, std::nullopt);
    layer->setContents(topHalfTemplate());
    layer->setContentsTint(SRGBColor{0, 1, 0, 1});
    root->addSublayer(layer);
    const Bitmap bitmap = Renderer::renderWindow(*root, {8, 8}, 2.0);
    EXPECT_TRUE(near(bitmap.pixelAtPoint({4, 6}), 0xFF00FF00));
    EXPECT_TRUE(near(bitmap.pixelAtPoint({4, 2}), kClear));
}

TEST(RendererTest, ImageViewsScaleProportionally) {
    Bitmap pixels = Bitmap::blank(20, 10, 1.0);
    std::fill(pixels.pixels.begin(), pixels.pixels.end(), kRed);
    const Image wide(std::move(pixels));
    struct Case {
        ImageScaling scaling;
        Rect drawn; // where the image lands in a 40x40 view
    };
    for (const auto& c : {Case{ImageScaling::proportionallyUpOrDown, {{0, 10}, {40, 20}}},
                          Case{ImageScaling::proportionallyDown, {{10, 15}, {20, 10}}},
                          Case{ImageScaling::axesIndependently, {{0, 0}, {40, 40}}}}) {
        auto view = std::make_shared<ImageView>(Rect{{0, 0}, {40, 40}});
        view->setScaling(c.scaling);
        view->setImage(wide);
        const Bitmap bitmap = Renderer::renderWindow(*view->layer(), {40, 40}, 1.0);
        const Rect in = c.drawn.insetBy(0.5, 0.5);
        const Rect out = c.drawn.insetBy(-0.5, -0.5);
        EXPECT_TRUE(near(bitmap.pixelAtPoint({in.minX(), in.minY()}), kRed));
        EXPECT_TRUE(near(bitmap.pixelAtPoint({in.maxX(), in.maxY()}), kRed));
        if (out.minX() > 0) {
            EXPECT_TRUE(near(bitmap.pixelAtPoint({out.minX(), in.midY()}), kClear));
        }
        if (out.minY() > 0) {
            EXPECT_TRUE(near(bitmap.pixelAtPoint({in.midX(), out.minY()}), kClear));
        }
    }
}

TEST(RendererTest, DrawsTextInsideTheLabelInItsColour) {
    auto label = std::make_shared<Label>(Rect{{0, 0}, {200, 30}});
    label->setText("Wide text");
    label->setFontSize(20);
    label->setTextColor({0, 0, 1, 1});
    const Bitmap bitmap = Renderer::renderWindow(*label->layer(), {200, 30}, 1.0);
    int inked = 0;
    int inkRight = 0;
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            const auto p = bitmap.pixel(x, y);
            if (alphaOf(p) > 128) {
                ++inked;
                inkRight = std::max(inkRight, x);
                EXPECT_EQ(redOf(p), 0);
            }
        }
    }
    EXPECT_GT(inked, 20);
    EXPECT_LE(inkRight, int(label->fittingSize().width) + 1);

    // Narrower than its text: the ink stays inside the box and ends in an ellipsis rather than
    // a cut glyph (so the last inked column is short of the box's edge by less than a glyph).
    auto narrow = std::make_shared<Label>(Rect{{0, 0}, {50, 30}});
    narrow->setText("Wide text that does not fit");
    narrow->setFontSize(20);
    const Bitmap cut = Renderer::renderWindow(*narrow->layer(), {200, 30}, 1.0);
    int lastInk = -1;
    for (int y = 0; y < cut.height; ++y) {
        for (int x = 0; x < cut.width; ++x) {
            if (alphaOf(cut.pixel(x, y)) > 0) {
                lastInk = std::max(lastInk, x);
            }
        }
    }
    EXPECT_GE(lastInk, 0);
    EXPECT_LT(lastInk, 50);

    // The same text merely cut at the edge looks different: the tail gave way to an ellipsis.
    auto text = *narrow->layer()->model().text;
    text.truncatesTail = false;
    narrow->layer()->setText(text);
    const Bitmap clipped = Renderer::renderWindow(*narrow->layer(), {200, 30}, 1.0);
    EXPECT_FALSE(clipped == cut);
}

TEST(RendererTest, CastsAShadowBesideAnOpaqueLayer) {
    auto root = window({40, 40});
    auto layer = box({{10, 10}, {10, 10}}, SRGBColor{1, 1, 1, 1});
    layer->setShadowColor(SRGBColor{0, 0, 0, 1});
    layer->setShadowOpacity(1.0);
    layer->setShadowRadius(0.0);
    layer->setShadowOffset({5, -5});
    root->addSublayer(layer);
    const Bitmap bitmap = Renderer::renderWindow(*root, {40, 40}, 1.0);
    EXPECT_TRUE(near(bitmap.pixelAtPoint({22, 7}), kBlack));
    EXPECT_TRUE(near(bitmap.pixelAtPoint({15, 15}), kWhite));
    EXPECT_TRUE(near(bitmap.pixelAtPoint({8, 22}), kClear));
}

TEST(RendererTest, DrawsWhatALayerIsNowAfterItChangesMovesOrIsReplaced) {
    auto root = window({40, 10});
    auto layer = box({{0, 0}, {10, 10}}, red);
    layer->setCornerRadius(3);
    root->addSublayer(layer);
    Bitmap bitmap = Bitmap::blank(80, 20, 2.0);
    Renderer::renderWindowInto(bitmap, *root);
    EXPECT_TRUE(near(bitmap.pixelAtPoint({5, 5}), kRed));

    layer->setBackgroundColor(SRGBColor{0, 0, 1, 1});
    Renderer::renderWindowInto(bitmap, *root);
    EXPECT_TRUE(near(bitmap.pixelAtPoint({5, 5}), 0xFF0000FF));

    layer->setFrame({{20.25, 0}, {10, 10}});
    Renderer::renderWindowInto(bitmap, *root);
    EXPECT_TRUE(near(bitmap.pixelAtPoint({5, 5}), kClear));
    EXPECT_TRUE(near(bitmap.pixelAtPoint({25, 5}), 0xFF0000FF));
    // A quarter point at scale 2 is half a pixel: pixel 40 (20.0 to 20.5 points) is half covered.
    EXPECT_EQ(alphaOf(bitmap.pixelAtPoint({19.9, 5})), 0);
    EXPECT_TRUE(near(bitmap.pixelAtPoint({20.1, 5}), 0x80000080, 4));
    EXPECT_TRUE(near(bitmap.pixelAtPoint({20.6, 5}), 0xFF0000FF));

    // Another layer in the old one's place draws itself, not what the old one drew.
    layer->removeFromSuperlayer();
    layer.reset();
    auto other = box({{20.25, 0}, {10, 10}}, SRGBColor{0, 1, 0, 1});
    other->setCornerRadius(3);
    root->addSublayer(other);
    Renderer::renderWindowInto(bitmap, *root);
    EXPECT_TRUE(near(bitmap.pixelAtPoint({25, 5}), 0xFF00FF00));
}

// Tall fills and pictures are drawn in bands at fixed lines of the window: moved by whole
// pixels, so that the bands cut them elsewhere, every pixel they draw stays the same.
TEST(RendererTest, ATallPictureMovedByWholePixelsDrawsTheSamePixels) {
    Bitmap gradient = Bitmap::blank(37, 53, 1.0);
    for (int y = 0; y < gradient.height; ++y) {
        for (int x = 0; x < gradient.width; ++x) {
            gradient.pixels[std::size_t(y * gradient.width + x)] =
                0xFF000000u | std::uint32_t(x * 6) << 16 | std::uint32_t(y * 4) << 8 | 0x40;
        }
    }
    const Image picture(std::move(gradient));
    // A translucent rounded box that clips a bordered child with a scaled picture, and a picture
    // drawn straight into the window (its fill may spill out of its frame).
    const auto drawnAt = [&](double up) {
        auto root = window({60, 200});
        auto clip = box({{5.25, 10.5 + up}, {40.5, 150.25}}, SRGBColor{0.2, 0.4, 0.6, 0.7});
        clip->setCornerRadius(9);
        clip->setMasksToBounds(true);
        auto child = box({{-3.1, 20.3}, {44, 120.7}}, std::nullopt);
        child->setContents(picture);
        child->setBorderColor(SRGBColor{1, 1, 1, 0.6});
        child->setBorderWidth(1.5);
        clip->addSublayer(child);
        auto loose = box({{47.6, 30.2 + up}, {11, 140.4}}, std::nullopt);
        loose->setContents(picture);
        loose->setContentsGravity(ContentsGravity::resizeAspectFill);
        root->addSublayer(clip);
        root->addSublayer(loose);
        return Renderer::renderWindow(*root, {60, 200}, 2.0);
    };
    const Bitmap low = drawnAt(0);
    // 3.5 points up at scale 2 is 7 lines up.
    const Bitmap high = drawnAt(3.5);
    int differing = 0;
    for (int y = 7; y < low.height; ++y) {
        for (int x = 0; x < low.width; ++x) {
            differing += low.pixel(x, y) != high.pixel(x, y - 7);
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_NE(low.pixel(40, 200), 0u);
}

// A layer made afresh may take the pixels of a look drawn before only when nothing it draws
// differs: each case draws a layer, then a new layer that differs in one value, and reads a pixel
// of the second where the value shows.
TEST(RendererTest, AFreshLayerDrawsItsOwnLookAfterOneThatDiffersInOneValue) {
    const auto picture = [](std::uint32_t argb) {
        Bitmap bitmap = Bitmap::blank(4, 4, 1.0);
        std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), argb);
        return Image(std::move(bitmap));
    };
    const Image redPicture = picture(kRed);
    const Image whitePicture = picture(kWhite);
    const Image shape(Bitmap(picture(kBlack).bitmap()), true);
    struct Case {
        const char* name;
        std::function<void(Layer&)> first;
        std::function<void(Layer&)> second;
        Point read;
        std::uint32_t expected;
    };
    const std::vector<Case> cases = {
        {"background",
         [](Layer& l) { l.setBackgroundColor(red); },
         [](Layer& l) {
             l.setBackgroundColor(SRGBColor{1, 1, 1, 1});
         },
         {10, 10},
         kWhite},
        {"corner radius",
         [](Layer& l) {
             l.setBackgroundColor(red);
             l.setCornerRadius(8);
         },
         [](Layer& l) { l.setBackgroundColor(red); },
         {0.5, 0.5},
         kRed},
        {"picture",
         [&](Layer& l) { l.setContents(redPicture); },
         [&](Layer& l) { l.setContents(whitePicture); },
         {10, 10},
         kWhite},
        {"tint",
         [&](Layer& l) {
             l.setContents(shape);
             l.setContentsTint(red);
         },
         [&](Layer& l) {
             l.setContents(shape);
             l.setContentsTint(SRGBColor{1, 1, 1, 1});
         },
         {10, 10},
         kWhite},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto drawn = [](const std::function<void(Layer&)>& look) {
            auto root = window({20, 20});
            auto layer = box({{0, 0}, {20, 20}}, std::nullopt);
            look(*layer);
            root->addSublayer(layer);
            return Renderer::renderWindow(*root, {20, 20}, 1.0);
        };
        drawn(c.first);
        EXPECT_TRUE(near(drawn(c.second).pixelAtPoint(c.read), c.expected));
    }
}

// What the looks of layers now gone keep is let go down to what is asked, the oldest first, and
// a layer made afresh with a look let go draws it again.
TEST(RendererTest, KeptLooksAreLetGoDownToTheBytesAsked) {
    const auto drawnIn = [](SRGBColor color) {
        auto root = window({20, 20});
        root->addSublayer(box({{0, 0}, {20, 20}}, color));
        return Renderer::renderWindow(*root, {20, 20}, 1.0);
    };
    (void)Renderer::shedKeptLooks(0);
    ASSERT_EQ(Renderer::keptLookBytes(), 0);
    for (int shade = 0; shade < 8; ++shade) {
        (void)drawnIn(SRGBColor{shade / 8.0, 0, 1, 1});
    }
    const std::int64_t kept = Renderer::keptLookBytes();
    ASSERT_GT(kept, 0) << "the looks of layers gone are kept for layers made afresh";

    const std::int64_t oneLook = kept / 8;
    EXPECT_EQ(Renderer::shedKeptLooks(2 * oneLook), kept - 2 * oneLook);
    EXPECT_EQ(Renderer::keptLookBytes(), 2 * oneLook);
    EXPECT_EQ(Renderer::shedKeptLooks(0), 2 * oneLook);
    EXPECT_EQ(Renderer::keptLookBytes(), 0);
    EXPECT_TRUE(near(drawnIn(red).pixelAtPoint({10, 10}), kRed));
}

// A shape centred in its layer (drawn afresh at every paint, since it may spill out of the frame)
// shows in the tint and the shape asked for now, whatever was drawn before it: each case draws
// the red cross, then the second look, and reads a pixel where they differ.
TEST(RendererTest, ACentredShapeShowsItsOwnTintAndShapeAfterAnother) {
    const auto shape = [](bool cross) {
        Bitmap bitmap = Bitmap::blank(10, 10, 1.0);
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 10; ++x) {
                const bool inked = cross ? (x == y || x == 9 - y) : (y >= 4 && y <= 5);
                bitmap.setPixel(x, y, inked ? kBlack : kClear);
            }
        }
        return Image(std::move(bitmap), true);
    };
    const Image cross = shape(true);
    const Image bar = shape(false);
    const auto drawn = [](const Image& picture, const SRGBColor& tint) {
        auto root = window({20, 20});
        auto layer = box({{5, 5}, {10, 10}}, std::nullopt);
        layer->setContents(picture);
        layer->setContentsGravity(ContentsGravity::center);
        layer->setContentsTint(tint);
        root->addSublayer(layer);
        return Renderer::renderWindow(*root, {20, 20}, 1.0);
    };
    struct Case {
        const char* name;
        const Image& picture;
        SRGBColor tint;
        Point read;
        std::uint32_t expected;
    };
    const std::vector<Case> cases = {
        {"another tint", cross, SRGBColor{1, 1, 1, 1}, {5.5, 14.5}, kWhite},
        {"another shape", bar, red, {5.5, 14.5}, kClear},
        {"another shape's own ink", bar, red, {5.5, 10.5}, kRed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(near(drawn(cross, red).pixelAtPoint({5.5, 14.5}), kRed));
        EXPECT_TRUE(near(drawn(c.picture, c.tint).pixelAtPoint(c.read), c.expected));
    }
}

// A large picture's drawing is kept for layers made afresh while its owner keeps it, and serves
// only that very picture at that size and scale: each case draws a fresh layer showing the first
// picture, then one that differs in the picture, its size or the scale, and reads a pixel of the
// second where a drawing kept from the first would show.
TEST(RendererTest, AKeptDrawingOfALargePictureServesOnlyThatPictureAtThatSizeAndScale) {
    // Red on the left, white on the right: where a column lands shows what it was scaled to.
    const auto halves = [](std::uint32_t left, std::uint32_t right) {
        Bitmap bitmap = Bitmap::blank(200, 160, 1.0);
        for (int y = 0; y < bitmap.height; ++y) {
            for (int x = 0; x < bitmap.width; ++x) {
                bitmap.setPixel(x, y, x < bitmap.width / 2 ? left : right);
            }
        }
        return Image(std::move(bitmap));
    };
    const Image first = halves(kRed, kWhite);
    const Image recaptured = halves(0xFF0000FF, 0xFF0000FF);
    const auto firstOwner = std::make_shared<int>(1);
    const auto recapturedOwner = std::make_shared<int>(2);
    Renderer::keepDrawingsOf(first, firstOwner);
    Renderer::keepDrawingsOf(recaptured, recapturedOwner);
    const auto drawn = [](const Image& picture, Size size, double scale) {
        auto root = window({60, 40});
        auto layer = box({{0, 0}, size}, std::nullopt);
        layer->setContents(picture);
        root->addSublayer(layer);
        return Renderer::renderWindow(*root, {60, 40}, scale);
    };
    struct Case {
        const char* name;
        const Image& picture;
        Size size;
        double scale;
        Point read;
        std::uint32_t expected;
    };
    const std::vector<Case> cases = {
        {"a new capture of the window", recaptured, {40, 20}, 1.0, {10, 10}, 0xFF0000FF},
        {"a narrower cell", first, {20, 20}, 1.0, {15, 10}, kWhite},
        {"a wider cell", first, {56, 20}, 1.0, {25, 10}, kRed},
        {"a finer scale", first, {40, 20}, 2.0, {15, 5}, kRed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bitmap before = drawn(first, {40, 20}, 1.0);
        ASSERT_TRUE(near(before.pixelAtPoint({10, 10}), kRed));
        ASSERT_TRUE(near(before.pixelAtPoint({30, 10}), kWhite));
        EXPECT_TRUE(near(drawn(c.picture, c.size, c.scale).pixelAtPoint(c.read), c.expected));
    }
}

// A canvas hands its layer a new large picture for each frame, and the bar redraws between frames
// too (a hover, a badge): each drawing shows the frame the layer holds now, never one before it.
TEST(RendererTest, ALayerGivenANewLargePictureEachFrameShowsTheOneItHoldsNow) {
    const auto filled = [](std::uint32_t color) {
        Bitmap bitmap = Bitmap::blank(300, 70, 1.0);
        std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), color);
        return Image(std::move(bitmap));
    };
    const Image blue = filled(0xFF0000FF);
    const Image green = filled(0xFF00FF00);
    const Image white = filled(kWhite);
    auto root = window({150, 35});
    auto canvas = box({{0, 0}, {150, 35}}, std::nullopt);
    canvas->setCornerRadius(6);
    canvas->setMasksToBounds(true);
    root->addSublayer(canvas);
    auto badge = box({{140, 25}, {10, 10}}, red);
    root->addSublayer(badge);
    Bitmap bitmap = Bitmap::blank(300, 70, 2.0);
    struct Step {
        const char* name;
        const Image* frame; // none: the bar redraws with the frame it holds
        std::uint32_t expected;
    };
    const std::vector<Step> steps = {
        {"the first frame", &blue, 0xFF0000FF},
        {"the next frame", &green, 0xFF00FF00},
        {"a redraw between frames", nullptr, 0xFF00FF00},
        {"another redraw", nullptr, 0xFF00FF00},
        {"a frame after the redraws", &white, kWhite},
        {"a frame before seen again", &blue, 0xFF0000FF},
        {"a redraw after it", nullptr, 0xFF0000FF},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.frame) {
            canvas->setContents(*step.frame);
        } else {
            badge->setBackgroundColor(badge->model().backgroundColor == red ? SRGBColor{0, 0, 0, 1}
                                                                            : red);
        }
        Renderer::renderWindowInto(bitmap, *root);
        EXPECT_TRUE(near(bitmap.pixelAtPoint({75, 17}), step.expected));
        EXPECT_TRUE(near(bitmap.pixelAtPoint({10, 10}), step.expected));
        // The rounded corner still clips the frame.
        EXPECT_EQ(alphaOf(bitmap.pixelAtPoint({0.2, 0.2})), 0);
    }
}

// The raster engine's "source over" of premultiplied pixels, at a coverage out of 255: the
// reference the renderer's copies must match pixel for pixel.
std::uint32_t byteMul(std::uint32_t x, std::uint32_t a) {
    std::uint32_t t = (x & 0xFF00FFu) * a;
    t = ((t + ((t >> 8) & 0xFF00FFu) + 0x800080u) >> 8) & 0xFF00FFu;
    x = ((x >> 8) & 0xFF00FFu) * a;
    x = (x + ((x >> 8) & 0xFF00FFu) + 0x800080u) & 0xFF00FF00u;
    return x | t;
}

std::uint32_t over(std::uint32_t source, std::uint32_t target, std::uint32_t coverage = 255) {
    const std::uint32_t s = byteMul(source, coverage);
    return s + byteMul(target, 255 - (s >> 24));
}

// Kept drawings laid over nothing are copied: the second of two overlapping translucent layers
// still blends over the first.
TEST(RendererTest, ALayerDrawnOverAnotherBlendsWithItThoughTheFirstWasLaidOverNothing) {
    const SRGBColor blue{0, 0, 1, 0.5};
    const SRGBColor pink{1, 0, 0, 0.5};
    const auto render = [&](bool first, bool second) {
        auto root = window({20, 10});
        if (first) {
            root->addSublayer(box({{0, 0}, {15, 10}}, blue));
        }
        if (second) {
            root->addSublayer(box({{5, 0}, {15, 10}}, pink));
        }
        return Renderer::renderWindow(*root, {20, 10}, 1.0);
    };
    const std::uint32_t blueAlone = render(true, false).pixel(10, 5);
    const std::uint32_t pinkAlone = render(false, true).pixel(10, 5);
    const Bitmap both = render(true, true);
    EXPECT_EQ(hex(both.pixel(2, 5)), hex(blueAlone));
    EXPECT_EQ(hex(both.pixel(17, 5)), hex(pinkAlone));
    EXPECT_EQ(hex(both.pixel(10, 5)), hex(over(pinkAlone, blueAlone)));
}

// An opaque layer inside a rounded masking parent: copied where the clip covers it whole,
// blended by the clip's cover along the rounded corners, exactly as the clip draws it.
TEST(RendererTest, AnOpaqueLayerInARoundedClipBlendsByTheClipsCoverAlongItsCorners) {
    const auto render = [](std::optional<SRGBColor> backdrop, std::optional<SRGBColor> inner) {
        auto root = window({60, 80});
        auto parent = box({{0, 0}, {60, 80}}, backdrop);
        parent->setCornerRadius(10);
        parent->setMasksToBounds(true);
        if (inner) {
            parent->addSublayer(box({{1, 1}, {58, 78}}, inner));
        }
        root->addSublayer(parent);
        return Renderer::renderWindow(*root, {60, 80}, 1.0);
    };
    const SRGBColor backdrop{0.3, 0.6, 0.9, 0.55};
    const SRGBColor inner{0.2, 0.7, 0.45, 1};
    const Bitmap alone = render(backdrop, std::nullopt);
    const std::uint32_t opaque = render(std::nullopt, inner).pixel(30, 40);
    // The clip's cover of each pixel: an opaque white layer's alpha through it.
    const Bitmap cover = render(std::nullopt, SRGBColor{1, 1, 1, 1});
    const Bitmap drawn = render(backdrop, inner);
    int partial = 0;
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 60; ++x) {
            const auto coverage = std::uint32_t(alphaOf(cover.pixel(x, y)));
            partial += coverage > 0 && coverage < 255;
            EXPECT_EQ(hex(drawn.pixel(x, y)), hex(over(opaque, alone.pixel(x, y), coverage)))
                << x << "," << y;
        }
    }
    EXPECT_GT(partial, 16) << "the corners cut into the inner layer";
    EXPECT_EQ(hex(drawn.pixel(30, 40)), hex(opaque));
}

// What laying a kept drawing down skips or copies follows the drawing it holds now.
TEST(RendererTest, ALayerThatTurnsTranslucentOrClearAndBackIsLaidDownAsItIsNow) {
    auto root = window({20, 20});
    root->addSublayer(box({{0, 0}, {20, 20}}, SRGBColor{1, 1, 1, 1}));
    auto layer = box({{5, 5}, {10, 10}}, red);
    root->addSublayer(layer);
    Bitmap bitmap = Bitmap::blank(20, 20, 1.0);
    Renderer::renderWindowInto(bitmap, *root);
    EXPECT_EQ(hex(bitmap.pixel(10, 10)), hex(kRed));

    const SRGBColor blue{0, 0, 1, 0.5};
    layer->setBackgroundColor(blue);
    Renderer::renderWindowInto(bitmap, *root);
    auto alone = window({20, 20});
    alone->addSublayer(box({{5, 5}, {10, 10}}, blue));
    const std::uint32_t translucent = Renderer::renderWindow(*alone, {20, 20}, 1.0).pixel(10, 10);
    EXPECT_EQ(hex(bitmap.pixel(10, 10)), hex(over(translucent, kWhite)));

    const auto filled = [](std::uint32_t argb) {
        Bitmap pixels = Bitmap::blank(10, 10, 1.0);
        std::fill(pixels.pixels.begin(), pixels.pixels.end(), argb);
        return Image(std::move(pixels));
    };
    layer->setBackgroundColor(std::nullopt);
    layer->setContents(filled(kClear));
    Renderer::renderWindowInto(bitmap, *root);
    EXPECT_EQ(hex(bitmap.pixel(10, 10)), hex(kWhite));
    layer->setContents(filled(0xFF00FF00));
    Renderer::renderWindowInto(bitmap, *root);
    EXPECT_EQ(hex(bitmap.pixel(10, 10)), hex(0xFF00FF00));
}

// A target that held its backdrop alone starts the next drawing from it: what it then shows
// is what a fresh drawing shows, whatever changed under it since.
TEST(RendererTest, ADrawingThatStartsFromTheBackdropItHeldShowsWhatAFreshOneShows) {
    auto root = window({40, 30});
    auto backdrop = box({{0, 0}, {40, 30}}, SRGBColor{0.3, 0.6, 0.9, 0.8});
    backdrop->setCornerRadius(8);
    backdrop->setMasksToBounds(true);
    root->addSublayer(backdrop);
    Bitmap target = Bitmap::blank(80, 60, 2.0);
    Renderer::TargetContents contents;
    const auto expectFresh = [&](const char* step) {
        Renderer::renderWindowInto(target, *root, contents);
        const Bitmap fresh = Renderer::renderWindow(*root, {40, 30}, 2.0);
        EXPECT_TRUE(target == fresh) << step;
    };
    expectFresh("the backdrop alone");
    auto cell = box({{10, 10}, {10, 10}}, red);
    backdrop->addSublayer(cell);
    expectFresh("a cell over the backdrop it held");
    cell->removeFromSuperlayer();
    expectFresh("the backdrop alone again, over a target that held the cell");
    expectFresh("the backdrop it held");
    backdrop->setBackgroundColor(SRGBColor{0.9, 0.2, 0.1, 0.7});
    expectFresh("a backdrop of another colour");
    backdrop->setFrame({{3, 0}, {37, 30}});
    expectFresh("the backdrop moved");
    auto clip = box({{0, 0}, {40, 30}}, std::nullopt);
    clip->setCornerRadius(14);
    clip->setMasksToBounds(true);
    backdrop->removeFromSuperlayer();
    clip->addSublayer(backdrop);
    root->addSublayer(clip);
    expectFresh("the same backdrop in a rounder clip");
    // Pixels changed by another hand are the owner's to forget.
    std::fill(target.pixels.begin(), target.pixels.end(), kWhite);
    contents.forget();
    expectFresh("forgotten");
}

TEST(RendererTest, ASnapshotEqualsWhatTheWindowShows) {
    auto root = std::make_shared<View>(Rect{{0, 0}, {60, 30}});
    root->layer()->setBackgroundColor(SRGBColor{0.2, 0.3, 0.4, 0.9});
    auto tile = std::make_shared<View>(Rect{{5, 5}, {20, 20}});
    tile->layer()->setBackgroundColor(red);
    tile->layer()->setCornerRadius(6);
    tile->layer()->setBorderColor(SRGBColor{1, 1, 1, 0.5});
    tile->layer()->setBorderWidth(1);
    tile->setAlpha(0.75);
    auto label = std::make_shared<Label>(Rect{{30, 5}, {30, 20}});
    label->setText("Mail");
    root->addSubview(tile);
    root->addSubview(label);
    const Bitmap shown = Renderer::renderWindow(*root->layer(), {60, 30}, 2.0);
    const Bitmap snapshot = root->snapshot(root->bounds(), 2.0);
    EXPECT_TRUE(snapshot == shown);

    // A part of a view: the same pixels as that part of the window.
    const Bitmap part = tile->snapshot({{0, 0}, {10, 10}}, 2.0);
    ASSERT_EQ(part.width, 20);
    for (const Point p : {Point{1, 5}, Point{5, 5}, Point{9.5, 0.5}}) {
        auto alone = Renderer::renderWindow(*tile->layer(), {60, 30}, 2.0);
        EXPECT_EQ(part.pixelAtPoint(p), alone.pixelAtPoint({p.x + 5, p.y + 5}));
    }
}

} // namespace
} // namespace vorlane::platform
