// The launcher source and extension: kept applications in order with their indices and sections,
// the skip rule, the one rule of what is kept, drops that keep an application, and activation.
#include "Sources/Applications/KeptApplications.h"
#include "Sources/Applications/KeptCommandLine.h"
#include "Sources/Applications/LauncherExtension.h"
#include "Sources/Applications/LauncherSource.h"

#include "Engine/Model/HostServiceKeys.h"
#include "tests/Sources/HeldItemsTestSupport.h"
#include "tests/Support/ExecutorFixture.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace vorlane {
namespace {

using namespace held_test;

// Gives each test fresh fakes that it shares with the sources it makes, so a test sets up
// membership, icons or arrangement on the fixture and reads back what the source asked for.
// Nothing is passed to a source again after it is made: it sees later changes through the shared
// pointers and the arrangement callback.
class LauncherSourceTest : public test_support::ExecutorFixture {
protected:
    // The arrangement goes in as a callback that captures the fixture, so the source gets the
    // value current at the moment it asks, not the one at creation. A source made here must not
    // ask for it once the fixture is gone.
    std::shared_ptr<LauncherSource> makeSource() {
        return LauncherSource::create(
            "launchers", apps, membership,
            [this] {
                // Counted so that a test can tell how often one poll asks for the arrangement.
                ++arrangementReads;
                return arrangement;
            },
            files);
    }
    // Each call makes a new source, so nothing carries over between two polls except what the
    // fakes hold, such as the log in `apps`, which keeps growing. `order` stands for the items
    // already on the bar.
    std::vector<SourceItem> poll(std::vector<OrderedItem> order = {}) {
        return finish(makeSource()->items(std::move(order)));
    }

