// The one-member group outline probe: its readings of records, outlines and pins, and its whole
// run on a fixture bar of the program on virtual time.
#include "Probes/Layout/GroupSingleMemberOutlineProbe.h"

#include "Probes/Kit/ProbeStoreRedirection.h"
#include "tests/Probes/Kit/ProbeKitTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace vorlane::probes::SingleMemberOutlineChecks {
namespace {

UserGroupRecord record(std::string token, std::vector<std::string> members) {
    UserGroupRecord made;
    made.identityToken = std::move(token);
    made.name = "New Group";
    for (auto& member : members) {
        made.memberIdentities.push_back(ItemIdentity{std::move(member)});
    }
    return made;
}

TEST(SingleMemberOutlineChecks, TheGroupRecordIsTheFirstWithExactlyTwoMembers) {
    const auto three = record("group:usergroup:A", {"a", "b", "c"});
    const auto two = record("group:usergroup:B", {"d", "e"});
    const auto later = record("group:usergroup:C", {"f", "g"});
    EXPECT_EQ(twoMemberRecord({}), std::nullopt);
    EXPECT_EQ(twoMemberRecord({three}), std::nullopt);
    EXPECT_EQ(twoMemberRecord({three, two, later}), two);
    EXPECT_EQ(twoMemberRecord({later, two}), later);
}

TEST(SingleMemberOutlineChecks, OnlyABoxWithABorderDrawsAnOutline) {
    ResolvedBox bordered;
    bordered.decoration.border = CodableBorder{CodableColor{1, 1, 1, 0.35}, 1};
    ResolvedBox filledOnly;
    filledOnly.decoration.restFill = CodableColor{0.5, 0.5, 0.5, 1};
    EXPECT_TRUE(drawsOutline(bordered));
    EXPECT_FALSE(drawsOutline(filledOnly));
    EXPECT_FALSE(drawsOutline(std::nullopt));
    // An absent border and an absent box read alike, and neither like a present one.
    EXPECT_EQ(borderText(filledOnly), "nil");
    EXPECT_EQ(borderText(std::nullopt), "nil");
    EXPECT_NE(borderText(bordered), "nil");
    EXPECT_NE(borderText(bordered).find("\"width\":1"), std::string::npos);
}

TEST(SingleMemberOutlineChecks, OnlyAPinAtTheOrdinalCounts) {
    EXPECT_TRUE(pinnedAt(ItemPlacement::pinned(1), 1));
    EXPECT_FALSE(pinnedAt(ItemPlacement::pinned(0), 1));
    EXPECT_FALSE(pinnedAt(ItemPlacement::index(1), 1));
    EXPECT_FALSE(pinnedAt(std::nullopt, 1));
    EXPECT_EQ(placementText(std::nullopt), "nil");
    EXPECT_EQ(placementText(ItemPlacement::pinned(1)), "{\"pinned\":1}");
}

TEST(SingleMemberOutlineChecks, TheRecordSurvivesOnlyWholeAndAlone) {
    const auto made = record("group:usergroup:A", {"m1", "m2"});
    auto renamed = made;
    renamed.name = "Renamed";
    auto reflavoured = made;
    reflavoured.flavour = GroupFlavour::overlap;
    auto reknobbed = made;
    reknobbed.knobs.values.emplace("surface.choice", SettingsValue::text("solid"));
    auto shrunk = made;
    shrunk.memberIdentities.pop_back();
    auto reordered = made;
    std::swap(reordered.memberIdentities[0], reordered.memberIdentities[1]);
    const auto replacement = record("group:usergroup:B", {"m1", "m2"});
    const auto twin = record("group:usergroup:C", {"m2", "m1"});
    const auto unrelated = record("group:usergroup:D", {"x", "y"});
    struct Case {
        const char* name;
        std::vector<UserGroupRecord> roster;
        bool survives;
    };
    const std::vector<Case> cases = {
        {"as made", {made}, true},
        {"as made beside an unrelated group", {unrelated, made}, true},
        {"dropped", {}, false},
        {"dropped, an unrelated group left", {unrelated}, false},
        {"renamed", {renamed}, false},
        {"another flavour", {reflavoured}, false},
        {"other knobs", {reknobbed}, false},
        {"a member lost", {shrunk}, false},
        {"members reordered", {reordered}, false},
        {"replaced under a new token", {replacement}, false},
        {"a second record with the same members", {made, twin}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(recordUntouched(c.roster, made), c.survives) << c.name;
    }
    EXPECT_EQ(recordsWithMembers({made, twin, unrelated}, made.memberIdentities), 2u);
    EXPECT_EQ(recordsWithMembers({unrelated}, made.memberIdentities), 0u);
}

class GroupSingleMemberOutlineRunTest : public test_support::ProbeKitSuite {
protected:
    // The probe leaves its store redirections in place for the process's end; a test that goes
    // on after it puts them back, so no later test finds this run's scratch root.
    void TearDown() override {
        clearProbeStoreOverrides();
        ProbeKitSuite::TearDown();
    }

    // The run's output and its status (-1 while it has not ended).
    std::string runProbe(const std::optional<std::filesystem::path>& images) {
        ProbeRun run;
        run.executor = &executor;
        run.output.out = &out;
        run.output.endProcess = [this](int code) { status = code; };
        if (images) {
            run.launch.environment.emplace(std::string(groupSingleMemberImageVariable),
                                           images->string());
        }
        settle(runGroupSingleMemberOutline(run, stage()));
        return out.str();
    }

    std::ostringstream out;
    int status = -1;
};

TEST_F(GroupSingleMemberOutlineRunTest, TheGroupOutlinesAtTwoMembersNeverAtOneAndFusesBack) {
    const auto images = scratch.path() / "images";
    std::filesystem::create_directories(images);
    const std::string output = runProbe(images);
    const char* const lines[] = {
        "PROBE GROUP-SINGLE-MEMBER-OUTLINE-0 (record shape matches the developer's): OK "
        "(flavour=memberStrip)",
        "PROBE GROUP-SINGLE-MEMBER-OUTLINE-2 (one present member draws NO outline): OK "
        "(border=nil)",
        "PROBE GROUP-SINGLE-MEMBER-OUTLINE-2 (no fused container renders): OK\n",
        "PROBE GROUP-SINGLE-MEMBER-OUTLINE-2 (the record survives untouched): OK\n",
        "PROBE GROUP-SINGLE-MEMBER-OUTLINE-3 (placement pin survives the round trip): OK "
        "({\"pinned\":1})",
        "PROBE GROUP-SINGLE-MEMBER-OUTLINE-3 (the outline is back): OK\n",
        "OK GROUP-SINGLE-MEMBER-OUTLINE outline draws at two members, never at one, and re-fuse "
        "preserves the record and its placement\n",
    };
    for (const char* line : lines) {
        EXPECT_NE(output.find(line), std::string::npos) << line << "\n" << output;
    }
    EXPECT_NE(output.find("PROBE GROUP-SINGLE-MEMBER-OUTLINE-1 (two present members draw the "
                          "outline): OK (border={"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("PROBE GROUP-SINGLE-MEMBER-OUTLINE-3 (re-fuses into the SAME record): "
                          "OK (group:usergroup:"),
              std::string::npos)
        << output;
    EXPECT_EQ(output.find(": FAIL"), std::string::npos) << output;
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(std::filesystem::is_regular_file(images / std::string(twoMembersImage)));
    EXPECT_TRUE(std::filesystem::is_regular_file(images / std::string(oneMemberImage)));
}

TEST_F(GroupSingleMemberOutlineRunTest, AFolderThatDoesNotExistGetsNoPicturesAndFailsNothing) {
    const auto missing = scratch.path() / "missing";
    const std::string output = runProbe(missing);
    EXPECT_EQ(status, 0) << output;
    EXPECT_FALSE(std::filesystem::exists(missing));
}

} // namespace
} // namespace vorlane::probes::SingleMemberOutlineChecks
