// The argument of a capability that takes none: written as {}, and read from any JSON value,
// since there is nothing in it to read.
#pragma once

#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

namespace vorlane {

struct NoArgs {
    bool operator==(const NoArgs&) const = default;
};

nlohmann::json toJson(const NoArgs&);

// Reads nothing: once the bytes parsed as JSON, whatever value they hold is accepted.
inline void fromJson(const platform::JsonReader&, NoArgs& out) {
    out = NoArgs{};
}

} // namespace vorlane
