// The installed extensions as the Extensions page lists them: the discovered ones in the order the
// scan found them, then the built-in ones by identifier; what each kind of image shows (trust
// badge, state chip, version, whether consent can be given); and the removal verb, which deletes
// a discovered image from the extensions folder but only switches a built-in extension off.
#include "tests/Hosting/Extensions/InstalledExtensionsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using testing::InstalledExtensionsTest;
using Strings = std::vector<std::string>;
using InstalledExtensionListingTest = InstalledExtensionsTest;
using InstalledExtensionRemovalTest = InstalledExtensionsTest;

// What the test image's manifest says it does.
const std::string testImageSummary = "Answers and fails on command.";

// The built-in extensions are loaded before the scan and out of order (zeta, mid, alpha), so
// neither load time nor load order can produce the expected rows by accident.
TEST_F(InstalledExtensionListingTest, DiscoveredExtensionsComeFirstThenBuiltInOnesByIdentifier) {
    // mm-broken is not in the map and so falls back to class A; the three files cover three trust
    // classes, none of which may move a row.
    classifier->byStem = {{"zz-signed", TrustClass::classB}, {"aa-unsigned", TrustClass::classC}};
    place("zz-signed.so");
    place("aa-unsigned.so");
    place("mm-broken.so");
    for (const auto* id : {"app.vorlane.zeta", "com.example.mid", "app.vorlane.alpha"}) {
        ASSERT_EQ(scanner->loadBundled(builtIn(id)), ActivationStatus::active());
    }
    scanner->scan();

    const auto listed = ids(scanner->installedExtensions());
    // The slices below step three rows in from the start, which would run past the end of a
    // shorter list.
    ASSERT_EQ(listed.size(), 6u);
    // The folder's listing order is the file system's; the rows keep it.
    const Strings discovered(listed.begin(), listed.begin() + 3);
    // The order is compared with the scanner's own record, and a sorted copy then checks which
    // files were found, because no fixed directory order can be expected.
    EXPECT_EQ(discovered, scanner->discoveredOrder());
    Strings sorted = discovered;
    std::ranges::sort(sorted);
    EXPECT_EQ(sorted, (Strings{"aa-unsigned", "mm-broken", "zz-signed"}));
    EXPECT_EQ(Strings(listed.begin() + 3, listed.end()),
              (Strings{"app.vorlane.alpha", "app.vorlane.zeta", "com.example.mid"}));
}

TEST_F(InstalledExtensionListingTest, ADiscoveredExtensionHidesTheBuiltInOfTheSameIdentifier) {
    // The twin has its own name and a higher version, so the row reveals which of the two was
    // listed: 9.9.9 does not win over the image's 1.0.0.
    ASSERT_EQ(scanner->loadBundled(builtIn("app.vorlane.test-image", "Bundled twin", {9, 9, 9})),
              ActivationStatus::active());
    ASSERT_EQ(scanner->loadBundled(builtIn("app.vorlane.other")), ActivationStatus::active());
    const auto image = placeTestImage();
    scanner->scan();

    // Two rows for three extensions: the shared identifier appears once, in the discovered part of
    // the list.
    const auto rows = scanner->installedExtensions();
    EXPECT_EQ(ids(rows), (Strings{"app.vorlane.test-image", "app.vorlane.other"}));
    EXPECT_EQ(rows.front(),
              (InstalledExtension{"app.vorlane.test-image", "Test image", SemanticVersion{1, 0, 0},
                                  TrustClass::classA, true, true, ActivationStatus::active(),
                                  image.string(), testImageSummary}));
}

