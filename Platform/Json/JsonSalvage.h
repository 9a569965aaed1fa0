// What a damaged JSON document (cut short, or broken at some point) still holds, for a store that
// keeps what it can of a damaged file instead of losing all of it.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vorlane::platform {

// Where a document's damage was met, as the member names (array elements by their index) from
// the top down to the container it cut short. A container on this path may have lost what
// followed the damage; any other is whole.
using JsonCutPath = std::vector<std::string>;

// Every value read whole before the document's damage, with the arrays and objects still open
// there closed, except that an array's element still open is left out whole (a record cut in
// half is no record), and a number the input ends in is left out (its digits may have been cut).
// Nothing when not even the first value began. Past the reader's nesting bound it stops as at
// damage. `cut`, when given, is set to where the damage was met, or to nothing when the
// document read whole.
std::optional<nlohmann::json> salvageJsonPrefix(std::span<const std::uint8_t> bytes,
                                                std::optional<JsonCutPath>* cut = nullptr);

} // namespace vorlane::platform
