// The bar controller's construction, start and stop over recording doubles: the coordinators
// built in order and given their host, the host service catalogue, the start trace in both
// configuration outcomes, the stop trace with the built-in features withdrawn in their fixed order
// (the chrome last), and the click monitor.
#include "Engine/Extensions/BarService.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Resolution/MembershipReader.h"
#include "Platform/UI/Events.h"
#include "tests/Support/CapturedDebugLog.h"
#include "tests/Support/OnlyNamed.h"
#include "tests/Vorlane/Controller/ControllerFakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {
namespace {

using test_support::ControllerHarness;
using test_support::linesStartingWith;
using test_support::onlyNamed;

// Builds a bar controller over recording doubles and checks what construction, start and stop do,
// mostly by comparing lines of one shared trace. The harness's build makes the controller and its
// doubles; a test then sets flags on those doubles, starts the bar and runs the executor so that
// work put off to a later turn happens too. Clearing the trace between phases keeps one phase's
// lines out of the next one's comparison. State that leaves no trace line is read through the test
// access class or the host service catalogue.
class BarControllerLifecycle : public ControllerHarness {
protected:
    // The event monitors are one shared object for the whole process, so a test that starts the
    // bar and never stops it would leave its click monitor to the next test. It is disposed before
    // the base class tears down; the null checks cover tests that never got that far.
    void TearDown() override {
        if (input && input->clickMonitor) {
            input->clickMonitor->dispose();
        }
        ControllerHarness::TearDown();
    }
};

TEST_F(BarControllerLifecycle, BuildsTheCoordinatorsInOrderThenMakesItselfTheirHost) {
    build();
    // Every make comes before the first host, so no coordinator can call its host while a sibling
    // is still unbuilt. Both runs follow the same order, chrome first and render last.
    EXPECT_EQ(traceOf({"substrate.make", "hostLifetime", "chrome.", "tower.", "input.", "settings.",
                       "preset.", "render."}),
              (std::vector<std::string>{"substrate.make", "hostLifetime", "chrome.make",
                                        "tower.make", "input.make", "settings.make", "preset.make",
                                        "render.make", "chrome.host", "tower.host", "input.host",
                                        "settings.host", "preset.host", "render.host"}));
    EXPECT_EQ(chrome->host(), controller);
    EXPECT_EQ(tower->host(), controller);
    EXPECT_EQ(input->host(), controller);
    EXPECT_EQ(settingsCoordinator->host(), controller);
    EXPECT_EQ(preset->host(), controller);
    EXPECT_EQ(render->host(), controller);
    // Built, nothing started: no panel shown, no extension loaded, no monitor.
    EXPECT_EQ(traceOf({"substrate.show", "load ", "scan", "input.clickMonitor"}).size(), 0u);
    EXPECT_TRUE(loader->statuses().empty());
    EXPECT_EQ(substrate->accessibilityName, "Vorlane");
}

TEST_F(BarControllerLifecycle, TheControllerGoesWhenItsOwnerLetsGo) {
    build();
    std::weak_ptr<BarController> weak = controller;
    // The service is fetched before the release so that it outlives the controller. It must not
    // keep the controller alive, and afterwards it has to answer with zeros instead of reaching
    // into a dead bar.
    auto bar = hostServiceAs<BarService>(catalog().service("bar"));
    controller.reset();
    EXPECT_TRUE(weak.expired()) << "something the controller built holds it strongly";
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->barFrame(), platform::Rect::zero());
    EXPECT_EQ(bar->availableLength(), 0.0);
}

