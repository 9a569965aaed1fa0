// The launching and recent-application sources: their selection, the applications they leave
// to the launchers (under either form of kept identity), the stored count, the launching state
// and the two extensions' activations.
#include "Sources/Applications/LaunchingExtension.h"
#include "Sources/Applications/LaunchingSource.h"
#include "Sources/Applications/LaunchingStateStore.h"
#include "Sources/Applications/RecentApplicationsExtension.h"
#include "Sources/Applications/RecentApplicationsSelection.h"
#include "Sources/Applications/RecentApplicationsSource.h"

#include "tests/Sources/HeldItemsTestSupport.h"
#include "tests/Support/ExecutorFixture.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <limits>

namespace vorlane {
namespace {

using namespace held_test;

// The tests set plain fields on shared in-memory fakes, let a source or extension read them, and
// compare what comes out. The two source fixtures build a new source for each poll and run its
// task to the end on the fixture's executor, so whatever carries over between polls lives in the
// fakes. The state store, the selection and the stored count are checked directly, without an
// executor. The extension tests activate against a fake context whose service map decides which
// lookups succeed, then look at what was registered.
class FakeLaunching final : public LaunchingService, public HostService {
public:
    std::vector<std::string> launchingBundleIDs() const override { return ids; }
    std::vector<std::string> ids;
};

class FakeRecent final : public RecentApplicationsReader {
public:
    // The count goes up inside the coroutine body, so a test can tell an unread list from an empty
    // one. The ids are a member, so co_return copies them and a later read gets the same list.
    platform::Task<std::vector<std::string>> recentBundleIDs() override {
        ++reads;
        co_return ids;
    }
    std::vector<std::string> ids;
    int reads = 0;
};

class LaunchingSourceTest : public test_support::ExecutorFixture {
protected:
    // An empty order stands for a bar with nothing on it. The source is a temporary, which lives
    // until finish has returned because both are in one full expression.
    std::vector<SourceItem> poll(std::vector<OrderedItem> order = {}) {
        return finish(LaunchingSource::create("launching", apps, membership, launching)
                          ->items(std::move(order)));
    }

