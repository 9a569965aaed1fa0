// The window source extension: its manifest, the order and effect of its service lookups, the
// chain it registers, and the Space-change subscription it keeps.
#include "Sources/Composition/WindowSourceExtension.h"

#include "Engine/Model/HostServiceKeys.h"
#include "Sources/Composition/CompositionProducer.h"
#include "Sources/Composition/ExistenceOracle.h"
#include "Sources/Composition/UserGroupStore.h"
#include "Sources/Windows/WindowSource.h"
#include "Sources/Windows/WindowSourceActivationError.h"
#include "tests/Sources/SourcesTestSupport.h"
#include "tests/Sources/Support/BuiltInLoading.h"
#include "tests/Sources/Support/WindowChainFakes.h"

#include <gtest/gtest.h>

#include <chrono>

namespace vorlane {
namespace {

using namespace test_support;

constexpr const char* windowsExtensionID = "app.vorlane.windows";
constexpr const char* windowSourceID = "app.vorlane.windowsource";

TEST(WindowSourceExtension, Manifest) {
    const WindowSourceExtension extension(windowsExtensionID, windowSourceID);
    const auto& manifest = extension.manifest();
    EXPECT_EQ(manifest.id, windowsExtensionID);
    EXPECT_EQ(manifest.name, "Windows");
    EXPECT_EQ(manifest.summary, "The bundled current-desktop window source.");
    EXPECT_EQ(manifest.contributes,
              (std::vector<ContributionKind>{ContributionKind::itemSource,
                                             ContributionKind::inputBinding}));
    EXPECT_EQ(manifest.version, (SemanticVersion{1, 0, 0}));
    EXPECT_EQ(manifest.minimumHostVersion, (SemanticVersion{1, 0, 0}));
    EXPECT_TRUE(manifest.userMayDisable);
    EXPECT_EQ(manifest.strings.en, (std::map<std::string, std::string>{{"title", "Windows"}}));
    EXPECT_TRUE(manifest.icons.empty());
    EXPECT_EQ(WindowSourceExtension::sectionTargets(), (std::vector<std::string>{"primary"}));
    EXPECT_FALSE(extension.hasSpaceChangeSubscription());
}

// Activation straight in a context, to see the error and what was left.
class WindowActivation : public ::testing::Test {
protected:
    std::optional<std::string> activate(ServiceTable::Services table) {
        BuiltInHost host(std::move(table));
        WindowSourceExtension extension(windowsExtensionID, windowSourceID);
        auto context = LoadedContext::create(extension.manifest(), host.registries,
                                             std::make_shared<Rollback>(extension.manifest()));
        try {
            extension.activate(context);
        } catch (const WindowSourceActivationError& error) {
            EXPECT_FALSE(extension.hasSpaceChangeSubscription());
            EXPECT_TRUE(host.registries->bindings().unionList().empty());
            host.f.resolve();
            EXPECT_EQ(host.f.host->pollCount(windowSourceID), 0);
            return error.serviceKey();
        }
        return std::nullopt;
    }

    WindowChainFakes services;
};

TEST_F(WindowActivation, TheFirstMissingOrMistypedServiceIsNamedInLookupOrder) {
    const std::vector<std::string> keys = {"windows", "spaces", "apps", "existence-oracle",
                                           "user-group-store"};
    for (std::size_t index = 0; index < keys.size(); ++index) {
        auto missing = services.table();
        missing.erase(keys[index]);
        EXPECT_EQ(activate(missing), keys[index]);

        auto mistyped = services.table();
        // Another of the services under the key.
        mistyped[keys[index]] = keys[index] == "apps"
                                    ? std::shared_ptr<HostService>(services.windows)
                                    : std::shared_ptr<HostService>(services.apps);
        EXPECT_EQ(activate(mistyped), keys[index]);

        // Every later key missing as well: the earliest is still the one named.
        auto several = services.table();
        for (std::size_t later = index; later < keys.size(); ++later) {
            several.erase(keys[later]);
        }
        EXPECT_EQ(activate(several), keys[index]);
    }
    EXPECT_EQ(services.spaces->subscriptionCount(), 0u);
}

TEST_F(WindowActivation, TheOracleIsResetOnlyOnceEveryServiceIsFound) {
    services.spaces->windowsBySpace = {{"1", {windowInfo("A", 1)}}};
    (void)services.oracle->candidatesToPrune({ItemIdentity{"window:Z:1"}});
    ASSERT_TRUE(services.oracle->hasMissStreaks());
    auto withoutStore = services.table();
    withoutStore.erase("user-group-store");
    EXPECT_EQ(activate(withoutStore), "user-group-store");
    EXPECT_TRUE(services.oracle->hasMissStreaks());
    EXPECT_EQ(activate(services.table()), std::nullopt);
    EXPECT_FALSE(services.oracle->hasMissStreaks());
}

class WindowChain : public ::testing::Test {
protected:
    WindowChainFakes services;
    BuiltInHost host{services.table()};
    std::shared_ptr<WindowSourceExtension> extension =
        std::make_shared<WindowSourceExtension>(windowsExtensionID, windowSourceID);
};

TEST_F(WindowChain, TheProducerIsRegisteredOverAnUnregisteredInnerSource) {
    services.windows->windows = {windowInfo("A", 1, "One"), windowInfo("B", 2, "Two")};
    ASSERT_EQ(host.load(extension), ActivationStatus::active());
    EXPECT_EQ(idsOf(host.f.resolve()),
              (std::vector<std::string>{"item.window.window:A:1", "item.window.window:B:2"}));
    EXPECT_EQ(host.f.host->pollCount(windowSourceID), 1);
    EXPECT_EQ(host.f.host->pollCount(std::string(windowSourceID) + ".inner"), 0);
    EXPECT_EQ(host.registries->bindings().unionList(), WindowSource::inputBindings());
    // The inner source makes no subscription of its own; the extension makes one.
    EXPECT_EQ(services.spaces->subscriptionCount(), 1u);
}

TEST_F(WindowChain, ASpaceChangeRepollsTheChainUntilItsRegistryIsGone) {
    ASSERT_EQ(host.load(extension), ActivationStatus::active());
    host.f.resolve();
    services.spaces->changeSpace("2");
    EXPECT_EQ(host.f.host->pendingSignals(), (std::set<std::string>{windowSourceID}));
    host.f.close();
    EXPECT_EQ(host.f.host->pollCount(windowSourceID), 2);

    ASSERT_TRUE(host.loader->deactivate(windowsExtensionID));
    services.spaces->changeSpace("3");
    EXPECT_TRUE(host.f.host->pendingSignals().empty());
}

TEST_F(WindowChain, ActivatingTwiceKeepsOneSubscription) {
    ASSERT_EQ(host.load(extension), ActivationStatus::active());
    ASSERT_EQ(host.load(extension), ActivationStatus::active());
    EXPECT_EQ(services.spaces->subscriptionCount(), 1u);
    EXPECT_EQ(host.registries->bindings().unionList(), WindowSource::inputBindings());
    extension.reset();
    EXPECT_EQ(services.spaces->subscriptionCount(), 0u);
}

TEST_F(WindowChain, ARefusedRegistrationMakesNoSubscriptionAndNoBindings) {
    (void)host.f.add(windowSourceID, false);
    EXPECT_EQ(host.load(extension), ActivationStatus::crashedOnActivate());
    EXPECT_FALSE(extension->hasSpaceChangeSubscription());
    EXPECT_EQ(services.spaces->subscriptionCount(), 0u);
    EXPECT_TRUE(host.registries->bindings().unionList().empty());
}

} // namespace
} // namespace vorlane