TEST_F(InstalledExtensionListingTest, EachKindOfExtensionShowsItsTrustStateAndVersion) {
    // Keys are file stems. test-image and broken are absent, so they are class A in process and
    // reach the loader, while the listed ones get the runner mode.
    classifier->byStem = {{"signed", TrustClass::classB},
                          {"signed-off", TrustClass::classB},
                          {"unsigned", TrustClass::classC},
                          {"tampered", TrustClass::classC},
                          {"jailed", TrustClass::classC}};
    // Signed, but the file or its signature changed since: the signature does not verify.
    signatures->byStem["tampered"] = SignatureFacts{true, false, "TEAMFIXTURE", "00"};
    // An unsigned image reads no signature at all.
    signatures->byStem["unsigned"] = SignatureFacts{false, false, std::nullopt, "01"};
    const auto opened = placeTestImage();
    const auto broken = place("broken.so");
    const auto signedImage = place("signed.so");
    const auto signedOff = place("signed-off.so");
    const auto unsignedImage = place("unsigned.so");
    const auto tampered = place("tampered.so");
    const auto jailed = place("jailed.so");
    // The switch and the quarantine are stored under the file stem, which is also the identifier
    // these rows carry, as neither image is opened for a manifest.
    state->setEnabled(false, "signed-off");
    harness.ledger->quarantine("jailed");
    // The last argument forbids switching off, which the row has to repeat in its second flag
    // after the trust class.
    auto fixed = builtIn("app.vorlane.fixed", "Fixed", {2, 3, 4}, false);
    fixed.manifest.summary = "Fixed in place.";
    ASSERT_EQ(scanner->loadBundled(fixed), ActivationStatus::active());
    // Switched off before it is loaded, so loadBundled answers inactive instead of active, and the
    // row still has the manifest's name and version.
    state->setEnabled(false, "app.vorlane.off");
    ASSERT_EQ(scanner->loadBundled(builtIn("app.vorlane.off", "Off", {0, 1, 0})),
              ActivationStatus::inactive());
    scanner->scan();

    // The expected row, plus what the row itself works out from its fields: badge text, chip text
    // and whether consent can be given.
    struct Case {
        InstalledExtension row;
        std::string badge;
        std::string chip;
        bool canConsent;
    };
    const auto A = TrustClass::classA;
    const auto B = TrustClass::classB;
    const auto C = TrustClass::classC;
    // After the trust class come the switch state, whether the user may change it, the status, the
    // image path and the summary. Of the two trailing flags, tampered sets the first, for a
    // signature that does not verify, and broken the second, for a file that is no extension.
    const std::vector<Case> cases{
        {{"app.vorlane.test-image", "Test image", SemanticVersion{1, 0, 0}, A, true, true,
          ActivationStatus::active(), opened.string(), testImageSummary},
         "Same team",
         "Active",
         false},
        // A file that is no library: its file stem, no version, and said to be no extension
        // (the loader's refusal stays what it recorded).
        {{"broken", "broken", std::nullopt, A, true, true, ActivationStatus::missingLocalization(),
          broken.string(), "", false, true},
         "Same team",
         "Not an extension",
         false},
        // Never loaded: listed as disabled, its switch showing the stored choice (on by default).
        {{"signed", "signed", std::nullopt, B, true, true, ActivationStatus::inactive(),
          signedImage.string()},
         "Developer ID",
         "Disabled",
         false},
        {{"signed-off", "signed-off", std::nullopt, B, false, true, ActivationStatus::inactive(),
          signedOff.string()},
         "Developer ID",
         "Disabled",
         false},
        {{"unsigned", "unsigned", std::nullopt, C, true, true, ActivationStatus::awaitingConsent(),
          unsignedImage.string()},
         "Unsigned",
         "Awaiting consent",
         true},
        {{"tampered", "tampered", std::nullopt, C, true, true, ActivationStatus::awaitingConsent(),
          tampered.string(), "", true},
         "Signature does not verify",
         "Awaiting consent",
         true},
        {{"jailed", "jailed", std::nullopt, C, true, true, ActivationStatus::quarantined(),
          jailed.string()},
         "Unsigned",
         "Quarantined",
         false},
        // Built-in ones: no image, the version, summary and switch rule of their manifest.
        {{"app.vorlane.fixed", "Fixed", SemanticVersion{2, 3, 4}, A, true, false,
          ActivationStatus::active(), std::nullopt, "Fixed in place."},
         "Same team",
         "Active",
         false},
        {{"app.vorlane.off", "Off", SemanticVersion{0, 1, 0}, A, false, true,
          ActivationStatus::inactive(), std::nullopt},
         "Same team",
         "Disabled",
         false},
    };
    const auto rows = scanner->installedExtensions();
    // Equal counts, together with finding each distinct identifier below, rule out extra rows. The
    // order is left to the first test.
    ASSERT_EQ(rows.size(), cases.size());
    for (const auto& c : cases) {
        // Looked up by identifier, since the position of a discovered row depends on the directory
        // listing.
        const auto* found = row(rows, c.row.id);
        ASSERT_NE(found, nullptr) << c.row.id;
        EXPECT_EQ(*found, c.row);
        EXPECT_EQ(label(found->badge()), c.badge) << c.row.id;
        EXPECT_EQ(label(found->chip()), c.chip) << c.row.id;
        EXPECT_EQ(found->canConsent(), c.canConsent) << c.row.id;
    }
}

