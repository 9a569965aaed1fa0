// A fixture bar's motion records stay bounded however long the bar runs: the latest entries of
// each record are kept, and so is everything of the identities a probe registered. The member
// motion trace keeps only the identities entered, at most sixteen decisions each.
#include "Probes/Kit/ProbeMotionRecords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

using Rect = platform::Rect;

TEST(ProbeMotionRecordsBounds, TheRecordsKeepTheLatestEntriesAndTheIdentitiesAProbeRegistered) {
    ProbeMotionRecords records;
    const auto item = [](std::size_t i) { return ItemIdentity{"item" + std::to_string(i)}; };
    const Rect from{{1, 2}, {3, 4}};
    records.watchMoveOrigins(ItemIdentity{"watched"});
    for (std::size_t pass = 0; pass < 20; ++pass) {
        records.noteDecisions({{ItemIdentity{"watched"}, FrameMotionPolicy::Motion::move(from)},
                               {ItemIdentity{"snapped"}, FrameMotionPolicy::Motion::snap()}});
        records.noteGlideStart(ItemIdentity{"watched"}, from);
    }
    const std::size_t others = ProbeMotionRecords::capacity + 6;
    for (std::size_t i = 0; i < others; ++i) {
        records.noteDuration(double(i));
        records.noteDecisions({{item(i), FrameMotionPolicy::Motion::move(from)}});
        records.noteGlideStart(item(i), from);
    }
    // One entry per pass and per item moved, however long the program runs: the oldest go.
    EXPECT_EQ(records.motionDurationLog().size(), ProbeMotionRecords::capacity);
    EXPECT_EQ(records.motionDurationLog().front(), 6.0);
    EXPECT_EQ(records.motionDurationLog().back(), double(others - 1));
    EXPECT_EQ(records.moveDecisionCountEntries(), ProbeMotionRecords::capacity);
    EXPECT_EQ(records.glideStartFrameEntries(), ProbeMotionRecords::capacity);
    EXPECT_EQ(records.moveDecisionCount(item(6)), 0);
    EXPECT_EQ(records.moveDecisionCount(item(7)), 1);
    EXPECT_FALSE(records.glideStartFrame(item(6)));
    EXPECT_EQ(records.glideStartFrame(item(others - 1)), from);
    // The registered identity keeps its count, its starting frames (at most sixteen) and its
    // glide start; an identity nobody registered records no starting frames.
    EXPECT_EQ(records.moveDecisionCount(ItemIdentity{"watched"}), 20);
    EXPECT_EQ(records.watchedMoveOrigins(ItemIdentity{"watched"}),
              std::vector<Rect>(ProbeMotionRecords::watchedOriginCapacity, from));
    EXPECT_EQ(records.glideStartFrame(ItemIdentity{"watched"}), from);
    EXPECT_FALSE(records.watchedMoveOrigins(item(others - 1)));
    EXPECT_EQ(records.moveDecisionCount(ItemIdentity{"snapped"}), 0);
    EXPECT_EQ(records.lastMotionDecisions().size(), 1u);
}

TEST(ProbeMotionRecordsBounds, ARecentWriteKeepsAnOldKey) {
    RecentKeyedRecord<int> record(2);
    const auto none = [](const ItemIdentity&) { return false; };
    record.write(ItemIdentity{"a"}, none) = 1;
    record.write(ItemIdentity{"b"}, none) = 2;
    record.write(ItemIdentity{"a"}, none) += 1;
    record.write(ItemIdentity{"c"}, none) = 3;
    EXPECT_EQ(record.size(), 2u);
    ASSERT_TRUE(record.find(ItemIdentity{"a"}));
    EXPECT_EQ(*record.find(ItemIdentity{"a"}), 2);
    EXPECT_FALSE(record.find(ItemIdentity{"b"}));
}

TEST(MemberMotionTrace, OnlyWatchedMembersAreRecordedAndEachAtMostSixteenTimes) {
    MemberMotionTrace::reset();
    MemberMotionTrace::watch(ItemIdentity{"window:ed:1"});
    ProbeMotionRecords records;
    const Rect from{{1, 2}, {3, 4}};
    records.noteMemberDecisions({{ItemIdentity{"window:ed:1"}, FrameMotionPolicy::Motion::snap()},
                                 {ItemIdentity{"window:ed:2"}, FrameMotionPolicy::Motion::snap()}});
    for (int pass = 0; pass < 20; ++pass) {
        records.noteMemberDecisions(
            {{ItemIdentity{"window:ed:1"}, FrameMotionPolicy::Motion::move(from)},
             {ItemIdentity{"window:ed:2"}, FrameMotionPolicy::Motion::move(from)}});
    }
    const auto watched = MemberMotionTrace::decisions(ItemIdentity{"window:ed:1"});
    ASSERT_TRUE(watched);
    EXPECT_EQ(watched->size(), MemberMotionTrace::capacity);
    EXPECT_EQ(watched->front(), FrameMotionPolicy::Motion::snap());
    EXPECT_EQ(watched->back(), FrameMotionPolicy::Motion::move(from));
    EXPECT_FALSE(MemberMotionTrace::decisions(ItemIdentity{"window:ed:2"}));
    // Watching again keeps what was recorded; a reset forgets every identity.
    MemberMotionTrace::watch(ItemIdentity{"window:ed:1"});
    EXPECT_EQ(MemberMotionTrace::decisions(ItemIdentity{"window:ed:1"})->size(),
              MemberMotionTrace::capacity);
    MemberMotionTrace::reset();
    EXPECT_FALSE(MemberMotionTrace::decisions(ItemIdentity{"window:ed:1"}));
}

} // namespace
} // namespace vorlane::probes
