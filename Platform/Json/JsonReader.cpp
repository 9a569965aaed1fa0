// Strict typed JSON reading: number rules, member lookup, case objects and bounded parsing.
#include "Platform/Json/JsonReader.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace vorlane::platform {

namespace {

const char* const kNotValidJson = "The given data was not valid JSON.";

// nlohmann's parser is not recursive, but everything that walks a document afterwards is
// (dump, comparison, our own readers), so depth is bounded before parsing. Brackets inside
// strings do not count; escapes inside strings are skipped.
bool nestingWithinBound(std::string_view text, std::size_t bound) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            if (++depth > bound) {
                return false;
            }
            break;
        case ']':
        case '}':
            if (depth > 0) {
                --depth;
            }
            break;
        default:
            break;
        }
    }
    return true;
}

const char* describeType(const nlohmann::json& value) {
    switch (value.type()) {
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::object:
        return "a dictionary";
    case nlohmann::json::value_t::array:
        return "an array";
    case nlohmann::json::value_t::string:
        return "a string";
    case nlohmann::json::value_t::boolean:
        return "a bool";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
        return "a number";
    case nlohmann::json::value_t::binary:
        return "binary data";
    case nlohmann::json::value_t::discarded:
        return "a discarded value";
    }
    return "an unknown value";
}

std::string numberText(const nlohmann::json& value) {
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (std::isnan(d)) {
            return "nan";
        }
        if (std::isinf(d)) {
            return d < 0 ? "-inf" : "inf";
        }
    }
    return value.dump();
}

// 2^63 and 2^64 are exact doubles; whole doubles in [-2^63, 2^63) convert to int64 exactly.
constexpr double kTwoTo63 = 9223372036854775808.0;
constexpr double kTwoTo64 = 18446744073709551616.0;

bool isWhole(double d) {
    return std::isfinite(d) && std::trunc(d) == d;
}

} // namespace

nlohmann::json JsonReader::parse(std::string_view text) {
    if (!nestingWithinBound(text, maximumNesting)) {
        throw DecodingError::dataCorrupted({}, kNotValidJson);
    }
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    } catch (const nlohmann::json::exception&) {
        throw DecodingError::dataCorrupted({}, kNotValidJson);
    }
    if (document.is_discarded()) {
        throw DecodingError::dataCorrupted({}, kNotValidJson);
    }
    return document;
}

nlohmann::json JsonReader::parse(std::span<const std::uint8_t> bytes) {
    return parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void JsonReader::read(std::span<const std::uint8_t> bytes,
                      const std::function<void(const JsonReader&)>& read) {
    const nlohmann::json document = parse(bytes);
    read(JsonReader(document));
}

JsonReader::JsonReader(const nlohmann::json& value, CodingPath codingPath)
    : value_(&value), codingPath_(std::move(codingPath)) {}

DecodingError JsonReader::mismatch(std::string_view expectedType) const {
    if (value_->is_null()) {
        return missing(expectedType);
    }
    return DecodingError::typeMismatch(std::string(expectedType), codingPath_,
                                       "Expected to decode " + std::string(expectedType) +
                                           " but found " + describeType(*value_) + " instead.");
}

DecodingError JsonReader::missing(std::string_view expectedType) const {
    return DecodingError::valueNotFound(std::string(expectedType), codingPath_,
                                        "Expected " + std::string(expectedType) +
                                            " value but found null instead.");
}

DecodingError JsonReader::doesNotFit(std::string_view typeName) const {
    return DecodingError::dataCorrupted(codingPath_, "Parsed JSON number <" + numberText(*value_) +
                                                         "> does not fit in " +
                                                         std::string(typeName) + ".");
}

DecodingError JsonReader::dataCorruptedError(std::string description) const {
    return DecodingError::dataCorrupted(codingPath_, std::move(description));
}

DecodingError JsonReader::typeMismatchError(std::string expectedType,
                                            std::string description) const {
    return DecodingError::typeMismatch(std::move(expectedType), codingPath_,
                                       std::move(description));
}

bool JsonReader::isNull() const {
    return value_->is_null();
}

std::string JsonReader::asString() const {
    if (!value_->is_string()) {
        throw mismatch("String");
    }
    return value_->get_ref<const std::string&>();
}

bool JsonReader::asBool() const {
    if (!value_->is_boolean()) {
        throw mismatch("Bool");
    }
    return value_->get<bool>();
}

std::int64_t JsonReader::asInt64() const {
    switch (value_->type()) {
    case nlohmann::json::value_t::number_integer:
        return value_->get<std::int64_t>();
    case nlohmann::json::value_t::number_unsigned: {
        const auto u = value_->get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            throw doesNotFit("Int");
        }
        return static_cast<std::int64_t>(u);
    }
    case nlohmann::json::value_t::number_float: {
        const double d = value_->get<double>();
        if (!isWhole(d) || d < -kTwoTo63 || d >= kTwoTo63) {
            throw doesNotFit("Int");
        }
        return static_cast<std::int64_t>(d);
    }
    default:
        throw mismatch("Int");
    }
}

