// The grouping source extension: its manifest and service lookups, and, loaded by the extension
// loader into a resolution host, the grouped and sectioned bar it yields, following Space changes
// and user-group edits until it is deactivated.
#include "Sources/Composition/GroupingSourceExtension.h"

#include "Engine/Loading/LoadedContext.h"
#include "Engine/Model/HostServiceKeys.h"
#include "Sources/Composition/CompositionProducer.h"
#include "Sources/Composition/ExistenceOracle.h"
#include "Sources/Composition/UserGroupStore.h"
#include "Sources/Grouping/GroupsProducer.h"
#include "Sources/Grouping/WindowSourceUpstream.h"
#include "Sources/Windows/WindowSourceActivationError.h"
#include "tests/Engine/Loading/LoaderTestSupport.h"
#include "tests/Engine/Resolution/ResolutionHostTestSupport.h"
#include "tests/Sources/SourcesTestSupport.h"
#include "tests/Sources/Support/BuiltInLoading.h"
#include "tests/Sources/Support/WindowChainFakes.h"

#include <gtest/gtest.h>

#include <chrono>

namespace vorlane {
namespace {

using test_support::builtInRegistries;
using test_support::FakeAppService;
using test_support::FakeSpaceService;
using test_support::FakeWindowService;
using test_support::HostFixture;
using test_support::WindowChainFakes;
using test_support::windowInfo;

constexpr const char* extensionID = "app.vorlane.grouping";
constexpr const char* sourceID = "app.vorlane.groupingsource";

TEST(GroupingSourceExtension, ManifestAndDefaults) {
    const GroupingSourceExtension extension(extensionID, sourceID);
    const auto& manifest = extension.manifest();
    EXPECT_EQ(manifest.id, extensionID);
    EXPECT_EQ(manifest.name, "Grouped Windows");
    EXPECT_EQ(manifest.summary, "Groups the current-desktop windows into one item per app.");
    EXPECT_EQ(manifest.contributes,
              (std::vector<ContributionKind>{ContributionKind::itemSource,
                                             ContributionKind::inputBinding}));
    EXPECT_EQ(manifest.version, (SemanticVersion{1, 0, 0}));
    EXPECT_TRUE(manifest.userMayDisable);
    EXPECT_EQ(manifest.strings.en,
              (std::map<std::string, std::string>{{"title", "Grouped Windows"}}));
    EXPECT_TRUE(manifest.icons.empty());

    const auto* strategy = dynamic_cast<const ByAppGroupingStrategy*>(extension.strategy().get());
    ASSERT_NE(strategy, nullptr);
    EXPECT_EQ(strategy->id(), "app.vorlane.groups.by-app");
    EXPECT_EQ(strategy->appTraitPrefix(), "app:");
    EXPECT_EQ(strategy->section(), "primary");
    EXPECT_EQ(strategy->flavour(), GroupFlavour::singleIcon);
    EXPECT_EQ(GroupingSourceExtension::sectionTargets(), (std::vector<std::string>{"primary"}));
}

// Activating the extension directly in a context, to see the error it throws.
class GroupingActivation : public ::testing::Test {
protected:
    void SetUp() override { platform::setMainExecutor(&f.executor); }

    std::optional<std::string> activate(ServiceTable::Services table) {
        const GroupingSourceExtension extension(extensionID, sourceID);
        auto registries = builtInRegistries(f.host, std::move(table));
        auto context = LoadedContext::create(extension.manifest(), registries,
                                             std::make_shared<Rollback>(extension.manifest()));
        GroupingSourceExtension active(extensionID, sourceID);
        try {
            active.activate(context);
        } catch (const WindowSourceActivationError& error) {
            return error.serviceKey();
        }
        return std::nullopt;
    }

