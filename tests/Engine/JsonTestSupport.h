// Reading records from JSON text in tests, and catching the decoding error a bad text raises.
#pragma once

#include "Engine/Common/JsonCoding.h"
#include "Platform/Json/DecodingError.h"
#include "Platform/Json/EncodingError.h"
#include "Platform/Json/JsonReader.h"
#include "Platform/Json/JsonWriter.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>

namespace vorlane::test_support {

// What the decoder says of an enumeration case object with other than one key.
inline constexpr const char* kInvalidKeyCount = "Invalid number of keys found, expected one.";

template <class T> T decodeText(const std::string& text) {
    const nlohmann::json document = platform::JsonReader::parse(text);
    return decodeJson<T>(platform::JsonReader(document));
}

template <class T> platform::DecodingError decodeFailure(const std::string& text) {
    try {
        (void)decodeText<T>(text);
    } catch (const platform::DecodingError& error) {
        return error;
    }
    ADD_FAILURE() << "decoding " << text << " did not fail";
    return platform::DecodingError::dataCorrupted({}, "no failure");
}

// The coding path of the encoding error that writing `value` raises, or "(written)" when writing
// succeeds.
template <class T> std::string encodingFailurePath(const T& value) {
    try {
        (void)platform::dumpCompact(toJson(value));
    } catch (const platform::EncodingError& error) {
        return error.codingPathText();
    }
    return "(written)";
}

} // namespace vorlane::test_support
