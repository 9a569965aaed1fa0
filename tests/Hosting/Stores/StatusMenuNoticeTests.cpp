// The status menu's notice rows in their fixed order, the pending write failures' lines, and
// the lines that explain a preset import's warnings.
#include "Hosting/Stores/StatusMenuNotice.h"
#include "Hosting/Stores/StoreWriteFailure.h"
#include "tests/Support/MainThreadViolations.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace vorlane {

void PrintTo(const StatusMenuNotice& notice, std::ostream* out) {
    *out << "{\"" << notice.title << "\", "
         << (notice.revealURL ? notice.revealURL->string() : std::string("-")) << ", "
         << (notice.isCanvasResume ? "resume" : "-") << "}";
}

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

StatusMenuNotice row(std::string title) {
    return StatusMenuNotice{std::move(title), std::nullopt, false};
}

StoreDamage configDamage(std::filesystem::path where, bool moved = true) {
    return StoreDamage{"bar-config",
                       "Bar settings",
                       "Vorlane renamed the file and is saving your settings to a new one.",
                       "The file is not in a shape this build of Vorlane can read.",
                       "The renamed file is yours. Open it if you want to look at it, or throw it "
                       "away.",
                       std::move(where),
                       moved};
}

TEST(StatusMenuNoticeText, NothingToReportGivesNoRows) {
    EXPECT_THAT(StatusMenuNoticeText::notices({}), IsEmpty());
}

TEST(StatusMenuNoticeText, ADamagedFileGivesFourRowsEndingWithItsReveal) {
    StatusMenuNoticeFacts facts;
    facts.storeDamages = {configDamage("/s/config (unreadable).vorlanepreset")};
    EXPECT_THAT(
        StatusMenuNoticeText::notices(facts),
        ElementsAre(row("Bar settings could not be read"),
                    row("The file is not in a shape this build of Vorlane can read. Vorlane "
                        "renamed the file and is saving your settings to a new one."),
                    row("The renamed file is yours. Open it if you want to look at it, or throw "
                        "it away."),
                    StatusMenuNotice{"Show the renamed file in Files\u2026",
                                     std::filesystem::path("/s/config (unreadable).vorlanepreset"),
                                     false}));
}

TEST(StatusMenuNoticeText, DamagesComeInTheirOrderAndAnUnmovedFileIsStillRevealed) {
    StatusMenuNoticeFacts facts;
    StoreDamage state = configDamage("/s/state.json", false);
    state.subject = "The bar's current arrangement";
    facts.storeDamages = {configDamage("/s/a"), state};
    const auto rows = StatusMenuNoticeText::notices(facts);
    ASSERT_EQ(rows.size(), 8U);
    EXPECT_EQ(rows[0].title, "Bar settings could not be read");
    EXPECT_EQ(rows[4].title, "The bar's current arrangement could not be read");
    EXPECT_EQ(rows[7].revealURL, std::filesystem::path("/s/state.json"));
}

TEST(StatusMenuNoticeText, EveryFactHasItsPlaceInTheOrder) {
    StatusMenuNoticeFacts facts;
    facts.degradedReason = "Accessibility bus unavailable, windows hidden";
    facts.storeDamages = {configDamage("/s/a")};
    facts.clampedValues = {{"Bar settings", {"itemSize", -20, 0}},
                           {"Bar settings", {"surfaceOpacity", 0.05, 0.1}}};
    facts.writeFailures = {StoreWriteFailure::evictedVersion};
    facts.writeProblems = {{"/s/state.json", "Permission denied"},
                           {"/s/config.vorlanepreset", "No space left on device"}};
    facts.recoveryNotice = "recovered";
    facts.unreadableMedia = true;
    facts.applicationMenuUnreadable = true;
    facts.canvasWatchdogPausedLabel = "the shader";
    facts.dropWarnings = {PresetWarning::droppedChromeValue(DroppedChromeValue::cornerRoundness)};
    facts.reportDroppedSettingEnabled = true;
    facts.stepNotice = "step";
    facts.linkOpenFailureNotice = "link";
    facts.volumeEjectFailureNotice = "eject";
    std::vector<std::string> titles;
    for (const auto& notice : StatusMenuNoticeText::notices(facts)) {
        titles.push_back(notice.title);
    }
    EXPECT_THAT(
        titles,
        ElementsAre(
            "Accessibility bus unavailable, windows hidden", "Bar settings could not be read",
            ::testing::_, ::testing::_, "Show the renamed file in Files\u2026",
            "Bar settings held itemSize -20; the bar uses 0, the nearest it allows.",
            "Bar settings held surfaceOpacity 0.05; the bar uses 0.1, the nearest it allows.",
            "Vorlane could not remove an older version, so History holds more than your limit.",
            "/s/state.json could not be written: Permission denied.",
            "/s/config.vorlanepreset could not be written: No space left on device.",
            "The bar keeps the change and writes it with your next change or when Vorlane "
            "quits, once the file can be written.",
            "recovered",
            "Your own media could not be read, so the bar is drawing its plain background. Choose "
            "it again under Settings > Background.",
            "An application's own menu entries could not be read",
            "Vorlane paused the shader. It kept missing its own frame budget.", "Resume the shader",
            "Bar roundness did not carry forward, and now holds this version's default.", "step",
            "link", "eject"));
}

