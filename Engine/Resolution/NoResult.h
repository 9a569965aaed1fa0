// The result of a capability that gives none: written as {}, and read from any JSON value,
// since there is nothing in it to read.
#pragma once

#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

namespace vorlane {

struct NoResult {
    bool operator==(const NoResult&) const = default;
};

nlohmann::json toJson(const NoResult&);

// Reads nothing: once the bytes parsed as JSON, whatever value they hold is accepted.
inline void fromJson(const platform::JsonReader&, NoResult& out) {
    out = NoResult{};
}

} // namespace vorlane
