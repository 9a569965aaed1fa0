// The flex layout manager's settings values exactly as a stored configuration holds them, read
// from its bytes rather than through the configuration model, and configurations derived from
// it by changing those values and leaving every other value alone.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace vorlane::probes {

// The values object at "config", "layoutManager", "settings", "values" of the configuration (a
// package's configuration entry, or the bytes as they are when they are no package or its entry
// cannot be had); none when the bytes are no JSON object or a level is missing or no object.
std::optional<nlohmann::json> storedLayoutValues(std::span<const std::uint8_t> bytes);

// The integer stored under "placementSchemaVersion" as {"int": {"_0": n}}; none for any other
// shape, and without values.
std::optional<std::int64_t> storedPlacementSchemaVersion(std::span<const std::uint8_t> bytes);

// The configuration with `transform` applied to its values object, written back as a loose JSON
// object (also for a package); none when there is no values object or the writing fails.
std::optional<std::vector<std::uint8_t>>
rewritingLayoutValues(std::span<const std::uint8_t> bytes,
                      const std::function<void(nlohmann::json& values)>& transform);

} // namespace vorlane::probes
