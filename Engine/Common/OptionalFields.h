// Optional fields and lists of records: an optional feeds a presence marker before its value
// into a hash and is written only when present; a list is written element by element with each
// element's index on the path of an encoding error.
#pragma once

#include "Engine/Common/NestedEncoding.h"
#include "Platform/Json/CodingPath.h"
#include "Platform/Numbers/Hash.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <vector>

namespace vorlane {

template <class T> void hashOptional(std::size_t& seed, const std::optional<T>& field) {
    platform::hashCombine(seed, field.has_value());
    if (field) {
        platform::hashCombine(seed, *field);
    }
}

// The list's length, then every element in order.
template <class T> void hashList(std::size_t& seed, const std::vector<T>& list) {
    platform::hashCombine(seed, list.size());
    for (const auto& element : list) {
        platform::hashCombine(seed, element);
    }
}

// Writes `object[key]` from the record's toJson when the field is present; nothing otherwise.
template <class T>
void writeOptional(nlohmann::json& object, const char* key, const std::optional<T>& field) {
    if (field) {
        object[key] = encodeMember(key, [&] { return toJson(*field); });
    }
}

// The records' toJson forms as an array in list order.
template <class T> nlohmann::json encodeList(const std::vector<T>& list) {
    nlohmann::json array = nlohmann::json::array();
    for (std::size_t index = 0; index < list.size(); ++index) {
        array.push_back(encodeNested(platform::CodingPathComponent::index(index),
                                     [&] { return toJson(list[index]); }));
    }
    return array;
}

} // namespace vorlane
