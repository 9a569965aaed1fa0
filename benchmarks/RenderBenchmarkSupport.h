// What the render benchmarks share: the GUI application the item views need, a source that
// answers its items at once, a layout that keeps them in order in the primary section, the item
// container of a 1440-point bar and the screen it stands on; and such a bar of application items
// over the render coordinator.
#pragma once

#include "Engine/Resolution/CoalescingWindow.h"
#include "Engine/Resolution/ResolutionHost.h"
#include "Platform/Scheduling/ManualExecutor.h"
#include "Vorlane/Render/RenderCoordinator.h"
#include "benchmarks/BenchmarkApplication.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace vorlane::render_bench {

inline void ensureGuiApplication() {
    vorlane::bench::ensureWidgetApplication();
}

// Answers its items at once.
class FixedSource final : public ItemSource {
public:
    explicit FixedSource(std::string id) : id_(std::move(id)) {}
    std::string id() const override { return id_; }
    platform::Task<std::vector<SourceItem>> items(std::vector<OrderedItem>) override {
        co_return items_;
    }
    std::vector<SourceItem> items_;

private:
    std::string id_;
};

// Every item in the primary section in the order given.
class InOrderLayout final : public LayoutManager {
public:
    std::vector<ResolvedSlot> resolve(const std::vector<PlacedItem>& items,
                                      const SectionModel&) override {
        std::vector<ResolvedSlot> placed;
        std::int64_t position = 0;
        for (const auto& item : items) {
            placed.push_back({item.id, "primary", position++});
        }
        return placed;
    }
};

class Container final : public BarPanelSubstratePort {
public:
    std::shared_ptr<platform::View> itemContainerView() const override { return container; }
    std::shared_ptr<platform::View> contentContainerView() const override { return container; }
    platform::Rect currentFrame() const override { return {{0, 0}, {1440, 44}}; }
    void setContainerAccessibilityChildren(
        const std::vector<std::shared_ptr<platform::View>>&) override {}
    void displayIfNeeded() override {}
    std::shared_ptr<platform::View> container =
        std::make_shared<platform::View>(platform::Rect{{0, 0}, {1440, 44}});
};

class Screen final : public RenderHostPort {
public:
    DockEdge edge() const override { return DockEdge{}; }
    bool groupedActive() const override { return false; }
    ScreenMetrics screen() const override {
        return ScreenMetrics{{{0, 0}, {1440, 900}}, {{0, 0}, {1440, 875}}};
    }
    std::optional<std::string> userGroupName(const ItemIdentity&) const override {
        return std::nullopt;
    }
    void settleLoadDissolutions() override {}
};

class ApplicationIcons final : public HostImageSources {
public:
    std::optional<platform::Image> namedImage(platform::NamedImage) const override {
        return std::nullopt;
    }
    std::optional<platform::Image> pathIcon(const std::string&) const override {
        return std::nullopt;
    }
    std::optional<platform::Image> runningApplicationIcon(const std::string&) const override {
        return icon;
    }
    std::optional<platform::Image> installedApplicationIcon(const std::string&) const override {
        return icon;
    }
    platform::Image icon = [] {
        platform::Bitmap bitmap = platform::Bitmap::blank(64, 64, 2);
        std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), 0xFF3366AAu);
        return platform::Image(std::move(bitmap));
    }();
};

inline SourceItem applicationItem(int index, const std::string& title) {
    const std::string bundle = "org.example.App" + std::to_string(index);
    SourceItem item =
        SourceItem::forTest("item" + std::to_string(index), ItemIdentity{"window:" + bundle + ":1"},
                            Placement{"primary", ItemPlacement::end()}, TextSet{"app:" + bundle});
    item.render = RenderSpec::icon(ImageRef::hostImage(bundle), title);
    return item;
}

