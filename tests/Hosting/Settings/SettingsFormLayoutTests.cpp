// Laying out a settings page as form items, hiding rows by their conditions with declared
// defaults, the label column's texts; and the arithmetic of a continuous slider's control.
#include "Hosting/Settings/ContinuousSliderSteps.h"
#include "Hosting/Settings/SettingsFormLayout.h"
#include "tests/Hosting/Settings/SettingsRowBuilders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using namespace settings_test;
using Item = SettingsFormItem;

// Checks how a settings page becomes a flat list of form items and how a continuous slider turns
// positions into values and texts. For the layout, a row's condition is decided by the stored
// value, which comes through a lookup function, and failing that by the default declared for the
// key, so many tests pair a page with a small lookup. The slider half calls functions without
// shared state: a moved value is snapped to the step and kept within the band, then formatted for
// the label or for storage. The exact texts matter, because conditions and stored values are
// compared as strings.
SettingsFormLayout::ValueForKey values(std::map<std::string, std::string> stored) {
    // The map is moved into the closure, so the returned function owns its data and can outlive
    // this call. A missing key gives nullopt and not an empty string, since only nullopt lets the
    // declared default decide.
    return [stored = std::move(stored)](const std::string& key) -> std::optional<std::string> {
        const auto found = stored.find(key);
        if (found == stored.end()) {
            return std::nullopt;
        }
        return found->second;
    };
}

TEST(SettingsFormLayoutTest, EveryRowKindTakesItsColumnAndCaptionsFollowTheirRow) {
    SettingsSlider slider{"Size",   {},           {{"s", "Small"}, {"l", "Large"}}, "s",
                          "Stops.", std::nullopt, SettingsBinding{"size"}};
    SettingsContinuousSlider continuous;
    continuous.label = "Gap";
    continuous.binding = SettingsBinding{"gap"};
    SettingsColor color{"Tint",       {},           CodableColor{},
                        std::nullopt, std::nullopt, SettingsBinding{"tint"}};
    SettingsTextField field{"Name", {}, "Named.", std::nullopt, SettingsBinding{"name"}};
    SettingsMatrix matrix{"Grid",  {},          {"A", "B"}, {{"Row 1", {}}, {"Row 2", {}}},
                          "Grid.", std::nullopt};
    const SettingsPage page{
        "p",
        "Page",
        {SettingsSection{"First",
                         {toggle("On", "on", false, std::nullopt, "Switches."),
                          picker("Pick", "pick", "one", std::nullopt, "Picks."),
                          SettingsRow::textField(field), SettingsRow::slider(slider),
                          SettingsRow::continuousSlider(continuous), SettingsRow::color(color)}},
         SettingsSection{"",
                         {custom("own", "Own", true, {}, "Own caption."),
                          custom("plain", "Plain", false), SettingsRow::matrix(matrix),
                          list("list", "List", "Listed.")}}},
        {SettingsSubpage{"sub", "Sub", {SettingsSection{"Hidden", {toggle("Sub", "sub")}}}}}};
    // The expected items refer to the page's own rows, so the comparison also shows that rows are
    // passed on unchanged.
    const auto& rows0 = page.sections[0].rows;
    const auto& rows1 = page.sections[1].rows;
    // Toggles, the list and the custom row built with true go into the control column without a
    // label, the matrix gets an item of its own, and the rest are labelled. An empty section title
    // still yields a header item. "Listed." gives no caption item, unlike the other texts, and the
    // subpage's rows do not appear at all.
    EXPECT_EQ(SettingsFormLayout::items(page), (std::vector<Item>{
                                                   Item::sectionHeader("First"),
                                                   Item::controlColumnRow(rows0[0]),
                                                   Item::caption("Switches."),
                                                   Item::labeledRow("Pick", rows0[1]),
                                                   Item::caption("Picks."),
                                                   Item::labeledRow("Name", rows0[2]),
                                                   Item::caption("Named."),
                                                   Item::labeledRow("Size", rows0[3]),
                                                   Item::caption("Stops."),
                                                   Item::labeledRow("Gap", rows0[4]),
                                                   Item::labeledRow("Tint", rows0[5]),
                                                   Item::sectionHeader(""),
                                                   Item::controlColumnRow(rows1[0]),
                                                   Item::caption("Own caption."),
                                                   Item::labeledRow("Plain", rows1[1]),
                                                   Item::matrixRow(matrix),
                                                   Item::caption("Grid."),
                                                   Item::controlColumnRow(rows1[3]),
                                               }));
    // Only labelled rows count here, so the toggles, the list and the matrix title are absent.
    EXPECT_EQ(SettingsFormLayout::labelColumnLabels(page),
              (std::vector<std::string>{"Pick", "Name", "Size", "Gap", "Tint", "Plain"}));
    // The texts as displayed: labels gain a colon, while the matrix adds the names of its rows
    // without one. The width of the column depends on these and not on the bare labels.
    EXPECT_EQ(SettingsFormLayout::labelColumnTexts(page),
              (std::vector<std::string>{
                  "Pick:", "Name:", "Size:", "Gap:", "Tint:", "Plain:", "Row 1", "Row 2"}));
}

