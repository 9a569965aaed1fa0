// Lockfiles and extension sources: their JSON forms, strict reading and equality.
#include "Engine/Configuration/Lockfile.h"

#include "Platform/Json/DecodingError.h"
#include "Platform/Json/JsonReader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <unordered_set>

namespace vorlane {
namespace {

using platform::DecodingError;
using platform::JsonReader;
using Kind = DecodingError::Kind;

template <class T> T read(const std::string& json) {
    const auto document = JsonReader::parse(json);
    T value;
    fromJson(JsonReader(document), value);
    return value;
}

struct LockfileFailure {
    Kind kind;
    std::string path;
    std::string description; // checked only when not empty
};

template <class T> std::optional<DecodingError> readFailure(const std::string& json) {
    try {
        read<T>(json);
    } catch (const DecodingError& error) {
        return error;
    }
    return std::nullopt;
}

template <class T> void expectFailure(const std::string& json, const LockfileFailure& expected) {
    SCOPED_TRACE(json);
    const auto error = readFailure<T>(json);
    ASSERT_TRUE(error.has_value()) << "read without error";
    EXPECT_EQ(error->kind(), expected.kind) << error->what();
    EXPECT_EQ(error->codingPathText(), expected.path) << error->what();
    if (!expected.description.empty()) {
        EXPECT_EQ(error->debugDescription(), expected.description);
    }
}

const std::string oneCase = "Invalid number of keys found, expected one.";

TEST(ExtensionSource, ReadsEachCaseIgnoringOtherMembers) {
    const struct {
        std::string json;
        ExtensionSource expected;
    } rows[] = {
        {R"({"bundled":{}})", ExtensionSource::bundled()},
        {R"({"bundled":{"anything":1,"_0":"x"}})", ExtensionSource::bundled()},
        {R"({"store":{"storeID":"S-1"}})", ExtensionSource::store("S-1")},
        {R"({"url":{"_0":"https://example.com/x"}})",
         ExtensionSource::url("https://example.com/x")},
        {R"({"url":{"_0":"u"},"mirror":{"_0":"v"}})", ExtensionSource::url("u")},
        {R"({"store":{"storeID":"s","_0":"ignored"}})", ExtensionSource::store("s")},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(read<ExtensionSource>(row.json), row.expected) << row.json;
    }
}

TEST(ExtensionSource, WritesOneCaseMemberWithItsPayloadObject) {
    const struct {
        ExtensionSource value;
        std::string json;
    } rows[] = {
        {ExtensionSource::bundled(), R"({"bundled":{}})"},
        {ExtensionSource::store("S-1"), R"({"store":{"storeID":"S-1"}})"},
        {ExtensionSource::url("https://a/b"), R"({"url":{"_0":"https://a/b"}})"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(toJson(row.value), nlohmann::json::parse(row.json)) << row.json;
        const auto written = toJson(row.value);
        ExtensionSource back = ExtensionSource::store("other");
        fromJson(JsonReader(written), back);
        EXPECT_EQ(back, row.value) << row.json;
    }
}

TEST(ExtensionSource, RefusesAnythingButExactlyOneCaseHoldingAnObject) {
    const struct {
        std::string json;
        LockfileFailure failure;
    } rows[] = {
        {R"({})", {Kind::typeMismatch, "", oneCase}},
        {R"({"mirror":{"_0":"x"}})", {Kind::typeMismatch, "", oneCase}},
        {R"({"bundled":{},"store":{"storeID":"s"}})", {Kind::typeMismatch, "", oneCase}},
        {R"({"store":{}})", {Kind::keyNotFound, "store.storeID", ""}},
        {R"({"url":{"storeID":"x"}})", {Kind::keyNotFound, "url._0", ""}},
        {R"({"url":{"_0":7}})", {Kind::typeMismatch, "url._0", ""}},
        {R"({"bundled":null})", {Kind::valueNotFound, "bundled", ""}},
        {R"({"store":"S-1"})", {Kind::typeMismatch, "store", ""}},
        {R"("bundled")", {Kind::typeMismatch, "", ""}},
    };
    for (const auto& row : rows) {
        expectFailure<ExtensionSource>(row.json, row.failure);
    }
    // The case-count failure names the enumeration as the type it expected.
    EXPECT_EQ(readFailure<ExtensionSource>("{}")->expectedType(), "ExtensionSource");
}

TEST(ExtensionSource, EqualOnlyForTheSameCaseAndText) {
    EXPECT_EQ(ExtensionSource::bundled(), ExtensionSource::bundled());
    EXPECT_EQ(ExtensionSource::store("x"), ExtensionSource::store("x"));
    EXPECT_NE(ExtensionSource::store("x"), ExtensionSource::url("x"));
    EXPECT_NE(ExtensionSource::store("x"), ExtensionSource::store("y"));
    EXPECT_NE(ExtensionSource::url(""), ExtensionSource::bundled());
}

const std::string chromeEntry =
    R"({"id":"app.vorlane.chrome","source":{"bundled":{}},"trustClass":"A",)"
    R"("version":{"major":1,"minor":0,"patch":0}})";

TEST(Lockfile, RoundTripsEntriesInOrderWithDuplicates) {
    const Lockfile lockfile{{
        {"app.vorlane.chrome", {1, 0, 0}, ExtensionSource::bundled(), "A"},
        {"com.example.weather", {2, 10, 3}, ExtensionSource::store("W-42"), "B"},
        {"app.vorlane.chrome", {1, 0, 1}, ExtensionSource::url("https://x"), "C"},
    }};
    const auto written = toJson(lockfile);
    EXPECT_EQ(written["extensions"][0], nlohmann::json::parse(chromeEntry));
    Lockfile back;
    fromJson(JsonReader(written), back);
    EXPECT_EQ(back, lockfile);
    EXPECT_EQ(back.ids(),
              (std::unordered_set<std::string>{"app.vorlane.chrome", "com.example.weather"}));

    EXPECT_EQ(toJson(Lockfile{}), nlohmann::json::parse(R"({"extensions":[]})"));
    EXPECT_EQ(read<Lockfile>(R"({"extensions":[]})"), Lockfile{});
    EXPECT_TRUE(Lockfile{}.ids().empty());
}

TEST(Lockfile, EqualityComparesEveryFieldAndThePositions) {
    const LockfileEntry base{"a", {1, 0, 0}, ExtensionSource::bundled(), "A"};
    const LockfileEntry variants[] = {
        {"b", {1, 0, 0}, ExtensionSource::bundled(), "A"},
        {"a", {1, 0, 1}, ExtensionSource::bundled(), "A"},
        {"a", {1, 0, 0}, ExtensionSource::url("a"), "A"},
        {"a", {1, 0, 0}, ExtensionSource::bundled(), "B"},
    };
    for (const auto& other : variants) {
        EXPECT_NE(base, other) << toJson(other).dump();
    }
    const LockfileEntry second{"b", {1, 0, 0}, ExtensionSource::bundled(), "A"};
    EXPECT_NE((Lockfile{{base, second}}), (Lockfile{{second, base}}));
    EXPECT_NE((Lockfile{{base}}), (Lockfile{{base, base}}));
}

TEST(Lockfile, OneBadEntryFailsTheWholeLockfile) {
    const auto withSecond = [](const std::string& entry) {
        return R"({"extensions":[)" + chromeEntry + "," + entry + "]}";
    };
    const struct {
        std::string json;
        LockfileFailure failure;
    } rows[] = {
        {R"({})", {Kind::keyNotFound, "extensions", ""}},
        {R"({"extensions":null})", {Kind::valueNotFound, "extensions", ""}},
        {R"({"extensions":{}})", {Kind::typeMismatch, "extensions", ""}},
        {withSecond(
             R"({"id":"x","source":{"bundled":{}},"version":{"major":1,"minor":0,"patch":0}})"),
         {Kind::keyNotFound, "extensions[1].trustClass", ""}},
        {withSecond(
             R"({"id":"x","source":{"bundled":{}},"trustClass":"A","version":{"major":1,"minor":0}})"),
         {Kind::keyNotFound, "extensions[1].version.patch", ""}},
        {withSecond(
             R"({"id":"x","source":{},"trustClass":"A","version":{"major":1,"minor":0,"patch":0}})"),
         {Kind::typeMismatch, "extensions[1].source", oneCase}},
        {withSecond(
             R"({"source":{"bundled":{}},"trustClass":"A","version":{"major":1,"minor":0,"patch":0}})"),
         {Kind::keyNotFound, "extensions[1].id", ""}},
        {withSecond(
             R"({"id":"x","source":{"bundled":{}},"trustClass":1,"version":{"major":1,"minor":0,"patch":0}})"),
         {Kind::typeMismatch, "extensions[1].trustClass", ""}},
    };
    for (const auto& row : rows) {
        expectFailure<Lockfile>(row.json, row.failure);
    }
}

TEST(Lockfile, FailedReadLeavesTheTargetUnchanged) {
    const Lockfile before{{{"kept", {1, 0, 0}, ExtensionSource::bundled(), "A"}}};
    Lockfile target = before;
    const auto document =
        JsonReader::parse(R"({"extensions":[)" + chromeEntry + R"(,{"id":"x"}]})");
    EXPECT_THROW(fromJson(JsonReader(document), target), DecodingError);
    EXPECT_EQ(target, before);
}

} // namespace
} // namespace vorlane