TEST(StatusMenuNoticeText, APausedCanvasGivesItsSentenceAndAResumeRow) {
    StatusMenuNoticeFacts facts;
    facts.canvasWatchdogPausedLabel = "your web page";
    EXPECT_THAT(StatusMenuNoticeText::notices(facts),
                ElementsAre(row("Vorlane paused your web page. It kept missing its own frame "
                                "budget."),
                            StatusMenuNotice{"Resume your web page", std::nullopt, true}));
}

TEST(StatusMenuNoticeText, AShaderTheGraphicsCannotDrawIsSaidSoWithoutBlamingTheFile) {
    StatusMenuNoticeFacts facts;
    facts.unreadableMedia = true;
    facts.shadersUnavailable = true;
    EXPECT_THAT(StatusMenuNoticeText::notices(facts),
                ElementsAre(row("Your shader cannot be drawn here: this computer's graphics "
                                "cannot draw shaders, so the bar is drawing its plain background. "
                                "Choose other media under Settings > Background.")));
    // Only unreadable media has a row at all.
    facts.unreadableMedia = false;
    EXPECT_THAT(StatusMenuNoticeText::notices(facts), IsEmpty());
}

TEST(StatusMenuNoticeText, DropWarningsOnlyWhenTheUserWantsThem) {
    StatusMenuNoticeFacts facts;
    facts.dropWarnings = {
        PresetWarning::droppedChromeValue(DroppedChromeValue::itemCornerRoundness)};
    EXPECT_THAT(StatusMenuNoticeText::notices(facts), IsEmpty());
    facts.reportDroppedSettingEnabled = true;
    EXPECT_THAT(StatusMenuNoticeText::notices(facts),
                ElementsAre(row("Item roundness did not carry forward, and now holds this "
                                "version's default.")));
}

TEST(StoreWriteFailureNoticeText, LinesFollowTheCasesOrder) {
    EXPECT_THAT(StoreWriteFailureNoticeText::lines({}), IsEmpty());
    EXPECT_THAT(StoreWriteFailureNoticeText::lines(
                    {StoreWriteFailure::evictedVersion, StoreWriteFailure::storedConfiguration}),
                ElementsAre("Vorlane could not save this change.",
                            "Vorlane could not remove an older version, so History holds more "
                            "than your limit."));
    EXPECT_THAT(StoreWriteFailureNoticeText::lines({StoreWriteFailure::retainedVersion}),
                ElementsAre("Vorlane could not keep a version of this change, so History will "
                            "not show it."));
}

TEST(StoreWriteFailure, RawValuesAreExact) {
    for (const auto failure : allStoreWriteFailures()) {
        EXPECT_EQ(parseStoreWriteFailure(toString(failure)), failure);
    }
    EXPECT_EQ(parseStoreWriteFailure("evictedVersion"), StoreWriteFailure::evictedVersion);
    EXPECT_EQ(parseStoreWriteFailure("EvictedVersion"), std::nullopt);
    EXPECT_EQ(parseStoreWriteFailure("evictedversion"), std::nullopt);
    EXPECT_EQ(parseStoreWriteFailure(""), std::nullopt);
}

TEST(PresetImportNoticeText, DriftWritesBothVersionsAndDropsNameTheSetting) {
    EXPECT_THAT(PresetImportNoticeText::lines({PresetWarning::extensionVersionDrift(
                    "app.vorlane.focus", SemanticVersion{1, 2, 0}, SemanticVersion{1, 3, 5})}),
                ElementsAre("app.vorlane.focus was authored against 1.2.0 and applied against "
                            "1.3.5."));
    EXPECT_EQ(PresetImportNoticeText::informativeText({}), "The preset applied.");
    EXPECT_EQ(PresetImportNoticeText::informativeText(
                  {PresetWarning::droppedChromeValue(DroppedChromeValue::cornerRoundness)}),
              "The preset applied. Bar roundness did not carry forward, and now holds this "
              "version's default.");
    EXPECT_EQ(
        PresetImportNoticeText::informativeText(
            {PresetWarning::droppedChromeValue(DroppedChromeValue::cornerRoundness),
             PresetWarning::extensionVersionDrift("x", {10, 0, 12}, {10, 1, 0})}),
        "The preset applied. Bar roundness did not carry forward, and now holds this version's "
        "default. x was authored against 10.0.12 and applied against 10.1.0.");
}

TEST(StatusMenuNoticeText, MappingOffTheMainThreadIsReported) {
    test_support::RecordedMainThreadViolations violations;
    std::thread([] {
        StoreWriteFailureNoticeText::lines({});
        PresetImportNoticeText::lines({});
    }).join();
    EXPECT_THAT(violations.places(),
                ElementsAre("StoreWriteFailureNoticeText.lines", "PresetImportNoticeText.lines"));
}

} // namespace
} // namespace vorlane