TEST(SettingsFormLayoutTest, ASectionWhoseRowsAreAllHiddenDisappearsWithItsHeader) {
    const SettingsPage page{
        "p",
        "Page",
        {SettingsSection{"Switch", {toggle("Master", "master")}},
         SettingsSection{
             "Gated",
             {toggle("Detail", "detail", false, when("master", "true"), "Only with the master.")}},
         SettingsSection{"After", {toggle("Other", "other")}}},
        {}};
    // Nothing is stored, so the default of "master" decides and the condition fails. The caption
    // goes with its row, and the header goes because no row is left under it.
    const auto off = SettingsFormLayout::items(page, values({}));
    EXPECT_EQ(off, (std::vector<Item>{Item::sectionHeader("Switch"),
                                      Item::controlColumnRow(page.sections[0].rows[0]),
                                      Item::sectionHeader("After"),
                                      Item::controlColumnRow(page.sections[2].rows[0])}));
    const auto on = SettingsFormLayout::items(page, values({{"master", "true"}}));
    // Without a lookup function no condition is applied and every row is laid out, which equals
    // the page with its one condition met.
    EXPECT_EQ(on, SettingsFormLayout::items(page));
    // Visibility plays no part in the label column.
    EXPECT_EQ(SettingsFormLayout::labelColumnTexts(page), std::vector<std::string>{});
}

TEST(SettingsFormLayoutTest, AKeyWithNothingStoredIsDecidedByItsDeclaredDefault) {
    const SettingsPage page{
        "p",
        "Page",
        {SettingsSection{"S",
                         {toggle("Shown by default", "gate", true),
                          picker("Gated", "gated", "one", when("gate", "true")),
                          picker("By subpage key", "bySub", "one", when("subKey", "two"))}}},
        {SettingsSubpage{"sub", "Sub", {SettingsSection{"T", {picker("Sub", "subKey", "two")}}}}}};
    // "gate" defaults to true, which meets the condition as the text "true". "subKey" is declared
    // only on a subpage, and its default "two" counts as well. That makes one header and three
    // rows.
    const auto items = SettingsFormLayout::items(page, values({}));
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[2], Item::labeledRow("Gated", page.sections[0].rows[1]));
    EXPECT_EQ(items[3], Item::labeledRow("By subpage key", page.sections[0].rows[2]));

    // A stored "false" wins over the default true. Only the row gated by "gate" goes, leaving
    // three items.
    const auto stored = SettingsFormLayout::items(page, values({{"gate", "false"}}));
    EXPECT_EQ(stored.size(), 3u);
}

TEST(SettingsFormLayoutTest, DefaultsComeFromTheGivenDefaultsPage) {
    // This page has a condition on "master" but does not declare that key, as happens when a
    // subpage is laid out by itself.
    const SettingsPage subpageAsPage{
        "sub",
        "Sub",
        {SettingsSection{"S", {toggle("Gated", "g", false, when("master", "true"))}}},
        {}};
    const SettingsPage defaults{
        "ext", "Ext", {SettingsSection{"Main", {toggle("Master", "master", true)}}}, {}};
    // With neither a stored value nor a declared default the condition is not met, so the row is
    // hidden and its header with it.
    EXPECT_TRUE(SettingsFormLayout::items(subpageAsPage, values({})).empty());
    // The separate defaults page supplies "true" for "master", which brings back the header and
    // the row. A stored value still takes precedence, as the next check shows.
    EXPECT_EQ(SettingsFormLayout::items(subpageAsPage, defaults, values({})).size(), 2u);
    EXPECT_TRUE(
        SettingsFormLayout::items(subpageAsPage, defaults, values({{"master", "false"}})).empty());
}