// The loader's last recorded status and the listed status can differ: after a refused reload the
// old contributions still run, and the row says active. Quarantine is the exception and is shown
// even while they are live.
TEST_F(InstalledExtensionListingTest, ARefusedLoadOfARunningExtensionStillShowsItRunning) {
    ASSERT_EQ(scanner->loadBundled(builtIn("app.vorlane.keep")), ActivationStatus::active());
    auto unlocalized = builtIn("app.vorlane.keep");
    unlocalized.manifest.strings.en.clear();
    auto tooNew = builtIn("app.vorlane.keep");
    // The loader in this fixture runs as host version 1.0.0, so a minimum of 9.0.0 is refused.
    tooNew.manifest.minimumHostVersion = SemanticVersion{9, 0, 0};
    // refuse provokes the refusal, recorded checks what the loader noted, and listed is what the
    // row must show. recorded is a predicate because the version refusal is checked by its kind
    // alone, without its details.
    struct Case {
        std::string what;
        std::function<void()> refuse;
        std::function<bool(const ActivationStatus&)> recorded;
        ActivationStatus listed;
    };
    // The quarantine case has to stay last: nothing here lifts the ledger entry, so a case after
    // it would meet a quarantined identifier.
    const std::vector<Case> cases{
        {"no English strings", [&] { (void)loader->load(unlocalized); },
         [](const ActivationStatus& s) { return s == ActivationStatus::missingLocalization(); },
         ActivationStatus::active()},
        {"a newer host needed", [&] { (void)loader->load(tooNew); },
         [](const ActivationStatus& s) { return s.is<ActivationStatus::FailedToLoad>(); },
         ActivationStatus::active()},
        {"quarantined",
         [&] {
             harness.ledger->quarantine("app.vorlane.keep");
             (void)loader->load(builtIn("app.vorlane.keep"));
         },
         [](const ActivationStatus& s) { return s == ActivationStatus::quarantined(); },
         ActivationStatus::quarantined()},
    };
    for (const auto& c : cases) {
        c.refuse();
        // Both preconditions are checked first. Without live contributions and a recorded refusal,
        // an active row would prove nothing.
        ASSERT_TRUE(loader->hasLiveContributions("app.vorlane.keep")) << c.what;
        ASSERT_TRUE(c.recorded(loader->statuses().at("app.vorlane.keep"))) << c.what;
        const auto rows = scanner->installedExtensions();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows.front().status, c.listed) << c.what;
    }

    // Without live contributions the refusal is what the row shows.
    auto mute = builtIn("app.vorlane.mute");
    // This identifier has never been active, so there is no earlier load whose contributions could
    // keep running.
    mute.manifest.strings.en.clear();
    ASSERT_EQ(scanner->loadBundled(mute), ActivationStatus::missingLocalization());
    const auto rows = scanner->installedExtensions();
    const auto* muted = row(rows, "app.vorlane.mute");
    ASSERT_NE(muted, nullptr);
    EXPECT_EQ(muted->status, ActivationStatus::missingLocalization());
}

// Removal has to reach four places: the file, the running extension, the list and the stored
// switch.
TEST_F(InstalledExtensionRemovalTest, RemovingADiscoveredExtensionDeletesItsImageAndKeepsItOff) {
    classifier->byStem = {{"signed", TrustClass::classB}};
    const auto image = placeTestImage();
    // A class B neighbour is listed without being loaded, and shows that removal touches the named
    // image alone.
    const auto neighbour = place("signed.so");
    scanner->scan();
    ASSERT_TRUE(scanner->hasActiveImage("app.vorlane.test-image"));

    scanner->remove("app.vorlane.test-image");
    EXPECT_FALSE(std::filesystem::exists(image));
    EXPECT_TRUE(std::filesystem::exists(neighbour));
    EXPECT_FALSE(scanner->hasActiveImage("app.vorlane.test-image"));
    EXPECT_FALSE(loader->hasLiveContributions("app.vorlane.test-image"));
    EXPECT_EQ(ids(scanner->installedExtensions()), (Strings{"signed"}));
    // Read from the defaults directly: an explicit false is expected, which differs from a key
    // that was never written.
    EXPECT_EQ(defaults->boolean(ExtensionState::enabledKey("app.vorlane.test-image")),
              std::optional<bool>(false));
    // A second scan reads the folder afresh, so a row that had merely been dropped from memory
    // would return here.
    scanner->scan();
    EXPECT_EQ(ids(scanner->installedExtensions()), (Strings{"signed"}));
}

