// The stored order of compaction strategies reconciled with the registered ones and their
// default order, and its JSON form.
#include "Engine/Layout/CompactionPipeline.h"

#include "tests/Engine/JsonTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlane {
namespace {

using test_support::decodeFailure;
using test_support::decodeText;

CompactionPipeline pipeline(std::vector<CompactionPipelineEntry> entries) {
    return CompactionPipeline{std::move(entries)};
}

TEST(CompactionPipeline, ReconcilesWithTheRegisteredStrategiesAndTheirDefaultOrder) {
    struct Case {
        const char* name;
        CompactionPipeline stored;
        std::vector<std::string> registered;
        CompactionPipeline defaults;
        CompactionPipeline expected;
    };
    const std::vector<Case> cases{
        {"nothing registered", pipeline({{"A", true}}), {}, pipeline({{"A", true}}), pipeline({})},
        {"a new strategy takes its default place after its default predecessor",
         pipeline({{"B", false}, {"A", true}}),
         {"A", "B", "C"},
         pipeline({{"A", true}, {"B", true}, {"C", true}}),
         pipeline({{"B", false}, {"A", true}, {"C", true}})},
        {"new strategies go before a kept one that follows them by default",
         pipeline({{"C", true}}),
         {"A", "B", "C"},
         pipeline({{"A", true}, {"B", false}, {"C", true}}),
         pipeline({{"A", true}, {"B", false}, {"C", true}})},
        {"unknown to both: last, switched on",
         pipeline({}),
         {"X"},
         pipeline({}),
         pipeline({{"X", true}})},
        {"a stored strategy no longer registered disappears",
         pipeline({{"gone", false}, {"A", false}}),
         {"A"},
         pipeline({}),
         pipeline({{"A", false}})},
        {"a strategy registered twice is appended once",
         pipeline({}),
         {"X", "Y", "X"},
         pipeline({}),
         pipeline({{"X", true}, {"Y", true}})},
        {"kept entries the default order does not know are passed over",
         pipeline({{"Z", true}, {"C", false}}),
         {"A", "C", "Z", "B"},
         pipeline({{"A", true}, {"B", false}, {"C", true}}),
         pipeline({{"Z", true}, {"A", true}, {"B", false}, {"C", false}})},
        {"a stored duplicate stays",
         pipeline({{"A", true}, {"A", false}}),
         {"A"},
         pipeline({{"A", true}}),
         pipeline({{"A", true}, {"A", false}})},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(CompactionPipeline::reconciled(test.stored, test.registered, test.defaults),
                  test.expected)
            << test.name;
    }
}

TEST(CompactionPipeline, JsonForm) {
    const auto stored = pipeline(
        {{"app.vorlane.compaction.shrink", true}, {"app.vorlane.compaction.overlap", false}});
    const std::string text =
        R"({"entries":[{"enabled":true,"strategyID":"app.vorlane.compaction.shrink"},)"
        R"({"enabled":false,"strategyID":"app.vorlane.compaction.overlap"}]})";
    EXPECT_EQ(platform::dumpCompact(toJson(stored)), text);
    EXPECT_EQ(decodeText<CompactionPipeline>(text), stored);
    EXPECT_EQ(decodeText<CompactionPipeline>(
                  R"({"entries":[{"strategyID":"s","enabled":true,"note":1}],"v":2})"),
              pipeline({{"s", true}}));

    EXPECT_EQ(decodeFailure<CompactionPipeline>(R"({"entries":[{"strategyID":"s"}]})").kind(),
              platform::DecodingError::Kind::keyNotFound);
    EXPECT_EQ(decodeFailure<CompactionPipeline>(R"({})").kind(),
              platform::DecodingError::Kind::keyNotFound);
    EXPECT_EQ(
        decodeFailure<CompactionPipeline>(R"({"entries":[{"strategyID":"s","enabled":"yes"}]})")
            .kind(),
        platform::DecodingError::Kind::typeMismatch);
}

} // namespace
} // namespace vorlane
