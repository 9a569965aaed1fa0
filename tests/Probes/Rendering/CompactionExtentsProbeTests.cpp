#include "Probes/Rendering/CompactionExtentsProbe.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

struct ExtentListCase {
    std::optional<std::string> value;
    std::vector<double> expected;
};

TEST(CompactionExtentsProbe, ReadsTheExtentListOrFallsBackToTheWholeDefaultRow) {
    const std::vector<double> fallback{100, 100, 100};
    const std::vector<ExtentListCase> cases{
        {std::nullopt, fallback}, {"", fallback},
        {"80, 120", {80, 120}},   {"\t80 ,\t120\t", {80, 120}},
        {"80,abc,120", fallback}, {"80,120x", fallback},
        {",,80,,", {80}},         {",,,", {}},
        {"80, ,120", fallback},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(parseCompactionExtents(item.value), item.expected)
            << (item.value ? *item.value : "(absent)");
    }
}

TEST(CompactionExtentsProbe, SingleNumbersMustFillTheirValue) {
    ProbeLaunch launch;
    launch.environment = {{"VORLANE_PROBE_COMPACT_EXTENT", "300"},
                          {"VORLANE_PROBE_COMPACT_ICON", " 30"},
                          {"VORLANE_PROBE_COMPACT_GAP", "0.5pt"},
                          {"VORLANE_PROBE_COMPACT_GAP_MIN", "-1.25"}};
    const auto inputs = readCompactionInputs(launch);
    EXPECT_EQ(inputs.availableMain, 300);
    EXPECT_EQ(inputs.icon, 44);
    EXPECT_EQ(inputs.restingGap, 1.0);
    EXPECT_EQ(inputs.minimumGap, -1.25);
    EXPECT_EQ(readCompactionInputs(ProbeLaunch{}).minimumGap, -3.375);
}

struct SizeLineCase {
    std::string name;
    std::map<std::string, std::string> environment;
    std::string line;
};

TEST(CompactionExtentsProbe, PrintsWhatTheSizeSolveDecides) {
    const std::vector<SizeLineCase> cases{
        // Three 100-point items in 150 points: even the most compact row (22-point icons, gaps
        // at their minimum) takes 201 points.
        {"defaults", {}, "SIZE:scalar=0.000>icon=22>gap=-16.5>labels=kept>condensed"},
        {"roomy",
         {{"VORLANE_PROBE_COMPACT_EXTENTS", "44"}, {"VORLANE_PROBE_COMPACT_EXTENT", "1000"}},
         "SIZE:scalar=1.000>icon=44>gap=9.8>labels=kept>fit"},
        // The narrow item counts only its icon side; 44 does not fit 43, the next step's
        // 38-point icon does.
        {"narrow item",
         {{"VORLANE_PROBE_COMPACT_EXTENTS", "10"}, {"VORLANE_PROBE_COMPACT_EXTENT", "43"}},
         "SIZE:scalar=0.375>icon=38>gap=-28.5>labels=kept>fit"},
        {"exactly the total",
         {{"VORLANE_PROBE_COMPACT_EXTENTS", "100,100"},
          {"VORLANE_PROBE_COMPACT_EXTENT", "200"},
          {"VORLANE_PROBE_COMPACT_GAP", "0"}},
         "SIZE:scalar=1.000>icon=44>gap=0.0>labels=kept>fit"},
        // Half a point short: the gap tightens first, the icons stay whole.
        {"gap gives way first",
         {{"VORLANE_PROBE_COMPACT_EXTENTS", "100,100"},
          {"VORLANE_PROBE_COMPACT_EXTENT", "199.5"},
          {"VORLANE_PROBE_COMPACT_GAP", "0"}},
         "SIZE:scalar=0.875>icon=44>gap=-8.2>labels=kept>fit"},
        {"no items",
         {{"VORLANE_PROBE_COMPACT_EXTENTS", ","}},
         "SIZE:scalar=1.000>icon=44>gap=9.8>labels=kept>fit"},
    };
    for (const auto& item : cases) {
        ProbeLaunch launch;
        launch.environment = item.environment;
        EXPECT_EQ(compactionSizeLine(readCompactionInputs(launch)), item.line) << item.name;
    }
}

TEST(CompactionExtentsProbe, ANonFiniteIconSideIsShownAsSuch) {
    ProbeLaunch launch;
    launch.environment = {{"VORLANE_PROBE_COMPACT_ICON", "nan"}};
    const auto line = compactionSizeLine(readCompactionInputs(launch));
    EXPECT_NE(line.find(">icon=nan>"), std::string::npos) << line;
}

TEST(CompactionExtentsProbe, WritesOneLineAndEndsWithStatusZero) {
    std::ostringstream out;
    int status = -1;
    ProbeRun run;
    run.launch.environment = {{"VORLANE_PROBE_COMPACT", ""}};
    run.output.out = &out;
    run.output.endProcess = [&status](int code) { status = code; };
    ASSERT_TRUE(compactionExtentsProbeRequested(run.launch));
    runCompactionExtentsProbe(run);
    EXPECT_EQ(out.str(), "SIZE:scalar=0.000>icon=22>gap=-16.5>labels=kept>condensed\n");
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(compactionExtentsProbeRequested(ProbeLaunch{}));
}

} // namespace
} // namespace vorlane::probes
