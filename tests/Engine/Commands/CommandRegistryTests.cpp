// Commands: the namespace prefix rule, duplicates in either form, declarations in registration
// order, dispatch with actions that wait or fail, and withdrawal by token.
#include "Engine/Commands/CommandRegistryHost.h"
#include "Engine/Contributions/ExtensionError.h"
#include "Engine/Contributions/IdentifierPrefix.h"
#include "Engine/Extensions/Identity.h"

#include "Platform/Scheduling/ManualExecutor.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace vorlane {
namespace {

// An identifier is within an owner when it starts with the owner and a dot; what follows the dot
// may be empty. Each row gives one identifier, one owner and the expected answer.
TEST(IdentifierPrefix, AnIdentifierBelongsToAnOwnerFollowedByADot) {
    // The two spellings look alike but differ in length, 5 bytes against 6, so comparing bytes
    // would get the mixed rows wrong.
    const std::string composed = "caf\xC3\xA9";    // é as one scalar
    const std::string decomposed = "cafe\xCC\x81"; // e + combining acute
    const struct {
        std::string identifier;
        std::string owner;
        bool within;
    } cases[] = {
        {"app.vorlane.chrome.bundled.showBarMenu", "app.vorlane", true},
        {"app.vorlane.", "app.vorlane", true},      // the dot and nothing more
        {"app.vorlanex.run", "app.vorlane", false}, // the name runs on without a dot
        {"app.vorlane", "app.vorlane", false},      // the owner itself
        {"app.vorlan.e", "app.vorlane", false},
        {"com.example.run", "app.vorlane", false}, // another namespace
        {"App.vorlane.run", "app.vorlane", false}, // letter case counts
        {"", "app.vorlane", false},
        {".run", "", true}, // an empty owner still needs the dot
        {"com.example.clock.tick", "com.example.clock", true},
        {"com.example.clockwork.tick", "com.example.clock", false},
        {decomposed + ".run", composed, true}, // canonically equivalent owner
        {composed + ".run", decomposed, true},
        {"cafe.run", composed, false},
        {composed + ".\xCC\x81run", composed, false}, // a mark fused with the dot
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identifier + " in " + c.owner);
        EXPECT_EQ(hasIdentifierPrefix(c.identifier, c.owner), c.within);
    }
}

// Both prefixes are tested at the start of the same identifier. An owner outside the host's
// namespace therefore cannot meet both, while an owner nested inside it can.
TEST(IdentifierPrefix, AnExtensionOutsideTheHostNamespaceCanNameNoCommand) {
    // The extension's own rule and the registry's rule must both hold for a command.
    const std::string outside = "com.example.tools";
    // The last two identifiers contain both names, one after the other, to show that a namespace
    // found further in does not count.
    for (const std::string id :
         {"com.example.tools.run", "app.vorlane.run", "com.example.tools.app.vorlane.run",
          "app.vorlane.com.example.tools.run"}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(hasIdentifierPrefix(id, outside) &&
                     hasIdentifierPrefix(id, Identity::hostNamespace));
    }
    const std::string inside = "app.vorlane.focus";
    EXPECT_TRUE(hasIdentifierPrefix("app.vorlane.focus.toggle", inside) &&
                hasIdentifierPrefix("app.vorlane.focus.toggle", Identity::hostNamespace));
}

platform::Task<void> doNothing() {
    co_return;
}

// The co_return is not reached, but its presence makes this a coroutine, so the throw happens
// while the task runs. The message is taken by value and so lives in the coroutine's own frame.
platform::Task<void> failWith(std::string message) {
    throw std::runtime_error(message);
    co_return;
}

// The count goes up when the action is called, before its task is made. The lambda shares
// ownership of the counter, so it stays valid for as long as the action exists.
CommandAction recording(std::shared_ptr<int> runs) {
    return [runs] {
        ++*runs;
        return doNothing();
    };
}

