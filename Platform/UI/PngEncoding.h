// A bitmap written as a PNG file's bytes, with no properties beyond its pixels, for evidence
// pictures.
#pragma once

#include "Platform/UI/Bitmap.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace vorlane::platform {

// Absent for an empty bitmap, one whose words do not match its size, or when encoding fails.
std::optional<std::vector<std::uint8_t>> pngBytes(const Bitmap& bitmap);

} // namespace vorlane::platform