std::uint64_t JsonReader::asUInt64() const {
    switch (value_->type()) {
    case nlohmann::json::value_t::number_unsigned:
        return value_->get<std::uint64_t>();
    case nlohmann::json::value_t::number_integer: {
        const auto i = value_->get<std::int64_t>();
        if (i < 0) {
            throw doesNotFit("UInt");
        }
        return static_cast<std::uint64_t>(i);
    }
    case nlohmann::json::value_t::number_float: {
        const double d = value_->get<double>();
        if (!isWhole(d) || d < 0 || d >= kTwoTo64) {
            throw doesNotFit("UInt");
        }
        return static_cast<std::uint64_t>(d);
    }
    default:
        throw mismatch("UInt");
    }
}

double JsonReader::asDouble() const {
    switch (value_->type()) {
    case nlohmann::json::value_t::number_integer:
        return static_cast<double>(value_->get<std::int64_t>());
    case nlohmann::json::value_t::number_unsigned:
        return static_cast<double>(value_->get<std::uint64_t>());
    case nlohmann::json::value_t::number_float: {
        // Parsed text never holds these, but a document built in memory may.
        const double d = value_->get<double>();
        if (!std::isfinite(d)) {
            throw doesNotFit("Double");
        }
        return d;
    }
    default:
        throw mismatch("Double");
    }
}

const JsonReader& JsonReader::asObject() const {
    if (!value_->is_object()) {
        throw mismatch("Dictionary");
    }
    return *this;
}

std::vector<JsonReader> JsonReader::asArray() const {
    if (!value_->is_array()) {
        throw mismatch("Array");
    }
    std::vector<JsonReader> elements;
    elements.reserve(value_->size());
    std::size_t index = 0;
    for (const auto& element : *value_) {
        elements.emplace_back(element, appendIndex(codingPath_, index));
        ++index;
    }
    return elements;
}

const nlohmann::json* JsonReader::find(std::string_view key) const {
    asObject();
    const auto it = value_->find(key);
    return it == value_->end() ? nullptr : &*it;
}

JsonReader JsonReader::child(std::string_view key, const nlohmann::json& value) const {
    return JsonReader(value, appendKey(codingPath_, std::string(key)));
}

bool JsonReader::has(std::string_view key) const {
    return find(key) != nullptr;
}

std::vector<std::string> JsonReader::keys() const {
    asObject();
    std::vector<std::string> names;
    names.reserve(value_->size());
    for (const auto& item : value_->items()) {
        names.push_back(item.key());
    }
    return names;
}

std::vector<std::pair<std::string, JsonReader>> JsonReader::members() const {
    asObject();
    std::vector<std::pair<std::string, JsonReader>> result;
    result.reserve(value_->size());
    for (const auto& item : value_->items()) {
        result.emplace_back(item.key(), child(item.key(), item.value()));
    }
    return result;
}

