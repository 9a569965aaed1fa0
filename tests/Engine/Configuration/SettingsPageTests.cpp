// Settings pages: the flattened sections and the search the settings window's search field uses.
#include "Engine/Configuration/SettingsPage.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

using namespace vorlane;

namespace {

using Matches = std::vector<SettingsSearchMatch>;

SettingsRow toggle(std::string label, std::string key, std::vector<std::string> keywords = {},
                   std::optional<std::string> caption = std::nullopt,
                   std::optional<SettingsCondition> visibleWhen = std::nullopt) {
    return SettingsRow::toggle({std::move(label),
                                std::move(keywords),
                                std::move(caption),
                                false,
                                std::move(visibleWhen),
                                {std::move(key), {}}});
}

SettingsPicker cell(std::string label, std::string key) {
    return SettingsPicker{std::move(label),    {}, {}, "", std::nullopt, std::nullopt,
                          {std::move(key), {}}};
}

// Page "dock" with two sections, and a subpage with one more; the rows cover every way a row is
// found or missed.
SettingsPage fixture() {
    const SettingsSection general{
        "General",
        {toggle("Show Clock", "clock", {"time", "Hour"}),
         toggle("Auto-hide", "autohide", {}, "Hides the bar when the pointer leaves"),
         toggle("Magnify on hover", "magnify", {}, std::nullopt,
                SettingsCondition("autohide", {"false"})),
         SettingsRow::custom({"hotkeys", "Shortcuts", {}, std::nullopt, false, {}, std::nullopt})}};
    const SettingsSection badges{
        "Badges",
        {SettingsRow::matrix({"Indicators",
                              {},
                              {"Count"},
                              {SettingsMatrixRow{"Mail", {cell("Mail clock", "mail.clock")}}},
                              std::nullopt,
                              std::nullopt}),
         toggle("Caf\u00e9 mode", "cafe"), toggle("\u00c4rger", "aerger"),
         toggle("Show Clock", "clock")}};
    const SettingsSection advanced{"Advanced",
                                   {SettingsRow::list({"sources",
                                                       "Item sources",
                                                       {"providers"},
                                                       std::nullopt,
                                                       true,
                                                       std::nullopt,
                                                       std::nullopt,
                                                       std::nullopt,
                                                       std::nullopt,
                                                       std::nullopt,
                                                       std::nullopt,
                                                       {},
                                                       std::nullopt}),
                                    toggle("Debug log", "debug", {}, "Writes a clock trace")}};
    return SettingsPage{"dock", "Dock", {general, badges}, {{"more", "More", {advanced}}}};
}

struct SearchCase {
    const char* name;
    std::string query;
    Matches matches;
};

// Failures name the case rather than dump its bytes.
void PrintTo(const SearchCase& c, std::ostream* os) {
    *os << c.name;
}

class SettingsPageSearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(SettingsPageSearch, FindsRowsInPageOrder) {
    const SearchCase& c = GetParam();
    EXPECT_EQ(fixture().searchMatches(c.query), c.matches);
}

const SettingsSearchMatch kClock{"dock", "General", "Show Clock", "clock"};
const SettingsSearchMatch kAutoHide{"dock", "General", "Auto-hide", "autohide"};
const SettingsSearchMatch kMagnify{"dock", "General", "Magnify on hover", "magnify"};
const SettingsSearchMatch kShortcuts{"dock", "General", "Shortcuts", "hotkeys"};
const SettingsSearchMatch kIndicators{"dock", "Badges", "Indicators", "Indicators"};
const SettingsSearchMatch kCafe{"dock", "Badges", "Caf\u00e9 mode", "cafe"};
const SettingsSearchMatch kAerger{"dock", "Badges", "\u00c4rger", "aerger"};
const SettingsSearchMatch kClockAgain{"dock", "Badges", "Show Clock", "clock"};
const SettingsSearchMatch kSources{"dock", "Advanced", "Item sources", "sources"};
const SettingsSearchMatch kDebug{"dock", "Advanced", "Debug log", "debug"};

INSTANTIATE_TEST_SUITE_P(
    Table, SettingsPageSearch,
    ::testing::Values(
        SearchCase{"EmptyQueryGivesEveryRowInOrder",
                   "",
                   {kClock, kAutoHide, kMagnify, kShortcuts, kIndicators, kCafe, kAerger,
                    kClockAgain, kSources, kDebug}},
        // Both rows keyed "clock" are reported; the caption of the subpage's row matches too, and
        // the matrix's cell label does not.
        SearchCase{"LabelsInEveryCaseAndCaptions", "CLOCK", {kClock, kClockAgain, kDebug}},
        SearchCase{"KeywordInAnyCase", "hour", {kClock}},
        SearchCase{"KeywordPart", "tim", {kClock}},
        SearchCase{"CaptionOnly", "pointer", {kAutoHide}},
        // Search ignores visibility: "Magnify" hides while auto-hide is on, and is still found.
        SearchCase{"HiddenRowIsFound", "magnify", {kMagnify}},
        SearchCase{"CustomRowByLabel", "shortcut", {kShortcuts}},
        SearchCase{"MatrixByItsOwnLabel", "indicator", {kIndicators}},
        SearchCase{"MatrixCellLabelsAreNotSearched", "mail", {}},
        SearchCase{"ListRowReportsItsKey", "providers", {kSources}},
        SearchCase{"SubpageRowReportsPageAndSection", "debug", {kDebug}},
        SearchCase{"TwoWordsNextToEachOther", "show clock", {kClock, kClockAgain}},
        SearchCase{"TwoWordsSeparatedOtherwise", "show  clock", {}},
        SearchCase{"WordsInAnotherOrder", "clock show", {}},
        SearchCase{"TrailingBlankIsKept", "clock ", {kDebug}},
        SearchCase{"LeadingBlankIsKept", " log", {kDebug}},
        SearchCase{"PunctuationIsText", "auto-h", {kAutoHide}}, SearchCase{"NoMatch", "volume", {}},
        SearchCase{"PrecomposedQuery", "caf\u00e9", {kCafe}},
        SearchCase{"CombiningMarkQuery", "cafe\u0301", {kCafe}},
        SearchCase{"CapitalCombiningMarkQuery", "CAFE\u0301", {kCafe}},
        SearchCase{"BaseLetterIsNotTheAccentedLetter", "cafe", {}},
        SearchCase{"NonAsciiCapitalsInLabel", "\u00e4rg", {kAerger}},
        SearchCase{"NonAsciiCapitalsInQuery", "\u00c4RG", {kAerger}},
        SearchCase{"DecomposedCapitalInQuery", "A\u0308rger", {kAerger}}),
    [](const auto& info) { return info.param.name; });

TEST(SettingsPage, AllSectionsAreThePagesThenEachSubpages) {
    const SettingsSection a{"A", {}};
    const SettingsSection b{"B", {toggle("x", "x")}};
    const SettingsSection c{"C", {}};
    const SettingsSection d{"D", {toggle("y", "y")}};
    const SettingsPage page{
        "p", "P", {a, b}, {{"s1", "S1", {c}}, {"s2", "S2", {}}, {"s3", "S3", {d, a}}}};
    EXPECT_EQ(page.allSections(), (std::vector<SettingsSection>{a, b, c, d, a}));
    EXPECT_EQ((SettingsPage{"p", "P", {}, {}}).allSections(), std::vector<SettingsSection>{});
}

TEST(SettingsPage, EmptyPagesFindNothing) {
    EXPECT_EQ((SettingsPage{"p", "P", {}, {}}).searchMatches(""), Matches{});
    EXPECT_EQ((SettingsPage{"p", "P", {}, {}}).searchMatches("a"), Matches{});
    // Sections without rows, and a subpage without sections, give nothing either.
    const SettingsPage hollow{"p", "P", {{"Empty", {}}}, {{"s", "S", {}}}};
    EXPECT_EQ(hollow.searchMatches(""), Matches{});
}

TEST(SettingsPage, LabelsAreReportedAsWritten) {
    const SettingsPage page{"p", "P", {{"S", {toggle("\u0130stanbul Time", "tz")}}}, {}};
    // Lower-casing U+0130 gives "i" with a combining dot; the query matches the lower-cased form,
    // and the match keeps the label's own spelling.
    EXPECT_EQ(page.searchMatches("i\u0307stanbul"),
              (Matches{{"p", "S", "\u0130stanbul Time", "tz"}}));
    EXPECT_EQ(page.searchMatches("\u0130STANBUL"),
              (Matches{{"p", "S", "\u0130stanbul Time", "tz"}}));
}

} // namespace
