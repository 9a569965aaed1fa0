// The extension scanner: built-in candidates loaded unless switched off, the images of the
// extensions folder found and classified (an unsigned one waits for consent, a trusted one is
// opened and activated, one that cannot be opened is a refused row), and the enable and disable
// verbs with the withdraw and restore actions of built-in features; with the program's signature
// reader, images signed by the host's team run, others do not, and an image is held to the bytes
// its trust was decided on.
#include "Engine/Extensions/Identity.h"
#include "Engine/Trust/BundledTrustClassifier.h"
#include "Engine/Trust/InMemoryConsentStore.h"
#include "Hosting/Extensions/ExtensionScanner.h"
#include "Hosting/Extensions/ExtensionState.h"
#include "Hosting/Trust/DetachedSignature.h"
#include "Hosting/Trust/DetachedSignatureReader.h"
#include "Hosting/Trust/ExtensionTrustAnchor.h"
#include "Hosting/Trust/ShippedAnchor.h"
#include "Platform/Crypto/KeyText.h"
#include "Platform/Scheduling/ManualExecutor.h"

#include "tests/Engine/Loading/LoaderTestSupport.h"
#include "tests/Support/Bytes.h"
#include "tests/Support/CapturedDebugLog.h"
#include "tests/Support/ImageSigning.h"
#include "tests/Support/ScratchFolder.h"
#include "tools/ExtensionSigning/ExtensionSigningTool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

namespace vorlane {
namespace {

// The team whose signed images run inside the program. The tests use "OTHERTEAM" as the
// contrasting team.
const std::string hostTeam(Identity::hostTeamID);

// Reads the facts, then runs `afterReading` once, as another program might change the file
// between the check and the load.
class InterposingReader final : public SignatureReader {
public:
    // Wraps a real reader, so the facts are genuine and only the moment after reading is under the
    // test's control.
    explicit InterposingReader(std::shared_ptr<const SignatureReader> inner)
        : inner_(std::move(inner)) {}
    std::optional<SignatureFacts> readFacts(const std::filesystem::path& image) const override {
        // The facts are taken before the callback runs, so what is returned describes the file as
        // it was, even if the callback has replaced it by then.
        auto facts = inner_->readFacts(image);
        // The exchange empties the slot before the callback is run, so it fires for one reading
        // only. Later readings, including one made from inside the callback, find nothing to run.
        if (auto run = std::exchange(*afterReading, nullptr)) {
            run();
        }
        return facts;
    }
    // Held through a pointer because readFacts is const: the pointer stays fixed while the
    // function it points to can still be cleared. A test sets it through *reader->afterReading.
    std::shared_ptr<std::function<void()>> afterReading = std::make_shared<std::function<void()>>();

private:
    std::shared_ptr<const SignatureReader> inner_;
};

// The members are public so that the free helper further down can drive a fixture passed to it. No
// scanner exists until a test calls makeScanner or makeSignedScanner, because the choice of
// classifier is the test's.
class ScannerTest : public ::testing::Test {
public:
    // The loader and the scanner get the same classifier and the same consent store, so a consent
    // given through the scanner is one the loader sees too. The ledger is the harness's, which
    // lets a test quarantine an identifier from outside.
    void makeScanner(std::shared_ptr<const TrustClassifier> classifier) {
        loader = std::make_shared<ExtensionLoader>(harness.host, classifier, harness.ledger,
                                                   SemanticVersion{1, 0, 0}, consent);
        scanner = std::make_unique<ExtensionScanner>(loader, classifier, state, consent, folder(),
                                                     std::make_shared<RefusingSignatureReader>());
    }
    // The program's classifier and reader, trusting the test's anchor.
    void makeSignedScanner() {
        // One reader serves both the classifier and the scanner, so a callback set on it fires at
        // whichever reading comes first.
        reader = std::make_shared<InterposingReader>(
            std::make_shared<const DetachedSignatureReader>(signing.anchorKey()));
        auto classifier = std::make_shared<const BundledTrustClassifier>(reader);
        loader = std::make_shared<ExtensionLoader>(harness.host, classifier, harness.ledger,
                                                   SemanticVersion{1, 0, 0}, consent);
        scanner = std::make_unique<ExtensionScanner>(loader, classifier, state, consent, folder(),
                                                     reader);
    }
    // The test image in the extensions folder, with `extra` bytes appended (still a library).
    std::filesystem::path placeTestImage(const std::string& extra = "") {
        // Does nothing when the folder is there already, so the image can be placed repeatedly in
        // one test.
        std::filesystem::create_directories(folder());
        const auto image = folder() / "test-image.so";
        // Each placing starts again from the built library, so extra bytes do not pile up: placing
        // with none and then with "X" gives the original plus one byte. Only the image is
        // rewritten; a signature file beside it stays and still describes the earlier bytes.
        std::filesystem::copy_file(VORLANE_TEST_IMAGE_PATH, image,
                                   std::filesystem::copy_options::overwrite_existing);
        // The stream is a temporary, closed at the end of the statement, so the bytes are on disk
        // before the path is returned.
        std::ofstream(image, std::ios::binary | std::ios::app) << extra;
        return image;
    }
    // Only names the folder. It is created by the placing helpers or by discovery, which is why
    // the discovery test can start without one.
    std::filesystem::path folder() const { return scratch.path() / "Extensions"; }
    // The default text is no library, so an image placed this way can be found and classified but
    // not opened.
    void place(const std::string& name, const std::string& text = "not an image") {
        std::filesystem::create_directories(folder());
        std::ofstream(folder() / name) << text;
    }
    // The activation does nothing, so these tests see only whether the feature was loaded.
    // userMayDisable is the one part of the manifest they vary.
    ExtensionCandidate builtIn(const std::string& id, bool userMayDisable = true) {
        auto manifest = testing::makeManifest(id, {});
        manifest.userMayDisable = userMayDisable;
        return harness.candidate(manifest, [](const std::shared_ptr<ExtensionContext>&) {});
    }