    std::shared_ptr<FakeApps> apps = std::make_shared<FakeApps>();
    std::shared_ptr<FakeMembership> membership = std::make_shared<FakeMembership>();
    std::shared_ptr<FakeFileProbe> files = std::make_shared<FakeFileProbe>();
    LauncherArrangement arrangement = LauncherArrangement::ownSection;
    // Runs on across polls; a test that checks it after more than one poll has to set it back to
    // zero first.
    int arrangementReads = 0;
};

TEST_F(LauncherSourceTest, KeptApplicationsBecomeLaunchersInOrderWithTheirIndices) {
    membership->add("bundle:A");
    membership->add("bundle:B");
    // The arrangement changes the section alone: identities, indices and order must come out the
    // same in both rounds.
    for (const auto& [arrangementCase, section] :
         {std::pair{LauncherArrangement::ownSection, "launchers"},
          std::pair{LauncherArrangement::intermingled, "primary"}}) {
        arrangement = arrangementCase;
        // Without this the second round would count the first round's read as well and see 2.
        arrangementReads = 0;
        const auto items = poll();
        // An assertion that stops the test, because the lines below index into `items`.
        ASSERT_EQ(idsOf(items),
                  (std::vector<std::string>{"item.launcher.bundle:A", "item.launcher.bundle:B"}));
        EXPECT_EQ(items[0].placement, (Placement{section, ItemPlacement::index(0)}));
        EXPECT_EQ(items[1].placement, (Placement{section, ItemPlacement::index(1)}));
        EXPECT_EQ(items[0].identity, ItemIdentity{"bundle:A"});
        EXPECT_EQ(items[1].traits, (TextSet{"app:B"}));
        // Two launchers but one read: the arrangement is taken once per poll, so a setting changed
        // midway cannot split the launchers of one poll over two sections.
        EXPECT_EQ(arrangementReads, 1);
    }
}

TEST_F(LauncherSourceTest, AnApplicationWithAnItemOnTheBarIsSkippedAndTheIndicesCloseUp) {
    membership->add("bundle:A");
    membership->add("bundle:B");
    // Only A has an item on the bar. B is second in the membership yet gets index 0 below, because
    // the index counts the launchers produced, not the place in the membership.
    const auto items = poll({windowOrderItem("A")});
    ASSERT_EQ(idsOf(items), (std::vector<std::string>{"item.launcher.bundle:B"}));
    EXPECT_EQ(items[0].placement, (Placement{"launchers", ItemPlacement::index(0)}));
    // The skipped application's service is never asked.
    EXPECT_EQ(apps->log, (std::vector<std::string>{"icon B", "name B"}));
}

TEST_F(LauncherSourceTest, AnApplicationWhoseWindowIsInAUserGroupIsSkippedToo) {
    membership->add("bundle:A");
    membership->add("bundle:B");
    // The group's own identity names no application. A is found only through the trait
    // `group:holds:app:A`, so the skip rule has to look at traits as well as at identities.
    OrderedItem group{"item.group.g", ItemIdentity{"group:usergroup:g"}, "primary",
                      TextSet{"group:member:container", "group:holds:app:A"}};
    EXPECT_EQ(idsOf(poll({group})), (std::vector<std::string>{"item.launcher.bundle:B"}));
    // A trait that only names the application inside another word keeps the launcher.
    group.traits = TextSet{"group:holds:app:AB"};
    // `app:AB` begins with `app:A`, so a prefix or substring match would wrongly drop A's
    // launcher; the whole identifier has to match.
    EXPECT_EQ(idsOf(poll({group})),
              (std::vector<std::string>{"item.launcher.bundle:A", "item.launcher.bundle:B"}));
}

// Each case replays its additions and then its removals on an empty membership and compares the
// launcher ids that come out, so a token added twice must still give one launcher.
TEST_F(LauncherSourceTest, MembershipEdgeCases) {
    struct Case {
        std::vector<std::string> added;
        std::vector<std::string> removed;
        std::vector<std::string> ids;
    };
    const std::vector<Case> cases = {
        {{"C"}, {}, {"item.launcher.C"}}, // no prefix: still an application
        {{"bundle:A", "bundle:A"}, {}, {"item.launcher.bundle:A"}}, // a repeat
        {{"bundle:A"}, {"bundle:A"}, {}},                           // added and removed
        {{}, {}, {}},
    };
    for (const auto& c : cases) {
        // The membership is shared by all rounds; without the reset, C from the first case would
        // show up among the ids of the second.
        membership->value = {};
        for (const auto& token : c.added) {
            membership->add(token);
        }
        // Removals come after the additions, so in the third case A is added, then removed, and
        // must leave no launcher.
        for (const auto& token : c.removed) {
            membership->remove(token);
        }
        EXPECT_EQ(idsOf(poll()), c.ids);
    }
    membership->value = {};
    membership->add("C");
    const auto items = poll({});
    ASSERT_EQ(items.size(), 1u);
    // The identity stays as it was kept, without a prefix being added, while the trait takes the
    // same `app:` form as for a prefixed one. That shared form lets the two kinds be matched
    // alike.
    EXPECT_EQ(items[0].identity, ItemIdentity{"C"});
    EXPECT_EQ(items[0].traits, (TextSet{"app:C"}));
    // An application with a window is recognised under an unprefixed identity too.
    EXPECT_TRUE(poll({windowOrderItem("C")}).empty());
}

TEST_F(LauncherSourceTest, LookFallsBackToTheBadgeSymbolAndTheBundleIdentifier) {
    apps->icons = {{"A", "icon-A"}};
    // B has an empty name and C has none; both must fall back to the identifier, so an empty name
    // counts as missing. Neither has an icon, which gives the badge symbol.
    apps->names = {{"A", "Alpha"}, {"B", ""}};
    membership->add("bundle:A");
    membership->add("bundle:B");
    membership->add("bundle:C");
    const auto items = poll();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].render, RenderSpec::icon(ImageRef::hostImage("icon-A"), "Alpha"));
    EXPECT_EQ(items[1].render, RenderSpec::icon(ImageRef::systemSymbol("app.badge"), "B"));
    EXPECT_EQ(items[2].render, RenderSpec::icon(ImageRef::systemSymbol("app.badge"), "C"));
    // One launcher after the other, icon before name.
    EXPECT_EQ(apps->log, (std::vector<std::string>{"icon A", "name A", "icon B", "name B", "icon C",
                                                   "name C"}));
}

TEST_F(LauncherSourceTest, ActivatingALauncherActivatesItsApplication) {
    membership->add("bundle:A");
    const auto items = poll();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].capabilities.keys(), (TextSet{"activate"}));
    ASSERT_TRUE(finish(items[0].capabilities.invoke<NoResult>("activate")).has_value());
    EXPECT_EQ(apps->activated, (std::vector<std::string>{"A"}));
}

