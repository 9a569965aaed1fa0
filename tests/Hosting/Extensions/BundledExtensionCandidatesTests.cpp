// The built-in candidates: no image, the manifest the extension type carries for the identifier,
// a fresh extension on every build, and callbacks that are handed on but never called while the
// candidate is made.
#include "Hosting/Extensions/BundledExtensionCandidates.h"
#include "Hosting/Previews/BundledPreviewExtension.h"
#include "Sources/Applications/LauncherExtension.h"
#include "Sources/Decorations/WindowCountBadgeDecoration.h"
#include "Sources/Files/FolderSourceExtension.h"
#include "Strategies/Chrome/BundledChromeStrategyExtension.h"

#include <algorithm>

#include "tests/Sources/HeldItemsTestSupport.h"

#include <gtest/gtest.h>

namespace vorlane {
namespace {

namespace bundled = BundledExtensionCandidates;

// The candidates are gathered in one list so that the same checks run over all of them. The name
// checks after the loop go by position, from 16 for compaction to 22 for previews, so a candidate
// added before those shifts the numbers below. bundled::folder is built in the next test instead,
// where its callbacks are counted.
TEST(BundledExtensionCandidates, EveryCandidateHasNoImageAndItsTypesManifest) {
    // One probe serves both the launcher and the document candidate.
    auto files = std::make_shared<held_test::FakeFileProbe>();
    auto compaction = std::make_shared<CompactionStrategyRegistry>();
    auto appearance = std::make_shared<GroupAppearanceRegistry>();
    const std::vector<ExtensionCandidate> candidates{
        bundled::fullscreenSignifier("app.vorlane.fullscreen", [] { return TextSet{}; }),
        bundled::windowCountBadge("app.vorlane.windowcount", "app.vorlane.chrome"),
        bundled::browserProfileBadge("app.vorlane.browserprofile"),
        bundled::notificationBadge("app.vorlane.notifications"),
        bundled::groupingSettings("app.vorlane.grouping.settings", {}),
        bundled::launcher(
            "app.vorlane.launchers", "app.vorlane.launchersource",
            [] { return LauncherArrangement::ownSection; }, files),
        bundled::launching("app.vorlane.launching", "app.vorlane.launchingsource"),
        bundled::launchingMark("app.vorlane.launchingmark"),
        bundled::unresponsiveMark("app.vorlane.unresponsivemark"),
        bundled::trash(
            "app.vorlane.trash", "app.vorlane.trashsource", [](const std::string&) {}, [] {}),
        bundled::volume("app.vorlane.volumes", "app.vorlane.volumesource", [] { return true; }),
        bundled::document(
            "app.vorlane.documents", "app.vorlane.documentsource", [] { return true; }, files),
        bundled::link(
            "app.vorlane.links", "app.vorlane.linksource", [] { return true; },
            [](const std::string&) {}, [](const std::string&) {}),
        bundled::spaces("app.vorlane.spaces", "app.vorlane.spacessource"),
        bundled::windowSource("app.vorlane.windows", "app.vorlane.windowsource"),
        bundled::groupingSource("app.vorlane.grouping", "app.vorlane.groupingsource", nullptr),
        bundled::compaction("app.vorlane.compaction", compaction),
        bundled::groupMembership("app.vorlane.group-membership", appearance),
        bundled::shortcuts("app.vorlane.shortcuts"),
        bundled::tower("app.vorlane.hovertower"),
        bundled::flexLayout("app.vorlane.layout.flex"),
        bundled::chrome("app.vorlane.chrome", ChromeConfig{}),
        bundled::preview("app.vorlane.previews"),
    };
    // These checks compare a candidate with what it builds, so they hold for a new entry without a
    // line of its own.
    for (const auto& candidate : candidates) {
        // Without the identifier in the trace, a failure in the loop would not say which of the 23
        // candidates it came from.
        SCOPED_TRACE(candidate.manifest.id);
        EXPECT_EQ(candidate.imageURL, std::nullopt);
        EXPECT_EQ(candidate.imageDigest, std::nullopt);
        // Both instances are kept alive together. Had the first been freed before the second was
        // built, the second could have landed at the same address, and comparing the pointers
        // would prove nothing.
        const auto first = candidate.make();
        const auto second = candidate.make();
        // Asserted rather than expected, since the pointer is followed a few lines down.
        ASSERT_NE(first, nullptr);
        EXPECT_NE(first, second) << "each build is a fresh extension";
        // The manifest can be read from the candidate before anything is built, so it has to be
        // the one the built extension reports about itself.
        EXPECT_EQ(first->manifest(), candidate.manifest);
        EXPECT_EQ(second->manifest(), candidate.manifest);
        // The whole table is compared, not just one key: for the shortcuts candidate it must be
        // exactly "title" with "Shortcuts", and a further English string would fail here.
        EXPECT_EQ(candidate.manifest.strings.en,
                  (LocalizableStrings::Table{{"title", candidate.manifest.name}}));
        // The scanner declines to switch off a feature whose manifest says false here.
        EXPECT_TRUE(candidate.manifest.userMayDisable);
    }
    // The loop only shows that names agree with each other; these literals pin the words
    // themselves.
    EXPECT_EQ(candidates[16].manifest.name, "Crowding");
    EXPECT_EQ(candidates[17].manifest.name, "Manual Groups");
    EXPECT_EQ(candidates[18].manifest.name, "Shortcuts");
    EXPECT_EQ(candidates[19].manifest.name, "Window Switcher");
    EXPECT_EQ(candidates[20].manifest.name, "Regions");
    EXPECT_EQ(candidates[21].manifest.name, "Bar");
    EXPECT_EQ(candidates[22].manifest.name, "Window Previews");
    EXPECT_EQ(candidates[22].manifest.summary,
              "The bundled window previews and their settings pane.");
    // Comparing vectors also fixes the order, with the realizer before the settings pane.
    EXPECT_EQ(candidates[22].manifest.contributes,
              (std::vector<ContributionKind>{ContributionKind::previewRealizer,
                                             ContributionKind::settingsPane}));
}

// Every callback adds to one counter, so a single early call from either candidate shows as a
// count above 0. The counter is declared first and captured by reference, which lets it outlive
// the candidates that hold the callbacks.
TEST(BundledExtensionCandidates, BuildingACandidateCallsNoCallbackOfTheCaller) {
    int calls = 0;
    const auto candidate = bundled::launcher(
        "app.vorlane.launchers", "app.vorlane.launchersource",
        [&calls] {
            ++calls;
            return LauncherArrangement::intermingled;
        },
        std::make_shared<held_test::FakeFileProbe>());
    // Each of the six callbacks raises the counter and still returns a value of the type its slot
    // needs; the comma form does the counting first and then yields the enumerator.
    const auto folders = bundled::folder(
        "app.vorlane.folders", "app.vorlane.foldersource",
        bundled::FolderCallbacks{[&calls] { return ++calls > 0; }, [&calls] { return ++calls > 0; },
                                 [&calls] { return std::int64_t(++calls); },
                                 [&calls] { return ++calls, FolderSortKey::kind; },
                                 [&calls] { return ++calls, FolderSortDirection::descending; },
                                 [&calls] { return ++calls, FolderPresentation::grid; }},
        std::make_shared<held_test::FakeFileProbe>());
    (void)candidate.make();
    (void)folders.make();
    // Read after both factories and both make() calls, so it covers describing a candidate as well
    // as building its extension.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(candidate.manifest.name, "Launcher");
}

// The configuration is changed after the candidate is made but before make() runs, which is the
// order that tells a copied record from one that is only referred to.
TEST(BundledExtensionCandidates, TheChromeHandsOutTheConfigurationItWasBuiltWith) {
    ChromeConfig config;
    config.orientation = Orientation::vertical;
    config.itemSize = 48.0;
    const auto candidate = bundled::chrome("app.vorlane.chrome", config);
    config.itemSize = 20.0; // a later change of the caller's record reaches no instance
    // make() returns the general extension type; the cast reaches strategy(), which the checks
    // below read.
    auto first = std::dynamic_pointer_cast<BundledChromeStrategyExtension>(candidate.make());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->strategy(), nullptr);
    EXPECT_EQ(first->strategy()->chrome().orientation, Orientation::vertical);
    // Still 48.0 although the caller's record now says 20.0. Exact comparison is fine, as the
    // number is carried over and not computed.
    EXPECT_EQ(first->strategy()->chrome().itemSize, 48.0);
    // A search rather than a comparison of the whole list, so the chrome may contribute other
    // kinds too.
    EXPECT_NE(std::find(candidate.manifest.contributes.begin(),
                        candidate.manifest.contributes.end(), ContributionKind::chromeStrategy),
              candidate.manifest.contributes.end());
    EXPECT_NE(std::find(bundled::tower("app.vorlane.hovertower").manifest.contributes.begin(),
                        bundled::tower("app.vorlane.hovertower").manifest.contributes.end(),
                        ContributionKind::expansionStrategy),
              bundled::tower("app.vorlane.hovertower").manifest.contributes.end());
}

TEST(BundledExtensionCandidates, TheCountBadgeIsClaimedByTheChromesMultiplicityStyle) {
    // The second identifier names the chrome that claims the badge, and it has to come back in the
    // declaration checked below.
    const auto candidate =
        bundled::windowCountBadge("app.vorlane.windowcount", "app.vorlane.chrome");
    const auto extension = std::dynamic_pointer_cast<WindowCountBadgeExtension>(candidate.make());
    ASSERT_NE(extension, nullptr);
    // The condition carries the setting's name and the list of values that satisfy it, here the
    // single value "count".
    EXPECT_EQ(extension->visibility(),
              BadgeVisibilityDeclaration::claimedBy(
                  "app.vorlane.chrome", SettingsCondition("multiplicity-style", {"count"})));
}

} // namespace
} // namespace vorlane
