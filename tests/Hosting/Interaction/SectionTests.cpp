// The section registry (built-ins, ranks, duplicates, declarations and their gate, removal,
// assembly) and the section helpers: reorder, dense pins and the gap kinds under pressure.
#include "Engine/Layout/SectionPressurePolicy.h"
#include "Hosting/Interaction/SectionPinGapReconcile.h"
#include "Hosting/Interaction/SectionRegistry.h"
#include "Hosting/Interaction/SectionReorder.h"
#include "Hosting/Interaction/ShortcutsExtension.h"

#include "tests/Sources/Support/BuiltInLoading.h"

#include <gtest/gtest.h>

namespace vorlane {
namespace {

// Bar order as registered; the registry's own rules are tested without the settings model's.
std::vector<std::string> inEntryOrder(const std::vector<SectionEntry>& entries,
                                      const std::vector<std::string>&) {
    std::vector<std::string> affinities;
    for (const auto& entry : entries) {
        affinities.push_back(entry.affinity);
    }
    return affinities;
}

std::vector<std::string> affinities(const SectionRegistry& registry) {
    return inEntryOrder(registry.entries(), {});
}

TEST(SectionRegistry, StartsWithTheThreeBuiltInSections) {
    const SectionRegistry registry(inEntryOrder);
    EXPECT_EQ(registry.entries(),
              (std::vector<SectionEntry>{
                  {"launchers", "Launchers", SectionAnchor::start(), 0, std::nullopt},
                  {"primary", "Primary", std::nullopt, 1, std::nullopt},
                  {"widgets", "Widgets", SectionAnchor::end(), 2, std::nullopt}}));
    EXPECT_THROW(SectionRegistry(nullptr), std::invalid_argument);
}

TEST(SectionRegistry, RefusesAnAffinityRegisteredAlready) {
    SectionRegistry registry(inEntryOrder);
    try {
        registry.registerSection("launchers", "Again", SectionAnchor::end(), "app.vorlane.x");
        FAIL() << "a duplicate was accepted";
    } catch (const SectionDeclarationError& error) {
        EXPECT_EQ(error.affinity(), "launchers");
    }
    EXPECT_THROW(registry.registerSection("launchers", "Again", SectionAnchor::end(), std::nullopt),
                 SectionDeclarationError);
    EXPECT_EQ(registry.entries().size(), 3u);
    EXPECT_EQ(registry.declaration("app.vorlane.x"), std::nullopt);
}

TEST(SectionRegistry, RanksAreNeverReused) {
    SectionRegistry registry(inEntryOrder);
    registry.registerSection("a", "A", SectionAnchor::after("primary"), "ext.one");
    registry.registerSection("b", "B", SectionAnchor::before("primary"), "ext.two");
    EXPECT_EQ(registry.entries()[3].rank, 3);
    EXPECT_EQ(registry.entries()[3].registrant, "ext.one");
    EXPECT_EQ(registry.entries()[4].rank, 4);
    registry.removeDeclarations("ext.one");
    EXPECT_EQ(affinities(registry),
              (std::vector<std::string>{"launchers", "primary", "widgets", "b"}));
    registry.registerSection("a", "A", SectionAnchor::after("primary"), "ext.one");
    EXPECT_EQ(registry.entries().back().rank, 5);
    EXPECT_EQ(registry.entries()[3].rank, 4);
}

TEST(SectionRegistry, DeclarationsCollectTargetsOnceAndRegisteredSections) {
    SectionRegistry registry(inEntryOrder);
    registry.declareTargets({"primary", "widgets", "primary"}, "ext.one");
    registry.declareTargets({"launchers", "widgets"}, "ext.one");
    registry.registerSection("mine", "Mine", SectionAnchor::end(), "ext.one");
    EXPECT_EQ(registry.declaration("ext.one"),
              (SectionDeclaration{{"primary", "widgets", "launchers"}, {"mine"}}));
    // A built-in registered by the host belongs to no declaration.
    registry.registerSection("host", "Host", SectionAnchor::start(), std::nullopt);
    EXPECT_EQ(registry.entries().back().registrant, std::nullopt);
    EXPECT_EQ(registry.declaration("ext.none"), std::nullopt);
}

TEST(SectionRegistry, RemovingAnExtensionsDeclarationsRemovesItsSectionsOnly) {
    SectionRegistry registry(inEntryOrder);
    for (const auto& registration : SpacesSectionDefaults::registrations()) {
        registry.registerSection(registration.affinity, registration.displayName,
                                 registration.anchor, "app.vorlane.spaces");
    }
    registry.registerSection("other", "Other", SectionAnchor::end(), "ext.other");
    registry.removeDeclarations("app.vorlane.spaces");
    EXPECT_EQ(affinities(registry),
              (std::vector<std::string>{"launchers", "primary", "widgets", "other"}));
    EXPECT_EQ(registry.declaration("app.vorlane.spaces"), std::nullopt);
    // Nothing declared: nothing happens.
    registry.removeDeclarations("ext.unknown");
    EXPECT_EQ(registry.entries().size(), 4u);
}

TEST(SectionRegistry, TheGateDeactivatesAnExtensionThatDeclaredNothing) {
    test_support::BuiltInHost host({});
    ASSERT_EQ(host.load(std::make_shared<ShortcutsExtension>("app.vorlane.quiet")),
              ActivationStatus::active());
    ASSERT_EQ(host.load(std::make_shared<ShortcutsExtension>("app.vorlane.targets")),
              ActivationStatus::active());
    ASSERT_EQ(host.load(std::make_shared<ShortcutsExtension>("app.vorlane.empty")),
              ActivationStatus::active());
    SectionRegistry registry(inEntryOrder);
    registry.declareTargets({"primary"}, "app.vorlane.targets");
    registry.declareTargets({}, "app.vorlane.empty");

    EXPECT_TRUE(registry.enforceDeclaration("app.vorlane.targets", *host.loader));
    EXPECT_EQ(host.loader->statuses().at("app.vorlane.targets"), ActivationStatus::active());
    EXPECT_FALSE(registry.enforceDeclaration("app.vorlane.quiet", *host.loader));
    EXPECT_EQ(host.loader->statuses().at("app.vorlane.quiet"), ActivationStatus::inactive());
    EXPECT_FALSE(registry.enforceDeclaration("app.vorlane.empty", *host.loader));
    EXPECT_EQ(registry.declaration("app.vorlane.empty"), std::nullopt);
    // The gate took nothing else away.
    EXPECT_EQ(registry.entries().size(), 3u);
    EXPECT_EQ(host.settingsPageIDs(), std::vector<std::string>{"app.vorlane.targets.settings"});
}

TEST(SectionRegistry, AssemblesTheSectionsInTheOrderingsOrder) {
    SectionRegistry registry(
        [](const std::vector<SectionEntry>& entries, const std::vector<std::string>& stored) {
            // The stored order first, then the rest backwards: proof the registry follows it.
            std::vector<std::string> order = stored;
            for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
                if (std::find(order.begin(), order.end(), entry->affinity) == order.end()) {
                    order.push_back(entry->affinity);
                }
            }
            return order;
        });
    registry.registerSection("mine", "Mine", SectionAnchor::end(), "ext");
    const auto model = registry.assemble({"primary"}, MainAlign::center);
    EXPECT_EQ(model, (SectionModel{{{"primary", MainAlign::center},
                                    {"mine", MainAlign::center},
                                    {"widgets", MainAlign::center},
                                    {"launchers", MainAlign::center}},
                                   "primary"}));
}

TEST(SectionRegistry, TheDefaultModelHoldsTheSpacesSections) {
    std::vector<SectionEntry> seen;
    const auto model = SectionRegistry::defaultModel(
        MainAlign::start,
        [&](const std::vector<SectionEntry>& entries, const std::vector<std::string>& stored) {
            seen = entries;
            EXPECT_TRUE(stored.empty());
            return inEntryOrder(entries, stored);
        });
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[3], (SectionEntry{"spaces.before", "Desktops before current",
                                     SectionAnchor::before("primary"), 3, "app.vorlane.spaces"}));
    EXPECT_EQ(seen[4], (SectionEntry{"spaces.after", "Desktops after current",
                                     SectionAnchor::after("primary"), 4, "app.vorlane.spaces"}));
    EXPECT_EQ(model.sections.size(), 5u);
    EXPECT_EQ(model.intake, "primary");
}

