// The live settings store: kind-exact and text reads through scoped readers, the host writer's
// conversions, a signal to the matching item source on every change (and only then), seeding,
// clearing, and the refusal of doubles that could never be saved.
#include "Engine/Configuration/SettingsStore.h"
#include "Platform/Json/JsonWriter.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/MainThread.h"

#include "tests/Engine/Configuration/RecordingSourceRegistry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vorlane {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

constexpr const char* kDock = "app.vorlane.dock";
constexpr const char* kOther = "com.example.clock";

// Writes are made at once on the main thread: the task must have finished without failing.
void expectDone(const platform::Task<void>& task) {
    ASSERT_TRUE(task.isReady());
    EXPECT_NO_THROW(task.result());
}

class SettingsStoreTest : public ::testing::Test {
protected:
    std::shared_ptr<test::RecordingSourceRegistry> sources =
        std::make_shared<test::RecordingSourceRegistry>();
    SettingsStore store{sources};
    std::shared_ptr<SettingsWriter> writer = store.writer();
    std::shared_ptr<SettingsReader> reader = store.reader(kDock);
};

TEST_F(SettingsStoreTest, NothingWrittenReadsAsAbsent) {
    EXPECT_FALSE(reader->string("size"));
    EXPECT_FALSE(reader->value("size", SettingsValue::Kind::integer));
    EXPECT_EQ(store.bag(kDock), SettingsBag::empty());
    EXPECT_THAT(store.extensionIDs(), IsEmpty());

    expectDone(writer->setValue(SettingsValue::integer(1), "other-key", kDock));
    EXPECT_FALSE(reader->string("size"));
    EXPECT_FALSE(reader->value("size", SettingsValue::Kind::integer));
}

// One write, then every kind of typed read and the text read of the same key.
struct ReadCase {
    const char* name;
    std::function<platform::Task<void>(SettingsWriter&)> write;
    SettingsValue::Kind storedKind;
    std::optional<std::string> text;
};

TEST_F(SettingsStoreTest, TypedReadsNeverConvertAndTextReadsFollowTheKind) {
    const auto setText = [](const char* text) {
        return [text](SettingsWriter& w) { return w.setString(text, "key", kDock); };
    };
    const auto setAny = [](auto value) {
        return [value](SettingsWriter& w) { return w.setAnyValue(value, "key", kDock); };
    };
    const ReadCase cases[] = {
        {"integer 3", setAny(std::int64_t{3}), SettingsValue::Kind::integer, "3"},
        {"negative integer", setAny(std::int64_t{-42}), SettingsValue::Kind::integer, "-42"},
        {"long long", setAny(7LL), SettingsValue::Kind::integer, "7"},
        {"double 1", setAny(1.0), SettingsValue::Kind::real, "1.0"},
        {"double 0.25", setAny(0.25), SettingsValue::Kind::real, "0.25"},
        {"double -0", setAny(-0.0), SettingsValue::Kind::real, "-0.0"},
        {"tiny double", setAny(1e-7), SettingsValue::Kind::real, "1e-07"},
        {"bool", setAny(false), SettingsValue::Kind::boolean, "false"},
        {"std::string", setAny(std::string("left")), SettingsValue::Kind::text, "left"},
        {"C string", setAny("right"), SettingsValue::Kind::text, "right"},
        {"text true", setText("true"), SettingsValue::Kind::boolean, "true"},
        {"text false", setText("false"), SettingsValue::Kind::boolean, "false"},
        {"text True", setText("True"), SettingsValue::Kind::text, "True"},
        {"text 1.5", setText("1.5"), SettingsValue::Kind::text, "1.5"},
        {"text 3", setText("3"), SettingsValue::Kind::text, "3"},
        {"empty text", setText(""), SettingsValue::Kind::text, ""},
        {"tagged value",
         [](SettingsWriter& w) { return w.setValue(SettingsValue::real(2), "key", kDock); },
         SettingsValue::Kind::real, "2.0"},
    };
    const SettingsValue::Kind kinds[] = {SettingsValue::Kind::boolean, SettingsValue::Kind::integer,
                                         SettingsValue::Kind::real, SettingsValue::Kind::text};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsStore fresh(std::make_shared<test::RecordingSourceRegistry>());
        expectDone(c.write(*fresh.writer()));
        const auto freshReader = fresh.reader(kDock);
        for (const auto kind : kinds) {
            const auto read = freshReader->value("key", kind);
            EXPECT_EQ(read.has_value(), kind == c.storedKind) << static_cast<int>(kind);
        }
        EXPECT_EQ(freshReader->string("key"), c.text);
    }
}

