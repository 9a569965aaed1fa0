// Speed of one resolution pass over a full bar: several sources of a few dozen items each, one
// source that reads the bar order, a handful of decorations and the bar's layout manager. A pass
// runs on every render refresh, so it must stay far below a frame.
#include "Engine/Contributions/ItemDecoration.h"
#include "Engine/Resolution/CoalescingWindow.h"
#include "Engine/Resolution/FlexLayoutManager.h"
#include "Engine/Resolution/ResolutionHost.h"
#include "Platform/Scheduling/ManualExecutor.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace vorlane;

// Times resolution passes through a ResolutionHost fed by sources with fixed item lists and by
// decorations that each filter on one trait. The benchmark installs a manual executor, registers
// everything once, then in each iteration starts a pass, drains the executor and reads the result.
// The item lists, the trait filters and the section model share strings such as "primary" and
// "busy", so a change to one has to be made in the others.
class FixedSource final : public ItemSource {
public:
    FixedSource(std::string id, bool readsOrder, std::vector<SourceItem> items)
        : id_(std::move(id)), readsOrder_(readsOrder), items_(std::move(items)) {}
    std::string id() const override { return id_; }
    bool readsOrder() const override { return readsOrder_; }
    platform::Task<std::vector<SourceItem>> items(std::vector<OrderedItem>) override {
        // Passes a copy of items_ into a static coroutine, whose frame then owns it, so the task
        // needs nothing from this source and the stored list stays whole for the next pass.
        return answer(items_);
    }

private:
    static platform::Task<std::vector<SourceItem>> answer(std::vector<SourceItem> items) {
        co_return items;
    }

    std::string id_;
    bool readsOrder_;
    std::vector<SourceItem> items_;
};

class TraitDecoration final : public ItemDecoration {
public:
    explicit TraitDecoration(std::string trait) : trait_(std::move(trait)) {}
    std::string id() const override { return "bench." + trait_; }
    ItemFilter filter() const override {
        ItemFilter filter;
        filter.traits = TextSet{trait_};
        return filter;
    }
    RenderAttributes decorate(const RenderAttributes& attributes, const ItemFacts&) override {
        RenderAttributes result = attributes;
        // Flips the flag it is handed instead of setting it, so two such decorations applied in
        // turn to one item cancel out.
        result.dim = !result.dim;
        return result;
    }
    TextSet traits(const ItemFacts&) override { return {"signify:" + trait_}; }

private:
    std::string trait_;
};

// With count 10, items 0, 4 and 8 are busy and the other seven idle. Item 4 of source0 is
// "source0.4" and goes to primary, since 4 % 3 is 1.
std::vector<SourceItem> itemsOf(const std::string& source, int count) {
    static const char* sections[] = {"launchers", "primary", "widgets"};
    std::vector<SourceItem> items;
    for (int i = 0; i < count; ++i) {
        const std::string id = source + "." + std::to_string(i);
        SourceItem item = SourceItem::forTest(id, ItemIdentity{"token:" + id},
                                              Placement{sections[i % 3], ItemPlacement::end()},
                                              {"app:" + source, i % 4 == 0 ? "busy" : "idle"});
        item.render = RenderSpec::icon(ImageRef::systemSymbol("app"), "Item " + id);
        items.push_back(std::move(item));
    }
    return items;
}

void BM_ResolutionPass(benchmark::State& state) {
    platform::ManualExecutor executor;
    // The host, the sources and the tokens live in the inner block, so they are destroyed while
    // this executor is still installed.
    platform::setMainExecutor(&executor);
    {
        const SectionModel sections{{SectionSpec{"launchers", MainAlign::start},
                                     SectionSpec{"primary", MainAlign::start},
                                     SectionSpec{"widgets", MainAlign::end}},
                                    "primary"};
        auto host = ResolutionHost::create(std::make_shared<FlexLayoutManager>(), sections,
                                           std::make_shared<CoalescingWindow>());
        std::vector<std::shared_ptr<platform::Disposable>> tokens;
        const int perSource = static_cast<int>(state.range(0));
        for (int s = 0; s < 6; ++s) {
            tokens.push_back(host->sources().registerSource(
                std::make_shared<FixedSource>("source" + std::to_string(s), false,
                                              itemsOf("source" + std::to_string(s), perSource))));
        }
        tokens.push_back(host->sources().registerSource(
            std::make_shared<FixedSource>("reader", true, itemsOf("reader", perSource / 2))));
        for (const char* trait : {"busy", "idle", "app:source0", "app:reader"}) {
            tokens.push_back(
                host->decorations().registerDecoration(std::make_shared<TraitDecoration>(trait)));
        }
        for (auto _ : state) {
            auto pass = host->resolve();
            // The queue has to be drained before the result is read, because the manual executor
            // runs work only when told to.
            executor.runUntilIdle();
            benchmark::DoNotOptimize(pass.result().size());
        }
        // Counts items, not passes: argument 10 gives 6 * 10 + 5 = 65 a pass and 40 gives 260. The
        // 6 has to match the source loop above.
        state.SetItemsProcessed(state.iterations() * (6 * perSource + perSource / 2));
    }
    platform::setMainExecutor(nullptr);
}
BENCHMARK(BM_ResolutionPass)->Arg(10)->Arg(40);

} // namespace
