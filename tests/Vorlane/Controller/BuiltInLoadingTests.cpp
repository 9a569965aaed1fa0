// The built-in features load in their fixed order, each failure only writes its line, item
// sources pass the section declaration gate or are taken out, the Spaces sections are registered
// before their gate and placed into by the resolution host while the feature has them, and the
// callbacks handed to features answer their fallbacks once the controller is gone.
#include "Engine/Configuration/SettingsBag.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Surface/InputBinding.h"
#include "Sources/Files/FolderPresentation.h"
#include "Vorlane/Controller/BuiltInFeatures.h"
#include "tests/Support/CapturedDebugLog.h"
#include "tests/Support/OnlyNamed.h"
#include "tests/Vorlane/Controller/ControllerFakes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vorlane {
namespace {

using test_support::ControllerHarness;
using test_support::linesStartingWith;
using test_support::onlyNamed;

// Adds two things to the harness: a teardown that releases the click monitor, and a filter over
// the captured debug log. The tests drive a real BarController made by build() and judge it mostly
// by the shared trace, where every fake writes its lines in one common order.
class BuiltInLoading : public ControllerHarness {
protected:
    // Disposes the click monitor token while the input fake still holds it, since the base
    // teardown drops the controller and its parts. Both checks are needed: `input` is null if no
    // controller was built, and the token is null if none was installed or if FakeInput::teardown
    // has already disposed and cleared it.
    void TearDown() override {
        if (input && input->clickMonitor) {
            input->clickMonitor->dispose();
        }
        ControllerHarness::TearDown();
    }

