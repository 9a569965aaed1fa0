// The one JSON mechanism of the system's records: each type T declares free functions
// `nlohmann::json toJson(const T&)` and `void fromJson(const platform::JsonReader&, T&)`
// in its own namespace; readers of nested values go through decodeJson.
#pragma once

#include "Platform/Json/JsonReader.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>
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

} // namespace vorlane
