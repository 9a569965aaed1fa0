// The registries that unite several extensions' contributions: arrival order, tokens that are
// never reused, idempotent disposal that outlives the registry, the badge-kind duplicate rule,
// the single expansion strategy and one settings pane per extension.
#include "Engine/Commands/MenuContributionUnionRegistry.h"
#include "Engine/Configuration/DeclaredSettingsPaneRegistry.h"
#include "Engine/Contributions/BadgeKindUnionRegistry.h"
#include "Engine/Contributions/BarSurfaceBindingUnionRegistry.h"
#include "Engine/Contributions/DecorationUnionRegistry.h"
#include "Engine/Contributions/ExpansionStrategyRegistry.h"
#include "Engine/Contributions/ExtensionError.h"
#include "Engine/Contributions/GestureBindingUnionRegistry.h"
#include "Engine/Contributions/InputBindingUnionRegistry.h"
#include "Engine/Resolution/ChildPlacement.h"

#include "Platform/Scheduling/MainThread.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

namespace vorlane {
namespace {

// One binding per registry kind, told apart by its verb.
template <class Binding> Binding binding(std::string invokes);
template <> InputBinding binding(std::string invokes) {
    return InputBinding{PointerButton::primary, {}, std::move(invokes), std::nullopt};
}
template <> BarSurfaceBinding binding(std::string invokes) {
    return BarSurfaceBinding{PointerButton::secondary, ModifierSet::option, std::move(invokes)};
}
template <> GestureBinding binding(std::string invokes) {
    return GestureBinding{GestureDirection::mainEnd, {}, std::move(invokes)};
}

template <class Registry> struct BindingsOf;
template <> struct BindingsOf<InputBindingUnionRegistry> { using Type = InputBinding; };
template <> struct BindingsOf<BarSurfaceBindingUnionRegistry> { using Type = BarSurfaceBinding; };
template <> struct BindingsOf<GestureBindingUnionRegistry> { using Type = GestureBinding; };

template <class Registry> class BindingUnionRegistryTest : public ::testing::Test {
protected:
    using Binding = typename BindingsOf<Registry>::Type;

    static std::vector<Binding> list(std::initializer_list<const char*> verbs) {
        std::vector<Binding> bindings;
        for (const char* verb : verbs) {
            bindings.push_back(binding<Binding>(verb));
        }
        return bindings;
    }

    std::vector<std::string> verbs() const {
        std::vector<std::string> result;
        for (const auto& b : registry->unionList()) {
            result.push_back(b.invokes);
        }
        return result;
    }

    std::vector<std::int64_t> tokens() const {
        std::vector<std::int64_t> result;
        for (const auto& registration : registry->registrations().registrations()) {
            result.push_back(registration.token);
        }
        return result;
    }

    std::unique_ptr<Registry> registry = std::make_unique<Registry>();
};

using BindingRegistries =
    ::testing::Types<InputBindingUnionRegistry, BarSurfaceBindingUnionRegistry,
                     GestureBindingUnionRegistry>;
TYPED_TEST_SUITE(BindingUnionRegistryTest, BindingRegistries);

TYPED_TEST(BindingUnionRegistryTest, UnitesListsInArrivalOrderAndWithdrawsOneAtATime) {
    EXPECT_TRUE(this->registry->unionList().empty());
    const auto a = this->registry->registerBindings(this->list({"a1", "a2"}));
    const auto b = this->registry->registerBindings(this->list({"b1", "a1"}));
    EXPECT_EQ(this->verbs(), (std::vector<std::string>{"a1", "a2", "b1", "a1"}));

    a->dispose();
    EXPECT_EQ(this->verbs(), (std::vector<std::string>{"b1", "a1"}));
    const auto c = this->registry->registerBindings(this->list({"c1"}));
    EXPECT_EQ(this->verbs(), (std::vector<std::string>{"b1", "a1", "c1"}));
    EXPECT_EQ(this->tokens(), (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ(this->registry->registrations().nextToken(), 3);

    // A second dispose of A must not take B (or anything else) with it.
    a->dispose();
    EXPECT_EQ(this->verbs(), (std::vector<std::string>{"b1", "a1", "c1"}));
}

TYPED_TEST(BindingUnionRegistryTest, ATokenNeverStandsForALaterRegistration) {
    // Were tokens reused (say, taken from the list's length), C would share B's token and
    // disposing B would withdraw C too, or disposing C would withdraw B.
    const auto a = this->registry->registerBindings(this->list({"a"}));
    const auto b = this->registry->registerBindings(this->list({"b"}));
    a->dispose();
    const auto c = this->registry->registerBindings(this->list({"c"}));
    b->dispose();
    EXPECT_EQ(this->verbs(), (std::vector<std::string>{"c"}));
    c->dispose();
    EXPECT_TRUE(this->verbs().empty());
    EXPECT_EQ(this->registry->registrations().nextToken(), 3);
}

TYPED_TEST(BindingUnionRegistryTest, AnEmptyListStaysRegisteredAndDisposesCleanly) {
    const auto empty = this->registry->registerBindings({});
    const auto b = this->registry->registerBindings(this->list({"b"}));
    EXPECT_EQ(this->verbs(), (std::vector<std::string>{"b"}));
    EXPECT_EQ(this->tokens(), (std::vector<std::int64_t>{0, 1}));
    empty->dispose();
    EXPECT_EQ(this->tokens(), (std::vector<std::int64_t>{1}));
    EXPECT_EQ(this->verbs(), (std::vector<std::string>{"b"}));
}

TYPED_TEST(BindingUnionRegistryTest, TokensOutliveTheRegistryHarmlessly) {
    const auto a = this->registry->registerBindings(this->list({"a"}));
    this->registry.reset();
    a->dispose(); // the registry is gone: nothing happens (sanitizers watch for a stale access)
    a->dispose();
}

TEST(UnionRegistryTokens, DisposingOffTheMainThreadIsReported) {
    ASSERT_TRUE(platform::isMainThread());
    InputBindingUnionRegistry registry;
    const auto token = registry.registerBindings({});
    std::vector<std::string> reported;
    const auto previous = platform::setMainThreadViolationHandler(
        [&reported](const char* where) { reported.emplace_back(where); });
    std::thread([&token] { token->dispose(); }).join();
    platform::setMainThreadViolationHandler(previous);
    EXPECT_EQ(reported, (std::vector<std::string>{"InputBindingUnionRegistry.dispose"}));
}

class NamedDecoration final : public ItemDecoration {
public:
    explicit NamedDecoration(std::string id) : id_(std::move(id)) {}
    std::string id() const override { return id_; }
    ItemFilter filter() const override { return {}; }
    RenderAttributes decorate(const RenderAttributes& attributes, const ItemFacts&) override {
        return attributes;
    }

private:
    std::string id_;
};

class EmptyMenu final : public MenuContribution {
public:
    ItemFilter filter() const override { return {}; }
    std::vector<MenuEntry> entries(const ItemFacts&) override { return {}; }
};

TEST(DecorationUnionRegistry, KeepsArrivalOrderAndWithdrawsExactlyOne) {
    DecorationUnionRegistry registry;
    const auto a = std::make_shared<NamedDecoration>("x.a");
    const auto b = std::make_shared<NamedDecoration>("y.b");
    const auto tokenA = registry.registerDecoration(a);
    const auto tokenB = registry.registerDecoration(b);
    const auto tokenA2 = registry.registerDecoration(a); // the same object twice is accepted
    EXPECT_EQ(registry.ordered(), (std::vector<std::shared_ptr<ItemDecoration>>{a, b, a}));
    tokenA->dispose();
    EXPECT_EQ(registry.ordered(), (std::vector<std::shared_ptr<ItemDecoration>>{b, a}));
    tokenA->dispose();
    EXPECT_EQ(registry.ordered(), (std::vector<std::shared_ptr<ItemDecoration>>{b, a}));
    EXPECT_THROW((void)registry.registerDecoration(nullptr), std::invalid_argument);
    EXPECT_EQ(registry.registrations().nextToken(), 3);
}

TEST(MenuContributionUnionRegistry, KeepsArrivalOrderAndWithdrawsExactlyOne) {
    MenuContributionUnionRegistry registry;
    const auto a = std::make_shared<EmptyMenu>();
    const auto b = std::make_shared<EmptyMenu>();
    const auto c = std::make_shared<EmptyMenu>();
    const auto tokenA = registry.registerContribution(a);
    const auto tokenB = registry.registerContribution(b);
    const auto tokenC = registry.registerContribution(c);
    tokenB->dispose();
    EXPECT_EQ(registry.ordered(), (std::vector<std::shared_ptr<MenuContribution>>{a, c}));
    EXPECT_THROW((void)registry.registerContribution(nullptr), std::invalid_argument);
}

BadgeKindDescriptor badgeKind(std::string kind, std::string label = "Count") {
    BadgeKindDescriptor descriptor;
    descriptor.kind = std::move(kind);
    descriptor.extensionID = "app.vorlane.windowcount";
    descriptor.label = std::move(label);
    descriptor.permittedLooks = BadgeLookDeclaration(BadgeLook::value, {BadgeLook::dot});
    descriptor.defaultTint = CodableColor{1, 0, 0, 1};
    return descriptor;
}

std::vector<std::string> kinds(const BadgeKindUnionRegistry& registry) {
    std::vector<std::string> result;
    for (const auto& descriptor : registry.ordered()) {
        result.push_back(descriptor.kind);
    }
    return result;
}

TEST(BadgeKindUnionRegistry, RefusesASecondRegistrationOfOneKindWithoutUsingAToken) {
    BadgeKindUnionRegistry registry;
    const auto first = registry.registerKind(badgeKind("window-count"));
    try {
        (void)registry.registerKind(badgeKind("window-count", "Another label"));
        ADD_FAILURE() << "a duplicate kind was accepted";
    } catch (const ExtensionError& error) {
        EXPECT_EQ(error, ExtensionError::duplicateBadgeKind("window-count"));
    }
    EXPECT_EQ(registry.ordered(), (std::vector<BadgeKindDescriptor>{badgeKind("window-count")}));

    // The failed registration took no token: the next one gets 1.
    const auto other = registry.registerKind(badgeKind("unread", "Count"));
    EXPECT_EQ(registry.registrations().registrations().back().token, 1);

    // Kinds differing in letter case are two kinds; equal labels do not matter.
    const auto upper = registry.registerKind(badgeKind("Window-Count"));
    EXPECT_EQ(kinds(registry),
              (std::vector<std::string>{"window-count", "unread", "Window-Count"}));

    // After its registration is withdrawn, the kind may be registered again, at the end.
    first->dispose();
    const auto again = registry.registerKind(badgeKind("window-count"));
    EXPECT_EQ(kinds(registry),
              (std::vector<std::string>{"unread", "Window-Count", "window-count"}));
    EXPECT_EQ(registry.registrations().registrations().back().token, 3);
}

TEST(BadgeKindUnionRegistry, CanonicallyEquivalentSpellingsAreOneKind) {
    BadgeKindUnionRegistry registry;
    const auto token = registry.registerKind(badgeKind("caf\xC3\xA9"));
    EXPECT_THROW((void)registry.registerKind(badgeKind("cafe\xCC\x81")), ExtensionError);
    EXPECT_EQ(registry.ordered().size(), 1u);
}

class FixedExpansion final : public ExpansionStrategy {
public:
    explicit FixedExpansion(ExpansionTrigger trigger) : trigger_(trigger) {}
    ExpansionTrigger trigger() const override { return trigger_; }
    DismissTrigger dismiss() const override { return DismissTrigger::pointerLeave; }
    platform::Task<std::vector<ChildPlacement>> expand(SourceItem, SubSurfaceHandle) override {
        co_return std::vector<ChildPlacement>{};
    }

private:
    ExpansionTrigger trigger_;
};

TEST(ExpansionStrategyRegistry, TheLatestRegistrationIsInForceUntilItsOwnTokenEndsIt) {
    ExpansionStrategyRegistry registry;
    EXPECT_EQ(registry.active(), nullptr);
    const std::shared_ptr<ExpansionStrategy> s1 =
        std::make_shared<FixedExpansion>(ExpansionTrigger::hover);
    const std::shared_ptr<ExpansionStrategy> s2 =
        std::make_shared<FixedExpansion>(ExpansionTrigger::click);
    const auto t1 = registry.registerStrategy(s1);
    const auto t2 = registry.registerStrategy(s2);
    EXPECT_EQ(registry.active(), s2);
    t1->dispose();
    EXPECT_EQ(registry.active(), s2);
    t2->dispose();
    EXPECT_EQ(registry.active(), nullptr);
    t2->dispose();
    EXPECT_EQ(registry.active(), nullptr);
    EXPECT_THROW((void)registry.registerStrategy(nullptr), std::invalid_argument);
}

TEST(ExpansionStrategyRegistry, AReplacedStrategysTokenSparesALaterOneAtTheSameAddress) {
    // Strategies built one after another in the same storage share an address. The token of
    // the first must not mistake the third for its own strategy once the first is destroyed.
    alignas(FixedExpansion) static unsigned char storage[sizeof(FixedExpansion)];
    const auto inStorage = [](ExpansionTrigger trigger) {
        return std::shared_ptr<ExpansionStrategy>(
            new (storage) FixedExpansion(trigger),
            [](ExpansionStrategy* strategy) { strategy->~ExpansionStrategy(); });
    };

    ExpansionStrategyRegistry registry;
    auto first = inStorage(ExpansionTrigger::hover);
    const auto firstToken = registry.registerStrategy(first);
    first.reset();
    // Replacing it drops the registry's reference, which destroys the first strategy.
    const auto secondToken =
        registry.registerStrategy(std::make_shared<FixedExpansion>(ExpansionTrigger::click));
    const auto third = inStorage(ExpansionTrigger::click);
    const auto thirdToken = registry.registerStrategy(third);
    ASSERT_EQ(static_cast<void*>(third.get()), static_cast<void*>(storage));

    firstToken->dispose();
    EXPECT_EQ(registry.active(), third);
    thirdToken->dispose();
    EXPECT_EQ(registry.active(), nullptr);
}

TEST(ExpansionStrategyRegistry, TokensDoNotKeepStrategiesOrTheRegistryAlive) {
    auto registry = std::make_unique<ExpansionStrategyRegistry>();
    auto strategy = std::make_shared<FixedExpansion>(ExpansionTrigger::hover);
    const std::weak_ptr<FixedExpansion> watch = strategy;
    const auto token = registry->registerStrategy(std::move(strategy));
    (void)registry->registerStrategy(std::make_shared<FixedExpansion>(ExpansionTrigger::click));
    EXPECT_TRUE(watch.expired());
    registry.reset();
    token->dispose();
}

DeclaredSettingsPane pane(std::string extensionID, std::string title) {
    DeclaredSettingsPane declared;
    declared.page.id = extensionID + ".page";
    declared.page.title = std::move(title);
    declared.extensionID = std::move(extensionID);
    return declared;
}

std::vector<std::string> titles(const DeclaredSettingsPaneRegistry& registry) {
    std::vector<std::string> result;
    for (const auto& declared : registry.allPanes()) {
        result.push_back(declared.page.title);
    }
    return result;
}

TEST(DeclaredSettingsPaneRegistry, KeepsOnePanePerExtensionInIdentifierOrder) {
    DeclaredSettingsPaneRegistry registry;
    const auto focus = registry.declare(pane("app.vorlane.focus", "Focus"));
    const auto chrome = registry.declare(pane("app.vorlane.chrome", "Chrome"));
    const auto focusAgain = registry.declare(pane("app.vorlane.focus", "Focus Mode"));
    EXPECT_EQ(titles(registry), (std::vector<std::string>{"Chrome", "Focus Mode"}));
    ASSERT_TRUE(registry.pane("app.vorlane.focus"));
    EXPECT_EQ(registry.pane("app.vorlane.focus")->page.title, "Focus Mode");
    EXPECT_FALSE(registry.pane("app.vorlane.other"));
}

TEST(DeclaredSettingsPaneRegistry, AStaleTokenLeavesTheExtensionsNewerPane) {
    DeclaredSettingsPaneRegistry registry;
    const auto older = registry.declare(pane("com.example.a", "First"));
    const auto newer = registry.declare(pane("com.example.a", "Second"));
    const auto other = registry.declare(pane("com.example.b", "Other"));

    older->dispose();
    EXPECT_EQ(titles(registry), (std::vector<std::string>{"Second", "Other"}));
    newer->dispose();
    EXPECT_EQ(titles(registry), (std::vector<std::string>{"Other"}));

    // A pane declared after the withdrawal is not touched by either earlier token.
    const auto latest = registry.declare(pane("com.example.a", "Third"));
    older->dispose();
    newer->dispose();
    EXPECT_EQ(titles(registry), (std::vector<std::string>{"Third", "Other"}));
}

TEST(DeclaredSettingsPaneRegistry, DisposalIsCheckedForTheMainThreadAndOutlivesTheRegistry) {
    auto registry = std::make_unique<DeclaredSettingsPaneRegistry>();
    const auto token = registry->declare(pane("com.example.a", "A"));
    std::vector<std::string> reported;
    const auto previous = platform::setMainThreadViolationHandler(
        [&reported](const char* where) { reported.emplace_back(where); });
    std::thread([&token] { token->dispose(); }).join();
    platform::setMainThreadViolationHandler(previous);
    EXPECT_EQ(reported, (std::vector<std::string>{"SettingsPaneDisposable.dispose"}));

    const auto second = registry->declare(pane("com.example.b", "B"));
    registry.reset();
    second->dispose();
}

} // namespace
} // namespace vorlane
