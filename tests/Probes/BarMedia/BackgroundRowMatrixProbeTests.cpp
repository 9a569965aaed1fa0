// The Background row matrix probe: the listing of rows against kinds (every kind once for an
// unconditioned row, each satisfying kind and media sub-kind for a conditioned one), leg A's
// projection, the sample texts and exact floor comparison of leg E, and whole runs on the inert
// bar over the program's makers, with and without an evidence folder.
#include "Probes/BarMedia/BackgroundRowMatrixProbe.h"

#include "Engine/Configuration/SettingsRow.h"
#include "Hosting/Materials/BundledMaterialExtension.h"
#include "tests/Probes/Kit/ProbeKitTestSupport.h"
#include "tests/Probes/ProbeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

using test_support::launchOf;
using test_support::RecordedOutput;

SettingsCondition materialIs(std::vector<std::string> values) {
    return SettingsCondition("material", std::move(values));
}

// One row of each case the listing names, two of them conditioned.
std::vector<SettingsSection> fixturePage() {
    std::vector<SettingsRow> style;
    style.push_back(SettingsRow::toggle(SettingsToggle{"Pointer",
                                                       {},
                                                       std::nullopt,
                                                       true,
                                                       std::nullopt,
                                                       SettingsBinding{"pointer", std::nullopt}}));
    style.push_back(SettingsRow::continuousSlider(
        SettingsContinuousSlider{"Opacity",
                                 {},
                                 10,
                                 100,
                                 1,
                                 100,
                                 std::nullopt,
                                 std::nullopt,
                                 materialIs({"frosted", "media"}),
                                 SettingsBinding{"opacity", std::nullopt}}));
    style.push_back(SettingsRow::color(SettingsColor{"Color",
                                                     {},
                                                     CodableColor{0.5, 0.25, 1, 1},
                                                     std::nullopt,
                                                     std::nullopt,
                                                     SettingsBinding{"solidColor", std::nullopt}}));
    std::vector<SettingsRow> media;
    media.push_back(SettingsRow::custom(SettingsCustomViewKey{
        "chooseMedia",
        "Media",
        {},
        std::nullopt,
        false,
        {},
        SettingsCondition::all({materialIs({"media"}), SettingsCondition("mediaKind", {"svg"})})}));
    SettingsList list;
    list.key = "assetLibraryList";
    list.label = "Library";
    media.push_back(SettingsRow::list(std::move(list)));
    return {SettingsSection{"Style", std::move(style)}, SettingsSection{"Media", std::move(media)}};
}

TEST(BackgroundRowMatrix, EachRowIsListedOnceUnconditionedOrOncePerKindThatShowsIt) {
    const auto lines = backgroundRowLines(fixturePage(), {"frosted", "solid", "media"});
    const std::vector<std::string> expected{
        "ASPECT: kind=<every> section=Style label=Pointer key=pointer default=true",
        "ASPECT: kind=<every> section=Style label=Color key=solidColor default=0.5,0.25,1.0,1.0",
        "ASPECT: kind=<every> section=Media label=Library key=assetLibraryList default=<none>",
        "ASPECT: kind=frosted section=Style label=Opacity key=opacity default=100.0",
        "ASPECT: kind=media/video section=Style label=Opacity key=opacity default=100.0",
        "ASPECT: kind=media/svg section=Style label=Opacity key=opacity default=100.0",
        "ASPECT: kind=media/svg section=Media label=Media key=chooseMedia default=<none>",
        "ASPECT: kind=media/image section=Style label=Opacity key=opacity default=100.0",
        "ASPECT: kind=media/html section=Style label=Opacity key=opacity default=100.0",
        "ASPECT: kind=media/shader section=Style label=Opacity key=opacity default=100.0",
    };
    EXPECT_EQ(lines, expected);
}

