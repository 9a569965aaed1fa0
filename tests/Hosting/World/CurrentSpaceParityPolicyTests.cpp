// Which differences between the bar's windows and the live roster of the current Space are
// expected.
#include "Hosting/World/CurrentSpaceParityPolicy.h"

#include <gtest/gtest.h>

namespace vorlane::CurrentSpaceParityPolicy {
namespace {

TEST(CurrentSpaceParityPolicyTest, OnlyAnOffScreenMemberIsAnExpectedExtra) {
    EXPECT_EQ(classify(true, false), ExtraVerdict::expectedOffScreenMember);
    EXPECT_EQ(classify(true, true), ExtraVerdict::unexpected);
    EXPECT_EQ(classify(false, false), ExtraVerdict::unexpected);
    EXPECT_EQ(classify(false, true), ExtraVerdict::unexpected);
}

TEST(CurrentSpaceParityPolicyTest, OnlyAFilteredTitlelessWindowIsAnExpectedAbsence) {
    EXPECT_EQ(classifyMissing(true, true), MissingVerdict::expectedTitlelessFiltered);
    EXPECT_EQ(classifyMissing(true, false), MissingVerdict::unexpected);
    EXPECT_EQ(classifyMissing(false, true), MissingVerdict::unexpected);
    EXPECT_EQ(classifyMissing(false, false), MissingVerdict::unexpected);
}

} // namespace
} // namespace vorlane::CurrentSpaceParityPolicy