    HostFixture f;
    WindowChainFakes services;
};

TEST_F(GroupingActivation, TheFirstMissingOrMistypedServiceIsNamedAndNothingIsRegistered) {
    const std::vector<std::string> keys = {"windows", "spaces", "apps", "existence-oracle",
                                           "user-group-store"};
    for (const auto& key : keys) {
        auto missing = services.table();
        missing.erase(key);
        EXPECT_EQ(activate(missing), key) << "missing " << key;

        auto mistyped = services.table();
        mistyped[key] = makeHostService(std::make_shared<int>(7));
        EXPECT_EQ(activate(mistyped), key) << "mistyped " << key;
    }
    f.resolve();
    EXPECT_EQ(f.host->pollCount(sourceID), 0);
    EXPECT_EQ(services.spaces->subscriptionCount(), 0u);
}

TEST_F(GroupingActivation, EachActivationStartsWithNoMissStreaks) {
    (void)services.oracle->candidatesToPrune({ItemIdentity{"window:Z:1"}});
    services.spaces->windowsBySpace = {{"1", {windowInfo("A", 1)}}};
    (void)services.oracle->candidatesToPrune({ItemIdentity{"window:Z:1"}});
    ASSERT_TRUE(services.oracle->hasMissStreaks());
    EXPECT_EQ(activate(services.table()), std::nullopt);
    EXPECT_FALSE(services.oracle->hasMissStreaks());
}

// The extension loaded by the loader into a resolution host beside a launcher source.
class GroupedBar : public ::testing::Test {
protected:
    GroupedBar() {
        registries = builtInRegistries(f.host, services.table());
        loader = std::make_unique<ExtensionLoader>(
            registries, std::make_shared<testing::FixedClassifier>(),
            std::make_shared<QuarantineLedger>(3, std::make_shared<InMemoryQuarantineStore>()),
            SemanticVersion{1, 0, 0}, std::make_shared<InMemoryConsentStore>());
        pending = f.host->onPendingWork([this] { ++pendingAnnouncements; });
        launchers =
            f.add("launchers", false,
                  {test_support::sourceItem("launcher.files", "bundle:files", "launchers")});
        services.apps->icons = {{"org.example.A", "icon-A"}};
        services.windows->windows = {
            windowInfo("org.example.A", 1, "One"), windowInfo("org.example.B", 2, "Two"),
            windowInfo("org.example.A", 3, "Three"), windowInfo("org.example.C", 4, "Four")};
    }

    ActivationStatus load() {
        const GroupingSourceExtension prototype(extensionID, sourceID);
        return loader->load(ExtensionCandidate(
            prototype.manifest(),
            [] { return std::make_shared<GroupingSourceExtension>(extensionID, sourceID); },
            std::nullopt, std::nullopt));
    }

    // Section and identifier of each slot, in slot order.
    std::vector<std::string> bar(const std::vector<ResolvedSlot>& slots) {
        std::vector<std::string> placed;
        for (const auto& slot : slots) {
            placed.push_back(slot.section + "/" + std::to_string(slot.position) + " " + slot.id);
        }
        return placed;
    }