TEST(BackgroundRowMatrix, TheKindValuesCarryTheMediaKindOnlyForMedia) {
    EXPECT_EQ(backgroundSubKinds("media"),
              (std::vector<std::string>{"video", "svg", "image", "html", "shader"}));
    EXPECT_EQ(backgroundSubKinds("solid"), std::vector<std::string>{""});
    EXPECT_EQ(backgroundKindSettingValue("mediaKind", "media", "svg"), "svg");
    EXPECT_EQ(backgroundKindSettingValue("mediaKind", "solid", "svg"), "");
    EXPECT_EQ(backgroundKindSettingValue("material", "solid", ""), "solid");
    EXPECT_EQ(backgroundKindSettingValue("canvasWatchdog", "frosted", ""), "true");
    EXPECT_EQ(backgroundKindSettingValue("opacity", "frosted", ""), std::nullopt);
}

TEST(BackgroundRowMatrix, ThePickerProjectsEveryRealizableKeyButMedia) {
    const auto options =
        BundledMaterialExtension::backgroundPickerOptions({"frosted", "solid", "no-surface"});
    struct Case {
        const char* name;
        std::set<std::string> realizable;
        std::vector<PickerOption> options;
        bool passes;
        std::size_t projected;
    };
    const Case cases[] = {
        {"the picker of those keys", {"frosted", "solid", "no-surface"}, options, true, 3},
        {"media realizable is projected too", {"frosted", "solid", "media"}, options, false, 3},
        {"nothing realizable", {}, options, false, 0},
        {"a realizable key the picker leaves out",
         {"frosted", "solid", "no-surface", "blobs"},
         options,
         false,
         3},
    };
    for (const auto& one : cases) {
        const auto projection = projectPickerKinds(one.realizable, one.options);
        EXPECT_EQ(projection.passes, one.passes) << one.name;
        EXPECT_EQ(projection.projected.size(), one.projected) << one.name;
    }
}

TEST(BackgroundRowMatrix, AStoredChoiceDrawsTheFloorOnlyWhenEveryChannelIsExactlyTheFloors) {
    const CodableColor floor{0.12, 0.12, 0.12, 1.0};
    const double step = 1.0 / 255.0;
    struct Case {
        const char* name;
        CentreSample drawn;
        CentreSample floor;
        bool floorDrawn;
    };
    const Case cases[] = {
        {"the same pixel", floor, floor, true},
        {"one step off in blue", CodableColor{0.12, 0.12, 0.12 + step, 1.0}, floor, false},
        {"the floor colour but not opaque", CodableColor{0.12, 0.12, 0.12, 0.99},
         CodableColor{0.12, 0.12, 0.12, 0.99}, false},
        {"nothing drawn", std::nullopt, floor, false},
        {"no floor read", floor, std::nullopt, false},
    };
    for (const auto& one : cases) {
        EXPECT_EQ(drawnSampleIsTheFloor(one.drawn, one.floor), one.floorDrawn) << one.name;
    }
    EXPECT_EQ(sampleRGBText(std::nullopt), "unread");
    EXPECT_EQ(sampleRGBText(CodableColor{0.12, 1.0, 0.0, 1.0}), "r=31 g=255 b=0");
    EXPECT_EQ(describeBarMaterial(BarMaterial::material("solid", CodableColor{0.85, 0.2, 0.6, 1})),
              "material(key=solid fallback=0.85,0.2,0.6,1.0)");
    EXPECT_EQ(describeBarMaterial(BarMaterial::solid(floor)), "solid(color=0.12,0.12,0.12,1.0)");
}

class BackgroundRowMatrixRun : public test_support::ProbeKitSuite {
protected:
    std::vector<std::string> run(std::map<std::string, std::string> environment) {
        settle(
            runBackgroundRowMatrix(recorded.output(), launchOf(std::move(environment)), stage()));
        return recorded.lines();
    }
    static std::vector<std::string> starting(const std::vector<std::string>& lines,
                                             std::string_view prefix) {
        std::vector<std::string> found;
        std::copy_if(lines.begin(), lines.end(), std::back_inserter(found),
                     [prefix](const std::string& line) { return line.starts_with(prefix); });
        return found;
    }
    RecordedOutput recorded;
};

