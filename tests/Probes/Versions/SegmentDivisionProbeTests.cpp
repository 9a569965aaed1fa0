// The decisions of the segment division persistence legs: when the configuration store counts
// as pointed at a scratch preset, which extension settings the write exports, and how the read
// resolves and judges what it found.
#include "Probes/Versions/SegmentDivisionProbe.h"

#include <gtest/gtest.h>

#include <string>

namespace vorlane::probes {
namespace {

struct GuardCase {
    std::string name;
    std::optional<std::string> overridePath;
    std::filesystem::path configuration;
    bool redirected = false;
};

class SegmentDivisionGuard : public testing::TestWithParam<GuardCase> {};

TEST_P(SegmentDivisionGuard, NeedsTheVariableAndAFileThatIsNotTheUsers) {
    const auto& param = GetParam();
    const std::filesystem::path user = "/home/u/.local/share/Vorlane/config.vorlanepreset";
    EXPECT_EQ(segmentDivisionStoreRedirected(param.overridePath, param.configuration, user),
              param.redirected);
}

INSTANTIATE_TEST_SUITE_P(
    Launches, SegmentDivisionGuard,
    testing::Values(
        GuardCase{"Redirected", "/tmp/run/scratch.vorlanepreset", "/tmp/run/scratch.vorlanepreset",
                  true},
        // Every probe launch points the store into its scratch root: that alone is no hand-over.
        GuardCase{"ScratchRootWithoutTheVariable", std::nullopt,
                  "/tmp/run/store/config.vorlanepreset", false},
        GuardCase{"EmptyVariable", "", "/tmp/run/store/config.vorlanepreset", false},
        GuardCase{"VariableNamingTheUsersOwnFile",
                  "/home/u/.local/share/Vorlane/config.vorlanepreset",
                  "/home/u/.local/share/Vorlane/./config.vorlanepreset", false}),
    [](const testing::TestParamInfo<GuardCase>& info) { return info.param.name; });

SettingsBag bagWith(const std::string& key, const std::string& text) {
    SettingsBag bag;
    bag.values[key] = SettingsValue::text(text);
    return bag;
}

TEST(SegmentDivisionExport, ReplacesEveryChromeEntryWithOneLastAndKeepsTheRestInOrder) {
    const auto chrome = segmentDivisionChromeID();
    EXPECT_EQ(chrome, "app.vorlane.chrome");
    const std::vector<ExtensionSelection> entries{
        {"app.vorlane.focus", bagWith("unit", "group")},
        {chrome, bagWith("segment-division", "fit")},
        {"org.example.x", bagWith("k", "v")},
        {chrome, bagWith("other", "1")},
    };
    const auto written = bagWith("segment-division", "places");
    const auto exported = withChromeEntryLast(entries, written);
    const std::vector<ExtensionSelection> expected{
        {"app.vorlane.focus", bagWith("unit", "group")},
        {"org.example.x", bagWith("k", "v")},
        {chrome, written},
    };
    EXPECT_EQ(exported, expected);
}

struct ReadCase {
    std::string name;
    std::optional<std::string> stored;
    std::string expected;
    bool passed = false;
    std::string line;
};

class SegmentDivisionRead : public testing::TestWithParam<ReadCase> {};

TEST_P(SegmentDivisionRead, ResolvesExactlyAndComparesWithTheExpectedStyle) {
    const auto& param = GetParam();
    const auto verdict = judgeSegmentDivisionRead(param.stored, param.expected);
    EXPECT_EQ(verdict.passed, param.passed);
    EXPECT_EQ(verdict.line, param.line);
}

INSTANTIATE_TEST_SUITE_P(
    Readings, SegmentDivisionRead,
    testing::Values(
        ReadCase{"Places", "places", "places", true,
                 "OK SEGMENT-DIVISION-READ stored=places resolved=places expected=places"},
        ReadCase{"Share", "share", "share", true,
                 "OK SEGMENT-DIVISION-READ stored=share resolved=share expected=share"},
        ReadCase{"NothingStoredIsFit", std::nullopt, "fit", true,
                 "OK SEGMENT-DIVISION-READ stored=nil resolved=fit expected=fit"},
        // Any other token is kept as written and resolves to the default.
        ReadCase{"UnknownTokenIsFit", "halves", "fit", true,
                 "OK SEGMENT-DIVISION-READ stored=halves resolved=fit expected=fit"},
        ReadCase{"LetterCaseCounts", "Places", "places", false,
                 "FAIL SEGMENT-DIVISION-READ stored=Places resolved=fit expected=places"},
        ReadCase{"LostWrite", std::nullopt, "share", false,
                 "FAIL SEGMENT-DIVISION-READ stored=nil resolved=fit expected=share"},
        ReadCase{"NoExpectedStyle", "places", "", false,
                 "FAIL SEGMENT-DIVISION-READ stored=places resolved=places expected="}),
    [](const testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

} // namespace
} // namespace vorlane::probes
