// A render fixture whose coordinator runs the bar's own sizing and compaction stages, over a
// host that answers a compaction pipeline and registry, with a scripted fold-host planner and a
// scripted group planner.
#pragma once

#include "Hosting/Interaction/CompactionStrategyRegistry.h"
#include "Vorlane/Render/BarRenderStages.h"
#include "Vorlane/Render/GroupMemberPlanner.h"
#include "Vorlane/Render/ItemSizingStage.h"
#include "Vorlane/Render/ItemTreeRefresh.h"
#include "tests/Vorlane/Render/RenderTestSupport.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::sizing_test_support {

class SizingFakeHost final : public RenderHostPort {
public:
    DockEdge edge() const override { return dockEdge; }
    bool groupedActive() const override { return false; }
    ScreenMetrics screen() const override { return metrics; }
    std::optional<std::string> userGroupName(const ItemIdentity&) const override {
        return std::nullopt;
    }
    void settleLoadDissolutions() override {}
    std::optional<std::vector<CompactionPipelineEntry>> compactionPipeline() const override {
        return pipeline;
    }
    std::shared_ptr<CompactionStrategyRegistry> compactionRegistry() const override {
        return registry;
    }

    DockEdge dockEdge{Orientation::horizontal, CrossSide::end};
    ScreenMetrics metrics{{{0, 0}, {1440, 900}}, {{0, 0}, {1440, 875}}};
    std::optional<std::vector<CompactionPipelineEntry>> pipeline;
    std::shared_ptr<CompactionStrategyRegistry> registry;
};

// The bar's stages, with the group planner answered from the expanded groups: each member a
// 20-point cell in one row.
class SizingFakeStages final : public RenderStages {
public:
    void invalidateForMemberChanges(RenderCoordinator& c,
                                    const std::vector<SourceItem>& items) override {
        bar.invalidateForMemberChanges(c, items);
    }
    void declareMemberPlan(RenderCoordinator& c, BoxItemView& view,
                           const SourceItem& item) override {
        if (auto plan = planMembers(c, item, std::nullopt, 0, true)) {
            view.declaredContainerFootprint = plan->totalSize;
            view.grantedContainerBox.reset();
            GroupMemberPlanner::declarePlan(c, item.identity, std::move(*plan));
        } else {
            bar.declareMemberPlan(c, view, item);
        }
    }
    std::optional<GroupMemberPlan> planMembers(RenderCoordinator& c, const SourceItem& item,
                                               std::optional<double>, double gap,
                                               bool resolvesGap) override {
        const auto members = GroupMemberPlanner::drawnMembers(c, item);
        if (members.empty()) {
            return std::nullopt;
        }
        planGaps.emplace_back(gap, resolvesGap);
        GroupMemberPlan plan;
        plan.members = members;
        for (std::size_t i = 0; i < members.size(); ++i) {
            plan.arrangements.push_back(
                MemberArrangement{{{20.0 * double(i), 0}, {20, 20}}, std::int64_t(i), 1});
        }
        plan.totalSize = {20.0 * double(members.size()), 20};
        return plan;
    }
    void clearMemberPlans(RenderCoordinator& c, BoxItemView& view) override {
        bar.clearMemberPlans(c, view);
    }
    std::optional<ResolvedBox> memberContainerBox(RenderCoordinator& c,
                                                  const SourceItem& item) override {
        return bar.memberContainerBox(c, item);
    }
    platform::Task<std::map<std::string, std::vector<SourceItem>>>
    expandWindowSets(RenderCoordinator& c, const std::vector<SourceItem>& items) override {
        return bar.expandWindowSets(c, items);
    }
    void prepareCompaction(RenderCoordinator& c, double available) override {
        bar.prepareCompaction(c, available);
    }
    BarSizing solveBarSizing(RenderCoordinator& c, double available) override {
        lastAvailable = available;
        lastSolved = bar.solveBarSizing(c, available);
        return *lastSolved;
    }
    void applyBarSizing(RenderCoordinator& c, const BarSizing& sizing) override {
        bar.applyBarSizing(c, sizing);
    }
    double mainAxisAvailability(RenderCoordinator& c) override {
        return bar.mainAxisAvailability(c);
    }
    double passMotionDuration(RenderCoordinator& c,
                              const std::optional<SettledLayout>& layout) override {
        return bar.passMotionDuration(c, layout);
    }
    void placeItemViews(RenderCoordinator& c, const std::optional<SettledLayout>& layout,
                        platform::View& container, double duration) override {
        bar.placeItemViews(c, layout, container, duration);
    }
    void markActiveItem(RenderCoordinator& c) override { bar.markActiveItem(c); }
    void signSizingInputs(const RenderCoordinator& c,
                          ResolvedRenderSignature& signature) const override {
        bar.signSizingInputs(c, signature);
    }

