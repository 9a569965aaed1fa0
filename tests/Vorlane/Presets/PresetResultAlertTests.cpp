// The alert for every outcome of a preset command, and the sentence for every refusal: sizes in
// whole megabytes rounded up, versions dotted, payloads shown only where the sentence names them.
#include "tests/Vorlane/Presets/PresetFileTestSupport.h"

#include "Hosting/SharedConfiguration/SharedConfigNoticePreference.h"

#include <gtest/gtest.h>

namespace vorlane {
namespace {

using test_support::alphaID;
using test_support::betaID;
using test_support::gammaID;
using Style = platform::AlertStyle;

// Feeds hand-built results and refusals to the coordinator's text functions and compares the
// wording letter for letter. Outcomes pass through makeResultAlert, which yields style, title,
// text and buttons; refusals pass through presetRefusalText, whose sentence also becomes the body
// of the alert for a refused import. The saved outcome stands apart, because its text also depends
// on a stored preference and on which parts were checked. A change to the wording has to be made
// here as well.
class PresetResultAlerts : public test_support::PresetFileFixture {};

// The saved outcome is not among these rows; the next test covers it.
TEST_F(PresetResultAlerts, EveryOutcomeHasItsStyleTitleTextAndOneOKButton) {
    struct Case {
        std::string label;
        // Each row stores a different outcome type here, and makeResultAlert picks the alert by
        // the type held. For PresetImportKeptNothing the flag picks the reason: true says the
        // computer has none of the parts, false says the user deselected them.
        PresetActionResult result;
        Style style;
        std::string title;
        std::string text;
    };
    // The flag in PresetLoadReport decides whether parts are named. With true, Alpha is listed but
    // the text speaks of the whole file; with false, the text says Alpha and Beta and adds that
    // the rest is untouched. One undeclared id gives "Nothing under it", two give "Nothing under
    // them". A warning changes style and title and replaces the opening sentence, and its versions
    // come in the order authored, applied: {1, 2, 0} and {1, 3, 4} read as 1.2.0 and 1.3.4.
    const std::vector<Case> cases{
        {"imported whole", PresetImported{{}, PresetLoadReport{{"Alpha"}, true, {}}},
         Style::informational, "Preset applied", "The bar now behaves as the file says."},
        {"imported in part, undeclared settings",
         PresetImported{{}, PresetLoadReport{{"Alpha", "Beta"}, false, {"app.example.x"}}},
         Style::informational, "Preset applied",
         "The bar now behaves as the file says for Alpha and Beta. Everything else is as you "
         "left it.\n\nThe file also carries settings for app.example.x, which it does not "
         "declare. Nothing under it was applied."},
        {"imported with a warning and undeclared settings",
         PresetImported{
             {PresetWarning::extensionVersionDrift("app.example.y", {1, 2, 0}, {1, 3, 4})},
             PresetLoadReport{{}, true, {"app.example.x", "app.example.z"}}},
         Style::warning, "Preset applied with a warning",
         "The preset applied. app.example.y was authored against 1.2.0 and applied against "
         "1.3.4.\n\nThe file also carries settings for app.example.x and app.example.z, which "
         "it does not declare. Nothing under them was applied."},
        {"refused", PresetImportRefused{PresetRefusal::unrecognizedFileKind()}, Style::warning,
         "The preset was not applied",
         "The file is not a preset. Its contents are neither a preset package nor preset "
         "settings."},
        {"kept nothing: no part here", PresetImportKeptNothing{true}, Style::informational,
         "Nothing was loaded",
         "This computer has none of the parts the file carries, so nothing was loaded. Nothing "
         "on your bar changed."},
        {"kept nothing: every part deselected", PresetImportKeptNothing{false},
         Style::informational, "Nothing was loaded",
         "You deselected every part, so nothing was loaded. Nothing on your bar changed."},
        {"save failed", PresetSaveFailed{}, Style::warning, "Could not save the preset",
         "The file could not be written. Nothing on your bar changed."},
        {"read failed", PresetImportReadFailed{}, Style::warning, "Could not read the file",
         "The file could not be opened. Nothing on your bar changed."},
        {"stopped", PresetImportStopped{}, Style::informational, "Nothing was loaded",
         "You stopped before anything changed. Nothing on your bar changed."},
    };
    // The checks are EXPECTs under a trace, so one wrong row is reported by its label and the rows
    // after it still run.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto alert = coordinator->makeResultAlert(c.result);
        EXPECT_EQ(alert.style, c.style);
        EXPECT_EQ(alert.messageText, c.title);
        EXPECT_EQ(alert.informativeText, c.text);
        // Compares the whole list, so an extra button fails as much as a missing one.
        EXPECT_EQ(alert.buttons, (std::vector<platform::AlertButton>{{"OK", false}}));
        EXPECT_FALSE(alert.textField);
    }
}

// The first paragraph names the file and is always there. The other two, what the file carries and
// what it does not name, appear together or not at all.
TEST_F(PresetResultAlerts, ASaveIsExplainedInThreeParagraphsOnlyWhileThePreferenceIsOn) {
    struct Case {
        bool explains;
        // The ids left checked when the file was saved; selecting() turns them into the selection
        // the alert describes.
        std::set<std::string> checked;
        std::string text;
    };
    // The closing paragraph is the same for a full and a partial choice, so both rows share it.
    const std::string namesNothing =
        "It names none of your applications, none of your groups, and no window of yours.";
    // With all three parts checked the text says every setting and names no part, nor does it
    // mention that Gamma is empty. Without Alpha it lists the two that remain, with the heading
    // Looks written once before both, and then adds that Gamma has nothing set. With the
    // preference off, the choice makes no difference: three parts or one give the same single
    // sentence.
    const std::vector<Case> cases{
        {true,
         {alphaID, betaID, gammaID},
         "Saved Trip.vorlaneshare.\n\nThe file carries how the bar behaves. That is every "
         "setting you have chosen.\n\n" +
             namesNothing},
        {true,
         {betaID, gammaID},
         "Saved Trip.vorlaneshare.\n\nThe file carries how the bar behaves. You chose Looks > "
         "Beta and Gamma. Gamma has nothing set.\n\n" +
             namesNothing},
        {false, {alphaID, betaID, gammaID}, "Saved Trip.vorlaneshare."},
        {false, {alphaID}, "Saved Trip.vorlaneshare."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.checked));
        // The same coordinator serves all rows while the preference goes from on to off, so the
        // alert has to read it at each call and not keep an earlier value.
        SharedConfigNoticePreference(defaults).setEnabled(c.explains);
        const auto alert =
            coordinator->makeResultAlert(PresetSaved{"Trip.vorlaneshare", selecting(c.checked)});
        EXPECT_EQ(alert.style, Style::informational);
        EXPECT_EQ(alert.messageText, "Preset saved");
        EXPECT_EQ(alert.informativeText, c.text);
    }
}

