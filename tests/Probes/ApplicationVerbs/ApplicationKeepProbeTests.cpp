// The keep on the bar probe's judgements: a menu must offer exactly one of the two keep titles,
// a row switched off must leave neither row nor separator behind, the evidence copies may never
// land where the stores keep their own files, and the verdict lists what failed or went
// unmeasured.
#include "Probes/ApplicationVerbs/ApplicationKeepProbe.h"

#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

namespace vorlane::probes {
namespace {

using Titles = std::vector<std::string>;

TEST(ApplicationKeepProbe, AMenuOffersOneKeepTitleAndNotTheOther) {
    const Titles keep = {"Activate", "Keep on the bar", "", "Customize Item…"};
    const Titles both = {"Activate", "Keep on the bar", "Stop keeping it on the bar"};
    EXPECT_TRUE(offersOnly(keep, keepRowTitle, unkeepRowTitle));
    EXPECT_FALSE(offersOnly(keep, unkeepRowTitle, keepRowTitle));
    EXPECT_FALSE(offersOnly(both, keepRowTitle, unkeepRowTitle));
    // A title that merely resembles the row is not it.
    EXPECT_FALSE(offersOnly({"Keep on the bar…"}, keepRowTitle, unkeepRowTitle));
}

TEST(ApplicationKeepProbe, ARowSwitchedOffMayLeaveNeitherRowNorGap) {
    const Titles on = {"Activate", "Stop keeping it on the bar", "", "Customize Item…"};
    struct Case {
        const char* name;
        Titles off;
        std::size_t separatorsOff;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"only the row left", {"Activate", "", "Customize Item…"}, 1, true},
        {"a separator left where it stood", {"Activate", "", "", "Customize Item…"}, 2, false},
        {"its separator taken with it", {"Activate", "Customize Item…"}, 0, false},
        {"the rest reordered", {"", "Activate", "Customize Item…"}, 1, false},
        {"the row still there", on, 1, false},
        {"another row gone too", {"", "Customize Item…"}, 1, false},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(leavesNoGap(on, each.off, 1, each.separatorsOff), each.expected) << each.name;
    }
}

TEST(ApplicationKeepProbe, EvidenceNeverGoesWhereTheStoresKeepTheirFiles) {
    const vorlane::test_support::ScratchFolder scratch("vorlane-keep-evidence");
    const auto root = scratch.path() / "store";
    const auto support = root / "support";
    std::filesystem::create_directories(support);
    const std::vector<std::filesystem::path> guarded = {support, root};
    struct Case {
        const char* name;
        std::filesystem::path folder;
        bool refused;
    };
    const std::vector<Case> cases = {
        {"the support folder", support, true},
        {"the launch root", root, true},
        {"the launch root spelt with a trailing part", root / "support" / ".." / "", true},
        {"a folder inside the support folder", support / "copies", true},
        // The copies land beside the root's files there, never over them.
        {"a folder holding the launch root", scratch.path(), false},
        {"a folder beside them", scratch.path() / "evidence", false},
        {"a folder whose name only begins the same", scratch.path() / "store-evidence", false},
    };
    for (const auto& each : cases) {
        const auto refusal = evidenceFolderRefusal(each.folder, guarded);
        EXPECT_EQ(!refusal.empty(), each.refused) << each.name << ": " << refusal;
    }
}

TEST(ApplicationKeepProbe, TheVerdictListsFailuresOrWhatWentUnmeasured) {
    EXPECT_EQ(applicationKeepVerdictLine({}, {}),
              "OK APPLICATION-KEEP every driven criterion held. unmeasured: none");
    EXPECT_EQ(applicationKeepVerdictLine({}, {"ac2-x[the helper would not terminate]", "y[z]"}),
              "OK APPLICATION-KEEP every driven criterion held. unmeasured: ac2-x[the helper "
              "would not terminate], y[z]");
    EXPECT_EQ(applicationKeepVerdictLine({"spawn"}, {"y[z]"}),
              "FAIL APPLICATION-KEEP failed: spawn");
    EXPECT_EQ(applicationKeepVerdictLine({"ac3-a", "ac4-b"}, {}),
              "FAIL APPLICATION-KEEP failed: ac3-a, ac4-b");
}

} // namespace
} // namespace vorlane::probes
