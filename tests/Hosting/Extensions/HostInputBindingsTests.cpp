// The host's baseline bindings and the hover fan-out over overlapping items.
#include "Hosting/Extensions/HostInputBindings.h"
#include "Hosting/Extensions/HoverEffectFanout.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace vorlane {
namespace {

// The two items built at the end differ in the activate capability and in their identity, so the
// filter is tested on top of the field values.
TEST(HostInputBindings, APlainPrimaryClickActivatesWhatOffersActivate) {
    const auto& baseline = HostInputBindings::baseline();
    // Addresses are compared, not contents: a list rebuilt on each call would fail here even with
    // equal bindings.
    EXPECT_EQ(&HostInputBindings::baseline(), &baseline) << "built once, then the same list";
    ASSERT_EQ(baseline.size(), 1u);
    const InputBinding& binding = baseline.front();
    EXPECT_EQ(binding.button, PointerButton::primary);
    EXPECT_EQ(binding.modifiers, ModifierSet{});
    EXPECT_EQ(binding.invokes, "activate");
    // The lines below dereference appliesTo, so an unset one has to end the test here.
    ASSERT_TRUE(binding.appliesTo);
    EXPECT_EQ(binding.appliesTo->capabilityKeys, std::optional<TextSet>(TextSet{"activate"}));
    // With these three filters unset, the capability keys are what tells the two items below
    // apart.
    EXPECT_FALSE(binding.appliesTo->identityTokens);
    EXPECT_FALSE(binding.appliesTo->sections);
    EXPECT_FALSE(binding.appliesTo->traits);

    const ItemFacts activatable{"a", ItemIdentity{"app:mail"}, "primary",
                                TextSet{"activate", "quit"}, TextSet{}};
    // Shares the section and the quit capability with the item above, which matches although it
    // offers more than activate: the key has to be contained, the sets need not be equal.
    const ItemFacts inert{"b", ItemIdentity{"sep:1"}, "primary", TextSet{"quit"}, TextSet{}};
    EXPECT_TRUE(binding.appliesTo->matches(activatable));
    EXPECT_FALSE(binding.appliesTo->matches(inert));
}

TEST(HoverEffectFanout, OnlyTheTopmostMemberIsHovered) {
    const ItemIdentity a{"app:a"};
    const ItemIdentity b{"app:b"};
    const ItemIdentity c{"app:c"};
    using Map = std::unordered_map<ItemIdentity, bool>;
    struct Case {
        const char* name;
        std::vector<ItemIdentity> members;
        std::optional<ItemIdentity> topmost;
        Map expected;
    };
    // Expected maps hold an entry for each member, false ones included. In the third case the
    // topmost item is outside the members and must not add a key of its own.
    const std::vector<Case> cases{
        {"the topmost among them", {a, b, c}, b, Map{{a, false}, {b, true}, {c, false}}},
        {"no topmost", {a, b}, std::nullopt, Map{{a, false}, {b, false}}},
        {"a topmost not among them", {a, b}, c, Map{{a, false}, {b, false}}},
        {"no members", {}, a, Map{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HoverEffectFanout::hovered(c.members, c.topmost), c.expected);
    }
}

} // namespace
} // namespace vorlane