// Stores a preference under each pin, activates each launcher and checks what reaches the
// application service. A stored value that cannot be used must not stop the start: the service is
// then called all the same, with no command line.
TEST_F(LauncherSourceTest, ALauncherStartsItsApplicationWithTheCommandLineKeptWithItsPin) {
    auto preferences = std::make_shared<ItemPreferenceStore>();
    struct Case {
        std::string application;
        // The pin's stored preference as a bar wrote it; none for a pin kept without one.
        std::optional<std::string> stored;
        // What the application service must receive: the decoded words, or none.
        std::optional<std::vector<std::string>> handed;
    };
    // A's third word holds spaces, a semicolon and a dollar sign and must arrive as one unchanged
    // word. D shows that one element that is not a string rejects the whole list; E and F show
    // that a list without a first word, or with an empty one, is rejected too.
    const std::vector<Case> cases{
        {"A", *KeptCommandLine::encode({"/opt/a", "--title", "two words; $HOME"}),
         std::vector<std::string>{"/opt/a", "--title", "two words; $HOME"}},
        {"B", std::nullopt, std::nullopt},
        {"C", "not a list", std::nullopt},
        {"D", "[\"d\", 3]", std::nullopt},
        {"E", "[]", std::nullopt},
        {"F", "[\"\", \"x\"]", std::nullopt},
    };
    for (const auto& c : cases) {
        membership->add("bundle:" + c.application);
        if (c.stored) {
            preferences->setValue(c.stored, KeptCommandLine::preferenceName, "launchers",
                                  ItemIdentity{"bundle:" + c.application}, ContextKey{});
        }
    }
    // Created directly rather than through `makeSource`, which passes no preference store.
    const auto source = LauncherSource::create(
        "launchers", apps, membership, [this] { return arrangement; }, files, preferences);
    const auto items = finish(source->items({}));
    // Every pin gives a launcher whatever its preference holds. Launchers follow the order of the
    // membership, which is why `items[i]` belongs to `cases[i]` below.
    ASSERT_EQ(items.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].application);
        // Emptied for each case, so that the single start expected below is the one this
        // activation made.
        apps->keptStarts.clear();
        ASSERT_TRUE(finish(items[i].capabilities.invoke<NoResult>("activate")).has_value());
        ASSERT_EQ(apps->keptStarts.size(), 1u);
        EXPECT_EQ(apps->keptStarts[0].first, cases[i].application);
        EXPECT_EQ(apps->keptStarts[0].second, cases[i].handed);
    }
}

// A process may run with arguments that are not UTF-8 (a file name in another encoding), which
// the stored preference cannot hold: keeping the application keeps no command line for it, and
// whatever the pin held before goes, rather than the bar failing.
TEST_F(LauncherSourceTest, ACommandLineThatIsNotUTF8IsNotKept) {
    ItemPreferenceStore preferences;
    const ItemIdentity pin{"bundle:A"};
    // A good command line is kept first, so that the empty result at the end proves a removal and
    // not just that nothing was ever written.
    KeptCommandLine::keep(preferences, "launchers", pin, std::vector<std::string>{"/opt/a"});
    ASSERT_TRUE(KeptCommandLine::kept(preferences, "launchers", pin).has_value());
    // The byte E9 opens a three-byte sequence in UTF-8, and the full stop after it is no
    // continuation byte, so the word is malformed. The full stop also ends the hex escape in the
    // literal.
    EXPECT_EQ(KeptCommandLine::encode({"/opt/a", "caf\xe9.txt"}), std::nullopt);
    KeptCommandLine::keep(preferences, "launchers", pin,
                          std::vector<std::string>{"/opt/a", "caf\xe9.txt"});
    EXPECT_EQ(KeptCommandLine::kept(preferences, "launchers", pin), std::nullopt);
}

TEST_F(LauncherSourceTest, ADropKeepsTheFirstApplicationAmongTheDroppedFiles) {
    // The drop below holds a folder, an entry whose identifier is empty, and a real entry. The
    // first two must be passed over rather than end the search, so the third becomes the target.
    files->directories = {{"/home/ada/Projects", true}};
    files->applications = {
        {"/usr/share/applications/org.example.Editor.desktop", "org.example.Editor.desktop"},
        {"/opt/empty.desktop", ""}};
    const auto source = makeSource();
    const auto target = finish(
        source->pinTarget(DropInfo{{"file:///home/ada/Projects", "file:///opt/empty.desktop",
                                    "file:///usr/share/applications/org.example.Editor.desktop"},
                                   {},
                                   {}}));
    EXPECT_EQ(target, ItemIdentity{"bundle:org.example.Editor.desktop"});
    // A file that the probe does not know as an application, and a drop with a web link but no
    // files, both give no target.
    EXPECT_FALSE(finish(source->pinTarget(DropInfo{{"file:///home/ada/notes.txt"}, {}, {}})));
    EXPECT_FALSE(finish(source->pinTarget(DropInfo{{}, {}, {"https://example.org/"}})));
    EXPECT_FALSE(source->pinsAtDropPosition());
    // The skip rule depends on the items already on the bar, so the source has to declare that it
    // reads the order.
    EXPECT_TRUE(source->readsOrder());
}