TEST_F(BarControllerLifecycle, TheCatalogueAnswersExactlyItsKeysAndTheBarIsOneOfThem) {
    build();
    const std::vector<std::string> expected{"windows",
                                            "spaces",
                                            "apps",
                                            "materials",
                                            "previews",
                                            "window-closer",
                                            "trash-service",
                                            "document-service",
                                            "folder-service",
                                            "link-service",
                                            "volume-service",
                                            "volume-ejecter",
                                            "notification-badges",
                                            "browser-profiles",
                                            "launching",
                                            "unresponsiveness",
                                            "membership",
                                            "document-membership",
                                            "folder-membership",
                                            "link-membership",
                                            "item-preferences",
                                            "existence-oracle",
                                            "user-group-store",
                                            "bar"};
    // The comparison covers order as well as content, so adding, removing or moving a key means
    // changing this list.
    EXPECT_EQ(BarController::hostServiceKeys(), expected);
    const auto& keys = catalog();
    for (const auto& key : expected) {
        EXPECT_NE(keys.service(key), nullptr) << key;
    }
    // Keys that must stay unanswered. "Bar" beside the valid "bar" shows that the lookup is
    // case-sensitive.
    for (const char* key : {"settings", "pointer", "compaction", "Bar", "membership-store"}) {
        EXPECT_EQ(keys.service(key), nullptr) << key;
    }
    EXPECT_NE(hostServiceAs<WindowService>(keys.service("windows")), nullptr);
    EXPECT_NE(hostServiceAs<VolumeEjecter>(keys.service("volume-ejecter")), nullptr);
    EXPECT_NE(hostServiceAs<BarService>(keys.service("bar")), nullptr);
}

TEST_F(BarControllerLifecycle, MembershipKeysAnswerReadersOfTheirOwnSource) {
    build();
    const auto& keys = catalog();
    auto launchers = hostServiceAs<MembershipReader>(keys.service("membership"));
    auto documents = hostServiceAs<MembershipReader>(keys.service("document-membership"));
    ASSERT_NE(launchers, nullptr);
    ASSERT_NE(documents, nullptr);
    // The key gives out a reader and not the store itself: asking for the store type yields null,
    // so a holder cannot get at pin this way.
    EXPECT_EQ(hostServiceAs<MembershipStore>(keys.service("membership")), nullptr);

    // The pin goes in after both readers were fetched, so the launcher reader has to see the store
    // as it is now, not a copy from the time of the lookup. The document reader stays empty
    // because the pin names the launcher source.
    membership->pin(ItemIdentity{"bundle:org.example.Editor"}, builtin::launcherSource,
                    ContextKey{});
    EXPECT_EQ(launchers->current().added.size(), 1u);
    EXPECT_TRUE(documents->current().added.empty());
}

TEST_F(BarControllerLifecycle, TheBarServiceMeasuresThePanelAndTheRoomItsItemsHave) {
    build();
    auto bar = hostServiceAs<BarService>(catalog().service("bar"));
    // Zero until the panel has a frame. The same service object then reports the new frame, so it
    // measures on each call.
    EXPECT_EQ(bar->barFrame(), platform::Rect::zero());
    substrate->frame = platform::Rect{{10, 0}, {800, 52}};
    EXPECT_EQ(bar->barFrame(), (platform::Rect{{10, 0}, {800, 52}}));

    render->mainAxisLength = 100.0; // the default end pad is 10 at each end
    // The pads take 10 at each end: 100 - 20 = 80. With a length of 15 the sum would be -5, and
    // the answer is held at 0 so that callers never see a negative length.
    EXPECT_EQ(bar->availableLength(), 80.0);
    render->mainAxisLength = 15.0;
    EXPECT_EQ(bar->availableLength(), 0.0);
}

TEST_F(BarControllerLifecycle, TheLoaderTrustsThreeCrashesAndDeclaresHostOneZeroZero) {
    build();
    EXPECT_EQ(BarControllerTestAccess::quarantine(*controller)->budget(), 3);
    EXPECT_EQ(loader->hostVersion(), (SemanticVersion{1, 0, 0}));
}

