// A dragged bar item on the pasteboard, under "app.vorlane.bar-item-ref": the UTF-8 JSON text of
// its source and identity. Written by the item drag source, read by the bar's drop target.
#pragma once

#include "Engine/Resolution/DroppedItemRef.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vorlane::BarItemRefPayload {

inline constexpr std::string_view pasteboardType = "app.vorlane.bar-item-ref";

// {"sourceID":..,"identity":{"token":..}}, compact; none when it cannot be encoded.
std::optional<std::vector<std::uint8_t>> encode(const DroppedItemRef& reference);
// The reference, members in any order and unknown ones ignored; none for anything that is not
// such JSON (both members required, of the right types).
std::optional<DroppedItemRef> decode(const std::vector<std::uint8_t>& data);

} // namespace vorlane::BarItemRefPayload
