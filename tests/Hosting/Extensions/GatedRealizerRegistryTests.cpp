// The bar's realizer registries of materials and window previews, and the per-extension proxies
// they hand out: newest registration wins, the gate admits only declared realizers, and what an
// extension registered through its proxy ends with its activation, after which the proxy
// registers nothing.
#include "Engine/Extensions/ExtensionManifest.h"
#include "Engine/Extensions/HostService.h"
#include "Hosting/Extensions/ProxyRegistrations.h"
#include "Hosting/Materials/BarMaterialRealizerUnionRegistry.h"
#include "Hosting/Materials/GatedBarMaterialRegistry.h"
#include "Hosting/Previews/GatedWindowPreviewRegistry.h"
#include "Hosting/Previews/WindowPreviewRealizerUnionRegistry.h"

#include "tests/Hosting/Extensions/KeyedRealizer.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using test_support::KeyedRealizer;

// What differs between the two kinds of realizer registry.
struct Materials {
    using Realizer = BarMaterialRealizer;
    using Registry = BarMaterialRealizerRegistry;
    using Union = BarMaterialRealizerUnionRegistry;
    using Gated = GatedBarMaterialRegistry;
    // The first kind is the one a manifest must declare for this registry's gate to admit a
    // registration. The other belongs to the sibling registry and serves as a declaration that
    // must not be enough.
    static constexpr ContributionKind kind = ContributionKind::materialRealizer;
    static constexpr ContributionKind otherKind = ContributionKind::previewRealizer;
};

struct Previews {
    using Realizer = WindowPreviewRealizer;
    using Registry = WindowPreviewRealizerRegistry;
    using Union = WindowPreviewRealizerUnionRegistry;
    using Gated = GatedWindowPreviewRegistry;
    // The two kinds are swapped against Materials, so each registry is also tested with the
    // other's declaration.
    static constexpr ContributionKind kind = ContributionKind::previewRealizer;
    static constexpr ContributionKind otherKind = ContributionKind::materialRealizer;
};

// Each typed test runs once for materials and once for previews. The base class depends on the
// type parameter, so the tests have to reach its members through this->.
template <class Kind> class RealizerRegistryTest : public ::testing::Test {
protected:
    using Realizer = typename Kind::Realizer;
    using Registry = typename Kind::Registry;

    // Makes a realizer that answers for exactly the given keys; with an empty set it answers for
    // none.
    static std::shared_ptr<Realizer> realizer(std::set<std::string> keys) {
        return std::make_shared<KeyedRealizer<Realizer>>(std::move(keys));
    }

    static ExtensionManifest manifest(std::string id, std::vector<ContributionKind> kinds) {
        ExtensionManifest result;
        result.id = std::move(id);
        result.contributes = std::move(kinds);
        return result;
    }

    // The proxy an extension with these kinds receives, seen as the extension sees it.
    struct Proxy {
        // The service, the gate and the registrations handle as the host receives them. The typed
        // registry beside them is the same service after a cast.
        GatedServiceProxy parts;
        std::shared_ptr<Registry> registry;
    };
    // Asks the union registry for a new proxy on each call. The manifest carries only the id and
    // the declared kinds, and the kinds are what the gate decides on.
    Proxy proxyFor(std::vector<ContributionKind> kinds, std::string id = "com.example.ext") {
        GatedServiceProxy parts = registry_->gatedProxy(manifest(std::move(id), std::move(kinds)));
        auto typed = hostServiceAs<Registry>(parts.service);
        return Proxy{parts, typed};
    }

    // Each test gets its own registry, so keys and registrations do not carry over. It is held by
    // shared pointer, which lets a test drop it while tokens are still around.
    std::shared_ptr<typename Kind::Union> registry_ = Kind::Union::create();
};

using RealizerKinds = ::testing::Types<Materials, Previews>;
TYPED_TEST_SUITE(RealizerRegistryTest, RealizerKinds);