TEST(SettingsFormLayoutTest, TheDeclaredDefaultIsTheFirstRowDeclaringTheKey) {
    SettingsContinuousSlider slider;
    slider.min = 0;
    slider.max = 10;
    // Deliberately above the maximum: the declared default is kept within 0 to 10, so it reads
    // "10.0". The text keeps its fraction, whereas storedText writes a whole number without one.
    slider.defaultValue = 30;
    slider.binding = SettingsBinding{"size"};
    const SettingsPage page{
        "p",
        "Page",
        {SettingsSection{"S",
                         {custom("view", "View", false, {SettingsBinding{"k"}}),
                          picker("First", "k", "two"), toggle("Second", "k", true),
                          SettingsRow::continuousSlider(slider)}}},
        {SettingsSubpage{"sub", "Sub", {SettingsSection{"T", {toggle("Sub", "only", true)}}}}}};
    // The custom row comes first and names "k" among its bindings, but that declares no default.
    // The picker is the first row that does, so its "two" wins over the later toggle's "true".
    EXPECT_EQ(SettingsFormLayout::declaredDefault("k", page), "two");
    // The search goes on into subpages when the page itself does not declare the key.
    EXPECT_EQ(SettingsFormLayout::declaredDefault("only", page), "true");
    EXPECT_EQ(SettingsFormLayout::declaredDefault("size", page), "10.0");
    // "view" identifies a row and is not a settings key, so it has no default. Keys are also
    // case-sensitive, hence the miss for "K".
    EXPECT_EQ(SettingsFormLayout::declaredDefault("view", page), std::nullopt);
    EXPECT_EQ(SettingsFormLayout::declaredDefault("K", page), std::nullopt);
}

SettingsContinuousSlider sliderOf(double min, double max, double step,
                                  std::optional<std::string> unit = std::nullopt) {
    SettingsContinuousSlider row;
    row.min = min;
    row.max = max;
    row.step = step;
    row.unit = std::move(unit);
    return row;
}

TEST(ContinuousSliderStepsTest, TickMarksCountTheStepsUpToFifty) {
    // Both ends get a mark: 1 / 0.25 is 4 steps, hence 5 marks.
    EXPECT_EQ(ContinuousSliderSteps::tickMarkCount(sliderOf(0, 1, 0.25)), 5);
    EXPECT_EQ(ContinuousSliderSteps::tickMarkCount(sliderOf(0, 1, 0.4)), 4); // 2.5 rounds up
    // 100 steps would need 101 marks, so the cap of 50 applies.
    EXPECT_EQ(ContinuousSliderSteps::tickMarkCount(sliderOf(0, 100, 1)), 50);
    // This quotient overflows to infinity. The cap must be applied before any conversion to an
    // integer, since converting a value out of range is undefined.
    EXPECT_EQ(ContinuousSliderSteps::tickMarkCount(sliderOf(0, 1e308, 1e-300)), 50);
    // A band that is empty or reversed has nothing to step through and gets no marks.
    EXPECT_EQ(ContinuousSliderSteps::tickMarkCount(sliderOf(1, 1, 0.5)), 0);
    EXPECT_EQ(ContinuousSliderSteps::tickMarkCount(sliderOf(2, 1, 0.5)), 0);
}

TEST(ContinuousSliderStepsTest, DecimalsShowTheStepsFraction) {
    EXPECT_EQ(ContinuousSliderSteps::decimals(sliderOf(0, 10, 1)), 0);
    // A step of 1 or more shows no decimals, even when it has a fraction of its own.
    EXPECT_EQ(ContinuousSliderSteps::decimals(sliderOf(0, 10, 2.5)), 0);
    EXPECT_EQ(ContinuousSliderSteps::decimals(sliderOf(0, 10, 0.5)), 1);
    EXPECT_EQ(ContinuousSliderSteps::decimals(sliderOf(0, 10, 0.25)), 2);
    EXPECT_EQ(ContinuousSliderSteps::decimals(sliderOf(0, 10, 0.125)), 3);
    EXPECT_EQ(ContinuousSliderSteps::decimals(sliderOf(0, 10, 0.0001)), 4);
    EXPECT_EQ(ContinuousSliderSteps::labelText(sliderOf(0, 10, 0.25, "pt"), 1.5), "1.50 pt");
    // The label rounds the exact tie 2.5 to the even 2, unlike settling, where halves go away from
    // zero and 2.5 becomes 3.
    EXPECT_EQ(ContinuousSliderSteps::labelText(sliderOf(0, 10, 1), 2.5), "2");
}

TEST(ContinuousSliderStepsTest, AZeroReachedFromBelowShowsAndIsStoredWithoutASign) {
    // The Crowding page's tightest gap: from -3.5 to 3 in eighths.
    const auto row = sliderOf(-3.5, 3, 0.125, "×");
    // -0.01 / 0.125 is -0.08, which rounds to negative zero and would stay negative through the
    // multiplication.
    const double settled = ContinuousSliderSteps::settledValue(row, -0.01);
    EXPECT_EQ(settled, 0);
    // Needed beside the comparison above, because -0.0 == 0 holds and would hide the sign.
    EXPECT_FALSE(std::signbit(settled));
    EXPECT_EQ(ContinuousSliderSteps::storedText(settled), "0");
    // -0.0004 is not zero but rounds to it at three decimals, so the sign has to be judged after
    // rounding and not on the value.
    for (const double shown : {-0.0, -0.0004, 0.0}) {
        EXPECT_EQ(ContinuousSliderSteps::labelText(row, shown), "0.000 ×") << shown;
    }
    // A value that is still nonzero after rounding keeps its sign.
    EXPECT_EQ(ContinuousSliderSteps::labelText(row, -0.125), "-0.125 ×");
    EXPECT_EQ(ContinuousSliderSteps::labelText(sliderOf(-1, 1, 1), -0.4), "0");
}

