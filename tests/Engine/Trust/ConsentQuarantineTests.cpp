// Consent and quarantine in memory: consent per extension whatever the image, the crash ledger's
// budget and its sticky quarantine, and stores that stay whole when used from many threads.
#include "Engine/Trust/InMemoryConsentStore.h"
#include "Engine/Trust/InMemoryQuarantineStore.h"
#include "Engine/Trust/QuarantineLedger.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace vorlane {
namespace {

// Exercises the two in-memory stores and the ledger that sits on one of them. The consent store
// keeps one yes or no per id. The ledger keeps its counts and flags in the quarantine store it is
// given, so the tests drive the ledger and read the result from the store. The last test uses both
// stores from several threads at once.
TEST(InMemoryConsentStore, ConsentIsPerExtensionWhateverTheDigest) {
    InMemoryConsentStore store;
    EXPECT_FALSE(store.hasConsent("a", std::nullopt));
    store.grantConsent("a");
    store.grantConsent("a");
    const std::vector<std::optional<std::string>> digests{std::nullopt, "d1", "d2"};
    for (const auto& digest : digests) {
        EXPECT_TRUE(store.hasConsent("a", digest)) << digest.value_or("none");
        EXPECT_FALSE(store.hasConsent("b", digest)) << digest.value_or("none");
    }
    store.revokeConsent("a");
    EXPECT_FALSE(store.hasConsent("a", "d1")) << "granting twice is still one consent";
    // Revoking a consent that is already gone has no effect.
    store.revokeConsent("a");
    EXPECT_FALSE(store.hasConsent("a", std::nullopt));
}

TEST(QuarantineLedger, TheFourthFailureQuarantinesWithBudgetThree) {
    auto store = std::make_shared<InMemoryQuarantineStore>();
    QuarantineLedger ledger(3, store);
    EXPECT_EQ(ledger.budget(), 3);
    EXPECT_FALSE(ledger.isQuarantined("x"));
    EXPECT_EQ(store->record("x"), std::nullopt);

    // Each record is the failure count and the quarantine flag. The flag is set once the count
    // exceeds the budget: 3 > 3 is false, 4 > 3 is true. Failures are still counted after that.
    const std::vector<QuarantineRecord> expected{
        {1, false}, {2, false}, {3, false}, {4, true}, {5, true}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ledger.recordFailure("x");
        EXPECT_EQ(store->record("x"), expected[i]) << "after failure " << i + 1;
        EXPECT_EQ(ledger.isQuarantined("x"), expected[i].quarantined) << "after failure " << i + 1;
    }
    EXPECT_EQ(store->record("y"), std::nullopt) << "records are per extension";

    // Clearing removes the record altogether instead of storing a zero count, so the extension
    // looks as if it had never failed.
    ledger.clear("x");
    EXPECT_EQ(store->record("x"), std::nullopt);
    EXPECT_FALSE(ledger.isQuarantined("x"));
    ledger.recordFailure("x");
    EXPECT_EQ(store->record("x"), (QuarantineRecord{1, false})) << "clearing resets the count";
}

TEST(QuarantineLedger, BudgetsAndExplicitQuarantine) {
    struct Case {
        // The number of failures tolerated. With 0 the first failure already quarantines (1 > 0),
        // and a negative budget behaves the same way.
        std::int64_t budget;
        int failures;
        QuarantineRecord expected;
    };
    const std::vector<Case> cases{
        {0, 1, {1, true}},  {1, 1, {1, false}}, {1, 2, {2, true}},
        {-1, 1, {1, true}}, {3, 3, {3, false}},
    };
    for (const auto& c : cases) {
        // All cases use the id "x", so each needs its own store to start without a record.
        auto store = std::make_shared<InMemoryQuarantineStore>();
        QuarantineLedger ledger(c.budget, store);
        for (int i = 0; i < c.failures; ++i) {
            ledger.recordFailure("x");
        }
        EXPECT_EQ(store->record("x"), c.expected)
            << "budget " << c.budget << ", failures " << c.failures;
    }

    auto store = std::make_shared<InMemoryQuarantineStore>();
    QuarantineLedger ledger(3, store);
    ledger.quarantine("fresh");
    EXPECT_EQ(store->record("fresh"), (QuarantineRecord{0, true}));
    // One failure is within the budget of 3, so the count alone would not quarantine; the flag set
    // earlier has to be carried over.
    ledger.recordFailure("fresh");
    EXPECT_EQ(store->record("fresh"), (QuarantineRecord{1, true})) << "quarantine is sticky";

    ledger.recordFailure("counted");
    ledger.recordFailure("counted");
    ledger.quarantine("counted");
    EXPECT_EQ(store->record("counted"), (QuarantineRecord{2, true})) << "the count is kept";

    // Clearing an unknown id is allowed and leaves no record behind.
    ledger.clear("never-recorded");
    EXPECT_EQ(store->record("never-recorded"), std::nullopt);

    // A count read back from storage may be at the top of its range; it must not wrap around.
    store->setRecord({std::numeric_limits<std::int64_t>::max(), false}, "worn");
    // The count stays at the maximum, which is above 3, so the failure still quarantines. A
    // wrapped count would be negative and look far below the budget.
    ledger.recordFailure("worn");
    EXPECT_EQ(store->record("worn"),
              (QuarantineRecord{std::numeric_limits<std::int64_t>::max(), true}));

    // A missing store is refused on construction, not at the first failure.
    EXPECT_THROW(QuarantineLedger(3, nullptr), std::invalid_argument);
}

TEST(InMemoryStores, StayWholeUnderConcurrentUse) {
    InMemoryConsentStore consent;
    InMemoryQuarantineStore quarantine;
    constexpr int kThreads = 4;
    constexpr int kEach = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop changes it while the threads run; the stores are
        // captured by reference and outlive the threads, which are joined below.
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                const std::string id = "ext." + std::to_string(t) + "." + std::to_string(i);
                consent.grantConsent(id);
                // The threads compete for this one id, but each follows its grant with a revoke,
                // so none is left at the end in whatever order they interleave. The shared
                // quarantine record below works the same way.
                consent.grantConsent("shared");
                consent.revokeConsent("shared");
                quarantine.setRecord({i, i % 2 == 0}, id);
                quarantine.setRecord({i, false}, "shared");
                quarantine.clearRecord("shared");
            }
        });
    }
    // Joining comes before the checks: only then are all writes finished, and a failed assertion
    // that left the test with running threads would end the program.
    for (auto& thread : threads) {
        thread.join();
    }
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kEach; ++i) {
            const std::string id = "ext." + std::to_string(t) + "." + std::to_string(i);
            // Each of the 4 * 500 = 2000 ids is written by one thread only, so a missing or
            // altered entry means the store lost a write.
            ASSERT_TRUE(consent.hasConsent(id, std::nullopt)) << id;
            ASSERT_EQ(quarantine.record(id), (QuarantineRecord{i, i % 2 == 0})) << id;
        }
    }
    EXPECT_FALSE(consent.hasConsent("shared", std::nullopt));
    EXPECT_EQ(quarantine.record("shared"), std::nullopt);
}

} // namespace
} // namespace vorlane