TYPED_TEST(RealizerRegistryTest, NewestRegistrationAnswersForAKey) {
    auto& registry = *this->registry_;
    EXPECT_EQ(registry.realizer("frosted"), nullptr);
    EXPECT_FALSE(registry.isRealizable("frosted"));

    const auto older = this->realizer({"frosted", "solid"});
    const auto newer = this->realizer({"frosted"});
    // Answers for no key, so although it is registered last it must not hide the older ones. The
    // lookup takes the newest realizer that knows the key, not simply the newest: "frosted" goes
    // to newer and "solid" falls through to older.
    const auto silent = this->realizer({});
    const auto olderToken = registry.registerRealizer(older);
    const auto newerToken = registry.registerRealizer(newer);
    registry.registerRealizer(silent);
    EXPECT_EQ(registry.realizer("frosted"), newer);
    EXPECT_EQ(registry.realizer("solid"), older);
    EXPECT_TRUE(registry.isRealizable("solid"));
    EXPECT_FALSE(registry.isRealizable("media"));

    newerToken->dispose();
    EXPECT_EQ(registry.realizer("frosted"), older) << "the next newest wins again";
    // The returned token is dropped on purpose. The registration still holds below, so a token
    // ends it only through dispose, not by being destroyed.
    registry.registerRealizer(newer);
    olderToken->dispose();
    // The second dispose must do nothing. In particular, it must not take away the registration of
    // newer made just before.
    olderToken->dispose();
    EXPECT_EQ(registry.realizer("frosted"), newer);
    EXPECT_EQ(registry.realizer("solid"), nullptr);

    EXPECT_THROW(registry.registerRealizer(nullptr), std::invalid_argument);

    const auto token = registry.registerRealizer(this->realizer({"x"}));
    // Releases the fixture's hold on the registry. The local reference named registry must not be
    // used from here on; only the token is.
    this->registry_.reset();
    EXPECT_NO_THROW(token->dispose()) << "a token outliving its registry does nothing";
}

TYPED_TEST(RealizerRegistryTest, GateAdmitsOnlyDeclaredRealizers) {
    // The additional command kind does no harm: the gate asks whether the needed kind is among
    // those declared.
    auto declared = this->proxyFor({ContributionKind::command, TypeParam::kind}, "com.example.a");
    auto undeclared = this->proxyFor({TypeParam::otherKind}, "com.example.b");
    ASSERT_NE(declared.registry, nullptr) << "the service half is the realizer registry";
    ASSERT_NE(undeclared.registry, nullptr);
    EXPECT_NE(declared.registry, undeclared.registry) << "every lookup gets its own proxy";
    // Service and gate are two views of one object. That is how a refused call on the service
    // becomes visible to the host through the gate.
    EXPECT_EQ(std::dynamic_pointer_cast<typename TypeParam::Gated>(declared.parts.service).get(),
              dynamic_cast<typename TypeParam::Gated*>(declared.parts.gate.get()));

    const auto kept = this->realizer({"live"});
    declared.registry->registerRealizer(kept);
    EXPECT_FALSE(declared.parts.gate->gateViolated());
    EXPECT_EQ(this->registry_->realizer("live"), kept);

    // A refusal neither throws nor returns null. The extension gets a token it can dispose as
    // usual, and only the gate records what happened.
    const auto refusedToken = undeclared.registry->registerRealizer(this->realizer({"icon"}));
    ASSERT_NE(refusedToken, nullptr);
    EXPECT_TRUE(undeclared.parts.gate->gateViolated());
    EXPECT_FALSE(declared.parts.gate->gateViolated()) << "one extension's violation is its own";
    EXPECT_FALSE(this->registry_->isRealizable("icon")) << "a refused realizer is not registered";
    refusedToken->dispose();
    EXPECT_EQ(this->registry_->realizer("live"), kept) << "the inert token removes nothing";
    EXPECT_TRUE(undeclared.parts.gate->gateViolated()) << "a violation is never undone";

    // Reading is never gated.
    EXPECT_EQ(undeclared.registry->realizer("live"), kept);
    EXPECT_TRUE(undeclared.registry->isRealizable("live"));

    // A manifest that declares nothing at all is refused in the same way as one that declares the
    // wrong kind.
    auto none = this->proxyFor({});
    none.registry->registerRealizer(this->realizer({"x"}));
    EXPECT_TRUE(none.parts.gate->gateViolated());
}