    HostFixture f;
    WindowChainFakes services;
    std::shared_ptr<ExtensionHostRegistries> registries;
    std::unique_ptr<ExtensionLoader> loader;
    std::shared_ptr<platform::Disposable> pending;
    int pendingAnnouncements = 0;
    std::shared_ptr<test_support::ScriptedSource> launchers;
};

TEST_F(GroupedBar, WindowsOfOneApplicationComposeIntoOneGroupAfterTheGroupsAndBesideTheLaunchers) {
    ASSERT_EQ(load(), ActivationStatus::active());
    EXPECT_EQ(bar(f.resolve()),
              (std::vector<std::string>{"launchers/0 launcher.files",
                                        "primary/0 item.group.app:org.example.A",
                                        "primary/1 item.window.window:org.example.B:2",
                                        "primary/2 item.window.window:org.example.C:4"}));
    const auto items = f.host->resolvedItemsByID();
    const SourceItem& group = items.at("item.group.app:org.example.A");
    EXPECT_EQ(group.identity.token, "group:app:org.example.A");
    EXPECT_EQ(group.traits, (TextSet{"app:org.example.A", "windowcount:2"}));
    RenderAttributes look;
    look.image = ImageRef::hostImage("icon-A");
    EXPECT_EQ(group.render, RenderSpec::composed(look));
    EXPECT_EQ(f.host->decoratedAttributesByID().at("item.group.app:org.example.A").image,
              ImageRef::hostImage("icon-A"));

    // The click binding: a primary click on an expandable item activates it.
    EXPECT_EQ(registries->bindings().unionList(), GroupsProducer::inputBindings());
}

TEST_F(GroupedBar, TheRegisteredSourceIsTheCompositionProducerOverTheWindowChain) {
    ASSERT_EQ(load(), ActivationStatus::active());
    f.resolve();
    EXPECT_EQ(f.host->pollCount(sourceID), 1);
    EXPECT_EQ(f.host->pollCount(std::string(extensionID) + ".windowsource"), 0);
    EXPECT_EQ(services.spaces->subscriptionCount(), 1u);
}

TEST_F(GroupedBar, ASpaceChangeAndAUserGroupEditEachLeadToARefresh) {
    ASSERT_EQ(load(), ActivationStatus::active());
    f.resolve();
    const int before = pendingAnnouncements;

    // On Space 2, A has no windows left.
    services.windows->windows = {windowInfo("org.example.B", 2, "Two"),
                                 windowInfo("org.example.C", 4, "Four")};
    services.spaces->changeSpace("2");
    EXPECT_EQ(f.host->pendingSignals(), (std::set<std::string>{sourceID}));
    EXPECT_EQ(pendingAnnouncements, before + 1) << "whoever drives refreshes is told";
    f.close();
    EXPECT_EQ(f.host->pollCount(sourceID), 2);
    EXPECT_FALSE(f.host->resolvedItemsByID().contains("item.group.app:org.example.A"));

    services.store->save(UserGroupRecord{
        UserGroupStore::identityToken("U1"),
        "Pair",
        {ItemIdentity{"window:org.example.C:4"}, ItemIdentity{"window:org.example.B:2"}},
        GroupFlavour::overlap,
        SettingsBag::empty()});
    EXPECT_EQ(f.host->pendingSignals(), (std::set<std::string>{sourceID}));
    EXPECT_EQ(pendingAnnouncements, before + 2);
    f.close();
    EXPECT_EQ(f.host->pollCount(sourceID), 3);
    const auto items = f.host->resolvedItemsByID();
    ASSERT_TRUE(items.contains("item.group.group:usergroup:U1"));
    EXPECT_FALSE(items.contains("item.window.window:org.example.B:2"));
    EXPECT_TRUE(items.at("item.group.group:usergroup:U1").traits.contains("group-flavour:overlap"));
    EXPECT_EQ(bar(f.resolve()),
              (std::vector<std::string>{"launchers/0 launcher.files",
                                        "primary/0 item.group.group:usergroup:U1"}));
}

TEST_F(GroupedBar, DeactivatingEndsTheChainItsSubscriptionsAndItsBinding) {
    ASSERT_EQ(load(), ActivationStatus::active());
    f.resolve();
    ASSERT_TRUE(loader->deactivate(extensionID));
    f.resolve();
    EXPECT_EQ(f.host->pollCount(sourceID), 0);
    EXPECT_EQ(services.spaces->subscriptionCount(), 0u);
    EXPECT_TRUE(registries->bindings().unionList().empty());

    services.store->save(UserGroupRecord{UserGroupStore::identityToken("U1"),
                                         "Pair",
                                         {ItemIdentity{"a"}, ItemIdentity{"b"}},
                                         GroupFlavour::overlap,
                                         SettingsBag::empty()});
    services.spaces->changeSpace("2");
    EXPECT_TRUE(f.host->pendingSignals().empty());
}

TEST_F(GroupedBar, AnotherSourceUnderTheSameIdentifierMakesTheActivationFail) {
    (void)f.add(sourceID, false);
    EXPECT_EQ(load(), ActivationStatus::crashedOnActivate());
    EXPECT_TRUE(registries->bindings().unionList().empty());
    EXPECT_EQ(services.spaces->subscriptionCount(), 0u);
}

} // namespace
} // namespace vorlane
