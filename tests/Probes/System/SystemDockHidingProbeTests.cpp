// The system dock hiding probe's own judgements: how two exports of the dock's preferences are
// told apart, and how the simulated dock's preference file keeps its auto-hide line.
#include "Probes/System/SimulatedSystemDock.h"
#include "Probes/System/SystemDockHidingProbe.h"

#include <gtest/gtest.h>

namespace vorlane::probes {
namespace {

TEST(SystemDockDomainDifference, NamesEachDifferingLineAndTheSideWithout) {
    EXPECT_EQ(dockDomainDifference("a\nb\n", "a\nb\n"), "lengths 4 vs 4, no line differed");
    EXPECT_EQ(dockDomainDifference("a\nb\n", "a\nc\n"), "line 1: before=b after=c");
    // A text ending in a line feed has an empty last line; the longer side's extra lines face
    // "<absent>".
    EXPECT_EQ(dockDomainDifference("a\n", "a\nx=1\n"),
              "line 1: before= after=x=1 | line 2: before=<absent> after=");
    // An export that gave nothing is one empty line.
    EXPECT_EQ(dockDomainDifference("k\n", ""), "line 0: before=k after= | line 1: before= "
                                               "after=<absent>");
}

TEST(SystemDockDomainDifference, StopsAtTheSixthEntry) {
    const auto difference = dockDomainDifference("1\n2\n3\n4\n5\n6\n7\n8\n", "");
    EXPECT_NE(difference.find("line 5: before=6 after=<absent>"), std::string::npos);
    EXPECT_EQ(difference.find("line 6:"), std::string::npos);
}

TEST(SimulatedSystemDockPreferences, TheAutohideLineIsSetInPlaceAddedAndRemoved) {
    const std::string fresh(SimulatedSystemDock::defaultPreferences);
    EXPECT_EQ(autohideOf(fresh), std::nullopt);
    const auto on = withAutohide(fresh, true);
    EXPECT_EQ(on, fresh + "autohide=true\n");
    EXPECT_EQ(autohideOf(on), true);
    const std::string middle = "orientation=left\nautohide=true\ntilesize=48\n";
    EXPECT_EQ(withAutohide(middle, false), "orientation=left\nautohide=false\ntilesize=48\n");
    EXPECT_EQ(withAutohide(middle, std::nullopt), fresh);
    EXPECT_EQ(withAutohide(on, std::nullopt), fresh);
    EXPECT_EQ(autohideOf("autohide=maybe\n"), std::nullopt);
}

} // namespace
} // namespace vorlane::probes