// The focus order the active mark follows; the verbs do nothing.
class FocusOrder final : public WindowService {
public:
    std::vector<WindowInfo> currentWindows() const override { return {}; }
    std::vector<ItemIdentity> focusOrder() const override { return focus; }
    platform::Task<std::optional<std::string>> captureToken(ItemIdentity) override {
        co_return std::nullopt;
    }
    platform::Task<void> minimize(ItemIdentity) override { co_return; }
    platform::Task<void> close(ItemIdentity) override { co_return; }
    platform::Task<void> raise(ItemIdentity) override { co_return; }
    platform::Task<void> hide(ItemIdentity) override { co_return; }
    platform::Task<void> reveal(ItemIdentity) override { co_return; }
    platform::Task<void> move(ItemIdentity, platform::Point) override { co_return; }
    platform::Task<void> resize(ItemIdentity, platform::Size) override { co_return; }
    platform::Task<void> arrange(ItemIdentity, platform::Rect) override { co_return; }
    platform::Task<void> newWindow(ItemIdentity) override { co_return; }
    std::vector<ItemIdentity> focus;
};

inline std::vector<SourceItem> applicationItems(int count) {
    std::vector<SourceItem> items;
    for (int i = 0; i < count; ++i) {
        items.push_back(applicationItem(i, "Window " + std::to_string(i)));
    }
    return items;
}

// What a bar is drawn with besides its items.
struct BarOptions {
    std::shared_ptr<RenderStages> stages;
    std::shared_ptr<WindowService> windows;
    // Host images for the items' icons; without them icons stay unresolved pictures.
    bool hostImages = true;
};

// A bar of the given items (or of `count` application items) over the render coordinator,
// refreshed once; each refresh() runs one whole pass on the manual executor.
struct Bar {
    explicit Bar(int count, std::shared_ptr<RenderStages> stages = nullptr,
                 std::shared_ptr<WindowService> windows = nullptr)
        : Bar(applicationItems(count), BarOptions{std::move(stages), std::move(windows)}) {}

    Bar(std::vector<SourceItem> items, BarOptions options) {
        ensureGuiApplication();
        platform::setMainExecutor(&executor);
        host = ResolutionHost::create(std::make_shared<InOrderLayout>(),
                                      SectionModel{{SectionSpec{"primary"}}, "primary"},
                                      std::make_shared<CoalescingWindow>());
        source->items_ = std::move(items);
        token = host->sources().registerSource(source);
        const auto leafMeasurer = std::make_shared<HostLeafMeasurer>(LeafFont{"Sans", 11}, 2);
        RenderCoordinatorDependencies d;
        d.substrate = std::make_shared<Container>();
        d.resolution = host;
        if (options.hostImages) {
            d.images = std::make_shared<HostImageProvider>(std::make_shared<ApplicationIcons>());
        }
        d.measure = std::make_shared<CountingLeafMeasurer>(leafMeasurer);
        d.leafMeasurer = leafMeasurer;
        d.renderOverrideStore = std::make_shared<RenderOverrideStore>();
        d.inputRouter = std::make_shared<NoBarDrag>();
        d.stages =
            options.stages ? std::move(options.stages) : std::make_shared<RestingRenderStages>();
        d.windows = std::move(options.windows);
        d.executor = &executor;
        coordinator = RenderCoordinator::create(std::move(d));
        coordinator->setHost(screen);
        refresh();
    }
    // Each bar runs on its own executor, so two bars may stand side by side in one benchmark.
    ~Bar() {
        platform::setMainExecutor(&executor);
        coordinator.reset();
        platform::setMainExecutor(nullptr);
    }

    void refresh() {
        platform::setMainExecutor(&executor);
        auto task = coordinator->refresh();
        executor.runUntilIdle();
        benchmark::DoNotOptimize(task.result());
    }

    platform::ManualExecutor executor;
    std::shared_ptr<ResolutionHost> host;
    std::shared_ptr<FixedSource> source = std::make_shared<FixedSource>("app.bench.source");
    std::shared_ptr<platform::Disposable> token;
    std::shared_ptr<Screen> screen = std::make_shared<Screen>();
    std::shared_ptr<RenderCoordinator> coordinator;
};

} // namespace vorlane::render_bench
