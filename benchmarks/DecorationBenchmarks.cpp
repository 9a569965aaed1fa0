// Speed of the built-in decorations over a bar of 300 window items of 40 applications: the
// notification count, browser profile, launching and unresponsive marks, window state marks,
// window count and Space band, each asking its service for the current answer, as every render
// pass does for every item.
#include "Engine/Resolution/DecorationApplication.h"
#include "Platform/Scheduling/ManualExecutor.h"
#include "Sources/Decorations/BrowserProfileBadgeDecoration.h"
#include "Sources/Decorations/FullscreenSignifierDecoration.h"
#include "Sources/Decorations/LaunchingMarkDecoration.h"
#include "Sources/Decorations/NotificationBadgeDecoration.h"
#include "Sources/Decorations/SpaceBandDecoration.h"
#include "Sources/Decorations/UnresponsiveMarkDecoration.h"
#include "Sources/Decorations/WindowCountBadgeDecoration.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace vorlane;

// Window numbers map to applications by remainder, so the first 20 applications have 8 windows and
// the other 20 have 7.
constexpr int windowCount = 300;
constexpr int applicationCount = 40;

std::string joined(std::string_view prefix, int number) {
    std::string text(prefix);
    text += std::to_string(number);
    return text;
}

class Counts final : public NotificationBadgeService {
public:
    // Returns a copy of the map, so each call a decoration makes pays for copying it. The map is
    // public so that the benchmark can fill it after construction.
    std::map<std::string, std::int64_t> counts() const override { return counts_; }
    std::map<std::string, std::int64_t> counts_;
};

class Launching final : public LaunchingService {
public:
    // app3 owns windows 3, 43 and so on up to 283, so 8 items match.
    std::vector<std::string> launchingBundleIDs() const override { return {"org.example.app3"}; }
};

class Unresponsive final : public UnresponsivenessService {
public:
    std::vector<std::string> unresponsiveBundleIDs() const override {
        // Both applications have 8 windows, so 16 items match. app6 also has a notification count,
        // so its items qualify for two marks.
        return {"org.example.app5", "org.example.app6"};
    }
    // The callback is ignored because the answer never changes during the run.
    void setOnChange(std::function<void()>) override {}
};

class Profiles final : public BrowserProfileService {
public:
    // Keyed by the full window token, unlike the notification counts, which are keyed by
    // application.
    std::map<std::string, BrowserProfileMark> marks() const override { return marks_; }
    std::map<std::string, BrowserProfileMark> marks_;
};

void BM_BuiltInDecorationsOverTheBar(benchmark::State& state) {
    platform::ManualExecutor executor;
    platform::setMainExecutor(&executor);
    {
        auto counts = std::make_shared<Counts>();
        auto profiles = std::make_shared<Profiles>();
        std::vector<ItemFacts> items;
        for (int window = 0; window < windowCount; ++window) {
            const std::string app = joined("org.example.app", window % applicationCount);
            const std::string token = "window:" + app + ":" + std::to_string(1000 + window);
            TextSet traits{"app:" + app, joined("space:", window % 4)};
            // Window 0 meets every remainder test here: it is minimized, has a profile mark, and
            // its application has a notification count of 1.
            if (window % 7 == 0) {
                traits.insert("signify:minimized");
            }
            // The traits are moved into the facts, so they must be complete by now. The token is
            // only copied, because the profile mark below still needs it.
            items.push_back(ItemFacts{"item.window." + token, ItemIdentity{token}, "primary",
                                      TextSet{"activate"}, std::move(traits)});
            if (window % 10 == 0) {
                profiles->marks_.emplace(token, BrowserProfileMark{"W", CodableColor{}});
            }
        }
        // Gives 14 of the 40 applications a count, from 1 for app0 to 40 for app39. Adding one
        // keeps app0 from getting a count of zero. Together these applications own 105 windows.
        for (int app = 0; app < applicationCount; app += 3) {
            counts->counts_.emplace(joined("org.example.app", app), app + 1);
        }
        const std::vector<std::shared_ptr<ItemDecoration>> decorations{
            std::make_shared<NotificationBadgeDecoration>("n.decoration", counts),
            std::make_shared<BrowserProfileBadgeDecoration>("b.decoration", profiles),
            std::make_shared<WindowCountBadgeDecoration>("w.decoration", BadgeCorner{}),
            std::make_shared<FullscreenSignifierDecoration>(
                "f.decoration", [] { return TextSet{"signify:minimized"}; }),
            std::make_shared<LaunchingMarkDecoration>("l.decoration",
                                                      std::make_shared<Launching>()),
            std::make_shared<UnresponsiveMarkDecoration>("u.decoration",
                                                         std::make_shared<Unresponsive>()),
            std::make_shared<SpaceBandDecoration>("s.band", SpaceBandDecoration::defaultBand())};
        // Every item starts from this one unchanged look, so badges do not pile up from item to
        // item or from pass to pass.
        const RenderAttributes look;
        std::size_t badges = 0;
        for (auto _ : state) {
            // Starting again at zero makes the reported counter the badge total of one pass over
            // the bar, not a sum that grows with the number of iterations.
            badges = 0;
            for (const auto& facts : items) {
                badges += DecorationApplication::apply(look, facts, decorations).badges.size();
            }
            benchmark::DoNotOptimize(badges);
        }
        state.counters["badges"] = static_cast<double>(badges);
        state.SetItemsProcessed(state.iterations() * windowCount);
    }
    platform::setMainExecutor(nullptr);
}
BENCHMARK(BM_BuiltInDecorationsOverTheBar)->Unit(benchmark::kMicrosecond);

} // namespace