TEST_F(SettingsStoreTest, TheKindHelpersUnwrapOnlyTheirKind) {
    expectDone(writer->setAnyValue(std::int64_t{3}, "n", kDock));
    expectDone(writer->setString("1", "t", kDock));
    EXPECT_EQ(reader->intValue("n"), 3);
    EXPECT_FALSE(reader->doubleValue("n"));
    EXPECT_FALSE(reader->boolValue("n"));
    EXPECT_FALSE(reader->textValue("n"));
    EXPECT_EQ(reader->textValue("t"), "1");
    EXPECT_FALSE(reader->intValue("t"));
    EXPECT_FALSE(reader->boolValue("t"));
}

TEST_F(SettingsStoreTest, ValuesOfOtherTypesAreDroppedWithoutASignal) {
    expectDone(writer->setAnyValue(std::int64_t{5}, "kept", kDock));
    sources->signals.clear();

    expectDone(writer->setAnyValue(std::vector<int>{1, 2}, "kept", kDock));
    expectDone(writer->setAnyValue(3, "kept", kDock)); // int, not 64-bit
    expectDone(writer->setAnyValue(std::int16_t{3}, "kept", kDock));
    expectDone(writer->setAnyValue(std::uint64_t{3}, "kept", kDock));
    expectDone(writer->setAnyValue(2.5f, "kept", kDock));                    // float
    expectDone(writer->setAnyValue(std::chrono::seconds(1), "kept", kDock)); // a duration
    expectDone(writer->setAnyValue(static_cast<const char*>(nullptr), "kept", kDock));
    expectDone(writer->setAnyValue(std::int64_t{9}, "new", kOther));
    sources->signals.clear();
    expectDone(writer->setAnyValue(std::map<int, int>{}, "new", kOther));

    EXPECT_THAT(sources->signals, IsEmpty());
    EXPECT_EQ(reader->intValue("kept"), 5);
    EXPECT_EQ(store.bag(kDock).values.size(), 1u);
    EXPECT_EQ(store.bag(kOther).values.size(), 1u);
}

TEST_F(SettingsStoreTest, EveryWriteSignalsItsExtensionEvenWithoutAChange) {
    expectDone(writer->setString("a", "k", kDock));
    expectDone(writer->setString("a", "k", kDock));
    expectDone(writer->setAnyValue(true, "k", kOther));
    expectDone(writer->setValue(SettingsValue::integer(2), "k", kDock));
    EXPECT_THAT(sources->signals, ElementsAre(kDock, kDock, kOther, kDock));
    // The last write replaced the text with a value of another kind.
    EXPECT_EQ(reader->intValue("k"), 2);
    EXPECT_FALSE(reader->textValue("k"));
}

TEST_F(SettingsStoreTest, ReadersSeeLaterWritesAndOnlyTheirOwnExtension) {
    const auto otherReader = store.reader(kOther);
    expectDone(writer->setString("dock", "key", kDock));
    expectDone(writer->setString("other", "key", kOther));
    EXPECT_EQ(reader->string("key"), "dock");
    EXPECT_EQ(otherReader->string("key"), "other");

    expectDone(writer->setString("changed", "key", kDock));
    EXPECT_EQ(reader->string("key"), "changed");
    store.seed(SettingsBag::empty(), kDock);
    EXPECT_FALSE(reader->string("key"));
    EXPECT_EQ(otherReader->string("key"), "other");
}

TEST_F(SettingsStoreTest, RemovalSignalsOnlyWhenAValueGoes) {
    expectDone(writer->removeValue("missing", kDock)); // no bag at all
    expectDone(writer->setString("x", "only", kDock));
    sources->signals.clear();

    expectDone(writer->removeValue("missing", kDock)); // a bag without that key
    EXPECT_THAT(sources->signals, IsEmpty());

    expectDone(writer->removeValue("only", kDock));
    EXPECT_THAT(sources->signals, ElementsAre(kDock));
    EXPECT_FALSE(reader->string("only"));
    // The emptied bag stays, so the identifier is still listed.
    EXPECT_THAT(store.extensionIDs(), ElementsAre(kDock));
    EXPECT_EQ(store.bag(kDock), SettingsBag::empty());

    expectDone(writer->removeValue("only", kDock));
    EXPECT_THAT(sources->signals, ElementsAre(kDock));
}

