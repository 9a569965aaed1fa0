// The termination moments' observers: each moment calls its own observers in the order they
// came, never one disposed, and not one added while the announcement runs.
#include "Platform/Scheduling/TerminationMoments.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vorlane::platform {
namespace {

TEST(TerminationMoments, CallTheStillAddedObserversOfTheirOwnMomentInOrder) {
    std::vector<std::string> heard;
    std::shared_ptr<Disposable> late;
    std::shared_ptr<Disposable> third;
    const auto first =
        observeTermination(TerminationMoment::willTerminate, [&] { heard.push_back("first"); });
    const auto other =
        observeTermination(TerminationMoment::deferred, [&] { heard.push_back("deferred"); });
    const auto gone =
        observeTermination(TerminationMoment::willTerminate, [&] { heard.push_back("gone"); });
    // While the announcement runs, this one removes a later observer and adds one of its own.
    const auto remover = observeTermination(TerminationMoment::willTerminate, [&] {
        heard.push_back("remover");
        third->dispose();
        late =
            observeTermination(TerminationMoment::willTerminate, [&] { heard.push_back("late"); });
    });
    third = observeTermination(TerminationMoment::willTerminate, [&] { heard.push_back("third"); });
    gone->dispose();
    announceTermination(TerminationMoment::willTerminate);
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "remover"}));
    heard.clear();
    announceTermination(TerminationMoment::deferred);
    EXPECT_EQ(heard, (std::vector<std::string>{"deferred"}));
    for (const auto& token : {first, other, remover, late}) {
        token->dispose();
    }
    heard.clear();
    announceTermination(TerminationMoment::willTerminate);
    announceTermination(TerminationMoment::deferred);
    EXPECT_TRUE(heard.empty());
}

} // namespace
} // namespace vorlane::platform
