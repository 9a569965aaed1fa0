// What a damaged JSON document (cut short, or broken at some point) still holds, for a store that
// keeps what it can of a damaged file instead of losing all of it.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <span>

namespace vorlane::platform {

// Every value read whole before the document's damage, with the arrays and objects still open
// there closed, except that an array's element still open is left out whole (a record cut in
// half is no record). Nothing when not even the first value began. Past the reader's nesting
// bound it stops as at damage.
std::optional<nlohmann::json> salvageJsonPrefix(std::span<const std::uint8_t> bytes);

} // namespace vorlane::platform
