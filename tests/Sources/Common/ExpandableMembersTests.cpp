// An item's members read through its "expandable" capability: the list it answers, none for an
// item without the handler or with a failing one, and a cancellation passed on rather than taken
// for "no members".
#include "Sources/Common/ExpandableMembers.h"

#include "Engine/Model/CapabilityKeys.h"
#include "Engine/Resolution/NoArgs.h"
#include "Platform/Scheduling/Cancellation.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "tests/Support/CancelWhileWaiting.h"
#include "tests/Support/ExecutorFixture.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using Members = std::vector<SourceItem>;
using Handler = std::function<platform::Task<Members>(NoArgs)>;

// The tests give an item a handler under the "expandable" key, run expandableMembers on the
// fixture's executor and compare the identity tokens of the members it yields. Small coroutines
// play the handler: one answers a list, one throws and one waits on the executor's clock. An
// ordinary failure must end as an empty list, while a cancellation must come out as an exception.
SourceItem item(const std::string& token) {
    return SourceItem::forTest("item." + token, ItemIdentity{token},
                               Placement{"primary", ItemPlacement::end()}, TextSet{});
}

platform::Task<Members> answer(Members members) {
    co_return members;
}

platform::Task<Members> fail() {
    throw std::runtime_error("the group is gone");
    // Never reached, but it makes this function a coroutine. Without it the error would be thrown
    // by the call itself, before there was a task to await.
    co_return Members{};
}

// Suspends far longer than any test runs, so only a cancellation ends it early.
platform::Task<Members> answerAfterAnHour(platform::Executor* clock) {
    co_await platform::sleepFor(*clock, std::chrono::hours(1));
    co_return Members{};
}

std::vector<std::string> tokens(const Members& members) {
    std::vector<std::string> result;
    for (const auto& member : members) {
        result.push_back(member.identity.token);
    }
    return result;
}

class ExpandableMembersTest : public test_support::ExecutorFixture {};

TEST_F(ExpandableMembersTest, TheListTheItemAnswersOrNone) {
    struct Case {
        const char* name;
        std::optional<Handler> handler;
        std::vector<std::string> expected;
    };
    const Members two{item("window:A:1"), item("window:A:2")};
    const std::vector<Case> cases{
        {"answers two",
         Handler([two](NoArgs) { return answer(two); }),
         {"window:A:1", "window:A:2"}},
        {"answers none", Handler([](NoArgs) { return answer({}); }), {}},
        {"fails", Handler([](NoArgs) { return fail(); }), {}},
        {"has no handler", std::nullopt, {}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        SourceItem group = item("group:app:A");
        // Without a handler nothing is vended, so the item lacks the capability altogether.
        if (testCase.handler) {
            group.capabilities.vend<NoArgs, Members>(CapabilityKeys::expandable, *testCase.handler);
        }
        // An empty answer, a failure and a missing handler all give the same empty list; a caller
        // cannot tell them apart.
        EXPECT_EQ(tokens(finish(expandableMembers(group))), testCase.expected);
    }
}

TEST_F(ExpandableMembersTest, ACancellationWhileTheHandlerIsAwaitedPassesOn) {
    SourceItem group = item("group:app:A");
    platform::Executor* clock = &executor;
    group.capabilities.vend<NoArgs, Members>(
        CapabilityKeys::expandable, Handler([clock](NoArgs) { return answerAfterAnHour(clock); }));
    // The closure holds its own copy of the item, so the spawned work does not depend on the local
    // one.
    auto handle = platform::spawn(executor, [group] { return expandableMembers(group); });
    test_support::cancelWhileWaiting(executor, handle);
    // If the cancellation were handled like the "fails" case, result() would return an empty list
    // here and nothing would be thrown.
    EXPECT_THROW(handle.result(), platform::CancellationError);
}

} // namespace
} // namespace vorlane
