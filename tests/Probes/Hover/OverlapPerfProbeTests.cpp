// The overlap performance probe's item count and verdict.
#include "Probes/Hover/OverlapPerfProbe.h"

#include <gtest/gtest.h>

namespace vorlane::probes {
namespace {

using namespace OverlapPerfProbe;

TEST(OverlapPerfItems, DecimalCountsUpToTenThousandElseEighty) {
    struct Case {
        std::optional<std::string> text;
        int count;
    };
    for (const Case& c : {Case{std::nullopt, 80}, Case{"", 80}, Case{"0", 0}, Case{"+12", 12},
                          Case{"10000", 10000}, Case{"10001", 80}, Case{"-1", 80}, Case{"-0", 0},
                          Case{"12a", 80}, Case{"+", 80}, Case{"1e3", 80}, Case{" 5", 80},
                          Case{"9223372036854775807", 80}, Case{"99999999999999999999", 80}}) {
        EXPECT_EQ(itemCount(c.text), c.count) << c.text.value_or("(absent)");
    }
}

TEST(OverlapPerfVerdict, AShortPassFailsAndASkippedOneLeavesItUnmeasured) {
    const TimedPass full{0.5, 80, false};
    const TimedPass shortPass{0.25, 79, false};
    const TimedPass skipped{0.0, 0, true};
    const auto ok = verdict(80, {full, full, full});
    EXPECT_EQ(ok.status, 0);
    EXPECT_EQ(ok.line, "OK OVERLAP-PERF-1 items=80 elapsed=0.5 seconds/0.5 seconds/0.5 seconds "
                       "reapplied=80/80/80");
    const auto failed = verdict(80, {full, shortPass, skipped});
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.line.substr(0, 5), "FAIL ");
    EXPECT_NE(failed.line.find(" reapplied=80/79/0 short=2 skipped=3"), std::string::npos);
    const auto unmeasured = verdict(80, {full, skipped, full});
    EXPECT_EQ(unmeasured.status, 2);
    EXPECT_NE(unmeasured.line.find("UNMEASURED OVERLAP-PERF-1 items=80 "), std::string::npos);
    EXPECT_NE(unmeasured.line.find(" skipped=2"), std::string::npos);
}

} // namespace
} // namespace vorlane::probes
