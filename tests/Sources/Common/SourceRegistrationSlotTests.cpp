// The slot every item source keeps its registration in: what a second registration replaces and
// disposes, what a refused one leaves, whom the change handler signals, and what the slot's end
// disposes.
#include "Sources/Common/SourceRegistrationSlot.h"

#include "Platform/Scheduling/FirstPicture.h"
#include "Platform/Scheduling/ManualExecutor.h"
#include "tests/Sources/SourcesTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using test_support::FixedSource;

// Writes its name into a shared log when disposed.
class LoggedToken final : public platform::Disposable {
public:
    LoggedToken(std::string name, std::shared_ptr<std::vector<std::string>> log)
        : name_(std::move(name)), log_(std::move(log)) {}
    void dispose() override { log_->push_back(name_); }

private:
    std::string name_;
    std::shared_ptr<std::vector<std::string>> log_;
};

// Hands out "registration N" tokens, or refuses while `refuses` is set; records signals.
class LoggingRegistry final : public SourceRegistration {
public:
    explicit LoggingRegistry(std::shared_ptr<std::vector<std::string>> log)
        : log_(std::move(log)) {}
    std::shared_ptr<platform::Disposable>
    registerSource(std::shared_ptr<ItemSource> source) override {
        if (refuses) {
            throw std::runtime_error("refused " + source->id());
        }
        return std::make_shared<LoggedToken>("registration " + std::to_string(++count_), log_);
    }
    void signal(const std::string& sourceID) override { signals.push_back(sourceID); }

    bool refuses = false;
    std::vector<std::string> signals;

private:
    std::shared_ptr<std::vector<std::string>> log_;
    int count_ = 0;
};

class SourceRegistrationSlotTest : public ::testing::Test {
protected:
    // Keeps the last handler and hands out "subscription N" tokens.
    SourceRegistrationSlot::Subscribe subscribe() {
        return [this](std::function<void()> handler) {
            handler_ = std::move(handler);
            return std::make_shared<LoggedToken>("subscription " + std::to_string(++subscriptions_),
                                                 log);
        };
    }
    void change() const { handler_(); }

    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<LoggingRegistry> registry = std::make_shared<LoggingRegistry>(log);
    std::shared_ptr<FixedSource> source = std::make_shared<FixedSource>("source");

private:
    std::function<void()> handler_;
    int subscriptions_ = 0;
};

TEST_F(SourceRegistrationSlotTest, RegisteringAgainReplacesAndDisposesTheSubscriptionAndToken) {
    SourceRegistrationSlot slot;
    EXPECT_FALSE(slot.hasRegistration());
    EXPECT_FALSE(slot.hasSubscription());
    slot.registerIn(registry, source, subscribe());
    EXPECT_TRUE(slot.hasRegistration());
    EXPECT_TRUE(slot.hasSubscription());
    EXPECT_TRUE(log->empty());

    // The new registration is in before the old one goes, so the source is never withdrawn.
    slot.registerIn(registry, source, subscribe());
    EXPECT_EQ(*log, (std::vector<std::string>{"subscription 1", "registration 1"}));
}

TEST_F(SourceRegistrationSlotTest, ARefusedRegistrationLeavesTheEarlierOneInPlace) {
    SourceRegistrationSlot slot;
    slot.registerIn(registry, source, subscribe());
    registry->refuses = true;
    EXPECT_THROW(slot.registerIn(registry, source, subscribe()), std::runtime_error);
    EXPECT_TRUE(log->empty());
    EXPECT_TRUE(slot.hasRegistration());
    EXPECT_TRUE(slot.hasSubscription());
    change();
    EXPECT_EQ(registry->signals, (std::vector<std::string>{"source"}));
}

TEST_F(SourceRegistrationSlotTest, TheHandlerSignalsOnlyWhileTheSourceAndTheRegistryLive) {
    SourceRegistrationSlot slot;
    slot.registerIn(registry, source, subscribe());
    change();
    EXPECT_EQ(registry->signals, (std::vector<std::string>{"source"}));

    source.reset();
    change();
    EXPECT_EQ(registry->signals, (std::vector<std::string>{"source"}));

    auto other = std::make_shared<FixedSource>("other");
    slot.registerIn(registry, other, subscribe());
    const std::weak_ptr<LoggingRegistry> weakRegistry = registry;
    registry.reset();
    EXPECT_TRUE(weakRegistry.expired()); // the handler does not keep the registry alive
    change(); // and with it gone, nothing is signalled and nothing breaks
}

TEST_F(SourceRegistrationSlotTest, WithoutASubscriberOnlyTheTokenIsKept) {
    SourceRegistrationSlot slot;
    slot.registerIn(registry, source);
    EXPECT_TRUE(slot.hasRegistration());
    EXPECT_FALSE(slot.hasSubscription());
    slot.registerIn(registry, source);
    EXPECT_EQ(*log, (std::vector<std::string>{"registration 1"}));
}

TEST_F(SourceRegistrationSlotTest, TheSlotsEndDisposesTheSubscriptionThenTheRegistration) {
    {
        SourceRegistrationSlot slot;
        slot.registerIn(registry, source, subscribe());
    }
    EXPECT_EQ(*log, (std::vector<std::string>{"subscription 1", "registration 1"}));
}

TEST_F(SourceRegistrationSlotTest, AWatchPutOffUntilTheFirstPictureSignalsOnceWhenMade) {
    // A service's watch made once the start's first picture is drawn: what changed before it
    // began is looked at through one signal; with the picture already drawn it is made at once.
    platform::ManualExecutor executor;
    int made = 0;
    const auto counted = [this, &made] {
        return SourceRegistrationSlot::afterFirstPicture(
            [&made, inner = subscribe()](std::function<void()> handler) {
                ++made;
                return inner(std::move(handler));
            });
    };
    SourceRegistrationSlot open;
    open.registerIn(registry, source, counted());
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(registry->signals.empty());

    platform::holdUntilFirstPicture(executor, std::chrono::seconds(3));
    SourceRegistrationSlot held;
    held.registerIn(registry, source, counted());
    EXPECT_TRUE(held.hasSubscription());
    std::optional<SourceRegistrationSlot> gone;
    gone.emplace();
    gone->registerIn(registry, source, counted());
    gone.reset();
    executor.runUntilIdle();
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(registry->signals.empty());

    platform::firstPictureDrawn();
    executor.runUntilIdle();
    // Only the held slot's watch is made (the other ended first), and it signals once.
    EXPECT_EQ(made, 2);
    EXPECT_EQ(registry->signals, (std::vector<std::string>{"source"}));
    change();
    EXPECT_EQ(registry->signals, (std::vector<std::string>{"source", "source"}));
    platform::releaseFirstPictureHold();
}

} // namespace
} // namespace vorlane