    // Members are destroyed in reverse order, so the scanner goes first, then the loader, and the
    // harness they work on goes last. Keep new members in an order that preserves this.
    testing::LoaderHarness harness;
    // Declared ahead of the state and the consent store because their initializers use it. Sharing
    // it also lets a test read a stored choice directly.
    std::shared_ptr<platform::InMemoryUserDefaults> defaults =
        std::make_shared<platform::InMemoryUserDefaults>();
    std::shared_ptr<ExtensionState> state = std::make_shared<ExtensionState>(defaults);
    std::shared_ptr<DigestAwareConsentStore> consent = std::make_shared<DigestAwareConsentStore>(
        std::make_shared<InMemoryConsentStore>(), defaults);
    test_support::ScratchFolder scratch;
    test_support::ImageSigning signing;
    // Set by makeSignedScanner only; it is null after makeScanner.
    std::shared_ptr<InterposingReader> reader;
    std::shared_ptr<ExtensionLoader> loader;
    std::unique_ptr<ExtensionScanner> scanner;
};

// The stored choice is a boolean under "vorlane.ext.enabled." followed by the identifier, and
// absence counts as on.
TEST(ExtensionStateTest, AnExtensionIsOnUntilTheUserSwitchesItOff) {
    auto defaults = std::make_shared<platform::InMemoryUserDefaults>();
    ExtensionState state(defaults);
    EXPECT_TRUE(state.isEnabled("org.example.one"));
    state.setEnabled(false, "org.example.one");
    EXPECT_FALSE(state.isEnabled("org.example.one"));
    EXPECT_EQ(defaults->boolean("vorlane.ext.enabled.org.example.one"), std::optional<bool>(false));
    // A key that is present but holds text reads as off, even with the word "yes". Only a missing
    // key falls back to on.
    defaults->set("vorlane.ext.enabled.org.example.two", "yes");
    EXPECT_FALSE(state.isEnabled("org.example.two")) << "a value of another kind is no choice";

    // Recorded under one folder and looked up under another: the file name "one.so" alone joins
    // the two, so moving the extensions folder does not lose the link, while "two.so" finds
    // nothing.
    state.recordManifestID("org.example.one", "/somewhere/one.so");
    EXPECT_EQ(state.lastKnownManifestID("/elsewhere/one.so"),
              std::optional<std::string>("org.example.one"))
        << "the image is known by its file name";
    EXPECT_EQ(state.lastKnownManifestID("/somewhere/two.so"), std::nullopt);
}

TEST_F(ScannerTest, LoadsABuiltInUnlessTheUserSwitchedItOff) {
    makeScanner(harness.classifier);
    EXPECT_EQ(scanner->loadBundled(builtIn("app.vorlane.one")), ActivationStatus::active());
    // The choice is stored before the load, since loadBundled consults it to decide whether to
    // activate.
    state->setEnabled(false, "app.vorlane.two");
    EXPECT_EQ(scanner->loadBundled(builtIn("app.vorlane.two")), ActivationStatus::inactive());
    EXPECT_TRUE(loader->hasLiveContributions("app.vorlane.one"));
    EXPECT_FALSE(loader->hasLiveContributions("app.vorlane.two"));
    // A switched-off feature is not activated but still gets a status entry, so it remains known
    // as inactive rather than missing.
    EXPECT_EQ(loader->statuses().at("app.vorlane.two"), ActivationStatus::inactive());
}

TEST_F(ScannerTest, DiscoveryCreatesAMissingFolderAndKeepsOnlyImages) {
    // The folder does not exist yet at this point. Placing a file first would create it and leave
    // this check without meaning.
    EXPECT_TRUE(ExtensionDirectory::discover(folder()).empty());
    EXPECT_TRUE(std::filesystem::is_directory(folder()));
    place("first.so");
    // Left out because the ending is matched with its case: ".SO" is not ".so". The hidden file
    // and the ".dylib" are left out as well.
    place("Second.SO");
    place(".hidden.so");
    place("third.dylib");
    // A directory whose name ends in ".so" is kept: discovery goes by the name and not by the kind
    // of entry, so what it returns need not be a regular file.
    std::filesystem::create_directories(folder() / "folder.so");
    std::filesystem::create_directories(folder() / "plain");
    auto found = ExtensionDirectory::discover(folder());
    std::vector<std::string> names;
    for (const auto& path : found) {
        names.push_back(path.filename().string());
    }
    // Sorted here so that the check does not depend on the order in which entries are found.
    std::ranges::sort(names);
    EXPECT_EQ(names, (std::vector<std::string>{"first.so", "folder.so"}));
}

TEST_F(ScannerTest, AnUnsignedImageWaitsForConsentThenIsRefusedByItsMode) {
    // The refusing reader gives no usable signature, so the classifier treats the image as
    // unsigned.
    makeScanner(
        std::make_shared<BundledTrustClassifier>(std::make_shared<RefusingSignatureReader>()));
    place("unsigned.so");
    scanner->scan();
    // Both strings are the file name without its ending, which stands in as identifier while the
    // image has not been opened.
    EXPECT_EQ(scanner->awaitingConsent(),
              (std::vector<PendingConsent>{{"unsigned", "unsigned", std::nullopt}}));
    EXPECT_EQ(loader->statuses().at("unsigned"), ActivationStatus::awaitingConsent());

    // Consent for an identifier that is not waiting changes nothing, and the one real request
    // stays in the list.
    scanner->consent("nobody");
    EXPECT_EQ(scanner->awaitingConsent().size(), 1u);
    scanner->consent("unsigned");
    EXPECT_TRUE(scanner->awaitingConsent().empty());
    // No runner hosting is set here, and consent alone does not let an unsigned image into the
    // process: the request leaves the list and the row ends as a failed load. With runners set,
    // the same consent hands the image over, as the runner tests below show.
    EXPECT_TRUE(loader->statuses().at("unsigned").is<ActivationStatus::FailedToLoad>());
    EXPECT_FALSE(loader->hasLiveContributions("unsigned"));
}

TEST_F(ScannerTest, EachScanLogsWhatItFoundForEveryImage) {
    makeScanner(
        std::make_shared<BundledTrustClassifier>(std::make_shared<RefusingSignatureReader>()));
    place("unsigned.so");
    place("notes.txt");
    test_support::CapturedDebugLog log;
    scanner->scan();
    EXPECT_TRUE(test_support::hasLine(
        log, "extensions folder: unsigned.so is listed as unsigned, Unsigned, Awaiting consent"));
    EXPECT_FALSE(test_support::hasLine(log, "notes.txt")) << "only images are looked at";

    // Cleared so that the next check can only be met by a line written on consent, not by one left
    // from the scan.
    log.lines.clear();
    scanner->consent("unsigned");
    // The expected text stops after "Failed to load: ", which leaves the wording of the reason
    // free to change.
    EXPECT_TRUE(test_support::hasLine(
        log, "extensions folder: unsigned.so is listed as unsigned, Unsigned, Failed to load: "));
}

TEST_F(ScannerTest, ATrustedImageIsOpenedAndItsExtensionRuns) {
    makeScanner(harness.classifier);
    std::filesystem::create_directories(folder());
    std::filesystem::copy_file(VORLANE_TEST_IMAGE_PATH, folder() / "test-image.so");
    scanner->scan();
    // The row carries the identifier from the extension's own manifest, not "test-image" from the
    // file name, which shows the image was really opened.
    EXPECT_EQ(scanner->discoveredOrder(), (std::vector<std::string>{"app.vorlane.test-image"}));
    EXPECT_EQ(loader->statuses().at("app.vorlane.test-image"), ActivationStatus::active());
    EXPECT_TRUE(scanner->hasActiveImage("app.vorlane.test-image"));
    // Remembering which identifier a file held lets a later scan apply the user's choice to it
    // without opening it first.
    EXPECT_EQ(state->lastKnownManifestID(folder() / "test-image.so"),
              std::optional<std::string>("app.vorlane.test-image"));

    ASSERT_TRUE(scanner->disable("app.vorlane.test-image"));
    EXPECT_FALSE(scanner->hasActiveImage("app.vorlane.test-image"));
    EXPECT_FALSE(loader->hasLiveContributions("app.vorlane.test-image"));
    // Switched off, the image is not opened again by the next scan.
    scanner->scan();
    EXPECT_FALSE(scanner->hasActiveImage("app.vorlane.test-image"));
    // The row keeps the manifest's identifier while the image is closed, and does not fall back to
    // the file name.
    EXPECT_EQ(loader->statuses().at("app.vorlane.test-image"), ActivationStatus::inactive());

    // Enabling opens the image and activates its extension at once, with no scan in between.
    scanner->enable("app.vorlane.test-image");
    EXPECT_TRUE(scanner->hasActiveImage("app.vorlane.test-image"));
    EXPECT_TRUE(loader->hasLiveContributions("app.vorlane.test-image"));
}

TEST_F(ScannerTest, AnImageThatCannotBeOpenedIsARefusedRowUnderItsFileName) {
    // The classifier lets the image through, so opening it is the step that fails.
    makeScanner(harness.classifier);
    place("broken.so");
    scanner->scan();
    // Nothing could be read from inside, so "broken", the file name without its ending, serves as
    // the identifier.
    EXPECT_EQ(scanner->discoveredOrder(), (std::vector<std::string>{"broken"}));
    EXPECT_EQ(loader->statuses().at("broken"), ActivationStatus::missingLocalization());
    EXPECT_FALSE(scanner->hasActiveImage("broken"));
}

TEST_F(ScannerTest, TheSettingsVerbsRunTheBuiltInFeaturesActions) {
    makeScanner(harness.classifier);
    std::vector<std::string> ran;
    // Registered before the feature is loaded. The list checked at the end has no third entry, so
    // loading at startup does not count as a restore.
    scanner->registerBundledLifecycleHooks(
        "app.vorlane.one", [&] { ran.push_back("withdraw"); }, [&] { ran.push_back("restore"); });
    ASSERT_EQ(scanner->loadBundled(builtIn("app.vorlane.one")), ActivationStatus::active());
    ASSERT_TRUE(scanner->disable("app.vorlane.one"));
    EXPECT_FALSE(loader->hasLiveContributions("app.vorlane.one")) << "withdrawn before its action";
    EXPECT_FALSE(state->isEnabled("app.vorlane.one"));
    scanner->enable("app.vorlane.one");
    EXPECT_TRUE(state->isEnabled("app.vorlane.one"));
    // One entry for each verb, in the order they were used.
    EXPECT_EQ(ran, (std::vector<std::string>{"withdraw", "restore"}));

    // Enabling an identifier with neither an action nor a known image only stores the choice.
    scanner->enable("app.vorlane.unknown");
    // A plain true is written although absence would already mean on, so the user's decision is on
    // record.
    EXPECT_EQ(defaults->boolean("vorlane.ext.enabled.app.vorlane.unknown"),
              std::optional<bool>(true));
}

TEST_F(ScannerTest, AFeatureTheUserMayNotSwitchOffStaysOnAndRunsNoAction) {
    makeScanner(harness.classifier);
    bool withdrawn = false;
    // The withdraw action only raises a flag, which would betray a disable that ran the action
    // before looking at the manifest.
    scanner->registerBundledLifecycleHooks(
        "app.vorlane.locked", [&] { withdrawn = true; }, [] {});
    ASSERT_EQ(scanner->loadBundled(builtIn("app.vorlane.locked", false)),
              ActivationStatus::active());
    // The false return tells the caller that nothing was done. The checks after it cover the three
    // things a disable would otherwise change: the action, the stored choice and the live
    // contributions.
    EXPECT_FALSE(scanner->disable("app.vorlane.locked"));
    EXPECT_FALSE(withdrawn);
    EXPECT_TRUE(state->isEnabled("app.vorlane.locked"));
    EXPECT_TRUE(loader->hasLiveContributions("app.vorlane.locked"));
}

TEST_F(ScannerTest, AnImageSignedByTheHostsTeamRunsAndOneOfAnotherTeamIsOnlyListed) {
    makeSignedScanner();
    const auto image = placeTestImage();
    // Properly signed, but by a team that does not get to run inside the process, and no runner is
    // set here to take it.
    signing.sign(image, "OTHERTEAM");
    scanner->scan();
    EXPECT_EQ(scanner->discoveredOrder(), (std::vector<std::string>{"test-image"}));
    EXPECT_FALSE(scanner->hasActiveImage("app.vorlane.test-image"));
    // The test extension declares commands when it is activated, so an empty list is the evidence
    // that it was not.
    EXPECT_TRUE(harness.host->commands().declaredCommands().empty()) << "its code never ran";

    // The same bytes are signed again, so the team is the only difference between the two scans.
    signing.sign(image, hostTeam);
    scanner->scan();
    // The list holds one entry, so the row under the manifest's identifier has replaced
    // "test-image" and does not stand beside it.
    EXPECT_EQ(scanner->discoveredOrder(), (std::vector<std::string>{"app.vorlane.test-image"}));
    EXPECT_TRUE(scanner->hasActiveImage("app.vorlane.test-image"));
    EXPECT_EQ(loader->statuses().at("app.vorlane.test-image"), ActivationStatus::active());
}

// The steps are: the reader reports good facts for the signed bytes, the callback swaps the file,
// and the scanner then goes to open it. A trusted verdict must not carry over to the new bytes,
// although they are a working library that would run if opened.
TEST_F(ScannerTest, AnImageChangedBetweenItsCheckAndItsLoadNeverRuns) {
    makeSignedScanner();
    const auto image = placeTestImage();
    signing.sign(image, hostTeam);
    // Checked as signed, then swapped for a library with other bytes before it is opened.
    *reader->afterReading = [this] { placeTestImage("X"); };
    scanner->scan();
    EXPECT_EQ(scanner->discoveredOrder(), (std::vector<std::string>{"test-image"}))
        << "a row that failed to open";
    // The loader's own look at the refused row already meets the new bytes.
    EXPECT_EQ(loader->statuses().at("test-image"), ActivationStatus::awaitingConsent());
    EXPECT_FALSE(scanner->hasActiveImage("app.vorlane.test-image"));
    // The manifest's identifier can only be learned by opening the image, so its absence is a
    // further sign that the image stayed closed.
    EXPECT_FALSE(loader->statuses().contains("app.vorlane.test-image"));
    EXPECT_TRUE(harness.host->commands().declaredCommands().empty()) << "its code never ran";

    // The next scan sees the new bytes, which the signature does not cover; signed, they run.
    scanner->scan();
    // The callback has been used up, so this scan reads the file undisturbed and meets a signature
    // made for other bytes; the image now waits like an unsigned one.
    EXPECT_EQ(scanner->awaitingConsent().size(), 1u);
    signing.sign(image, hostTeam);
    scanner->scan();
    EXPECT_TRUE(scanner->hasActiveImage("app.vorlane.test-image"));
}

TEST_F(ScannerTest, EnablingAnImageChangedWhileSwitchedOffClassifiesItAgain) {
    makeSignedScanner();
    const auto image = placeTestImage();
    signing.sign(image, hostTeam);
    scanner->scan();
    // Switched off while trusted, which leaves an earlier favourable verdict that enabling must
    // not reuse.
    ASSERT_TRUE(scanner->disable("app.vorlane.test-image"));

    // Bytes and signer both change while the image is off, with no scan to notice it.
    placeTestImage("X");
    signing.sign(image, "OTHERTEAM");
    scanner->enable("app.vorlane.test-image");
    EXPECT_FALSE(scanner->hasActiveImage("app.vorlane.test-image"));
    // Also shows that disabling took back the commands the first activation had declared.
    EXPECT_TRUE(harness.host->commands().declaredCommands().empty()) << "its code never ran";

    signing.sign(image, hostTeam);
    // Enabling again works although the stored choice is already on: the image is classified
    // afresh on this call too, and now passes.
    scanner->enable("app.vorlane.test-image");
    EXPECT_TRUE(scanner->hasActiveImage("app.vorlane.test-image"));
}

// Adds a main executor that the test turns by hand, which dispatching a command needs.
struct ScannerRescanTest : ScannerTest {
    platform::ManualExecutor executor;
    void SetUp() override { platform::setMainExecutor(&executor); }
    // This fixture's executor is destroyed before the members of its base, so a scanner left to
    // the base would outlive it. The scanner is therefore released here, while the executor is
    // still installed, and the global pointer is cleared before its target goes.
    void TearDown() override {
        scanner.reset();
        platform::setMainExecutor(nullptr);
    }
};

TEST_F(ScannerRescanTest, ARescanHandsTheReopenedImagesExtensionOverAndItRuns) {
    makeSignedScanner();
    // The file is not touched again, so the later scans replace an activation with another one
    // from the same bytes.
    signing.sign(placeTestImage(), hostTeam);
    scanner->scan();
    ASSERT_TRUE(scanner->hasActiveImage("app.vorlane.test-image"));
    scanner->scan();
    scanner->scan();
    EXPECT_TRUE(scanner->hasActiveImage("app.vorlane.test-image"));
    EXPECT_EQ(loader->statuses().at("app.vorlane.test-image"), ActivationStatus::active());
    // Three scans activated the extension three times, yet the count is that of one activation.
    // Commands left from the earlier two would make it larger or block the new ones.
    EXPECT_EQ(harness.host->commands().declaredCommands().size(), 2u)
        << "the replaced activations were rolled back";

    // The command of the newest activation runs from the newest image.
    auto answered = harness.host->commands().dispatch("app.vorlane.test-image.answer");
    // The executor runs nothing by itself, so the answer arrives only once it is drained.
    // Readiness is asserted first because the result is read right after.
    executor.runUntilIdle();
    ASSERT_TRUE(answered.isReady());
    EXPECT_TRUE(answered.result());
}

} // namespace
} // namespace vorlane

