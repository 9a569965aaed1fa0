// Strict JSON reading and writing: error kinds and paths, number rules, optional members,
// case objects, case-name and raw-text enumerations, bounded parsing and sorted compact output.
#include "Platform/Json/CaseNameTable.h"
#include "Platform/Json/DecodingError.h"
#include "Platform/Json/EncodingError.h"
#include "Platform/Json/JsonReader.h"
#include "Platform/Json/JsonWriter.h"
#include "Platform/Json/RawTextTable.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vorlane::platform {
namespace {

using Kind = DecodingError::Kind;

struct Failure {
    Kind kind;
    std::string path;
    std::string description;
    std::string expectedType; // empty for keyNotFound and dataCorrupted
    bool operator==(const Failure&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Failure& f) {
    return out << toString(f.kind) << " at '" << f.path << "' (" << f.expectedType
               << "): " << f.description;
}

// Runs a read and captures either its value or its decoding error.
template <typename T, typename Read> std::variant<T, Failure> capture(const Read& read) {
    try {
        return read();
    } catch (const DecodingError& e) {
        return Failure{e.kind(), e.codingPathText(), e.debugDescription(), e.expectedType()};
    }
}

// --- coding paths ---------------------------------------------------------------------------

TEST(JsonCodingPath, RendersKeysWithDotsAndIndicesInBrackets) {
    using C = CodingPathComponent;
    const struct {
        CodingPath path;
        std::string text;
    } rows[] = {
        {{}, ""},
        {{C::index(2)}, "[2]"},
        {{C::key("values"), C::key("grace-ms"), C::key("int"), C::key("_0")},
         "values.grace-ms.int._0"},
        {{C::key("items"), C::index(0), C::key("name")}, "items[0].name"},
        {{C::index(1), C::index(3), C::key("a")}, "[1][3].a"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(renderCodingPath(row.path), row.text);
    }
}

TEST(JsonDecodingError, MessageCombinesKindPathAndDescription) {
    const auto error = DecodingError::typeMismatch(
        "Int", {CodingPathComponent::key("a"), CodingPathComponent::index(1)}, "Expected x.");
    EXPECT_STREQ(error.what(), "typeMismatch at a[1]: Expected x.");
    EXPECT_EQ(error.expectedType(), "Int");
    const auto top = DecodingError::dataCorrupted({}, "The given data was not valid JSON.");
    EXPECT_STREQ(top.what(), "dataCorrupted at the top level: The given data was not valid JSON.");
}

// --- parsing ----------------------------------------------------------------------------------

std::string arrays(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// `depth` levels of objects: {"a":{"a":...{"a":[]}...}} with the innermost array counted.
std::string objects(std::size_t depth) {
    std::string text;
    for (std::size_t i = 1; i < depth; ++i) {
        text += "{\"a\":";
    }
    return text + "[]" + std::string(depth - 1, '}');
}

TEST(JsonParse, AcceptsValidDocumentsAndRefusesEverythingElseAsNotValidJson) {
    const std::string deepInString = "[\"" + std::string(2000, '[') + "\"]";
    const std::string deepAfterEscapedQuote = "[\"\\\"" + std::string(2000, '{') + "\"]";
    const struct {
        std::string name;
        std::string text;
        bool valid;
    } rows[] = {
        {"object", R"({"a":[1,2.5,"x",true,null]})", true},
        {"top-level scalar", "42", true},
        {"arrays at the bound", arrays(JsonReader::maximumNesting), true},
        {"objects at the bound", objects(JsonReader::maximumNesting), true},
        {"arrays past the bound", arrays(JsonReader::maximumNesting + 1), false},
        {"objects past the bound", objects(JsonReader::maximumNesting + 1), false},
        {"hostile depth", arrays(100000), false},
        {"unclosed hostile depth", std::string(100000, '['), false},
        {"brackets inside a string do not nest", deepInString, true},
        {"an escaped quote does not end the string", deepAfterEscapedQuote, true},
        {"an escaped backslash does end the string",
         "[\"\\\\\"," + arrays(JsonReader::maximumNesting) + "]", false},
        {"empty", "", false},
        {"trailing garbage", "{} x", false},
        {"trailing comma", "[1,]", false},
        {"comment", "[1 /* no */]", false},
        {"invalid UTF-8 in a string", "[\"\xc3\"]", false},
        {"number beyond double", "[1e400]", false},
        {"single quotes", "{'a':1}", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.valid) {
            EXPECT_NO_THROW(JsonReader::parse(row.text));
        } else {
            try {
                JsonReader::parse(row.text);
                ADD_FAILURE() << "accepted";
            } catch (const DecodingError& e) {
                EXPECT_EQ(e.kind(), Kind::dataCorrupted);
                EXPECT_TRUE(e.codingPath().empty());
                EXPECT_EQ(e.debugDescription(), "The given data was not valid JSON.");
            }
        }
    }
}

// The same tree as nlohmann's own parser reads, down to each number's kind and each double's
// bits: the readers after the parse tell integers, unsigned integers and doubles apart.
bool sameTree(const nlohmann::json& a, const nlohmann::json& b) {
    if (a.type() != b.type() || a.size() != b.size()) {
        return false;
    }
    if (a.is_object()) {
        for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y) {
            if (x.key() != y.key() || !sameTree(*x, *y)) {
                return false;
            }
        }
        return true;
    }
    if (a.is_array()) {
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!sameTree(a[i], b[i])) {
                return false;
            }
        }
        return true;
    }
    if (a.is_number_float()) {
        return std::signbit(a.get<double>()) == std::signbit(b.get<double>()) &&
               a.get<double>() == b.get<double>();
    }
    return a == b;
}

TEST(JsonParse, ReadsEveryFormAsTheJsonLibraryDoes) {
    const std::vector<std::string> texts{
        R"({"b":1,"a":{"c":[],"d":{}},"":""})",
        R"({"a":1,"a":"last"})",
        "[0,-0,7,-7,18446744073709551615,18446744073709551616,-9223372036854775808,"
        "-9223372036854775809]",
        "[0.0,-0.0,1.5,1e5,1E-5,2.5e+3,0.1,1e-320,5e-324]",
        R"(["\"\\\/\b\f\n\r\t","\u00e9\u20AC\ud83d\ude00","\u0000x"])",
        "[\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\xf4\x8f\xbf\xbf\"]",
        " \t\r\n[ true , false , null ] \n",
        "\xef\xbb\xbf{\"bom\":1}",
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(sameTree(JsonReader::parse(text), nlohmann::json::parse(text)));
    }
}