// Needs no fixture, because presetRefusalText is static and works from the refusal alone.
TEST(PresetRefusalText, EveryRefusalHasItsSentence) {
    struct Case {
        PresetRefusal refusal;
        std::string sentence;
    };
    // Sizes count 1,048,576 bytes to the megabyte and round up: 5,000,000 is about 4.77 and reads
    // 5, 4,194,304 is exactly 4 and stays 4, 1,048,577 is one byte over 1 and reads 2, and a
    // single byte reads 1. The expansion and entry-count sentences state the limit and not the
    // payload, so 65 entries read as more than 64. For a major version mismatch the pinned version
    // comes first and the shipped one second. The details given to malformedShape and
    // malformedPackage do not reach the reader.
    const std::vector<Case> cases{
        {PresetRefusal::unknownFormatVersion(12),
         "The file uses preset format 12, which this version does not recognize."},
        {PresetRefusal::malformedShape("expected an object at line 3"),
         "The file is not a valid preset."},
        {PresetRefusal::missingLockfileID("app.example.a"),
         "The preset references app.example.a, which its lockfile does not pin."},
        {PresetRefusal::nonBundledSource("app.example.b"),
         "The preset needs app.example.b, an extension this version does not ship."},
        {PresetRefusal::majorVersionMismatch("app.example.c", {2, 0, 0}, {1, 3, 1}),
         "The preset pins app.example.c at 2.0.0, but this version ships 1.3.1."},
        {PresetRefusal::unresolvableExtension("app.example.d"),
         "The preset needs app.example.d, which this version cannot obtain."},
        {PresetRefusal::duplicateLockfileID("app.example.e"),
         "The preset lists app.example.e more than once in its lockfile."},
        {PresetRefusal::malformedPackage("bad block header"),
         "The file is a damaged preset package, so it cannot be opened."},
        {PresetRefusal::irregularPackageEntry("link.json"),
         "The package holds link.json, which is not a file it is allowed to carry."},
        {PresetRefusal::packageTooLarge(5'000'000),
         "The file is 5 MB, and a preset package may be at most 4 MB."},
        {PresetRefusal::packageTooLarge(4'194'304),
         "The file is 4 MB, and a preset package may be at most 4 MB."},
        {PresetRefusal::looseObjectTooLarge(1'048'577),
         "The file is 2 MB, and a preset settings file may be at most 4 MB."},
        {PresetRefusal::looseObjectTooLarge(1),
         "The file is 1 MB, and a preset settings file may be at most 4 MB."},
        {PresetRefusal::packageExpandsTooFar(99'999'999),
         "The package would open to more than 16 MB of settings, which is more than a preset "
         "may hold."},
        {PresetRefusal::packageEntryExpandsTooFar("config.json"),
         "The package holds config.json, which claims to grow far beyond the size of the file "
         "it arrived in."},
        {PresetRefusal::packageCarriesTooManyEntries(65),
         "The package holds more than 64 items, which is more than a preset package may carry."},
        {PresetRefusal::unrecognizedFileKind(),
         "The file is not a preset. Its contents are neither a preset package nor preset "
         "settings."},
        {PresetRefusal::packageCarriesNoConfiguration(),
         "The package carries no settings, so there is nothing to load from it."},
    };
    for (const auto& c : cases) {
        // Shows the refusal's own description beside a failed sentence, which tells apart rows of
        // the same kind with different payloads.
        SCOPED_TRACE(c.refusal.what());
        EXPECT_EQ(PresetCoordinator::presetRefusalText(c.refusal), c.sentence);
    }
}

} // namespace
} // namespace vorlane
