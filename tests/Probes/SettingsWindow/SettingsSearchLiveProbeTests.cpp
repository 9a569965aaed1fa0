// The live settings search check's own rules: which rows it clicks in turn, and where a launch
// tells it to put its log and pictures.
#include "Probes/SettingsWindow/SettingsSearchLiveProbe.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

// The first map stands in for the process environment and the list for the command line, program
// name first, so a case can set either one without touching the real process.
ProbeLaunch liveLaunch(std::map<std::string, std::string> environment,
                       std::vector<std::string> arguments) {
    return ProbeLaunch{std::move(environment), std::move(arguments)};
}

// The sequence is three indexes into the result list: 0, the lowest index whose destination
// differs from the one at 0, then 0 again. With no differing destination there is nothing to move
// to, so the answer is nullopt rather than a shorter list.
TEST(SettingsSearchLiveProbe, ClicksTheFirstResultTheFirstOfAnotherDestinationAndTheFirstAgain) {
    using Sequence = std::optional<std::vector<std::size_t>>;
    struct Case {
        const char* name;
        std::vector<std::string> destinations;
        Sequence expected;
    };
    // For {"a", "a", "b", "c"} index 1 is passed over because it shares "a", index 2 is the first
    // to differ, and the result is {0, 2, 0}. In {"a", "a", "a", "b", "a"} the closing "a" plays
    // no part.
    const std::vector<Case> cases = {
        {"two destinations", {"a", "b"}, std::vector<std::size_t>{0, 1, 0}},
        {"the first two share one", {"a", "a", "b", "c"}, std::vector<std::size_t>{0, 2, 0}},
        {"a later return to the first's",
         {"a", "a", "a", "b", "a"},
         std::vector<std::size_t>{0, 3, 0}},
        {"one destination only", {"a", "a", "a"}, std::nullopt},
        {"one result", {"a"}, std::nullopt},
        {"no result", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(searchLiveClickSequence(c.destinations), c.expected) << c.name;
    }
}

TEST(SettingsSearchLiveProbe, TheEvidenceFolderComesFromTheVariableElseTheArgumentAfterItsOption) {
    struct Case {
        const char* name;
        ProbeLaunch launch;
        std::optional<std::string> expected;
    };
    // Expected values are optional because "set but empty" and "not given" are different answers:
    // a variable present with an empty value yields "", not nullopt. The argument is read as the
    // entry right after the option, so an option in last place has no value, and entry 0 is never
    // taken for an option.
    const std::vector<Case> cases = {
        {"neither", liveLaunch({}, {"Vorlane", "--probe-search-live"}), std::nullopt},
        {"the variable", liveLaunch({{"VORLANE_PROBE_SEARCH_LIVE_DIR", "/tmp/e"}}, {"Vorlane"}),
         "/tmp/e"},
        {"the variable's empty value",
         liveLaunch({{"VORLANE_PROBE_SEARCH_LIVE_DIR", ""}}, {"Vorlane"}), ""},
        {"the variable over the argument",
         liveLaunch({{"VORLANE_PROBE_SEARCH_LIVE_DIR", "/tmp/v"}},
                    {"Vorlane", "--probe-search-live-dir", "/tmp/a"}),
         "/tmp/v"},
        {"the argument after the option",
         liveLaunch({}, {"Vorlane", "--probe-search-live", "--probe-search-live-dir", "/tmp/a"}),
         "/tmp/a"},
        {"the option as the last argument",
         liveLaunch({}, {"Vorlane", "--probe-search-live", "--probe-search-live-dir"}),
         std::nullopt},
        {"the program's own name is no option", liveLaunch({}, {"--probe-search-live-dir", "/x"}),
         std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(searchLiveEvidenceValue(c.launch), c.expected) << c.name;
    }
}

} // namespace
} // namespace vorlane::probes