TEST(JsonParse, RefusesWhatTheJsonLibraryRefuses) {
    const std::vector<std::string> texts{
        R"(["\ud83d"])",
        R"(["\ude00"])",
        R"(["\ud83d\u0041"])",
        R"(["\x"])",
        R"(["\u12G4"])",
        "[\"\xc0\xaf\"]",
        "[\"\xed\xa0\x80\"]",
        "[\"\xf4\x90\x80\x80\"]",
        "[\"\xe0\x80\xaf\"]",
        "[\"a\x1f\"]",
        "[01]",
        "[1.]",
        "[.5]",
        "[-]",
        "[1e]",
        "[+1]",
        "[tru]",
        "{\"a\" 1}",
        "{\"a\":1,}",
        "{1:2}",
        "[1 2]",
        "\"open",
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(nlohmann::json::parse(text, nullptr, false).is_discarded());
        EXPECT_THROW(JsonReader::parse(text), DecodingError);
    }
}

TEST(JsonParse, BytesAndTextGiveTheSameDocument) {
    const std::string text = R"({"b":[1,{"c":"é"}],"a":null})";
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    EXPECT_EQ(JsonReader::parse(std::span<const std::uint8_t>(bytes)), JsonReader::parse(text));
    const std::vector<std::uint8_t> broken{'{', '"', 'a', '"'};
    EXPECT_THROW(JsonReader::parse(std::span<const std::uint8_t>(broken)), DecodingError);
}

// --- numbers and scalars ----------------------------------------------------------------------

enum class Read { Int, UInt, Double, Bool, String };

using Value = std::variant<std::int64_t, std::uint64_t, double, bool, std::string>;
using Outcome = std::variant<Value, Failure>;

Outcome readScalar(const JsonReader& reader, Read read) {
    try {
        switch (read) {
        case Read::Int:
            return Value(reader.asInt64());
        case Read::UInt:
            return Value(reader.asUInt64());
        case Read::Double:
            return Value(reader.asDouble());
        case Read::Bool:
            return Value(reader.asBool());
        case Read::String:
            return Value(reader.asString());
        }
    } catch (const DecodingError& e) {
        return Failure{e.kind(), e.codingPathText(), e.debugDescription(), e.expectedType()};
    }
    return Failure{};
}

Failure notFit(const std::string& number, const std::string& type) {
    return {Kind::dataCorrupted, "_0",
            "Parsed JSON number <" + number + "> does not fit in " + type + "."};
}

Failure mismatch(const std::string& type, const std::string& found) {
    return {Kind::typeMismatch, "_0",
            "Expected to decode " + type + " but found " + found + " instead.", type};
}