TEST_F(BarControllerLifecycle, StartWithoutAConfigurationAppliesEverythingAndRefreshesOnce) {
    // The capture begins before build so that the preflight line is caught whichever step writes
    // it.
    test_support::CapturedDebugLog log;
    build();
    // Drops the construction lines; the list below is the start's order alone.
    trace->clear();
    controller->start();
    // Nothing shows the bar before its chrome, material and presence are applied.
    const std::vector<std::string> expected{
        "scan",
        "preset.loadPersistedConfig",
        "preset.applyFlagshipPreset 0 false",
        "settings.reloadSourceExtensions",
        "load app.vorlane.grouping",
        "load app.vorlane.shortcuts",
        "substrate.rightClickReinjection",
        "input.clickMonitor",
        "input.scrollMonitors",
        "input.overlapMoveMonitors",
        "input.dragDestination",
        "tower.bindCallbacks",
        "tower.focusLossObservers",
        "tower.pointerMoveMonitors",
        "chrome.applyChrome",
        "settings.applyBarMaterial",
        "chrome.applyPresence",
        "settings.startCanvasWatchdog",
    };
    // "substrate.show" is in the filter but not in the expected list, so a show made by the start
    // itself would fail here. The "$" on the grouping line keeps out identifiers that merely begin
    // the same way, such as the one ending in ".grouping.settings".
    EXPECT_EQ(traceOf({"substrate.show", "scan", "preset.load", "preset.apply", "settings.reload",
                       "load app.vorlane.grouping$", "load app.vorlane.shortcuts",
                       "substrate.right", "input.", "tower.b", "tower.f", "tower.p", "chrome.apply",
                       "settings.apply", "settings.start"}),
              expected);
    EXPECT_EQ(traceOf({"render.refresh"}).size(), 0u) << "the first refresh runs on a later turn";
    executor.runUntilIdle();
    EXPECT_EQ(traceOf({"render.refresh"}).size(), 1u);
    EXPECT_EQ(test_support::linesStartingWith(log.lines, "[vorlane] launch preflight"),
              (std::vector<std::string>{"[vorlane] launch preflight: window pictures unavailable, "
                                        "accessibility bus available"}));
}

// The stored configuration's apply shows the bar with that configuration's chrome and presence
// (its own steps, which the preset tests follow); a show or a presence of the start's own would
// put a frame of the defaults on the screen first.
TEST_F(BarControllerLifecycle, StartWithAStoredConfigurationLeavesTheShowingToItsApply) {
    build();
    // Set between build and start: the double exists only once the bar is built, and its answer
    // has to be in place when start asks for the stored configuration.
    preset->storedConfigApplies = true;
    controller->start();
    executor.runUntilIdle();
    EXPECT_EQ(traceOf({"preset.apply", "settings.reload", "tower.pointerMoveMonitors",
                       "chrome.applyChrome", "settings.applyBarMaterial", "render.refresh"})
                  .size(),
              0u);
    // Kept apart from the check above because these two would be visible on the screen: the panel
    // and its presence are left wholly to the apply.
    EXPECT_EQ(traceOf({"chrome.applyPresence", "substrate.show"}).size(), 0u);
}

TEST_F(BarControllerLifecycle, StartWithTheShippedPresetAppliedReloadsNoSources) {
    build();
    preset->flagshipApplies = true;
    controller->start();
    executor.runUntilIdle();
    // The preset call is made just as in the plain start. Its success is what cuts off the steps
    // that otherwise follow, namely the source reload, the chrome and the first refresh.
    EXPECT_EQ(traceOf({"preset.applyFlagshipPreset 0 false"}).size(), 1u);
    EXPECT_EQ(traceOf({"settings.reload", "render.refresh", "chrome.applyChrome"}).size(), 0u);
}

