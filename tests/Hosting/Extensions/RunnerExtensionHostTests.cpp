// Extensions hosted in runner processes, over scripted runners on virtual time: set-up before
// the first poll, the row's status, deaths answered by a new runner, time-outs, quarantine.
#include "Engine/Trust/InMemoryQuarantineStore.h"
#include "Hosting/Extensions/RunnerExtensionHost.h"
#include "Platform/Crypto/Sha256.h"
#include "tests/Support/ExecutorFixture.h"
#include "tests/Support/RecordingResolutionHost.h"
#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vorlane {
namespace {

// A runner as the host sees it: it answers set-up as told and polls with one item, or never
// when it is told to hang.
class ScriptedRunner final : public RunnerProcessTransport {
public:
    platform::Task<bool> setup(std::string imagePath) override {
        // What the runner would load: the bytes behind the name it is given.
        std::string bytes;
        std::getline(std::ifstream(imagePath), bytes);
        log->push_back("setup " + bytes);
        co_return loads;
    }
    platform::Task<std::vector<WireSourceItem>> pollItems(std::vector<OrderedItem>) override {
        log->push_back("poll");
        if (hangs) {
            co_await never.elapsed();
        }
        WireSourceItem item;
        item.id = "runner-item";
        co_return std::vector<WireSourceItem>{item};
    }
    platform::Task<CapabilityInvocationResult> invoke(CapabilityInvocation) override {
        co_return CapabilityInvocationResult::absent();
    }
    platform::Task<std::vector<std::string>> decorationIDs() override {
        log->push_back("decorations");
        co_return decorations;
    }
    // Its one decoration marks every item's label and gives it a trait.
    platform::Task<std::optional<WireDecorationResult>>
    decorate(DecorationRequest request) override {
        log->push_back("decorate " + request.attributes.label.value_or("-"));
        RenderAttributes marked = request.attributes;
        marked.label = "Marked " + request.attributes.label.value_or("");
        co_return WireDecorationResult{marked, TextSet{"marked"}};
    }
    std::shared_ptr<std::vector<std::string>> log;
    std::vector<std::string> decorations;
    bool loads = true;
    bool hangs = false;
    SupervisedTimeout never;
};

class RecordingSources final : public SourceRegistration {
public:
    class Token final : public platform::Disposable {
    public:
        Token(RecordingSources& owner, std::string id) : owner_(&owner), id_(std::move(id)) {}
        void dispose() override { owner_->sources.erase(id_); }

    private:
        RecordingSources* owner_;
        std::string id_;
    };
    std::shared_ptr<platform::Disposable>
    registerSource(std::shared_ptr<ItemSource> source) override {
        const std::string id = source->id();
        sources[id] = std::move(source);
        return std::make_shared<Token>(*this, id);
    }
    void signal(const std::string& sourceID) override { signals.push_back(sourceID); }

    std::map<std::string, std::shared_ptr<ItemSource>> sources;
    std::vector<std::string> signals;
};

// Where the bar's decorations are registered, and which of them were asked to be applied again.
using RecordingDecorationHost = test_support::RecordingResolutionHost<RecordingSources>;

class RunnerExtensionHostTest : public test_support::ExecutorFixture {
protected:
    void SetUp() override {
        ExecutorFixture::SetUp();
        std::ofstream(image) << "image bytes";
        host = RunnerExtensionHost::create(
            ledger, sources, executor,
            [this](const std::string& id) -> std::shared_ptr<RunnerProcessTransport> {
                started.push_back(id);
                auto runner = std::make_shared<ScriptedRunner>();
                runner->log = log;
                runner->loads = nextLoads;
                runner->hangs = nextHangs;
                runner->decorations = nextDecorations;
                runners.push_back(runner);
                return runner;
            },
            [this](const std::string& id) { ended.push_back(id); });
        host->setStatusObserver([this](const std::string& id) { changes.push_back(id); });
    }
    void TearDown() override {
        for (const auto& runner : runners) {
            runner->never.fire();
        }
        executor.runUntilIdle();
        host.reset();
        ExecutorFixture::TearDown();
    }

    // The identifiers of the items the extension's source answers now.
    std::vector<std::string> pollSource() {
        auto source = sources->sources.at("ext");
        std::vector<std::string> ids;
        for (const auto& item : finish(source->items({}))) {
            ids.push_back(item.id);
        }
        return ids;
    }

