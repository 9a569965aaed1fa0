// The view reuse and render count readings: a persisting item whose view object changed is
// rebuilt; an item that lost or gained a view is not persisting; the verdict also needs a changed
// order and all five fixture items kept. A ghost is a second top-level view of one identity.
#include "Probes/Drag/RenderCountProbe.h"
#include "Probes/Drag/ViewReuseProbe.h"

#include <gtest/gtest.h>

namespace vorlane::probes::ViewReuseChecks {
namespace {

const std::vector<std::string> fixtures{"a", "b", "c", "d", "e"};

// Distinct addresses to stand for view objects.
const int views[8] = {};

ViewSnapshot snapshot(const std::vector<std::pair<std::string, int>>& entries) {
    ViewSnapshot map;
    for (const auto& [identity, view] : entries) {
        map[identity] = &views[view];
    }
    return map;
}

const ViewSnapshot fiveBefore =
    snapshot({{"a", 0}, {"b", 1}, {"c", 2}, {"d", 3}, {"e", 4}, {"trash", 5}});

TEST(ViewReuseChecks, AKeptOrderOfKeptViewsPasses) {
    const auto reading = compare(fiveBefore, fiveBefore, fixtures, true);
    EXPECT_TRUE(reusePassed(reading));
    EXPECT_EQ(reading.persisting.size(), 6u);
    EXPECT_EQ(reading.fixturesPersisting, 5u);
    EXPECT_EQ(reuseDetail(reading), "persisting=6 rebuilt=0 reordered=true");
}

TEST(ViewReuseChecks, RebuiltViewsAreNamedInOrder) {
    const auto after = snapshot({{"a", 6}, {"b", 1}, {"c", 7}, {"d", 3}, {"e", 4}, {"trash", 5}});
    const auto reading = compare(fiveBefore, after, fixtures, true);
    EXPECT_FALSE(reusePassed(reading));
    EXPECT_EQ(reading.changed, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(reuseDetail(reading), "persisting=6 rebuilt=2 changed=[a,c] reordered=true");
}

TEST(ViewReuseChecks, ARefusedReorderOrALostItemFails) {
    const auto refused = compare(fiveBefore, fiveBefore, fixtures, false);
    EXPECT_FALSE(reusePassed(refused));
    EXPECT_EQ(reuseDetail(refused), "persisting=6 rebuilt=0 reordered=false");

    // A lost view is not persisting, so it is never counted as rebuilt; the missing fixture
    // item fails the verdict instead.
    const auto lost =
        compare(fiveBefore, snapshot({{"a", 0}, {"b", 1}, {"c", 2}, {"d", 3}, {"trash", 5}}),
                fixtures, true);
    EXPECT_TRUE(lost.changed.empty());
    EXPECT_EQ(lost.fixturesPersisting, 4u);
    EXPECT_FALSE(reusePassed(lost));

    // Other items never make up for a fixture item.
    const auto gained = compare(
        snapshot({{"a", 0}, {"b", 1}, {"c", 2}, {"d", 3}, {"x", 4}, {"y", 5}}),
        snapshot({{"a", 0}, {"b", 1}, {"c", 2}, {"d", 3}, {"x", 4}, {"y", 5}}), fixtures, true);
    EXPECT_EQ(gained.persisting.size(), 6u);
    EXPECT_FALSE(reusePassed(gained));
}

TEST(RenderCountChecks, ASecondViewOfAnIdentityIsAGhost) {
    using namespace RenderCountChecks;
    const auto clean = countViews({"g", "a", "trash"});
    EXPECT_TRUE(noGhost(clean));
    EXPECT_EQ(ghostDetail(clean), "viewCount=3 uniqueIdentities=3");
    const auto ghost = countViews({"g", "a", "trash", "a"});
    EXPECT_FALSE(noGhost(ghost));
    EXPECT_EQ(ghostDetail(ghost), "viewCount=4 uniqueIdentities=3");
    EXPECT_TRUE(noGhost(countViews({})));
}

} // namespace
} // namespace vorlane::probes::ViewReuseChecks