Failure nullFound(const std::string& type) {
    return {Kind::valueNotFound, "_0", "Expected " + type + " value but found null instead.", type};
}

TEST(JsonReaderNumbers, FollowTheIntegerAndDoubleRules) {
    constexpr auto i64max = std::numeric_limits<std::int64_t>::max();
    constexpr auto i64min = std::numeric_limits<std::int64_t>::min();
    const struct {
        std::string json;
        Read read;
        Outcome expected;
    } rows[] = {
        {"1", Read::Int, Value(std::int64_t{1})},
        {"1", Read::Double, Value(1.0)},
        {"1", Read::UInt, Value(std::uint64_t{1})},
        {"-7", Read::Int, Value(std::int64_t{-7})},
        {"1.0", Read::Int, Value(std::int64_t{1})},
        {"2.0", Read::Int, Value(std::int64_t{2})},
        {"2e3", Read::Int, Value(std::int64_t{2000})},
        {"1.5", Read::Int, notFit("1.5", "Int")},
        {"-1.5", Read::Int, notFit("-1.5", "Int")},
        {"1.5", Read::Double, Value(1.5)},
        {"1e300", Read::Int, notFit("1e+300", "Int")},
        {"1e300", Read::Double, Value(1e300)},
        {"-0.0", Read::Int, Value(std::int64_t{0})},
        {"-0.0", Read::Double, Value(-0.0)},
        {"9223372036854775807", Read::Int, Value(i64max)},
        {"9223372036854775807", Read::Double, Value(9223372036854775807.0)},
        {"9223372036854775808", Read::Int, notFit("9223372036854775808", "Int")},
        {"9223372036854775808", Read::UInt, Value(std::uint64_t{9223372036854775808ULL})},
        {"9223372036854775808", Read::Double, Value(9223372036854775808.0)},
        {"-9223372036854775808", Read::Int, Value(i64min)},
        // As floats: -2^63 is in range, 2^63 is not.
        {"-9223372036854775808.0", Read::Int, Value(i64min)},
        {"9223372036854775807.0", Read::Int, notFit("9.223372036854776e+18", "Int")},
        {"18446744073709551615", Read::UInt, Value(std::numeric_limits<std::uint64_t>::max())},
        {"18446744073709551615", Read::Int, notFit("18446744073709551615", "Int")},
        {"18446744073709551616", Read::UInt, notFit("1.8446744073709552e+19", "UInt")},
        {"-1", Read::UInt, notFit("-1", "UInt")},
        {"3.0", Read::UInt, Value(std::uint64_t{3})},
        {"-1.0", Read::UInt, notFit("-1.0", "UInt")},
        {"true", Read::Int, mismatch("Int", "a bool")},
        {"false", Read::Double, mismatch("Double", "a bool")},
        {"true", Read::UInt, mismatch("UInt", "a bool")},
        {"0", Read::Bool, mismatch("Bool", "a number")},
        {"1", Read::Bool, mismatch("Bool", "a number")},
        {"true", Read::Bool, Value(true)},
        {"\"1\"", Read::Int, mismatch("Int", "a string")},
        {"\"true\"", Read::Bool, mismatch("Bool", "a string")},
        {"1", Read::String, mismatch("String", "a number")},
        {"[]", Read::Double, mismatch("Double", "an array")},
        {"{}", Read::String, mismatch("String", "a dictionary")},
        {"\"é\"", Read::String, Value(std::string("é"))},
        {"null", Read::Int, nullFound("Int")},
        {"null", Read::Double, nullFound("Double")},
        {"null", Read::String, nullFound("String")},
        {"null", Read::Bool, nullFound("Bool")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.json + " read as #" + std::to_string(static_cast<int>(row.read)));
        const auto document = JsonReader::parse("{\"_0\":" + row.json + "}");
        const Outcome got = readScalar(JsonReader(document).member("_0"), row.read);
        EXPECT_EQ(got, row.expected);
    }
}

TEST(JsonReaderNumbers, NegativeZeroKeepsItsSignAsADouble) {
    const auto document = JsonReader::parse("[-0.0, -0]");
    const auto elements = JsonReader(document).asArray();
    EXPECT_TRUE(std::signbit(elements[0].asDouble()));
    EXPECT_EQ(elements[1].asInt64(), 0);
}

TEST(JsonReaderNumbers, NonFiniteDoublesBuiltInMemoryAreRefused) {
    const nlohmann::json rows[] = {std::numeric_limits<double>::infinity(),
                                   -std::numeric_limits<double>::infinity(),
                                   std::numeric_limits<double>::quiet_NaN()};
    for (const auto& value : rows) {
        const JsonReader reader(value);
        EXPECT_THROW(reader.asDouble(), DecodingError);
        EXPECT_THROW(reader.asInt64(), DecodingError);
    }
}