    BarRenderStages bar;
    std::vector<std::pair<double, bool>> planGaps;
    // What the latest pass's solve answered, and for how long a bar.
    std::optional<BarSizing> lastSolved;
    double lastAvailable = 0;
};

// What the scripted fold-host planner was asked.
struct SizingPlannerCall {
    std::vector<std::string> foldedIDs;
    double available = 0;
};

class SizingFixture : public test_support::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        stages->bar.foldHostPlanner = [this](RenderCoordinator&,
                                             const std::vector<SourceItem>& folded,
                                             double available) -> std::optional<GroupMemberPlan> {
            SizingPlannerCall call;
            for (const auto& item : folded) {
                call.foldedIDs.push_back(item.id);
            }
            call.available = available;
            plannerCalls.push_back(call);
            if (!plannerAnswers) {
                return std::nullopt;
            }
            GroupMemberPlan plan;
            plan.members = folded;
            plan.totalSize = foldFootprint;
            return plan;
        };
        RenderCoordinatorDependencies d = dependencies();
        d.badgeKinds = badgeKinds;
        d.stages = stages;
        coordinator = RenderCoordinator::create(std::move(d));
        coordinator->setHost(sizingHost);
        // The schedule these fixtures were worked out over: gaps that tighten into overlap, as
        // the Crowding page's tightest gap allows.
        setSetting(compactionOwner, "gap-minimum", "-3.375");
    }

    static constexpr const char* compactionOwner = "app.vorlane.compaction";

    // The default steps with one switched.
    void setStep(std::string_view id, bool enabled) {
        auto pipeline = sizingHost->pipeline.value_or(ItemSizingStage::defaultCompactionPipeline());
        for (auto& entry : pipeline) {
            if (entry.strategyID == id) {
                entry.enabled = enabled;
            }
        }
        sizingHost->pipeline = pipeline;
    }

    void setSetting(const std::string& owner, const std::string& key, std::string value) {
        auto bag = settings->bag(owner);
        bag.values[key] = SettingsValue::text(std::move(value));
        settings->seed(bag, owner);
    }

    static SourceItem icon(int index, std::string section = "primary",
                           std::optional<std::string> title = std::nullopt) {
        return test_support::iconItem(
            "i" + std::to_string(index), "window:i:" + std::to_string(index),
            ImageRef::systemSymbol("macwindow"), std::move(title), {}, std::move(section));
    }

    void show(std::vector<SourceItem> items) {
        source->setItems(std::move(items));
        ASSERT_TRUE(refresh());
    }

    void showIcons(int count, std::optional<std::string> title = std::nullopt) {
        std::vector<SourceItem> items;
        for (int i = 0; i < count; ++i) {
            items.push_back(icon(i, "primary", title));
        }
        show(std::move(items));
    }

    BarSizing solve(double available) {
        return ItemSizingStage(*coordinator).solveBarSizing(available);
    }

    std::shared_ptr<BadgeKindUnionRegistry> badgeKinds = std::make_shared<BadgeKindUnionRegistry>();
    std::shared_ptr<SizingFakeStages> stages = std::make_shared<SizingFakeStages>();
    std::shared_ptr<SizingFakeHost> sizingHost = std::make_shared<SizingFakeHost>();
    std::vector<SizingPlannerCall> plannerCalls;
    bool plannerAnswers = true;
    platform::Size foldFootprint{64, 40};
};

} // namespace vorlane::sizing_test_support
