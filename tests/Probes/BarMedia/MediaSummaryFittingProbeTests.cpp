// The media summary fitting probe: the verdict's arithmetic, the frame text of its diagnostic
// line, the values the page opens with, which Background destination it renders, and the whole
// run over the program's own Background page and media chooser row.
#include "Probes/BarMedia/BarMediaSummaryFittingProbe.h"

#include "Engine/Configuration/SettingsControls.h"
#include "Engine/Configuration/SettingsRow.h"
#include "Engine/Model/SettingsCondition.h"
#include "tests/Probes/Kit/ProbeKitTestSupport.h"
#include "tests/Probes/ProbeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

namespace Readings = SettingsViewTreeReadings;

TEST(MediaSummaryFittingProbe, TheLabelFitsWithAPositiveWidthAndNoMoreHeightThanItsRoundedFrame) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        std::string name;
        double width;
        double needed;
        double frame;
        bool fits;
    };
    const std::vector<Case> cases{
        {"fits", 260, 17, 40, true},
        {"no preferred width fails even when the text fits", 0, 17, 40, false},
        {"a negative width", -1, 17, 40, false},
        {"a width that is no number", nan, 17, 40, false},
        // The frame is rounded up to a whole point before the comparison.
        {"within the rounded-up frame", 260, 32.2, 32.1, true},
        {"past the rounded-up frame", 260, 33.1, 32.1, false},
        {"exactly the frame", 260, 40, 40, true},
        {"a needed height that is no number", 260, nan, 40, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(summaryFits(c.width, c.needed, c.frame), c.fits);
    }
}

TEST(MediaSummaryFittingProbe, TheDiagnosticLineWritesFramesInTheirShortestForm) {
    EXPECT_EQ(frameText({0, 0, 44.5, 17}), "(0.0, 0.0, 44.5, 17.0)");
    Readings::TextFieldMeasure label;
    label.preferredMaxLayoutWidth = 260;
    label.neededHeightAtRealWidth = 32.25;
    label.frame = {0, 0, 99, 40};
    label.text = "No media chosen yet.";
    EXPECT_EQ(mediaSummaryLine(label, {209, 186, 187, 40}),
              "MEDIA_SUMMARY: preferredMaxLayoutWidth=260.0 rowFrame=(209.0, 186.0, 187.0, 40.0) "
              "summaryFrame=(0.0, 0.0, 99.0, 40.0) neededHeightAtRealWidth=32.2 "
              "stringValue=No media chosen yet.");
}

SettingsRow toggle(const std::string& key, std::optional<SettingsCondition> when) {
    SettingsToggle control;
    control.label = key;
    control.binding = SettingsBinding{key, std::nullopt};
    control.visibleWhen = std::move(when);
    return SettingsRow::toggle(std::move(control));
}

SettingsRow chooser(std::optional<SettingsCondition> when) {
    SettingsCustomViewKey custom;
    custom.key = "chooseMedia";
    custom.label = "Media";
    custom.visibleWhen = std::move(when);
    return SettingsRow::custom(std::move(custom));
}

TEST(MediaSummaryFittingProbe, ThePageOpensWithTheChooserRowsOwnValuesOverEveryLaterRows) {
    const SettingsCondition media("material", std::vector<std::string>{"media"});
    const SettingsCondition solid("material", std::vector<std::string>{"solid", "media"});
    const SettingsCondition kind("kind", std::vector<std::string>{"video"});
    const std::vector<SettingsSection> sections{
        {"Style", {toggle("a", kind), chooser(media), toggle("b", solid)}},
        {"More",
         {toggle("c", std::nullopt),
          toggle("d", SettingsCondition("kind", std::vector<std::string>{"svg"}))}},
    };
    const auto values = summaryOpeningValues(sections);
    EXPECT_EQ(values, (std::map<std::string, std::string>{{"material", "media"}, {"kind", "svg"}}));
    EXPECT_EQ(probeSettingValue(values, "material"), "media");
    EXPECT_EQ(probeSettingValue(values, "anything else"), "true");
    EXPECT_EQ(probeSettingValue({}, "material"), "true");

    // Without the chooser row, a later row's value stands.
    const std::vector<SettingsSection> withoutChooser{
        {"Style", {toggle("a", media), toggle("b", solid)}}};
    EXPECT_EQ(summaryOpeningValues(withoutChooser).at("material"), "solid");
}

TEST(MediaSummaryFittingProbe, OnlyTheFirstBackgroundDestinationIsRendered) {
    const std::vector<ProbeDestinationOutline> outline{{"General", {}},
                                                       {"background", {}},
                                                       {"Background", {{"First", {}}}},
                                                       {"Background", {{"Second", {}}}}};
    const auto* found = firstBackgroundDestination(outline);
    ASSERT_NE(found, nullptr);
    ASSERT_EQ(found->sections.size(), 1u);
    EXPECT_EQ(found->sections.front().title, "First");
    EXPECT_EQ(firstBackgroundDestination({{"General", {}}}), nullptr);
}

class MediaSummaryFittingRun : public test_support::ProbeKitSuite {
protected:
    void SetUp() override {
        ProbeKitSuite::SetUp();
        setProgramBarBaseMaker([this] { return std::optional<ProgramBarBase>(base()); });
    }
    void TearDown() override {
        setProgramBarBaseMaker({});
        ProbeKitSuite::TearDown();
    }
    std::vector<std::string> run(std::map<std::string, std::string> environment) {
        test_support::RecordedOutput recorded;
        ProbeRun probe;
        probe.launch = test_support::launchOf(std::move(environment));
        probe.output = recorded.output();
        probe.executor = &executor;
        runBarMediaSummaryFittingProbe(probe);
        exits = recorded.exits;
        return recorded.lines();
    }
    std::vector<int> exits;
};

TEST_F(MediaSummaryFittingRun, TheProgramsChooserRowGivesItsSummaryRoomForTheWholeText) {
    const auto lines = run({{std::string(mediaSummaryVariable), ""}});
    ASSERT_EQ(lines.size(), 2u) << (lines.empty() ? "" : lines.back());
    EXPECT_EQ(exits, std::vector<int>{0});
    EXPECT_TRUE(lines[0].starts_with("MEDIA_SUMMARY: preferredMaxLayoutWidth=260.0 rowFrame=("))
        << lines[0];
    EXPECT_TRUE(lines[0].ends_with(" stringValue=No media chosen yet.")) << lines[0];
    // The row was laid out at its place in the page, not left at a widget's unshown size.
    EXPECT_EQ(lines[0].find("rowFrame=(0.0, 0.0, 640.0, 480.0)"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1], "MEDIA SUMMARY FITTING PROBE: OK");
}

TEST_F(MediaSummaryFittingRun, ThePageImageGoesOnlyIntoAnExistingFolderAndChangesNothingElse) {
    const auto plain = run({{std::string(mediaSummaryVariable), ""}});
    const auto folder = scratch.path() / "evidence";
    std::filesystem::create_directories(folder);
    const auto written = run({{std::string(mediaSummaryVariable), ""},
                              {std::string(mediaSummaryImageFolderVariable), folder.string()}});
    EXPECT_EQ(written, plain);
    EXPECT_GT(std::filesystem::file_size(folder / "pane-background.png"), 0u);

    const auto missing = scratch.path() / "missing";
    const auto unwritten = run({{std::string(mediaSummaryVariable), ""},
                                {std::string(mediaSummaryImageFolderVariable), missing.string()}});
    EXPECT_EQ(unwritten, plain);
    EXPECT_FALSE(std::filesystem::exists(missing));
}

} // namespace
} // namespace vorlane::probes
