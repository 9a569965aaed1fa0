// The canvas view over a scripted picture source: it tells the source the size and pixel density
// it is shown at, shows the pictures of its current source only, keeps that source alive and
// never takes the mouse.
#include "Platform/UI/CanvasHostView.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/Panel.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace vorlane::platform {
namespace {

class ScriptedCanvas final : public CanvasFrameSource,
                             public std::enable_shared_from_this<ScriptedCanvas> {
public:
    void setCanvasSize(Size size, double scale) override { sizes.push_back({size, scale}); }
    std::shared_ptr<Disposable> observeFrames(std::function<void(const Image&)> handler) override {
        if (!latest.isNull()) {
            handler(latest);
        }
        const int id = next++;
        handlers[id] = std::move(handler);
        return makeRegistryToken<ScriptedCanvas>(
            weak_from_this(), [id](ScriptedCanvas& canvas) { canvas.handlers.erase(id); });
    }
    void paint(std::uint32_t argb, int width, int height) {
        Bitmap bitmap = Bitmap::blank(width, height, 1.0);
        std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), argb);
        latest = Image(std::move(bitmap));
        const auto current = handlers;
        for (const auto& [id, handler] : current) {
            handler(latest);
        }
    }

    struct Told {
        Size size;
        double scale;
        bool operator==(const Told&) const = default;
    };
    std::vector<Told> sizes;
    std::map<int, std::function<void(const Image&)>> handlers;
    Image latest;
    int next = 1;
};

TEST(CanvasHostView, ShowsItsSourcesPicturesBeneathTheViewsOverIt) {
    Panel panel(PanelStyle{}, Rect{{0, 0}, {100, 10}});
    auto host = std::make_shared<CanvasHostView>(Rect{{0, 0}, {100, 10}});
    panel.contentView()->addSubview(host);
    auto over = std::make_shared<View>(Rect{{0, 0}, {10, 10}});
    over->layer()->setBackgroundColor(SRGBColor{1.0, 0.0, 0.0, 1.0});
    panel.contentView()->addSubview(over);
    auto canvas = std::make_shared<ScriptedCanvas>();
    host->setSource(canvas);
    canvas->paint(0xFF00C000, 100, 10);
    panel.display();
    EXPECT_EQ(panel.lastDrawn().pixelAtPoint({50, 5}), 0xFF00C000u);
    EXPECT_EQ(panel.lastDrawn().pixelAtPoint({5, 5}), 0xFFFF0000u);
    EXPECT_EQ(host->framesShown(), 1u);
    EXPECT_EQ(panel.contentView()->hitTest({50, 5}), panel.contentView().get());
}

// A canvas paints each picture once: the view shows the source's own pixels, and a source that
// paints again replaces them, never writing into the picture shown.
TEST(CanvasHostView, ShowsEachPictureAsTheSourcePaintedItWithoutACopy) {
    auto host = std::make_shared<CanvasHostView>(Rect{{0, 0}, {8, 2}});
    auto canvas = std::make_shared<ScriptedCanvas>();
    host->setSource(canvas);
    canvas->paint(0xFF102030, 8, 2);
    ASSERT_TRUE(host->layer()->model().contents.has_value());
    EXPECT_EQ(&host->layer()->model().contents->bitmap(), &canvas->latest.bitmap());
    const Image first = canvas->latest;
    canvas->paint(0xFF405060, 8, 2);
    EXPECT_EQ(&host->layer()->model().contents->bitmap(), &canvas->latest.bitmap());
    EXPECT_EQ(first.bitmap().pixel(0, 0), 0xFF102030u);
}

TEST(CanvasHostView, TellsTheSizeItIsShownAtAndEachNewOne) {
    auto host = std::make_shared<CanvasHostView>(Rect{{0, 0}, {120, 30}});
    auto canvas = std::make_shared<ScriptedCanvas>();
    host->setSource(canvas);
    ASSERT_EQ(canvas->sizes.size(), 1u);
    EXPECT_EQ(canvas->sizes.back(), (ScriptedCanvas::Told{{120, 30}, 1.0}));
    host->setFrame(Rect{{0, 0}, {60, 20}});
    host->layoutSubtreeIfNeeded();
    EXPECT_EQ(canvas->sizes.back(), (ScriptedCanvas::Told{{60, 20}, 1.0}));
    // A move that changes neither tells nothing again.
    host->setFrame(Rect{{5, 5}, {60, 20}});
    host->layoutSubtreeIfNeeded();
    EXPECT_EQ(canvas->sizes.size(), 2u);
    // On a panel of the second, denser screen the pixels per point follow.
    Panel dense(PanelStyle{}, Rect{{1100, 320}, {200, 40}});
    ASSERT_EQ(dense.backingScale(), 2.0);
    dense.contentView()->addSubview(host);
    EXPECT_EQ(canvas->sizes.back(), (ScriptedCanvas::Told{{60, 20}, 2.0}));
}

TEST(CanvasHostView, ShowsOnlyTheCurrentSourceAndKeepsItAlive) {
    auto host = std::make_shared<CanvasHostView>(Rect{{0, 0}, {4, 4}});
    auto first = std::make_shared<ScriptedCanvas>();
    first->paint(0xFF0000FF, 4, 4);
    host->setSource(first);
    // The source's latest picture at once.
    EXPECT_EQ(host->framesShown(), 1u);
    auto second = std::make_shared<ScriptedCanvas>();
    host->setSource(second);
    EXPECT_TRUE(first->handlers.empty());
    EXPECT_FALSE(host->layer()->model().contents.has_value());
    first->paint(0xFFFFFFFF, 4, 4);
    EXPECT_EQ(host->framesShown(), 1u);
    std::weak_ptr<ScriptedCanvas> kept = second;
    second.reset();
    ASSERT_FALSE(kept.expired());
    kept.lock()->paint(0xFF00FF00, 4, 4);
    EXPECT_EQ(host->framesShown(), 2u);
    ASSERT_TRUE(host->layer()->model().contents.has_value());
    EXPECT_EQ(host->layer()->model().contents->bitmap().pixel(0, 0), 0xFF00FF00u);
    host->setSource(nullptr);
    EXPECT_TRUE(kept.expired());
}

} // namespace
} // namespace vorlane::platform
