// Planting identities on a real bar controller: each planting leaves a pin and a look edit of its
// own under the grouping source, while the one membership entry of that source holds the last
// identity planted alone; the look carries the label and nothing else.
#include "Probes/Kit/ProbeIdentityTokens.h"

#include "Engine/Configuration/ConfigurationSerializer.h"
#include "Engine/Configuration/RenderOverrideStore.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Resolution/MembershipStore.h"
#include "Engine/Resolution/OverrideStore.h"
#include "tests/Vorlane/Controller/ControllerFakes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vorlane::probes {
namespace {

// Adds nothing to the harness; it gives these tests a suite name of their own while they use its
// controller, build step and teardown.
class IdentityPlantingTest : public vorlane::test_support::ControllerHarness {};

TEST_F(IdentityPlantingTest, EachPlantingPinsAndLooksWhileTheMembershipHoldsTheLastAlone) {
    // The expected pins are written in sorted order, to match the sorted lists compared below. In
    // the second case the same identity is planted twice and must leave a single pin and a single
    // look, so planting again does not add a duplicate.
    const struct {
        std::vector<std::string> planted;
        std::vector<std::string> pinned;
    } cases[] = {
        {{"window:probe-a", "group:app:app.vorlane.fixture.browser", "window:probe-b"},
         {"group:app:app.vorlane.fixture.browser", "window:probe-a", "window:probe-b"}},
        {{"window:probe-a", "window:probe-a"}, {"window:probe-a"}},
    };
    // Every case builds its own controller, because pins and looks add up from one planting to the
    // next and would otherwise carry over into the following case.
    for (const auto& entry : cases) {
        build();
        for (const auto& identity : entry.planted) {
            plantIdentityTokens(identity, *controller);
        }
        const auto& resolution = BarControllerTestAccess::resolution(*controller);
        const auto& membership = BarControllerTestAccess::membership(*controller);
        const auto& looks = BarControllerTestAccess::renderOverrides(*controller);

        std::vector<std::string> pinned;
        for (const auto& pin : ConfigSerializer::presetOverrides(resolution->overrides(), "main")) {
            EXPECT_EQ(pin.sourceID, builtin::grouping);
            pinned.push_back(pin.identity.token);
        }
        // Sorted before comparing, so the test depends on which identities are pinned and not on
        // the order in which they are listed.
        std::sort(pinned.begin(), pinned.end());
        EXPECT_EQ(pinned, entry.pinned);

        std::vector<std::string> looked;
        for (const auto& look : ConfigSerializer::renderOverrides(*looks)) {
            EXPECT_EQ(look.sourceID, builtin::grouping);
            EXPECT_EQ(look.render.label, std::optional<std::string>("Probe"));
            // Checks that the other look fields are unset, so a planting that also wrote an image
            // or a colour would fail here and name the identity concerned.
            EXPECT_FALSE(look.render.image || look.render.tint || look.render.foreground ||
                         look.render.background)
                << look.identity.token;
            looked.push_back(look.identity.token);
        }
        std::sort(looked.begin(), looked.end());
        // The same expected list as for the pins: each identity planted has both a pin and a look.
        EXPECT_EQ(looked, entry.pinned);

        const auto memberships = ConfigSerializer::membershipOverrides(*membership);
        // Asserted because the entry is indexed next. Three plantings still give one entry, and in
        // the first case it holds "window:probe-b" alone, the last one planted.
        ASSERT_EQ(memberships.size(), 1U);
        EXPECT_EQ(memberships[0].added,
                  std::vector<ItemIdentity>{ItemIdentity{entry.planted.back()}});
        EXPECT_TRUE(memberships[0].removed.empty());
        // The stores are read through this controller, so it is dropped only once every check on
        // them is done.
        controller.reset();
        forgetParts();
    }
}

} // namespace
} // namespace vorlane::probes
