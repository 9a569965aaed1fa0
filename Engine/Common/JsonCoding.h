// The one JSON mechanism of the system's records: each type T declares free functions
// `nlohmann::json toJson(const T&)` and `void fromJson(const platform::JsonReader&, T&)`
// in its own namespace; readers of nested values go through decodeJson. An enumeration without
// payloads declares its case-name table instead, and gets those functions from here.
// The templates here return platform::JsonFor, so only a unit that writes JSON needs the full
// <nlohmann/json.hpp>; one that reads, or only declares, does with the declaration.
#pragma once

#include "Platform/Json/CaseNameTable.h"
#include "Platform/Json/JsonReader.h"
#include "Platform/Json/JsonWriter.h"

#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

namespace vorlane {

template <class T> T decodeJson(const platform::JsonReader& reader) {
    T value{};
    fromJson(reader, value);
    return value;
}

// A required member of `reader`, read as T.
template <class T> T decodeMember(const platform::JsonReader& reader, std::string_view key) {
    return decodeJson<T>(reader.member(key));
}

// An optional member: absent or null gives nullopt; anything else must read as T.
template <class T>
std::optional<T> decodeOptionalMember(const platform::JsonReader& reader, std::string_view key) {
    const auto member = reader.optionalMember(key);
    if (!member || member->isNull()) {
        return std::nullopt;
    }
    return decodeJson<T>(*member);
}

template <class T> std::vector<T> decodeArray(const platform::JsonReader& reader) {
    std::vector<T> values;
    for (const auto& element : reader.asArray()) {
        values.push_back(decodeJson<T>(element));
    }
    return values;
}

// What `decode` reads from the JSON document in `bytes`; bytes that are not JSON at all fail with
// dataCorrupted, like any decoding error of `decode`.
template <class Decode>
auto decodeJsonBytes(std::span<const std::uint8_t> bytes, Decode&& decode)
    -> decltype(decode(std::declval<const platform::JsonReader&>())) {
    std::optional<decltype(decode(std::declval<const platform::JsonReader&>()))> value;
    platform::JsonReader::read(
        bytes, [&](const platform::JsonReader& reader) { value.emplace(decode(reader)); });
    return std::move(*value);
}

// A T read strictly from the JSON document in `bytes`.
template <class T> T decodeJsonBytes(std::span<const std::uint8_t> bytes) {
    return decodeJsonBytes(
        bytes, [](const platform::JsonReader& reader) { return decodeJson<T>(reader); });
}

// An enumeration whose JSON form is a case object without payload ({"name":{}}) declares beside
// itself `const platform::CaseNameTable<E>& caseNameTable(E);`, found by argument-dependent
// lookup; caseName, toJson and fromJson below then serve it like any other record.
template <class E>
concept CaseNamed = std::is_enum_v<E> && requires(E value) {
    { caseNameTable(value) } -> std::same_as<const platform::CaseNameTable<E>&>;
};

template <CaseNamed E> std::string_view caseName(E value) {
    return caseNameTable(value).caseName(value);
}

template <CaseNamed E> platform::JsonFor<E> toJson(E value) {
    return caseNameTable(value).toJson(value);
}

template <CaseNamed E> void fromJson(const platform::JsonReader& reader, E& out) {
    out = caseNameTable(out).read(reader);
}

} // namespace vorlane