std::vector<ItemIdentity> ids(std::initializer_list<const char*> tokens) {
    std::vector<ItemIdentity> identities;
    for (const char* token : tokens) {
        identities.push_back(ItemIdentity{token});
    }
    return identities;
}

TEST(SectionReorder, MovesOneIdentityAndClampsTheIndex) {
    EXPECT_EQ(SectionReorder::reordered(ids({"a", "b", "c"}), ItemIdentity{"z"}, 0), std::nullopt);
    EXPECT_EQ(SectionReorder::reordered(ids({"a", "b", "c"}), ItemIdentity{"a"}, 99),
              ids({"b", "c", "a"}));
    EXPECT_EQ(SectionReorder::reordered(ids({"a", "b", "c"}), ItemIdentity{"c"}, -4),
              ids({"c", "a", "b"}));
    // Every occurrence goes; one comes back.
    EXPECT_EQ(SectionReorder::reordered(ids({"a", "b", "a", "c"}), ItemIdentity{"a"}, 1),
              ids({"b", "a", "c"}));
}

TEST(SectionPinGapReconcile, RenumbersOnlyPinsThatAreNotDense) {
    using Pin = SectionPinGapReconcile::PinnedItem;
    EXPECT_TRUE(SectionPinGapReconcile::densified(
                    {{ItemIdentity{"b"}, 1}, {ItemIdentity{"a"}, 0}, {ItemIdentity{"c"}, 2}})
                    .empty());
    EXPECT_TRUE(SectionPinGapReconcile::densified({}).empty());
    EXPECT_EQ(
        SectionPinGapReconcile::densified(
            {Pin{ItemIdentity{"x"}, 5}, Pin{ItemIdentity{"y"}, 0}, Pin{ItemIdentity{"z"}, 2}}),
        (std::unordered_map<ItemIdentity, std::int64_t>{
            {ItemIdentity{"y"}, 0}, {ItemIdentity{"z"}, 1}, {ItemIdentity{"x"}, 2}}));
    // Two pins at 3: ordered by identity text.
    EXPECT_EQ(
        SectionPinGapReconcile::densified({Pin{ItemIdentity{"m"}, 3}, Pin{ItemIdentity{"k"}, 3}}),
        (std::unordered_map<ItemIdentity, std::int64_t>{{ItemIdentity{"k"}, 0},
                                                        {ItemIdentity{"m"}, 1}}));
}

TEST(SectionPressurePolicy, WallsBetweenSectionsAndAroundContainers) {
    struct Case {
        PairSide leading;
        PairSide trailing;
        PairGapKind expected;
    };
    const Case cases[] = {
        {{"a", false, false}, {"b", false, false}, PairGapKind::wall},
        {{"a", true, false}, {"a", true, false}, PairGapKind::wall},
        {{"a", false, true}, {"a", true, true}, PairGapKind::wall},
        {{"a", false, true}, {"a", false, true}, PairGapKind::frozen},
        {{"a", false, false}, {"a", false, true}, PairGapKind::frozen},
        {{"a", false, false}, {"a", false, false}, PairGapKind::travelling},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SectionPressurePolicy::kind(c.leading, c.trailing), c.expected);
    }
    EXPECT_TRUE(SectionPressurePolicy::isProtected("launchers", {"launchers", "widgets"}));
    EXPECT_FALSE(SectionPressurePolicy::isProtected("primary", {"launchers", "widgets"}));
}

} // namespace
} // namespace vorlane