TEST_F(BarControllerLifecycle, StartSeedsTheStoresFromTheRestoredStateAndForgetsIt) {
    BarState state = BarState::empty();
    state.membershipOverrides.push_back(MembershipOverrideRecord{
        ContextKey{}, builtin::launcherSource, {ItemIdentity{"bundle:org.example.Editor"}}, {}});
    // Has to be set before build, because the controller already holds the restored state when
    // construction ends.
    restoredState = state;
    build();
    ASSERT_TRUE(BarControllerTestAccess::restoredBarState(*controller));
    // Building only keeps the state; the store stays empty until start. Start then moves the
    // override across and lets go of its copy, so the same state cannot be seeded a second time.
    EXPECT_TRUE(membership->current(builtin::launcherSource, ContextKey{}).added.empty());
    controller->start();
    EXPECT_FALSE(BarControllerTestAccess::restoredBarState(*controller));
    EXPECT_EQ(membership->current(builtin::launcherSource, ContextKey{}).added,
              (std::vector<ItemIdentity>{ItemIdentity{"bundle:org.example.Editor"}}));
    // The gesture baseline is taken after the seeding.
    ASSERT_TRUE(BarControllerTestAccess::gestureBaseline(*controller));
    // One override in the baseline shows the order: a baseline taken before the seeding would hold
    // none, and the restored pin would then look like a change made since launch.
    EXPECT_EQ(BarControllerTestAccess::gestureBaseline(*controller)->membershipOverrides.size(),
              1u);
}

TEST_F(BarControllerLifecycle, StopWithdrawsTheBuiltInFeaturesInItsOrderWithTheChromeLast) {
    build();
    controller->start();
    executor.runUntilIdle();
    const auto loaded = loader->statuses().size();
    // Guards the comparisons below from passing on an almost empty table.
    ASSERT_GT(loaded, 20u);
    std::vector<std::string> activated;
    // Each "activate X" line becomes the "withdraw X" line that stop owes for it. This must be
    // gathered before the trace is cleared.
    for (const auto& line : linesStartingWith(*trace, "activate ")) {
        activated.push_back("withdraw " + line.substr(std::string_view("activate ").size()));
    }
    trace->clear();
    controller->stop();
    // Every active feature is withdrawn, once.
    auto withdrawn = linesStartingWith(*trace, "withdraw ");
    // Sorted on both sides because only the set matters here; the order is checked further down. A
    // feature withdrawn twice or left out still makes the two lists differ, and so does a newly
    // added feature that stop does not know about.
    std::sort(activated.begin(), activated.end());
    std::sort(withdrawn.begin(), withdrawn.end());
    EXPECT_EQ(withdrawn, activated);

    // The watchdog is cancelled before the first feature goes.
    std::vector<std::string> expected{"settings.cancelCanvasWatchdog"};
    for (const char* suffix :
         {".grouping", ".hovertower", ".materials", ".previews", ".compaction", ".focus",
          ".applicationverbs", ".shortcuts", ".group-membership", ".fullscreen", ".windowcount",
          ".notifications", ".browserprofile", ".launchingmark"}) {
        expected.push_back("withdraw " + builtin::id(suffix));
    }
    // The unresponsiveness service stops in the middle of the withdrawals, after the launching
    // mark and before the unresponsive mark.
    expected.push_back("unresponsiveness.stop");
    for (const char* suffix : {".unresponsivemark", ".grouping.settings", ".trash", ".launchers",
                               ".recentapplications", ".launching", ".documents", ".folders",
                               ".links", ".volumes", ".spaces", ".layout.flex", ".chrome"}) {
        expected.push_back("withdraw " + builtin::id(suffix));
    }
    // The bar's own surfaces, monitors and coordinators come down only after the last feature, the
    // chrome, has been withdrawn. The render coordinator is last of all.
    for (const char* step :
         {"settings.removeBarSurface", "substrate.clearBackground", "input.teardown",
          "tower.removeMonitors", "chrome.stopRevealWatch", "chrome.stopFullscreenRevealWatch",
          "tower.teardown", "input.clearTowerChildDragSource", "render.teardown"}) {
        expected.push_back(step);
    }
    // The features named above in that order among the steps, whatever rows the table gains.
    EXPECT_EQ(onlyNamed(*trace, expected, "withdraw "), expected);
    // The baseline bindings are held by a token, not by a loaded feature, so the withdrawals above
    // do not show that they went. The empty union confirms that no binding is left from any
    // holder.
    EXPECT_FALSE(BarControllerTestAccess::hasBaselineBindingToken(*controller));
    EXPECT_TRUE(renderParts->bindings->unionList().empty());
}

