// Speed of keeping the bar's marks legible: one legibility pass of an item with three leaves
// (a preview, a label, an icon) and a caption over a translucent bar's composite, and condensing
// one reading of a 1,000 x 60 point strip at scale 2 (both pictures sampled inside the bar's
// rounded outline) into its composite.
#include "Engine/Layout/LeafExtents.h"
#include "Engine/Rendering/SurfaceComposite.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/ManualExecutor.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/ItemViews/ItemLegibility.h"
#include "Vorlane/Render/BarSurfaceCompositeReader.h"
#include "benchmarks/BenchmarkApplication.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace vorlane;
using platform::Rect;

void ensureGuiApplication() {
    vorlane::bench::ensureWidgetApplication();
}

class FixedMeasurer final : public LeafExtentResolving {
public:
    ExtentDeclaration extent(const Leaf& leaf, Axis) const override {
        if (const auto* label = leaf.as<Leaf::Label>()) {
            return ExtentDeclaration::constant({7.0 * double(label->text.size()), 14});
        }
        if (const auto* image = leaf.as<Leaf::Image>(); image && image->size) {
            return ExtentDeclaration::constant({*image->size, *image->size});
        }
        return ExtentDeclaration::constant({0, 0});
    }
};

class Window final : public platform::ViewHost {
public:
    Rect frameInScreen() const override { return {{0, 0}, {400, 120}}; }
    double backingScale() const override { return 2.0; }
    void viewNeedsDisplay() override {}
};

platform::Image picture(int side) {
    platform::Bitmap bitmap = platform::Bitmap::blank(side, side, 2.0);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            bitmap.setPixel(x, y,
                            0xFF000000u | std::uint32_t(x * 255 / side) << 16 |
                                std::uint32_t(y * 255 / side));
        }
    }
    return platform::Image(std::move(bitmap));
}

FlexChild child(Leaf leaf) {
    return FlexChild{0, FlexContent::leaf(std::move(leaf))};
}

void BM_LegibilityPassOfAnItemWithThreeLeavesAndACaption(benchmark::State& state) {
    ensureGuiApplication();
    platform::markMainThread();
    platform::ManualExecutor executor;
    platform::setMainExecutor(&executor);
    Window window;
    auto root = std::make_shared<platform::View>(Rect{{0, 0}, {400, 120}});
    root->setHost(&window);
    // The translucent bar's composite: dark grey to light grey.
    platform::Bitmap composite = platform::Bitmap::blank(2, 1, 1);
    composite.setPixel(0, 0, 0xFF303030u);
    composite.setPixel(1, 0, 0xFFC0C0C0u);
    BoxItemView::Parameters p;
    p.identity = ItemIdentity{"window:org.example.Editor:7"};
    p.measurer = std::make_shared<FixedMeasurer>();
    p.imageSlot = 64;
    p.previewWidth = 90;
    FlexBox caption;
    caption.direction = Axis::row;
    caption.children = {child(Leaf::label("Quarterly report"))};
    p.overlayCaption = caption;
    p.readBackgroundPixels = [composite](Rect) { return std::optional(composite); };
    p.resolveImage = [](const ImageRef& ref) -> std::optional<LeafImage> {
        return LeafImage{picture(ref.text() == "preview" ? 128 : 32), false};
    };
    auto view = BoxItemView::make(std::move(p));
    root->addSubview(view);
    view->setFrame({{10, 10}, {100, 100}});
    FlexBox box;
    box.direction = Axis::column;
    box.align = CrossAlign::center;
    box.children = {child(Leaf::image(ImageRef::asset("preview"))), child(Leaf::label("Editor")),
                    child(Leaf::image(ImageRef::asset("icon"), 16))};
    view->applyResolvedBox(ResolvedBox{box, BoxDecoration{}, std::nullopt, std::nullopt});
    view->layoutSubtreeIfNeeded();
    for (auto _ : state) {
        ItemLegibility::applyPass(*view);
        benchmark::DoNotOptimize(view->legibilityFillPlates().size());
    }
    root->setHost(nullptr);
    platform::setMainExecutor(nullptr);
}
BENCHMARK(BM_LegibilityPassOfAnItemWithThreeLeavesAndACaption)->Unit(benchmark::kMicrosecond);

platform::CapturedImage strip(int width, int height, std::uint8_t base) {
    platform::CapturedImage image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 4;
            image.rgba[at] = static_cast<std::uint8_t>(base + x % 64);
            image.rgba[at + 1] = static_cast<std::uint8_t>(base + y % 32);
            image.rgba[at + 2] = base;
            image.rgba[at + 3] = 255;
        }
    }
    return image;
}

void BM_CondenseAStripReadingOf1000By60Points(benchmark::State& state) {
    BarSurfaceStrip bar;
    bar.onScreen = Rect{{200, 0}, {1000, 60}};
    bar.screenFrame = Rect{{0, 0}, {1440, 900}};
    bar.backingScale = 2;
    bar.cornerShape.radius = 12;
    bar.covered = {Rect{{300, 0}, {80, 60}}, Rect{{700, 0}, {80, 60}}};
    const auto shown = strip(2000, 120, 90);
    const auto beneath = strip(2000, 120, 20);
    for (auto _ : state) {
        const auto samples =
            BarSurfaceCompositeReader::collectSamples(shown, beneath, bar, bar.covered);
        auto composite = SurfaceComposite::read(samples.exposed, samples.spanning);
        benchmark::DoNotOptimize(composite);
    }
}
BENCHMARK(BM_CondenseAStripReadingOf1000By60Points)->Unit(benchmark::kMicrosecond);

} // namespace
