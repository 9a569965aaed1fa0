// The Extensions page's model: its rows are the scanner's listing read afresh, and each verb
// (switch on or off, consent, remove) reaches the scanner and ends with a rescan, so an image put
// into the folder meanwhile shows at the next read.
#include "Hosting/Extensions/ExtensionsManagerModel.h"
#include "tests/Hosting/Extensions/InstalledExtensionsTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using Strings = std::vector<std::string>;

// The base fixture supplies the scanner, loader, classifier and image folder. The model under test
// holds the same scanner, so a test can act through the model and check the effect on the scanner
// or loader directly.
class ExtensionsManagerModelTest : public testing::InstalledExtensionsTest {
protected:
    // This member is initialised while the fixture is constructed, before any SetUp runs, so the
    // base has to have its scanner ready by then: the model's constructor throws on a null one.
    ExtensionsManagerModel model{scanner};
};

TEST_F(ExtensionsManagerModelTest, EveryVerbEndsWithARescan) {
    struct Case {
        std::string verb;
        std::function<void()> run;
    };
    ASSERT_EQ(scanner->loadBundled(builtIn("app.vorlane.one")), ActivationStatus::active());
    classifier->byStem = {{"late", TrustClass::classB}};
    // The cases run in this order against one built-in. It stays listed through all three, because
    // removing a built-in only switches it off, so the same expected rows fit each case.
    const std::vector<Case> cases{
        {"switching off", [&] { model.setEnabled(false, "app.vorlane.one"); }},
        {"switching on", [&] { model.setEnabled(true, "app.vorlane.one"); }},
        {"removing", [&] { model.remove("app.vorlane.one"); }},
    };
    for (const auto& c : cases) {
        // Clears away the image the previous case left behind. Without the wipe and the scan after
        // it, "late" would already be listed and the check before the verb would fail in the
        // second case.
        std::filesystem::remove_all(folder());
        scanner->scan();
        place("late.so");
        // Reading the rows does not look into the folder. The image placed after the last scan is
        // still missing here, so its appearance after the verb can only come from the verb's own
        // rescan.
        ASSERT_EQ(ids(model.rows()), (Strings{"app.vorlane.one"})) << c.verb;
        c.run();
        EXPECT_EQ(ids(model.rows()), (Strings{"late", "app.vorlane.one"})) << c.verb;
    }
}

TEST_F(ExtensionsManagerModelTest, SwitchingABuiltInOffAndOnRunsItsFeaturesActions) {
    std::vector<std::string> ran;
    const auto candidate = builtIn("app.vorlane.one", "One");
    // The first hook runs on switching off, the second on switching on, and it is the second that
    // loads the candidate again. Both capture locals by reference, so these must outlive the last
    // call on the model.
    scanner->registerBundledLifecycleHooks(
        "app.vorlane.one", [&] { ran.push_back("withdraw"); },
        [&] {
            ran.push_back("restore");
            (void)scanner->loadBundled(candidate);
        });
    ASSERT_EQ(scanner->loadBundled(candidate), ActivationStatus::active());

    model.setEnabled(false, "app.vorlane.one");
    // Stops the test on an empty listing, since front() on an empty vector is undefined.
    ASSERT_EQ(model.rows().size(), 1u);
    // A built-in that is off keeps its row with its name and version, and has no image path
    // because it does not come from a file.
    EXPECT_EQ(
        model.rows().front(),
        (InstalledExtension{"app.vorlane.one", "One", SemanticVersion{1, 0, 0}, TrustClass::classA,
                            false, true, ActivationStatus::inactive(), std::nullopt}));
    EXPECT_EQ(label(model.rows().front().chip()), "Disabled");

    model.setEnabled(true, "app.vorlane.one");
    // Exactly one entry per switch also shows that the first loadBundled ran neither hook.
    EXPECT_EQ(ran, (Strings{"withdraw", "restore"}));
    EXPECT_TRUE(model.rows().front().isEnabled);
    EXPECT_EQ(label(model.rows().front().chip()), "Active");
}