TEST_F(BackgroundRowMatrixRun, TheInertBarPassesEveryLegAndWritesNoImageUnasked) {
    const auto lines = run({{"VORLANE_PROBE_BG_MATRIX", ""}});
    ASSERT_EQ(recorded.exits, std::vector<int>{0}) << recorded.out.str();
    EXPECT_EQ(lines.back(), "BACKGROUND ASPECT MATRIX PROBE: OK");
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines.front().starts_with("UNION: realizableKeys=")) << lines.front();
    EXPECT_NE(lines.front().find("solid"), std::string::npos);
    // The picker's kinds: Default first, None last, the two forms before it.
    const auto kinds = starting(lines, "KIND: ");
    ASSERT_GE(kinds.size(), 4u);
    EXPECT_EQ(kinds.front(), "KIND: value=default label=Default (Adaptive) drawnBy=host");
    EXPECT_EQ(kinds.back(), "KIND: value=no-surface label=None drawnBy=realizer");
    EXPECT_NE(std::find(kinds.begin(), kinds.end(),
                        "KIND: value=solid label=Solid Color drawnBy=realizer"),
              kinds.end());
    EXPECT_TRUE(starting(lines, "IMAGE").empty());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "LEG D: solid realizable = true"), lines.end());
    const auto legE = starting(lines, "LEG E: ");
    ASSERT_EQ(legE.size(), 3u);
    for (const auto& line : legE) {
        EXPECT_NE(line.find(" choice draws the floor = true (drawn=r=31 g=31 b=31 floor=r=31 "
                            "g=31 b=31 alpha=1.0)"),
                  std::string::npos)
            << line;
    }
    // No row of the real page is listed both for every kind and for one.
    const auto rowLines = starting(lines, "ASPECT: kind=<every> ");
    EXPECT_NE(std::find(rowLines.begin(), rowLines.end(),
                        "ASPECT: kind=<every> section=Style label=Background key=material "
                        "default=default"),
              rowLines.end());
    EXPECT_TRUE(std::none_of(rowLines.begin(), rowLines.end(), [](const std::string& line) {
        return line.find("key=opacity") != std::string::npos;
    }));
}

TEST_F(BackgroundRowMatrixRun, ImagesGoIntoTheNamedFolderOnePerKindAndMediaSubKind) {
    const auto folder = scratch.path() / "images";
    std::filesystem::create_directory(folder);
    const auto lines =
        run({{"VORLANE_PROBE_BG_MATRIX", "1"}, {"VORLANE_PROBE_BG_MATRIX_DIR", folder.string()}});
    ASSERT_EQ(recorded.exits, std::vector<int>{0}) << recorded.out.str();
    const auto images = starting(lines, "IMAGE: ");
    for (const char* name :
         {"background-default.png", "background-solid.png", "background-media-video.png",
          "background-media-shader.png", "background-no-surface.png"}) {
        EXPECT_NE(std::find(images.begin(), images.end(), std::string("IMAGE: ") + name),
                  images.end())
            << name;
        EXPECT_TRUE(std::filesystem::is_regular_file(folder / name)) << name;
    }
    EXPECT_EQ(images.size(), starting(lines, "KIND: ").size() + 4);
    EXPECT_TRUE(starting(lines, "IMAGE FAILED").empty());
}

TEST_F(BackgroundRowMatrixRun, AnImageThatCannotBeWrittenSaysWhyAndLeavesTheVerdictAlone) {
    const auto missing = scratch.path() / "not-made";
    const auto lines =
        run({{"VORLANE_PROBE_BG_MATRIX", ""}, {"VORLANE_PROBE_BG_MATRIX_DIR", missing.string()}});
    ASSERT_EQ(recorded.exits, std::vector<int>{0}) << recorded.out.str();
    EXPECT_FALSE(std::filesystem::exists(missing));
    const auto failed = starting(lines, "IMAGE FAILED: ");
    ASSERT_EQ(failed.size(), starting(lines, "KIND: ").size() + 4);
    EXPECT_TRUE(failed.front().starts_with("IMAGE FAILED: default | ")) << failed.front();
    EXPECT_TRUE(starting(lines, "IMAGE: ").empty());
}

} // namespace
} // namespace vorlane::probes