// A bar that is built and never started (the settings probes' bar) installed nothing, so stop
// takes nothing down, and a second stop after a started one's does nothing either.
TEST_F(BarControllerLifecycle, StopDoesNothingUnlessTheBarWasStarted) {
    build();
    trace->clear();
    controller->stop();
    // The message after the check is evaluated only on failure, when the trace has a front line to
    // show.
    EXPECT_TRUE(trace->empty()) << trace->front();

    controller->start();
    executor.runUntilIdle();
    controller->stop();
    ASSERT_FALSE(trace->empty());
    // Proves that the middle stop really ran, so the empty trace after the next one means a repeat
    // and not a bar that never started.
    EXPECT_EQ(trace->back(), "render.teardown");
    trace->clear();
    controller->stop();
    EXPECT_TRUE(trace->empty()) << trace->front();
}

TEST_F(BarControllerLifecycle, AFeatureTheUserMayNotSwitchOffStaysActiveThroughStop) {
    build();
    controller->start();
    // A built-in that forbids switching it off: loaded again under the chrome's identifier.
    auto manifest =
        builtInSourceManifest(builtin::chrome, "Locked", "Stays.", {ContributionKind::hostService});
    // With this flag off, the loader keeps the extension live when stop tries to withdraw it.
    manifest.userMayDisable = false;
    // A lambda cannot capture a fixture member by name, so the shared pointer is copied to a local
    // first. The copy also keeps the trace alive for as long as the maker does.
    auto trace = this->trace;
    ASSERT_EQ(loader->load(ExtensionCandidate(
                  manifest,
                  [manifest, trace] {
                      return std::make_shared<test_support::TracingExtension>(manifest, trace);
                  },
                  std::nullopt, std::nullopt)),
              ActivationStatus::active());
    controller->stop();
    // The refused withdrawal leaves the chrome active, yet it must not cut short the teardown
    // steps that come after it.
    EXPECT_TRUE(loader->hasLiveContributions(builtin::chrome));
    EXPECT_EQ(trace->back(), "render.teardown") << "stop runs to its end";
}

TEST_F(BarControllerLifecycle, OnlyLeftAndOtherButtonEventsReachTheInputRouter) {
    build();
    controller->start();
    auto& monitors = platform::EventMonitors::shared();
    // Ten types go in and six should come out, in the order sent. The right button, plain moves
    // and the scroll wheel are the four that the click monitor must hold back from the router.
    for (const auto type :
         {platform::EventType::leftMouseDown, platform::EventType::leftMouseUp,
          platform::EventType::leftMouseDragged, platform::EventType::otherMouseDown,
          platform::EventType::otherMouseUp, platform::EventType::otherMouseDragged,
          platform::EventType::rightMouseDown, platform::EventType::rightMouseUp,
          platform::EventType::mouseMoved, platform::EventType::scrollWheel}) {
        platform::Event event;
        event.type = type;
        (void)monitors.filterLocal(event);
    }
    EXPECT_EQ(input->clicks,
              (std::vector<platform::EventType>{
                  platform::EventType::leftMouseDown, platform::EventType::leftMouseUp,
                  platform::EventType::leftMouseDragged, platform::EventType::otherMouseDown,
                  platform::EventType::otherMouseUp, platform::EventType::otherMouseDragged}));

    // Right clicks arrive through the panel's reinjection instead.
    ASSERT_TRUE(substrate->reinjected);
    // Calls the handler that start installed on the panel, standing in for a right click on it.
    substrate->reinjected(platform::Event{});
    EXPECT_EQ(traceOf({"input.reinjectedRightClick"}).size(), 1u);

    controller->stop();
    platform::Event press;
    press.type = platform::EventType::leftMouseDown;
    (void)monitors.filterLocal(press);
    // Still the six from before: the press sent after stop must find no monitor, although the
    // shared monitors object lives on.
    EXPECT_EQ(input->clicks.size(), 6u) << "the monitor outlived the stop";
}

} // namespace
} // namespace vorlane
