// Doubles for the background tests: a realizer that counts what it is asked and makes plain fill
// surfaces, a canvas whose readings answer after a virtual delay, and a background wired to
// recorded links.
#pragma once

#include "Hosting/Materials/BarMaterialRealizer.h"
#include "Hosting/Materials/BarMaterialRealizerUnionRegistry.h"
#include "Hosting/Materials/CanvasMaterialRealizer.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"
#include "Vorlane/Background/BarBackground.h"

#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vorlane::test_support {

class CountingRealizer final : public BarMaterialRealizer {
public:
    explicit CountingRealizer(std::set<std::string> keys,
                              std::function<std::shared_ptr<HostedSurfaceContent>()> hosted = {})
        : keys_(std::move(keys)), hosted_(std::move(hosted)) {}
    std::set<std::string> keys() const override { return keys_; }
    std::shared_ptr<BarSurface> makeSurface(const std::string& key) override {
        made.push_back(key);
        auto surface = std::make_shared<BarSurface>(platform::SRGBColor{0.5, 0.5, 0.5, 1.0});
        if (hosted_) {
            surface->setHosted(hosted_());
        }
        return surface;
    }
    void updateSurface(BarSurface&, const std::string& key,
                       const BarSurfaceContext& context) override {
        updated.push_back(key);
        contexts.push_back(context);
    }

    std::vector<std::string> made;
    std::vector<std::string> updated;
    std::vector<BarSurfaceContext> contexts;

private:
    std::set<std::string> keys_;
    std::function<std::shared_ptr<HostedSurfaceContent>()> hosted_;
};

// Each reading answers the next queued answer (none when the queue is empty) after `delay` of
// the executor's time.
class ScriptedCanvas final : public HostedCanvas {
public:
    explicit ScriptedCanvas(platform::Executor& executor) : executor_(&executor) {}
    bool isLoading() const override { return loading; }
    platform::Task<std::optional<double>> readNumber(std::string functionBody) override {
        scripts.push_back(functionBody);
        std::optional<double> answer;
        if (!answers.empty()) {
            answer = answers.front();
            answers.pop_front();
        }
        return answerAfter(executor_, delay, answer);
    }

    bool loading = false;
    std::chrono::milliseconds delay{0};
    std::deque<std::optional<double>> answers;
    std::vector<std::string> scripts;

private:
    static platform::Task<std::optional<double>> answerAfter(platform::Executor* executor,
                                                             std::chrono::milliseconds delay,
                                                             std::optional<double> answer) {
        if (delay.count() > 0) {
            co_await platform::sleepFor(*executor, delay);
        }
        co_return answer;
    }

    platform::Executor* executor_;
};

// The background over a fresh registry, with the links' answers held here.
struct BackgroundRig {
    std::shared_ptr<BarMaterialRealizerUnionRegistry> materials =
        BarMaterialRealizerUnionRegistry::create();
    std::optional<BarMaterial> pinned;
    std::map<std::string, std::string> settings;
    bool hostAlive = true;
    BarSurfaceContext context{platform::Rect{{10, 0}, {400, 64}}, PhysicalEdge::bottom, 64.0,
                              PanelCornerShape::square()};
    // Every view handed to the panel, null for a removal.
    std::vector<std::shared_ptr<platform::View>> installedViews;
    std::shared_ptr<BarBackground> background;

    BackgroundRig() {
        BarBackgroundLinks links;
        links.hostAlive = [this] { return hostAlive; };
        links.pinnedMaterial = [this] { return pinned; };
        links.setting = [this](const std::string& key) -> std::optional<std::string> {
            const auto found = settings.find(key);
            return found == settings.end() ? std::nullopt : std::optional(found->second);
        };
        links.setBackgroundSurface = [this](std::shared_ptr<platform::View> view) {
            installedViews.push_back(std::move(view));
        };
        links.surfaceContext = [this] { return context; };
        background =
            std::make_shared<BarBackground>(materials, HostedSurfaceViews{}, std::move(links));
    }
    BackgroundRig(const BackgroundRig&) = delete;
    BackgroundRig& operator=(const BackgroundRig&) = delete;
};

} // namespace vorlane::test_support