TEST(ContinuousSliderStepsTest, MovedValuesSnapToMultiplesOfTheStepFromZeroWithinTheBand) {
    const auto row = sliderOf(0.1, 2, 0.25);
    // The grid starts at zero and not at the minimum: 0.6 / 0.25 is 2.4, so 2 steps give 0.5.
    // Counted from 0.1, the value 0.6 would already lie on the grid and stay.
    EXPECT_EQ(ContinuousSliderSteps::settledValue(row, 0.6), 0.5);
    EXPECT_EQ(ContinuousSliderSteps::settledValue(row, 0.625), 0.75); // halves away from zero
    EXPECT_EQ(ContinuousSliderSteps::settledValue(row, 0.11), 0.1);   // snapped to 0, then min
    EXPECT_EQ(ContinuousSliderSteps::settledValue(row, 9), 2);
    // The sum is slightly more than 0.3 in binary, and the stored text must not carry that tail.
    EXPECT_EQ(ContinuousSliderSteps::storedText(0.1 + 0.2), "0.3");
    EXPECT_EQ(ContinuousSliderSteps::storedText(12), "12");
}

TEST(ContinuousSliderStepsTest, AStepOfZeroOrLessOrNotFiniteLeavesTheSliderContinuous) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    for (const double step : {0.0, -0.0, -0.5, nan, infinity}) {
        const auto row = sliderOf(0, 2, step);
        EXPECT_EQ(ContinuousSliderSteps::tickMarkCount(row), 0) << step;
        EXPECT_EQ(ContinuousSliderSteps::decimals(row), 0) << step;
        EXPECT_EQ(ContinuousSliderSteps::settledValue(row, 5), 2) << step;
        // NaN compares false with everything, so plain bounds checks could let it through. It has
        // to settle at the minimum, 0.
        EXPECT_EQ(ContinuousSliderSteps::settledValue(row, nan), 0) << step;
    }
    // Without a step to divide by, a moved value is only kept within the band.
    for (const double step : {0.0, -0.0, nan, infinity, -infinity}) {
        // -0.5 is not in this list because a finite negative step does snap: it would turn 1.37
        // into 1.5.
        EXPECT_EQ(ContinuousSliderSteps::settledValue(sliderOf(0, 2, step), 1.37), 1.37) << step;
    }
}

TEST(ContinuousSliderStepsTest, ANegativeStepSnapsByItsMagnitude) {
    // 1.37 / 0.5 is 2.74, which rounds to 3 steps and gives 1.5. The sign of the step must not
    // change the direction of rounding: below, -0.375 is one and a half steps of 0.25 and goes
    // away from zero to -0.5.
    EXPECT_EQ(ContinuousSliderSteps::settledValue(sliderOf(0, 2, -0.5), 1.37), 1.5);
    EXPECT_EQ(ContinuousSliderSteps::settledValue(sliderOf(-2, 2, -0.25), -0.375), -0.5);
    EXPECT_EQ(ContinuousSliderSteps::settledValue(sliderOf(0, 5, -1), 2.5), 3);
}

// The order decides the result when a bound lies off the step or the band is reversed. With min 2
// and max 1, the value 0 is raised to 2 and then lowered to 1, so max has the last word.
// std::clamp could not stand in for this, as its behaviour is undefined when the lower bound
// exceeds the upper.
TEST(ContinuousSliderStepsTest, SettlingSnapsThenRaisesThenLowers) {
    struct Case {
        double min, max, step, value, settled;
    };
    const Case cases[] = {
        {0, 1, 0.25, 0.3, 0.25}, {0, 1, 0.25, 0.375, 0.5}, {-1, 1, 0.25, -0.375, -0.5},
        {0.3, 5, 1, 0.4, 0.3}, // snapped to 0, then raised to a min off the step
        {0, 4.9, 1, 4.8, 4.9}, // snapped to 5, then lowered to a max off the step
        {2, 1, 1, 0, 1},         {2, 1, 1, 7, 1}, // a reversed band ends at max
        {2, 1, 0, 1.5, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ContinuousSliderSteps::settledValue(c.min, c.max, c.step, c.value), c.settled)
            << c.min << " " << c.max << " " << c.step << " " << c.value;
    }
    // Clamping first and snapping after would leave the bound off the step unreachable.
    EXPECT_EQ(ContinuousSliderSteps::settledValue(
                  0.3, 5, 1, 0.4, ContinuousSliderSteps::SettleOrder::clampThenSnap),
              0);
}

} // namespace
} // namespace vorlane