class CommandRegistryTest : public ::testing::Test {
protected:
    // The main executor is set as a plain pointer to the fixture's member. TearDown clears it
    // before the fixture is destroyed, so it does not dangle into the next test.
    void SetUp() override { platform::setMainExecutor(&executor); }
    void TearDown() override { platform::setMainExecutor(nullptr); }

    // Runs a dispatch to its end on virtual time.
    bool dispatched(const std::string& id) {
        // The result is read after the executor has run dry, when an action that merely yields has
        // finished. It is false for an identifier that is not registered, and a failed action's
        // exception comes out of result().
        auto task = host.dispatch(id);
        executor.runUntilIdle();
        return task.result();
    }

    std::vector<std::string> declaredIDs() const {
        std::vector<std::string> ids;
        for (const auto& command : host.declaredCommands()) {
            ids.push_back(command.id);
        }
        return ids;
    }

    // Declared before the host, so the host is destroyed first, while the executor still exists.
    platform::ManualExecutor executor;
    CommandRegistryHost host{std::string(Identity::hostNamespace)};
};

// Both forms of registration, with and without a label, must refuse with the same error, and that
// error must carry the refused identifier.
TEST_F(CommandRegistryTest, RefusesIdentifiersOutsideItsNamespace) {
    const auto runs = std::make_shared<int>(0);
    for (const std::string id : {"app.vorlanex.run", "com.example.run", "app.vorlane", ""}) {
        SCOPED_TRACE(id);
        try {
            (void)host.registerCommand(id, recording(runs));
            // Reached when nothing was thrown. The failure is recorded without leaving the test,
            // so the remaining identifiers are still tried.
            ADD_FAILURE() << "accepted";
        } catch (const ExtensionError& error) {
            EXPECT_EQ(error, ExtensionError::commandIDPrefixViolation(id));
        }
        try {
            (void)host.registerCommand(id, "Run", "cmd+r", recording(runs));
            ADD_FAILURE() << "accepted";
        } catch (const ExtensionError& error) {
            EXPECT_EQ(error, ExtensionError::commandIDPrefixViolation(id));
        }
        // A refusal must also leave nothing behind that could be dispatched.
        EXPECT_FALSE(dispatched(id));
    }
    EXPECT_TRUE(host.declaredCommands().empty());
    // The namespace with its dot and nothing more is the shortest identifier accepted. The count
    // of 1 below also shows that no refused action ever ran.
    const auto token = host.registerCommand("app.vorlane.", recording(runs));
    EXPECT_TRUE(dispatched("app.vorlane."));
    EXPECT_EQ(*runs, 1);
}

TEST_F(CommandRegistryTest, AnIdentifierIsRegisteredOnceWhateverTheForm) {
    const auto runs = std::make_shared<int>(0);
    // Refused attempts get this second counter. It must stay at 0, which shows that none of them
    // replaced a first registration.
    const auto other = std::make_shared<int>(0);
    const auto first = host.registerCommand("app.vorlane.a", "A", "cmd+a", recording(runs));
    const auto plain = host.registerCommand("app.vorlane.b", recording(runs));
    // "a" was registered with a label and "b" without. Trying both forms on each covers all four
    // pairings, so the forms must share one set of identifiers.
    const struct {
        bool declared;
        std::string id;
    } attempts[] = {{false, "app.vorlane.a"},
                    {true, "app.vorlane.a"},
                    {true, "app.vorlane.b"},
                    {false, "app.vorlane.b"}};
    for (const auto& attempt : attempts) {
        SCOPED_TRACE(attempt.id);
        try {
            if (attempt.declared) {
                (void)host.registerCommand(attempt.id, "Other", "cmd+o", recording(other));
            } else {
                (void)host.registerCommand(attempt.id, recording(other));
            }
            ADD_FAILURE() << "accepted";
        } catch (const ExtensionError& error) {
            EXPECT_EQ(error, ExtensionError::duplicateCommandID(attempt.id));
        }
    }
    // The failures changed nothing: the first registrations stay.
    EXPECT_EQ(host.declaredCommands(),
              (std::vector<DeclaredCommand>{{"app.vorlane.a", "A", "cmd+a"}}));
    EXPECT_TRUE(dispatched("app.vorlane.a"));
    EXPECT_TRUE(dispatched("app.vorlane.b"));
    EXPECT_EQ(*runs, 2);
    EXPECT_EQ(*other, 0);

    // Canonically equivalent spellings are one identifier.
    const auto accented = host.registerCommand("app.vorlane.caf\xC3\xA9", recording(runs));
    EXPECT_THROW((void)host.registerCommand("app.vorlane.cafe\xCC\x81", recording(other)),
                 ExtensionError);
    // The command was registered in the composed spelling and is found by the decomposed one, so
    // lookup follows the same equivalence as the duplicate check.
    EXPECT_TRUE(dispatched("app.vorlane.cafe\xCC\x81"));
    // The identifier is free and within the namespace, which leaves the empty action as the one
    // reason to refuse.
    EXPECT_THROW((void)host.registerCommand("app.vorlane.c", nullptr), std::invalid_argument);
}

