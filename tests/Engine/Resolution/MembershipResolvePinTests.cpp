// Pinning the member a source makes of a drop.
#include "Engine/Resolution/MembershipStore.h"
#include "tests/Engine/Resolution/ResolutionHostTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using test_support::ScriptedSource;

class ResolvePin : public ::testing::Test {
protected:
    ResolvePin() { platform::setMainExecutor(&executor); }
    ~ResolvePin() override { platform::setMainExecutor(nullptr); }

    platform::ManualExecutor executor;
    MembershipStore store;
    std::shared_ptr<ScriptedSource> source = std::make_shared<ScriptedSource>("documents", false);
};

TEST_F(ResolvePin, ASourceThatTakesNothingChangesNothing) {
    auto task = store.resolvePin(DropInfo{}, source, ContextKey::everywhere());
    executor.runUntilIdle();
    ASSERT_TRUE(task.isReady());
    EXPECT_FALSE(task.result().has_value());
    EXPECT_TRUE(store.portableEntries().empty());
}

TEST_F(ResolvePin, PinsTheMemberUnderTheSourceAndScopeAndKeepsChangesMadeMeanwhile) {
    source->pinTargetAnswer = ItemIdentity{"d"};
    source->pinDelay = 10ms;
    const ContextKey monitor{"monitor-1", std::nullopt};
    auto task = store.resolvePin(DropInfo{}, source, monitor);
    executor.runUntilIdle();
    // The user pins something else while the source works.
    store.pin(ItemIdentity{"e"}, "documents", monitor);
    executor.advanceBy(10ms);
    executor.runUntilIdle();
    ASSERT_TRUE(task.isReady());
    EXPECT_EQ(task.result(), ItemIdentity{"d"});
    EXPECT_EQ(store.current("documents", monitor).added,
              (std::vector<ItemIdentity>{ItemIdentity{"e"}, ItemIdentity{"d"}}));
    EXPECT_EQ(store.current("documents", ContextKey::everywhere()), MembershipOverride::none());
}

TEST(ResolvePinLifetime, AStoreGoneBeforeTheSourceAnswersPinsNothingAndDoesNotCrash) {
    platform::ManualExecutor executor;
    platform::setMainExecutor(&executor);
    auto source = std::make_shared<ScriptedSource>("documents", false);
    source->pinTargetAnswer = ItemIdentity{"d"};
    source->pinDelay = 10ms;
    auto store = std::make_unique<MembershipStore>();
    auto task = store->resolvePin(DropInfo{}, source, ContextKey::everywhere());
    store.reset();
    executor.advanceBy(10ms);
    executor.runUntilIdle();
    ASSERT_TRUE(task.isReady());
    EXPECT_EQ(task.result(), ItemIdentity{"d"});
    platform::setMainExecutor(nullptr);
}

} // namespace
} // namespace vorlane
