// Strict typed reading of JSON records: a cursor over one value of a parsed document and its
// coding path. Every failed read throws a DecodingError that locates the bad value.
#pragma once

#include "Platform/Json/CodingPath.h"
#include "Platform/Json/DecodingError.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorlane::platform {

// Reading rules, shared by every record:
// - a required member that is absent fails with keyNotFound (the path ends with its name);
//   one that is null fails with valueNotFound; one of another JSON type with typeMismatch;
// - optional reads answer nullopt for an absent or null member, and fail like required reads
//   on any other wrong type;
// - reading members of a value that is not an object is a typeMismatch ("Dictionary"), or a
//   valueNotFound when the value is null (as for every value a read requires);
// - integers: a JSON integer in range, or a whole float in range (2.0 reads as 2); anything
//   else numeric (1.5, 1e300, 2^63) is dataCorrupted; doubles: any finite JSON number;
// - a bool is never a number and a number is never a bool.
// The reader refers to the document; the document must outlive every reader made from it.
class JsonReader {
public:
    // Hostile input is refused beyond this many nested arrays and objects.
    static constexpr std::size_t maximumNesting = 512;

    // Parses a whole document; any syntax error, invalid UTF-8 or excessive nesting fails with
    // dataCorrupted "The given data was not valid JSON." at the top level.
    static nlohmann::json parse(std::string_view text);
    static nlohmann::json parse(std::span<const std::uint8_t> bytes);
    // Parses `bytes` as above and hands a reader over the document to `read`; a caller that
    // never holds the document itself needs only the declaration of the JSON value.
    static void read(std::span<const std::uint8_t> bytes,
                     const std::function<void(const JsonReader&)>& read);

    explicit JsonReader(const nlohmann::json& value, CodingPath codingPath = {});
    // A reader over a temporary document would dangle.
    JsonReader(nlohmann::json&&, CodingPath = {}) = delete;

    const nlohmann::json& json() const { return *value_; }
    const CodingPath& codingPath() const { return codingPath_; }

    // The value itself.
    bool isNull() const;
    std::string asString() const;
    bool asBool() const;
    std::int64_t asInt64() const;
    std::uint64_t asUInt64() const;
    double asDouble() const;
    // Checks that the value is an object and answers this reader.
    const JsonReader& asObject() const;
    std::vector<JsonReader> asArray() const;

    // Members; the value must be an object. `has` is true for a member that is present, even
    // when it is null.
    bool has(std::string_view key) const;
    std::vector<std::string> keys() const;
    std::vector<std::pair<std::string, JsonReader>> members() const;
    // A present member of any JSON type, null included (keyNotFound when absent).
    JsonReader member(std::string_view key) const;
    // An absent or null member gives nullopt.
    std::optional<JsonReader> optionalMember(std::string_view key) const;

    std::string string(std::string_view key) const;
    bool boolean(std::string_view key) const;
    std::int64_t int64(std::string_view key) const;
    std::uint64_t uint64(std::string_view key) const;
    double number(std::string_view key) const;
    JsonReader object(std::string_view key) const;
    std::vector<JsonReader> array(std::string_view key) const;

    std::optional<std::string> optionalString(std::string_view key) const;
    std::optional<bool> optionalBoolean(std::string_view key) const;
    std::optional<std::int64_t> optionalInt64(std::string_view key) const;
    std::optional<std::uint64_t> optionalUInt64(std::string_view key) const;
    std::optional<double> optionalNumber(std::string_view key) const;
    std::optional<JsonReader> optionalObject(std::string_view key) const;
    std::optional<std::vector<JsonReader>> optionalArray(std::string_view key) const;

    // A case of an enumeration with payloads: an object with exactly one member named after a
    // known case (members of other names do not count), holding the object of its payloads.
    struct Case;
    // Fails with typeMismatch of `typeName` at this value's path, "Invalid number of keys found,
    // expected one.", unless exactly one known case is present; the payload must be an object.
    Case readCase(std::string_view typeName, std::span<const std::string_view> caseNames) const;
    Case readCase(std::string_view typeName,
                  std::initializer_list<std::string_view> caseNames) const;

    // Errors at this value's path, for record readers with rules of their own:
    // `throw reader.dataCorruptedError("...")`.
    DecodingError dataCorruptedError(std::string description) const;
    DecodingError typeMismatchError(std::string expectedType, std::string description) const;

private:
    const nlohmann::json* find(std::string_view key) const;
    JsonReader child(std::string_view key, const nlohmann::json& value) const;
    DecodingError mismatch(std::string_view expectedType) const;
    DecodingError missing(std::string_view expectedType) const;
    DecodingError doesNotFit(std::string_view typeName) const;

    const nlohmann::json* value_;
    CodingPath codingPath_;
};

struct JsonReader::Case {
    std::size_t index; // position of the case in the list given
    std::string name;
    JsonReader payload; // the payload object ({"_0": ...} or {} for a case without payload)
};

} // namespace vorlane::platform
