// The minimized fold verdict: which readings each leg needs, and the detail's form.
#include "Probes/Members/MinimizedFoldProbe.h"

#include <gtest/gtest.h>

namespace vorlane::probes {
namespace {

using MinimizedFoldChecks::Legs;

Legs sound() {
    Legs legs;
    legs.legA = true;
    legs.foldedDrawn = true;
    legs.rawFound = true;
    legs.rawCount = 3;
    legs.notReachable = false;
    legs.legD = true;
    legs.legE = true;
    legs.kept = 3;
    legs.folded = 2;
    return legs;
}

TEST(MinimizedFold, EachLegFailsOnItsOwnReading) {
    EXPECT_TRUE(MinimizedFoldChecks::passed(sound()));
    EXPECT_EQ(MinimizedFoldChecks::detail(sound(), "/e"),
              "legA(keeps-place-draws-3)=true; legB(folds-to-2,raw-stash=3)=true; "
              "legC(folded-still-reachable)=true; legD(switch-back-restores-3)=true; "
              "legE(all-minimized-never-empties)=true; legF(live-subviews-kept=3-folded=2)=true; "
              "images=/e");
    auto unstored = sound();
    unstored.rawFound = false;
    unstored.rawCount = 0;
    EXPECT_FALSE(MinimizedFoldChecks::legB(unstored));
    EXPECT_NE(MinimizedFoldChecks::detail(unstored, "/e").find("raw-stash=-1)=false"),
              std::string::npos);
    for (const int count : {2, 4}) {
        auto stored = sound();
        stored.rawCount = count;
        EXPECT_FALSE(MinimizedFoldChecks::legB(stored)) << count;
    }
    auto unfolded = sound();
    unfolded.foldedDrawn = false;
    EXPECT_FALSE(MinimizedFoldChecks::passed(unfolded));
    auto unreachable = sound();
    unreachable.notReachable = true;
    EXPECT_FALSE(MinimizedFoldChecks::passed(unreachable));
    auto stale = sound();
    stale.folded = 3;
    EXPECT_FALSE(MinimizedFoldChecks::legF(stale));
    auto empty = sound();
    empty.kept = 0;
    empty.folded = 0;
    EXPECT_FALSE(MinimizedFoldChecks::legF(empty));
    for (const auto leg : {&Legs::legA, &Legs::legD, &Legs::legE}) {
        auto failed = sound();
        failed.*leg = false;
        EXPECT_FALSE(MinimizedFoldChecks::passed(failed));
    }
}

} // namespace
} // namespace vorlane::probes
