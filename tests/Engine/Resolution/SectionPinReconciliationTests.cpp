// Pin positions of a rendered order.
#include "Engine/Resolution/SectionPinReconciliation.h"

#include <gtest/gtest.h>

namespace vorlane {
namespace {

// An index counts the earlier entries of the same section, wherever they stand in the whole order.
// With left, right, left, right, the third item is the second of "left" and gets 1.
TEST(SectionPinReconciliation, GivesEachIdentityItsIndexWithinItsSection) {
    struct Case {
        const char* name;
        std::vector<RenderedItem> order;
        std::unordered_map<ItemIdentity, std::int64_t> expected;
    };
    const ItemIdentity a{"A"}, b{"B"}, c{"C"}, d{"D"};
    const std::vector<Case> cases{
        {"three items of one section",
         {{a, "main"}, {b, "main"}, {c, "main"}},
         {{a, 0}, {b, 1}, {c, 2}}},
        {"nothing drawn", {}, {}},
        {"each section counts from 0",
         {{a, "launchers"}, {b, "launchers"}, {c, "primary"}, {d, "primary"}},
         {{a, 0}, {b, 1}, {c, 0}, {d, 1}}},
        {"sections interleaved in the order",
         {{a, "left"}, {b, "right"}, {c, "left"}, {d, "right"}},
         {{a, 0}, {b, 0}, {c, 1}, {d, 1}}},
        {"a repeated identity keeps its first index",
         {{a, "main"}, {b, "main"}, {a, "main"}, {c, "main"}},
         {{a, 0}, {b, 1}, {c, 3}}},
    };
    // In the last case the second A keeps its old entry of 0 but still uses up index 2, so C gets
    // 3. The maps compare by content, so their iteration order has no effect.
    for (const auto& test : cases) {
        EXPECT_EQ(SectionPinReconciliation::reconciled(test.order), test.expected) << test.name;
    }
}

} // namespace
} // namespace vorlane