JsonReader JsonReader::member(std::string_view key) const {
    const nlohmann::json* value = find(key);
    if (value == nullptr) {
        throw DecodingError::keyNotFound(appendKey(codingPath_, std::string(key)),
                                         "No value associated with key \"" + std::string(key) +
                                             "\".");
    }
    return child(key, *value);
}

std::optional<JsonReader> JsonReader::optionalMember(std::string_view key) const {
    const nlohmann::json* value = find(key);
    if (value == nullptr || value->is_null()) {
        return std::nullopt;
    }
    return child(key, *value);
}

std::string JsonReader::string(std::string_view key) const {
    return member(key).asString();
}
bool JsonReader::boolean(std::string_view key) const {
    return member(key).asBool();
}
std::int64_t JsonReader::int64(std::string_view key) const {
    return member(key).asInt64();
}
std::uint64_t JsonReader::uint64(std::string_view key) const {
    return member(key).asUInt64();
}
double JsonReader::number(std::string_view key) const {
    return member(key).asDouble();
}

JsonReader JsonReader::object(std::string_view key) const {
    JsonReader value = member(key);
    value.asObject();
    return value;
}

std::vector<JsonReader> JsonReader::array(std::string_view key) const {
    return member(key).asArray();
}

std::optional<std::string> JsonReader::optionalString(std::string_view key) const {
    if (auto value = optionalMember(key)) {
        return value->asString();
    }
    return std::nullopt;
}

std::optional<bool> JsonReader::optionalBoolean(std::string_view key) const {
    if (auto value = optionalMember(key)) {
        return value->asBool();
    }
    return std::nullopt;
}

std::optional<std::int64_t> JsonReader::optionalInt64(std::string_view key) const {
    if (auto value = optionalMember(key)) {
        return value->asInt64();
    }
    return std::nullopt;
}

std::optional<std::uint64_t> JsonReader::optionalUInt64(std::string_view key) const {
    if (auto value = optionalMember(key)) {
        return value->asUInt64();
    }
    return std::nullopt;
}

std::optional<double> JsonReader::optionalNumber(std::string_view key) const {
    if (auto value = optionalMember(key)) {
        return value->asDouble();
    }
    return std::nullopt;
}

std::optional<JsonReader> JsonReader::optionalObject(std::string_view key) const {
    auto value = optionalMember(key);
    if (value) {
        value->asObject();
    }
    return value;
}

std::optional<std::vector<JsonReader>> JsonReader::optionalArray(std::string_view key) const {
    if (auto value = optionalMember(key)) {
        return value->asArray();
    }
    return std::nullopt;
}

JsonReader::Case JsonReader::readCase(std::string_view typeName,
                                      std::span<const std::string_view> caseNames) const {
    asObject();
    std::size_t found = 0;
    std::size_t foundIndex = 0;
    const nlohmann::json* payload = nullptr;
    for (std::size_t i = 0; i < caseNames.size(); ++i) {
        const auto it = value_->find(caseNames[i]);
        if (it == value_->end()) {
            continue;
        }
        ++found;
        foundIndex = i;
        payload = &*it;
    }
    if (found != 1) {
        throw DecodingError::typeMismatch(std::string(typeName), codingPath_,
                                          "Invalid number of keys found, expected one.");
    }
    JsonReader payloadReader = child(caseNames[foundIndex], *payload);
    payloadReader.asObject();
    return Case{foundIndex, std::string(caseNames[foundIndex]), std::move(payloadReader)};
}

JsonReader::Case JsonReader::readCase(std::string_view typeName,
                                      std::initializer_list<std::string_view> caseNames) const {
    return readCase(typeName,
                    std::span<const std::string_view>(caseNames.begin(), caseNames.size()));
}

} // namespace vorlane::platform
