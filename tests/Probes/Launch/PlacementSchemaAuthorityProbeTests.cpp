// The placement schema authority's expectations and results: the section order a launch must save
// follows the version the copy was stored at (below the target walked up keeping or seeding it,
// above it dropped, at it as stored); a leg the bar never wrote again fails both its results; the
// fixtures change the version alone and give a source without an order one; the results print
// sorted by key.
#include "Probes/Launch/PlacementSchemaAuthorityProbe.h"

#include "Probes/Kit/StoredLayoutValues.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

using namespace PlacementSchemaAuthority;

std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

TEST(PlacementSchemaAuthorityExpectation, FollowsTheVersionTheCopyWasStoredAt) {
    struct Case {
        const char* name;
        Stored source;
        bool orderAfter;
        const char* word;
    };
    const std::vector<Case> cases = {
        {"above the target with an order", {2, true}, false, "dropped"},
        {"far above without an order", {9, false}, false, "absent"},
        {"at the target with an order", {1, true}, true, "kept"},
        {"at the target without an order", {1, false}, false, "absent"},
        {"no version with an order", {std::nullopt, true}, true, "kept"},
        {"no version without an order", {std::nullopt, false}, true, "seeded"},
        {"below the target", {0, true}, true, "kept"},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(orderExpectedAfterLaunch(each.source), each.orderAfter) << each.name;
        EXPECT_EQ(orderExpectationWord(each.source), each.word) << each.name;
    }
}

TEST(PlacementSchemaAuthorityLeg, LandsAtTheTargetAndKeepsOrDropsAsExpected) {
    struct Case {
        const char* name;
        Stored source;
        std::optional<Stored> saved;
        bool landed;
        bool order;
    };
    const std::vector<Case> cases = {
        {"dropped as it should", {2, true}, Stored{1, false}, true, true},
        {"kept above the target", {2, true}, Stored{1, true}, true, false},
        {"kept at the target", {1, true}, Stored{1, true}, true, true},
        {"lost at the target", {1, true}, Stored{1, false}, true, false},
        {"left above the target", {2, true}, Stored{2, false}, false, true},
        {"saved without a version", {std::nullopt, true}, Stored{std::nullopt, true}, false, true},
        {"never written again", {1, true}, std::nullopt, false, false},
    };
    for (const auto& each : cases) {
        std::map<std::string, bool> results;
        judgeLeg(results, "leg", each.source, each.saved);
        ASSERT_EQ(results.size(), 2u) << each.name;
        EXPECT_EQ(results.at("leg_landed_at_target"), each.landed) << each.name;
        EXPECT_EQ(results.at("leg_order_" + orderExpectationWord(each.source)), each.order)
            << each.name;
    }
}

TEST(PlacementSchemaAuthorityFixtures, ChangeTheVersionAloneAndGiveAnOrderWhereNoneIs) {
    const std::string withOrder =
        R"({"formatVersion":7,"config":{"chrome":{"itemSize":40.5},"layoutManager":{"id":"flex",)"
        R"("settings":{"values":{"placementSchemaVersion":{"int":{"_0":1}},)"
        R"("sectionOrder":{"string":{"_0":"[\"launchers\"]"}}}}}}})";
    const std::string withoutOrder =
        R"({"config":{"layoutManager":{"settings":{"values":{"placementSchemaVersion":{"int":{"_0":1}}}}}}})";
    ASSERT_EQ(fixtureLegs().size(), 3u);
    for (const auto& leg : fixtureLegs()) {
        SCOPED_TRACE(leg.name);
        const auto fromOrdered = fixtureConfiguration(bytesOf(withOrder), leg);
        ASSERT_TRUE(fromOrdered);
        EXPECT_EQ(storedOf(*fromOrdered), (Stored{leg.version, true}));
        auto expected = nlohmann::json::parse(withOrder);
        auto& values = expected["config"]["layoutManager"]["settings"]["values"];
        if (leg.version) {
            values["placementSchemaVersion"] = {{"int", {{"_0", *leg.version}}}};
        } else {
            values.erase("placementSchemaVersion");
        }
        EXPECT_EQ(nlohmann::json::parse(*fromOrdered), expected);

        const auto fromUnordered = fixtureConfiguration(bytesOf(withoutOrder), leg);
        ASSERT_TRUE(fromUnordered);
        EXPECT_EQ(storedOf(*fromUnordered), (Stored{leg.version, true}));
        EXPECT_EQ(storedLayoutValues(*fromUnordered)->at("sectionOrder"),
                  (nlohmann::json{{"string", {{"_0", R"(["primary","launchers"])"}}}}));
    }
    EXPECT_EQ(fixtureLegs()[0].name, "marker2");
    EXPECT_EQ(fixtureLegs()[0].version, 2);
    EXPECT_FALSE(fixtureConfiguration(bytesOf(R"({"config":{}})"), fixtureLegs()[0]));
}

TEST(PlacementSchemaAuthorityResults, PrintSortedByKey) {
    const std::map<std::string, bool> results{{"real_order_kept", true},
                                              {"marker2_order_dropped", false},
                                              {"marker1_landed_at_target", true}};
    EXPECT_EQ(
        resultsText(results),
        R"([(key: "marker1_landed_at_target", value: true), )"
        R"((key: "marker2_order_dropped", value: false), (key: "real_order_kept", value: true)])");
    EXPECT_EQ(resultsText({}), "[]");
}

} // namespace
} // namespace vorlane::probes
