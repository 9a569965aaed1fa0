// Registration tokens against a small registry: at-most-once removal, weak reference to the
// registry, no disposal on destruction, and grouped disposal in reverse order.
#include "Platform/Lifetime/Disposable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vorlane::platform {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Entries under integer ids that are never reused, removed through their tokens.
class SampleRegistry : public std::enable_shared_from_this<SampleRegistry> {
public:
    explicit SampleRegistry(std::shared_ptr<int> removalCalls = std::make_shared<int>(0))
        : removalCalls_(std::move(removalCalls)) {}

    std::shared_ptr<Disposable> add(std::string value) {
        const int id = nextId_++;
        entries_.emplace(id, std::move(value));
        // The counter is captured by value so calls are seen even after the registry is gone.
        return makeRegistryToken<SampleRegistry>(
            weak_from_this(), [id, calls = removalCalls_](SampleRegistry& registry) {
                ++*calls;
                registry.entries_.erase(id);
            });
    }

    std::vector<std::string> values() const {
        std::vector<std::string> result;
        for (const auto& entry : entries_) {
            result.push_back(entry.second);
        }
        return result;
    }

private:
    int nextId_ = 1;
    std::map<int, std::string> entries_;
    std::shared_ptr<int> removalCalls_;
};

TEST(RegistryToken, DisposeRemovesOnlyItsOwnEntryAndOnlyOnce) {
    auto calls = std::make_shared<int>(0);
    auto registry = std::make_shared<SampleRegistry>(calls);
    auto a = registry->add("a");
    auto b = registry->add("b");
    a->dispose();
    EXPECT_THAT(registry->values(), ElementsAre("b"));
    a->dispose();
    a->dispose();
    EXPECT_EQ(*calls, 1);
    EXPECT_THAT(registry->values(), ElementsAre("b"));

    // A stale token stays stale when newer registrations arrive.
    auto c = registry->add("c");
    a->dispose();
    EXPECT_THAT(registry->values(), ElementsAre("b", "c"));
    c->dispose();
    b->dispose();
    EXPECT_THAT(registry->values(), IsEmpty());
    EXPECT_EQ(*calls, 3);
}

TEST(RegistryToken, DestroyingATokenKeepsTheRegistration) {
    auto registry = std::make_shared<SampleRegistry>();
    registry->add("dropped on purpose");
    { auto held = registry->add("held"); }
    EXPECT_THAT(registry->values(), ElementsAre("dropped on purpose", "held"));
}

TEST(RegistryToken, RefersToTheRegistryWeaklyAndIgnoresItOnceGone) {
    auto calls = std::make_shared<int>(0);
    auto registry = std::make_shared<SampleRegistry>(calls);
    std::weak_ptr<SampleRegistry> watch = registry;
    auto token = registry->add("a");
    registry.reset();
    EXPECT_TRUE(watch.expired()) << "the token must not keep its registry alive";
    token->dispose(); // must neither call in nor touch freed memory (ASan would see it)
    token->dispose();
    EXPECT_EQ(*calls, 0);
}

TEST(RegistryToken, TokenMadeForAnAlreadyGoneRegistryDoesNothing) {
    auto calls = std::make_shared<int>(0);
    std::weak_ptr<SampleRegistry> gone = std::make_shared<SampleRegistry>();
    auto token = makeRegistryToken<SampleRegistry>(gone, [calls](SampleRegistry&) { ++*calls; });
    token->dispose();
    EXPECT_EQ(*calls, 0);
}

TEST(RegistryToken, ReleasesWhatTheRemovalHoldsOnceDisposed) {
    auto registry = std::make_shared<SampleRegistry>();
    auto payload = std::make_shared<int>(0);
    std::weak_ptr<int> watch = payload;
    auto token =
        makeRegistryToken<SampleRegistry>(registry, [payload](SampleRegistry&) { ++*payload; });
    payload.reset();
    ASSERT_FALSE(watch.expired());
    token->dispose();
    EXPECT_TRUE(watch.expired());
}

TEST(RegistryToken, RemovalThatDisposesItsOwnTokenRunsOnce) {
    auto registry = std::make_shared<SampleRegistry>();
    int calls = 0;
    std::shared_ptr<Disposable> token;
    token = makeRegistryToken<SampleRegistry>(registry, [&](SampleRegistry&) {
        ++calls;
        token->dispose();
    });
    token->dispose();
    EXPECT_EQ(calls, 1);
}

// Records the order in which tokens are disposed.
class RecordingDisposable final : public Disposable {
public:
    RecordingDisposable(std::vector<std::string>& log, std::string name)
        : log_(log), name_(std::move(name)) {}
    void dispose() override { log_.push_back(name_); }

private:
    std::vector<std::string>& log_;
    std::string name_;
};

TEST(CompositeDisposable, DisposesChildrenLastFirstAndOnce) {
    std::vector<std::string> log;
    CompositeDisposable group;
    for (const char* name : {"first", "second", "third"}) {
        group.add(std::make_shared<RecordingDisposable>(log, name));
    }
    group.add(std::make_shared<NullDisposable>());
    group.dispose();
    group.dispose();
    EXPECT_THAT(log, ElementsAre("third", "second", "first"));
}

TEST(CompositeDisposable, ChildAddedAfterDisposalIsDisposedAtOnce) {
    std::vector<std::string> log;
    CompositeDisposable group;
    group.dispose();
    group.add(std::make_shared<RecordingDisposable>(log, "late"));
    EXPECT_THAT(log, ElementsAre("late"));
    group.dispose();
    EXPECT_THAT(log, ElementsAre("late"));
}

TEST(CompositeDisposable, DestroyingTheGroupDisposesNothingAndNullIsRefused) {
    auto registry = std::make_shared<SampleRegistry>();
    {
        CompositeDisposable group;
        group.add(registry->add("a"));
        EXPECT_THROW(group.add(nullptr), std::invalid_argument);
    }
    EXPECT_THAT(registry->values(), ElementsAre("a"));

    CompositeDisposable group;
    group.add(registry->add("b"));
    group.add(registry->add("c"));
    group.dispose();
    EXPECT_THAT(registry->values(), ElementsAre("a"));
}

} // namespace
} // namespace vorlane::platform
