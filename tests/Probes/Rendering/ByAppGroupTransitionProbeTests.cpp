// The by-application transition probe's readings: the live identity is the one item view naming
// the application (none when a group and a plain item both do, or when none does), and a stage's
// checks accept only the pin and the label the probe wrote.
#include "Probes/Rendering/ByAppGroupTransitionProbe.h"

#include <gtest/gtest.h>

namespace vorlane::probes::ByAppTransitionChecks {
namespace {

using Identities = std::vector<std::string>;

struct LiveCase {
    const char* name;
    Identities identities;
    std::optional<std::string> expected;
};

TEST(ByAppTransitionChecks, TheLiveIdentityIsTheOneViewNamingTheApplication) {
    const std::vector<LiveCase> cases = {
        {"plain window",
         {std::string(windowCompanion), std::string(windowX1)},
         std::string(windowX1)},
        {"group", {std::string(groupX), std::string(windowCompanion)}, std::string(groupX)},
        {"two plain items of the application",
         {std::string(windowX1), std::string(windowX2)},
         std::nullopt},
        {"a group beside a plain item", {std::string(groupX), std::string(windowX1)}, std::nullopt},
        {"the application absent", {std::string(windowCompanion)}, std::nullopt},
        {"no views", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(liveIdentity(c.identities, bundleX), c.expected) << c.name;
    }
}

TEST(ByAppTransitionChecks, TheCompanionsBundleDoesNotNameTheApplication) {
    // The companion's identifier does not contain the application's, so a lone companion view
    // never stands for the application.
    EXPECT_EQ(liveIdentity({std::string(windowCompanion)}, bundleX), std::nullopt);
    EXPECT_EQ(liveIdentity({std::string(windowX1), std::string(windowCompanion)}, bundleCompanion),
              std::string(windowCompanion));
}

TEST(ByAppTransitionChecks, IdentityListsQuoteEachIdentity) {
    EXPECT_EQ(identityList({}), "[]");
    EXPECT_EQ(identityList({"a"}), "[\"a\"]");
    EXPECT_EQ(identityList({"a", "b c"}), "[\"a\", \"b c\"]");
}

TEST(ByAppTransitionChecks, OnlyAPinAtTheOrdinalCounts) {
    EXPECT_TRUE(pinnedAt(ItemPlacement::pinned(1), 1));
    EXPECT_FALSE(pinnedAt(ItemPlacement::pinned(0), 1));
    EXPECT_FALSE(pinnedAt(ItemPlacement::index(1), 1));
    EXPECT_FALSE(pinnedAt(std::nullopt, 1));
    EXPECT_EQ(placementText(std::nullopt), "nil");
    EXPECT_EQ(placementText(ItemPlacement::pinned(1)), "{\"pinned\":1}");
}

TEST(ByAppTransitionChecks, OnlyTheRenamedLabelCounts) {
    RenderOverride renamed;
    renamed.label = std::string(renamedLabel);
    RenderOverride other;
    other.label = "Probe X";
    EXPECT_TRUE(carriesRenamedLabel(renamed));
    EXPECT_FALSE(carriesRenamedLabel(other));
    EXPECT_FALSE(carriesRenamedLabel(RenderOverride{}));
    EXPECT_FALSE(carriesRenamedLabel(std::nullopt));
    EXPECT_EQ(renderOverrideText(std::nullopt), "nil");
    EXPECT_NE(renderOverrideText(renamed).find("Probe X Renamed"), std::string::npos);
}

} // namespace
} // namespace vorlane::probes::ByAppTransitionChecks
