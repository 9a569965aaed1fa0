// The resolution host reached the way extensions reach it: through the loader's per-extension
// context, which forwards source registrations, signals and decorations and withdraws them when
// the extension is deactivated.
#include "tests/Engine/Loading/LoaderTestSupport.h"
#include "tests/Engine/Resolution/ResolutionHostTestSupport.h"

#include <gtest/gtest.h>

namespace vorlane {
namespace {

using test_support::HostFixture;
using test_support::ScriptedDecoration;
using test_support::ScriptedSource;
using test_support::sourceItem;

class HostThroughExtensions : public ::testing::Test {
protected:
    HostThroughExtensions() {
        registries = ExtensionHostRegistries::forTesting(
            f.host, ChromeStrategyRegistry::create(), std::make_shared<ExpansionStrategyRegistry>(),
            std::make_shared<CommandRegistryHost>(std::string(Identity::hostNamespace)),
            std::make_shared<InputBindingUnionRegistry>(),
            std::make_shared<BarSurfaceBindingUnionRegistry>(),
            std::make_shared<GestureBindingUnionRegistry>(), {},
            std::make_shared<DeclaredSettingsPaneRegistry>(),
            std::make_shared<BadgeKindUnionRegistry>());
        loader = std::make_unique<ExtensionLoader>(
            registries, std::make_shared<testing::FixedClassifier>(),
            std::make_shared<QuarantineLedger>(3, std::make_shared<InMemoryQuarantineStore>()),
            SemanticVersion{1, 0, 0}, std::make_shared<InMemoryConsentStore>());
    }

    ActivationStatus load(const ExtensionManifest& manifest,
                          testing::ScriptedExtension::Body body) {
        return loader->load(ExtensionCandidate(
            manifest,
            [manifest, body] {
                return std::make_shared<testing::ScriptedExtension>(manifest, body);
            },
            std::nullopt, std::nullopt));
    }

    HostFixture f;
    std::shared_ptr<ExtensionHostRegistries> registries;
    std::unique_ptr<ExtensionLoader> loader;
};

TEST_F(HostThroughExtensions, AnExtensionsSourceAndDecorationTakePartUntilItIsDeactivated) {
    auto source = std::make_shared<ScriptedSource>("app.test.source", false,
                                                   std::vector{sourceItem("a", "tok.a")});
    auto mark = std::make_shared<ScriptedDecoration>("app.test.mark", ItemFilter{}, "*");
    const auto manifest = testing::makeManifest(
        "app.test", {ContributionKind::itemSource, ContributionKind::itemDecoration});
    const auto status = load(manifest, [&](const std::shared_ptr<ExtensionContext>& context) {
        (void)context->sources()->registerSource(source);
        (void)context->contribute(Contribution::itemDecoration(mark));
        context->sources()->signal("app.test.source");
        context->invalidateDecoration("app.test.mark");
    });
    ASSERT_TRUE(status.is<ActivationStatus::Active>());
    EXPECT_EQ(f.host->pendingSignals(), (std::set<std::string>{"app.test.source"}));
    EXPECT_EQ(f.host->pendingDecorationRefresh(), (std::set<std::string>{"app.test.mark"}));

    f.resolve();
    EXPECT_EQ(f.host->pollCount("app.test.source"), 1);
    EXPECT_EQ(f.host->decoratedAttributesByID().at("a").label, "*");

    ASSERT_TRUE(loader->deactivate("app.test"));
    f.resolve();
    EXPECT_EQ(f.host->pollCount("app.test.source"), 0);
    EXPECT_TRUE(f.host->decoratedAttributesByID().empty());
    EXPECT_TRUE(f.host->decorations().ordered().empty());
}

TEST_F(HostThroughExtensions, ASourceOfAnUndeclaredKindNeverReachesTheHost) {
    auto source = std::make_shared<ScriptedSource>("app.quiet.source", false);
    const auto manifest = testing::makeManifest("app.quiet", {ContributionKind::command});
    const auto status = load(manifest, [&](const std::shared_ptr<ExtensionContext>& context) {
        (void)context->sources()->registerSource(source);
    });
    EXPECT_FALSE(status.is<ActivationStatus::Active>());
    f.resolve();
    EXPECT_TRUE(source->ordersSeen.empty());
}

} // namespace
} // namespace vorlane
