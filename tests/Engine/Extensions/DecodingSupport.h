// Reading records from JSON text in tests, and capturing the decoding error of a read that
// must fail.
#pragma once

#include "Engine/Common/JsonCoding.h"
#include "Platform/Json/DecodingError.h"
#include "Platform/Json/JsonReader.h"
#include "Platform/Json/JsonWriter.h"
#include "tests/Engine/JsonTestSupport.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vorlane::testing {

using test_support::decodeText;

// The error of a read that must fail; a read that succeeds is reported and gives nullopt.
template <class T> std::optional<platform::DecodingError> decodeFailure(const std::string& text) {
    try {
        (void)decodeText<T>(text);
    } catch (const platform::DecodingError& error) {
        return error;
    }
    ADD_FAILURE() << "decoding " << text << " did not fail";
    return std::nullopt;
}

// Writes the value, reads the text back and answers the value read.
template <class T> T roundTrip(const T& value) {
    return decodeText<T>(platform::dumpCompact(toJson(value)));
}

using test_support::kInvalidKeyCount;

} // namespace vorlane::testing
