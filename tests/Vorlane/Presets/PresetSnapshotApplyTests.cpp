// The live configuration read as one envelope, and an envelope applied back: what the stores
// hold at once, what the apply task writes on later turns, and the newest apply winning.
#include "tests/Vorlane/Presets/PresetTestSupport.h"

#include "Hosting/Interaction/SectionEntry.h"
#include "Hosting/Settings/SectionOrderStorage.h"
#include "Sources/Grouping/GroupingSettingsExtension.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vorlane {
namespace {

using test_support::PresetFixture;

// Checks liveSnapshot, which gathers stores and host state into an envelope, and applySnapshot,
// which spreads an envelope back. An apply works in two stages: the extension bags and the justify
// token are written during the call, while edge, material, grouping flag and host steps follow in
// a task on a later turn. Each apply raises a generation, and a task overtaken by a newer apply
// gives up its remaining work. Tests therefore look at the stores before runUntilIdle for the
// first stage and after it for the second.
SettingsBag bagOf(std::initializer_list<std::pair<const char*, SettingsValue>> values) {
    SettingsBag bag;
    for (const auto& [key, value] : values) {
        bag.values.insert_or_assign(key, value);
    }
    return bag;
}

// Keeps order and repeats as they stand in the lockfile, so one comparison shows both the order
// and that no id is locked twice.
std::vector<std::string> lockedIDs(const PresetEnvelope& envelope) {
    std::vector<std::string> ids;
    for (const auto& entry : envelope.lockfile.extensions) {
        ids.push_back(entry.id);
    }
    return ids;
}

class PresetSnapshotApply : public PresetFixture {
protected:
    // Gives nullopt for a missing key, so a test can tell a value not written yet from one written
    // with a default.
    std::optional<SettingsValue> stored(const std::string& id, const std::string& key) const {
        const SettingsBag bag = settings->bag(id);
        const auto found = bag.values.find(key);
        return found == bag.values.end() ? std::nullopt : std::optional(found->second);
    }
    // Unwraps the value with asText, so the stored tokens can be compared with plain strings.
    std::optional<std::string> text(const std::string& id, const std::string& key) const {
        const auto value = stored(id, key);
        return value ? value->asText() : std::nullopt;
    }
    // Fills in the configuration only. Lockfile, name and format version stay at their defaults,
    // so the applies below run on envelopes that lock nothing.
    PresetEnvelope envelopeWith(ConfigSnapshot config) const {
        PresetEnvelope envelope;
        envelope.config = std::move(config);
        return envelope;
    }
};

TEST_F(PresetSnapshotApply, TheSnapshotListsTheStoresAndLocksEachIdentifierOnce) {
    // Grouping is on, which puts the grouping source first in the list below.
    host->grouped = true;
    // Zulu is seeded before alpha, so the order expected below cannot come from the order of
    // seeding.
    settings->seed(bagOf({{"z", SettingsValue::integer(1)}}), "app.test.zulu");
    // An id with an empty bag appears neither among the settings nor in the lockfile.
    settings->seed(SettingsBag::empty(), "app.test.empty");
    settings->seed(bagOf({{"a", SettingsValue::integer(2)}}), "app.test.alpha");
    // A source identifier with settings of its own is locked once only.
    settings->seed(bagOf({{"k", SettingsValue::boolean(true)}}), builtin::grouping);

    const PresetEnvelope envelope = coordinator->liveSnapshot();
    // Guards the two indexed reads that follow.
    ASSERT_EQ(envelope.config.sources.size(), 2u);
    EXPECT_EQ(envelope.config.sources[0].id, builtin::grouping);
    EXPECT_EQ(envelope.config.sources[1].id, std::string(SpacesSectionDefaults::extensionID));
    std::vector<std::string> listed;
    for (const auto& selection : envelope.config.extensionSettings) {
        listed.push_back(selection.id);
    }
    // The grouping bag seeded above is missing here: an id already listed as a source is not
    // listed again among the extension settings.
    EXPECT_EQ(listed, (std::vector<std::string>{"app.test.alpha", "app.test.zulu"}));
    // The order is three fixed ids, then the sources, then the remaining extensions with settings.
    EXPECT_EQ(lockedIDs(envelope),
              (std::vector<std::string>{builtin::flexLayout, builtin::hoverTower, builtin::chrome,
                                        builtin::grouping,
                                        std::string(SpacesSectionDefaults::extensionID),
                                        "app.test.alpha", "app.test.zulu"}));
    EXPECT_EQ(envelope.formatVersion, 7);
    EXPECT_EQ(envelope.meta.name, "Bar settings");
    EXPECT_TRUE(envelope.meta.writtenByBuild.has_value());
}

TEST_F(PresetSnapshotApply, WithoutTheBarTheWindowsComeFirstAndTheMaterialIsTheSettings) {
    materials->keys = {"frosted"};
    settings->seed(bagOf({{"material", SettingsValue::text("frosted")}}), builtin::materials);
    coordinator->setPinnedMaterial(BarMaterial::solid(CodableColor{1, 0, 0, 1}));
    host->present = false;
    // Grouping is on, yet the windows source must still lead while the bar is away.
    host->grouped = true;
    const PresetEnvelope envelope = coordinator->liveSnapshot();
    EXPECT_EQ(envelope.config.sources.front().id, builtin::windows);
    // Without the bar the pin is passed over and the material is built from the stored key; the
    // bag holds no colour, so this one is supplied by the snapshot.
    EXPECT_EQ(envelope.config.chrome.material,
              BarMaterial::material("frosted", CodableColor{0.12, 0.12, 0.12, 1.0}));

    // Nothing but the bar's presence changes, so the pin was kept all along and only left out of
    // the earlier reading.
    host->present = true;
    EXPECT_EQ(coordinator->liveSnapshot().config.chrome.material,
              BarMaterial::solid(CodableColor{1, 0, 0, 1}))
        << "the pinned material wins while the bar is there";
}

// Three sources of truth in falling rank: a grouping bag in the envelope, then the first source
// listed, then what the host shows at present.
TEST_F(PresetSnapshotApply, DecidesGroupingFromTheGroupingBagOrElseTheFirstSource) {
    using Grouping = GroupingSettingsExtension;
    // Named strings, because bagOf takes C strings and the c_str pointers must stay valid while
    // the rows are built.
    const std::string strategyKey(Grouping::groupingChoiceSettingsKey);
    const std::string flagKey(Grouping::groupByAppSettingsKey);
    struct Case {
        const char* name;
        std::optional<SettingsBag> groupingBag;
        std::vector<std::string> sources;
        bool hostGrouped;
        bool expected;
    };
    // Each row sets the lower ranks against the expected answer where it can. In the first, the
    // source and the host both say grouped, but the strategy none in the bag gives false. In the
    // second, the source and the host both say ungrouped, but a bag with no strategy and no flag
    // counts as grouped. With a windows source and no bag, the host's true is overruled; only with
    // no source at all does the host's own state decide.
    const std::vector<Case> cases{
        {"strategy none",
         bagOf({{strategyKey.c_str(), SettingsValue::text("none")}}),
         {builtin::grouping},
         true,
         false},
        {"bag without a strategy",
         bagOf({{"other", SettingsValue::integer(1)}}),
         {builtin::windows},
         false,
         true},
        {"grouping turned off",
         bagOf({{flagKey.c_str(), SettingsValue::boolean(false)}}),
         {builtin::grouping},
         true,
         false},
        {"grouping source first", std::nullopt, {builtin::grouping}, false, true},
        {"window source first", std::nullopt, {builtin::windows}, true, false},
        {"no source keeps grouping on", std::nullopt, {}, true, true},
        {"no source keeps grouping off", std::nullopt, {}, false, false},
    };
    for (const auto& c : cases) {
        host->grouped = c.hostGrouped;
        ConfigSnapshot config;
        for (const auto& id : c.sources) {
            config.sources.push_back(SourceSelection{id, {}});
        }
        if (c.groupingBag) {
            config.extensionSettings.push_back(
                ExtensionSelection{builtin::groupingSettings, *c.groupingBag});
        }
        // Each row runs to idle before the next, so no apply is overtaken. The third row leaves
        // the stored flag false and the fourth, which carries no bag, still expects true, so the
        // answer does not come from what was stored before.
        coordinator->applySnapshot(envelopeWith(config));
        executor.runUntilIdle();
        EXPECT_EQ(stored(builtin::groupingSettings, flagKey), SettingsValue::boolean(c.expected))
            << c.name;
    }
}

TEST_F(PresetSnapshotApply, WritesTheEdgeMaterialAndJustifyTokens) {
    // Opacity and tint strength are stored as whole percentages in text, rounded to the nearest:
    // 0.555 becomes 56 and 0.25 becomes 25.
    ConfigSnapshot config;
    config.chrome.orientation = Orientation::vertical;
    config.chrome.crossSide = CrossSide::start;
    config.chrome.material =
        BarMaterial::image(ImageRef::file("abc"), MediaFill::tile, CodableColor{0, 0, 1, 1});
    config.chrome.surfaceOpacity = 0.555;
    config.chrome.surfaceTintStrength = 0.25;
    coordinator->applySnapshot(envelopeWith(config));
    // Read before the executor runs, which places the justify token in the calling turn, unlike
    // the checks after runUntilIdle.
    EXPECT_EQ(text(builtin::flexLayout, "justify"), "center") << "no sections: centred, at once";
    EXPECT_EQ(coordinator->pinnedMaterial(), config.chrome.material);
    EXPECT_FALSE(stored(builtin::materials, "mediaFill")) << "the task writes on a later turn";
    executor.runUntilIdle();
    // The edge comes from orientation and cross side together: vertical with start is left, and
    // horizontal with start, further down, is top.
    EXPECT_EQ(text(builtin::chrome, "edge"), "left");
    // An image is stored under the general token media, while a named material is stored under its
    // own key.
    EXPECT_EQ(text(builtin::materials, "material"), "media");
    EXPECT_EQ(text(builtin::materials, "mediaFill"), "tile");
    EXPECT_EQ(text(builtin::materials, "opacity"), "56");
    EXPECT_EQ(text(builtin::materials, "tintStrength"), "25");

    config.chrome.orientation = Orientation::horizontal;
    config.chrome.crossSide = CrossSide::start;
    config.chrome.material = BarMaterial::material("frosted", CodableColor{});
    // The section's main alignment now decides the justify token: space is stored as spaced, where
    // the empty list gave center.
    config.sections.sections = {SectionSpec{"primary", MainAlign::space}};
    coordinator->applySnapshot(envelopeWith(config));
    executor.runUntilIdle();
    EXPECT_EQ(text(builtin::chrome, "edge"), "top");
    // The earlier tile must not linger once the material is no longer an image, so the task writes
    // fill over it.
    EXPECT_EQ(text(builtin::materials, "mediaFill"), "fill");
    EXPECT_EQ(text(builtin::flexLayout, "justify"), "spaced");
}

// The checks run without pumping the executor, so they cover only what the call itself writes to
// the stores.
TEST_F(PresetSnapshotApply, ReplacesTheBagsTheEnvelopeCarriesAndKeepsTheOthers) {
    const std::string spaces(SpacesSectionDefaults::extensionID);
    settings->seed(bagOf({{"kept", SettingsValue::integer(1)}}), spaces);
    settings->seed(bagOf({{"kept", SettingsValue::integer(2)}}), "app.test.other");
    // The envelope sets nothing for the hover tower, but its bag is replaced all the same, so the
    // old key has to go.
    settings->seed(bagOf({{"old", SettingsValue::integer(3)}}), builtin::hoverTower);
    settings->seed(bagOf({{"sectionOrder", SettingsValue::text("[\"primary\"]")}}),
                   builtin::flexLayout);

    ConfigSnapshot config;
    // The child scroll binding is dropped from the group membership bag while its neighbour
    // passes.
    config.extensionSettings.push_back(ExtensionSelection{
        builtin::groupMembership, bagOf({{"binding.child.scroll", SettingsValue::text("x")},
                                         {"binding.other", SettingsValue::text("y")}})});
    // The same key under another id, to show that the filter looks at the extension as well as the
    // key.
    config.extensionSettings.push_back(ExtensionSelection{
        "app.test.carried", bagOf({{"binding.child.scroll", SettingsValue::text("x")}})});
    coordinator->applySnapshot(envelopeWith(config));

    EXPECT_EQ(settings->bag(builtin::hoverTower), SettingsBag::empty()) << "an empty bag replaces";
    // The spaces bag and the test bag are not named in the envelope, and absence there means keep,
    // not clear.
    EXPECT_EQ(settings->bag(spaces), bagOf({{"kept", SettingsValue::integer(1)}}));
    EXPECT_EQ(settings->bag("app.test.other"), bagOf({{"kept", SettingsValue::integer(2)}}));
    EXPECT_EQ(settings->bag(builtin::groupMembership),
              bagOf({{"binding.other", SettingsValue::text("y")}}));
    EXPECT_TRUE(stored("app.test.carried", "binding.child.scroll"));
    EXPECT_EQ(text(builtin::flexLayout, "sectionOrder"), "[\"primary\"]")
        << "an envelope without an order keeps the stored one";
}

TEST_F(PresetSnapshotApply, TakesTheApplyStepsInOrderAndTheFocusStepOnlyWhenItsBagChanged) {
    ConfigSnapshot config;
    coordinator->applySnapshot(envelopeWith(config));
    executor.runUntilIdle();
    // The full sequence is compared, so an added, lost or moved step fails. The justify merge
    // comes first because it belongs to the calling turn. There is no focusLive, since this
    // envelope leaves the focus bag as it was.
    EXPECT_EQ(host->steps, (std::vector<std::string>{
                               "merge " + builtin::flexLayout + " justify", "dismissTower",
                               "reloadSources", "pointerMoveMonitors", "loadChrome", "applyChrome",
                               "applyBarMaterial", "applyPresence", "chromeDidChange",
                               "keymapMonitor", "refresh", "relayoutIndicators"}));

    // Leaves only the second apply's steps for the searches below.
    host->steps.clear();
    // The focus bag now differs from the stored one, which is what brings in the focusLive step.
    config.extensionSettings.push_back(
        ExtensionSelection{builtin::focus, bagOf({{"level", SettingsValue::integer(2)}})});
    host->dragging = true;
    coordinator->applySnapshot(envelopeWith(config));
    executor.runUntilIdle();
    EXPECT_NE(std::ranges::find(host->steps, "focusLive"), host->steps.end());
    EXPECT_EQ(std::ranges::find(host->steps, "refresh"), host->steps.end())
        << "no refresh while a drag is in flight";
    EXPECT_EQ(host->steps.back(), "relayoutIndicators")
        << "the bands still take the new settings while a drag skips the refresh";
}

TEST_F(PresetSnapshotApply, AnApplyOvertakenDuringItsRefreshLeavesTheBandsToTheNewerOne) {
    // Makes each refresh wait on the test clock, so an apply can be caught halfway through its
    // task.
    host->refreshTakes = std::chrono::milliseconds(100);
    host->refreshExecutor = &executor;
    coordinator->applySnapshot(envelopeWith(ConfigSnapshot{}));
    executor.runUntilIdle();
    ASSERT_EQ(std::ranges::count(host->steps, "refresh"), 1) << "the first refresh is waiting";
    coordinator->applySnapshot(envelopeWith(ConfigSnapshot{}));
    // Long enough for both 100 millisecond waits to end. The first apply resumes, finds itself
    // overtaken and leaves without relayouting, so two refreshes go with a single relayout.
    executor.advanceBy(std::chrono::milliseconds(500));
    EXPECT_EQ(std::ranges::count(host->steps, "refresh"), 2);
    EXPECT_EQ(std::ranges::count(host->steps, "relayoutIndicators"), 1);
    EXPECT_EQ(host->steps.back(), "relayoutIndicators");
}

TEST_F(PresetSnapshotApply, OfTwoBackToBackAppliesOnlyTheSecondRunsItsTask) {
    ConfigSnapshot first;
    // Vertical is unlike the default orientation, so a chrome write from the first apply would
    // show in the edge checked below.
    first.chrome.orientation = Orientation::vertical;
    first.chrome.crossSide = CrossSide::end;
    first.extensionSettings.push_back(
        ExtensionSelection{"app.test.one", bagOf({{"v", SettingsValue::integer(1)}})});
    ConfigSnapshot second;
    second.extensionSettings.push_back(
        ExtensionSelection{"app.test.two", bagOf({{"v", SettingsValue::integer(2)}})});

    // Only this first call asks for the configuration to be persisted and a history entry to be
    // made. Both belong to its task, so being overtaken loses both, and the second call does not
    // take them over.
    coordinator->applySnapshot(envelopeWith(first), true, HistoryEntryKind::automatic);
    coordinator->applySnapshot(envelopeWith(second));
    EXPECT_TRUE(stored("app.test.one", "v")) << "the first apply's store writes stand";
    EXPECT_TRUE(stored("app.test.two", "v"));
    executor.runUntilIdle();

    // The second apply carries the default chrome, which is stored as bottom.
    EXPECT_EQ(text(builtin::chrome, "edge"), "bottom") << "only the second apply's task wrote";
    EXPECT_EQ(std::ranges::count(host->steps, "reloadSources"), 1);
    EXPECT_FALSE(std::filesystem::exists(configURL())) << "the first apply's persist is gone";
    EXPECT_TRUE(history->loadIndex().entries.empty()) << "and so is its mint";
    // The generation counts applies as they are dispatched, so the overtaken one is included.
    EXPECT_EQ(coordinator->applyGeneration(), 2);
    // The handle stays available after the task has ended.
    ASSERT_TRUE(coordinator->pendingApplyTask());
    EXPECT_TRUE(coordinator->pendingApplyTask()->isFinished());
}

// The follow-ups' own account of the race: of applies dispatched in one turn only the last
// brings its values, and each earlier one is counted as skipped once, also when it is overtaken
// while it waits on its refresh.
TEST_F(PresetSnapshotApply, EachApplyTaskIsCountedAsAppliedOrSkippedAsStale) {
    using FollowUps = PresetCoordinator::ApplyFollowUps;
    // The first number counts tasks that applied their values to the end, the second those skipped
    // as stale.
    EXPECT_EQ(coordinator->applyFollowUps(), (FollowUps{0, 0}));
    coordinator->applySnapshot(envelopeWith(ConfigSnapshot{}), true);
    coordinator->applySnapshot(envelopeWith(ConfigSnapshot{}), true);
    coordinator->applySnapshot(envelopeWith(ConfigSnapshot{}), true);
    EXPECT_EQ(coordinator->applyFollowUps(), (FollowUps{0, 0})) << "no task has run yet";
    executor.runUntilIdle();
    // Three applies in one turn: the last one runs, the two before it are stale when their tasks
    // start.
    EXPECT_EQ(coordinator->applyFollowUps(), (FollowUps{1, 2}));

    host->refreshTakes = std::chrono::milliseconds(100);
    host->refreshExecutor = &executor;
    coordinator->applySnapshot(envelopeWith(ConfigSnapshot{}));
    // Parks this apply in its refresh, past the check at the start of its task, so the next one
    // overtakes it midway.
    executor.runUntilIdle();
    coordinator->applySnapshot(envelopeWith(ConfigSnapshot{}));
    executor.advanceBy(std::chrono::milliseconds(500));
    // One more applied, from 1 to 2, and one more skipped, from 2 to 3. The overtaken apply counts
    // as skipped although part of its work was done.
    EXPECT_EQ(coordinator->applyFollowUps(), (FollowUps{2, 3}));

    host->present = false;
    coordinator->applySnapshot(envelopeWith(ConfigSnapshot{}));
    executor.runUntilIdle();
    EXPECT_EQ(coordinator->applyFollowUps(), (FollowUps{2, 3})) << "no bar, no task";
}

// Auto-hide travels in the envelope's chrome record alone; the apply task brings it to the live
// chrome settings, the later of two back-to-back applies winning.
TEST_F(PresetSnapshotApply, TheChromesAutoHideReachesTheLiveSettingsAndTheLaterApplyWins) {
    // Runs both orders, so neither a default value nor a rule such as on beats off could pass
    // both.
    for (const bool later : {true, false}) {
        SCOPED_TRACE(later ? "later on" : "later off");
        ConfigSnapshot earlier;
        earlier.chrome.autoHide = !later;
        ConfigSnapshot latest;
        latest.chrome.autoHide = later;
        // Both applies are dispatched before the executor runs, so they compete within one turn.
        coordinator->applySnapshot(envelopeWith(earlier), true);
        coordinator->applySnapshot(envelopeWith(latest), true);
        executor.runUntilIdle();
        const auto value = stored(builtin::chrome, "auto-hide");
        ASSERT_TRUE(value);
        EXPECT_EQ(value->asBool(), std::optional<bool>(later));
    }
}

// With no bar the call returns before its first stage too: the carried bag is not stored, the
// generation stays at 0 and no task is made. An overtaken apply differs, since its store writes
// stand.
TEST_F(PresetSnapshotApply, WithoutTheBarAnApplyDoesNothing) {
    host->present = false;
    ConfigSnapshot config;
    config.extensionSettings.push_back(
        ExtensionSelection{"app.test.one", bagOf({{"v", SettingsValue::integer(1)}})});
    coordinator->applySnapshot(envelopeWith(config));
    executor.runUntilIdle();
    EXPECT_EQ(settings->bag("app.test.one"), SettingsBag::empty());
    EXPECT_EQ(coordinator->applyGeneration(), 0);
    EXPECT_FALSE(coordinator->pendingApplyTask());
}

TEST_F(PresetSnapshotApply, AnAppliedSnapshotReadsBackAsItself) {
    host->chrome = ChromeConfig{};
    settings->seed(bagOf({{"v", SettingsValue::real(0.25)}}), "app.test.kept");
    // This first round settles the stores. An apply writes tokens that a fresh store need not
    // hold, such as justify and the grouping flag, so the starting snapshot is not the one to
    // compare with.
    coordinator->applySnapshot(coordinator->liveSnapshot());
    executor.runUntilIdle();
    const PresetEnvelope settled = coordinator->liveSnapshot();
    // Applying the settled envelope must change nothing that the snapshot reads, so a value
    // altered on either the way in or the way out shows up as a difference.
    coordinator->applySnapshot(settled);
    executor.runUntilIdle();
    EXPECT_EQ(coordinator->liveSnapshot(), settled);
}

} // namespace
} // namespace vorlane