TEST_F(CommandRegistryTest, OnlyLabelledCommandsAreDeclaredAndDisposalWithdrawsBoth) {
    const auto runs = std::make_shared<int>(0);
    const auto a = host.registerCommand("app.vorlane.a", "A", "cmd+a", recording(runs));
    const auto hidden = host.registerCommand("app.vorlane.hidden", recording(runs));
    const auto b = host.registerCommand("app.vorlane.b", "B", "cmd+b", recording(runs));
    // An empty key combination does not hide a command: registering with a label is what declares
    // it.
    const auto c = host.registerCommand("app.vorlane.c", "C", "", recording(runs));
    EXPECT_EQ(declaredIDs(),
              (std::vector<std::string>{"app.vorlane.a", "app.vorlane.b", "app.vorlane.c"}));
    EXPECT_TRUE(dispatched("app.vorlane.hidden"));

    // Disposal must take the command out of both dispatch and the declared list, and leave its
    // neighbours in order.
    b->dispose();
    EXPECT_FALSE(dispatched("app.vorlane.b"));
    EXPECT_EQ(declaredIDs(), (std::vector<std::string>{"app.vorlane.a", "app.vorlane.c"}));

    // Registered again, it goes to the end; the stale token does not withdraw it.
    const auto bAgain = host.registerCommand("app.vorlane.b", "B2", "cmd+2", recording(runs));
    // The old token and the new registration share an identifier. Withdrawing by identifier alone
    // would remove the newer command here.
    b->dispose();
    EXPECT_EQ(declaredIDs(),
              (std::vector<std::string>{"app.vorlane.a", "app.vorlane.c", "app.vorlane.b"}));
    EXPECT_TRUE(dispatched("app.vorlane.b"));
    EXPECT_EQ(host.declaredCommands().back().label, "B2");
}

TEST_F(CommandRegistryTest, ConfigKeyIsComboFollowedByTheIdentifier) {
    EXPECT_EQ((DeclaredCommand{"app.vorlane.chrome.bundled.showBarMenu", "Show Bar Menu", "cmd+m"}
                   .configKey()),
              "combo.app.vorlane.chrome.bundled.showBarMenu");
}

// The second attempt is what shows that the command stayed registered: had the failure removed it,
// the dispatch would answer false instead of throwing.
TEST_F(CommandRegistryTest, AFailingActionFailsTheDispatchAndStaysRegistered) {
    const auto token = host.registerCommand("app.vorlane.fail", [] { return failWith("boom"); });
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The dispatch call stands outside the try, so the failure has to arrive through the
        // task's result and not from the call.
        auto task = host.dispatch("app.vorlane.fail");
        executor.runUntilIdle();
        try {
            (void)task.result();
            ADD_FAILURE() << "the dispatch did not fail";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "boom");
        }
    }
}

