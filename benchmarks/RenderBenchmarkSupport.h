// What the render benchmarks share: the GUI application the item views need, a source that
// answers its items at once, a layout that keeps them in order in the primary section, the item
// container of a 1440-point bar and the screen it stands on.
#pragma once

#include "Engine/Resolution/ResolutionHost.h"
#include "Vorlane/Render/RenderCoordinator.h"

#include <QGuiApplication>

#include <memory>
#include <string>
#include <vector>

namespace vorlane::render_bench {

inline void ensureGuiApplication() {
    static int argc = 1;
    static char name[] = "VorlaneBenchmarks";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) {
        static QGuiApplication app(argc, argv);
    }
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

} // namespace vorlane::render_bench
