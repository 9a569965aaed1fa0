// The lifecycle cycle's judgements over the Extensions rows: a unit whose row says inactive but
// whose contributions stay live still counts as running, a unit comes back only with an active
// row and live contributions, a doubled row is caught, and the fifteenth unit follows grouping.
#include "Probes/Launch/LifecycleCycleProbe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

InstalledExtension row(std::string id, bool active) {
    InstalledExtension extension;
    extension.id = std::move(id);
    extension.status = active ? ActivationStatus::active() : ActivationStatus::inactive();
    return extension;
}

TEST(LifecycleCycleUnits, TheLastUnitFollowsGrouping) {
    EXPECT_EQ(cyclableUnits(true).size(), 15u);
    EXPECT_EQ(cyclableUnits(true).back(), "app.vorlane.grouping");
    EXPECT_EQ(cyclableUnits(false).back(), "app.vorlane.windows");
    EXPECT_EQ(cyclableUnits(false).front(), "app.vorlane.hovertower");
}

TEST(LifecycleCycleReadings, RowsAndLiveContributionsTogether) {
    const std::vector<std::string> cyclable = {"u.a", "u.b", "u.c"};
    struct Case {
        const char* name;
        std::vector<InstalledExtension> rows;
        std::set<std::string> live;
        std::set<std::string> still;
        std::set<std::string> back;
    };
    const std::vector<Case> cases = {
        {"all withdrawn", {row("u.a", false), row("u.b", false), row("u.c", false)}, {}, {}, {}},
        {"inactive row but live contributions",
         {row("u.a", false), row("u.b", false), row("u.c", false)},
         {"u.b"},
         {"u.b"},
         {}},
        {"active row without contributions",
         {row("u.a", true), row("u.b", false), row("u.c", false)},
         {},
         {"u.a"},
         {}},
        {"all back",
         {row("u.a", true), row("u.b", true), row("u.c", true)},
         {"u.a", "u.b", "u.c"},
         {"u.a", "u.b", "u.c"},
         {"u.a", "u.b", "u.c"}},
        {"a unit without a row",
         {row("u.a", true), row("u.b", true)},
         {"u.a", "u.b", "u.c"},
         {"u.a", "u.b", "u.c"},
         {"u.a", "u.b"}},
    };
    for (const auto& each : cases) {
        const auto live = [&](const std::string& id) { return each.live.count(id) != 0; };
        EXPECT_EQ(activeCyclable(cyclable, each.rows, live), each.still) << each.name;
        EXPECT_EQ(reactivatedCyclable(cyclable, each.rows, live), each.back) << each.name;
    }
}

TEST(LifecycleCycleReadings, ADoubledRowIsCaught) {
    EXPECT_TRUE(noDuplicateRows({row("u.a", true), row("u.b", true)}));
    EXPECT_FALSE(noDuplicateRows({row("u.a", true), row("u.b", true), row("u.a", false)}));
    EXPECT_TRUE(noDuplicateRows({}));
}

} // namespace
} // namespace vorlane::probes
