// The notice render probe's pieces: how a row's title breaks into lines, the image's least
// height, the hand-made report of a renamed configuration and the row it reveals.
#include "Probes/Stores/DamagedStoreNoticeRenderProbe.h"

#include "Hosting/History/DamagedStoreDeclarations.h"

#include <gtest/gtest.h>

namespace vorlane::probes {
namespace {

namespace fs = std::filesystem;

TEST(DamagedStoreNoticeRenderProbe, ATitleBreaksAtSpacesWithinTheWidth) {
    // Ten points a character.
    const auto measure = [](std::string_view text) { return 10.0 * text.size(); };
    const struct {
        std::string title;
        double width;
        std::vector<std::string> lines;
    } cases[] = {
        {"short title", 200, {"short title"}},
        {"exactly ten", 110, {"exactly ten"}},
        {"exactly ten", 109, {"exactly", "ten"}},
        {"one two three four", 90, {"one two", "three", "four"}},
        {"a unbreakablelongword b", 60, {"a", "unbreakablelongword", "b"}},
        {"spaced  out ", 200, {"spaced out"}},
        {"", 100, {""}},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(wrapNoticeTitle(entry.title, entry.width, measure), entry.lines)
            << entry.title << " at " << entry.width;
    }
}

TEST(DamagedStoreNoticeRenderProbe, TheImageIsNeverLowerThan120Points) {
    const struct {
        double stack;
        double height;
    } cases[] = {{0, 120}, {40, 120}, {88, 120}, {89, 121}, {300, 332}};
    for (const auto& entry : cases) {
        EXPECT_DOUBLE_EQ(noticeCanvasHeight(entry.stack), entry.height) << entry.stack;
    }
}

TEST(DamagedStoreNoticeRenderProbe, TheHandMadeReportRevealsTheRenamedFile) {
    const fs::path config(noticeProbeConfigPath);
    const fs::path renamed(noticeProbeRenamedPath);
    EXPECT_EQ(renamed.parent_path(), config.parent_path());
    const auto damage = handMadeConfigDamage(config, renamed);
    EXPECT_EQ(damage.storeKey, DamagedStoreDeclarations::configStoreKey);
    EXPECT_EQ(damage.subject, "Bar settings");
    EXPECT_EQ(damage.refusal, "The file is not in a shape this build of Vorlane can read.");
    EXPECT_EQ(damage.consequence,
              "Vorlane renamed the file and is saving your settings to a new one.");
    EXPECT_FALSE(damage.remedy.empty());
    EXPECT_TRUE(damage.wasPreserved);

    StatusMenuNoticeFacts facts;
    facts.storeDamages.push_back(damage);
    const auto rows = StatusMenuNoticeText::notices(facts);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].title, "Bar settings could not be read");
    EXPECT_EQ(rows[3].title, "Show the renamed file in Files\u2026");
    EXPECT_EQ(noticeRevealTarget(rows), std::optional(renamed));
}

TEST(DamagedStoreNoticeRenderProbe, TheRevealTargetIsTheFirstRowThatRevealsAFile) {
    const StatusMenuNotice plain{"plain", std::nullopt, false};
    const StatusMenuNotice resume{"Resume", std::nullopt, true};
    const StatusMenuNotice first{"first", fs::path("/a/first"), false};
    const StatusMenuNotice second{"second", fs::path("/a/second"), false};
    const struct {
        std::vector<StatusMenuNotice> rows;
        std::optional<fs::path> target;
    } cases[] = {
        {{}, std::nullopt},
        {{plain, resume}, std::nullopt},
        {{plain, first, second}, fs::path("/a/first")},
        {{second, first}, fs::path("/a/second")},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(noticeRevealTarget(entry.rows), entry.target) << entry.rows.size();
    }
}

} // namespace
} // namespace vorlane::probes
