// The store promises of the history checks hold over both copies they guard: the stores the
// launch used and the user's own; a failure says which copy changed.
#include "Vorlane/Probes/Versions/HistoryPageScratch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

TEST(HistoryCombinedStoreChecksTest, EachPromiseHoldsOnlyOverBothCopies) {
    // Serves as the unchanged copy in the cases and as the expected criteria below, so each case
    // must list "config" before "folder".
    const std::vector<HistoryStoreCheck> held = {{"config", true, ""}, {"folder", true, ""}};
    struct Case {
        const char* what;
        std::vector<HistoryStoreCheck> launch;
        std::vector<HistoryStoreCheck> user;
        // passes and details run parallel to the criteria: entry 0 is for "config", entry 1 for
        // "folder".
        std::vector<bool> passes;
        std::vector<std::string> details;
    };
    const std::vector<Case> cases = {
        {"both held", held, held, {true, true}, {"", ""}},
        {"the launch's configuration changed",
         {{"config", false, ""}, {"folder", true, ""}},
         held,
         {false, true},
         {"launch", ""}},
        {"the user's folder changed",
         held,
         {{"config", true, ""}, {"folder", false, "added=a.vorlanepreset"}},
         {true, false},
         {"", "user: added=a.vorlanepreset"}},
        {"both folders changed",
         {{"config", true, ""}, {"folder", false, "appeared"}},
         {{"config", true, ""}, {"folder", false, "vanished"}},
         {true, false},
         {"", "launch: appeared; user: vanished"}},
    };
    for (const auto& c : cases) {
        // A criterion passes only if it held in both copies. A failed copy adds its name, followed
        // by a colon and its detail when there is one: an empty detail gives just "launch", while
        // two failures give "launch: appeared; user: vanished", launch first.
        const auto combined = historyCombinedStoreChecks(c.launch, c.user);
        // Two checks from each side merge into two, not four. The size is asserted before the loop
        // because the loop uses it to index the expected lists.
        ASSERT_EQ(combined.size(), 2U) << c.what;
        for (std::size_t index = 0; index < combined.size(); ++index) {
            EXPECT_EQ(combined[index].criterion, held[index].criterion) << c.what;
            EXPECT_EQ(combined[index].passed, c.passes[index]) << c.what;
            EXPECT_EQ(combined[index].detail, c.details[index]) << c.what;
        }
    }
}

} // namespace
} // namespace vorlane::probes
