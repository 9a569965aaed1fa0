// Capability sets: the first vendor of a key keeps it, keys without handlers answer absent, the
// vendor's own types skip JSON while other types go through it both ways, failures reach the
// caller, and only the keys are compared and written.
#include "Engine/Model/CapabilityKeys.h"
#include "Engine/Resolution/CapabilitySet.h"
#include "tests/Support/ExecutorFixture.h"

#include "Platform/Json/DecodingError.h"
#include "Platform/Json/EncodingError.h"
#include "Platform/Scheduling/ManualExecutor.h"
#include "tests/Engine/JsonTestSupport.h"
#include "tests/Support/Bytes.h"
#include "tests/Support/MainThreadViolations.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace vorlane {
namespace {

// How often the test records were written to and read from JSON.
struct CodingCounts {
    int probeWrites = 0;
    int probeReads = 0;
    int countWrites = 0;
    int countReads = 0;
};
CodingCounts coding;

struct Probe {
    std::int64_t value = 0;
    bool operator==(const Probe&) const = default;
};
nlohmann::json toJson(const Probe& probe) {
    ++coding.probeWrites;
    return {{"value", probe.value}};
}
void fromJson(const platform::JsonReader& reader, Probe& out) {
    ++coding.probeReads;
    out = Probe{reader.int64("value")};
}

// Same JSON shape as Probe, another type; only ever written.
struct LookAlike {
    std::int64_t value = 0;
};
nlohmann::json toJson(const LookAlike& probe) {
    return {{"value", probe.value}};
}

struct Count {
    std::int64_t count = 0;
    bool operator==(const Count&) const = default;
};
nlohmann::json toJson(const Count& value) {
    ++coding.countWrites;
    return {{"count", value.count}};
}
void fromJson(const platform::JsonReader& reader, Count& out) {
    ++coding.countReads;
    out = Count{reader.int64("count")};
}

// A result whose JSON shape differs from Count's; only ever read.
struct Label {
    std::string label;
};
void fromJson(const platform::JsonReader& reader, Label& out) {
    out = Label{reader.string("label")};
}

// An argument that cannot always be written.
struct Reading {
    double level = 0;
};
nlohmann::json toJson(const Reading& value) {
    return {{"level", platform::finiteDouble(value.level)}};
}

using CountHandler = std::function<platform::Task<Count>(Probe)>;

using test_support::bytesOf;

std::string textOf(const CapabilityBytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

platform::Task<Count> countUp(std::shared_ptr<std::vector<std::int64_t>> seen, Probe probe) {
    seen->push_back(probe.value);
    co_return Count{probe.value + 1};
}

// Answers value + 1 and records each value it was given.
CountHandler counting(std::shared_ptr<std::vector<std::int64_t>> seen) {
    return [seen](Probe probe) { return countUp(seen, probe); };
}

platform::Task<void> noteRun(std::shared_ptr<int> runs) {
    ++*runs;
    co_return;
}

platform::Task<void> noteProbe(std::shared_ptr<std::vector<std::int64_t>> seen, Probe probe) {
    seen->push_back(probe.value);
    co_return;
}

platform::Task<Count> failAfter(platform::Duration delay, std::string message, Probe) {
    co_await platform::sleepFor(platform::mainExecutor(), delay);
    throw std::runtime_error(message);
}

platform::Task<Count> answerLater(platform::Duration delay, std::shared_ptr<int> runs,
                                  Probe probe) {
    co_await platform::sleepFor(platform::mainExecutor(), delay);
    ++*runs;
    co_return Count{probe.value * 10};
}

platform::Task<CapabilityBytes> recordBytes(std::shared_ptr<std::vector<std::string>> received,
                                            std::string answer, CapabilityBytes argument) {
    received->push_back(textOf(argument));
    co_return bytesOf(answer);
}

class CapabilitySetTest : public test_support::ExecutorFixture {
protected:
    void SetUp() override {
        ExecutorFixture::SetUp();
        coding = {};
    }
};

TEST_F(CapabilitySetTest, TheFirstVendorOfAKeyKeepsIt) {
    const auto first = std::make_shared<std::vector<std::int64_t>>();
    const auto later = std::make_shared<std::vector<std::int64_t>>();
    const auto laterRuns = std::make_shared<int>(0);
    const std::string key(CapabilityKeys::activate);

    CapabilitySet set;
    EXPECT_TRUE(set.vend(key, counting(first)));
    // Every form of vending is refused for a key already taken, whatever its types.
    EXPECT_FALSE(set.vend(key, counting(later)));
    EXPECT_FALSE(set.vend(
        key, std::function<platform::Task<void>()>([laterRuns] { return noteRun(laterRuns); })));
    EXPECT_FALSE(set.vendAction(key, std::function<platform::Task<void>(Probe)>(
                                         [later](Probe p) { return noteProbe(later, p); })));
    EXPECT_FALSE(set.vendRaw(key, [](CapabilityBytes) -> platform::Task<CapabilityBytes> {
        throw std::logic_error("the refused raw handler ran");
    }));
    EXPECT_EQ(set.keys(), TextSet{key});

    EXPECT_EQ((finish(set.invoke<Probe, Count>(key, Probe{1}))), Count{2});
    EXPECT_EQ(textOf(*finish(set.invokeRaw(key, bytesOf(R"({"value":5})")))), R"({"count":6})");
    EXPECT_EQ(*first, (std::vector<std::int64_t>{1, 5}));
    EXPECT_TRUE(later->empty());
    EXPECT_EQ(*laterRuns, 0);

    // A canonically equivalent spelling is the same key, and reaches the same handler.
    EXPECT_TRUE(set.vend("caf\xC3\xA9", counting(first)));
    EXPECT_FALSE(set.vend("cafe\xCC\x81", counting(later)));
    EXPECT_EQ((finish(set.invoke<Probe, Count>("cafe\xCC\x81", Probe{7}))), Count{8});
    EXPECT_TRUE(later->empty());

    EXPECT_THROW((void)set.vend("empty", CountHandler()), std::invalid_argument);
    EXPECT_THROW((void)set.vendRaw("empty", RawCapabilityHandler()), std::invalid_argument);
    EXPECT_FALSE(textSetContains(set.keys(), "empty"));
}

TEST_F(CapabilitySetTest, KeysWithoutHandlersAnswerAbsentAndCannotBeVended) {
    const auto runs = std::make_shared<int>(0);
    const std::string expandable(CapabilityKeys::expandable);
    CapabilitySet set(TextSet{expandable});

    EXPECT_FALSE(set.vend(expandable,
                          std::function<platform::Task<void>()>([runs] { return noteRun(runs); })));
    EXPECT_EQ(set.keys(), TextSet{expandable});
    EXPECT_FALSE(set.hasHandler(expandable));
    EXPECT_EQ(finish(set.invoke<NoResult>(expandable)), std::nullopt);
    EXPECT_EQ(finish(set.invokeRaw(expandable, bytesOf("{}"))), std::nullopt);
    EXPECT_EQ(*runs, 0);

    // A key the set does not list at all is absent too, not a failure.
    EXPECT_EQ((finish(CapabilitySet::empty().invoke<Probe, Count>("activate", Probe{1}))),
              std::nullopt);
    EXPECT_TRUE(CapabilitySet::empty().keys().empty());
}

TEST_F(CapabilitySetTest, TheVendorsOwnTypesReachTheHandlerWithoutJson) {
    const auto seen = std::make_shared<std::vector<std::int64_t>>();
    CapabilitySet set;
    ASSERT_TRUE(set.vend("count", counting(seen)));

    EXPECT_EQ((finish(set.invoke<Probe, Count>("count", Probe{41}))), Count{42});
    EXPECT_EQ(coding.probeWrites + coding.probeReads + coding.countWrites + coding.countReads, 0);

    // Another argument type goes through JSON and is read as the vendor's argument type; the
    // vendor's result is written and read back as the caller's result type.
    EXPECT_EQ((finish(set.invoke<LookAlike, Count>("count", LookAlike{9}))), Count{10});
    EXPECT_EQ(coding.probeReads, 1);
    EXPECT_EQ(coding.countWrites, 1);
    EXPECT_EQ(coding.countReads, 1);
    EXPECT_EQ(coding.probeWrites, 0);
    EXPECT_EQ(*seen, (std::vector<std::int64_t>{41, 9}));
}

TEST_F(CapabilitySetTest, AResultOfAnotherShapeFailsWithTheDecodersFailureAfterTheHandlerRan) {
    const auto seen = std::make_shared<std::vector<std::int64_t>>();
    CapabilitySet set;
    ASSERT_TRUE(set.vend("count", counting(seen)));
    try {
        (void)finish(set.invoke<Probe, Label>("count", Probe{3}));
        ADD_FAILURE() << "the mismatched result was read";
    } catch (const platform::DecodingError& error) {
        EXPECT_EQ(error.kind(), platform::DecodingError::Kind::keyNotFound);
        EXPECT_EQ(error.codingPathText(), "label");
    }
    EXPECT_EQ(*seen, (std::vector<std::int64_t>{3}));
    // The mismatch was found in the result: the argument was written and read as Probe.
    EXPECT_EQ(coding.probeWrites, 1);
    EXPECT_EQ(coding.probeReads, 1);
}

TEST_F(CapabilitySetTest, AHandlerWithoutArgumentOrResultTakesAnyJsonAndAnswersAnEmptyObject) {
    const auto runs = std::make_shared<int>(0);
    CapabilitySet set;
    ASSERT_TRUE(set.vend(CapabilityKeys::activate,
                         std::function<platform::Task<void>()>([runs] { return noteRun(runs); })));

    for (const std::string input : {"{}", R"({"x":1})", "[1,2]", "null", "7", R"("text")"}) {
        SCOPED_TRACE(input);
        const int before = *runs;
        EXPECT_EQ(textOf(*finish(set.invokeRaw("activate", bytesOf(input)))), "{}");
        EXPECT_EQ(*runs, before + 1);
    }
    for (const std::string input : {"", "not json", "{", "{} {}"}) {
        SCOPED_TRACE(input);
        const int before = *runs;
        try {
            (void)finish(set.invokeRaw("activate", bytesOf(input)));
            ADD_FAILURE() << "accepted";
        } catch (const platform::DecodingError& error) {
            EXPECT_EQ(error.kind(), platform::DecodingError::Kind::dataCorrupted);
        }
        EXPECT_EQ(*runs, before);
    }

    // In process it is a NoArgs -> NoResult capability, reached with or without an argument.
    EXPECT_EQ(finish(set.invoke<NoResult>("activate")), NoResult{});
    EXPECT_EQ((finish(set.invoke<NoArgs, NoResult>("activate", NoArgs{}))), NoResult{});
    // Any result type reads from {} when it needs nothing from it.
    EXPECT_EQ(finish(set.invoke<NoArgs>("activate")), NoArgs{});
    EXPECT_EQ(*runs, 9);
}

TEST_F(CapabilitySetTest, AnActionTakesItsArgumentAndAnswersNoResult) {
    const auto seen = std::make_shared<std::vector<std::int64_t>>();
    CapabilitySet set;
    ASSERT_TRUE(set.vendAction("poke", std::function<platform::Task<void>(Probe)>(
                                           [seen](Probe p) { return noteProbe(seen, p); })));

    EXPECT_EQ((finish(set.invoke<Probe, NoResult>("poke", Probe{1}))), NoResult{});
    EXPECT_EQ(coding.probeWrites + coding.probeReads, 0);
    EXPECT_EQ(textOf(*finish(set.invokeRaw("poke", bytesOf(R"({"value":2})")))), "{}");
    // The argument is read as the action's own type: without "value" the action does not run.
    EXPECT_THROW((void)finish(set.invokeRaw("poke", bytesOf("{}"))), platform::DecodingError);
    EXPECT_EQ(*seen, (std::vector<std::int64_t>{1, 2}));
}

TEST_F(CapabilitySetTest, HandlersWithoutResultRunOnTheMainThread) {
    const auto runs = std::make_shared<int>(0);
    const auto seen = std::make_shared<std::vector<std::int64_t>>();
    CapabilitySet set;
    ASSERT_TRUE(
        set.vend("plain", std::function<platform::Task<void>()>([runs] { return noteRun(runs); })));
    ASSERT_TRUE(set.vendAction("action", std::function<platform::Task<void>(Probe)>(
                                             [seen](Probe p) { return noteProbe(seen, p); })));
    ASSERT_TRUE(set.vend("generic", counting(seen)));

    test_support::RecordedMainThreadViolations violations;
    std::vector<std::string> answers;
    std::thread worker([&] {
        // These handlers finish without suspending, so the tasks are done when they return.
        for (const std::string key : {"plain", "action", "generic"}) {
            auto task = set.invokeRaw(key, bytesOf(R"({"value":4})"));
            answers.push_back(task.isReady() ? textOf(*task.result()) : "unfinished");
        }
    });
    worker.join();
    EXPECT_EQ(answers, (std::vector<std::string>{"{}", "{}", R"({"count":5})"}));
    EXPECT_EQ(violations.places(),
              (std::vector<std::string>{"CapabilitySet.action", "CapabilitySet.action"}));
}

TEST_F(CapabilitySetTest, FailuresReachTheCaller) {
    CapabilitySet set;
    ASSERT_TRUE(set.vend("fails", CountHandler([](Probe p) {
                             return failAfter(std::chrono::seconds(1), "broken", p);
                         })));
    const auto received = std::make_shared<std::vector<std::string>>();
    ASSERT_TRUE(set.vendRaw("raw", [received](CapabilityBytes argument) {
        return recordBytes(received, "not json", std::move(argument));
    }));

    const auto expectRuntimeError = [this](auto task) {
        executor.advanceBy(std::chrono::seconds(1));
        ASSERT_TRUE(task.isReady());
        try {
            (void)task.result();
            ADD_FAILURE() << "no failure";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "broken");
        }
    };
    // The handler's own failure, after it suspended, on the typed path, the JSON path and raw.
    expectRuntimeError(set.invoke<Probe, Count>("fails", Probe{1}));
    expectRuntimeError(set.invoke<LookAlike, Count>("fails", LookAlike{1}));
    expectRuntimeError(set.invokeRaw("fails", bytesOf(R"({"value":1})")));

    // A raw answer that is not JSON fails the caller that reads it, but not invokeRaw.
    EXPECT_THROW((void)finish(set.invoke<Probe, Count>("raw", Probe{1})), platform::DecodingError);
    EXPECT_EQ(textOf(*finish(set.invokeRaw("raw", bytesOf("[]")))), "not json");

    // An argument JSON cannot hold fails before the handler is called.
    EXPECT_THROW((void)finish(set.invoke<Reading, Count>(
                     "raw", Reading{std::numeric_limits<double>::quiet_NaN()})),
                 platform::EncodingError);
    EXPECT_EQ(*received, (std::vector<std::string>{R"({"value":1})", "[]"}));
}

TEST_F(CapabilitySetTest, ARawHandlerIsReachedThroughJsonFromEveryTypedCaller) {
    const auto received = std::make_shared<std::vector<std::string>>();
    CapabilitySet set;
    ASSERT_TRUE(set.vendRaw("raw", [received](CapabilityBytes argument) {
        return recordBytes(received, R"({"count":5,"extra":true})", std::move(argument));
    }));
    EXPECT_TRUE(set.hasHandler("raw"));
    EXPECT_EQ((finish(set.invoke<Probe, Count>("raw", Probe{2}))), Count{5});
    EXPECT_EQ(finish(set.invoke<NoResult>("raw")), NoResult{});
    EXPECT_EQ(*received, (std::vector<std::string>{R"({"value":2})", "{}"}));
}

TEST_F(CapabilitySetTest, CopiesShareHandlersAndAnInvocationOutlivesItsSet) {
    const auto runs = std::make_shared<int>(0);
    auto set = std::make_unique<CapabilitySet>();
    ASSERT_TRUE(set->vend("slow", CountHandler([runs](Probe p) {
                              return answerLater(std::chrono::seconds(2), runs, p);
                          })));

    CapabilitySet copy = *set;
    EXPECT_TRUE(copy.vend("more", counting(std::make_shared<std::vector<std::int64_t>>())));
    EXPECT_FALSE(set->hasHandler("more"));

    auto fromOriginal = set->invoke<Probe, Count>("slow", Probe{1});
    auto fromCopy = copy.invokeRaw("slow", bytesOf(R"({"value":2})"));
    set.reset();
    copy = CapabilitySet::empty();
    executor.advanceBy(std::chrono::seconds(2));
    ASSERT_TRUE(fromOriginal.isReady());
    ASSERT_TRUE(fromCopy.isReady());
    EXPECT_EQ(*fromOriginal.result(), Count{10});
    EXPECT_EQ(textOf(*fromCopy.result()), R"({"count":20})");
    EXPECT_EQ(*runs, 2);
}

TEST_F(CapabilitySetTest, EqualityAndJsonSeeOnlyTheKeys) {
    CapabilitySet withHandlers;
    ASSERT_TRUE(
        withHandlers.vend("activate", counting(std::make_shared<std::vector<std::int64_t>>())));
    ASSERT_TRUE(withHandlers.vendRaw("caf\xC3\xA9", [](CapabilityBytes argument) {
        return recordBytes(std::make_shared<std::vector<std::string>>(), "{}", std::move(argument));
    }));
    CapabilitySet otherHandlers;
    ASSERT_TRUE(otherHandlers.vend("activate", std::function<platform::Task<void>()>([] {
                                       return noteRun(std::make_shared<int>(0));
                                   })));
    ASSERT_TRUE(otherHandlers.vend("cafe\xCC\x81", std::function<platform::Task<void>()>([] {
                                       return noteRun(std::make_shared<int>(0));
                                   })));

    EXPECT_EQ(withHandlers, otherHandlers);
    EXPECT_EQ(withHandlers, CapabilitySet(TextSet{"activate", "caf\xC3\xA9"}));
    EXPECT_NE(withHandlers, CapabilitySet(TextSet{"activate"}));
    EXPECT_NE(withHandlers, CapabilitySet(TextSet{"activate", "caf\xC3\xA9", "quit"}));
    EXPECT_NE(CapabilitySet(TextSet{"Activate"}), CapabilitySet(TextSet{"activate"}));

    EXPECT_EQ(toJson(CapabilitySet(TextSet{"b", "a"})),
              nlohmann::json::parse(R"({"keys":["a","b"]})"));
    const auto read = test_support::decodeText<CapabilitySet>(toJson(withHandlers).dump());
    EXPECT_EQ(read, withHandlers);
    EXPECT_FALSE(read.hasHandler("activate"));
    EXPECT_EQ((finish(read.invoke<Probe, Count>("activate", Probe{1}))), std::nullopt);

    EXPECT_EQ(test_support::decodeText<CapabilitySet>(R"({"keys":["x","x","y"],"other":1})").keys(),
              (TextSet{"x", "y"}));
    EXPECT_EQ(test_support::decodeFailure<CapabilitySet>(R"({"key":[]})").kind(),
              platform::DecodingError::Kind::keyNotFound);
    EXPECT_EQ(test_support::decodeFailure<CapabilitySet>(R"({"keys":["a",1]})").kind(),
              platform::DecodingError::Kind::typeMismatch);
    EXPECT_EQ(test_support::decodeFailure<CapabilitySet>(R"({"keys":null})").kind(),
              platform::DecodingError::Kind::valueNotFound);
}

} // namespace
} // namespace vorlane
