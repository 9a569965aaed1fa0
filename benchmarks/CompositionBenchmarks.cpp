// Speed of composing the grouped windows: 300 window items of 40 applications on 4 Spaces, folded
// into groups by application or by Space, with user groups laid over them. The chain runs on every
// poll of the grouped-windows source, so it must stay far below a frame.
#include "Platform/Scheduling/ManualExecutor.h"
#include "Sources/Composition/CompositionProducer.h"
#include "Sources/Composition/ExistenceOracle.h"
#include "Sources/Composition/GroupingSourceExtension.h"
#include "Sources/Composition/UserGroupStore.h"
#include "Sources/Grouping/BySpaceGroupingStrategy.h"
#include "Sources/Grouping/GroupsProducer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace vorlane;

// Windows are dealt out by remainder, so applications 0 to 19 get 8 windows, 20 to 39 get 7, and
// each Space gets 75. Because 4 divides 40, all windows of one application share a Space: windows
// 1, 41 and 81 are all app1 on space:1. Other counts can break that.
constexpr int windowCount = 300;
constexpr int applicationCount = 40;
constexpr int spaceCount = 4;

class FixedUpstream final : public UpstreamItems {
public:
    explicit FixedUpstream(std::vector<SourceItem> items) : items_(std::move(items)) {}
    // Hands over a copy, so the stored items survive for the next poll. Copying the 300 items is
    // therefore part of every measured fetch.
    platform::Task<std::vector<SourceItem>> currentItems() override { return answer(items_); }

private:
    // Static and by value on purpose: the coroutine frame owns its items and holds no pointer to
    // this object, so the task depends on neither the object's lifetime nor its member.
    static platform::Task<std::vector<SourceItem>> answer(std::vector<SourceItem> items) {
        co_return items;
    }
    std::vector<SourceItem> items_;
};

// Stands in for a desktop that reports no Spaces, so the space: traits on the items are the only
// Space information this benchmark supplies.
class NoSpaces final : public SpaceService {
public:
    std::optional<std::string> currentSpace() const override { return std::nullopt; }
    std::optional<std::string> currentPhysicalSpace() const override { return std::nullopt; }
    std::vector<std::string> orderedSpaces() const override { return {}; }
    platform::Task<void> requestSwitch(std::string) override { return done(); }
    // The callback is dropped and never called. The caller still gets a real object to dispose of,
    // not a null pointer.
    std::shared_ptr<platform::Disposable> onSpaceChange(std::function<void()>) override {
        return std::make_shared<platform::NullDisposable>();
    }
    std::vector<std::string> windowSpaces(std::uint32_t) const override { return {}; }
    std::vector<WindowInfo> windows(const std::string&) const override { return {}; }
    std::vector<FullscreenWindow> fullscreenWindows() const override { return {}; }

private:
    static platform::Task<void> done() { co_return; }
};

// Appends rather than prepends to a temporary: GCC 12 warns falsely (-Wrestrict) about a literal
// added before a temporary string.
std::string joined(std::string_view prefix, int number) {
    std::string text(prefix);
    text += std::to_string(number);
    return text;
}

// Window 41 gives window:org.example.app1:1041. The last number differs for every window, so
// tokens stay unique within an application. The items and the user groups both build their
// identities here, which is what makes a group's members match existing windows.
std::string windowToken(int window) {
    return joined("window:org.example.app", window % applicationCount) + ":" +
           std::to_string(1000 + window);
}

// Window items as the window source makes them, each also on one of the Spaces.
std::vector<SourceItem> windowItems() {
    std::vector<SourceItem> items;
    for (int window = 0; window < windowCount; ++window) {
        const std::string token = windowToken(window);
        // The space: prefix is the same text that the by-Space benchmark hands to its strategy, so
        // the two must change together.
        TextSet traits{joined("app:org.example.app", window % applicationCount),
                       joined("space:", window % spaceCount)};
        // Marks 43 of the 300 windows, numbers 0, 7, 14 and so on up to 294.
        if (window % 7 == 0) {
            traits.insert("signify:minimized");
        }
        SourceItem item =
            SourceItem::forTest("item.window." + token, ItemIdentity{token},
                                Placement{"primary", ItemPlacement::end()}, std::move(traits));
        item.render = RenderSpec::icon(ImageRef::systemSymbol("macwindow"), "Window " + token);
        item.capabilities = CapabilitySet(TextSet{"activate", "app.vorlane.window.close"});
        items.push_back(std::move(item));
    }
    return items;
}

// Ten user groups of three windows each, some members of other applications' groups.
std::vector<UserGroupRecord> userGroups() {
    std::vector<UserGroupRecord> records;
    for (int group = 0; group < 10; ++group) {
        std::vector<ItemIdentity> members;
        for (int member = 0; member < 3; ++member) {
            // Group 0 takes windows 0, 11 and 22, which belong to three different applications.
            // The highest number is 9 * 29 + 2 * 11 = 283, so every member exists as long as
            // windowCount is at least 284, and no window falls into two groups.
            members.push_back(ItemIdentity{windowToken(group * 29 + member * 11)});
        }
        records.push_back(UserGroupRecord{UserGroupStore::identityToken(joined("G", group)),
                                          "Group", std::move(members), GroupFlavour::memberStrip,
                                          SettingsBag::empty()});
    }
    return records;
}

// Builds the whole chain once, outside the timed loop, then times repeated polls of the same
// producer. Anything the chain keeps between polls is therefore warm after the first one.
void runComposition(benchmark::State& state, std::shared_ptr<GroupingStrategy> strategy) {
    platform::ManualExecutor executor;
    platform::setMainExecutor(&executor);
    {
        auto store = std::make_shared<UserGroupStore>();
        store->seed(userGroups());
        // The clock returns the same instant on every call, so no time passes for the oracle
        // between polls, however long the benchmark runs.
        auto oracle = std::make_shared<ExistenceOracle>(std::make_shared<NoSpaces>(), 3,
                                                        std::chrono::seconds(1),
                                                        [] { return platform::WallInstant{}; });
        auto groups = std::make_shared<GroupsProducer>(
            "bench.groups", std::make_shared<FixedUpstream>(windowItems()),
            std::vector<std::shared_ptr<GroupingStrategy>>{std::move(strategy)}, nullptr);
        auto producer = CompositionProducer::create("bench.composed", groups, store, oracle, {});
        std::size_t produced = 0;
        for (auto _ : state) {
            auto poll = producer->items({});
            // The result may be read only once the task has finished, so the executor is drained
            // first. That work counts toward the measured time.
            executor.runUntilIdle();
            produced = poll.result().size();
            benchmark::DoNotOptimize(produced);
        }
        // The counter holds the item count of the last poll, after folding, while the throughput
        // below counts the 300 windows that went in.
        state.counters["items"] = static_cast<double>(produced);
        state.SetItemsProcessed(state.iterations() * windowCount);
    }
    platform::setMainExecutor(nullptr);
}

void BM_CompositionByApplication(benchmark::State& state) {
    runComposition(state, GroupingSourceExtension::coreByAppStrategy(GroupFlavour::singleIcon));
}
BENCHMARK(BM_CompositionByApplication)->Unit(benchmark::kMicrosecond);

void BM_CompositionBySpace(benchmark::State& state) {
    runComposition(state, std::make_shared<BySpaceGroupingStrategy>(
                              "app.vorlane.groups.by-space", "space:", "spaces.after", nullptr));
}
BENCHMARK(BM_CompositionBySpace)->Unit(benchmark::kMicrosecond);

} // namespace