    // Matches the text anywhere in a line and keeps order and repeats. Comparing the result with a
    // one-element list therefore also proves that the line was logged once, not twice.
    std::vector<std::string> debugLines(const test_support::CapturedDebugLog& log,
                                        const std::string& containing) const {
        std::vector<std::string> kept;
        for (const auto& line : log.lines) {
            if (line.find(containing) != std::string::npos) {
                kept.push_back(line);
            }
        }
        return kept;
    }
};

// The expected list is written out by hand and mixes lines from several fakes: the scanner writes
// "load", the sections fake "section.", the preset and chrome fakes their own names, and the
// service callbacks "unresponsiveness.". One shared trace is what makes their relative order
// testable.
TEST_F(BuiltInLoading, LoadsEveryFeatureInTheFixedOrder) {
    build();
    // Drops what construction wrote, so that the sequence compared below begins with start().
    trace->clear();
    controller->start();
    std::vector<std::string> expected;
    // TracingScanner writes this line before it forwards the candidate, so it marks the attempt to
    // load and not its success.
    const auto load = [&](const char* suffix) {
        expected.push_back("load " + builtin::id(suffix));
    };
    load(".hovertower");
    load(".materials");
    load(".previews");
    load(".focus");
    load(".applicationverbs");
    // Comes from FakePreset::registerAppCommands, which has to run after the application verbs
    // have loaded and before compaction does.
    expected.push_back("preset.registerAppCommands");
    load(".compaction");
    load(".group-membership");
    for (const char* suffix : {".fullscreen", ".windowcount", ".notifications", ".browserprofile",
                               ".launchingmark", ".unresponsivemark"}) {
        load(suffix);
    }
    // The monitor starts straight after the unresponsive mark, the last suffix in the loop above,
    // and before the grouping settings load.
    expected.push_back("unresponsiveness.start");
    load(".grouping.settings");
    // Each item source goes through the same three steps before the next one loads. The
    // declaration has to precede the gate, because the gate judges the targets declared under that
    // id.
    for (const char* suffix : {".trash", ".launchers", ".recentapplications", ".launching",
                               ".documents", ".folders", ".links", ".volumes"}) {
        load(suffix);
        expected.push_back("section.declare " + builtin::id(suffix));
        expected.push_back("section.gate " + builtin::id(suffix));
    }
    // Earlier declarations of the Spaces feature are removed before it loads. It has no
    // "section.declare" line: it registers two sections of its own between its load line and its
    // gate.
    expected.push_back("section.remove app.vorlane.spaces");
    load(".spaces");
    expected.push_back("section.register spaces.before");
    expected.push_back("section.register spaces.after");
    expected.push_back("section.gate app.vorlane.spaces");
    load(".layout.flex");
    // FakeChrome::loadChromeExtension writes its line and only then asks the bar to load the
    // chrome feature, which is why the load line of the chrome follows it.
    expected.push_back("chrome.launchHooks");
    expected.push_back("chrome.loadChromeExtension");
    load(".chrome");
    expected.push_back("scan");

    // The space in "load " keeps the match to the scanner's lines, while "section." takes in the
    // register, declare, gate and remove lines together.
    auto seen = traceOf({"load ", "preset.registerAppCommands", "unresponsiveness.", "section.",
                         "chrome.launchHooks", "chrome.loadChromeExtension", "scan"});
    // Every row loaded with the built-ins loads once, before the scan; the steps around the
    // features named above are held to their places whatever rows the table gains beside them.
    const auto scan = std::find(seen.begin(), seen.end(), "scan");
    // If no scan was traced this range covers the whole list, and the missing "scan" then fails
    // the comparison with `expected` further down.
    const std::vector<std::string> beforeScan(seen.begin(), scan);
    for (const auto& feature : BuiltInFeatures::table()) {
        if (feature.loadedWithBuiltIns) {
            // A count of exactly one catches a row that was skipped as well as one that was loaded
            // twice.
            EXPECT_EQ(std::count(beforeScan.begin(), beforeScan.end(), "load " + *feature.id), 1)
                << *feature.id;
        }
    }
    seen = onlyNamed(seen, expected, "load ");
    // Cuts off whatever was traced after the scan, the last expected line. If fewer lines were
    // seen, resize pads with empty strings, so the comparison still fails instead of passing on a
    // shorter list.
    seen.resize(expected.size());
    EXPECT_EQ(seen, expected);

    // The two grouping strategies, the icon first, both offered to the grouping settings.
    const std::vector<GroupingStrategyRow> rows{{builtin::groupingAppIcon, "One icon per app"},
                                                {builtin::groupingAppStack, "A stack per app"}};
    EXPECT_EQ(BarControllerTestAccess::grouping(*controller)->registeredRows(), rows);
    ASSERT_NE(candidates->last(builtin::groupingSettings), nullptr);
    // FakeCandidates stored this request when the load asked for its candidate. Both strategies
    // must therefore have been registered before the grouping settings were requested.
    EXPECT_EQ(candidates->last(builtin::groupingSettings)->strategyRows, rows);

    // The four compaction strategies, registered after the compaction feature.
    std::vector<CompactionStrategyRegistry::StrategyRow> strategies{
        {"app.vorlane.compaction.overlap", "Tighten spacing first"},
        {"app.vorlane.compaction.shrink-icons", "Shrink icons"},
        {"app.vorlane.compaction.remove-labels", "Hide labels"},
        {"app.vorlane.compaction.hard-item-cap", "Limit item count"}};
    EXPECT_EQ(renderParts->compaction->registeredRows(), strategies);
    // Compares the registry objects themselves, not their rows: the feature has to register into
    // the same registry that the render coordinator was given.
    ASSERT_EQ(candidates->last(builtin::compaction)->compactionRegistry, renderParts->compaction);
    // The manual groups draw with the shipped looks.
    ASSERT_NE(candidates->last(builtin::groupMembership)->appearance, nullptr);
    EXPECT_EQ(candidates->last(builtin::groupMembership)->appearance->registrationOrder().size(),
              2u);

    // A primary click activates any item that offers it.
    const auto bindings = renderParts->bindings->unionList();
    ASSERT_EQ(bindings.size(), 1u);
    EXPECT_EQ(bindings[0].invokes, "activate");
    EXPECT_EQ(bindings[0].button, PointerButton::primary);
    // An ASSERT and not an EXPECT, because the next line dereferences both optional values.
    ASSERT_TRUE(bindings[0].appliesTo && bindings[0].appliesTo->capabilityKeys);
    EXPECT_EQ(*bindings[0].appliesTo->capabilityKeys, TextSet{"activate"});
}

// The order of registration is not the load order. Spaces comes first here although it loads after
// the volumes, and launchers and launching come before trash. The list also holds windows,
// grouping and shortcuts, which the load test does not name.
TEST_F(BuiltInLoading, RegistersTheWithdrawAndRestoreActionsOfEveryFeatureInOrder) {
    build();
    controller->start();
    std::vector<std::string> expected{builtin::spaces};
    for (const char* suffix : {".hovertower",
                               ".materials",
                               ".previews",
                               ".focus",
                               ".applicationverbs",
                               ".compaction",
                               ".group-membership",
                               ".fullscreen",
                               ".windowcount",
                               ".notifications",
                               ".browserprofile",
                               ".launchingmark",
                               ".unresponsivemark",
                               ".grouping.settings",
                               ".launchers",
                               ".launching",
                               ".trash",
                               ".recentapplications",
                               ".documents",
                               ".folders",
                               ".links",
                               ".volumes",
                               ".layout.flex",
                               ".chrome",
                               ".windows",
                               ".grouping",
                               ".shortcuts"}) {
        expected.push_back(builtin::id(suffix));
    }
    EXPECT_EQ(onlyNamed(scanner->hookOrder, expected), expected);
    // Every row's actions are registered, once.
    std::vector<std::string> rows;
    for (const auto& feature : BuiltInFeatures::table()) {
        rows.push_back(*feature.id);
    }
    // Works on a copy, so hookOrder keeps its real order. Once both lists are sorted, equality
    // means the same ids with the same counts, which catches a missing, an extra and a doubly
    // registered row.
    auto registered = scanner->hookOrder;
    std::sort(rows.begin(), rows.end());
    std::sort(registered.begin(), registered.end());
    EXPECT_EQ(registered, rows);
}

// An extension that only declares an icon for an application.
class IconDeclaringExtension final : public Extension {
public:
    // The key under `icons` is the bare application id. The test below reaches it through an item
    // whose trait is that id with "app:" in front.
    IconDeclaringExtension() {
        manifest_.id = "com.example.icons";
        manifest_.name = "Icons";
        manifest_.minimumHostVersion = SemanticVersion{1, 0, 0};
        manifest_.version = SemanticVersion{1, 0, 0};
        manifest_.strings.en = {{"title", "Icons"}};
        manifest_.icons = {{"org.example.mail", ImageRef::file("mail-icon")}};
    }
    const ExtensionManifest& manifest() const override { return manifest_; }
    // Ignores its context, so the icon can reach the decoration only through the manifest.
    void activate(std::shared_ptr<ExtensionContext>) override {}

private:
    ExtensionManifest manifest_;
};

// Fetches the decoration before the extension is loaded and uses that same object afterwards. It
// passes only if the declared icons are looked up while decorating and not copied when the bar
// starts.
TEST_F(BuiltInLoading, DeclaredIconsDecorateFirstWhileTheBarRuns) {
    build();
    controller->start();
    const auto& resolution = BarControllerTestAccess::resolution(*controller);
    const auto ordered = resolution->decorations().ordered();
    ASSERT_FALSE(ordered.empty());
    const auto declared = ordered.front();
    EXPECT_EQ(declared->id(), builtin::declaredIconDecoration);

    const auto extension = std::make_shared<IconDeclaringExtension>();
    // The factory lambda captures the shared pointer, so it hands out the same extension instance
    // whenever the loader calls it.
    ASSERT_EQ(
        loader->load(ExtensionCandidate(
            extension->manifest(), [extension] { return extension; }, std::nullopt, std::nullopt)),
        ActivationStatus::active());
    ItemFacts mail;
    mail.traits = {"app:org.example.mail"};
    EXPECT_EQ(declared->decorate(RenderAttributes{}, mail).image, ImageRef::file("mail-icon"));

    controller->stop();
    // Asks for the order again after the stop, because `ordered` above was taken while the bar was
    // running and would still contain the decoration.
    for (const auto& decoration : resolution->decorations().ordered()) {
        EXPECT_NE(decoration->id(), builtin::declaredIconDecoration);
    }
}

TEST_F(BuiltInLoading, FeaturesNotBuiltFailToLoadWithTheirLinesAndTheRestStillLoads) {
    test_support::CapturedDebugLog log;
    // Makes FakeCandidates::candidate return nothing for these ids. It has to be set before
    // start(), which is when the features are requested.
    candidates->notBuilt = {builtin::materials, builtin::hoverTower, builtin::groupMembership,
                            builtin::trash};
    build();
    controller->start();
    EXPECT_EQ(debugLines(log, "material extension"),
              (std::vector<std::string>{
                  "[vorlane] material extension load did not activate: failedToLoad(not built)"}));
    EXPECT_EQ(debugLines(log, "group-membership"),
              (std::vector<std::string>{"[vorlane] group-membership extension load did not "
                                        "activate: failedToLoad(not built)"}));
    EXPECT_EQ(debugLines(log, "trash"),
              (std::vector<std::string>{
                  "[vorlane] trash extension load did not activate: failedToLoad(not built)"}));
    EXPECT_TRUE(debugLines(log, "tower").empty()) << "the hover tower's status is not logged";
    // Without a candidate nothing is handed to the scanner, so there is no load line, and a source
    // that did not load is not put through its gate either.
    EXPECT_TRUE(traceOf({"load app.vorlane.materials", "section.gate app.vorlane.trash"}).empty());
    EXPECT_EQ(loader->statuses().at(builtin::previews), ActivationStatus::active());
    EXPECT_EQ(loader->statuses().at(builtin::chrome), ActivationStatus::active());
}

TEST_F(BuiltInLoading, AFeatureTheUserSwitchedOffLogsItsStatusAndSkipsTheGate) {
    test_support::CapturedDebugLog log;
    // The switch is stored before the controller exists, in the same defaults that the scanner's
    // extension state reads when the launchers are about to load.
    defaults->set("vorlane.ext.enabled." + builtin::launchers, false);
    build();
    controller->start();
    EXPECT_EQ(
        debugLines(log, "launcher extension"),
        (std::vector<std::string>{"[vorlane] launcher extension load did not activate: inactive"}));
    EXPECT_TRUE(traceOf({"section.gate app.vorlane.launchers"}).empty());
    // FakeCandidates' extension registers one service when activated, so having no live
    // contributions shows that it was never activated or was withdrawn. The recent applications, a
    // later row, prove that loading went on.
    EXPECT_FALSE(loader->hasLiveContributions(builtin::launchers));
    EXPECT_TRUE(loader->hasLiveContributions(builtin::recentApplications));
}

TEST_F(BuiltInLoading, ASourceFailingTheDeclarationGateIsTakenOut) {
    test_support::CapturedDebugLog log;
    // FakeSections swaps the folder's declaration for an empty one at the gate and lets the real
    // registry refuse it, so the refusal and the withdrawal both run through real code.
    sections->failingGates = {builtin::folders};
    build();
    controller->start();
    EXPECT_EQ(debugLines(log, "declaration gate"),
              (std::vector<std::string>{"[vorlane] folder extension failed the declaration gate"}));
    EXPECT_FALSE(loader->hasLiveContributions(builtin::folders));
    EXPECT_FALSE(sections->registry().declaration(builtin::folders));
    // Withdrawn right at the gate, before the next source loads.
    const auto around = traceOf({"section.gate app.vorlane.folders", "withdraw app.vorlane.folders",
                                 "load app.vorlane.links"});
    // The "withdraw" line comes from the destructor of the feature's TracerService. It shows that
    // the service was really released, and not merely that its removal was asked for.
    EXPECT_EQ(around,
              (std::vector<std::string>{"section.gate app.vorlane.folders",
                                        "withdraw app.vorlane.folders", "load app.vorlane.links"}));
}

TEST_F(BuiltInLoading, ARefusedSpacesSectionEndsTheSpacesFeature) {
    test_support::CapturedDebugLog log;
    // The fake traces the attempt before it throws. One register line is therefore expected, and
    // the absence of "spaces.after" shows that the second section is not tried after the first is
    // refused.
    sections->refused = {"spaces.before"};
    build();
    controller->start();
    EXPECT_EQ(traceOf({"section.register"}),
              (std::vector<std::string>{"section.register spaces.before"}));
    EXPECT_TRUE(traceOf({"section.gate app.vorlane.spaces"}).empty());
    EXPECT_FALSE(loader->hasLiveContributions(builtin::spaces));
    EXPECT_EQ(debugLines(log, "spaces section"),
              (std::vector<std::string>{"[vorlane] spaces section registration refused, failing "
                                        "the activation: the section \"spaces.before\" is "
                                        "registered already"}));
    // The provider name is still known although the feature is no longer live. "Fake " plus the id
    // is the name that FakeCandidates puts into each manifest.
    EXPECT_EQ(BarControllerTestAccess::sectionProviderNames(*controller).at(builtin::spaces),
              "Fake app.vorlane.spaces");
}

TEST_F(BuiltInLoading, TheSpacesFeaturePassesItsGateWithTheSectionsItRegistered) {
    build();
    controller->start();
    const auto declaration = sections->registry().declaration(builtin::spaces);
    ASSERT_TRUE(declaration);
    // A vector comparison, so the order of registration counts: the section before the items comes
    // first.
    EXPECT_EQ(declaration->registered, (std::vector<std::string>{"spaces.before", "spaces.after"}));
    EXPECT_TRUE(loader->hasLiveContributions(builtin::spaces));
}

TEST_F(BuiltInLoading, CallbacksAnswerTheirFallbacksOnceTheControllerIsGone) {
    build();
    controller->start();
    // Copies of the requests, whose callbacks can still be called after the controller has been
    // destroyed.
    const BuiltInRequest folders = *candidates->last(builtin::folders);
    const BuiltInRequest recent = *candidates->last(builtin::recentApplications);
    const BuiltInRequest documents = *candidates->last(builtin::documents);
    const BuiltInRequest launchers = *candidates->last(builtin::launchers);
    const BuiltInRequest verbs = *candidates->last(builtin::applicationVerbs);
    controller->stop();
    executor.runUntilIdle(); // the first refresh holds the controller until it runs
    std::weak_ptr<BarController> weak = controller;
    controller.reset();
    // Without this check the answers below could come from a controller that something still keeps
    // alive, and the test would prove nothing about the fallbacks.
    ASSERT_TRUE(weak.expired());

    // The fallbacks differ by feature. For recent applications (off) and documents (on) they agree
    // with what the "Absent" rows of EnabledSetting expect when nothing is stored.
    EXPECT_TRUE(folders.isEnabled());
    EXPECT_TRUE(folders.isRevealOnHoverEnabled());
    EXPECT_EQ(folders.maxEntries(), 15);
    EXPECT_EQ(folders.defaultSortKey(), FolderSortKey::name);
    EXPECT_EQ(folders.defaultSortDirection(), FolderSortDirection::ascending);
    EXPECT_EQ(folders.defaultPresentation(), FolderPresentation::list);
    EXPECT_FALSE(recent.isEnabled());
    EXPECT_EQ(recent.limit(), 0);
    EXPECT_TRUE(documents.isEnabled());
    EXPECT_EQ(launchers.arrangement(), LauncherArrangement::ownSection);
    EXPECT_FALSE(verbs.isKept("org.example.Editor"));
}

struct SettingCase {
    // Becomes the last part of the test's name, so it has to be unique among the cases and made of
    // letters, digits or underscores.
    const char* name;
    std::string extension;
    const char* stored; // null: nothing stored
    bool enabled;
};

// Uses WithParamInterface because BuiltInLoading already brings in the test base class, which
// TestWithParam would bring in a second time.
class EnabledSetting : public BuiltInLoading, public ::testing::WithParamInterface<SettingCase> {};

TEST_P(EnabledSetting, ReadsTheStoredTextExactly) {
    const auto& param = GetParam();
    build();
    // An absent setting means that no bag is seeded at all, which is a different case from storing
    // an empty text.
    if (param.stored) {
        SettingsBag bag;
        bag.values.emplace("enabled", SettingsValue::text(param.stored));
        settingsStore()->seed(bag, param.extension);
    }
    controller->start();
    const auto* request = candidates->last(param.extension);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->isEnabled(), param.enabled);
}