namespace vorlane {
namespace {

// Notes what the scanner hands to runners, and answers a status for hosted extensions.
class RecordingRunners final : public RunnerHosting {
public:
    // Only the file name is noted, since the scratch folder's path is not fixed. The last argument
    // plays no part in these tests and is ignored.
    void host(const std::string& id, const std::filesystem::path& image,
              const std::optional<std::string>&) override {
        calls.push_back("host " + id + " " + image.filename().string());
        hosted.insert(id);
    }
    // Takes the identifier out of the hosted set but leaves the earlier call in the list, so a
    // test can see the whole sequence.
    void stop(const std::string& id) override {
        calls.push_back("stop " + id);
        hosted.erase(id);
    }
    // An empty answer means that no runner has the extension. The active answer is what lets a
    // test see whether a row's status came from the runner.
    std::optional<ActivationStatus> status(const std::string& id) const override {
        if (hosted.contains(id)) {
            return ActivationStatus::active();
        }
        return std::nullopt;
    }
    std::vector<std::string> calls;
    std::set<std::string> hosted;
};

// A scanner over unsigned images that hands them to recording runners, after a first scan of
// one image, "unsigned.so".
std::shared_ptr<RecordingRunners> scanUnsignedWithRunners(ScannerTest& test) {
    // The scanner has to be made before the runners can be set on it, and the runners must be set
    // before the scan. The returned recorder is the one the scanner uses, so its list grows as the
    // test goes on.
    test.makeScanner(
        std::make_shared<BundledTrustClassifier>(std::make_shared<RefusingSignatureReader>()));
    auto runners = std::make_shared<RecordingRunners>();
    test.scanner->setRunnerHosting(runners);
    test.place("unsigned.so");
    test.scanner->scan();
    return runners;
}

TEST_F(ScannerTest, AConsentedUnsignedImageGoesToARunnerAndItsRowSaysHowItFaresThere) {
    const auto runners = scanUnsignedWithRunners(*this);
    EXPECT_TRUE(runners->calls.empty()) << "nothing runs before the user consents";
    scanner->consent("unsigned");
    // The file name's stem is the identifier handed over.
    EXPECT_EQ(runners->calls, std::vector<std::string>{"host unsigned unsigned.so"});
    const auto rows = scanner->installedExtensions();
    ASSERT_EQ(rows.size(), 1u);
    // The image was never opened in this process, so the active status can only have come from the
    // runner hosting.
    EXPECT_EQ(rows[0].status, ActivationStatus::active());

    EXPECT_TRUE(scanner->disable("unsigned"));
    EXPECT_EQ(runners->calls.back(), "stop unsigned");
    scanner->scan();
    // The two calls are the first host and the stop; a restart during the scan would have made it
    // three.
    EXPECT_EQ(runners->calls.size(), 2u) << "a switched-off image is not started again";
    // Consent is not asked for again: the earlier one still holds, and enabling leads straight to
    // the runner.
    scanner->enable("unsigned");
    EXPECT_EQ(runners->calls.back(), "host unsigned unsigned.so");
}

TEST_F(ScannerTest, AConsentedImageIsLoggedAsHandedToARunnerNotAsRunning) {
    const auto runners = scanUnsignedWithRunners(*this);
    // The capture starts after the helper's first scan, so it sees only what consenting writes.
    test_support::CapturedDebugLog log;
    scanner->consent("unsigned");
    EXPECT_TRUE(test_support::hasLine(log, "extensions folder: unsigned.so is listed as unsigned, "
                                           "Unsigned, handed to a runner of its own"));
    // The recorder does report the extension as active, yet the log must not present that as
    // running in this process.
    EXPECT_FALSE(test_support::hasLine(log, "Unsigned, Active"));
}

TEST_F(ScannerTest, AQuarantinedImageIsNotHandedToARunner) {
    const auto runners = scanUnsignedWithRunners(*this);
    // Quarantined after the scan and before consent, so the image is already waiting when its
    // standing changes. The user's consent does not override the ledger.
    harness.ledger->quarantine("unsigned");
    scanner->consent("unsigned");
    EXPECT_TRUE(runners->calls.empty());
}

// Runs the signing tool's command line; its status, with what it printed on failure.
int signingTool(std::vector<std::string> arguments, std::string* said = nullptr) {
    // The tool writes to these streams instead of the terminal, so its words can be shown beside a
    // failed check.
    std::ostringstream out;
    std::ostringstream err;
    const int status = extension_signing::runExtensionSigningTool(arguments, out, err);
    // The text of the last call replaces that of the one before, with ordinary output ahead of
    // errors.
    if (said) {
        *said = out.str() + err.str();
    }
    return status;
}

// Reads the bytes unchanged. A file that cannot be opened gives an empty string, not an error.
std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The anchor a user set, a distribution's file under the system's configuration folders, and the
// shipped key, in that order; text that holds no key is passed over.
TEST(ExtensionTrustAnchorTest, TheSettingThenTheSystemFileThenTheShippedKey) {
    test_support::ScratchFolder scratch;
    // Two fresh keys, so a result tells which source it came from.
    const auto settingKey = platform::makeEd25519KeyPair().publicKey;
    const auto systemKey = platform::makeEd25519KeyPair().publicKey;
    // Named but never created: a configuration folder that does not exist must be passed over
    // quietly.
    const auto empty = scratch.path() / "empty";
    const auto distribution = scratch.path() / "distribution";
    std::filesystem::create_directories(distribution / "Vorlane");
    // The folder is made first because opening a stream does not create folders. The trailing
    // newline is there as a text file would have it, and reading the key must cope with it.
    std::ofstream(distribution / ExtensionTrustAnchor::systemFile)
        << platform::keyText(systemKey) << "\n";
    // Each row removes or spoils one source to show what comes next. Where the setting wins, the
    // system file is present as well; the short key, which lacks its first four characters, meets
    // no system file and so ends at the shipped key.
    const struct {
        const char* what;
        std::optional<std::string> setting;
        std::vector<std::filesystem::path> folders;
        platform::Ed25519PublicKey expected;
    } cases[] = {
        {"nothing set", std::nullopt, {empty}, shippedAnchorKey},
        {"the setting", platform::keyText(settingKey) + "\n", {distribution}, settingKey},
        {"the system file", std::nullopt, {empty, distribution}, systemKey},
        {"a setting that holds no key", "not a key", {distribution}, systemKey},
        {"a setting of a short key",
         platform::keyText(settingKey).substr(4),
         {empty},
         shippedAnchorKey},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // New for every row, so a setting from one cannot answer for the next.
        platform::InMemoryUserDefaults defaults;
        if (c.setting) {
            defaults.set(ExtensionTrustAnchor::settingKey, *c.setting);
        }
        EXPECT_EQ(ExtensionTrustAnchor::chosen(defaults, c.folders), c.expected);
    }
    // With the variable unset, the list is the default of the XDG base directory convention.
    EXPECT_EQ(ExtensionTrustAnchor::systemConfigFolders(std::nullopt),
              (std::vector<std::filesystem::path>{"/etc/xdg"}));
    // The text splits at the colons into four entries; the relative one and the empty one are
    // dropped, and the other two keep their order.
    EXPECT_EQ(ExtensionTrustAnchor::systemConfigFolders("/opt/xdg:relative::/usr/etc/xdg"),
              (std::vector<std::filesystem::path>{"/opt/xdg", "/usr/etc/xdg"}));
}

// The fixture extension signed with the signing tool, both ways: certified by the anchor the
// setting names for Vorlane's own team it runs inside the bar; certified for another team it is
// handed to a runner of its own without asking; with its signature damaged (an image byte, or the
// signature file's own signature) while it names Vorlane's team, or certified by an anchor the bar
// does not trust, it is refused and waits for consent like any unsigned image.
TEST_F(ScannerTest, ImagesSignedWithTheSigningToolRunAsTheAnchorTheSettingNamesCertified) {
    // Kept outside the extensions folder, so no scan comes across the keys.
    const auto keys = scratch.path() / "keys";
    std::filesystem::create_directories(keys);
    std::string said;
    for (const char* name : {"anchor.key", "stranger.key", "host-team.key", "other-team.key"}) {
        ASSERT_EQ(signingTool({"keygen", (keys / name).string()}, &said), 0) << said;
    }
    // A second keygen on the same path has to fail with 1, since replacing an anchor would cut off
    // everything it had certified.
    ASSERT_EQ(signingTool({"keygen", (keys / "anchor.key").string()}, &said), 1)
        << "a key already there is replaced";
    // The anchor's private key vouches for the signer's public key, the ".pub" file that keygen
    // wrote, as belonging to a team. An assertion in here leaves only the lambda, not the test.
    const auto certify = [&](const char* anchor, const std::string& team, const char* signer,
                             const char* certificate) {
        ASSERT_EQ(signingTool({"certify", (keys / anchor).string(), team,
                               (keys / (std::string(signer) + ".pub")).string(),
                               (keys / certificate).string()},
                              &said),
                  0)
            << said;
    };
    certify("anchor.key", hostTeam, "host-team.key", "host-team.certificate");
    certify("anchor.key", "OTHERTEAM", "other-team.key", "other-team.certificate");
    // The same signer and the same team as the first certificate, so the certifying anchor is the
    // only thing that differs.
    certify("stranger.key", hostTeam, "host-team.key", "stranger.certificate");
    // The bar trusts the anchor because its setting holds the anchor's public key.
    defaults->set(ExtensionTrustAnchor::settingKey, fileText(keys / "anchor.key.pub"));
    // The folder given does not exist, so the key can come only from the setting or from the
    // shipped one, and the next check rules out the latter.
    const auto anchor = ExtensionTrustAnchor::chosen(*defaults, {scratch.path() / "none"});
    ASSERT_NE(anchor, shippedAnchorKey);

    const auto sign = [&](const std::filesystem::path& image, const char* key,
                          const std::string& team, const char* certificate) {
        ASSERT_EQ(signingTool({"sign", (keys / key).string(), team, (keys / certificate).string(),
                               image.string(), "--identifier", "app.vorlane.test-image"},
                              &said),
                  0)
            << said;
    };
    // Trust is the classifier's verdict and runs is what the scanner makes of it; they are checked
    // apart, so a failure shows which of the two went wrong.
    const struct {
        const char* what;
        std::function<void(const std::filesystem::path&)> prepare;
        TrustClass trust;
        // "in process", "runner" or "consent".
        std::string runs;
    } cases[] = {
        {"certified for Vorlane's team",
         [&](const auto& image) {
             sign(image, "host-team.key", hostTeam, "host-team.certificate");
         },
         TrustClass::classA, "in process"},
        {"certified for another team",
         [&](const auto& image) {
             sign(image, "other-team.key", "OTHERTEAM", "other-team.certificate");
         },
         TrustClass::classB, "runner"},
        {"an image byte changed after signing for Vorlane's team",
         [&](const auto& image) {
             sign(image, "host-team.key", hostTeam, "host-team.certificate");
             // One byte is added after signing, so a valid signature is present but no longer
             // matches the file.
             std::ofstream(image, std::ios::binary | std::ios::app) << "x";
         },
         TrustClass::classC, "consent"},
        {"the signature damaged, naming Vorlane's team",
         [&](const auto& image) {
             sign(image, "host-team.key", hostTeam, "host-team.certificate");
             const auto file = DetachedSignature::pathBeside(image);
             auto signature = *DetachedSignature::read(test_support::bytesOf(fileText(file)));
             // Flipping one bit is sure to change the byte, while the file keeps its form, its
             // team and its certificate.
             signature.signature[5] ^= 0x01;
             std::ofstream(file, std::ios::binary | std::ios::trunc) << signature.text();
         },
         TrustClass::classC, "consent"},
        {"certified for Vorlane's team by an anchor the bar does not trust",
         [&](const auto& image) { sign(image, "host-team.key", hostTeam, "stranger.certificate"); },
         TrustClass::classC, "consent"},
    };
    const auto classifier = std::make_shared<const BundledTrustClassifier>(
        std::make_shared<const DetachedSignatureReader>(anchor));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the previous row's signature file along with its image; otherwise it could still
        // lie beside the new one.
        std::filesystem::remove_all(folder());
        const auto image = placeTestImage();
        c.prepare(image);
        // The manifest is empty and the factory yields nothing, because the verdict is to rest on
        // the image file alone.
        const ExtensionCandidate candidate(
            ExtensionManifest{}, [] { return std::shared_ptr<Extension>(); }, image, std::nullopt);
        EXPECT_EQ(classifier->classify(candidate).trust, c.trust);

        // A fresh host and ledger for each row, so no command or failure carries over. The state
        // and the consent store are shared, which is harmless because no row consents or switches
        // anything off.
        testing::LoaderHarness fresh;
        const auto scanningReader = std::make_shared<const DetachedSignatureReader>(anchor);
        const auto scanning = std::make_shared<const BundledTrustClassifier>(scanningReader);
        loader = std::make_shared<ExtensionLoader>(fresh.host, scanning, fresh.ledger,
                                                   SemanticVersion{1, 0, 0}, consent);
        scanner = std::make_unique<ExtensionScanner>(loader, scanning, state, consent, folder(),
                                                     scanningReader);
        const auto runners = std::make_shared<RecordingRunners>();
        scanner->setRunnerHosting(runners);
        scanner->scan();
        const bool inProcess = scanner->hasActiveImage("app.vorlane.test-image");
        const bool waits = !scanner->awaitingConsent().empty();
        // Running in process is looked at first, then the runner, then waiting. An image that met
        // none of these gives "nothing", which no row expects, so it fails.
        const std::string runs = inProcess                 ? "in process"
                                 : !runners->calls.empty() ? "runner"
                                 : waits                   ? "consent"
                                                           : "nothing";
        EXPECT_EQ(runs, c.runs) << ::testing::PrintToString(runners->calls);
        // Both belong to the fixture but work on this row's harness, which ends with the loop
        // body, so they are let go before it, the scanner ahead of the loader.
        scanner.reset();
        loader.reset();
    }
}

} // namespace
} // namespace vorlane