// Regression: a realizer registered through the proxy outlived the activation that was rolled
// back for it, because the activation only kept tokens of its direct registrations.
TYPED_TEST(RealizerRegistryTest, RollbackWithdrawsWhatTheProxyRegistered) {
    // Registered directly and not through a proxy, so the rollback must leave it alone. It shares
    // the key "frosted" with the extension's realizer to show which one answers before and after.
    auto host = this->realizer({"frosted"});
    this->registry_->registerRealizer(host);

    // The activation keeps the proxy's registrations with its own tokens, as a context does.
    std::vector<std::shared_ptr<platform::Disposable>> rollback;
    auto proxy = this->proxyFor({TypeParam::kind});
    // The handle is stored before anything has been registered. It stands for whatever the proxy
    // registers later, so both realizers below are covered by this one entry.
    rollback.push_back(proxy.parts.registrations);
    const auto first = this->realizer({"frosted", "tinted"});
    const auto second = this->realizer({"live"});
    proxy.registry->registerRealizer(first);
    const auto handed = proxy.registry->registerRealizer(second);
    EXPECT_EQ(this->registry_->realizer("frosted"), first);

    // Disposes from the newest entry to the oldest, the usual order for undoing steps that may
    // build on one another.
    for (auto it = rollback.rbegin(); it != rollback.rend(); ++it) {
        (*it)->dispose();
    }
    EXPECT_EQ(this->registry_->realizer("frosted"), host) << "the host's own realizer stays";
    EXPECT_FALSE(this->registry_->isRealizable("tinted"));
    EXPECT_FALSE(this->registry_->isRealizable("live"));
    EXPECT_NO_THROW(handed->dispose()) << "the extension's own token is spent, not broken";
    EXPECT_EQ(this->registry_->realizer("frosted"), host);
}

// Regression: an extension that kept its proxy after its activation was rolled back or
// deactivated could still register realizers through it.
TYPED_TEST(RealizerRegistryTest, ProxyKeptAfterItsActivationRegistersNothing) {
    auto proxy = this->proxyFor({TypeParam::kind});
    // Disposing the handle closes the proxy even though nothing was registered yet. Closing alone
    // is no violation.
    proxy.parts.registrations->dispose();
    EXPECT_FALSE(proxy.parts.gate->gateViolated());

    // The needed kind is declared, so it is the closed proxy that causes this refusal. It is
    // recorded as a violation like an undeclared kind, and the caller still gets a harmless token.
    const auto token = proxy.registry->registerRealizer(this->realizer({"late"}));
    ASSERT_NE(token, nullptr);
    EXPECT_FALSE(this->registry_->isRealizable("late"));
    EXPECT_TRUE(proxy.parts.gate->gateViolated());
    EXPECT_NO_THROW(token->dispose());
}

// Withdrawing and closing are separate steps: disposeAll ends the registrations and leaves the
// proxy open, close refuses new ones and leaves the existing ones in place, and dispose leaves
// nothing registered.
TYPED_TEST(RealizerRegistryTest, ProxyWithdrawsAndClosesSeparately) {
    auto proxy = this->proxyFor({TypeParam::kind});
    // The cast to a reference throws std::bad_cast if the proxy has another type, so the test
    // cannot go on with a wrong object.
    auto& gated = dynamic_cast<typename TypeParam::Gated&>(*proxy.registry);

    const auto own = this->realizer({"a"});
    const auto ownToken = gated.registerRealizer(own);
    gated.registerRealizer(this->realizer({"b"}));
    ownToken->dispose();
    EXPECT_FALSE(this->registry_->isRealizable("a")) << "the extension may end one itself";
    EXPECT_TRUE(this->registry_->isRealizable("b"));

    // Only "b" is left to withdraw here, because "a" was already ended through its own token.
    gated.disposeAll();
    EXPECT_FALSE(this->registry_->isRealizable("b"));
    EXPECT_TRUE(gated.isOpen()) << "withdrawing is not closing";
    gated.registerRealizer(this->realizer({"c"}));
    EXPECT_TRUE(this->registry_->isRealizable("c"));
    EXPECT_FALSE(gated.gateViolated());

    gated.close();
    EXPECT_FALSE(gated.isOpen());
    EXPECT_TRUE(this->registry_->isRealizable("c")) << "closing keeps what is registered";
    gated.registerRealizer(this->realizer({"d"}));
    EXPECT_FALSE(this->registry_->isRealizable("d"));
    EXPECT_TRUE(gated.gateViolated());
    // The proxy is already closed, yet dispose must still withdraw "c". Treating a closed proxy as
    // finished would leave that realizer registered.
    gated.dispose();
    EXPECT_FALSE(this->registry_->isRealizable("c"));
}

