// The loader with the bar's realizer registries published as host services: what an extension
// registers through its realizer proxy is withdrawn with its activation, an undeclared realizer
// ends the activation as crashed, and a proxy kept past the activation registers nothing.
#include "tests/Engine/Loading/LoaderTestSupport.h"

#include "Engine/Model/HostServiceKeys.h"
#include "Hosting/Materials/BarMaterialRealizerUnionRegistry.h"
#include "Hosting/Previews/WindowPreviewRealizerUnionRegistry.h"

#include "tests/Hosting/Extensions/KeyedRealizer.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace vorlane {
namespace {

using namespace vorlane::testing;
using Context = std::shared_ptr<ExtensionContext>;

using test_support::KeyedRealizer;

struct ProxiedMaterials {
    using Realizer = BarMaterialRealizer;
    using Registry = BarMaterialRealizerRegistry;
    using Union = BarMaterialRealizerUnionRegistry;
    static constexpr ContributionKind kind = ContributionKind::materialRealizer;
    static constexpr std::string_view key = HostServiceKeys::materials;
};

struct ProxiedPreviews {
    using Realizer = WindowPreviewRealizer;
    using Registry = WindowPreviewRealizerRegistry;
    using Union = WindowPreviewRealizerUnionRegistry;
    static constexpr ContributionKind kind = ContributionKind::previewRealizer;
    static constexpr std::string_view key = HostServiceKeys::previews;
};

template <class Kind> class LoaderRealizerProxyTest : public ::testing::Test {
protected:
    using Registry = typename Kind::Registry;

    LoaderRealizerProxyTest() { (void)h.host->services().bind(registry, std::string(Kind::key)); }

    // The extension's proxy, taken as the registry interface it offers.
    static std::shared_ptr<Registry> proxyOf(const Context& context) {
        return hostServiceAs<Registry>(context->service(std::string(Kind::key)));
    }

    static std::shared_ptr<typename Kind::Realizer> realizer(std::string key) {
        return std::make_shared<KeyedRealizer<typename Kind::Realizer>>(
            std::set<std::string>{std::move(key)});
    }

    LoaderHarness h;
    std::shared_ptr<typename Kind::Union> registry = Kind::Union::create();
};

using ProxiedRealizerKinds = ::testing::Types<ProxiedMaterials, ProxiedPreviews>;
TYPED_TEST_SUITE(LoaderRealizerProxyTest, ProxiedRealizerKinds);

// Regression: realizers registered through a proxy stayed after the activation ended, and the
// kept proxy went on registering.
TYPED_TEST(LoaderRealizerProxyTest, RealizersEndWithTheActivationAndAKeptProxyRegistersNothing) {
    std::shared_ptr<typename TestFixture::Registry> kept;
    const auto candidate = this->h.candidate(
        makeManifest("app.vorlane.glass", {TypeParam::kind}), [&](const Context& context) {
            kept = TestFixture::proxyOf(context);
            ASSERT_NE(kept, nullptr);
            (void)kept->registerRealizer(TestFixture::realizer("frost"));
        });
    ASSERT_EQ(this->h.loader->load(candidate), ActivationStatus::active());
    EXPECT_TRUE(this->registry->isRealizable("frost"));

    ASSERT_TRUE(this->h.loader->deactivate("app.vorlane.glass"));
    EXPECT_FALSE(this->registry->isRealizable("frost"));

    (void)kept->registerRealizer(TestFixture::realizer("late"));
    EXPECT_FALSE(this->registry->isRealizable("late"));
}

TYPED_TEST(LoaderRealizerProxyTest, AnUndeclaredRealizerEndsTheActivationAsCrashed) {
    const auto candidate = this->h.candidate(
        makeManifest("app.vorlane.glass", {ContributionKind::itemSource}),
        [](const Context& context) {
            (void)context->sources()->registerSource(std::make_shared<NamedSource>("glass"));
            (void)TestFixture::proxyOf(context)->registerRealizer(TestFixture::realizer("frost"));
        });
    EXPECT_EQ(this->h.loader->load(candidate), ActivationStatus::crashedOnActivate());
    EXPECT_FALSE(this->registry->isRealizable("frost"));
    EXPECT_TRUE(this->h.resolution->sourceRegistry.live.empty());
}

} // namespace
} // namespace vorlane