// --- members, paths and error kinds -----------------------------------------------------------

TEST(JsonReaderMembers, EveryErrorKindCarriesThePathOfTheBadValue) {
    const auto document = JsonReader::parse(R"({
        "values": {"grace-ms": {"int": {"_0": "x"}}, "dwell": {"int": {"_0": 1.5}}},
        "items": [{"name": 1}, {"name": null}, {}, "plain"],
        "flag": true,
        "nothing": null
    })");
    const JsonReader root(document);
    const struct {
        std::string name;
        std::function<void()> read;
        Failure expected;
    } rows[] = {
        {"string where an integer is required",
         [&] { root.object("values").object("grace-ms").object("int").int64("_0"); },
         {Kind::typeMismatch, "values.grace-ms.int._0",
          "Expected to decode Int but found a string instead.", "Int"}},
        {"fraction where an integer is required",
         [&] { root.object("values").object("dwell").object("int").int64("_0"); },
         {Kind::dataCorrupted, "values.dwell.int._0",
          "Parsed JSON number <1.5> does not fit in Int.", ""}},
        {"number in an array element",
         [&] { root.array("items")[0].string("name"); },
         {Kind::typeMismatch, "items[0].name",
          "Expected to decode String but found a number instead.", "String"}},
        {"null where a value is required",
         [&] { root.array("items")[1].string("name"); },
         {Kind::valueNotFound, "items[1].name", "Expected String value but found null instead.",
          "String"}},
        {"missing member",
         [&] { root.array("items")[2].string("name"); },
         {Kind::keyNotFound, "items[2].name", "No value associated with key \"name\".", ""}},
        {"members of a string",
         [&] { root.array("items")[3].string("name"); },
         {Kind::typeMismatch, "items[3]",
          "Expected to decode Dictionary but found a string instead.", "Dictionary"}},
        {"members of a bool",
         [&] { root.member("flag").has("x"); },
         {Kind::typeMismatch, "flag", "Expected to decode Dictionary but found a bool instead.",
          "Dictionary"}},
        {"keys of an array",
         [&] { root.member("items").keys(); },
         {Kind::typeMismatch, "items", "Expected to decode Dictionary but found an array instead.",
          "Dictionary"}},
        {"array that is an object",
         [&] { root.array("values"); },
         {Kind::typeMismatch, "values", "Expected to decode Array but found a dictionary instead.",
          "Array"}},
        {"object that is null",
         [&] { root.object("nothing"); },
         {Kind::valueNotFound, "nothing", "Expected Dictionary value but found null instead.",
          "Dictionary"}},
        {"object that is a bool",
         [&] { root.object("flag"); },
         {Kind::typeMismatch, "flag", "Expected to decode Dictionary but found a bool instead.",
          "Dictionary"}},
        {"missing nested member",
         [&] { root.object("values").object("open"); },
         {Kind::keyNotFound, "values.open", "No value associated with key \"open\".", ""}},
        {"caller's own data error",
         [&] { throw root.object("values").dataCorruptedError("bad"); },
         {Kind::dataCorrupted, "values", "bad", ""}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto got = capture<int>([&] {
            row.read();
            return 0;
        });
        EXPECT_EQ(got, (std::variant<int, Failure>(row.expected)));
    }
}

TEST(JsonReaderMembers, TopLevelArrayElementsArePathedByIndex) {
    const auto document = JsonReader::parse(R"([1, 2, "x"])");
    const auto elements = JsonReader(document).asArray();
    ASSERT_EQ(elements.size(), 3u);
    EXPECT_EQ(elements[1].asInt64(), 2);
    const auto got = capture<std::int64_t>([&] { return elements[2].asInt64(); });
    EXPECT_EQ(got, (std::variant<std::int64_t, Failure>(
                       Failure{Kind::typeMismatch, "[2]",
                               "Expected to decode Int but found a string instead.", "Int"})));
}