// Destroying the proxy does not end what was registered through it, and the token does not need
// the proxy to work. An extension that drops its proxy can therefore still end its registration
// later.
TYPED_TEST(RealizerRegistryTest, TokenKeptWithoutItsProxyStillEndsTheRegistration) {
    std::shared_ptr<platform::Disposable> token;
    {
        auto proxy = this->proxyFor({TypeParam::kind});
        token = proxy.registry->registerRealizer(this->realizer({"kept"}));
    }
    EXPECT_TRUE(this->registry_->isRealizable("kept"));
    token->dispose();
    EXPECT_FALSE(this->registry_->isRealizable("kept"));
}

// The generation rises by one with each registration and each registration ended: two
// registrations give 2, ending a gives 3, registering through the proxy gives 4 and withdrawing
// that gives 5. Code that watches the number can tell from it that the keys may have changed.
TEST(BarMaterialRealizerUnionRegistry, GenerationAndKeysFollowRegistrations) {
    const auto registry = BarMaterialRealizerUnionRegistry::create();
    EXPECT_EQ(registry->generation(), 0);
    EXPECT_TRUE(registry->realizableKeys().empty());

    const auto a = registry->registerRealizer(
        std::make_shared<KeyedRealizer<BarMaterialRealizer>>(std::set<std::string>{"x", "y"}));
    const auto b = registry->registerRealizer(
        std::make_shared<KeyedRealizer<BarMaterialRealizer>>(std::set<std::string>{"y", "z"}));
    EXPECT_EQ(registry->generation(), 2);
    EXPECT_EQ(registry->realizableKeys(), (std::set<std::string>{"x", "y", "z"}));

    a->dispose();
    EXPECT_EQ(registry->generation(), 3);
    a->dispose();
    EXPECT_EQ(registry->generation(), 3) << "a spent token changes nothing";
    // Only "x" disappears with a. Its other key "y" is also provided by b, so the set has to be
    // derived from the registrations that remain.
    EXPECT_EQ(registry->realizableKeys(), (std::set<std::string>{"y", "z"}));

    ExtensionManifest manifest;
    manifest.contributes = {ContributionKind::materialRealizer};
    auto proxy = registry->gatedProxy(manifest);
    const auto gated = hostServiceAs<BarMaterialRealizerRegistry>(proxy.service);
    // The proxy reports the union registry's generation and keys, not a count of its own, and
    // creating it did not raise the number.
    EXPECT_EQ(gated->generation(), 3);
    EXPECT_EQ(gated->realizableKeys(), registry->realizableKeys());
    gated->registerRealizer(
        std::make_shared<KeyedRealizer<BarMaterialRealizer>>(std::set<std::string>{"w"}));
    EXPECT_EQ(registry->generation(), 4);
    proxy.registrations->dispose();
    EXPECT_EQ(registry->generation(), 5);
    // The key "w" went when the proxy's registrations were disposed, so ending b leaves no key
    // behind.
    b->dispose();
    EXPECT_TRUE(registry->realizableKeys().empty());
}

TEST(ProxyRegistrations, ForgetsRegistrationsTheExtensionEndedItself) {
    const auto registrations = ProxyRegistrations::create();
    int ended = 0;
    // Counts each call without guarding against repeats, so a registration disposed twice would
    // push the total too high. The counter is held by reference and has to outlive the objects.
    struct Counting final : platform::Disposable {
        explicit Counting(int& count) : count_(count) {}
        void dispose() override { ++count_; }
        int& count_;
    };
    // Holds on to the returned tokens, so the live count of 0 below results from dispose and not
    // from the tokens being destroyed.
    std::vector<std::shared_ptr<platform::Disposable>> handed;
    for (int i = 0; i < 100; ++i) {
        handed.push_back(registrations->keep(std::make_shared<Counting>(ended)));
        handed.back()->dispose();
    }
    EXPECT_EQ(ended, 100);
    EXPECT_EQ(registrations->liveCount(), 0u) << "ended registrations are not hoarded";

    const auto live = registrations->keep(std::make_shared<Counting>(ended));
    EXPECT_EQ(registrations->liveCount(), 1u);
    // Ends the one registration still live, taking the count from 100 to 101. The extension's own
    // token for it is spent afterwards, so disposing it leaves the count at 101.
    registrations->disposeAll();
    EXPECT_EQ(ended, 101);
    live->dispose();
    EXPECT_EQ(ended, 101) << "each registration ends once";
    EXPECT_THROW(registrations->keep(nullptr), std::invalid_argument);
}

} // namespace
} // namespace vorlane
