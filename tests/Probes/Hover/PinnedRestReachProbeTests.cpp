// The pinned item rest reach probe's lists of identities.
#include "Probes/Hover/PinnedRestReachProbe.h"

#include <gtest/gtest.h>

namespace vorlane::probes {
namespace {

TEST(PinnedRestReachTokens, NamesAtMostTheFirstFiveQuoted) {
    EXPECT_EQ(PinnedRestReachProbe::tokenList({}), "[]");
    EXPECT_EQ(PinnedRestReachProbe::tokenList({"type:trash"}), "[\"type:trash\"]");
    EXPECT_EQ(PinnedRestReachProbe::tokenList({"a", "b", "c", "d", "e", "f", "g"}),
              "[\"a\", \"b\", \"c\", \"d\", \"e\"]");
}

} // namespace
} // namespace vorlane::probes