    std::shared_ptr<QuarantineLedger> ledger =
        std::make_shared<QuarantineLedger>(3, std::make_shared<InMemoryQuarantineStore>());
    std::shared_ptr<RecordingSources> sources = std::make_shared<RecordingSources>();
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    std::vector<std::shared_ptr<ScriptedRunner>> runners;
    std::vector<std::string> started, ended, changes;
    bool nextLoads = true;
    bool nextHangs = false;
    std::vector<std::string> nextDecorations;
    std::shared_ptr<RunnerExtensionHost> host;
    test_support::ScratchFolder scratch;
    std::filesystem::path image = scratch.path() / "ext.so";
    std::string digest = platform::sha256Hex(std::string_view("image bytes"));
};

TEST_F(RunnerExtensionHostTest, TheFirstPollStartsARunnerAndSetsItUpWithTheImageBeforePolling) {
    host->host("ext", image, digest);
    ASSERT_TRUE(sources->sources.contains("ext"));
    EXPECT_EQ(sources->signals, std::vector<std::string>{"ext"});
    EXPECT_TRUE(started.empty()); // nothing starts before the bar asks for items
    EXPECT_EQ(pollSource(), std::vector<std::string>{"runner-item"});
    EXPECT_EQ(started, std::vector<std::string>{"ext"});
    EXPECT_EQ(*log, (std::vector<std::string>{"setup image bytes", "poll"}));
    EXPECT_EQ(host->status("ext"), ActivationStatus::active());
    // Hosting it again only asks for its items again.
    host->host("ext", image, digest);
    EXPECT_EQ(sources->signals.size(), 2u);
    EXPECT_EQ(pollSource().size(), 1u);
    EXPECT_EQ(started.size(), 1u);
}

TEST_F(RunnerExtensionHostTest, ARunnerThatCannotLoadTheImageFailsTheRowAndAnswersNoItems) {
    nextLoads = false;
    host->host("ext", image, digest);
    EXPECT_TRUE(pollSource().empty());
    ASSERT_TRUE(host->status("ext").has_value());
    EXPECT_TRUE(host->status("ext")->is<ActivationStatus::FailedToLoad>());
    EXPECT_EQ(std::count(log->begin(), log->end(), "poll"), 0);
    EXPECT_FALSE(changes.empty());
}

TEST_F(RunnerExtensionHostTest, ADeadRunnerIsChargedAndTheItemsComeBackFromANewRunner) {
    host->host("ext", image, digest);
    EXPECT_EQ(pollSource().size(), 1u);
    host->runnerDied("ext");
    EXPECT_EQ(ledger->store()->record("ext")->crashes, 1);
    EXPECT_EQ(sources->signals.back(), "ext");
    EXPECT_EQ(pollSource().size(), 1u);
    EXPECT_EQ(started.size(), 2u);
    EXPECT_EQ(std::count(log->begin(), log->end(), "setup image bytes"), 2);
}

TEST_F(RunnerExtensionHostTest,
       PastTheBudgetTheExtensionIsQuarantinedItsItemsLeaveAndNoRunnerStarts) {
    host->host("ext", image, digest);
    for (int death = 0; death < 4; ++death) {
        EXPECT_EQ(pollSource().size(), 1u);
        host->runnerDied("ext");
    }
    EXPECT_TRUE(ledger->isQuarantined("ext"));
    EXPECT_FALSE(sources->sources.contains("ext"));
    EXPECT_EQ(host->status("ext"), ActivationStatus::quarantined());
    EXPECT_EQ(ended, std::vector<std::string>{"ext"});
    EXPECT_EQ(started.size(), 4u);
    host->host("ext", image, digest);
    EXPECT_FALSE(sources->sources.contains("ext"));
}

TEST_F(RunnerExtensionHostTest, ASilentRunnerTimesOutAfterTwoSecondsWithNoItemsAndOneFailure) {
    nextHangs = true;
    host->host("ext", image, digest);
    auto source = sources->sources.at("ext");
    auto items = source->items({});
    executor.runUntilIdle();
    ASSERT_FALSE(items.isReady());
    executor.advanceBy(std::chrono::milliseconds(1999));
    ASSERT_FALSE(items.isReady());
    executor.advanceBy(std::chrono::milliseconds(1));
    executor.runUntilIdle();
    ASSERT_TRUE(items.isReady());
    EXPECT_TRUE(items.result().empty());
    EXPECT_EQ(ledger->store()->record("ext")->crashes, 1);
    EXPECT_EQ(ended, std::vector<std::string>{"ext"}) << "the silent runner is ended";
    nextHangs = false;
    EXPECT_EQ(pollSource().size(), 1u);
    EXPECT_EQ(started.size(), 2u);
}

TEST_F(RunnerExtensionHostTest, AnImageChangedSinceItsTrustWasDecidedNeverReachesARunner) {
    std::ofstream(image) << "other bytes";
    host->host("ext", image, digest);
    EXPECT_FALSE(sources->sources.contains("ext"));
    ASSERT_TRUE(host->status("ext").has_value());
    EXPECT_TRUE(host->status("ext")->is<ActivationStatus::FailedToLoad>());
    EXPECT_TRUE(started.empty());
}

TEST_F(RunnerExtensionHostTest, ARunnerLoadsTheCheckedBytesEvenWhenTheFileChangesLater) {
    host->host("ext", image, digest);
    std::ofstream(image) << "swapped";
    EXPECT_EQ(pollSource().size(), 1u);
    EXPECT_EQ(log->front(), "setup image bytes");
}

TEST_F(RunnerExtensionHostTest, StoppingWithdrawsTheItemsAndEndsTheRunner) {
    host->host("ext", image, digest);
    EXPECT_EQ(pollSource().size(), 1u);
    host->stop("ext");
    EXPECT_FALSE(sources->sources.contains("ext"));
    EXPECT_EQ(ended, std::vector<std::string>{"ext"});
    EXPECT_EQ(host->status("ext"), std::nullopt);
}

TEST_F(RunnerExtensionHostTest, ARunnersDecorationsDecorateTheBarsItemsOnceItAnswers) {
    auto decorationHost = std::make_shared<RecordingDecorationHost>();
    host->setDecorationHost(decorationHost);
    nextDecorations = {"ext.mark"};
    host->host("ext", image, digest);
    EXPECT_TRUE(decorationHost->decorationRegistry.ordered().empty())
        << "nothing is asked before set-up";
    (void)pollSource();
    executor.runUntilIdle();
    const auto registered = decorationHost->decorationRegistry.ordered();
    ASSERT_EQ(registered.size(), 1u);
    EXPECT_EQ(registered[0]->id(), "ext.runner");

    RenderAttributes files;
    files.label = "Files";
    const ItemFacts facts{"files", ItemIdentity{"app:files"}, "primary", {}, {}};
    // The pass that first meets the item leaves it as it is and asks the runner; its answer
    // asks for the decorations to be applied again, and from then on the item is decorated.
    EXPECT_EQ(registered[0]->decorate(files, facts).label, std::optional<std::string>("Files"));
    EXPECT_TRUE(registered[0]->traits(facts).empty());
    executor.runUntilIdle();
    EXPECT_EQ(decorationHost->invalidated, (std::vector<std::string>{"ext.runner", "ext.runner"}));
    EXPECT_EQ(registered[0]->decorate(files, facts).label,
              std::optional<std::string>("Marked Files"));
    EXPECT_EQ(registered[0]->traits(facts), (TextSet{"marked"}));
    executor.runUntilIdle();
    EXPECT_EQ(*log, (std::vector<std::string>{"setup image bytes", "poll", "decorations",
                                              "decorate Files", "decorate -"}));

    // Stopping the extension takes its decorations off the bar with its items.
    host->stop("ext");
    EXPECT_TRUE(decorationHost->decorationRegistry.ordered().empty());
}

TEST_F(RunnerExtensionHostTest, ARunnerWithoutDecorationsAddsNoneToTheBar) {
    auto decorationHost = std::make_shared<RecordingDecorationHost>();
    host->setDecorationHost(decorationHost);
    host->host("ext", image, digest);
    (void)pollSource();
    executor.runUntilIdle();
    EXPECT_TRUE(decorationHost->decorationRegistry.ordered().empty());
    EXPECT_EQ(*log, (std::vector<std::string>{"setup image bytes", "poll", "decorations"}));
}

} // namespace
} // namespace vorlane