TEST_F(InstalledExtensionRemovalTest, RemovalDeletesOnlyTheEntryInTheExtensionsFolder) {
    // A folder named like an image goes with what it holds; a link goes, never what it points at.
    std::filesystem::create_directories(folder() / "bundle.so" / "inner");
    // The nested file makes the folder non-empty, so deleting it takes a recursive removal.
    std::ofstream(folder() / "bundle.so" / "inner" / "part") << "part";
    // Lies in the scratch folder but outside the extensions folder, as the target that has to
    // survive.
    const auto outside = scratch.path() / "kept" / "elsewhere.so";
    std::filesystem::create_directories(outside.parent_path());
    std::ofstream(outside) << "not ours";
    std::filesystem::create_symlink(outside, folder() / "linked.so");
    // This link points at the directory holding elsewhere.so; a recursive delete that followed it
    // would take that file along.
    std::filesystem::create_directory_symlink(outside.parent_path(), folder() / "linkdir.so");
    scanner->scan();
    Strings found = ids(scanner->installedExtensions());
    // Sorted because the scan order is the file system's. Each identifier is the entry's name
    // without its .so ending.
    std::ranges::sort(found);
    ASSERT_EQ(found, (Strings{"bundle", "linkdir", "linked"}));

    for (const auto* id : {"bundle", "linked", "linkdir"}) {
        scanner->remove(id);
    }
    // An empty folder shows that the links themselves went, since a link left behind would still
    // count as an entry; the next check shows that their target did not go.
    EXPECT_TRUE(std::filesystem::is_empty(folder()));
    EXPECT_TRUE(std::filesystem::exists(outside));
    EXPECT_TRUE(scanner->installedExtensions().empty());
}

TEST_F(InstalledExtensionRemovalTest, RemovingABuiltInExtensionOnlySwitchesItOff) {
    // A discovered image beside the built-in extension, to show that removing the latter deletes
    // no file.
    const auto image = place("broken.so");
    // Collects the hooks in the order they run, so a second withdraw or a stray restore would show
    // as well.
    std::vector<std::string> ran;
    scanner->registerBundledLifecycleHooks(
        "app.vorlane.one", [&] { ran.push_back("withdraw"); }, [&] { ran.push_back("restore"); });
    ASSERT_EQ(scanner->loadBundled(builtIn("app.vorlane.one", "One")), ActivationStatus::active());
    scanner->scan();

    scanner->remove("app.vorlane.one");
    EXPECT_EQ(ran, (Strings{"withdraw"}));
    EXPECT_TRUE(std::filesystem::exists(image));
    EXPECT_FALSE(loader->hasLiveContributions("app.vorlane.one"));
    const auto rows = scanner->installedExtensions();
    // Unlike a removed image, the built-in extension keeps its row, switched off and inactive, and
    // can be found there again.
    EXPECT_EQ(ids(rows), (Strings{"broken", "app.vorlane.one"}));
    EXPECT_EQ(rows.back(), (InstalledExtension{"app.vorlane.one", "One", SemanticVersion{1, 0, 0},
                                               TrustClass::classA, false, true,
                                               ActivationStatus::inactive(), std::nullopt}));
}

// The refusal must come before any effect: no hook runs, the contributions stay live and no choice
// is stored.
TEST_F(InstalledExtensionRemovalTest, AnExtensionThatMayNotBeSwitchedOffIsNotRemoved) {
    ASSERT_EQ(scanner->loadBundled(builtIn("app.vorlane.fixed", "Fixed", {1, 0, 0}, false)),
              ActivationStatus::active());
    bool withdrawn = false;
    scanner->registerBundledLifecycleHooks(
        "app.vorlane.fixed", [&] { withdrawn = true; }, [] {});
    // A snapshot of all rows, so that any changed field shows in the comparison at the end.
    const auto before = scanner->installedExtensions();
    scanner->remove("app.vorlane.fixed");
    EXPECT_FALSE(withdrawn);
    EXPECT_TRUE(loader->hasLiveContributions("app.vorlane.fixed"));
    // Checks that the key is absent, not merely that it isn't false: even a stored true would mean
    // the removal had written something.
    EXPECT_FALSE(defaults->contains(ExtensionState::enabledKey("app.vorlane.fixed")));
    EXPECT_EQ(scanner->installedExtensions(), before);
}

} // namespace
} // namespace vorlane