TEST_F(LauncherSourceTest, RegisteringAgainDisposesTheEarlierRegistrationAndReleaseTheLast) {
    auto registry = std::make_shared<RecordingSources>();
    auto source = makeSource();
    source->registerIn(registry);
    // Registering a second time must dispose the first registration, so that one source never
    // stands in the registry twice.
    source->registerIn(registry);
    EXPECT_EQ(registry->disposed(), (std::vector<std::string>{"launchers"}));
    // Drops the registry's own hold on the source, so that the reset below releases the last one
    // and the remaining registration is disposed, which makes two in all.
    registry->registered.clear();
    source.reset();
    EXPECT_EQ(registry->disposed().size(), 2u);

    auto refused = makeSource();
    registry->refuse = true;
    // The registry's refusal reaches the caller, and the source must not believe afterwards that
    // it is registered.
    EXPECT_THROW(refused->registerIn(registry), std::runtime_error);
    EXPECT_FALSE(refused->hasRegistration());
}

TEST(KeptApplications, OneRuleDecidesWhatIsKept) {
    MembershipOverride membership;
    membership.added = {ItemIdentity{"bundle:A"}, ItemIdentity{"B"}, ItemIdentity{"bundle:C"},
                        ItemIdentity{"bundle:"}};
    membership.removed = {ItemIdentity{"bundle:C"}};
    // A loses its prefix, B had none, and C is out because a removal outweighs an addition. A bare
    // `bundle:` has nothing after the prefix, so it is left whole instead of becoming an empty
    // identifier.
    EXPECT_EQ(KeptApplications::keptBundleIDs(membership), (TextSet{"A", "B", "bundle:"}));
    EXPECT_TRUE(KeptApplications::isKept(membership, "A"));
    EXPECT_TRUE(KeptApplications::isKept(membership, "B"));
    EXPECT_FALSE(KeptApplications::isKept(membership, "C"));
    EXPECT_EQ(KeptApplications::pinIdentity("A"), ItemIdentity{"bundle:A"});
    EXPECT_EQ(KeptApplications::pinnedBundleID(ItemIdentity{"bundle:A"}), "A");
    // Stricter than the kept set above: a pin has to have the prefix and something after it, so
    // both the bare prefix and the unprefixed A give none.
    EXPECT_FALSE(KeptApplications::pinnedBundleID(ItemIdentity{"bundle:"}));
    EXPECT_FALSE(KeptApplications::pinnedBundleID(ItemIdentity{"A"}));
}

// An application kept before its desktop entry was installed is kept under its windows' class
// name, and is the same application under its entry's identifier: un-keeping it under either
// must find that identity, as the membership holds it, and no other application's.
TEST(KeptApplications, AnApplicationIsFoundUnderItsNameWithOrWithoutItsEntrySuffix) {
    MembershipOverride membership;
    membership.added = {ItemIdentity{"bundle:viewer"}, ItemIdentity{"viewer.desktop"},
                        ItemIdentity{"bundle:viewer2"}, ItemIdentity{"bundle:paint.desktop"},
                        ItemIdentity{"bundle:gone"}};
    membership.removed = {ItemIdentity{"bundle:gone"}};
    using Identities = std::vector<ItemIdentity>;
    // The `.desktop` ending is ignored on both sides, and what is left must match in full:
    // `viewer` finds both of its forms but not `viewer2`, and `view` finds nothing. Identities
    // come back exactly as the membership holds them, in its order, and a removed one is not
    // found.
    const std::vector<std::pair<std::string, Identities>> cases = {
        {"viewer", {ItemIdentity{"bundle:viewer"}, ItemIdentity{"viewer.desktop"}}},
        {"viewer.desktop", {ItemIdentity{"bundle:viewer"}, ItemIdentity{"viewer.desktop"}}},
        {"paint", {ItemIdentity{"bundle:paint.desktop"}}},
        {"viewer2.desktop", {ItemIdentity{"bundle:viewer2"}}},
        {"view", {}},
        {"gone", {}},
    };
    for (const auto& [application, expected] : cases) {
        EXPECT_EQ(KeptApplications::keptIdentities(membership, application), expected)
            << application;
        // Both questions must agree: an application is kept exactly when at least one identity is
        // found for it.
        EXPECT_EQ(KeptApplications::isKept(membership, application), !expected.empty())
            << application;
    }
}