TEST_F(SettingsStoreTest, SeedReplacesTheBagWholeAndSignalsOnce) {
    expectDone(writer->setString("old", "gone", kDock));
    expectDone(writer->setString("old", "replaced", kDock));
    sources->signals.clear();

    SettingsBag seeded;
    seeded.values.emplace("replaced", SettingsValue::integer(1));
    seeded.values.emplace("added", SettingsValue::boolean(true));
    store.seed(seeded, kDock);

    EXPECT_THAT(sources->signals, ElementsAre(kDock));
    EXPECT_EQ(store.bag(kDock), seeded);
    EXPECT_FALSE(reader->string("gone"));
    EXPECT_EQ(reader->string("replaced"), "1");
}

TEST_F(SettingsStoreTest, ClearSignalsEveryIdentifierThatHadAnEntry) {
    expectDone(writer->setString("x", "k", kDock));
    store.seed(SettingsBag::empty(), kOther);
    sources->signals.clear();

    store.clear();
    EXPECT_THAT(sources->signals, UnorderedElementsAre(kDock, kOther));
    EXPECT_THAT(store.extensionIDs(), IsEmpty());
    EXPECT_EQ(store.bag(kDock), SettingsBag::empty());
    EXPECT_FALSE(reader->string("k"));

    sources->signals.clear();
    store.clear();
    EXPECT_THAT(sources->signals, IsEmpty());
}

// What an observer heard: the identifier, the key (none for a whole bag), and the value the
// store answered for that key from inside the change.
struct HeardSettingsChange {
    std::string extensionID;
    std::optional<std::string> key;
    std::optional<std::string> readThen;
    bool operator==(const HeardSettingsChange&) const = default;
};

TEST_F(SettingsStoreTest, ObserversHearEveryChangeWithItsKeyUntilTheirTokenIsDisposed) {
    std::vector<HeardSettingsChange> heard;
    const auto token = store.observeChanges(
        [&](const std::string& extensionID, const std::optional<std::string>& key) {
            heard.push_back(
                {extensionID, key, key ? store.reader(extensionID)->string(*key) : std::nullopt});
        });
    expectDone(writer->setString("48", "size", kDock));
    expectDone(writer->setString("48", "size", kDock)); // the same value again is a write too
    expectDone(writer->removeValue("missing", kDock));  // nothing goes, nothing heard
    expectDone(writer->setAnyValue(std::numeric_limits<double>::quiet_NaN(), "size", kDock));
    expectDone(writer->removeValue("size", kDock));
    store.seed(SettingsBag::empty(), kOther);
    EXPECT_EQ(heard, (std::vector<HeardSettingsChange>{{kDock, "size", "48"},
                                                       {kDock, "size", "48"},
                                                       {kDock, "size", std::nullopt},
                                                       {kOther, std::nullopt, std::nullopt}}));
    heard.clear();
    store.clear();
    EXPECT_THAT(heard,
                UnorderedElementsAre(HeardSettingsChange{kDock, std::nullopt, std::nullopt},
                                     HeardSettingsChange{kOther, std::nullopt, std::nullopt}));

    heard.clear();
    token->dispose();
    expectDone(writer->setString("1", "size", kDock));
    EXPECT_THAT(heard, IsEmpty());
    EXPECT_THAT(sources->signals, ::testing::Contains(kDock)) << "the source is still told";
}

TEST(SettingsStore, StartsWithTheBagsItIsGivenWithoutSignalling) {
    auto sources = std::make_shared<test::RecordingSourceRegistry>();
    SettingsBag bag;
    bag.values.emplace("size", SettingsValue::real(48));
    SettingsStore store(sources, {{kDock, bag}, {kOther, SettingsBag::empty()}});
    EXPECT_THAT(sources->signals, IsEmpty());
    EXPECT_THAT(store.extensionIDs(), UnorderedElementsAre(kDock, kOther));
    EXPECT_EQ(store.reader(kDock)->string("size"), "48.0");
    EXPECT_EQ(store.bag(kDock), bag);

    // bag() hands out a copy: changing it changes nothing in the store.
    auto copy = store.bag(kDock);
    copy.values.clear();
    EXPECT_EQ(store.bag(kDock), bag);
}