TEST(JsonReaderMembers, RequiredReadsAnswerTheirValues) {
    const auto document = JsonReader::parse(
        R"({"s":"text","b":false,"i":-3,"u":7,"d":0.25,"o":{"k":1},"a":[true,false],"n":null})");
    const JsonReader root(document);
    EXPECT_EQ(root.string("s"), "text");
    EXPECT_FALSE(root.boolean("b"));
    EXPECT_EQ(root.int64("i"), -3);
    EXPECT_EQ(root.uint64("u"), 7u);
    EXPECT_EQ(root.number("d"), 0.25);
    EXPECT_EQ(root.object("o").int64("k"), 1);
    const auto a = root.array("a");
    ASSERT_EQ(a.size(), 2u);
    EXPECT_TRUE(a[0].asBool());
    EXPECT_EQ(a[1].codingPath(),
              (CodingPath{CodingPathComponent::key("a"), CodingPathComponent::index(1)}));
    EXPECT_TRUE(root.member("n").isNull());
    EXPECT_TRUE(root.has("n"));
    EXPECT_FALSE(root.has("missing"));
    // Keys come out in byte order whatever the order in the text.
    EXPECT_EQ(root.keys(), (std::vector<std::string>{"a", "b", "d", "i", "n", "o", "s", "u"}));
    const auto members = root.members();
    ASSERT_EQ(members.size(), 8u);
    EXPECT_EQ(members[6].first, "s");
    EXPECT_EQ(members[6].second.asString(), "text");
    EXPECT_EQ(members[6].second.codingPath(), (CodingPath{CodingPathComponent::key("s")}));
}