TEST(LauncherExtension, ArrangementParsing) {
    EXPECT_EQ(LauncherExtension::arrangement("intermingled"), LauncherArrangement::intermingled);
    // A missing, unknown, empty or differently capitalised value falls back to the section of its
    // own.
    for (const std::optional<std::string>& stored :
         {std::optional<std::string>(), std::optional<std::string>("own-section"),
          std::optional<std::string>("mixed"), std::optional<std::string>(""),
          std::optional<std::string>("Intermingled")}) {
        EXPECT_EQ(LauncherExtension::arrangement(stored), LauncherArrangement::ownSection);
    }
    EXPECT_EQ(parseLauncherArrangement("own-section"), LauncherArrangement::ownSection);
    // The parser itself reports no value for a text it does not know; the fallback is added by
    // `LauncherExtension::arrangement`.
    EXPECT_FALSE(parseLauncherArrangement("Own-Section"));
}

// Holds an extension whose arrangement callback always answers `intermingled`, the value that is
// not the default, so a launcher in the section `primary` shows that the callback reached the
// source.
class LauncherExtensionTest : public test_support::ExecutorFixture {
protected:
    LauncherExtension extension{"app.vorlane.launchers", "app.vorlane.launchersource",
                                [] { return LauncherArrangement::intermingled; },
                                std::make_shared<FakeFileProbe>()};
    std::shared_ptr<FakeContext> context = std::make_shared<FakeContext>();
    std::shared_ptr<FakeApps> apps = std::make_shared<FakeApps>();
    std::shared_ptr<FakeMembership> membership = std::make_shared<FakeMembership>();
};

TEST_F(LauncherExtensionTest, MissingOrMistypedServicesStopActivationBeforeAnythingIsRegistered) {
    EXPECT_EQ(missingServiceOf<LauncherActivationError>(extension, context), "apps");
    // An "apps" failure stops before the membership is looked up.
    EXPECT_EQ(context->looked, (std::vector<std::string>{"apps"}));

    // A service of the wrong type is reported under the same name as a missing one.
    context->services = {{"apps", unrelatedService()}, {"membership", membership}};
    EXPECT_EQ(missingServiceOf<LauncherActivationError>(extension, context), "apps");
    context->services = {{"apps", apps}};
    EXPECT_EQ(missingServiceOf<LauncherActivationError>(extension, context), "membership");
    context->services = {{"apps", apps}, {"membership", unrelatedService()}};
    EXPECT_EQ(missingServiceOf<LauncherActivationError>(extension, context), "membership");
    // Checked after all four failed activations, so none of them may have left a source or a page
    // behind.
    EXPECT_TRUE(context->registeredNothing());
}

TEST_F(LauncherExtensionTest, ActivationRegistersTheSourceAndItsPage) {
    context->services = {{"apps", apps}, {"membership", membership}};
    membership->add("bundle:A");
    extension.activate(context);
    ASSERT_EQ(context->sourceRegistry->registered.size(), 1u);
    const auto& source = context->sourceRegistry->registered[0];
    EXPECT_EQ(source->id(), "app.vorlane.launchersource");
    // Polls the source through the registry, which shows that the services found in the context
    // are the ones it works with.
    const auto items = finish(source->items({}));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].placement.section, "primary");

    ASSERT_EQ(context->pageRegistry->pages.size(), 1u);
    const SettingsPage& page = context->pageRegistry->pages[0];
    EXPECT_EQ(page.id, "app.vorlane.launchers.settings");
    EXPECT_EQ(page.title, "Launcher");
    ASSERT_EQ(page.sections.size(), 1u);
    EXPECT_EQ(page.sections[0].title, "Arrangement");
    const auto* picker = page.sections[0].rows.at(0).control<SettingsPicker>();
    // The control is a null pointer when the row holds another kind, so this has to stop the test
    // before the picker is read.
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->binding.key, "arrangement");
    // The page's default is independent of the arrangement in use, which is `intermingled` in this
    // fixture.
    EXPECT_EQ(picker->defaultValue, "own-section");
    EXPECT_EQ(picker->options.size(), 2u);
    EXPECT_EQ(LauncherExtension::sectionTargets(),
              (std::vector<std::string>{"launchers", "primary"}));
    EXPECT_EQ(extension.manifest().contributes,
              (std::vector<ContributionKind>{ContributionKind::itemSource,
                                             ContributionKind::settingsPane}));
}

// The source has to be registered before the page is declared. In the other order a refusal would
// leave a settings page for a source that does not exist.
TEST_F(LauncherExtensionTest, ARefusedRegistrationDeclaresNoPage) {
    context->services = {{"apps", apps}, {"membership", membership}};
    context->sourceRegistry->refuse = true;
    EXPECT_THROW(extension.activate(context), std::runtime_error);
    EXPECT_TRUE(context->pageRegistry->pages.empty());
}

} // namespace
} // namespace vorlane