// The rows pin two readings. Recent applications start off and need exactly "true", so "yes"
// leaves them off. Documents and volumes start on and need exactly "false", so "yes" and the
// capitalised "False" both leave them on.
INSTANTIATE_TEST_SUITE_P(
    Texts, EnabledSetting,
    ::testing::Values(SettingCase{"recentYes", builtin::recentApplications, "yes", false},
                      SettingCase{"recentTrue", builtin::recentApplications, "true", true},
                      SettingCase{"recentAbsent", builtin::recentApplications, nullptr, false},
                      SettingCase{"documentsYes", builtin::documents, "yes", true},
                      SettingCase{"documentsFalse", builtin::documents, "false", false},
                      SettingCase{"documentsAbsent", builtin::documents, nullptr, true},
                      SettingCase{"volumesFalseCapital", builtin::volumes, "False", true},
                      SettingCase{"foldersFalse", builtin::folders, "false", false},
                      SettingCase{"linksAbsent", builtin::links, nullptr, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BuiltInLoading, TheLauncherArrangementAndKeptApplicationsFollowTheLiveState) {
    build();
    controller->start();
    // The stored request is kept and its callback called twice with a seed in between and no
    // restart, so the second answer has to be read from the settings at the time of the call.
    const auto* launchers = candidates->last(builtin::launchers);
    EXPECT_EQ(launchers->arrangement(), LauncherArrangement::ownSection);
    SettingsBag bag;
    bag.values.emplace("arrangement", SettingsValue::text("intermingled"));
    settingsStore()->seed(bag, builtin::launchers);
    EXPECT_EQ(launchers->arrangement(), LauncherArrangement::intermingled);

    const auto* verbs = candidates->last(builtin::applicationVerbs);
    EXPECT_FALSE(verbs->isKept("org.example.Editor"));
    // Changes the kept state on the input bar, and the same callback that answered false just
    // before now has to answer true.
    inputBar()->setKeptInBar("org.example.Editor", true);
    EXPECT_TRUE(verbs->isKept("org.example.Editor"));
}

TEST_F(BuiltInLoading, TheFullScreenSignifierHidesMinimizedMarksOnlyForNone) {
    build();
    controller->start();
    const auto* signifier = candidates->last(builtin::fullscreen);
    // With nothing stored no state is hidden. Only after "none" is seeded does the same callback
    // return the minimized state.
    EXPECT_TRUE(signifier->hiddenStates().empty());
    SettingsBag bag;
    bag.values.emplace("minimized-mark-style", SettingsValue::text("none"));
    settingsStore()->seed(bag, builtin::fullscreen);
    EXPECT_EQ(signifier->hiddenStates(), TextSet{"signify:minimized"});
}

TEST_F(BuiltInLoading, TheWindowCountBadgeIsClaimedByTheChrome) {
    build();
    controller->start();
    EXPECT_EQ(candidates->last(builtin::windowCount)->chromeExtensionID, builtin::chrome);
}

TEST_F(BuiltInLoading, TurningTheUnresponsiveMarkOffStopsTheMonitorAndOnStartsIt) {
    build();
    controller->start();
    trace->clear();
    // Calls the real scanner inside the tracing wrapper, which runs the withdraw action registered
    // for the feature. The expected lines put the release of the service before the stop of the
    // monitor.
    ASSERT_TRUE(scanner->inner()->disable(builtin::unresponsiveMark));
    EXPECT_EQ(traceOf({"unresponsiveness.", "withdraw"}),
              (std::vector<std::string>{"withdraw app.vorlane.unresponsivemark",
                                        "unresponsiveness.stop"}));
    trace->clear();
    scanner->inner()->enable(builtin::unresponsiveMark);
    // The restore action loads through the tracing wrapper again, hence the load line, and the
    // monitor starts after it, as it does at launch.
    EXPECT_EQ(
        traceOf({"unresponsiveness.", "load"}),
        (std::vector<std::string>{"load app.vorlane.unresponsivemark", "unresponsiveness.start"}));
}

TEST_F(BuiltInLoading, TurningSpacesOffWithdrawsItsSectionsAndOnRegistersThemAgain) {
    build();
    controller->start();
    ASSERT_TRUE(scanner->inner()->disable(builtin::spaces));
    EXPECT_FALSE(sections->registry().declaration(builtin::spaces));
    // Three sections remain without the feature. Turning it on again brings back "spaces.before"
    // and "spaces.after", which gives the five expected below.
    EXPECT_EQ(sections->registry().entries().size(), 3u);
    scanner->inner()->enable(builtin::spaces);
    EXPECT_EQ(sections->registry().entries().size(), 5u);
    EXPECT_TRUE(loader->hasLiveContributions(builtin::spaces));
}

TEST_F(BuiltInLoading, SpaceItemsLandInTheSpacesSectionsWhileTheFeatureHasThem) {
    build();
    const auto spaceItems = std::make_shared<test_support::FixedSource>(
        "org.example.desktops", std::vector<SourceItem>{SourceItem::forTest(
                                    "desktop.3", ItemIdentity{"space:3"},
                                    Placement{"spaces.after", ItemPlacement::end()}, {})});
    const auto token = resolution()->sources().registerSource(spaceItems);
    // Resolves afresh on every call. Anything but exactly one slot gives a text that matches no
    // section, so a lost or doubled item fails the comparison instead of reading a wrong slot.
    const auto sectionOfTheSpaceItem = [&] {
        const auto slots = finish(resolution()->resolve());
        return slots.size() == 1 ? slots.front().section : "no single slot";
    };

    controller->start();
    EXPECT_EQ(sectionOfTheSpaceItem(), "spaces.after");
    // Without the feature its sections are gone, and the item falls back to the intake section.
    ASSERT_TRUE(scanner->inner()->disable(builtin::spaces));
    EXPECT_EQ(sectionOfTheSpaceItem(), "primary");
    scanner->inner()->enable(builtin::spaces);
    EXPECT_EQ(sectionOfTheSpaceItem(), "spaces.after");
}

TEST_F(BuiltInLoading, TurningTheWindowSourcesOnAgainReloadsTheSources) {
    build();
    controller->start();
    ASSERT_TRUE(scanner->inner()->disable(builtin::grouping));
    // Cleared after the disable, so only the lines caused by turning the feature on again are
    // compared.
    trace->clear();
    scanner->inner()->enable(builtin::grouping);
    // The "$" asks traceOf for the whole line. Without it the prefix would also match the load of
    // ".grouping.settings".
    EXPECT_EQ(
        traceOf({"settings.reloadSourceExtensions", "load app.vorlane.grouping$"}),
        (std::vector<std::string>{"settings.reloadSourceExtensions", "load app.vorlane.grouping"}));
    EXPECT_TRUE(loader->hasLiveContributions(builtin::grouping));
}

TEST_F(BuiltInLoading, HooksDoNothingOnceTheControllerIsGone) {
    build();
    controller->start();
    controller->stop();
    executor.runUntilIdle();
    // Holds the real scanner, and with it the registered actions, beyond the end of the
    // controller.
    auto inner = scanner->inner();
    std::weak_ptr<BarController> weak = controller;
    controller.reset();
    ASSERT_TRUE(weak.expired());
    // Stopping and destroying the controller may have written lines of their own. After this, any
    // line would have to come from one of the two restore actions.
    trace->clear();
    inner->enable(builtin::materials);
    inner->enable(builtin::windows);
    EXPECT_TRUE(trace->empty());
}

} // namespace
} // namespace vorlane