    std::shared_ptr<FakeApps> apps = std::make_shared<FakeApps>();
    std::shared_ptr<FakeMembership> membership = std::make_shared<FakeMembership>();
    std::shared_ptr<FakeLaunching> launching = std::make_shared<FakeLaunching>();
};

TEST_F(LaunchingSourceTest, ALaunchingApplicationWithNothingOnTheBarGetsAnItem) {
    apps->names = {{"A", "Alpha"}};
    launching->ids = {"A"};
    const auto items = poll();
    // This is an assertion rather than an expectation because the lines below index the first
    // item.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].id, "item.launching.A");
    EXPECT_EQ(items[0].identity, ItemIdentity{"launching:A"});
    EXPECT_EQ(items[0].placement, (Placement{"launchers", ItemPlacement::index(0)}));
    EXPECT_EQ(items[0].render, RenderSpec::icon(ImageRef::systemSymbol("app.badge"), "Alpha"));
    EXPECT_EQ(items[0].traits, (TextSet{"app:A"}));
    // Invoking the item's own capability must reach the shared fake with the bare bundle id "A",
    // not the prefixed identity "launching:A".
    ASSERT_TRUE(finish(items[0].capabilities.invoke<NoResult>("activate")).has_value());
    EXPECT_EQ(apps->activated, (std::vector<std::string>{"A"}));
}

TEST_F(LaunchingSourceTest, ItemsOnTheBarAndKeptApplicationsStandForTheLaunch) {
    launching->ids = {"A", "B"};
    struct Case {
        std::vector<std::string> kept;
        std::vector<OrderedItem> order;
        std::vector<std::string> ids;
    };
    // Both A and B are launching in each case. A kept token, with or without "bundle:", or a
    // window in the order takes its application out, and the rest stay in launch order.
    const std::vector<Case> cases = {
        {{"bundle:A"}, {}, {"item.launching.B"}},
        // Kept without the prefix: the launcher shows for it, so no launching item does.
        {{"A"}, {}, {"item.launching.B"}},
        {{}, {windowOrderItem("A")}, {"item.launching.B"}},
        {{"bundle:A", "B"}, {}, {}},
        {{}, {}, {"item.launching.A", "item.launching.B"}},
    };
    for (const auto& c : cases) {
        // The cases share one fixture, so tokens kept by the previous case have to be cleared
        // first.
        membership->value = {};
        for (const auto& token : c.kept) {
            membership->add(token);
        }
        const auto items = poll(c.order);
        EXPECT_EQ(idsOf(items), c.ids);
        if (!items.empty()) {
            // B is second in the launching list, yet takes index 0 once A is left out: the index
            // counts the items shown, not the launches.
            EXPECT_EQ(items[0].placement.placement, ItemPlacement::index(0));
        }
    }
}

TEST(LaunchingStateStore, NotesLaunchesWithoutRepeats) {
    LaunchingStateStore store;
    EXPECT_TRUE(store.launchingBundleIDs().empty());
    store.noteWillLaunch("A");
    store.noteWillLaunch("A");
    store.noteWillLaunch("B");
    // A was noted twice and is ended once, and it is gone: launches are held as a set of ids, not
    // counted.
    store.noteLaunchEnded("A");
    EXPECT_EQ(store.launchingBundleIDs(), (std::vector<std::string>{"B"}));
    // Ending a launch that was never noted changes nothing.
    store.noteLaunchEnded("never-noted");
    EXPECT_EQ(store.launchingBundleIDs(), (std::vector<std::string>{"B"}));
}

TEST(RecentApplicationsSelection, KeepsOrderDropsRepeatsAndAppsOnTheBarAndCuts) {
    struct Case {
        std::vector<std::string> candidates;
        TextSet onBar;
        std::int64_t limit;
        std::vector<std::string> selected;
    };
    // In the first case B is on the bar and the second A is a repeat, which leaves A, C, D, and
    // the limit of 2 cuts that to A, C. Cutting first would have left only A. Zero and negative
    // limits select nothing, and the largest integer simply means no cut.
    const std::vector<Case> cases = {
        {{"A", "B", "A", "C", "D"}, {"B"}, 2, {"A", "C"}},
        {{"A", "B"}, {}, 0, {}},
        {{"A", "B"}, {}, -1, {}},
        {{}, {}, 5, {}},
        {{"A", "A", "A"}, {}, 5, {"A"}},
        {{"A", "B"}, {}, std::numeric_limits<std::int64_t>::max(), {"A", "B"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RecentApplicationsSelection::select(c.candidates, c.onBar, c.limit), c.selected);
    }
}

TEST(RecentApplicationsExtension, StoredCountIncludingNonNumericNonFiniteAndHugeTexts) {
    // The whole text has to be a number, so surrounding spaces or trailing words give the default
    // 5. Fractions are cut toward zero: 7.9 gives 7 and -2.5 gives -2. The result is not held to
    // the slider's range, so 0 and 100 come back unchanged. The range check matters at the edges:
    // -2^63 fits the integer exactly, while 2^63 does not.
    const std::vector<std::pair<std::optional<std::string>, std::int64_t>> cases = {
        {std::nullopt, 5},
        {"", 5},
        {"seven", 5},
        {" 7", 5},
        {"7 ", 5},
        {"7 apples", 5},
        {"7", 7},
        {"7.9", 7},
        {"-2.5", -2},
        {"0", 0},
        {"100", 100},
        {"inf", 5},
        {"-infinity", 5},
        {"nan", 5},
        {"1e300", 5},
        {"-1e300", 5},
        {"9223372036854775808", 5}, // 2^63: one beyond the largest integer
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        {"9223372036854774784", 9223372036854774784}, // the largest double below 2^63
    };
    for (const auto& [stored, expected] : cases) {
        EXPECT_EQ(RecentApplicationsExtension::count(stored), expected)
            << (stored ? *stored : "(nothing)");
    }
}

class RecentSourceTest : public test_support::ExecutorFixture {
protected:
    std::vector<SourceItem> poll(std::vector<OrderedItem> order = {}) {
        // Both closures read the fixture's fields when they are called, so a test changes the
        // settings by assigning to enabled and limit.
        return finish(RecentApplicationsSource::create(
                          "recent", apps, reader, membership, [this] { return enabled; },
                          [this] { return limit; })
                          ->items(std::move(order)));
    }

    std::shared_ptr<FakeApps> apps = std::make_shared<FakeApps>();
    std::shared_ptr<FakeRecent> reader = std::make_shared<FakeRecent>();
    std::shared_ptr<FakeMembership> membership = std::make_shared<FakeMembership>();
    bool enabled = true;
    std::int64_t limit = 5;
};

TEST_F(RecentSourceTest, SwitchedOffOrWithoutALimitTheReaderIsNotAsked) {
    // The reader has something to offer, so the empty results below come from the switch and the
    // limit alone.
    reader->ids = {"A"};
    enabled = false;
    EXPECT_TRUE(poll().empty());
    enabled = true;
    limit = 0;
    EXPECT_TRUE(poll().empty());
    limit = -3;
    EXPECT_TRUE(poll().empty());
    // Three polls without a single read: the switch and the limit are checked before the reader is
    // asked.
    EXPECT_EQ(reader->reads, 0);
}

TEST_F(RecentSourceTest, LeavesOutApplicationsOnTheBarAndKeptOnesUnderEitherIdentity) {
    reader->ids = {"A", "B", "C", "D"};
    membership->add("bundle:B");
    membership->add("C"); // kept without the prefix: its launcher stands for it
    const auto items = poll({windowOrderItem("A")});
    // A is out through its window, B and C through their kept tokens, so D alone is left. The item
    // id carries the whole identity token, prefix included, after "item.recentapp.".
    ASSERT_EQ(idsOf(items), (std::vector<std::string>{"item.recentapp.recentapp:D"}));
    EXPECT_EQ(items[0].identity, ItemIdentity{"recentapp:D"});
    EXPECT_EQ(items[0].placement, (Placement{"launchers", ItemPlacement::index(0)}));
    EXPECT_EQ(items[0].traits, (TextSet{"app:D"}));
    EXPECT_EQ(reader->reads, 1);
}

// B is kept and the second A is a repeat, leaving A, C, D, of which two are taken. Applying the
// limit to the raw list would stop at A, B and show only A.
TEST_F(RecentSourceTest, TheLimitCutsAfterExclusions) {
    reader->ids = {"A", "B", "A", "C", "D"};
    limit = 2;
    membership->add("bundle:B");
    EXPECT_EQ(idsOf(poll()), (std::vector<std::string>{"item.recentapp.recentapp:A",
                                                       "item.recentapp.recentapp:C"}));
}

class ApplicationExtensionsTest : public test_support::ExecutorFixture {
protected:
    std::shared_ptr<FakeContext> context = std::make_shared<FakeContext>();
    std::shared_ptr<FakeApps> apps = std::make_shared<FakeApps>();
    std::shared_ptr<FakeMembership> membership = std::make_shared<FakeMembership>();
    std::shared_ptr<FakeLaunching> launching = std::make_shared<FakeLaunching>();
};

TEST_F(ApplicationExtensionsTest, LaunchingLooksUpItsThreeServicesInOrder) {
    LaunchingExtension extension("app.vorlane.launching", "app.vorlane.launchingsource");
    context->services = {{"apps", apps}, {"membership", membership}};
    EXPECT_EQ(missingServiceOf<LaunchingActivationError>(extension, context), "launching");
    // Compared after a single activation, so the list shows one pass of lookups and their order.
    EXPECT_EQ(context->looked, (std::vector<std::string>{"apps", "membership", "launching"}));
    // A service of another type under the right name is reported just like an absent one.
    context->services["launching"] = unrelatedService();
    EXPECT_EQ(missingServiceOf<LaunchingActivationError>(extension, context), "launching");
    // Now "apps" is absent and "launching" still has the wrong type; the earlier lookup is the one
    // reported.
    context->services.erase("apps");
    EXPECT_EQ(missingServiceOf<LaunchingActivationError>(extension, context), "apps");
    // None of the three failed activations left a source or page behind.
    EXPECT_TRUE(context->registeredNothing());

    context->services = {{"apps", apps}, {"membership", membership}, {"launching", launching}};
    // This call performs the successful activation itself; the registrations checked below come
    // from it.
    EXPECT_FALSE(missingServiceOf<LaunchingActivationError>(extension, context));
    ASSERT_EQ(context->sourceRegistry->registered.size(), 1u);
    EXPECT_EQ(context->sourceRegistry->registered[0]->id(), "app.vorlane.launchingsource");
    // The source has to see the bar's order, since an application with a window there gets no
    // launching item.
    EXPECT_TRUE(context->sourceRegistry->registered[0]->readsOrder());
    EXPECT_TRUE(context->pageRegistry->pages.empty());
    EXPECT_EQ(extension.manifest().name, "App Starting");
}

TEST_F(ApplicationExtensionsTest, RecentApplicationsRegistersItsSourceAndPage) {
    auto reader = std::make_shared<FakeRecent>();
    RecentApplicationsExtension extension(
        "app.vorlane.recentapplications", "app.vorlane.recentapplicationssource", reader,
        [] { return true; }, [] { return std::int64_t{5}; });
    context->services = {{"apps", apps}};
    EXPECT_EQ(missingServiceOf<RecentApplicationsActivationError>(extension, context),
              "membership");
    EXPECT_TRUE(context->registeredNothing());

    context->services["membership"] = membership;
    extension.activate(context);
    ASSERT_EQ(context->sourceRegistry->registered.size(), 1u);
    ASSERT_EQ(context->pageRegistry->pages.size(), 1u);
    const SettingsPage& page = context->pageRegistry->pages[0];
    EXPECT_EQ(page.id, "app.vorlane.recentapplications.settings");
    ASSERT_EQ(page.sections.at(0).rows.size(), 2u);
    const auto* toggle = page.sections[0].rows[0].control<SettingsToggle>();
    const auto* slider = page.sections[0].rows[1].control<SettingsContinuousSlider>();
    // A row holding another kind of control would give a null pointer, so both are checked before
    // use.
    ASSERT_TRUE(toggle && slider);
    EXPECT_FALSE(toggle->defaultValue);
    EXPECT_EQ(toggle->binding.key, "enabled");
    EXPECT_EQ(slider->binding.key, "count");
    EXPECT_EQ(slider->min, 1.0);
    EXPECT_EQ(slider->max, 15.0);
    // This matches the count used when nothing is stored, so the slider starts at the value in
    // effect. The two have to change together.
    EXPECT_EQ(slider->defaultValue, 5.0);
    // The condition compares with the text "true" under the toggle's own key, so the slider is
    // hidden while recent applications are off.
    EXPECT_EQ(slider->visibleWhen, SettingsCondition("enabled", {"true"}));
}

} // namespace
} // namespace vorlane
