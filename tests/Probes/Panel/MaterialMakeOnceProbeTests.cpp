// The material make-once probe's verdict: the first failing leg's message, with every flag.
#include "Probes/Panel/MaterialMakeOnceProbe.h"

#include <gtest/gtest.h>

namespace vorlane::probes {
namespace {

// Checks the make-once probe's pure judgement: four leg flags go in, a status and one line of text
// come out. Each row pairs a set of flags with the exact status and line expected, and one loop
// compares them. A second test covers the banner, whose text depends on a single flag.
struct VerdictCase {
    MaterialMakeOnceProbe::Legs legs;
    int status;
    std::string line;
};

TEST(MaterialMakeOnceVerdict, NamesTheFirstFailingLegWithAllFourFlags) {
    // The flags are given in the order A, B, C, D, as the echoed values show. Two rows clear two
    // flags at once: with A and B both false the line names A, yet B=false is still printed, so a
    // later failure stays visible.
    const std::vector<VerdictCase> cases{
        {{true, true, true, true},
         0,
         "OK MATERIAL-MAKEONCE one surface across an unchanged tick, updated on it, and rebuilt "
         "on a real change and a realizer swap"},
        // A rebuild on every apply leaves the first surface frozen too: leg A is named.
        {{false, false, true, true},
         1,
         "FAIL MATERIAL-MAKEONCE leg A: an unchanged material rebuilt the surface instead of "
         "reusing it (A=false B=false C=true D=true)"},
        {{true, false, true, true},
         1,
         "FAIL MATERIAL-MAKEONCE leg B: the reuse tick skipped updateSurface, so the surface is "
         "frozen (A=true B=false C=true D=true)"},
        {{true, true, false, false},
         1,
         "FAIL MATERIAL-MAKEONCE leg C: a changed material kept the old surface installed "
         "(A=true B=true C=false D=false)"},
        {{true, true, true, false},
         1,
         "FAIL MATERIAL-MAKEONCE leg D: a realizer swapped under the same key kept the withdrawn "
         "one's surface (A=true B=true C=true D=false)"},
    };
    for (const auto& testCase : cases) {
        const auto verdict = MaterialMakeOnceProbe::verdict(testCase.legs);
        EXPECT_EQ(verdict.line, testCase.line);
        EXPECT_EQ(verdict.status, testCase.status);
    }
}

TEST(MaterialMakeOnceBanner, SaysWhenTheFixtureRunsOnTheDefaults) {
    EXPECT_EQ(MaterialMakeOnceProbe::banner(true),
              "material make-once probe: driving four ticks against a live controller");
    // Only a fragment is matched here, so the rest of this banner's wording may change; the other
    // banner is compared whole.
    EXPECT_NE(MaterialMakeOnceProbe::banner(false).find("starts on the defaults"),
              std::string::npos);
}

} // namespace
} // namespace vorlane::probes
