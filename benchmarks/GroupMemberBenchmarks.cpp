// Speed of group members in the render pass: a bar of member-laid groups refreshed when nothing
// changed (the member check lowers every member), when one member's look changed (the pass starts
// over and every plan is declared again), and the member glide of every container once settled.
#include "Engine/Model/CapabilityKeys.h"
#include "Engine/Resolution/CoalescingWindow.h"
#include "Engine/Resolution/ResolutionHost.h"
#include "Platform/Scheduling/ManualExecutor.h"
#include "Sources/Common/SourceItemList.h"
#include "Sources/Grouping/GroupsProducer.h"
#include "Vorlane/Render/BarRenderStages.h"
#include "Vorlane/Render/RenderCoordinator.h"
#include "benchmarks/RenderBenchmarkSupport.h"

#include <nlohmann/json.hpp>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace vorlane;
using namespace vorlane::render_bench;

constexpr int membersPerGroup = 6;

platform::Task<std::vector<SourceItem>> answer(std::shared_ptr<std::vector<SourceItem>> members) {
    co_return *members;
}

// Groups of `membersPerGroup` windows, each expanded as a member strip.
std::vector<SourceItem> groupItems(int groups,
                                   std::vector<std::shared_ptr<std::vector<SourceItem>>>& members) {
    std::vector<SourceItem> items;
    const std::string strip = *GroupsProducer::flavourTrait(GroupFlavour::memberStrip);
    for (int g = 0; g < groups; ++g) {
        auto list = std::make_shared<std::vector<SourceItem>>();
        for (int m = 0; m < membersPerGroup; ++m) {
            const std::string token =
                "window:org.example.App" + std::to_string(g) + ":" + std::to_string(m);
            SourceItem member = SourceItem::forTest(
                token, ItemIdentity{token}, Placement{"primary", ItemPlacement::end()},
                TextSet{"app:org.example.App" + std::to_string(g)});
            member.render = RenderSpec::icon(ImageRef::systemSymbol("macwindow"));
            list->push_back(std::move(member));
        }
        SourceItem group = SourceItem::forTest(
            "group" + std::to_string(g), ItemIdentity{"group:usergroup:" + std::to_string(g)},
            Placement{"primary", ItemPlacement::end()}, TextSet{strip});
        group.render = RenderSpec::icon(ImageRef::systemSymbol("folder"));
        CapabilitySet capabilities;
        capabilities.vend<NoArgs, std::vector<SourceItem>>(CapabilityKeys::expandable,
                                                           [list](NoArgs) { return answer(list); });
        group.capabilities = std::move(capabilities);
        items.push_back(std::move(group));
        members.push_back(list);
    }
    return items;
}

struct GroupBar {
    explicit GroupBar(int groups)
        : bar(groupItems(groups, members), BarOptions{stages, nullptr, false}) {
        stages->glideMembers(*bar.coordinator, {}, 0);
    }

    void refresh() { bar.refresh(); }

    std::vector<std::shared_ptr<std::vector<SourceItem>>> members;
    std::shared_ptr<BarRenderStages> stages = std::make_shared<BarRenderStages>();
    Bar bar;
};

void BM_GroupMembersNothingChanged(benchmark::State& state) {
    GroupBar bar(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        bar.refresh();
    }
    state.counters["members"] = double(state.range(0) * membersPerGroup);
}
BENCHMARK(BM_GroupMembersNothingChanged)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond);

void BM_GroupMembersOneMemberChanged(benchmark::State& state) {
    GroupBar bar(static_cast<int>(state.range(0)));
    auto& member = (*bar.members[bar.members.size() / 2])[0];
    const RenderSpec original = member.render;
    const RenderSpec changed = RenderSpec::icon(ImageRef::systemSymbol("doc"));
    int round = 0;
    for (auto _ : state) {
        member.render = round++ % 2 == 0 ? changed : original;
        bar.refresh();
    }
    state.counters["members"] = double(state.range(0) * membersPerGroup);
}
BENCHMARK(BM_GroupMembersOneMemberChanged)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond);

void BM_GroupMembersGlideSettled(benchmark::State& state) {
    GroupBar bar(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(bar.stages->glideMembers(*bar.bar.coordinator, {}, 0.18));
    }
    state.counters["members"] = double(state.range(0) * membersPerGroup);
}
BENCHMARK(BM_GroupMembersGlideSettled)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond);

} // namespace
