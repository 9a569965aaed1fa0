// The text of a 32-byte key (an Ed25519 public or private key) as Vorlane's tools write it and
// its settings hold it: the bytes in canonical Base64 on one line.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vorlane::platform {

std::string keyText(std::span<const std::uint8_t, 32> key);
// Reads a key's text, ASCII white space around it allowed (a file's last line break); none for
// anything else.
std::optional<std::array<std::uint8_t, 32>> readKeyText(std::string_view text);

} // namespace vorlane::platform
