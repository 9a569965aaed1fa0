// Speed of the UI kit's hot paths: drawing one frame of a bar of 100 items (icon, label, badge,
// rounded background) into a 2,000 x 100 point window at scale 2, the same bar over a canvas that
// shows a new picture each frame, and one animation step of 100 gliding views (the frame tick
// plus reading every presented value the frame draws).
#include "Platform/Scheduling/ManualExecutor.h"
#include "Platform/UI/AnimationDriver.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Renderer.h"
#include "Platform/UI/Transaction.h"
#include "benchmarks/BenchmarkApplication.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace vorlane::platform;

constexpr int itemCount = 100;

// Drawing text needs a GUI application object; the benchmarks run on the offscreen platform.
void ensureGuiApplication() {
    vorlane::bench::ensureWidgetApplication();
}

Image icon() {
    Bitmap bitmap = Bitmap::blank(64, 64, 2.0);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            bitmap.setPixel(x, y, 0xFF000000u | std::uint32_t(x * 4) << 16 | std::uint32_t(y * 4));
        }
    }
    return Image(std::move(bitmap));
}

std::shared_ptr<View> bar() {
    auto root = std::make_shared<View>(Rect{{0, 0}, {2000, 100}});
    const Image picture = icon();
    for (int i = 0; i < itemCount; ++i) {
        auto item = std::make_shared<View>(Rect{{i * 20.0 + 1, 10}, {18, 80}});
        item->layer()->setBackgroundColor(SRGBColor{0.2, 0.2, 0.25, 0.8});
        item->layer()->setCornerRadius(6);
        item->layer()->setCornerCurve(CornerCurve::continuous);
        auto image = std::make_shared<ImageView>(Rect{{1, 40}, {16, 32}});
        image->setImage(picture);
        image->setScaling(ImageScaling::proportionallyUpOrDown);
        auto label = std::make_shared<Label>(Rect{{0, 10}, {18, 14}});
        label->setFontSize(10);
        label->setText("Item " + std::to_string(i));
        label->setTextColor({1, 1, 1, 1});
        auto badge = std::make_shared<Label>(Rect{{10, 66}, {8, 8}});
        badge->layer()->setBackgroundColor(SRGBColor{0.9, 0.1, 0.1, 1});
        badge->layer()->setCornerRadius(4);
        badge->setFontSize(6);
        badge->setAlignment(TextAlignment::center);
        badge->setText("3");
        item->addSubview(image);
        item->addSubview(label);
        item->addSubview(badge);
        root->addSubview(item);
    }
    return root;
}

void BM_DrawBarFrameOf100Items(benchmark::State& state) {
    ensureGuiApplication();
    const auto root = bar();
    Bitmap target = Bitmap::blank(4000, 200, 2.0);
    for (auto _ : state) {
        Renderer::renderWindowInto(target, *root->layer());
        benchmark::DoNotOptimize(target.pixels.data());
    }
}
BENCHMARK(BM_DrawBarFrameOf100Items)->Unit(benchmark::kMillisecond);

// A bar over a moving canvas (a video background): each frame the canvas hands its layer a new
// picture the size of the bar, and the whole bar is drawn again over it.
void BM_DrawBarFrameOverAMovingCanvas(benchmark::State& state) {
    ensureGuiApplication();
    const auto root = std::make_shared<View>(Rect{{0, 0}, {2000, 100}});
    auto canvas = std::make_shared<View>(Rect{{0, 0}, {2000, 100}});
    canvas->layer()->setCornerRadius(12);
    canvas->layer()->setMasksToBounds(true);
    root->addSubview(canvas);
    root->addSubview(bar());
    std::vector<Image> frames;
    for (std::uint32_t shade : {0xFF203040u, 0xFF405060u}) {
        Bitmap bitmap = Bitmap::blank(4000, 200, 2.0);
        std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), shade);
        frames.emplace_back(std::move(bitmap));
    }
    Bitmap target = Bitmap::blank(4000, 200, 2.0);
    std::size_t shown = 0;
    for (auto _ : state) {
        canvas->layer()->setContents(frames[shown++ % frames.size()]);
        Renderer::renderWindowInto(target, *root->layer());
        benchmark::DoNotOptimize(target.pixels.data());
    }
}
BENCHMARK(BM_DrawBarFrameOverAMovingCanvas)->Unit(benchmark::kMillisecond);

void BM_AnimationStepOf100Views(benchmark::State& state) {
    ManualExecutor executor;
    setMainExecutor(&executor);
    std::vector<std::shared_ptr<View>> views;
    for (int i = 0; i < itemCount; ++i) {
        views.push_back(std::make_shared<View>(Rect{{i * 20.0, 0}, {18, 80}}));
    }
    // Glides long enough never to finish while measured.
    Transaction::animateViews(seconds(1e6), TimingFunction::easeOut(), [&] {
        for (auto& view : views) {
            const Rect f = view->frame();
            view->setFrame(f.offsetBy(500, 0));
            view->setAlpha(0.5);
        }
    });
    double sum = 0.0;
    for (auto _ : state) {
        executor.advanceBy(AnimationDriver::kFrameInterval);
        for (const auto& view : views) {
            const LayerState shown = view->layer()->presentation();
            sum += shown.frame.origin.x + shown.opacity;
        }
    }
    benchmark::DoNotOptimize(sum);
    for (auto& view : views) {
        view->layer()->removeAllAnimations();
    }
    executor.advanceBy(AnimationDriver::kFrameInterval);
    setMainExecutor(nullptr);
}
BENCHMARK(BM_AnimationStepOf100Views)->Unit(benchmark::kMicrosecond);

} // namespace