// While the image is off, its row has the file stem "test-image" for a name and no version. Once
// it is on, the row shows the name "Test image", version 1.0.0 and the description. The id, trust
// class and path are the same in both states.
TEST_F(ExtensionsManagerModelTest, ADiscoveredImageSwitchedOffIsListedUnderItsFileStem) {
    const auto image = placeTestImage();
    scanner->scan();

    model.setEnabled(false, "app.vorlane.test-image");
    EXPECT_FALSE(scanner->hasActiveImage("app.vorlane.test-image"));
    EXPECT_EQ(model.rows(),
              (std::vector<InstalledExtension>{{"app.vorlane.test-image", "test-image",
                                                std::nullopt, TrustClass::classA, false, true,
                                                ActivationStatus::inactive(), image.string()}}));

    model.setEnabled(true, "app.vorlane.test-image");
    // Checked on the loader as well as in the rows, so that a row merely marked as active would
    // not be enough.
    EXPECT_TRUE(loader->hasLiveContributions("app.vorlane.test-image"));
    EXPECT_EQ(model.rows(), (std::vector<InstalledExtension>{
                                {"app.vorlane.test-image", "Test image", SemanticVersion{1, 0, 0},
                                 TrustClass::classA, true, true, ActivationStatus::active(),
                                 image.string(), "Answers and fails on command."}}));
}

TEST_F(ExtensionsManagerModelTest, ARefusedSwitchOffLeavesTheRowAsItWas) {
    // The final false makes this a built-in that may not be switched off. The version is spelled
    // out only because that argument comes after it.
    ASSERT_EQ(scanner->loadBundled(builtIn("app.vorlane.fixed", "Fixed", {1, 0, 0}, false)),
              ActivationStatus::active());
    const auto before = model.rows();
    model.setEnabled(false, "app.vorlane.fixed");
    // Whole rows are compared, so a refused switch may change neither the enabled flag nor the
    // status, and the refusal does not surface as an exception.
    EXPECT_EQ(model.rows(), before);
    EXPECT_TRUE(loader->hasLiveContributions("app.vorlane.fixed"));
}

TEST_F(ExtensionsManagerModelTest, ConsentReachesOnlyAnExtensionAwaitingIt) {
    classifier->byStem = {{"unsigned", TrustClass::classC}, {"signed", TrustClass::classB}};
    place("unsigned.so");
    place("signed.so");
    scanner->scan();
    // The listing is kept in a local because row answers with a pointer, which must not outlive
    // the rows it was looked up in.
    const auto scanned = model.rows();
    const auto* pending = row(scanned, "unsigned");
    ASSERT_NE(pending, nullptr);
    ASSERT_TRUE(pending->canConsent());

    const auto before = model.rows();
    // Neither call may have an effect: "signed" is listed but is not waiting for consent, and
    // "nobody" is not listed at all. An unknown id is ignored without throwing.
    model.consent("signed");
    model.consent("nobody");
    EXPECT_EQ(model.rows(), before);

    model.consent("unsigned");
    const auto rows = model.rows();
    const auto* consented = row(rows, "unsigned");
    ASSERT_NE(consented, nullptr);
    // Consent given, the loader refuses it at its execution mode: nothing of it runs here.
    EXPECT_TRUE(consented->status.is<ActivationStatus::FailedToLoad>());
    // Consent is used up even though loading failed, so it cannot be given a second time. It
    // changes the status only: the badge still reads "Unsigned".
    EXPECT_FALSE(consented->canConsent());
    EXPECT_EQ(label(consented->chip()), "Failed to load");
    EXPECT_EQ(label(consented->badge()), "Unsigned");
    EXPECT_FALSE(loader->hasLiveContributions("unsigned"));
}

TEST_F(ExtensionsManagerModelTest, RemovingDeletesADiscoveredImageAndSwitchesABuiltInOff) {
    const auto image = placeTestImage();
    ASSERT_EQ(scanner->loadBundled(builtIn("app.vorlane.one", "One")), ActivationStatus::active());
    // The scan makes the placed image known to the scanner before it is removed by id.
    scanner->scan();

    model.remove("app.vorlane.test-image");
    EXPECT_FALSE(std::filesystem::exists(image));
    model.remove("app.vorlane.one");
    // The discovered image is gone from both disk and listing, while the built-in, which has no
    // file to delete, stays as a disabled row.
    EXPECT_EQ(model.rows(),
              (std::vector<InstalledExtension>{{"app.vorlane.one", "One", SemanticVersion{1, 0, 0},
                                                TrustClass::classA, false, true,
                                                ActivationStatus::inactive(), std::nullopt}}));
}

TEST(ExtensionsManagerModelConstructionTest, NeedsAScanner) {
    EXPECT_THROW(ExtensionsManagerModel(nullptr), std::invalid_argument);
}

} // namespace
} // namespace vorlane
