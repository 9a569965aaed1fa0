// Upstreams that merge and re-host items, and grouping ordered items by a trait prefix.
#include "Sources/Grouping/MergingUpstream.h"
#include "Sources/Grouping/OrderedTraitGrouping.h"
#include "Sources/Grouping/RehostingSource.h"
#include "Sources/Grouping/SourceUpstream.h"

#include "tests/Sources/SourcesTestSupport.h"
#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>

namespace vorlane {
namespace {

using namespace test_support;

SourceItem item(std::string id, std::string token) {
    return SourceItem::forTest(std::move(id), ItemIdentity{std::move(token)},
                               Placement{"primary", ItemPlacement::end()}, {});
}

OrderedItem ordered(std::string id, TextSet traits) {
    return OrderedItem{id, ItemIdentity{"tok." + id}, "primary", std::move(traits)};
}

using Upstreams = ExecutorFixture;

TEST_F(Upstreams, ASourceUpstreamAsksWithAnEmptyOrder) {
    auto source = std::make_shared<FixedSource>("s", std::vector{item("a", "ta")});
    SourceUpstream upstream(source);
    EXPECT_EQ(idsOf(finish(upstream.currentItems())), (std::vector<std::string>{"a"}));
    ASSERT_EQ(source->orders.size(), 1u);
    EXPECT_TRUE(source->orders[0].empty());
}

TEST_F(Upstreams, MergingKeepsTheFirstItemOfEachIdentifierWhereItFirstAppeared) {
    auto first = std::make_shared<FixedUpstream>(
        std::vector{item("a", "t1"), item("b", "t2"), item("a", "t3")});
    auto second = std::make_shared<FixedUpstream>(std::vector{item("c", "t4"), item("b", "t5")});
    MergingUpstream merging({first, second});
    const auto items = finish(merging.currentItems());
    EXPECT_EQ(idsOf(items), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(tokensOf(items), (std::vector<std::string>{"t1", "t2", "t4"}));
    EXPECT_TRUE(finish(MergingUpstream({}).currentItems()).empty());
}

TEST_F(Upstreams, RehostingRewritesDropsAndRenamesWithoutMerging) {
    auto upstream = std::make_shared<FixedUpstream>(
        std::vector{item("a", "ta"), item("b", "tb"), item("c", "tc")});
    RehostingSource dropsAll(
        "r", upstream, [](const SourceItem&) { return std::nullopt; },
        [](const SourceItem& i) { return i.id; });
    EXPECT_TRUE(finish(dropsAll.items({})).empty());

    RehostingSource rehosting(
        "r", upstream,
        [](const SourceItem& i) -> std::optional<SourceItem> {
            if (i.id == "b") {
                return std::nullopt;
            }
            SourceItem rewritten = i;
            rewritten.traits.insert("rehosted");
            return rewritten;
        },
        [](const SourceItem&) { return std::string("same"); });
    const auto items = finish(rehosting.items({}));
    EXPECT_EQ(idsOf(items), (std::vector<std::string>{"same", "same"}));
    EXPECT_EQ(tokensOf(items), (std::vector<std::string>{"ta", "tc"}));
    EXPECT_EQ(items[0].traits, (TextSet{"rehosted"}));
}

TEST(OrderedTraitGrouping, GroupsFollowFirstAppearanceAndTheSmallestTraitWins) {
    const std::vector<OrderedItem> items = {
        ordered("a", {"space:2", "space:10"}), // "space:10" sorts first
        ordered("b", {"app:x"}),               // no trait under the prefix
        ordered("c", {"space:3"}),
        ordered("d", {"space:10"}),
    };
    const auto groups = OrderedTraitGrouping::groups(items, "space:");
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0], (OrderedTraitGroup{"space:10", {items[0], items[3]}}));
    EXPECT_EQ(groups[1], (OrderedTraitGroup{"space:3", {items[2]}}));
    EXPECT_TRUE(OrderedTraitGrouping::groups({}, "space:").empty());
}

} // namespace
} // namespace vorlane
