// Pin positions of a rendered order.
#include "Engine/Resolution/SectionPinReconciliation.h"

#include <gtest/gtest.h>

namespace vorlane {
namespace {

TEST(SectionPinReconciliation, GivesEachIdentityItsIndexInTheWholeOrder) {
    struct Case {
        const char* name;
        std::vector<ItemIdentity> order;
        std::unordered_map<ItemIdentity, std::int64_t> expected;
    };
    const ItemIdentity a{"A"}, b{"B"}, c{"C"};
    const std::vector<Case> cases{
        {"three items", {a, b, c}, {{a, 0}, {b, 1}, {c, 2}}},
        {"nothing drawn", {}, {}},
        {"a repeated identity keeps its first index", {a, b, a, c}, {{a, 0}, {b, 1}, {c, 3}}},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(SectionPinReconciliation::reconciled(test.order), test.expected) << test.name;
    }
}

} // namespace
} // namespace vorlane
