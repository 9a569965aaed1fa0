// The Background kind gallery probe: the three row criteria of a drawn option against its
// capabilities, the label search over a page's rows, the texts a drawn page shows (hidden views
// left out, a form label's colon dropped), and whole runs on the inert bar over the program's
// makers, with images written and refused.
#include "Probes/BarMedia/BackgroundKindGalleryProbe.h"

#include "Engine/Configuration/SettingsRow.h"
#include "Probes/Support/SettingsWindowProbeReadings.h"
#include "tests/Probes/Kit/ProbeKitTestSupport.h"
#include "tests/Probes/ProbeTestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

using test_support::launchOf;
using test_support::RecordedOutput;

TEST(BackgroundKindGallery, EachOptionsRowsAreJudgedByItsTwoCapabilities) {
    using Texts = std::set<std::string>;
    struct Case {
        const char* value;
        Texts texts;
        std::vector<bool> passed; // opacity, tint, tint strength
    };
    const Case cases[] = {
        {"no-surface", {"Background", "Library"}, {true, true, true}},
        {"no-surface", {"Opacity"}, {false, true, true}},
        {"solid", {"Opacity", "Color"}, {true, true, true}},
        {"solid", {"Opacity", "Tint"}, {true, false, true}},
        {"frosted", {"Opacity", "Tint", "Tint Strength"}, {true, true, true}},
        // "Tint Strength" is not "Tint".
        {"frosted", {"Opacity", "Tint Strength"}, {true, false, true}},
        {"media", {"Tint", "Tint Strength"}, {false, true, true}},
        // A kind no realizer draws is judged all the same.
        {"blobs", {}, {false, false, false}},
    };
    for (const auto& one : cases) {
        const auto criteria = kindRowCriteria("Label", one.value, one.texts);
        ASSERT_EQ(criteria.size(), 3u);
        std::vector<bool> passed;
        for (const auto& criterion : criteria) {
            passed.push_back(criterion.passed);
        }
        EXPECT_EQ(passed, one.passed) << one.value;
    }
    const auto none = kindRowCriteria("None", "no-surface", {});
    EXPECT_EQ(none[0].name, "opacity-matches-drawsASurface-for-no-surface");
    EXPECT_EQ(none[0].detail, "kind=None expected=false");
    EXPECT_EQ(none[1].name, "tint-matches-the-two-capabilities-for-no-surface");
    EXPECT_EQ(none[2].name, "tint-strength-matches-the-two-capabilities-for-no-surface");
    EXPECT_EQ(kindRowCriteria("Solid Color", "solid", {})[1].detail,
              "kind=Solid Color expected=false");
    EXPECT_EQ(kindGalleryImageName(""), "background-kind-adaptive.png");
    EXPECT_EQ(kindGalleryImageName("solid"), "background-kind-solid.png");
}

TEST(BackgroundKindGallery, APageDeclaresARowByItsExactLabelWhateverItsCase) {
    SettingsList list;
    list.key = "assetLibraryList";
    list.label = "Library";
    const std::vector<SettingsSection> sections{
        SettingsSection{"Style",
                        {SettingsRow::custom(SettingsCustomViewKey{
                            "chooseMedia", "Media", {}, std::nullopt, false, {}, std::nullopt})}},
        SettingsSection{"Library", {SettingsRow::list(std::move(list))}}};
    EXPECT_TRUE(pageDeclaresRowLabelled(sections, "Media"));
    EXPECT_TRUE(pageDeclaresRowLabelled(sections, "Library"));
    EXPECT_FALSE(pageDeclaresRowLabelled(sections, "Style"));
    EXPECT_FALSE(pageDeclaresRowLabelled(sections, "Medi"));
    EXPECT_FALSE(pageDeclaresRowLabelled({}, "Media"));
}

class BackgroundKindGalleryRun : public test_support::ProbeKitSuite {
protected:
    std::vector<std::string> run(std::map<std::string, std::string> environment) {
        runBackgroundKindGallery(recorded.output(), launchOf(std::move(environment)), stage());
        executor.runUntilIdle();
        return recorded.lines();
    }
    RecordedOutput recorded;
};