TEST(JsonReaderMembers, OptionalReadsSkipAbsentAndNullButRefuseWrongTypes) {
    const auto document =
        JsonReader::parse(R"({"text":"a","nul":null,"num":5,"half":1.5,"obj":{"x":1},"arr":[1]})");
    const JsonReader root(document);
    using Opt = std::optional<std::string>;
    const struct {
        std::string name;
        std::function<Opt()> read;
        std::variant<Opt, Failure> expected;
    } rows[] = {
        {"absent string", [&] { return root.optionalString("absent"); }, Opt()},
        {"null string", [&] { return root.optionalString("nul"); }, Opt()},
        {"present string", [&] { return root.optionalString("text"); }, Opt("a")},
        {"number as string", [&] { return root.optionalString("num"); },
         Failure{Kind::typeMismatch, "num", "Expected to decode String but found a number instead.",
                 "String"}},
        {"absent integer", [&] { return root.optionalInt64("absent") ? Opt("some") : Opt(); },
         Opt()},
        {"null integer", [&] { return root.optionalInt64("nul") ? Opt("some") : Opt(); }, Opt()},
        {"present integer", [&] { return Opt(std::to_string(root.optionalInt64("num").value())); },
         Opt("5")},
        {"fraction as integer", [&] { return root.optionalInt64("half") ? Opt("some") : Opt(); },
         Failure{Kind::dataCorrupted, "half", "Parsed JSON number <1.5> does not fit in Int.", ""}},
        {"string as bool", [&] { return root.optionalBoolean("text") ? Opt("some") : Opt(); },
         Failure{Kind::typeMismatch, "text", "Expected to decode Bool but found a string instead.",
                 "Bool"}},
        {"string as double", [&] { return root.optionalNumber("text") ? Opt("some") : Opt(); },
         Failure{Kind::typeMismatch, "text",
                 "Expected to decode Double but found a string instead.", "Double"}},
        {"null double", [&] { return root.optionalNumber("nul") ? Opt("some") : Opt(); }, Opt()},
        {"negative as unsigned", [&] { return root.optionalUInt64("half") ? Opt("some") : Opt(); },
         Failure{Kind::dataCorrupted, "half", "Parsed JSON number <1.5> does not fit in UInt.",
                 ""}},
        {"present object",
         [&] { return Opt(std::to_string(root.optionalObject("obj")->int64("x"))); }, Opt("1")},
        {"null object", [&] { return root.optionalObject("nul") ? Opt("some") : Opt(); }, Opt()},
        {"array as object", [&] { return root.optionalObject("arr") ? Opt("some") : Opt(); },
         Failure{Kind::typeMismatch, "arr",
                 "Expected to decode Dictionary but found an array instead.", "Dictionary"}},
        {"present array", [&] { return Opt(std::to_string(root.optionalArray("arr")->size())); },
         Opt("1")},
        {"absent array", [&] { return root.optionalArray("absent") ? Opt("some") : Opt(); }, Opt()},
        {"object as array", [&] { return root.optionalArray("obj") ? Opt("some") : Opt(); },
         Failure{Kind::typeMismatch, "obj",
                 "Expected to decode Array but found a dictionary instead.", "Array"}},
        {"optional member of a non-object", [&] { return root.member("text").optionalString("x"); },
         Failure{Kind::typeMismatch, "text",
                 "Expected to decode Dictionary but found a string instead.", "Dictionary"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(capture<Opt>(row.read), row.expected);
    }
}

// --- case objects -----------------------------------------------------------------------------

constexpr std::string_view kValueCases[] = {"bool", "int", "double", "string"};

struct CaseSeen {
    std::size_t index;
    std::string name;
    std::string payloadPath;
    std::string payload; // compact text of the payload object
    bool operator==(const CaseSeen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const CaseSeen& c) {
    return out << c.name << "#" << c.index << " at " << c.payloadPath << ": " << c.payload;
}

TEST(JsonCaseObject, CountsOnlyKnownCaseNamesAndRequiresExactlyOne) {
    const Failure wrongCount{Kind::typeMismatch, "values.k",
                             "Invalid number of keys found, expected one.", "SettingsValue"};
    const struct {
        std::string json;
        std::variant<CaseSeen, Failure> expected;
    } rows[] = {
        {R"({"int":{"_0":3}})", CaseSeen{1, "int", "values.k.int", R"({"_0":3})"}},
        {R"({"string":{"_0":"true"}})",
         CaseSeen{3, "string", "values.k.string", R"({"_0":"true"})"}},
        {R"({"int":{"_0":1},"other":5})", CaseSeen{1, "int", "values.k.int", R"({"_0":1})"}},
        {R"({"zzz":null,"bool":{}})", CaseSeen{0, "bool", "values.k.bool", "{}"}},
        {R"({})", wrongCount},
        {R"({"other":{"_0":1}})", wrongCount},
        {R"({"bool":{"_0":true},"int":{"_0":1}})", wrongCount},
        {R"({"bool":{},"int":{},"double":{},"string":{}})", wrongCount},
        {R"({"int":5})",
         Failure{Kind::typeMismatch, "values.k.int",
                 "Expected to decode Dictionary but found a number instead.", "Dictionary"}},
        {R"({"int":[]})",
         Failure{Kind::typeMismatch, "values.k.int",
                 "Expected to decode Dictionary but found an array instead.", "Dictionary"}},
        {R"({"int":null})",
         Failure{Kind::valueNotFound, "values.k.int",
                 "Expected Dictionary value but found null instead.", "Dictionary"}},
        {R"("int")",
         Failure{Kind::typeMismatch, "values.k",
                 "Expected to decode Dictionary but found a string instead.", "Dictionary"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.json);
        const auto document = JsonReader::parse(R"({"values":{"k":)" + row.json + "}}");
        const auto value = JsonReader(document).object("values").member("k");
        const auto got = capture<CaseSeen>([&] {
            const auto c = value.readCase("SettingsValue", kValueCases);
            return CaseSeen{c.index, c.name, renderCodingPath(c.payload.codingPath()),
                            dumpCompact(c.payload.json())};
        });
        EXPECT_EQ(got, row.expected);
    }
}

TEST(JsonCaseObject, MissingPayloadIsKeyNotFoundInsideTheCase) {
    const auto document = JsonReader::parse(R"({"values":{"k":{"int":{"x":1}}}})");
    const auto c = JsonReader(document).object("values").member("k").readCase(
        "SettingsValue", {"bool", "int", "double", "string"});
    EXPECT_EQ(c.name, "int");
    const auto got = capture<std::int64_t>([&] { return c.payload.int64("_0"); });
    EXPECT_EQ(got, (std::variant<std::int64_t, Failure>(
                       Failure{Kind::keyNotFound, "values.k.int._0",
                               "No value associated with key \"_0\".", ""})));
}

TEST(JsonCaseObject, WrittenCasesReadBack) {
    const struct {
        nlohmann::json written;
        std::string text;
        std::size_t index;
    } rows[] = {
        {caseObject0("int", 42), R"({"int":{"_0":42}})", 1},
        {caseObject0("double", finiteDouble(2.0)), R"({"double":{"_0":2.0}})", 2},
        {caseObject0("string", "é"), R"({"string":{"_0":"é"}})", 3},
        {emptyCase("bool"), R"({"bool":{}})", 0},
        {caseObject("bool", {{"hash", "ab"}, {"_0", true}}), R"({"bool":{"_0":true,"hash":"ab"}})",
         0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        const std::string text = dumpCompact(row.written);
        EXPECT_EQ(text, row.text);
        const auto document = JsonReader::parse(text);
        const auto c = JsonReader(document).readCase("SettingsValue", kValueCases);
        EXPECT_EQ(c.index, row.index);
        EXPECT_EQ(c.payload.json(), row.written.at(std::string(kValueCases[row.index])));
    }
    EXPECT_THROW(caseObject("int", 5), std::invalid_argument);
    EXPECT_THROW(caseObject("int", nullptr), std::invalid_argument);
}

// --- case-name enumerations -------------------------------------------------------------------

enum class Trigger { hover, click, press };

const CaseNameTable<Trigger>& triggerTable() {
    static const CaseNameTable<Trigger> table("Trigger", {"hover", "click", "press"});
    return table;
}

TEST(JsonCaseNames, NamesCasesByPositionAndWritesEmptyCaseObjects) {
    for (const auto value : {Trigger::hover, Trigger::click, Trigger::press}) {
        const std::string name(triggerTable().caseName(value));
        EXPECT_EQ(triggerTable().parse(name), value);
        const auto json = triggerTable().toJson(value);
        EXPECT_EQ(dumpCompact(json), "{\"" + name + "\":{}}");
        EXPECT_EQ(triggerTable().read(JsonReader(json)), value);
    }
    EXPECT_EQ(triggerTable().caseName(Trigger::press), "press");
    EXPECT_EQ(triggerTable().parse("Click"), std::nullopt);
    EXPECT_EQ(triggerTable().parse(""), std::nullopt);
    EXPECT_EQ(triggerTable().typeName(), "Trigger");
    EXPECT_THROW(triggerTable().caseName(static_cast<Trigger>(3)), std::out_of_range);
}

TEST(JsonCaseNames, ReadsExactlyOneCaseAndNamesTheTypeInErrors) {
    const Failure wrongCount{Kind::typeMismatch, "on",
                             "Invalid number of keys found, expected one.", "Trigger"};
    const struct {
        std::string json;
        std::variant<Trigger, Failure> expected;
    } rows[] = {
        {R"({"press":{}})", Trigger::press},
        {R"({"click":{"ignored":[1]},"other":5})", Trigger::click},
        {R"({})", wrongCount},
        {R"({"Hover":{}})", wrongCount},
        {R"({"hover":{},"press":{}})", wrongCount},
        {R"({"hover":true})",
         Failure{Kind::typeMismatch, "on.hover",
                 "Expected to decode Dictionary but found a bool instead.", "Dictionary"}},
        {R"("hover")",
         Failure{Kind::typeMismatch, "on",
                 "Expected to decode Dictionary but found a string instead.", "Dictionary"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.json);
        const auto document = JsonReader::parse(R"({"on":)" + row.json + "}");
        const auto value = JsonReader(document).member("on");
        EXPECT_EQ(capture<Trigger>([&] { return triggerTable().read(value); }), row.expected);
    }
}

// --- raw-text enumerations --------------------------------------------------------------------

enum class MediaFill { fill, fit, tile };

const RawTextTable<MediaFill>& mediaFillTable() {
    static const RawTextTable<MediaFill> table{
        "MediaFill",
        {{MediaFill::fill, "fill"}, {MediaFill::fit, "fit"}, {MediaFill::tile, "tile"}}};
    return table;
}

TEST(JsonRawText, MapsKnownTextsAndRefusesOthers) {
    const struct {
        std::string json;
        std::variant<MediaFill, Failure> expected;
    } rows[] = {
        {R"("tile")", MediaFill::tile},
        {R"("fit")", MediaFill::fit},
        {R"("xyz")", Failure{Kind::dataCorrupted, "image.fill",
                             "Cannot initialize MediaFill from invalid String value xyz", ""}},
        {R"("Tile")", Failure{Kind::dataCorrupted, "image.fill",
                              "Cannot initialize MediaFill from invalid String value Tile", ""}},
        {R"(3)", Failure{Kind::typeMismatch, "image.fill",
                         "Expected to decode String but found a number instead.", "String"}},
        {R"(null)", Failure{Kind::valueNotFound, "image.fill",
                            "Expected String value but found null instead.", "String"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.json);
        const auto document = JsonReader::parse(R"({"image":{"fill":)" + row.json + "}}");
        const auto image = JsonReader(document).object("image");
        EXPECT_EQ(capture<MediaFill>([&] { return mediaFillTable().read(image, "fill"); }),
                  row.expected);
    }
}

TEST(JsonRawText, RoundTripsEveryCaseAndTreatsAbsenceAsOptional) {
    for (const auto value : {MediaFill::fill, MediaFill::fit, MediaFill::tile}) {
        const auto json = mediaFillTable().toJson(value);
        EXPECT_EQ(mediaFillTable().read(JsonReader(json)), value);
        EXPECT_EQ(mediaFillTable().parse(mediaFillTable().toString(value)), value);
    }
    EXPECT_EQ(mediaFillTable().parse("none"), std::nullopt);
    const auto document = JsonReader::parse(R"({"a":null,"b":"fit","c":"bad"})");
    const JsonReader root(document);
    EXPECT_EQ(mediaFillTable().readIfPresent(root, "absent"), std::nullopt);
    EXPECT_EQ(mediaFillTable().readIfPresent(root, "a"), std::nullopt);
    EXPECT_EQ(mediaFillTable().readIfPresent(root, "b"), MediaFill::fit);
    EXPECT_THROW(mediaFillTable().readIfPresent(root, "c"), DecodingError);
}

// --- writing ----------------------------------------------------------------------------------

TEST(JsonWriter, NonFiniteDoublesAreRefusedWithTheirPath) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const CodingPath at{CodingPathComponent::key("values"), CodingPathComponent::key("x")};
    for (const double bad : {nan, inf, -inf}) {
        try {
            finiteDouble(bad, at);
            ADD_FAILURE() << "accepted " << bad;
        } catch (const EncodingError& e) {
            EXPECT_EQ(e.kind(), EncodingError::Kind::invalidValue);
            EXPECT_EQ(e.codingPathText(), "values.x");
        }
    }
    EXPECT_EQ(finiteDouble(0.1).get<double>(), 0.1);
    EXPECT_TRUE(std::signbit(finiteDouble(-0.0).get<double>()));

    const struct {
        nlohmann::json document;
        std::string path; // empty: accepted
    } rows[] = {
        {{{"a", {1.0, {{"b", inf}}}}}, "a[1].b"},
        {{{"values", {{"x", {{"double", {{"_0", nan}}}}}}}}, "values.x.double._0"},
        {nlohmann::json(-inf), ""},
        {{{"a", {1.0, 2, "x", nullptr, {{"b", 3.5}}}}}, "-"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.document.dump());
        if (row.path == "-") {
            EXPECT_NO_THROW(checkFinite(row.document));
            EXPECT_NO_THROW(dumpCompact(row.document));
            continue;
        }
        for (const auto& write : std::vector<std::function<void()>>{
                 [&] { checkFinite(row.document); }, [&] { (void)dumpCompact(row.document); }}) {
            try {
                write();
                ADD_FAILURE() << "accepted";
            } catch (const EncodingError& e) {
                EXPECT_EQ(e.codingPathText(), row.path);
            }
        }
    }
}

TEST(JsonWriter, CompactOutputSortsKeysAtEveryDepth) {
    nlohmann::json built = nlohmann::json::object();
    built["zeta"] = 1;
    built["Zeta"] = 2;
    built["alpha"] = nlohmann::json::array(
        {nlohmann::json{{"d", 1}, {"c", nlohmann::json{{"y", true}, {"x", false}}}},
         nlohmann::json::array({nlohmann::json{{"b", nullptr}, {"a", "é"}}})});
    built["aa"] = 1.0;
    built["a"] = 0.1;
    EXPECT_EQ(dumpCompact(built),
              R"({"Zeta":2,"a":0.1,"aa":1.0,"alpha":[{"c":{"x":false,"y":true},"d":1},)"
              R"([{"a":"é","b":null}]],"zeta":1})");

    // The same document parsed from text in another order writes the same bytes.
    const auto parsed = JsonReader::parse(
        R"({"zeta":1,"alpha":[{"d":1,"c":{"y":true,"x":false}},[{"b":null,"a":"é"}]],)"
        R"("aa":1.0,"a":0.1,"Zeta":2})");
    EXPECT_EQ(dumpCompact(parsed), dumpCompact(built));
}

TEST(JsonWriter, TextIsWrittenAsUtf8AndInvalidBytesAreRefused) {
    EXPECT_EQ(dumpCompact(nlohmann::json{{"k", "日本 \"q\" \n"}}),
              "{\"k\":\"日本 \\\"q\\\" \\n\"}");
    const struct {
        nlohmann::json document;
        std::string path;
    } rows[] = {
        {nlohmann::json{{"ok", "x"}, {"list", {"fine", std::string("bad\xff")}}}, "list[1]"},
        {nlohmann::json{{std::string("k\xc3"), 1}}, "k\xc3"},
        {nlohmann::json(std::string("\xed\xa0\x80")), ""},
    };
    for (const auto& row : rows) {
        try {
            (void)dumpCompact(row.document);
            ADD_FAILURE() << "accepted invalid UTF-8 at " << row.path;
        } catch (const EncodingError& e) {
            EXPECT_EQ(e.kind(), EncodingError::Kind::invalidValue);
            EXPECT_EQ(e.codingPathText(), row.path);
        }
    }
}

} // namespace
} // namespace vorlane::platform
