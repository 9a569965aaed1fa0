// The grouping switch probe: its judgement and detail over the identities read grouped and flat,
// and its two switches over the program's bar on virtual time.
#include "Probes/Layout/GroupingSwitchDirtyGateProbe.h"

#include "tests/Probes/Kit/ProbeKitTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vorlane::probes::GroupingSwitchChecks {
namespace {

TEST(GroupingSwitchJudgement, AGroupMustShowGroupedAndNoneMayStayFlat) {
    struct Case {
        const char* name;
        std::vector<std::string> grouped;
        std::vector<std::string> flat;
        bool precondition;
        bool stale;
        bool passed;
    };
    const Case cases[] = {
        {"switched cleanly",
         {"group:app:app.vorlane.probe", "probe.drag.c"},
         {"probe.drag.a", "probe.drag.b", "probe.drag.c"},
         true,
         false,
         true},
        {"a group view left behind",
         {"group:app:app.vorlane.probe"},
         {"group:app:app.vorlane.probe", "probe.drag.a"},
         true,
         true,
         false},
        // Grouping never showed a group: the switch back proves nothing.
        {"no group while grouped",
         {"probe.drag.a", "probe.drag.b"},
         {"probe.drag.a"},
         false,
         false,
         false},
        {"nothing drawn at all", {}, {}, false, false, false},
        {"a group only after the switch back",
         {"probe.drag.a"},
         {"group:usergroup:x"},
         false,
         true,
         false},
        // Only a leading "group:" names a group.
        {"group: inside an identity",
         {"group:app:x"},
         {"window:group:1", "probe.group:a"},
         true,
         false,
         true},
    };
    for (const auto& c : cases) {
        const auto reading = readingOf(c.grouped, c.flat);
        EXPECT_EQ(reading.groupedPrecondition, c.precondition) << c.name;
        EXPECT_EQ(reading.staleGroupViewAfterFlatSwitch, c.stale) << c.name;
        EXPECT_EQ(reading.flatIdentities, c.flat) << c.name;
        EXPECT_EQ(passed(reading), c.passed) << c.name;
    }
}

TEST(GroupingSwitchDetail, NamesBothReadingsAndQuotesTheFlatIdentities) {
    EXPECT_EQ(detail(readingOf({"group:app:p"}, {"group:app:p", "probe.drag.a"})),
              "groupedPrecondition=true staleGroupViewAfterFlatSwitch=true "
              "flatIdentities=[\"group:app:p\", \"probe.drag.a\"]");
    EXPECT_EQ(detail(readingOf({}, {})),
              "groupedPrecondition=false staleGroupViewAfterFlatSwitch=false flatIdentities=[]");
}

class GroupingSwitchRunTest : public test_support::ProbeKitSuite {};

TEST_F(GroupingSwitchRunTest, TheBarShowsAGroupGroupedAndOnlyItsWindowsFlat) {
    auto measured = settle(measureGroupingSwitch(stage()));
    ASSERT_TRUE(measured.bar);
    tearDownProbeBar(measured.bar);
    EXPECT_TRUE(measured.reading.groupedPrecondition);
    EXPECT_FALSE(measured.reading.staleGroupViewAfterFlatSwitch) << detail(measured.reading);
    // Flat, both windows stand on their own again.
    const auto& flat = measured.reading.flatIdentities;
    for (const auto* window : {"probe.drag.a", "probe.drag.b"}) {
        EXPECT_NE(std::find(flat.begin(), flat.end(), window), flat.end()) << window;
    }
    EXPECT_TRUE(passed(measured.reading));
}

} // namespace
} // namespace vorlane::probes::GroupingSwitchChecks