// An action that waits, then withdraws its own command while it still runs.
platform::Task<void> waitThenWithdraw(platform::Executor* executor,
                                      std::shared_ptr<std::shared_ptr<platform::Disposable>> self,
                                      std::shared_ptr<std::vector<std::string>> log) {
    // Runs within the dispatch call, before the first wait, so the tests can see it without
    // driving the executor.
    log->push_back("started");
    co_await platform::yieldNow(*executor);
    (*self)->dispose();
    // Waits once more after the withdrawal, so the last step runs when the registry need no longer
    // hold the action. The parameters are taken by value, which keeps the token and the log alive
    // in the coroutine.
    co_await platform::yieldNow(*executor);
    log->push_back("finished");
}

TEST_F(CommandRegistryTest, DispatchAnswersOnlyOnceTheActionHasFinished) {
    const auto log = std::make_shared<std::vector<std::string>>();
    // A pointer to a pointer is needed because the action must capture its token before
    // registration has returned one. The inner pointer is filled in afterwards and is read when
    // the action runs.
    const auto self = std::make_shared<std::shared_ptr<platform::Disposable>>();
    platform::Executor* executorPointer = &executor;
    *self = host.registerCommand("app.vorlane.wait", [executorPointer, self, log] {
        return waitThenWithdraw(executorPointer, self, log);
    });

    auto task = host.dispatch("app.vorlane.wait");
    // The action is suspended at its first yield here. An answer already given would mean the
    // dispatch had not waited for it.
    EXPECT_FALSE(task.isReady());
    EXPECT_EQ(*log, (std::vector<std::string>{"started"}));
    executor.runUntilIdle();
    ASSERT_TRUE(task.isReady());
    // Still true, although the command withdrew itself midway: the answer tells that an action was
    // found and ran to its end. A later dispatch finds nothing.
    EXPECT_TRUE(task.result());
    EXPECT_EQ(*log, (std::vector<std::string>{"started", "finished"}));
    EXPECT_FALSE(dispatched("app.vorlane.wait"));
}

TEST_F(CommandRegistryTest, ARegistryGoneWhileAnActionWaitsStillAnswersTheDispatch) {
    auto registry = std::make_unique<CommandRegistryHost>("app.vorlane");
    const auto log = std::make_shared<std::vector<std::string>>();
    const auto self = std::make_shared<std::shared_ptr<platform::Disposable>>();
    platform::Executor* executorPointer = &executor;
    *self = registry->registerCommand("app.vorlane.wait", [executorPointer, self, log] {
        return waitThenWithdraw(executorPointer, self, log);
    });

    auto task = registry->dispatch("app.vorlane.wait");
    ASSERT_FALSE(task.isReady());
    // The action is still suspended when its registry goes. It then resumes and disposes of its
    // token, so neither step may reach into the destroyed registry.
    registry.reset();
    executor.runUntilIdle();
    ASSERT_TRUE(task.isReady());
    EXPECT_TRUE(task.result());
    EXPECT_EQ(*log, (std::vector<std::string>{"started", "finished"}));
    // One owner means that only the test's own pointer is left, even though the task object still
    // exists.
    EXPECT_EQ(log.use_count(), 1) << "what the action captured goes once it has finished";
}

// Disposing must do nothing once the registry is gone, and a second call must be as harmless as
// the first.
TEST_F(CommandRegistryTest, TokensOutliveTheRegistryHarmlessly) {
    auto registry = std::make_unique<CommandRegistryHost>("app.vorlane");
    const auto token =
        registry->registerCommand("app.vorlane.x", "X", "", [] { return doNothing(); });
    registry.reset();
    token->dispose();
    token->dispose();
}

} // namespace
} // namespace vorlane
