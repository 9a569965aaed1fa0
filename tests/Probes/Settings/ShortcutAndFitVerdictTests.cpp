// The verdicts of the shortcut collision and terminal commit fit checks: the seven collision facts
// pass only together and print in their fixed order, and the squeeze and fit thresholds sit where
// the item size puts them.
#include "Probes/Settings/ShortcutCollisionProbe.h"
#include "Probes/Settings/TerminalCommitFitProbe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

TEST(ShortcutCollisionFactsTest, EverySingleFalseFactFailsAndIsNamed) {
    ShortcutCollisionFacts all{true, true, true, true, true, true, true};
    EXPECT_TRUE(all.allHold());
    EXPECT_EQ(shortcutCollisionDetail(all),
              "noneCaptioned=true firstNamesSecond=true secondNamesFirst=true "
              "othersStillClear=true resolvedBothClear=true contestedFiresNothing=true "
              "untouched=true");
    const std::vector<std::pair<bool ShortcutCollisionFacts::*, std::string>> facts = {
        {&ShortcutCollisionFacts::noneCaptioned, "noneCaptioned=false"},
        {&ShortcutCollisionFacts::firstNamesSecond, "firstNamesSecond=false"},
        {&ShortcutCollisionFacts::secondNamesFirst, "secondNamesFirst=false"},
        {&ShortcutCollisionFacts::othersStillClear, "othersStillClear=false"},
        {&ShortcutCollisionFacts::resolvedBothClear, "resolvedBothClear=false"},
        {&ShortcutCollisionFacts::contestedFiresNothing, "contestedFiresNothing=false"},
        {&ShortcutCollisionFacts::untouched, "untouched=false"},
    };
    for (const auto& [member, text] : facts) {
        ShortcutCollisionFacts one = all;
        one.*member = false;
        EXPECT_FALSE(one.allHold()) << text;
        const auto detail = shortcutCollisionDetail(one);
        EXPECT_NE(detail.find(text), std::string::npos) << detail;
        // That fact alone.
        EXPECT_EQ(detail.find("=false"), detail.rfind("=false")) << detail;
    }
    EXPECT_EQ(collisionCaptionNaming("Open Settings"), "Also bound to Open Settings.");
}

TEST(TerminalCommitFitTest, TheSqueezeAndTheFitHaveAPointOfTolerance) {
    struct Case {
        double itemSize, cellMain, leafMain;
        bool engaged, fits;
        const char* detail;
    };
    const Case cases[] = {
        {36, 16.9, 16.9, true, true,
         "floorIconSide=18.0 cellMain=16.9 leafMain=16.9 terminalEngaged=true leafFitsCell=true"},
        {36, 17, 12, false, true,
         "floorIconSide=18.0 cellMain=17.0 leafMain=12.0 terminalEngaged=false leafFitsCell=true"},
        {36, 10, 11, true, true,
         "floorIconSide=18.0 cellMain=10.0 leafMain=11.0 terminalEngaged=true leafFitsCell=true"},
        {36, 10, 11.5, true, false,
         "floorIconSide=18.0 cellMain=10.0 leafMain=11.5 terminalEngaged=true leafFitsCell=false"},
        {41, 19.4, 30, true, false,
         "floorIconSide=20.5 cellMain=19.4 leafMain=30.0 terminalEngaged=true leafFitsCell=false"},
    };
    for (const auto& c : cases) {
        const auto fit = terminalCommitFit(c.itemSize, c.cellMain, c.leafMain);
        EXPECT_EQ(fit.terminalEngaged, c.engaged) << c.detail;
        EXPECT_EQ(fit.leafFitsCell, c.fits) << c.detail;
        EXPECT_EQ(terminalCommitFitDetail(fit, c.cellMain, c.leafMain), c.detail);
    }
}

} // namespace
} // namespace vorlane::probes