TEST_F(BackgroundKindGalleryRun, TheTextsOfAViewAreThoseThatWouldShowWithIt) {
    QWidget root;
    auto* opacity = new QLabel("Opacity:", &root);
    auto* hidden = new QLabel("Tint", &root);
    hidden->hide();
    auto* field = new QLineEdit("Tint Strength", &root);
    auto* box = new QWidget(&root);
    auto* inside = new QLabel("Speed", box);
    box->hide();
    (void)opacity;
    (void)field;
    (void)inside;
    EXPECT_EQ(SettingsWindowProbeReadings::visibleLabelTexts(root),
              (std::set<std::string>{"Opacity", "Tint Strength"}));
    box->show();
    EXPECT_TRUE(SettingsWindowProbeReadings::visibleLabelTexts(root).contains("Speed"));
}

TEST_F(BackgroundKindGalleryRun, TheRealPageShowsEachOptionsRowsAndWritesNoImageUnasked) {
    const auto lines = run({{"VORLANE_PROBE_BACKGROUND_KIND_GALLERY", ""}});
    ASSERT_EQ(recorded.exits, std::vector<int>{0}) << recorded.out.str();
    EXPECT_EQ(lines.back(),
              "PROBE BACKGROUND-KIND-GALLERY: OK (the real Background page, drawn once per option "
              "the picker itself declares, checked against drawsASurface and tintReachesNewColor "
              "for each)");
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(
        lines[0],
        "PROBE PRECONDITION leg-a-the-page-declaring-the-opacity-row-was-found: held (Background)");
    EXPECT_TRUE(lines[1].starts_with(
        "PROBE PRECONDITION leg-b-the-background-picker-row-was-found: held ("))
        << lines[1];
    for (const char* line :
         {"PROBE opacity-matches-drawsASurface-for-no-surface: OK (kind=None expected=false)",
          "PROBE tint-matches-the-two-capabilities-for-solid: OK (kind=Solid Color expected=false)",
          "PROBE opacity-matches-drawsASurface-for-solid: OK (kind=Solid Color expected=true)",
          "PROBE tint-strength-matches-the-two-capabilities-for-media: OK (kind=Your Own Media "
          "expected=true)"}) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    }
    EXPECT_TRUE(std::none_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.starts_with("PROBE image-written-for-");
    }));
}

TEST_F(BackgroundKindGalleryRun, ImagesAreCriteriaAndAFolderThatIsNotThereFailsThem) {
    const auto folder = scratch.path() / "gallery";
    std::filesystem::create_directory(folder);
    auto lines = run({{"VORLANE_PROBE_BACKGROUND_KIND_GALLERY", "1"},
                      {"VORLANE_PROBE_BACKGROUND_KIND_GALLERY_DIR", folder.string()}});
    ASSERT_EQ(recorded.exits, std::vector<int>{0}) << recorded.out.str();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "PROBE image-written-for-no-surface: OK (background-kind-no-surface.png)"),
              lines.end());
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "background-kind-default.png"));

    RecordedOutput again;
    runBackgroundKindGallery(again.output(),
                             launchOf({{"VORLANE_PROBE_BACKGROUND_KIND_GALLERY", ""},
                                       {"VORLANE_PROBE_BACKGROUND_KIND_GALLERY_DIR",
                                        (scratch.path() / "absent").string()}}),
                             stage());
    executor.runUntilIdle();
    lines = again.lines();
    ASSERT_EQ(again.exits, std::vector<int>{1}) << again.out.str();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_TRUE(lines.back().starts_with("PROBE BACKGROUND-KIND-GALLERY: FAIL (")) << lines.back();
    const auto& summary = lines[lines.size() - 2];
    EXPECT_TRUE(summary.starts_with(
        "PROBE BACKGROUND-KIND-GALLERY FAILURES: image-written-for-default, image-written-for-"))
        << summary;
    EXPECT_FALSE(std::filesystem::exists(scratch.path() / "absent"));
}

} // namespace
} // namespace vorlane::probes
