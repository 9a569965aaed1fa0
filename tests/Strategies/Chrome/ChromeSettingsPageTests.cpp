// The "Bar" page: its subpages, sections and rows in order with their keys, options, ranges and
// defaults, and the conditions under which rows show.
#include "Strategies/Chrome/BundledChromeStrategyExtension.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace vorlane {
namespace {

using Chrome = BundledChromeStrategyExtension;
using Kind = SettingsRow::Kind;

// One row as the test expects it: kind, label and key are compared with what kind(), searchLabel()
// and rowKey() return. The members are filled by position in the table below, so their order here
// has to match the braces there.
struct ExpectedRow {
    Kind kind;
    std::string label;
    std::string key; // the row key: a bound key, or a matrix's label
};

// The order of rows counts, since the comparison goes by index. Moving a row within its section
// fails the test just as renaming it does.
struct ExpectedSection {
    std::string title;
    std::vector<ExpectedRow> rows;
};

// The id and the title are separate expectations and can differ in wording: the subpage with id
// "spaces" is titled "Desktops".
struct ExpectedSubpage {
    std::string id;
    std::string title;
    std::vector<ExpectedSection> sections;
};

// The whole page layout as one literal, built on the first call and returned by reference from
// then on. Adding, moving or renaming a row on the page means changing the same place here. Labels
// may repeat across sections, as "Reach" does under "Desktop" and "Full screen", but the keys
// differ: "auto-hide-reach" against "fullscreen-auto-hide-reach".
const std::vector<ExpectedSubpage>& expectedPage() {
    static const std::vector<ExpectedSubpage> page = {
        {"placement",
         "Placement",
         {{"Edge", {{Kind::picker, "Edge", "edge"}, {Kind::picker, "Width", "sizing"}}},
          {"Floating", {{Kind::continuousSlider, "Edge padding", "edge-inset"}}},
          {"Shadow", {{Kind::toggle, "Cast a shadow", "panel-shadow"}}}}},
        {"size-and-spacing",
         "Size and spacing",
         {{"Measurements",
           {{Kind::continuousSlider, "Item size", "icon-size"},
            {Kind::continuousSlider, "Item gap", "item-gap-modifier"},
            {Kind::continuousSlider, "Boundary spacing", "wall-minimum"},
            {Kind::picker, "Section boundary", "section-boundary-style"},
            {Kind::continuousSlider, "Section boundary thickness",
             "section-boundary-thickness-points"},
            {Kind::continuousSlider, "Inner padding", "cross-pad"},
            {Kind::continuousSlider, "End padding", "end-pad"}}},
          {"Shape",
           {{Kind::continuousSlider, "Bar roundness", "corner-roundness"},
            {Kind::matrix, "Bar corners", "Bar corners"},
            {Kind::picker, "Corner curve", "corner-curve"},
            {Kind::continuousSlider, "Item roundness", "item-corner-roundness"}}},
          {"Groups",
           {{Kind::continuousSlider, "Least group padding", "container-pad-minimum"},
            {Kind::continuousSlider, "Most group padding", "container-pad-maximum"}}}}},
        {"content",
         "Content",
         {{"Labels", {{Kind::toggle, "Show item labels", "show-labels"}}},
          {"Indicators",
           {{Kind::picker, "Active window", "active-indicator-style"},
            {Kind::picker, "Multiple windows", "multiplicity-style"},
            {Kind::picker, "Division", "segment-division"},
            {Kind::picker, "Overflow", "multiplicity-overflow"},
            {Kind::picker, "Side", "active-indicator-side"},
            {Kind::picker, "Alignment", "active-indicator-alignment"},
            {Kind::continuousSlider, "Bar width", "active-indicator-bar-width"},
            {Kind::continuousSlider, "Thickness", "active-indicator-thickness"}}},
          {"Hover",
           {{Kind::picker, "Effect", "hover-effect"},
            {Kind::continuousSlider, "Magnitude", "hover-rise-magnitude"}}},
          {"Legibility", {{Kind::toggle, "Legibility backdrop", "legibility-fill"}}}}},
        {"reveal",
         "Reveal",
         {{"Visibility",
           {{Kind::picker, "Desktop", "normal-presence"},
            {Kind::picker, "Full screen", "fullscreen-presence"},
            {Kind::continuousSlider, "Reveal debounce", "reveal-debounce"},
            {Kind::toggle, "Show region preview", "region-preview"},
            {Kind::continuousSlider, "Reveal reach", "auto-hide-reveal-reach"}}}}},
        {"spaces",
         "Desktops",
         {{"Desktop",
           {{Kind::continuousSlider, "Reach", "auto-hide-reach"},
            {Kind::continuousSlider, "Band", "auto-hide-band"},
            {Kind::continuousSlider, "Reveal band", "auto-hide-reveal-threshold"},
            {Kind::continuousSlider, "Slide duration", "auto-hide-slide"},
            {Kind::continuousSlider, "Linger", "auto-hide-linger"}}},
          {"Full screen",
           {{Kind::continuousSlider, "Reach", "fullscreen-auto-hide-reach"},
            {Kind::continuousSlider, "Band", "fullscreen-auto-hide-band"},
            {Kind::continuousSlider, "Reveal band", "fullscreen-auto-hide-reveal-threshold"},
            {Kind::continuousSlider, "Slide duration", "fullscreen-auto-hide-slide"},
            {Kind::continuousSlider, "Linger", "fullscreen-auto-hide-linger"}}}}},
        {"behavior",
         "Behavior",
         {{"Screen space",
           {{Kind::toggle, "Reserve space", "reserve-space"},
            {Kind::toggle, "Respect a deliberate drag", "respect-deliberate-drag"},
            {Kind::picker, "Full screen app placement", "fullscreen-placement"}}}}},
    };
    return page;
}

// Walks the real page and the expected one side by side by index, from subpages to sections to
// rows. Each level first asserts equal sizes, because the loops are bounded by the expected sizes
// and index into the real vectors.
TEST(ChromeSettingsPage, HoldsTheSixSubpagesWithTheirSectionsAndRowsInOrder) {
    const auto subpages = Chrome::settingsSubpages();
    const auto& expected = expectedPage();
    ASSERT_EQ(subpages.size(), expected.size());
    for (std::size_t p = 0; p < expected.size(); ++p) {
        // The loops give no position in a failure message by themselves. The scoped traces add the
        // subpage id and, further in, the section title.
        SCOPED_TRACE(expected[p].id);
        EXPECT_EQ(subpages[p].id, expected[p].id);
        EXPECT_EQ(subpages[p].title, expected[p].title);
        // A wrong count ends the test here, before an index can run past the end of the real
        // sections. Mismatched titles only use EXPECT, so the walk goes on and reports further
        // differences.
        ASSERT_EQ(subpages[p].sections.size(), expected[p].sections.size());
        for (std::size_t s = 0; s < expected[p].sections.size(); ++s) {
            const auto& section = subpages[p].sections[s];
            const auto& want = expected[p].sections[s];
            SCOPED_TRACE(want.title);
            EXPECT_EQ(section.title, want.title);
            ASSERT_EQ(section.rows.size(), want.rows.size());
            for (std::size_t r = 0; r < want.rows.size(); ++r) {
                // For a matrix row the expected key equals its label, so "Bar corners" appears
                // twice in the table. The keys of its cells are checked in the corner matrix test.
                EXPECT_EQ(section.rows[r].kind(), want.rows[r].kind) << want.rows[r].label;
                EXPECT_EQ(section.rows[r].searchLabel(), want.rows[r].label);
                EXPECT_EQ(section.rows[r].rowKey(), want.rows[r].key);
                // Every control binds to the page's own extension.
                for (const auto& bound : section.rows[r].boundControls()) {
                    // The inner loop covers rows with several controls as well as rows with one.
                    // An empty extensionID is the expected state; a binding that names an
                    // extension, even this one, fails here.
                    EXPECT_EQ(bound.binding.extensionID, std::nullopt) << want.rows[r].label;
                }
            }
        }
    }
}

// Finds a row by section title and label together, since a label alone is ambiguous: "Linger"
// exists under both "Desktop" and "Full screen". The result refers into the vector passed in, so
// the caller must keep that vector alive while it uses the row or a control taken from it.
const SettingsRow& row(const std::vector<SettingsSubpage>& subpages, const std::string& section,
                       const std::string& label) {
    for (const auto& subpage : subpages) {
        for (const auto& candidate : subpage.sections) {
            // Only the section title is compared, not the subpage, so a second section with the
            // same title would be searched too, and the first matching label wins.
            if (candidate.title != section) {
                continue;
            }
            for (const auto& entry : candidate.rows) {
                if (entry.searchLabel() == label) {
                    return entry;
                }
            }
        }
    }
    // A reference has no null value to return, so a missing row throws. GoogleTest by default
    // reports the exception as a failure of the running test, and the message names the label and
    // section that were looked up.
    throw std::logic_error("no row " + label + " in " + section);
}

// Keeps the picker's order, so comparing the result with a literal checks the order of the options
// as well as their values. The corner matrix test passes its cells through here too.
std::vector<std::string> optionValues(const SettingsPicker& picker) {
    std::vector<std::string> values;
    for (const auto& option : picker.options) {
        values.push_back(option.value);
    }
    return values;
}

std::vector<std::string> optionLabels(const SettingsPicker& picker) {
    std::vector<std::string> labels;
    for (const auto& option : picker.options) {
        labels.push_back(option.label);
    }
    return labels;
}

// Labels and stored values are checked as separate lists because they often differ: "Corner curve"
// displays "Smooth" but stores "continuous", and "Multiple windows" displays "Off" but stores
// "none". Changing a label affects only the display list, while changing a value changes what the
// settings hold.
TEST(ChromeSettingsPage, PickersOfferTheirOptionsWithTheirDefaults) {
    const auto subpages = Chrome::settingsSubpages();
    struct Case {
        std::string section;
        std::string label;
        std::vector<std::string> labels;
        std::vector<std::string> values;
        std::string defaultValue;
    };
    // Each picker row in the expected page has an entry here, so a new picker needs one as well.
    // The default is given as a stored value, not as a label.
    const std::vector<Case> cases = {
        {"Edge",
         "Edge",
         {"Bottom", "Top", "Left", "Right"},
         {"bottom", "top", "left", "right"},
         "bottom"},
        {"Edge",
         "Width",
         {"Full width", "Content width"},
         {"full-axis", "content-hugging"},
         "full-axis"},
        {"Measurements", "Section boundary", {"None", "Line"}, {"none", "line"}, "line"},
        {"Shape", "Corner curve", {"Circular", "Smooth"}, {"circular", "continuous"}, "circular"},
        {"Indicators", "Active window", {"None", "Dot", "Bar"}, {"none", "dot", "bar"}, "dot"},
        {"Indicators",
         "Multiple windows",
         {"Off", "Count badge", "Dots", "Segmented bar"},
         {"none", "count", "dots", "segments"},
         "dots"},
        {"Indicators", "Division", {"Fit", "Places", "Share"}, {"fit", "places", "share"}, "fit"},
        {"Indicators", "Overflow", {"Simple", "Exact"}, {"simple", "exact"}, "simple"},
        {"Indicators",
         "Side",
         {"Away from center", "Toward center"},
         {"away-from-center", "toward-center"},
         "away-from-center"},
        {"Indicators", "Alignment", {"Whole item", "Icon"}, {"whole-item", "icon"}, "whole-item"},
        {"Hover", "Effect", {"Default", "Rise", "None"}, {"default", "rise", "none"}, "rise"},
        {"Visibility",
         "Desktop",
         {"Always shown", "Auto-hide", "Never shown"},
         {"alwaysShown", "autoHide", "neverShown"},
         "alwaysShown"},
        {"Visibility",
         "Full screen",
         {"Always shown", "Auto-hide", "Never shown"},
         {"alwaysShown", "autoHide", "neverShown"},
         "neverShown"},
        {"Screen space",
         "Full screen app placement",
         {"Stay in place", "Gather at the trailing edge", "Gather at the leading edge"},
         {"inPlace", "gatherTrailing", "gatherLeading"},
         "gatherTrailing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The pointer leads into subpages, which is why that vector is held in a local for the
        // whole test.
        const auto* picker = row(subpages, c.section, c.label).control<SettingsPicker>();
        // Guards the dereferences below. A failed ASSERT returns from the test, so the cases after
        // it are not run.
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(optionLabels(*picker), c.labels);
        EXPECT_EQ(optionValues(*picker), c.values);
        EXPECT_EQ(picker->defaultValue, c.defaultValue);
    }
}

TEST(ChromeSettingsPage, SlidersOfferTheirRangesStepsDefaultsAndUnits) {
    const auto subpages = Chrome::settingsSubpages();
    struct Case {
        std::string section;
        std::string label;
        // Filled by position as min, max, step, default. "Item size" with 24, 56, 2, 36 runs from
        // 24 to 56 pt in steps of 2 and starts at 36, six steps above the minimum.
        double min, max, step, defaultValue;
        std::string unit;
    };
    const std::vector<Case> cases = {
        {"Floating", "Edge padding", 0, 24, 1, 0, "pt"},
        {"Measurements", "Item size", 24, 56, 2, 36, "pt"},
        {"Measurements", "Item gap", -3.5, 3, 0.125, 1, "\u00D7"},
        {"Measurements", "Boundary spacing", 0, 3, 0.125, 1, "\u00D7"},
        {"Measurements", "Section boundary thickness", 1, 8, 1, 7, "pt"},
        {"Measurements", "Inner padding", 0, 24, 1, 4, "pt"},
        {"Measurements", "End padding", 0, 40, 1, 10, "pt"},
        {"Shape", "Bar roundness", 0, 100, 1, 100, "%"},
        {"Shape", "Item roundness", 0, 100, 1, 50, "%"},
        {"Groups", "Least group padding", 0, 16, 1, 2, "pt"},
        {"Groups", "Most group padding", 0, 16, 1, 4, "pt"},
        {"Indicators", "Bar width", 0, 100, 1, 45, "%"},
        {"Indicators", "Thickness", 0, 100, 1, 70, "%"},
        {"Hover", "Magnitude", 10, 100, 5, 45, "%"},
        {"Visibility", "Reveal debounce", 0, 3000, 50, 500, "ms"},
        {"Visibility", "Reveal reach", 0, 300, 5, 0, "%"},
        {"Desktop", "Reach", 0, 300, 5, 0, "%"},
        {"Desktop", "Band", 0, 150, 5, 100, "%"},
        {"Full screen", "Reveal band", 0, 150, 5, 0, "%"},
        {"Full screen", "Slide duration", 0, 600, 50, 0, "ms"},
        {"Full screen", "Linger", 0, 3000, 50, 0, "ms"},
    };
    for (const auto& c : cases) {
        // The section is part of the trace because labels such as "Reach" would not tell which
        // slider failed.
        SCOPED_TRACE(c.section + " / " + c.label);
        const auto* slider = row(subpages, c.section, c.label).control<SettingsContinuousSlider>();
        ASSERT_NE(slider, nullptr);
        // EXPECT_DOUBLE_EQ allows a few units in the last place, so bounds that the page computes
        // instead of writing out would still match.
        EXPECT_DOUBLE_EQ(slider->min, c.min);
        EXPECT_DOUBLE_EQ(slider->max, c.max);
        EXPECT_DOUBLE_EQ(slider->step, c.step);
        EXPECT_DOUBLE_EQ(slider->defaultValue, c.defaultValue);
        EXPECT_EQ(slider->unit, c.unit);
    }
    // Toggles have no range or options, so they are checked outside the table.
    const auto* shadow = row(subpages, "Shadow", "Cast a shadow").control<SettingsToggle>();
    ASSERT_NE(shadow, nullptr);
    EXPECT_TRUE(shadow->defaultValue);
    // The expected caption comes from the extension's own constant, so rewording it there does not
    // break this test; using another text for the row does.
    EXPECT_EQ(shadow->caption, std::string(Chrome::panelShadowConfigCaption));
    // Vector equality makes the order of the keywords part of the expectation.
    EXPECT_EQ(shadow->keywords, (std::vector<std::string>{"shadow", "drop shadow", "lift", "depth",
                                                          "float", "elevation", "flat"}));
    EXPECT_FALSE(
        row(subpages, "Labels", "Show item labels").control<SettingsToggle>()->defaultValue);
}

// Which rows of the page show for the given stored values.
class Visibility {
public:
    // The pair type with a const key is the element type of the map, so the list can go straight
    // into the map's constructor. The object owns both the stored values and its own copy of the
    // page, and the rows that shows() looks up live as long as it does.
    Visibility(std::initializer_list<std::pair<const std::string, std::string>> stored)
        : stored_(stored), subpages_(Chrome::settingsSubpages()) {}

    // Hands the row's condition a lookup over the stored values. A key that was not given is
    // reported as nullopt; the picker's default is not filled in. A test that wants the default
    // state therefore has to store the default values itself.
    bool shows(const std::string& section, const std::string& label) const {
        const auto& condition = row(subpages_, section, label).visibility();
        // A row without a condition is visible and the lookup is never called.
        return !condition || condition->isSatisfied([this](const std::string& key) {
            const auto entry = stored_.find(key);
            return entry == stored_.end() ? std::optional<std::string>{}
                                          : std::optional<std::string>{entry->second};
        });
    }

private:
    std::map<std::string, std::string> stored_;
    std::vector<SettingsSubpage> subpages_;
};

// The debounce row and the other reveal rows follow different rules. In these cases debounce shows
// once either presence is something other than "alwaysShown", while the preview, the reach and the
// timing rows need "autoHide".
TEST(ChromeSettingsPage, PresenceDecidesWhichRevealAndTimingRowsShow) {
    // These are the defaults of the two presence pickers, written out because an unset key is not
    // replaced by its default.
    const Visibility defaults(
        {{"normal-presence", "alwaysShown"}, {"fullscreen-presence", "neverShown"}});
    EXPECT_TRUE(defaults.shows("Visibility", "Reveal debounce"));
    // "neverShown" for full screen is enough for the debounce row above, but not for this one or
    // the reveal reach.
    EXPECT_FALSE(defaults.shows("Visibility", "Show region preview"));
    EXPECT_FALSE(defaults.shows("Visibility", "Reveal reach"));
    for (const auto* label : {"Reach", "Band", "Reveal band", "Slide duration", "Linger"}) {
        EXPECT_FALSE(defaults.shows("Desktop", label)) << label;
        EXPECT_FALSE(defaults.shows("Full screen", label)) << label;
    }

    // Full screen is "alwaysShown" here, so the desktop setting alone must bring up the shared
    // reveal rows. Each timing section follows its own presence, so "Linger" shows under "Desktop"
    // and stays hidden under "Full screen".
    const Visibility desktopAutoHide(
        {{"normal-presence", "autoHide"}, {"fullscreen-presence", "alwaysShown"}});
    EXPECT_TRUE(desktopAutoHide.shows("Visibility", "Reveal debounce"));
    EXPECT_TRUE(desktopAutoHide.shows("Visibility", "Show region preview"));
    EXPECT_TRUE(desktopAutoHide.shows("Visibility", "Reveal reach"));
    EXPECT_TRUE(desktopAutoHide.shows("Desktop", "Linger"));
    EXPECT_FALSE(desktopAutoHide.shows("Full screen", "Linger"));

    // The one combination here that hides the debounce row: neither presence ever hides the bar.
    const Visibility alwaysShown(
        {{"normal-presence", "alwaysShown"}, {"fullscreen-presence", "alwaysShown"}});
    EXPECT_FALSE(alwaysShown.shows("Visibility", "Reveal debounce"));

    // The desktop presence is left unset on purpose. The lookup gives nullopt for it, the desktop
    // timing rows stay hidden, and the full screen value alone satisfies the debounce row.
    const Visibility fullscreenAutoHide({{"fullscreen-presence", "autoHide"}});
    EXPECT_TRUE(fullscreenAutoHide.shows("Full screen", "Reach"));
    EXPECT_FALSE(fullscreenAutoHide.shows("Desktop", "Reach"));
    EXPECT_TRUE(fullscreenAutoHide.shows("Visibility", "Reveal debounce"));
}

// Two settings drive these rows, the multiple windows style and the active window style. Each case
// stores both, so a result can be traced to a known pair.
TEST(ChromeSettingsPage, IndicatorRowsShowOnlyForTheMarksThatUseThem) {
    const std::vector<std::string> dependent = {"Division",  "Overflow",  "Side",
                                                "Alignment", "Bar width", "Thickness"};
    // With the active mark off, only the count badge is left, and it uses none of the six rows.
    const Visibility countOnly(
        {{"multiplicity-style", "count"}, {"active-indicator-style", "none"}});
    for (const auto& label : dependent) {
        EXPECT_FALSE(countOnly.shows("Indicators", label)) << label;
    }
    // Segments alone bring up all six rows, even with no active mark.
    const Visibility segments(
        {{"multiplicity-style", "segments"}, {"active-indicator-style", "none"}});
    for (const auto& label : dependent) {
        EXPECT_TRUE(segments.shows("Indicators", label)) << label;
    }
    // Dots need the overflow rule and a side, but not a division or a bar width, which belong to
    // marks drawn as bars.
    const Visibility dotsAndDot(
        {{"multiplicity-style", "dots"}, {"active-indicator-style", "dot"}});
    EXPECT_FALSE(dotsAndDot.shows("Indicators", "Division"));
    EXPECT_TRUE(dotsAndDot.shows("Indicators", "Overflow"));
    EXPECT_TRUE(dotsAndDot.shows("Indicators", "Side"));
    EXPECT_FALSE(dotsAndDot.shows("Indicators", "Bar width"));
    // The opposite split to the case above: a bar has a width and a thickness, but with the
    // multiple windows style off nothing can overflow.
    const Visibility barMark({{"multiplicity-style", "none"}, {"active-indicator-style", "bar"}});
    EXPECT_TRUE(barMark.shows("Indicators", "Bar width"));
    EXPECT_FALSE(barMark.shows("Indicators", "Overflow"));
    EXPECT_TRUE(barMark.shows("Indicators", "Thickness"));
}

// Each Visibility is a temporary that lives until the end of its statement. That is long enough
// because shows() returns a plain bool.
TEST(ChromeSettingsPage, OtherRowsFollowTheSettingTheyRefine) {
    // Toggle values are stored as the strings "true" and "false", so the condition compares text.
    EXPECT_FALSE(Visibility({{"reserve-space", "false"}})
                     .shows("Screen space", "Respect a deliberate drag"));
    EXPECT_TRUE(
        Visibility({{"reserve-space", "true"}}).shows("Screen space", "Respect a deliberate drag"));
    EXPECT_FALSE(Visibility({{"section-boundary-style", "none"}})
                     .shows("Measurements", "Section boundary thickness"));
    EXPECT_TRUE(Visibility({{"section-boundary-style", "line"}})
                    .shows("Measurements", "Section boundary thickness"));
    EXPECT_TRUE(Visibility({{"hover-effect", "rise"}}).shows("Hover", "Magnitude"));
    // "wash-only" is not one of the options the "Effect" picker offers. A stored value outside
    // that list must leave the row hidden, just as any effect other than a rise has no magnitude
    // to set.
    EXPECT_FALSE(Visibility({{"hover-effect", "wash-only"}}).shows("Hover", "Magnitude"));
    // Rows without a condition always show.
    EXPECT_TRUE(Visibility({}).shows("Edge", "Edge"));
    EXPECT_TRUE(Visibility({}).shows("Indicators", "Active window"));
}

// The matrix is a single row on the page but holds four pickers, each bound to its own key.
TEST(ChromeSettingsPage, TheCornerMatrixBindsTheFourCornersAndReadsUnsetOnesAsRound) {
    const auto subpages = Chrome::settingsSubpages();
    const auto* matrix = row(subpages, "Shape", "Bar corners").control<SettingsMatrix>();
    ASSERT_NE(matrix, nullptr);
    EXPECT_EQ(matrix->columnTitles, (std::vector<std::string>{"Start", "End"}));
    // Guards the two indexed accesses that follow.
    ASSERT_EQ(matrix->rows.size(), 2u);
    EXPECT_EQ(matrix->rows[0].label, "Open side");
    EXPECT_EQ(matrix->rows[1].label, "Docked side");
    std::vector<std::string> cells;
    std::vector<std::string> keys;
    // Collects the cells row by row, so the first two entries belong to "Open side" and the last
    // two to "Docked side". The expected lists below rely on this order.
    for (const auto& matrixRow : matrix->rows) {
        for (const auto& cell : matrixRow.cells) {
            cells.push_back(cell.label);
            keys.push_back(cell.binding.key);
            // Passing nullopt stands for a corner with no stored value, which must resolve to
            // "round" in every cell.
            EXPECT_EQ(cell.resolvedValue(std::nullopt), "round");
            EXPECT_EQ(optionValues(cell), (std::vector<std::string>{"round", "square"}));
        }
    }
    EXPECT_EQ(cells,
              (std::vector<std::string>{"Start corner, open side", "End corner, open side",
                                        "Start corner, docked side", "End corner, docked side"}));
    // The labels and the keys use different words for the same side: the open side is "outer" in
    // the keys and the docked side is "inner". Swapping the two would make a cell change the wrong
    // corner.
    EXPECT_EQ(keys, (std::vector<std::string>{"corner-start-outer", "corner-end-outer",
                                              "corner-start-inner", "corner-end-inner"}));
    // Two rows of two columns give four bound controls, so the binding check in the page layout
    // test reaches each corner and not just the matrix as a whole.
    EXPECT_EQ(row(subpages, "Shape", "Bar corners").boundControls().size(), 4u);
}

// "strut" appears in neither the label "Reserve space" nor its key, so the match has to come from
// the row's other search terms.
TEST(ChromeSettingsPage, SearchFindsRowsByTheirKeywords) {
    // This goes through settingsPage() on an instance, unlike the other tests, which use the
    // static list of subpages. The id passed here is the start of the page id expected below,
    // followed by ".settings".
    const SettingsPage page = Chrome("app.vorlane.chrome", true).settingsPage();
    const auto matches = page.searchMatches("strut");
    // Exactly one match is required, so giving another row a term that matches "strut" fails here.
    // It also guards the indexed accesses below.
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_EQ(matches[0].rowKey, "reserve-space");
    EXPECT_EQ(matches[0].pageID, "app.vorlane.chrome.settings");
}

} // namespace
} // namespace vorlane
