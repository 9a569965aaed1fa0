// What kind of medium a stored asset holds, told from its leading bytes alone: the type every
// answer of the asset scheme is labelled with, and what the media pick reads a picked file as.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::AssetContentType {

// How many leading bytes the text checks look at; the signature checks look below byte 12.
// So the answer for a whole file is the answer for its first signatureByteBound bytes.
inline constexpr std::int64_t signatureByteBound = 1024;
inline constexpr std::string_view htmlType = "text/html";
inline constexpr std::string_view fragmentShaderType = "x-shader/x-fragment";
inline constexpr std::string_view fallbackType = "application/octet-stream";

// Every type detect() can answer but the fallback, each once, in the order of its rules.
const std::vector<std::string>& recognisedTypes();

// Never fails: bytes it does not recognise are the fallback type. Bytes are compared as bytes.
std::string detect(std::span<const std::uint8_t> bytes);

} // namespace vorlane::AssetContentType
