// The chrome strategy registry (last registration wins, replaced strategies never return, stale
// and repeated disposals do nothing, main-thread disposal) and the content extent sums.
#include "Engine/Configuration/ChromeContentAssembly.h"
#include "Engine/Configuration/ChromeStrategyRegistry.h"

#include "Platform/Scheduling/MainThread.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace vorlane {
namespace {

class FixedChrome final : public ChromeStrategy {
public:
    explicit FixedChrome(double itemSize) { config_.itemSize = itemSize; }
    ChromeConfig chrome() override { return config_; }

private:
    ChromeConfig config_;
};

struct ChromeStrategyRegistryTest : ::testing::Test {
    std::shared_ptr<ChromeStrategyRegistry> registry = ChromeStrategyRegistry::create();
    std::shared_ptr<ChromeStrategy> a = std::make_shared<FixedChrome>(30);
    std::shared_ptr<ChromeStrategy> b = std::make_shared<FixedChrome>(40);
};

TEST_F(ChromeStrategyRegistryTest, StartsEmptyAndTheLastRegistrationIsActive) {
    EXPECT_EQ(registry->active(), nullptr);
    const auto tokenA = registry->registerStrategy(a);
    EXPECT_EQ(registry->active(), a);
    EXPECT_EQ(registry->active()->chrome().itemSize, 30);
    const auto tokenB = registry->registerStrategy(b);
    EXPECT_EQ(registry->active(), b);
    // Through the interface the extensions see.
    const ChromeRegistry& view = *registry;
    EXPECT_EQ(view.active(), b);
}

TEST_F(ChromeStrategyRegistryTest, AReplacedStrategyNeverComesBack) {
    const auto tokenA = registry->registerStrategy(a);
    const auto tokenB = registry->registerStrategy(b);
    tokenA->dispose();
    EXPECT_EQ(registry->active(), b);
    tokenB->dispose();
    EXPECT_EQ(registry->active(), nullptr);
    tokenA->dispose();
    EXPECT_EQ(registry->active(), nullptr);
}

TEST_F(ChromeStrategyRegistryTest, TwoRegistrationsOfOneStrategyEndWithEitherToken) {
    for (int first = 0; first < 2; ++first) {
        const std::shared_ptr<platform::Disposable> tokens[] = {registry->registerStrategy(a),
                                                                registry->registerStrategy(a)};
        EXPECT_EQ(registry->active(), a);
        tokens[first]->dispose();
        EXPECT_EQ(registry->active(), nullptr);
        tokens[1 - first]->dispose();
        EXPECT_EQ(registry->active(), nullptr);
    }
}

TEST_F(ChromeStrategyRegistryTest, ASecondDisposeDoesNothingEvenAfterReRegistering) {
    const auto first = registry->registerStrategy(a);
    first->dispose();
    const auto second = registry->registerStrategy(a);
    first->dispose();
    EXPECT_EQ(registry->active(), a);
    second->dispose();
    EXPECT_EQ(registry->active(), nullptr);
}

TEST_F(ChromeStrategyRegistryTest, DroppingATokenKeepsTheRegistration) {
    registry->registerStrategy(a);
    EXPECT_EQ(registry->active(), a);
}

TEST_F(ChromeStrategyRegistryTest, TokensKeepNeitherTheRegistryNorTheStrategyAlive) {
    std::weak_ptr<ChromeStrategy> weakA = a;
    const auto tokenA = registry->registerStrategy(std::move(a));
    const auto tokenB = registry->registerStrategy(b);
    EXPECT_TRUE(weakA.expired());
    tokenA->dispose();
    EXPECT_EQ(registry->active(), b);

    std::weak_ptr<ChromeStrategyRegistry> weakRegistry = registry;
    registry.reset();
    EXPECT_TRUE(weakRegistry.expired());
    tokenB->dispose(); // the registry is gone: nothing to do, nothing to touch
}

TEST_F(ChromeStrategyRegistryTest, RefusesANullStrategy) {
    EXPECT_THROW(registry->registerStrategy(nullptr), std::invalid_argument);
    EXPECT_EQ(registry->active(), nullptr);
}

TEST_F(ChromeStrategyRegistryTest, DisposingOffTheMainThreadIsReported) {
    ASSERT_TRUE(platform::isMainThread());
    std::vector<std::string> violations;
    const auto previous = platform::setMainThreadViolationHandler(
        [&violations](const char* where) { violations.emplace_back(where); });
    const auto token = registry->registerStrategy(a);
    std::thread([&token] { token->dispose(); }).join();
    platform::setMainThreadViolationHandler(previous);
    ASSERT_EQ(violations.size(), 1u);
    EXPECT_EQ(violations[0], "ChromeDisposable.dispose");
}

TEST(ChromeContentAssembly, SumsExtentsGapsAndEndRoom) {
    const struct {
        std::vector<double> extents;
        double gap;
        double endPad;
        double itemSize;
        double expected;
    } rows[] = {
        {{}, 8, 10, 36, 56},      {{36, 36, 36}, 8, 10, 36, 144},
        {{36}, 8, 10, 36, 56},    {{36, 36, 36}, -4, 10, 36, 120},
        {{20, 30}, 5, 0, 99, 55}, {{}, 8, 0, 44, 44},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ChromeContentAssembly::settledContentExtent(row.extents, row.gap, row.endPad,
                                                              row.itemSize),
                  row.expected);
    }
}

TEST(ChromeContentAssembly, PairGapsReplaceTheGapWhereTheyAreGiven) {
    const struct {
        std::vector<double> extents;
        double gap;
        std::vector<double> pairGaps;
        double expected;
    } rows[] = {
        {{36, 36, 36}, 8, {2}, 20 + (2 + 8 + 108)},
        {{36}, 8, {2}, 56},
        {{}, 8, {2}, 36 + 20},
        {{36, 36, 36}, 8, {}, 144},
        // Entries beyond the last pair are not used.
        {{10, 20}, 8, {1, 100, 1000}, 20 + (1 + 30)},
        {{10, 20, 30}, 1, {-6, 4}, 20 + (-2 + 60)},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(
            ChromeContentAssembly::settledContentExtent(row.extents, row.gap, row.pairGaps, 10, 36),
            row.expected);
    }
}

} // namespace
} // namespace vorlane
