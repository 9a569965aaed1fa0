// One message of the runner link: a whole JSON document as bytes, written and read with a fresh
// writer and reader each time. Parties use these to put their fallbacks in place of a record
// that cannot be coded, since the link never fails a request outright.
#pragma once

#include "Engine/Common/JsonCoding.h"
#include "Platform/Json/DecodingError.h"
#include "Platform/Json/EncodingError.h"
#include "Platform/Json/JsonReader.h"
#include "Platform/Json/JsonWriter.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vorlane {

using LinkBytes = std::vector<std::uint8_t>;

// The compact JSON bytes of a document, or nothing when it cannot be written (a non-finite
// number, text that is not UTF-8).
std::optional<LinkBytes> writeLinkMessage(const nlohmann::json& document);

// The bytes of a record's JSON form, or nothing when it cannot be written. Units that write
// records include <nlohmann/json.hpp>.
template <class T> std::optional<LinkBytes> writeLinkRecord(const T& value) {
    try {
        return writeLinkMessage(toJson(value));
    } catch (const platform::EncodingError&) {
        return std::nullopt;
    }
}

// The bytes of a JSON array of records, or nothing when one of them cannot be written.
template <class T> std::optional<LinkBytes> writeLinkArray(const std::vector<T>& values) {
    try {
        auto array = platform::JsonFor<T>::array();
        for (const auto& value : values) {
            array.push_back(toJson(value));
        }
        return writeLinkMessage(array);
    } catch (const platform::EncodingError&) {
        return std::nullopt;
    }
}

// A record read strictly from a message, or nothing when the bytes are not JSON or not the
// record (the empty message included).
template <class T> std::optional<T> readLinkRecord(const LinkBytes& bytes) {
    try {
        return decodeJsonBytes<T>(bytes);
    } catch (const platform::DecodingError&) {
        return std::nullopt;
    }
}

// A JSON array of records, or nothing when the message or any element does not read.
template <class T> std::optional<std::vector<T>> readLinkArray(const LinkBytes& bytes) {
    try {
        return decodeJsonBytes(bytes, decodeArray<T>);
    } catch (const platform::DecodingError&) {
        return std::nullopt;
    }
}

} // namespace vorlane
