// The step command probe's judgements: which sliders it edits, the texts it writes, the ticks of
// its drag, and how it reads the step header's captions and spoken label.
#include "Probes/StepHistory/StepCommandProbe.h"

#include "Engine/Configuration/SettingsRow.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace vorlane::probes::StepCommandChecks {
namespace {

SettingsContinuousSlider sliderControl(std::string label, std::string key,
                                       std::optional<std::string> extension = std::nullopt,
                                       double min = 0, double max = 100, double step = 1,
                                       double defaultValue = 10) {
    SettingsContinuousSlider slider;
    slider.label = std::move(label);
    slider.min = min;
    slider.max = max;
    slider.step = step;
    slider.defaultValue = defaultValue;
    slider.binding = SettingsBinding{std::move(key), std::move(extension)};
    return slider;
}

SettingsRow sliderRow(std::string label, std::string key,
                      std::optional<std::string> extension = std::nullopt) {
    return SettingsRow::continuousSlider(
        sliderControl(std::move(label), std::move(key), std::move(extension)));
}

OwnedSettingsSection section(std::string owner, std::vector<SettingsRow> rows) {
    return OwnedSettingsSection{std::move(owner), SettingsSection{"Section", std::move(rows)}};
}

std::vector<std::string> fieldsOf(const std::vector<StepCommandSliderSubject>& subjects) {
    std::vector<std::string> fields;
    for (const auto& subject : subjects) {
        fields.push_back(subject.field.extensionID + "/" + subject.field.key + "=" + subject.name);
    }
    return fields;
}

TEST(StepCommandSubjects, TheFirstSliderBoundToASettingWinsInSectionAndRowOrder) {
    SettingsSlider discrete;
    discrete.label = "Steps";
    discrete.binding = SettingsBinding{"steps", std::nullopt};
    const std::vector<OwnedSettingsSection> sections = {
        section("app.one", {SettingsRow::slider(discrete), sliderRow("Icon Size…", "size")}),
        section("app.two", {sliderRow("Again", "size", "app.one"), sliderRow("Gap", "gap")}),
        section("app.three", {sliderRow("Spacing", "size")}),
    };

    EXPECT_EQ(fieldsOf(sliderSubjects(sections)),
              (std::vector<std::string>{"app.one/size=Icon Size", "app.two/gap=Gap",
                                        "app.three/size=Spacing"}));
}

TEST(StepCommandSubjects, OneSliderOrTwoOnOneSettingLeaveFewerThanTwoSubjects) {
    EXPECT_EQ(sliderSubjects({section("app.one", {sliderRow("Size", "size")})}).size(), 1u);
    EXPECT_EQ(sliderSubjects({section("app.one", {sliderRow("Size", "size"),
                                                  sliderRow("Size again", "size", "app.one")})})
                  .size(),
              1u);
}

TEST(StepCommandTexts, WholeNumbersAreIntegersAndOthersTheShortestDoubleText) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1.0 + 1.0, "2"},
        {7.0, "7"},
        {-3.0, "-3"},
        {0.0, "0"},
        {0.35, "0.35"},
        {0.5 + 0.1, "0.6"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1e20, "1e+20"},
        {-9.5e18, "-9.5e+18"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(settingText(c.value), c.text) << c.value;
    }
}

TEST(StepCommandTexts, TheDragStepsUpUnlessSixStepsWouldPassTheMaximum) {
    EXPECT_EQ(dragTicks(sliderControl("Size", "size", std::nullopt, 0, 100, 2, 10)),
              (std::vector<std::string>{"12", "14", "16", "18", "20", "22"}));
    // Exactly at the maximum still fits.
    EXPECT_EQ(dragTicks(sliderControl("Size", "size", std::nullopt, 0, 16, 1, 10)),
              (std::vector<std::string>{"11", "12", "13", "14", "15", "16"}));
    EXPECT_EQ(dragTicks(sliderControl("Size", "size", std::nullopt, 16, 64, 4, 60)),
              (std::vector<std::string>{"56", "52", "48", "44", "40", "36"}));
    EXPECT_EQ(dragTicks(sliderControl("Blur", "blur", std::nullopt, 0, 1, 0.1, 0.9)).back(),
              settingText(0.9 - 6 * 0.1));
}

TEST(StepCommandCaptions, NamingIsAPrefixTestOfTheNamePartOnly) {
    EXPECT_TRUE(captionNames("Undoes Icon Size \u00B7 Ctrl+Z", "Undoes ", "Icon Size"));
    EXPECT_TRUE(captionNames("Undoes Icon Size", "Undoes ", "Icon Size"));
    EXPECT_FALSE(captionNames("Undoes Gap \u00B7 Ctrl+Z", "Undoes ", "Icon Size"));
    EXPECT_FALSE(captionNames("Nothing to undo \u00B7 No shortcut assigned", "Undoes ", "Icon"));
    // The name must stand in the lead, never only in the shortcut text.
    EXPECT_FALSE(captionNames("Nothing to undo \u00B7 Undoes Icon", "Undoes ", "Icon"));
    EXPECT_EQ(captionNamePart("Redoes Gap \u00B7 Super+Y"), "Redoes Gap");
}

TEST(StepCommandCaptions, TheDragStepNamesTheControlAndNoCountOfTicks) {
    const struct {
        const char* caption;
        const char* name;
        bool passes;
    } cases[] = {
        {"Undoes Icon Size \u00B7 No shortcut assigned", "Icon Size", true},
        // A 6 in the user's shortcut is not a count.
        {"Undoes Icon Size \u00B7 Ctrl+6", "Icon Size", true},
        {"Undoes Icon Size (6 changes) \u00B7 Ctrl+Z", "Icon Size", false},
        {"Undoes 6 changes \u00B7 Ctrl+Z", "Icon Size", false},
        {"Undoes Gap \u00B7 Ctrl+Z", "Icon Size", false},
        // A 6 inside the control's own name is the name's.
        {"Undoes Size 16 \u00B7 Ctrl+Z", "Size 16", true},
        {"Undoes Size 16, 6 times \u00B7 Ctrl+Z", "Size 16", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dragCaptionNamesTheControl(c.caption, c.name, 6), c.passes) << c.caption;
    }
}

TEST(StepCommandCaptions, TheSpokenLabelMustNameTheChangeAndNotTheGenericOne) {
    EXPECT_TRUE(spokenLabelNamesTheChange("Undo Icon Size, available", "Icon Size"));
    EXPECT_FALSE(spokenLabelNamesTheChange("Undo your last change, available", "Icon Size"));
    EXPECT_FALSE(
        spokenLabelNamesTheChange("Undo your last change, Icon Size, available", "Icon Size"));
    EXPECT_FALSE(spokenLabelNamesTheChange("", "Icon Size"));
}

TEST(StepCommandTexts, DetailsAndTheVerdictLine) {
    EXPECT_EQ(storedText(std::nullopt), "unset");
    EXPECT_EQ(storedText(std::string("12")), "12");
    EXPECT_EQ(quotedList({}), "[]");
    EXPECT_EQ(quotedList({"group:a", "b"}), "[\"group:a\", \"b\"]");
    EXPECT_EQ(verdictLine({}), "OK STEP-COMMAND every criterion held");
    EXPECT_EQ(verdictLine({"ac2-one-drag-costs-one-step", "ac5-x"}),
              "FAIL STEP-COMMAND failed: ac2-one-drag-costs-one-step, ac5-x");
}

} // namespace
} // namespace vorlane::probes::StepCommandChecks