// Readers and writers observe the store weakly: kept past it, reads answer absent and writes
// change and signal nothing, without touching what the store freed.
TEST(SettingsStore, ReadersAndWritersKeptPastTheStoreDoNothing) {
    auto sources = std::make_shared<test::RecordingSourceRegistry>();
    SettingsBag bag;
    bag.values.emplace("size", SettingsValue::real(48));
    auto store =
        std::make_unique<SettingsStore>(sources, std::map<std::string, SettingsBag>{{kDock, bag}});
    const auto reader = store->reader(kDock);
    const auto writer = store->writer();
    ASSERT_EQ(reader->string("size"), "48.0");

    store.reset();
    EXPECT_FALSE(reader->string("size"));
    EXPECT_FALSE(reader->value("size", SettingsValue::Kind::real));
    EXPECT_FALSE(reader->doubleValue("size"));

    expectDone(writer->setValue(SettingsValue::integer(1), "size", kDock));
    expectDone(writer->setString("true", "flag", kDock));
    expectDone(writer->setAnyValue(std::int64_t{2}, "count", kOther));
    expectDone(writer->removeValue("size", kDock));
    EXPECT_THAT(sources->signals, IsEmpty());
    EXPECT_FALSE(reader->string("flag"));
    EXPECT_FALSE(reader->string("size"));
}

// A NaN or infinity in the store would make every later save of the configuration fail, so none
// gets in: writes of one are refused and reported, seeds and initial bags lose only that entry.
class NonFiniteSettingsTest : public SettingsStoreTest {
protected:
    void SetUp() override {
        if (const char* current = std::getenv("VORLANE_DEBUG")) {
            savedDebug_ = current;
        }
        ::setenv("VORLANE_DEBUG", "1", 1);
        platform::rereadLoggingEnvironment();
        previousSink_ = platform::setDebugLogSink(
            [this](std::string_view line) { logLines.emplace_back(line); });
    }
    void TearDown() override {
        platform::setDebugLogSink(previousSink_);
        if (savedDebug_) {
            ::setenv("VORLANE_DEBUG", savedDebug_->c_str(), 1);
        } else {
            ::unsetenv("VORLANE_DEBUG");
        }
        platform::rereadLoggingEnvironment();
    }

    std::vector<std::string> logLines;

private:
    std::optional<std::string> savedDebug_;
    platform::DebugLogSink previousSink_;
};

TEST_F(NonFiniteSettingsTest, AWriteOfANonFiniteDoubleIsRefusedAndTheBagStaysWritable) {
    expectDone(writer->setAnyValue(0.5, "opacity", kDock));
    sources->signals.clear();

    const double refused[] = {std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity()};
    for (double number : refused) {
        expectDone(writer->setAnyValue(number, "opacity", kDock));
        expectDone(writer->setValue(SettingsValue::real(number), "fresh", kOther));
    }

    EXPECT_THAT(sources->signals, IsEmpty());
    EXPECT_EQ(reader->doubleValue("opacity"), 0.5);
    EXPECT_THAT(store.extensionIDs(), ElementsAre(kDock));
    ASSERT_EQ(logLines.size(), 6u);
    EXPECT_THAT(logLines.front(), ::testing::HasSubstr("opacity"));
    EXPECT_THAT(logLines.front(), ::testing::HasSubstr(kDock));
    EXPECT_NO_THROW((void)platform::dumpCompact(toJson(store.bag(kDock))));
}

TEST_F(NonFiniteSettingsTest, SeedsAndInitialBagsDropOnlyTheNonFiniteEntries) {
    SettingsBag mixed;
    mixed.values.emplace("size", SettingsValue::real(48));
    mixed.values.emplace("broken", SettingsValue::real(std::numeric_limits<double>::quiet_NaN()));
    mixed.values.emplace("label", SettingsValue::text("nan"));

    SettingsBag expected;
    expected.values.emplace("size", SettingsValue::real(48));
    expected.values.emplace("label", SettingsValue::text("nan"));

    store.seed(mixed, kDock);
    EXPECT_EQ(store.bag(kDock), expected);
    EXPECT_THAT(sources->signals, ElementsAre(kDock));
    EXPECT_NO_THROW((void)platform::dumpCompact(toJson(store.bag(kDock))));

    SettingsStore initial(sources, {{kOther, mixed}});
    EXPECT_EQ(initial.bag(kOther), expected);
    EXPECT_EQ(logLines.size(), 2u);
}

TEST_F(SettingsStoreTest, ReadsOffTheMainThreadAreReported) {
    ASSERT_TRUE(platform::isMainThread());
    auto seen = std::make_shared<std::vector<std::string>>();
    struct Restore {
        platform::MainThreadViolationHandler previous;
        ~Restore() { platform::setMainThreadViolationHandler(std::move(previous)); }
    } restore{platform::setMainThreadViolationHandler(
        [seen](const char* where) { seen->emplace_back(where); })};

    std::thread([this] { (void)reader->string("key"); }).join();
    EXPECT_THAT(*seen, ElementsAre("SettingsReader.string"));
}

} // namespace
} // namespace vorlane
